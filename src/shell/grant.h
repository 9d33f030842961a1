#pragma once
// Access control for the shell's own built-in commands ("plugin:NAME|COMMAND"). The program's own
// commands never pass through here: they go straight to its dispatcher.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvantis::shell {

// A window-label pattern: '*' any run of characters, '?' one character, everything else literal.
class GlobPattern {
 public:
  // No value for a pattern that cannot match anything sensible (empty, or a control character).
  static std::optional<GlobPattern> compile(std::string_view pattern);
  bool matches(std::string_view text) const;
  const std::string& text() const { return pattern_; }

 private:
  explicit GlobPattern(std::string pattern) : pattern_(std::move(pattern)) {}
  std::string pattern_;
};

// Where the calling page came from: the program's own origin, or anywhere else.
enum class ExecutionContext { local, remote };

inline constexpr std::string_view kAppScheme = "corvantis";
inline constexpr std::string_view kAppOrigin = "corvantis://app";

struct AllowedCommand {
  std::vector<GlobPattern> windows;
  std::vector<GlobPattern> webviews;
  ExecutionContext context = ExecutionContext::local;
};

// A plugin's permission sets; "default" lists the built-in commands the set allows.
struct PermissionManifest {
  std::string name;
  std::map<std::string, std::vector<std::string>> sets;
};

// What the build made of the capability definitions: allowed commands keyed
// "plugin:NAME|COMMAND", ordered by key.
struct ResolvedGrant {
  std::map<std::string, std::vector<AllowedCommand>> allowed;
  std::map<std::string, std::vector<AllowedCommand>> denied;
};

// Carried as the configuration lists them; nothing reads them: calls are checked against the
// grant alone, and the program's own commands never reach it (it supplies no access manifest).
struct CarriedAccess {
  std::vector<PermissionManifest> manifests;
  bool own_access_manifest = false;
};

struct AccessControl {
  ResolvedGrant grant;
  CarriedAccess carried;
};

bool is_builtin_command(std::string_view name);

// The application's own origin ("corvantis://app/...") is local; any other page is remote.
ExecutionContext context_of_page(std::string_view uri);

inline std::string command_not_allowed_text(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

// True only for the program's page itself: the origin's root or "/index.html", with any query or
// fragment. Other documents of the origin (an error response, another file) are not the page.
bool is_app_page(std::string_view uri);

// No value when the grant lets window `window_label` in `context` run the built-in `command`;
// otherwise the rejection text.
std::optional<std::string> check_builtin_access(const ResolvedGrant& grant,
                                                std::string_view command,
                                                std::string_view window_label,
                                                ExecutionContext context);

}  // namespace corvantis::shell
