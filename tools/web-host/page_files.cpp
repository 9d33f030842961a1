#include "web-host/page_files.h"

#include <fstream>
#include <iterator>

#include "shell/asset_source.h"
#include "shell/bridge_script.h"

namespace corvantis::tools {

namespace {

// The window's bridge with the HTTP transport, as an inline script of the start page.
const std::string& bridge_element() {
  static const std::string element =
      "<script>" + std::string(shell::bridge_script(shell::BridgeTransport::http)) + "</script>\n";
  return element;
}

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
  out.reserve(html.size() + bridge_element().size());
  out.append(html.substr(0, at));
  out.append(bridge_element());
  out.append(html.substr(at));
  return out;
}

std::string page_policy() {
  static const shell::AssetSource source(shell::embedded_asset_table());
  auto hashes = source.csp_hashes("/index.html");
  // A script's hash covers the text between its tags.
  hashes.push_back(shell::script_hash(shell::bridge_script(shell::BridgeTransport::http)));
  return shell::content_security_policy(hashes);
}

}  // namespace corvantis::tools
