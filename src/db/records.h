#pragma once
// Plain rows of the store's tables, as the store hands them to the command layer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvantis::db {

struct User {
  std::int32_t id = 0;
  std::string email;
  std::string password;  // the stored credential; never leaves the account commands
  std::string nombre_empresa;
  std::string nit;
};

struct Threat {
  std::int32_t id = 0;
  std::string name;
  std::optional<std::string> description;
  std::string type_;
  std::string severity;
  std::string frecuencia;
  std::int32_t asset_id = 0;
};

// The listed rows as views into a statement's current row, valid until it steps again: list
// replies are written from these without copying each text.
struct ActivoView {
  std::int32_t id = 0;
  std::string_view name, type_, category, owner, criticality, status, last_update;
  std::int32_t user_id = 0;
};

struct ThreatView {
  std::int32_t id = 0;
  std::string_view name;
  std::optional<std::string_view> description;
  std::string_view type_, severity, frecuencia;
  std::int32_t asset_id = 0;
};

struct ControlView {
  std::int32_t id = 0;
  std::string_view name, description, type_, threat_type;
};

struct ControlAppliedView {
  std::int32_t id = 0;
  std::int32_t control_id = 0;
  std::string_view control_name;
  std::int32_t threat_id = 0;
  std::int32_t asset_id = 0;
  std::string_view status;
};

}  // namespace corvantis::db
