// The shell's tiled pictures.
#pragma once

#include <cstddef>

#include "platform/types.h"

// The name of one 128 x 128 quarter of a team's 256 x 256 picture:
// "HL_" (headline) or "TL_", the team's short name ("hof" for the legends,
// team 32), the variant letter and the part 1-4 (top-left, top-right,
// bottom-left, bottom-right).
void Shell_FormatQuadTextureName(char* out, size_t capacity, int headline, i32 team, char letter, i32 part);
