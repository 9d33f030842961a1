#pragma once
// What the setup hook may use of the application being set up: the path resolver and the state
// registry. No GTK here, so the hook can be exercised without a window.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "shell/ipc/state_registry.h"

namespace corvantis::shell {

class PathResolver {
 public:
  explicit PathResolver(std::string identifier) : identifier_(std::move(identifier)) {}
  // The roaming application-data folder joined with the application identifier.
  platform::OsResult<std::filesystem::path> app_data_dir() const;
  const std::string& identifier() const { return identifier_; }

 private:
  std::string identifier_;
};

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual StateRegistry& state() = 0;
  virtual const PathResolver& path() const = 0;
};

// Called once on the main thread, right after the configured windows exist and before any page
// command is served. Failures inside it end the process; it has nothing to return.
using SetupHook = std::function<void(AppHandle&)>;

}  // namespace corvantis::shell
