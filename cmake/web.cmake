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

# The program: the browser's main lives in backend/web; CMakeLists.txt links the rest into it.
add_executable(ragdoll src/app/CommandLine.cpp)
set_target_properties(ragdoll PROPERTIES SUFFIX ".js")
target_link_libraries(ragdoll PRIVATE idbfs.js)

set(WEB_SHELL "${CMAKE_SOURCE_DIR}/src/platform/backend/web/shell.html")
target_link_options(ragdoll PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_RUNTIME_METHODS=[ccall] -sEXIT_RUNTIME=0
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  # The fonts travel with the build: a browser has no system font folder.
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/assets/Fonts/DejaVuSans.ttf"
  "--preload-file=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/assets/Fonts/DejaVuSans-Bold.ttf")
# The page is ours, copied beside the script (emcc's own page step minifies through a tool this
# emscripten cannot run).
add_custom_command(TARGET ragdoll POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy "${WEB_SHELL}" "$<TARGET_FILE_DIR:ragdoll>/index.html")
