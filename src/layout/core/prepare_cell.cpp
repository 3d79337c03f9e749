#include "layout/core/prepare_cell.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "common/fit_size.h"
#include "common/rounding.h"
#include "imaging/picture_transform.h"

namespace velliro {
namespace {

bool IsQuarterTurn(int angle) { return angle == 90 || angle == 270; }

TPictureSize Turned(TPictureSize size, int angle) {
  if (IsQuarterTurn(angle)) std::swap(size.width, size.height);
  return size;
}

int KeptSide(int full, int placed, int quality) {
  const long long surplus = static_cast<long long>(full - placed) * quality;
  return std::max(1, Round(static_cast<double>(surplus) / 100.0 + placed));
}

// What the picture becomes in a cell: its placed size and the pixels kept, both turned.
struct CellPlan {
  TPictureSize placed;
  TPictureSize kept;
};

CellPlan PlanCell(TPictureSize full_turned, int cell_width, int cell_height, int quality) {
  CellPlan plan;
  plan.placed = full_turned;
  FitSize(cell_width, cell_height, plan.placed.width, plan.placed.height);
  // A thin picture keeps at least one point on its short side rather than vanishing;
  // the cell is at least 1 x 1, so it still fits.
  plan.placed.width = std::max(1, plan.placed.width);
  plan.placed.height = std::max(1, plan.placed.height);
  plan.kept = KeptPixelSize(full_turned, plan.placed.width, plan.placed.height, quality);
  return plan;
}

}  // namespace

TPictureSize KeptPixelSize(TPictureSize full, int placed_width, int placed_height, int quality) {
  // A picture that was not shrunk keeps its pixels whatever the quality.
  if (full.width == placed_width && full.height == placed_height) {
    return {std::max(1, full.width), std::max(1, full.height)};
  }
  return {KeptSide(full.width, placed_width, quality),
          KeptSide(full.height, placed_height, quality)};
}

namespace {

PreparedCell PrepareCellUnguarded(const std::filesystem::path& file, int frame, int angle,
                                  int cell_width, int cell_height, int quality,
                                  TPictureSize known_size) {
  PreparedCell result;
  if (cell_width < 1 || cell_height < 1) return result;
  angle = ((angle % 360) + 360) % 360;

  TPictureBitmap bitmap;
  CellPlan plan;
  try {
    if (file.empty()) throw PictureReadError("No file name.");
    // Decode no larger than the pixels that will be kept. Without a known size the plan
    // is made from the header the decode reads anyway.
    TPictureSize full = known_size;
    const auto plan_for = [&](TPictureSize upright) {
      plan = PlanCell(Turned(upright, angle), cell_width, cell_height, quality);
      return Turned(plan.kept, angle);
    };
    TPictureSize read_full;
    if (full.width > 0 && full.height > 0) {
      const TPictureSize kept_upright = plan_for(full);
      bitmap = ReadPicture(file, {frame, kept_upright.width, kept_upright.height}, &read_full);
    } else {
      const TSizeWanted size_wanted = [&](TPictureSize header_size) {
        full = header_size;
        return plan_for(full);
      };
      bitmap = ReadPicture(file, frame, size_wanted, &read_full);
    }
    if (read_full.width != full.width || read_full.height != full.height) {
      // The size we were given was stale; plan again from the frame as it is now.
      plan = PlanCell(Turned(read_full, angle), cell_width, cell_height, quality);
      const TPictureSize needed = Turned(plan.kept, angle);
      if (bitmap.Width() < needed.width || bitmap.Height() < needed.height) {
        bitmap = ReadPicture(file, {frame, 0, 0}, &read_full);
      }
    }
  } catch (const std::bad_alloc&) {
    result.error = "Not enough memory to read the picture.";
    return result;
  } catch (const std::exception& error) {
    // Missing, vanished, truncated or foreign files all leave the cell empty.
    result.error = error.what();
    return result;
  }
  if (bitmap.IsEmpty()) {
    result.error = "The picture is empty.";
    return result;
  }

  TPictureSize kept_upright = Turned(plan.kept, angle);
  // A huge picture comes from the reader already reduced, within its pixel budget;
  // what it gave is never enlarged again.
  kept_upright.width = std::min(kept_upright.width, bitmap.Width());
  kept_upright.height = std::min(kept_upright.height, bitmap.Height());
  if (bitmap.Width() != kept_upright.width || bitmap.Height() != kept_upright.height) {
    bitmap = ResamplePicture(bitmap, kept_upright.width, kept_upright.height);
  }
  if (angle != 0) bitmap = RotatePicture(bitmap, angle);
  if (bitmap.HasAlpha()) RemoveAlphaOntoWhite(bitmap);

  result.bitmap = std::move(bitmap);
  result.width = plan.placed.width;
  result.height = plan.placed.height;
  return result;
}

}  // namespace

// Every failure of a library while preparing one picture, including running out of
// memory, empties only that picture's cell; the run goes on.
PreparedCell PrepareCell(const std::filesystem::path& file, int frame, int angle, int cell_width,
                         int cell_height, int quality, TPictureSize known_size) {
  PreparedCell failed;
  try {
    return PrepareCellUnguarded(file, frame, angle, cell_width, cell_height, quality, known_size);
  } catch (const std::bad_alloc&) {
    failed.error = "Not enough memory to prepare the picture.";
  } catch (const std::exception& error) {
    failed.error = error.what();
  } catch (...) {
    failed.error = "The picture could not be prepared.";
  }
  if (failed.error.empty()) failed.error = "The picture could not be prepared.";
  return failed;
}

}  // namespace velliro
