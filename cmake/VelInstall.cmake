# The installed layout and the two Debian packages.
#
#   <prefix>/bin/velmain, velmora                       component "velmora"
#   <prefix>/lib/velmora/plugins/BookingView/*.so       the booking-view plug-ins
#   <prefix>/lib/velmora/webkit-extensions/*.so         the program's web-process extension
#   <prefix>/lib/velmora/velmora-plugin-probe           tries a plug-in in a process of its own
#   <prefix>/lib/velmora/velmora-plugin-host            runs the plug-in's view for velmain, embedded in the tab
#   <prefix>/share/velmora/res/                         string tables, icons, pictures
#   <prefix>/share/applications, metainfo, icons/hicolor, man/man1, doc/velmora
#   <prefix>/bin/velmora-testserver                     component "testserver"
#   <prefix>/share/velmora-testserver/data/             its fixture data
#
# The programs find these relative to their own folder (KnownFolders::ResourceFolder and
# ModuleFolder, CTestServer::DefaultDataDir), so the same build runs from the build tree and from
# any prefix. The private folders are "lib/velmora", not the multiarch library folder: they hold
# modules of this program, which nothing else links.
include(GNUInstallDirs)

set(vel_app_id de.korvell.Velmora)
set(vel_packaging ${CMAKE_SOURCE_DIR}/packaging)
string(TIMESTAMP VEL_RELEASE_DATE "%Y-%m-%d" UTC)

if(VEL_GUI)
  install(TARGETS velmain RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmora)
  install(TARGETS Aerofolio LIBRARY DESTINATION lib/velmora/plugins/BookingView COMPONENT velmora)
  install(TARGETS velmora-webext LIBRARY DESTINATION lib/velmora/webkit-extensions COMPONENT velmora)
  install(TARGETS velmora-plugin-probe RUNTIME DESTINATION lib/velmora COMPONENT velmora)
  install(TARGETS velmora-plugin-host RUNTIME DESTINATION lib/velmora COMPONENT velmora)
endif()
install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmora)
# The scripts beside the pictures draw them; the program needs only what they drew.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora/res COMPONENT velmora
  PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE PATTERN ".keep" EXCLUDE)

install(FILES ${vel_packaging}/${vel_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT velmora)
configure_file(${vel_packaging}/${vel_app_id}.metainfo.xml ${CMAKE_BINARY_DIR}/packaging/${vel_app_id}.metainfo.xml
  @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${vel_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT velmora)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${vel_packaging}/icons/velmora-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${vel_app_id}.png
    COMPONENT velmora)
endforeach()

install(TARGETS velmora-testserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT testserver)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/server/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora-testserver/data
  COMPONENT testserver)

# Copyright and the changelog of each package, compressed as Debian keeps them.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(vel_doc_build ${CMAKE_BINARY_DIR}/packaging/doc)
add_custom_command(OUTPUT ${vel_doc_build}/changelog.Debian.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${vel_doc_build}
  COMMAND ${GZIP_PROGRAM} -9nc ${vel_packaging}/changelog > ${vel_doc_build}/changelog.Debian.gz
  DEPENDS ${vel_packaging}/changelog VERBATIM)
set(vel_packaging_outputs ${vel_doc_build}/changelog.Debian.gz)
foreach(component velmora testserver)
  set(package velmora)
  if(component STREQUAL "testserver")
    set(package velmora-testserver)
  endif()
  install(FILES ${vel_packaging}/copyright ${vel_doc_build}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# Manual pages made from each program's --help (help2man), so they never tell another story
# than the program does.
find_program(HELP2MAN_PROGRAM help2man)
if(HELP2MAN_PROGRAM)
  set(vel_man_build ${CMAKE_BINARY_DIR}/packaging/man)
  set(vel_man_pages)
  macro(vel_manual_page program component summary)
    if(TARGET ${program})
      add_custom_command(OUTPUT ${vel_man_build}/${program}.1.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${vel_man_build}
        COMMAND ${HELP2MAN_PROGRAM} --no-info --no-discard-stderr --section=1 --name=${summary}
                --version-string=${PROJECT_VERSION} --output=${vel_man_build}/${program}.1 $<TARGET_FILE:${program}>
        COMMAND ${GZIP_PROGRAM} -9nf ${vel_man_build}/${program}.1
        DEPENDS ${program} VERBATIM)
      list(APPEND vel_packaging_outputs ${vel_man_build}/${program}.1.gz)
      install(FILES ${vel_man_build}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
    endif()
  endmacro()
  vel_manual_page(velmain velmora "booking client for travel agencies")
  vel_manual_page(velmora velmora "starter of the Velmora booking client")
  vel_manual_page(velmora-testserver testserver "local stand-in for the Velmora web services")
else()
  message(STATUS "help2man not found: the install has no manual pages")
endif()
add_custom_target(vel_packaging_files ALL DEPENDS ${vel_packaging_outputs})

# ---- CPack: one Debian package per component
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Korvell GmbH")
set(CPACK_PACKAGE_CONTACT "Korvell GmbH <support@korvell.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.korvell.example/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY velmora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL velmora testserver)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_VELMORA_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_VELMORA_PACKAGE_SECTION web)
# xdg-open opens pages in the agent's browser; the toolkit's own translations give its stock
# dialogs the agent's language.
set(CPACK_DEBIAN_VELMORA_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_VELMORA_PACKAGE_RECOMMENDS "wx3.2-i18n, gnome-keyring | kwalletmanager")
set(CPACK_COMPONENT_VELMORA_DESCRIPTION "booking client for travel agencies
Velmora is the desktop booking client of travel agencies: the agent searches
package holidays, hotels and flights across many tour operators, checks
vacancy and price, compares offers, tags hotels and hands an offer to the
agency's reservation system or a booking mask. The package holds the program
velmain, its starter velmora and the booking-form plug-in.")
set(CPACK_DEBIAN_TESTSERVER_PACKAGE_NAME velmora-testserver)
set(CPACK_DEBIAN_TESTSERVER_PACKAGE_SECTION misc)
set(CPACK_COMPONENT_TESTSERVER_DESCRIPTION "local stand-in for the Velmora web services
velmora-testserver answers the login, the searches, the vacancy checks, the
web pages and the exports of the Velmora booking client on 127.0.0.1 with
fixture data, for demonstrations and tests. It also runs stand-ins of the
agencies' local reservation clients.")
include(CPack)
