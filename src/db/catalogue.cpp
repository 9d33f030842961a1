/*
 * Holds the fixed catalogue of threats, controls and threat-to-control links as constexpr tables
 * and turns them into SQL text. Threats and controls each become one multi-row INSERT. Links
 * become a run of INSERT OR IGNORE ... SELECT statements, grouped under one comment line per
 * threat. Links name both sides and are resolved against the rows when the text runs, so they do
 * not depend on the ids the seed inserts receive.
 */
#include "db/catalogue.h"

namespace corvantis::db {

namespace {

// Each entry is name, description, type and severity in that order; threat_seed_text adds
// frecuencia 'Activa' and a NULL asset to every one.
constexpr CatalogueThreat kThreats[] = {
    {"Malware / Ransomware", "Software malicioso que cifra o daña información.", "Técnica", "Alto"},
    {"Phishing", "Intento de obtener información sensible mediante engaños.", "Humana", "Medio"},
    {"Ataques DDoS", "Saturación de servicios mediante tráfico malicioso.", "Técnica", "Alto"},
    {"Pérdida de datos", "Eliminación o corrupción de datos críticos.", "Técnica", "Alto"},
    {"Intercepción de datos", "Espionaje o captura de comunicaciones.", "Técnica", "Alto"},
    {"Ataques MITM (Man-In-The-Middle)", "Intercepción y modificación de datos en tránsito.",
     "Técnica", "Crítico"},
    {"Saturación de ancho de banda", "Consumo excesivo de recursos de red.", "Técnica", "Alto"},
    {"Incendios", "Daños físicos causados por fuego.", "Natural", "Crítico"},
    {"Robo o vandalismo", "Daños físicos por intrusos o robo.", "Humana", "Alto"},
    {"Daños por agua o desastres naturales", "Eventos como inundaciones o terremotos.", "Natural",
     "Crítico"},
};

// Each entry is name, description, type and threat_type; the last field is the text
// controls_by_threat_type compares exactly.
constexpr CatalogueControl kControls[] = {
    {"Antivirus y Antimalware", "Protege contra software malicioso.", "Software", "Técnica"},
    {"Cortafuegos", "Filtra tráfico de red no autorizado.", "Hardware/Software", "Técnica"},
    {"Backups regulares", "Copia periódica de datos críticos.", "Procedimiento", "Técnica"},
    {"Redundancia de almacenamiento", "Duplicación de datos en diferentes medios.",
     "Infraestructura", "Técnica"},
    {"Cifrado", "Protección de datos mediante cifrado.", "Software", "Técnica"},
    {"Formación en Phishing", "Capacitación para identificar correos fraudulentos.",
     "Procedimiento", "Humana"},
    {"Políticas de seguridad en correos", "Normas para uso seguro del email.", "Procedimiento",
     "Humana"},
    {"Filtros antispam", "Bloqueo de correos no deseados.", "Software", "Técnica"},
    {"Balanceadores de carga", "Distribuye tráfico para evitar saturación.", "Hardware/Software",
     "Técnica"},
    {"Monitoreo de red", "Supervisión continua del tráfico.", "Software", "Técnica"},
    {"Cifrado de comunicaciones (TLS/VPN)", "Protege datos en tránsito.", "Software", "Técnica"},
    {"IDS/IPS", "Sistemas de detección y prevención de intrusos.", "Software", "Técnica"},
    {"Certificados digitales", "Autenticidad de comunicaciones.", "Software", "Técnica"},
    {"VPN", "Red privada virtual para acceso seguro.", "Software", "Técnica"},
    {"Autenticación multifactor", "Verificación adicional de identidad.", "Software", "Técnica"},
    {"QoS", "Calidad de servicio en red.", "Software", "Técnica"},
    {"Plan de evacuación", "Procedimiento ante emergencias físicas.", "Procedimiento", "Natural"},
    {"Redundancia eléctrica", "Sistemas de energía alterna.", "Infraestructura", "Natural"},
    {"Control de acceso físico", "Restricción de acceso a instalaciones.", "Infraestructura",
     "Humana"},
    {"Sensores de humo", "Detección temprana de incendios.", "Hardware", "Natural"},
    {"Extintores", "Control de incendios.", "Hardware", "Natural"},
    {"Cámaras de seguridad", "Vigilancia de instalaciones.", "Hardware", "Humana"},
    {"Guardias", "Seguridad física.", "Humana", "Humana"},
    {"Plan de contingencia", "Procedimientos ante desastres.", "Procedimiento", "Natural"},
    {"Seguros", "Cobertura ante pérdidas.", "Procedimiento", "Natural"},
    {"Áreas restringidas", "Limitación física de acceso.", "Infraestructura", "Humana"},
    {"Bloqueo de puertos físicos", "Previene conexiones no autorizadas.", "Hardware", "Técnica"},
    {"Sellado de dispositivos", "Previene manipulación física.", "Hardware", "Técnica"},
    {"Auditorías periódicas", "Revisión regular de seguridad.", "Procedimiento", "Humana"},
    {"Redundancia de enlaces", "Múltiples conexiones de red.", "Infraestructura", "Técnica"},
    {"Copias offsite", "Backups fuera de sitio.", "Procedimiento", "Natural"},
    {"Procedimientos documentados", "Guías escritas para operaciones.", "Procedimiento",
     "Accidental"},
    {"Automatización de procesos", "Reduce errores humanos.", "Software", "Accidental"},
};

// Entries for one threat are kept adjacent because link_text opens a new comment heading whenever
// the threat name changes; spreading them apart would repeat the heading. A name that matches no
// row makes its SELECT empty, so that statement inserts nothing and does not fail.
constexpr CatalogueLink kLinks[] = {
    {"Malware / Ransomware", "Antivirus y Antimalware"},
    {"Malware / Ransomware", "Cortafuegos"},
    {"Malware / Ransomware", "Actualizaciones periódicas"},
    {"Malware / Ransomware", "Backups regulares"},
    {"Phishing", "Formación en Phishing"},
    {"Phishing", "Políticas de seguridad en correos"},
    {"Phishing", "Filtros antispam"},
    {"Ataques DDoS", "Cortafuegos"},
    {"Ataques DDoS", "Balanceadores de carga"},
    {"Ataques DDoS", "Monitoreo de red"},
    {"Pérdida de datos", "Backups regulares"},
    {"Pérdida de datos", "Redundancia de almacenamiento"},
    {"Pérdida de datos", "Cifrado"},
    {"Intercepción de datos", "Cifrado de comunicaciones (TLS/VPN)"},
    {"Intercepción de datos", "Cortafuegos"},
    {"Intercepción de datos", "IDS/IPS"},
    {"Incendios", "Plan de evacuación"},
    {"Incendios", "Sensores de humo"},
    {"Incendios", "Extintores"},
    {"Incendios", "Redundancia eléctrica"},
    {"Robo o vandalismo", "Control de acceso físico"},
    {"Robo o vandalismo", "Cámaras de seguridad"},
    {"Robo o vandalismo", "Guardias"},
    {"Daños por agua o desastres naturales", "Redundancia eléctrica"},
    {"Daños por agua o desastres naturales", "Plan de contingencia"},
    {"Daños por agua o desastres naturales", "Seguros"},
    {"Ataques MITM (Man-In-The-Middle)", "Sellado de dispositivos"},
    {"Ataques MITM (Man-In-The-Middle)", "Auditorías periódicas"},
    {"Ataques MITM (Man-In-The-Middle)", "Certificados digitales"},
    {"Ataques MITM (Man-In-The-Middle)", "VPN"},
    {"Ataques MITM (Man-In-The-Middle)", "Autenticación multifactor"},
    {"Saturación de ancho de banda", "Redundancia de enlaces"},
    {"Saturación de ancho de banda", "Monitoreo de red"},
    {"Saturación de ancho de banda", "QoS"},
    {"Saturación de ancho de banda", "Cortafuegos"},
};

// A line feed followed by the indentation; substr(1) drops the line feed to indent a line that is
// already fresh.
constexpr std::string_view kIndent = "\n            ";

// Catalogue texts are fixed, but quote them properly all the same.
std::string literal(std::string_view text) {
  // Doubling each single quote is SQL's escape inside a quoted literal: it's becomes 'it''s'.
  // Every other byte passes unchanged, so UTF-8 accented letters survive as written.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

}  // namespace

// The spans view static arrays, so they stay valid for the whole program.
std::span<const CatalogueThreat> catalogue_threats() { return kThreats; }
std::span<const CatalogueControl> catalogue_controls() { return kControls; }
std::span<const CatalogueLink> catalogue_links() { return kLinks; }

namespace {
// One INSERT of every row: `head`, then each row's parenthesised literals on a line of its own.
template <class Rows, class Literals>
std::string insert_all(std::string sql, const Rows& rows, Literals literals_of) {
  // first suppresses the comma before the first row, and each later row is preceded by one, so two
  // rows give VALUES, then (a), then (b); each on its own indented line.
  bool first = true;
  for (const auto& row : rows) {
    sql += first ? "" : ",";
    first = false;
    sql += kIndent;
    sql += "(" + literals_of(row) + ")";
  }
  return sql + ";";
}
}  // namespace

std::string threat_seed_text() {
  // The head is built as a std::string so that kIndent, a string_view, can be joined to it. A NULL
  // asset_id ties a seeded threat to no asset, so the dashboard's INNER JOIN on asset_id never
  // counts these rows.
  return insert_all(
      "INSERT INTO threats (name, description, type, severity, frecuencia, asset_id)" +
          std::string(kIndent) + "VALUES",
      kThreats, [](const CatalogueThreat& t) {
        return literal(t.name) + ", " + literal(t.description) + ", " + literal(t.type) + ", " +
               literal(t.severity) + ", 'Activa', NULL";
      });
}

std::string control_seed_text() {
  // Unlike the threat head, VALUES stays on the INSERT line, and the first row starts on the next
  // indented line.
  return insert_all("INSERT INTO controls (name, description, type, threat_type) VALUES", kControls,
                    [](const CatalogueControl& c) {
                      return literal(c.name) + ", " + literal(c.description) + ", " +
                             literal(c.type) + ", " + literal(c.threat_type);
                    });
}

std::string link_text() {
  std::string sql;
  // group starts as an empty view, so the first link always opens a heading with no blank line
  // before it; each later heading is set apart by one blank line.
  std::string_view group;
  for (const auto& link : kLinks) {
    if (link.threat_name != group) {
      if (!group.empty()) sql += "\n";
      group = link.threat_name;
      sql += std::string(kIndent.substr(1)) + "-- " + std::string(group) + "\n";
    }
    // Each link is its own statement: a cross join of threats and controls filtered by both names.
    // It inserts one row per matching pair, so every threat row of that name gets the link, not
    // only the catalogue one. INSERT OR IGNORE skips pairs that UNIQUE(threat_id, control_id)
    // already holds, which lets the text run again on every start.
    sql += std::string(kIndent.substr(1)) +
           "INSERT OR IGNORE INTO threat_controls (threat_id, control_id)" + std::string(kIndent) +
           "SELECT t.id, c.id FROM threats t, controls c" + std::string(kIndent) +
           "WHERE t.name = " + literal(link.threat_name) +
           " AND c.name = " + literal(link.control_name) + ";\n";
  }
  return sql;
}

}  // namespace corvantis::db
