# Window, renderer, UI and media modules of the engine layer, and their backends.
# Each module library exists only once it has sources, so people can add folders one at a time.

pkg_check_modules(RAGDOLL_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(RAGDOLL_EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(RAGDOLL_GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(RAGDOLL_OPENAL REQUIRED IMPORTED_TARGET openal)
# stb is header-only here except for the implementations Debian bundles in libstb.
find_library(RAGDOLL_STB_LIB stb REQUIRED)
add_library(ragdoll_stb INTERFACE)
target_include_directories(ragdoll_stb INTERFACE /usr/include/stb)
target_link_libraries(ragdoll_stb INTERFACE ${RAGDOLL_STB_LIB})

# Tweens of any property; the shortcuts for cameras, widgets and sounds live with those modules.
file(GLOB_RECURSE PLATFORM_TWEEN_SOURCES CONFIGURE_DEPENDS src/platform/tween/*.cpp)
add_library(platform_tween OBJECT ${PLATFORM_TWEEN_SOURCES})
target_link_libraries(platform_tween PUBLIC platform_core)
list(APPEND RAGDOLL_LIBS platform_tween)
target_link_libraries(game PUBLIC platform_tween)

# Renderer and window.
file(GLOB_RECURSE PLATFORM_RENDER_SOURCES CONFIGURE_DEPENDS src/platform/render/*.cpp)
if(PLATFORM_RENDER_SOURCES)
  add_library(platform_render OBJECT ${PLATFORM_RENDER_SOURCES})
  target_link_libraries(platform_render PUBLIC platform_core platform_tween)
  list(APPEND RAGDOLL_LIBS platform_render)
  target_link_libraries(game PUBLIC platform_render)
  ragdoll_backend(gl FOR platform_render PRIVATE PkgConfig::RAGDOLL_GLES)
  ragdoll_backend(sdl FOR platform_render PRIVATE PkgConfig::RAGDOLL_SDL2 PkgConfig::RAGDOLL_GLES)
  ragdoll_backend(headless FOR platform_render PRIVATE PkgConfig::RAGDOLL_EGL PkgConfig::RAGDOLL_GLES)
endif()

# UI widgets and touch input; they draw through the renderer's UI draw lists.
file(GLOB_RECURSE PLATFORM_UI_SOURCES CONFIGURE_DEPENDS
  src/platform/ui/*.cpp
  src/platform/input/*.cpp)
if(PLATFORM_UI_SOURCES)
  add_library(platform_ui OBJECT ${PLATFORM_UI_SOURCES})
  target_link_libraries(platform_ui PUBLIC platform_core platform_tween)
  if(TARGET platform_render)
    target_link_libraries(platform_ui PUBLIC platform_render)
  endif()
  list(APPEND RAGDOLL_LIBS platform_ui)
  target_link_libraries(game PUBLIC platform_ui)
endif()

# Audio, animator and haptics.
file(GLOB_RECURSE PLATFORM_MEDIA_SOURCES CONFIGURE_DEPENDS
  src/platform/audio/*.cpp
  src/platform/anim/*.cpp
  src/platform/kit/Haptics*.cpp)
if(PLATFORM_MEDIA_SOURCES)
  add_library(platform_media OBJECT ${PLATFORM_MEDIA_SOURCES})
  target_link_libraries(platform_media PUBLIC platform_core platform_tween)
  # The animator moves UI rect transforms.
  foreach(dep platform_render platform_ui)
    if(TARGET ${dep})
      target_link_libraries(platform_media PUBLIC ${dep})
    endif()
  endforeach()
  list(APPEND RAGDOLL_LIBS platform_media)
  target_link_libraries(game PUBLIC platform_media)
  ragdoll_backend(openal FOR platform_media PRIVATE PkgConfig::RAGDOLL_OPENAL)
endif()

# Picture files, fonts and noise for the renderer, the UI and the camera shake.
ragdoll_backend(stb FOR platform_core PRIVATE ragdoll_stb)
