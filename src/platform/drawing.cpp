#include "platform/drawing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/utf8.h"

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

OsError errno_error(const std::string& what, int code) {
  return {what + ": " + std::strerror(code)};
}

// Where fontconfig looks for a configuration named without a folder: each folder of
// FONTCONFIG_PATH, then its own.
bool fontconfig_finds(const std::string& name) {
  struct stat st;
  if (name.starts_with('/')) return ::stat(name.c_str(), &st) == 0;
  if (name.starts_with('~')) {
    const char* home = std::getenv("HOME");
    return home != nullptr && ::stat((std::string(home) + name.substr(1)).c_str(), &st) == 0;
  }
  std::string folders;
  if (const char* path = std::getenv("FONTCONFIG_PATH")) folders = std::string(path) + ":";
  folders += CORVANTIS_FONTCONFIG_DIR;
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    if (!folder.empty() && ::stat((folder + "/" + name).c_str(), &st) == 0) return true;
    start = end + 1;
  }
  return false;
}

// The configuration fontconfig reads without the file, as the file is to include it; nothing
// when it cannot be included as it is. A missing one is not included: fontconfig alone falls back
// to its built-in defaults, which an include that loads nothing would leave without fonts.
std::optional<std::string> configuration_in_force(const fs::path& file) {
  std::string name = kDefaultSystemConfig;
  if (const char* set = std::getenv("FONTCONFIG_FILE"); set != nullptr && *set != '\0') {
    std::error_code ec;
    if (!fs::equivalent(set, file, ec)) name = set;
  }
  // The text goes into XML as it is: fontconfig refuses a document that is not UTF-8 or holds a
  // control character, and with it the aliases and the user's own configuration.
  if (!is_utf8(name) || std::any_of(name.begin(), name.end(),
                                    [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    return std::nullopt;
  }
  if (!fontconfig_finds(name)) return std::nullopt;
  return name;
}

// True when `name` in `dir` is a regular file holding exactly `text`. Read without following a
// symlink, without waiting on a FIFO, and no further than one byte beyond the text.
bool holds_text(int dir, const char* name, const std::string& text) {
  const int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::size_t>(st.st_size) == text.size();
  if (same) {
    std::string read(text.size() + 1, '\0');
    std::size_t got = 0;
    while (got < read.size()) {
      const ssize_t n = ::read(fd, read.data() + got, read.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    same = got == text.size() && read.compare(0, got, text) == 0;
  }
  ::close(fd);
  return same;
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes `text` as `name` in `dir`: aside under a name of this process's own, created
// exclusively (nothing planted there is followed or reused), then renamed over whatever is at
// `name`, so that another start's fontconfig never reads half a file.
std::optional<OsError> replace_file(int dir, const char* name, const std::string& text) {
  const std::string part = std::string(name) + ".part-" + std::to_string(::getpid());
  const int fd =
      ::openat(dir, part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno_error(part, errno);
  const bool written = write_all(fd, text);
  const int write_errno = errno;
  if (::close(fd) != 0 || !written) {
    const int code = written ? errno : write_errno;
    ::unlinkat(dir, part.c_str(), 0);
    return errno_error(part, code);
  }
  if (::renameat(dir, part.c_str(), dir, name) != 0) {
    const int code = errno;
    ::unlinkat(dir, part.c_str(), 0);
    return errno_error(name, code);
  }
  return std::nullopt;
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

std::optional<OsError> use_font_aliases(const fs::path& folder) {
  const fs::path file = folder / kFontNamesFile;
  const auto included = configuration_in_force(file);
  if (!included) return OsError{"FONTCONFIG_FILE cannot be included as it is"};
  const std::string text = font_alias_config(*included);
  if (auto error = create_dir_all(folder)) return error;
  // The program's own folder, not one a symlink planted in its place leads to.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return errno_error(folder.string(), errno);
  std::optional<OsError> error;
  if (!holds_text(dir, kFontNamesFile, text)) error = replace_file(dir, kFontNamesFile, text);
  ::close(dir);
  if (error) return error;
  if (setenv("FONTCONFIG_FILE", file.c_str(), 1) != 0) return errno_error("FONTCONFIG_FILE", errno);
  return std::nullopt;
}

}  // namespace corvantis::platform
