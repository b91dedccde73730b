# Run as `cmake -DROOT=<source dir> [-DCHECK=libraries|folders] [-DEXCEPTIONS=<list file>] -P
# CheckLayers.cmake`: by the build before any game file compiles (both checks), and by ctest (one
# check per test). The list file is cmake/LayerExceptions.txt unless named.
#
# libraries: the engine wraps SDL2, Box2D, SQLite and curl once, in the .cpp files of src/platform.
# This fails when any other file of the game, the benchmarks or the tests outside tests/platform
# includes one of their headers, or when a header of the platform does: such a header would hand
# the library to every file that includes it. (The link is PRIVATE too, so SDL's include folder is
# not even on the game's include path; this catches the headers that sit in /usr/include itself.)
#
# folders: the game's folders under src/ depend one way, bottom to top, in the order below
# (docs/architecture.md). A file may include headers of its own folder and of the folders below
# it; an include of a folder above fails, and so does a file in a folder the order does not name.
# The includes still waiting to be turned around are listed in cmake/LayerExceptions.txt, one
# `src/<folder>/<file>: <folder>/<header>` a line; a listed include that is gone fails too, so
# the list only shrinks. Without the file, no exception is made.
set(folder_order platform state ads presentation board defence economy shop tutorial scene app)

# A benchmark of the engine that must reach into a library itself is named here, with why, and
# links the library itself in CMakeLists.txt.
set(allowed
  bench/draw_bench.cpp # swaps in SDL's memory functions to count what SDL allocates per frame
)
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake needs -DROOT=<source dir>")
endif()
if(NOT CHECK)
  set(CHECK libraries folders)
endif()

if("libraries" IN_LIST CHECK)
  file(GLOB_RECURSE files RELATIVE "${ROOT}"
    "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp"
    "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp")
  set(library_include "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|box2d/[^>\"]*|sqlite3[^>\"]*|curl/[^>\"]*)[>\"]")
  set(offenders "")
  foreach(f IN LISTS files)
    if(f MATCHES "^src/platform/.*\\.cpp$" OR f MATCHES "^tests/platform/" OR f IN_LIST allowed)
      continue()
    endif()
    file(STRINGS "${ROOT}/${f}" hits REGEX "${library_include}")
    foreach(line IN LISTS hits)
      string(STRIP "${line}" line)
      list(APPEND offenders "${f}: ${line}")
    endforeach()
  endforeach()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "library headers outside the platform's sources:\n  ${text}")
  endif()
  list(LENGTH files count)
  message(STATUS "${count} files, no SDL, Box2D, SQLite or curl header outside src/platform/*.cpp")
endif()

if("folders" IN_LIST CHECK)
  # The tolerated upward includes. A line is `file: header`; the form a listing of upward includes prints,
  # `file: 12:#include "header"`, reads the same, and `#` starts a comment.
  set(exceptions "")
  set(exceptions_file "${EXCEPTIONS}")
  if(NOT exceptions_file)
    set(exceptions_file "${ROOT}/cmake/LayerExceptions.txt")
  endif()
  if(EXISTS "${exceptions_file}")
    file(STRINGS "${exceptions_file}" lines)
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#.*$" "" line "${line}")
      string(STRIP "${line}" line)
      if(line STREQUAL "")
        continue()
      endif()
      if(NOT line MATCHES "^([^: \t]+):[ \t]*([0-9]+:)?[ \t]*(#[ \t]*include[ \t]*)?\"?([^\" \t]+)\"?$")
        message(FATAL_ERROR "${exceptions_file}: cannot read `${line}`; "
                            "write `src/<folder>/<file>: <folder>/<header>`")
      endif()
      list(APPEND exceptions "${CMAKE_MATCH_1}: ${CMAKE_MATCH_4}")
    endforeach()
  endif()

  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
  list(SORT files)
  set(offenders "")
  set(unknown "")
  set(used "")
  foreach(f IN LISTS files)
    if(NOT f MATCHES "^src/([^/]+)/")
      list(APPEND unknown "${f} (outside every folder)")
      continue()
    endif()
    set(from "${CMAKE_MATCH_1}")
    list(FIND folder_order "${from}" from_rank)
    if(from_rank EQUAL -1)
      list(APPEND unknown "${f} (folder ${from}/)")
      continue()
    endif()
    file(STRINGS "${ROOT}/${f}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([a-z_]+)/")
    foreach(line IN LISTS hits)
      if(NOT line MATCHES "include[ \t]*[\"<](([a-z_]+)/[^\">]*)[\">]")
        continue()
      endif()
      set(header "${CMAKE_MATCH_1}")
      list(FIND folder_order "${CMAKE_MATCH_2}" to_rank)
      if(to_rank GREATER from_rank)
        if("${f}: ${header}" IN_LIST exceptions)
          list(APPEND used "${f}: ${header}")
        else()
          list(APPEND offenders "${f}: ${header}")
        endif()
      endif()
    endforeach()
  endforeach()
  set(stale ${exceptions})
  if(used)
    list(REMOVE_ITEM stale ${used})
  endif()

  list(JOIN folder_order " < " order_text)
  set(text "")
  if(unknown)
    list(JOIN unknown "\n  " lines)
    string(APPEND text "files in no folder of the order (${order_text}); place the folder "
                       "in cmake/CheckLayers.cmake and docs/architecture.md:\n  ${lines}\n")
  endif()
  if(offenders)
    list(JOIN offenders "\n  " lines)
    string(APPEND text "includes of a folder above the including file's folder (bottom to top: "
                       "${order_text}):\n  ${lines}\n")
  endif()
  if(stale)
    list(JOIN stale "\n  " lines)
    string(APPEND text "${exceptions_file} lists includes that are gone; take them off "
                       "the list:\n  ${lines}\n")
  endif()
  if(text)
    message(FATAL_ERROR "${text}")
  endif()
  list(LENGTH files count)
  list(LENGTH used waiting)
  message(STATUS "${count} game files include only their own folder and those below it "
                 "(${waiting} listed upward includes still waiting)")
endif()
