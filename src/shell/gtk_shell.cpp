// GTK 3 + WebKitGTK 4.1 implementation of the desktop shell.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "shell/bridge_script.h"
#include "shell/shell.h"

namespace corvantis::shell {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The bridge's channel lives in a script world of its own, which only the bridge's world script
// runs in, and only in the top frame of the program's own pages: a frame, or a page of any other
// origin, cannot post to it. The page's own world, which every frame shares, gets a channel that
// refuses every message, so that a frame trying it learns no more than the ACL text.
constexpr const char* kBridgeWorld = "corvantis-bridge";
// Handler name in the bridge world. on_script_message answers what is posted here and runs the
// full grant check and dispatch.
constexpr const char* kBridgeChannel = "bridge";
// Handler name in the page's default world. on_refused_message answers it with an error every
// time.
constexpr const char* kRefusingChannel = "corvantis";

// One per created window, owned by Impl::windows through unique_ptr, so its address stays fixed as
// the vector grows. Signal handlers get that raw pointer as user data. config is a copy: the label
// for the grant and the zoom flag are read from it later.
struct WindowState {
  Application::Impl* app = nullptr;
  WindowConfig config;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
};

// A page without an address is no page of the application's own.
ExecutionContext origin_of(const char* uri) {
  // WebKit reports no URI for a view that has loaded nothing. Such a sender is treated as remote.
  return uri != nullptr ? context_of_page(uri) : ExecutionContext::remote;
}

// The user's download directory when one is set and non-empty, else ~/Downloads. It is not created
// here; on_decide_destination does that.
fs::path download_dir() {
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) return dir;
  return fs::path(g_get_home_dir()) / "Downloads";
}

// "name.ext", then "name (1).ext", "name (2).ext", ... until nothing is there.
fs::path unused_path(const fs::path& dir, const std::string& suggested) {
  // filename() drops any directory part of the suggested name, so "../x/report.pdf" becomes
  // "report.pdf" inside dir. Empty, "." and ".." fall back to "download".
  std::string name = fs::path(suggested).filename().string();
  if (name.empty() || name == "." || name == "..") name = "download";
  const fs::path base(name);
  const std::string stem = base.stem().string();
  const std::string ext = base.extension().string();
  std::error_code ec;
  fs::path candidate = dir / name;
  // exists follows links, so a dangling symlink reads as absent; is_symlink catches it, and that
  // name is skipped too. Example: with "report.pdf" and "report (1).pdf" taken, the result is
  // "report (2).pdf". For "a.tar.gz" the stem is "a.tar", giving "a.tar (1).gz".
  for (int n = 1; fs::exists(candidate, ec) || fs::is_symlink(candidate, ec); ++n) {
    candidate = dir / (stem + " (" + std::to_string(n) + ")" + ext);
  }
  return candidate;
}

}  // namespace

// All shell state. Builder::build fills the hooks, dispatcher, automation flag and owner after
// construction. start then runs once from the main loop.
struct Application::Impl {
  AppContext context;
  SetupHook hook;
  Dispatcher dispatcher;
  PageLoadHook page_load_hook;
  // Held by pointer so that run can destroy it before std::exit, which does not unwind the stack.
  std::unique_ptr<StateRegistry> registry = std::make_unique<StateRegistry>();
  PathResolver resolver;
  WebKitWebContext* web_context = nullptr;
  std::vector<std::unique_ptr<WindowState>> windows;
  // Windows created and not yet destroyed. on_window_destroy quits the main loop when it reaches
  // zero, and start quits when no window was made.
  int open_windows = 0;
  Application* owner = nullptr;
  bool automation = false;

  explicit Impl(AppContext ctx) : context(std::move(ctx)), resolver(context.config.identifier) {}

  void start();
  WebKitWebContext* ensure_web_context();
  void create_window(const WindowConfig& config);
  std::string answer_message(WindowState& window, const std::string& message);
  // Called on every committed load in any window. All windows share the one registry passed to the
  // hook.
  void page_loaded() {
    if (page_load_hook) page_load_hook(*registry);
  }
  CommandReply run_builtin(WindowState& window, const std::string& name, const json& args);
};

namespace {

// Texts that are not UTF-8 (a window title set by the system, say) must not end the process.
CommandReply reply_json(const json& value) {
  // Compact output with no ASCII escaping. error_handler_t::replace writes U+FFFD for invalid
  // UTF-8 instead of throwing.
  return CommandReply::resolve(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The shell's built-in commands. Whether a page may call one is the grant's decision.
using Builtin = std::function<CommandReply(Application::Impl&, WindowState&, const json&)>;

// Built once on first use, as a function-local static. run_builtin answers any name missing here
// with the not-found text. Lambdas that ignore args accept any payload.
const std::map<std::string, Builtin>& builtins() {
  static const std::map<std::string, Builtin> table = {
      {"plugin:app|name",
       [](auto& app, auto&, auto&) { return reply_json(app.context.package.name); }},
      {"plugin:app|version",
       [](auto& app, auto&, auto&) { return reply_json(app.context.package.version.text()); }},
      {"plugin:app|identifier",
       [](auto& app, auto&, auto&) { return reply_json(app.context.config.identifier); }},
      {"plugin:app|app_hide",
       [](auto& app, auto&, auto&) {
         // Hides every window of the application, not only the caller. Hidden windows stay open
         // for open_windows, so the main loop keeps running.
         for (auto& w : app.windows) gtk_widget_hide(GTK_WIDGET(w->window));
         return reply_json(nullptr);
       }},
      {"plugin:app|app_show",
       [](auto& app, auto&, auto&) {
         for (auto& w : app.windows) gtk_widget_show(GTK_WIDGET(w->window));
         return reply_json(nullptr);
       }},
      {"plugin:window|title",
       [](auto&, auto& w, auto&) {
         const char* title = gtk_window_get_title(w.window);
         // GTK gives null when no title is set; the reply is then "".
         return reply_json(title ? title : "");
       }},
      {"plugin:window|set_title",
       [](auto&, auto& w, const json& args) {
         // Needs an object with a string "value": {"value":"Report"} sets the title, while
         // {"value":3} or no args is rejected. A bytes payload arrives here as an empty object.
         if (!args.is_object() || !args.contains("value") || !args["value"].is_string()) {
           return CommandReply::reject("invalid args `value` for command `set_title`");
         }
         gtk_window_set_title(w.window, args["value"].template get<std::string>().c_str());
         return reply_json(nullptr);
       }},
      {"plugin:window|inner_size",
       [](auto&, auto& w, auto&) {
         // Device pixels: the allocated logical size times the integer scale. Example: 800x600 at
         // scale 2 gives 1600x1200.
         const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w.view));
         return reply_json(
             {{"width", gtk_widget_get_allocated_width(GTK_WIDGET(w.view)) * scale},
              {"height", gtk_widget_get_allocated_height(GTK_WIDGET(w.view)) * scale}});
       }},
      {"plugin:window|scale_factor",
       [](auto&, auto& w, auto&) {
         return reply_json(gtk_widget_get_scale_factor(GTK_WIDGET(w.window)));
       }},
      {"plugin:window|is_visible",
       [](auto&, auto& w, auto&) {
         // The gboolean is cast so the JSON holds true/false rather than 1/0.
         return reply_json(static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(w.window))));
       }},
      {"plugin:window|is_resizable",
       [](auto&, auto& w, auto&) {
         return reply_json(static_cast<bool>(gtk_window_get_resizable(w.window)));
       }},
      {"plugin:window|is_decorated",
       [](auto&, auto& w, auto&) {
         return reply_json(static_cast<bool>(gtk_window_get_decorated(w.window)));
       }},
      {"plugin:window|is_maximized",
       [](auto&, auto& w, auto&) {
         return reply_json(static_cast<bool>(gtk_window_is_maximized(w.window)));
       }},
      {"plugin:window|is_focused",
       [](auto&, auto& w, auto&) {
         return reply_json(static_cast<bool>(gtk_window_is_active(w.window)));
       }},
      {"plugin:window|close",
       [](auto&, auto& w, auto&) {
         // Goes through the same delete-event path as the title-bar button. When the window is
         // destroyed, on_window_destroy counts it down.
         gtk_window_close(w.window);
         return reply_json(nullptr);
       }},
  };
  return table;
}

// --- GTK and WebKit callbacks ---

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<Application::Impl*>(data);
  GError* error = nullptr;
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, &error);
  std::optional<std::vector<std::uint8_t>> body;
  std::string path;
  if (uri != nullptr) {
    const char* host = g_uri_get_host(uri);
    path = g_uri_get_path(uri);
    if (path.empty() || path == "/") path = "/index.html";
    if (host != nullptr && std::string_view(host) == "app") body = app->context.assets.get(path);
    g_uri_unref(uri);
  } else {
    g_error_free(error);
  }

  // The body moves into a heap vector that the GBytes owns. Its free function deletes the vector
  // when the last reference goes, so the stream may outlive this call.
  auto* bytes_owner =
      new std::vector<std::uint8_t>(body ? std::move(*body) : std::vector<std::uint8_t>{});
  GBytes* bytes = g_bytes_new_with_free_func(
      bytes_owner->data(), bytes_owner->size(),
      [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes_owner);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  if (body) {
    const std::string type(content_type_for(path));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    // The CSP header is added only to HTML responses, and only when the configuration sets a
    // policy.
    if (const auto& policy = app->context.config.security.csp; policy && type == "text/html") {
      SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
      soup_message_headers_append(headers, "Content-Security-Policy", policy->c_str());
      webkit_uri_scheme_response_set_http_headers(response, headers);
    }
  } else {
    webkit_uri_scheme_response_set_status(response, 404, "Not Found");
    webkit_uri_scheme_response_set_content_type(response, "text/plain");
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Each download goes into the download directory under a name not yet used. Returning TRUE tells
// WebKit the destination is decided. With overwrite off, a file that appears there meanwhile fails
// the download rather than being replaced. A path that cannot become a file URI cancels it.
gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
  const fs::path dir = download_dir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path target = unused_path(dir, suggested ? suggested : "");
  gchar* uri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
  webkit_download_set_allow_overwrite(download, FALSE);
  if (uri != nullptr) {
    webkit_download_set_destination(download, uri);
    g_free(uri);
  } else {
    webkit_download_cancel(download);
  }
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    return FALSE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Every frame shows only the application's own pages; blob: (created by those pages) carries
  // the page's downloads. Frames reach no command either way: the bridge is the top frame's.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
      !(origin_of(uri) == ExecutionContext::local || g_str_has_prefix(uri, "blob:") ||
        g_str_has_prefix(uri, "about:"))) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Strings are taken as bytes, so embedded NULs survive. A non-string message, such as a posted
// object, gives empty text, which parsing rejects as malformed.
std::string message_text(JSCValue* value) {
  std::string message;
  if (jsc_value_is_string(value)) {
    GBytes* bytes = jsc_value_to_string_as_bytes(value);
    gsize size = 0;
    const auto* raw = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    message.assign(raw ? raw : "", size);
    g_bytes_unref(bytes);
  }
  return message;
}

// The reply is always a string. Its first character, "R" or "E", tells the bridge to resolve or
// reject.
void reply_text(JSCValue* value, WebKitScriptMessageReply* reply, const std::string& answer) {
  GBytes* out = g_bytes_new(answer.data(), answer.size());
  JSCValue* result = jsc_value_new_string_from_bytes(jsc_value_get_context(value), out);
  webkit_script_message_reply_return_value(reply, result);
  g_object_unref(result);
  g_bytes_unref(out);
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
  auto* window = static_cast<WindowState*>(data);
  reply_text(value, reply, window->app->answer_message(*window, message_text(value)));
  return TRUE;
}

// A message posted in the page's own world: from a frame, or from code that goes around the bridge.
gboolean on_refused_message(WebKitUserContentManager*, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer) {
  // A well-formed message gets the ACL rejection for whatever command it names, the program's own
  // included. A malformed one gets the malformed text, the same reply the bridge channel gives.
  auto parsed = parse_page_message(message_text(value));
  const auto* error = std::get_if<std::string>(&parsed);
  reply_text(value, reply,
             "E" + (error ? *error : command_not_allowed_text(std::get<PageCommand>(parsed).name)));
  return TRUE;
}

// COMMITTED fires once per navigation, when the new document takes over and before it finishes
// loading.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // A new document in the window: whatever the page before it knew is gone.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<WindowState*>(data)->app->page_loaded();
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* window = static_cast<WindowState*>(data);
  // Only Ctrl combinations, and only when the window allows zoom hotkeys. FALSE lets the key reach
  // the page.
  if (!window->config.zoom_hotkeys_enabled || !(event->state & GDK_CONTROL_MASK)) return FALSE;
  const double zoom = webkit_web_view_get_zoom_level(window->view);
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      // Each step multiplies by 1.1 (1.0, 1.1, 1.21); minus divides by it, and Ctrl+0 resets to
      // 1.0.
      webkit_web_view_set_zoom_level(window->view, zoom * 1.1);
      return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      webkit_web_view_set_zoom_level(window->view, zoom / 1.1);
      return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      webkit_web_view_set_zoom_level(window->view, 1.0);
      return TRUE;
    default:
      return FALSE;
  }
}

void on_window_destroy(GtkWidget*, gpointer data) {
  auto* app = static_cast<Application::Impl*>(data);
  // The last destroyed window ends gtk_main, and run then tears down and exits.
  if (--app->open_windows == 0) gtk_main_quit();
}

// A WebDriver session drives the window that is already there instead of opening another.
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  auto* app = static_cast<Application::Impl*>(data);
  // The first created window's view; null when none was created.
  return app->windows.empty() ? nullptr : app->windows.front()->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto* app = static_cast<Application::Impl*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, app->context.package.name.c_str());
  const auto& v = app->context.package.version;
  webkit_application_info_set_version(info, static_cast<guint64>(v.major),
                                      static_cast<guint64>(v.minor), static_cast<guint64>(v.patch));
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_view), app);
}

// Runs start inside gtk_main. G_SOURCE_REMOVE keeps the idle source from firing again.
gboolean on_start(gpointer data) {
  static_cast<Application::Impl*>(data)->start();
  return G_SOURCE_REMOVE;
}

}  // namespace

void Application::Impl::start() {
  // Windows with create false are not opened at start.
  for (const auto& config : context.config.windows) {
    if (config.create) create_window(config);
  }
  // Called after the windows request their pages. serve_request runs from the main loop, which
  // resumes only after start returns.
  context.assets.setup();
  if (hook) {
    // The hook is moved out and cleared before it is called, so it runs at most once.
    auto once = std::move(hook);
    hook = nullptr;
    once(*owner);
  }
  // No window was opened: quit at once so run ends the process.
  if (open_windows == 0) gtk_main_quit();
}

// One context shared by every window, made on first use. Storage goes under the app data directory
// + "webview", and cache under the user cache dir/identifier/webview. When the resolver yields no
// path, the session is ephemeral.
WebKitWebContext* Application::Impl::ensure_web_context() {
  if (web_context != nullptr) return web_context;
  WebKitWebsiteDataManager* data_manager = nullptr;
  auto dir = resolver.app_data_dir();
  if (auto* path = std::get_if<fs::path>(&dir)) {
    const std::string data_dir = (*path / "webview").string();
    const std::string cache_dir =
        (fs::path(g_get_user_cache_dir()) / context.config.identifier / "webview").string();
    data_manager =
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", cache_dir.c_str(), nullptr);
  } else {
    data_manager = webkit_website_data_manager_new_ephemeral();
  }
  web_context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);

  const std::string scheme(kAppScheme);
  // this is the scheme's user data, so Impl must outlive the context.
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), serve_request, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), this);
  if (automation) {
    webkit_web_context_set_automation_allowed(web_context, TRUE);
    g_signal_connect(web_context, "automation-started", G_CALLBACK(on_automation_started), this);
  }
  return web_context;
}

void Application::Impl::create_window(const WindowConfig& config) {
  // Stored before any GTK object exists. w stays valid because the unique_ptr, not the vector
  // slot, owns the state.
  auto state = std::make_unique<WindowState>();
  state->app = this;
  state->config = config;
  WindowState* w = state.get();
  windows.push_back(std::move(state));

  w->window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(w->window, config.title.c_str());
  gtk_window_set_default_size(w->window, static_cast<int>(config.width),
                              static_cast<int>(config.height));
  gtk_window_set_resizable(w->window, config.resizable);
  gtk_window_set_decorated(w->window, config.decorations);
  gtk_window_set_deletable(w->window, config.closable);
  gtk_window_set_keep_above(w->window, config.always_on_top);
  gtk_window_set_keep_below(w->window, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(w->window, config.skip_taskbar);
  gtk_window_set_focus_on_map(w->window, config.focus);
  gtk_window_set_accept_focus(w->window, true);
  if (config.center) gtk_window_set_position(w->window, GTK_WIN_POS_CENTER);
  // Moved only when both x and y are given.
  if (config.x && config.y)
    gtk_window_move(w->window, static_cast<int>(*config.x), static_cast<int>(*config.y));
  if (config.maximized) gtk_window_maximize(w->window);
  if (config.fullscreen) gtk_window_fullscreen(w->window);

  const Icon& icon = context.default_window_icon;
  // Used only when the RGBA size equals width*height*4, e.g. 4096 bytes for 32x32. The pixbuf
  // reads icon.rgba in place, so the context's icon must stay unchanged while windows show it.
  if (icon.width > 0 &&
      icon.rgba.size() == static_cast<std::size_t>(icon.width * icon.height * 4)) {
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                 icon.height, icon.width * 4, nullptr, nullptr);
    gtk_window_set_icon(w->window, pixbuf);
    g_object_unref(pixbuf);
  }

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string signal = "script-message-with-reply-received::";
  // The bridge handler lives in kBridgeWorld. The refusing handler is registered with no world,
  // which is the page's default world.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeChannel,
                                                                         kBridgeWorld);
  g_signal_connect(content, (signal + kBridgeChannel).c_str(), G_CALLBACK(on_script_message), w);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kRefusingChannel,
                                                                         nullptr);
  g_signal_connect(content, (signal + kRefusingChannel).c_str(), G_CALLBACK(on_refused_message),
                   nullptr);
  const std::string allow = std::string(kAppOrigin) + "/*";
  const char* allow_list[] = {allow.c_str(), nullptr};
  WebKitUserScript* world_script = webkit_user_script_new_for_world(
      std::string(bridge_world_script()).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, world_script);
  webkit_user_script_unref(world_script);
  WebKitUserScript* bridge =
      webkit_user_script_new(std::string(bridge_script(BridgeTransport::window)).c_str(),
                             WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
  webkit_user_content_manager_add_script(content, bridge);
  webkit_user_script_unref(bridge);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, config.javascript_enabled);
  if (config.user_agent) webkit_settings_set_user_agent(settings, config.user_agent->c_str());

  // Every view gets the shared context and this window's content manager and settings. The
  // automation flag marks the view as WebDriver-controlled.
  w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", ensure_web_context(),
                                         "user-content-manager", content, "settings", settings,
                                         "is-controlled-by-automation", automation, nullptr));
  g_object_unref(content);
  g_object_unref(settings);
  // The view's handlers get w; the destroy handler gets the Impl.
  g_signal_connect(w->view, "decide-policy", G_CALLBACK(on_decide_policy), w);
  g_signal_connect(w->view, "key-press-event", G_CALLBACK(on_key_press), w);
  g_signal_connect(w->view, "load-changed", G_CALLBACK(on_load_changed), w);
  gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));
  g_signal_connect(w->window, "destroy", G_CALLBACK(on_window_destroy), this);
  ++open_windows;

  std::string url = config.url;
  if (url.find("://") == std::string::npos) {
    url = std::string(kAppOrigin) + "/" + (url.starts_with('/') ? url.substr(1) : url);
  }
  webkit_web_view_load_uri(w->view, url.c_str());
  if (config.visible) {
    gtk_widget_show_all(GTK_WIDGET(w->window));
    if (config.focus) gtk_window_present(w->window);
  }
  // Focus on the view so key presses reach on_key_press.
  gtk_widget_grab_focus(GTK_WIDGET(w->view));
}

CommandReply Application::Impl::run_builtin(WindowState& window, const std::string& name,
                                            const json& args) {
  const auto& table = builtins();
  const auto found = table.find(name);
  if (found == table.end()) return CommandReply::reject(command_not_found_text(name));
  return found->second(*this, window, args);
}

// Parse first. The origin comes from the view's current URI. Built-ins go to the grant, checked
// with this window's label and that origin. The program's own commands are taken only from a local
// page and then go to the dispatcher. No dispatcher, or a dispatcher returning nothing, gives
// not-found.
std::string Application::Impl::answer_message(WindowState& window, const std::string& message) {
  auto parsed = parse_page_message(message);
  if (auto* error = std::get_if<std::string>(&parsed)) return "E" + *error;
  PageCommand& command = std::get<PageCommand>(parsed);
  const std::string& name = command.name;
  // Only the application's own pages may talk to it; anything else is a sender the grant does
  // not name.
  const auto origin = origin_of(webkit_web_view_get_uri(window.view));

  CommandReply reply;
  if (is_builtin_command(name)) {
    if (auto refused =
            check_builtin_access(context.access.grant, name, window.config.label, origin)) {
      return "E" + *refused;
    }
    // A RawBytes payload reaches a built-in as an empty object.
    const json* args = std::get_if<json>(&command.payload);
    reply = run_builtin(window, name, args ? *args : json::object());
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

// The Builder's setters only store values until build hands them to Impl.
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

Builder& Builder::automation(bool allowed) {
  automation_ = allowed;
  return *this;
}

// Windows are checked before GTK starts. An empty label, or a width or height of zero or less,
// fails the build.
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
  // False when no display can be opened.
  if (!gtk_init_check(nullptr, nullptr)) return ShellError{"cannot open the display"};
  auto impl = std::make_unique<Application::Impl>(std::move(context));
  impl->hook = std::move(hook_);
  impl->dispatcher = std::move(dispatcher_);
  impl->page_load_hook = std::move(page_load_hook_);
  impl->automation = automation_;
  auto app = std::unique_ptr<Application>(new Application(std::move(impl)));
  // The back-pointer start uses to pass the Application to the setup hook.
  app->impl_->owner = app.get();
  return app;
}

Application::Application(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Application::~Application() = default;
StateRegistry& Application::state() { return *impl_->registry; }
const PathResolver& Application::path() const { return impl_->resolver; }

// Never returns: the process ends with status 0 once the last window closes.
void Application::run() {
  // High priority so start runs before default-priority events in the first loop iteration.
  g_idle_add_full(G_PRIORITY_HIGH, on_start, impl_.get(), nullptr);
  gtk_main();
  // The last window is gone: drop the managed state (closing the database) and end the process.
  impl_->registry.reset();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(0);
}

}  // namespace corvantis::shell
