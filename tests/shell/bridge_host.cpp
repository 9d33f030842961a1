// Test program on the real shell: serves the bridge test page, answers its commands, and checks
// the outcomes the page reports. Exit status 0 when every check passed.
//
// usage: bridge_host first|confirms|second|policy|logout|reload|elsewhere

#include <glib.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app_context.h"
#include "app/application.h"
#include "shell/shell.h"
// Last: Xlib defines macros (Status) that clash with names of the headers above.
#include <gdk/gdkx.h>

namespace corvantis::shell {
const AssetTable& bridge_test_asset_table();
}

namespace {

using corvantis::shell::CommandReply;
using nlohmann::json;

struct HookMark {
  std::string text;
};

std::string phase;
json dialogs = json::array();
int failures = 0;
int page_loads = 0;

void expect(const json& results, const char* key, const json& expected) {
  const json actual = results.contains(key) ? results[key] : json();
  if (actual != expected) {
    ++failures;
    std::cout << "FAIL " << key << ": got " << actual.dump() << ", expected " << expected.dump()
              << "\n";
  } else {
    std::cout << "ok   " << key << "\n";
  }
}

void check(const json& r) {
  if (phase == "first") {
    expect(r, "echo",
           {{"resolved", {{"texto", "Ñandú \"x\""}, {"n", 5}, {"lista", {1, nullptr}}}}});
    expect(r, "noArgs", {{"resolved", json::object()}});
    expect(r, "bytes", {{"resolved", {1, 2, 255}}});
    expect(r, "fail", {{"rejected", "falló: \"x\" ñ"}, {"type", "string"}});
    expect(r, "unknown", {{"rejected", "Command no_existe not found"}, {"type", "string"}});
    expect(r, "acl",
           {{"rejected", "Command plugin:app|app_hide not allowed by ACL"}, {"type", "string"}});
    expect(r, "aclUnknown",
           {{"rejected", "Command plugin:fs|read_file not allowed by ACL"}, {"type", "string"}});
    expect(r, "title", {{"resolved", "Corvantis"}});
    expect(r, "version", {{"resolved", "0.1.0"}});
    expect(r, "name", {{"resolved", "Corvantis"}});
    expect(r, "state", {{"resolved", "registrado por el gancho"}});
    expect(r, "bridgeKeys", {"invoke"});
    expect(r, "alert", true);
    expect(r, "confirm", true);
    // What the user saw: the program's own dialogs, modal to its window.
    const json alert = {{"title", "Corvantis"}, {"text", "Aviso: ñ <b>\"x\"</b>"},
                        {"ok", "Aceptar"},      {"cancel", nullptr},
                        {"modal", true},        {"over", "Corvantis"}};
    json confirm = alert;
    confirm["text"] = "¿Continuar?";
    confirm["cancel"] = "Cancelar";
    expect({{"dialogs", dialogs}}, "dialogs", {alert, confirm});
    const std::string malformed = "Emalformed command message";
    expect(r, "raw", {malformed, malformed, malformed});
    expect(r, "afterRaw", {{"resolved", {{"sigue", true}}}});
    const std::string refused = "ECommand echo not allowed by ACL";
    expect(r, "direct", refused);
    expect(r, "bridgeChannel", "undefined");
    for (const char* frame : {"srcdoc", "blob"}) {
      expect(r["frames"], frame,
             {{"name", frame},
              {"bridge", "undefined"},
              {"bridgeChannel", "undefined"},
              {"answer", refused}});
    }
  } else if (phase == "confirms") {
    // Only Return and "Aceptar" confirm; Escape, the close button and "Cancelar" decline.
    expect(r, "confirms", {true, false, false, false, true});
  } else if (phase == "second") {
    expect(r, "stored", "42");
  } else if (phase == "policy") {
    expect(r, "bridge", {{"resolved", {{"bajo", "política"}}}});
    expect(r, "ownStyle", "rgb(1, 2, 3)");
    expect(r, "ownImage", "load");
    expect(r, "inlineRan", false);
    expect(r, "frames", json::object());
    expect(r, "refused",
           {{"script", true},
            {"image", true},
            {"fetch", true},
            {"frame", "no document"},
            {"blobFrame", true},
            {"inline", true}});
  } else if (phase == "logout") {
    const json denied = {{"rejected", "Acceso denegado"}, {"type", "string"}};
    expect(r, "loggedIn", {{"resolved", json::array()}});
    expect(r, "end", {{"resolved", nullptr}});
    expect(r, "assets", denied);
    expect(r, "emptyAccount", denied);
    expect(r, "open", {{"resolved", json::array()}});
  } else if (phase == "elsewhere") {
    const std::string refused = "ECommand echo not allowed by ACL";
    expect(r, "otra",
           {{"bridge", "undefined"},
            {"call", "no answer"},
            {"direct", refused},
            {"sessionEnd", "ECommand plugin:session|end not allowed by ACL"},
            {"evalRan", false}});
    expect(r, "policy",
           {{"/index.html", {200, true}},
            {"/otra.html", {200, true}},
            {"/assets/otra.js", {200, true}},
            {"/nada", {404, true}}});
  } else {
    expect(r, "before", {{"resolved", json::array()}});
    const json denied = {{"rejected", "Acceso denegado"}, {"type", "string"}};
    expect(r, "assets", denied);
    expect(r, "create", denied);
  }
}

// The page is shown once: a download is no page load. (The reload phase keeps the program's
// own page-load hook.)
void check_page_loads() {
  if (phase == "reload" || phase == "logout" || phase == "elsewhere") return;
  const int expected = 1;
  if (page_loads != expected) {
    ++failures;
    std::cout << "FAIL page loads: got " << page_loads << ", expected " << expected << "\n";
  } else {
    std::cout << "ok   page loads\n";
  }
}

// The file the page of this phase downloads, if any (the folder already holds a "prueba.txt").
std::string expected_download() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (folder == nullptr) return {};
  if (phase == "first") return std::string(folder) + "/prueba (1).txt";
  if (phase == "policy") return std::string(folder) + "/politica.txt";
  return {};
}

// Ends the host once the phase's download is on disk, or once a quiet machine's 30 s, scaled as
// the tests' deadlines are (CORVANTIS_TEST_SLOWDOWN), have passed without it.
gboolean end_once_downloaded(gpointer) {
  static const gint64 give_up = [] {
    const char* factor = std::getenv("CORVANTIS_TEST_SLOWDOWN");
    const double scale = factor != nullptr && std::atof(factor) > 0 ? std::atof(factor) : 4;
    return g_get_monotonic_time() + static_cast<gint64>(30 * scale * G_USEC_PER_SEC);
  }();
  const std::string file = expected_download();
  GStatBuf st;
  const bool written = file.empty() || (g_stat(file.c_str(), &st) == 0 && st.st_size > 0);
  if (!written && g_get_monotonic_time() < give_up) return G_SOURCE_CONTINUE;
  check_page_loads();
  std::cout << (failures == 0 ? "PASS" : "FAILED") << std::endl;
  std::_Exit(failures == 0 ? 0 : 1);
}

std::optional<CommandReply> dispatch(const corvantis::shell::StateRegistry& registry,
                                     const corvantis::shell::PageCommand& command) {
  const auto& name = command.name;
  if (name == "phase") return CommandReply::resolve(json(phase).dump());
  if (name == "fail") return CommandReply::reject("falló: \"x\" ñ");
  if (name == "echo") {
    if (const auto* raw = std::get_if<corvantis::shell::RawBytes>(&command.payload)) {
      return CommandReply::resolve(json(raw->bytes).dump());
    }
    return CommandReply::resolve(std::get<json>(command.payload).dump());
  }
  if (name == "state") {
    const auto* mark = registry.get<HookMark>();
    if (mark == nullptr) return CommandReply::reject("the setup hook had not run");
    return CommandReply::resolve(json(mark->text).dump());
  }
  if (name == "report") {
    check(std::get<json>(command.payload));
    // The page's download of this phase is written before the end (the script reads it).
    g_timeout_add(50, end_once_downloaded, nullptr);
    return CommandReply::resolve("null");
  }
  // The reload phase runs the program's own commands on a database of its own.
  if (phase == "reload" || phase == "logout")
    return corvantis::commands::dispatch_command(registry, command);
  return std::nullopt;
}

}  // namespace

json label_of(GtkDialog* dialog, int response) {
  GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, response);
  return button != nullptr ? json(gtk_button_get_label(GTK_BUTTON(button))) : json();
}

// Writes the shown dialog's X window and where its buttons are (their centres, in that window) to
// the file BRIDGE_DIALOG_BUTTONS names, for the test to click them as a user would.
void note_buttons(GtkWidget* dialog) {
  const char* file = std::getenv("BRIDGE_DIALOG_BUTTONS");
  GdkWindow* window = gtk_widget_get_window(dialog);
  if (file == nullptr || window == nullptr || !gtk_widget_get_mapped(dialog)) return;
  std::string lines = std::to_string(gdk_x11_window_get_xid(window)) + "\n";
  for (int response : {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL}) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    if (button == nullptr) continue;
    GtkAllocation a;
    gtk_widget_get_allocation(button, &a);
    if (a.width <= 1) return;  // not laid out yet
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(button, dialog, a.width / 2, a.height / 2, &x, &y);
    lines += std::string(gtk_button_get_label(GTK_BUTTON(button))) + " " + std::to_string(x) + " " +
             std::to_string(y) + "\n";
  }
  g_file_set_contents(file, lines.c_str(), -1, nullptr);
}

// Notes each message dialog once, as it is shown: its title, text, buttons and parent.
gboolean note_dialogs(gpointer) {
  static std::vector<GtkWidget*> seen;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* at = toplevels; at != nullptr; at = at->next) {
    auto* widget = GTK_WIDGET(at->data);
    if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_visible(widget)) continue;
    note_buttons(widget);
    if (std::find(seen.begin(), seen.end(), widget) != seen.end()) continue;
    seen.push_back(widget);
    gchar* text = nullptr;
    g_object_get(widget, "text", &text, nullptr);
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(widget));
    const char* title = gtk_window_get_title(GTK_WINDOW(widget));
    dialogs.push_back({{"title", title ? title : ""},
                       {"text", text ? text : ""},
                       {"ok", label_of(GTK_DIALOG(widget), GTK_RESPONSE_OK)},
                       {"cancel", label_of(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL)},
                       {"modal", static_cast<bool>(gtk_window_get_modal(GTK_WINDOW(widget)))},
                       {"over", parent ? gtk_window_get_title(parent) : ""}});
    g_free(text);
  }
  g_list_free(toplevels);
  return G_SOURCE_CONTINUE;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bridge_host first|confirms|second|policy|logout|reload|elsewhere\n";
    return 2;
  }
  phase = argv[1];

  corvantis::shell::AppContext context{
      {},
      {},
      {},
      *corvantis::app::build_access_control(),
      corvantis::shell::AssetSource(corvantis::shell::bridge_test_asset_table()),
      std::nullopt};
  context.config.product_name = "Corvantis";
  context.config.identifier = "com.brellik.bridgetest";
  corvantis::shell::WindowConfig window;
  window.title = "Corvantis";
  context.config.windows.push_back(window);
  context.package.name = "Corvantis";
  context.package.version = *corvantis::shell::parse_semver("0.1.0");

  if (phase == "policy" || phase == "elsewhere") {
    context.config.security.csp =
        corvantis::shell::content_security_policy(context.assets.csp_hashes("/index.html"));
  }

  // The reload and logout phases take the program's own builder (setup hook, session ends).
  const bool program = phase == "reload" || phase == "logout";
  auto builder = program ? corvantis::app::application_builder()
                         : corvantis::shell::Builder::default_builder();
  if (!program) {
    builder.setup([](corvantis::shell::AppHandle& app) {
      app.state().manage(HookMark{"registrado por el gancho"});
    });
  }
  builder.invoke_handler(dispatch);
  if (!program) builder.on_page_load([](corvantis::shell::StateRegistry&) { ++page_loads; });
  auto built = builder.build(std::move(context));
  if (auto* error = std::get_if<corvantis::shell::ShellError>(&built)) {
    std::cerr << error->message << "\n";
    return 1;
  }
  if (phase == "first" || phase == "confirms") g_timeout_add(50, note_dialogs, nullptr);
  std::get<std::unique_ptr<corvantis::shell::Application>>(built)->run();
}
