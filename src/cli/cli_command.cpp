/*
 * Runs velliro-cli. RunCommandLine parses the options and answers help, version or the format list
 * directly; otherwise Convert builds the picture list, checks the output and runs the conversion.
 * Progress and warnings go through a CliProgress on err. A UsageError maps to exit 2, and any
 * other std::exception to exit 1. With output "-", the document is made in a StdoutStaging file
 * and copied to out only after a run succeeds.
 */
#include "cli/cli_command.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "cli/cli_interrupt.h"
#include "cli/cli_options.h"
#include "cli/cli_picture_list.h"
#include "cli/cli_progress.h"
#include "cli/terminal_text.h"
#include "imaging/format_names.h"
#include "layout/core/conversion_run.h"
#include "layout/core/output_guard.h"

namespace velliro {
namespace {

// Failure reasons may come from libraries with line breaks of their own, and names may
// hold any byte: what is left inside is shown escaped, never obeyed by the terminal.
std::string OneLine(std::string text) {
  // Only trailing spaces and line breaks are removed; line breaks inside the text are left to
  // TerminalSafe.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r')) {
    text.pop_back();
  }
  return TerminalSafe(text);
}

std::string Describe(const ImageEntry& entry) {
  // Frames count from zero here, unlike the window's captions.
  return "'" + entry.file.string() + "' frame " + std::to_string(entry.frame);
}

// The document for standard output is made in a private temporary file first, so that a
// run that fails halfway sends nothing down the pipe.
class StdoutStaging {
 public:
  StdoutStaging() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    // If the system temporary folder cannot be found, /tmp is used.
    if (error) folder = "/tmp";
    std::string name = (folder / "velliro-cli-XXXXXX").string();
    // mkstemp replaces the XXXXXX in place and creates the file, so name then holds the real path.
    // The descriptor is closed at once, because RunConversion writes to the path.
    const int fd = mkstemp(name.data());
    if (fd < 0) {
      throw std::runtime_error("cannot create a temporary file: " +
                               std::string(std::strerror(errno)));
    }
    close(fd);
    path_ = name;
  }
  ~StdoutStaging() {
    std::error_code ignored;
    // Removal errors are ignored so that the destructor never throws; it also runs when the
    // conversion throws.
    std::filesystem::remove(path_, ignored);
  }
  StdoutStaging(const StdoutStaging&) = delete;
  StdoutStaging& operator=(const StdoutStaging&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  void CopyTo(std::ostream& out) const {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read back the finished document");
    // Copies in binary mode, unchanged. A failed write throws and becomes exit 1, though part of
    // the document may already have reached out.
    out << in.rdbuf();
    out.flush();
    if (!out) throw std::runtime_error("cannot write to standard output");
  }

 private:
  std::filesystem::path path_;
};

// Writing the PDF over one of its own pictures would destroy that picture.
void RefuseOutputOverInput(const std::filesystem::path& output, const ImageEntryVector& entries) {
  std::vector<std::filesystem::path> files;
  for (const ImageEntry& entry : entries.Entries()) files.push_back(entry.file);
  // FindInputAtOutput gives the first matching picture. The UsageError makes this exit 2 before
  // any conversion starts.
  if (const auto input = FindInputAtOutput(output, files)) {
    throw UsageError("the output '" + output.string() + "' is the picture '" + input->string() +
                     "'; choose another output file");
  }
}

int Convert(const CliOptions& options, std::ostream& out, std::ostream& err, bool err_is_terminal) {
  CliProgress progress(err, err_is_terminal, options.quiet);

  PictureListOptions list_options;
  list_options.keep_order = options.keep_order;
  list_options.rotate = options.rotate;
  list_options.warning = [&progress](const std::string& message) { progress.Warn(message); };
  const ImageEntryVector entries(BuildPictureList(options.pictures, list_options));
  // The empty case is a usage error (exit 2), not a failed conversion.
  if (entries.Count() == 0) throw UsageError("no pictures found in the given files and folders");
  // Standard output cannot be one of the pictures, so the check is skipped for "-".
  if (options.output != "-") RefuseOutputOverInput(options.output, entries);

  // Signal handling is caught for the rest of Convert and restored when interrupt goes out of
  // scope, even after a throw.
  InterruptWatch interrupt;
  ConversionOptions run;
  run.threads = options.threads;
  run.strict = options.strict;
  run.picture_timeout = options.picture_timeout;
  run.progress = [&progress](int index, int count) {
    progress.Update(index, count);
    // The callback returns false once SIGINT or SIGTERM has been caught.
    return !InterruptWatch::Requested();
  };
  run.warning = [&progress](const ImageEntry& entry, const std::string& reason) {
    progress.Warn(Describe(entry) + " left empty: " + OneLine(reason));
  };
  if (options.output == "-") {
    const StdoutStaging staging;
    RunConversion(entries, options.settings, staging.Path(), run);
    // The progress display is finished before the document is written, so err is complete before
    // out receives any bytes.
    progress.Finish();
    staging.CopyTo(out);
    return kExitWritten;
  }
  RunConversion(entries, options.settings, options.output, run);
  progress.Finish();
  return kExitWritten;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   bool err_is_terminal) {
  try {
    const CliOptions options = ParseCliOptions(args);
    // The checks run in order, so help wins over version, and version over the format list, when
    // several are given.
    if (options.show_help) {
      out << CliUsageText();
      return kExitWritten;
    }
    if (options.show_version) {
      out << "velliro-cli " << VELLIRO_VERSION << '\n';
      return kExitWritten;
    }
    if (options.list_formats) {
      out << FormatTableText();
      return kExitWritten;
    }
    return Convert(options, out, err, err_is_terminal);
  } catch (const UsageError& error) {
    err << "velliro-cli: " << OneLine(error.what()) << "\n"
        << "Try 'velliro-cli --help' for the options.\n";
    return kExitUsage;
  } catch (const std::exception& error) {
    err << "velliro-cli: conversion failed: " << OneLine(error.what()) << '\n';
    return kExitFailed;
  }
}

}  // namespace velliro
