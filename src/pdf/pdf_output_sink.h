// A stream buffer in front of the caller's output: it knows the output position even on
// streams that cannot tell it (pipes), and can hash what passes through.
#pragma once

#include <cstdint>
#include <streambuf>

#include "pdf/md5.h"

namespace velliro {

class TPDFOutputSink : public std::streambuf {
 public:
  // start: the position of the target at the first byte written through the sink.
  TPDFOutputSink(std::streambuf& target, std::int64_t start) : target_(target), position_(start) {}

  std::int64_t Position() const { return position_; }
  void StartHashing() { hashing_ = true; }
  void StopHashing() { hashing_ = false; }
  Md5& Hash() { return hash_; }

 protected:
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int_type overflow(int_type c) override;
  int sync() override { return target_.pubsync(); }
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir,
                   std::ios_base::openmode which) override;

 private:
  std::streambuf& target_;
  std::int64_t position_;
  bool hashing_ = false;
  Md5 hash_;
};

}  // namespace velliro
