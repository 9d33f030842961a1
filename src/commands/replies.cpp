/*
 * Writes each reply record as one JSON object through JsonWriter, the keys in the order the calls
 * make them. The two threat forms share one template so their bytes match, and the dashboard
 * summary is the only record with a floating-point field.
 */
#include "commands/replies.h"

namespace corvantis::commands {

// Four keys; the stored credential is not among them.
void write_record(JsonWriter& out, const db::User& user) {
  out.begin_object();
  out.key("id").value(user.id);
  out.key("email").value(user.email);
  out.key("nombre_empresa").value(user.nombre_empresa);
  out.key("nit").value(user.nit);
  out.end_object();
}

// Keys such as type_ and last_update are written exactly as shown, trailing underscore included,
// so the page must read these names.
void write_record(JsonWriter& out, const db::ActivoView& a) {
  out.begin_object();
  out.key("id").value(a.id);
  out.key("name").value(a.name);
  out.key("type_").value(a.type_);
  out.key("category").value(a.category);
  out.key("owner").value(a.owner);
  out.key("criticality").value(a.criticality);
  out.key("status").value(a.status);
  out.key("last_update").value(a.last_update);
  out.key("user_id").value(a.user_id);
  out.end_object();
}

namespace {

// One writer for the owned threat (a created one's reply) and the listed view, so both give the
// same bytes.
template <class T>
void write_threat(JsonWriter& out, const T& t) {
  out.begin_object();
  out.key("id").value(t.id);
  out.key("name").value(t.name);
  // The key clears need_comma_, so the text or null after it gets no comma; an absent description
  // becomes JSON null.
  out.key("description");
  if (t.description)
    out.value(*t.description);
  else
    out.null();
  out.key("type_").value(t.type_);
  out.key("severity").value(t.severity);
  out.key("frecuencia").value(t.frecuencia);
  out.key("asset_id").value(t.asset_id);
  out.end_object();
}

}  // namespace

// Both forward to write_threat, so each type needs the same seven members for this to compile.
void write_record(JsonWriter& out, const db::Threat& t) { write_threat(out, t); }
void write_record(JsonWriter& out, const db::ThreatView& t) { write_threat(out, t); }

void write_record(JsonWriter& out, const db::ControlView& c) {
  out.begin_object();
  out.key("id").value(c.id);
  out.key("name").value(c.name);
  out.key("description").value(c.description);
  out.key("type_").value(c.type_);
  out.key("threat_type").value(c.threat_type);
  out.end_object();
}

void write_record(JsonWriter& out, const db::ControlAppliedView& c) {
  out.begin_object();
  out.key("id").value(c.id);
  out.key("control_id").value(c.control_id);
  out.key("control_name").value(c.control_name);
  out.key("threat_id").value(c.threat_id);
  out.key("asset_id").value(c.asset_id);
  out.key("status").value(c.status);
  out.end_object();
}

// The eleven counters go through value, widened to 64 bits; the last field goes through real.
void write_record(JsonWriter& out, const DashboardSummary& s) {
  out.begin_object();
  out.key("total_activos").value(s.total_activos);
  out.key("total_amenazas").value(s.total_amenazas);
  out.key("total_riesgos").value(s.total_riesgos);
  out.key("total_controles").value(s.total_controles);
  out.key("controles_pendientes").value(s.controles_pendientes);
  out.key("riesgos_critico").value(s.riesgos_critico);
  out.key("riesgos_alto").value(s.riesgos_alto);
  out.key("riesgos_medio").value(s.riesgos_medio);
  out.key("riesgos_bajo").value(s.riesgos_bajo);
  out.key("activos_sin_controles").value(s.activos_sin_controles);
  out.key("cumplimiento_general").value(s.cumplimiento_general);
  // real writes 2.5 as "2.5", 3 as "3.0", and a value that is not finite as null.
  out.key("tiempo_promedio_respuesta").real(s.tiempo_promedio_respuesta);
  out.end_object();
}

}  // namespace corvantis::commands
