# Debian's hardening flags for everything the build compiles and links, so that the installed
# program and its package carry them: stack protector, format checks, fortified libc calls, and a
# read-only relocation table bound at start (relro, bind-now). Taken from dpkg-buildflags where it
# exists; only the hardening flags, as the build type decides optimisation and debug information.
option(CORVANTIS_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

if(CORVANTIS_HARDENING AND NOT CORVANTIS_FUZZ)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(hardening_flags)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(APPEND hardening_flags ${flags})
    endforeach()
  else()
    set(hardening_flags -fstack-protector-strong -Wformat -Werror=format-security
                        -D_FORTIFY_SOURCE=2 -Wl,-z,relro -Wl,-z,now)
  endif()

  foreach(flag IN LISTS hardening_flags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE=")
      # Fortified calls need the optimiser; an unoptimised build would only warn.
      add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;${flag}>")
    elseif(flag MATCHES "^-Wl,")
      add_link_options(${flag})
    elseif(flag MATCHES "^-(fstack-protector|fstack-clash-protection|fcf-protection|Wformat|Werror=format)")
      add_compile_options(${flag})
    endif()
  endforeach()
endif()
