# The game for a phone's browser: WebAssembly through emscripten (emcmake, preset "web").
# Only the game itself: no tests or benchmarks are built here. SDL2, Bullet and SQLite come
# built for the web by scripts/install-web-deps.sh into RAGDOLL_WEB_PREFIX, with the header-only
# libraries staged beside them: the host's include folder is never on this build's path.

set(RAGDOLL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Web-built dependencies")
if(NOT EXISTS "${RAGDOLL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web-built dependencies in ${RAGDOLL_WEB_PREFIX}: run scripts/install-web-deps.sh")
endif()

# Bad-input recovery throws and catches, so exceptions stay on.
# Routines resume one another by symmetric transfer, which needs wasm tail calls. Only those:
# this compiler's other tail calls free the caller's stack frame while by-value arguments in it
# are still to be read (a ray's origin arrived as zero).
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -Wall -Wextra -Wno-unused-parameter -Wno-deprecated-declarations -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# Files are read from the packaged assets; saves go to /data, kept in IndexedDB.
set(RAGDOLL_ASSET_DIR "/assets")

file(GLOB_RECURSE WEB_SOURCES CONFIGURE_DEPENDS
  src/platform/core/*.cpp src/platform/math/*.cpp
  src/platform/backend/sqlite/*.cpp
  src/platform/physics/*.cpp src/platform/backend/bullet/*.cpp src/platform/kit/*.cpp
  src/platform/render/*.cpp src/platform/backend/gl/*.cpp src/platform/backend/sdl/*.cpp
  src/platform/backend/stb/*.cpp
  src/platform/backend/posix/Files.cpp src/platform/backend/posix/Signals.cpp
  src/platform/ui/*.cpp src/platform/input/*.cpp
  src/platform/audio/*.cpp src/platform/tween/*.cpp src/platform/anim/*.cpp
  src/platform/backend/openal/*.cpp
  src/platform/sdk/*.cpp
  src/game/*.cpp src/VarkoGames/*.cpp src/Tessarine/*.cpp
  src/app/CommandLine.cpp
  src/platform/backend/web/*.cpp src/platform/backend/web/*.c)
# What the browser does differently lives in backend/web: the main loop, the service workers
# on that loop, reachability, HTTP and backtraces.
list(FILTER WEB_SOURCES EXCLUDE REGEX "/sdk/local/(TaskThread|EventLog)\\.cpp$")

add_executable(ragdoll ${WEB_SOURCES})
set_target_properties(ragdoll PROPERTIES SUFFIX ".js")
target_include_directories(ragdoll PRIVATE src
  # <coroutine> of this libc++ lives under experimental/.
  src/platform/backend/web/compat
  "${RAGDOLL_WEB_PREFIX}/include" "${RAGDOLL_WEB_PREFIX}/include/SDL2"
  "${RAGDOLL_WEB_PREFIX}/include/bullet" "${RAGDOLL_WEB_PREFIX}/include/stb")
target_compile_definitions(ragdoll PRIVATE RAGDOLL_ASSET_DIR="${RAGDOLL_ASSET_DIR}")
# As on the desktop, the JSON library and the common standard headers are parsed once.
target_precompile_headers(ragdoll PRIVATE <nlohmann/json.hpp> <algorithm> <functional> <map> <memory> <optional> <string> <vector>)
set(WEB_C_SOURCES ${WEB_SOURCES})
list(FILTER WEB_C_SOURCES INCLUDE REGEX "\\.c$")
set_source_files_properties(${WEB_C_SOURCES} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
target_link_directories(ragdoll PRIVATE "${RAGDOLL_WEB_PREFIX}/lib")
target_link_libraries(ragdoll PRIVATE SDL2 BulletDynamics BulletCollision LinearMath sqlite3 openal idbfs.js)

set(WEB_SHELL "${CMAKE_SOURCE_DIR}/src/platform/backend/web/shell.html")
target_link_options(ragdoll PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=[ccall] -sEXIT_RUNTIME=0
  # The assets, fonts included (a browser has no system font folder), less what the game never
  # loads: notes, the sample scenes of tests and benchmarks, the starting points for new screens.
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=${CMAKE_SOURCE_DIR}/assets/*.md"
  "--exclude-file=${CMAKE_SOURCE_DIR}/assets/Scenes/Samples"
  "--exclude-file=${CMAKE_SOURCE_DIR}/assets/Scenes/Template.json"
  "--exclude-file=${CMAKE_SOURCE_DIR}/assets/Scenes/PopupTemplate.json"
  "--exclude-file=${CMAKE_SOURCE_DIR}/assets/Scenes/DebugSwitchExample.json")
# The page is ours, copied beside the script (emcc's own page step minifies through a tool this
# emscripten cannot run).
# Then every file gets its gzip and brotli forms for scripts/serve-web.
add_custom_command(TARGET ragdoll POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${WEB_SHELL}" "$<TARGET_FILE_DIR:ragdoll>/index.html"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/precompress-web" "$<TARGET_FILE_DIR:ragdoll>")
