#include "platform/drawing.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace corvantis::platform {

namespace {

namespace fs = std::filesystem;

// The CSS names and the fontconfig generic family each stands for.
constexpr std::pair<const char*, const char*> kSystemFontNames[] = {
    {"system-ui", "sans-serif"},
    {"ui-sans-serif", "sans-serif"},
    {"ui-serif", "serif"},
    {"ui-monospace", "monospace"},
};

// Relative, fontconfig finds it on its own configuration path (FONTCONFIG_PATH or the default).
constexpr const char* kDefaultSystemConfig = "fonts.conf";

std::string xml_text(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> file_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool has_gpu_render_node(const fs::path& device_dir) {
  std::error_code ec;
  for (fs::directory_iterator it(device_dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

bool settle_direct_painting(const fs::path& device_dir) {
  // Without a GPU, compositing runs on a software rasterizer and hands its frames over through
  // extra buffers: painting directly gives the same page sooner and with less memory.
  if (has_gpu_render_node(device_dir)) return false;
  setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
  return true;
}

std::string font_alias_config(std::string_view system_config) {
  // The names come before the system's rules, which then choose the fonts of the generic
  // families they stand for.
  std::string out =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      "<!-- Written by Corvantis: the CSS system-font names, as the system's own fonts. -->\n"
      "<fontconfig>\n";
  for (const auto& [name, generic] : kSystemFontNames) {
    out += std::string("  <alias binding=\"same\"><family>") + name + "</family><prefer><family>" +
           generic + "</family></prefer></alias>\n";
  }
  out += "  <include ignore_missing=\"yes\">" + xml_text(system_config) + "</include>\n";
  out += "</fontconfig>\n";
  return out;
}

std::optional<OsError> use_font_aliases(const fs::path& file) {
  std::string system_config = kDefaultSystemConfig;
  if (const char* set = std::getenv("FONTCONFIG_FILE"); set != nullptr && *set != '\0') {
    std::error_code ec;
    if (!fs::equivalent(set, file, ec)) system_config = set;
  }
  const std::string text = font_alias_config(system_config);
  if (file_text(file) != text) {
    if (auto error = create_dir_all(file.parent_path())) return error;
    // Written aside and renamed over: another start's fontconfig never reads half a file.
    fs::path part = file;
    part += ".part-" + std::to_string(getpid());
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    std::error_code ec;
    if (!out) {
      fs::remove(part, ec);
      return OsError{"cannot write " + part.string()};
    }
    fs::rename(part, file, ec);
    if (ec) {
      fs::remove(part, ec);
      return OsError{ec.message()};
    }
  }
  if (setenv("FONTCONFIG_FILE", file.c_str(), 1) != 0) {
    return OsError{std::string(std::strerror(errno))};
  }
  return std::nullopt;
}

}  // namespace corvantis::platform
