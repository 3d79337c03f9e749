/*
 * Keeps a per-thread deadline for reading pictures. PictureTimeLimit sets it for its scope and
 * restores the outer values on destruction, so scopes nest. CheckPictureTime and PictureTimeIsUp
 * poll the deadline on the calling thread. StopWhenTimeIsUp instead registers a callback with the
 * single StopWatcher thread, which calls it once the deadline passes.
 */
#include "imaging/picture_time_limit.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "imaging/picture_reader.h"

namespace velliro {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long long kNoDeadline = 0;

// Per thread: the limit in seconds (for messages) and its deadline in clock ticks.
thread_local double limit_seconds = 0.0;
thread_local long long deadline_ticks = kNoDeadline;

long long Now() { return Clock::now().time_since_epoch().count(); }

// One thread for the whole program calls the stops whose deadlines pass. It is started on
// first use and left running until the program ends.
class StopWatcher {
 public:
  static StopWatcher& Instance() {
    static StopWatcher* watcher = new StopWatcher();  // never destroyed: its thread runs on
    return *watcher;
  }

  long long Add(long long deadline, std::function<void()> stop) {
    std::lock_guard lock(mutex_);
    // Ids start at 1, so an id_ of 0 in StopWhenTimeIsUp means nothing was registered.
    const long long id = ++last_id_;
    stops_.emplace(id, Entry{deadline, std::move(stop)});
    changed_.notify_all();
    return id;
  }

  void Remove(long long id) {
    std::lock_guard lock(mutex_);  // a stop being called holds the lock, so it has ended
    stops_.erase(id);
  }

 private:
  struct Entry {
    long long deadline;
    std::function<void()> stop;
  };

  StopWatcher() {
    std::thread([this] { Run(); }).detach();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      long long next = 0;
      const long long now = Now();
      for (auto it = stops_.begin(); it != stops_.end();) {
        if (it->second.deadline <= now) {
          // The stop runs with mutex_ held, which is what makes Remove wait for a running stop. A
          // stop must therefore not call Add or Remove, since std::mutex is not recursive.
          it->second.stop();
          it = stops_.erase(it);
          continue;
        }
        if (next == 0 || it->second.deadline < next) next = it->second.deadline;
        ++it;
      }
      // next stays 0 when nothing is pending, so the thread sleeps until Add notifies. Otherwise
      // it wakes at the earliest deadline, or sooner when Add brings a new one, and then rescans
      // every entry.
      if (next == 0) {
        changed_.wait(lock);
      } else {
        changed_.wait_until(lock, Clock::time_point(Clock::duration(next)));
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<long long, Entry> stops_;
  long long last_id_ = 0;
};

std::string SecondsText(double seconds) {
  std::ostringstream text;
  text << seconds;
  return text.str();
}

}  // namespace

PictureTimeLimit::PictureTimeLimit(double seconds)
    : previous_seconds_(limit_seconds), previous_deadline_(deadline_ticks) {
  // Zero, negative, infinite or NaN seconds clear the limit for this scope, even inside an outer
  // one. A value of 2.5 is converted to the clock's own ticks and added to now.
  if (seconds > 0 && std::isfinite(seconds)) {
    limit_seconds = seconds;
    deadline_ticks =
        Now() +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)).count();
  } else {
    limit_seconds = 0.0;
    deadline_ticks = kNoDeadline;
  }
}

PictureTimeLimit::~PictureTimeLimit() {
  limit_seconds = previous_seconds_;
  deadline_ticks = previous_deadline_;
}

bool PictureTimeIsUp() { return deadline_ticks != kNoDeadline && Now() >= deadline_ticks; }

void CheckPictureTime(const std::filesystem::path& file) {
  if (!PictureTimeIsUp()) return;
  throw PictureReadError("Reading picture \"" + file.string() + "\" was stopped after " +
                         SecondsText(limit_seconds) + " s");
}

StopWhenTimeIsUp::StopWhenTimeIsUp(std::function<void()> stop) {
  // Without a limit nothing is registered and id_ stays 0, so the destructor skips Remove.
  if (deadline_ticks == kNoDeadline) return;
  id_ = StopWatcher::Instance().Add(deadline_ticks, std::move(stop));
}

StopWhenTimeIsUp::~StopWhenTimeIsUp() {
  if (id_ != 0) StopWatcher::Instance().Remove(id_);
}

}  // namespace velliro
