/*
 * Exercises the store's SQLite layer on real files in a temporary folder. It covers the schema and
 * indexes that opening creates, the catalogue of threats, controls and links that a fresh file
 * receives, and how a later opening links same-named rows to that catalogue. Other tests pin the
 * exact texts and codes of failures: constraint violations, missing columns, undecodable rows,
 * non-database files, bad paths and a lock held by another connection. Each TempDbTest case opens
 * the file through the fixture's open(), and raw_exec first plants a file of a given shape on a
 * separate connection.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "db/activos.h"
#include "db/catalogue.h"
#include "db/controls.h"
#include "db/statement.h"
#include "db/threats.h"
#include "db/users.h"
#include "listed.h"
#include "rows.h"
#include "temp_db.h"

namespace corvantis::db {
namespace {

using testing::column;
using testing::query_list;
using testing::TempDbTest;

// Reads every threat–control link ordered by its id, which is the order the links were inserted,
// so tests can check both the pairs and the order the seeding wrote them; the .value() calls
// assume every row decodes.
std::vector<std::pair<int, int>> links(sqlite3* db) {
  auto rows =
      query_list(db, "SELECT threat_id, control_id FROM threat_controls ORDER BY id", {},
                 [](const Row& row) -> Result<std::pair<int, int>> {
                   return std::pair{row_get_i32(row, 0).value(), row_get_i32(row, 1).value()};
                 });
  return rows.value();
}

// Reduces a control list to its ids in the list's own order, so comparisons read as plain integer
// vectors.
std::vector<int> ids(const std::vector<testing::Control>& controls) {
  std::vector<int> out;
  for (const auto& c : controls) out.push_back(c.id);
  return out;
}

// Creates the first user and one asset whose owner is passed directly as user id 1, so it relies
// on a file with no users yet; the asset's id is narrowed to 32 bits for the threat helpers.
std::int32_t add_account_with_asset(sqlite3* db) {
  EXPECT_TRUE(insert_user(db, "ana@example.com", "x", "Empresa", "900").ok());
  auto asset = insert_activo(
      db, {"Servidor", "Hardware", "Físico", "TI", "Alto", "Activo", "2026-12-16"}, 1);
  return static_cast<std::int32_t>(asset.value());
}

// Pins each of the six CREATE TABLE texts to its character count, so any edit to a statement shows
// up here; the streamed index names the statement that changed.
TEST(Schema, CreateStatementsHaveTheirStoredLengths) {
  const std::size_t expected[] = {252, 463, 374, 305, 478, 361};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(kCreateTableStatements[i].size(), expected[i]) << i;
}

// SQLite keeps each index's text without "IF NOT EXISTS"; the six tables come first.
TEST_F(TempDbTest, IndexesFollowTheTablesWithTheirTexts) {
  auto db = open();
  auto schema = query_list(db.get(), "SELECT type, sql FROM sqlite_master ORDER BY rowid", {},
                           [](const Row& row) -> Result<std::string> {
                             // The sql column is read as optional because sqlite_master holds NULL
                             // sql for automatic indexes; those print as "-", fail the "index:
                             // CREATE" prefix check and are left out.
                             auto sql = column<std::optional<std::string>>(row, 1).value();
                             return column<std::string>(row, 0).value() + ": " + sql.value_or("-");
                           });
  std::vector<std::string> indexes;
  for (std::size_t i = 0; i < schema->size(); ++i) {
    const std::string& entry = schema.value()[i];
    if (entry.starts_with("index: CREATE")) {
      // Rowid order is creation order, so an index found before position 6 would mean it was
      // created ahead of one of the six tables.
      EXPECT_GE(i, 6u) << entry;
      // substr(7) drops the "index: " prefix, leaving the CREATE text exactly as SQLite stored it.
      indexes.push_back(entry.substr(7));
    }
  }
  EXPECT_EQ(indexes,
            (std::vector<std::string>{
                "CREATE INDEX threats_asset_id ON threats(asset_id)",
                "CREATE INDEX threats_severity_lower ON threats(LOWER(severity), asset_id)",
                "CREATE INDEX controls_applied_threat_id ON controls_applied(threat_id)",
                "CREATE INDEX controls_applied_asset_id ON controls_applied(asset_id)",
                "CREATE INDEX controls_applied_status_lower ON "
                "controls_applied(LOWER(status), asset_id)",
            }));
}

// An index is a speed aid only: a table without the indexed column keeps the file usable.
TEST_F(TempDbTest, FileWhoseTableLacksAnIndexedColumnStillOpens) {
  // The planted threats table has frecuencia but no severity column, which threats_severity_lower
  // indexes, so that one index cannot be built on this file.
  raw_exec(
      "CREATE TABLE threats (id INTEGER PRIMARY KEY, name TEXT NOT NULL, description TEXT, "
      "type TEXT NOT NULL, frecuencia TEXT NOT NULL, asset_id INTEGER);"
      "INSERT INTO threats VALUES (1, 'Propia', NULL, 'Técnica', 'Alto', NULL);");
  auto db = open();
  ASSERT_TRUE(db);
  // The planted row is still counted through the store's own function, showing that the file
  // opened and kept the row.
  EXPECT_EQ(count_threats(db.get()).value(), 1);
  // controls_applied_asset_id exists afterwards, so failing on the threats index did not stop the
  // indexes of the other tables.
  auto made = query_row(db.get(),
                        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                        "name = 'controls_applied_asset_id'",
                        {}, [](const Row& row) { return row_get_i32(row, 0); });
  EXPECT_EQ(made.value(), 1);
}

TEST_F(TempDbTest, FreshFileHoldsTheCatalogueInTableOrder) {
  auto db = open();
  // Each threat prints as "id name", with " (asset)" appended when asset_id is set, so a catalogue
  // row tied to an asset would fail the comparison below.
  auto threats = query_list(db.get(), "SELECT id, name, asset_id IS NULL FROM threats", {},
                            [](const Row& row) -> Result<std::string> {
                              return std::to_string(row_get_i32(row, 0).value()) + " " +
                                     column<std::string>(row, 1).value() +
                                     (row_get_i32(row, 2).value() ? "" : " (asset)");
                            });
  ASSERT_EQ(threats->size(), 10u);
  // Ids 1 through 10 follow catalogue_threats() order: id 1 carries the first catalogue entry's
  // name, id 10 the tenth.
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(threats.value()[i],
              std::to_string(i + 1) + " " + std::string(catalogue_threats()[i].name));
  }
  EXPECT_EQ(count_controls(db.get()).value(), 33);

  const auto all = links(db.get());
  ASSERT_EQ(all.size(), 34u);
  EXPECT_EQ(all[0], std::pair(1, 1));
  EXPECT_EQ(all[1], std::pair(1, 2));
  EXPECT_EQ(all[2], std::pair(1, 3));  // "Actualizaciones periódicas" is no control: nothing
  // The last four links belong to threat 7 and were inserted as controls 30, 10, 16, 2, yet
  // controls_of_threat lists them in ascending id order, not in link order.
  const std::vector<std::pair<int, int>> saturation(all.end() - 4, all.end());
  EXPECT_EQ(saturation, (std::vector<std::pair<int, int>>{{7, 30}, {7, 10}, {7, 16}, {7, 2}}));
  EXPECT_EQ(ids(testing::controls_of_threat(db.get(), 7).value()),
            (std::vector<int>{2, 10, 16, 30}));
  EXPECT_EQ(ids(testing::controls_of_threat(db.get(), 1).value()), (std::vector<int>{1, 2, 3}));
}

TEST_F(TempDbTest, SecondOpeningAddsNothing) {
  // The first opening seeds the file. The second must find the catalogue already there and add no
  // threats, controls or links.
  open();
  auto db = open();
  EXPECT_EQ(count_threats(db.get()).value(), 10);
  EXPECT_EQ(count_controls(db.get()).value(), 33);
  EXPECT_EQ(links(db.get()).size(), 34u);
}

TEST_F(TempDbTest, SameNamedRowsGainCatalogueLinksAtNextOpening) {
  {
    auto db = open();
    const auto asset = add_account_with_asset(db.get());
    // Ids 1–10 hold the catalogue, so this threat gets 11 and its lower-case twin gets 12.
    EXPECT_EQ(
        insert_threat(db.get(), "Phishing", std::nullopt, "Humana", "Medio", "Alto", asset).value(),
        11);
    EXPECT_TRUE(
        insert_threat(db.get(), "phishing", std::nullopt, "Humana", "Medio", "Alto", asset).ok());
    // Goes in as control 34 after the 33 seeded ones, sharing a catalogue control's name.
    EXPECT_TRUE(execute_statement(db.get(),
                                  "INSERT INTO controls (name, description, type, threat_type) "
                                  "VALUES ('Cortafuegos', 'propio', 'Software', 'Técnica')")
                    .ok());
  }
  auto db = open();
  // Threat 11 shares its name with a catalogue threat and gains that threat's controls 6, 7 and 8
  // on reopening.
  EXPECT_EQ(ids(testing::controls_of_threat(db.get(), 11).value()), (std::vector<int>{6, 7, 8}));
  EXPECT_TRUE(testing::controls_of_threat(db.get(), 12).value().empty());  // names match exactly
  // Control 34 is linked to threats 1, 3, 5 and 7. It has the highest id, so it comes last in each
  // listing.
  for (int threat : {1, 3, 5, 7}) {
    EXPECT_EQ(ids(testing::controls_of_threat(db.get(), threat).value()).back(), 34) << threat;
  }
  // The original 34 links, plus 3 for threat 11 and 4 for control 34; threat 12 adds none.
  EXPECT_EQ(links(db.get()).size(), 34u + 3 + 4);
}

TEST_F(TempDbTest, ThreatsOnAssetsKeepTheCatalogueFromBeingSeededAgain) {
  // Plants only the first three tables, with one threat tied to an asset. Opening creates the
  // remaining tables and seeds the 33 controls, but adds no catalogue threats beside the planted
  // one.
  raw_exec(std::string(kCreateTableStatements[0]) + ";" + std::string(kCreateTableStatements[1]) +
           ";" + std::string(kCreateTableStatements[2]) +
           ";INSERT INTO users VALUES (1, 'a', 'b', 'c', 'd');"
           "INSERT INTO activos VALUES (1, 'n', 't', 'c', 'o', 'Alto', 'Activo', 'd', 1);"
           "INSERT INTO threats VALUES (1, 'Propia', NULL, 'Técnica', 'Alto', 'Alto', 1);");
  auto db = open();
  EXPECT_EQ(count_threats(db.get()).value(), 1);
  EXPECT_EQ(count_controls(db.get()).value(), 33);
}

TEST_F(TempDbTest, ControlsByThreatTypeMatchExactly) {
  auto db = open();
  // Type matching is case-sensitive, so "técnica" finds nothing. The four exact types split the 33
  // controls as 17 + 7 + 7 + 2.
  const std::pair<const char*, std::size_t> cases[] = {
      {"Técnica", 17}, {"Humana", 7}, {"Natural", 7}, {"Accidental", 2}, {"técnica", 0}};
  for (auto [type, count] : cases) {
    EXPECT_EQ(testing::controls_of_type(db.get(), type).value().size(), count) << type;
  }
  EXPECT_EQ(ids(testing::controls_of_type(db.get(), "Técnica").value()),
            (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 27, 28, 30}));
}

TEST_F(TempDbTest, ThreatDescriptionsRoundTrip) {
  auto db = open();
  const auto asset = add_account_with_asset(db.get());
  // One threat has no description and one has an empty one, to show that NULL and "" stay distinct
  // when read back.
  ASSERT_TRUE(insert_threat(db.get(), "A", std::nullopt, "T", "Alto", "Alto", asset).ok());
  ASSERT_TRUE(insert_threat(db.get(), "B", std::string(), "T", "Alto", "Alto", asset).ok());
  auto threats = testing::threats_of(db.get(), asset).value();
  ASSERT_EQ(threats.size(), 2u);
  EXPECT_EQ(threats[0].description, std::nullopt);
  EXPECT_EQ(threats[1].description, std::optional<std::string>(""));
  EXPECT_EQ(threats[1].asset_id, asset);
  // An unknown asset, or a threat without applied controls, gives an empty list rather than a
  // failure.
  EXPECT_TRUE(testing::threats_of(db.get(), 999).value().empty());
  EXPECT_TRUE(testing::controls_applied_of(db.get(), threats[0].id).value().empty());
}

TEST_F(TempDbTest, UsersMatchEmailExactly) {
  auto db = open();
  // insert_user reports 1 for each insert, although the rows get ids 1, 2 and 3, as the lookup of
  // the empty email shows.
  ASSERT_EQ(insert_user(db.get(), "Ana@x.co", "p1", "E1", "1").value(), 1);
  // Emails differing only in case are separate rows, so the UNIQUE constraint does not fire.
  ASSERT_EQ(insert_user(db.get(), "ana@x.co", "p2", "E2", "2").value(), 1);
  ASSERT_EQ(insert_user(db.get(), "", "", "", "").value(), 1);
  EXPECT_EQ(user_by_email(db.get(), "ana@x.co").value()->password, "p2");
  EXPECT_EQ(user_by_email(db.get(), "Ana@x.co").value()->nombre_empresa, "E1");
  // A trailing space is not trimmed, so this lookup succeeds with no user.
  EXPECT_FALSE(user_by_email(db.get(), "ana@x.co ").value().has_value());
  EXPECT_EQ(user_by_email(db.get(), "").value()->id, 3);
}

// The display texts a command hands on to the page.
TEST_F(TempDbTest, FailuresCarrySqliteTextsUnchanged) {
  auto db = open();
  const auto asset = add_account_with_asset(db.get());
  ASSERT_TRUE(insert_threat(db.get(), "A", std::nullopt, "T", "Alto", "Alto", asset).ok());

  // The helper already inserted this email, so a second insert breaks the UNIQUE constraint on
  // users.email.
  auto duplicate = insert_user(db.get(), "ana@example.com", "y", "E", "1");
  EXPECT_EQ(duplicate.error().display(), "UNIQUE constraint failed: users.email");
  EXPECT_EQ(duplicate.error().extended_code, 2067);

  // No asset 42 exists, so the foreign-key check rejects the threat; foreign keys are therefore
  // enforced on connections from init_database.
  auto orphan = insert_threat(db.get(), "A", std::nullopt, "T", "Alto", "Alto", 42);
  EXPECT_EQ(orphan.error().display(), "FOREIGN KEY constraint failed");
  EXPECT_EQ(orphan.error().extended_code, 787);
  // The asset still has a threat referring to it, so deleting it fails and the asset stays listed
  // for user 1.
  EXPECT_FALSE(delete_activo(db.get(), asset).ok());
  EXPECT_EQ(testing::activos_of(db.get(), 1).value().size(), 1u);
}

TEST_F(TempDbTest, MissingColumnIsAStatementTextFailure) {
  // The planted table has severity but no frecuencia. Opening still succeeds, and the failure
  // surfaces only when threats_of prepares its query.
  raw_exec(
      "CREATE TABLE threats (id INTEGER PRIMARY KEY, name TEXT, description TEXT, type TEXT, "
      "severity TEXT, asset_id INTEGER);"
      "INSERT INTO threats (name) VALUES ('vieja');");
  auto db = open();
  auto listed = testing::threats_of(db.get(), 1);
  ASSERT_FALSE(listed.ok());
  EXPECT_EQ(listed.error().kind, StoreError::Kind::statement_text);
  // The display text is SQLite's message followed by the statement and the error offset, so the
  // statement's line break and indentation are part of the expected text.
  EXPECT_EQ(listed.error().display(),
            "no such column: frecuencia in SELECT id, name, description, type, severity, "
            "frecuencia, asset_id\n        FROM threats WHERE asset_id = ?1 at offset 46");
}

TEST_F(TempDbTest, BadRowsFailTheWholeList) {
  // Each bad row has an asset id of its own. Asset 7 also holds a valid row, so a single bad row
  // is shown failing a list that has good rows too.
  raw_exec(
      "CREATE TABLE threats (id INTEGER PRIMARY KEY, name TEXT, description TEXT, type TEXT, "
      "severity TEXT, frecuencia TEXT, asset_id INTEGER);"
      "INSERT INTO threats VALUES (1, 'ok', NULL, 't', 's', 'f', 7);"
      "INSERT INTO threats VALUES (2, NULL, NULL, 't', 's', 'f', 7);"
      "INSERT INTO threats VALUES (2147483648, 'big', NULL, 't', 's', 'f', 8);"
      "INSERT INTO threats VALUES (3, CAST(x'41ff42' AS TEXT), NULL, 't', 's', 'f', 9);"
      "INSERT INTO threats VALUES (4, CAST(x'41e282' AS TEXT), NULL, 't', 's', 'f', 10);"
      "INSERT INTO threats VALUES (5, CAST(x'e28241' AS TEXT), NULL, 't', 's', 'f', 11);"
      "INSERT INTO threats VALUES (6, 'x', x'00', 't', 's', 'f', 12);");
  auto db = open();
  const std::pair<int, const char*> cases[] = {
      {7, "Invalid column type Null at index: 1, name: name"},
      {8, "Integer 2147483648 out of range at index 0"},
      {9,
       "Conversion error from type Text at index: 1, invalid utf-8 sequence of 1 bytes from "
       "index 1"},
      {10,
       "Conversion error from type Text at index: 1, incomplete utf-8 byte sequence from "
       "index 1"},
      {11,
       "Conversion error from type Text at index: 1, invalid utf-8 sequence of 2 bytes from "
       "index 0"},
      {12, "Invalid column type Blob at index: 2, name: description"},
  };
  // Each expected text reports the column index, and for type errors also the column name.
  for (auto [asset, text] : cases) {
    auto listed = testing::threats_of(db.get(), asset);
    ASSERT_FALSE(listed.ok()) << asset;
    EXPECT_EQ(listed.error().display(), text);
  }
}

TEST_F(TempDbTest, FileThatIsNotADatabaseFailsCleanly) {
  raw_exec("");  // creates nothing useful; overwrite with junk below
  {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    // The junk replaces the whole file, so init_database finds no SQLite header in it.
    const std::string junk(4096, 'x');
    std::fwrite(junk.data(), 1, junk.size(), file);
    std::fclose(file);
  }
  auto opened = init_database(path_);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().display(), "file is not a database");
  // display() carries SQLite's plain message, while diagnostic() also names the result code.
  EXPECT_NE(opened.error().diagnostic().find("SQLITE_NOTADB"), std::string::npos);
}

TEST_F(TempDbTest, UnopenablePathNamesThePath) {
  // The "missing" folder is never created, so SQLite cannot create the file there; the message
  // appends the path.
  const std::string path = (dir_ / "missing" / "velmora.db").string();
  auto opened = init_database(path);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().display(), "unable to open database file: " + path);
}

TEST_F(TempDbTest, WriteWaitsFiveSecondsForAnotherWriterThenFails) {
  auto db = open();
  sqlite3* other = nullptr;
  // A connection of its own takes the write lock with BEGIN IMMEDIATE before the insert starts.
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const auto start = std::chrono::steady_clock::now();
  auto written = insert_user(db.get(), "b@x.co", "p", "E", "1");
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lock is released only after the insert has returned, so the insert must have given up on
  // its own.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(written.error().display(), "database is locked");
  EXPECT_EQ(written.error().primary_code, SQLITE_BUSY);
  EXPECT_NE(written.error().diagnostic().find("SQLITE_BUSY"), std::string::npos);
  // The bound sits 100 ms under five seconds, so small differences in clock reading around the
  // busy wait do not fail the test.
  EXPECT_GE(waited, std::chrono::milliseconds(4900));
}

}  // namespace
}  // namespace corvantis::db
