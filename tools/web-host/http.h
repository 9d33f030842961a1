#pragma once
// Just enough HTTP/1.1 for the browser-test host: one request per connection, then close.

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace corvantis::tools {

struct HttpRequest {
  std::string method;
  std::string target;                          // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct HttpResponse {
  HttpResponse() = default;
  HttpResponse(int code, std::string type, std::string text)
      : status(code), content_type(std::move(type)), body(std::move(text)) {}

  int status = 200;
  std::string content_type = "text/plain; charset=utf-8";
  std::string body;
  std::string content_security_policy;  // sent when not empty
};

// What one request may take: the head (request line and headers) and the body, in bytes, and the
// time from the connection's first byte wait to the end of its request.
struct RequestLimits {
  std::size_t max_head = 64 * 1024;
  std::size_t max_body = 4 * 1024 * 1024;
  std::chrono::milliseconds deadline{10000};
};

// What the bytes received so far make of a request.
struct ParsedRequest {
  enum class Status { incomplete, complete, malformed, too_large } status = Status::incomplete;
  HttpRequest request;  // filled once complete
  // Once the head is complete: the bytes the whole request takes (head, blank line and body).
  std::size_t size = 0;
};

// Parses the bytes a connection has sent so far. Pure, so it can be fed any bytes. A head longer
// than `max_head` or a body announced longer than `max_body` is too large; chunked bodies are
// refused as malformed. Bytes after the announced body are ignored.
ParsedRequest parse_request(std::string_view data, const RequestLimits& limits);

// Reads one request from a connected socket within `limits.deadline`. On failure `status` is the
// answer to give (400, 408, 413), or 0 when the peer went away and nothing is to be answered.
// `received` counts the bytes taken from the socket, whether or not they made a request.
struct ReadResult {
  std::optional<HttpRequest> request;
  int status = 0;
  std::size_t received = 0;
};
ReadResult read_request(int socket, const RequestLimits& limits);

// Writes the answer, giving up when the peer has not taken it within `deadline`.
void write_response(int socket, const HttpResponse& response, bool head_only,
                    std::chrono::milliseconds deadline);

// The path part of a request target, without query or fragment.
std::string_view request_path(std::string_view target);

}  // namespace corvantis::tools
