/*
 * Runs whole conversions over entry lists in which each deliberately broken file follows a good
 * one. By default an unreadable picture gives a warning and an empty page while the run carries
 * on. A strict run throws UnreadablePicture naming the file, and a progress callback returning
 * false throws ConversionCancelled. An output path that cannot be created fails with "Cannot
 * create file". The last three cases also check that an existing output file stays as it was and
 * that nothing new is left behind. Helpers build files byte by byte, including a hand-made PNG
 * with correct chunk checksums.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "layout/core/conversion_run.h"
#include "layout_test_helpers.h"

namespace velliro {
namespace {
namespace fs = std::filesystem;
using namespace layout_test;

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320 and inversion before and after, the
// checksum PNG chunks carry. 0u - (crc & 1u) is all ones only when the low bit is set, so the
// polynomial is XORed in just then.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// Builds a PNG chunk: the length counts the data only, and the CRC covers the type and the data
// but not the length.
std::string Chunk(const std::string& type, const std::string& data) {
  return BigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
         BigEndian(Crc32(type + data));
}

// A well-formed PNG header claiming 100000 x 100000 RGB pixels, with a token of data.
std::string HugePngHeader() {
  const std::string ihdr =
      BigEndian(100000) + BigEndian(100000) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) +
         Chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + Chunk("IEND", "");
}

std::string Truncated(const fs::path& file) {
  const std::string bytes = ReadFileBytes(file);
  // Keeps the first third of a valid file, so the header parses but the data ends early.
  return bytes.substr(0, bytes.size() / 3);
}

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    WritePicture(dir_ / "good.jpg", 120, 90, Fill::Quadrants);
    WritePicture(dir_ / "good.png", 120, 90, Fill::Quadrants);
    WriteBytes(dir_ / "zero.png", "");
    WriteBytes(dir_ / "truncated.jpg", Truncated(dir_ / "good.jpg"));
    WriteBytes(dir_ / "truncated.png", Truncated(dir_ / "good.png"));
    WriteBytes(dir_ / "text.jpg", "This is not a picture at all.\n");
    // A folder named like a picture, so opening it as a file fails.
    fs::create_directory(dir_ / "x.png");
    WriteBytes(dir_ / "huge.png", HugePngHeader());
    // Valid at setup; the first test deletes it during the run, before its turn comes.
    WritePicture(dir_ / "vanishing.png", 120, 90, Fill::Quadrants);
    // Good pictures between the bad ones, so the run must carry on past each.
    for (const char* name : {"missing.png", "zero.png", "truncated.jpg", "truncated.png",
                             "text.jpg", "x.png", "huge.png", "vanishing.png"}) {
      entries_.Add({dir_ / "good.jpg"});
      entries_.Add({dir_ / name});
    }
    // 8 pairs plus this one give 17 entries, so good pictures sit at the even indices 0 to 16 and
    // bad ones at the odd indices.
    entries_.Add({dir_ / "good.png", 0, 90});
  }

  fs::path dir_;
  ImageEntryVector entries_;
};

TEST_F(BadInputTest, UnreadablePicturesLeaveEmptyCellsAndTheRunGoesOn) {
  std::vector<std::string> warned;
  ConversionOptions options;
  options.threads = 1;  // two pictures in flight: the last bad one is not read yet
  options.progress = [&](int index, int) {
    // Deleting at index 0 takes effect before vanishing.png, near the end of the list, is read.
    if (index == 0) fs::remove(dir_ / "vanishing.png");
    return true;
  };
  options.warning = [&](const ImageEntry& entry, const std::string& reason) {
    EXPECT_FALSE(reason.empty());
    // File names are kept in warning order, and the check below expects exactly the order of the
    // entries.
    warned.push_back(entry.file.filename().string());
  };
  PageSettings settings;
  settings.compression = Compression::JPEG;
  RunConversion(entries_, settings, dir_ / "out.pdf", options);

  EXPECT_EQ(warned,
            (std::vector<std::string>{"missing.png", "zero.png", "truncated.jpg", "truncated.png",
                                      "text.jpg", "x.png", "huge.png", "vanishing.png"}));
  const auto pages = ReadPdf(dir_ / "out.pdf");
  // A bad entry still takes a page, one without an image; p % 2 picks the good entries.
  ASSERT_EQ(pages.size(), static_cast<std::size_t>(entries_.Count())) << "one page per entry";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const bool good = p % 2 == 0;
    EXPECT_EQ(pages[p].images.size(), good ? 1u : 0u) << "page " << p + 1;
  }
}

TEST_F(BadInputTest, StrictRunFailsAndKeepsTheOldFile) {
  // missing.png is the first bad entry, so the strict run stops there, and the old contents prove
  // that the output file was not touched.
  WriteBytes(dir_ / "out.pdf", "old contents");
  ConversionOptions options;
  options.strict = true;
  try {
    RunConversion(entries_, PageSettings(), dir_ / "out.pdf", options);
    FAIL() << "a strict run with a missing picture must fail";
  } catch (const UnreadablePicture& error) {
    EXPECT_NE(std::string(error.what()).find("missing.png"), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadFileBytes(dir_ / "out.pdf"), "old contents");
}

TEST_F(BadInputTest, CancelledRunWritesNothing) {
  WriteBytes(dir_ / "out.pdf", "old contents");
  ConversionOptions options;
  // Returns false from index 3 on, cancelling the run. It is tried against an existing output file
  // and against a new path, and neither may be changed or created.
  options.progress = [](int index, int) { return index < 3; };
  EXPECT_THROW(RunConversion(entries_, PageSettings(), dir_ / "out.pdf", options),
               ConversionCancelled);
  EXPECT_EQ(ReadFileBytes(dir_ / "out.pdf"), "old contents");
  EXPECT_FALSE(fs::exists(dir_ / "new.pdf"));
  EXPECT_THROW(RunConversion(entries_, PageSettings(), dir_ / "new.pdf", options),
               ConversionCancelled);
  EXPECT_FALSE(fs::exists(dir_ / "new.pdf"));
}

TEST_F(BadInputTest, UnwritableOutputFailsClearlyAndLeavesNothing) {
  const fs::path blocked = dir_ / "not-a-folder";
  WriteBytes(blocked, "a file where a folder should be");
  // Counts the folder's entries first, so any leftover partial or temporary file would change the
  // count.
  const auto before = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
  // One path runs through a regular file and one through a missing folder; both must fail when the
  // file is created.
  for (const fs::path& output : {blocked / "out.pdf", dir_ / "no such folder" / "out.pdf"}) {
    try {
      RunConversion(ImageEntryVector({{dir_ / "good.png"}}), PageSettings(), output);
      ADD_FAILURE() << "writing " << output << " must fail";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find("Cannot create file"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), before)
      << "nothing left behind";
}

}  // namespace
}  // namespace velliro
