#pragma once
// The built-in catalogue every database carries: threats, controls and their suggested links.

#include <span>
#include <string>
#include <string_view>

namespace corvantis::db {

struct CatalogueThreat {
  std::string_view name, description, type, severity;
};
struct CatalogueControl {
  std::string_view name, description, type, threat_type;
};
struct CatalogueLink {
  std::string_view threat_name, control_name;
};

std::span<const CatalogueThreat> catalogue_threats();
std::span<const CatalogueControl> catalogue_controls();
std::span<const CatalogueLink> catalogue_links();

// The SQL texts built from the tables above.
std::string threat_seed_text();
std::string control_seed_text();
std::string link_text();

}  // namespace corvantis::db
