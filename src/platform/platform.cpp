/*
 * POSIX helpers for the host. It resolves XDG folders from the environment, checks whether paths
 * exist and creates them, and quotes paths for display. Failures become OsError values built from
 * the errno text.
 */
#include "platform/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/escape.h"

namespace corvantis::platform {

namespace {

// For an error code n, the message is the strerror text followed by " (os error n)".
OsError errno_error(int code) {
  return {std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")"};
}

// An empty value counts as unset, so "XDG_DATA_HOME=" falls through to HOME.
const char* non_empty_env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

void append_hex_escape(std::string& out, char prefix, std::uint32_t value) {
  char buf[16];
  // 16 bytes is enough: a backslash, the prefix, braces, at most 8 hex digits and the terminator
  // make 13.
  std::snprintf(buf, sizeof buf, "\\%c{%x}", prefix, value);
  out += buf;
}

}  // namespace

OsResult<std::filesystem::path> roaming_data_dir() {
  // A relative XDG value is ignored here as well, so the result never depends on the current
  // folder.
  if (const char* xdg = non_empty_env("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg);
  }
  if (const char* home = non_empty_env("HOME"); home != nullptr) {
    return std::filesystem::path(home) / ".local" / "share";
  }
  return OsError{"neither XDG_DATA_HOME nor HOME is set"};
}

OsResult<std::filesystem::path> user_cache_dir() {
  if (const char* xdg = non_empty_env("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg);
  }
  if (const char* home = non_empty_env("HOME"); home != nullptr) {
    return std::filesystem::path(home) / ".cache";
  }
  return OsError{"neither XDG_CACHE_HOME nor HOME is set"};
}

void drop_relative_xdg_dirs() {
  for (const char* name :
       {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    if (const char* value = non_empty_env(name); value != nullptr && value[0] != '/') {
      unsetenv(name);
    }
  }
}

bool path_exists(const std::filesystem::path& path) {
  std::error_code ec;
  // A query that fails reports the path as absent, even when it may exist.
  return std::filesystem::exists(path, ec) && !ec;
}

std::optional<OsError> create_dir_all(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // The error code's value is reported as if it were an errno number.
  if (ec) return errno_error(ec.value());
  return std::nullopt;
}

std::optional<OsError> create_file(const std::filesystem::path& path) {
  // The 0666 mode is narrowed by the process umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno_error(errno);
  ::close(fd);
  return std::nullopt;
}

std::string quoted_path(std::string_view path) {
  std::string out = "\"";
  for (std::size_t i = 0; i < path.size();) {
    const Utf8Char c = decode_utf8(path, i);
    // An invalid byte is escaped on its own, for example 0xFF as \x{ff}, and decoding restarts at
    // the next byte. Stepping by one here also covers a decode that returned length 0.
    if (!c.valid) {
      append_hex_escape(out, 'x', static_cast<unsigned char>(path[i]));
      ++i;
      continue;
    }
    if (c.code_point == '\\') {
      out += "\\\\";
    } else if (shown_escaped(c.code_point)) {
      append_hex_escape(out, 'u', c.code_point);
    } else {
      // Printable characters are copied as their original bytes, not re-encoded.
      out.append(path.substr(i, c.length));
    }
    i += c.length;
  }
  return out + "\"";
}

}  // namespace corvantis::platform
