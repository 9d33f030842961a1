// Build step: turns every file of the page's build output into a constant table of brotli streams
// (22-bit window) plus the script hashes, written as one C++ source.
//
// usage: corvantis-embed INPUT_DIR OUTPUT_CPP FUNCTION_NAME

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/asset_source.h"

namespace fs = std::filesystem;

namespace {

struct PageFile {
  std::string request_path;  // "/" + relative path with forward slashes
  std::vector<unsigned char> bytes;
};

std::optional<std::vector<unsigned char>> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// Through the streaming encoder: the one-call form writes a 16-bit window header for an empty
// file, and every stored stream must declare the same 22-bit window.
std::optional<std::vector<unsigned char>> compress(const std::vector<unsigned char>& input) {
  BrotliEncoderState* encoder = BrotliEncoderCreateInstance(nullptr, nullptr, nullptr);
  if (encoder == nullptr) return std::nullopt;
  BrotliEncoderSetParameter(encoder, BROTLI_PARAM_QUALITY, BROTLI_MAX_QUALITY);
  BrotliEncoderSetParameter(encoder, BROTLI_PARAM_LGWIN, 22);
  BrotliEncoderSetParameter(
      encoder, BROTLI_PARAM_SIZE_HINT,
      static_cast<std::uint32_t>(std::min<std::size_t>(input.size(), 1u << 30)));
  std::vector<unsigned char> out;
  std::size_t avail_in = input.size();
  const std::uint8_t* next_in = input.data();
  bool ok = true;
  while (ok && !BrotliEncoderIsFinished(encoder)) {
    unsigned char chunk[1 << 16];
    std::size_t avail_out = sizeof chunk;
    std::uint8_t* next_out = chunk;
    ok = BrotliEncoderCompressStream(encoder, BROTLI_OPERATION_FINISH, &avail_in, &next_in,
                                     &avail_out, &next_out, nullptr);
    out.insert(out.end(), chunk, next_out);
  }
  BrotliEncoderDestroyInstance(encoder);
  if (!ok) return std::nullopt;
  return out;
}

// The script the start page loads: the request path in the first `<script … src="…">` of
// /index.html, or empty. Other scripts of the build (the export's libraries) are only ever
// imported by that one, as the program's own files, so the policy names its hash alone.
std::string start_page_script(const std::vector<PageFile>& files) {
  const auto page = std::find_if(files.begin(), files.end(),
                                 [](const PageFile& f) { return f.request_path == "/index.html"; });
  if (page == files.end()) return {};
  const std::string html(page->bytes.begin(), page->bytes.end());
  const auto tag = html.find("<script");
  if (tag == std::string::npos) return {};
  const auto tag_end = html.find('>', tag);
  const auto src = html.find(" src=\"", tag);
  if (src == std::string::npos || src > tag_end) return {};
  const auto begin = src + 6;
  const auto end = html.find('"', begin);
  return end == std::string::npos ? std::string() : html.substr(begin, end - begin);
}

std::string cpp_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void write_bytes(std::ostream& out, const std::vector<unsigned char>& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    line += "0x";
    line += hex[bytes[i] >> 4];
    line += hex[bytes[i] & 15];
    line += ',';
    if (i % 20 == 19) {
      out << line << '\n';
      line.clear();
    }
  }
  out << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: corvantis-embed INPUT_DIR OUTPUT_CPP FUNCTION_NAME\n";
    return 2;
  }
  const fs::path input_dir = argv[1];
  const fs::path output = argv[2];
  const std::string function_name = argv[3];

  std::error_code ec;
  if (!fs::is_directory(input_dir, ec)) {
    std::cerr << "corvantis-embed: " << input_dir << " is not a folder\n";
    return 1;
  }
  std::vector<PageFile> files;
  for (fs::recursive_directory_iterator it(input_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    auto bytes = read_file(it->path());
    if (!bytes) {
      std::cerr << "corvantis-embed: cannot read " << it->path() << "\n";
      return 1;
    }
    files.push_back(
        {"/" + fs::relative(it->path(), input_dir).generic_string(), std::move(*bytes)});
  }
  if (ec) {
    std::cerr << "corvantis-embed: " << ec.message() << "\n";
    return 1;
  }
  if (files.empty()) {
    std::cerr << "corvantis-embed: " << input_dir << " holds no files\n";
    return 1;
  }
  // Directory order differs between machines; the table is sorted by request path.
  std::sort(files.begin(), files.end(),
            [](const PageFile& a, const PageFile& b) { return a.request_path < b.request_path; });

  std::ostringstream out;
  out << "// Generated by corvantis-embed from the page's build output. Do not edit.\n"
         "#include \"shell/asset_source.h\"\n\nnamespace {\n\n";
  const std::string bundle = start_page_script(files);
  std::vector<std::string> hashes;
  for (std::size_t i = 0; i < files.size(); ++i) {
    auto stored = compress(files[i].bytes);
    if (!stored) {
      std::cerr << "corvantis-embed: cannot compress " << files[i].request_path << "\n";
      return 1;
    }
    if (files[i].request_path == bundle) {
      hashes.push_back(corvantis::shell::script_hash(std::string_view(
          reinterpret_cast<const char*>(files[i].bytes.data()), files[i].bytes.size())));
    }
    out << "// " << files[i].request_path << ": " << files[i].bytes.size() << " bytes\n";
    out << "const unsigned char kStored" << i << "[] = {\n";
    write_bytes(out, *stored);
    out << "};\n\n";
  }
  out << "const corvantis::shell::EmbeddedFile kFiles[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    out << "    {" << cpp_string(files[i].request_path) << ", {kStored" << i << ", sizeof kStored"
        << i << "}},\n";
  }
  out << "};\n\n";
  out << "const std::string_view kHashes[] = {\n";
  for (const auto& h : hashes) out << "    " << cpp_string(h) << ",\n";
  if (hashes.empty()) out << "    \"\",\n";
  out << "};\n\n}  // namespace\n\nnamespace corvantis::shell {\n\n"
      << "const AssetTable& " << function_name << "() {\n"
      << "  static const AssetTable table{std::span(kFiles, " << files.size()
      << "), std::span(kHashes, " << hashes.size() << ")};\n"
      << "  return table;\n}\n\n}  // namespace corvantis::shell\n";

  // Only rewrite when the text changed, so an unchanged page does not relink the program.
  std::string text = out.str();
  if (auto old = read_file(output); old && std::string(old->begin(), old->end()) == text) return 0;
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) {
    std::cerr << "corvantis-embed: cannot write " << output << "\n";
    return 1;
  }
  return 0;
}
