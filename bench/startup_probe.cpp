// Start-up probe: the program's own start-up (setup hook, dispatcher, context built on an 8 MiB
// thread and joined, the shell, the real embedded page and database) with two additions that only
// this build has: the start page also runs a small script that, once the page has loaded, sends one
// real command (`obtener_controles_por_tipo`) through the bridge and writes local storage; and the
// dispatcher answers one extra name, which prints the "ready" line and ends the process. The page
// sends no command by itself before someone logs in, so this is how the first answered command is
// made observable without giving the program an option or an environment variable.

#include <brotli/encode.h>
#include <pthread.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_context.h"
#include "app/application.h"
#include "app/setup.h"
#include "commands/dispatch.h"
#include "shell/shell.h"
#include "startup_report.h"

namespace {

using namespace corvantis;

constexpr const char* kReadyCommand = "startup_probe_ready";
constexpr const char* kProbeScript = R"JS(<script>
addEventListener('load', () => {
  const bridge = window.__CORVANTIS__;
  bridge.invoke('obtener_controles_por_tipo', { threatType: 'Técnica' }).then((controls) => {
    localStorage.setItem('startupProbe', String(controls.length));
    return bridge.invoke('startup_probe_ready', {});
  });
});
</script>
)JS";

// What the policy hashes: the text between the script's tags.
std::string_view probe_script_body() {
  std::string_view script = kProbeScript;
  script.remove_prefix(script.find('>') + 1);
  return script.substr(0, script.rfind("</script>"));
}

// The real table with the start page replaced by the same page plus the probe script.
const shell::AssetTable& probe_table() {
  static std::vector<unsigned char> index;
  static std::vector<shell::EmbeddedFile> files;
  static shell::AssetTable table;
  const auto& real = shell::embedded_asset_table();
  const auto page = shell::AssetSource(real).get("/index.html");
  std::string html = page ? std::string(page->begin(), page->end()) : std::string();
  const auto body_end = html.rfind("</body>");
  html.insert(body_end == std::string::npos ? html.size() : body_end, kProbeScript);
  index.resize(BrotliEncoderMaxCompressedSize(html.size()) + 16);
  std::size_t size = index.size();
  BrotliEncoderCompress(1, 22, BROTLI_MODE_TEXT, html.size(),
                        reinterpret_cast<const std::uint8_t*>(html.data()), &size, index.data());
  index.resize(size);
  for (const auto& file : real.files) {
    files.push_back(file.path == "/index.html" ? shell::EmbeddedFile{file.path, index} : file);
  }
  table = shell::AssetTable{files, real.page_hashes};
  return table;
}

std::optional<shell::CommandReply> dispatch(const shell::StateRegistry& registry,
                                            const shell::PageCommand& command) {
  if (command.name == kReadyCommand) bench::report_ready_and_exit();
  return commands::dispatch_command(registry, command);
}

void* context_thread_body(void* out) {
  pthread_setname_np(pthread_self(), "context-builder");
  *static_cast<std::optional<shell::AppContext>*>(out) = app::run_context_builder();
  return nullptr;
}

}  // namespace

int main() {
  // The program's own builder, with the dispatcher that also answers the ready name.
  auto builder = app::application_builder();
  builder.invoke_handler(dispatch);

  std::optional<shell::AppContext> context;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 8 * 1024 * 1024);
  pthread_t thread;
  if (pthread_create(&thread, &attr, context_thread_body, &context) != 0) return 101;
  pthread_attr_destroy(&attr);
  pthread_join(thread, nullptr);
  if (!context) return 101;
  context->assets = shell::AssetSource(probe_table());
  // The page's policy lets the added script run, by its hash, beside the bundle's stored one.
  auto hashes = context->assets.csp_hashes("/index.html");
  hashes.push_back(shell::script_hash(probe_script_body()));
  context->config.security.csp = shell::content_security_policy(hashes);

  auto built = builder.build(std::move(*context));
  if (auto* error = std::get_if<shell::ShellError>(&built)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return 101;
  }
  std::get<std::unique_ptr<shell::Application>>(built)->run();
}
