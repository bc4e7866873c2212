# Window, renderer, UI and media modules of the engine layer.
# Each library exists only once it has sources, so people can add folders one at a time.

pkg_check_modules(RAGDOLL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(RAGDOLL_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(RAGDOLL_GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(RAGDOLL_OPENAL REQUIRED IMPORTED_TARGET openal)
# stb is header-only here except for the implementations Debian bundles in libstb.
find_library(RAGDOLL_STB_LIB stb)
set(RAGDOLL_STB_INCLUDE /usr/include/stb)

# Renderer, window and the headless/offscreen back ends.
file(GLOB_RECURSE PLATFORM_RENDER_SOURCES CONFIGURE_DEPENDS
  src/platform/render/*.cpp
  src/platform/backend/gl/*.cpp
  src/platform/backend/sdl/*.cpp
  src/platform/backend/headless/*.cpp)
if(PLATFORM_RENDER_SOURCES)
  add_library(platform_render OBJECT ${PLATFORM_RENDER_SOURCES})
  target_include_directories(platform_render PUBLIC ${RAGDOLL_STB_INCLUDE})
  target_link_libraries(platform_render PUBLIC platform_core
    PkgConfig::RAGDOLL_SDL2 PkgConfig::RAGDOLL_EGL PkgConfig::RAGDOLL_GLES)
  if(RAGDOLL_STB_LIB)
    target_link_libraries(platform_render PUBLIC ${RAGDOLL_STB_LIB})
  endif()
  list(APPEND RAGDOLL_LIBS platform_render)
  target_link_libraries(game PUBLIC platform_render)
endif()

# UI widgets and touch input; they draw through the renderer's UI draw lists.
file(GLOB_RECURSE PLATFORM_UI_SOURCES CONFIGURE_DEPENDS
  src/platform/ui/*.cpp
  src/platform/input/*.cpp)
if(PLATFORM_UI_SOURCES)
  add_library(platform_ui OBJECT ${PLATFORM_UI_SOURCES})
  target_include_directories(platform_ui PUBLIC ${RAGDOLL_STB_INCLUDE})
  target_link_libraries(platform_ui PUBLIC platform_core PkgConfig::RAGDOLL_SDL2)
  if(TARGET platform_render)
    target_link_libraries(platform_ui PUBLIC platform_render)
  endif()
  if(RAGDOLL_STB_LIB)
    target_link_libraries(platform_ui PUBLIC ${RAGDOLL_STB_LIB})
  endif()
  list(APPEND RAGDOLL_LIBS platform_ui)
  target_link_libraries(game PUBLIC platform_ui)
endif()

# Audio, tweens, animator and haptics.
file(GLOB_RECURSE PLATFORM_MEDIA_SOURCES CONFIGURE_DEPENDS
  src/platform/audio/*.cpp
  src/platform/tween/*.cpp
  src/platform/anim/*.cpp
  src/platform/kit/Haptics*.cpp
  src/platform/backend/openal/*.cpp)
if(PLATFORM_MEDIA_SOURCES)
  add_library(platform_media OBJECT ${PLATFORM_MEDIA_SOURCES})
  target_include_directories(platform_media PUBLIC ${RAGDOLL_STB_INCLUDE})
  target_link_libraries(platform_media PUBLIC platform_core
    PkgConfig::RAGDOLL_OPENAL PkgConfig::RAGDOLL_SDL2)
  # Tweens drive UI opacity and camera field of view.
  foreach(dep platform_render platform_ui)
    if(TARGET ${dep})
      target_link_libraries(platform_media PUBLIC ${dep})
    endif()
  endforeach()
  list(APPEND RAGDOLL_LIBS platform_media)
  target_link_libraries(game PUBLIC platform_media)
endif()
