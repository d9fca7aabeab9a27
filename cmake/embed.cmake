# Embedding built-in resources into the executable.
#
#   tobble_add_resource_library(<target> SYMBOL <function>
#       ENTRIES <type> <name> <file> [<type> <name> <file> ...])
#
# Makes a static library whose one source, written by tobble-embed at build
# time, holds every file as a byte array and defines
#   ResourceTable <function>();
# returning the table for SetResourceTable (platform/resources.h). Files may
# be outputs of custom commands of the same directory.
function(tobble_add_resource_library target)
  cmake_parse_arguments(ARG "" "SYMBOL" "ENTRIES" ${ARGN})
  list(LENGTH ARG_ENTRIES n)
  math(EXPR rem "${n} % 3")
  if(NOT rem EQUAL 0)
    message(FATAL_ERROR "tobble_add_resource_library: ENTRIES come in threes: type name file")
  endif()
  set(manifest "")
  set(files "")
  set(i 0)
  while(i LESS n)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET ARG_ENTRIES ${i} type)
    list(GET ARG_ENTRIES ${j} name)
    list(GET ARG_ENTRIES ${k} file)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    string(APPEND manifest "${type}\t${name}\t${file}\n")
    list(APPEND files "${file}")
    math(EXPR i "${i} + 3")
  endwhile()
  set(manifest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  file(GENERATE OUTPUT "${manifest_file}" CONTENT "${manifest}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND tobble-embed "${manifest_file}" "${out}" "${ARG_SYMBOL}"
    DEPENDS tobble-embed "${manifest_file}" ${files}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  add_library(${target} STATIC "${out}")
  target_link_libraries(${target} PUBLIC tobble_platform)
endfunction()
