# The web platform: the game for a phone's browser, WebAssembly through emscripten (emcmake,
# preset "web"). The same engine, game and backend targets as the desktop's (CMakeLists.txt picks
# the backends); only the game itself: no tests or benchmarks are built here. SDL2, Bullet and
# SQLite come built for the web by scripts/install-web-deps.sh into RAGDOLL_WEB_PREFIX, with the
# header-only libraries staged beside them: the host's include folder is never on this build's path.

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

set(RAGDOLL_TESTS OFF)
set(RAGDOLL_BENCH OFF)
# <coroutine> of this libc++ lives under experimental/.
include_directories(src/platform/backend/web/compat)

# The third-party libraries the backends link, from the web-built prefix.
set(web_lib "${RAGDOLL_WEB_PREFIX}/lib")
foreach(lib json threads sqlite bullet sdl2 gles openal stb)
  add_library(ragdoll_${lib} INTERFACE)
endforeach()
target_include_directories(ragdoll_json INTERFACE "${RAGDOLL_WEB_PREFIX}/include")
target_link_libraries(ragdoll_sqlite INTERFACE "${web_lib}/libsqlite3.a")
target_include_directories(ragdoll_bullet INTERFACE "${RAGDOLL_WEB_PREFIX}/include/bullet")
target_link_libraries(ragdoll_bullet INTERFACE
  "${web_lib}/libBulletDynamics.a" "${web_lib}/libBulletCollision.a" "${web_lib}/libLinearMath.a")
target_include_directories(ragdoll_sdl2 INTERFACE "${RAGDOLL_WEB_PREFIX}/include/SDL2")
target_link_libraries(ragdoll_sdl2 INTERFACE "${web_lib}/libSDL2.a")
target_link_libraries(ragdoll_openal INTERFACE openal)
target_include_directories(ragdoll_stb INTERFACE "${RAGDOLL_WEB_PREFIX}/include/stb")

# The program: the start-up, the module list and the browser's main of src/app/web;
# CMakeLists.txt links the rest into it.
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(ragdoll src/app/Startup.cpp src/app/Modules.cpp ${WEB_APP_SOURCES})
set_target_properties(ragdoll PROPERTIES SUFFIX ".js")
target_link_libraries(ragdoll PRIVATE idbfs.js)

set(WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/src/platform/backend/web")
target_link_options(ragdoll PRIVATE
  "--js-library=${WEB_PAGE_DIR}/library_ragdoll.js"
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
  "--exclude-file=${CMAKE_SOURCE_DIR}/assets/Scenes/DebugSwitchExample.json"
  # Only the benchmarks and tests play the saw's loop.
  "--exclude-file=${CMAKE_SOURCE_DIR}/assets/Resources/Audio/SawLoop.ogg")
set_property(TARGET ragdoll APPEND PROPERTY LINK_DEPENDS "${WEB_PAGE_DIR}/library_ragdoll.js")
# The page is ours, written beside the script (emcc's own page step minifies through a tool this
# emscripten cannot run), with its manifest, icons and service worker: again whenever the game
# or one of the page's files changes. Then every file gets its gzip and brotli forms for
# scripts/serve-web.
file(GLOB WEB_ICONS CONFIGURE_DEPENDS "${WEB_PAGE_DIR}/icons/*.png")
add_custom_command(
  OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/index.html" "${CMAKE_CURRENT_BINARY_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${WEB_PAGE_DIR} -DOUT_DIR=${CMAKE_CURRENT_BINARY_DIR}
          -P "${CMAKE_SOURCE_DIR}/cmake/web-page.cmake"
  COMMAND "${CMAKE_SOURCE_DIR}/scripts/precompress-web" "${CMAKE_CURRENT_BINARY_DIR}"
  DEPENDS ragdoll "${CMAKE_SOURCE_DIR}/cmake/web-page.cmake" "${WEB_PAGE_DIR}/shell.html"
          "${WEB_PAGE_DIR}/sw.js" "${WEB_PAGE_DIR}/manifest.webmanifest" ${WEB_ICONS}
  VERBATIM)
add_custom_target(web_page ALL DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/index.html")
