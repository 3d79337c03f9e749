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

// The table and the extension test agree: every extension once, each accepted (59
// picture and 36 camera raw extensions); the listing has a line per format.
TEST(PictureFormats, NameEveryExtensionOfTheTableOnce) {
  std::set<std::string> seen;
  for (const PictureFormat& format : PictureFormatTable) {
    std::istringstream words{std::string(format.extensions)};
    for (std::string ext; words >> ext;) {
      EXPECT_TRUE(seen.insert(ext).second) << ext;
      EXPECT_TRUE(IsPictureFile("x." + ext)) << ext;
      EXPECT_EQ(IsCameraRawFile("x." + ext), format.decoder == PictureDecoder::CameraRaw) << ext;
    }
  }
  EXPECT_EQ(seen.size(), 95u);
  const std::string text = FormatTableText();
  EXPECT_EQ(text.rfind("TIFF ", 0), 0u) << text;
  EXPECT_NE(text.find(" tiff tif\n"), std::string::npos) << text;
  EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
            PictureFormatTable.size());
}

// The menu entry offers the program for exactly the MIME types of the table.
TEST(PictureFormats, DesktopEntryListsTheirMimeTypes) {
  // The source tree is two levels above the test data folder.
  std::ifstream entry(std::filesystem::path(VELLIRO_TEST_DATA).parent_path().parent_path() /
                      "packaging" / "app.velliro.Velliro.desktop");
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
