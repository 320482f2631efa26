# The browser build, configured with emcmake: the game, the DirectX layer, the
# shell and the platform above its contract compiled to WebAssembly on the
# browser backend (platform/web), into the site with the page in web/; and the
# unit tests of the plain C++ rooms run under node.
#
# The toolchain's own rules, learnt on Debian's emscripten 3.1.6:
#   - its JavaScript optimiser needs Debian's node modules (acorn) at -O1 and
#     above: every link runs with NODE_PATH=/usr/share/nodejs;
#   - node 20 runs its output only with --no-experimental-fetch;
#   - its libc++ is version 13: code shared with the desktop keeps to that
#     subset (no std::format, std::ranges, std::bit_cast, <source_location>);
#   - no ports (SDL2, SDL2_image, zlib): they download at build time;
#   - C++ exceptions are thrown but never caught unless every object and the
#     link say -fexceptions (the program's error type depends on catching).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "STICKGAME_WEB needs the Emscripten toolchain: configure with emcmake cmake")
endif()

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Bulk memory: a copy of the world or of the vertices (a few kilobytes, every
# pass) is one memory.copy, where the toolchain's memcpy hands each copy of
# 512 bytes or more to JavaScript.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")

find_program(STICKGAME_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${STICKGAME_NODE};--no-experimental-fetch")

# WebAssembly SIMD: the rasterizer's SSE2 paths, as on the desktop, and
# whatever the compiler vectorises; a walking frame's triangles take half the
# time they take without. Every browser the page runs in has it (Chrome and
# Edge 91, Firefox 89, Safari 16.4); page.js tells an older one in words.
add_compile_options(-msimd128 -msse2)

# Programs run under node see the host's files (tests read their fixtures).
set(STICKGAME_WEB_NODE_LINK -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

include_directories(${PROJECT_SOURCE_DIR})
enable_testing()

add_subdirectory(game)
add_subdirectory(platform/system)
add_subdirectory(platform/raster)
add_subdirectory(platform/image)
add_subdirectory(platform/pace)
add_subdirectory(platform/events)
add_subdirectory(platform/dinput8)
add_subdirectory(platform/d3d8)
add_subdirectory(platform/directx8)
add_subdirectory(platform/posix)
add_subdirectory(platform/null)
add_subdirectory(platform/web)
add_subdirectory(directx)
add_subdirectory(web)
add_subdirectory(app)

if(STICKGAME_TESTS)
  # GoogleTest from Debian's sources, built with emcc: no threads in the tests.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
  add_subdirectory(tests/game)
  add_subdirectory(tests/platform/raster)
  add_subdirectory(tests/platform/image)
  foreach(suite game_tests raster_tests bmp_decode_tests)
    target_link_options(${suite} PRIVATE ${STICKGAME_WEB_NODE_LINK})
  endforeach()
  add_subdirectory(tests/web)
  add_subdirectory(tests/replays)
endif()
