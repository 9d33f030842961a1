/*
 * Parses the version and URL texts of the configuration and renders a version back to text.
 * parse_semver peels off the "+build" and "-pre" suffixes first, then splits the rest at its first
 * two dots; parse_url splits scheme, authority and path and takes a port after the last colon.
 * Both signal refusal by returning no value and share parse_number for their numeric parts.
 */
#include "shell/context.h"

#include <cctype>
#include <charconv>

namespace corvantis::shell {

namespace {

// Strict decimal: "0" passes, while "01", "", "+1", " 1" and values beyond uint64 are refused;
// from_chars stops at any non-digit, and the end check catches trailing text.
std::optional<std::uint64_t> parse_number(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string SemVer::text() const {
  std::string out =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  // Suffixes appear only when set, so 1, 2, 3 with pre "rc.1" prints "1.2.3-rc.1".
  if (!pre.empty()) out += "-" + pre;
  if (!build.empty()) out += "+" + build;
  return out;
}

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer v;
  // The build part goes first because it may itself hold a dash: "1.0.0+exp-sha" gives build
  // "exp-sha" and no prerelease.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    v.build = std::string(text.substr(plus + 1));
    if (v.build.empty()) return std::nullopt;
    text = text.substr(0, plus);
  }
  // The first dash starts the prerelease, so "1.0.0-a-b" keeps "a-b" whole.
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    v.pre = std::string(text.substr(dash + 1));
    if (v.pre.empty()) return std::nullopt;
    text = text.substr(0, dash);
  }
  const auto dot1 = text.find('.');
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : text.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos) return std::nullopt;
  const auto major = parse_number(text.substr(0, dot1));
  const auto minor = parse_number(text.substr(dot1 + 1, dot2 - dot1 - 1));
  const auto patch = parse_number(text.substr(dot2 + 1));
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

std::optional<Url> parse_url(std::string_view text) {
  // The scheme must be non-empty and made only of letters, digits, '+', '-' or '.'.
  const auto sep = text.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  Url url;
  url.scheme = std::string(text.substr(0, sep));
  for (char c : url.scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
      return std::nullopt;
    }
  }
  auto rest = text.substr(sep + 3);
  const auto slash = rest.find('/');
  auto authority = rest.substr(0, slash);
  // Without a slash the whole rest is the authority, and the path becomes "/".
  url.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  // "localhost:5173" gives host "localhost" and port 5173; "host:" or a port above 65535 fails.
  // Without a colon the port stays 0.
  if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    const auto port = parse_number(authority.substr(colon + 1));
    if (!port || *port > 65535) return std::nullopt;
    url.port = static_cast<std::uint16_t>(*port);
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  url.host = std::string(authority);
  return url;
}

}  // namespace corvantis::shell
