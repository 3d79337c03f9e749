// MD5, used only to derive a reproducible document ID from the document's bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace velliro {

class Md5 {
 public:
  Md5();
  void Update(const void* data, std::size_t size);
  std::array<std::uint8_t, 16> Finish();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 4> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::uint64_t length_ = 0;  // bytes seen
};

}  // namespace velliro
