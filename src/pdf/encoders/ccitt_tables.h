// The fixed code tables of ITU-T T.4 used by both fax encoders.
#pragma once
#include <cstdint>

namespace velliro {

struct FaxCode {
  std::uint16_t bits;  // the code in its low `length` bits, written most significant first
  std::uint8_t length;
};

// Terminating codes for runs 0..63.
extern const FaxCode kWhiteTerminatingCodes[64];
extern const FaxCode kBlackTerminatingCodes[64];
// Make-up codes for runs 64..1728; index = run / 64 - 1.
extern const FaxCode kWhiteMakeUpCodes[27];
extern const FaxCode kBlackMakeUpCodes[27];
// Make-up codes for runs 1792..2560 shared by both colours; index = run / 64 - 28.
extern const FaxCode kExtendedMakeUpCodes[13];

inline constexpr FaxCode kPassCode{0b0001, 4};
inline constexpr FaxCode kHorizontalCode{0b001, 3};
inline constexpr FaxCode kEolCode{0b000000000001, 12};
// Vertical codes indexed by b1 - a1 + 3.
inline constexpr FaxCode kVerticalCodes[7] = {
    {0b0000011, 7},  // b1 - a1 = -3
    {0b000011, 6},   // -2
    {0b011, 3},      // -1
    {0b1, 1},        // 0
    {0b010, 3},      // 1
    {0b000010, 6},   // 2
    {0b0000010, 7},  // 3
};

}  // namespace velliro
