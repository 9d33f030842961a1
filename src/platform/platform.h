#pragma once
// What the host needs from the operating system. Every failure comes back as a value; a Windows
// port fills the same functions.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/utf8.h"

namespace corvantis::platform {

struct OsError {
  std::string message;  // the system's own diagnostic text
};

template <class T>
using OsResult = std::variant<T, OsError>;

// The current user's roaming application-data folder: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share; an error when neither resolves.
OsResult<std::filesystem::path> roaming_data_dir();

// The current user's cache folder: $XDG_CACHE_HOME when it is an absolute path, else
// $HOME/.cache; an error when neither resolves.
OsResult<std::filesystem::path> user_cache_dir();

// Unsets each of $XDG_DATA_HOME, $XDG_CONFIG_HOME, $XDG_CACHE_HOME and $XDG_STATE_HOME that holds
// a relative path: the XDG rules say to ignore such a value, and the libraries the process loads
// would otherwise take it from the current folder. Call before any thread starts.
void drop_relative_xdg_dirs();

// Any failure to query counts as absent.
bool path_exists(const std::filesystem::path& path);

// Creates `path` with every missing parent; no value on success.
std::optional<OsError> create_dir_all(const std::filesystem::path& path);

// Creates (or truncates) the file for writing and closes it at once; no value on success.
std::optional<OsError> create_file(const std::filesystem::path& path);

// The path in the quoted form of the start-up notice: between double quotes, backslashes doubled,
// non-printable characters and combining marks as \u{hex}, bytes that are not UTF-8 as \x{hex}.
std::string quoted_path(std::string_view path);

}  // namespace corvantis::platform
