# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
#
# The -posix compilers carry winpthreads, which std::thread and std::mutex
# need. Programs that must run during the build (the resource generators)
# are built for the host instead; see cmake/host_tools.cmake.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOBBLE_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TOBBLE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOBBLE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOBBLE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOBBLE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and probes run through Wine when they run on this machine.
find_program(TOBBLE_WINE NAMES wine)
if(TOBBLE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TOBBLE_WINE})
endif()
