/*
 * Builds one GTK window per call, shaped by its WindowConfig, with a web view that uses the
 * process's single web context, the bridge's content manager and the navigation policy, and then
 * loads the configured page. Each window's WindowState is owned by the application's list and is
 * passed as data to the view's key, load and dialog handlers. create_window counts open windows
 * and the destroy handler counts them down, quitting the GTK loop at zero. The page's alerts and
 * confirms, and errors meant for the user through tell_user, appear as the program's own modal
 * dialogs; under automation they are left to WebKit's alert instead.
 */
#include "shell/window.h"

#include <nlohmann/json.hpp>
#include <string>

#include "shell/automation.h"
#include "shell/policy.h"
#include "shell/scripts.h"

namespace corvantis::shell {

namespace {

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // A new document in the window: whatever the page before it knew is gone.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<WindowState*>(data)->app->page_loaded();
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  auto* window = static_cast<WindowState*>(data);
  // Without the setting or without Ctrl held, FALSE lets the key go on to the page.
  if (!window->config.zoom_hotkeys_enabled || !(event->state & GDK_CONTROL_MASK)) return FALSE;
  const double zoom = webkit_web_view_get_zoom_level(window->view);
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      // Each step multiplies: 1.0 becomes 1.1, then 1.21; a minus divides by the same factor, so
      // plus then minus returns to about 1.0.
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
  // Pairs with the increment in create_window; when the last window is gone the loop quits and run
  // ends the process.
  if (--app->open_windows == 0) gtk_main_quit();
}

// The program's dialog over `w`: its title, the message as given, "Aceptar" (and "Cancelar"),
// modal to the window. Shown by the caller, who connects "response".
GtkWidget* program_dialog(WindowState& w, GtkMessageType type, const char* text, bool confirm) {
  GtkWidget* box = gtk_message_dialog_new(
      w.window, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      type, GTK_BUTTONS_NONE, "%s", text);
  gtk_window_set_title(GTK_WINDOW(box), w.config.title.c_str());
  if (confirm) gtk_dialog_add_button(GTK_DIALOG(box), "Cancelar", GTK_RESPONSE_CANCEL);
  gtk_dialog_add_button(GTK_DIALOG(box), "Aceptar", GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  return box;
}

void on_dialog_response(GtkDialog* box, gint response, gpointer data) {
  auto* dialog = static_cast<WebKitScriptDialog*>(data);
  if (webkit_script_dialog_get_dialog_type(dialog) == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    // Only OK confirms; Cancel or closing the dialog any other way answers false.
    webkit_script_dialog_confirm_set_confirmed(dialog, response == GTK_RESPONSE_OK);
  }
  // Closing hands the answer to the page, and the unref releases the reference taken in
  // on_script_dialog.
  webkit_script_dialog_close(dialog);
  webkit_script_dialog_unref(dialog);
  gtk_widget_destroy(GTK_WIDGET(box));
}

// The page's alert and confirm as the program's own dialogs. Under a WebDriver they stay
// WebKit's, whose alert endpoints answer them.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* w = static_cast<WindowState*>(data);
  const auto type = webkit_script_dialog_get_dialog_type(dialog);
  const bool confirm = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;
  // FALSE leaves the other kinds, such as prompt, to WebKit's default handling.
  if (w->app->automation || !(confirm || type == WEBKIT_SCRIPT_DIALOG_ALERT)) return FALSE;
  GtkWidget* box = program_dialog(*w, confirm ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                                  webkit_script_dialog_get_message(dialog), confirm);
  // The dialog is shown without blocking, so the script dialog has to outlive this handler until
  // the user answers.
  webkit_script_dialog_ref(dialog);
  g_signal_connect(box, "response", G_CALLBACK(on_dialog_response), dialog);
  gtk_widget_show(box);
  return TRUE;
}

}  // namespace

void create_window(Application::Impl& app, const WindowConfig& config) {
  auto state = std::make_unique<WindowState>();
  state->app = &app;
  state->config = config;
  // The raw pointer stays valid after the move into app.windows, because the list holds it behind
  // a unique_ptr and never removes it; every handler below gets it as data.
  WindowState* w = state.get();
  app.windows.push_back(std::move(state));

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
  // A position is applied only when both coordinates are set.
  if (config.x && config.y)
    gtk_window_move(w->window, static_cast<int>(*config.x), static_cast<int>(*config.y));
  if (config.maximized) gtk_window_maximize(w->window);
  if (config.fullscreen) gtk_window_fullscreen(w->window);

  const Icon& icon = app.context.default_window_icon;
  // The buffer has to fit exactly: a 32 by 32 icon needs 32 * 32 * 4 = 4096 bytes. The pixbuf
  // borrows those bytes without copying and has no free function, so they stay with the
  // application's context.
  if (icon.width > 0 &&
      icon.rgba.size() == static_cast<std::size_t>(icon.width * icon.height * 4)) {
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_data(icon.rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width,
                                 icon.height, icon.width * 4, nullptr, nullptr);
    gtk_window_set_icon(w->window, pixbuf);
    g_object_unref(pixbuf);
  }

  WebKitUserContentManager* content = bridge_content_manager(*w);

  WebKitSettings* settings = webkit_settings_new();
  // No inspector, whatever the environment says.
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  webkit_settings_set_enable_javascript(settings, config.javascript_enabled);
  if (config.user_agent) webkit_settings_set_user_agent(settings, config.user_agent->c_str());
  if (app.software_drawing) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  w->view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", app.ensure_web_context(), "user-content-manager",
      content, "settings", settings, "is-controlled-by-automation", app.automation, nullptr));
  // The view holds its own references by now, so the ones made here are dropped.
  g_object_unref(content);
  g_object_unref(settings);
  apply_navigation_policy(w->view);
  g_signal_connect(w->view, "key-press-event", G_CALLBACK(on_key_press), w);
  g_signal_connect(w->view, "load-changed", G_CALLBACK(on_load_changed), w);
  g_signal_connect(w->view, "script-dialog", G_CALLBACK(on_script_dialog), w);
  if (app.automation) follow_automation(*w);
  gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));
  g_signal_connect(w->window, "destroy", G_CALLBACK(on_window_destroy), &app);
  // Counted once the destroy handler is connected, so every counted window also counts itself
  // down.
  ++app.open_windows;

  std::string url = config.url;
  // An address without a scheme is a path on the application's origin: "/about.html" and
  // "about.html" both become the origin followed by "/about.html".
  if (url.find("://") == std::string::npos) {
    url = std::string(kAppOrigin) + "/" + (url.starts_with('/') ? url.substr(1) : url);
  }
  webkit_web_view_load_uri(w->view, url.c_str());
  if (config.visible) {
    gtk_widget_show_all(GTK_WIDGET(w->window));
    if (config.focus) gtk_window_present(w->window);
  }
  // Focus goes to the view so that on_key_press sees the zoom keys.
  gtk_widget_grab_focus(GTK_WIDGET(w->view));
}

void tell_user(WindowState& window, const std::string& text) {
  // Under a WebDriver the text goes to WebKit's alert, which the driver's alert endpoints can read
  // and dismiss.
  if (window.app->automation) {
    // In a script world of the shell's own, where no script of the page can stand in for alert.
    const std::string script =
        "alert(" +
        nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ")";
    webkit_web_view_evaluate_javascript(window.view, script.c_str(), -1, "corvantis-shell", nullptr,
                                        nullptr, nullptr, nullptr);
    return;
  }
  GtkWidget* box = program_dialog(window, GTK_MESSAGE_ERROR, text.c_str(), false);
  // The error dialog destroys itself on any response.
  g_signal_connect_swapped(box, "response", G_CALLBACK(gtk_widget_destroy), box);
  gtk_widget_show(box);
}

}  // namespace corvantis::shell
