#include "shell/scripts.h"

#include <string>

#include "shell/bridge_script.h"

namespace corvantis::shell {

namespace {

// The bridge's channel lives in a script world of its own, which only the bridge's world script
// runs in, and only in the top frame of the program's own pages: a frame, or a page of any other
// origin, cannot post to it. The page's own world, which every frame shares, gets a channel that
// refuses every message, so that a frame trying it learns no more than the ACL text.
constexpr const char* kBridgeWorld = "corvantis-bridge";
constexpr const char* kBridgeChannel = "bridge";
constexpr const char* kRefusingChannel = "corvantis";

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
  auto parsed = parse_page_message(message_text(value));
  const auto* error = std::get_if<std::string>(&parsed);
  reply_text(value, reply,
             "E" + (error ? *error : command_not_allowed_text(std::get<PageCommand>(parsed).name)));
  return TRUE;
}

}  // namespace

WebKitUserContentManager* bridge_content_manager(WindowState& window) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  const std::string signal = "script-message-with-reply-received::";
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeChannel,
                                                                         kBridgeWorld);
  g_signal_connect(content, (signal + kBridgeChannel).c_str(), G_CALLBACK(on_script_message),
                   &window);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kRefusingChannel,
                                                                         nullptr);
  g_signal_connect(content, (signal + kRefusingChannel).c_str(), G_CALLBACK(on_refused_message),
                   nullptr);
  // The page alone: the origin's root and "/index.html". The scripts check again, and the
  // application answers no other document (sender_of).
  const std::string root = std::string(kAppOrigin) + "/";
  const std::string index = std::string(kAppOrigin) + "/index.html";
  const char* allow_list[] = {root.c_str(), index.c_str(), nullptr};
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

  return content;
}

}  // namespace corvantis::shell
