// The browser-test host's request parser on any bytes: besides not crashing, what it reads must
// agree with the bytes and with the bounds, and a prefix of a complete request must be incomplete.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "web-host/http.h"

using corvantis::tools::ParsedRequest;
using corvantis::tools::RequestLimits;

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Small bounds, so that the fuzzer reaches them.
  RequestLimits limits;
  limits.max_head = 512;
  limits.max_body = 256;

  const ParsedRequest parsed = corvantis::tools::parse_request(bytes, limits);
  switch (parsed.status) {
    case ParsedRequest::Status::complete: {
      const auto& request = parsed.request;
      require(parsed.size <= size);
      require(request.body.size() <= limits.max_body);
      require(parsed.size - request.body.size() <= limits.max_head);
      require(bytes.substr(parsed.size - request.body.size(), request.body.size()) == request.body);
      require(!request.headers.count("transfer-encoding"));
      for (const auto& [name, value] : request.headers) {
        for (char c : name) require(c < 'A' || c > 'Z');
        (void)value;
      }
      const std::string_view path = corvantis::tools::request_path(request.target);
      require(request.target.starts_with(path));
      // One byte fewer is not yet the request.
      if (parsed.size > 0)
        require(corvantis::tools::parse_request(bytes.substr(0, parsed.size - 1), limits).status !=
                ParsedRequest::Status::complete);
      break;
    }
    case ParsedRequest::Status::incomplete:
      require(parsed.size == 0 || parsed.size > size);
      break;
    case ParsedRequest::Status::malformed:
    case ParsedRequest::Status::too_large:
      break;
  }
  return 0;
}
