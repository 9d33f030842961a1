#include "web-host/page_files.h"

#include <fstream>
#include <iterator>

#include "shell/asset_source.h"

namespace corvantis::tools {

namespace {

// The same contract as the window's bridge: resolves with the decoded reply, rejects with the
// error text itself (a string). Commands go to POST /invoke as {"cmd", "args"} or {"cmd", "bytes"}.
constexpr std::string_view kBridgeScript = R"JS(<script>(() => {
  const payload = (args) => {
    if (args instanceof ArrayBuffer) return { bytes: Array.from(new Uint8Array(args)) };
    if (ArrayBuffer.isView(args)) {
      return { bytes: Array.from(new Uint8Array(args.buffer, args.byteOffset, args.byteLength)) };
    }
    return { args: args === undefined ? {} : args };
  };
  const invoke = (command, args = {}, options) => {
    let body;
    try {
      body = JSON.stringify(Object.assign({ cmd: String(command) }, payload(args)));
    } catch (error) {
      return Promise.reject(String(error));
    }
    return fetch('/invoke', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body })
      .then((response) => response.json())
      .then(
        (answer) => {
          if (answer && Object.prototype.hasOwnProperty.call(answer, 'ok')) return answer.ok;
          throw typeof (answer && answer.err) === 'string' ? answer.err : String(answer);
        },
        (error) => {
          throw String(error && error.message ? error.message : error);
        });
  };
  Object.defineProperty(window, '__CORVANTIS__', {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();</script>
)JS";

bool safe_relative(std::string_view path) {
  if (!path.starts_with('/') || path.find('\0') != std::string_view::npos ||
      path.find('\\') != std::string_view::npos)
    return false;
  // No segment may climb out of the folder.
  std::size_t start = 1;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    auto segment = path.substr(start, end - start);
    if (segment == ".." || segment == ".") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

PageFiles::PageFiles(std::optional<std::filesystem::path> dist) : dist_(std::move(dist)) {}

std::optional<std::vector<std::uint8_t>> PageFiles::get(std::string_view path) const {
  if (dist_) {
    if (!safe_relative(path)) return std::nullopt;
    auto file = *dist_ / std::filesystem::path(std::string(path.substr(1)));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static const shell::AssetSource source(shell::embedded_asset_table());
  return source.get(path);
}

std::string content_type(std::string_view path) {
  // Source maps of a development build of the page; the program embeds none.
  if (path.ends_with(".map")) return "application/json";
  std::string type(shell::content_type_for(path));
  if (type.starts_with("text/")) type += "; charset=utf-8";
  return type;
}

std::string inject_bridge(std::string_view html) {
  auto at = html.find("<script");
  if (at == std::string_view::npos) at = 0;
  std::string out;
  out.reserve(html.size() + kBridgeScript.size());
  out.append(html.substr(0, at));
  out.append(kBridgeScript);
  out.append(html.substr(at));
  return out;
}

std::string page_policy() {
  static const shell::AssetSource source(shell::embedded_asset_table());
  auto hashes = source.csp_hashes("/index.html");
  // A script's hash covers the text between its tags.
  constexpr std::string_view open = "<script>", close = "</script>";
  std::string_view script = kBridgeScript.substr(open.size());
  script = script.substr(0, script.rfind(close));
  hashes.push_back(shell::script_hash(script));
  return shell::content_security_policy(hashes);
}

}  // namespace corvantis::tools
