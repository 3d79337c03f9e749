// The progress bar on standard error, and warning lines that do not tear it.
#pragma once

#include <ostream>
#include <string>

namespace velliro {

class CliProgress {
 public:
  // show_bar: draw the bar (only when the stream is a terminal); quiet: no warnings either.
  CliProgress(std::ostream& err, bool show_bar, bool quiet);
  ~CliProgress();
  CliProgress(const CliProgress&) = delete;
  CliProgress& operator=(const CliProgress&) = delete;

  // Before picture index (from 0) of count.
  void Update(int index, int count);
  // One line "velliro-cli: warning: ..."; the bar is redrawn below it.
  void Warn(const std::string& message);
  // Removes the bar.
  void Finish();

 private:
  void Draw();
  void Erase();

  std::ostream& err_;
  bool show_bar_;
  bool quiet_;
  bool drawn_ = false;
  int index_ = 0;
  int count_ = 0;
};

}  // namespace velliro
