# The Windows build (cross-built with cmake/mingw-w64.cmake): SDL linked
# statically from the build scripts/build-sdl-windows keeps in the cache,
# every program linked with -static so that it needs no DLL beside it, and
# GoogleTest built from Debian's sources with the same compiler.
# Built here when no build is named or the one named has gone from the cache.
if(NOT TOBBLE_SDL_WINDOWS OR NOT EXISTS ${TOBBLE_SDL_WINDOWS}/.built)
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-sdl-windows
    OUTPUT_VARIABLE sdl_prefix OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE sdl_result)
  if(NOT sdl_result EQUAL 0)
    message(FATAL_ERROR "scripts/build-sdl-windows failed")
  endif()
  set(TOBBLE_SDL_WINDOWS ${sdl_prefix} CACHE PATH "SDL 2 built for Windows (scripts/build-sdl-windows)"
    FORCE)
endif()
find_package(SDL2 2.26 CONFIG REQUIRED
  PATHS ${TOBBLE_SDL_WINDOWS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
target_link_libraries(tobble_sdl INTERFACE SDL2::SDL2-static)

enable_language(RC)
add_link_options(-static)
# -O2 as the Linux build: GCC 12 warns falsely about the standard library's
# string copies at -O3.
foreach(lang C CXX)
  string(REPLACE "-O3" "-O2" CMAKE_${lang}_FLAGS_RELEASE "${CMAKE_${lang}_FLAGS_RELEASE}")
endforeach()
# Unicode by default: every call to the system takes wide-character text.
# Every program has its own main; SDL must not rename it.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX SDL_MAIN_HANDLED)

if(BUILD_TESTING)
  set(TOBBLE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TOBBLE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
endif()
