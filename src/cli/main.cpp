/*
 * Passes the arguments after the program name to RunCommandLine, with whether standard error is a
 * terminal.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return velliro::RunCommandLine(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
