// Ctrl+C during a conversion stops it at the next picture: nothing is written and an
// existing file stays as it was. A second Ctrl+C ends the program at once.
#pragma once

namespace velliro {

class InterruptWatch {
 public:
  InterruptWatch();   // catches SIGINT and SIGTERM once
  ~InterruptWatch();  // gives them back their former handling
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  static bool Requested();
};

}  // namespace velliro
