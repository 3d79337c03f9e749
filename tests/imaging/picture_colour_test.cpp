// Colour paths of the reader: alpha through profiles, grey profiles, CMYK Photoshop files
// and formats that only ImageMagick reads.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/picture_reader.h"
#include "picture_fixture_helpers.h"

namespace velliro {
namespace {

using fixtures::TempFolder;
using vips::VImage;

// Appends v as four bytes, most significant first, which is how ICC profiles store numbers.
void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}
void PutFixed(std::string& out, double v) {
  // Encodes v as a signed 16.16 fixed-point number: 1.0 becomes 65536, and 0.9642 rounds to 63190.
  PutU32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 65536))));
}

// A grey display profile with a linear tone curve: grey 128 in it is sRGB 188, so a reader
// that ignores it is easy to tell.
std::string LinearGreyProfile() {
  // The media white point tag holds its type, a reserved word, then X, Y and Z.
  std::string white = "XYZ ";
  PutU32(white, 0);
  PutFixed(white, 0.9642);
  PutFixed(white, 1.0);
  PutFixed(white, 0.8249);
  std::string curve = "curv";
  PutU32(curve, 0);
  PutU32(curve, 1);
  curve += std::string("\x01\x00\x00\x00", 4);  // gamma 1.0, padded
  // libpng refuses a profile without a description; the text is ASCII only.
  std::string description = "desc";
  PutU32(description, 0);
  PutU32(description, 5);
  description += std::string("grey\0", 5);
  description += std::string(4 + 4 + 3 + 67, '\0');  // no Unicode, no ScriptCode
  // Pads the tag to whole four-byte words. The body so far is 95 bytes, so one zero byte is added.
  description += std::string((4 - description.size() % 4) % 4, '\0');
  std::string copyright = "text";
  PutU32(copyright, 0);
  copyright += std::string("none\0\0\0\0", 8);
  const std::vector<std::pair<std::string, std::string>> tags = {
      {"kTRC", curve}, {"wtpt", white}, {"desc", description}, {"cprt", copyright}};
  std::string table;
  std::string data;
  // Tag data starts after the 128-byte header, the 4-byte tag count and 12 bytes per table entry:
  // 128 + 4 + 48 = 180.
  std::uint32_t offset = 128 + 4 + 12 * static_cast<std::uint32_t>(tags.size());
  for (const auto& [signature, body] : tags) {
    table += signature;
    // Each table entry is a signature, an offset and a size. Every body is a multiple of four
    // bytes, so each later offset stays aligned.
    PutU32(table, offset + static_cast<std::uint32_t>(data.size()));
    PutU32(table, static_cast<std::uint32_t>(body.size()));
    data += body;
  }
  std::string header;
  // The header opens with the size of the whole profile.
  PutU32(header, offset + static_cast<std::uint32_t>(data.size()));
  header += "lcms";
  PutU32(header, 0x02100000);
  header += "mntrGRAYXYZ ";
  header += std::string(12, '\0');
  header += "acsp";
  header += std::string(24, '\0');
  PutU32(header, 0);  // perceptual
  PutFixed(header, 0.9642);
  PutFixed(header, 1.0);
  PutFixed(header, 0.8249);
  // Zero-fills the rest of the fixed 128-byte header.
  header += std::string(128 - header.size(), '\0');
  std::string count;
  PutU32(count, static_cast<std::uint32_t>(tags.size()));
  return header + count + table + data;
}

VImage WithProfile(VImage image, const std::string& profile) {
  image = image.copy_memory();  // an image of its own: cached ones are shared
  vips_image_set_blob_copy(image.get_image(), VIPS_META_ICC_NAME, profile.data(), profile.size());
  return image;
}

// Muted colours, well inside what CMYK presses print, so a round trip keeps them.
VImage MutedColours(int width, int height) {
  fixtures::StartVips();
  const VImage xy = VImage::xyz(width, height);
  // At (40, 30) this gives 40 + 60 = 100, 30 + 80 = 110 and 70 / 2 + 110 = 145, the colour the
  // alpha test expects.
  return (xy[0] + 60)
      .bandjoin(xy[1] + 80)
      .bandjoin((xy[0] + xy[1]) / 2 + 110)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

std::vector<double> MeanRgb(const TPictureBitmap& bitmap) {
  std::vector<double> sum(3, 0.0);
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const auto rgb = fixtures::Rgb(bitmap, x, y);
      for (int c = 0; c < 3; ++c)
        sum[static_cast<std::size_t>(c)] += rgb[static_cast<std::size_t>(c)];
    }
  }
  // fixtures::Rgb already undoes the stored blue-first order, so sum[0] is red.
  for (double& s : sum) s /= static_cast<double>(bitmap.Width()) * bitmap.Height();
  return sum;
}

std::vector<double> MeanRgb(const VImage& image) {
  std::vector<double> mean;
  // avg averages one band over the whole image; only the first three bands are taken.
  for (int c = 0; c < 3; ++c) mean.push_back(image[c].avg());
  return mean;
}

TEST(PictureColour, AlphaSurvivesSixteenBitProfiles) {
  TempFolder dir;
  // Opaque muted colours with a nearly transparent 16 x 16 top-left corner (alpha 5 of
  // 255), 16 bits deep: clipping the alpha to 8 bits instead of scaling it would make the
  // corner opaque.
  const VImage colour16 = MutedColours(64, 48).icc_transform(
      "srgb", VImage::option()->set("input_profile", "srgb")->set("depth", 16));
  const VImage corner = (VImage::xyz(64, 48)[0] < 16) & (VImage::xyz(64, 48)[1] < 16);
  // libvips comparisons give 255 for true. Inside the corner this is therefore 65535 - 64250 =
  // 1285, which is 5 * 257; everywhere else it is 65535.
  const VImage alpha16 =
      (65535.0 - corner * ((65535.0 - 5 * 257) / 255.0)).cast(VIPS_FORMAT_USHORT);
  const VImage rgba16 = colour16.bandjoin(alpha16).copy(
      VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
  // The saved files carry a profile only if the converted image does, so this makes sure the read
  // really goes through a profile.
  ASSERT_NE(rgba16.get_typeof(VIPS_META_ICC_NAME), 0u) << "the fixture carries a profile";
  rgba16.pngsave((dir / "rgba16.png").c_str());
  rgba16.tiffsave((dir / "rgba16.tif").c_str());
  const VImage grey_alpha16 =
      WithProfile((VImage::black(64, 48) + 128 * 257).cast(VIPS_FORMAT_USHORT), LinearGreyProfile())
          .bandjoin(alpha16)
          .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
  grey_alpha16.pngsave((dir / "greya16.png").c_str());

  struct Case {
    const char* file;
    std::array<int, 3> opaque;  // colour at (40, 30)
  };
  const Case cases[] = {{"rgba16.png", {100, 110, 145}},
                        {"rgba16.tif", {100, 110, 145}},
                        {"greya16.png", {188, 188, 188}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TPictureBitmap b = ReadPicture(dir / c.file, {});
    ASSERT_TRUE(b.HasAlpha());
    // Scaled rather than clipped, the corner's 1285 comes back as 5 of 255.
    EXPECT_EQ(b.AlphaRow(5)[5], 5) << "nearly transparent corner";
    // (40, 30) lies outside the 16 x 16 corner, so it is fully opaque.
    EXPECT_EQ(b.AlphaRow(30)[40], 255);
    const auto rgb = fixtures::Rgb(b, 40, 30);
    // The tolerance of 2 allows for rounding through 16-bit data and the profile.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], c.opaque[i], 2) << "band " << i;
  }
}

TEST(PictureColour, GreyProfilesAreApplied) {
  TempFolder dir;
  const VImage grey =
      WithProfile((VImage::black(32, 32) + 128).cast(VIPS_FORMAT_UCHAR), LinearGreyProfile())
          .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
  grey.pngsave((dir / "grey.png").c_str());
  grey.jpegsave((dir / "grey.jpg").c_str(), VImage::option()->set("Q", 100));
  // Without the profile in the written PNG, this test would not exercise grey profiles at all.
  ASSERT_NE(VImage::new_from_file((dir / "grey.png").c_str()).get_typeof(VIPS_META_ICC_NAME), 0u);
  for (const char* name : {"grey.png", "grey.jpg"}) {
    SCOPED_TRACE(name);
    const auto rgb = fixtures::Rgb(ReadPicture(dir / name, {}), 16, 16);
    EXPECT_NEAR(rgb[0], 188, 2);
    // A grey picture must come out as equal red, green and blue.
    EXPECT_EQ(rgb[0], rgb[1]);
    EXPECT_EQ(rgb[0], rgb[2]);
  }
}

TEST(PictureColour, CmykPhotoshopFilesThroughImageMagick) {
  TempFolder dir;
  const VImage source = MutedColours(64, 48);
  // Converts to CMYK with libvips' built-in cmyk profile, which stays attached. bare holds the
  // same numbers with the profile removed.
  const VImage cmyk = source.icc_transform("cmyk", VImage::option()->set("input_profile", "srgb"));
  VImage bare = cmyk.copy();
  bare.remove(VIPS_META_ICC_NAME);
  // Scaling by 257 maps 0..255 onto 0..65535. The result is cast back to 16 bits before saving.
  const VImage cmyk16 = cmyk.cast(VIPS_FORMAT_USHORT) * 257;
  cmyk.magicksave((dir / "profile.psd").c_str(), VImage::option()->set("format", "PSD"));
  bare.magicksave((dir / "bare.psd").c_str(), VImage::option()->set("format", "PSD"));
  cmyk16.cast(VIPS_FORMAT_USHORT)
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK))
      .magicksave((dir / "deep.psd").c_str(),
                  VImage::option()->set("format", "PSD")->set("bitdepth", 16));
  // Without a profile CMYK numbers mean the default press profile, as libvips' own TIFF
  // loader reads them; with one, the picture is the sRGB it was made from.
  bare.tiffsave((dir / "bare.tif").c_str());
  // from_tiff is what the reader makes of the profile-less CMYK read through libvips' TIFF loader;
  // it is the reference for bare.psd.
  const std::vector<double> from_source = MeanRgb(source);
  const std::vector<double> from_tiff = MeanRgb(ReadPicture(dir / "bare.tif", {}));
  struct Case {
    const char* name;
    // A reference is enough here, because both vectors outlive the loop over the cases.
    const std::vector<double>& want;
  };
  for (const Case& c : {Case{"profile.psd", from_source}, Case{"deep.psd", from_source},
                        Case{"bare.psd", from_tiff}}) {
    SCOPED_TRACE(c.name);
    const std::vector<double> got = MeanRgb(ReadPicture(dir / c.name, {}));
    // Only whole-picture means are compared, within 3 levels, so CMYK round-trip error at single
    // pixels does not matter.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.want[i], 3.0) << "band " << i;
  }
}

// A 64-bit float RGB TIFF, which libvips' own TIFF loader refuses.
void WriteDoubleTiff(const std::filesystem::path& file, int width, int height) {
  // Writes with libtiff directly; an ASSERT_ failure leaves this function at once.
  TIFF* tiff = TIFFOpen(file.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 64);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // One strip holds every row, and the rows are written in order from the top.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  std::vector<double> row(static_cast<std::size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      row[static_cast<std::size_t>(x) * 3 + 0] = 0.8;  // orange
      row[static_cast<std::size_t>(x) * 3 + 1] = 0.4;
      row[static_cast<std::size_t>(x) * 3 + 2] = 0.1;
    }
    // TIFFWriteScanline returns 1 on success.
    ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0), 1);
  }
  TIFFClose(tiff);
}

TEST(PictureColour, FormatsLibvipsRefusesGoThroughImageMagick) {
  TempFolder dir;
  WriteDoubleTiff(dir / "double.tif", 40, 30);
  const TPictureBitmap b = ReadPicture(dir / "double.tif", {});
  ASSERT_EQ(b.Width(), 40);
  const auto rgb = fixtures::Rgb(b, 20, 15);
  // 0.8, 0.4 and 0.1 scaled to 255 are 204, 102 and 25.5, so the expected values are 204, 102 and
  // about 26.
  EXPECT_NEAR(rgb[0], 204, 3);
  EXPECT_NEAR(rgb[1], 102, 3);
  EXPECT_NEAR(rgb[2], 26, 3);
  // ReadPictureSize must also report the width of this file.
  EXPECT_EQ(ReadPictureSize(dir / "double.tif", 0).width, 40);
}

}  // namespace
}  // namespace velliro
