/*
 * Counts the pixels held by live leases under one mutex. Take blocks on a condition variable until
 * a request fits, and Give returns the pixels and wakes every waiter so that each one checks
 * again.
 */
#include "layout/core/pixel_budget.h"

#include <algorithm>

namespace velliro {

PixelBudget::Lease::Lease(PixelBudget& budget, long long pixels)
    : budget_(budget), pixels_(budget.Take(pixels)) {}

// Gives back exactly what Take returned, which is the clamped amount rather than the amount
// requested.
PixelBudget::Lease::~Lease() { budget_.Give(pixels_); }

long long PixelBudget::InUse() const {
  std::lock_guard lock(mutex_);
  return in_use_;
}

long long PixelBudget::Take(long long pixels) {
  // A request above the limit counts as the whole limit. For example, with a limit of 100 a
  // request for 150 takes 100 and waits until nothing else is in use.
  pixels = std::clamp(pixels, 0LL, limit_);
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return in_use_ == 0 || in_use_ + pixels <= limit_; });
  in_use_ += pixels;
  return pixels;
}

void PixelBudget::Give(long long pixels) {
  {
    std::lock_guard lock(mutex_);
    in_use_ -= pixels;
  }
  // All waiters are notified, because the pixels freed here may let several smaller requests fit
  // at once.
  freed_.notify_all();
}

}  // namespace velliro
