#include "web-host/http.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace corvantis::tools {

namespace {

constexpr std::size_t kMaxHead = 64 * 1024;
constexpr std::size_t kMaxBody = 32 * 1024 * 1024;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

const char* reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 415:
      return "Unsupported Media Type";
    default:
      return "Error";
  }
}

bool send_all(int socket, std::string_view data) {
  while (!data.empty()) {
    ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace

std::optional<HttpRequest> read_request(int socket) {
  std::string data;
  std::size_t head_end = std::string::npos;
  char buffer[8192];
  while (head_end == std::string::npos) {
    if (data.size() > kMaxHead) return std::nullopt;
    ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    data.append(buffer, static_cast<std::size_t>(got));
    head_end = data.find("\r\n\r\n");
  }

  HttpRequest request;
  std::string_view head(data.data(), head_end);
  auto line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  auto first = line.find(' ');
  auto second = line.find(' ', first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) return std::nullopt;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, second - first - 1));
  if (!line.substr(second + 1).starts_with("HTTP/1.")) return std::nullopt;

  std::string_view rest = line_end == std::string_view::npos ? "" : head.substr(line_end + 2);
  while (!rest.empty()) {
    auto end = rest.find("\r\n");
    std::string_view header = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
    auto colon = header.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    request.headers[lower(trim(header.substr(0, colon)))] =
        std::string(trim(header.substr(colon + 1)));
  }
  if (request.headers.count("transfer-encoding")) return std::nullopt;  // no chunked bodies

  std::size_t length = 0;
  if (auto found = request.headers.find("content-length"); found != request.headers.end()) {
    const auto& text = found->second;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc() || ptr != text.data() + text.size() || length > kMaxBody)
      return std::nullopt;
  }
  request.body = data.substr(head_end + 4);
  while (request.body.size() < length) {
    ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    request.body.append(buffer, static_cast<std::size_t>(got));
  }
  request.body.resize(length);
  return request;
}

void write_response(int socket, const HttpResponse& response, bool head_only) {
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
                     "\r\nContent-Type: " + response.content_type +
                     "\r\nContent-Length: " + std::to_string(response.body.size()) +
                     "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff"
                     "\r\nConnection: close\r\n\r\n";
  if (send_all(socket, head) && !head_only) send_all(socket, response.body);
}

std::string_view request_path(std::string_view target) {
  return target.substr(0, target.find_first_of("?#"));
}

}  // namespace corvantis::tools
