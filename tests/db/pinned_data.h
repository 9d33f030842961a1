#pragma once
// Reading the literal data of fixtures/ and whole tables of a file, both as rows of texts.
// Tables are read with SQLite directly, not through the store, so that a fault in the store's own
// reads cannot hide a fault in what it wrote.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace corvantis::db::testing {

using Table = std::vector<std::vector<std::string>>;

inline std::string fixture_text(const std::string& name) {
  std::ifstream in(std::string(CORVANTIS_DB_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << "fixture " << name << " is missing";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tab-separated rows; lines starting with '#' are headings. NULL stands for SQL NULL.
inline Table read_tsv(const std::string& name) {
  Table rows;
  std::istringstream lines(fixture_text(name));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    rows.push_back(std::move(cells));
  }
  return rows;
}

// The stored CREATE TABLE texts, each ended by ";" and a line feed: (table name, text) pairs.
inline std::vector<std::pair<std::string, std::string>> read_schema() {
  std::vector<std::pair<std::string, std::string>> tables;
  const std::string text = fixture_text("schema.sql");
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(";\n", start)) != std::string::npos; start = end + 2) {
    std::string sql = text.substr(start, end - start);
    const std::string head = "CREATE TABLE ";
    const std::size_t name_end = sql.find(' ', head.size());
    tables.emplace_back(sql.substr(head.size(), name_end - head.size()), sql);
  }
  return tables;
}

// Every row of `sql`, each value as text: integers in decimal, NULL as "NULL", texts as stored.
inline Table read_table(sqlite3* db, const std::string& sql) {
  Table rows;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db) << " in " << sql;
  while (statement && sqlite3_step(statement) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      switch (sqlite3_column_type(statement, i)) {
        case SQLITE_NULL:
          row.emplace_back("NULL");
          break;
        case SQLITE_INTEGER:
          row.push_back(std::to_string(sqlite3_column_int64(statement, i)));
          break;
        default:
          row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

}  // namespace corvantis::db::testing
