# The browser build (the `web` preset: Emscripten's toolchain). Included by the top-level CMakeLists
# instead of the desktop's package lookups; see browser/README.md.
#
# Libraries come from the prefix scripts/build-web-deps.sh builds in the user's cache folder. Assets the
# desktop build generates (the sound bank, the baked art) come from a desktop build folder, default
# build/release, which ./web builds first.

set(FLOE_WEB_PREFIX "" CACHE PATH "The browser libraries' prefix (scripts/build-web-deps.sh --print-prefix)")
set(FLOE_NATIVE_ASSETS_DIR "${CMAKE_SOURCE_DIR}/build/release/assets"
    CACHE PATH "The assets folder of a desktop build: its generated sound bank and baked art are packaged")

if(NOT FLOE_WEB_PREFIX)
  execute_process(COMMAND "${CMAKE_SOURCE_DIR}/scripts/build-web-deps.sh" --print-prefix
                  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/build-web-deps.sh --print-prefix failed; run scripts/build-web-deps.sh first")
  endif()
  set(FLOE_WEB_PREFIX "${prefix}" CACHE PATH "" FORCE)
endif()
if(NOT EXISTS "${FLOE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${FLOE_WEB_PREFIX}: run scripts/build-web-deps.sh first")
endif()
message(STATUS "Browser libraries: ${FLOE_WEB_PREFIX}")

# Emscripten re-roots every search under its sysroot; the prefix is a second root.
list(APPEND CMAKE_FIND_ROOT_PATH "${FLOE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${FLOE_WEB_PREFIX}")

# Debian's Emscripten cache is read-only and frozen; the deps script keeps a writable copy beside the
# prefix. Every compile and link gets it (and Debian's acorn for the optimiser), whatever the caller's
# environment holds.
execute_process(COMMAND dpkg-query -W -f=\${Version} emscripten OUTPUT_VARIABLE em_version
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(deps_root "${FLOE_WEB_PREFIX}/../.." ABSOLUTE)
set(FLOE_EM_CACHE "${deps_root}/em-cache-${em_version}" CACHE PATH "A writable copy of Emscripten's cache")
if(NOT EXISTS "${FLOE_EM_CACHE}/.copied")
  message(FATAL_ERROR "No writable Emscripten cache at ${FLOE_EM_CACHE}: run scripts/build-web-deps.sh first")
endif()
set(em_env ${CMAKE_COMMAND} -E env EM_CACHE=${FLOE_EM_CACHE} EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${em_env} ${CMAKE_C_COMPILER_LAUNCHER})
set(CMAKE_CXX_COMPILER_LAUNCHER ${em_env} ${CMAKE_CXX_COMPILER_LAUNCHER})
set(CMAKE_CXX_LINKER_LAUNCHER ${em_env})

# Native WebAssembly exceptions: the game catches (bad JSON, refused files) and every browser that runs
# the rest of this build runs them.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Its libc++ has C++20 coroutines only under <experimental/coroutine> (browser/compat/coroutine maps them),
# and its clang warns on every coroutine found there.
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/browser/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

find_package(SDL2 REQUIRED)
find_package(Freetype REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(box2d REQUIRED)
find_package(fmt REQUIRED)

add_library(floe_web_json INTERFACE)
target_include_directories(floe_web_json SYSTEM INTERFACE "${FLOE_WEB_PREFIX}/include")
add_library(floe_web_crypto STATIC IMPORTED)
set_target_properties(floe_web_crypto PROPERTIES IMPORTED_LOCATION "${FLOE_WEB_PREFIX}/lib/libcrypto.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${FLOE_WEB_PREFIX}/include")
# Emscripten's own OpenAL (Web Audio) and the IndexedDB file system for the data folder.
add_library(floe_web_system INTERFACE)
target_link_options(floe_web_system INTERFACE -lopenal -lidbfs.js)

if(TARGET SDL2_ttf::SDL2_ttf)
  set(ttf SDL2_ttf::SDL2_ttf)
else()
  set(ttf SDL2_ttf::SDL2_ttf-static)
endif()
set(FLOE_ENGINE_LIBS SDL2::SDL2 ${ttf} box2d::box2d fmt::fmt floe_web_json floe_web_crypto floe_web_system)

# Inside the page's file system, from the packaged data file.
set(FLOE_ASSETS_DIR "/assets")

# The desktop-only files that have no browser counterpart: litehtml's container and its pictures (the
# browser build's web view is the page's own DOM), and the loader of libcurl (its HTTP is the page's fetch).
set(FLOE_DESKTOP_ONLY_SOURCES
  engine/platform/CurlLibrary.cpp
  engine/web/WebViewContainer.cpp
  engine/web/WebViewImages.cpp)

function(floe_web_sources var)
  set(sources ${${var}})
  set(kept)
  foreach(source ${sources})
    get_filename_component(dir "${source}" DIRECTORY)
    get_filename_component(name "${source}" NAME)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${source}")
    if(relative IN_LIST FLOE_DESKTOP_ONLY_SOURCES)
      continue()
    endif()
    # A browser/ version of this file replaces it.
    if(EXISTS "${dir}/browser/${name}")
      continue()
    endif()
    list(APPEND kept "${source}")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# The static site: index.html, floefight.js/.wasm and the data file with its loader.
function(floe_web_site target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=ccall -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/browser/shell/pre.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/browser/shell/library_render_scale.js"
    $<$<CONFIG:Debug>:-sASSERTIONS=1> ${FLOE_WEB_EXTRA_LINK_FLAGS})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/browser/shell/pre.js"
                                                            "${CMAKE_SOURCE_DIR}/browser/shell/library_render_scale.js")

  # The packaged assets. The sound bank is named by its definitions, so a missing desktop build shows
  # as a missing file here rather than as a silent game.
  if(NOT EXISTS "${FLOE_NATIVE_ASSETS_DIR}/audio")
    message(WARNING "No sound bank in ${FLOE_NATIVE_ASSETS_DIR}: build the desktop build's assets first "
                    "(cmake --preset release && cmake --build --preset release --target floe_web_assets; "
                    "./web does both)")
  endif()
  set(pack_args)
  set(pack_inputs)
  file(GLOB data_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/data/*")
  list(APPEND pack_inputs ${data_files})
  list(APPEND pack_args --preload "${CMAKE_SOURCE_DIR}/assets/data@/assets/data")
  file(GLOB sound_definitions CONFIGURE_DEPENDS
       "${CMAKE_SOURCE_DIR}/assets/audio/effects/*.json" "${CMAKE_SOURCE_DIR}/assets/audio/music/*.json")
  foreach(definition ${sound_definitions})
    get_filename_component(name "${definition}" NAME_WE)
    list(APPEND pack_inputs "${FLOE_NATIVE_ASSETS_DIR}/audio/${name}.ogg")
  endforeach()
  list(APPEND pack_args --preload "${FLOE_NATIVE_ASSETS_DIR}/audio@/assets/audio")
  foreach(font Regular Medium Bold)
    set(file /usr/share/fonts/truetype/quicksand/Quicksand-${font}.ttf)
    list(APPEND pack_inputs "${file}")
    list(APPEND pack_args --preload "${file}@/assets/fonts/Quicksand-${font}.ttf")
  endforeach()
  # The art, drawn ahead by the desktop build (the browser has no SVG renderer of ours).
  if(EXISTS "${FLOE_NATIVE_ASSETS_DIR}/art-baked")
    file(GLOB_RECURSE baked CONFIGURE_DEPENDS "${FLOE_NATIVE_ASSETS_DIR}/art-baked/*")
    list(APPEND pack_inputs ${baked})
    list(APPEND pack_args --preload "${FLOE_NATIVE_ASSETS_DIR}/art-baked@/assets/art-baked")
  else()
    message(STATUS "No baked art in ${FLOE_NATIVE_ASSETS_DIR}/art-baked: the browser build draws no sprites")
  endif()
  add_custom_command(OUTPUT "${site}/floefight.data" "${site}/floefight.data.js"
    COMMAND ${em_env} python3 /usr/share/emscripten/tools/file_packager.py "${site}/floefight.data"
            ${pack_args} --js-output=${site}/floefight.data.js
    DEPENDS ${pack_inputs}
    COMMENT "Packaging the browser build's assets"
    VERBATIM)
  add_custom_target(floe_web_data ALL DEPENDS "${site}/floefight.data" "${site}/floefight.data.js")

  foreach(page index.html shell.js)
    configure_file("${CMAKE_SOURCE_DIR}/browser/shell/${page}" "${site}/${page}" COPYONLY)
  endforeach()
  add_dependencies(${target} floe_web_data)
endfunction()
