#include "layout/core/ordered_work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace velliro {
namespace {

TEST(OrderedWorkPoolTest, ResultsComeInOrderAndNeverRunMoreThanTheWindowAhead) {
  constexpr int kCount = 200;
  constexpr int kWindow = 6;
  std::atomic<int> taken{0};
  std::atomic<int> furthest_ahead{0};
  OrderedWorkPool<int> pool(kCount, 4, kWindow, [&](int i) {
    const int ahead = i - taken.load();
    int seen = furthest_ahead.load();
    while (ahead > seen && !furthest_ahead.compare_exchange_weak(seen, ahead)) {
    }
    // Uneven durations so that later jobs often finish first.
    std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 300));
    return i * 3;
  });
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(pool.Take(i), i * 3);
    taken = i + 1;
  }
  // `taken` is counted just after Take returns, so a job may see it one behind.
  EXPECT_LE(furthest_ahead.load(), kWindow);
}

TEST(OrderedWorkPoolTest, AJobsFailureReachesTheTakerOfThatIndexOnly) {
  OrderedWorkPool<int> pool(5, 2, 4, [](int i) {
    if (i == 2) throw std::runtime_error("job 2 failed");
    return i;
  });
  EXPECT_EQ(pool.Take(0), 0);
  EXPECT_EQ(pool.Take(1), 1);
  EXPECT_THROW(pool.Take(2), std::runtime_error);
  EXPECT_EQ(pool.Take(3), 3);
}

TEST(OrderedWorkPoolTest, StoppingEarlyRunsOnlyTheWindow) {
  std::atomic<int> started{0};
  {
    OrderedWorkPool<int> pool(1000, 2, 4, [&](int i) {
      ++started;
      return i;
    });
    EXPECT_EQ(pool.Take(0), 0);
  }  // abandoned after one result, as a cancelled run does
  EXPECT_LE(started.load(), 1 + 4);
  EXPECT_EQ(WorkerThreadCount(0, 100),
            std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 100));
  EXPECT_EQ(WorkerThreadCount(8, 3), 3);
  EXPECT_EQ(WorkerThreadCount(2, 0), 1);
}

}  // namespace
}  // namespace velliro
