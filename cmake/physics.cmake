# Physics module: rigid bodies, colliders, joints, queries and particles on Bullet, and the
# gameplay kits built on them (camera shake, active ragdoll, rope, object pool).
# Haptics lives in src/platform/kit too but belongs to the media module.

pkg_check_modules(RAGDOLL_BULLET REQUIRED IMPORTED_TARGET bullet)

file(GLOB_RECURSE PLATFORM_PHYSICS_SOURCES CONFIGURE_DEPENDS
  src/platform/physics/*.cpp
  src/platform/kit/*.cpp)
list(FILTER PLATFORM_PHYSICS_SOURCES EXCLUDE REGEX "/kit/Haptics[^/]*\\.cpp$")

add_library(platform_physics OBJECT ${PLATFORM_PHYSICS_SOURCES})
target_link_libraries(platform_physics PUBLIC platform_core)
list(APPEND RAGDOLL_LIBS platform_physics)
target_link_libraries(game PUBLIC platform_physics)

ragdoll_backend(bullet FOR platform_physics PRIVATE PkgConfig::RAGDOLL_BULLET)
