// The rating accessors that gameplay and the computer players read.
#include "stats_fixtures.h"
#include "coach_table.h"

namespace {

// Feeds small player tables through the real load and checks the numbers the rating accessors work
// out from single record bytes. LoadOne loads one player, id 1 on team 3, and returns his record
// in the loaded table. The tests then write ratings, energy and pitch bytes straight into that
// record, so each later accessor call sees the new bytes without another load. The normalisation
// test loads three players instead, because its result depends on the spread of the whole league.
class RatingsTest : public StatsTest {
 protected:
  PlayerRecord* LoadOne(i32 position) {
    PlayerTable t;
    t.Add(1, position, 3);
    Load(t);
    return ById(1);
  }
};

TEST_F(RatingsTest, KindOneReadsKindTenInBothTables) {
  PlayerRecord* r = LoadOne(5);
  // Power is set to 11 and 12 only as a decoy: if kind 1 read these bytes, the checks for 71 and
  // 72 would fail.
  PR_SetI8(r, PR_POWER_VS_L, 11);
  PR_SetI8(r, PR_POWER_VS_R, 12);
  PR_SetI8(r, PR_BAT_10_VS_L, 71);
  PR_SetI8(r, PR_BAT_10_VS_R, 72);
  PR_SetI8(r, PR_ENERGY, 100);
  for (i32 vsRight = 0; vsRight < 2; ++vsRight)
    for (i32 condition = 0; condition < 2; ++condition)
      EXPECT_EQ(StatsDB_GetAdjustedRating(r, 1, vsRight, condition, 1),
                StatsDB_GetAdjustedRating(r, 10, vsRight, condition, 1))
          << vsRight << condition;
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, 1, 0, 0, 0), 71);
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, 1, 1, 0, 0), 72);
}

TEST_F(RatingsTest, ConditionScalesByEnergy) {
  PlayerRecord* r = LoadOne(5);
  // Contact 60 becomes 54 at energy 40 (factor 0.9) and 48 at energy 0 (factor 0.8). Without the
  // condition argument it stays 60 at every energy tried.
  PR_SetI8(r, PR_CONTACT_VS_L, 60);
  PR_SetI8(r, PR_BAT_RATING_6, 60);  // kind 6 is not scaled
  // energy, kind -> adjusted rating with condition
  const struct { i32 energy, kind, expected; } cases[] = {{40, 0, 54}, {0, 0, 48}, {40, 6, 60}};
  for (const auto& c : cases) {
    PR_SetI8(r, PR_ENERGY, c.energy);
    EXPECT_EQ(StatsDB_GetAdjustedRating(r, c.kind, 0, 1, 0), c.expected) << c.energy << " kind " << c.kind;
    EXPECT_EQ(StatsDB_GetAdjustedRating(r, c.kind, 0, 0, 0), 60);
  }
  // Kinds 11 and -1 lie outside the table and give 0.
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, 11, 0, 0, 0), 0);
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, -1, 0, 0, 0), 0);
}

TEST_F(RatingsTest, CoachingAddsTheBattingCoachUnderTheGate) {
  PlayerRecord* r = LoadOne(5);
  PR_SetI8(r, PR_CONTACT_VS_L, 60);
  u8 manager[COACH_RECORD_SIZE] = {}, batting[COACH_RECORD_SIZE] = {};
  manager[COACH_ROLE] = 'H';
  manager[COACH_MANAGER_SKILL] = 25;  // factor 1.0
  batting[COACH_ROLE] = 'B';
  batting[COACH_BATTING_BONUS_A] = 7;
  manager[COACH_TEAM] = 3;
  batting[COACH_TEAM] = 3;
  TestCoaches_Load({manager, batting});
  std::vector<u8> pregame(PREGAME_SIZE, 0), career(52116, 0);
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  Pregame_SetRecord(pregame.data());
  GMCareer_Attach(career.data());
  WriteLE32(career.data() + GMC_USER_TEAM, 3);
  // The cache is filled after the coaches, the franchise mode and the user's team are in place.
  StatsDB_CacheUserCoaches();
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, 0, 0, 0, 1), 60);  // coaching off
  // The option is written into the attached career after the coaches were cached, and the next
  // call obeys it. The bonus of 7 times the manager's factor 1.0 then lifts 60 to 67, but only
  // when the last argument asks for coaching.
  career[GMC_OPTIONS + FOPT_COACHING] = 1;
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, 0, 0, 0, 1), 67);
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, 0, 0, 0, 0), 60);
  PR_SetI8(r, PR_TEAM, 4);  // not the user's team
  EXPECT_EQ(StatsDB_GetAdjustedRating(r, 0, 0, 0, 1), 60);
  GMCareer_Detach();
  CoachDB_Clear();
}

TEST_F(RatingsTest, NormalisedAgainstTheLeagueRange) {
  PlayerTable t;
  const i32 contact[] = {30, 55, 90};
  for (i32 i = 0; i < 3; ++i) PR_SetI8(&t.Add(i + 1, 5, 3), PR_CONTACT_VS_L, contact[i]);
  Load(t);
  EXPECT_FLOAT_EQ(StatsDB_GetNormalizedRating(ById(3), 0, 0, 0, 0), 1.0f);
  EXPECT_FLOAT_EQ(StatsDB_GetNormalizedRating(ById(1), 0, 0, 0, 0), 0.0f);
  // The rating's distance from the league's lowest, over the league's spread: (55 - 30) / (90 -
  // 30).
  EXPECT_NEAR(StatsDB_GetNormalizedRating(ById(2), 0, 0, 0, 0), 25.0f / 60.0f, 1e-6f);
  // Every player alike in table B: no spread, the rating is at the top.
  EXPECT_FLOAT_EQ(StatsDB_GetNormalizedRating(ById(2), 0, 1, 0, 0), 1.0f);
}

TEST_F(RatingsTest, EnergyRecoveryAndLimits) {
  PlayerRecord* r = LoadOne(1);
  // stamina, energy before, days, games-pitched count -> energy after
  const struct { i32 stamina, before, days, count, after; } cases[] = {
      {85, 0, 1, 0, 24}, {85, 30, 1, 0, 54}, {85, 0, 5, 0, 100}, {50, 0, 1, 0, 40}, {85, 50, 2, 10, 89}, {85, 50, 1, 30, 60},
      {85, 50, 1, 60, 50}, {0, 30, 3, 0, 30}, {-5, 30, 3, 0, 30}, {85, 30, 0, 0, 30}};
  // One day gives stamina 85 a gain of 24 and stamina 50 a gain of 40, and five days stop at 100.
  // A count of 30 cuts the one-day gain from 24 to 10, and 60 leaves none. Zero or negative
  // stamina, or zero days, changes nothing.
  for (const auto& c : cases) {
    PR_SetI8(r, PR_STAMINA, c.stamina);
    PR_SetI8(r, PR_ENERGY, c.before);
    StatsDB_RecoverEnergy(r, c.days, c.count);
    EXPECT_EQ(StatsDB_GetEnergyPercent(r), c.after) << c.stamina << " " << c.days << " " << c.count;
  }
  // The fraction is stored as a percentage held within 0 to 100. The 1e30 row matters because a
  // float that large does not fit an integer, so the limit has to apply before the conversion.
  const struct { f32 fraction; i32 stored; } sets[] = {{1.7f, 100}, {-0.2f, 0}, {0.55f, 55}, {1e30f, 100}};
  for (const auto& c : sets) {
    StatsDB_SetEnergy(r, c.fraction);
    EXPECT_EQ(StatsDB_GetEnergyPercent(r), c.stored) << c.fraction;
  }
}

TEST_F(RatingsTest, SignaturePitchIndexAndPitchAttributes) {
  PlayerRecord* r = LoadOne(1);
  const struct { char a, b; i32 index; } codes[] = {{'F', 'B', 0}, {'S', 'I', 6}, {'C', 'T', 8}, {0, 0, 9},
                                                    {'X', 'Y', 0}, {'I', 'S', 0}};
  for (const auto& c : codes) {
    PR_SetI8(r, PR_SIGNATURE_PITCH, c.a);
    PR_SetI8(r, PR_SIGNATURE_PITCH + 1, c.b);
    EXPECT_EQ(StatsDB_GetSignaturePitchIndex(r), c.index) << c.a << c.b;
  }
  // Attributes are looked up by pitch type, not by slot: type 4 is found in slot 2 and its 64 is
  // returned as 0.64. Type 9, which this test puts in no slot, gives 0.
  PR_SetI8(r, PR_PITCH2_TYPE, 4);
  PR_SetI8(r, PR_PITCH2_ATTR3, 64);
  EXPECT_FLOAT_EQ(StatsDB_GetPitchAttribute(r, 4, 3, 0), 0.64f);
  EXPECT_FLOAT_EQ(StatsDB_GetPitchAttribute(r, 9, 3, 0), 0.0f);
  EXPECT_EQ(StatsDB_GetPitchTypeOfSlot(r, 5), -1);
  PR_SetI8(r, PR_POSITION, 6);  // a fielder throwing: type 0 only
  EXPECT_FLOAT_EQ(StatsDB_GetPitchAttribute(r, 0, 4, 0), 0.7f);
  EXPECT_FLOAT_EQ(StatsDB_GetPitchAttribute(r, 0, 1, 0), 0.2f);
  EXPECT_EQ(StatsDB_GetPitcherStamina(r), 0);
}

TEST_F(RatingsTest, FieldingRatingWithProficiency) {
  PlayerRecord* r = LoadOne(6);
  PR_SetI8(r, PR_FIELD_RATING_1, 80);
  // Proficiency bytes start at position 2, so position 6 is at offset 4. A proficiency of 50
  // halves 80 to 40, or in additive mode takes 50 points off to leave 30. Positions 0 and 1 keep
  // the full 80.
  PR_SetI8(r, PR_PROFICIENCY + 4, 50);  // position 6
  PR_SetI8(r, PR_ENERGY, 100);
  // position, additive -> rating of kind 1
  const struct { i32 position, additive, expected; } cases[] = {{1, 0, 80}, {6, 0, 40}, {6, 1, 30}, {0, 1, 80}};
  for (const auto& c : cases)
    EXPECT_EQ(StatsDB_GetFieldingRating(r, 1, c.position, 0, c.additive), c.expected) << c.position << c.additive;
  PR_SetI8(r, PR_ENERGY, 0);  // factor 0.75
  // Position 1 leaves proficiency out of it, so this shows energy alone: 80 * 0.75 = 60.
  EXPECT_EQ(StatsDB_GetFieldingRating(r, 1, 1, 1, 0), 60);
}

}  // namespace
