#include "shell/policy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/window.h"

namespace corvantis::shell {

namespace {

namespace fs = std::filesystem;

fs::path download_dir() {
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir && *dir) return dir;
  return fs::path(g_get_home_dir()) / "Downloads";
}

// "name.ext", then "name (1).ext", "name (2).ext", ... until nothing is there.
fs::path unused_path(const fs::path& dir, const std::string& suggested) {
  std::string name = fs::path(suggested).filename().string();
  if (name.empty() || name == "." || name == "..") name = "download";
  const fs::path base(name);
  const std::string stem = base.stem().string();
  const std::string ext = base.extension().string();
  std::error_code ec;
  fs::path candidate = dir / name;
  for (int n = 1; fs::exists(candidate, ec) || fs::is_symlink(candidate, ec); ++n) {
    candidate = dir / (stem + " (" + std::to_string(n) + ")" + ext);
  }
  return candidate;
}

// What the user is told of a download that could not be saved: which file, where, and the
// system's reason.
std::string not_saved_text(const fs::path& file, const std::string& reason) {
  gchar* name = g_filename_display_basename(file.c_str());
  gchar* folder = g_filename_display_name(file.parent_path().c_str());
  std::string text = std::string("No se pudo guardar \"") + name + "\" en la carpeta \"" + folder +
                     "\".\nMotivo: " + reason;
  g_free(name);
  g_free(folder);
  return text;
}

void tell_not_saved(Application::Impl& app, WebKitDownload* download, const fs::path& file,
                    const std::string& reason) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  for (auto& window : app.windows) {
    if (window->view == view) return tell_user(*window, not_saved_text(file, reason));
  }
}

// Makes the folder and, for a moment, the file itself: the system's reason when either cannot
// be made, which the download's own failure would not tell ("Load request cancelled").
std::optional<int> cannot_create(const fs::path& target) {
  if (g_mkdir_with_parents(target.parent_path().c_str(), 0755) != 0) return errno;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(target.c_str());
  return std::nullopt;
}

gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer data) {
  const fs::path target = unused_path(download_dir(), suggested ? suggested : "");
  webkit_download_set_allow_overwrite(download, FALSE);
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(target.c_str(), nullptr, &error);
  std::optional<std::string> failure;
  if (uri == nullptr) {
    failure = error->message;
    g_error_free(error);
  } else if (auto code = cannot_create(target)) {
    failure = g_strerror(*code);
  }
  if (failure) {
    // Cancelled before it starts: "failed" then reports only the cancellation.
    webkit_download_cancel(download);
    tell_not_saved(*static_cast<Application::Impl*>(data), download, target, *failure);
  } else {
    webkit_download_set_destination(download, uri);
  }
  g_free(uri);
  return TRUE;
}

// A download that could not be written out after all (the disk filled up, say).
void on_download_failed(WebKitDownload* download, GError* error, gpointer data) {
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
    return;
  const char* uri = webkit_download_get_destination(download);
  gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
  fs::path file;
  if (path != nullptr) {
    file = path;
  } else {
    WebKitURIResponse* response = webkit_download_get_response(download);
    const char* name = response ? webkit_uri_response_get_suggested_filename(response) : nullptr;
    file = unused_path(download_dir(), name ? name : "");
  }
  g_free(path);
  tell_not_saved(*static_cast<Application::Impl*>(data), download, file, error->message);
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), data);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    return FALSE;
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Every frame shows only the application's own pages; blob: (created by those pages) carries
  // the page's downloads. Frames reach no command either way: the bridge is the top frame's.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ||
      !(origin_of(uri) == ExecutionContext::local || g_str_has_prefix(uri, "blob:") ||
        g_str_has_prefix(uri, "about:"))) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void apply_navigation_policy(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
}

void save_downloads(WebKitWebContext* context, Application::Impl& app) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), &app);
}

}  // namespace corvantis::shell
