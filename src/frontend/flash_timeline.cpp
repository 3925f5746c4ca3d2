// Timelines: the frame tags of a clip, advancing clips and their children,
// buttons and their condition actions, frame jumps and frame labels.
#include <cstdint>
#include <cstring>

#include "frontend/movie.h"
#include "platform/sys.h"

namespace {

// The end of the current screen's resource: the bound of every stream.
const u8* StreamEnd() {
  const FlashScreen* s = Screen_GetCurrent();
  return s && s->resource ? s->resource + s->resourceSize : nullptr;
}

// Runs an action block and drops the value it leaves.
void RunBlock(const u8* start, const u8* end, FlashSprite* clip) {
  FlashReader r;
  Flash_ReaderInit(&r, start, end);
  FlashPlayer* player = Flash_GetPlayer();
  Flash_ExecuteActions(player, &r, clip);
  FlashValue dropped;
  Flash_PopValue(player, &dropped);
}

// A PlaceObject2 tag's fields as read.
struct PlaceTag {
  u32 flags;
  i32 depth;
  i32 character;  // -1: none
  FlashMatrix matrix;
  FlashColorTransform color;
};

PlaceTag ReadPlaceTag(FlashReader* r) {
  PlaceTag t{};
  t.flags = Flash_ReadU8(r);
  t.depth = static_cast<i32>(Flash_ReadU16(r));
  t.character = -1;
  if (t.flags & PLACE_HAS_CHARACTER) t.character = static_cast<i32>(Flash_ReadU16(r));
  if (t.flags & PLACE_HAS_MATRIX) Flash_ReadMatrix(r, &t.matrix);
  if (t.flags & PLACE_HAS_CXFORM) Flash_ReadColorTransform(r, &t.color, 1);
  if (t.flags & PLACE_HAS_RATIO) Flash_ReadU16(r);
  return t;
}

// Recently read tags that carry a matrix or a colour transform (the costly
// reads), by the tag's bytes: a clip that loops, or goes back and plays its
// frames again, reads the same tags every frame. A kept tag is used only
// while its bytes are the ones it was read from. Never saved.
struct PlaceMemo {
  const u8* at = nullptr;
  u32 size = 0;
  u8 bytes[48] = {};
  PlaceTag tag{};
};
constexpr u32 kPlaceSlots = 64;  // the low 6 bits of a tag's hash
PlaceMemo sPlaces[kPlaceSlots];

PlaceTag ReadPlaceTagKept(FlashReader* r) {
  const size_t size = r->end > r->position ? static_cast<size_t>(r->end - r->position) : 0;
  const bool keepable = size > 0 && size <= sizeof PlaceMemo::bytes && (r->position[0] & (PLACE_HAS_MATRIX | PLACE_HAS_CXFORM)) &&
                        !(r->position[0] & PLACE_HAS_NAME);
  if (!keepable) return ReadPlaceTag(r);
  const auto key = reinterpret_cast<std::uintptr_t>(r->position);
  PlaceMemo& m = sPlaces[(key ^ key >> 7 ^ key >> 13) & (kPlaceSlots - 1)];
  if (m.at == r->position && m.size == size && std::memcmp(m.bytes, r->position, size) == 0) return m.tag;
  m.at = r->position;
  m.size = static_cast<u32>(size);
  std::memcpy(m.bytes, r->position, size);
  m.tag = ReadPlaceTag(r);
  return m.tag;
}

void PlaceObject2(FlashSprite* clip, FlashReader* r) {
  const PlaceTag t = ReadPlaceTagKept(r);
  FlashPlace* place;
  if (t.flags & PLACE_MOVE) {
    place = Flash_FindPlaceByDepth(clip, t.depth);
    // A move at an empty depth places the character it names, if any.
    if (!place && t.character >= 0) place = Flash_PlaceObject(clip, t.depth);
  } else {
    place = Flash_PlaceObject(clip, t.depth);
  }
  if (!place) return;
  if (t.character >= 0) Flash_SetPlaceCharacter(place, t.character);
  if (t.flags & PLACE_HAS_MATRIX) place->matrix = t.matrix;
  if (t.flags & PLACE_HAS_CXFORM) place->color = t.color;
  if (t.flags & PLACE_HAS_NAME) place->name = Flash_LookupSymbolId(Flash_ReadString(r));
  if (t.flags & (PLACE_HAS_MATRIX | PLACE_HAS_CXFORM)) Flash_MarkTextsDirty(place);
}

// Frames are counted; the catch-up loop of one advance ends after this many
// rounds (a damaged stream can never hold a frame for ever).
constexpr i32 kMaxRounds = 4;

// Every round advances each child again, so a deep chain of clips catching
// up multiplies the work by four a level. One advance from the top (with
// everything it reaches) visits at most this many clips; a damaged movie
// that asks for more has the rest held where they are for the frame.
constexpr i32 kAdvanceBudget = static_cast<i32>(FLASH_SPRITE_POOL) * 4;
i32 sAdvanceDepth = 0;
i32 sAdvanceLeft = 0;
bool sAdvanceWarned = false;

void AdvanceOne(FlashSprite* clip);

}  // namespace

const u8* Flash_PlayFrameTags(FlashSprite* clip, const u8* position, i32 silent) {
  const u8* end = StreamEnd();
  if (!clip || !position || !end) return nullptr;
  FlashReader r;
  Flash_ReaderInit(&r, position, end);
  for (;;) {
    if (r.position >= end) return nullptr;
    const u32 code = Flash_ReadTagHeader(&r);
    FlashReader body;
    Flash_ReaderInit(&body, r.position, r.tagEnd);
    switch (code) {
      case TAG_END:
        return nullptr;
      case TAG_SHOW_FRAME:
        return r.tagEnd;
      case TAG_DEFINE_SPRITE:
        Flash_ReadU16(&body);
        clip->frameCount = static_cast<i32>(Flash_ReadU16(&body));
        if (clip->frameCount == 1) clip->flags &= static_cast<u16>(~SPRITE_PLAYING);
        break;
      case TAG_DO_ACTION:
        if (!silent) RunBlock(body.position, body.end, clip);
        break;
      case TAG_SET_BACKGROUND_COLOR: {
        const u32 c = Flash_ReadColor(&body, 0);
        const u8 rgba[4] = {static_cast<u8>(c), static_cast<u8>(c >> 8), static_cast<u8>(c >> 16), 255};
        Screen_SetBackgroundColor(nullptr, rgba);
        break;
      }
      case TAG_REMOVE_OBJECT2:
        Flash_RemovePlace(nullptr, Flash_FindPlaceByDepth(clip, static_cast<i32>(Flash_ReadU16(&body))));
        break;
      case TAG_PLACE_OBJECT2:
        PlaceObject2(clip, &body);
        break;
      default:
        break;  // Protect, FreeCharacter, StartSound and the rest: nothing
    }
    r.position = r.tagEnd;
  }
}

void Flash_AdvanceSprite(FlashSprite* clip) {
  if (!clip || (clip->flags & SPRITE_FROZEN)) return;
  if (sAdvanceDepth == 0) sAdvanceLeft = kAdvanceBudget;
  if (sAdvanceLeft <= 0) {
    if (!sAdvanceWarned) Sys_Warnf("movie: more than %d clips advanced in one frame; the rest wait", kAdvanceBudget);
    sAdvanceWarned = true;
    return;
  }
  --sAdvanceLeft;
  ++sAdvanceDepth;
  AdvanceOne(clip);
  --sAdvanceDepth;
}

namespace {

void AdvanceOne(FlashSprite* clip) {
  for (i32 round = 0; round < kMaxRounds; ++round) {
    if (clip->targetFrame < clip->currentFrame) {
      // Back: the places of later frames go, the stream starts again.
      u32 steps = 0;  // a damaged movie's list can hold a cycle
      for (FlashPlace* p = clip->places; p && steps < FLASH_PLACE_POOL; ++steps) {
        FlashPlace* next = p->next;
        if (p->frame > clip->targetFrame) Flash_RemovePlace(nullptr, p);
        p = next;
      }
      clip->tagPosition = clip->tagStart;
      clip->currentFrame = 0;
    }
    if (clip->currentFrame < clip->targetFrame) {
      if (!clip->tagPosition) {
        clip->targetFrame = 1;  // at the stream's end: loop on the next round
      } else {
        ++clip->currentFrame;
        const u8* at = clip->tagPosition;
        while (at && clip->currentFrame < clip->targetFrame) {
          at = Flash_PlayFrameTags(clip, at, 1);
          ++clip->currentFrame;
        }
        if (at) at = Flash_PlayFrameTags(clip, at, 0);
        clip->tagPosition = at;
        if (!at) clip->targetFrame = 1;
      }
    }
    u32 steps = 0;  // a damaged movie's list can hold a cycle
    for (FlashPlace* p = clip->places; p && steps < FLASH_PLACE_POOL; ++steps) {
      FlashPlace* next = p->next;
      if (p->child) {
        if (p->tagCode == TAG_DEFINE_BUTTON2) Flash_ProcessButton(p->child, p->definition);
        Flash_AdvanceSprite(p->child);
      }
      p = next;
    }
    if (clip->currentFrame == clip->targetFrame) {
      if (clip->flags & SPRITE_PLAYING) clip->targetFrame = clip->currentFrame + 1;
      break;
    }
    if (!(clip->flags & SPRITE_CATCH_UP)) break;
  }
  clip->flags &= static_cast<u16>(~SPRITE_CATCH_UP);
}

}  // namespace

void Flash_ProcessButton(FlashSprite* button, const u8* definition) {
  const u8* end = StreamEnd();
  if (!button || !definition || !end) return;
  FlashReader r;
  Flash_ReaderInit(&r, definition, end);
  if (Flash_ReadTagHeader(&r) != TAG_DEFINE_BUTTON2) return;
  FlashReader body;
  Flash_ReaderInit(&body, r.position, r.tagEnd);
  Flash_ReadU16(&body);  // character id
  Flash_ReadU8(&body);   // flags
  const u8* offsetField = body.position;
  const u32 offset = Flash_ReadU16(&body);
  const bool changed = button->requestedState != button->buttonState;
  if (changed)
    while (FlashPlace* first = button->places) {
      Flash_RemovePlace(nullptr, first);
      if (button->places == first) button->places = first->next == first ? nullptr : first->next;
    }
  button->flags &= static_cast<u16>(~SPRITE_HAS_HIT_AREA);
  for (;;) {
    const u32 states = Flash_ReadU8(&body);
    if (states == 0 || body.overrun) break;
    const i32 character = static_cast<i32>(Flash_ReadU16(&body));
    const i32 depth = static_cast<i32>(Flash_ReadU16(&body));
    FlashMatrix matrix;
    FlashColorTransform color;
    Flash_ReadMatrix(&body, &matrix);
    Flash_ReadColorTransform(&body, &color, 1);
    if (states & BUTTON_STATE_HIT) button->flags |= SPRITE_HAS_HIT_AREA;
    if (changed && (states & button->requestedState)) {
      FlashPlace* p = Flash_PlaceObject(button, depth);
      if (p) {
        Flash_SetPlaceCharacter(p, character);
        p->matrix = matrix;
        p->color = color;
      }
    }
  }
  button->buttonEnd = r.tagEnd;
  button->buttonActions = offset && offsetField + offset < r.tagEnd ? offsetField + offset : nullptr;
  if (button->pendingCondition) Flash_RunButtonActions(button);
  button->buttonState = button->requestedState;
}

i32 Flash_RunButtonActions(FlashSprite* button) {
  if (!button) return 0;
  i32 ran = 0;
  const u16 pending = button->pendingCondition;
  if (button->buttonActions && button->buttonEnd) {
    const u8* at = button->buttonActions;
    for (;;) {
      FlashReader r;
      Flash_ReaderInit(&r, at, button->buttonEnd);
      const u32 size = Flash_ReadU16(&r);
      u32 condition = Flash_ReadU16(&r);
      if (r.overrun) break;
      if (condition == BUTTON_COND_RELEASE) condition = BUTTON_COND_PRESS;
      const u8* next = size && size <= static_cast<u32>(button->buttonEnd - at) ? at + size : button->buttonEnd;
      if (pending && condition == pending) {
        RunBlock(r.position, next, button);
        ran = 1;
      }
      if (size == 0 || next >= button->buttonEnd) break;
      at = next;
    }
  }
  button->pendingCondition = 0;
  button->lastDrawnFrame = -1;
  return ran;
}

FlashSprite* Flash_OwningClip(FlashSprite* sprite) {
  for (FlashSprite* s = sprite; s; s = s->holder ? s->holder->parent : nullptr)
    if (s->flags & SPRITE_CLIP) return s;
  return nullptr;
}

void Flash_GotoClipFrame(FlashPlayer*, const FlashValue& frame, FlashSprite* clip, i32 bias, i32 play) {
  FlashSprite* owner = Flash_OwningClip(clip);
  if (!owner) return;
  if (play)
    owner->flags |= SPRITE_PLAYING;
  else
    owner->flags &= static_cast<u16>(~SPRITE_PLAYING);
  i32 target = owner->targetFrame;
  FlashValue v = frame;
  Flash_ValueToSymbol(&v);
  if (v.type == FLASH_SYMBOL) {
    u16 symbol;
    std::memcpy(&symbol, v.data, sizeof symbol);
    target = Flash_FindMarkerFrame(nullptr, symbol, owner->character);
  } else if (v.type == FLASH_INTEGER) {
    std::memcpy(&target, v.data, sizeof target);
  }
  const i64 t = i64{target} + bias;
  // Between 0 (a restart) and the last frame.
  target = t < 0 ? 0 : t > owner->frameCount ? owner->frameCount : static_cast<i32>(t);
  owner->targetFrame = target;
}

i32 Flash_FindMarkerFrame(FlashScreen* screen, u16 marker, i32 kind) {
  FlashScreen* s = screen ? screen : Screen_GetCurrent();
  if (!s || !marker) return 0;
  const u8* m = reinterpret_cast<const u8*>(s->header[MOVIE_HDR_MARKERS]);
  for (i32 i = 1; i <= s->markerCount; ++i) {
    const u8* e = m + MARKER_SIZE * static_cast<u32>(i);
    if (ReadLE16(e + MARKER_KIND) == static_cast<u16>(kind) &&
        Flash_GetNameSymbol(s, static_cast<i16>(ReadLE16(e + MARKER_NAME))) == marker)
      return static_cast<i16>(ReadLE16(e + MARKER_FRAME));
  }
  return 0;
}

u16 Flash_FindMarkerAtFrame(FlashScreen* screen, i32 frame, i32 kind) {
  FlashScreen* s = screen ? screen : Screen_GetCurrent();
  if (!s) return 0;
  const u8* m = reinterpret_cast<const u8*>(s->header[MOVIE_HDR_MARKERS]);
  for (i32 i = 1; i <= s->markerCount; ++i) {
    const u8* e = m + MARKER_SIZE * static_cast<u32>(i);
    if (ReadLE16(e + MARKER_KIND) == static_cast<u16>(kind) && static_cast<i16>(ReadLE16(e + MARKER_FRAME)) == frame)
      return Flash_GetNameSymbol(s, static_cast<i16>(ReadLE16(e + MARKER_NAME)));
  }
  return 0;
}
