// The movie runtime as the HUD, the screens and the host layer call it:
// screen resources (movie files), the shared symbol table and the screen
// message protocol. Byte layouts and limits: frontend/movie_format.h.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/math.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie_format.h"
#include "platform/types.h"

struct FlashSprite;
struct FlashPlace;
struct FlashDrawState;
struct FlashDrawList;

// ---------------------------------------------------------------------------
// Symbol table
// ---------------------------------------------------------------------------

// One record of the fixed table of names that movies and code share. The
// hash is 0 until the first bind of the run hashes the table.
struct FlashSymbol {
  u32 hash;
  const char* name;  // null in the end record
  u16 id;
  u16 reserved;
};
inline constexpr u32 FLASH_SYMBOL_RECORDS = 2015;  // the end record follows
inline constexpr u16 FLASH_FIRST_DYNAMIC_ID = 2014;
// The table (generated from data/movies/symbols.txt), FLASH_SYMBOL_RECORDS
// records and the end record.
extern FlashSymbol gFlashSymbolTable[FLASH_SYMBOL_RECORDS + 1];

// ---------------------------------------------------------------------------
// Screen messages
// ---------------------------------------------------------------------------

// The record a host handler receives; it sees it only during the call.
struct ScreenMessage {
  u16 kind;      // a ScreenEventKind
  u16 object;    // symbol id of what the message is about
  u16 menu;      // the screen's current menu when sent (0 none)
  u16 reserved;  // 0
  f32 frameTime;
  i32 argument;
  void* reply;   // a record the host may fill, or null
};

// A host handler: the message -> an opaque reply, null when not handled.
// Integer and text answers are written with Screen_ReplyInt and
// Screen_ReplyText.
using ScreenHostHandler = void* (*)(const ScreenMessage& message);

// The loadMovie reply: the runtime sends it with the screen-set descriptor;
// the host fills in the screen resource, its size and its material table.
struct FlashLoadMovieReply {
  const void* descriptor;
  const u8* resource;
  u32 size;
  const void* materials;
};

// Handed with filmLoopInfoRequest, and filled by Flash_FindObjectById for
// game code. Never stored.
struct FlashObjectRef {
  u32 again;       // non-zero: ask again
  u16 targetFrame;
  u16 mark;        // 0x3333 when filled by Flash_FindObjectById
  FlashPlace* place;
  FlashDrawState* parentState;  // null when filled by Flash_FindObjectById
};

// Handed with spriteInfoRequest. Never stored.
struct FlashRtcObject {
  u32 again;
  i32 image;  // -1 or below: stop
  u32 reserved;
  u16 reserved2;
  u16 mark;   // 0xBABA
  FlashPlace* place;
  FlashDrawState* state;
};

// The shared integer reply cell: the integer and a reference to it. A
// handler's integer answer is the address of the reference.
struct FlashIntReplyCell {
  i32 value;
  i32* ref;
};

// ---------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------

inline constexpr u32 SCREEN_MENU_STACK_SIZE = 32;
inline constexpr u32 SCREEN_PADS = 4;
inline constexpr u32 SCREEN_REPEAT_BUTTONS = 15;  // button symbols 28-42
inline constexpr u32 SCREEN_NAME_IDS = 2048;

// The one loaded movie. Cleared when a screen is released; never saved.
// What the console converted in place (the header words, the character
// table, the font records' names) lives here: the resource is never
// written, so a resident resource entered again reads the same.
struct FlashScreen {
  // Menus and input.
  u32 menuStack[SCREEN_MENU_STACK_SIZE];
  i32 menuDepth;
  f32 frameTime;
  u32 frameCounter;
  struct ButtonRepeat {
    f32 countdown;
    f32 lockout;
  } buttonRepeat[SCREEN_PADS][SCREEN_REPEAT_BUTTONS];
  struct StickRepeat {
    f32 countdown;
    u16 direction;
  } stickRepeat[SCREEN_PADS];
  i32 claimingPad;
  i32 controllingPad;  // 0 none, 1-4 that pad, 100 any
  i32 lastActingPad;
  u16 lastButton;
  i32 markerCount;
  u16 currentMenu;
  u16 enteringMenu;
  u16 queuedMenu;
  i32 transitionBusy;
  FlashSprite* focusedButton;
  u16 currentMenuFrameRef;
  // The movie chunk header: the 8 words as addresses (0 where the word is 0).
  uintptr_t header[MOVIE_HEADER_WORDS];
  ScreenHostHandler hostHandler;
  FlashSprite* sprites;  // creation order; the first is the root clip
  i32 characterCount;
  // Name binding: entry n the symbol id of the movie's n-th name.
  u16 nameIds[SCREEN_NAME_IDS];
  i32 nameCount;
  u8* replyBuffer;
  FlashDrawList* background;
  u8 backgroundColor[4];  // RGBA
  const u8* textureRecords;  // "TEXTURE RECORDS", null when missing
  const void* materials;     // the host's material table

  // The resource and its converted tables.
  const u8* resource;
  u32 resourceSize;
  i32 textureRecordCount;
  // Character table: the addresses of the definitions, then a zero word.
  std::vector<uintptr_t> characters;
  // The symbol id of each font of the chain, in chain order.
  std::vector<u16> fontSymbols;
  // Offsets of the movie's names in the names block (entry n for name n).
  std::vector<u32> nameOffsets;
  // The movie's stored name hashes -> their name indexes, in list order.
  std::unordered_map<u32, std::vector<u16>> nameIndex;

  // The runtime's own state of this screen.
  i32 backgroundListed;  // 1 while the background list holds its rectangle
  u8 poolWarnings;       // bit 0 sprites, bit 1 places: warned once a screen
  // Characters whose scripts a limit has stopped (warned once each).
  std::vector<i32> actionWarnings;
};

// The current screen (null while none is loaded); the screen layer sets it.
FlashScreen* Screen_GetCurrent();
void Screen_SetCurrent(FlashScreen* screen);

// ---------------------------------------------------------------------------
// Movie files
// ---------------------------------------------------------------------------

// The data of the chunk of that name (whole-string compare, case matters)
// before the end mark or the end of the resource; null when none.
const u8* Flash_FindNamedChunk(const char* name, const void* resource, u32 size);
// Adds base to the words of a table the caller owns (length words). With a
// count, exactly that many (within the length); with 0, words up to the one
// followed by a zero word. An empty table (first word 0) converts nothing.
// -> the number of words converted.
i32 Flash_RelocateTable(uintptr_t* table, u32 length, uintptr_t base, i32 count);
// The number of names in "TEXTURE NAMES" and, when out is given, the first
// name. 0 without the chunk (out is then not written).
i32 Screen_CountTextureNames(const void* resource, u32 size, const char** outFirstName);

// The checking pass over the movie chunk chunkName of a resource: every
// offset, count and length the runtime follows. -> true when the movie is
// whole; else false with a one-line fault in fault (may be null).
bool Flash_CheckMovie(const void* resource, u32 size, const char* chunkName, char* fault, u32 faultSize);
// Enters a screen resource: checks it (a damaged movie halts the program
// with "movie SET (FILE): fault"), fills the screen's header, character
// table, marker count, texture records, name binding and font symbols. The
// resource is read in place and never written.
void Flash_EnterMovie(FlashScreen* screen, const char* chunkName, const void* resource, u32 size,
                      const char* fileName);

// ---------------------------------------------------------------------------
// Symbols
// ---------------------------------------------------------------------------

// Flash_HashName (frontend/movie_format.h).
// Binds every name of the screen's movie: its name-id table and count.
void Flash_BindMovieNames(FlashScreen* screen);
// The id of a name in the current screen: its movie's binding first, then
// the global table; 0 when neither knows it.
u16 Flash_LookupSymbolId(const char* name);
// The id from the global table alone; 0 when it lacks the name.
u16 Flash_LookupGlobalSymbol(const char* name);
// The id bound to the movie's n-th name (index 0 and beyond the names: 0).
u16 Flash_GetNameSymbol(FlashScreen* screen, i32 index);
// The first name of the movie bound to the id, or "##UnDefined".
const char* Flash_GetSymbolName(FlashScreen* screen, u16 id);

// ---------------------------------------------------------------------------
// Messages (screen null: the current one)
// ---------------------------------------------------------------------------

void* Screen_SendMessage(FlashScreen* screen, u16 kind, u16 object, i32 argument, void* reply);
void* Screen_SendEvent(FlashScreen* screen, u16 kind, u16 object);
i32 Screen_QueryInt(FlashScreen* screen, u16 kind, u16 object, i32 argument);
i32 Screen_QueryIntData(FlashScreen* screen, u16 object, i32 argument);
i32 Screen_QueryIntOr(FlashScreen* screen, u16 object, i32 fallback);
// The answer's low 16 bits, or NoWhere (17) when unanswered or 0.
u16 Screen_QueryMarker(FlashScreen* screen, u16 object);
// Sends stringDataRequest with the fallback's address in the buffer's first
// word. -> the handler's answer (null: unanswered); its text through
// Screen_ReadTextReply.
void* Screen_RequestString(FlashScreen* screen, u16 object, i32 argument, const char* fallback);
// The text of a stringDataRequest answer: the fallback, a text inside the
// reply buffer (cut at the buffer's end), or null for no text. Answers that
// are not the reply buffer, and first words pointing anywhere else, give null.
const char* Screen_ReadTextReply(const void* answer, const char* fallback);
// The shared 2,048-byte reply buffer; its first word is pointer-sized and
// text starts at byte 16.
u8* Screen_GetReplyBuffer(FlashScreen* screen);
// The shared integer reply cell.
FlashIntReplyCell* Screen_GetIntReplyCell();
// Points the cell's reference at its integer (screen shut-down).
void Screen_ResetIntReplyCell();

// Handlers' answers: the integer in the shared cell (-> the answer to
// return), and a text copied to byte 16 of the reply buffer, at most 2,031
// characters, always terminated (-> the buffer).
void* Screen_ReplyInt(i32 value);
void* Screen_ReplyText(const char* text);

// ---------------------------------------------------------------------------
// The screen layer: display lists, pools, loading and the frame
// ---------------------------------------------------------------------------

inline constexpr u32 FLASH_SPRITE_POOL = 200;
inline constexpr u32 FLASH_PLACE_POOL = 400;
inline constexpr u32 FLASH_DEPTHS = MOVIE_MAX_DEPTH + 1;  // 928
inline constexpr u32 FLASH_DEPTH_WORDS = FLASH_DEPTHS / 32;
static_assert(FLASH_DEPTHS % 32 == 0);

// FlashSprite flags.
enum : u16 {
  SPRITE_PLAYING = 0x0001,
  SPRITE_HIDDEN = 0x0002,
  SPRITE_CLIP = 0x0004,
  SPRITE_BUTTON = 0x0008,
  SPRITE_HAS_HIT_AREA = 0x0010,
  SPRITE_RTC_CLIP = 0x0020,
  SPRITE_RTC_SHAPES = 0x0040,
  SPRITE_FROZEN = 0x0080,
  SPRITE_SETTLED = 0x0100,
  SPRITE_CATCH_UP = 0x0200,
};

// A 2-D transform in the movies' row-vector form: {a, b, 0, c, d, 0, tx,
// ty, 1}, a point (x, y) going to (x a + y c + tx, x b + y d + ty).
using FlashMatrix = Mat3;
void Flash_MatrixIdentity(FlashMatrix* m);
// The other matrix operations are in frontend/drawlist.h.

// A colour transform: add {r, g, b, a} and multiply {r, g, b, a}.
struct FlashColorTransform {
  f32 add[4];
  f32 mul[4];
};

// The state a clip or shape is drawn with. A host that alters it sets the
// changed mark.
struct FlashDrawState {
  FlashMatrix matrix;
  f32 add[4];
  f32 mul[4];
  i32 changed;
};
// The root state: identity, add 0, multiply 1, unchanged.
void Flash_RootDrawState(FlashDrawState* out);
// compose (parent, place): the place's transform first, then the parent's;
// adds summed, multipliers multiplied, per channel.
void Flash_ComposeState(FlashDrawState* out, const FlashDrawState& parent, const FlashPlace& place);

// One display-list entry; pool of 400. Never saved.
struct FlashPlace {
  u32 tagCode;  // of its character; 0 marks a free slot
  i32 frame;    // of the parent when placed
  i32 depth;
  i32 character;      // -1 none
  i32 baseCharacter;  // for image switching
  FlashSprite* parent;
  FlashSprite* child;  // sprite and button characters
  u16 name;            // instance name (symbol id; 0 none)
  FlashMatrix matrix;
  FlashColorTransform color;
  void* shape;  // the shape object of shape and text characters (none yet)
  const u8* definition;
  FlashPlace* next;  // in the parent's display list
};

// A clip or button instance; pool of 200. Never saved.
struct FlashSprite {
  i32 character;  // -1 marks a free slot
  u16 flags;
  i32 currentFrame;  // 1-based; 0 before the first frame
  i32 lastDrawnFrame;
  i32 targetFrame;
  i32 frameCount;
  u16 buttonState;
  u16 requestedState;
  u16 pendingCondition;
  const u8* tagStart;        // the definition's tag (its DefineSprite or DefineButton2)
  const u8* tagPosition;     // the next frame's first tag; null at the stream's end
  const u8* buttonActions;   // the first condition-action record, null when none
  const u8* buttonEnd;       // the end of the DefineButton2 tag
  FlashPlace* holder;        // null for the root clip
  FlashPlace* places;        // display list, ascending depth
  u32 depthBits[FLASH_DEPTH_WORDS];
  FlashSprite* next;         // in the screen's sprite list
};

// Load requests and the per-update entry.
void Screen_RequestLoad(const char* chunkName, ScreenHostHandler handler, const void* descriptor);
// The movie chunk of the pending load request, null when none is pending.
const char* Screen_GetPendingLoad();
void Screen_ResetMenuStack();
i32 Screen_RestorePreviousLoad();
// Screen_Update (frontend/shell.h): a pending load, the swap, one frame and
// the draw walk.
void Screen_RunFrame(FlashScreen* screen);
// Plays the last walk's record of submissions to the device in the movie
// pass (nothing without a current screen).
void Screen_Render(i32 argument);
void Screen_Release(FlashScreen* screen);
void Screen_Shutdown();
i32 Screen_IsIdle();
i32 Screen_IsLoaded(const char* name);
// The chunk name of the current screen's set (null without a screen).
const char* Screen_GetLoadedName();
ScreenHostHandler Screen_SetHostHandler(ScreenHostHandler handler);
// Stores the colour (null: the default 102, 153, 153, 255) and rebuilds the
// background list: a list exists only for a colour other than the default
// in red, green or blue.
void Screen_SetBackgroundColor(FlashScreen* screen, const u8* rgba);
// 1 while the screen has a background list.
i32 Screen_HasBackground(FlashScreen* screen);
// The definition of a character (null outside the table).
const u8* Screen_GetCharacter(FlashScreen* screen, i32 character);
// The draw walk of the current screen: once after every screen frame.
void Screen_DrawWalk(FlashScreen* screen);
void Screen_DrawSprite(FlashSprite* clip, FlashDrawState* parent, i32 reuse);
void Screen_DrawObjectImage(FlashRtcObject* object);
// The screen record the layer owns (the one the loads fill).
FlashScreen* Screen_GetRecord();

FlashSprite* Flash_NewSprite(FlashScreen* screen, FlashPlace* holder, const u8* definition, i32 character);
void Flash_FreeSprite(FlashScreen* screen, FlashSprite* sprite);
// -> the place at that depth (a new one when the depth is free); null when
// the depth is out of range or the pool is full.
FlashPlace* Flash_PlaceObject(FlashSprite* sprite, i32 depth);
void Flash_RemovePlace(FlashScreen* screen, FlashPlace* place);
void Flash_SetPlaceCharacter(FlashPlace* place, i32 character);
FlashPlace* Flash_FindPlaceByDepth(FlashSprite* sprite, i32 depth);
FlashPlace* Flash_FindPlaceByName(u16 name);
// The first used place in the pool with that instance name holding a clip,
// else the first holding a button (a button and a clip may share a name),
// or null.
FlashPlace* Flash_FindClipPlaceByName(u16 name);
// Pool use (tests and the fuzz targets): slots in use.
i32 Flash_SpritesInUse();
i32 Flash_PlacesInUse();

// ---------------------------------------------------------------------------
// Tag reader, timelines and clip control
// ---------------------------------------------------------------------------

// A bounded reader: reads past the end give 0 and stay at the end.
struct FlashReader {
  const u8* position;
  const u8* end;       // the bound of every read
  const u8* tagStart;  // of the current tag
  const u8* tagEnd;
  u32 tagLength;
  u32 bits;      // pending bits, most significant first
  i32 bitCount;
  i32 overrun;   // set by a read that passed the end
};
// The smallest reads are inline: the timelines and scripts make millions
// of them a game.
inline void Flash_ReaderInit(FlashReader* r, const u8* position, const u8* end) {
  *r = FlashReader{};
  r->position = position;
  r->end = end;
  r->tagStart = position;
  r->tagEnd = end;
}
inline u32 Flash_ReadByte(FlashReader* r) {
  if (r->position >= r->end) {
    r->overrun = 1;
    return 0;
  }
  return *r->position++;
}
inline u32 Flash_ReadU8(FlashReader* r) {
  r->bitCount = 0;
  return Flash_ReadByte(r);
}
inline u32 Flash_ReadU16(FlashReader* r) {
  r->bitCount = 0;
  const u32 lo = Flash_ReadByte(r);
  return lo | Flash_ReadByte(r) << 8;
}
u32 Flash_ReadU32(FlashReader* r);
f64 Flash_ReadDouble(FlashReader* r);
// The string in place, or "" when it has no terminator before the end
// (the reader then stands at the end).
const char* Flash_ReadString(FlashReader* r);
// Red in the low byte, then green, blue, alpha (255 without alpha).
u32 Flash_ReadColor(FlashReader* r, i32 withAlpha);
u32 Flash_ReadBits(FlashReader* r, i32 n);
i32 Flash_ReadSignedBits(FlashReader* r, i32 n);
i32 Flash_ReadBit(FlashReader* r);
// {xmin, xmax, ymin, ymax} in twips.
void Flash_ReadRect(FlashReader* r, i32 out[4]);
void Flash_ReadMatrix(FlashReader* r, FlashMatrix* out);
void Flash_ReadColorTransform(FlashReader* r, FlashColorTransform* out, i32 withAlpha);
// -> the tag code; sets the tag's start, end and length (bounded by the
// reader's end).
inline u32 Flash_ReadTagHeader(FlashReader* r) {
  r->tagStart = r->position;
  const u32 code = Flash_ReadU8(r);
  r->tagLength = Flash_ReadU16(r);
  const size_t left = static_cast<size_t>(r->end - r->position);
  r->tagEnd = r->position + (r->tagLength < left ? r->tagLength : left);
  return code;
}

const u8* Flash_PlayFrameTags(FlashSprite* clip, const u8* position, i32 silent);
void Flash_AdvanceSprite(FlashSprite* clip);
void Flash_ProcessButton(FlashSprite* button, const u8* definition);
i32 Flash_RunButtonActions(FlashSprite* button);
struct FlashPlayer;
struct FlashValue;
void Flash_GotoClipFrame(FlashPlayer* player, const FlashValue& frame, FlashSprite* clip, i32 bias, i32 play);
i32 Flash_FindMarkerFrame(FlashScreen* screen, u16 marker, i32 kind);
u16 Flash_FindMarkerAtFrame(FlashScreen* screen, i32 frame, i32 kind);
// The clip that frame commands of this sprite act on: itself when it has
// the clip flag, else the first clip up the holding chain.
FlashSprite* Flash_OwningClip(FlashSprite* sprite);

// Clip control for game code.
FlashObjectRef* Flash_FindObjectById(FlashObjectRef* out, u16 name);
i32 Flash_IsClipPlaying(const FlashObjectRef* object);
FlashSprite* Flash_SetClipPlaying(const FlashObjectRef* object, i32 on);
FlashSprite* Flash_SetClipHidden(const FlashObjectRef* object, i32 on);
i32 Flash_IsClipFrozen(const FlashObjectRef* object);
FlashSprite* Flash_SetClipFrozen(const FlashObjectRef* object, i32 on);
FlashSprite* Flash_SetClipSettled(const FlashObjectRef* object, i32 on);
i32 Flash_GetClipCharacter(const FlashObjectRef* object);
FlashSprite* Flash_ClipGotoFrame(const FlashObjectRef* object, i32 frame);
i32 Flash_GetClipFrame(const FlashObjectRef* object);
// On the state a filmLoopInfoRequest hands over.
void Flash_GetLoopPosition(const FlashObjectRef* object, f32* x, f32* y);
void Flash_SetLoopPosition(FlashObjectRef* object, f32 x, f32 y);
// Moves the loop from where its clip stands by (dx, dy) pixels, and
// scales it about its own origin (a and c times sx, b and d times sy);
// both mark the state changed.
void Flash_MoveLoopBy(FlashObjectRef* object, f32 dx, f32 dy);
void Flash_ScaleLoop(FlashObjectRef* object, f32 sx, f32 sy);
void Flash_SetLoopColor(FlashObjectRef* object, i32 red, i32 green, i32 blue);
void Flash_SetObjectColor(FlashObjectRef* object, i32 red, i32 green, i32 blue, i32 alpha);
void Flash_ScaleLoopAlpha(FlashObjectRef* object, f32 factor);
// On a shape drawn by the host.
void Flash_GetShapeSize(const FlashRtcObject* object, f32 out[2]);
void Flash_GetShapeCenter(const FlashRtcObject* object, f32 out[2]);
void Flash_GetShapeCorners(const FlashRtcObject* object, f32 outMin[2], f32 outMax[2]);
// The shape's own rectangle, before the object's matrix: x min, x max,
// y min, y max in pixels (all 0 when the place holds no shape).
void Flash_GetShapeBounds(const FlashRtcObject* object, f32 out[4]);
void Flash_GetObjectMatrix(const FlashRtcObject* object, FlashMatrix* out);
void Flash_GetObjectPositionF(const FlashRtcObject* object, f32* x, f32* y);
void Flash_SetObjectPositionF(FlashRtcObject* object, f32 x, f32 y);
void Flash_GetObjectPosition(const FlashRtcObject* object, i32* x, i32* y);
void Flash_MoveObjectBy(FlashRtcObject* object, f32 dx, f32 dy);
void Flash_SetObjectX(FlashRtcObject* object, i32 x);
void Flash_SetObjectY(FlashRtcObject* object, i32 y);
void Flash_ScaleObject(FlashRtcObject* object, f32 sx, f32 sy);
void Flash_RotateObject(FlashRtcObject* object, f32 degrees);
void Flash_SetShapeColor(FlashRtcObject* object, i32 red, i32 green, i32 blue, i32 alpha);
void Flash_SetObjectAlpha(FlashRtcObject* object, f32 alpha);
i32 Flash_IsInsideClipNamed(const FlashPlace* place, u16 name);
// Every edit text at or under the place lays out again on its next draw.
void Flash_MarkTextsDirty(FlashPlace* place);

// ---------------------------------------------------------------------------
// The action interpreter
// ---------------------------------------------------------------------------

inline constexpr u32 FLASH_STACK_BYTES = 2048;
inline constexpr u32 FLASH_GLOBALS = 64;
inline constexpr u32 FLASH_PARAMETERS = 8;
inline constexpr u32 FLASH_STRING_MAX = 63;
inline constexpr u32 FLASH_VALUE_DATA = 64;

enum FlashValueType : u8 {
  FLASH_STRING = 0,
  FLASH_DOUBLE = 6,
  FLASH_INTEGER = 7,
  FLASH_SYMBOL = 10,
  FLASH_OBJECT = 11,
  FLASH_UNDEFINED = 255,
};

// An object value holds a place (kind 0) or a script function (kind 1:
// its parameter count's position and the end of its block).
struct FlashValue {
  u8 type;
  u32 length;
  u8 data[FLASH_VALUE_DATA];
};

struct FlashVariable {
  u16 name;
  FlashValue value;
};
struct FlashVarTable {
  i32 count;
  i32 capacity;
  FlashVariable* records;
};

// The one player of the runtime. Never saved.
struct FlashPlayer {
  FlashVarTable globals;
  FlashVariable globalRecords[FLASH_GLOBALS];
  FlashValue callResult;
  u8 stack[FLASH_STACK_BYTES];
  u32 depth;     // bytes in use
  u32 floor;     // the running block's entry depth: its pops stop there
  i32 overflow;  // set when a limit ended the running block
};
FlashPlayer* Flash_GetPlayer();
// Clears the stack and the variables (a screen swap).
void Flash_ResetPlayer(FlashPlayer* player);

// reader: on the first action record, bounded by its block. Leaves exactly
// one value on the stack.
void Flash_ExecuteActions(FlashPlayer* player, FlashReader* reader, FlashSprite* clip);
// -> 0 when the value does not fit (the stack is unchanged).
i32 Flash_PushValue(FlashPlayer* player, const FlashValue& value);
// An empty stack (or one at the running block's entry depth) gives the
// undefined value.
void Flash_PopValue(FlashPlayer* player, FlashValue* out);
void Flash_MakeInt(FlashValue* v, i32 n);
void Flash_MakeDouble(FlashValue* v, u64 bits);
void Flash_MakeString(FlashValue* v, const char* text);  // cut at 63 characters
void Flash_MakeSymbol(FlashValue* v, u16 id);
void Flash_MakeObject(FlashValue* v, FlashPlace* place);
void Flash_MakeUndefined(FlashValue* v);
i32 Flash_ValueToSymbol(FlashValue* v);
FlashPlace* Flash_ValuePlace(const FlashValue& v);
// -> the stored value; null when the table is full.
FlashValue* Flash_SetVariable(FlashVarTable* table, u16 name, const FlashValue& value);
FlashValue* Flash_SetSymbolVariable(FlashVarTable* table, u16 name, u16 symbol);
const FlashValue* Flash_GetVariable(const FlashVarTable* table, u16 name);
const FlashVariable* Flash_GetVariableAt(const FlashVarTable* table, i32 index);
i32 Flash_GetProperty(FlashPlayer* player, FlashValue* out, i32 index, FlashSprite* clip);
i32 Flash_SetProperty(FlashPlayer* player, i32 index, const FlashValue& value);
void Flash_CallFunction(FlashPlayer* player, FlashReader* reader, FlashSprite* clip, u16 function);
// The glue actions (2000-2013): -> 1 when the action ran (it pushed its
// result), 0 when the id has none.
i32 Flash_RunGlueAction(FlashPlayer* player, u16 function, FlashSprite* clip, FlashVarTable* locals);
