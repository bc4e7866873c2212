# The desktop (Linux) platform: Debian's libraries, found through pkg-config and CMake's modules.

add_compile_options(-Wall -Wextra)
# GCC 12 reports impossible memcpy overlaps and bounds inside std::string concatenation (known
# false positives of -Wrestrict and friends at -O2, shown once the headers are precompiled).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()
if(RAGDOLL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(RAGDOLL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Where the program finds its authored data when run from the build tree.
set(RAGDOLL_ASSET_DIR "${CMAKE_SOURCE_DIR}/assets")

find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(RAGDOLL_BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(RAGDOLL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(RAGDOLL_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(RAGDOLL_GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(RAGDOLL_OPENAL REQUIRED IMPORTED_TARGET openal)
# stb is header-only here except for the implementations Debian bundles in libstb.
find_library(RAGDOLL_STB_LIB stb REQUIRED)

foreach(lib json threads sqlite bullet sdl2 egl gles openal stb curl)
  add_library(ragdoll_${lib} INTERFACE)
endforeach()
target_link_libraries(ragdoll_json INTERFACE nlohmann_json::nlohmann_json)
target_link_libraries(ragdoll_threads INTERFACE Threads::Threads)
target_link_libraries(ragdoll_sqlite INTERFACE SQLite::SQLite3)
target_link_libraries(ragdoll_bullet INTERFACE PkgConfig::RAGDOLL_BULLET)
target_link_libraries(ragdoll_sdl2 INTERFACE PkgConfig::RAGDOLL_SDL2)
target_link_libraries(ragdoll_egl INTERFACE PkgConfig::RAGDOLL_EGL)
target_link_libraries(ragdoll_gles INTERFACE PkgConfig::RAGDOLL_GLES)
target_link_libraries(ragdoll_openal INTERFACE PkgConfig::RAGDOLL_OPENAL)
target_include_directories(ragdoll_stb INTERFACE /usr/include/stb)
target_link_libraries(ragdoll_stb INTERFACE ${RAGDOLL_STB_LIB})
target_link_libraries(ragdoll_curl INTERFACE CURL::libcurl)

# The tests serve remote configuration from a loopback HTTP server, when the library is there.
pkg_check_modules(RAGDOLL_HTTPLIB IMPORTED_TARGET cpp-httplib)
if(TARGET PkgConfig::RAGDOLL_HTTPLIB)
  add_library(ragdoll_httplib INTERFACE)
  target_link_libraries(ragdoll_httplib INTERFACE PkgConfig::RAGDOLL_HTTPLIB)
endif()

# The program; CMakeLists.txt links the engine, the game and the backends into it.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
add_executable(ragdoll ${APP_SOURCES})
# Exported symbols give the backtraces of logged exceptions their function names.
set_target_properties(ragdoll PROPERTIES ENABLE_EXPORTS ON)

# Writes the sound bank in assets/Resources/Audio: `soundgen DIR`.
add_executable(soundgen src/tools/soundgen/SoundGen.cpp src/platform/backend/vorbis/OggWriter.cpp
  src/platform/audio/WavFile.cpp)
target_include_directories(soundgen PRIVATE src)
pkg_check_modules(RAGDOLL_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(soundgen PRIVATE PkgConfig::RAGDOLL_VORBISENC)
