# The WebAssembly build (emcmake, scripts/build-web): the libraries the desktop build finds on
# the system come from elsewhere here, under the same target names, so the rest of the CMake
# lists stay as they are.
#   SQLite::SQLite3               the amalgamation scripts/build-web makes from Debian's sqlite3
#                                 source (RACER_SQLITE_DIR), compiled to WebAssembly
#   nlohmann_json, toml++, stb    Debian's headers (toml++ and stb compiled once, in racer_web_libs)
#   CURL::libcurl, Threads        nothing: requests go through the browser's fetch, no threads
#   SDL2, epoxy                   emscripten's own headers (SDL's types and key codes only; the
#                                 browser backend answers the few SDL calls the shared code makes)
set(RACER_SQLITE_DIR "" CACHE PATH "Folder holding sqlite3.c and sqlite3.h (scripts/build-web makes it)")
if(NOT EXISTS "${RACER_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "RACER_SQLITE_DIR must name the folder of the SQLite amalgamation (run scripts/build-web)")
endif()

# Debian's header-only libraries, each folder alone (never all of /usr/include, whose C library
# headers are not emscripten's).
set(web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${web_include}")
foreach(dir nlohmann toml++)
  if(NOT EXISTS "${web_include}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_include}/${dir}" SYMBOLIC)
  endif()
endforeach()
foreach(header stb_truetype.h stb_image_write.h stb_rect_pack.h)
  if(NOT EXISTS "${web_include}/${header}")
    file(CREATE_LINK "/usr/include/stb/${header}" "${web_include}/${header}" SYMBOLIC)
  endif()
endforeach()

add_library(racer_web_sqlite STATIC "${RACER_SQLITE_DIR}/sqlite3.c")
target_include_directories(racer_web_sqlite SYSTEM PUBLIC "${RACER_SQLITE_DIR}")
# One thread, no extensions to load; the save uses an exclusive lock, so its write-ahead
# journal keeps its index in memory and needs no shared memory.
target_compile_options(racer_web_sqlite PRIVATE -w)  # not our code: its warnings are not ours to mend
target_compile_definitions(racer_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                           SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_DQS=0 SQLITE_OMIT_DEPRECATED)
add_library(SQLite::SQLite3 ALIAS racer_web_sqlite)

add_library(racer_web_headers INTERFACE)
target_include_directories(racer_web_headers SYSTEM INTERFACE "${web_include}")
target_compile_definitions(racer_web_headers INTERFACE TOML_HEADER_ONLY=0)
add_library(nlohmann_json::nlohmann_json ALIAS racer_web_headers)

# toml++ and stb's implementations, compiled once.
add_library(racer_web_libs STATIC "${PROJECT_SOURCE_DIR}/cmake/web/WebLibraries.cpp")
target_link_libraries(racer_web_libs PUBLIC racer_web_headers)
target_compile_options(racer_web_libs PRIVATE -w)
add_library(PkgConfig::TOMLPP ALIAS racer_web_libs)
add_library(PkgConfig::STB ALIAS racer_web_libs)

add_library(racer_web_none INTERFACE)
add_library(CURL::libcurl ALIAS racer_web_none)
add_library(Threads::Threads ALIAS racer_web_none)
add_library(PkgConfig::SDL2 ALIAS racer_web_none)
add_library(PkgConfig::EPOXY ALIAS racer_web_none)

# emscripten 3.1.6's libc++ has <coroutine> only under experimental/: a header of ours maps it.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web/include")

# Every object of the program: C++ exceptions on (the data files' parser reports faults by
# them), and no threads.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The program: racer.js with racer.wasm and racer.data (the data files and the font, at the
# paths the game looks for them), started by our own page (web/index.html).
function(racer_web_program target)
  set(data "${PROJECT_SOURCE_DIR}/data")
  set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
  set(pre "${PROJECT_SOURCE_DIR}/src/platform/window/browser/BrowserPre.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s FETCH=1"
    "SHELL:-s EXIT_RUNTIME=0"
    "SHELL:-s DISABLE_EXCEPTION_CATCHING=0"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-lidbfs.js"
    "SHELL:--pre-js ${pre}"
    "SHELL:--preload-file ${data}@/data"
    "SHELL:--preload-file ${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${pre}")
endfunction()
