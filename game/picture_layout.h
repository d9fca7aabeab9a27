#pragma once
// Where every picture the game copies sits on its sheet. The drawers, the
// check of the built-in pictures and the picture tools all read these, so a
// sheet laid out afresh is changed here once.
#include <cstdint>

#include "graphics/rect.h"

// A row of equal cells from the left edge of a sheet.
constexpr Rect CellInRow(int32_t index, int32_t width, int32_t height, int32_t top) {
    return Rect{width * index, top, width * index + width, top + height};
}

// "BMP_BACK1" to "BMP_BACK3": a whole screen each.
inline constexpr Rect BackgroundPicture{0, 0, 640, 480};

// "BMP_TITLE".
inline constexpr Rect TitleLetteringPicture{0, 0, 256, 64};
inline constexpr Rect TitleVersionPicture{256, 0, 328, 24};
inline constexpr Rect TitleKeysPicture{0, 64, 392, 128};     // keys 1, 2, 3; space to start
inline constexpr Rect TitleCreditPicture{0, 128, 616, 176};  // the maker's credit

// "BMP_TEXT": two sizes of digits, the words and the crab of a round to come.
inline constexpr int32_t DigitCount = 10;
constexpr Rect SmallDigitPicture(int32_t digit) {
    return CellInRow(digit, 12, 24, 0);
}
constexpr Rect BigDigitPicture(int32_t digit) {
    return CellInRow(digit, 24, 48, 24);
}
inline constexpr int32_t RoundWordCount = 3;  // 1st, 2nd, 3rd
constexpr Rect RoundWordPicture(int32_t round) {
    return CellInRow(round, 24, 16, 72);
}
inline constexpr Rect ScoreWordPicture{120, 0, 168, 16};
inline constexpr Rect CrabPicture{168, 0, 192, 16};
inline constexpr Rect RulePicture{120, 16, 240, 24};
inline constexpr Rect GameWordPicture{72, 72, 112, 88};
inline constexpr Rect TotalWordPicture{112, 72, 144, 88};
inline constexpr Rect BestWordPicture{144, 72, 176, 88};
inline constexpr Rect SpacePromptPicture{176, 72, 232, 88};  // "[SPACE]"

// "BMP_CHARACTOR": 8 x 8 cells, ten to a row, from the space character.
// Characters are put down six pixels apart, so a glyph keeps to the left
// six columns of its cell.
inline constexpr int32_t CharacterPitch = 6;
constexpr Rect CharacterPicture(int32_t code) {
    const int32_t cell = code - ' ';
    return Rect{8 * (cell % 10), 8 * (cell / 10), 8 * (cell % 10) + 8, 8 * (cell / 10) + 8};
}

// "BMP_TOBBLE" (the pup) and "BMP_AME" (the guest): six heads over three
// bodies that carry on from the head's bottom row; the pup's sheet has the
// five rank faces below, glum to laughing.
inline constexpr int32_t HeadCount = 6;
inline constexpr int32_t BodyCount = 3;  // upright, leaning one way, leaning the other
inline constexpr int32_t RankFaceCount = 5;
constexpr Rect HeadPicture(int32_t frame) {
    return CellInRow(frame, 96, 88, 0);
}
constexpr Rect BodyPicture(int32_t pose) {
    return CellInRow(pose, 96, 104, 88);
}
constexpr Rect RankFacePicture(int32_t rank) {
    return CellInRow(rank, 96, 86, 192);
}

// "BMP_CHAINE" and "BMP_DART".
inline constexpr Rect ChainPicture{0, 0, 48, 120};
inline constexpr Rect DartPicture{0, 0, 56, 72};

// "BMP_BLOOD1" (drops) and "BMP_BLOOD2" (tears): three sizes, then a speck.
inline constexpr int32_t DropPictureCount = 4;
constexpr Rect DropPicture(int32_t frame) {
    return CellInRow(frame, 16, 16, 0);
}

// "BMP_ESCAPE": the pause screen's key legend, three lines of eight rows.
inline constexpr Rect PauseLegendPicture{0, 0, 80, 24};

// "BMP_REPLAY": the mark over a replay, its word above the hint.
inline constexpr int32_t ReplayMarkSheetWidth = 164, ReplayMarkSheetHeight = 44;
inline constexpr Rect ReplayWordPicture{0, 0, 80, 22};
inline constexpr Rect AnyKeyPicture{0, 22, 164, 44};
