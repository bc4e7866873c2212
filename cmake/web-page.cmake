# The page around the web build, written beside ragdoll.js after each link: index.html with the
# build's file sizes (its own progress bar counts them), the service worker with the list it
# caches and a version named from the files (a new build gets a new worker and cache), the web
# app manifest and its icons.
# usage: cmake -DPAGE_DIR=src/platform/backend/web -DOUT_DIR=build/web -P cmake/web-page.cmake
set(GAME_FILES ragdoll.js ragdoll.wasm ragdoll.data)
set(PAGE_FILES manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png)

set(sizes "")
set(hashes "")
foreach(f IN LISTS GAME_FILES)
  if(NOT EXISTS "${OUT_DIR}/${f}")
    message(FATAL_ERROR "web page: ${OUT_DIR}/${f} is missing")
  endif()
  file(SIZE "${OUT_DIR}/${f}" n)
  file(SHA256 "${OUT_DIR}/${f}" h)
  list(APPEND sizes "\"${f}\": ${n}")
  string(APPEND hashes "${h}")
endforeach()
foreach(f shell.html sw.js manifest.webmanifest)
  file(SHA256 "${PAGE_DIR}/${f}" h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 version)
list(JOIN sizes ", " sizes)

file(READ "${PAGE_DIR}/shell.html" page)
string(REPLACE "@RAGDOLL_WEB_FILES@" "{${sizes}}" page "${page}")
file(WRITE "${OUT_DIR}/index.html" "${page}")

set(cached "'./'" "'index.html'")
foreach(f IN LISTS GAME_FILES PAGE_FILES)
  list(APPEND cached "'${f}'")
endforeach()
list(JOIN cached ", " cached)
file(READ "${PAGE_DIR}/sw.js" worker)
string(REPLACE "@RAGDOLL_WEB_VERSION@" "${version}" worker "${worker}")
string(REPLACE "@RAGDOLL_WEB_CACHED@" "[${cached}]" worker "${worker}")
file(WRITE "${OUT_DIR}/sw.js" "${worker}")

file(COPY "${PAGE_DIR}/manifest.webmanifest" DESTINATION "${OUT_DIR}")
file(GLOB icons "${PAGE_DIR}/icons/*.png")
file(COPY ${icons} DESTINATION "${OUT_DIR}")
