// The player record's layout table and the season lists checked against
// each other; the field descriptor table checked against sample ids.
#include <algorithm>
#include <set>

#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "league/neighbours.h"
#include "save/stickyram.h"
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

// A sample of stored field ids, each with the byte it reads and that
// byte's type as the player record's own description gives them.
TEST(FieldDescriptors, StoredIdsReadTheirRecordBytes) {
  // field id -> offset, type
  const struct { u16 id; i32 offset; FieldType type; } cases[] = {
      {0, 0, FIELD_CHAR},      // primary position, as a character
      {196, 0, FIELD_I8},      // primary position
      {3, 3, FIELD_TEXT},      // name
      {6, 27, FIELD_CHAR},     // throws
      {5, 28, FIELD_CHAR},     // bats
      {187, 31, FIELD_I8},     // fielding position, no designated hitter, vs right-handers
      {189, 32, FIELD_I8},     // with designated hitter, vs right-handers
      {188, 33, FIELD_I8},     // no designated hitter, vs left-handers
      {210, 36, FIELD_I16},    // games played
      {230, 46, FIELD_I16},    // home runs
      {282, 44, FIELD_I8},     // doubles allowed
      {262, 82, FIELD_I16},    // strikeouts as a pitcher
      {169, 188, FIELD_I8},    // fielding rating kind 5
      {265, 146, FIELD_I8},    // games pitched
      {285, 148, FIELD_I16},   // runs allowed
      {219, 164, FIELD_I16},   // at-bats against left-handers
      {199, 190, FIELD_I8},    // on the major-league roster
      {1, 198, FIELD_I16},     // player id
      {184, 207, FIELD_I8},    // age
      {8, 208, FIELD_I8},      // team index
      {213, 196, FIELD_I8},    // injury days
      {215, 213, FIELD_I8},    // days left on the disabled list
      {16, 218, FIELD_I8},     // contract years left
      {166, 239, FIELD_I8},    // proficiency in right field
  };
  for (const auto& c : cases) {
    const FieldDescriptor* d = StatsDB_GetFieldDescriptor(static_cast<StatField>(c.id));
    EXPECT_EQ(d->accessor, nullptr) << "id " << c.id;
    EXPECT_EQ(d->offset, c.offset) << "id " << c.id;
    EXPECT_EQ(d->type, c.type) << "id " << c.id;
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
  PR_SetI8(ById(1), PR_OVERALL, 95);
  std::vector<u8> pregame(500, 0);
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  // The career in the persistent image, with one owner goal: acquire a star.
  u8* career = StickyRam_GetGameModeRam();
  std::fill(career, career + GMCAREER_RECORD_SIZE, 0);
  WriteLE32(career + GMC_USER_TEAM, 6);
  Pregame_SetRecord(pregame.data());
  GMCareer_Attach(career);
  u8* goal = OwnerGoal_GetSlot(0);
  goal[OG_KIND] = GOAL_ACQUIRE;
  goal[OG_SUBKIND] = 5;
  WriteLE32(goal + OG_ACTIVE, 1);
  WriteLE32(goal + OG_OWNER, OwnerGoal_OwnerRef(Owner_GetRecord(6)));
  ASSERT_TRUE(OwnerGoal_IsActive(goal));
  StatsDB_SetPlayerTeam(ById(1), 5, 1);   // another team
  StatsDB_SetPlayerTeam(ById(1), 6, 0);   // no notice asked
  EXPECT_EQ(OwnerGoal_GetAcquiredPlayer(goal), nullptr);
  StatsDB_SetPlayerTeam(ById(1), 6, 1);
  EXPECT_EQ(OwnerGoal_GetAcquiredPlayer(goal), ById(1));
  EXPECT_EQ(PR_GetI8(ById(1), PR_TEAM), 6);
  GMCareer_Detach();
}
