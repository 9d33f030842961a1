#include "platform/drawing.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "temp_dir.h"

namespace corvantis::platform {
namespace {

namespace fs = std::filesystem;

// Each test starts without the variables the drawing sets and leaves them as it found them.
class Drawing : public TempDir {
 protected:
  static constexpr const char* kVariables[] = {"FONTCONFIG_FILE", "WEBKIT_DISABLE_DMABUF_RENDERER"};
  void SetUp() override {
    TempDir::SetUp();
    for (const char* name : kVariables) {
      const char* set = std::getenv(name);
      saved_.emplace_back(set ? std::optional<std::string>(set) : std::nullopt);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i])
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
    TempDir::TearDown();
  }
  static std::string text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(Drawing, RenderNodeIsFoundByItsName) {
  struct Case {
    std::vector<const char*> entries;  // nullptr list: no folder at all
    bool expected;
  };
  const Case cases[] = {
      {{}, false},
      {{"card0", "by-path"}, false},
      {{"card0", "renderD128"}, true},
      {{"renderD129"}, true},
  };
  for (const auto& c : cases) {
    const fs::path dir = root_ / "dri";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : c.entries) std::ofstream(dir / name).put('\0');
    EXPECT_EQ(has_gpu_render_node(dir), c.expected) << c.entries.size() << " entries";
  }
  EXPECT_FALSE(has_gpu_render_node(root_ / "missing"));
}

// Without a render node the views paint directly and the web processes get no DMA-BUF renderer,
// unless the environment already chose; with one, WebKit's default stays untouched.
TEST_F(Drawing, DirectPaintingOnlyWithoutRenderNode) {
  struct Case {
    const char* node;  // entry in the device folder, or nullptr
    const char* set;   // WEBKIT_DISABLE_DMABUF_RENDERER before the call, or nullptr
    bool direct;
    const char* after;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, "1"},
      {nullptr, "0", true, "0"},
      {"renderD128", nullptr, false, nullptr},
      {"renderD128", "0", false, "0"},
  };
  for (const auto& c : cases) {
    const fs::path dir = root_ / "dri";
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.node) std::ofstream(dir / c.node).put('\0');
    if (c.set)
      setenv("WEBKIT_DISABLE_DMABUF_RENDERER", c.set, 1);
    else
      unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
    EXPECT_EQ(settle_direct_painting(dir), c.direct) << (c.node ? c.node : "no node");
    const char* after = std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER");
    EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt,
              c.after ? std::optional<std::string>(c.after) : std::nullopt)
        << (c.node ? c.node : "no node") << ", set " << (c.set ? c.set : "none");
  }
}

// With the file, fontconfig treats each CSS system-font name exactly as the generic family it
// stands for: the same families after configuration, so the same font. (Left to the system's
// configuration, the name stays first and the web view refuses the font fontconfig matches for
// it, at a cost, before trying the stylesheet's next name.)
TEST_F(Drawing, SystemFontNamesAreTheGenericFamilies) {
  const fs::path file = root_ / kFontNamesFile;
  ASSERT_EQ(use_font_aliases(root_), std::nullopt);
  FcConfig* config = FcConfigCreate();
  ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue));
  ASSERT_TRUE(FcConfigBuildFonts(config));
  auto families = [&](const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    std::vector<std::string> out;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      out.emplace_back(reinterpret_cast<char*>(name));
    }
    FcResult result;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
        // The families that rank before the font matched, then that font's.
        const std::string matched = reinterpret_cast<char*>(name);
        out.erase(std::find(out.begin(), out.end(), matched), out.end());
        out.push_back("matched: " + matched);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
  };
  const std::pair<const char*, const char*> names[] = {
      {"system-ui", "sans-serif"},
      {"ui-sans-serif", "sans-serif"},
      {"ui-serif", "serif"},
      {"ui-monospace", "monospace"},
  };
  for (const auto& [name, generic] : names) {
    const auto expected = families(generic);
    ASSERT_FALSE(expected.empty() || expected.back().rfind("matched: ", 0) != 0)
        << "no font at all for " << generic;
    EXPECT_EQ(families(name), expected) << name;
  }
  FcConfigDestroy(config);
}

TEST_F(Drawing, FontNamesIncludeTheConfigurationInForce) {
  const fs::path folder = root_ / "cache";
  const fs::path file = folder / kFontNamesFile;
  const fs::path own = root_ / "mis & \"fuentes\" <1>.conf";
  std::ofstream(own) << "<fontconfig/>";
  struct Case {
    std::optional<std::string> set;       // FONTCONFIG_FILE before the call
    std::optional<std::string> included;  // nothing: the call fails, the variable stays
  };
  const Case cases[] = {
      {std::nullopt, "<include ignore_missing=\"yes\">fonts.conf</include>"},
      {own.string(), "<include ignore_missing=\"yes\">" + root_.string() +
                         "/mis &amp; &quot;fuentes&quot; &lt;1&gt;.conf</include>"},
      // Started again from a process of the program's own: its file is not included in itself.
      {file.string(), "<include ignore_missing=\"yes\">fonts.conf</include>"},
      // Found on fontconfig's own path, as fontconfig alone would find it.
      {"fonts.conf", "<include ignore_missing=\"yes\">fonts.conf</include>"},
      // Fontconfig alone falls back to its defaults for a file it cannot find; included, it
      // would load no font at all.
      {(root_ / "missing.conf").string(), std::nullopt},
      {"missing.conf", std::nullopt},
      // Not copied into the XML: fontconfig would refuse the whole file.
      {own.string() + "\x01", std::nullopt},
      {root_.string() + "/fuentes-\xff.conf", std::nullopt},
  };
  std::ofstream(root_ / "fuentes-\xff.conf") << "<fontconfig/>";
  std::ofstream(own.string() + "\x01") << "<fontconfig/>";
  for (const auto& c : cases) {
    if (c.set)
      setenv("FONTCONFIG_FILE", c.set->c_str(), 1);
    else
      unsetenv("FONTCONFIG_FILE");
    const auto error = use_font_aliases(folder);
    const char* now = std::getenv("FONTCONFIG_FILE");
    if (!c.included) {
      EXPECT_NE(error, std::nullopt) << *c.set;
      EXPECT_EQ(now ? std::optional<std::string>(now) : std::nullopt, c.set);
      continue;
    }
    ASSERT_EQ(error, std::nullopt) << *c.included;
    EXPECT_STREQ(now, file.c_str());
    const std::string written = text(file);
    EXPECT_NE(written.find(*c.included), std::string::npos) << written;
    // The names come before the system's rules, which give the generic families their fonts.
    EXPECT_LT(written.find("<family>ui-sans-serif</family>"), written.find("<include"));
  }
  // Each change replaced the file whole, leaving nothing beside it.
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path());
  EXPECT_EQ(left, std::vector<fs::path>{file});
}

// Whatever was left at the file's path: never followed, never read beyond the text's size,
// replaced whole unless a folder is there; nothing outside the folder changes.
TEST_F(Drawing, AnythingAtTheFontFilePathIsReplacedNotFollowed) {
  const fs::path folder = root_ / "cache";
  const fs::path file = folder / kFontNamesFile;
  const fs::path outside = root_ / "outside";
  const fs::path part = file.string() + ".part-" + std::to_string(getpid());
  struct Case {
    const char* what;
    std::function<void()> plant;
    bool used;  // the aliases are in force afterwards
  };
  const Case cases[] = {
      {"nothing", [] {}, true},
      {"a folder", [&] { fs::create_directories(file / "sub"); }, false},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, true},
      {"a symlink to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, true},
      {"a symlink to a file outside", [&] { fs::create_symlink(outside, file); }, true},
      {"a large file",
       [&] {
         std::ofstream(file).close();
         fs::resize_file(file, 3ull << 30);
       },
       true},
      {"a symlink at the temporary name", [&] { fs::create_symlink(outside, part); }, false},
      {"a symlink for the folder",
       [&] {
         fs::remove_all(folder);
         fs::create_directories(root_ / "elsewhere");
         fs::create_symlink(root_ / "elsewhere", folder);
       },
       false},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(outside) << "kept";
    c.plant();
    const auto error = use_font_aliases(folder);
    EXPECT_EQ(error == std::nullopt, c.used) << c.what << ": " << (error ? error->message : "");
    if (c.used) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.what;
      EXPECT_NE(text(file).find("<family>system-ui</family>"), std::string::npos) << c.what;
      EXPECT_STREQ(std::getenv("FONTCONFIG_FILE"), file.c_str()) << c.what;
    } else {
      EXPECT_EQ(std::getenv("FONTCONFIG_FILE"), nullptr) << c.what;
    }
    EXPECT_EQ(text(outside), "kept") << c.what;
    EXPECT_TRUE(!fs::exists(root_ / "elsewhere") || fs::is_empty(root_ / "elsewhere")) << c.what;
    unsetenv("FONTCONFIG_FILE");
  }
}

TEST_F(Drawing, UnwritableFontFileLeavesTheEnvironment) {
  std::ofstream(root_ / "file").put('x');
  setenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf", 1);
  EXPECT_NE(use_font_aliases(root_ / "file"), std::nullopt);
  EXPECT_STREQ(std::getenv("FONTCONFIG_FILE"), "/etc/fonts/fonts.conf");
}

}  // namespace
}  // namespace corvantis::platform
