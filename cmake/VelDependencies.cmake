# Third-party libraries. Core targets get only the headless ones; wx stays with ui targets.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS regex)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(LZMA REQUIRED IMPORTED_TARGET liblzma)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Expat: the booking-mask gateway's answers are read with a real, non-validating XML parser.
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
# libpng: a tag icon is taken only when its pixels decode, which the headless store checks.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)

# The headless set every core library sees.
add_library(vel_core_deps INTERFACE)
target_link_libraries(vel_core_deps INTERFACE
  Threads::Threads CURL::libcurl SQLite::SQLite3 OpenSSL::SSL OpenSSL::Crypto Boost::regex
  PkgConfig::JSONCPP PkgConfig::LIBSECRET PkgConfig::LZMA PkgConfig::EXPAT PkgConfig::PNG ${CMAKE_DL_LIBS})

if(VEL_GUI)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview html core base)
  # The browser views reach WebKitGTK below wxWebView for what wx does not offer: the page
  # bridge's scheme and user script, request headers, website data.
  pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.0)
  add_library(vel_wx_deps INTERFACE)
  target_include_directories(vel_wx_deps SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(vel_wx_deps INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(vel_wx_deps INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(vel_wx_deps INTERFACE ${wxWidgets_LIBRARIES} PkgConfig::WEBKIT)
endif()
