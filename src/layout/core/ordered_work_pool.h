// Runs job(0), job(1), ... on worker threads a bounded window ahead of a consumer that
// takes the results strictly in index order. Bounded so memory does not grow with the list.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace velliro {

// Worker threads for a count of 0 (= one per core), never more than the jobs.
inline int WorkerThreadCount(int requested, int jobs) {
  int threads = requested > 0 ? requested : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(threads, 1, std::max(1, jobs));
}

template <typename Result>
class OrderedWorkPool {
 public:
  // At most `window` results are in flight or waiting beyond the one taken last.
  OrderedWorkPool(int count, int threads, int window, std::function<Result(int)> job)
      : count_(count), window_(std::max(1, window)), job_(std::move(job)) {
    for (int t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
  }

  ~OrderedWorkPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  OrderedWorkPool(const OrderedWorkPool&) = delete;
  OrderedWorkPool& operator=(const OrderedWorkPool&) = delete;

  // The result of job(index); indexes must be taken in order. Rethrows the job's exception.
  Result Take(int index) {
    std::unique_lock lock(mutex_);
    taken_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return done_.count(index) != 0; });
    Slot slot = std::move(done_.at(index));
    done_.erase(index);
    taken_ = index + 1;
    lock.unlock();
    changed_.notify_all();
    if (slot.error) std::rethrow_exception(slot.error);
    return std::move(*slot.result);
  }

 private:
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr error;
  };

  void Work() {
    for (;;) {
      int index = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ >= count_ || next_ < taken_ + window_; });
        if (stop_ || next_ >= count_) return;
        index = next_++;
      }
      Slot slot;
      try {
        slot.result.emplace(job_(index));
      } catch (...) {
        slot.error = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        done_.emplace(index, std::move(slot));
      }
      changed_.notify_all();
    }
  }

  const int count_;
  const int window_;
  std::function<Result(int)> job_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<int, Slot> done_;
  int next_ = 0;   // next job to start
  int taken_ = 0;  // first result not yet taken
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace velliro
