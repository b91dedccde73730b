# Run by ctest as `cmake -DBUILD=<build dir> -DOUT=<scratch dir> -P CheckInstall.cmake`.
# Installs the built game into OUT (a DESTDIR, prefix /usr), checks the layout a player's
# system gets, then moves the tree (so no path of the build can be what it finds) and plays
# five seconds headless from it, checking in its log that it read the installed files.
cmake_minimum_required(VERSION 3.22)
if(NOT BUILD OR NOT OUT)
  message(FATAL_ERROR "CheckInstall.cmake needs -DBUILD=<build dir> -DOUT=<scratch dir>")
endif()
file(REMOVE_RECURSE "${OUT}")
set(ENV{DESTDIR} "${OUT}/stage")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
set(root "${OUT}/stage/usr")
foreach(f
    bin/mergefront
    share/mergefront/atlas/atlas.json share/mergefront/atlas/atlas_0.webp share/mergefront/atlas/rig.json
    share/mergefront/audio/playlist.json
    share/mergefront/data/units.json share/mergefront/data/store.json share/mergefront/data/art/houses.json
    share/applications/mergefront.desktop share/icons/hicolor/256x256/apps/mergefront.png)
  if(NOT EXISTS "${root}/${f}")
    message(FATAL_ERROR "the install tree lacks ${f}")
  endif()
endforeach()
# What stays behind: uncompressed clips, the art's sources, a font of our own.
file(GLOB_RECURSE stray RELATIVE "${root}" "${root}/*.wav" "${root}/*.svg" "${root}/*.otf" "${root}/*.ttf" "${root}/*.part" "${root}/share/mergefront/*.png")
if(stray)
  message(FATAL_ERROR "the install tree holds files a player does not need: ${stray}")
endif()
file(GLOB clips "${root}/share/mergefront/audio/*.ogg")
if(NOT clips)
  message(FATAL_ERROR "the install tree has no Ogg clips")
endif()
execute_process(COMMAND file -b "${root}/bin/mergefront" OUTPUT_VARIABLE kind RESULT_VARIABLE frc)
if(frc EQUAL 0 AND NOT kind MATCHES "stripped" OR kind MATCHES "not stripped")
  message(FATAL_ERROR "the installed binary is not stripped: ${kind}")
endif()

file(RENAME "${OUT}/stage/usr" "${OUT}/moved")
file(REAL_PATH "${OUT}/moved" root)
execute_process(
  COMMAND "${root}/bin/mergefront" --headless --scene game --seconds 5 --offline --save-dir "${OUT}/save"
          --dump-state "${OUT}/state.json"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game did not play (exit ${rc}): ${out}${err}")
endif()
file(READ "${OUT}/save/mergefront.log" log)
string(FIND "${log}" "assets in ${root}/share/mergefront, data in ${root}/share/mergefront/data" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its installed files; its log:\n${log}")
endif()
file(READ "${OUT}/state.json" state)
string(JSON scene GET "${state}" scene)
if(NOT scene STREQUAL "game")
  message(FATAL_ERROR "the installed game ended in scene '${scene}', not the game")
endif()
