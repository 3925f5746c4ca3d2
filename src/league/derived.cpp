// The accessors behind the computed field ids. Averages are integers
// x 1000; "to the nearest" is (1000 x ratio + 0.5) truncated; a ratio with
// a zero denominator is 0.
//
// The career and history lines (61-148) are in career.cpp; the award and
// progress scores (248-253, 288, 289), the lineup-variant partner (246,
// 247) and the condition values (214, 216, 260, 261) in derived2.cpp.
#include "league/fields_local.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "roster/progress.h"

namespace {

// Computes the player values that have to be derived from the record instead of read from one
// place in it. The FieldAccessor tables at the end publish the functions by result kind: integer,
// float or text. A published function usually serves a family of fields and switches on the
// numeric id, with small helpers above it for sums and ratios shared by several ids. The player
// record is only read, but some results also depend on the team, on whether a season or playoffs
// record exists, or on the scouting and progress code.
i32 Id(StatField f) { return StatField_Id(f); }
i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }
i32 W(const PlayerRecord* r, u32 at) { return PR_GetI16(r, at); }

// Callers pass converted integer counts, so the exact comparison with 0 is reliable. Example: 2 of
// 3 gives 666.67 + 0.5, truncated to 667.
i32 Nearest1000(f32 num, f32 den) {
  if (den == 0.0f) return 0;
  return static_cast<i32>(1000.0f * (num / den) + 0.5f);
}

// Games played by the player's team (TeamRecord i16 310), 0 without one.
i32 TeamGames(const PlayerRecord* r) {
  const u8* team = TeamDB_GetTeam(B(r, PR_TEAM));
  return team ? static_cast<i16>(ReadLE16(team + TR_GAMES)) : 0;
}

// Innings are stored as whole innings plus leftover outs, so 6 innings and 2 extra outs make 20.
// Working in outs keeps thirds of an inning exact.
i32 Outs(const PlayerRecord* r) { return W(r, PR_INNINGS) * 3 + B(r, PR_EXTRA_OUTS); }

// The plate-appearance test of the qualified averages.
bool PassesAverageTest(const PlayerRecord* r) {
  const i32 team = B(r, PR_TEAM);
  const i32 ab = W(r, PR_AT_BATS);
  if (team < 0 || team > 29 || ab < 1) return false;
  // With neither record the figures stand for a full year of 162 games, which requires 502 plate
  // appearances (3.1 x 162 = 502.2, truncated). Otherwise the requirement grows with the team's
  // games.
  const i32 games = (!Season_GetRecord() && !Playoffs_GetRecord()) ? 162 : TeamGames(r);
  const i32 pa = ab + W(r, PR_WALKS) + B(r, PR_HIT_BY_PITCH);
  return pa >= static_cast<i32>(3.1f * static_cast<f32>(games));
}

i32 Slugging(const PlayerRecord* r) {
  const i32 ab = W(r, PR_AT_BATS);
  if (ab < 1) return 0;
  // Hits already count one base for each hit, so only the extra bases are added. Example: 100 hits
  // with 20 doubles, 5 triples and 10 home runs make 100 + 20 + 10 + 30 = 160 bases; over 400
  // at-bats that is 400.
  const i32 tb = W(r, PR_HITS) + W(r, PR_DOUBLES) + 2 * B(r, PR_TRIPLES) + 3 * W(r, PR_HOME_RUNS);
  return Nearest1000(static_cast<f32>(tb), static_cast<f32>(ab));
}

i32 OnBase(const PlayerRecord* r) {
  const i32 on = W(r, PR_HITS) + W(r, PR_WALKS) + B(r, PR_HIT_BY_PITCH);
  // Sacrifices enlarge only the divisor, so they lower the result.
  const i32 den = W(r, PR_AT_BATS) + W(r, PR_WALKS) + B(r, PR_HIT_BY_PITCH) + B(r, PR_SACRIFICES);
  return den <= 0 ? 0 : Nearest1000(static_cast<f32>(on), static_cast<f32>(den));
}

i32 Batting(const PlayerRecord* r, StatField f) {
  const i32 h = W(r, PR_HITS), ab = W(r, PR_AT_BATS);
  switch (Id(f)) {
    case 200: return Nearest1000(static_cast<f32>(h), static_cast<f32>(ab));
    // Only the figures against left-handers are stored; those against right-handers are the total
    // minus them, here and in 218 and 221.
    case 201: return Nearest1000(static_cast<f32>(h - B(r, PR_HITS_VS_L)), static_cast<f32>(ab - W(r, PR_AB_VS_L)));
    case 202: return Nearest1000(static_cast<f32>(B(r, PR_HITS_VS_L)), static_cast<f32>(W(r, PR_AB_VS_L)));
    // A player short of the plate-appearance test reads 0, as in 209, so he cannot lead a ranking
    // on a few at-bats.
    case 203: return PassesAverageTest(r) ? Nearest1000(static_cast<f32>(h), static_cast<f32>(ab)) : 0;
    case 204:
      return B(r, PR_HITS_RISP) == 0 ? 0
                                     : Nearest1000(static_cast<f32>(B(r, PR_HITS_RISP)), static_cast<f32>(W(r, PR_AB_RISP)));
    case 205:
      return Nearest1000(static_cast<f32>(B(r, PR_HITS_BASES_LOADED)), static_cast<f32>(B(r, PR_AB_BASES_LOADED)));
    case 206: return Slugging(r);
    case 207: return OnBase(r);
    // Adds two values already rounded, so it can differ by one from rounding the exact sum.
    case 208: return Slugging(r) + OnBase(r);
    case 209: return (PassesAverageTest(r) && ab > 0) ? OnBase(r) : 0;
    case 218: return ab - W(r, PR_AB_VS_L);
    case 221: return h - B(r, PR_HITS_VS_L);
    case 231: return h + W(r, PR_DOUBLES) + 2 * B(r, PR_TRIPLES) + 3 * W(r, PR_HOME_RUNS);
    case 244: return W(r, PR_ASSISTS) + W(r, PR_PUTOUTS) + B(r, PR_ERRORS);
    case 245: {
      const i32 chances = W(r, PR_ASSISTS) + W(r, PR_PUTOUTS) + B(r, PR_ERRORS);
      // Chances include errors, so the numerator is assists plus putouts. Example: 295 clean plays
      // and 5 errors give 295 / 300, or 983.
      return Nearest1000(static_cast<f32>(chances - B(r, PR_ERRORS)), static_cast<f32>(chances));
    }
    default: return 0;
  }
}

i32 Pitching(const PlayerRecord* r, StatField f) {
  const i32 outs = Outs(r);
  switch (Id(f)) {
    case 269: return B(r, PR_SAVE_OPPORTUNITIES) - B(r, PR_SAVES);
    case 273: {
      const i32 team = B(r, PR_TEAM);
      // Qualifying takes one full inning for each team game, with partial innings dropped: 485
      // outs are 161 innings and fall short of 162 games. The large value places those who do not
      // qualify behind real averages when low is best.
      if (team < 0 || team > 29 || outs <= 0 || outs / 3 < TeamGames(r)) return 999990;
      const f32 innings = static_cast<f32>(outs) / 3.0f;
      // Earned-run average x 1000, rounded: 60 earned runs in 540 outs (180 innings) give 3000.
      return static_cast<i32>(9.0f * static_cast<f32>(W(r, PR_EARNED_RUNS)) / innings * 1000.0f + 0.5f);
    }
    case 274: return outs;
    case 278: return Nearest1000(static_cast<f32>(W(r, PR_HITS_ALLOWED)), static_cast<f32>(W(r, PR_AB_AGAINST)));
    default: return 0;
  }
}

f32 PitchingFloat(const PlayerRecord* r, StatField f) {
  // This is 0 for a pitcher without outs, so each case that divides by it must test the outs
  // first.
  const f32 innings = static_cast<f32>(Outs(r)) / 3.0f;
  switch (Id(f)) {
    case 264: {
      const i32 bb = W(r, PR_WALKS_ALLOWED);
      // Without walks the ratio is 0 however many strikeouts he has.
      return bb < 1 ? 0.0f : static_cast<f32>(W(r, PR_STRIKEOUTS_PITCHED)) / static_cast<f32>(bb);
    }
    case 271: {
      const i32 svo = B(r, PR_SAVE_OPPORTUNITIES);
      return svo < 1 ? 0.0f : static_cast<f32>(svo - B(r, PR_SAVES)) / static_cast<f32>(svo);
    }
    case 272: return Outs(r) == 0 ? 0.0f : 9.0f * static_cast<f32>(W(r, PR_EARNED_RUNS)) / innings;
    case 275: {
      const i32 games = W(r, PR_GAMES);
      return games < 1 ? 0.0f : innings / static_cast<f32>(games);
    }
    case 277:
      return Outs(r) == 0 ? 0.0f
                          : static_cast<f32>(W(r, PR_HITS_ALLOWED) + W(r, PR_WALKS_ALLOWED)) / innings;
    case 292: {
      const i32 w = B(r, PR_WINS);
      // The test for no wins also prevents 0 / 0 for a pitcher without decisions. The result is a
      // plain fraction: 10 wins and 5 losses give 0.667.
      return w == 0 ? 0.0f : static_cast<f32>(w) / static_cast<f32>(w + B(r, PR_LOSSES));
    }
    default: return 0.0f;
  }
}

i32 Role(const PlayerRecord* r, StatField f) {
  switch (Id(f)) {
    case 191:
      // One nonzero batting-order place in the four lineup variants is enough.
      return (B(r, PR_ORDER_NODH_VS_L) || B(r, PR_ORDER_NODH_VS_R) || B(r, PR_ORDER_DH_VS_L) ||
              B(r, PR_ORDER_DH_VS_R))
                 ? 1
                 : 0;
    case 193:
      switch (PR_GetChar(r, PR_STAFF_ROLE)) {
        case 'S': {
          const i32 slot = B(r, PR_ROTATION_SLOT);
          // Turns the staff role into a descending rank: rotation slots 1 to 5 give 15 to 11, and
          // a starter outside them gets 10, still above the other roles.
          return (slot >= 1 && slot <= 5) ? 16 - slot : 10;
        }
        case 'L': return 9;
        case 'M': return 8;
        case 'U': return 7;
        case 'R': return 6;
        case 'C': return 1;
        default: return 0;
      }
    default: {  // 194, 195
      const char type = PR_GetChar(r, PR_PITCHER_TYPE);
      return type == 'R' ? 1 : type == 'S' ? 2 : 0;
    }
  }
}

i32 FieldingAt(const PlayerRecord* r, StatField f) {
  // Id 149 gives p = 1, which has no proficiency byte and counts as 100; id 150 reads the first
  // byte of the table. Ids below 149 must not come here, since the offset would go negative.
  const i32 p = Id(f) - 148;
  // The mean is truncated before it is scaled: ratings 80, 75 and 71 give 75, and a proficiency of
  // 60 then gives 45.
  const i32 base = (B(r, PR_FIELD_RATING_1) + B(r, PR_FIELD_RATING_2) + B(r, PR_FIELD_RATING_5)) / 3;
  const i32 proficiency = p == 1 ? 100 : B(r, PR_PROFICIENCY + static_cast<u32>(p - 2));
  return base * proficiency / 100;
}

// These fields have the same value for every player, so the record is ignored.
i32 Fixed(const PlayerRecord*, StatField f) {
  switch (Id(f)) {
    case 158: return 100;
    case 229: return 96;
    case 239: return 11;
    case 270: return 10;
    case 287: return 6;
    default: return 0;  // 211, 212, 257, 308-320
  }
}
f32 FixedFloat(const PlayerRecord*, StatField) { return 5.3f; }

i32 Scouted(const PlayerRecord* r, StatField f) {
  switch (Id(f)) {
    case 33: return Scout_GetUserOverall(r);
    case 34: return Progress_GetScoutedCategory(r);
    default: return Progress_GetPlayerProgress(r, 35);  // 35
  }
}

i32 Ballot(const PlayerRecord* r, StatField f) {
  const i32 overall = B(r, PR_OVERALL);
  const i32 votes = W(r, PR_ALLSTAR_VOTES);
  // Id 38 is the plain score. The other id goes on to build a sort key with a tie-breaker.
  if (Id(f) == 38) return votes + overall / 10;
  i32 s = 0;
  // Derives a repeatable tie-breaker from the record, so equal players keep their order between
  // calls while their figures stay the same. The first character has weight 0 and does not count.
  for (u32 i = 0; i < 24; ++i) s += static_cast<i32>(i) * B(r, PR_NAME + i);
  s += W(r, PR_HITS_ALLOWED) + B(r, PR_DOUBLES_ALLOWED) + B(r, PR_TRIPLES_ALLOWED) + B(r, PR_HOME_RUNS_ALLOWED);
  // Name bytes are signed and can make the sum negative; the second remainder brings it into
  // 0-9999.
  const i32 rest = ((s % 10000) + 10000) % 10000;
  // The score is held above the four tie-breaker digits, so the tie-breaker cannot outweigh a
  // point. Example: overall 85 and 12 votes give 20, so the key is 200000 plus the tie-breaker.
  if (votes >= 1) return rest + (overall / 10 + votes) * 10000;
  const u8* season = Season_GetRecord();
  if (!season || (season[SEASON_FIRST_GAME_SCORES] == 0 && season[SEASON_FIRST_GAME_SCORES + 1] == 0))
    return overall;
  // Here the tie-breaker is scaled by the overall rating and can outweigh a small rating gap:
  // overall 80 with a tie-breaker of 5000 gives 8000 + 4000 = 12000.
  return overall * 100 + overall * rest / 100;
}

// Scouted batting ratings, pitcher flag 0.
i32 ScoutBat(const PlayerRecord* r, u32 at) {
  return Scout_EstimateForUser(B(r, at), B(r, PR_AGE), 0, r);
}
i32 ScoutBatPair(const PlayerRecord* r, u32 one, u32 three) {
  // Each side is scouted by itself and then weighted one to three: estimates of 60 and 80 give (60
  // + 240) / 4 = 75.
  return (ScoutBat(r, one) + 3 * ScoutBat(r, three)) / 4;
}

i32 ScoutedBatting(const PlayerRecord* r, StatField f) {
  switch (Id(f)) {
    case 39: return ScoutBatPair(r, PR_CONTACT_VS_L, PR_CONTACT_VS_R);
    // The order of sides is not uniform: here the left-hander value comes first, while the later
    // groups put the right-hander value first.
    case 40: return ScoutBat(r, PR_CONTACT_VS_L);
    case 41: return ScoutBat(r, PR_CONTACT_VS_R);
    case 42: return ScoutBatPair(r, PR_BAT_8_VS_L, PR_BAT_8_VS_R);
    case 43: return ScoutBat(r, PR_BAT_8_VS_R);
    case 44: return ScoutBat(r, PR_BAT_8_VS_L);
    case 45: return ScoutBatPair(r, PR_BAT_9_VS_L, PR_BAT_9_VS_R);
    case 46: return ScoutBat(r, PR_BAT_9_VS_R);
    case 47: return ScoutBat(r, PR_BAT_9_VS_L);
    case 48: return ScoutBatPair(r, PR_BAT_10_VS_L, PR_BAT_10_VS_R);
    case 49: return ScoutBat(r, PR_BAT_10_VS_R);
    case 50: return ScoutBat(r, PR_BAT_10_VS_L);
    case 51: return ScoutBatPair(r, PR_POWER_VS_L, PR_POWER_VS_R);
    case 52: return ScoutBat(r, PR_POWER_VS_R);
    case 53: return ScoutBat(r, PR_POWER_VS_L);
    case 54: return ScoutBat(r, PR_BAT_RATING_2);
    case 55: return ScoutBat(r, PR_BAT_RATING_4);
    case 56: return ScoutBat(r, PR_STEAL_AGGRESSION);
    case 57: return ScoutBat(r, PR_BAT_RATING_6);
    case 58: return ScoutBat(r, PR_BUNT_FOR_HIT);
    case 59: return ScoutBat(r, PR_RATING_307);
    case 60: return ScoutBat(r, PR_RATING_306);
    default: return 0;
  }
}

// Scouted pitching ratings, pitcher flag 1: the combination is formed
// first and scouted once.
i32 ScoutPitch(const PlayerRecord* r, i32 value) { return Scout_EstimateForUser(value, B(r, PR_AGE), 1, r); }

i32 ScoutedPitching(const PlayerRecord* r, StatField f) {
  // The second rating weighs three times the first: 60 and 72 give (60 + 216) / 4 = 69, and that
  // value is then scouted.
  auto pair = [&](u32 one, u32 three) { return ScoutPitch(r, (B(r, one) + 3 * B(r, three)) / 4); };
  switch (Id(f)) {
    case 172: return pair(PR_PITCH_RATING_0, PR_PITCH_RATING_1);
    case 173: return ScoutPitch(r, B(r, PR_PITCH_RATING_1));
    case 174: return ScoutPitch(r, B(r, PR_PITCH_RATING_0));
    case 175: return pair(PR_PITCH_RATING_2, PR_PITCH_RATING_3);
    case 176: return ScoutPitch(r, B(r, PR_PITCH_RATING_3));
    case 177: return ScoutPitch(r, B(r, PR_PITCH_RATING_2));
    case 178: return pair(PR_PITCH_RATING_4, PR_PITCH_RATING_5);
    case 179: return ScoutPitch(r, B(r, PR_PITCH_RATING_5));
    case 180: return ScoutPitch(r, B(r, PR_PITCH_RATING_4));
    case 181: return ScoutPitch(r, B(r, PR_PITCH_RATING_6));
    case 182: return ScoutPitch(r, B(r, PR_PITCH_RATING_7));
    default: return 0;  // 256, 258: no value is defined
  }
}

const char* ShortName(const PlayerRecord* r, StatField) {
  // The name is NUL-terminated inside its 24 bytes in valid data; a copy
  // keeps a damaged one from running on.
  static char name[24];
  for (u32 i = 0; i < 23; ++i) name[i] = PR_GetChar(r, PR_NAME + i);
  name[23] = 0;
  return StatTable_ShortenFirstName(name);
}

}  // namespace

// The places are integer, float and text function, in that order; null marks a kind the field does
// not offer.
const FieldAccessor FIELD_ACC_SHORT_NAME = {nullptr, nullptr, ShortName};
const FieldAccessor FIELD_ACC_FIXED = {Fixed, nullptr, nullptr};
const FieldAccessor FIELD_ACC_FIXED_FLOAT = {nullptr, FixedFloat, nullptr};
const FieldAccessor FIELD_ACC_SCOUTED = {Scouted, nullptr, nullptr};
const FieldAccessor FIELD_ACC_BALLOT = {Ballot, nullptr, nullptr};
const FieldAccessor FIELD_ACC_SCOUTED_BATTING = {ScoutedBatting, nullptr, nullptr};
const FieldAccessor FIELD_ACC_FIELDING_AT = {FieldingAt, nullptr, nullptr};
const FieldAccessor FIELD_ACC_SCOUTED_PITCHING = {ScoutedPitching, nullptr, nullptr};
const FieldAccessor FIELD_ACC_ROLE = {Role, nullptr, nullptr};
// An id routed here without a case in Batting reads as 0, so a new field needs its case there as
// well.
const FieldAccessor FIELD_ACC_BATTING = {Batting, nullptr, nullptr};
const FieldAccessor FIELD_ACC_PITCHING = {Pitching, nullptr, nullptr};
const FieldAccessor FIELD_ACC_PITCHING_FLOAT = {nullptr, PitchingFloat, nullptr};
