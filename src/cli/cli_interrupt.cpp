#include "cli/cli_interrupt.h"

#include <csignal>

namespace velliro {
namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previous_int;
struct sigaction previous_term;

void OnSignal(int) { interrupted = 1; }

}  // namespace

InterruptWatch::InterruptWatch() {
  interrupted = 0;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // One request is enough; the next signal takes its default course and ends the program.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &previous_int);
  sigaction(SIGTERM, &action, &previous_term);
}

InterruptWatch::~InterruptWatch() {
  sigaction(SIGINT, &previous_int, nullptr);
  sigaction(SIGTERM, &previous_term, nullptr);
}

bool InterruptWatch::Requested() { return interrupted != 0; }

}  // namespace velliro
