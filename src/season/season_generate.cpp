// The progress box that makes the league fictional: every player of the
// league regenerated in place with a generated name and an age drawn from a
// real league's ages, 100 players a frame, the box's text and the work
// taking turns; on closing, the rosters are fixed and the season or the
// franchise is created.
#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/season_start.h"
#include "frontend/frontend.h"
#include "league/franchise_state.h"
#include "league/names.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "roster/playergen.h"
#include "roster/progress.h"
#include "roster/roster_check.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_new.h"
#include "season/season_record.h"

namespace {

// Players of each age 20-44 in a real league (1551 in all).
constexpr i32 kAgeCounts[25] = {1, 9, 25, 86, 108, 108, 148, 126, 135, 120, 113, 98, 99,
                                73, 85, 57, 45, 43, 29, 20, 8, 6, 3, 4, 2};
constexpr i32 kFirstAge = 20, kLastAge = 44;
constexpr i32 kPlayersPerFrame = 100;
constexpr i32 kSpareTeam = -2;  // the player editor's spare records: not players of the league

// The task's state: the league view's slots taken so far, the players made
// and whether the box has shown their text since the last batch. Reset when
// the box opens; never saved.
i32 sTaken = 0;
i32 sMade = 0;
bool sTextShown = false;

// The next player of the league view, spare records passed by; null at the
// view's end.
PlayerRecord* NextPlayer() {
  StatsView* view = StatsDB_GetLeagueView();
  if (!view || !view->first) return nullptr;
  while (view->first + sTaken <= view->last) {
    PlayerRecord* p = StatsDB_SlotRecord(view->first + sTaken++);
    if (PR_GetI8(p, PR_TEAM) != kSpareTeam) return p;
  }
  return nullptr;
}

}  // namespace

i32 Season_DrawGeneratedAge(i32 r) {
  // The ages' weights add 10000 x count / 1551 each: the first age whose
  // running sum reaches r.
  f32 sum = 0.0f;
  i32 age = kFirstAge;
  for (;; ++age) {
    sum += 10000.0f * static_cast<f32>(kAgeCounts[age - kFirstAge]) / 1551.0f;
    if (sum >= static_cast<f32>(r) || age >= kLastAge) return age;
  }
}

int Season_GeneratePlayersTask(int event, int, char* text) {
  switch (event) {
    case 0:
      NameDB_Load();
      Season_SetFictionalLeagueFlag(1);
      sTaken = 0;
      sMade = 0;
      sTextShown = false;
      break;
    case 4:
      if (text) Str_Format(text, 256, "Generating players %d to %d!", sMade + 1, sMade + kPlayersPerFrame);
      sTextShown = true;
      break;
    case 2: {
      if (!DMV_IsDialogShown() || !sTextShown) break;
      // The first player of a frame is always made; the frame ends after
      // every hundredth.
      for (;;) {
        PlayerRecord* p = NextPlayer();
        if (!p) {
          DMV_CloseDialog();
          break;
        }
        PlayerGen_MakeGeneratedLeaguePlayer(p);
        if (++sMade % kPlayersPerFrame == 0) break;
      }
      sTextShown = false;
      break;
    }
    case 3: {
      for (i32 t = 0; t < 30; ++t) Roster_CheckAndFix(t, 0);
      // A fantasy draft starts from every pitcher in his natural role.
      SeasonSettings chosen;
      SeasonSettings_FromMenuOptions(&chosen);
      if (chosen.fantasyDraft != 0) {
        static const StatQuery kEveryone[] = {{QUERY_END, 0}};
        for (StatsSlot* s = StatsDB_NextMatch(nullptr, kEveryone, 0); s; s = StatsDB_NextMatch(s, kEveryone, 0)) {
          PlayerRecord* p = StatsDB_SlotRecord(s);
          if (PR_IsPitcher(p)) PR_SetI8(p, PR_STAFF_ROLE, PR_GetI8(p, PR_PITCHER_TYPE));
        }
      }
      StatsDB_ComputeRatingRanges();
      StatsDB_ResetSeasonStats();
      if (Franchise_IsActive())
        Franchise_CreateFromMenu();
      else
        Season_CreateFromMenu();
      NameDB_Free();
      break;
    }
    default:
      break;
  }
  return 0;
}
