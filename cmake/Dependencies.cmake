# Every third-party library comes from Debian (see ./tabla deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
# The Lua C modules are linked statically. Their lua5.1-*.pc files would pull in PUC Lua, so find the archives directly.
foreach(m cjson lpeg socket mime)
  find_library(LUA51_${m} NAMES liblua5.1-${m}.a REQUIRED)
endforeach()
add_library(tabla_lua_cmodules INTERFACE)
target_link_libraries(tabla_lua_cmodules INTERFACE
  ${LUA51_cjson} ${LUA51_lpeg} ${LUA51_socket} ${LUA51_mime} PkgConfig::LUAJIT)

find_package(Protobuf REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(SPEEX REQUIRED IMPORTED_TARGET speex)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
find_path(CONCURRENTQUEUE_INCLUDE_DIR concurrentqueue/concurrentqueue.h REQUIRED)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
