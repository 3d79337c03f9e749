// A time limit for reading one picture, so that a hostile file cannot stall a run.
#pragma once

#include <filesystem>
#include <functional>

namespace velliro {

// While it lives, pictures read on the calling thread must be done within `seconds` of
// its creation; 0 or less sets no limit. Scopes nest; the inner one applies.
class PictureTimeLimit {
 public:
  explicit PictureTimeLimit(double seconds);
  ~PictureTimeLimit();
  PictureTimeLimit(const PictureTimeLimit&) = delete;
  PictureTimeLimit& operator=(const PictureTimeLimit&) = delete;

 private:
  double previous_seconds_;
  long long previous_deadline_;
};

// Whether the limit of the calling thread has passed.
bool PictureTimeIsUp();

// Throws PictureReadError naming the file when the limit of the calling thread has passed.
void CheckPictureTime(const std::filesystem::path& file);

// While it lives, `stop` is called once, from another thread, when the calling thread's
// limit passes; never after the destructor has returned. Without a limit it does nothing.
// For decoders that can only be stopped from outside.
class StopWhenTimeIsUp {
 public:
  explicit StopWhenTimeIsUp(std::function<void()> stop);
  ~StopWhenTimeIsUp();
  StopWhenTimeIsUp(const StopWhenTimeIsUp&) = delete;
  StopWhenTimeIsUp& operator=(const StopWhenTimeIsUp&) = delete;

 private:
  long long id_ = 0;
};

}  // namespace velliro
