// The movie host layer: the answers every screen set gives the runtime
// before its own handlers are asked, the loading of a screen set's movie
// from the resource manager and the material table that binds the movie's
// texture names to textures of the graphics kit.
#pragma once

#include "frontend/movie.h"
#include "frontend/shell.h"
#include "platform/types.h"

struct KitTexture;
struct KitTexDictionary;

// One material entry. The builder writes only the page render word and the
// texture; the other words stay as allocated. In memory only (the texture
// is a host pointer), so an entry is 24 bytes here.
struct DmvMaterial {
  u32 word0, word1;
  u32 pageRenderWord;
  u32 word3;
  KitTexture* texture;  // null when the dictionary lacks the name
};

// The table's header: the count of names, the first entry (glyph page 0),
// the first entry of pages 1-4 (only for pages that occur) and the end.
struct DmvMaterialHeader {
  u32 count;
  DmvMaterial* first;
  DmvMaterial* pages[4];
  DmvMaterial* end;
};

inline constexpr u32 DMV_PAGE3_RENDER_WORD = 0x0C9004C0;
inline constexpr u32 DMV_PAGE4_RENDER_WORD = 0x849004C0;
inline constexpr u32 DMV_PAGE_RENDER_WORD = 0x949004C0;
inline constexpr u32 DMV_SPARE_MATERIALS = 16;
inline constexpr i32 DMV_PLATFORM_ID = 2;

// The built-in answers: platformIDRequest, malloc, startOfScreen (sets the
// menu-sound mask 35 and is not consumed), availableMemory, loadOverlay and
// loadMovie for Null. -> the reply, or null for the screen set's handler.
void* DMV_HostHandler(const ScreenMessage& message);
// The loadMovie request: the descriptor's movie and its material table.
// -> the reply record; null while the descriptor's slot holds no movie.
void* DMV_LoadMovie(const ScreenMessage& message);
// Reply word index := value, word index + 1 := 0 (the message's reply
// record, or the shared reply buffer when it has none). -> the record.
void* DMV_SetReplyWord(const ScreenMessage& message, i32 index, uintptr_t value);
// Asks the runtime to load the descriptor's movie with its host handler.
void DMV_LoadScreenSet(const ScreenSet* descriptor);
// The texture dictionary of the movie file the last screen set came from
// (null when its slot has none).
KitTexDictionary* DMV_GetMovieTexDict();
// 1 when no load is being requested and a screen is loaded.
i32 DMV_IsScreenReady();
// 1 when the movie file of a resource slot (0 loading, 1 attract, 2
// in-game) is in memory, so a load of its screen set can be answered.
i32 DMV_IsMovieInMemory(i32 movieSlot);

// The last table built (its header) and the texture of an entry (null
// outside the table's count + 16 entries).
const DmvMaterialHeader* DMV_GetMaterialHeader();
KitTexture* DMV_GetMaterialTexture(const void* materials, i32 index);
// The texture a movie's texture record names: entry index of the list its
// material page selects (page 0: the first entry; pages 1-4: that glyph
// page's first entry). Null outside the table or for a page that does not
// occur.
KitTexture* DMV_MaterialTexture(const void* materials, i32 page, i32 index);
// The movie's "Z_PAGE_0" texture, looked up at every load (null when the
// dictionary lacks it).
extern KitTexture* gDmvZPageTexture;
