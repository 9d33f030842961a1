// Start-up probe: the program's own start-up (setup hook, dispatcher, context built on an 8 MiB
// thread and joined, the shell, the real embedded page and database) with two additions that only
// this build has: the start page also runs a small script that, once the page has loaded, sends one
// real command (`obtener_controles_por_tipo`) through the bridge and writes local storage; and the
// dispatcher answers one extra name, which prints the "ready" line and ends the process. The page
// sends no command by itself before someone logs in, so this is how the first answered command is
// made observable without giving the program an option or an environment variable.
//
// usage: corvantis-startup-probe [--trace] [PAGE_DIR]
//   --trace   the page also records when its document, script and first frame arrive (and any
//             marks the page build left in `__cvMarks`, see web/vite.config.js); the probe prints
//             them as one line "trace {JSON}" before the "ready" line
//   PAGE_DIR  a page build folder served in place of the embedded files, with the policy hashes
//             of its scripts (so an instrumented build can be traced without a rebuild)

#include <brotli/encode.h>
#include <pthread.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// Trace mode: the same probe, once the page's first frame after its first commit has been
// drawn; it sends the page's timings with the ready command.
constexpr const char* kTraceScript = R"JS(<script>
(() => {
  const trace = { marks: globalThis.__cvMarks || (globalThis.__cvMarks = []), ticks: [], frames: [] };
  // A timer every few milliseconds and every animation frame until the first frame after the
  // first commit: long gaps between ticks are the script thread at work.
  const tick = () => { trace.ticks.push(performance.now()); if (!trace.afterFrame) setTimeout(tick, 2); };
  const frame = () => { trace.frames.push(performance.now()); if (!trace.afterFrame) requestAnimationFrame(frame); };
  tick();
  requestAnimationFrame(frame);
  const painted = new Promise((resolve) => {
    new MutationObserver((_, observer) => {
      observer.disconnect();
      trace.commit = performance.now();
      // The first style and layout of the committed page, forced here to time them apart.
      getComputedStyle(document.body).color;
      trace.styled = performance.now();
      void document.body.offsetHeight;
      trace.laidOut = performance.now();
      requestAnimationFrame(() => {
        trace.frame = performance.now();
        setTimeout(() => { trace.afterFrame = performance.now(); resolve(); }, 0);
      });
    }).observe(document.getElementById('root'), { childList: true });
  });
  addEventListener('load', () => {
    trace.load = performance.now();
    const bridge = window.__CORVANTIS__;
    bridge.invoke('obtener_controles_por_tipo', { threatType: 'Técnica' }).then(async (controls) => {
      trace.answered = performance.now();
      localStorage.setItem('startupProbe', String(controls.length));
      trace.stored = performance.now();
      await painted;
      const pick = (e, keys) => Object.fromEntries(keys.map((k) => [k, e[k]]));
      const nav = performance.getEntriesByType('navigation')[0];
      trace.timeOrigin = performance.timeOrigin;
      trace.navigation = nav && pick(nav, ['responseStart', 'responseEnd', 'domInteractive',
        'domContentLoadedEventStart', 'domContentLoadedEventEnd', 'loadEventStart']);
      trace.resources = performance.getEntriesByType('resource').map((e) =>
        ({ name: new URL(e.name).pathname, ...pick(e, ['startTime', 'responseStart', 'responseEnd']) }));
      trace.paint = performance.getEntriesByType('paint').map((e) => [e.name, e.startTime]);
      return bridge.invoke('startup_probe_ready', { trace });
    });
  });
})();
</script>
)JS";

bool g_trace = false;
long long g_main_ns = 0;

long long now_ns() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

const char* page_script() { return g_trace ? kTraceScript : kProbeScript; }

// What the policy hashes: the text between the script's tags.
std::string_view page_script_body() {
  std::string_view script = page_script();
  script.remove_prefix(script.find('>') + 1);
  return script.substr(0, script.rfind("</script>"));
}

std::span<const unsigned char> keep_compressed(std::string_view bytes) {
  static std::vector<std::unique_ptr<std::vector<unsigned char>>> kept;
  auto out = std::make_unique<std::vector<unsigned char>>(
      BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  std::size_t size = out->size();
  BrotliEncoderCompress(1, 22, BROTLI_MODE_GENERIC, bytes.size(),
                        reinterpret_cast<const std::uint8_t*>(bytes.data()), &size, out->data());
  out->resize(size);
  kept.push_back(std::move(out));
  return *kept.back();
}

// A page build folder as a table: every file under its request path, the scripts' hashes.
shell::AssetTable folder_table(const std::filesystem::path& dir) {
  static std::vector<std::string> paths, hashes;
  static std::vector<shell::EmbeddedFile> files;
  static std::vector<std::string_view> hash_views;
  std::vector<std::pair<std::string, std::string>> read;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read.emplace_back("/" + entry.path().lexically_relative(dir).generic_string(), bytes);
  }
  paths.reserve(read.size());
  for (const auto& [path, bytes] : read) {
    paths.push_back(path);
    files.push_back({paths.back(), keep_compressed(bytes)});
    if (path.ends_with(".js")) hashes.push_back(shell::script_hash(bytes));
  }
  for (const auto& hash : hashes) hash_views.push_back(hash);
  return shell::AssetTable{files, hash_views};
}

// The given table with the start page replaced by the same page plus the probe script.
const shell::AssetTable& probe_table(const shell::AssetTable& real) {
  static std::vector<shell::EmbeddedFile> files;
  static shell::AssetTable table;
  const auto page = shell::AssetSource(real).get("/index.html");
  std::string html = page ? std::string(page->begin(), page->end()) : std::string();
  const auto body_end = html.rfind("</body>");
  html.insert(body_end == std::string::npos ? html.size() : body_end, page_script());
  const auto index = keep_compressed(html);
  for (const auto& file : real.files) {
    files.push_back(file.path == "/index.html" ? shell::EmbeddedFile{file.path, index} : file);
  }
  table = shell::AssetTable{files, real.page_hashes};
  return table;
}

std::optional<shell::CommandReply> dispatch(const shell::StateRegistry& registry,
                                            const shell::PageCommand& command) {
  if (command.name == kReadyCommand) {
    if (const auto* args = std::get_if<nlohmann::json>(&command.payload); g_trace && args) {
      const auto children = bench::children_usage();
      std::printf(
          "trace {\"mainNs\":%lld,\"childrenCpuMs\":%ld,\"childrenPeakKib\":%ld,\"page\":%s}\n",
          g_main_ns, children.cpu_ms, children.peak_kib,
          args->value("trace", nlohmann::json::object()).dump().c_str());
    }
    bench::report_ready_then_exit();
    return shell::CommandReply::resolve("null");
  }
  return commands::dispatch_command(registry, command);
}

void* context_thread_body(void* out) {
  pthread_setname_np(pthread_self(), "context-builder");
  *static_cast<std::optional<shell::AppContext>*>(out) = app::run_context_builder();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  g_main_ns = now_ns();
  std::optional<std::filesystem::path> page_dir;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--trace") {
      g_trace = true;
    } else {
      page_dir = argv[i];
    }
  }
  static shell::AssetTable folder;
  if (page_dir) folder = folder_table(*page_dir);
  const shell::AssetTable& served = page_dir ? folder : shell::embedded_asset_table();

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
  context->assets = shell::AssetSource(probe_table(served));
  // The page's policy lets the added script run, by its hash, beside the bundle's stored one.
  auto hashes = context->assets.csp_hashes("/index.html");
  hashes.push_back(shell::script_hash(page_script_body()));
  context->config.security.csp = shell::content_security_policy(hashes);

  auto built = builder.build(std::move(*context));
  if (auto* error = std::get_if<shell::ShellError>(&built)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return 101;
  }
  std::get<std::unique_ptr<shell::Application>>(built)->run();
}
