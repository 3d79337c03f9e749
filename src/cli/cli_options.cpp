/*
 * Turns the command-line arguments into CliOptions in two passes. ParseCliOptions walks the
 * arguments and looks each option up in kOptions to learn whether it takes a value. It hands the
 * name and value to Apply, which stores parsed values in the settings and records the page-size
 * choices in a SizeRequest. Once every argument is read, CheckSizeRequest refuses contradicting
 * page-size options and derives the page dimensions, so the order of --landscape and --paper on
 * the line does not matter. CliUsageText builds the help text from the setting ranges and tables,
 * so the limits and defaults it shows follow them.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "layout/core/paper_size_table.h"
#include "layout/core/setting_lists.h"
#include "layout/core/setting_ranges.h"

namespace velliro {
namespace {

// Decides whether ParseCliOptions takes a value for the option, either after "=" or from the next
// argument.
enum class OptionKind { Flag, Value };

struct KnownOption {
  std::string_view name;
  OptionKind kind;
};

// A name missing here is refused as unknown even if Apply has a branch for it. A Value entry takes
// the following argument even when that argument starts with '-', so "-o --quiet" writes to a file
// named --quiet.
constexpr KnownOption kOptions[] = {
    {"-o", OptionKind::Value},
    {"--output", OptionKind::Value},
    {"--paper", OptionKind::Value},
    {"--picture-size", OptionKind::Flag},
    {"--custom", OptionKind::Value},
    {"--landscape", OptionKind::Flag},
    {"--scale", OptionKind::Value},
    {"--margin", OptionKind::Value},
    {"--position", OptionKind::Value},
    {"--tiling", OptionKind::Value},
    {"--page-numbers", OptionKind::Flag},
    {"--compression", OptionKind::Value},
    {"--quality", OptionKind::Value},
    {"--rotate", OptionKind::Value},
    {"--keep-original", OptionKind::Flag},
    {"--title", OptionKind::Value},
    {"--author", OptionKind::Value},
    {"--subject", OptionKind::Value},
    {"--keywords", OptionKind::Value},
    {"--threads", OptionKind::Value},
    {"--strict", OptionKind::Flag},
    {"--keep-order", OptionKind::Flag},
    {"-q", OptionKind::Flag},
    {"--quiet", OptionKind::Flag},
    {"--help", OptionKind::Flag},
    {"-h", OptionKind::Flag},
    {"--version", OptionKind::Flag},
    {"--list-formats", OptionKind::Flag},
    {"--picture-timeout", OptionKind::Value},
};

// Linear search. It returns null for an unknown name, including a lone "-" and short options
// written with "=" such as "-o=x", since only "--" arguments are split at the "=".
const KnownOption* FindOption(std::string_view name) {
  for (const KnownOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// What the page-size options asked for, checked for contradictions once all are read.
struct SizeRequest {
  // Every mode option is kept, repeats included; CheckSizeRequest refuses only two different
  // names.
  std::vector<std::string> mode_options;  // --paper, --picture-size, --custom as given
  bool landscape = false;
  bool scale_given = false;
  bool tiling_given = false;
  bool margin_given = false;
  // Kept as typed, so the too-large error quotes the user's own text rather than a reformatted
  // number.
  std::string margin_text;
};

// A repeated option overwrites its earlier value, and flags arrive with an empty value. The chain
// has no final else, so a name listed in kOptions without a branch here is accepted and does
// nothing.
void Apply(CliOptions& options, SizeRequest& size, std::string_view name, std::string_view value) {
  PageSettings& s = options.settings;
  if (name == "-o" || name == "--output") {
    if (value.empty()) throw UsageError(std::string(name) + ": the output file name is empty");
    options.output = std::filesystem::path(std::string(value));
  } else if (name == "--paper") {
    // The mode and index are set at once, but width and height are only filled in by
    // CheckSizeRequest, after a later --landscape may have been read.
    s.mode = PageSizeMode::Paper;
    s.paper_index = ParsePaperValue(name, value);
    size.mode_options.emplace_back(name);
  } else if (name == "--picture-size") {
    s.mode = PageSizeMode::PictureSize;
    size.mode_options.emplace_back(name);
  } else if (name == "--custom") {
    const PageSize page = ParseCustomSizeValue(name, value);
    s.mode = PageSizeMode::Custom;
    s.page_width = page.width;
    s.page_height = page.height;
    size.mode_options.emplace_back(name);
  } else if (name == "--landscape") {
    // Only recorded here; s.landscape is set in CheckSizeRequest, and only in paper mode.
    size.landscape = true;
  } else if (name == "--scale") {
    s.scale = ParseIntegerValue(name, value, settings_range::kScale, true);
    size.scale_given = true;
  } else if (name == "--margin") {
    s.margin = ParseMarginValue(name, value);
    size.margin_given = true;
    size.margin_text = value;
  } else if (name == "--position") {
    s.position = ParsePositionValue(name, value);
  } else if (name == "--tiling") {
    const Tiling tiling = ParseTilingValue(name, value);
    s.rows = tiling.rows;
    s.columns = tiling.columns;
    size.tiling_given = true;
  } else if (name == "--page-numbers") {
    s.page_numbers = true;
  } else if (name == "--compression") {
    s.compression = ParseCompressionValue(name, value);
  } else if (name == "--keep-original") {
    s.keep_original = true;
  } else if (name == "--quality") {
    s.quality = ParseIntegerValue(name, value, settings_range::kQuality, true);
  } else if (name == "--rotate") {
    options.rotate = ParseRotationValue(name, value);
  } else if (name == "--title") {
    s.title = ParseTextValue(name, value);
  } else if (name == "--author") {
    s.author = ParseTextValue(name, value);
  } else if (name == "--subject") {
    s.subject = ParseTextValue(name, value);
  } else if (name == "--keywords") {
    s.keywords = ParseTextValue(name, value);
  } else if (name == "--threads") {
    options.threads = ParseIntegerValue(name, value, 1, 256);
  } else if (name == "--picture-timeout") {
    options.picture_timeout = ParseIntegerValue(name, value, 0, 86400);
  } else if (name == "--strict") {
    options.strict = true;
  } else if (name == "--keep-order") {
    options.keep_order = true;
  } else if (name == "-q" || name == "--quiet") {
    options.quiet = true;
  } else if (name == "--help" || name == "-h") {
    options.show_help = true;
  } else if (name == "--version") {
    options.show_version = true;
  } else if (name == "--list-formats") {
    options.list_formats = true;
  }
}

// Options that would be ignored in the chosen mode are refused rather than dropped.
void CheckSizeRequest(CliOptions& options, const SizeRequest& size) {
  // Sorting and then dropping duplicates leaves each distinct mode once. "--paper A4 --paper A5"
  // passes, and the last one wins. "--paper A4 --custom 500x700" throws naming "--custom and
  // --paper", the first two names in sorted order.
  std::vector<std::string> modes = size.mode_options;
  std::sort(modes.begin(), modes.end());
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  if (modes.size() > 1) {
    throw UsageError(modes[0] + " and " + modes[1] + " cannot be combined: choose one page size");
  }
  PageSettings& s = options.settings;
  // s.mode holds the last mode option given, or the PageSettings default when none was given.
  if (size.landscape && s.mode != PageSizeMode::Paper) {
    throw UsageError("--landscape applies to a paper size only, not to --picture-size or --custom");
  }
  if (size.scale_given && s.mode != PageSizeMode::PictureSize) {
    throw UsageError("--scale applies to --picture-size only");
  }
  // A 1x1 tiling is let through with --picture-size, since it changes nothing.
  if (size.tiling_given && s.mode == PageSizeMode::PictureSize && (s.rows != 1 || s.columns != 1)) {
    throw UsageError(
        "--tiling cannot be combined with --picture-size: each picture has its own page");
  }

  // Derived here from the final paper index and orientation, so any earlier width and height in
  // the settings are overwritten.
  if (s.mode == PageSizeMode::Paper) {
    s.landscape = size.landscape;
    const PageSize page = PaperPage(s.paper_index, s.landscape);
    s.page_width = page.width;
    s.page_height = page.height;
  }
  // Forces one picture per page in picture-size mode, whatever tiling the defaults hold.
  if (s.mode == PageSizeMode::PictureSize) {
    s.rows = 1;
    s.columns = 1;
  }

  // Room must stay between the margins: the narrower side of a custom page,
  // the paper's portrait width (whatever the orientation) for a paper.
  int side = 0;
  // The table entry is read rather than s.page_width, which holds the turned width when landscape
  // is set.
  if (s.mode == PageSizeMode::Paper) {
    side = PaperSizeTable[static_cast<std::size_t>(s.paper_index)].width;
  } else if (s.mode == PageSizeMode::Custom) {
    side = std::min(s.page_width, s.page_height);
  }
  // The default margin is checked too when --margin is absent. A small --custom page can therefore
  // fail, and the message then shows the default's text.
  if (s.mode != PageSizeMode::PictureSize &&
      side - DoubleMarginPoints(s.margin) < settings_range::kMarginRoom) {
    const std::string margin = size.margin_given
                                   ? size.margin_text
                                   : CentimetreText(settings_range::kMargin.default_value);
    throw UsageError("--margin: '" + margin + "' cm is too large for a page " +
                     std::to_string(side) + " points wide (at least " +
                     std::to_string(settings_range::kMarginRoom) + " points must remain)");
  }
}

}  // namespace

// Throws at the first bad argument; no later argument is looked at.
CliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  SizeRequest size;
  bool only_pictures = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument or any not starting with '-' is a picture. After "--" every argument is
    // one, so a file named "-x" is given as "-- -x".
    if (only_pictures || arg.empty() || arg[0] != '-') {
      options.pictures.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_pictures = true;
      continue;
    }
    // --name=value for long options.
    std::string_view name = arg;
    std::optional<std::string_view> inline_value;
    // Only "--" arguments are split, at the first '='. "--title=a=b" gives the value "a=b", and
    // "--title=" gives an empty value rather than taking the next argument.
    if (arg.rfind("--", 0) == 0) {
      const std::size_t equals = arg.find('=');
      if (equals != std::string::npos) {
        name = std::string_view(arg).substr(0, equals);
        inline_value = std::string_view(arg).substr(equals + 1);
      }
    }
    const KnownOption* known = FindOption(name);
    if (known == nullptr) {
      throw UsageError("unknown option '" + std::string(name) + "'");
    }
    if (known->kind == OptionKind::Flag) {
      // "--quiet=1" is refused rather than read as a flag.
      if (inline_value) throw UsageError(std::string(name) + " takes no value");
      Apply(options, size, name, {});
      continue;
    }
    if (!inline_value) {
      // A value option as the last argument has nothing to take.
      if (i + 1 >= args.size()) throw UsageError(std::string(name) + " needs a value");
      inline_value = args[++i];
    }
    Apply(options, size, name, *inline_value);
  }

  // These three skip the size checks and the picture and output requirements. Every argument was
  // still parsed, so a bad value elsewhere still throws.
  if (options.show_help || options.show_version || options.list_formats) return options;
  // Runs before the picture and output checks, so a page-size conflict is reported first.
  CheckSizeRequest(options, size);
  if (options.pictures.empty()) throw UsageError("no PICTURE given");
  if (options.output.empty()) throw UsageError("no output file given (-o OUT.pdf)");
  return options;
}

// Ranges and defaults come from settings_range, PageSettings and the name tables; the tiling limit
// comes from LargestBuiltInTiling.
std::string CliUsageText() {
  namespace range = settings_range;
  const auto span = [](const SettingRange<int>& r) {
    return std::to_string(r.min) + ".." + std::to_string(r.max);
  };
  const std::string tiling = "1.." + std::to_string(LargestBuiltInTiling());
  const PageSettings defaults;
  const CompressionChoice* compression = FindCompression(defaults.compression);
  return R"(Usage: velliro-cli [options] PICTURE... -o OUT.pdf
Turns pictures into one PDF.

A PICTURE is a file (all its frames), FILE::N (frame N only, from 0) or a folder
(its pictures, not those of its subfolders). Names are sorted by path without
regard to case unless --keep-order is given; a folder's pictures are always
sorted among themselves.

Page size (one of):
  --paper NAME        )" +
         PaperNamesText() + " (default " + PaperSizeTable[range::kPaper.default_value].name +
         R"()
  --picture-size      every page as large as its picture
  --custom WxH        width and height in points, )" +
         span(range::kPageWidth) + R"( each
Layout:
  --landscape         turn the paper
  --scale PCT         picture scale with --picture-size, )" +
         span(range::kScale) + " (default " + std::to_string(range::kScale.default_value) +
         R"()
  --margin CM         margin on every side, )" +
         CentimetreText(range::kMargin.min) + ".." + CentimetreText(range::kMargin.max) +
         ", one decimal (default " + CentimetreText(range::kMargin.default_value) + R"()
  --position POS      )" +
         span(range::kPosition) + R"( or top-left, top, top-right, left, center, right,
                      bottom-left, bottom, bottom-right (default )" +
         PositionName(range::kPosition.default_value) + R"()
  --tiling RxC        rows x columns of pictures per page, )" +
         tiling + " each (default " + std::to_string(range::kRows.default_value) + "x" +
         std::to_string(range::kColumns.default_value) + R"()
  --page-numbers      number the pages
  --rotate DEG        turn every picture by 90, 180 or 270 degrees counter-clockwise
Storage:
  --compression C     )" +
         CompressionNamesText(" or ") + " (default " + compression->cli_name + R"()
  --quality PCT       share of the surplus pixels kept, )" +
         span(range::kQuality) + " (default " + std::to_string(range::kQuality.default_value) +
         R"()
  --keep-original     embed JPEG data (with jpeg) or fax data of bilevel TIFFs (with
                      g4, g3) as it is when the picture keeps its own pixel size
Document information (UTF-8):
  --title T, --author A, --subject S, --keywords K
Run:
  -o, --output FILE   the PDF to write; an existing file is replaced when done;
                      - writes it to standard output once it is complete
  --keep-order        keep the pictures in the order given
  --threads N         pictures prepared at once, 1..256 (default: one per core)
  --strict            fail when a picture cannot be read (default: warn, empty cell)
  --picture-timeout S give up a picture after S seconds of reading, 0 = never
                      (default 60)
  -q, --quiet         no progress bar and no warnings
  -h, --help          this text
  --version           the version
  --list-formats      the picture formats taken, with their extensions

Exit status: 0 written, 1 the conversion failed (nothing written; also when no
picture could be read), 2 bad usage (also an output that is one of the pictures).
)";
}

}  // namespace velliro
