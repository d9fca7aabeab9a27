# Generators of the built-in pictures (bitmaps and the icon).
