# Programs that run during the build (the resource generators and the
# embedding step) must run on the machine that builds. In a native build they
# are ordinary targets. In a cross build the same sources are configured a
# second time, natively, in <build>/host, and only those programs are built
# there; the cross build imports them under the same target names, so the
# custom commands that run them do not change.
#
#   tobble_add_host_tool(<name> SOURCES <files...> [LIBS <libraries...>])
set(TOBBLE_HOST_TOOLS tobble-embed tobble-pictures tobble-make-sounds tobble-make-wavetable
  tobble-songc tobble-icon-file tobble-readme-txt)
set(TOBBLE_HOST_DIR ${CMAKE_BINARY_DIR}/host)

if(CMAKE_CROSSCOMPILING AND TOBBLE_PLATFORM STREQUAL "windows")
  include(ExternalProject)
  # Under make the host build shares the jobs of the make that runs it. Its
  # build system is brought up to date first, so a host tool added since it
  # was configured is a target there.
  if(CMAKE_GENERATOR MATCHES "Makefiles")
    set(host_build $(MAKE) -C <BINARY_DIR> cmake_check_build_system
      COMMAND $(MAKE) -C <BINARY_DIR> ${TOBBLE_HOST_TOOLS})
  else()
    set(host_build ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${TOBBLE_HOST_TOOLS})
  endif()
  ExternalProject_Add(tobble_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${TOBBLE_HOST_DIR}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTOBBLE_BENCH=OFF
    BUILD_COMMAND ${host_build}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
endif()

function(tobble_add_host_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT CMAKE_CROSSCOMPILING)
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_LIBS)
      target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    endif()
    return()
  endif()
  if(NOT name IN_LIST TOBBLE_HOST_TOOLS)
    message(FATAL_ERROR "tobble_add_host_tool: add ${name} to TOBBLE_HOST_TOOLS")
  endif()
  set(suffix "")
  if(CMAKE_HOST_WIN32)
    set(suffix .exe)
  endif()
  file(RELATIVE_PATH folder ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    IMPORTED_LOCATION ${TOBBLE_HOST_DIR}/${folder}/${name}${suffix})
  add_dependencies(${name} tobble_host_tools)
endfunction()
