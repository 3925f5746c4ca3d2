// A player's year: development points by age and coaching turned into
// development steps, the physical and pitching ratings aged by per-age
// factors, the projection of the overall (potential), the cost of an
// injury and the development category as the user's scout sees it. Every
// draw comes from the franchise generator.
#include <cstring>

#include "franchise/franchise.h"
#include "franchise/scout.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "roster/progress_data.h"
#include "roster/progress_local.h"
#include "roster/rating.h"

namespace {

i32 B(const PlayerRecord* p, u32 at) { return PR_GetI8(p, at); }

// Points and weight are stored in 16 bits; clamping keeps a large result from wrapping, so 40000
// becomes 32767.
i32 ToI16(i32 v) { return PlayerGen_Clamp(v, -32768, 32767); }

// The coach's rating that scales a player's points: pitching (byte 20) for
// a pitcher, batting (byte 21) for a hitter.
f32 CoachRating(const u8* coach, const PlayerRecord* p) {
  return static_cast<f32>(static_cast<i8>(coach[PR_IsPitcher(p) ? COACH_PITCHING : COACH_BATTING]));
}

// Draws one value of an aged rating for the age index.
f32 DrawAged(ProgressAgedRating rating, i32 index) {
  // One draw is used even where both bounds are equal, so the number of draws does not depend on
  // age.
  const ProgressAgeRange& r = PROGRESS_AGE_RANGES[rating];
  return PlayerGen_UniformFloatOf(r.min[index], r.max[index], PlayerGen_Draw());
}

// The product is cut to a whole number before the clamp, so small losses count and small gains may
// not: 70 * 0.98 = 68.6 gives 68, while 50 * 1.01 = 50.5 stays 50.
void Scale(PlayerRecord* p, u32 at, f32 factor, i32 lo, i32 hi) {
  PR_SetI8(p, at, PlayerGen_Clamp(static_cast<i32>(static_cast<f32>(B(p, at)) * factor), lo, hi));
}

}  // namespace

// Ages outside the tables use the nearest end: 17 gives index 0 and 50 gives index 28.
i32 Progress_AgeIndex(i32 age) { return PlayerGen_Clamp(age, PROGRESS_FIRST_AGE, PROGRESS_LAST_AGE) - PROGRESS_FIRST_AGE; }

// Both limits are exclusive, so a player at either age or between them gets 0. Age 22 with peak
// start 27 reads growth entry 5, 800 points; age 36 with decline 33 reads decline entry 3, -600.
i32 Progress_YearPoints(i32 age, i32 peakStart, i32 decline) {
  if (age < peakStart) return PROGRESS_GROWTH_POINTS[PlayerGen_Clamp(peakStart - age, 0, 15)];
  if (age > decline) return PROGRESS_DECLINE_POINTS[PlayerGen_Clamp(age - decline, 0, 14)];
  return 0;
}

f32 Progress_CoachFactor(const PlayerRecord* p) {
  const i32 team = B(p, PR_TEAM);
  const u8* batting = Staff_GetTeamCoach(team, STAFF_BATTING_COACH);
  const u8* pitching = Staff_GetTeamCoach(team, STAFF_PITCHING_COACH);
  const u8* minors = Staff_GetTeamCoach(team, STAFF_MINOR_MANAGER);
  const u8* career = GMCareer_GetRecord();
  // With the coaching option on, the first season puts the blank coach in all three places, so the
  // club's own staff has no effect.
  if (career && career[GMCAREER_COACHING_OPTION] != 0 && Franchise_IsFirstSeason())
    batting = pitching = minors = Staff_GetBlankCoach();
  // One missing coach makes the factor neutral, even if it is not the one this player would use.
  if (!batting || !pitching || !minors) return 1.0f;
  const i32 age = B(p, PR_AGE);
  // Off the major roster only the minor-league manager counts, whatever the age: a rating of 50
  // gives 0.9 + 0.175 = 1.075.
  if (B(p, PR_MAJOR_ROSTER) <= 0) return 0.9f + 0.35f * CoachRating(minors, p) / 100.0f;
  const f32 r = CoachRating(PR_IsPitcher(p) ? pitching : batting, p);
  if (age <= B(p, PR_GROWTH_STOP_AGE)) return 1.0f + 0.15f * r / 100.0f;
  if (age >= B(p, PR_DECLINE_AGE)) return 0.9f + 0.1f * r / 100.0f;
  return 1.0f;
}

// Each whole thousand of points is one development step, and only crossing a thousand moves
// ratings. From 1700 points, a year worth 800 at factor 1 gives 2500: the level goes from 1 to 2,
// one step up. Division cuts toward zero, so -999 to 999 is all level 0.
void Progress_YearlyRatingChanges(PlayerRecord* p) {
  i32 points = PR_GetI16(p, PR_DEVELOPMENT_POINTS);
  const i32 s0 = points / 1000;
  const f32 f = Progress_CoachFactor(p);
  const i32 year = Progress_YearPoints(B(p, PR_AGE), B(p, PR_GROWTH_STOP_AGE), B(p, PR_DECLINE_AGE));
  if (year != 0) points = ToI16(static_cast<i32>(static_cast<f32>(points) + f * static_cast<f32>(year)));
  i32 s1 = points / 1000;
  if (s1 < s0) {
    const i32 chance = PR_IsPitcher(p) ? 5 : 2;
    // A player who falls a level may fall one more, at 5 per cent for a pitcher and 2 for a
    // hitter. The points drop by 1000 as well, so that the stored total agrees with the steps
    // taken.
    if (PlayerGen_Draw() % 100 < chance) {
      --s1;
      points = ToI16(points - 1000);
    }
  }
  PR_SetI16(p, PR_DEVELOPMENT_POINTS, points);
  if (s1 == s0) return;
  // A pitcher takes both steps, the hitter step first.
  Progress_HitterDevelopmentStep(p, s1 - s0);
  if (PR_IsPitcher(p)) Progress_PitcherDevelopmentStep(p, s1 - s0);
}

void Progress_AgePhysicalRatings(PlayerRecord* p) {
  const i32 i = Progress_AgeIndex(B(p, PR_AGE));
  f32 v[10];
  // The ten values are drawn before any is applied. The enum value serves as the index into v,
  // which works because PROGRESS_AGE_SPEED is 0 and the ten are consecutive.
  for (i32 k = 0; k < 10; ++k) v[k] = DrawAged(static_cast<ProgressAgedRating>(PROGRESS_AGE_SPEED + k), i);
  Scale(p, PR_BAT_RATING_2, v[PROGRESS_AGE_SPEED], 0, 100);
  Scale(p, PR_BAT_RATING_4, v[PROGRESS_AGE_261], 0, 100);
  // Bytes 96 and 97 age by an addend, not a factor: 40 with a drawn 1.6 becomes 41.
  PR_SetI8(p, PR_INJURY_PRONE_0,
           PlayerGen_ClampRating(static_cast<i32>(static_cast<f32>(B(p, PR_INJURY_PRONE_0)) + v[PROGRESS_AGE_96])));
  PR_SetI8(p, PR_INJURY_PRONE_1,
           PlayerGen_ClampRating(static_cast<i32>(static_cast<f32>(B(p, PR_INJURY_PRONE_1)) + v[PROGRESS_AGE_97])));
  PR_SetI16(p, PR_PHYSICAL_MEASURE,
            ToI16(static_cast<i32>(static_cast<f32>(PR_GetI16(p, PR_PHYSICAL_MEASURE)) * v[PROGRESS_AGE_WEIGHT])));
  Scale(p, PR_FIELD_RATING_6, v[PROGRESS_AGE_123], 0, 100);
  Scale(p, PR_FIELD_RATING_2, v[PROGRESS_AGE_122], 0, 100);
  Scale(p, PR_RATING_307, v[PROGRESS_AGE_307], 0, 100);
  Scale(p, PR_RATING_306, v[PROGRESS_AGE_306], 0, 100);
  Scale(p, PR_STEAL_AGGRESSION, v[PROGRESS_AGE_117], 0, 100);
  // The draw is made only while the mark is absent, so a marked player uses fewer draws. Adding 1
  // gives 1 to 100, so a chance of 0 never hits. Nothing here removes a mark.
  if (PR_GetChar(p, PR_LOOK_ELBOW) != 'Y' && PlayerGen_Draw() % 100 + 1 <= PROGRESS_MARK_Y_CHANCE[i])
    PR_SetI8(p, PR_LOOK_ELBOW, 'Y');
  if (PR_GetChar(p, PR_LOOK_SHIN_GUARD) != 'B' && PlayerGen_Draw() % 100 + 1 <= PROGRESS_MARK_B_CHANCE[i])
    PR_SetI8(p, PR_LOOK_SHIN_GUARD, 'B');
  // Uses 307 as just aged, so it must follow the scaling above; 100 / 5.5 gives 18.
  PR_SetI8(p, PR_BAT_RATING_5, static_cast<i32>(static_cast<f32>(B(p, PR_RATING_307)) / 5.5f));
  const i32 b306 = B(p, PR_RATING_306);
  // The limit of 19 caps the share at 50 and keeps a zero out of the division; 19 gives 47 and 100
  // gives 9.
  PR_SetI8(p, PR_COACHED_ATTR_A, b306 < 19 ? 50 : 900 / b306);
  // The second share drifts down by 0 to 2 a year.
  PR_SetI8(p, PR_COACHED_ATTR_B, PlayerGen_ClampRating(B(p, PR_COACHED_ATTR_B) - 2 + PlayerGen_Draw() % 3));
  // The third share takes what the other two leave, so it must be set last: 30 and 45 leave 25.
  PR_SetI8(p, PR_COACHED_ATTR_C, PlayerGen_ClampRating(100 - B(p, PR_COACHED_ATTR_A) - B(p, PR_COACHED_ATTR_B)));
}

void Progress_AgePitcherRatings(PlayerRecord* p, int backward) {
  const i32 i = Progress_AgeIndex(B(p, PR_AGE));
  f32 stamina = DrawAged(PROGRESS_AGE_STAMINA, i);
  f32 speed = DrawAged(PROGRESS_AGE_PITCH_SPEED, i);
  f32 control = DrawAged(PROGRESS_AGE_PITCH_CONTROL, i);
  // The reciprocal is defined because the three ratings' bounds are all above zero. A factor of
  // 0.96 becomes about 1.042; whole-number cuts and a fresh draw make the way back approximate.
  if (backward) {
    stamina = 1.0f / stamina;
    speed = 1.0f / speed;
    control = 1.0f / control;
  }
  // The floor also lifts: a stamina below 30 comes out as at least 30.
  Scale(p, PR_STAMINA, stamina, 30, 127);
  // One speed factor serves all the pitches, and a speed of 0 stays 0.
  for (const auto& slot : PLAYER_PITCH_SLOTS) Scale(p, slot[PSF_SPEED], speed, 0, 100);
  for (const auto& slot : PLAYER_PITCH_SLOTS) Scale(p, slot[PSF_CONTROL], control, 0, 100);
}

i32 Progress_ProjectOverall(const PlayerRecord* player, i32 years) {
  const i32 age = B(player, PR_AGE);
  // Seeded from the record, so a projection repeats; the caller's stream is
  // put back afterwards (see the mends).
  const RandGen saved = gRandSecond;
  Rand_Seed(&gRandSecond, static_cast<u32>(PR_GetI16(player, PR_GAMES) + B(player, PR_BAT_RATING_2) * age));
  const i32 peak = B(player, PR_GROWTH_STOP_AGE), decline = B(player, PR_DECLINE_AGE);
  i32 sum = 0;
  // Counts the ages still to come, without the coach factor. At age 22 with peak start 25, three
  // years add 600 + 500 + 0 = 1100; with 300 points already held that is 1400, one step.
  for (i32 k = 1; k <= years; ++k) sum += Progress_YearPoints(age + k, peak, decline);
  // For a negative count only this loop runs; it takes back the years already lived, so past
  // declines raise the sum.
  for (i32 k = 1; k <= -years; ++k) sum -= Progress_YearPoints(age - k, peak, decline);
  const i32 points = PR_GetI16(player, PR_DEVELOPMENT_POINTS);
  const i32 steps = (points + sum) / 1000 - points / 1000;
  // The record itself is never written: the projection runs on a copy.
  PlayerRecord copy;
  std::memcpy(&copy, player, sizeof copy);
  i32 overall;
  if (PR_IsPitcher(&copy)) {
    if (steps != 0) Progress_PitcherDevelopmentStep(&copy, steps);
    for (i32 k = 0; k < years; ++k) {
      // The age must move first, because the aging looks up its factors by the age in the copy.
      PR_SetI8(&copy, PR_AGE, B(&copy, PR_AGE) + 1);
      Progress_AgePitcherRatings(&copy, 0);
    }
    for (i32 k = 0; k < -years; ++k) {
      PR_SetI8(&copy, PR_AGE, B(&copy, PR_AGE) - 1);
      Progress_AgePitcherRatings(&copy, 1);
    }
    overall = Rating_PitcherOverall(&copy);
  } else {
    // For a hitter only the development steps count; the physical aging is not projected.
    if (steps != 0) Progress_HitterDevelopmentStep(&copy, steps);
    overall = Rating_HitterOverall(&copy);
  }
  // A return placed before this line would leave the caller with the reseeded generator.
  gRandSecond = saved;
  return overall;
}

// At or past the peak-start age the stored overall is copied, so it must be up to date before this
// call.
void Progress_ComputePotential(PlayerRecord* player) {
  const i32 age = B(player, PR_AGE), peak = B(player, PR_GROWTH_STOP_AGE);
  PR_SetI8(player, PR_POTENTIAL, peak > age ? Progress_ProjectOverall(player, peak - age) : B(player, PR_OVERALL));
}

i32 Rating_GetPotential(const PlayerRecord* player) { return B(player, PR_POTENTIAL); }

int Progress_GetPotentialIfDeclining(const PlayerRecord* player, i32* potential) {
  *potential = B(player, PR_POTENTIAL);
  return B(player, PR_DECLINE_AGE) < B(player, PR_AGE) ? 1 : 0;
}

// Both percentages are drawn first, and b matters even when a has chosen the small loss. With a =
// 10 and b = 3 the player loses 0 to 999 points and one category; with a = 50 and b = 20 he loses
// 1000 to 3000 points and no category. No development step runs here.
void Progress_InjuryLossWith(PlayerRecord* p, PlayerGenDraws& draws) {
  const i32 a = draws.Next() % 100;
  const i32 b = draws.Next() % 100;
  i32 lost = 0;
  if (a < 26) {
    lost = draws.Next() % 1000;
  } else if (b < 31) {
    lost = 1000 + draws.Next() % 2001;
  }
  const i32 categoryLoss = b < 6 ? 1 : b == 6 ? 2 : 0;
  PR_SetI16(p, PR_DEVELOPMENT_POINTS, ToI16(PR_GetI16(p, PR_DEVELOPMENT_POINTS) - lost));
  const i32 category = B(p, PR_DEVELOPMENT_GRADE) - categoryLoss;
  PR_SetI8(p, PR_DEVELOPMENT_GRADE, category < 1 ? 1 : category);
}

void Progress_InjuryDevelopmentLoss(PlayerRecord* player) {
  PlayerGenDraws draws;
  Progress_InjuryLossWith(player, draws);
}

// The scout's error is computed, not drawn, so the same player, overall and skill show the same
// category each time. The error band narrows from 4 categories either way to none at skill 90.
i32 Progress_ScoutedCategoryWith(const PlayerRecord* p, i32 skill) {
  const i32 category = Progress_CategoryOf(p);
  i32 names = 0;
  for (u32 at = 3; at <= 8; ++at) names += PR_GetU8(p, at);
  const i32 n = names + skill + B(p, PR_OVERALL) + 82734689;
  // The double remainder keeps the result in 0 to 100 for a negative n too, so q runs from 0 to 1.
  // With q = 0.75, skill 40 and category 6, the scout sees 6 - 3 + 4.5 = 7.5, cut to 7.
  const f32 q = static_cast<f32>(((n % 101) + 101) % 101) / 100.0f;
  const f32 c = static_cast<f32>(category);
  i32 seen = category;
  if (skill < 20) {
    seen = static_cast<i32>(c - 4.0f + 8.0f * q);
  } else if (skill < 50) {
    seen = static_cast<i32>(c - 3.0f + 6.0f * q);
  } else if (skill < 70) {
    seen = static_cast<i32>(c - 2.0f + 4.0f * q);
  } else if (skill < 90) {
    seen = static_cast<i32>(c - 1.0f + 2.0f * q);
  }
  return PlayerGen_Clamp(seen, 1, 12);
}

i32 Progress_GetScoutedCategory(const PlayerRecord* p) {
  const u8* scout = Scout_IsScoutingActive() ? Staff_GetTeamCoach(B(p, PR_TEAM), STAFF_SCOUT) : nullptr;
  // Without active scouting or a scout on the team, the true category is shown.
  if (!scout) return Progress_CategoryOf(p);
  return Progress_ScoutedCategoryWith(p, static_cast<i8>(scout[PR_IsPitcher(p) ? COACH_PITCHING : COACH_BATTING]));
}

i32 Roster_GetAverageAge(i32 team) {
  const StatsView* view = StatsDB_GetLeagueView();
  if (view == nullptr || view->header == nullptr) return 0;
  const u32 count = StatsDB_GetViewCount(view);
  const auto* records = reinterpret_cast<const PlayerRecord*>(view->header + STATS_FILE_HEADER_SIZE);
  i32 sum = 0, players = 0;
  for (u32 k = 0; k < count; ++k) {
    if (B(&records[k], PR_TEAM) != team) continue;
    sum += B(&records[k], PR_AGE);
    ++players;
  }
  // The mean is cut, not rounded: three players with 82 years together give 27.
  return players ? sum / players : 0;
}

i32 Progress_GetPlayerProgress(const PlayerRecord* player, int scouted) {
  // Both sides of each subtraction use the same view, true or scouted; mixing them would show the
  // scout's error as progress.
  if (!scouted) return B(player, PR_OVERALL) - Scout_ProjectUserOverall(player, 0);
  return Scout_GetUserOverall(player) - Scout_ProjectUserOverall(player, 1);
}
