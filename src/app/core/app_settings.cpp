/*
 * Reads and writes the application's settings as INI text with a LANGUAGE section and an OPTION
 * section. Loading starts from a default-constructed AppSettings and overwrites a field only when
 * its key is present, parses completely and lies in the field's range, so a missing or bad entry
 * keeps the default. Saving builds the whole text with FormatSettings and writes it to a ".new"
 * file beside the target. It then renames that file over the target, so a failed write throws
 * before the old file is touched.
 */
#include "app/core/app_settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "common/ini_file.h"

namespace velliro {
namespace {

// from_chars does not accept a leading '+', so it is stripped first; a lone "+" becomes empty and
// is rejected, text after the digits such as "12a" is rejected, and a value beyond long long gives
// an error code and so nullopt.
std::optional<long long> ParseInteger(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// Accepts "." and "," as decimal separator, so files written under a comma locale load.
std::optional<double> ParseReal(std::string s) {
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  std::string_view v = s;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  double d = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  // from_chars also parses "inf" and "nan", which isfinite turns away; for example "2,5" becomes
  // "2.5" and yields 2.5.
  if (ec != std::errc() || end != v.data() + v.size() || v.empty() || !std::isfinite(d)) {
    return std::nullopt;
  }
  return d;
}

class SettingsReader {
 public:
  explicit SettingsReader(const IniFile& ini) : ini_(ini) {}

  void Text(std::string_view section, std::string_view key, std::string& out) const {
    if (auto v = ini_.Value(section, key)) out = *v;
  }
  // A value outside lo..hi is ignored rather than clamped, so "Scale=0" leaves the default scale
  // in place.
  void Integer(std::string_view key, int lo, int hi, int& out) const {
    auto v = Raw(key);
    if (!v) return;
    auto n = ParseInteger(*v);
    if (n && *n >= lo && *n <= hi) out = static_cast<int>(*n);
  }
  void Boolean(std::string_view key, bool& out) const {
    auto v = Raw(key);
    if (!v) return;
    // Any non-zero integer, "-1" included, reads as true; text that is not an integer leaves the
    // flag unchanged.
    if (auto n = ParseInteger(*v)) out = *n != 0;
  }
  void Real(std::string_view key, double lo, double hi, double& out) const {
    auto v = Raw(key);
    if (!v) return;
    auto d = ParseReal(*v);
    // The margin field holds one decimal.
    if (d && *d >= lo && *d <= hi) out = std::round(*d * 10.0) / 10.0;
  }

 private:
  // Every numeric and boolean key is looked up in the OPTION section only.
  std::optional<std::string> Raw(std::string_view key) const { return ini_.Value("OPTION", key); }
  const IniFile& ini_;
};

std::string FormatReal(double value) {
  char buf[64];
  // Fifteen significant digits in general form write 2.5 as "2.5" and 0.1 as "0.1", which
  // ParseReal reads back.
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return std::string(buf, result.ptr);
}

}  // namespace

AppSettings LoadSettingsFile(const std::filesystem::path& file) {
  const IniFile ini = IniFile::Load(file);
  const SettingsReader r(ini);
  AppSettings s;
  r.Text("LANGUAGE", "Default", s.language);
  r.Text("OPTION", "CurPath", s.curPath);
  // Indexes only need to be non-negative here; the lists know their own lengths.
  r.Integer("Cop", 0, 1 << 20, s.cop);
  r.Integer("Size", 0, 1 << 20, s.size);
  r.Boolean("Hor", s.hor);
  r.Integer("Scale", 1, 100, s.scale);
  r.Integer("Width", 1, 10000, s.width);
  r.Integer("Height", 1, 10000, s.height);
  r.Integer("Pos", 0, 1 << 20, s.pos);
  r.Integer("Merge", 0, 1 << 20, s.merge);
  r.Real("Margin", 0.0, 10.0, s.margin);
  r.Integer("JPEGQuality", 0, 100, s.jpegQuality);
  r.Boolean("PageNumber", s.pageNumber);
  r.Boolean("KeepOriginal", s.keepOriginal);
  return s;
}

std::string FormatSettings(const AppSettings& s) {
  std::string out;
  auto line = [&out](std::string_view key, const std::string& value) {
    out.append(key).append("=").append(value).append("\n");
  };
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  out += "[LANGUAGE]\n";
  line("Default", s.language);
  out += "[OPTION]\n";
  line("CurPath", s.curPath);
  line("Cop", std::to_string(s.cop));
  line("Hor", flag(s.hor));
  line("Size", std::to_string(s.size));
  line("Scale", std::to_string(s.scale));
  line("Width", std::to_string(s.width));
  line("Height", std::to_string(s.height));
  line("Pos", std::to_string(s.pos));
  line("Merge", std::to_string(s.merge));
  line("Margin", FormatReal(s.margin));
  line("JPEGQuality", std::to_string(s.jpegQuality));
  line("PageNumber", flag(s.pageNumber));
  // KeepOriginal is written only when set; when the key is absent, loading leaves the AppSettings
  // default in place.
  if (s.keepOriginal) line("KeepOriginal", flag(true));
  return out;
}

void SaveSettingsFile(const std::filesystem::path& file, const AppSettings& settings) {
  std::error_code ec;
  // A failure to create the folder is not reported here; it shows up as the failed write below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const std::string text = FormatSettings(settings);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing before the stream check makes buffered write errors count as failures.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      throw std::runtime_error("cannot write the settings file " + file.string());
    }
  }
  // The rename error goes into ec instead of throwing, so the temporary file can be removed before
  // the exception.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("cannot replace the settings file " + file.string());
  }
}

}  // namespace velliro
