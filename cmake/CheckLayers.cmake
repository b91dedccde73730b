# Run as `cmake -DROOT=<source dir> [-DCHECK=libraries|folders] -P CheckLayers.cmake`: by the
# build before any game file compiles (both checks), and by ctest (one check per test).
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
# There are no exceptions: a call that must go up is an event the higher folder subscribes to.
set(folder_order platform state ads presentation board defence economy shop tutorial scene app)

# A benchmark of the engine that must reach into a library itself is named here, with why, and
# links the library itself in CMakeLists.txt.
set(allowed
  bench/draw_bench.cpp # swaps in SDL's memory functions to count what SDL allocates per frame
  bench/baseline/DrawCapture.cpp # notes down the Renderer's SDL calls of a frame and replays them
  bench/baseline/probe.cpp # steps the game's own Box2D world bare, the limit of a fight frame
  bench/baseline/bare_window.cpp # the window baselines: a plain SDL window, with the pages or not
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
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp")
  list(SORT files)
  set(offenders "")
  set(unknown "")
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
        list(APPEND offenders "${f}: ${header}")
      endif()
    endforeach()
  endforeach()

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
  if(text)
    message(FATAL_ERROR "${text}")
  endif()
  list(LENGTH files count)
  message(STATUS "${count} game files include only their own folder and those below it")
endif()
