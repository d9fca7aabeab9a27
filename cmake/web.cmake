# The browser build (Emscripten). SDL comes from the prefix that
# scripts/build-sdl-web fills; the built-in resources come from a host build,
# whose generators cannot run here: TOBBLE_HOST_BUILD names that build folder,
# and the embedded table it wrote is compiled as it is. scripts/build-web sets
# both and assembles the page.
set(TOBBLE_SDL_WEB "" CACHE PATH "SDL built for the browser (scripts/build-sdl-web)")
set(TOBBLE_HOST_BUILD "" CACHE PATH "A host build folder whose resources are embedded")
if(NOT TOBBLE_SDL_WEB OR NOT EXISTS "${TOBBLE_SDL_WEB}/lib/libSDL2.a")
  message(FATAL_ERROR "TOBBLE_SDL_WEB must name the prefix scripts/build-sdl-web printed")
endif()
if(NOT TOBBLE_HOST_BUILD)
  message(FATAL_ERROR "TOBBLE_HOST_BUILD must name a host build folder")
endif()

# The same target names as the desktop's, so every library links alike.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TOBBLE_SDL_WEB}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${TOBBLE_SDL_WEB}/lib/libSDL2.a")
add_library(Threads::Threads INTERFACE IMPORTED)  # the page has one thread

set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(TOBBLE_BENCH OFF CACHE BOOL "" FORCE)
