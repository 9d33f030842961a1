#pragma once
// The rows the store's list reads hand their sink, copied into owned records so that a test can
// keep them: the one reader of each record, as the commands use it.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/activos.h"
#include "db/controls.h"
#include "db/records.h"
#include "db/threats.h"

namespace corvantis::db::testing {

// Owned copies of the listed rows; the product writes its lists straight from the views.
struct Activo {
  std::int32_t id = 0;
  std::string name;
  std::string type_;
  std::string category;
  std::string owner;
  std::string criticality;
  std::string status;
  std::string last_update;
  std::int32_t user_id = 0;
};

struct Control {
  std::int32_t id = 0;
  std::string name;
  std::string description;
  std::string type_;
  std::string threat_type;
};

struct ControlApplied {
  std::int32_t id = 0;
  std::int32_t control_id = 0;
  std::string control_name;
  std::int32_t threat_id = 0;
  std::int32_t asset_id = 0;
  std::string status;
};

inline Activo owned(const ActivoView& a) {
  return {a.id,
          std::string(a.name),
          std::string(a.type_),
          std::string(a.category),
          std::string(a.owner),
          std::string(a.criticality),
          std::string(a.status),
          std::string(a.last_update),
          a.user_id};
}

inline Threat owned(const ThreatView& t) {
  return {t.id,
          std::string(t.name),
          t.description ? std::optional<std::string>(*t.description) : std::nullopt,
          std::string(t.type_),
          std::string(t.severity),
          std::string(t.frecuencia),
          t.asset_id};
}

inline Control owned(const ControlView& c) {
  return {c.id, std::string(c.name), std::string(c.description), std::string(c.type_),
          std::string(c.threat_type)};
}

inline ControlApplied owned(const ControlAppliedView& c) {
  return {c.id,        c.control_id, std::string(c.control_name),
          c.threat_id, c.asset_id,   std::string(c.status)};
}

// The copies seen again as the views they were taken from, for the product's reply writers.
inline ActivoView view(const Activo& a) {
  return {a.id,          a.name,   a.type_,       a.category, a.owner,
          a.criticality, a.status, a.last_update, a.user_id};
}
inline ControlView view(const Control& c) {
  return {c.id, c.name, c.description, c.type_, c.threat_type};
}
inline ControlAppliedView view(const ControlApplied& c) {
  return {c.id, c.control_id, c.control_name, c.threat_id, c.asset_id, c.status};
}

// Every row of `read(db, key, sink)`, or its failure (nothing of the rows before it).
template <class Record, class View, class Key>
Result<std::vector<Record>> listed(Status (*read)(sqlite3*, Key,
                                                  const std::function<void(const View&)>&),
                                   sqlite3* db, Key key) {
  std::vector<Record> rows;
  auto status = read(db, key, [&](const View& row) { rows.push_back(owned(row)); });
  if (!status) return status.error();
  return rows;
}

inline Result<std::vector<Activo>> activos_of(sqlite3* db, std::int32_t user_id) {
  return listed<Activo>(&activos_by_user, db, user_id);
}
inline Result<std::vector<Threat>> threats_of(sqlite3* db, std::int32_t asset_id) {
  return listed<Threat>(&threats_by_asset, db, asset_id);
}
inline Result<std::vector<Control>> controls_of_type(sqlite3* db, std::string_view threat_type) {
  return listed<Control>(&controls_by_threat_type, db, threat_type);
}
inline Result<std::vector<Control>> controls_of_threat(sqlite3* db, std::int32_t threat_id) {
  return listed<Control>(&controls_by_threat, db, threat_id);
}
inline Result<std::vector<ControlApplied>> controls_applied_of(sqlite3* db,
                                                               std::int32_t threat_id) {
  return listed<ControlApplied>(&controls_applied_by_threat, db, threat_id);
}

}  // namespace corvantis::db::testing
