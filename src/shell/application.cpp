// The GTK 3 + WebKitGTK 4.1 shell application: start-up, the web context, the bridge's routing of
// page commands, and the event loop.

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "platform/drawing.h"
#include "platform/platform.h"
#include "shell/automation.h"
#include "shell/builtins.h"
#include "shell/policy.h"
#include "shell/scheme.h"
#include "shell/shell_impl.h"
#include "shell/window.h"

namespace corvantis::shell {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The program's own cache folder; nothing when the user's cannot be resolved.
std::optional<fs::path> cache_dir(const std::string& identifier) {
  auto base = platform::user_cache_dir();
  if (auto* path = std::get_if<fs::path>(&base)) return *path / identifier;
  return std::nullopt;
}

// Settles how the web views draw; GTK and WebKit read both settings once, so this runs before GTK
// starts and before any web process. Yields whether the views are to paint without compositing.
bool prepare_drawing(const std::string& identifier, bool composited) {
  // The page's stylesheet names the CSS system fonts first. Unknown to fontconfig, each would
  // cost the web view a failed lookup for every size and weight before sans-serif; named, they
  // are the same fonts at once. Without the file (its folder unusable) the page looks the same,
  // only later, so a failure here is not the user's to hear of.
  if (auto cache = cache_dir(identifier)) (void)platform::use_font_aliases(*cache);
  return !composited && platform::settle_direct_painting();
}

gboolean on_start(gpointer data) {
  static_cast<Application::Impl*>(data)->start();
  return G_SOURCE_REMOVE;
}

}  // namespace

void Application::Impl::start() {
  for (const auto& config : context.config.windows) {
    if (config.create) create_window(*this, config);
  }
  if (hook) {
    auto once = std::move(hook);
    hook = nullptr;
    once(*owner);
  }
  if (open_windows == 0) gtk_main_quit();
}

WebKitWebContext* Application::Impl::ensure_web_context() {
  if (web_context != nullptr) return web_context;
  WebKitWebsiteDataManager* data_manager = nullptr;
  auto dir = resolver.app_data_dir();
  if (auto* path = std::get_if<fs::path>(&dir)) {
    const std::string data_dir = (*path / "webview").string();
    const std::string webview_cache =
        (cache_dir(context.config.identifier).value_or(*path / "cache") / "webview").string();
    data_manager =
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", webview_cache.c_str(), nullptr);
  } else {
    data_manager = webkit_website_data_manager_new_ephemeral();
  }
  web_context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);

  register_app_scheme(web_context, *this);
  save_downloads(web_context, *this);
  if (automation) allow_automation(web_context, *this);
  return web_context;
}

std::string Application::Impl::answer_message(WindowState& window, const std::string& message) {
  auto parsed = parse_page_message(message);
  if (auto* error = std::get_if<std::string>(&parsed)) return "E" + *error;
  PageCommand& command = std::get<PageCommand>(parsed);
  const std::string& name = command.name;
  // Only the application's own pages may talk to it; anything else is a sender the grant does
  // not name.
  const auto origin = sender_of(webkit_web_view_get_uri(window.view));

  CommandReply reply;
  if (is_builtin_command(name)) {
    if (auto refused =
            check_builtin_access(context.access.grant, name, window.config.label, origin)) {
      return "E" + *refused;
    }
    const json* args = std::get_if<json>(&command.payload);
    reply = run_builtin(*this, window, name, args ? *args : json::object());
  } else if (origin != ExecutionContext::local) {
    return "E" + command_not_allowed_text(name);
  } else {
    std::optional<CommandReply> answered;
    if (dispatcher) answered = dispatcher(*registry, command);
    if (!answered) return "E" + command_not_found_text(name);
    reply = std::move(*answered);
  }
  return (reply.resolved ? "R" : "E") + reply.body;
}

Builder& Builder::setup(SetupHook hook) {
  hook_ = std::move(hook);
  return *this;
}

Builder& Builder::invoke_handler(Dispatcher dispatcher) {
  dispatcher_ = std::move(dispatcher);
  return *this;
}

Builder& Builder::on_page_load(PageLoadHook hook) {
  page_load_hook_ = std::move(hook);
  return *this;
}

Builder& Builder::on_session_end(SessionEndHook hook) {
  session_end_hook_ = std::move(hook);
  return *this;
}

Builder& Builder::automation(bool allowed) {
  automation_ = allowed;
  return *this;
}

Builder& Builder::composited(bool keep) {
  composited_ = keep;
  return *this;
}

std::variant<std::unique_ptr<Application>, ShellError> Builder::build(AppContext context) {
  for (const auto& window : context.config.windows) {
    if (window.label.empty()) return ShellError{"a window has an empty label"};
    if (window.width <= 0 || window.height <= 0) {
      return ShellError{"window " + window.label + " has no size"};
    }
  }
  // The window class follows the program name; fixed here so that a menu entry's
  // StartupWMClass matches however the executable was started.
  if (!context.package.package_name.empty()) {
    g_set_prgname(std::string(context.package.package_name).c_str());
  }
  platform::drop_relative_xdg_dirs();
  const bool software_drawing = prepare_drawing(context.config.identifier, composited_);
  if (!gtk_init_check(nullptr, nullptr)) return ShellError{"cannot open the display"};
  auto impl = std::make_unique<Application::Impl>(std::move(context));
  impl->software_drawing = software_drawing;
  impl->hook = std::move(hook_);
  impl->dispatcher = std::move(dispatcher_);
  impl->page_load_hook = std::move(page_load_hook_);
  impl->session_end_hook = std::move(session_end_hook_);
  impl->automation = automation_;
  auto app = std::unique_ptr<Application>(new Application(std::move(impl)));
  app->impl_->owner = app.get();
  return app;
}

Application::Application(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Application::~Application() = default;
StateRegistry& Application::state() { return *impl_->registry; }
const PathResolver& Application::path() const { return impl_->resolver; }

void Application::run() {
  g_idle_add_full(G_PRIORITY_HIGH, on_start, impl_.get(), nullptr);
  gtk_main();
  // The last window is gone: drop the managed state (closing the database) and end the process.
  impl_->registry.reset();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(0);
}

}  // namespace corvantis::shell
