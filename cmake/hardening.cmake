# The hardening flags a Debian package is expected to be built with (those of
# dpkg-buildflags, with bindnow), for every target of the desktop build:
#   -fstack-protector-strong  a canary checked on return in every function
#                             with a local array or a local whose address is
#                             taken
#   _FORTIFY_SOURCE=2         glibc's checked calls, set in fortify.h so that
#                             a level the toolchain sets is kept and builds
#                             without optimisation get none
#   -z relro, -z now          every relocation resolved at start, then the
#                             tables made read-only (lintian's
#                             hardening-no-bindnow without -z now)
#   PIE                       executables loaded at a random address; Debian's
#                             compilers make them by default, here it is asked
#                             for whatever the compiler
# Under the sanitizers and the fuzzer there is no _FORTIFY_SOURCE: glibc's
# checked calls bypass ASan's interceptors, and an overflow that ASan would
# report with its stack and the variable hit ends in glibc's bare "buffer
# overflow detected" instead.
option(STICKGAME_HARDENING "Build with the hardening flags Debian packages use" ON)
if(NOT STICKGAME_HARDENING)
  return()
endif()

add_compile_options(-fstack-protector-strong)
if(NOT STICKGAME_SANITIZE AND NOT STICKGAME_FUZZ)
  add_compile_options(-include ${CMAKE_CURRENT_LIST_DIR}/fortify.h)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# PIE: CMake's flags for it, once check_pie_supported has found that the
# linker takes them. Every object is compiled as PIE, the static libraries'
# too: they end up only in executables. (CMAKE_POSITION_INDEPENDENT_CODE
# would compile them -fPIC, as for a shared library, and GCC then stops
# inlining their functions into one another: the rasterizer's code changes.)
include(CheckPIESupported)
check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "the linker cannot make position-independent executables (configure with "
                      "-DSTICKGAME_HARDENING=OFF to build without the hardening flags): ${pie_output}")
endif()
add_compile_options(${CMAKE_CXX_COMPILE_OPTIONS_PIE})
add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CXX_LINK_OPTIONS_PIE}>")
