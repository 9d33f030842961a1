/*
 * Tests AssetSource, which serves a page build from an embedded table of compressed files. get
 * decompresses one file by its exact request path, list gives the stored entries sorted by path,
 * and csp_hashes gives the script hashes a page needs. The shared source() instance is checked
 * against the build folder on disk. A small fixture table and damaged copies of stored streams
 * probe edge cases. The policy text and the content types derived from paths are tested too.
 */
#include "shell/asset_source.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace corvantis::shell {

const AssetTable& embed_fixture_table();

namespace {

namespace fs = std::filesystem;

// Binary mode keeps bytes such as line endings unchanged, so the comparison with the decoded copy
// is exact.
std::vector<std::uint8_t> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Function-local static: the instance is built on first use and shared by every test, so no test
// may rely on it being fresh.
const AssetSource& source() {
  static AssetSource s(embedded_asset_table());
  return s;
}

TEST(AssetSource, EveryFileOfThePageBuildIsThereWithItsBytes) {
  const fs::path dist = CORVANTIS_PAGE_DIST;
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // The request path is the file's path relative to the build folder, with forward slashes and a
    // leading slash; "assets/a.js" under the folder becomes "/assets/a.js".
    const std::string path = "/" + fs::relative(entry.path(), dist).generic_string();
    const auto bytes = source().get(path);
    ASSERT_TRUE(bytes.has_value()) << path;
    EXPECT_EQ(*bytes, read_file(entry.path())) << path;
  }
  // Equal counts, together with each file being found above, show the table holds nothing beyond
  // the build's files.
  EXPECT_EQ(source().list().size(), files);
  EXPECT_TRUE(source().get("/index.html").has_value());
}

TEST(AssetSource, ListIsSortedByRequestPath) {
  const auto list = source().list();
  // Strict less-than also proves that no two entries share a path.
  for (std::size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1].path, list[i].path);
}

TEST(AssetSource, EmptyAndNestedFilesOfAFolder) {
  const AssetSource fixture(embed_fixture_table());
  ASSERT_EQ(fixture.list().size(), 2u);
  // Entries sort by path, and "/sub/..." comes before "/vacio.txt" because 's' sorts before 'v'.
  EXPECT_EQ(fixture.list()[0].path, "/sub/año.txt");
  EXPECT_EQ(fixture.list()[1].path, "/vacio.txt");
  const std::string text = "contenido\n";
  EXPECT_EQ(fixture.get("/sub/año.txt"), std::vector<std::uint8_t>(text.begin(), text.end()));
  // An empty file decodes to an empty vector, which differs from absent. A folder path is not an
  // entry, so "/sub" is absent.
  EXPECT_EQ(fixture.get("/vacio.txt"), std::vector<std::uint8_t>{});
  EXPECT_FALSE(fixture.get("/sub").has_value());
}

TEST(AssetSource, EveryStreamDeclaresA22BitWindow) {
  for (const AssetTable* table : {&embedded_asset_table(), &embed_fixture_table()}) {
    for (const auto& file : table->files) {
      ASSERT_FALSE(file.stored.empty()) << file.path;
      // Window bits open the stream: a 1, then 22 - 17 = 5 in three bits.
      EXPECT_EQ(file.stored[0] & 0x0f, 0x0b) << file.path;
    }
  }
}

TEST(AssetSource, LookupIsExact) {
  const auto script = std::find_if(source().list().begin(), source().list().end(),
                                   [](auto& f) { return f.path.ends_with(".js"); });
  ASSERT_NE(script, source().list().end());
  // Only the exact stored path matches. A case change, a missing or doubled leading slash, a
  // trailing slash, the root, the empty string and a neighbouring ".map" name all give absent.
  for (const std::string& path :
       std::vector<std::string>{"/INDEX.HTML", "index.html", "/assets/", "/", "", "/index.html/",
                                "//index.html", std::string(script->path) + ".map"}) {
    EXPECT_FALSE(source().get(path).has_value()) << path;
  }
}

TEST(AssetSource, DamagedOrTruncatedStreamGivesAbsent) {
  const auto& original = source().list().front();
  // Bytes are flipped in the middle and in the first byte, where the stream header lies.
  std::vector<unsigned char> flipped(original.stored.begin(), original.stored.end());
  flipped[flipped.size() / 2] ^= 0x5a;
  flipped[0] ^= 0xff;
  std::vector<unsigned char> truncated(original.stored.begin(),
                                       original.stored.begin() + original.stored.size() / 2);
  // A complete stream followed by one extra byte must also give absent, so trailing input cannot
  // go unnoticed.
  std::vector<unsigned char> trailing(original.stored.begin(), original.stored.end());
  trailing.push_back(0);
  std::vector<unsigned char> empty;

  for (auto* stored : {&flipped, &truncated, &trailing, &empty}) {
    const EmbeddedFile files[] = {{"/x", *stored}};
    const AssetTable table{files, {}};
    // Each damaged stream is wrapped in a one-file table and must decode to an empty optional,
    // with no exception and no partial bytes.
    EXPECT_FALSE(AssetSource(table).get("/x").has_value()) << stored->size();
  }
}

TEST(AssetSource, LargeFileDecodesAcrossManyBuffers) {
  for (const auto& file : source().list()) {
    const auto bytes = source().get(file.path);
    ASSERT_TRUE(bytes.has_value());
    // Returns once any decoded file exceeds 12288 bytes (3 × 4096). If no file is that large, the
    // test is skipped rather than failed.
    if (bytes->size() > 3 * 4096) return;  // at least one file needs several output buffers
  }
  GTEST_SKIP() << "no page file is larger than three buffers";
}

// Builds the policy hash form: SHA-256, standard base64 with padding, wrapped as 'sha256-…'. A
// 32-byte digest gives 44 base64 characters, and 8 + 44 + 1 = 53, the length checked below. Since
// 32 = 10 × 3 + 2, index 51 holds a single '='.
std::string sha256_hash_form(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, bytes.data(), bytes.size());
  // The length macro includes room for the terminating null, so b64 can be appended as a C string.
  char b64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + b64 + "'";
}

TEST(AssetSource, ScriptHashIsTheDigestOfTheStartPagesDecompressedScript) {
  // libsodium must be initialised before its hash calls, and a negative return means
  // initialisation failed.
  ASSERT_GE(sodium_init(), 0);
  // The start page's script alone: the export's libraries, a script of their own, are imported
  // by it as the program's own files and named by no hash.
  const auto bundle = source().get("/assets/index-KvNMthZx.js");
  ASSERT_TRUE(bundle.has_value());
  const auto stored =
      std::find_if(source().list().begin(), source().list().end(),
                   [](const auto& f) { return f.path == "/assets/index-KvNMthZx.js"; });
  // The start page gets exactly one hash: that of the decompressed script, which script_hash also
  // yields. The check just after makes sure it is not the hash of the compressed stored bytes.
  const auto hashes = source().csp_hashes("/index.html");
  ASSERT_EQ(hashes, std::vector<std::string>{sha256_hash_form(*bundle)});
  EXPECT_EQ(
      script_hash(std::string_view(reinterpret_cast<const char*>(bundle->data()), bundle->size())),
      hashes[0]);
  EXPECT_EQ(hashes[0].size(), 53u);
  EXPECT_EQ(hashes[0][51], '=');
  EXPECT_NE(hashes[0], sha256_hash_form(std::vector<std::uint8_t>(stored->stored.begin(),
                                                                  stored->stored.end())));
  std::size_t scripts = 0;
  for (const auto& file : source().list()) scripts += file.path.ends_with(".js") ? 1 : 0;
  // Counting the .js entries guards the test's premise that exactly two scripts exist, only one of
  // them hashed.
  EXPECT_EQ(scripts, 2u) << "the start page's script and the export's libraries";
}

TEST(ContentSecurityPolicy, OwnOriginAndTheStoredHashesOnly) {
  const std::string hash = "'sha256-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA='";
  // content_security_policy takes the list of script hashes and places them after 'self' in
  // script-src.
  const std::string policy = content_security_policy({hash});
  // Each directive as the page needs it; a directive left out would fall back to default-src.
  const std::pair<const char*, std::string> directives[] = {
      {"default-src", "'self'"}, {"script-src", "'self' " + hash}, {"style-src", "'self'"},
      {"img-src", "'self'"},     {"connect-src", "'self'"},        {"object-src", "'none'"},
      {"frame-src", "'none'"},   {"child-src", "'none'"},          {"base-uri", "'none'"},
      {"form-action", "'none'"}, {"frame-ancestors", "'none'"},
  };
  for (const auto& [name, sources] : directives) {
    const std::string directive = std::string(name) + " " + sources;
    // A directive counts only as a whole entry: at the start followed by ';', between "; " and
    // ';', or at the end after "; ". This way a prefix of a longer directive cannot satisfy the
    // check.
    EXPECT_TRUE(policy.starts_with(directive + ";") ||
                policy.find("; " + directive + ";") != std::string::npos ||
                policy.ends_with("; " + directive))
        << directive << " in " << policy;
  }
  // None of these loose sources, nor a newline, may appear anywhere in the policy text.
  for (const char* loose : {"unsafe", "*", "data:", "blob:", "http", "\n"}) {
    EXPECT_EQ(policy.find(loose), std::string::npos) << loose;
  }
  // With no hashes, script-src is just 'self', and it is not the first directive.
  EXPECT_NE(content_security_policy({}).find("; script-src 'self';"), std::string::npos);
}

// The type comes only from the extension of the last path segment. A dot in a folder name
// ("/dir.d/file") does not count, and a missing or unknown extension gives
// application/octet-stream.
TEST(ContentType, ByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-abc.js", "text/javascript"},
      {"/assets/index-abc.css", "text/css"},
      {"/logo.png", "image/png"},
      {"/favicon.svg", "image/svg+xml"},
      {"/data.json", "application/json"},
      {"/noextension", "application/octet-stream"},
      {"/dir.d/file", "application/octet-stream"},
      {"/archive.xyz", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(content_type_for(path), type) << path;
}

}  // namespace
}  // namespace corvantis::shell
