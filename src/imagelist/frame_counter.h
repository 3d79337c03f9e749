// Counts the frames of a batch of files on worker threads, ahead of the user-interface
// thread that turns them into entries in list order. Opening every file is what makes
// adding thousands of pictures slow, and the files are independent.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace velliro {

// Frames that adding takes from a file: 0 for a missing file, a folder, or a name that
// is not a picture's.
int FramesToAdd(const QString& path);

class FrameCounter {
 public:
  explicit FrameCounter(QStringList files);
  ~FrameCounter();  // stops early when the batch ended early
  FrameCounter(const FrameCounter&) = delete;
  FrameCounter& operator=(const FrameCounter&) = delete;

  // The count of file k once known, else -1 after waiting up to timeout.
  int Result(int k, std::chrono::milliseconds timeout);

 private:
  void Work();

  const QStringList files_;
  std::vector<int> counts_;
  int next_ = 0;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<std::thread> workers_;
};

}  // namespace velliro
