#include "common/replace_all.h"

namespace velliro {

std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& replacement) {
  if (replacement.find(pattern) != std::string::npos) return text;
  std::string result = text;
  // A new occurrence can only start up to pattern.size() - 1 characters before the
  // place just filled, so the search resumes there instead of at the start.
  std::size_t from = 0;
  for (auto pos = result.find(pattern, from); pos != std::string::npos;
       pos = result.find(pattern, from)) {
    result.replace(pos, pattern.size(), replacement);
    from = pos >= pattern.size() - 1 ? pos - (pattern.size() - 1) : 0;
  }
  return result;
}

}  // namespace velliro
