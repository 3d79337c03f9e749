/*
 * Keeps a stream's bytes in Data until SpillToTempFile moves them to a temporary file. After that,
 * DataSize and Write use the file and its recorded length. The dictionary starts with a Length
 * entry that Write refreshes just before writing it.
 */
#include "pdf/pdf_stream.h"

#include <ostream>

namespace velliro {

TPDFStreamObject::TPDFStreamObject() : Dictionary_(std::make_unique<TPDFDictionaryObject>()) {
  // Length is created first, so it stays the dictionary's first entry.
  Dictionary_->Add("Length", MakeInteger(0));
}

TPDFStreamObject::TPDFStreamObject(const std::uint8_t* bytes, std::size_t count)
    : TPDFStreamObject() {
  Data.assign(bytes, bytes + count);
}

TPDFStreamObject::TPDFStreamObject(std::vector<std::uint8_t> data) : TPDFStreamObject() {
  Data = std::move(data);
}

// Length is brought up to date on every write; the dictionary is owned through a pointer,
// so this const operation may change it.
void TPDFStreamObject::Write(std::ostream& out) const {
  const std::size_t count = DataSize();
  const int length_index = Dictionary_->IndexOf("Length");
  // If Length has been removed, Write does not add it back.
  if (length_index >= 0) {
    Dictionary_->Replace(static_cast<std::size_t>(length_index),
                         MakeInteger(static_cast<std::int64_t>(count)));
  }
  Dictionary_->Write(out);
  WriteText(out, "\nstream\n");
  if (IsSpilled()) {
    TempFile->CopyTo(out, count);
  } else {
    out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(count));
  }
  WriteText(out, "\nendstream");
}

void TPDFStreamObject::AppendData(const void* bytes, std::size_t count) {
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  Data.insert(Data.end(), first, first + count);
}

void TPDFStreamObject::SpillToTempFile() {
  // The file is filled before any member changes, so a throw from the temp file leaves Data in
  // place.
  auto file = std::make_unique<TPDFTempFile>();
  file->Append(Data.data(), Data.size());
  SpilledLength = Data.size();
  TempFile = std::move(file);
  // Swapping with an empty vector also frees the capacity, which clear would keep.
  std::vector<std::uint8_t>().swap(Data);
}

}  // namespace velliro
