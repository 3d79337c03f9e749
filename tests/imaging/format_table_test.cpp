/*
 * Checks how files are judged and listed as pictures. Names are judged by extension in any case,
 * and each extension of the format table must belong to exactly one row and that row's decoder. A
 * folder scan keeps picture-named entries one level deep, and file lists sort by full path with
 * case folded. Each test builds names or a real temporary folder and compares with a fixed
 * expected list.
 */
#include "imaging/format_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "imaging/scan_folder.h"
#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

// Only the text after the last dot of the last path element counts. A folder named like a picture
// changes nothing, "scan." and "x.jpg.bak" are refused, and a name that is only ".jpg" is a
// picture.
TEST(IsPictureFile, JudgesTheExtensionInAnyCase) {
  struct Case {
    const char* name;
    bool picture;
  };
  const Case cases[] = {
      {"scan.JPG", true},  {"a.jpeg", true},      {"b.Tif", true},          {"c.fax", true},
      {"icon.ico", true},  {"x.pcx", true},       {"x.DCM", true},          {"x.v2", true},
      {"x.tga", true},     {"x.pbm", true},       {"x.webp", true},         {"x.heic", true},
      {"x.AVIF", true},    {"x.jxl", true},       {"raw.CR2", true},        {"raw.dng", true},
      {"raw.3fr", true},   {"x.psd", true},       {"/dir.png/x.gif", true}, {"照片.png", true},
      {".jpg", true},      {".hidden.bmp", true}, {"scan", false},          {"scan.", false},
      {"scan.pdf", false}, {"x.eps", false},      {"x.ps", false},          {"x.svg", false},
      {"clip.avi", false}, {"clip.MPG", false},   {"clip.mpeg", false},     {"clip.mpe", false},
      {"clip.wmv", false}, {"notes.txt", false},  {"x.jpg.bak", false},     {"/dir.png/x", false},
  };
  // The name goes into the failure message, so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(IsPictureFile(c.name), c.picture) << c.name;
}

// A format added to the table must not claim another row's extension, and its row alone
// decides the decoder.
TEST(PictureFormatTable, EachExtensionBelongsToOneRowAndItsDecoder) {
  // Collects every extension of every row; an insert that returns false means an earlier row
  // already claimed it.
  std::set<std::string_view> seen;
  for (const PictureFormat& format : PictureFormatTable) {
    const std::vector<std::string_view> extensions = FormatExtensions(format);
    EXPECT_FALSE(extensions.empty()) << format.name;
    for (std::string_view ext : extensions) {
      const std::string name = "x." + std::string(ext);
      EXPECT_TRUE(seen.insert(ext).second) << name << " in two rows";
      // The table must hold extensions lowercase and without dots, so a case-insensitive match has
      // only one stored form to compare with.
      EXPECT_TRUE(std::none_of(ext.begin(), ext.end(), [](char c) {
        return c == '.' || (c >= 'A' && c <= 'Z');
      })) << name;
      // Compared by address: the lookup must return this very row, not another with equal
      // contents.
      EXPECT_EQ(FindPictureFormat(name), &format) << name;
      EXPECT_EQ(IsCameraRawFile(name), format.decoder == PictureDecoder::CameraRaw) << name;
    }
  }
}

TEST(ScanFolder, ListsPictureNamesWithoutRecursion) {
  fixtures::TempFolder dir;
  // Empty files are enough, since the scan judges names only; "notes.txt" and "clip.avi" must be
  // dropped, while hidden and uppercase names stay.
  for (const char* name : {"x.jpg", "notes.txt", "clip.avi", ".hidden.png", "B.TIF"}) {
    fixtures::WriteBytes(dir / name, "");
  }
  std::filesystem::create_directory(dir / "old");
  fixtures::WriteBytes(dir / "old" / "inner.jpg", "");
  // A folder whose name looks like a picture is listed like a file, but "old/inner.jpg" one level
  // down is not.
  std::filesystem::create_directory(dir / "folder.png");

  // Sorted first because the scan's own order is not part of what is checked.
  std::vector<std::filesystem::path> names = ScanFolder(dir.path());
  std::sort(names.begin(), names.end());
  const std::vector<std::filesystem::path> want = {dir / ".hidden.png", dir / "B.TIF",
                                                   dir / "folder.png", dir / "x.jpg"};
  EXPECT_EQ(names, want);
  // A missing folder and an empty path both give an empty list rather than an error.
  EXPECT_TRUE(ScanFolder(dir / "missing").empty());
  EXPECT_TRUE(ScanFolder("").empty());
}

TEST(SortFileList, SortsByFullPathRegardlessOfCase) {
  // The duplicate "/p/b.jpg" must survive the sort twice.
  std::vector<std::filesystem::path> names = {"/p/b.jpg",    "/p/c.tif",     "/p/A.png",
                                              "/P/z.jpg",    "/p/a.png",     "/p/Émile.jpg",
                                              "/p/élan.jpg", "/p/sub/a.jpg", "/p/b.jpg"};
  SortFileList(names);
  // With case folded "/p/sub" sorts before "/P/z", and accented names come after plain ones yet
  // are still folded among themselves: "élan" before "Émile" because l comes before m.
  const std::vector<std::filesystem::path> want = {"/p/A.png", "/p/a.png",    "/p/b.jpg",
                                                   "/p/b.jpg", "/p/c.tif",    "/p/sub/a.jpg",
                                                   "/P/z.jpg", "/p/élan.jpg", "/p/Émile.jpg"};
  EXPECT_EQ(names, want);
}

}  // namespace
}  // namespace velliro
