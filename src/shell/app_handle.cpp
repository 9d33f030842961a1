/*
 * Builds the application's data folder: the platform's roaming data folder plus the identifier, or
 * that lookup's OS error.
 */
#include "shell/app_handle.h"

namespace corvantis::shell {

platform::OsResult<std::filesystem::path> PathResolver::app_data_dir() const {
  auto base = platform::roaming_data_dir();
  if (auto* error = std::get_if<platform::OsError>(&base)) return *error;
  return std::get<std::filesystem::path>(base) / identifier_;
}

}  // namespace corvantis::shell
