/*
 * Checks what the application context is built from: the product record and its single main-window
 * record, the content security policy built from the page's script hashes, the package record and
 * asset list, the access grant, and the embedded default icon. Each test calls its own builder, so
 * no test depends on another having run first. The grant test shows that only read-only built-in
 * commands are allowed, and only for the main window in local context.
 */
#include "app/app_context.h"

#include <gtest/gtest.h>

#include "app/default_icon.h"

namespace corvantis::app {
namespace {

TEST(AppContext, ConfigurationAndWindow) {
  const auto context = run_context_builder();
  ASSERT_TRUE(context.has_value());
  const auto& config = context->config;
  EXPECT_EQ(config.product_name, "Corvantis");
  EXPECT_EQ(config.version, "0.1.0");
  EXPECT_EQ(config.identifier, "com.brellik.velmorascope");
  ASSERT_EQ(config.windows.size(), 1u);
  const auto& main = config.windows[0];
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.title, "Corvantis");
  EXPECT_EQ(main.width, 800);
  EXPECT_EQ(main.height, 600);
  EXPECT_TRUE(main.create && main.resizable && main.decorations && main.focus && main.visible);
  EXPECT_FALSE(main.zoom_hotkeys_enabled || main.carried.incognito || main.always_on_top ||
               main.fullscreen || main.maximized || main.center);
  ASSERT_TRUE(config.security.csp.has_value());
  // The stored policy must equal what content_security_policy builds from the hashes of
  // /index.html. With exactly one hash, the script-src directive carries it right after 'self' and
  // ends there.
  const auto hashes = context->assets.csp_hashes("/index.html");
  ASSERT_EQ(hashes.size(), 1u);
  EXPECT_EQ(*config.security.csp, shell::content_security_policy(hashes));
  EXPECT_TRUE(
      config.security.csp->starts_with("default-src 'self'; script-src 'self' " + hashes[0] + ";"));
  EXPECT_EQ(config.carried.build.dev_url.port, 5173);
  EXPECT_EQ(config.carried.plugins.dump(), R"({"fs":{"requireLiteralLeadingDot":false}})");
}

TEST(AppContext, PackageInformation) {
  const auto context = build_app_context();
  ASSERT_TRUE(context.has_value());
  EXPECT_EQ(context->package.name, "Corvantis");
  EXPECT_EQ(context->package.version.text(), "0.1.0");
  EXPECT_EQ(context->package.authors, "you");
  EXPECT_FALSE(context->app_icon.has_value());
  EXPECT_FALSE(context->assets.list().empty());
}

TEST(AppContext, GrantCoversReadOnlyBuiltinsOfTheMainWindow) {
  const auto access = build_access_control();
  ASSERT_TRUE(access.has_value());
  const auto& grant = access->grant;
  EXPECT_FALSE(access->carried.own_access_manifest);
  EXPECT_TRUE(grant.denied.empty());
  // Every allowed key is a plugin command with exactly one entry, naming only the main window and
  // the local context, so nothing here reaches another window or a remote page.
  for (const auto& [key, entries] : grant.allowed) {
    EXPECT_TRUE(key.starts_with("plugin:")) << key;
    ASSERT_EQ(entries.size(), 1u) << key;
    ASSERT_EQ(entries[0].windows.size(), 1u);
    EXPECT_EQ(entries[0].windows[0].text(), "main");
    EXPECT_EQ(entries[0].context, shell::ExecutionContext::local);
  }
  for (const char* allowed :
       {"plugin:window|title", "plugin:app|name", "plugin:app|version", "plugin:session|end"}) {
    // check_builtin_access returns a value that tests false when access is granted and true when
    // it is refused, so the allowed names expect false and the refused names below expect true.
    EXPECT_FALSE(
        shell::check_builtin_access(grant, allowed, "main", shell::ExecutionContext::local))
        << allowed;
  }
  for (const char* refused :
       {"plugin:app|app_hide", "plugin:window|close", "plugin:window|set_title"}) {
    EXPECT_TRUE(shell::check_builtin_access(grant, refused, "main", shell::ExecutionContext::local))
        << refused;
  }
  std::vector<std::string> names;
  for (const auto& m : access->carried.manifests) names.push_back(m.name);
  // The manifests must come in exactly this order, the core ones first and then fs and log.
  EXPECT_EQ(names,
            (std::vector<std::string>{"core", "core:path", "core:event", "core:window",
                                      "core:webview", "core:app", "core:image", "core:resources",
                                      "core:menu", "core:tray", "core:session", "fs", "log"}));
  EXPECT_TRUE(shell::check_builtin_access(grant, "plugin:session|end", "main",
                                          shell::ExecutionContext::remote))
      << "the session's end is for the program's own page only";
  // A window label other than main is refused even in local context, because each entry names only
  // main.
  EXPECT_TRUE(shell::check_builtin_access(grant, "plugin:session|end", "other",
                                          shell::ExecutionContext::local));
}

TEST(DefaultIcon, SixteenSquareRgbaCyanChipOnTransparency) {
  // 16 × 16 pixels × 4 bytes per RGBA pixel = 1024. The pixel lambda indexes row by row, so
  // pixel(7, 7) starts at byte (7·16 + 7)·4 = 476.
  ASSERT_EQ(kDefaultIconRgba.size(), 1024u);
  auto pixel = [](int x, int y) { return &kDefaultIconRgba[(y * 16 + x) * 4]; };
  // Byte 3 of each pixel is alpha: the four corners must be fully transparent, and the centre must
  // be fully opaque.
  for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) EXPECT_EQ(pixel(x, y)[3], 0);
  const auto* centre = pixel(7, 7);
  EXPECT_EQ(centre[3], 255);
  EXPECT_LT(centre[0], centre[1]);  // cyan: little red, more green and blue
  EXPECT_LT(centre[0], centre[2]);
}

}  // namespace
}  // namespace corvantis::app
