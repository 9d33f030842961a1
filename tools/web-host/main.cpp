// corvantis-web-host --port PORT --db PATH [--dist DIR]: the page and its commands over HTTP on
// 127.0.0.1, for browser tests and for working on the page in a browser. Not part of the program.
// --port 0 picks a free port; the first line on standard output names the address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "cmd/request_line.h"
#include "commands/allocator.h"
#include "web-host/http.h"
#include "web-host/page_files.h"

namespace {

using corvantis::tools::HttpRequest;
using corvantis::tools::HttpResponse;

struct Options {
  int port = -1;
  std::string db;
  std::optional<std::filesystem::path> dist;
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i], value = argv[i + 1];
    if (flag == "--port") {
      auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), o.port);
      if (ec != std::errc() || ptr != value.data() + value.size() || o.port < 0 || o.port > 65535)
        return std::nullopt;
    } else if (flag == "--db") {
      o.db = value;
    } else if (flag == "--dist") {
      o.dist = std::filesystem::path(value);
    } else {
      return std::nullopt;
    }
  }
  if (argc % 2 == 0 || o.port < 0 || o.db.empty()) return std::nullopt;
  return o;
}

struct Host {
  corvantis::shell::StateRegistry registry;
  corvantis::tools::PageFiles files;
  int port = 0;

  // `prefix` + "127.0.0.1:PORT" or "localhost:PORT", with this host's port.
  bool names_this_host(const std::string& value, std::string_view prefix) const {
    const std::string port_suffix = ":" + std::to_string(port);
    for (std::string_view name : {"127.0.0.1", "localhost"}) {
      if (value == std::string(prefix) + std::string(name) + port_suffix) return true;
    }
    return false;
  }

  // Only this host's own origin may call: a page elsewhere (or a rebound DNS name) may not.
  bool own_host(const HttpRequest& request) const {
    auto host = request.headers.find("host");
    return host != request.headers.end() && names_this_host(host->second, "");
  }

  bool own_origin(const HttpRequest& request) const {
    auto origin = request.headers.find("origin");
    return origin == request.headers.end() || names_this_host(origin->second, "http://");
  }

  HttpResponse invoke(const HttpRequest& request) {
    auto type = request.headers.find("content-type");
    if (type == request.headers.end() || !type->second.starts_with("application/json"))
      return {415, "text/plain; charset=utf-8", "expected application/json"};
    if (!own_origin(request)) return {403, "text/plain; charset=utf-8", "forbidden"};
    const std::string line = corvantis::tools::answer_request(registry, request.body);
    return {200, "application/json", line};
  }

  HttpResponse page(std::string_view path) const {
    if (path == "/") path = "/index.html";
    auto bytes = files.get(path);
    if (!bytes) return {404, "text/plain; charset=utf-8", "not found"};
    std::string body(bytes->begin(), bytes->end());
    if (path == "/index.html") body = corvantis::tools::inject_bridge(body);
    return {200, corvantis::tools::content_type(path), std::move(body)};
  }

  void serve(int client) {
    timeval timeout{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    auto request = corvantis::tools::read_request(client);
    if (!request) {
      corvantis::tools::write_response(client, {400, "text/plain; charset=utf-8", "bad request"},
                                       false);
      return;
    }
    std::string_view path = corvantis::tools::request_path(request->target);
    bool head = request->method == "HEAD";
    HttpResponse response;
    if (!own_host(*request))
      response = {403, "text/plain; charset=utf-8", "forbidden"};
    else if (path == "/invoke")
      response = request->method == "POST" ? invoke(*request)
                                           : HttpResponse{405, "text/plain; charset=utf-8", "POST"};
    else if (request->method == "GET" || head)
      response = page(path);
    else
      response = {405, "text/plain; charset=utf-8", "GET"};
    corvantis::tools::write_response(client, response, head);
  }
};

int listen_loopback(int port, int& bound_port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 64) != 0) {
    ::close(fd);
    return -1;
  }
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  bound_port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  corvantis::commands::keep_reply_memory();
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fputs("usage: corvantis-web-host --port PORT --db PATH [--dist DIR]\n", stderr);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);

  Host host{{}, corvantis::tools::PageFiles(options->dist), 0};
  if (!corvantis::tools::open_command_state(host.registry, options->db)) return 101;

  int server = listen_loopback(options->port, host.port);
  if (server < 0) {
    std::fprintf(stderr, "corvantis-web-host: cannot listen on 127.0.0.1:%d: %s\n", options->port,
                 std::strerror(errno));
    return 1;
  }
  std::printf("listening on http://127.0.0.1:%d/\n", host.port);
  std::fflush(stdout);

  for (;;) {
    int client = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      std::perror("accept");
      return 1;
    }
    // One thread per connection, so an idle speculative connection of the browser holds up no
    // other request; commands still run one at a time under the DbState lock.
    std::thread([&host, client] {
      host.serve(client);
      ::shutdown(client, SHUT_WR);
      ::close(client);
    }).detach();
  }
}
