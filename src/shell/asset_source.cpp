/*
 * Serves the embedded page files and the policy text that goes with them. AssetSource::get finds a
 * file by exact path in the build's table and hands its stored bytes to brotli_decompress, which
 * feeds the stream through fixed buffers and accepts only one complete stream that uses every
 * stored byte. script_hash yields entries in the same quoted form as the stored hashes, and
 * content_security_policy appends either kind to script-src. content_type_for picks a MIME type
 * from the path's last extension.
 */
#include "shell/asset_source.h"

#include <brotli/decode.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace corvantis::shell {

namespace {

// Lets unique_ptr release the decoder on every return path, the early failures included.
struct DecoderFree {
  void operator()(BrotliDecoderState* s) const { BrotliDecoderDestroyInstance(s); }
};

constexpr std::size_t kBufferSize = 4096;

}  // namespace

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const unsigned char> stored) {
  std::unique_ptr<BrotliDecoderState, DecoderFree> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  std::vector<std::uint8_t> out;
  // The compressed size is only a starting capacity; the output can be larger, and the vector
  // grows as chunks are appended.
  out.reserve(stored.size());
  std::array<std::uint8_t, kBufferSize> in_buf;
  std::array<std::uint8_t, kBufferSize> out_buf;
  std::size_t consumed = 0;
  std::size_t avail_in = 0;
  const std::uint8_t* next_in = in_buf.data();

  for (;;) {
    // Refills only once the decoder has taken every byte of the previous chunk, so no unread input
    // is overwritten; a 10000-byte stream arrives as chunks of 4096, 4096 and 1808.
    if (avail_in == 0 && consumed < stored.size()) {
      avail_in = std::min(kBufferSize, stored.size() - consumed);
      std::copy_n(stored.begin() + consumed, avail_in, in_buf.begin());
      consumed += avail_in;
      next_in = in_buf.data();
    }
    std::size_t avail_out = out_buf.size();
    std::uint8_t* next_out = out_buf.data();
    const auto result = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in,
                                                      &avail_out, &next_out, nullptr);
    // next_out marks how far out_buf was filled, so each call's output is kept before the result
    // is examined; on failure the vector is dropped anyway.
    out.insert(out.end(), out_buf.data(), next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the stored value is not one clean stream.
        if (avail_in != 0 || consumed != stored.size()) return std::nullopt;
        return out;
      // out_buf was full; the next pass gives the decoder an empty buffer and leaves the pending
      // input as it is.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // The decoder wants more, but every stored byte has already been handed over, so the
        // stream was cut short.
        if (consumed == stored.size() && avail_in == 0) return std::nullopt;  // truncated
        break;
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

// Linear scan in table order; the first entry with an equal path wins.
std::optional<std::vector<std::uint8_t>> AssetSource::get(std::string_view path) const {
  for (const auto& file : table_->files) {
    if (file.path == path) return brotli_decompress(file.stored);
  }
  return std::nullopt;
}

// The path is ignored: every page gets the same list, copied into owned strings.
std::vector<std::string> AssetSource::csp_hashes(std::string_view) const {
  return {table_->page_hashes.begin(), table_->page_hashes.end()};
}

// Each hash follows 'self' after a space; an empty list leaves script-src as 'self' alone.
std::string content_security_policy(const std::vector<std::string>& script_hashes) {
  std::string scripts = "'self'";
  for (const auto& hash : script_hashes) scripts += " " + hash;
  return "default-src 'self'; script-src " + scripts +
         "; style-src 'self'; img-src 'self'; connect-src 'self'; font-src 'self'; "
         "object-src 'none'; frame-src 'none'; child-src 'none'; worker-src 'none'; "
         "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
}

std::string script_hash(std::string_view source) {
  // Safe to repeat; hashing needs no entropy, so a failed start changes nothing here.
  [[maybe_unused]] const int started = sodium_init();
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(source.data()), source.size());
  // The length from sodium_base64_ENCODED_LEN includes the terminator, so the 32 digest bytes
  // become a 44-character C string.
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + base64 + "'";
}

std::string_view content_type_for(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},        {".js", "text/javascript"}, {".mjs", "text/javascript"},
      {".css", "text/css"},          {".png", "image/png"},      {".svg", "image/svg+xml"},
      {".json", "application/json"}, {".ico", "image/x-icon"},   {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},       {".webp", "image/webp"},    {".woff2", "font/woff2"},
      {".woff", "font/woff"},        {".txt", "text/plain"},     {".wasm", "application/wasm"},
  };
  // Only the text after the last dot counts, and only when that dot lies after the last slash:
  // "/a.b/file" has no extension, and "/x.tar.gz" is looked up as ".gz", which the table lacks.
  // Comparison is case-sensitive, so ".PNG" also gives the default.
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return "application/octet-stream";
  }
  const auto ext = path.substr(dot);
  for (const auto& [suffix, type] : kTypes) {
    if (ext == suffix) return type;
  }
  return "application/octet-stream";
}

}  // namespace corvantis::shell
