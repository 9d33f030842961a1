/*
 * Gives each test a fresh database file in its own temporary directory, opened by init_database
 * and handed to register_command_state, so commands run against it through dispatch_command as the
 * shell would run them. call returns the reply as is, while ok and err also expect it to resolve
 * or reject and then return its body. The add_ helpers and count write and read the tables
 * directly through db(), skipping the commands, to build the rows a test needs. SetUp must run
 * before db() or session() is used, and TearDown deletes the directory together with the file.
 */
#pragma once
// A fresh database file with the command state registered, and helpers to call commands.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "commands/dispatch.h"
#include "commands/state.h"
#include "db/activos.h"
#include "db/database.h"
#include "db/statement.h"
#include "db/threats.h"
#include "db/users.h"
#include "shell/ipc/state_registry.h"

namespace corvantis::commands::testing {

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Memory-backed when the machine has it: each opening commits the catalogue links one by one.
    std::string pattern = std::filesystem::is_directory("/dev/shm")
                              ? "/dev/shm/corvantis-cmd-XXXXXX"
                              : "/tmp/corvantis-cmd-XXXXXX";
    // mkdtemp fills in the X's in place and creates the directory, so each test gets a file of its
    // own.
    dir_ = mkdtemp(pattern.data());
    auto opened = db::init_database((dir_ / "velmora.db").string());
    ASSERT_TRUE(opened.ok()) << opened.error().display();
    // The connection moves into the registry; db() and session() fetch it and the login state back
    // from there.
    ASSERT_TRUE(register_command_state(registry_, std::move(opened).value()));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  sqlite3* db() { return registry_.get<DbState>()->connection.get(); }
  LoginSession& session() { return *registry_.get<LoginSession>(); }

  shell::CommandReply call(const std::string& name, const nlohmann::json& args) {
    auto reply = dispatch_command(registry_, shell::PageCommand{name, args});
    // An unknown command name gives no reply; it becomes a rejection so that ok and err report it
    // like any other failure.
    if (!reply) return shell::CommandReply::reject("<not found>");
    return *reply;
  }
  // The reply JSON text of a call that must resolve.
  std::string ok(const std::string& name, const nlohmann::json& args) {
    auto reply = call(name, args);
    EXPECT_TRUE(reply.resolved) << name << ": " << reply.body;
    // The empty string on rejection makes the caller's own comparison fail too, as well as the
    // EXPECT above.
    return reply.resolved ? reply.body : std::string();
  }
  // The error text of a call that must reject.
  std::string err(const std::string& name, const nlohmann::json& args) {
    auto reply = call(name, args);
    EXPECT_FALSE(reply.resolved) << name << " resolved with " << reply.body;
    return reply.resolved ? std::string() : reply.body;
  }

  // An account written with the store directly (no hashing), logged in by setting the session.
  std::int32_t add_user(const std::string& email) {
    // The password is stored as the literal "plain". The row is then read back by email to learn
    // its id, and the helper returns 0 if either step fails.
    auto inserted = db::insert_user(db(), email, "plain", "Empresa", "900");
    EXPECT_TRUE(inserted.ok());
    auto user = db::user_by_email(db(), email);
    return user.ok() && user.value() ? user.value()->id : 0;
  }
  // Sets the account straight into the session, without going through login_usuario.
  void log_in_as(std::int32_t id) { session().account = id; }

  std::int32_t add_asset(std::int32_t user_id, const std::string& name = "Servidor") {
    // The field values are fixed and only the name and owner vary; the returned row id is narrowed
    // to 32 bits.
    auto id = db::insert_activo(
        db(), {name, "Físico", "Hardware", "TI", "Alto", "Activo", "2024-05-01"}, user_id);
    EXPECT_TRUE(id.ok());
    return id.ok() ? static_cast<std::int32_t>(id.value()) : 0;
  }
  std::int32_t add_threat(std::int32_t asset_id, const std::string& severity = "Alto",
                          const std::string& name = "Amenaza propia") {
    // The threat has no description, so it is stored as NULL, with type Técnica and frecuencia
    // Medio; only the severity, name and asset vary.
    auto id = db::insert_threat(db(), name, std::nullopt, "Técnica", severity, "Medio", asset_id);
    EXPECT_TRUE(id.ok());
    return id.ok() ? static_cast<std::int32_t>(id.value()) : 0;
  }
  std::int32_t add_applied(std::int32_t threat_id, std::int32_t asset_id,
                           const std::string& status = "Pendiente") {
    // Always applies control 1. The returned id is read from last_insert_rowid on the same
    // connection.
    auto done = db::execute_statement(
        db(),
        "INSERT INTO controls_applied (control_id, threat_id, asset_id, status) "
        "VALUES (1, ?1, ?2, ?3)",
        {threat_id, asset_id, status});
    EXPECT_TRUE(done.ok());
    return static_cast<std::int32_t>(db::last_insert_rowid(db()));
  }
  std::int64_t count(const std::string& sql) {
    // Reads column 0 of the first row as a 32-bit integer. A result of -1 marks a failed query,
    // since no COUNT gives that value.
    auto n = db::query_row(db(), sql, {}, [](const db::Row& r) { return db::row_get_i32(r, 0); });
    return n.ok() ? n.value() : -1;
  }

  std::filesystem::path dir_;
  shell::StateRegistry registry_;
};

}  // namespace corvantis::commands::testing
