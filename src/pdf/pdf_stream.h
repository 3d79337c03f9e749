// Stream objects: a dictionary and data held in memory or in a temporary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/pdf_object.h"
#include "pdf/pdf_temp_file.h"

namespace velliro {

class TPDFStreamObject : public TPDFObject {
 public:
  TPDFStreamObject();
  TPDFStreamObject(const std::uint8_t* bytes, std::size_t count);
  explicit TPDFStreamObject(std::vector<std::uint8_t> data);

  // Sets Length to the data size, then writes dictionary, "stream", data, "endstream".
  void Write(std::ostream& out) const override;

  // Only before a spill.
  void AppendData(const void* bytes, std::size_t count);
  // Moves Data into a new temporary file. On failure the stream stays as it was.
  void SpillToTempFile();

  bool IsSpilled() const { return TempFile != nullptr; }
  std::size_t DataSize() const { return IsSpilled() ? SpilledLength : Data.size(); }
  const std::vector<std::uint8_t>& InMemoryData() const { return Data; }
  TPDFDictionaryObject& Dictionary() const { return *Dictionary_; }

 private:
  std::vector<std::uint8_t> Data;
  std::unique_ptr<TPDFDictionaryObject> Dictionary_;
  std::unique_ptr<TPDFTempFile> TempFile;
  std::size_t SpilledLength = 0;
};

}  // namespace velliro
