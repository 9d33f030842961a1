#pragma once
// The embedded page files: a constant table of brotli streams, looked up by request path and
// decompressed afresh for every request. No GTK here, so tests and the browser-test host use it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvantis::shell {

// One page file as the build stored it: the request path ("/" + path below the page's build
// output) and one complete brotli stream of its bytes.
struct EmbeddedFile {
  std::string_view path;
  std::span<const unsigned char> stored;
};

struct AssetTable {
  std::span<const EmbeddedFile> files;            // in table order
  std::span<const std::string_view> page_hashes;  // hashes that apply to every page
};

// The table that the build generated from the page (target corvantis_assets).
const AssetTable& embedded_asset_table();

// Decompresses one brotli stream through 4 KiB input and output buffers. A damaged or truncated
// stream gives no value, never partial bytes.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const unsigned char> stored);

class AssetSource {
 public:
  explicit AssetSource(const AssetTable& table) : table_(&table) {}

  // Exact, case-sensitive lookup; absent for an unknown path or a stream that does not decode.
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;
  // Every entry as (request path, stored bytes), in table order.
  std::span<const EmbeddedFile> list() const { return table_->files; }
  // Content-security hashes for the page at `path`: the every-page list (no per-page entries).
  std::vector<std::string> csp_hashes(std::string_view path) const;

 private:
  const AssetTable* table_;
};

// The Content-Security-Policy of the page's documents. Scripts, styles, images and connections
// come from the program's own origin only, scripts also by the stored hashes; no plugin, frame,
// <base> or form target. Downloads of the exports are navigations, which the policy leaves alone,
// and the bridge is no network request.
std::string content_security_policy(const std::vector<std::string>& script_hashes);

// The policy's form of a script's hash: 'sha256-' and the base64 of its SHA-256 digest, quoted, as
// the build stores it for the page's bundle. A page that gets a script written into it (the
// browser-test host's bridge) lists that script's hash beside the stored ones.
std::string script_hash(std::string_view source);

// MIME type for a request path, by its extension ("application/octet-stream" when unknown).
std::string_view content_type_for(std::string_view path);

}  // namespace corvantis::shell
