#include "layout/core/conversion_run.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/rounding.h"
#include "common/unscramble_text.h"
#include "imaging/picture_reader.h"
#include "layout/core/ordered_work_pool.h"
#include "layout/core/page_grid.h"
#include "layout/core/page_number.h"
#include "layout/core/prepare_cell.h"
#include "pdf/pdf_builder.h"

namespace velliro {
namespace {

// The Creator entry, kept scrambled in the binary.
constexpr const char* kScrambledCreator = "Wfmmjsp";

// Everything a worker makes of one entry: the size of the page it belongs to (only
// meaningful for the first entry of a page), its placed size and its encoded pixels.
struct PreparedPicture {
  PageSize page;
  int placed_width = 0;
  int placed_height = 0;
  std::optional<TPDFEncodedImage> image;
  std::string error;
};

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void CheckSettings(const PageSettings& settings) {
  auto require = [](bool ok, const char* message) {
    if (!ok) throw std::invalid_argument(message);
  };
  require(settings.rows >= 1 && settings.columns >= 1, "Rows and columns must be at least 1.");
  require(settings.position >= 0 && settings.position <= 8, "The position must be 0 to 8.");
  require(settings.quality >= 0 && settings.quality <= 100, "The quality must be 0 to 100.");
  require(settings.compression <= 5, "Unknown compression code.");
  require(settings.margin >= 0.0, "The margin must not be negative.");
  if (settings.mode == PageSizeMode::PictureSize) {
    require(settings.scale >= 1 && settings.scale <= 100, "The scale must be 1 to 100.");
  } else {
    require(settings.page_width >= 1 && settings.page_height >= 1,
            "The page must be at least 1 x 1 points.");
  }
}

class ConversionJob {
 public:
  ConversionJob(const PageSettings& settings, std::vector<ImageEntry> entries)
      : settings_(settings), entries_(std::move(entries)) {
    picture_size_mode_ = settings.mode == PageSizeMode::PictureSize;
    rows_ = picture_size_mode_ ? 1 : settings.rows;
    columns_ = picture_size_mode_ ? 1 : settings.columns;
    margin_ = MarginPoints(settings.margin);
  }

  int PicturesPerPage() const { return rows_ * columns_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  int Margin() const { return margin_; }

  // Runs on a worker thread: touches only its own entry and the settings.
  PreparedPicture Prepare(int index) const {
    const ImageEntry& entry = entries_[static_cast<std::size_t>(index)];
    PreparedPicture prepared;
    // The list's record of the size; a stale one is found out by the decode.
    TPictureSize known_size{entry.width, entry.height};
    if (picture_size_mode_) {
      TPictureSize size{entry.width, entry.height};
      if ((size.width <= 0 || size.height <= 0) && !entry.file.empty()) {
        try {
          size = ReadPictureSize(entry.file, entry.frame);
          known_size = size;
        } catch (const std::exception&) {
          size = {};  // the picture itself will say why it cannot be read
        }
      }
      prepared.page =
          PictureSizePage(size.width, size.height, entry.angle, settings_.scale, settings_.margin);
    } else {
      prepared.page = {settings_.page_width, settings_.page_height};
    }
    const int cell_width = Div(prepared.page.width - 2 * margin_, columns_);
    const int cell_height = Div(prepared.page.height - 2 * margin_, rows_);
    PreparedCell cell = PrepareCell(entry.file, entry.frame, entry.angle, cell_width, cell_height,
                                    settings_.quality, known_size);
    prepared.error = std::move(cell.error);
    prepared.placed_width = cell.width;
    prepared.placed_height = cell.height;
    if (cell.width > 0 && !cell.bitmap.IsEmpty()) {
      prepared.image.emplace(TPDFBuilder::EncodeImage(cell.bitmap, settings_.compression));
    }
    return prepared;
  }

 private:
  const PageSettings& settings_;
  std::vector<ImageEntry> entries_;
  bool picture_size_mode_ = false;
  int rows_ = 1;
  int columns_ = 1;
  int margin_ = 0;
};

}  // namespace

void RunConversion(const ImageEntryReader& reader, const PageSettings& settings,
                   const std::filesystem::path& output, const ConversionOptions& options) {
  CheckSettings(settings);
  // A snapshot, so workers never touch the caller's list.
  const int count = reader.Count();
  std::vector<ImageEntry> entries;
  entries.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) entries.push_back(reader.Entry(i));

  ConversionJob job(settings, entries);
  const int per_page = job.PicturesPerPage();
  auto builder = std::make_unique<TPDFBuilder>();
  PageGrid grid(settings.quality);
  // Encoded pictures of the current page, by cell index.
  std::vector<std::optional<TPDFEncodedImage>> page_images(static_cast<std::size_t>(per_page));
  PageSize page;

  auto finish_page = [&] {
    grid.AlignGrid(settings.position);
    for (const auto& [k, cell] : grid.PlacedCells()) {
      auto& image = page_images[static_cast<std::size_t>(k)];
      builder->AddEncodedImage(cell->placed_width, cell->placed_height, cell->placed_x,
                               cell->placed_y, std::move(*image), 0.0, 1.0);
      image.reset();
    }
    if (settings.page_numbers) DrawPageNumber(*builder, page.width, page.height);
  };

  {
    const int threads = WorkerThreadCount(options.threads, count);
    OrderedWorkPool<PreparedPicture> pool(count, threads, 2 * threads,
                                          [&job](int i) { return job.Prepare(i); });
    int k = 0;
    for (int i = 0; i < count; ++i) {
      if (options.progress && !options.progress(i, count)) throw ConversionCancelled();
      PreparedPicture prepared = pool.Take(i);
      if (i % per_page == 0) {
        k = 0;
        page = prepared.page;
        builder->NewPage(page.width, page.height);
        grid.BuildGrid(page.width, page.height, job.Margin(), job.Rows(), job.Columns());
      }
      if (!prepared.error.empty()) {
        const ImageEntry& entry = entries[static_cast<std::size_t>(i)];
        if (options.strict) {
          throw UnreadablePicture("Cannot read the picture \"" + PathText(entry.file) +
                                  "\" (frame " + std::to_string(entry.frame) +
                                  "): " + prepared.error);
        }
        if (options.warning) options.warning(entry, prepared.error);
      }
      grid.PlaceCell(k, prepared.placed_width, prepared.placed_height);
      page_images[static_cast<std::size_t>(k)] = std::move(prepared.image);
      if ((i + 1) % per_page == 0) {
        finish_page();
        k = 0;
      } else {
        ++k;
      }
    }
    if (k > 0) finish_page();
  }

  TPDFInfoTexts info;
  info.title = settings.title;
  info.author = settings.author;
  info.subject = settings.subject;
  info.keywords = settings.keywords;
  info.creator = UnscrambleText(kScrambledCreator);
  builder->SaveToFile(output, info, 0.0);
}

}  // namespace velliro
