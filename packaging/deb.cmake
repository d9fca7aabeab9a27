# The Debian package, made by CPack from the install rules: configured for
# /usr with the game in /usr/games (scripts/make-dist does this), then
# "cpack -G DEB". Its dependencies are what dpkg-shlibdeps finds the binary
# linked against; the binary is stripped, as Debian ships it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tobble)
set(CPACK_PACKAGE_VENDOR "${TOBBLE_MAKER}")
set(CPACK_PACKAGE_CONTACT "${TOBBLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TOBBLE_SUMMARY}")
# Lines as the control file shows them; an empty line is a paragraph break.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Three seal pups hang by their chains over a cold harbour, one in each lane,"
  "swaying and blinking. Any moment one of them lets go. Throw a dart into its"
  "lane and pin the ring of the chain before the pup drops out of sight: the"
  "sooner you pin it, the more it scores. Throw too early and the dart hits"
  "the pup instead."
  ""
  "Three rounds a game, each one faster than the last, with a results table"
  "after every round and a best score that the game keeps for you.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOBBLE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# Stripped as Debian's own tools strip: also without the compilers' notes.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
    \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_BINDIR}/tobble\" COMMAND_ERROR_IS_FATAL ANY)
endif()")

include(CPack)
