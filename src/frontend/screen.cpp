// The screen layer: the one loaded movie, its load on request, the swap,
// one frame per update and the sprite and place pools.
#include <cstring>

#include "frontend/drawlist.h"
#include "frontend/flash_shapes.h"
#include "frontend/text.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "platform/sys.h"

namespace {

// The load request: at most one; never saved.
struct LoadRequest {
  const char* chunkName;
  const void* descriptor;
  FlashScreen* screen;  // non-null while a load is pending
  ScreenHostHandler handler;
};

// The layer's screen record and its state; cleared by a release.
FlashScreen sScreen;
LoadRequest sRequest = {};
bool sWaiting = false;  // loaded, to become current at the swap
const char* sLoadedName = nullptr;
// The screen's background list (one rectangle, or empty for the default
// colour).
FlashDrawList sBackgroundList;

// The pools, with the lowest free slot of each.
FlashSprite sSprites[FLASH_SPRITE_POOL];
FlashPlace sPlaces[FLASH_PLACE_POOL];
u32 sSpriteFree = 0;
u32 sPlaceFree = 0;

constexpr u8 kDefaultBackground[4] = {102, 153, 153, 255};

FlashScreen* Resolve(FlashScreen* screen) { return screen ? screen : Screen_GetCurrent(); }

void ClearPools() {
  Flash_ResetShapes();
  for (FlashSprite& s : sSprites) {
    s = FlashSprite{};
    s.character = -1;
  }
  for (FlashPlace& p : sPlaces) {
    p = FlashPlace{};
    p.character = -1;
    p.baseCharacter = -1;
  }
  sSpriteFree = 0;
  sPlaceFree = 0;
}

void WarnPoolFull(FlashScreen* s, u8 bit, const char* what, u32 size) {
  if (!s || (s->poolWarnings & bit)) return;
  s->poolWarnings |= bit;
  Sys_Warnf("movie %s: the %s pool (%u) is full; the tag is skipped\n", sLoadedName ? sLoadedName : "?", what, size);
}

void SetDepthBit(FlashSprite* s, i32 depth, bool on) {
  const u32 word = static_cast<u32>(depth) / 32, bit = 1u << (static_cast<u32>(depth) % 32);
  if (on)
    s->depthBits[word] |= bit;
  else
    s->depthBits[word] &= ~bit;
}
bool DepthUsed(const FlashSprite* s, i32 depth) {
  return (s->depthBits[static_cast<u32>(depth) / 32] >> (static_cast<u32>(depth) % 32)) & 1u;
}

// Screen set-up: empty pools, the menu state of a new screen, the defaults.
void SetUpScreen(FlashScreen* s) {
  ClearPools();
  DrawPools_Init();
  DrawList_Clear(&sBackgroundList);
  s->background = &sBackgroundList;
  Flash_ResetPlayer(Flash_GetPlayer());
  s->menuDepth = 0;
  std::memset(s->menuStack, 0, sizeof s->menuStack);
  s->currentMenu = 0;
  s->enteringMenu = SYM_Any;
  s->queuedMenu = 0;
  s->frameCounter = 0;
  s->replyBuffer = Screen_GetReplyBuffer(s);
  s->transitionBusy = 1;
  s->controllingPad = 100;
  s->lastActingPad = 0;
  s->sprites = nullptr;
  s->poolWarnings = 0;
  s->actionWarnings.clear();
  Screen_SetBackgroundColor(s, nullptr);
}

// The walk's repeated questions end after this many asks (a host that
// always asks again would hold the frame for ever).
constexpr i32 kMaxAsks = 64;

}  // namespace

// ---- Matrices and draw states --------------------------------------------------

void Flash_RootDrawState(FlashDrawState* out) {
  Flash_MatrixIdentity(&out->matrix);
  for (int i = 0; i < 4; ++i) {
    out->add[i] = 0.0f;
    out->mul[i] = 1.0f;
  }
  out->changed = 0;
}

void Flash_ComposeState(FlashDrawState* out, const FlashDrawState& parent, const FlashPlace& place) {
  Flash_MatrixMultiply(&out->matrix, parent.matrix, place.matrix);
  for (int i = 0; i < 4; ++i) {
    out->add[i] = parent.add[i] + place.color.add[i];
    out->mul[i] = parent.mul[i] * place.color.mul[i];
  }
  out->changed = 0;
}

// ---- Loading and the frame -----------------------------------------------------

void Screen_RequestLoad(const char* chunkName, ScreenHostHandler handler, const void* descriptor) {
  sRequest.chunkName = chunkName;
  sRequest.handler = handler;
  sRequest.descriptor = descriptor;
  sRequest.screen = &sScreen;
}

const char* Screen_GetPendingLoad() { return sRequest.screen ? sRequest.chunkName : nullptr; }

void Screen_ResetMenuStack() {
  sRequest.screen = nullptr;
  if (FlashScreen* s = Screen_GetCurrent()) {
    s->menuDepth = 0;
    std::memset(s->menuStack, 0, sizeof s->menuStack);
  }
}

i32 Screen_RestorePreviousLoad() { return 0; }

FlashScreen* Screen_GetRecord() { return &sScreen; }

int Screen_Update(f32 dt) {
  if (sRequest.screen) {
    FlashScreen* s = sRequest.screen;
    Screen_Release(nullptr);
    sWaiting = false;
    s->hostHandler = sRequest.handler;
    FlashLoadMovieReply reply{};
    reply.descriptor = sRequest.descriptor;
    void* answer = Screen_SendMessage(s, SYM_loadMovie, 0, 0, &reply);
    if (!answer) return 1;  // asked again next update
    const FlashLoadMovieReply* a = static_cast<const FlashLoadMovieReply*>(answer);
    sRequest.screen = nullptr;
    Flash_EnterMovie(s, sRequest.chunkName, a->resource, a->size, "mvdata.bin");
    s->materials = a->materials;
    sLoadedName = sRequest.chunkName;
    SetUpScreen(s);
    sWaiting = true;
  }
  if (sWaiting) {
    // The font names were converted when the movie was entered; the shape
    // and draw-list pools come with the drawing.
    sWaiting = false;
    Screen_SetCurrent(&sScreen);
    Flash_NewSprite(&sScreen, nullptr, Screen_GetCharacter(&sScreen, 0), 0);
  }
  if (FlashScreen* s = Screen_GetCurrent()) {
    s->frameTime = dt;
    Screen_RunFrame(s);
    Screen_DrawWalk(s);
  }
  return 1;
}

void Screen_RunFrame(FlashScreen* screen) {
  FlashScreen* s = Resolve(screen);
  if (!s) return;
  ++s->frameCounter;
  if (s->enteringMenu && s->currentMenu) {
    Screen_SendEvent(s, SYM_endOfScreen, s->currentMenu);
    s->currentMenu = 0;
  }
  Screen_SendEvent(s, SYM_startOfFrame, s->currentMenu);
  if (s->sprites) Flash_AdvanceSprite(s->sprites);
}

void Screen_Render(i32) {
  if (!Screen_GetCurrent()) return;
  DrawPass_Begin();
  DrawRecord_Play();
  DrawPass_End();
}

void Screen_Release(FlashScreen* screen) {
  FlashScreen* s = screen ? screen : Screen_GetCurrent();
  ClearPools();
  DrawRecord_Clear();
  if (s) *s = FlashScreen{};
  Screen_SetCurrent(nullptr);
  sLoadedName = nullptr;
}

void Screen_Shutdown() {
  sRequest = LoadRequest{};
  sWaiting = false;
  Screen_Release(nullptr);
  Screen_ResetIntReplyCell();
}

i32 Screen_IsIdle() { return 1; }  // the host's reads finish before they return

i32 Screen_IsLoaded(const char* name) {
  if (!Screen_GetCurrent()) return 0;
  if (!name) return 1;
  return sLoadedName && std::strcmp(sLoadedName, name) == 0 ? 1 : 0;
}

const char* Screen_GetLoadedName() { return Screen_GetCurrent() ? sLoadedName : nullptr; }

ScreenHostHandler Screen_SetHostHandler(ScreenHostHandler handler) {
  FlashScreen* s = Screen_GetCurrent();
  if (!s) return nullptr;
  ScreenHostHandler old = s->hostHandler;
  s->hostHandler = handler;
  return old;
}

void Screen_SetBackgroundColor(FlashScreen* screen, const u8* rgba) {
  FlashScreen* s = Resolve(screen);
  if (!s) return;
  std::memcpy(s->backgroundColor, rgba ? rgba : kDefaultBackground, 4);
  s->backgroundListed = std::memcmp(s->backgroundColor, kDefaultBackground, 3) != 0 ? 1 : 0;
  if (!s->background) return;
  DrawList_Free(s->background);
  if (!s->backgroundListed) return;
  const u8* c = s->backgroundColor;
  Poly_Begin();
  Poly_SetColor(Draw_PackColor(c[0], c[1], c[2], c[3]));
  Poly_AddRect(0.0f, 0.0f, 640.0f, 480.0f, s->background);
  DrawList_SetReuse(s->background, true);
}

i32 Screen_HasBackground(FlashScreen* screen) {
  const FlashScreen* s = Resolve(screen);
  return s ? s->backgroundListed : 0;
}

const u8* Screen_GetCharacter(FlashScreen* screen, i32 character) {
  const FlashScreen* s = Resolve(screen);
  if (!s || character < 0 || character >= s->characterCount) return nullptr;
  return reinterpret_cast<const u8*>(s->characters[static_cast<u32>(character)]);
}

void Movie_TimingSetup() {
  if (FlashScreen* s = Screen_GetCurrent()) s->frameCounter = 0;
}

// ---- Pools --------------------------------------------------------------------------

FlashSprite* Flash_NewSprite(FlashScreen* screen, FlashPlace* holder, const u8* definition, i32 character) {
  FlashScreen* s = Resolve(screen);
  if (!s || !definition) return nullptr;
  if (sSpriteFree >= FLASH_SPRITE_POOL) {
    WarnPoolFull(s, 1, "sprite", FLASH_SPRITE_POOL);
    return nullptr;
  }
  FlashSprite* sp = &sSprites[sSpriteFree];
  *sp = FlashSprite{};
  sp->character = character;
  sp->holder = holder;
  sp->flags = SPRITE_CLIP | SPRITE_PLAYING;
  sp->targetFrame = 1;
  sp->tagStart = definition;
  sp->tagPosition = definition;
  // A sprite knows its frame count before its first frame plays.
  if (definition[0] == TAG_DEFINE_SPRITE) sp->frameCount = ReadLE16(definition + TAG_HEADER_SIZE + 2);
  FlashSprite** link = &s->sprites;
  while (*link) link = &(*link)->next;
  *link = sp;
  while (sSpriteFree < FLASH_SPRITE_POOL && sSprites[sSpriteFree].character != -1) ++sSpriteFree;
  return sp;
}

void Flash_FreeSprite(FlashScreen* screen, FlashSprite* sprite) {
  FlashScreen* s = Resolve(screen);
  if (!sprite || sprite->character == -1) return;
  // Marked free first: a damaged movie can make a place's clip one of its
  // own parents, and the walk back to it then ends here.
  sprite->character = -1;
  if (s && s->focusedButton == sprite) s->focusedButton = nullptr;
  while (FlashPlace* place = sprite->places) {
    Flash_RemovePlace(s, place);
    if (sprite->places == place) sprite->places = place->next;  // a place that would not go is dropped
  }
  if (s)
    for (FlashSprite** link = &s->sprites; *link; link = &(*link)->next)
      if (*link == sprite) {
        *link = sprite->next;
        break;
      }
  *sprite = FlashSprite{};
  sprite->character = -1;
  const u32 index = static_cast<u32>(sprite - sSprites);
  if (index < sSpriteFree) sSpriteFree = index;
}

FlashPlace* Flash_PlaceObject(FlashSprite* sprite, i32 depth) {
  if (!sprite || depth < 0 || depth > static_cast<i32>(MOVIE_MAX_DEPTH)) return nullptr;
  if (DepthUsed(sprite, depth)) return Flash_FindPlaceByDepth(sprite, depth);
  if (sPlaceFree >= FLASH_PLACE_POOL) {
    WarnPoolFull(Screen_GetCurrent(), 2, "place", FLASH_PLACE_POOL);
    return nullptr;
  }
  FlashPlace* p = &sPlaces[sPlaceFree];
  *p = FlashPlace{};
  p->depth = depth;
  p->parent = sprite;
  p->frame = sprite->currentFrame;
  p->character = -1;
  p->baseCharacter = -1;
  Flash_MatrixIdentity(&p->matrix);
  for (int i = 0; i < 4; ++i) p->color.mul[i] = 1.0f;
  p->tagCode = 0xFFFFFFFFu;  // in use, no character yet
  // A damaged movie can leave a cycle in the list: no list holds more
  // places than the pool.
  FlashPlace** link = &sprite->places;
  for (u32 steps = 0; *link && (*link)->depth < depth && steps < FLASH_PLACE_POOL; ++steps) link = &(*link)->next;
  p->next = *link;
  *link = p;
  SetDepthBit(sprite, depth, true);
  while (sPlaceFree < FLASH_PLACE_POOL && sPlaces[sPlaceFree].tagCode != 0) ++sPlaceFree;
  return p;
}

void Flash_RemovePlace(FlashScreen* screen, FlashPlace* place) {
  if (!place || place->tagCode == 0) return;
  if (place->child) Flash_FreeSprite(screen, place->child);
  if (FlashSprite* parent = place->parent) {
    SetDepthBit(parent, place->depth, false);
    // A damaged movie can leave a cycle in the list: no list holds more
    // places than the pool.
    u32 steps = 0;
    for (FlashPlace** link = &parent->places; *link && steps < FLASH_PLACE_POOL; link = &(*link)->next, ++steps)
      if (*link == place) {
        *link = place->next;
        break;
      }
  }
  Flash_ReleaseShape(static_cast<CFlashShape*>(place->shape));
  *place = FlashPlace{};
  place->character = -1;
  place->baseCharacter = -1;
  const u32 index = static_cast<u32>(place - sPlaces);
  if (index < sPlaceFree) sPlaceFree = index;
}

void Flash_SetPlaceCharacter(FlashPlace* place, i32 character) {
  if (!place || place->character == character) return;
  const u8* def = Screen_GetCharacter(nullptr, character);
  // Outside the table, or an end tag that defines nothing: the place keeps
  // what it shows. Its tag code must never become 0, the pool's free mark,
  // while the place is still linked in its sprite's list.
  if (!def || def[0] == 0) return;
  if (place->child) {
    Flash_FreeSprite(nullptr, place->child);
    place->child = nullptr;
  }
  Flash_ReleaseShape(static_cast<CFlashShape*>(place->shape));
  place->shape = nullptr;
  place->definition = def;
  place->tagCode = def[0];
  if (def[0] == TAG_DEFINE_BUTTON2) {
    FlashSprite* b = Flash_NewSprite(nullptr, place, def, character);
    if (b) {
      b->flags = SPRITE_BUTTON;
      b->buttonState = 0;
      b->requestedState = BUTTON_STATE_UP;
      b->targetFrame = b->currentFrame;
    }
    place->child = b;
  } else if (def[0] == TAG_DEFINE_SPRITE) {
    place->child = Flash_NewSprite(nullptr, place, def, character);
  }
  // Shapes and texts get their shape object when first drawn.
  place->character = character;
  place->baseCharacter = character;
}

FlashPlace* Flash_FindPlaceByDepth(FlashSprite* sprite, i32 depth) {
  if (!sprite) return nullptr;
  u32 steps = 0;
  for (FlashPlace* p = sprite->places; p && steps < FLASH_PLACE_POOL; p = p->next, ++steps)
    if (p->depth == depth) return p;
  return nullptr;
}

FlashPlace* Flash_FindPlaceByName(u16 name) {
  for (FlashPlace& p : sPlaces)
    if (p.tagCode != 0 && p.name == name) return &p;
  return nullptr;
}

FlashPlace* Flash_FindClipPlaceByName(u16 name) {
  // A key button may show its state in a clip of its own name: the clip is
  // what game code drives, the button only takes the focus.
  FlashPlace* button = nullptr;
  for (FlashPlace& p : sPlaces) {
    if (p.tagCode == 0 || p.name != name || !p.child) continue;
    if (!(p.child->flags & SPRITE_BUTTON)) return &p;
    if (!button) button = &p;
  }
  return button;
}

i32 Flash_SpritesInUse() {
  i32 n = 0;
  for (const FlashSprite& s : sSprites) n += s.character != -1;
  return n;
}

i32 Flash_PlacesInUse() {
  i32 n = 0;
  for (const FlashPlace& p : sPlaces) n += p.tagCode != 0;
  return n;
}

// ---- The draw walk -----------------------------------------------------------------

namespace {
constexpr i32 kDrawVisits = 2 * static_cast<i32>(FLASH_SPRITE_POOL);
i32 sDrawVisitsLeft = kDrawVisits;
}  // namespace

void Screen_DrawWalk(FlashScreen* screen) {
  DrawRecord_Clear();
  Flash_ReleaseRetiredShapes();
  FlashScreen* s = Resolve(screen);
  if (!s) return;
  Text_ReleaseScratch();
  FlashDrawState root;
  Flash_RootDrawState(&root);
  if (s->background && s->backgroundListed) DrawList_Submit(s->background, root.matrix, root.mul, root.add);
  if (!s->sprites) return;
  sDrawVisitsLeft = kDrawVisits;
  Screen_DrawSprite(s->sprites, &root, 1);
}

void Screen_DrawSprite(FlashSprite* clip, FlashDrawState* parent, i32 reuse) {
  if (!clip || (clip->flags & (SPRITE_HIDDEN | SPRITE_FROZEN))) return;
  // A damaged movie can reach one clip through several places (or make it
  // its own parent): the walk draws at most twice the pool's clips.
  if (sDrawVisitsLeft <= 0) return;
  --sDrawVisitsLeft;
  parent->changed = 0;
  if (clip->flags & SPRITE_RTC_CLIP) {
    FlashObjectRef ref{0, static_cast<u16>(clip->targetFrame), 0, clip->holder, parent};
    const u16 name = clip->holder ? clip->holder->name : 0;
    void* answer = Screen_SendMessage(nullptr, SYM_filmLoopInfoRequest, name, 0, &ref);
    if (!answer) return;
    for (i32 asks = 1; static_cast<FlashObjectRef*>(answer)->again && asks < kMaxAsks; ++asks) {
      ref = FlashObjectRef{0, static_cast<u16>(clip->targetFrame), 0, clip->holder, parent};
      answer = Screen_SendMessage(nullptr, SYM_filmLoopInfoRequest, name, 0, &ref);
      if (!answer) break;
    }
    if (clip->flags & SPRITE_CATCH_UP) {
      Flash_AdvanceSprite(clip);
      if (clip->flags & (SPRITE_HIDDEN | SPRITE_FROZEN)) return;
    }
  }
  const i32 reuseHere = reuse && clip->currentFrame == clip->lastDrawnFrame && parent->changed == 0;
  u32 steps = 0;
  for (FlashPlace* p = clip->places; p && steps < FLASH_PLACE_POOL; p = p->next, ++steps) {
    if (p->child) {
      FlashDrawState child;
      Flash_ComposeState(&child, *parent, *p);
      Screen_DrawSprite(p->child, &child, reuseHere);
    } else if (p->character >= 0 && (clip->flags & SPRITE_RTC_SHAPES) && clip->holder && clip->holder->name) {
      FlashDrawState state;
      Flash_ComposeState(&state, *parent, *p);
      FlashRtcObject object{0, 0, 0, 0, 0xBABA, p, &state};
      void* answer = Screen_SendMessage(nullptr, SYM_spriteInfoRequest, clip->holder->name, 0, &object);
      for (i32 asks = 1; answer; ++asks) {
        FlashRtcObject* a = static_cast<FlashRtcObject*>(answer);
        if (a->image < 0) break;
        Screen_DrawObjectImage(a);
        if (!a->again || asks >= kMaxAsks) break;
        answer = Screen_SendMessage(nullptr, SYM_spriteInfoRequest, clip->holder->name, 0, a);
      }
    } else if (p->character >= 0) {
      FlashDrawState state;
      Flash_ComposeState(&state, *parent, *p);
      Flash_DrawPlaceShape(p, state, reuseHere);
    }
  }
  clip->lastDrawnFrame = clip->currentFrame;
}

void Screen_DrawObjectImage(FlashRtcObject* object) {
  if (!object || !object->place || object->image < 0) return;
  FlashPlace* place = object->place;
  FlashScreen* s = Screen_GetCurrent();
  if (!s) return;
  const i32 base = place->baseCharacter;
  i32 character = base;
  for (i32 n = object->image; n > 0; --n) {
    do {
      ++character;
    } while (character < s->characterCount &&
             Screen_GetCharacter(s, character)[0] != TAG_DEFINE_SHAPE);
    if (character >= s->characterCount) return;  // past the table: nothing is drawn
  }
  // One place may show several images in a walk: each image's shape stays
  // until the walk's record has drawn it.
  if (character != place->character) {
    Flash_RetireShape(static_cast<CFlashShape*>(place->shape));
    place->shape = nullptr;
  }
  Flash_SetPlaceCharacter(place, character);
  place->baseCharacter = base;
  if (object->state) Flash_DrawPlaceShape(place, *object->state, 0);
}
