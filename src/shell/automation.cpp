#include "shell/automation.h"

#include <unistd.h>

namespace corvantis::shell {

namespace {

// A WebDriver session drives the window that is already there instead of opening another.
WebKitWebView* on_automation_create_view(WebKitAutomationSession*, gpointer data) {
  auto* app = static_cast<Application::Impl*>(data);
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
  // The program lives as long as its session: once WebKit drops it, nothing drives the window.
  g_object_weak_ref(
      G_OBJECT(session), [](gpointer, GObject*) { gtk_main_quit(); }, nullptr);
}

// The driver closed the window's browsing context (at the end of its session, say).
gboolean on_view_close(WebKitWebView*, gpointer data) {
  gtk_widget_destroy(GTK_WIDGET(static_cast<WindowState*>(data)->window));
  return TRUE;
}

// A driver that went away without ending its session leaves the program to another parent.
gboolean on_parent_check(gpointer data) {
  if (getppid() == static_cast<pid_t>(GPOINTER_TO_INT(data))) return G_SOURCE_CONTINUE;
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

void allow_automation(WebKitWebContext* context, Application::Impl& app) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), &app);
  g_timeout_add_seconds(1, on_parent_check, GINT_TO_POINTER(static_cast<int>(getppid())));
}

void follow_automation(WindowState& window) {
  g_signal_connect(window.view, "close", G_CALLBACK(on_view_close), &window);
}

}  // namespace corvantis::shell
