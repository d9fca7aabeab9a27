# Draws every picture again into a fresh folder and compares the bytes with
# what the build embedded: the generator must give the same files each run.
#   cmake -DGENERATOR=... -DBUILT=... -DOUT=... -P pictures_repeat.cmake
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${GENERATOR}" "${OUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the picture generator failed: ${result}")
endif()
file(GLOB built "${BUILT}/*.bmp")
list(LENGTH built count)
if(count LESS 15)
  message(FATAL_ERROR "only ${count} pictures in ${BUILT}")
endif()
foreach(file ${built})
  get_filename_component(name "${file}" NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${file}" "${OUT}/${name}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name} came out different on a second run")
  endif()
endforeach()
