// The movie runtime as the HUD, the screens and the host layer call it:
// screen resources (movie files), the shared symbol table and the screen
// message protocol. Byte layouts and limits: frontend/movie_format.h.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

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
