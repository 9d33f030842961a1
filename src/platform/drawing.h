#pragma once
// What the web view's drawing asks of the machine: whether a GPU can take it, and the font names
// the system's font configuration is to know. A Windows port answers from its own graphics stack
// and has no font configuration to extend (its system fonts carry those names already).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace corvantis::platform {

// True when `device_dir` holds a GPU render node (an entry named renderD<N>). Without one, GPU
// drawing is a software rasterizer imitating a GPU, which costs more than painting directly. A
// folder that cannot be read counts as holding none.
bool has_gpu_render_node(const std::filesystem::path& device_dir = "/dev/dri");

// Whether web views are to paint directly rather than composite through the GPU: true where
// `device_dir` holds no GPU render node. When true it has also turned WebKit's DMA-BUF renderer
// off for the web processes started from here on (unless the environment already says); the
// caller gives its views the hardware-acceleration policy "never". Call before GTK and any web
// process start. The program and the start-up benchmark's floor both draw by this answer.
bool settle_direct_painting(const std::filesystem::path& device_dir = "/dev/dri");

// The text of a fontconfig file that gives the CSS system-font families (system-ui,
// ui-sans-serif, ui-serif, ui-monospace), which fontconfig does not know, the system's own
// sans-serif, serif and monospace fonts, then includes `system_config`, the configuration
// fontconfig would have read otherwise.
std::string font_alias_config(std::string_view system_config);

// The name of that file in the program's cache folder.
inline constexpr const char* kFontNamesFile = "font-names.conf";

// Makes `folder` hold that file and points FONTCONFIG_FILE at it, for this process and the ones
// it starts. The configuration included is FONTCONFIG_FILE's when it names another file, else
// fontconfig's default. Call before any thread starts and before anything has read fonts.
// Whatever is at the file's path is never followed, and read only as a regular file no longer
// than that text; unless it holds the text it is replaced, through a temporary file created
// exclusively. Fails when a folder is there, when `folder` is a symlink, and when the
// configuration in force cannot be included as it is (FONTCONFIG_FILE not UTF-8, with a control
// character, or naming no file fontconfig finds), which fontconfig alone then reads as it would.
// On failure the environment is left as it was.
std::optional<OsError> use_font_aliases(const std::filesystem::path& folder);

}  // namespace corvantis::platform
