#pragma once
// The page files the browser-test host serves: the program's embedded files, or a folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvantis::tools {

class PageFiles {
 public:
  // Serves `dist` when given, else the program's embedded files.
  explicit PageFiles(std::optional<std::filesystem::path> dist);

  // Exact lookup by request path ("/index.html"); nothing for unknown or unsafe paths.
  std::optional<std::vector<std::uint8_t>> get(std::string_view path) const;

 private:
  std::optional<std::filesystem::path> dist_;
};

// The window's content type for the path, with the character set of text types spelt out.
std::string content_type(std::string_view path);

// The start page with the bridge script placed before its first script (or at the top).
std::string inject_bridge(std::string_view html);

// The program's content-security policy for its documents, with the hash of the bridge script
// as well, which this host puts into the start page and the program's page does not carry.
std::string page_policy();

}  // namespace corvantis::tools
