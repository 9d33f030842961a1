# Writes OUT: the bridge scripts of bridge/ as C++ text constants, one whole bridge per transport.
# Run as cmake -DDIR=<bridge folder> -DOUT=<file.cpp> -P embed_scripts.cmake.
file(READ ${DIR}/bridge.js core)
file(READ ${DIR}/world.js world)
set(marker "  // @transport@\n")
string(FIND "${core}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "bridge.js has no transport marker")
endif()

set(body "// Generated from src/shell/bridge/ at build time; edit the .js files there.\n")
string(APPEND body "#include \"shell/bridge_script.h\"\n\nnamespace corvantis::shell {\n\n")
foreach(name IN ITEMS window http)
  file(READ ${DIR}/transport-${name}.js transport)
  string(REPLACE "${marker}" "${transport}" script "${core}")
  foreach(text IN ITEMS script world)
    if("${${text}}" MATCHES "\\)BRIDGE\"")
      message(FATAL_ERROR "a bridge script holds the raw-string delimiter )BRIDGE\"")
    endif()
  endforeach()
  string(APPEND body "static constexpr std::string_view k_${name} = R\"BRIDGE(${script})BRIDGE\";\n")
endforeach()
string(APPEND body "static constexpr std::string_view k_world = R\"BRIDGE(${world})BRIDGE\";\n\n")
string(APPEND body [=[
std::string_view bridge_script(BridgeTransport transport) {
  return transport == BridgeTransport::window ? k_window : k_http;
}

std::string_view bridge_world_script() { return k_world; }

}  // namespace corvantis::shell
]=])
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
