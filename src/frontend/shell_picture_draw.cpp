// The shell's picture functions: textures drawn into the rectangle of a
// movie object the runtime hands to a sprite request. Each picture is one
// list of textured quads, submitted with the object's matrix and colour
// transform like the movie's own lists, so it is recorded and played with
// the walk. Textures are found by name in the current movie's dictionary,
// then in the resident system dictionary.
#include <cstring>

#include "base/str_format.h"
#include "frontend/dmv_host.h"
#include "frontend/drawlist.h"
#include "frontend/shell_entries.h"
#include "frontend/shell_icon_names.h"
#include "frontend/shell_pause.h"
#include "frontend/shell_pictures.h"
#include "frontend/text.h"
#include "league/playerrecord.h"
#include "league/teamdb.h"
#include "platform/kit/kit_objects.h"
#include "resource/resource.h"

namespace {

constexpr f32 kTile = 128.0f;
constexpr i32 kTitleColumns = 5, kTitleRows = 4;
constexpr i32 kMosaicColumns = 3, kMosaicRows = 2;
constexpr f32 kGoMosaicAt = 125.0f, kHfMosaicAt = 130.0f;
constexpr f32 kCareerEndMosaicAt = 125.0f;
constexpr f32 kControllerWidth = 300.0f, kControllerHeight = 200.0f;
constexpr f32 kControllerFadeStep = 0.25f;
constexpr f32 kIconArtWidth = 92.0f, kIconArtHeight = 70.0f, kSaveIconArt = 83.0f;
constexpr u32 kNameBytes = 16;
constexpr const char* kGenericPortrait = "genericplayer";
constexpr u32 kWhite = Draw_PackColor(255, 255, 255, 255);

f32 sControllerFade = 0.0f;

// One quad of a picture: where in the object's own space, which part of
// the texture.
struct PictureQuad {
  KitTexture* texture;
  f32 x, y, width, height;
  f32 u1, v1;  // the texture's far corner (from (0, 0))
};

bool AddQuad(const PictureQuad& q, FlashDrawList* list) {
  const FlashPoint corners[4] = {{0.0f, 0.0f}, {q.u1, 0.0f}, {q.u1, q.v1}, {0.0f, q.v1}};
  Poly_Begin();
  Poly_SetColor(kWhite);
  Poly_SetTexture(q.texture);
  Poly_SetTextureCorners(nullptr, corners);
  return Poly_AddRect(q.x, q.y, q.width, q.height, list);
}

// The quads as one list played with the object's state.
void DrawQuads(FlashRtcObject* object, const PictureQuad* quads, i32 count) {
  if (!object || !object->state || count <= 0) return;
  FlashDrawList* list = Text_TakeScratchList();
  if (!list) return;
  for (i32 i = 0; i < count; ++i)
    if (!AddQuad(quads[i], list)) break;
  DrawList_Submit(list, object->state->matrix, object->state->mul, object->state->add);
  // A list that stayed empty (or broke) is free again at once.
  if (list->first == kDrawEntryNone || list->broken) DrawList_Free(list);
}

// The object's own rectangle: x min, x max, y min, y max.
void Bounds(const FlashRtcObject* object, f32 b[4]) { Flash_GetShapeBounds(object, b); }

// The textures named "PREFIX_01" ... of a tiled picture; false when any
// is missing.
bool FindTiles(const char* prefix, i32 count, KitTexture** out) {
  for (i32 k = 0; k < count; ++k) {
    char name[32];
    Str_Format(name, sizeof name, "%s_%02d", prefix, k + 1);
    out[k] = Shell_FindTexture(name);
    if (!out[k]) return false;
  }
  return true;
}

// A picture of columns x rows whole 128-pixel tiles from (x, y).
i32 TileQuads(KitTexture* const* tiles, i32 columns, i32 rows, f32 x, f32 y, PictureQuad* out) {
  i32 n = 0;
  for (i32 row = 0; row < rows; ++row)
    for (i32 column = 0; column < columns; ++column)
      out[n++] = PictureQuad{tiles[column + columns * row], x + kTile * static_cast<f32>(column),
                             y + kTile * static_cast<f32>(row), kTile, kTile, 1.0f, 1.0f};
  return n;
}

// One texture over the object's rectangle, stretched about its centre.
void DrawStretched(FlashRtcObject* object, KitTexture* texture, f32 sx, f32 sy) {
  if (!texture) return;
  f32 b[4];
  Bounds(object, b);
  const f32 cx = (b[0] + b[1]) * 0.5f, cy = (b[2] + b[3]) * 0.5f;
  const f32 hw = (b[1] - b[0]) * 0.5f * sx, hh = (b[3] - b[2]) * 0.5f * sy;
  const PictureQuad q{texture, cx - hw, cy - hh, 2.0f * hw, 2.0f * hh, 1.0f, 1.0f};
  DrawQuads(object, &q, 1);
}

}  // namespace

KitTexture* Shell_FindTexture(const char* name) {
  if (!name || !name[0]) return nullptr;
  KitTexture* texture = nullptr;
  if (const KitTexDictionary* movie = DMV_GetMovieTexDict()) texture = Kit_TexDictFindTexture(movie, name);
  ResourceManager* resources = Main_GetResources();
  if (!texture && resources && resources->texDicts[RESOURCE_TXD_SYSTEM])
    texture = Kit_TexDictFindTexture(resources->texDicts[RESOURCE_TXD_SYSTEM], name);
  // The career-end pages' pictures, while their dictionary is loaded.
  if (!texture && resources && resources->texDicts[RESOURCE_TXD_CAREER_END])
    texture = Kit_TexDictFindTexture(resources->texDicts[RESOURCE_TXD_CAREER_END], name);
  return texture && Kit_TextureGetRaster(texture) ? texture : nullptr;
}

int Shell_TextureExists(const char* name) { return Shell_FindTexture(name) ? 1 : 0; }

void Shell_GetTeamIconName(i32 icon, char* out, size_t capacity) {
  if (!out || capacity == 0) return;
  out[0] = 0;
  if (icon >= SHELL_ICON_CLUBS && icon < SHELL_ICON_COUNT) {
    Str_Format(out, capacity, "%s%s", kShellIconNames[icon - SHELL_ICON_CLUBS], kShellIconSuffix);
    return;
  }
  const u8* record = icon >= 0 && icon < SHELL_ICON_CLUBS ? TeamDB_GetTeam(icon) : nullptr;
  if (!record) return;
  char nickname[kNameBytes + 1] = {};  // the record's name may fill its 16 bytes
  std::memcpy(nickname, record + TR_NAME, kNameBytes);
  Str_Format(out, capacity, "%s%s", nickname, kShellIconSuffix);
}

// The player's portrait by his asset name, the generic portrait for a
// player without one. A portrait still on its way from the disc shows the
// generic one meanwhile; the cache is asked again on the next frame.
void Shell_DrawPlayerPortrait(FlashRtcObject* object, const void* player) {
  ResourceManager* resources = Main_GetResources();
  if (!resources || !object) return;
  const char* name = Resource_GetPlayerAssetName(resources, static_cast<const PlayerRecord*>(player));
  KitTexture* portrait = Resource_GetPortrait(resources, name ? name : kGenericPortrait);
  if (!portrait) portrait = Resource_GetPortrait(resources, kGenericPortrait);
  DrawStretched(object, portrait, 1.0f, 1.0f);
}

void Shell_DrawTeamIcon(i32 icon, FlashRtcObject* object) {
  char name[40];
  Shell_GetTeamIconName(icon, name, sizeof name);
  DrawStretched(object, Shell_FindTexture(name), kTile / kIconArtWidth, kTile / kIconArtHeight);
}

void Shell_DrawSaveIcon(i32 index, FlashRtcObject* object) {
  if (index < 0 || index >= SHELL_SAVE_ICON_COUNT) return;
  DrawStretched(object, Shell_FindTexture(kShellSaveIconNames[index]), kTile / kSaveIconArt, kTile / kSaveIconArt);
}

void Shell_DrawQuadPicture(i32 team, FlashRtcObject* object, const char* letters, i32 variant, int headline) {
  if (!letters || variant < 0 || variant >= static_cast<i32>(std::strlen(letters))) return;
  const char letter = letters[variant];
  KitTexture* parts[4];
  for (i32 part = 1; part <= 4; ++part) {
    char name[40];
    Shell_FormatQuadTextureName(name, sizeof name, headline, team, letter, part);
    parts[part - 1] = Shell_FindTexture(name);
    if (!parts[part - 1]) return;
  }
  f32 b[4];
  Bounds(object, b);
  PictureQuad quads[4];
  TileQuads(parts, 2, 2, b[0], b[2], quads);
  DrawQuads(object, quads, 4);
}

int Shell_DrawTitlePicture(FlashRtcObject* object, int draw) {
  KitTexture* tiles[kTitleColumns * kTitleRows];
  if (!FindTiles("TitleScreen", kTitleColumns * kTitleRows, tiles)) return 0;
  if (!draw) return 1;
  f32 b[4];
  Bounds(object, b);
  PictureQuad quads[kTitleColumns * kTitleRows + 2 * kMosaicColumns * kMosaicRows];
  i32 n = TileQuads(tiles, kTitleColumns, kTitleRows, b[0], b[2], quads);
  // The online screens' two mosaics, when their tiles are loaded.
  KitTexture* mosaic[kMosaicColumns * kMosaicRows];
  if (FindTiles("GO", kMosaicColumns * kMosaicRows, mosaic))
    n += TileQuads(mosaic, kMosaicColumns, kMosaicRows, b[0] + kGoMosaicAt, b[2] + kGoMosaicAt, quads + n);
  if (FindTiles("HF", kMosaicColumns * kMosaicRows, mosaic))
    n += TileQuads(mosaic, kMosaicColumns, kMosaicRows, b[0] + kHfMosaicAt, b[2] + kHfMosaicAt, quads + n);
  DrawQuads(object, quads, n);
  return 1;
}

namespace {

// A 3 x 2 mosaic of "PREFIX_01" ... "_06" from (125, 125) of the object,
// only when all six tiles are loaded.
void DrawMosaic(const char* prefix, FlashRtcObject* object) {
  if (!object) return;
  KitTexture* mosaic[kMosaicColumns * kMosaicRows];
  if (!FindTiles(prefix, kMosaicColumns * kMosaicRows, mosaic)) return;
  f32 b[4];
  Bounds(object, b);
  PictureQuad quads[kMosaicColumns * kMosaicRows];
  const i32 n =
      TileQuads(mosaic, kMosaicColumns, kMosaicRows, b[0] + kCareerEndMosaicAt, b[2] + kCareerEndMosaicAt, quads);
  DrawQuads(object, quads, n);
}

}  // namespace

void Shell_DrawGameOverPicture(FlashRtcObject* object) { DrawMosaic("GO", object); }
void Shell_DrawHallOfFamePicture(FlashRtcObject* object) { DrawMosaic("HF", object); }

int Shell_DrawControllerPicture(FlashRtcObject* object) {
  if (!object) return 0;
  sControllerFade += kControllerFadeStep;
  if (sControllerFade > 1.0f) sControllerFade = 1.0f;
  Flash_SetObjectAlpha(object, sControllerFade);
  KitTexture* tiles[SHELL_CONTROLLER_TILES];
  if (FindTiles(kShellControllerTiles, SHELL_CONTROLLER_TILES, tiles)) {
    f32 b[4];
    Bounds(object, b);
    // Whole tiles where the drawing fills them; the last column and row
    // take only the part of their tile inside the 300 x 200 drawing.
    PictureQuad quads[SHELL_CONTROLLER_TILES];
    i32 n = 0;
    for (i32 row = 0; row < 2; ++row)
      for (i32 column = 0; column < 3; ++column) {
        const f32 x = kTile * static_cast<f32>(column), y = kTile * static_cast<f32>(row);
        const f32 w = kControllerWidth - x < kTile ? kControllerWidth - x : kTile;
        const f32 h = kControllerHeight - y < kTile ? kControllerHeight - y : kTile;
        quads[n++] = PictureQuad{tiles[column + 3 * row], b[0] + x, b[2] + y, w, h, w / kTile, h / kTile};
      }
    DrawQuads(object, quads, n);
  }
  return sControllerFade >= 1.0f ? 1 : 0;
}

void Shell_ResetControllerFade() { sControllerFade = 0.0f; }
