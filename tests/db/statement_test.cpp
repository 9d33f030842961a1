/*
 * Tests the store's statement layer on a temporary file. It covers column reads that accept only
 * one SQLite storage class, the 32-bit integer range, single-row reads that find no row, binding
 * of texts and nulls, batches that stop at the first failing statement, syntax errors with their
 * offset, and descriptions of UTF-8 faults. The fixture adds a one-row table `v` with one value of
 * each storage class, and the column tests read it index by index.
 */
#include "db/statement.h"

#include <gtest/gtest.h>

#include "rows.h"
#include "temp_db.h"

namespace corvantis::db {
namespace {

using testing::column;
using testing::TempDbTest;

class StatementTest : public TempDbTest {
 protected:
  void SetUp() override {
    TempDbTest::SetUp();
    db_ = open();
    // The columns have no declared type, so each value keeps its storage class: 7 Integer, 2.5
    // Real, 'tx' Text, x'00' Blob, NULL Null. Their order matches `classes` below.
    ASSERT_TRUE(run_sql_batch(db_.get(),
                              "CREATE TABLE v (i, r, t, b, n);"
                              "INSERT INTO v VALUES (7, 2.5, 'tx', x'00', NULL);")
                    .ok());
  }
  // Reads column `index` of the one row of `v` with `read`, as a display text or "ok".
  template <class Read>
  std::string read(int index, Read read) {
    auto result = query_row(db_.get(), "SELECT i, r, t, b, n FROM v", {},
                            [&](const Row& row) { return read(row, index); });
    // Failures come back as display texts, so each test can state the exact message it expects.
    return result.ok() ? "ok" : result.error().display();
  }
  Connection db_;
};

TEST_F(StatementTest, ColumnReadsFollowTheStorageClass) {
  const char* names[] = {"i", "r", "t", "b", "n"};
  const char* classes[] = {"Integer", "Real", "Text", "Blob", "Null"};
  auto mismatch = [&](int index) {
    return "Invalid column type " + std::string(classes[index]) +
           " at index: " + std::to_string(index) + ", name: " + names[index];
  };
  // row_get_i32 accepts only index 0, column<std::string> only index 2, and the optional string
  // also accepts the Null at 4. For example, index 1 gives "Invalid column type Real at index: 1,
  // name: r".
  for (int index = 0; index < 5; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(read(index, row_get_i32), index == 0 ? "ok" : mismatch(index));
    EXPECT_EQ(read(index, column<std::string>), index == 2 ? "ok" : mismatch(index));
    EXPECT_EQ(read(index, column<std::optional<std::string>>),
              index == 2 || index == 4 ? "ok" : mismatch(index));
  }
}

TEST_F(StatementTest, IntegerRangeIs32Bits) {
  // The bounds are the int32 limits, and one past either side fails with the value named.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT 2147483647", "ok"},
      {"SELECT -2147483648", "ok"},
      {"SELECT 2147483648", "Integer 2147483648 out of range at index 0"},
      {"SELECT -2147483649", "Integer -2147483649 out of range at index 0"},
  };
  for (auto [sql, text] : cases) {
    auto result = query_row(db_.get(), sql, {}, [](const Row& row) { return row_get_i32(row, 0); });
    EXPECT_EQ(result.ok() ? "ok" : result.error().display(), text) << sql;
  }
}

TEST_F(StatementTest, SingleRowReadWithoutRows) {
  // The only stored i is 7, so binding 8 matches nothing and query_row fails instead of returning
  // a value.
  auto result = query_row(db_.get(), "SELECT i FROM v WHERE i = ?1", {8},
                          [](const Row& row) { return row_get_i32(row, 0); });
  EXPECT_EQ(result.error().display(), "Query returned no rows");
}

TEST_F(StatementTest, BindingKeepsTextsAndNulls) {
  // An empty string_view binds as a text and an empty optional as NULL, so typeof gives "text" and
  // "null", and appending i gives "textnull-5".
  ASSERT_TRUE(
      execute_statement(db_.get(), "INSERT INTO v (i, t, n) VALUES (?1, ?2, ?3)",
                        {std::int32_t{-5}, std::string_view(), std::optional<std::string>()})
          .ok());
  auto row = query_row(db_.get(), "SELECT typeof(t) || typeof(n) || i FROM v WHERE i = -5", {},
                       [](const Row& r) { return column<std::string>(r, 0); });
  EXPECT_EQ(row.value(), "textnull-5");
}

TEST_F(StatementTest, BatchRunsEveryStatementAndStopsAtTheFirstFailure) {
  EXPECT_TRUE(run_sql_batch(db_.get(), "").ok());
  EXPECT_TRUE(run_sql_batch(db_.get(), "  -- only a comment\n\n").ok());
  EXPECT_TRUE(run_sql_batch(db_.get(),
                            "-- head\nINSERT INTO v (i) VALUES (100);\n\n"
                            "SELECT * FROM v;\nINSERT INTO v (i) VALUES (101);  ")
                  .ok());
  // Row 102 goes in, the missing table stops the batch, and 103 never runs, so rows at or above
  // 100 are 100, 101 and 102, a count of 3.
  auto failed = run_sql_batch(db_.get(),
                              "INSERT INTO v (i) VALUES (102); INSERT INTO nowhere VALUES (1); "
                              "INSERT INTO v (i) VALUES (103);");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().display(), "no such table: nowhere");
  auto count = query_row(db_.get(), "SELECT COUNT(*) FROM v WHERE i >= 100", {},
                         [](const Row& row) { return row_get_i32(row, 0); });
  EXPECT_EQ(count.value(), 3);
}

TEST_F(StatementTest, UnparsableTextReportsItsOffset) {
  auto failed = execute_statement(db_.get(), "SELEC 1");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().kind, StoreError::Kind::statement_text);
  EXPECT_EQ(failed.error().display(), "near \"SELEC\": syntax error in SELEC 1 at offset 0");
}

// A valid text gives nullopt. The byte count is the length of the bad sequence from its index,
// while a sequence cut off by the end of the input is reported as incomplete.
TEST(Utf8, FaultsDescribeTheFirstBadSequence) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Físico", std::nullopt},
      {"\xF0\x9F\x98\x80", std::nullopt},
      {"a\x80", "invalid utf-8 sequence of 1 bytes from index 1"},
      {"\xC0\xAF", "invalid utf-8 sequence of 1 bytes from index 0"},      // overlong lead
      {"\xED\xA0\x80", "invalid utf-8 sequence of 1 bytes from index 0"},  // surrogate
      {"\xF0\x9F\x98x", "invalid utf-8 sequence of 3 bytes from index 0"},
      {"ab\xF0\x9F", "incomplete utf-8 byte sequence from index 2"},
  };
  for (const auto& [bytes, fault] : cases) EXPECT_EQ(utf8_fault(bytes), fault) << bytes;
}

}  // namespace
}  // namespace corvantis::db
