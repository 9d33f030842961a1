/*
 * Runs setup_database against a FakeApp that supplies only a state registry and a path resolver,
 * and checks what it prints, which folders, files and tables it leaves, and when it exits with
 * code 101. Before each test the fixture points HOME and XDG_DATA_HOME into a fresh temporary
 * folder and saves the working directory. Afterwards it restores the directory and removes the
 * whole temporary tree, so tests that change directory or block the data folder leave nothing
 * behind. Death tests use the threadsafe style, which runs each expected exit in a freshly started
 * copy of the test binary.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/app_context.h"
#include "app/setup.h"
#include "commands/state.h"

namespace corvantis::app {
namespace {

namespace fs = std::filesystem;

// The two services the hook uses, without a window.
class FakeApp : public shell::AppHandle {
 public:
  shell::StateRegistry& state() override { return registry_; }
  const shell::PathResolver& path() const override { return resolver_; }

 private:
  shell::StateRegistry registry_;
  // The resolver is built from kIdentifier, the same name the tests expect as the data subfolder,
  // as in root/data/<kIdentifier>/velmora.db.
  shell::PathResolver resolver_{kIdentifier};
};

class SetupHook : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // mkdtemp rewrites the six X characters in place, so the pattern must be a writable array
    // rather than a string literal.
    char pattern[] = "/tmp/corvantis-hook-XXXXXX";
    root_ = mkdtemp(pattern);
    // With both variables inside the temporary root, the database lands under root/data and no
    // test touches the real user's data.
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    old_cwd_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(root_);
  }

  fs::path folder() const { return root_ / "data" / kIdentifier; }
  fs::path db_path() const { return folder() / "velmora.db"; }

  // Runs the hook on a fresh application; returns what it printed on standard output.
  std::string run_hook(FakeApp& app) {
    ::testing::internal::CaptureStdout();
    setup_database(app);
    return ::testing::internal::GetCapturedStdout();
  }

  // Opens the file read-only and counts the rows of type table in sqlite_master. Returns -1 when
  // the step yields no row.
  static int table_count(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &stmt,
                       nullptr);
    int count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
  }

  fs::path root_;
  fs::path old_cwd_;
};

TEST_F(SetupHook, FirstStartCreatesFolderAndFileAndPrintsTheNoticeOnce) {
  FakeApp first;
  // The first run prints one notice naming the full database path. The second FakeApp uses the
  // same files, so its hook finds the file, prints nothing, and still registers a DbState.
  EXPECT_EQ(run_hook(first),
            "⚠ No existe la base de datos, creando nueva en \"" + db_path().string() + "\"\n");
  EXPECT_TRUE(fs::is_directory(folder()));
  EXPECT_EQ(table_count(db_path()), 6);
  auto* state = first.state().get<commands::DbState>();
  ASSERT_NE(state, nullptr);
  EXPECT_NE(state->connection.get(), nullptr);

  FakeApp second;
  EXPECT_EQ(run_hook(second), "");
  EXPECT_NE(second.state().get<commands::DbState>(), nullptr);
}

TEST_F(SetupHook, ExistingFileIsOpenedWithoutNoticeOrTruncation) {
  fs::create_directories(folder());
  {
    sqlite3* db = nullptr;
    sqlite3_open(db_path().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE extra(x); INSERT INTO extra VALUES (1)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
  }
  FakeApp app;
  EXPECT_EQ(run_hook(app), "");
  EXPECT_EQ(table_count(db_path()), 7);  // the six tables beside what was there
}

TEST_F(SetupHook, ExistingEmptyFileIsOpenedWithoutNotice) {
  fs::create_directories(folder());
  // A zero-byte file counts as present: the hook prints no notice and creates the six tables
  // inside it.
  std::ofstream(db_path()).close();
  FakeApp app;
  EXPECT_EQ(run_hook(app), "");
  EXPECT_EQ(table_count(db_path()), 6);
}

TEST_F(SetupHook, UnresolvableDataFolderUsesTheCurrentDirectory) {
  // With neither variable set, no data folder can be resolved. The hook falls back to velmora.db
  // in the working directory, and the notice shows the relative path ./velmora.db.
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  fs::create_directories(root_ / "cwd");
  fs::current_path(root_ / "cwd");
  FakeApp app;
  EXPECT_EQ(run_hook(app), "⚠ No existe la base de datos, creando nueva en \"./velmora.db\"\n");
  EXPECT_TRUE(fs::exists(root_ / "cwd" / "velmora.db"));
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(SetupHook, AccentedFolderNameStaysInTheNotice) {
  // The non-ASCII folder name must appear in the notice byte for byte, with no escaping or
  // replacement.
  setenv("XDG_DATA_HOME", (root_ / "José").c_str(), 1);
  FakeApp app;
  EXPECT_EQ(run_hook(app), "⚠ No existe la base de datos, creando nueva en \"" + root_.string() +
                               "/José/" + kIdentifier + "/velmora.db\"\n");
}

TEST_F(SetupHook, FolderThatCannotBeCreatedIsFatal) {
  // Running as root, permissions do not stop us: a regular file where a folder must go does.
  std::ofstream(root_ / "data").put('x');
  FakeApp app;
  // A regular file at root/data stands where the data folder's parent must be, so creating the
  // folder fails and the hook exits with 101 after printing its message and the error text.
  EXPECT_EXIT(setup_database(app), ::testing::ExitedWithCode(101),
              "^No se pudo crear el directorio para la base de datos: .+\n$");
}

TEST_F(SetupHook, FileThatCannotBeCreatedIsFatal) {
  fs::create_directories(folder());
  // The link's target directory does not exist. fs::exists follows the link and reports false, so
  // the hook tries to create the file, and creating it through the link fails.
  fs::create_symlink(root_ / "nowhere" / "target.db",
                     db_path());  // dangling: absent, not creatable
  FakeApp app;
  EXPECT_EXIT(setup_database(app), ::testing::ExitedWithCode(101),
              "^No se pudo crear el archivo DB: .+\n$");
}

TEST_F(SetupHook, FileTheStoreCannotOpenIsFatal) {
  fs::create_directories(folder());
  // 4096 bytes of 'z' is not an SQLite file. The file exists, so no notice is printed, but
  // initialising the store fails with exit code 101.
  std::ofstream(db_path()) << std::string(4096, 'z');
  FakeApp app;
  EXPECT_EXIT(setup_database(app), ::testing::ExitedWithCode(101),
              "^Failed to initialize database: .+\n$");
}

TEST_F(SetupHook, PathThatIsNotUtf8IsFatal) {
  // A 0xFF byte is never valid UTF-8, so the resolved path cannot be handled as text and the hook
  // exits with 101. The matcher only requires the words "required value" in the message.
  setenv("XDG_DATA_HOME", (root_.string() + "/bad\xff").c_str(), 1);
  FakeApp app;
  EXPECT_EXIT(
      {
        std::fclose(stdout);  // the notice goes nowhere, as without a console
        setup_database(app);
      },
      ::testing::ExitedWithCode(101), "required value");
}

}  // namespace
}  // namespace corvantis::app
