// corvantis-web-host --port PORT --db PATH [--dist DIR] [--max-connections N] [--max-body BYTES]
// [--request-deadline-ms MS]: the page and its commands over HTTP on 127.0.0.1, for browser tests
// and for working on the page in a browser. Not part of the program.
// --port 0 picks a free port; the first line on standard output names the address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "cmd/request_line.h"
#include "commands/state.h"
#include "platform/allocator.h"
#include "shell/ipc/ipc.h"
#include "web-host/http.h"
#include "web-host/page_files.h"

namespace {

using corvantis::tools::HttpRequest;
using corvantis::tools::HttpResponse;
using corvantis::tools::RequestLimits;

struct Options {
  int port = -1;
  std::string db;
  std::optional<std::filesystem::path> dist;
  // Connections served at once; one more is answered 503 and closed.
  long max_connections = 64;
  RequestLimits limits;
};

// A whole decimal number from `low` to `high`.
bool parse_number(std::string_view text, long low, long high, long& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && out >= low && out <= high;
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i], value = argv[i + 1];
    long number = 0;
    if (flag == "--port") {
      if (!parse_number(value, 0, 65535, number)) return std::nullopt;
      o.port = static_cast<int>(number);
    } else if (flag == "--max-connections") {
      if (!parse_number(value, 1, 4096, o.max_connections)) return std::nullopt;
    } else if (flag == "--max-body") {
      if (!parse_number(value, 0, 1L << 30, number)) return std::nullopt;
      o.limits.max_body = static_cast<std::size_t>(number);
    } else if (flag == "--request-deadline-ms") {
      if (!parse_number(value, 1, 3600000, number)) return std::nullopt;
      o.limits.deadline = std::chrono::milliseconds(number);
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

constexpr std::string_view kSessionEnd = "plugin:session|end";

struct Host {
  Host(corvantis::tools::PageFiles page_files, const RequestLimits& request_limits)
      : files(std::move(page_files)), limits(request_limits) {}

  corvantis::shell::StateRegistry registry;
  corvantis::tools::PageFiles files;
  RequestLimits limits;
  // Sent with every response, as the window does.
  std::string policy = corvantis::tools::page_policy();
  int port = 0;
  // Connections being served now.
  std::atomic<long> connections{0};
  // Each connection has its own thread, so commands could interleave with a login: a login's
  // password check runs outside the DbState lock, with the session already cleared. Every command
  // (and the end of a session) holds this for its whole length, so commands run one at a time as
  // they do in the window, and each is answered for the account whose login completed last
  // before it.
  std::mutex command_order;
  // Requests of at least kLargeRequest bytes read and not yet ended.
  static constexpr std::size_t kLargeRequest = 1024 * 1024;
  std::atomic<long> large_requests{0};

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
    // The page's logout, as the window's built-in of that name: no command, no login.
    if (auto call = corvantis::shell::parse_command_message(request.body, "cmd");
        call && call->name == kSessionEnd) {
      end_session();
      return {200, "application/json", R"({"ok":null})"};
    }
    std::lock_guard order(command_order);
    return {200, "application/json", corvantis::tools::answer_request(registry, request.body)};
  }

  // A navigation of the browser to this host's page: a document fetched from no other site. An
  // image, a frame or a link of another site's page fetching it is no fresh load of the page.
  bool loads_own_page(const HttpRequest& request) const {
    auto dest = request.headers.find("sec-fetch-dest");
    if (dest == request.headers.end() || dest->second != "document") return false;
    auto site = request.headers.find("sec-fetch-site");
    if (site != request.headers.end() && site->second != "none" && site->second != "same-origin")
      return false;
    return own_origin(request);
  }

  // A fresh load of the page starts logged out, on the back end as well.
  void end_session() {
    std::lock_guard order(command_order);
    corvantis::commands::end_session(registry);
  }

  HttpResponse page(const HttpRequest& request, std::string_view path, bool head) {
    if (path == "/") path = "/index.html";
    auto bytes = files.get(path);
    if (!bytes) return {404, "text/plain; charset=utf-8", "not found"};
    std::string body(bytes->begin(), bytes->end());
    if (path == "/index.html") {
      if (!head && loads_own_page(request)) end_session();
      body = corvantis::tools::inject_bridge(body);
    }
    return {200, corvantis::tools::content_type(path), std::move(body)};
  }

  // Serves one request; gives the bytes it read.
  std::size_t serve(int client) {
    auto [request, failure, received] = corvantis::tools::read_request(client, limits);
    if (received >= kLargeRequest) large_requests.fetch_add(1);
    if (!request) {
      if (failure == 408)
        answer(client, {408, "text/plain; charset=utf-8", "request timeout"}, false);
      else if (failure == 413)
        answer(client, {413, "text/plain; charset=utf-8", "too large"}, false);
      else if (failure != 0)
        answer(client, {400, "text/plain; charset=utf-8", "bad request"}, false);
      return received;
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
      response = page(*request, path, head);
    else
      response = {405, "text/plain; charset=utf-8", "GET"};
    answer(client, response, head);
    return received;
  }

  // A large request's buffers stay in the allocator's free lists, which the thresholds set at start
  // keep; the last large request of a burst to end hands them all back.
  void after_request(std::size_t received) {
    if (received >= kLargeRequest && large_requests.fetch_sub(1) == 1)
      corvantis::platform::return_free_memory();
  }

  // Every response carries the policy, errors included, as the window's do.
  void answer(int client, HttpResponse response, bool head) const {
    response.content_security_policy = policy;
    corvantis::tools::write_response(client, response, head, limits.deadline);
  }
};

// Ends the answer, then drops what the peer sent beyond its request and is already here: closing
// with unread bytes would reset the connection, and the peer could lose the answer.
void close_connection(int client) {
  ::shutdown(client, SHUT_WR);
  char buffer[4096];
  for (int i = 0; i < 16 && ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT) > 0; ++i) {
  }
  ::close(client);
}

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
  corvantis::platform::keep_reply_memory();
  corvantis::platform::share_one_arena();
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fputs("usage: corvantis-web-host --port PORT --db PATH [--dist DIR]\n", stderr);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);

  Host host(corvantis::tools::PageFiles(options->dist), options->limits);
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
    // Beyond the bound a connection is answered at once and closed, so no number of idle or
    // trickling clients makes threads (and request buffers) without end.
    if (host.connections.fetch_add(1) >= options->max_connections) {
      host.connections.fetch_sub(1);
      HttpResponse busy{503, "text/plain; charset=utf-8", "busy"};
      busy.content_security_policy = host.policy;
      corvantis::tools::write_response(client, busy, false, std::chrono::milliseconds(100));
      close_connection(client);
      continue;
    }
    // One thread per connection, so an idle speculative connection of the browser holds up no
    // other request; commands still run one at a time under the DbState lock.
    std::thread([&host, client] {
      std::size_t received = host.serve(client);
      // The place is free before the peer sees the end, so a client that saw it may come back.
      host.connections.fetch_sub(1);
      close_connection(client);
      host.after_request(received);
    }).detach();
  }
}
