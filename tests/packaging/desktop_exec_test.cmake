# cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -P desktop_exec_test.cmake
#
# The launcher's path as the desktop entry's Exec key holds it, for prefixes
# with characters a desktop entry must quote or escape; each entry is also
# checked by desktop-file-validate when it is installed.
include(${SOURCE}/packaging/desktop_exec.cmake)
find_program(VALIDATE desktop-file-validate)

# Each case: the path, then the Exec value expected, as the file holds it.
set(cases
  "/usr/games/tobble-desktop" "/usr/games/tobble-desktop"
  "/home/a b/.local/bin/t" "\"/home/a b/.local/bin/t\""
  "/opt/100%/t" "\"/opt/100%%/t\""
  "/o/\$HOME/t" "\"/o/\\\\\$HOME/t\""
  "/o/say \"hi\"/t" "\"/o/say \\\\\"hi\\\\\"/t\""
  "/o/back\\slash/t" "\"/o/back\\\\\\\\slash/t\""
  "/o/`cmd`/t" "\"/o/\\\\`cmd\\\\`/t\"")
set(failures 0)
list(LENGTH cases count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} path)
  list(GET cases ${j} expected)
  tobble_desktop_exec(got "${path}")
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${path}: Exec=${got}, expected Exec=${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
  if(VALIDATE)
    file(WRITE ${WORK}/case.desktop "[Desktop Entry]\nType=Application\nName=Tobble\nExec=${got}\n")
    execute_process(COMMAND ${VALIDATE} ${WORK}/case.desktop
      RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0 OR out)
      message(SEND_ERROR "${path}: desktop-file-validate: ${out}")
    endif()
  endif()
endforeach()
