/*
 * Builds the data store's single failure type and turns it into text. The two factories fill the
 * engine and no_row kinds; the statement layer's readers fill the other kinds field by field.
 * display() gives the short text a command shows, and diagnostic() gives a fuller line with the
 * result code's name, the extended code and quoted texts. Each case of both functions reads only
 * the fields that its kind sets.
 */
#include "db/store_error.h"

#include <sqlite3.h>

namespace corvantis::db {

namespace {

// Name of a primary SQLite result code, e.g. "SQLITE_BUSY".
const char* result_code_name(int primary_code) {
  // SQLITE_OK, ROW and DONE are named even though they are not failures. Any code not listed reads
  // "SQLITE_UNKNOWN".
  switch (primary_code) {
    case SQLITE_OK:
      return "SQLITE_OK";
    case SQLITE_ERROR:
      return "SQLITE_ERROR";
    case SQLITE_INTERNAL:
      return "SQLITE_INTERNAL";
    case SQLITE_PERM:
      return "SQLITE_PERM";
    case SQLITE_ABORT:
      return "SQLITE_ABORT";
    case SQLITE_BUSY:
      return "SQLITE_BUSY";
    case SQLITE_LOCKED:
      return "SQLITE_LOCKED";
    case SQLITE_NOMEM:
      return "SQLITE_NOMEM";
    case SQLITE_READONLY:
      return "SQLITE_READONLY";
    case SQLITE_INTERRUPT:
      return "SQLITE_INTERRUPT";
    case SQLITE_IOERR:
      return "SQLITE_IOERR";
    case SQLITE_CORRUPT:
      return "SQLITE_CORRUPT";
    case SQLITE_NOTFOUND:
      return "SQLITE_NOTFOUND";
    case SQLITE_FULL:
      return "SQLITE_FULL";
    case SQLITE_CANTOPEN:
      return "SQLITE_CANTOPEN";
    case SQLITE_PROTOCOL:
      return "SQLITE_PROTOCOL";
    case SQLITE_EMPTY:
      return "SQLITE_EMPTY";
    case SQLITE_SCHEMA:
      return "SQLITE_SCHEMA";
    case SQLITE_TOOBIG:
      return "SQLITE_TOOBIG";
    case SQLITE_CONSTRAINT:
      return "SQLITE_CONSTRAINT";
    case SQLITE_MISMATCH:
      return "SQLITE_MISMATCH";
    case SQLITE_MISUSE:
      return "SQLITE_MISUSE";
    case SQLITE_NOLFS:
      return "SQLITE_NOLFS";
    case SQLITE_AUTH:
      return "SQLITE_AUTH";
    case SQLITE_FORMAT:
      return "SQLITE_FORMAT";
    case SQLITE_RANGE:
      return "SQLITE_RANGE";
    case SQLITE_NOTADB:
      return "SQLITE_NOTADB";
    case SQLITE_NOTICE:
      return "SQLITE_NOTICE";
    case SQLITE_WARNING:
      return "SQLITE_WARNING";
    case SQLITE_ROW:
      return "SQLITE_ROW";
    case SQLITE_DONE:
      return "SQLITE_DONE";
    default:
      return "SQLITE_UNKNOWN";
  }
}

}  // namespace

// The primary code is the low byte of the extended code. SQLITE_CONSTRAINT_UNIQUE (2067) & 0xff
// gives 19, which is SQLITE_CONSTRAINT.
StoreError StoreError::engine(int extended_code, std::string message) {
  StoreError error;
  error.kind = Kind::engine;
  error.extended_code = extended_code;
  error.primary_code = extended_code & 0xff;
  error.message = std::move(message);
  return error;
}

StoreError StoreError::no_row() {
  StoreError error;
  error.kind = Kind::no_row;
  return error;
}

// engine returns the SQLite message as it is. statement_text adds the statement and offset to it.
// no_row and single_thread_library use fixed text. The return after the switch covers values
// outside the enum.
std::string StoreError::display() const {
  switch (kind) {
    case Kind::engine:
      return message;
    case Kind::statement_text:
      return message + " in " + statement + " at offset " + std::to_string(offset);
    case Kind::no_row:
      return "Query returned no rows";
    case Kind::column_type:
      return "Invalid column type " + storage_class + " at index: " + std::to_string(column) +
             ", name: " + column_name;
    case Kind::integer_out_of_range:
      return "Integer " + std::to_string(value) + " out of range at index " +
             std::to_string(column);
    case Kind::not_utf8:
      return "Conversion error from type " + storage_class +
             " at index: " + std::to_string(column) + ", " + utf8_detail;
    case Kind::single_thread_library:
      return "SQLite was compiled or configured for single-threaded use only";
  }
  return message;
}

namespace {
// Wraps the text in double quotes and puts a backslash before each quote or backslash, so a"b
// becomes "a\"b". Other bytes, control characters included, are copied unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}
}  // namespace

// Engine failures are named by their primary code plus the full extended number. For example, a
// unique-constraint failure reads "engine failure: SQLITE_CONSTRAINT, extended code 2067, message
// ..." with the message in quotes. no_row and single_thread_library put a prefix in front of their
// display() text.
std::string StoreError::diagnostic() const {
  switch (kind) {
    case Kind::engine:
      return std::string("engine failure: ") + result_code_name(primary_code) + ", extended code " +
             std::to_string(extended_code) + ", message " + quoted(message);
    case Kind::statement_text:
      return std::string("statement text failure: ") + result_code_name(primary_code) +
             ", extended code " + std::to_string(extended_code) + ", message " + quoted(message) +
             ", statement " + quoted(statement) + ", offset " + std::to_string(offset);
    case Kind::no_row:
      return "no row: " + display();
    case Kind::column_type:
      return "column type mismatch: index " + std::to_string(column) + ", name " +
             quoted(column_name) + ", storage class " + storage_class;
    case Kind::integer_out_of_range:
      return "integer out of range: index " + std::to_string(column) + ", value " +
             std::to_string(value);
    case Kind::not_utf8:
      return "text not UTF-8: index " + std::to_string(column) + ", " + utf8_detail;
    case Kind::single_thread_library:
      return "single-thread library: " + display();
  }
  return display();
}

}  // namespace corvantis::db
