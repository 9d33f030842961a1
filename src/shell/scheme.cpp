/*
 * Serves the embedded page files to the web views under the application's own scheme.
 * register_app_scheme hands serve_request to the web context, with the application's Impl as its
 * data, and marks the scheme secure and CORS-enabled. Each request's address is parsed, its path
 * is looked up in the context's assets, and the request gets either the file with a type taken
 * from its path or an empty 404, both carrying the configured Content-Security-Policy when there
 * is one.
 */
#include "shell/scheme.h"

#include <optional>
#include <string>
#include <vector>

namespace corvantis::shell {

namespace {

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<Application::Impl*>(data);
  GError* error = nullptr;
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, &error);
  std::optional<std::vector<std::uint8_t>> body;
  std::string path;
  if (uri != nullptr) {
    const char* host = g_uri_get_host(uri);
    path = g_uri_get_path(uri);
    // An empty path or the root resolves to the index file, so the origin's own address serves the
    // page.
    if (path.empty() || path == "/") path = "/index.html";
    // Only host "app" is looked up; any other host, or an address that does not parse, leaves no
    // body and so ends in the 404 below.
    if (host != nullptr && std::string_view(host) == "app") body = app->context.assets.get(path);
    g_uri_unref(uri);
  } else {
    g_error_free(error);
  }

  // The bytes are moved to the heap so the GBytes can point at them in place; its free function
  // deletes the vector once the last reference to those bytes is released.
  auto* bytes_owner =
      new std::vector<std::uint8_t>(body ? std::move(*body) : std::vector<std::uint8_t>{});
  GBytes* bytes = g_bytes_new_with_free_func(
      bytes_owner->data(), bytes_owner->size(),
      [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, bytes_owner);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  if (body) {
    // Taken from the resolved path, so a request for the root gets the type of "/index.html".
    const std::string type(content_type_for(path));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
  } else {
    webkit_uri_scheme_response_set_status(response, 404, "Not Found");
    webkit_uri_scheme_response_set_content_type(response, "text/plain");
  }
  // Every response, errors included: a document the view shows in place of the page runs no
  // inline script or eval either.
  if (const auto& policy = app->context.config.security.csp) {
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Security-Policy", policy->c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  // Only this function's own references are dropped here.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, Application::Impl& app) {
  const std::string scheme(kAppScheme);
  // No destroy notify is given, so `app` has to stay alive for as long as the context can still
  // serve requests.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace corvantis::shell
