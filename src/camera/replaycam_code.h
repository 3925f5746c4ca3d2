// The replay camera scripts' words: opcodes, their operands and the
// program's 45 compiled scripts. Shared by the interpreter
// (replay_script.cpp) and the assembler (tools/cutscript), which must agree
// on every word (docs/formats/replaycam.md).
//
// A script is a sequence of 32-bit words. An instruction is an opcode word
// followed by its operands, one word each: integers (frames, offsets,
// modes), mark and anchor indexes (the low byte, as a signed byte) and
// 16.16 fixed-point values (feet, radians, frames per step).
#pragma once

#include "camera/replay_script.h"
#include "platform/types.h"

enum : u32 {
  REPLAYCAM_TAG = 0xACC0DE00,                  // value
  REPLAYCAM_ANCHOR = 0xACC0DE01,               // anchor
  REPLAYCAM_TARGET = 0xACC0DE02,               // x, y, z
  REPLAYCAM_BALL_MODE = 0xACC0DE03,            // mode, azimuth, elevation, distance
  REPLAYCAM_EYE = 0xACC0DE04,                  // x, y, z, view angle
  REPLAYCAM_ORBIT = 0xACC0DE05,                // azimuth, elevation, distance, view angle
  REPLAYCAM_MODE_TARGET = 0xACC0DE06,          // mode, x, y, z
  REPLAYCAM_MOVE_TARGET = 0xACC0DE07,          // n, x, y, z
  REPLAYCAM_SKIP5 = 0xACC0DE08,                // 5 words
  REPLAYCAM_MOVE_EYE = 0xACC0DE09,             // n, x, y, z, view angle
  REPLAYCAM_MOVE_ORBIT = 0xACC0DE0A,           // n, azimuth, elevation, distance, view angle
  REPLAYCAM_MOVE_TARGET_EX = 0xACC0DE0B,       // n, (ignored), x, y, z
  REPLAYCAM_MOVE_TARGET_TO_MARK = 0xACC0DE0C,  // mark, offset, x, y, z
  REPLAYCAM_SKIP6 = 0xACC0DE0D,                // 6 words
  REPLAYCAM_MOVE_EYE_TO_MARK = 0xACC0DE0E,     // mark, offset, x, y, z, view angle
  REPLAYCAM_MOVE_ORBIT_TO_MARK = 0xACC0DE0F,   // mark, offset, azimuth, elevation, distance, view angle
  REPLAYCAM_SKIP7 = 0xACC0DE10,                // 7 words
  REPLAYCAM_SKIP2 = 0xACC0DE11,                // 2 words
  REPLAYCAM_NOP = 0xACC0DE12,                  // -
  REPLAYCAM_SEEK = 0xACC0DE13,                 // mark, offset
  REPLAYCAM_KEY = 0xACC0DE14,                  // n, speed
  REPLAYCAM_KEY_TO_MARK = 0xACC0DE15,          // mark, offset, speed
  REPLAYCAM_END = 0xACC0DE16,                  // -
};
inline constexpr u32 REPLAYCAM_FIRST_OP = REPLAYCAM_TAG;
inline constexpr u32 REPLAYCAM_OP_COUNT = 0x17;

// Operand kinds, one letter an operand: 'i' a signed integer, 'm' a mark
// or anchor index (its low byte), 'f' 16.16 fixed point, 'w' a word read
// but not used.
inline constexpr const char* REPLAYCAM_OPERANDS[REPLAYCAM_OP_COUNT] = {
    "i",       // TAG
    "m",       // ANCHOR
    "fff",     // TARGET
    "ifff",    // BALL_MODE
    "ffff",    // EYE
    "ffff",    // ORBIT
    "ifff",    // MODE_TARGET
    "ifff",    // MOVE_TARGET
    "wwwww",   // SKIP5
    "iffff",   // MOVE_EYE
    "iffff",   // MOVE_ORBIT
    "iwfff",   // MOVE_TARGET_EX
    "mifff",   // MOVE_TARGET_TO_MARK
    "wwwwww",  // SKIP6
    "miffff",  // MOVE_EYE_TO_MARK
    "miffff",  // MOVE_ORBIT_TO_MARK
    "wwwwwww", // SKIP7
    "ww",      // SKIP2
    "",        // NOP
    "mi",      // SEEK
    "if",      // KEY
    "mif",     // KEY_TO_MARK
    "",        // END
};
inline constexpr const char* REPLAYCAM_NAMES[REPLAYCAM_OP_COUNT] = {
    "REPLAYCAM_TAG",       "REPLAYCAM_ANCHOR",
    "REPLAYCAM_TARGET",    "REPLAYCAM_BALL_MODE",
    "REPLAYCAM_EYE",       "REPLAYCAM_ORBIT",
    "REPLAYCAM_MODE_TARGET", "REPLAYCAM_MOVE_TARGET",
    "REPLAYCAM_SKIP5",     "REPLAYCAM_MOVE_EYE",
    "REPLAYCAM_MOVE_ORBIT", "REPLAYCAM_MOVE_TARGET_EX",
    "REPLAYCAM_MOVE_TARGET_TO_MARK", "REPLAYCAM_SKIP6",
    "REPLAYCAM_MOVE_EYE_TO_MARK", "REPLAYCAM_MOVE_ORBIT_TO_MARK",
    "REPLAYCAM_SKIP7",     "REPLAYCAM_SKIP2",
    "REPLAYCAM_NOP",       "REPLAYCAM_SEEK",
    "REPLAYCAM_KEY",       "REPLAYCAM_KEY_TO_MARK",
    "REPLAYCAM_END",
};

// The operand count of an opcode word; -1 for a word that is no opcode.
inline int ReplayCam_OperandCount(u32 word) {
  const u32 n = word - REPLAYCAM_FIRST_OP;
  if (n >= REPLAYCAM_OP_COUNT) return -1;
  int count = 0;
  for (const char* k = REPLAYCAM_OPERANDS[n]; *k; ++k) ++count;
  return count;
}

// A 16.16 word's value.
inline f32 ReplayCam_Fixed(u32 word) { return static_cast<f32>(static_cast<i32>(word)) / 65536.0f; }

// The compiled scripts (src/camera/replaycams_data.cpp, generated): script
// i is REPLAYCAM_WORDS[REPLAYCAM_OFFSETS[i] .. REPLAYCAM_OFFSETS[i + 1]).
extern const u16 REPLAYCAM_OFFSETS[REPLAYCAM_SCRIPT_COUNT + 1];
extern const u32 REPLAYCAM_WORDS[];
