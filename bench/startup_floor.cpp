// The start-up floor: a bare GTK 3 window with one WebKitGTK web view on a custom scheme whose
// page makes one script-message round trip and one local-storage write. bench/startup.sh starts it
// beside the program; it prints the same "ready" line as the program's start-up probe and ends.
//
// usage: corvantis-startup-floor [--drawn-alike] DATA_DIR
//   --drawn-alike  draw as the program draws on this machine (it paints without GPU compositing
//                  where there is no GPU render node, platform::settle_direct_painting); without
//                  it the web view keeps WebKit's default drawing

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/drawing.h"
#include "startup_report.h"

namespace {

constexpr const char* kPage = R"HTML(<!doctype html>
<html><head><meta charset="UTF-8"><title>Suelo</title></head>
<body><p id="estado">…</p><script>
const channel = window.webkit.messageHandlers.floor;
channel.postMessage('ping').then((answer) => {
  localStorage.setItem('suelo', answer);
  document.getElementById('estado').textContent = answer;
  return channel.postMessage('done');
});
</script></body></html>)HTML";

void serve(WebKitURISchemeRequest* request, gpointer) {
  GInputStream* stream = g_memory_input_stream_new_from_data(kPage, -1, nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, -1);
  webkit_uri_scheme_response_set_content_type(response, "text/html");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer) {
  gchar* text = jsc_value_to_string(value);
  if (g_strcmp0(text, "done") == 0) corvantis::bench::report_ready_then_exit();
  g_free(text);
  JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), "pong");
  webkit_script_message_reply_return_value(reply, answer);
  g_object_unref(answer);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const bool drawn_alike = argc == 3 && std::string_view(argv[1]) == "--drawn-alike";
  if (argc != 2 && !drawn_alike) {
    std::fprintf(stderr, "usage: corvantis-startup-floor [--drawn-alike] DATA_DIR\n");
    return 2;
  }
  // Settled before GTK and the web process start, as the program does.
  const bool direct = drawn_alike && corvantis::platform::settle_direct_painting();
  gtk_init(nullptr, nullptr);
  const std::string data = argv[argc - 1];
  const std::string cache = data + "/cache";
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  webkit_web_context_register_uri_scheme(context, "floor", serve, nullptr, nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(context), "floor");

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "floor", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::floor", G_CALLBACK(on_message),
                   nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Suelo");
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  WebKitSettings* settings = webkit_settings_new();
  if (direct) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  GtkWidget* view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                              content, "settings", settings, nullptr));
  g_object_unref(content);
  g_object_unref(settings);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floor://app/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
