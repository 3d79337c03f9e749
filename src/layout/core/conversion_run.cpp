#include "layout/core/conversion_run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/rounding.h"
#include "common/unscramble_text.h"
#include "imaging/decoded_frame.h"
#include "imaging/picture_reader.h"
#include "imaging/picture_time_limit.h"
#include "layout/core/keep_original.h"
#include "layout/core/ordered_work_pool.h"
#include "layout/core/page_grid.h"
#include "layout/core/page_number.h"
#include "layout/core/pixel_budget.h"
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
  int margin = 0;  // the page's single margin in points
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
  namespace range = settings_range;
  auto require = [](bool ok, const char* message) {
    if (!ok) throw std::invalid_argument(message);
  };
  // The grid copes with any number of columns and any margin the page leaves room for,
  // so only the lower bounds of those are required.
  require(settings.rows >= range::kRows.min && settings.columns >= range::kColumns.min,
          "Rows and columns must be at least 1.");
  require(range::kPosition.Contains(settings.position), "The position must be 0 to 8.");
  require(range::kQuality.Contains(settings.quality), "The quality must be 0 to 100.");
  require(FindCompression(settings.compression) != nullptr, "Unknown compression code.");
  require(settings.margin >= range::kMargin.min, "The margin must not be negative.");
  if (settings.mode == PageSizeMode::PictureSize) {
    require(range::kScale.Contains(settings.scale), "The scale must be 1 to 100.");
  } else {
    require(settings.page_width >= range::kPageWidth.min &&
                settings.page_height >= range::kPageHeight.min,
            "The page must be at least 1 x 1 points.");
  }
}

class ConversionJob {
 public:
  ConversionJob(const PageSettings& settings, std::vector<ImageEntry> entries,
                double picture_timeout)
      : settings_(settings), entries_(std::move(entries)), picture_timeout_(picture_timeout) {
    picture_size_mode_ = settings.mode == PageSizeMode::PictureSize;
    rows_ = picture_size_mode_ ? 1 : settings.rows;
    columns_ = picture_size_mode_ ? 1 : settings.columns;
    margin_ = MarginPoints(settings.margin);
  }

  int PicturesPerPage() const { return rows_ * columns_; }
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // Runs on a worker thread: touches only its own entry, the settings and the budget.
  PreparedPicture Prepare(int index) const {
    const ImageEntry& entry = entries_[static_cast<std::size_t>(index)];
    const PictureTimeLimit time_limit(picture_timeout_);
    PreparedPicture prepared;
    // The list's record of the size; a stale one is found out by the decode. Without one
    // the header tells it, for the page and for the budget of pixels in flight.
    TPictureSize size{entry.width, entry.height};
    TPictureSize known_size = size;
    if ((size.width <= 0 || size.height <= 0) && !entry.file.empty()) {
      try {
        size = ReadPictureSize(entry.file, entry.frame);
        known_size = size;
      } catch (const std::exception&) {
        size = {};  // the picture itself will say why it cannot be read
      }
    }
    // Pictures are decoded at most at their full size; together they stay within the
    // budget whatever the number of threads.
    const PixelBudget::Lease lease(
        budget_, static_cast<long long>(std::max(size.width, 0)) * std::max(size.height, 0));
    if (picture_size_mode_) {
      prepared.page =
          PictureSizePage(size.width, size.height, entry.angle, settings_.scale, settings_.margin);
      prepared.margin =
          PictureSizePageMargin(size.width, size.height, settings_.scale, settings_.margin);
    } else {
      prepared.page = {settings_.page_width, settings_.page_height};
      prepared.margin = margin_;
    }
    const int cell_width = Div(prepared.page.width - 2 * prepared.margin, columns_);
    const int cell_height = Div(prepared.page.height - 2 * prepared.margin, rows_);
    if (settings_.keep_original) {
      if (auto kept = KeepOriginalData(entry.file, entry.frame, entry.angle, cell_width,
                                       cell_height, settings_.quality, settings_.compression)) {
        prepared.placed_width = kept->width;
        prepared.placed_height = kept->height;
        prepared.image.emplace(std::move(kept->image));
        return prepared;
      }
    }
    PreparedCell cell = PrepareCell(entry.file, entry.frame, entry.angle, cell_width, cell_height,
                                    settings_.quality, known_size);
    prepared.error = std::move(cell.error);
    prepared.placed_width = cell.width;
    prepared.placed_height = cell.height;
    if (cell.width > 0 && !cell.bitmap.IsEmpty()) {
      try {
        prepared.image.emplace(TPDFBuilder::EncodeImage(cell.bitmap, settings_.compression));
      } catch (const std::bad_alloc&) {
        // Too big for the memory left is this picture's fault; a full disk is not, and
        // still ends the run.
        prepared.error = "Not enough memory to store the picture.";
        prepared.placed_width = prepared.placed_height = 0;
      }
    }
    return prepared;
  }

 private:
  const PageSettings& settings_;
  std::vector<ImageEntry> entries_;
  double picture_timeout_;
  mutable PixelBudget budget_{kMaxDecodedPixels};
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

  ConversionJob job(settings, entries, options.picture_timeout);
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
    int unreadable = 0;
    for (int i = 0; i < count; ++i) {
      if (options.progress && !options.progress(i, count)) throw ConversionCancelled();
      PreparedPicture prepared = pool.Take(i);
      if (i % per_page == 0) {
        k = 0;
        page = prepared.page;
        builder->NewPage(page.width, page.height);
        grid.BuildGrid(page.width, page.height, prepared.margin, job.Rows(), job.Columns());
      }
      if (!prepared.error.empty()) {
        const ImageEntry& entry = entries[static_cast<std::size_t>(i)];
        if (options.strict) {
          throw UnreadablePicture("Cannot read the picture \"" + PathText(entry.file) +
                                  "\" (frame " + std::to_string(entry.frame) +
                                  "): " + prepared.error);
        }
        if (options.warning) options.warning(entry, prepared.error);
        ++unreadable;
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
    // Blank pages only would replace whatever the file held with nothing of use.
    if (count > 0 && unreadable == count) {
      throw NoReadablePicture(count == 1 ? "The picture could not be read."
                                         : "None of the " + std::to_string(count) +
                                               " pictures could be read.");
    }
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
