#pragma once
// The JSON form of every reply: one writer per record, keys in their fixed order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/json_writer.h"
#include "db/records.h"
#include "db/store_error.h"
#include "shell/ipc/ipc.h"

namespace corvantis::commands {

struct DashboardSummary {
  std::int32_t total_activos = 0;
  std::int32_t total_amenazas = 0;
  std::int32_t total_riesgos = 0;
  std::int32_t total_controles = 0;
  std::int32_t controles_pendientes = 0;
  std::int32_t riesgos_critico = 0;
  std::int32_t riesgos_alto = 0;
  std::int32_t riesgos_medio = 0;
  std::int32_t riesgos_bajo = 0;
  std::int32_t activos_sin_controles = 0;
  std::int32_t cumplimiento_general = 0;
  double tiempo_promedio_respuesta = 0.0;
};

// The account as the page sees it: never the stored credential.
void write_record(JsonWriter& out, const db::User& user);
void write_record(JsonWriter& out, const db::Threat& threat);
void write_record(JsonWriter& out, const DashboardSummary& summary);
void write_record(JsonWriter& out, const db::ActivoView& activo);
void write_record(JsonWriter& out, const db::ThreatView& threat);
void write_record(JsonWriter& out, const db::ControlView& control);
void write_record(JsonWriter& out, const db::ControlAppliedView& applied);

template <class Record>
std::string reply_json(const Record& record) {
  JsonWriter out;
  write_record(out, record);
  return out.take();
}

template <class Record>
std::string reply_json(const std::vector<Record>& records) {
  JsonWriter out;
  out.reserve(records.size() * 192);
  out.begin_array();
  for (const auto& record : records) write_record(out, record);
  out.end_array();
  return out.take();
}

template <class Record>
std::string reply_json(const std::optional<Record>& record) {
  return record ? reply_json(*record) : std::string("null");
}

// A list reply written as the store reads the rows: `each` takes a sink for the rows and runs the
// read. A failed read sends its error alone, nothing of the rows before it. Gives the bytes of
// reply_json on the list of the same rows.
template <class Each>
shell::CommandReply list_reply(Each each) {
  JsonWriter out;
  out.reserve(4096);
  out.begin_array();
  db::Status listed = each([&out](const auto& row) { write_record(out, row); });
  if (!listed) return shell::CommandReply::reject(listed.error().display());
  out.end_array();
  return shell::CommandReply::resolve(out.take());
}

inline std::string reply_json(std::int64_t number) { return std::to_string(number); }
inline std::string null_reply() { return "null"; }

// A store failure reaches the page as its display text.
inline shell::CommandReply store_failure(const db::StoreError& error) {
  return shell::CommandReply::reject(error.display());
}

// The reply of a command that answers nothing but its store failure.
template <class T>
shell::CommandReply null_or_failure(const db::Result<T>& done) {
  if (!done) return store_failure(done.error());
  return shell::CommandReply::resolve(null_reply());
}

}  // namespace corvantis::commands
