#include "imaging/format_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "imaging/format_table.h"

namespace velliro {
namespace {

// The named table and the extension test agree: every extension once, each accepted,
// and as many as the extension test knows (57 picture and 36 camera raw extensions).
TEST(PictureFormats, NameEveryExtensionOfTheTableOnce) {
  std::set<std::string> seen;
  for (const PictureFormat& format : PictureFormats()) {
    std::istringstream words{std::string(format.extensions)};
    for (std::string ext; words >> ext;) {
      EXPECT_TRUE(seen.insert(ext).second) << ext;
      EXPECT_TRUE(IsPictureFile("x." + ext)) << ext;
      EXPECT_EQ(IsCameraRawFile("x." + ext), format.name == "Camera Raw Image") << ext;
    }
  }
  EXPECT_EQ(seen.size(), 93u);
  const std::string text = FormatTableText();
  EXPECT_NE(text.find("TIFF Image                  tiff tif fax g3n g3f xif\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 26);
}

// The menu entry offers the program for exactly the MIME types of the table.
TEST(PictureFormats, DesktopEntryListsTheirMimeTypes) {
  // The source tree is two levels above the test data folder.
  std::ifstream entry(std::filesystem::path(VELLIRO_TEST_DATA).parent_path().parent_path() / "packaging" /
                      "app.velliro.Velliro.desktop");
  ASSERT_TRUE(entry.good());
  std::string line, listed;
  while (std::getline(entry, line)) {
    if (line.rfind("MimeType=", 0) == 0) listed = line.substr(9);
  }
  std::string expected;
  for (const std::string& type : PictureMimeTypes()) expected += type + ';';
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(PictureMimeTypes().front(), "image/tiff");
}

}  // namespace
}  // namespace velliro
