// velliro-cli from arguments to exit status: parse, gather the pictures, convert.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velliro {

enum CliExitCode : int {
  kExitWritten = 0,
  kExitFailed = 1,  // the conversion failed; nothing was written
  kExitUsage = 2,   // bad options or arguments
};

// args are those after the program name. out receives --help, --version, --list-formats
// and, with "-o -", the finished document (nothing when the run fails); err the
// progress bar (only when err_is_terminal), warnings and the one-line failure reason.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool err_is_terminal);

}  // namespace velliro
