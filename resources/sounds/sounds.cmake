# Generators of the built-in sounds, the wave table and the song.
