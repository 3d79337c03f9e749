// The command line of velliro-cli, parsed into page settings and a list of pictures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_option_values.h"
#include "layout/core/page_settings.h"

namespace velliro {

struct CliOptions {
  PageSettings settings;              // the first-start settings unless changed
  std::vector<std::string> pictures;  // files, FILE::N or folders, as given
  std::filesystem::path output;
  bool keep_order = false;
  int rotate = 0;   // added to every picture, counter-clockwise
  int threads = 0;  // 0 = one per core
  bool strict = false;
  double picture_timeout = 60.0;  // seconds per picture; 0 = no limit
  bool quiet = false;
  bool show_help = false;
  bool show_version = false;
  bool list_formats = false;
};

// Parses the arguments after the program name. Throws UsageError naming the bad option or
// value. With --help, --version or --list-formats nothing else is required. An output
// of "-" stands for standard output.
CliOptions ParseCliOptions(const std::vector<std::string>& args);

// The text of --help.
std::string CliUsageText();

}  // namespace velliro
