/*
 * Maps each built-in command name to a handler and runs the one asked for. The table is built once
 * on first use as a function-local static. Each handler gets the application state, the calling
 * window and the parsed arguments, and answers through reply_json. The access check is the
 * caller's, made before run_builtin; here an unknown name only yields the not-found rejection.
 */
#include "shell/builtins.h"

#include <functional>
#include <map>

namespace corvantis::shell {

namespace {

using nlohmann::json;

// Texts that are not UTF-8 (a window title set by the system, say) must not end the process.
CommandReply reply_json(const json& value) {
  // Compact output with no indentation; error_handler_t::replace puts U+FFFD in place of invalid
  // UTF-8 bytes instead of throwing a type_error.
  return CommandReply::resolve(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The shell's built-in commands. Whether a page may call one is the grant's decision.
using Builtin = std::function<CommandReply(Application::Impl&, WindowState&, const json&)>;

// Lookups are by exact name in a std::map.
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
         // Acts on every window of the application; the calling window gets no special treatment.
         for (auto& w : app.windows) gtk_widget_hide(GTK_WIDGET(w->window));
         return reply_json(nullptr);
       }},
      {"plugin:app|app_show",
       [](auto& app, auto&, auto&) {
         for (auto& w : app.windows) gtk_widget_show(GTK_WIDGET(w->window));
         return reply_json(nullptr);
       }},
      // Logs the back end out without a login: what a fresh load of the page does.
      {"plugin:session|end",
       [](auto& app, auto&, auto&) {
         // Without a hook the command still resolves with null, so the page cannot tell whether
         // anything ran.
         if (app.session_end_hook) app.session_end_hook(*app.registry);
         return reply_json(nullptr);
       }},
      {"plugin:window|title",
       [](auto&, auto& w, auto&) {
         const char* title = gtk_window_get_title(w.window);
         // gtk_window_get_title gives null for a window with no title; that becomes an empty
         // string.
         return reply_json(title ? title : "");
       }},
      {"plugin:window|set_title",
       [](auto&, auto& w, const json& args) {
         // The arguments must be an object holding a string "value"; anything else, including the
         // empty object the caller substitutes for missing arguments, is rejected before the title
         // changes.
         if (!args.is_object() || !args.contains("value") || !args["value"].is_string()) {
           return CommandReply::reject("invalid args `value` for command `set_title`");
         }
         gtk_window_set_title(w.window, args["value"].template get<std::string>().c_str());
         return reply_json(nullptr);
       }},
      {"plugin:window|inner_size",
       [](auto&, auto& w, auto&) {
         // The allocation is in logical pixels and is multiplied by the scale factor, so an
         // 800x600 view at scale 2 reports 1600x1200.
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
         // The gboolean results are cast to bool so that the JSON holds true or false rather than
         // 1 or 0.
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
         // gtk_window_close asks the window to close as a user would, so a delete-event handler
         // may still keep it open; null is replied either way.
         gtk_window_close(w.window);
         return reply_json(nullptr);
       }},
  };
  return table;
}

}  // namespace

CommandReply run_builtin(Application::Impl& app, WindowState& window, const std::string& name,
                         const json& args) {
  const auto& table = builtins();
  const auto found = table.find(name);
  // A miss gives a rejection with the same not-found text a page gets for an unknown command.
  if (found == table.end()) return CommandReply::reject(command_not_found_text(name));
  return found->second(app, window, args);
}

}  // namespace corvantis::shell
