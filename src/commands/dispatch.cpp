/*
 * Routes a page command by name to one of eighteen handlers in a constant table, and gives no
 * value for any other name. A found command also needs the DbState and LoginSession from the
 * registry; without either it is rejected with a fixed text naming the command. Each handler reads
 * its arguments through one Args in a fixed order, rejects with the first decoding failure, and
 * only then calls the command body with a Context over the two states. An exception escaping a
 * handler is logged when it is a std::exception and then goes to fatal.
 */
#include "commands/dispatch.h"

#include <array>
#include <cstdio>
#include <exception>

#include "commands/bodies.h"
#include "commands/decode.h"
#include "commands/state.h"

namespace corvantis::commands {

namespace {

using Handler = CommandReply (*)(Context&, Args&);

// Pairs a command name with a plain function pointer; the captureless lambdas in the table convert
// to it, which lets the whole table be constexpr.
struct CommandEntry {
  std::string_view name;
  Handler run;
};

// Reads the seven asset fields in a fixed order; since Args keeps only its first failure, this
// order decides which key a rejection names when several are bad.
ActivoArgs activo_args(Args& a) {
  ActivoArgs f;
  f.name = a.text("name");
  f.type = a.text("type");
  f.category = a.text("category");
  f.owner = a.text("owner");
  f.criticality = a.text("criticality");
  f.status = a.text("status");
  f.last_update = a.text("lastUpdate");
  return f;
}

// Four required texts and one description read through optional_text, so the description stays a
// std::optional in ThreatArgs.
ThreatArgs threat_args(Args& a) {
  ThreatArgs f;
  f.name = a.text("name");
  f.description = a.optional_text("description");
  f.type = a.text("type");
  f.severity = a.text("severity");
  f.frecuencia = a.text("frecuencia");
  return f;
}

// Each handler decodes its arguments in table order; the first failure is the reply.
#define DECODED(a) \
  if ((a).failed()) return CommandReply::reject((a).failure())

// Every handler reads all its arguments before the failure check, so a body never runs on the
// default values Args gives after a failure. Entry order here is also the order command_names
// reports.
constexpr std::array<CommandEntry, 18> kCommands{{
    {"registrar_usuario",
     [](Context& c, Args& a) {
       auto email = a.text("email");
       auto password = a.text("password");
       auto nombre_empresa = a.text("nombreEmpresa");
       auto nit = a.text("nit");
       DECODED(a);
       return registrar_usuario(c, email, password, nombre_empresa, nit);
     }},
    {"login_usuario",
     [](Context& c, Args& a) {
       auto email = a.text("email");
       auto password = a.text("password");
       DECODED(a);
       return login_usuario(c, email, password);
     }},
    {"crear_activo",
     [](Context& c, Args& a) {
       // Fields before userId: when both name and userId are missing, the rejection names the key
       // name.
       auto fields = activo_args(a);
       auto user_id = a.i32("userId");
       DECODED(a);
       return crear_activo(c, fields, user_id);
     }},
    {"get_activos_by_user",
     [](Context& c, Args& a) {
       auto user_id = a.i32("userId");
       DECODED(a);
       return get_activos_by_user(c, user_id);
     }},
    {"editar_activo",
     [](Context& c, Args& a) {
       // Here id is read before the fields, the reverse of crear_activo, so a bad id is the one
       // reported.
       auto id = a.i32("id");
       auto fields = activo_args(a);
       DECODED(a);
       return editar_activo(c, id, fields);
     }},
    {"eliminar_activo",
     [](Context& c, Args& a) {
       auto id = a.i32("id");
       DECODED(a);
       return eliminar_activo(c, id);
     }},
    {"crear_amenaza",
     [](Context& c, Args& a) {
       auto fields = threat_args(a);
       auto asset_id = a.i32("assetId");
       DECODED(a);
       return crear_amenaza(c, fields, asset_id);
     }},
    {"obtener_amenazas_por_activo",
     [](Context& c, Args& a) {
       auto asset_id = a.i32("assetId");
       DECODED(a);
       return obtener_amenazas_por_activo(c, asset_id);
     }},
    {"editar_amenaza",
     [](Context& c, Args& a) {
       auto id = a.i32("id");
       auto fields = threat_args(a);
       auto asset_id = a.i32("assetId");
       DECODED(a);
       return editar_amenaza(c, id, fields, asset_id);
     }},
    {"eliminar_amenaza",
     [](Context& c, Args& a) {
       auto id = a.i32("id");
       DECODED(a);
       return eliminar_amenaza(c, id);
     }},
    {"aplicar_control",
     [](Context& c, Args& a) {
       auto control_id = a.i32("controlId");
       auto threat_id = a.i32("threatId");
       auto asset_id = a.i32("assetId");
       DECODED(a);
       return aplicar_control(c, control_id, threat_id, asset_id);
     }},
    {"obtener_controles_por_tipo",
     [](Context& c, Args& a) {
       auto threat_type = a.text("threatType");
       DECODED(a);
       return obtener_controles_por_tipo(c, threat_type);
     }},
    {"obtener_controles_aplicados",
     [](Context& c, Args& a) {
       auto threat_id = a.i32("threatId");
       DECODED(a);
       return obtener_controles_aplicados(c, threat_id);
     }},
    {"actualizar_estado_control",
     [](Context& c, Args& a) {
       auto id = a.i32("id");
       auto status = a.text("status");
       DECODED(a);
       return actualizar_estado_control(c, id, status);
     }},
    {"eliminar_control_aplicado",
     [](Context& c, Args& a) {
       auto id = a.i32("id");
       DECODED(a);
       return eliminar_control_aplicado(c, id);
     }},
    {"obtener_controles_por_amenaza",
     [](Context& c, Args& a) {
       auto threat_id = a.i32("threatId");
       DECODED(a);
       return obtener_controles_por_amenaza(c, threat_id);
     }},
    {"obtener_resumen_dashboard",
     [](Context& c, Args& a) {
       auto user_id = a.i32("userId");
       DECODED(a);
       return obtener_resumen_dashboard(c, user_id);
     }},
    {"agregar_control_personalizado",
     [](Context& c, Args& a) {
       // Unlike threat_args, description is required text for this command.
       auto threat_id = a.i32("threatId");
       auto name = a.text("name");
       auto description = a.text("description");
       auto type = a.text("type");
       auto threat_type = a.text("threatType");
       DECODED(a);
       return agregar_control_personalizado(c, threat_id, name, description, type, threat_type);
     }},
}};

#undef DECODED

// Derived from kCommands at compile time, so the name list cannot drift from the table; both sizes
// are written as 18 and must change together.
constexpr std::array<std::string_view, 18> kNames = [] {
  std::array<std::string_view, 18> names{};
  for (std::size_t i = 0; i < kCommands.size(); ++i) names[i] = kCommands[i].name;
  return names;
}();

// An exact, case-sensitive linear comparison; the eighteen names are all distinct, so at most one
// entry matches.
const CommandEntry* find_command(std::string_view name) {
  for (const auto& entry : kCommands)
    if (entry.name == name) return &entry;
  return nullptr;
}

// One text serves both missing states; it does not say which of the two was absent.
std::string state_missing_text(std::string_view command) {
  return "state not managed for field `state` on command `" + std::string(command) +
         "`: the state was never registered with the shell";
}

}  // namespace

std::span<const std::string_view> command_names() { return kNames; }

// The name is checked before the states, so an unknown command gives no value even when neither
// state is registered.
std::optional<shell::CommandReply> dispatch_command(const shell::StateRegistry& registry,
                                                    const shell::PageCommand& command) {
  const CommandEntry* entry = find_command(command.name);
  if (entry == nullptr) return std::nullopt;
  auto* state = registry.get<DbState>();
  auto* session = registry.get<LoginSession>();
  if (state == nullptr || session == nullptr)
    return CommandReply::reject(state_missing_text(command.name));
  // Nothing is thrown on purpose; anything that escapes a body is a broken invariant.
  try {
    Context context{*state, *session};
    // Args keeps views of the command name and payload, so it must not outlive this call.
    Args args(command.name, command.payload);
    return entry->run(context, args);
  } catch (const std::exception& e) {
    // Only a std::exception carries a message to log; any other thrown value passes silently to
    // fatal below.
    std::fprintf(stderr, "Command %s failed: %s\n", command.name.c_str(), e.what());
  } catch (...) {
  }
  // Reached only after a catch, because every path through the try returns.
  fatal("A command failed with an unexpected error");
}

}  // namespace corvantis::commands
