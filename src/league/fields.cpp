/*
 * Maps every stat field id to a descriptor and reads a player's fields through it. BuildTable
 * fills the table at compile time: first a default for each id, then stored offsets, computed
 * accessors and sort orders. The getters look the descriptor up, prefer its accessor, and
 * otherwise read the record's bytes at the offset by type. Before calling an accessor they note
 * the id in gStatsDB.accessorField, which keeps the last computed field asked for.
 */
#include <array>
#include <initializer_list>

#include "league/fields_local.h"
#include "league/statsdb_local.h"

namespace {

// Both ends are included because the loops run to `id <= r.to`; a single id is written {n, n}.
struct IdRange {
  u16 from, to;  // inclusive
};

// Stored and Computed each replace an id's type and source, so the last call for an id wins, while
// its sort order is carried over. Order changes nothing but the order. The two kinds of call can
// therefore come in either sequence.
class TableBuilder {
 public:
  constexpr TableBuilder() : t{} {
    // Ids with no meaning for a player: signed byte at offset 0.
    for (auto& d : t) d = {FIELD_I8, ORDER_NONE, 0, nullptr};
  }
  constexpr void Stored(u16 id, u16 offset, FieldType type) { t[id] = {type, t[id].order, static_cast<i16>(offset), nullptr}; }
  // Offset -1 marks a field with no place in the record. It must not be read as an offset, which
  // is why the getters test the accessor first.
  constexpr void Computed(std::initializer_list<IdRange> ids, FieldType type, const FieldAccessor* acc) {
    for (IdRange r : ids)
      for (u16 id = r.from; id <= r.to; ++id) t[id] = {type, t[id].order, -1, acc};
  }
  constexpr void Order(std::initializer_list<IdRange> ids, FieldOrder order) {
    for (IdRange r : ids)
      for (u16 id = r.from; id <= r.to; ++id) t[id].order = order;
  }
  std::array<FieldDescriptor, STAT_FIELD_COUNT> t;
};

// The type given to a stored field must match the width and sign of its row, since the getters
// choose the read by type alone. An id past STAT_FIELD_COUNT would index outside the array, which
// constant evaluation rejects at compile time.
constexpr std::array<FieldDescriptor, STAT_FIELD_COUNT> BuildTable() {
  TableBuilder b;
  // Stored fields: id, byte offset, type of the record's row.
  b.Stored(0, PR_POSITION, FIELD_CHAR);
  b.Stored(1, PR_PLAYER_ID, FIELD_I16);
  b.Stored(3, PR_NAME, FIELD_TEXT);
  b.Stored(4, PR_UNIFORM, FIELD_CHAR);
  b.Stored(5, PR_BATS, FIELD_CHAR);
  b.Stored(6, PR_THROWS, FIELD_CHAR);
  b.Stored(8, PR_TEAM, FIELD_I8);
  b.Stored(10, PR_GAME_SIDE, FIELD_I8);
  // Ids 14 and 15 both read the salary row.
  b.Stored(14, PR_SALARY, FIELD_I16);
  b.Stored(15, PR_SALARY, FIELD_I16);
  b.Stored(16, PR_CONTRACT_YEARS, FIELD_I8);
  b.Stored(36, PR_WORTH, FIELD_I16);
  // Eight consecutive proficiency bytes become ids 159 to 166.
  for (u16 i = 0; i < 8; ++i) b.Stored(static_cast<u16>(159 + i), static_cast<u16>(PR_PROFICIENCY + i), FIELD_I8);
  b.Stored(167, PR_FIELD_RATING_2, FIELD_I8);
  b.Stored(168, PR_FIELD_RATING_1, FIELD_I8);
  b.Stored(169, PR_FIELD_RATING_5, FIELD_I8);
  b.Stored(170, PR_FIELD_RATING_3, FIELD_I8);
  b.Stored(171, PR_FIELD_RATING_6, FIELD_I8);
  b.Stored(183, PR_STAMINA, FIELD_I8);
  b.Stored(184, PR_AGE, FIELD_I8);
  b.Stored(185, PR_HEIGHT, FIELD_I8);
  b.Stored(186, PR_PHYSICAL_MEASURE, FIELD_I16);
  b.Stored(187, PR_POS_NODH_VS_R, FIELD_I8);
  b.Stored(188, PR_POS_NODH_VS_L, FIELD_I8);
  b.Stored(189, PR_POS_DH_VS_R, FIELD_I8);
  b.Stored(190, PR_POS_DH_VS_L, FIELD_I8);
  b.Stored(192, PR_ROTATION_SLOT, FIELD_I8);
  b.Stored(196, PR_POSITION, FIELD_I8);
  // Ids 196 to 198 read the same byte as id 0, but as a number, and they sort by ORDER_POSITION
  // where id 0 has no order.
  b.Stored(197, PR_POSITION, FIELD_I8);
  b.Stored(198, PR_POSITION, FIELD_I8);
  b.Stored(199, PR_MAJOR_ROSTER, FIELD_I8);
  b.Stored(210, PR_GAMES, FIELD_I16);
  b.Stored(213, PR_INJURY_DAYS, FIELD_I8);
  b.Stored(215, PR_DL_DAYS, FIELD_I8);
  b.Stored(217, PR_AT_BATS, FIELD_I16);
  b.Stored(219, PR_AB_VS_L, FIELD_I16);
  b.Stored(220, PR_HITS, FIELD_I16);
  b.Stored(222, PR_HITS_VS_L, FIELD_I8);
  b.Stored(223, PR_DOUBLES, FIELD_I16);
  b.Stored(224, PR_TRIPLES, FIELD_I8);
  b.Stored(225, PR_AB_RISP, FIELD_I16);
  b.Stored(226, PR_HITS_RISP, FIELD_I8);
  b.Stored(227, PR_AB_BASES_LOADED, FIELD_I8);
  b.Stored(228, PR_HITS_BASES_LOADED, FIELD_I8);
  b.Stored(230, PR_HOME_RUNS, FIELD_I16);
  b.Stored(232, PR_RBI, FIELD_I16);
  b.Stored(233, PR_RUNS, FIELD_I16);
  b.Stored(234, PR_WALKS, FIELD_I16);
  b.Stored(235, PR_STRIKEOUTS, FIELD_I16);
  b.Stored(236, PR_STOLEN_BASES, FIELD_I16);
  b.Stored(237, PR_CAUGHT_STEALING, FIELD_I8);
  b.Stored(238, PR_SACRIFICES, FIELD_I8);
  b.Stored(240, PR_HIT_BY_PITCH, FIELD_I8);
  b.Stored(241, PR_ERRORS, FIELD_I8);
  b.Stored(242, PR_PUTOUTS, FIELD_I16);
  b.Stored(243, PR_ASSISTS, FIELD_I16);
  // The same row as id 183, listed again with a different sort order.
  b.Stored(259, PR_STAMINA, FIELD_I8);
  b.Stored(262, PR_STRIKEOUTS_PITCHED, FIELD_I16);
  b.Stored(263, PR_WALKS_ALLOWED, FIELD_I16);
  b.Stored(265, PR_GAMES_PITCHED, FIELD_I8);
  b.Stored(266, PR_GAMES_STARTED, FIELD_I8);
  b.Stored(267, PR_SAVES, FIELD_I8);
  b.Stored(268, PR_SAVE_OPPORTUNITIES, FIELD_I8);
  b.Stored(279, PR_COMPLETE_GAMES, FIELD_I8);
  b.Stored(280, PR_SHUTOUTS, FIELD_I8);
  b.Stored(281, PR_HITS_ALLOWED, FIELD_I16);
  b.Stored(282, PR_DOUBLES_ALLOWED, FIELD_I8);
  b.Stored(283, PR_TRIPLES_ALLOWED, FIELD_I8);
  b.Stored(284, PR_HOME_RUNS_ALLOWED, FIELD_I8);
  b.Stored(285, PR_RUNS_ALLOWED, FIELD_I16);
  b.Stored(286, PR_BATTERS_HIT, FIELD_I8);
  b.Stored(290, PR_WINS, FIELD_I8);
  b.Stored(291, PR_LOSSES, FIELD_I8);
  // Ids only the team table fills: offset 0 of a player with their types.
  b.Stored(11, 0, FIELD_TEXT);
  b.Stored(12, 0, FIELD_TEXT);
  b.Stored(13, 0, FIELD_TEXT);
  // The type matters even at offset 0: it makes StatsDB_IsFieldNotFloat answer 0 for 293 and 294.
  b.Stored(293, 0, FIELD_F32);
  b.Stored(294, 0, FIELD_F32);
  b.Stored(306, 0, FIELD_I16);
  b.Stored(307, 0, FIELD_I16);

  // Computed fields.
  b.Computed({{2, 2}}, FIELD_TEXT, &FIELD_ACC_SHORT_NAME);
  b.Computed({{246, 246}}, FIELD_TEXT, &FIELD_ACC_PARTNER_NAME);
  b.Computed({{33, 35}}, FIELD_I32, &FIELD_ACC_SCOUTED);
  b.Computed({{37, 38}}, FIELD_I32, &FIELD_ACC_BALLOT);
  b.Computed({{39, 60}}, FIELD_I32, &FIELD_ACC_SCOUTED_BATTING);
  // This wide range must come before the next two calls, which replace the text ids 62 and 79 and
  // the float ids 83, 111, 112 and 139 inside it. Moved after them, it would turn those back into
  // integer fields.
  b.Computed({{61, 148}}, FIELD_I32, &FIELD_ACC_HISTORY);
  b.Computed({{62, 62}, {79, 79}}, FIELD_TEXT, &FIELD_ACC_HISTORY_TEXT);
  b.Computed({{83, 83}, {111, 112}, {139, 139}}, FIELD_F32, &FIELD_ACC_HISTORY_FLOAT);
  b.Computed({{149, 157}}, FIELD_I32, &FIELD_ACC_FIELDING_AT);
  b.Computed({{158, 158}, {211, 212}, {229, 229}, {239, 239}, {257, 257}, {270, 270}, {287, 287}, {308, 320}},
             FIELD_I32, &FIELD_ACC_FIXED);
  b.Computed({{276, 276}}, FIELD_F32, &FIELD_ACC_FIXED_FLOAT);
  b.Computed({{172, 182}, {256, 256}, {258, 258}}, FIELD_I32, &FIELD_ACC_SCOUTED_PITCHING);
  b.Computed({{191, 191}, {193, 195}}, FIELD_I32, &FIELD_ACC_ROLE);
  b.Computed({{200, 209}, {218, 218}, {221, 221}, {231, 231}, {244, 245}}, FIELD_I32, &FIELD_ACC_BATTING);
  b.Computed({{214, 214}, {216, 216}, {260, 261}}, FIELD_I32, &FIELD_ACC_CONDITION);
  b.Computed({{247, 247}}, FIELD_I32, &FIELD_ACC_LINEUP_SHARE);
  // A new id here also needs a case in Scores, or it reads as 0.
  b.Computed({{248, 253}, {288, 289}}, FIELD_I32, &FIELD_ACC_SCORES);
  b.Computed({{269, 269}, {273, 274}, {278, 278}}, FIELD_I32, &FIELD_ACC_PITCHING);
  // PitcherScore takes id 272 from this accessor's float slot.
  b.Computed({{264, 264}, {271, 272}, {275, 275}, {277, 277}, {292, 292}}, FIELD_F32, &FIELD_ACC_PITCHING_FLOAT);

  // Sort orders.
  b.Order({{1, 1}, {4, 4}, {14, 15}, {33, 33}, {35, 61}, {78, 78}, {93, 110}, {113, 120}, {149, 183}, {186, 186},
           {193, 195}, {199, 223}, {225, 226}, {229, 236}, {239, 239}, {242, 245}, {247, 253}, {260, 263},
           {270, 270}, {274, 274}, {281, 281}, {285, 285}, {287, 289}, {308, 320}},
          ORDER_INT_HIGH);
  b.Order({{269, 269}, {273, 273}, {278, 278}}, ORDER_INT_LOW);
  b.Order({{5, 6}, {8, 8}, {10, 10}, {16, 16}, {184, 185}, {187, 192}, {224, 224}, {227, 228}, {237, 238},
           {240, 241}, {256, 259}, {265, 268}, {279, 280}, {282, 284}, {286, 286}, {290, 291}},
          ORDER_BYTE);
  b.Order({{3, 3}, {62, 62}, {79, 79}}, ORDER_TEXT);
  b.Order({{2, 2}, {246, 246}}, ORDER_LAST_NAME);
  b.Order({{264, 264}, {271, 271}, {275, 276}, {292, 292}}, ORDER_FLOAT_HIGH);
  b.Order({{111, 112}, {272, 272}, {277, 277}}, ORDER_FLOAT_LOW);
  b.Order({{196, 198}}, ORDER_POSITION);
  b.Order({{63, 77}, {80, 92}}, ORDER_SEASON_HISTORY);
  b.Order({{121, 148}}, ORDER_NEWEST_HISTORY);
  b.Order({{34, 34}}, ORDER_UNDER_29);
  return b.t;
}

// Being constexpr, the table is ready before any run-time initialiser could ask for it.
constexpr std::array<FieldDescriptor, STAT_FIELD_COUNT> TABLE = BuildTable();

}  // namespace

const FieldDescriptor* StatsDB_GetFieldTable() { return TABLE.data(); }

const FieldDescriptor* StatsDB_GetFieldDescriptor(StatField id) {
  u16 n = StatField_Id(id);
  // An id out of range falls back to entry 0, the position character, so the result is never null
  // and callers dereference it unchecked.
  return &TABLE[n < STAT_FIELD_COUNT ? n : 0];
}

StatField StatsDB_GetAccessorField() { return gStatsDB.accessorField; }

i32 StatsDB_GetPlayerField(const PlayerRecord* record, StatField id) {
  const FieldDescriptor* d = StatsDB_GetFieldDescriptor(id);
  if (d->accessor) {
    // The id is noted before the call, so it is already current while the accessor runs.
    gStatsDB.accessorField = id;
    // An accessor without an integer slot gives 0: asking for float field 272 here does not
    // convert it.
    return d->accessor->asInt ? d->accessor->asInt(record, id) : 0;
  }
  switch (d->type) {
    case FIELD_I8:
    // Characters come back as their code, so 'S' reads as 83.
    case FIELD_CHAR: return PR_GetI8(record, static_cast<u32>(d->offset));
    case FIELD_U8: return PR_GetU8(record, static_cast<u32>(d->offset));
    case FIELD_I16: return PR_GetI16(record, static_cast<u32>(d->offset));
    case FIELD_I32: return PR_GetI32(record, static_cast<u32>(d->offset));
    default: return 0;  // floats and texts have their own getters
  }
}

f32 StatsDB_GetPlayerFieldFloat(const PlayerRecord* record, StatField id) {
  const FieldDescriptor* d = StatsDB_GetFieldDescriptor(id);
  if (d->accessor) {
    gStatsDB.accessorField = id;
    return d->accessor->asFloat ? d->accessor->asFloat(record, id) : 0.0f;
  }
  // No conversion from integer rows: a stored field of another type gives 0.0f.
  return d->type == FIELD_F32 ? ReadLEF32(record->bytes + d->offset) : 0.0f;
}

const char* StatsDB_GetPlayerFieldText(const PlayerRecord* record, StatField id) {
  const FieldDescriptor* d = StatsDB_GetFieldDescriptor(id);
  // The type is tested first, so asking for the text of a non-text field leaves accessorField
  // alone, unlike the two getters above.
  if (d->type != FIELD_TEXT) return "";
  if (d->accessor) {
    gStatsDB.accessorField = id;
    return d->accessor->asText ? d->accessor->asText(record, id) : "";
  }
  return PR_GetText(record, static_cast<u32>(d->offset));
}

// Text fields also answer 1, so a yes does not mean the value is an integer.
int StatsDB_IsFieldNotFloat(StatField id) { return StatsDB_GetFieldDescriptor(id)->type != FIELD_F32; }
