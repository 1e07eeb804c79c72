# The installed layout and the two Debian packages.
#
#   <prefix>/bin/velmain, velmora                       component "velmora"
#   <prefix>/lib/velmora/plugins/BookingView/*.so       the booking-view plug-ins
#   <prefix>/lib/velmora/webkit-extensions/*.so         the program's web-process extension
#   <prefix>/libexec/velmora/velmora-plugin-probe       tries a plug-in in a process of its own
#   <prefix>/libexec/velmora/velmora-plugin-host        runs the plug-in's view for velmain, embedded in the tab
#   <prefix>/share/velmora/res/                         string tables, icons, pictures
#   <prefix>/share/applications, metainfo, icons/hicolor, man/man1, doc/velmora
#   <prefix>/bin/velmora-testserver                     component "testserver"
#   <prefix>/share/velmora-testserver/data/             its fixture data
#
# The programs find these relative to their own folder (KnownFolders::ResourceFolder,
# ModuleFolder and HelperProgramFolder, CTestServer::DefaultDataDir), so the same build runs from
# the build tree and from any prefix. The private folders are "lib/velmora", not the multiarch
# library folder: they hold modules of this program, which nothing else links; its helper
# programs, which only velmain starts, are in "libexec/velmora".
include(GNUInstallDirs)

set(vel_app_id de.korvell.Velmora)
set(vel_packaging ${CMAKE_SOURCE_DIR}/packaging)
# The release in the AppStream file is the program's version on the day of its commit, so that
# two builds of one commit install the same file: SOURCE_DATE_EPOCH where the packager sets it,
# else the commit's time (a build outside a checkout falls back to the day of the build).
set(VEL_VERSION ${PROJECT_VERSION})
include(VelSourceDate)
vel_source_date_epoch(vel_source_epoch)
if(vel_source_epoch)
  set(vel_saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${vel_source_epoch})
  string(TIMESTAMP VEL_RELEASE_DATE "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${vel_saved_epoch}")
else()
  string(TIMESTAMP VEL_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

if(VEL_GUI)
  install(TARGETS velmain RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT velmora)
  install(TARGETS Aerofolio LIBRARY DESTINATION lib/velmora/plugins/BookingView COMPONENT velmora)
  install(TARGETS velmora-webext LIBRARY DESTINATION lib/velmora/webkit-extensions COMPONENT velmora)
  install(TARGETS velmora-plugin-probe velmora-plugin-host RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/velmora
    COMPONENT velmora)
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
install(FILES ${vel_packaging}/icons/velmora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${vel_app_id}.svg COMPONENT velmora)

install(TARGETS velmora-testserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT testserver)
# The scripts that generated the fixtures stay in the source tree; the server reads what they made.
# The README files are notes for the fixtures' authors, which the server does not read; the
# search folder holds nothing else (its answers are made up in code).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/server/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora-testserver/data
  COMPONENT testserver PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE PATTERN ".keep" EXCLUDE
  PATTERN "README.md" EXCLUDE REGEX "/server/data/search$" EXCLUDE)

# Lintian's overrides, each with the reason why the tag does not apply to the file.
install(FILES ${vel_packaging}/lintian/velmora DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  COMPONENT velmora)
install(FILES ${vel_packaging}/lintian/velmora-testserver DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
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

# The manual pages are written by hand (packaging/man/): they name the files each program reads
# and writes, which no --help can. The version and the date are filled in here.
set(vel_man_build ${CMAKE_BINARY_DIR}/packaging/man)
set(VEL_MAN_DATE ${VEL_RELEASE_DATE})
foreach(page velmain:velmora velmora:velmora velmora-testserver:testserver)
  string(REPLACE ":" ";" page "${page}")
  list(GET page 0 program)
  list(GET page 1 component)
  configure_file(${vel_packaging}/man/${program}.1 ${vel_man_build}/${program}.1 @ONLY)
  add_custom_command(OUTPUT ${vel_man_build}/${program}.1.gz
    COMMAND ${GZIP_PROGRAM} -9nc ${vel_man_build}/${program}.1 > ${vel_man_build}/${program}.1.gz
    DEPENDS ${vel_man_build}/${program}.1 VERBATIM)
  list(APPEND vel_packaging_outputs ${vel_man_build}/${program}.1.gz)
  install(FILES ${vel_man_build}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()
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
