# Run by ctest as `cmake -DROOT=<source dir> -P CheckLayers.cmake`.
# The engine wraps SDL2, Box2D, SQLite and curl once, in the .cpp files of src/platform. This fails
# when any other file of the game, the benchmarks or the tests outside tests/platform includes one
# of their headers, or when a header of the platform does: such a header would hand the library to
# every file that includes it. (The link is PRIVATE too, so SDL's include folder is not even on
# the game's include path; this catches the headers that sit in /usr/include itself.)
#
# A benchmark of the engine that must reach into a library itself is named here, with why, and
# links the library itself in CMakeLists.txt.
set(allowed
  bench/draw_bench.cpp # swaps in SDL's memory functions to count what SDL allocates per frame
)
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayers.cmake needs -DROOT=<source dir>")
endif()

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
