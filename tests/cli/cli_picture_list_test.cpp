/*
 * Checks how BuildPictureList turns command-line arguments into image entries of file, frame and
 * angle. Each test writes pictures into a fresh temporary folder. It passes their full paths
 * through Build, which also gathers warnings into the warnings vector. It then compares the result
 * as the compact text made by Describe. Together the tests cover sorting versus kept order, the
 * "::N" frame suffix, names that themselves hold double colons, folder expansion, and which bad
 * arguments warn, stay in the list or throw UsageError.
 */
#include "cli/cli_picture_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli_option_values.h"
#include "cli_fixture_helpers.h"

namespace velliro {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// "name:frame@angle" per entry, names relative to the folder.
std::string Describe(const std::vector<ImageEntry>& entries, const TempFolder& folder) {
  std::string text;
  // Every entry ends with a space, so an empty list gives an empty string and expected texts carry
  // a trailing blank. Paths are made relative to the folder so the expected text does not depend
  // on where the temporary folder lives.
  for (const ImageEntry& e : entries) {
    text += e.file.lexically_relative(folder.path()).string() + ":" + std::to_string(e.frame) +
            "@" + std::to_string(e.angle) + " ";
  }
  return text;
}

class CliPictureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // c.tif holds three pages, so one argument naming it yields three entries, frames 0 to 2.
    test::WritePicture(dir / "b.jpg", 40, 30);
    test::WritePicture(dir / "A.png", 30, 40);
    test::WritePagedTiff(dir / "c.tif", 3, 20, 20);
  }
  // Prefixes every name with the fixture folder and installs a warning callback that stores each
  // message. The options are taken by value, so the caller's copy gets no callback.
  std::vector<ImageEntry> Build(const std::vector<std::string>& names,
                                PictureListOptions options = {}) {
    std::vector<std::string> args;
    for (const std::string& n : names) args.push_back((dir / n).string());
    options.warning = [this](const std::string& m) { warnings.push_back(m); };
    return BuildPictureList(args, options);
  }
  TempFolder dir;
  std::vector<std::string> warnings;
};

// Without keep_order the entries come out sorted by path with angle 0. With keep_order they follow
// the argument order and every entry carries the rotate value, here 90. The duplicate check shows
// that sorting puts b.jpg before c.tif, while frames of one file keep their argument order (2 then
// 0) and repeats are not dropped.
TEST_F(CliPictureListTest, SortsByPathIgnoringCaseUnlessOrderIsKept) {
  struct Case {
    bool keep_order;
    int rotate;
    const char* expected;
  };
  for (const Case& c :
       {Case{false, 0, "A.png:0@0 b.jpg:0@0 c.tif:0@0 c.tif:1@0 c.tif:2@0 "},
        Case{true, 90, "c.tif:0@90 c.tif:1@90 c.tif:2@90 b.jpg:0@90 A.png:0@90 "}}) {
    PictureListOptions options;
    options.keep_order = c.keep_order;
    options.rotate = c.rotate;
    EXPECT_EQ(Describe(Build({"c.tif", "b.jpg", "A.png"}, options), dir), c.expected)
        << "keep order " << c.keep_order;
  }
  // Repeated names stay, in the order given.
  EXPECT_EQ(Describe(Build({"c.tif::2", "b.jpg", "c.tif::0", "b.jpg"}), dir),
            "b.jpg:0@0 b.jpg:0@0 c.tif:2@0 c.tif:0@0 ");
}

// c.tif has frames 0 to 2, so "::3" must throw a UsageError whose message names both the argument
// and the frame count. If nothing is thrown, ADD_FAILURE records the failure.
TEST_F(CliPictureListTest, FrameSuffixTakesOneFrameThatMustExist) {
  EXPECT_EQ(Describe(Build({"c.tif::1"}), dir), "c.tif:1@0 ");
  try {
    Build({"c.tif::3"});
    ADD_FAILURE() << "frame 3 of 3 accepted";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find("c.tif::3"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("3 frames"), std::string::npos) << e.what();
  }
}

// A "::N" after an existing file picks a frame, and a real file whose name contains "::" is taken
// whole. The text file actually named "c.tif::2" is used instead of frame 2 of c.tif. It is no
// picture, so it gives no entry and warns.
TEST_F(CliPictureListTest, PathsHoldingDoubleColons) {
  fs::create_directory(dir / "d::1");
  test::WritePagedTiff(dir / "d::1" / "c.tif", 3, 20, 20);
  test::WritePicture(dir / "p::2.png", 10, 10);
  // A file named like a frame of another: the file of that exact name wins.
  test::WriteBytes(dir / "c.tif::2", "not a picture");
  struct Case {
    const char* argument;
    const char* expected;
  };
  // "p::2.png" is a real file and so gives its single frame, and "p::2.png::0" asks for that same
  // frame explicitly.
  for (const Case& c : {Case{"d::1/c.tif::1", "d::1/c.tif:1@0 "},
                        Case{"d::1/c.tif", "d::1/c.tif:0@0 d::1/c.tif:1@0 d::1/c.tif:2@0 "},
                        Case{"p::2.png", "p::2.png:0@0 "}, Case{"p::2.png::0", "p::2.png:0@0 "},
                        Case{"c.tif::2", ""}}) {
    // Cleared on every round, so after the loop only the warnings of the last case, "c.tif::2",
    // remain.
    warnings.clear();
    EXPECT_EQ(Describe(Build({c.argument}), dir), c.expected) << c.argument;
  }
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not a picture file name"), std::string::npos) << warnings[0];
}

// A folder expands to its own picture files only. The text and video files, the folder named like
// a picture and the picture inside the subfolder are all left out, and none of them warns.
// Non-ASCII names come through unchanged.
TEST_F(CliPictureListTest, FolderGivesItsOwnPicturesOnly) {
  const fs::path pics = dir / "pics";
  fs::create_directory(pics);
  test::WritePicture(pics / "x.jpg", 10, 10);
  test::WritePicture(pics / "фото 日本.png", 10, 10);
  test::WriteBytes(pics / "notes.txt", "not a picture");
  test::WriteBytes(pics / "clip.avi", "not a picture either");
  fs::create_directory(pics / "dir.png");
  fs::create_directory(pics / "old");
  test::WritePicture(pics / "old" / "y.jpg", 10, 10);

  // b.jpg sorts before the "pics/" entries because the whole list is ordered by path, not by
  // argument.
  EXPECT_EQ(Describe(Build({"pics", "b.jpg"}), dir),
            "b.jpg:0@0 pics/x.jpg:0@0 pics/фото 日本.png:0@0 ");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(CliPictureListTest, ArgumentsThatAreNoPicture) {
  test::WriteBytes(dir / "notes.txt", "text");
  test::WriteBytes(dir / "broken.tif", "II*\0garbage");
  // The unreadable picture keeps its place; the conversion warns about it.
  EXPECT_EQ(Describe(Build({"notes.txt", "broken.tif", "b.jpg", "broken.tif::2"}), dir),
            "b.jpg:0@0 broken.tif:0@0 broken.tif:2@0 ");
  // Only notes.txt warns: it is dropped because of its name, while broken.tif and its frame 2 stay
  // in the list because they carry a picture file name.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("notes.txt"), std::string::npos) << warnings[0];

  // A file that does not exist is a usage error naming it, not a warning.
  try {
    Build({"b.jpg", "missing.jpg"});
    ADD_FAILURE() << "missing file accepted";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find("missing.jpg"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velliro
