// Hex dumps for readable byte mismatches in encoder tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velliro::testing {

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  char cell[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", b);
    text += cell;
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace velliro::testing
