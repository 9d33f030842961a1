# Installation as a desktop program (program, menu entry, icons, AppStream metadata, manual page,
# Debian documentation) and the Debian package made from it by `cpack -G DEB`.
include(GNUInstallDirs)

set(CORVANTIS_APP_ID com.brellik.velmorascope)
set(CORVANTIS_PACKAGE_MAINTAINER "Corvantis <corvantis@brellik.invalid>"
    CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")
set(CORVANTIS_SCREENSHOT_URL
    "https://corvantis.brellik.example/screenshots/inicio.png"
    CACHE STRING "Where software centres fetch packaging/screenshots/inicio.png from")
set(CORVANTIS_HOMEPAGE_URL "https://corvantis.brellik.example/"
    CACHE STRING "The project's home page, as software centres link it")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/corvantis)

configure_file(${pkg_src}/${CORVANTIS_APP_ID}.metainfo.xml.in
               ${pkg_out}/${CORVANTIS_APP_ID}.metainfo.xml @ONLY)
configure_file(${pkg_src}/changelog.in ${pkg_out}/changelog @ONLY)
configure_file(${pkg_src}/corvantis.1.in ${pkg_out}/corvantis.1 @ONLY)
# Debian keeps manual pages and changelogs gzip-compressed, without a time stamp in the header.
add_custom_command(OUTPUT ${pkg_out}/corvantis.1.gz ${pkg_out}/changelog.gz
                   COMMAND gzip -9nc ${pkg_out}/corvantis.1 > ${pkg_out}/corvantis.1.gz
                   COMMAND gzip -9nc ${pkg_out}/changelog > ${pkg_out}/changelog.gz
                   DEPENDS ${pkg_out}/corvantis.1 ${pkg_out}/changelog VERBATIM)
add_custom_target(corvantis_packaging_docs ALL
                  DEPENDS ${pkg_out}/corvantis.1.gz ${pkg_out}/changelog.gz)

install(TARGETS corvantis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg_src}/${CORVANTIS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_out}/${CORVANTIS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/icons/hicolor/${size}x${size}/apps/corvantis.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${pkg_out}/corvantis.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz DESTINATION ${doc_dir})

set(CPACK_PACKAGE_NAME corvantis)
set(CPACK_PACKAGE_VENDOR brellik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CORVANTIS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "registro de riesgos de seguridad de la información")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The page shows its emoji through the colour font; no linked library pulls it in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-noto-color-emoji)
# The summary above is the synopsis line; this is the body under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Corvantis lleva el registro de riesgos de una organización pequeña: sus
activos de información, las amenazas que afectan a cada activo y los
controles de protección aplicados a cada amenaza, con un panel de resumen,
una matriz de riesgo de 4x4 y el riesgo residual estimado.
.
Una sola ventana de escritorio; todos los datos quedan en un archivo SQLite
en la carpeta de datos del usuario.")
include(CPack)
