# Only the seam files (and their per-platform files, name_<platform>.cpp)
# may include SDL: the build links SDL privately into
# their libraries, and this check catches what the include path cannot
# (<SDL2/SDL.h> is found without it).
#   cmake -DSOURCE=<source tree> -P sdl_seams.cmake
set(allowed
  "^graphics/sdl_surfaces\\."
  "^graphics/sdl_surface_record\\.h$"
  "^graphics/sdl_presenter(_[a-z]+)?\\."
  "^sound/audio_device\\."
  "^app/window/sdl_[a-z_]+\\."
  "^app/window/window_wait(_[a-z0-9]+)?\\."
  "^app/window/full_screen_size(_[a-z]+)?\\."
  "^app/message_box(_[a-z]+)?\\."
  "^app/instance_guard(_[a-z]+)?\\."
  "^input/joystick\\."
  "^input/key_names\\."
  "^platform/")
file(GLOB_RECURSE sources RELATIVE ${SOURCE}
  ${SOURCE}/app/*.cpp ${SOURCE}/app/*.h
  ${SOURCE}/input/*.cpp ${SOURCE}/input/*.h
  ${SOURCE}/game/*.cpp ${SOURCE}/game/*.h
  ${SOURCE}/replay/*.cpp ${SOURCE}/replay/*.h
  ${SOURCE}/graphics/*.cpp ${SOURCE}/graphics/*.h
  ${SOURCE}/sound/*.cpp ${SOURCE}/sound/*.h
  ${SOURCE}/music/*.cpp ${SOURCE}/music/*.h
  ${SOURCE}/platform/*.cpp ${SOURCE}/platform/*.h
  ${SOURCE}/resources/*.cpp ${SOURCE}/resources/*.h
  ${SOURCE}/tools/*.cpp ${SOURCE}/tools/*.h)
set(offenders "")
foreach(file ${sources})
  file(STRINGS ${SOURCE}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/)?SDL")
  if(includes)
    set(seam FALSE)
    foreach(pattern ${allowed})
      if(file MATCHES "${pattern}")
        set(seam TRUE)
      endif()
    endforeach()
    if(NOT seam)
      list(APPEND offenders ${file})
    endif()
  endif()
endforeach()
list(LENGTH sources checked)
if(checked LESS 50)
  message(FATAL_ERROR "only ${checked} source files found under ${SOURCE}")
endif()
if(offenders)
  message(FATAL_ERROR "SDL included outside the seam files: ${offenders}")
endif()
