# Run by ctest as `cmake -DROOT=<source dir> -DOUT=<scratch dir> -P TestCheckLayers.cmake`.
# Plays CheckLayers.cmake over small made-up trees: what the build must refuse, what it must let
# through.
cmake_minimum_required(VERSION 3.22)
if(NOT ROOT OR NOT OUT)
  message(FATAL_ERROR "TestCheckLayers.cmake needs -DROOT=<source dir> -DOUT=<scratch dir>")
endif()

# Each case: a name, the check to run, the files of its tree ("path=line" entries, `|` between
# lines of one file), and what must come out: "pass", or "fail:" and a piece of the message.
set(cases
  "own and lower folders|folders|src/state/Coins.h=#include \"platform/Log.h\"&src/board/Tile.cpp=#include \"board/Tile.h\"|#include \"state/Coins.h\"|#include <vector>&src/app/main.cpp=#include \"scene/GameData.h\"|#include \"ads/Ads.h\"|pass"
  "an upward include|folders|src/state/GamePause.cpp=#include \"state/GamePause.h\"|#include \"board/UnitCatalog.h\"|fail:src/state/GamePause.cpp: board/UnitCatalog.h"
  "an upward include in a header|folders|src/defence/ZombieSpawner.h=#include \"tutorial/Tutorial.h\"|fail:src/defence/ZombieSpawner.h: tutorial/Tutorial.h"
  "the new ads folder under the economy|folders|src/ads/Ads.cpp=#include \"economy/EarningRate.h\"|fail:src/ads/Ads.cpp: economy/EarningRate.h"
  "the engine including the game|folders|src/platform/Log.cpp=#include \"state/Coins.h\"|fail:src/platform/Log.cpp: state/Coins.h"
  "a folder the order does not name|folders|src/extras/Thing.cpp=#include \"platform/Log.h\"|fail:src/extras/Thing.cpp (folder extras/)"
  "SDL outside the engine|libraries|src/board/Tile.cpp=#include <SDL.h>|fail:src/board/Tile.cpp: #include <SDL.h>"
  "SDL in the engine's sources|libraries|src/platform/Platform.cpp=#include <SDL.h>|pass"
)

set(failures "")
set(n 0)
foreach(case IN LISTS cases)
  # The parts: name, check, then the files' text (which may hold `|`), then the expectation.
  string(FIND "${case}" "|" a)
  string(SUBSTRING "${case}" 0 ${a} name)
  math(EXPR a "${a} + 1")
  string(SUBSTRING "${case}" ${a} -1 rest)
  string(FIND "${rest}" "|" b)
  string(SUBSTRING "${rest}" 0 ${b} check)
  math(EXPR b "${b} + 1")
  string(SUBSTRING "${rest}" ${b} -1 rest)
  string(FIND "${rest}" "|" c REVERSE)
  string(SUBSTRING "${rest}" 0 ${c} tree)
  math(EXPR c "${c} + 1")
  string(SUBSTRING "${rest}" ${c} -1 expect)

  math(EXPR n "${n} + 1")
  set(dir "${OUT}/case${n}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}/src")
  string(REPLACE "&" ";" files "${tree}")
  foreach(entry IN LISTS files)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} path)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${entry}" ${eq} -1 text)
    string(REPLACE "|" "\n" text "${text}")
    file(APPEND "${dir}/${path}" "${text}\n")
  endforeach()

  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -DCHECK=${check} -P ${ROOT}/cmake/CheckLayers.cmake
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake folds long messages over lines; compare with the folding undone.
  string(REGEX REPLACE "[ \t\n]+" " " said "${out}${err}")
  if(expect STREQUAL "pass")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: refused, but should pass: ${said}")
    endif()
  else()
    string(REGEX REPLACE "^fail:" "" piece "${expect}")
    string(FIND "${said}" "${piece}" at)
    if(rc EQUAL 0)
      list(APPEND failures "${name}: passed, but should fail naming `${piece}`")
    elseif(at EQUAL -1)
      list(APPEND failures "${name}: failed without naming `${piece}`: ${said}")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the layer check misjudged:\n  ${text}")
endif()
message(STATUS "the layer check judged all ${n} made-up trees right")
