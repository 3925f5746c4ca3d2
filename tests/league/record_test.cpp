// The player record's layout table, the season lists and the field
// descriptor table checked against each other.
#include <set>

#include "franchise/franchise_standin.h"
#include "league/neighbours.h"
#include "league_support.h"

namespace {

const PlayerByteLayout* FieldAt(u32 offset) {
  for (const PlayerByteLayout& f : PLAYER_RECORD_LAYOUT)
    if (f.offset == offset) return &f;
  return nullptr;
}

TEST(PlayerRecordLayout, FieldsAreInOrderWithoutOverlapAndFitTheRecord) {
  u32 end = 0;
  std::set<std::string> names;
  for (const PlayerByteLayout& f : PLAYER_RECORD_LAYOUT) {
    EXPECT_GE(f.offset, end) << f.name << " overlaps the field before it";
    end = f.offset + f.count * PlayerByteKind_Width(f.kind);
    EXPECT_LE(end, PLAYER_RECORD_SIZE) << f.name;
    EXPECT_TRUE(names.insert(f.name).second) << f.name << " named twice";
  }
}

// Each season list is exactly the fields of the layout marked for it, with
// their widths.
TEST(PlayerRecordLayout, SeasonListsHoldTheMarkedFields) {
  struct Case {
    const SeasonClearPair* list;
    u32 pairs;
    PlayerSeasonFlag flag;
  };
  for (const Case& c : {Case{SEASON_BATTING_LIST, SEASON_BATTING_PAIRS, PRS_B},
                        Case{SEASON_PITCHING_LIST, SEASON_PITCHING_PAIRS, PRS_P}}) {
    std::set<std::pair<i32, i32>> listed, marked;
    u32 n = 0;
    for (const SeasonClearPair* p = c.list; p->width > 0; ++p, ++n) listed.insert({p->offset, p->width});
    EXPECT_EQ(n, c.pairs);
    for (const PlayerByteLayout& f : PLAYER_RECORD_LAYOUT)
      if (f.season & c.flag) marked.insert({f.offset, static_cast<i32>(f.count * PlayerByteKind_Width(f.kind))});
    EXPECT_EQ(listed, marked) << "season list of flag " << int(c.flag);
  }
  EXPECT_TRUE(FieldAt(PR_WALKS)->season == PRS_BP);
}

// Ids with no meaning for a player, or filled only by the team table.
bool IsPlaceholderId(u16 id) {
  return id == 7 || id == 9 || (id >= 11 && id <= 13) || (id >= 17 && id <= 32) || id == 254 || id == 255 ||
         (id >= 293 && id <= 307);
}

bool TypeFitsKind(FieldType type, PlayerByteKind kind) {
  switch (kind) {
    case PRK_I8:
    case PRK_CHAR: return type == FIELD_I8 || type == FIELD_CHAR;
    case PRK_U8: return type == FIELD_U8;
    case PRK_I16: return type == FIELD_I16;
    case PRK_I32: return type == FIELD_I32;
    case PRK_TEXT: return type == FIELD_TEXT;
  }
  return false;
}

TEST(FieldDescriptors, EveryStoredIdReadsARecordFieldWithItsType) {
  const FieldDescriptor* table = StatsDB_GetFieldTable();
  for (u16 id = 0; id < STAT_FIELD_COUNT; ++id) {
    const FieldDescriptor& d = table[id];
    if (d.accessor) {
      EXPECT_EQ(d.offset, -1) << "id " << id;
      const bool text = d.type == FIELD_TEXT, real = d.type == FIELD_F32;
      EXPECT_EQ(d.accessor->asText != nullptr, text) << "id " << id;
      EXPECT_EQ(d.accessor->asFloat != nullptr, real) << "id " << id;
      EXPECT_EQ(d.accessor->asInt != nullptr, !text && !real) << "id " << id;
      continue;
    }
    if (IsPlaceholderId(id)) {
      EXPECT_EQ(d.offset, 0) << "id " << id;
      EXPECT_EQ(d.order, ORDER_NONE) << "id " << id;
      continue;
    }
    ASSERT_GE(d.offset, 0) << "id " << id;
    const u32 offset = static_cast<u32>(d.offset);
    const PlayerByteLayout* f = nullptr;
    for (const PlayerByteLayout& l : PLAYER_RECORD_LAYOUT)
      if (offset >= l.offset && offset < l.offset + l.count * PlayerByteKind_Width(l.kind)) f = &l;
    ASSERT_NE(f, nullptr) << "id " << id << " reads unnamed byte " << offset;
    EXPECT_TRUE((offset - f->offset) % PlayerByteKind_Width(f->kind) == 0) << "id " << id;
    EXPECT_TRUE(TypeFitsKind(d.type, f->kind)) << "id " << id << " reads " << f->name << " with type " << int(d.type);
  }
}

// Offsets and ids are kept apart: the same number names different things.
TEST(FieldDescriptors, IdsAndOffsetsAreDifferentNumberings) {
  EXPECT_EQ(StatsDB_GetFieldDescriptor(StatField::ROSTER_STATUS)->offset, PR_MAJOR_ROSTER);   // id 199, byte 190
  EXPECT_EQ(StatsDB_GetFieldDescriptor(StatField::INJURY_DAYS)->offset, PR_INJURY_DAYS);      // id 213, byte 196
  EXPECT_EQ(StatsDB_GetFieldDescriptor(StatField::PLAYER_ID)->offset, PR_PLAYER_ID);          // id 1, byte 198
}

TEST(FieldDescriptors, SortOrdersOfSampleIds) {
  struct Row {
    u16 id;
    FieldOrder order;
  };
  for (Row r : {Row{0, ORDER_NONE}, Row{1, ORDER_INT_HIGH}, Row{2, ORDER_LAST_NAME}, Row{3, ORDER_TEXT},
                Row{5, ORDER_BYTE}, Row{34, ORDER_UNDER_29}, Row{83, ORDER_SEASON_HISTORY},
                Row{139, ORDER_NEWEST_HISTORY}, Row{112, ORDER_FLOAT_LOW}, Row{196, ORDER_POSITION},
                Row{264, ORDER_FLOAT_HIGH}, Row{273, ORDER_INT_LOW}, Row{306, ORDER_NONE}})
    EXPECT_EQ(StatsDB_GetFieldTable()[r.id].order, r.order) << "id " << r.id;
}

}  // namespace

class FieldReads : public LeagueTest {};

TEST_F(FieldReads, StoredAndComputedValues) {
  PlayerTable t;
  PlayerRecord& r = t.Add(7, 9, 3);
  PR_SetI8(&r, PR_HITS_RISP, 2);
  PR_SetI8(&r, PR_HITS_BASES_LOADED, 1);
  PR_SetI8(&r, PR_HITS_VS_L, 3);
  PR_SetI16(&r, PR_DOUBLES, 130);
  PR_SetI16(&r, PR_HOME_RUNS, 150);
  PR_SetI16(&r, PR_HITS, 30);
  PR_SetI16(&r, PR_AT_BATS, 100);
  Load(t);
  const PlayerRecord* p = ById(7);
  struct Row {
    StatField id;
    i32 value;
  };
  for (Row row : {Row{StatField(226), 2}, Row{StatField(228), 1}, Row{StatField(222), 3}, Row{StatField(223), 130},
                  Row{StatField(230), 150}, Row{StatField::BATTING_AVERAGE, 300}, Row{StatField(158), 100},
                  Row{StatField::PLAYER_ID, 7}, Row{StatField::TEAM, 3}})
    EXPECT_EQ(StatsDB_GetPlayerField(p, row.id), row.value) << "id " << StatField_Id(row.id);
  EXPECT_STREQ(StatsDB_GetPlayerFieldText(p, StatField::NAME), "First Last7");
  EXPECT_EQ(StatsDB_IsFieldNotFloat(StatField::ERA), 0);
  EXPECT_EQ(StatsDB_IsFieldNotFloat(StatField(293)), 0);
  EXPECT_EQ(StatsDB_IsFieldNotFloat(StatField::HITS), 1);
  StatsDB_GetPlayerField(p, StatField::SLUGGING);
  EXPECT_EQ(StatsDB_GetAccessorField(), StatField::SLUGGING);
}

TEST_F(FieldReads, RosterHelpers) {
  PlayerTable t;
  PR_SetI8(&t.Add(1, 1, 4), PR_STAFF_ROLE, 'C');
  PR_SetI8(&t.Add(2, 1, 4), PR_STAFF_ROLE, 'M');
  PR_SetI8(&t.Add(3, 5, 4), PR_TEAM_MOOD_A, 80);
  PR_SetI8(&t.Add(4, 5, 4), PR_TEAM_MOOD_A, -10);
  PlayerRecord& onDL = t.Add(5, 5, 4);
  PR_SetI8(&onDL, PR_TEAM_MOOD_A, 10);
  PR_SetI8(&onDL, PR_DL_DAYS, 5);
  Load(t);
  PR_SetI8(ById(5), PR_DL_DAYS, 5);  // the load healed the game fields; put him back on the list
  StatsDB_RemoveFromActiveRoster(ById(1));
  StatsDB_RemoveFromActiveRoster(ById(2));
  EXPECT_EQ(PR_GetChar(ById(1), PR_STAFF_ROLE), 'C');
  EXPECT_EQ(PR_GetChar(ById(2), PR_STAFF_ROLE), 'R');
  EXPECT_EQ(PR_GetI8(ById(2), PR_MAJOR_ROSTER), 0);
  StatsDB_AddToRosterByte263(4, 50);
  EXPECT_EQ(PR_GetI8(ById(3), PR_TEAM_MOOD_A), 99);
  EXPECT_EQ(PR_GetI8(ById(4), PR_TEAM_MOOD_A), 40);
  EXPECT_EQ(PR_GetI8(ById(5), PR_TEAM_MOOD_A), 10);  // on the disabled list: untouched
  StatsDB_AddToRosterByte263(4, -250);
  EXPECT_EQ(PR_GetI8(ById(4), PR_TEAM_MOOD_A), -99);
}

TEST_F(FieldReads, SetPlayerTeamTellsTheCareerOnlyForTheUsersTeam) {
  PlayerTable t;
  t.Add(1, 4, -1);
  Load(t);
  std::vector<u8> pregame(500, 0), career(52116, 0);
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  WriteLE32(career.data() + GMCAREER_USER_TEAM, 6);
  Pregame_SetRecord(pregame.data());
  GMCareer_StandinAttach(career.data());
  const int before = GMCareer_StandinAcquiredCount();
  StatsDB_SetPlayerTeam(ById(1), 5, 1);   // another team
  StatsDB_SetPlayerTeam(ById(1), 6, 0);   // no notice asked
  EXPECT_EQ(GMCareer_StandinAcquiredCount(), before);
  StatsDB_SetPlayerTeam(ById(1), 6, 1);
  EXPECT_EQ(GMCareer_StandinAcquiredCount(), before + 1);
  EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), 6);
  GMCareer_StandinAttach(nullptr);
}
