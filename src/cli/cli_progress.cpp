/*
 * Draws a one-line progress bar on the error stream with carriage returns and keeps warning lines
 * from mixing into it. Warn erases the bar, prints its line and redraws only a bar that was
 * showing. Finish, also run by the destructor, blanks the line; drawn_ makes a second erase write
 * nothing.
 */
#include "cli/cli_progress.h"

#include "cli/terminal_text.h"

namespace velliro {
namespace {

constexpr int kBarWidth = 30;
// Wider than any bar line, so one line of blanks erases it without terminal codes.
constexpr int kLineWidth = 72;

}  // namespace

CliProgress::CliProgress(std::ostream& err, bool show_bar, bool quiet)
    : err_(err), show_bar_(show_bar && !quiet), quiet_(quiet) {}

CliProgress::~CliProgress() { Finish(); }

void CliProgress::Update(int index, int count) {
  index_ = index;
  count_ = count;
  if (show_bar_) Draw();
}

void CliProgress::Warn(const std::string& message) {
  if (quiet_) return;
  const bool was_drawn = drawn_;
  Erase();
  err_ << "velliro-cli: warning: " << TerminalSafe(message) << '\n';
  if (was_drawn) Draw();
  err_.flush();
}

void CliProgress::Finish() { Erase(); }

void CliProgress::Draw() {
  if (count_ <= 0) return;
  const long long done = index_;
  // Index 4 of 10 gives 12 of 30 marks, 40% and "5/10". The marks count the pictures done, the
  // number shows the one in progress, and the long long keeps index times 100 from overflowing
  // int.
  const int filled = static_cast<int>(done * kBarWidth / count_);
  const int percent = static_cast<int>(done * 100 / count_);
  std::string line = "\r[";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  line += "] " + std::to_string(index_ + 1) + "/" + std::to_string(count_) + "  " +
          std::to_string(percent) + "%";
  err_ << line;
  err_.flush();
  drawn_ = true;
}

void CliProgress::Erase() {
  if (!drawn_) return;
  err_ << '\r' << std::string(kLineWidth, ' ') << '\r';
  err_.flush();
  drawn_ = false;
}

}  // namespace velliro
