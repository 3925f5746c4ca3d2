// The shell's tiled pictures.
#pragma once

#include <cstddef>

#include "frontend/movie.h"
#include "platform/types.h"

struct KitTexture;

// The name of one 128 x 128 quarter of a team's 256 x 256 picture:
// "HL_" (headline) or "TL_", the team's short name ("hof" for the legends,
// team 32), the variant letter and the part 1-4 (top-left, top-right,
// bottom-left, bottom-right).
void Shell_FormatQuadTextureName(char* out, size_t capacity, int headline, i32 team, char letter, i32 part);

// A texture by name: the current movie's dictionary first, then the
// resident system dictionary; null when neither has it with a raster.
KitTexture* Shell_FindTexture(const char* name);
int Shell_TextureExists(const char* name);
// The texture name of a team icon table entry (0-29 the clubs' nicknames,
// 30-42 the leagues, legends, divisions and special teams) with "_S";
// empty for an index outside the table or a club with no record.
void Shell_GetTeamIconName(i32 icon, char* out, size_t capacity);
// A save kind's icon (0-9), its art of 83 x 83 filling the object.
void Shell_DrawSaveIcon(i32 index, FlashRtcObject* object);
// A team's 256 x 256 picture of four quarters over the object's
// rectangle, the variant letter letters[variant]; drawn only when all four
// quarters exist.
void Shell_DrawQuadPicture(i32 team, FlashRtcObject* object, const char* letters, i32 variant, int headline);
// The title picture: 20 tiles "TitleScreen_01" ... "_20", 5 across and 4
// down from the object's corner, and the online screens' mosaics "GO_nn"
// and "HF_nn" (3 x 2 tiles at 125 and 130 pixels in) when they exist.
// -> 1 when all 20 title tiles exist; draws only when asked to.
int Shell_DrawTitlePicture(FlashRtcObject* object, int draw);
// The career-end pages' pictures on their film loops: a 3 x 2 mosaic of
// 128-pixel tiles "GO_01" ... "GO_06" (the game over) or "HF_01" ...
// "HF_06" (the Hall of Fame), rows from the top, from (125, 125) of the
// object; drawn only when all six tiles are loaded.
void Shell_DrawGameOverPicture(FlashRtcObject* object);
void Shell_DrawHallOfFamePicture(FlashRtcObject* object);
