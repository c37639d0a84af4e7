# The browser build (configured with emcmake, see scripts/web.sh): the same sources as the
# desktop's, linked into one WebAssembly program with the libraries scripts/web-deps.sh builds
# from Debian's sources, and laid out with its page as a folder any static web server can serve.

set(SCRATCH_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/web-deps.sh installed the browser's libraries")
set(SCRATCH_SITE_DIR "${CMAKE_BINARY_DIR}/site")
# How a release is optimised: -O2 gets to the first frame sooner and draws each frame in less
# time than -Os, for 43 KiB more gzip (bench/web/measure.mjs, README "Playing in a browser").
set(SCRATCH_WEB_OPTIMIZE "-O2" CACHE STRING "The browser build's optimisation flag (-O2, -Os, -Oz)")

# How both the game and its yardstick (the web floor, below) are linked: the floor must be
# built as the game is for the two to be compared.
set(SCRATCH_WEB_LINK_COMMON
  $<$<CONFIG:Release>:${SCRATCH_WEB_OPTIMIZE}>
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  # Only the WebGL extensions asked for, not every one the browser has: SDL's renderer asks for
  # none, and enabling the twenty-odd others blocked the page for some 20 ms as it started.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)

foreach(lib SDL2 SDL2_ttf SDL2_mixer freetype png16 z sqlite3 SQLiteCpp)
  set(archive "${SCRATCH_WEB_DEPS}/lib/lib${lib}.a")
  if(NOT EXISTS "${archive}")
    message(FATAL_ERROR "${archive} is missing: run scripts/web-deps.sh first")
  endif()
  list(APPEND SCRATCH_WEB_LIBS "${archive}")
endforeach()

# nlohmann-json is headers only: Debian's, copied beside the build so that no other host header
# is in the browser's include path.
find_path(SCRATCH_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT SCRATCH_JSON_HEADERS)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
file(COPY ${SCRATCH_JSON_HEADERS}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json-include)

# The pictures that come in two densities (a 1x picture "P.png" and its 2x twin "P@2x.png") are
# not in the program's package: each density is a package of its own, and the page downloads
# the one its screen draws (web/shell.js). A phone needs no 1x picture that has a twin, and a
# desktop screen at 1x no twin.
file(GLOB_RECURSE SCRATCH_TWINS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*@2x.png")
foreach(twin IN LISTS SCRATCH_TWINS)
  string(REGEX REPLACE "@2x[.]png$" ".png" picture_1x "${twin}")
  if(NOT EXISTS "${picture_1x}")
    continue() # a twin alone stays with the other assets
  endif()
  set(picture_2x "${twin}")
  foreach(density 1x 2x)
    set(file "${picture_${density}}")
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${file}")
    list(APPEND SCRATCH_PICTURES_${density} "${file}")
    list(APPEND SCRATCH_DENSITY_EXCLUDES "--exclude-file=${file}")
    # ("@@" is an "@" of a file's name to the packager)
    string(REPLACE "@" "@@" from "${file}")
    string(REPLACE "@" "@@" to "/${relative}")
    list(APPEND SCRATCH_PICTURE_ARGS_${density} "${from}@${to}")
  endforeach()
endforeach()
find_program(SCRATCH_FILE_PACKAGER file_packager PATHS "${EMSCRIPTEN_ROOT_PATH}/tools"
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(SCRATCH_DENSITY_PACKAGES "")
foreach(density 1x 2x)
  # The package and its index (each file's name and bytes in it); the packager's loader script
  # is not used, the page reads the index itself.
  set(out "${SCRATCH_SITE_DIR}/scratchgame-${density}")
  set(loader "${CMAKE_BINARY_DIR}/pictures-${density}/loader.js")
  add_custom_command(OUTPUT "${out}.data" "${out}.json"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/pictures-${density}"
    COMMAND ${SCRATCH_FILE_PACKAGER} "${out}.data" --preload ${SCRATCH_PICTURE_ARGS_${density}}
            --separate-metadata "--js-output=${loader}" --no-node
    COMMAND ${CMAKE_COMMAND} -E copy "${loader}.metadata" "${out}.json"
    DEPENDS ${SCRATCH_PICTURES_${density}}
    COMMENT "Packing the ${density} pictures"
    VERBATIM)
  list(APPEND SCRATCH_DENSITY_PACKAGES "${out}.data" "${out}.json")
endforeach()
add_custom_target(density_pictures DEPENDS ${SCRATCH_DENSITY_PACKAGES})

add_executable(scratchgame ${SCRATCH_CORE_SOURCES} ${CMAKE_SOURCE_DIR}/app/browser_main.cpp)
set_target_properties(scratchgame PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${SCRATCH_SITE_DIR}")
target_include_directories(scratchgame PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(scratchgame SYSTEM PRIVATE
  ${SCRATCH_WEB_DEPS}/include ${SCRATCH_WEB_DEPS}/include/SDL2 ${CMAKE_BINARY_DIR}/json-include)
target_compile_definitions(scratchgame PRIVATE
  SCRATCH_ASSETS_DIR="/assets"
  SCRATCH_INSTALL_ASSETS="assets"
  SCRATCH_VERSION="${PROJECT_VERSION}")
# The game's errors are exceptions: WebAssembly's own, which cost nothing until one is thrown
# (emscripten's older ones call out to JavaScript around every call that may throw).
# clang 14 takes C++20 coroutines from <experimental/coroutine> with a warning each (Coroutine.h).
target_compile_options(scratchgame PRIVATE -fwasm-exceptions $<$<CONFIG:Release>:${SCRATCH_WEB_OPTIMIZE}>
  -Wno-deprecated-experimental-coroutine)
target_link_libraries(scratchgame PRIVATE ${SCRATCH_WEB_LIBS})
target_link_options(scratchgame PRIVATE
  -fwasm-exceptions
  ${SCRATCH_WEB_LINK_COMMON}
  # The page makes the WebGL context while the program downloads (web/shell.js).
  -sGL_PREINITIALIZED_CONTEXT=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # SDL's sound wakes its audio context at the first gesture, through emscripten's helpers.
  # (from a file: CMake cannot pass a "$" through to the linker's command line).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  # What the page and its tests call: the test hook's text in and out.
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*.txt"
  # The page's own icons (web/Site.cmake), not the program's.
  "--exclude-file=*/Icons/web-*"
  ${SCRATCH_DENSITY_EXCLUDES})
set_property(TARGET scratchgame APPEND PROPERTY LINK_DEPENDS ${SCRATCH_WEB_LIBS})

# The page around the program (its HTML, script, manifest, icons and backdrop) and its service
# worker, named after a hash of everything it caches: made after every build, as any of them may
# have changed.
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DSITE=${SCRATCH_SITE_DIR}
          -P ${CMAKE_SOURCE_DIR}/web/Site.cmake
  DEPENDS scratchgame density_pictures
  VERBATIM)

# The yardstick of bench/web/measure.mjs: a bare SDL2 program with the same toolchain, libraries
# and link options, in a folder of its own beside the site (not part of what a player gets).
set(SCRATCH_FLOOR_DIR "${CMAKE_BINARY_DIR}/floor")
add_executable(web_floor ${CMAKE_SOURCE_DIR}/bench/web/floor_main.cpp)
set_target_properties(web_floor PROPERTIES OUTPUT_NAME floor SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${SCRATCH_FLOOR_DIR}")
target_include_directories(web_floor SYSTEM PRIVATE
  ${SCRATCH_WEB_DEPS}/include ${SCRATCH_WEB_DEPS}/include/SDL2)
target_compile_options(web_floor PRIVATE $<$<CONFIG:Release>:${SCRATCH_WEB_OPTIMIZE}>)
target_link_libraries(web_floor PRIVATE
  "${SCRATCH_WEB_DEPS}/lib/libSDL2.a" "${SCRATCH_WEB_DEPS}/lib/libpng16.a"
  "${SCRATCH_WEB_DEPS}/lib/libz.a")
target_link_options(web_floor PRIVATE
  ${SCRATCH_WEB_LINK_COMMON}
  "--preload-file=${CMAKE_SOURCE_DIR}/assets/Sprites/Home/background.png@/background.png"
  # ("@@" is an "@" of the file's name to the packager)
  "--preload-file=${CMAKE_SOURCE_DIR}/assets/Sprites/Home/background@@2x.png@/background@@2x.png")
add_custom_command(TARGET web_floor POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/bench/web/floor.html"
          "${SCRATCH_FLOOR_DIR}/index.html")
