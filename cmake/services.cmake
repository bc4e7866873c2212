# Outside-service seam (firebase, attribution) and its local stand-ins: the SQLite event store
# lives in backend/sqlite (with the core's preference store), remote configuration comes
# through libcurl.

find_package(CURL REQUIRED)

file(GLOB_RECURSE PLATFORM_SDK_SOURCES CONFIGURE_DEPENDS src/platform/sdk/*.cpp)
add_library(platform_sdk OBJECT ${PLATFORM_SDK_SOURCES})
target_link_libraries(platform_sdk PUBLIC platform_core)
list(APPEND RAGDOLL_LIBS platform_sdk)
target_link_libraries(game PUBLIC platform_sdk)

ragdoll_backend(curl FOR platform_sdk PRIVATE CURL::libcurl)

# The tests serve remote configuration from a loopback HTTP server. The test target is made
# after this file is read, so it is linked once the whole project is configured.
pkg_check_modules(RAGDOLL_HTTPLIB IMPORTED_TARGET cpp-httplib)
function(ragdoll_services_link_tests)
  if(TARGET ragdoll_tests AND TARGET PkgConfig::RAGDOLL_HTTPLIB)
    target_link_libraries(ragdoll_tests PRIVATE PkgConfig::RAGDOLL_HTTPLIB)
    target_compile_definitions(ragdoll_tests PRIVATE RAGDOLL_HAVE_HTTPLIB=1)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ragdoll_services_link_tests)

# The test ad network draws its ads with the UI module.
if(TARGET platform_ui)
  target_link_libraries(platform_sdk PUBLIC platform_ui)
endif()
