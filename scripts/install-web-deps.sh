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
  fonts-dejavu-core brotli)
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

# SDL2 and Bullet are compiled straight from their sources with emcc, without their CMake
# projects: configuring SDL2 alone runs some 150 compiler checks, minutes on two cores.

# SDL2: SDL's own configuration for emscripten (include/SDL_config_emscripten.h) names the
# drivers; only their sources are built. The game draws with WebGL 2 and plays through OpenAL.
if [ ! -f "$PREFIX/lib/libSDL2.a" ]; then
  sdl=$(source_dir libsdl2)
  mapfile -t sources < <(cd "$sdl" && ls src/*.c \
    src/{atomic,audio,cpuinfo,dynapi,events,file,haptic,joystick,libm,locale,misc,power,render,sensor,stdlib,thread,timer,video}/*.c \
    src/audio/{emscripten,dummy,disk}/*.c src/filesystem/emscripten/*.c src/haptic/dummy/*.c \
    src/joystick/emscripten/*.c src/loadso/dlopen/*.c src/locale/emscripten/*.c src/misc/emscripten/*.c \
    src/power/emscripten/*.c src/render/opengles2/*.c src/render/software/*.c src/sensor/dummy/*.c \
    src/thread/generic/*.c src/timer/unix/*.c src/video/emscripten/*.c src/video/yuv2rgb/*.c |
    sed "s|^|$sdl/|")
  # Objects are named by their path: driver folders reuse file names.
  rm -rf "$DEPS/build-sdl2" && mkdir -p "$DEPS/build-sdl2"
  printf '%s\n' "${sources[@]}" | xargs -P"$JOBS" -I{} sh -c \
    'emcc -O2 -I"$1/include" -c "$0" -o "$2/$(echo "${0#$1/}" | tr / _).o"' {} "$sdl" "$DEPS/build-sdl2"
  mkdir -p "$PREFIX/include/SDL2"
  cp "$sdl"/include/*.h "$PREFIX/include/SDL2/"
  emar rcs "$PREFIX/lib/libSDL2.a" "$DEPS/build-sdl2"/*.o
fi

# Bullet: collision, dynamics and linear math, each from its one-file build.
if [ ! -f "$PREFIX/lib/libBulletDynamics.a" ]; then
  bullet=$(source_dir bullet)
  rm -rf "$DEPS/build-bullet" && mkdir -p "$DEPS/build-bullet"
  printf '%s\n' btLinearMathAll btBulletCollisionAll btBulletDynamicsAll | xargs -P"$JOBS" -I{} \
    em++ -O2 -Wno-macro-redefined -I"$bullet/src" -c "$bullet/src/{}.cpp" -o "$DEPS/build-bullet/{}.o"
  emar rcs "$PREFIX/lib/libLinearMath.a" "$DEPS/build-bullet/btLinearMathAll.o"
  emar rcs "$PREFIX/lib/libBulletCollision.a" "$DEPS/build-bullet/btBulletCollisionAll.o"
  emar rcs "$PREFIX/lib/libBulletDynamics.a" "$DEPS/build-bullet/btBulletDynamicsAll.o"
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
