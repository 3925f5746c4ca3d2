// The compiler's check of the runtime's draw pools (docs/formats/moviesrc.md).
#pragma once

#include <string>
#include <vector>

#include "moviebuild/moviefonts.h"
#include "moviebuild/moviesource.h"

// Walks the root's frames, each holding what its display list shows (a
// clip at its worst frame, a button at its largest state), and refuses the
// first frame whose shapes and edit texts would need more shape slots,
// vertices, index entries or texture handles than the runtime holds at
// once: false with "FILE:LINE: what", naming the menu and frame. fonts are
// the movie's rasterised fonts in its font order.
bool MovieBuild_CheckDrawPools(const MovieSource& src, const std::vector<MovieFontImage>& fonts, std::string* error);
