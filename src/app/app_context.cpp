#include "app/app_context.h"

#include <iostream>

#include "app/default_icon.h"

namespace corvantis::app {

namespace {

constexpr std::string_view kVersion = CORVANTIS_VERSION;
constexpr std::string_view kAuthors = "you";
constexpr std::string_view kDescription = "Registro de riesgos de seguridad de la información";
constexpr std::string_view kPackageName = "corvantis";

// Built-in commands per plugin in its "default" set: the read-only queries and the end of the
// session. Setters, closing and hiding stay outside, so the page cannot call them.
struct DefaultSet {
  const char* manifest;
  std::vector<const char*> commands;
};

const std::vector<DefaultSet>& default_sets() {
  static const std::vector<DefaultSet> sets = {
      {"core:path", {}},
      {"core:event", {}},
      {"core:window",
       {"title", "inner_size", "scale_factor", "is_visible", "is_resizable", "is_decorated",
        "is_maximized", "is_focused"}},
      {"core:webview", {}},
      {"core:app", {"name", "version", "identifier"}},
      {"core:image", {}},
      {"core:resources", {}},
      {"core:menu", {}},
      {"core:tray", {}},
      // The page's logout: ends the back end's session without a login.
      {"core:session", {"end"}},
  };
  return sets;
}

// "core:window" -> "window"; the application plugin is "app".
std::string plugin_name(std::string_view manifest) {
  return std::string(manifest.substr(manifest.find(':') + 1));
}

// The thread's own failure report; the main thread adds its line and ends the process.
std::nullopt_t context_failure(const std::string& what) {
  std::cerr << "thread 'context-builder' failed: " << what << "\n";
  return std::nullopt;
}

}  // namespace

std::optional<shell::AccessControl> build_access_control() {
  shell::AccessControl access;
  shell::PermissionManifest core{"core", {}};
  for (const auto& set : default_sets())
    core.sets["default"].push_back(std::string(set.manifest) + ":default");
  access.carried.manifests.push_back(core);
  for (const auto& set : default_sets()) {
    shell::PermissionManifest manifest{set.manifest, {}};
    auto& names = manifest.sets["default"];
    for (const char* command : set.commands) names.push_back(command);
    access.carried.manifests.push_back(std::move(manifest));
  }
  // Plugins the program does not contain: carried, nothing of them granted.
  access.carried.manifests.push_back({"fs", {{"default", {}}}});
  access.carried.manifests.push_back({"log", {{"default", {}}}});

  auto main_window = shell::GlobPattern::compile("main");
  if (!main_window) return context_failure("the window pattern \"main\" does not compile");
  for (const auto& set : default_sets()) {
    for (const char* command : set.commands) {
      shell::AllowedCommand entry;
      entry.windows.push_back(*main_window);
      entry.context = shell::ExecutionContext::local;
      access.grant.allowed["plugin:" + plugin_name(set.manifest) + "|" + command].push_back(
          std::move(entry));
    }
  }
  access.carried.own_access_manifest = false;
  return access;
}

std::optional<shell::AppContext> build_app_context() {
  shell::Config config;
  config.product_name = "Corvantis";
  config.version = kVersion;
  config.identifier = kIdentifier;

  shell::WindowConfig main;
  main.label = "main";
  main.url = "index.html";
  main.title = config.product_name;
  main.width = 800;
  main.height = 600;
  config.windows.push_back(main);

  auto dev_url = shell::parse_url("http://localhost:5173");
  if (!dev_url) return context_failure("the development server URL does not parse");
  config.carried.build.dev_url = *dev_url;
  config.carried.build.frontend_dist = "../dist";
  config.carried.bundle_icons = {"icons/ciberseguridad.ico", "icons/ciberseguridad.png"};
  config.carried.plugins["fs"] = {{"requireLiteralLeadingDot", false}};

  auto version = shell::parse_semver(kVersion);
  if (!version) return context_failure("the version text does not parse");
  shell::PackageInfo package{config.product_name, *version, kPackageName, kAuthors, kDescription};

  auto access = build_access_control();
  if (!access) return std::nullopt;

  // The page's documents carry a policy built from the stored script hash, so that no script,
  // image or frame from elsewhere reaches the page or its bridge.
  shell::AssetSource assets(shell::embedded_asset_table());
  config.security.csp = shell::content_security_policy(assets.csp_hashes("/index.html"));

  shell::Icon icon{kDefaultIconRgba, kIconSize, kIconSize};
  return shell::AppContext{std::move(config),  std::move(package), icon,
                           std::move(*access), std::move(assets),  std::nullopt};
}

std::optional<shell::AppContext> run_context_builder() { return build_app_context(); }

}  // namespace corvantis::app
