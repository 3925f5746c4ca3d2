// The screen resource ("mvdata.bin" of a movie file): byte layouts, tag and
// action codes and the limits the runtime keeps. The movie compiler
// (tools/moviebuild) writes against this header and the runtime reads
// against it; docs/formats/movie.md describes the file. All numbers are
// little endian.
#pragma once

#include "platform/types.h"

// ---- Chunks ----------------------------------------------------------------
// {u32 size (to the next chunk; 0 ends the sequence), char name[36]} and data.
inline constexpr u32 MOVIE_CHUNK_HEADER_SIZE = 40;
inline constexpr u32 MOVIE_CHUNK_NAME_SIZE = 36;
inline constexpr u32 MOVIE_CHUNK_ALIGN = 4;
inline constexpr const char* MOVIE_CHUNK_TEXTURE_NAMES = "TEXTURE NAMES";
inline constexpr const char* MOVIE_CHUNK_TEXTURE_RECORDS = "TEXTURE RECORDS";

// ---- TextureRecord (20 bytes) ------------------------------------------------
inline constexpr u32 TEXREC_SIZE = 20;
inline constexpr u32 TEXREC_PAGE = 0;    // i16 material page (the movies use 0)
inline constexpr u32 TEXREC_INDEX = 2;   // i16 material index within the page
inline constexpr u32 TEXREC_LEFT = 4;    // f32, texture coordinates
inline constexpr u32 TEXREC_TOP = 8;     // f32
inline constexpr u32 TEXREC_WIDTH = 12;  // f32; 0: no texture for bitmap fills
inline constexpr u32 TEXREC_HEIGHT = 16; // f32; a glyph page's texel size

// ---- MovieChunkHeader: 8 words, offsets from the resource start ---------------
inline constexpr u32 MOVIE_HEADER_WORDS = 8;
inline constexpr u32 MOVIE_HEADER_SIZE = 4 * MOVIE_HEADER_WORDS;
enum MovieHeaderWord : u32 {
  MOVIE_HDR_MARKERS = 0,
  MOVIE_HDR_UNUSED1 = 1,  // written 0
  MOVIE_HDR_CHARACTERS = 2,
  MOVIE_HDR_BITMAPS = 3,
  MOVIE_HDR_FONTS = 4,
  MOVIE_HDR_NAMES = 5,
  MOVIE_HDR_HASHES = 6,
  MOVIE_HDR_UNUSED7 = 7,  // written 0
};

// ---- MovieMarker: {i16 frame (from 1), i16 name index (from 1; 0 ends), i16 kind}
// Entry 0 is a header the runtime skips (written as zeros).
inline constexpr u32 MARKER_SIZE = 6;
inline constexpr u32 MARKER_FRAME = 0;
inline constexpr u32 MARKER_NAME = 2;
inline constexpr u32 MARKER_KIND = 4;  // character id of the clip; 0 the root

// ---- FlashFont record and FlashGlyph ---------------------------------------------
inline constexpr u32 FONT_SIZE_FIELD = 0;     // u32 bytes to the next record; 0 ends
inline constexpr u32 FONT_NAME = 4;           // u16 name index
inline constexpr u32 FONT_PAGE = 6;           // i16 TextureRecord of the glyph page
inline constexpr u32 FONT_LINE_HEIGHT = 9;    // i8 pixels
inline constexpr u32 FONT_SPACE_ADVANCE = 11; // u8 pixels
inline constexpr u32 FONT_HIGHEST_CODE = 14;  // i16
inline constexpr u32 FONT_HEADER_SIZE = 20;
inline constexpr u32 GLYPH_SIZE = 12;
inline constexpr i32 FONT_FIRST_CODE = 33;  // '!'
inline constexpr i32 FONT_LAST_CODE = 255;

// ---- Name hashes: {u32 hash, u32 offset in the names block}, ended by hash 0 --
inline constexpr u32 NAME_HASH_PAIR_SIZE = 8;

// ---- Tags: {u8 code, u16 length, body} -----------------------------------------
inline constexpr u32 TAG_HEADER_SIZE = 3;
inline constexpr u32 TAG_MAX_BODY = 65535;
enum FlashTagCode : u8 {
  TAG_END = 0,
  TAG_SHOW_FRAME = 1,
  TAG_DEFINE_SHAPE = 2,
  TAG_FREE_CHARACTER = 3,
  TAG_DEFINE_BITS = 6,
  TAG_SET_BACKGROUND_COLOR = 9,
  TAG_DEFINE_TEXT = 11,
  TAG_DO_ACTION = 12,
  TAG_START_SOUND = 15,
  TAG_DEFINE_BITS_LOSSLESS = 20,
  TAG_DEFINE_BITS_JPEG2 = 21,
  TAG_DEFINE_SHAPE2 = 22,
  TAG_PROTECT = 24,
  TAG_PLACE_OBJECT2 = 26,
  TAG_REMOVE_OBJECT2 = 28,
  TAG_DEFINE_SHAPE3 = 32,
  TAG_DEFINE_TEXT2 = 33,
  TAG_DEFINE_BUTTON2 = 34,
  TAG_DEFINE_BITS_JPEG3 = 35,
  TAG_DEFINE_BITS_LOSSLESS2 = 36,  // the bitmap definition the compiler writes
  TAG_DEFINE_EDIT_TEXT = 37,
  TAG_DEFINE_SPRITE = 39,
};
// A bitmap definition's body is just {u16 bitmap id}.
inline constexpr bool Movie_IsBitmapTag(u32 code) {
  return code == TAG_DEFINE_BITS || code == TAG_DEFINE_BITS_LOSSLESS || code == TAG_DEFINE_BITS_JPEG2 ||
         code == TAG_DEFINE_BITS_JPEG3 || code == TAG_DEFINE_BITS_LOSSLESS2;
}
// The shape builder's limits: the checking pass refuses movies past them,
// and the compiler refuses shapes that would pass them.
inline constexpr i32 SHAPE_MAX_FILL_STYLES = 32;
inline constexpr i32 SHAPE_MAX_LINE_STYLES = 16;
inline constexpr i32 SHAPE_MAX_CONTOURS = 48;
inline constexpr i32 SHAPE_MAX_POINTS = 329;
// The draw pools every shape and edit text on the screen shares at one
// time, and the polygon builder's points: the compiler refuses a frame that
// would need more. Texture handle 0 means none, so 255 handles can be held.
// The game's texts come on top of what the compiler counts: the busiest
// screens of the sample disc (the roster editor's list with a player's
// action box over it, the team select, the lineup lists) take up to about
// 3,050 vertices and 4,950 index entries, so both pools are twice that.
inline constexpr i32 DRAW_POOL_VERTICES = 6400;
inline constexpr i32 DRAW_POOL_INDEX_ENTRIES = 10000;
inline constexpr i32 DRAW_POOL_TEXTURE_HANDLES = 256;
inline constexpr i32 DRAW_POOL_SHAPES = 225;
inline constexpr i32 POLY_MAX_POINTS = 512;

// DefineSprite: {u16 character id, u16 frame count}; its frame tags follow in
// the same stream up to End.
inline constexpr u32 SPRITE_HEADER_BODY = 4;

// PlaceObject2 flags.
enum : u8 {
  PLACE_MOVE = 0x01,
  PLACE_HAS_CHARACTER = 0x02,
  PLACE_HAS_MATRIX = 0x04,
  PLACE_HAS_CXFORM = 0x08,
  PLACE_HAS_RATIO = 0x10,
  PLACE_HAS_NAME = 0x20,
};
// Button record state bits (0 ends the records).
enum : u8 {
  BUTTON_STATE_UP = 0x01,
  BUTTON_STATE_OVER = 0x02,
  BUTTON_STATE_DOWN = 0x04,
  BUTTON_STATE_HIT = 0x08,
};
// Button conditions the runtime tests (0x0008 counts as 0x0004).
enum : u16 {
  BUTTON_COND_ROLL_OVER = 0x0001,
  BUTTON_COND_ROLL_OUT = 0x0002,
  BUTTON_COND_PRESS = 0x0004,
  BUTTON_COND_RELEASE = 0x0008,
};

// ---- Actions: u8 code; codes 0x80 and up carry {u16 length, data} ------------------
enum FlashActionCode : u8 {
  ACTION_END = 0x00,
  ACTION_PLAY = 0x06,
  ACTION_STOP = 0x07,
  ACTION_POP = 0x17,
  ACTION_GET_VARIABLE = 0x1C,
  ACTION_SET_VARIABLE = 0x1D,
  ACTION_CALL_FUNCTION = 0x3D,
  ACTION_RETURN = 0x3E,
  ACTION_GOTO_FRAME = 0x81,
  ACTION_CONSTANT_POOL = 0x88,
  ACTION_PUSH = 0x96,
  ACTION_JUMP = 0x99,
  ACTION_DEFINE_FUNCTION = 0x9B,
  ACTION_IF = 0x9D,
  ACTION_GOTO_FRAME2 = 0x9F,
};
// Push value types.
enum : u8 {
  PUSH_STRING = 0,
  PUSH_DOUBLE = 6,
  PUSH_INTEGER = 7,
  PUSH_CONSTANT8 = 8,
};
inline constexpr u32 ACTION_MAX_CONSTANTS = 127;

// ---- Limits ------------------------------------------------------------------------
inline constexpr u32 MOVIE_MAX_NAMES = 2047;   // the per-screen name-id table holds 2,048
inline constexpr u32 MOVIE_MAX_DEPTH = 927;    // depths 0-927 of a display list
inline constexpr u32 MOVIE_REPLY_BUFFER_SIZE = 2048;
inline constexpr u32 MOVIE_REPLY_TEXT_OFFSET = 16;
inline constexpr u32 MOVIE_REPLY_TEXT_MAX = MOVIE_REPLY_BUFFER_SIZE - MOVIE_REPLY_TEXT_OFFSET - 1;  // 2,031

// ---- The symbol hash ------------------------------------------------------------------
// (length & 255) << 24 + (unsigned byte sum & 255) << 16 + first << 8 + second,
// the first and second bytes taken signed, added in 32-bit arithmetic. The
// movie files store it for every name; the runtime and the compiler both use
// this one function.
inline u32 Flash_HashName(const char* name) {
  u32 length = 0;
  u32 sum = 0;
  for (const char* p = name; *p; ++p) {
    ++length;
    sum += static_cast<u8>(*p);
  }
  const i32 first = static_cast<i8>(name[0]);
  const i32 second = name[0] ? static_cast<i8>(name[1]) : 0;
  return ((length & 255u) << 24) + ((sum & 255u) << 16) + (static_cast<u32>(first) << 8) +
         static_cast<u32>(second);
}
