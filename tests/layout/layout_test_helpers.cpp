/*
 * Builds picture files for the layout tests and reads the PDFs they produce back through
 * command-line tools. WritePicture draws a fixed pattern in memory and saves it through libvips,
 * with save options taken from the file name. RunCommand and Quoted run shell commands with
 * single-quoted paths. ReadPdf rewrites a PDF into qpdf's QDF form, reads each page's media box,
 * and follows each content stream to place its images; it then fills in pixel sizes from
 * pdfimages, matching them by drawing order. RenderPage rasterizes one page to a binary PPM and
 * loads it, and tool failures are recorded as gtest failures that return empty results.
 */
#include "layout_test_helpers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vips/vips8>

namespace velliro::layout_test {
namespace fs = std::filesystem;

// Clears whatever an earlier run left under test-tmp/layout/name in the build tree and recreates
// the folder, so each caller starts from an empty directory.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::path(VELLIRO_BINARY_DIR) / "test-tmp" / "layout" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WritePicture(const fs::path& file, int width, int height, Fill fill,
                  const std::string& options) {
  // libvips is started once per process, on the first call; the static keeps that first result, so
  // a failed start makes every later call throw too.
  static const bool started = [] { return VIPS_INIT("layout_tests") == 0; }();
  if (!started) throw std::runtime_error("libvips did not start");
  // One grey band for Bilevel, RGBA for HalfClear and RGB for Quadrants.
  const int bands = fill == Fill::Bilevel ? 1 : fill == Fill::HalfClear ? 4 : 3;
  // Interleaved samples of width * height * bands bytes; the size_t cast keeps the product out of
  // int arithmetic.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * bands);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * bands];
      // Halves split at width / 2 with integer division: for width 5, columns 0 and 1 are left and
      // 2 to 4 are right; for width 1 the only column counts as right.
      const bool right = x >= width / 2;
      const bool bottom = y >= height / 2;
      if (fill == Fill::Bilevel) {
        p[0] = right ? 255 : 0;
      } else if (fill == Fill::HalfClear) {
        // The colour under the clear half stays red; only alpha changes.
        p[0] = 255, p[1] = 0, p[2] = 0, p[3] = right ? 0 : 255;
      } else {
        static constexpr std::uint8_t kColours[4][3] = {
            {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
        // Index 0 to 3 is top left, top right, bottom left, bottom right: red, green, blue, white.
        // A 1 x 1 picture is therefore white.
        const auto& c = kColours[(bottom ? 2 : 0) + (right ? 1 : 0)];
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
      }
    }
  }
  // The image is saved before this function returns, while pixels still holds the data it was
  // built from.
  vips::VImage image = vips::VImage::new_from_memory(pixels.data(), pixels.size(), width, height,
                                                     bands, VIPS_FORMAT_UCHAR);
  std::string target = file.string();
  std::string all_options = options;
  if (fill == Fill::Bilevel) {
    // Bilevel appends bitdepth=1 after any caller options, so "compression=9" becomes
    // "compression=9,bitdepth=1".
    all_options = all_options.empty() ? "bitdepth=1" : all_options + ",bitdepth=1";
  }
  // libvips takes save options from a bracketed suffix, as in out.jpg[Q=90], and picks the saver
  // from the extension.
  if (!all_options.empty()) target += "[" + all_options + "]";
  image.write_to_file(target.c_str());
}

// Reads the command's standard output to end of file in 4096-byte chunks, then closes the pipe.
// Standard error is captured only when the command redirects it, as the callers here do with 2>&1.
std::string RunCommand(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  // Only a failure to start the pipe throws; a command that runs and fails is reported through
  // *status.
  if (!pipe) throw std::runtime_error("Cannot run " + command);
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int result = pclose(pipe);
  // A command that did not exit normally reports -1; a null status skips the report.
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

// Wraps the path in single quotes for the shell and writes each embedded quote as '\'' (close,
// escaped quote, reopen): it's.png becomes 'it'\''s.png'.
std::string Quoted(const fs::path& path) {
  std::string quoted = "'";
  for (char c : path.string()) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Reads the whole file as binary; a file that cannot be opened gives an empty string.
std::string ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

namespace {

// The text between `start` (after it) and the next `end`, from position `from`.
std::string Between(const std::string& text, const std::string& start, const std::string& end,
                    std::size_t from) {
  const std::size_t a = text.find(start, from);
  // An empty result means either that a marker is missing or that nothing lies between the
  // markers.
  if (a == std::string::npos) return {};
  const std::size_t b = text.find(end, a + start.size());
  if (b == std::string::npos) return {};
  // For example, "/MediaBox [0 0 595 842]" with markers "/MediaBox [" and "]" gives "0 0 595 842".
  return text.substr(a + start.size(), b - a - start.size());
}

// Splits on any whitespace, newlines included, with no empty tokens.
std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// Uses the classic locale so a decimal point reads the same under any global locale; a token that
// is not a number leaves 0.
double Number(const std::string& token) {
  std::istringstream in(token);
  in.imbue(std::locale::classic());
  double value = 0;
  in >> value;
  return value;
}

}  // namespace

std::vector<PdfPage> ReadPdf(const fs::path& pdf) {
  std::vector<PdfPage> pages;
  // The QDF copy sits next to the PDF and is overwritten on each call.
  const fs::path qdf = fs::path(pdf).replace_extension(".qdf");
  int status = 0;
  // QDF mode with object streams disabled writes every object as text, with "%% Page N" and "%%
  // Contents for page N" comment lines that the scan below searches for.
  RunCommand("qpdf --qdf --object-streams=disable " + Quoted(pdf) + " " + Quoted(qdf) + " 2>&1",
             &status);
  EXPECT_EQ(status, 0) << "qpdf could not read " << pdf;
  // After a qpdf failure no pages are returned and pdfimages is not run.
  if (status != 0) return pages;
  const std::string text = ReadFileBytes(qdf);

  // Each "%% Page" marker starts one page, numbered from 1 in file order; each search resumes one
  // byte past the previous hit.
  for (std::size_t at = text.find("\n%% Page "); at != std::string::npos;
       at = text.find("\n%% Page ", at + 1)) {
    PdfPage page;
    const std::string number = std::to_string(pages.size() + 1);
    // Width and height are upper right minus lower left, so [0 0 595 842] gives 595 x 842; a box
    // without four numbers leaves both at 0.
    const auto box = Tokens(Between(text, "/MediaBox [", "]", at));
    if (box.size() == 4) {
      page.width = Number(box[2]) - Number(box[0]);
      page.height = Number(box[3]) - Number(box[1]);
    }
    // The contents marker is found by page number across the whole text. A missing marker gives
    // npos, and Between then returns empty content.
    const std::size_t contents = text.find("\n%% Contents for page " + number + "\n");
    page.content = Between(text, "stream\n", "endstream", contents);
    // Follow the transformation matrix through q / Q and cm; at each Do the unit square
    // of the image lands on the box.
    struct Matrix {
      // An affine matrix [a b c d e f] that starts as the identity; a point (x, y) maps to (a x +
      // c y + e, b x + d y + f).
      double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    };
    // stack[0] is the page's base state; a Q with nothing saved is ignored, so the stack never
    // empties.
    std::vector<Matrix> stack(1);
    const auto tokens = Tokens(page.content);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      // Fetched again for each token, because push_back and pop_back can move or remove the
      // element it refers to.
      Matrix& ctm = stack.back();
      if (tokens[i] == "q") {
        stack.push_back(ctm);
      } else if (tokens[i] == "Q" && stack.size() > 1) {
        stack.pop_back();
      } else if (tokens[i] == "cm" && i >= 6) {
        Matrix m;
        m.a = Number(tokens[i - 6]), m.b = Number(tokens[i - 5]), m.c = Number(tokens[i - 4]);
        m.d = Number(tokens[i - 3]), m.e = Number(tokens[i - 2]), m.f = Number(tokens[i - 1]);
        const Matrix old = ctm;
        // New matrix = m times old. For example, old = 2 0 0 2 0 0 and m = 1 0 0 1 10 20 give e =
        // 20 and f = 40: the translation is scaled by the enclosing transform.
        ctm.a = m.a * old.a + m.b * old.c;
        ctm.b = m.a * old.b + m.b * old.d;
        ctm.c = m.c * old.a + m.d * old.c;
        ctm.d = m.c * old.b + m.d * old.d;
        ctm.e = m.e * old.a + m.f * old.c + old.e;
        ctm.f = m.e * old.b + m.f * old.d + old.f;
      } else if (tokens[i] == "Do") {
        // Only a and d give the size, and e and f the corner, so the box assumes no rotation or
        // skew. y is flipped to a top origin: a 100-point image at f = 700 on an 842-point page
        // gets y = 842 - 700 - 100 = 42.
        PlacedImage image;
        image.x = ctm.e;
        image.width = ctm.a;
        image.height = ctm.d;
        image.y = page.height - ctm.f - ctm.d;
        page.images.push_back(image);
      }
    }
    pages.push_back(std::move(page));
  }

  // Image sizes in drawing order, soft masks left out.
  const std::string list = RunCommand("pdfimages -list " + Quoted(pdf) + " 2>&1", &status);
  // A pdfimages failure is recorded, but the qpdf pages are still returned without pixel sizes.
  EXPECT_EQ(status, 0) << list;
  std::istringstream lines(list);
  // next[p] is the next image on page p still waiting for its pixel size; listing rows are matched
  // to Do operators by order alone.
  std::vector<std::size_t> next(pages.size(), 0);
  for (std::string line; std::getline(lines, line);) {
    const auto t = Tokens(line);
    // Only data rows count: at least five columns, a numeric page first and type "image" third.
    // This skips the header, the rule line and smask rows; columns four and five are the width and
    // height.
    if (t.size() < 5 || t[0].find_first_not_of("0123456789") != std::string::npos) continue;
    if (t[2] != "image") continue;
    const std::size_t page = static_cast<std::size_t>(std::stoi(t[0])) - 1;
    // Rows beyond the Do operators found are dropped. A page of 0 wraps to a huge index and is
    // dropped too.
    if (page >= pages.size() || next[page] >= pages[page].images.size()) continue;
    PlacedImage& image = pages[page].images[next[page]++];
    image.pixel_width = std::stoi(t[3]);
    image.pixel_height = std::stoi(t[4]);
  }
  return pages;
}

// There is no bounds check, so x and y must lie inside the raster. Bytes 255, 128, 0 give
// 0xFF8000.
std::uint32_t Raster::Pixel(int x, int y) const {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  return (static_cast<std::uint32_t>(rgb[at]) << 16) | (rgb[at + 1] << 8) | rgb[at + 2];
}

// Output goes next to the PDF as name.tool.ppm; both tools render at 72 dpi, one pixel per point.
Raster RenderPage(const fs::path& pdf, int page, const std::string& tool) {
  const fs::path out = fs::path(pdf).replace_extension("." + tool + ".ppm");
  std::string command;
  if (tool == "mutool") {
    command = "mutool draw -q -r 72 -c rgb -F pnm -o " + Quoted(out) + " " + Quoted(pdf) + " " +
              std::to_string(page);
  } else {
    // pdftoppm with -singlefile adds .ppm to the prefix itself, so the prefix drops it here to
    // land on the same file as out.
    const fs::path prefix = fs::path(out).replace_extension();
    command = "pdftoppm -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) +
              " -singlefile " + Quoted(pdf) + " " + Quoted(prefix);
  }
  int status = 0;
  const std::string messages = RunCommand(command + " 2>&1", &status);
  EXPECT_EQ(status, 0) << command << "\n" << messages;
  Raster raster;
  std::ifstream in(out, std::ios::binary);
  std::string magic;
  int max_value = 0;
  in >> magic >> raster.width >> raster.height >> max_value;
  // Skips the single whitespace byte that ends the PPM header, so the samples start at the next
  // read.
  in.get();
  // Only binary 8-bit RGB (P6, maximum 255) is accepted; a missing file leaves magic empty and
  // also ends here.
  if (magic != "P6" || max_value != 255) {
    ADD_FAILURE() << tool << " wrote no colour raster for " << pdf;
    return {};
  }
  // A short file leaves the unread tail of rgb at zero.
  raster.rgb.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
  in.read(reinterpret_cast<char*>(raster.rgb.data()),
          static_cast<std::streamsize>(raster.rgb.size()));
  return raster;
}

}  // namespace velliro::layout_test
