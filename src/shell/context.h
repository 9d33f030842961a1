#pragma once
// The generated application context: everything the build fixes about the application, handed to
// the shell once at start-up and only read afterwards.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/asset_source.h"
#include "shell/grant.h"

namespace corvantis::shell {

// The application's configuration is carried whole. The settings this shell has no feature for,
// and those only the build or another shell would read, stand apart in the `carried` groups:
// nothing at run time reads them.

struct CarriedWindowSettings {
  bool maximizable = true;
  bool minimizable = true;
  bool shadow = true;
  bool transparent = false;
  bool content_protected = false;
  bool drag_drop_enabled = true;
  bool incognito = false;  // the web view always keeps the page's local storage
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
};

struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";  // inside the application's own origin
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> x, y;
  bool center = false;
  bool resizable = true;
  bool closable = true;
  bool fullscreen = false;
  bool maximized = false;
  bool focus = true;
  bool visible = true;
  bool decorations = true;
  bool always_on_top = false;
  bool always_on_bottom = false;
  bool skip_taskbar = false;
  bool zoom_hotkeys_enabled = false;
  bool javascript_enabled = true;
  std::optional<std::string> user_agent;
  CarriedWindowSettings carried;
};

struct SecurityConfig {
  std::optional<std::string> csp;
};

struct Url {
  std::string scheme;
  std::string host;
  std::uint16_t port = 0;
  std::string path;
};

// Read when the program is built, never when it runs: the page comes embedded.
struct BuildConfig {
  Url dev_url;
  std::string frontend_dist;
};

struct CarriedSettings {
  std::optional<std::string> dev_csp;
  bool freeze_prototype = false;
  bool asset_protocol_enabled = false;
  std::vector<std::string> asset_protocol_scope;
  bool global_scripting_interface = false;  // only the bridge's `invoke` is in the page
  BuildConfig build;
  std::vector<std::string> bundle_icons;
  nlohmann::json plugins = nlohmann::json::object();  // "fs", for a plugin the program lacks
};

struct Config {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
  SecurityConfig security;
  CarriedSettings carried;
};

struct SemVer {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::string pre, build;
  std::string text() const;
};

struct PackageInfo {
  std::string name;
  SemVer version;
  std::string_view package_name;
  // Carried, as the configuration lists them.
  std::string_view authors;
  std::string_view description;
};

// RGBA, rows top to bottom, referred to without copying.
struct Icon {
  std::span<const std::uint8_t> rgba;
  int width = 0;
  int height = 0;
};

struct AppContext {
  Config config;
  PackageInfo package;
  Icon default_window_icon;
  AccessControl access;
  AssetSource assets;
  std::optional<Icon> app_icon;  // carried: the executable's own icon resource serves
};

// "http://localhost:5173/" style URLs; no value for text that is not one.
std::optional<Url> parse_url(std::string_view text);
// "MAJOR.MINOR.PATCH[-PRE][+BUILD]"; no value for anything else.
std::optional<SemVer> parse_semver(std::string_view text);

}  // namespace corvantis::shell
