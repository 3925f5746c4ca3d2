// The shared numbering of player statistics and attributes, and the field
// descriptor table that maps every id to a stored byte or to an accessor.
// Field ids are not byte offsets: id 199 reads byte 190.
#pragma once

#include "league/playerrecord.h"

enum class StatField : u16 {
  POSITION_CHAR = 0,
  PLAYER_ID = 1,
  SHORT_NAME = 2,
  NAME = 3,
  UNIFORM = 4,
  BATS = 5,
  THROWS = 6,
  TEAM = 8,
  GAME_SIDE = 10,
  SALARY = 14,
  CONTRACT_YEARS = 16,
  SCOUTED_OVERALL = 33,
  SCOUTED_GRADE = 34,
  WORTH = 36,
  STAMINA = 183,
  AGE = 184,
  LINEUP_POS_NODH_VS_R = 187,
  LINEUP_POS_NODH_VS_L = 188,
  LINEUP_POS_DH_VS_R = 189,
  LINEUP_POS_DH_VS_L = 190,
  HAS_BATTING_SLOT = 191,
  ROTATION_SLOT = 192,
  STAFF_ROLE_ORDER = 193,
  PITCHER_TYPE_A = 194,
  PITCHER_TYPE_B = 195,
  POSITION = 196,
  POSITION_B = 197,
  POSITION_OUTFIELD = 198,
  ROSTER_STATUS = 199,
  BATTING_AVERAGE = 200,
  AVERAGE_VS_R = 201,
  AVERAGE_VS_L = 202,
  QUALIFIED_AVERAGE = 203,
  AVERAGE_RISP = 204,
  AVERAGE_BASES_LOADED = 205,
  SLUGGING = 206,
  ON_BASE = 207,
  OPS = 208,
  QUALIFIED_ON_BASE = 209,
  GAMES = 210,
  INJURY_DAYS = 213,
  DL_DAYS = 215,
  AT_BATS = 217,
  HITS = 220,
  HITS_VS_L = 222,
  DOUBLES = 223,
  HITS_RISP = 226,
  HITS_BASES_LOADED = 228,
  HOME_RUNS = 230,
  TOTAL_BASES = 231,
  RBI = 232,
  RUNS = 233,
  WALKS = 234,
  STRIKEOUTS = 235,
  STOLEN_BASES = 236,
  HIT_BY_PITCH = 240,
  FIELDING_CHANCES = 244,
  FIELDING_AVERAGE = 245,
  STRIKEOUTS_PITCHED = 262,
  WALKS_ALLOWED = 263,
  K_PER_WALK = 264,
  GAMES_PITCHED = 265,
  SAVES = 267,
  SAVE_OPPORTUNITIES = 268,
  BLOWN_SAVES = 269,
  BLOWN_SAVE_RATE = 271,
  ERA = 272,
  QUALIFIED_ERA = 273,
  OUTS_PITCHED = 274,
  INNINGS_PER_GAME = 275,
  WHIP = 277,
  OPPONENTS_AVERAGE = 278,
  WINS = 290,
  LOSSES = 291,
  WIN_PCT = 292,
};

inline constexpr u16 STAT_FIELD_COUNT = 321;  // ids 0-320

constexpr u16 StatField_Id(StatField f) { return static_cast<u16>(f); }

enum FieldType : u8 {
  FIELD_I8 = 0,
  FIELD_U8 = 1,
  FIELD_I16 = 2,
  FIELD_I32 = 3,
  FIELD_F32 = 4,
  FIELD_TEXT = 5,
  FIELD_CHAR = 6,  // read as a signed byte
};

// The comparator a sort by this field uses (see StatsDB_SortByField).
enum FieldOrder : u8 {
  ORDER_NONE,           // not sortable
  ORDER_INT_HIGH,       // integer value, highest first; ties higher id first
  ORDER_INT_LOW,        // lowest first; ties lower id first
  ORDER_BYTE,           // signed byte at the field's offset, highest first
  ORDER_TEXT,           // text byte by byte, greatest first; no tie-break
  ORDER_LAST_NAME,      // shortened name from its first blank, greatest first
  ORDER_FLOAT_HIGH,     // float highest first; no tie-break
  ORDER_FLOAT_LOW,      // float lowest first; no tie-break
  ORDER_POSITION,       // position key ascending, overall, then name
  ORDER_SEASON_HISTORY, // this season's history line, highest first
  ORDER_NEWEST_HISTORY, // newest history line, highest first
  ORDER_UNDER_29,       // value for players younger than 29, else 0
};

// A computed field. Exactly one of the three is set, chosen by the
// descriptor's type: text fields give a text, float fields a float, all
// others an integer.
struct FieldAccessor {
  i32 (*asInt)(const PlayerRecord* record, StatField id);
  f32 (*asFloat)(const PlayerRecord* record, StatField id);
  const char* (*asText)(const PlayerRecord* record, StatField id);
};

struct FieldDescriptor {
  FieldType type;
  FieldOrder order;
  i16 offset;                     // stored fields: byte offset; -1 for computed
  const FieldAccessor* accessor;  // computed fields; null for stored
};

// The table of ids 0-320 (STAT_FIELD_COUNT entries).
const FieldDescriptor* StatsDB_GetFieldTable();
// The descriptor of an id; ids past the table read the entry of id 0.
const FieldDescriptor* StatsDB_GetFieldDescriptor(StatField id);
