// The conversion run: the whole image list, in list order, into one PDF file.
#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "layout/core/image_entry.h"
#include "layout/core/page_settings.h"

namespace velliro {

// Thrown when the progress callback asked to stop; nothing has been written then.
class ConversionCancelled : public std::runtime_error {
 public:
  ConversionCancelled() : std::runtime_error("The conversion was cancelled.") {}
};

// Thrown in strict mode when a picture cannot be read.
class UnreadablePicture : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown when not one picture of the run could be read; nothing has been written then.
class NoReadablePicture : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ConversionOptions {
  // Called once per picture, in list order, before it goes into the document, with its
  // index and the entry count taken at the start. Return false to cancel the run.
  // Called on the thread that runs RunConversion.
  std::function<bool(int index, int count)> progress;
  // Called once per picture that cannot be read (its cell stays empty), with the entry
  // and the reader's reason. Called on the thread that runs RunConversion.
  std::function<void(const ImageEntry& entry, const std::string& reason)> warning;
  // Worker threads that prepare pictures; 0 = one per core. The bytes written do not
  // depend on it.
  int threads = 0;
  // A picture that cannot be read fails the run (UnreadablePicture) instead of leaving
  // an empty cell.
  bool strict = false;
  // Seconds a picture may take to be read before it is given up as unreadable; 0 = no limit.
  double picture_timeout = 60.0;
};

// Writes the PDF for all entries (the count taken once at the start). A run with entries
// none of which can be read fails with NoReadablePicture. On any failure
// the exception reaches the caller and the output file is left as it was: the file is
// replaced only once the new one is complete.
void RunConversion(const ImageEntryReader& entries, const PageSettings& settings,
                   const std::filesystem::path& output, const ConversionOptions& options = {});

}  // namespace velliro
