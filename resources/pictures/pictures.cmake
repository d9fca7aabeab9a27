# Generators of the built-in pictures (bitmaps and the icon).
#
# tobble-pictures draws every picture by code (shapes, outlines, ordered
# dithering) and from the readable pixel grids in its sources; the build runs
# it on the host and embeds what it writes.
# Cached so that the tests can find the drawn files.
set(TOBBLE_PICTURES_DIR ${CMAKE_CURRENT_BINARY_DIR}/pictures CACHE INTERNAL "Where the built-in pictures are drawn")
set(TOBBLE_PICTURE_NAMES
  BMP_CHARACTOR BMP_ESCAPE BMP_TITLE BMP_ROGO BMP_BACK1 BMP_BACK2 BMP_BACK3 BMP_CHAINE
  BMP_TOBBLE BMP_AME BMP_DART BMP_TEXT BMP_BLOOD1 BMP_BLOOD2 BMP_REPLAY)

tobble_add_host_tool(tobble-pictures SOURCES
  pictures/make_pictures.cpp
  pictures/canvas.cpp
  pictures/paint.cpp
  pictures/font8.cpp
  pictures/glyphs.cpp
  pictures/lettering.cpp
  pictures/font_pictures.cpp
  pictures/text_sheet.cpp
  pictures/title_pictures.cpp
  pictures/backgrounds.cpp
  pictures/creature.cpp
  pictures/seal.cpp
  pictures/guest.cpp
  pictures/props.cpp
  pictures/replay_mark.cpp
  pictures/icon.cpp)

set(picture_files "")
foreach(name ${TOBBLE_PICTURE_NAMES})
  list(APPEND picture_files ${TOBBLE_PICTURES_DIR}/${name}.bmp)
  list(APPEND BUILTIN_ENTRIES BITMAP ${name} ${TOBBLE_PICTURES_DIR}/${name}.bmp)
endforeach()
list(APPEND picture_files ${TOBBLE_PICTURES_DIR}/icon.bmp ${TOBBLE_PICTURES_DIR}/icon16.bmp
  ${TOBBLE_PICTURES_DIR}/icon24.bmp ${TOBBLE_PICTURES_DIR}/icon48.bmp)
list(APPEND BUILTIN_ENTRIES ICON 0 ${TOBBLE_PICTURES_DIR}/icon.bmp)

add_custom_command(
  OUTPUT ${picture_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TOBBLE_PICTURES_DIR}
  COMMAND tobble-pictures ${TOBBLE_PICTURES_DIR}
  DEPENDS tobble-pictures
  COMMENT "Drawing the built-in pictures"
  VERBATIM)

# The Windows program icon, an ICO made by tobble-icon-file: 16, 24 and 48
# pixels drawn at their size, 32, 64 and 256 the drawn icon.bmp at 1, 2 and 8
# times, as the desktop's icons are; app/ puts it into the executable's resources.
add_library(tobble_icon_file STATIC pictures/icon_file.cpp)
tobble_add_host_tool(tobble-icon-file SOURCES pictures/make_icon_file.cpp LIBS tobble_icon_file)
if(TOBBLE_PLATFORM STREQUAL "windows")
  set(TOBBLE_ICON_FILE ${TOBBLE_PICTURES_DIR}/icon.ico CACHE INTERNAL "The program icon as an ICO")
  add_custom_command(
    OUTPUT ${TOBBLE_ICON_FILE}
    COMMAND tobble-icon-file ${TOBBLE_ICON_FILE}
      ${TOBBLE_PICTURES_DIR}/icon16.bmp 1 ${TOBBLE_PICTURES_DIR}/icon24.bmp 1
      ${TOBBLE_PICTURES_DIR}/icon.bmp 1 ${TOBBLE_PICTURES_DIR}/icon48.bmp 1
      ${TOBBLE_PICTURES_DIR}/icon.bmp 2 ${TOBBLE_PICTURES_DIR}/icon.bmp 8
    DEPENDS tobble-icon-file ${TOBBLE_PICTURES_DIR}/icon.bmp ${TOBBLE_PICTURES_DIR}/icon16.bmp
      ${TOBBLE_PICTURES_DIR}/icon24.bmp ${TOBBLE_PICTURES_DIR}/icon48.bmp
    COMMENT "Making the program icon"
    VERBATIM)
  add_custom_target(tobble_icon_ico DEPENDS ${TOBBLE_ICON_FILE})
endif()
