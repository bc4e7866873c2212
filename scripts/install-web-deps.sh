#!/usr/bin/env bash
# Installs what the web build and its browser test need, from Debian's packages and source
# packages only: emscripten, chromium, and SDL2, Bullet and SQLite built for WebAssembly into
# build/web-deps/prefix, with the header-only libraries (JSON, stb) staged beside them, since
# the host's include folder must stay off the web build's path. Safe to run again: each piece
# is skipped once built.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
DEPS="${RAGDOLL_WEB_DEPS:-$ROOT/build/web-deps}"
PREFIX="$DEPS/prefix"
SRC="$DEPS/src"
JOBS="${RAGDOLL_WEB_JOBS:-2}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(emscripten chromium nodejs dpkg-dev tcl cmake ninja-build nlohmann-json3-dev libstb-dev
  fonts-dejavu-core)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Source packages come from the same suite as the binaries.
SRC_LIST=/etc/apt/sources.list.d/ragdoll-deb-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $SUDO tee "$SRC_LIST" >/dev/null
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ "$need_update" = 1 ]; then
  $SUDO apt-get update -qq
fi
# npm comes with some Node.js builds; Debian's own package only where it did not.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

mkdir -p "$PREFIX/include" "$PREFIX/lib" "$SRC"

# One unpacked source tree per Debian source package.
source_dir() {
  local pkg="$1" dir
  dir=$(find "$SRC/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1)
  if [ -z "$dir" ]; then
    mkdir -p "$SRC/$pkg"
    (cd "$SRC/$pkg" && apt-get source -qq "$pkg" >/dev/null)
    dir=$(find "$SRC/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)
  fi
  echo "$dir"
}

# SDL2: video, events and audio stubs are all the game uses; the rest stays off.
if [ ! -f "$PREFIX/lib/libSDL2.a" ]; then
  sdl=$(source_dir libsdl2)
  emcmake cmake -S "$sdl" -B "$DEPS/build-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_HIDAPI=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_AUDIO=OFF -DSDL_FILESYSTEM=OFF >/dev/null
  cmake --build "$DEPS/build-sdl2" -j"$JOBS" >/dev/null
  cmake --install "$DEPS/build-sdl2" >/dev/null
fi

# Bullet: collision, dynamics and linear math only.
if [ ! -f "$PREFIX/lib/libBulletDynamics.a" ]; then
  bullet=$(source_dir bullet)
  emcmake cmake -S "$bullet" -B "$DEPS/build-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF \
    -DINSTALL_LIBS=ON -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$DEPS/build-bullet" -j"$JOBS" --target BulletDynamics BulletCollision LinearMath >/dev/null
  for lib in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$DEPS/build-bullet" -name "lib$lib.a" | head -n1)" "$PREFIX/lib/"
  done
  mkdir -p "$PREFIX/include/bullet"
  (cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
fi

# SQLite: Debian's source has no amalgamation; its makefile builds one (needs tcl).
if [ ! -f "$PREFIX/lib/libsqlite3.a" ]; then
  sqlite=$(source_dir sqlite3)
  mkdir -p "$DEPS/build-sqlite"
  (cd "$DEPS/build-sqlite" && [ -f Makefile ] || "$sqlite/configure" --disable-tcl >/dev/null)
  make -C "$DEPS/build-sqlite" sqlite3.c sqlite3.h >/dev/null
  emcc -O2 -c "$DEPS/build-sqlite/sqlite3.c" -o "$DEPS/build-sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_DQS=0
  emar rcs "$PREFIX/lib/libsqlite3.a" "$DEPS/build-sqlite/sqlite3.o"
  cp "$DEPS/build-sqlite/sqlite3.h" "$PREFIX/include/"
fi

# Header-only libraries, staged so the host include folder stays off the path.
if [ ! -d "$PREFIX/include/nlohmann" ]; then
  cp -r /usr/include/nlohmann "$PREFIX/include/"
fi
if [ ! -d "$PREFIX/include/stb" ]; then
  cp -r /usr/include/stb "$PREFIX/include/"
fi

# The browser test's driver, from npm, pinned.
if [ ! -d "$DEPS/node/node_modules/playwright-core" ]; then
  mkdir -p "$DEPS/node"
  (cd "$DEPS/node" && npm install --no-audit --no-fund --silent playwright-core@1.49.1 >/dev/null)
fi
