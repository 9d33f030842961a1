#pragma once
// A database file in a fresh temporary folder, removed with the fixture.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "db/database.h"

namespace corvantis::db::testing {

class TempDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/corvantis-db-XXXXXX";
    dir_ = mkdtemp(pattern);
    path_ = (dir_ / "velmora.db").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  Connection open() {
    auto opened = init_database(path_);
    EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().display());
    return opened.ok() ? std::move(opened).value() : Connection();
  }

  // Runs SQL on a connection of its own, as another program writing the file would.
  void raw_exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(code, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
  }

  std::filesystem::path dir_;
  std::string path_;
};

}  // namespace corvantis::db::testing
