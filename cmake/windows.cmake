# The Windows build, cross-compiled with mingw-w64 (cmake/mingw-w64.cmake):
# the game, the DirectX layer, the shell and the platform above its contract
# on the Win32 backend (platform/win32), into stickgame.exe, statically
# linked so that it imports only system DLLs; a zip and an NSIS installer
# (packaging/windows); and the unit tests that run on every backend, with the
# conformance suite on the Win32 window, run under Wine through ctest.
#
# The toolchain's own rules, learnt on Debian's mingw-w64 GCC 12 and Wine 8:
#   - no std::format (the program uses none);
#   - std::this_thread::sleep_for below a millisecond returns at once: the
#     backend waits on waitable timers, never on the standard library;
#   - Wine's binary is /usr/lib/wine/wine64, and it keeps its state in
#     WINEPREFIX (scripts/wine-session.sh sets both, and starts its server once).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  message(FATAL_ERROR "The Windows build needs the mingw-w64 toolchain: use the windows preset")
endif()

# The Win32 API at Windows 7's level, the oldest the game plays on (the
# headers then declare no newer call; the DPI calls of Windows 10 are looked
# up at run time, platform/win32/dpi.h), wide everywhere, no min/max macros.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601
  WINVER=0x0601)
# The program's header says so: Windows 7 (6.1) and later. No link time in
# it: two links of the same objects are the same bytes.
add_link_options(-Wl,--major-os-version,6,--minor-os-version,1
  -Wl,--major-subsystem-version,6,--minor-subsystem-version,1 -Wl,--no-insert-timestamp)
# GCC 12 warns of overlapping copies inside libstdc++'s own std::string
# code at -O2 (GCC bug 105329, a false warning).
add_compile_options(-Wno-restrict)
# Statically linked: the C and C++ runtimes and winpthreads go into the .exe.
add_link_options(-static -static-libgcc -static-libstdc++)

find_program(STICKGAME_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(STICKGAME_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${STICKGAME_WINE})
endif()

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
add_subdirectory(platform/letterbox)
add_subdirectory(platform/null)
add_subdirectory(platform/win32)
add_subdirectory(directx)
add_subdirectory(app)
add_subdirectory(packaging/windows)

if(STICKGAME_TESTS)
  # GoogleTest from Debian's sources, built with the same compiler.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
  # The tests are listed under Wine when ctest runs, not at build time.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  add_subdirectory(tests/game)
  add_subdirectory(tests/app/replay)
  add_subdirectory(tests/platform/raster)
  add_subdirectory(tests/platform/image)
  add_subdirectory(tests/platform/pace)
  add_subdirectory(tests/platform/letterbox)
  add_subdirectory(tests/platform/win32)
  # The null backend's frame for given passes and keys, which the game's
  # window under Wine must show byte for byte (tests/windows/game_test.py).
  add_executable(frame_dump tests/web/frame_dump.cpp)
  target_link_libraries(frame_dump PRIVATE app platform_null)
  # The game on the Win32 backend counting its passes (bench/windows).
  add_executable(pass_rate WIN32 bench/windows/pass_rate.cpp)
  target_link_libraries(pass_rate PRIVATE app platform_win32)
  stickgame_strict_warnings(frame_dump pass_rate)
  # The program's header, import table and resources, read without Wine.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME windows.exe COMMAND ${Python3_EXECUTABLE}
    ${PROJECT_SOURCE_DIR}/tests/windows/exe_test.py $<TARGET_FILE:stickgame>)
  # The zip and the installer are the same bytes when the game is built again
  # from a copy of the source in another folder (run alone: it keeps the
  # machine's cores busy while it builds).
  add_test(NAME windows.reproducible
    COMMAND ${PROJECT_SOURCE_DIR}/tests/package/reproducible.sh windows ${PROJECT_BINARY_DIR})
  set_tests_properties(windows.reproducible PROPERTIES TIMEOUT 900 RUN_SERIAL TRUE)
endif()
