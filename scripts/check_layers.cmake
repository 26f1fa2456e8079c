# Fails when a source or header under src/ includes a folder of a higher layer (the order is
# the one at the top of CMakeLists.txt), or a feature folder includes another one without its
# pair in the allowed list (harudan_feature_pairs in CMakeLists.txt, passed comma-separated).
# Run: cmake -DSRC=<repo>/src -DFEATURE_PAIRS=battle>economy,... -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)  # IN_LIST below
if(NOT SRC)
  message(FATAL_ERROR "pass -DSRC=<repo>/src")
endif()
if(NOT DEFINED FEATURE_PAIRS)
  message(FATAL_ERROR "pass -DFEATURE_PAIRS=<includer>><included>,... (the list in CMakeLists.txt)")
endif()
string(REPLACE "," ";" pairs "${FEATURE_PAIRS}")
set(features battle growth economy online mainscreen)

# Folder -> layer rank; the features share one rank (they may call each other).
set(rank_platform 0)
set(rank_engine 1)
set(rank_data 2)
set(rank_ui 3)
set(rank_battle 4)
set(rank_growth 4)
set(rank_economy 4)
set(rank_online 4)
set(rank_mainscreen 4)
set(rank_scenes 5)
set(rank_app 6)

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp ${SRC}/*.def)
set(bad "")
foreach(f ${files})
  string(REGEX MATCH "^[^/]+" dir "${f}")
  if(dir STREQUAL "tools")
    set(own 0)  # the admin tool sees only the platform layer
  elseif(DEFINED rank_${dir})
    set(own ${rank_${dir}})
  else()
    continue()
  endif()
  set(in_sdl FALSE)
  if(f MATCHES "^engine/sdl/")
    set(in_sdl TRUE)
  endif()
  file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    string(REGEX MATCH "^[^/]+" target "${inc}")
    if(NOT inc MATCHES "/" OR NOT DEFINED rank_${target})
      continue()  # a file beside this one, or not a layer folder
    endif()
    if(inc MATCHES "^engine/sdl/" AND NOT in_sdl AND NOT dir STREQUAL "app")
      list(APPEND bad "${f}: ${inc} (the desktop backends are for the program only)")
    elseif(${rank_${target}} GREATER ${own})
      list(APPEND bad "${f}: ${inc}")
    elseif(dir IN_LIST features AND target IN_LIST features AND NOT dir STREQUAL target
           AND NOT "${dir}>${target}" IN_LIST pairs)
      list(APPEND bad "${f}: ${inc} (no flow listed for ${dir} -> ${target}; add the pair with its reason)")
    endif()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "Includes across layers or features not allowed (a layer includes only the "
                      "layers below it; a feature another one only in a listed pair):\n  ${text}")
endif()
message(STATUS "Layers: no upward include, no unlisted feature pair")
