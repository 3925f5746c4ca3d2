// Stand-in for the movie host layer's material table: no material has a
// texture yet, so bitmaps and glyphs draw untextured.
#include "frontend/text.h"

KitTexture* DMV_MaterialTexture(const void*, i32, i32) { return nullptr; }
