/*
 * Forwards bytes to the target buffer while counting them and, between StartHashing and
 * StopHashing, feeding them to the hash. A stream over it can therefore report an offset with
 * tellp without ever seeking the target.
 */
#include "pdf/pdf_output_sink.h"

namespace velliro {

std::streamsize TPDFOutputSink::xsputn(const char* bytes, std::streamsize count) {
  const std::streamsize written = target_.sputn(bytes, count);
  // Only bytes the target accepted advance the position and enter the hash.
  if (written > 0) {
    if (hashing_) hash_.Update(bytes, static_cast<std::size_t>(written));
    position_ += written;
  }
  return written;
}

TPDFOutputSink::int_type TPDFOutputSink::overflow(int_type c) {
  // An EOF argument carries no byte and is answered with success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

TPDFOutputSink::pos_type TPDFOutputSink::seekoff(off_type offset, std::ios_base::seekdir dir,
                                                 std::ios_base::openmode which) {
  // Only "where am I" is answered; the writer never seeks.
  if (offset == 0 && dir == std::ios_base::cur && (which & std::ios_base::out)) {
    // tellp arrives here as seekoff(0, cur, out).
    return pos_type(off_type(position_));
  }
  return pos_type(off_type(-1));
}

}  // namespace velliro
