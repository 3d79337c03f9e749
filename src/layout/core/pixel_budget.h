// Bounds the pixels that worker threads decode at once, so that a run's memory does not
// grow with its thread count.
#pragma once

#include <condition_variable>
#include <mutex>

namespace velliro {

class PixelBudget {
 public:
  explicit PixelBudget(long long limit) : limit_(limit) {}

  // Holds its share of the budget while it lives.
  class Lease {
   public:
    Lease(PixelBudget& budget, long long pixels);
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

   private:
    PixelBudget& budget_;
    long long pixels_;
  };

  // Pixels held by the leases alive now.
  long long InUse() const;

 private:
  // Waits until the pixels fit beside those in use; a picture larger than the whole
  // budget waits until it is alone.
  long long Take(long long pixels);
  void Give(long long pixels);

  const long long limit_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  long long in_use_ = 0;
};

}  // namespace velliro
