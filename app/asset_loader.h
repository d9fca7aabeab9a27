#pragma once
// Loading every picture and sound of the game into its numbered slot.

// Loads the loose character sheet if there is one, then the built-in bitmaps
// and sounds in a fixed order. 1 when all loaded; 0 at the first that failed,
// with the ones before it left in their slots and its name on standard error.
int LoadGameAssets();

// Loads the built-in bitmaps into their slots in the same fixed order,
// leaving the character sheet's slot alone when keepCharacters is set.
// Null when all loaded; else the resource name of the first that failed,
// with the ones before it left in their slots.
const char* LoadGameBitmaps(bool keepCharacters);
