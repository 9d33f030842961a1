// Store failure paths: resets whose failure is ignored, read-only files, starts that fail part way
// through the seed or the link run, followed by the next start, and starts on a locked file.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "db/statement.h"
#include "db/users.h"
#include "pinned_data.h"
#include "rows.h"
#include "temp_db.h"

namespace corvantis::db {
namespace {

using testing::query_list;
using testing::TempDbTest;

// A child row whose deferred foreign key is checked only when the statement commits: with
// RETURNING the first step yields the row, and the failure comes from the reset that follows.
class ResetAfterRow : public TempDbTest {
 protected:
  void SetUp() override {
    TempDbTest::SetUp();
    db_ = open();
    ASSERT_TRUE(run_sql_batch(db_.get(),
                              "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
                              "CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id INTEGER"
                              " REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);")
                    .ok());
  }
  static constexpr const char* kInsert =
      "INSERT INTO child (id, parent_id) VALUES (5, 99) RETURNING id, 'cinco'";
  Connection db_;
};

TEST_F(ResetAfterRow, TheResetReallyFails) {
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db_.get(), kInsert, -1, &statement, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_reset(statement), SQLITE_CONSTRAINT_FOREIGNKEY);
  sqlite3_finalize(statement);
}

TEST_F(ResetAfterRow, SingleRowReadKeepsTheRowItRead) {
  auto read = query_row(db_.get(), kInsert, {}, [](const Row& row) { return row_get_i32(row, 0); });
  ASSERT_TRUE(read.ok()) << "a failure of the reset after the row replaced the row: "
                         << read.error().display();
  EXPECT_EQ(read.value(), 5);
}

TEST_F(ResetAfterRow, ListReadStoppedByTheReaderKeepsTheReadersFailure) {
  auto read =
      query_list(db_.get(), kInsert, {}, [](const Row& row) { return row_get_i32(row, 1); });
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.error().display(), "Invalid column type Text at index: 1, name: 'cinco'")
      << "the reset after a failed row read must not replace the read's failure";
}

// Step failures of reads are SQLite's own failure, not "no rows": here a UNIQUE violation that the
// first step of an INSERT ... RETURNING meets.
TEST_F(ResetAfterRow, StepFailureOfAReadIsTheEngineFailure) {
  ASSERT_TRUE(execute_statement(db_.get(), "INSERT INTO child (id) VALUES (6)").ok());
  constexpr const char* kDuplicate = "INSERT INTO child (id) VALUES (6) RETURNING id";
  const char* expected = "UNIQUE constraint failed: child.id";
  auto row = query_row(db_.get(), kDuplicate, {}, [](const Row& r) { return row_get_i32(r, 0); });
  ASSERT_FALSE(row.ok());
  EXPECT_EQ(row.error().display(), expected) << "single-row read";
  EXPECT_EQ(row.error().kind, StoreError::Kind::engine);
  auto list = query_list(db_.get(), kDuplicate, {}, [](const Row& r) { return row_get_i32(r, 0); });
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error().display(), expected) << "list read";
}

TEST_F(ResetAfterRow, BindFailureIsAnEngineFailure) {
  auto run = execute_statement(db_.get(), "INSERT INTO child (id) VALUES (?1)", {7, 8});
  ASSERT_FALSE(run.ok()) << "a value for a parameter the statement lacks must fail";
  EXPECT_EQ(run.error().display(), "column index out of range");
  EXPECT_EQ(run.error().primary_code, SQLITE_RANGE);
}

// The diagnostic form names the primary code and gives the extended one in decimal.
TEST_F(TempDbTest, DiagnosticNamesThePrimaryCodeAndTheExtendedOne) {
  auto db = open();
  ASSERT_TRUE(insert_user(db.get(), "ana@x.co", "p", "E", "1").ok());
  auto duplicate = insert_user(db.get(), "ana@x.co", "p", "E", "1");
  ASSERT_FALSE(duplicate.ok());
  EXPECT_EQ(duplicate.error().primary_code, SQLITE_CONSTRAINT);
  EXPECT_EQ(duplicate.error().diagnostic(),
            "engine failure: SQLITE_CONSTRAINT, extended code 2067, message \"UNIQUE constraint "
            "failed: users.email\"");
}

// SQLite opens a file it may not write read-only; a URI asks for the same even as root.
TEST_F(TempDbTest, ReadOnlyFileFailsTheStartWithSqlitesText) {
  open();
  auto opened = init_database("file:" + path_ + "?mode=ro");
  ASSERT_FALSE(opened.ok()) << "a start on a read-only file must fail: the link run writes";
  EXPECT_EQ(opened.error().display(), "attempt to write a readonly database");
  EXPECT_EQ(opened.error().primary_code, SQLITE_READONLY);
}

TEST_F(TempDbTest, ReadOnlyEmptyFileFailsAtTheFirstTable) {
  std::fclose(std::fopen(path_.c_str(), "wb"));  // the empty file a first start creates
  auto opened = init_database("file:" + path_ + "?mode=ro");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().display(), "attempt to write a readonly database")
      << "a failing CREATE TABLE ends the start with its own failure";
  EXPECT_EQ(std::filesystem::file_size(path_), 0u);
}

TEST_F(TempDbTest, WritesToAReadOnlyConnectionFailAndReadsGoOn) {
  open();
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  Connection db(raw);
  auto inserted = insert_user(db.get(), "ana@x.co", "p", "E", "1");
  ASSERT_FALSE(inserted.ok());
  EXPECT_EQ(inserted.error().display(), "attempt to write a readonly database");
  auto found = user_by_email(db.get(), "ana@x.co");
  ASSERT_TRUE(found.ok()) << found.error().display();
  EXPECT_FALSE(found.value().has_value());
}

// The tables as the program creates them, plus a trigger that refuses some inserts, written by
// another connection; `drop_trigger` removes it again, as a freed disk would let the write pass.
class FailingStart : public TempDbTest {
 protected:
  void add_trigger(const std::string& table, const std::string& when) {
    std::string sql;
    for (auto create : kCreateTableStatements) sql += std::string(create) + ";";
    raw_exec(sql + "CREATE TRIGGER refuse BEFORE INSERT ON " + table + " WHEN " + when +
             " BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
  }
  void drop_trigger() { raw_exec("DROP TRIGGER refuse;"); }
  std::size_t rows(const std::string& table) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    const auto table_rows = testing::read_table(db, "SELECT * FROM " + table);
    sqlite3_close(db);
    return table_rows.size();
  }
  void expect_fails_with_trigger_text() {
    auto opened = init_database(path_);
    ASSERT_FALSE(opened.ok()) << "the start should have failed";
    EXPECT_EQ(opened.error().display(), "disco lleno");
  }
};

TEST_F(FailingStart, FailedThreatSeedLeavesNoThreatAndTheNextStartSeedsAgain) {
  add_trigger("threats", "NEW.name = 'Incendios'");  // the eighth row of the one INSERT
  expect_fails_with_trigger_text();
  EXPECT_EQ(rows("threats"), 0u) << "the threat seed goes in whole or not at all";
  EXPECT_EQ(rows("controls"), 0u) << "nothing after the failed seed runs";
  drop_trigger();
  auto db = open();
  EXPECT_EQ(rows("threats"), 10u) << "the next start seeds the threats again";
  EXPECT_EQ(rows("controls"), 33u);
  EXPECT_EQ(rows("threat_controls"), 34u);
}

TEST_F(FailingStart, FailedControlSeedIsRepeatedWithoutSeedingThreatsTwice) {
  add_trigger("controls", "NEW.name = 'Guardias'");
  expect_fails_with_trigger_text();
  EXPECT_EQ(rows("threats"), 10u) << "the threat seed before the failure stays";
  EXPECT_EQ(rows("controls"), 0u) << "the control seed goes in whole or not at all";
  EXPECT_EQ(rows("threat_controls"), 0u) << "the link run comes after the seeds";
  drop_trigger();
  auto db = open();
  EXPECT_EQ(rows("threats"), 10u) << "the next start must not seed threats again";
  EXPECT_EQ(rows("controls"), 33u) << "the next start seeds the controls again";
  EXPECT_EQ(rows("threat_controls"), 34u);
}

TEST_F(FailingStart, HalfDoneLinkRunKeepsItsLinksAndTheNextStartAddsTheRest) {
  // Threat 5, "Intercepción de datos", is the fifth group: the twelve links of the four groups
  // before it are committed one by one before the refusal.
  add_trigger("threat_controls", "NEW.threat_id = 5");
  expect_fails_with_trigger_text();
  EXPECT_EQ(rows("threat_controls"), 12u)
      << "links committed before the failing statement stay, none after it runs";
  drop_trigger();
  auto db = open();
  // The rest come in table order after the ones kept, so the ids are those of a fresh file.
  sqlite3* raw = db.get();
  const auto links =
      testing::read_table(raw, "SELECT id, threat_id, control_id FROM threat_controls ORDER BY id");
  auto pinned = testing::read_tsv("links.tsv");
  ASSERT_EQ(links.size(), pinned.size()) << "the next start adds the missing links";
  for (std::size_t i = 0; i < links.size(); ++i) {
    pinned[i].resize(3);
    EXPECT_EQ(links[i], pinned[i]) << "link " << i + 1 << " after the repeated link run";
  }
}

// A file as a build before the indexes left it, and a second connection that holds its write lock
// (BEGIN IMMEDIATE) from a thread of its own until `release_after` has passed or the opening ended.
class LockedIndexFreeFile : public TempDbTest {
 protected:
  static constexpr auto kBusyTimeout = std::chrono::milliseconds(5000);

  void SetUp() override {
    TempDbTest::SetUp();
    open();
    raw_exec(
        "DROP INDEX threats_asset_id; DROP INDEX threats_severity_lower;"
        "DROP INDEX controls_applied_threat_id; DROP INDEX controls_applied_asset_id;"
        "DROP INDEX controls_applied_status_lower;");
    ASSERT_EQ(indexes(), 0u);
  }

  // Opens the file while the lock is held; the holder lets go after `release_after`.
  Result<Connection> open_under_lock(std::chrono::milliseconds release_after) {
    std::mutex mutex;
    std::condition_variable changed;
    bool locked = false, opened = false;
    std::thread holder([&] {
      sqlite3* other = nullptr;
      EXPECT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
      std::unique_lock lock(mutex);
      locked = true;
      changed.notify_all();
      changed.wait_for(lock, release_after, [&] { return opened; });
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    });
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return locked; });
    }
    const auto start = std::chrono::steady_clock::now();
    auto result = init_database(path_);
    waited_ = std::chrono::steady_clock::now() - start;
    {
      std::lock_guard lock(mutex);
      opened = true;
    }
    changed.notify_all();
    holder.join();
    return result;
  }

  std::size_t indexes() {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    const auto rows =
        testing::read_table(db, "SELECT name FROM sqlite_master WHERE sql LIKE 'CREATE INDEX%'");
    sqlite3_close(db);
    return rows.size();
  }

  std::chrono::steady_clock::duration waited_{};
};

// Making the five indexes waits once for the lock in all, then fails the start like any write of
// the opening; the deadline is three busy timeouts, where one wait per index would take five.
TEST_F(LockedIndexFreeFile, HeldLockFailsTheStartAfterOneBusyWait) {
  auto opened = open_under_lock(std::chrono::minutes(2));
  ASSERT_FALSE(opened.ok()) << "a start on a write-locked file without indexes must fail";
  EXPECT_EQ(opened.error().display(), "database is locked");
  EXPECT_EQ(opened.error().primary_code, SQLITE_BUSY);
  EXPECT_LT(waited_, 3 * kBusyTimeout) << "the index step waited for the lock more than once";
  EXPECT_EQ(indexes(), 0u);
}

// Past one busy timeout the start has failed, even though the lock is gone before a second wait
// would have ended: a failed index is not skipped to wait again at the next statement.
TEST_F(LockedIndexFreeFile, LockHeldPastTheBusyTimeoutFailsTheStart) {
  auto opened = open_under_lock(kBusyTimeout * 9 / 5);
  ASSERT_FALSE(opened.ok()) << "the index step went on after the busy timeout";
  EXPECT_EQ(opened.error().display(), "database is locked");
}

TEST_F(LockedIndexFreeFile, LockReleasedDuringTheWaitOpensWithEveryIndex) {
  auto opened = open_under_lock(std::chrono::milliseconds(1000));
  ASSERT_TRUE(opened.ok()) << opened.error().display();
  EXPECT_EQ(indexes(), 5u) << "the indexes are made once the lock is free";
}

}  // namespace
}  // namespace corvantis::db
