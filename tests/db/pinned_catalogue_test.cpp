// A freshly opened file against literal data kept in fixtures/: the stored CREATE TABLE texts and
// every catalogue row, threat, control and link, with its id. The data files are written by hand,
// never generated from the program's own tables, so a changed text, severity, order or link fails
// here with the name of what differs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/database.h"
#include "db/statement.h"
#include "pinned_data.h"
#include "temp_db.h"

namespace corvantis::db {
namespace {

using testing::Table;
using testing::TempDbTest;

// Compares a table read from the file with a fixture table, cell by cell; a difference names the
// row by `what` (e.g. "catalogue threat"), its id and the names in `label` columns, and the column.
void expect_same_rows(const Table& actual, const Table& expected,
                      const std::vector<std::string>& columns, const std::string& what,
                      std::vector<std::size_t> label = {1}) {
  EXPECT_EQ(actual.size(), expected.size()) << what << ": the fresh file holds " << actual.size()
                                            << " rows, the catalogue " << expected.size();
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    ASSERT_EQ(actual[i].size(), columns.size()) << what << " row " << i + 1;
    ASSERT_EQ(expected[i].size(), columns.size()) << "fixture row " << i + 1 << " of " << what;
    std::string name;
    for (std::size_t c : label) name += (name.empty() ? "" : " / ") + expected[i][c];
    for (std::size_t c = 0; c < columns.size(); ++c) {
      EXPECT_EQ(actual[i][c], expected[i][c])
          << what << " " << expected[i][0] << " (" << name << "): " << columns[c] << " differs";
    }
  }
}

void expect_pinned_catalogue(sqlite3* db) {
  expect_same_rows(
      testing::read_table(
          db,
          "SELECT id, name, description, type, severity, frecuencia, asset_id FROM threats"
          " ORDER BY id"),
      testing::read_tsv("threats.tsv"),
      {"id", "name", "description", "type", "severity", "frecuencia", "asset_id"},
      "catalogue threat");
  expect_same_rows(
      testing::read_table(db,
                          "SELECT id, name, description, type, threat_type FROM controls"
                          " ORDER BY id"),
      testing::read_tsv("controls.tsv"), {"id", "name", "description", "type", "threat_type"},
      "catalogue control");
  // The names come along so that a swapped pair of ids names the link it broke.
  expect_same_rows(testing::read_table(db,
                                       "SELECT tc.id, tc.threat_id, tc.control_id, t.name, c.name"
                                       " FROM threat_controls tc"
                                       " LEFT JOIN threats t ON t.id = tc.threat_id"
                                       " LEFT JOIN controls c ON c.id = tc.control_id"
                                       " ORDER BY tc.id"),
                   testing::read_tsv("links.tsv"),
                   {"id", "threat_id", "control_id", "threat name", "control name"},
                   "catalogue link", {3, 4});
}

TEST_F(TempDbTest, StoredSchemaTextsAreThePinnedOnes) {
  auto db = open();
  const auto expected = testing::read_schema();
  ASSERT_EQ(expected.size(), 6u) << "fixture schema.sql";
  // Only the tables: indexes may be added beside them without changing what is pinned here.
  const Table stored =
      testing::read_table(db.get(),
                          "SELECT name, sql FROM sqlite_master WHERE type = 'table'"
                          " ORDER BY rowid");
  std::vector<std::string> names;
  for (const auto& row : stored) names.push_back(row[0]);
  std::vector<std::string> expected_names;
  for (const auto& [name, sql] : expected) expected_names.push_back(name);
  ASSERT_EQ(names, expected_names) << "the tables of a fresh file, in creation order, differ";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stored[i][1], expected[i].second)
        << "schema text of table " << expected[i].first << " differs";
  }
}

TEST_F(TempDbTest, FreshFileHoldsThePinnedCatalogue) {
  auto db = open();
  expect_pinned_catalogue(db.get());
  EXPECT_EQ(sqlite3_next_stmt(db.get(), nullptr), nullptr)
      << "a statement of the start-up outlived its operation";
}

// Any row counts, a custom one too: the catalogue goes only into a table without rows.
TEST_F(TempDbTest, CustomControlsKeepTheControlCatalogueFromBeingSeeded) {
  raw_exec(std::string(kCreateTableStatements[3]) +
           ";INSERT INTO controls VALUES (50, 'Propio', 'Mío', 'Software', 'Técnica');");
  auto db = open();
  EXPECT_EQ(testing::read_table(db.get(), "SELECT id FROM controls"), (Table{{"50"}}));
  EXPECT_EQ(testing::read_table(db.get(), "SELECT COUNT(*) FROM threats"), (Table{{"10"}}));
}

TEST_F(TempDbTest, LaterOpeningsLeaveThePinnedCatalogueAsItWas) {
  open();
  open();
  auto db = open();
  expect_pinned_catalogue(db.get());
}

// Link 3 names a control the catalogue lacks: it links nothing until a control of that name exists,
// and then, from the next start on, every threat of its threat name.
TEST_F(TempDbTest, LinkToAControlTheCatalogueLacksAppearsOnceSuchAControlExists) {
  {
    auto db = open();
    ASSERT_TRUE(execute_statement(db.get(),
                                  "INSERT INTO controls (name, description, type, threat_type)"
                                  " VALUES ('Actualizaciones periódicas', 'Parches', 'Software',"
                                  " 'Técnica')")
                    .ok());
  }
  auto db = open();
  const Table added = testing::read_table(
      db.get(), "SELECT id, threat_id, control_id FROM threat_controls WHERE id > 34");
  EXPECT_EQ(added, (Table{{"35", "1", "34"}}))
      << "the next start links \"Malware / Ransomware\" to the new control, and nothing else";
}

}  // namespace
}  // namespace corvantis::db
