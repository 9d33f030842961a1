#pragma once
// Just enough HTTP/1.1 for the browser-test host: one request per connection, then close.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvantis::tools {

struct HttpRequest {
  std::string method;
  std::string target;                          // path and query as sent
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct HttpResponse {
  int status = 200;
  std::string content_type = "text/plain; charset=utf-8";
  std::string body;
};

// Reads one request from a connected socket; nothing when it is malformed, too large or slow.
std::optional<HttpRequest> read_request(int socket);
void write_response(int socket, const HttpResponse& response, bool head_only);

// The path part of a request target, without query or fragment.
std::string_view request_path(std::string_view target);

}  // namespace corvantis::tools
