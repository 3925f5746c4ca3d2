// The cut-scene actor scripts' byte code: opcodes, operand units, the
// actors and camera spots a script names and the motion lists of opcode 10.
// Shared by the interpreter (cutscript.cpp) and the script compiler
// (tools/cutscript), which must agree on every byte (docs/formats/cutscript.md).
//
// A script is a stream of bytes. Multi-byte operands are little-endian
// signed 16-bit values; byte operands are unsigned.
#pragma once

#include "camera/cutscene.h"
#include "platform/types.h"

enum : u8 {
  CUTOP_GIVE_BALL = 1,      // byte actor
  CUTOP_THROW = 2,          // short x, y, z, byte speed (mph)
  CUTOP_CAMERA_ACTOR = 3,   // byte actor, short z, byte spot, short angle
  CUTOP_CAMERA_FIXED = 4,   // byte actor, short z, byte spot, short angle
  CUTOP_CAMERA_POINT = 5,   // short x, y, z, byte spot, short angle
  CUTOP_MOVE_TO_ACTOR = 6,  // byte actor, short z, short frames
  CUTOP_MOVE_TO_POINT = 7,  // short x, y, z, short frames
  CUTOP_ZOOM = 8,           // short angle, short frames
  CUTOP_PLAY = 9,           // byte actor, short motion
  CUTOP_PLAY_LIST = 10,     // byte actor, byte list
  CUTOP_PLACE = 11,         // byte actor, short x, y, facing
  CUTOP_PLACE_PLAY = 12,    // byte actor, short x, y, facing, motion
  CUTOP_END = 13,           // -
  CUTOP_WAIT = 14,          // short frames
  CUTOP_WAIT_ANIM = 15,     // byte actor
};
// Bytes of an instruction with its operands, by opcode 0-15 (0: not an
// instruction; opcode 0 and 16-127 are skipped as one byte).
inline constexpr u8 CUTOP_SIZES[16] = {1, 2, 8, 7, 7, 10, 6, 9, 5, 4, 3, 8, 10, 1, 3, 2};
// Bytes of 128 and above end reading.
inline constexpr u8 CUTOP_FIRST_BAD = 128;

// Operand units.
inline constexpr f32 CUTSCRIPT_FEET_PER_UNIT = 0.02f;     // positions and heights
inline constexpr f32 CUTSCRIPT_DEGREES_PER_UNIT = 0.01f;  // facings and view angles
inline constexpr f32 CUTSCRIPT_FEET_PER_SECOND_PER_MPH = 1.4666667f;

// Actors 0-21 (CUTSCRIPT_ACTORS).
enum : u8 {
  CUTACTOR_PITCHER = 0,  // 0-8: the fielders in field slots 0-8
  CUTACTOR_CATCHER = 1,
  CUTACTOR_RIGHT_FIELDER = 8,
  CUTACTOR_BATTER = 9,         // field slot 9
  CUTACTOR_RUNNER_FIRST = 10,  // 10-12: the runners on first, second, third
  CUTACTOR_RUNNER_THIRD = 12,
  CUTACTOR_PLATE_UMPIRE = 13,  // 13-16: umpires 0-3 (plate, first, second, third base)
  CUTACTOR_FIRST_COACH = 17,   // 17, 18: the batting team's first- and third-base coaches
  CUTACTOR_THIRD_COACH = 18,
  CUTACTOR_SPARE_PITCHER = 19,  // the pitcher's team's spare pitcher
  CUTACTOR_ON_DECK = 20,        // the on-deck batter
  CUTACTOR_SPARE_PLAYER = 21,   // the batting team's spare player
};
inline constexpr i32 CUTSCRIPT_SPOT_COUNT = 10;  // the game camera's camera spots 0-9

// ---- Motion lists of opcode 10 ----
inline constexpr i32 CUTSCRIPT_LIST_COUNT = 28;
struct CutScriptMotionList {
  u8 first;  // into CUTSCRIPT_LIST_MOTIONS
  u8 count;
};
inline constexpr u16 CUTSCRIPT_LIST_MOTIONS[] = {
    231,  232,  234,  235,  236,  237,                                                          // 0
    408,  411,  376,  345,  418,  398,  414,  417,  420,  421,  423,  407,  410,  363,  364,  369,  // 1
    419,                                                                                        // 2
    748,  1170,                                                                                 // 3
    1170, 376,  345,  418,  345,  700,  707,                                                    // 4
    449,  450,  451,  452,                                                                      // 5
    718,  719,  720,  721,  722,  723,  1498, 1499, 1500, 1501, 1502, 1503, 1504, 1505, 424,    // 6
    347,  420,  421,  422,  423,  699,  700,  707,  741,  744,  745,  746,  747,  1215, 1193,    // 7
    1194, 1196, 1197, 1198, 1212, 1213, 1214, 1216, 363,  362,  366,  367,  368,  369,  360,
    361,  733,
    390,  392,                                                  // 8
    389,  391,                                                  // 9
    348,  349,  350,  351,  353,  354,                          // 10
    531,  532,                                                  // 11
    381,  382,  383,  384,                                      // 12
    399,  400,  385,  386,                                      // 13
    377,  378,  379,                                            // 14
    372,  373,  376,                                            // 15
    355,  357,  358,  359,  356,                                // 16
    1185, 1186, 1213, 363,  360,  1203, 1183,                   // 17
    1196, 1199, 1215, 1193,                                     // 18
    1615, 1616, 1619, 1621, 1622, 1624,                         // 19
    1172, 1173, 1174, 1175,                                     // 20
    426,  427,  428,                                            // 21
    429,  431,  433,  434,                                      // 22
    439,  440,  441,  442,                                      // 23
    443,  444,  445,                                            // 24
    446,  448,                                                  // 25
    435,  436,                                                  // 26
    437,  438,                                                  // 27
};
inline constexpr CutScriptMotionList CUTSCRIPT_LISTS[CUTSCRIPT_LIST_COUNT] = {
    {0, 6},    {6, 16},   {22, 1},   {23, 2},   {25, 7},   {32, 4},   {36, 15},  {51, 32},  // 0-7
    {83, 2},   {85, 2},   {87, 6},   {93, 2},   {95, 4},   {99, 4},   {103, 3},  {106, 3},  // 8-15
    {109, 5},  {114, 7},  {121, 4},  {125, 6},  {131, 4},  {135, 3},  {138, 4},  {142, 4},  // 16-23
    {146, 3},  {149, 2},  {151, 2},  {153, 2},                                              // 24-27
};
static_assert(sizeof(CUTSCRIPT_LIST_MOTIONS) / sizeof(CUTSCRIPT_LIST_MOTIONS[0]) == 155);

// The little-endian short at p.
inline i16 CutScript_ReadShort(const u8* p) { return static_cast<i16>(static_cast<u16>(p[0] | (p[1] << 8))); }
