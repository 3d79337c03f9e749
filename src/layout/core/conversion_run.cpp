#include "layout/core/conversion_run.h"

namespace velliro {

void RunConversion(const ImageEntryReader&, const PageSettings&, const std::filesystem::path&,
                   const ConversionOptions&) {
  throw std::runtime_error("not built yet");
}

}  // namespace velliro
