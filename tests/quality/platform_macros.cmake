# Platform differences live in files named after the system they talk to
# (name_posix.cpp, name_windows.cpp, name_web.cpp, ...), which the build
# picks; no other file asks the compiler which platform it is on. This check
# finds #if, #ifdef, #ifndef and #elif lines that name a platform's macro in
# any other file of the production and test sources.
#   cmake -DSOURCE=<source tree> -P platform_macros.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE)
  message(FATAL_ERROR "usage: cmake -DSOURCE=<tree> -P platform_macros.cmake")
endif()

# The suffixes that say a file's platform, and the macros that name one.
set(platform_suffix "_(posix|linux|windows|web|x11|xdg|desktop)$")
set(macros "_WIN32|_WIN64|WIN32|__WIN32__|__MINGW32__|__MINGW64__|__CYGWIN__|_MSC_VER"
  "|__linux__|__linux|linux|__gnu_linux__|__unix__|__unix|unix|__APPLE__|__MACH__"
  "|__FreeBSD__|__NetBSD__|__OpenBSD__|__DragonFly__|__ANDROID__|__EMSCRIPTEN__|EMSCRIPTEN"
  "|__wasm__|__wasm32__|_POSIX_VERSION")
string(JOIN "" macros ${macros})
# Files allowed to ask anyway, each for a stated reason: none today.
set(allowed "")
set(directive "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|elifdef|elifndef)[ \t(!]")

set(files "")
foreach(folder app bench fuzz game graphics input music online platform replay resources sound testing tests
    tools web)
  file(GLOB_RECURSE found RELATIVE ${SOURCE}
    ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.c)
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/node_modules/")  # the browser tests' installed tools
list(LENGTH files checked)
if(checked LESS 100)
  message(FATAL_ERROR "only ${checked} source files found under ${SOURCE}")
endif()

set(offenders "")
foreach(file ${files})
  get_filename_component(stem ${file} NAME_WE)
  # A test of a per-platform file says the platform before _test.
  string(REGEX REPLACE "_test$" "" stem ${stem})
  if(stem MATCHES "${platform_suffix}" OR file IN_LIST allowed)
    continue()
  endif()
  file(STRINGS ${SOURCE}/${file} lines REGEX "${directive}")
  foreach(line ${lines})
    if(line MATCHES "(^|[^A-Za-z0-9_])(${macros})([^A-Za-z0-9_]|$)")
      list(APPEND offenders "${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "a platform's macro outside a file named after its platform:\n  ${listed}")
endif()
