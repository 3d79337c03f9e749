// Pictures in flight stay within the pixel budget whatever the number of threads; one
// larger than the whole budget is still read, alone.
#include "layout/core/pixel_budget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace velliro {
namespace {

TEST(PixelBudgetTest, ThreadsShareTheBudgetAndAHugePictureGoesAlone) {
  PixelBudget budget(100);
  std::atomic<long long> peak{0};
  std::atomic<int> huge_beside_others{0};
  const std::vector<long long> sizes = {40, 40, 40, 250, 40, 40, 90, 10, 40, 40, 40, 40};
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < sizes.size();) {
        const PixelBudget::Lease lease(budget, sizes[i]);
        const long long in_use = budget.InUse();
        long long seen = peak.load();
        while (in_use > seen && !peak.compare_exchange_weak(seen, in_use)) {
        }
        if (sizes[i] > 100 && in_use != 100) ++huge_beside_others;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_LE(peak.load(), 100);
  EXPECT_EQ(huge_beside_others.load(), 0) << "the huge picture counts as the whole budget";
  EXPECT_EQ(budget.InUse(), 0);
}

}  // namespace
}  // namespace velliro
