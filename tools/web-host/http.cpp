/*
 * Implements a one-shot HTTP/1.1 exchange over a connected socket with poll-based deadlines.
 * read_request gathers received bytes and keeps handing them to the pure parse_request.
 * parse_request finds the head, checks the limits and Content-Length, and reports how many bytes
 * the whole request takes; once that is known, the body is read straight to that size.
 * write_response builds a fixed header set ending in Connection: close and sends the head and then
 * the body under one deadline.
 */
#include "web-host/http.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

namespace corvantis::tools {

namespace {

using Clock = std::chrono::steady_clock;

// Lowercases through unsigned char so tolower stays defined for high bytes; stored header names
// then match lookups such as "content-length" whatever case was sent.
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

// Statuses not listed still get a reason phrase, "Error".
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
    case 408:
      return "Request Timeout";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

// Waits until `socket` is ready for `events` or `deadline` has passed; false on timeout or error.
bool wait_for(int socket, short events, Clock::time_point deadline) {
  for (;;) {
    // Rounding up means a leftover fraction of a millisecond still waits 1 ms instead of ending at
    // once.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{socket, events, 0};
    // Each poll waits at most 60 s; the loop recomputes the time left, so long deadlines still
    // hold. EINTR retries.
    int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

bool send_all(int socket, std::string_view data, Clock::time_point deadline) {
  while (!data.empty()) {
    if (!wait_for(socket, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. A partial send advances the view, and
    // the loop sends the rest.
    ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Parses the request line and headers of `head` (without the blank line) into `request`.
bool parse_head(std::string_view head, HttpRequest& request) {
  // "GET /a?b HTTP/1.1" splits at its first two spaces into method "GET" and target "/a?b"; the
  // rest must start with "HTTP/1.".
  auto line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  auto first = line.find(' ');
  if (first == std::string_view::npos) return false;
  auto second = line.find(' ', first + 1);
  if (second == std::string_view::npos) return false;
  request.method = std::string(line.substr(0, first));
  request.target = std::string(line.substr(first + 1, second - first - 1));
  if (!line.substr(second + 1).starts_with("HTTP/1.")) return false;

  // A head without CRLF has no headers.
  std::string_view rest = line_end == std::string_view::npos ? "" : head.substr(line_end + 2);
  while (!rest.empty()) {
    auto end = rest.find("\r\n");
    std::string_view header = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
    auto colon = header.find(':');
    if (colon == std::string_view::npos) return false;
    // A repeated header name keeps its last value.
    request.headers[lower(trim(header.substr(0, colon)))] =
        std::string(trim(header.substr(colon + 1)));
  }
  return true;
}

}  // namespace

ParsedRequest parse_request(std::string_view data, const RequestLimits& limits) {
  using Status = ParsedRequest::Status;
  ParsedRequest parsed;
  const std::size_t head_end = data.find("\r\n\r\n");
  if (head_end == std::string_view::npos) {
    // A terminator still to come would end the head beyond the bound.
    if (data.size() >= limits.max_head) parsed.status = Status::too_large;
    return parsed;
  }
  if (head_end + 4 > limits.max_head) {
    parsed.status = Status::too_large;
    return parsed;
  }

  HttpRequest& request = parsed.request;
  if (!parse_head(data.substr(0, head_end), request) ||
      request.headers.count("transfer-encoding")) {
    parsed.status = Status::malformed;  // no chunked bodies
    return parsed;
  }
  std::size_t length = 0;
  if (auto found = request.headers.find("content-length"); found != request.headers.end()) {
    const auto& text = found->second;
    // from_chars takes no sign, space or empty text and fails on overflow; the end check refuses
    // trailing text such as "12abc".
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
      parsed.status = Status::malformed;
      return parsed;
    }
    if (length > limits.max_body) {
      parsed.status = Status::too_large;
      return parsed;
    }
  }
  // Set even while the body is incomplete; for example, head_end 100 and length 50 give 154.
  parsed.size = head_end + 4 + length;
  if (data.size() < parsed.size) return parsed;
  // Bytes past the announced body are left out of the request.
  request.body = std::string(data.substr(head_end + 4, length));
  parsed.status = Status::complete;
  return parsed;
}

ReadResult read_request(int socket, const RequestLimits& limits) {
  using Status = ParsedRequest::Status;
  const auto deadline = Clock::now() + limits.deadline;
  std::string data;
  char buffer[8192];
  // Captures data by reference, so received counts every byte read up to the moment of return.
  auto result = [&data](std::optional<HttpRequest> request, int status) {
    return ReadResult{std::move(request), status, data.size()};
  };
  for (;;) {
    // Once the head is known the body is read to its announced end without parsing again.
    ParsedRequest parsed = parse_request(data, limits);
    // A known size with an incomplete status means the head is in. Reading only up to that size
    // avoids reparsing after each chunk.
    if (parsed.status == Status::incomplete && parsed.size != 0) {
      data.reserve(parsed.size);
      while (data.size() < parsed.size) {
        if (!wait_for(socket, POLLIN, deadline)) return result(std::nullopt, 408);
        ssize_t got = ::recv(socket, buffer, std::min(sizeof buffer, parsed.size - data.size()),
                             MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        // Zero bytes means the peer closed, and status 0 means nothing is to be answered.
        if (got <= 0) return result(std::nullopt, 0);
        data.append(buffer, static_cast<std::size_t>(got));
      }
      // Reparsed once, now complete, to fill the body.
      parsed = parse_request(data, limits);
    }
    switch (parsed.status) {
      case Status::complete:
        return result(std::move(parsed.request), 0);
      case Status::malformed:
        return result(std::nullopt, 400);
      case Status::too_large:
        return result(std::nullopt, 413);
      case Status::incomplete:
        break;
    }
    if (!wait_for(socket, POLLIN, deadline)) return result(std::nullopt, 408);
    ssize_t got = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (got <= 0) return result(std::nullopt, 0);
    data.append(buffer, static_cast<std::size_t>(got));
  }
}

void write_response(int socket, const HttpResponse& response, bool head_only,
                    std::chrono::milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  // Content-Length is the body size even when only the head is sent.
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reason(response.status) +
                     "\r\nContent-Type: " + response.content_type +
                     "\r\nContent-Length: " + std::to_string(response.body.size()) +
                     (response.content_security_policy.empty()
                          ? std::string()
                          : "\r\nContent-Security-Policy: " + response.content_security_policy) +
                     "\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff"
                     "\r\nConnection: close\r\n\r\n";
  // The body goes out only after the whole head, and both share one deadline.
  if (send_all(socket, head, until) && !head_only) send_all(socket, response.body, until);
}

std::string_view request_path(std::string_view target) {
  // "/a.js?v=1" gives "/a.js"; with no '?' or '#' the whole target is kept.
  return target.substr(0, target.find_first_of("?#"));
}

}  // namespace corvantis::tools
