# Every compile goes through scripts/ccache (a compiler cache when ccache is installed), unless the
# configure names a launcher of its own. GCC needs -fpch-preprocess for a cached compile to see the
# precompiled header; clang's precompiled headers must carry no time stamp.
option(RAGDOLL_CCACHE "Compile through ccache when it is installed" ON)
if(RAGDOLL_CCACHE)
  get_filename_component(RAGDOLL_CCACHE_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/../scripts/ccache" ABSOLUTE)
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER "${RAGDOLL_CCACHE_LAUNCHER}")
    endif()
  endforeach()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)
  elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
endif()
