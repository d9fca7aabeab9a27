# Generators of the built-in sounds, the wave table and the song.
#
# tobble-make-sounds synthesises the effects and drum samples, tobble-make-wavetable
# computes the melody voices' 100 waveforms, and tobble-songc compiles the
# score tobble.score into the song. Everything lands in <build>/resources/sounds/.
set(TOBBLE_SOUNDS_SRC ${CMAKE_CURRENT_LIST_DIR})
set(TOBBLE_SOUNDS_OUT ${CMAKE_CURRENT_BINARY_DIR}/sounds)

add_library(tobble_sound_synth STATIC
  ${TOBBLE_SOUNDS_SRC}/synth.cpp ${TOBBLE_SOUNDS_SRC}/voice.cpp
  ${TOBBLE_SOUNDS_SRC}/effects.cpp ${TOBBLE_SOUNDS_SRC}/drums.cpp
  ${TOBBLE_SOUNDS_SRC}/recipes.cpp ${TOBBLE_SOUNDS_SRC}/wave_writer.cpp
  ${TOBBLE_SOUNDS_SRC}/wavetable.cpp)
tobble_add_host_tool(tobble-make-sounds SOURCES ${TOBBLE_SOUNDS_SRC}/make_sounds.cpp
  LIBS tobble_sound_synth)
# The song compiler: reads a score (score_lexer, score) into the song record
# the music's writer encodes. tobble-songc (tools/songc) is its command line.
add_library(tobble_song_compiler STATIC
  ${TOBBLE_SOUNDS_SRC}/score_lexer.cpp ${TOBBLE_SOUNDS_SRC}/score.cpp)
target_link_libraries(tobble_song_compiler PUBLIC tobble_music)
tobble_add_host_tool(tobble-make-wavetable SOURCES ${TOBBLE_SOUNDS_SRC}/make_wavetable.cpp
  LIBS tobble_sound_synth)

set(TOBBLE_SOUND_NAMES
  WAVE_GO WAVE_TOBBLE WAVE_READY WAVE_SHOT WAVE_HIT WAVE_OUT WAVE_NEW WAVE_SAFE WAVE_COUNT
  WAVE_HICLOSE WAVE_BASS02 WAVE_SNARE01 WAVE_HIOPEN)
set(TOBBLE_SOUND_FILES "")
foreach(name IN LISTS TOBBLE_SOUND_NAMES)
  list(APPEND TOBBLE_SOUND_FILES ${TOBBLE_SOUNDS_OUT}/${name}.wav)
  list(APPEND BUILTIN_ENTRIES WAVE ${name} ${TOBBLE_SOUNDS_OUT}/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${TOBBLE_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TOBBLE_SOUNDS_OUT}
  COMMAND tobble-make-sounds ${TOBBLE_SOUNDS_OUT}
  DEPENDS tobble-make-sounds
  COMMENT "Synthesising the sound effects and drum samples"
  VERBATIM)

add_custom_command(
  OUTPUT ${TOBBLE_SOUNDS_OUT}/WAVE100.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TOBBLE_SOUNDS_OUT}
  COMMAND tobble-make-wavetable ${TOBBLE_SOUNDS_OUT}/WAVE100.bin
  DEPENDS tobble-make-wavetable
  COMMENT "Computing the wave table"
  VERBATIM)
list(APPEND BUILTIN_ENTRIES WAVE WAVE100 ${TOBBLE_SOUNDS_OUT}/WAVE100.bin)

add_custom_command(
  OUTPUT ${TOBBLE_SOUNDS_OUT}/TOBBLE.tuk
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TOBBLE_SOUNDS_OUT}
  COMMAND tobble-songc --version 2 ${TOBBLE_SOUNDS_SRC}/tobble.score -o ${TOBBLE_SOUNDS_OUT}/TOBBLE.tuk
  DEPENDS tobble-songc ${TOBBLE_SOUNDS_SRC}/tobble.score
  COMMENT "Compiling the song"
  VERBATIM)
list(APPEND BUILTIN_ENTRIES TUK TOBBLE ${TOBBLE_SOUNDS_OUT}/TOBBLE.tuk)
