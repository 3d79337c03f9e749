// Saving a TPDFBuilder: information, page tree, objects, cross-reference table, trailer.
#include <ostream>
#include <random>
#include <stdexcept>

#include "common/number_format.h"
#include "pdf/pdf_atomic_file.h"
#include "pdf/pdf_builder.h"
#include "pdf/pdf_document_info.h"
#include "pdf/pdf_output_sink.h"

namespace velliro {
namespace {

// A cross-reference entry holds ten digits.
constexpr std::int64_t kLargestOffset = 9999999999;

// Used only when neither the test seam nor SOURCE_DATE_EPOCH decides the ID; each of the 16 bytes
// keeps the low eight bits of one random_device draw.
TPDFDocumentId RandomDocumentId() {
  std::random_device device;
  TPDFDocumentId id;
  for (auto& byte : id) byte = static_cast<std::uint8_t>(device());
  return id;
}

// Two upper-case hex digits per byte, high nibble first, so a byte 0x3C gives "3C" and the whole
// ID becomes 32 digits between angle brackets.
std::string HexId(const TPDFDocumentId& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "<";
  for (const auto byte : id) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text + ">";
}

// Zero-pads to the ten digits of a cross-reference entry, so an offset of 1234 gives "0000001234";
// WriteDocument checks each object's start against kLargestOffset before it is written.
std::string PaddedOffset(std::int64_t offset) {
  std::string digits = FormatInteger(offset);
  return std::string(10 - std::min<std::size_t>(10, digits.size()), '0') + digits;
}

void CheckWritten(const std::ostream& out) {
  if (!out) throw std::runtime_error("Error writing the PDF document");
}

}  // namespace

// Only non-empty texts get a key, so unset fields are absent from the dictionary. The date always
// gets a key: SOURCE_DATE_EPOCH wins over creation_date, and only a creation_date of 0 asks the
// clock seam, or the local clock when no seam is set.
void TPDFBuilder::SetInfo(const TPDFInfoTexts& info, double creation_date) {
  const std::pair<const char*, const std::string*> texts[] = {
      {"Title", &info.title},       {"Author", &info.author},   {"Subject", &info.subject},
      {"Keywords", &info.keywords}, {"Creator", &info.creator}, {"Producer", &info.producer}};
  for (const auto& [key, value] : texts) {
    if (!value->empty()) Info->Add(key, std::make_unique<TPDFStringObject>(InfoTextBytes(*value)));
  }
  double date = creation_date;
  if (const auto epoch = SourceDateEpoch()) {
    date = UnixTimeToDateTime(*epoch);
  } else if (date == 0) {
    date = clock_ ? clock_() : LocalNowDateTime();
  }
  Info->Add("CreationDate", std::make_unique<TPDFStringObject>(FormatPDFDate(date)));
}

// saved_ is set before anything is written, so a second call throws even when the first one failed
// partway.
void TPDFBuilder::SaveToStream(std::ostream& out, const TPDFInfoTexts& info, double creation_date) {
  if (saved_) throw std::logic_error("A PDF document can be saved only once");
  saved_ = true;
  SetInfo(info, creation_date);
  WriteDocument(out);
}

void TPDFBuilder::SaveToFile(const std::filesystem::path& file, const TPDFInfoTexts& info,
                             double creation_date) {
  if (saved_) throw std::logic_error("A PDF document can be saved only once");
  saved_ = true;
  SetInfo(info, creation_date);
  // The atomic file is the stream's buffer; Commit is reached only after WriteDocument returns, so
  // a throw skips it.
  TPDFAtomicFile output(file);
  std::ostream stream(&output);
  try {
    WriteDocument(stream);
  } catch (const std::runtime_error&) {
    output.ThrowIfWriteFailed();  // the system's reason says more than the stream's state
    throw;
  }
  output.Commit();
}

void TPDFBuilder::WriteDocument(std::ostream& out) {
  if (out.rdbuf() == nullptr) throw std::runtime_error("No output for the PDF document");

  // The page tree node lives only for this save and always takes the highest number.
  auto tree = std::make_unique<TPDFDictionaryObject>();
  // Registered last, the tree takes the highest number; the Unregister guard pops it on return and
  // on a throw, so Objects never keeps a pointer to the freed node.
  const int tree_number = RegisterObject(*tree);
  struct Unregister {
    std::vector<TPDFObject*>& objects;
    ~Unregister() { objects.pop_back(); }
  } unregister{Objects};

  tree->Add("Type", MakeName("Pages"));
  auto kids = std::make_unique<TPDFArrayObject>();
  // Each page gets a Parent reference to this save's tree, and the kids array keeps page order.
  for (auto& page : Pages) {
    kids->Add(MakeRef(page->ObjectNumber));
    page->Add("Parent", MakeRef(tree_number));
  }
  tree->Add("Kids", std::move(kids));
  tree->Add("Count", MakeInteger(static_cast<std::int64_t>(Pages.size())));
  Catalog->Add("Pages", MakeRef(tree_number));

  // tellp gives -1 on streams without positions; offsets then count from 0. Otherwise the sink
  // counts from the current position, so offsets stay right when the stream already holds bytes.
  const std::streampos start = out.tellp();
  TPDFOutputSink sink(*out.rdbuf(), start == std::streampos(-1) ? 0 : std::int64_t(start));
  std::ostream pdf(&sink);
  // The hash covers the header, every object and the xref table and stops before the trailer,
  // because the trailer carries the ID made from it.
  const bool hash_id = !id_source_ && SourceDateEpoch().has_value();
  if (hash_id) sink.StartHashing();

  WriteText(pdf, "%PDF-1.4\n%\xC8\xD2\xF0\xFE\n");
  for (TPDFObject* object : Objects) {
    const std::int64_t position = sink.Position();
    if (position > kLargestOffset) {
      throw std::runtime_error("The PDF document is too large: object " +
                               FormatInteger(object->ObjectNumber) + " would start at byte " +
                               FormatInteger(position) +
                               ", beyond the ten digits of a cross-reference entry");
    }
    std::string header;
    AppendInteger(header, object->ObjectNumber);
    header += " 0 obj\n";
    WriteText(pdf, header);
    object->Write(pdf);
    WriteText(pdf, "\nendobj\n");
    CheckWritten(pdf);
    // Position is kept only after the object's bytes are written and checked; the xref table below
    // reads it.
    object->Position = position;
  }

  const std::int64_t xref = sink.Position();
  // One subsection from object 0; the count adds the free head entry, so 3 objects give "0 4".
  std::string table = "xref\n0 ";
  AppendInteger(table, static_cast<std::int64_t>(Objects.size()) + 1);
  table += "\n0000000000 65535 f \n";
  for (const TPDFObject* object : Objects) table += PaddedOffset(object->Position) + " 00000 n \n";
  WriteText(pdf, table);
  if (hash_id) sink.StopHashing();

  // A test source wins, then the hash under SOURCE_DATE_EPOCH, then random bytes.
  const TPDFDocumentId id = id_source_ ? id_source_()
                            : hash_id  ? sink.Hash().Finish()
                                       : RandomDocumentId();
  const std::string id_text = HexId(id);
  std::string trailer = "trailer\n<< /Size ";
  AppendInteger(trailer, static_cast<std::int64_t>(Objects.size()) + 1);
  trailer += "\n/Root ";
  AppendInteger(trailer, Catalog->ObjectNumber);
  trailer += " 0 R\n/Info ";
  AppendInteger(trailer, Info->ObjectNumber);
  trailer += " 0 R\n/ID [" + id_text + " " + id_text + "]>>\nstartxref\n";
  AppendInteger(trailer, xref);
  trailer += "\n%%EOF\n";
  WriteText(pdf, trailer);
  // Flushing before the last check makes a failure of the buffered tail show in the stream state.
  pdf.flush();
  CheckWritten(pdf);
}

}  // namespace velliro
