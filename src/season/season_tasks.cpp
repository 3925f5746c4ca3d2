// The season's progress tasks: long work cut into one slice a frame inside
// a progress box, the box's text and the work taking turns.
#include <cstdio>
#include <cstring>

#include "base/rand.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "league/teamdb.h"
#include "roster/cpugm_trade.h"
#include "roster/roster_check.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_prompts.h"

namespace {

constexpr u32 kTextSize = 256;
constexpr u32 kNoTeam = 0xFFFFFFFFu;  // the selector's -1

// Task state: module words, never saved.
i32 sTeam = 0;         // the roster task's club
i32 sNamed = 0;        // clubs the deadline task has named
bool sTextShown = false;
bool sTeamShown = false;  // the deadline task's current club has been named
u32 sFrames = 0;          // the deadline task's work frames
u32 sKeptSelector = 0;    // the lineup-variant selector while the deadline task holds it

// The next computer-run club from `team` on (30 when none is left; 31 at
// the latest).
i32 NextCpuTeam(i32 team) {
  while (team < 30 && Season_GetUserSlotOfTeam(team) >= 0) ++team;
  return team;
}

void TeamName(i32 team, char out[17]) {
  const u8* t = TeamDB_GetTeam(team);
  out[0] = 0;
  if (t) std::memcpy(out, t + TR_NAME, 16);
  out[16] = 0;
}

// Draws stop at a club run by the computer; a draw that keeps falling on
// user-run clubs gives up after this many.
constexpr i32 kMostDraws = 1000;

}  // namespace

int Season_FixCpuRostersTask(int event, int, char* text) {
  switch (event) {
    case 0:
      sTeam = NextCpuTeam(0);
      sTextShown = false;
      break;
    case 4:
      if (text) {
        if (sTeam >= 0 && sTeam < 30) {
          char name[17];
          TeamName(sTeam, name);
          std::snprintf(text, kTextSize, "Fixing the %s's roster", name);
        } else {
          std::snprintf(text, kTextSize, " ");
        }
      }
      sTextShown = true;
      break;
    case 2:
      if (!DMV_IsDialogShown()) break;
      if (sTeam >= 30) {
        DMV_CloseDialog();
        break;
      }
      if (!sTextShown) break;
      Roster_CheckAndFix(sTeam, 0);
      sTeam = NextCpuTeam(sTeam + 1);
      sTextShown = false;
      break;
    default: break;
  }
  return 0;
}

int Season_DeadlineDealsTask(int event, int, char* text) {
  switch (event) {
    case 0:
      gSeasonDay.simContinue = 0;
      sNamed = 0;
      // The task keeps its club in the selector; the lineup screens get
      // their variant back when the box goes.
      sKeptSelector = gSeasonDay.lineupVariantSelector;
      gSeasonDay.lineupVariantSelector = kNoTeam;
      sTeamShown = false;
      break;
    case 1:
      gSeasonDay.simContinue = 1;
      sTextShown = true;
      break;
    case 4:
      if (gSeasonDay.lineupVariantSelector != kNoTeam) {
        if (!sTeamShown) ++sNamed;
        sTeamShown = true;
        char name[17];
        TeamName(static_cast<i32>(gSeasonDay.lineupVariantSelector), name);
        if (text) std::snprintf(text, kTextSize, "%s are making some deadline deals!", name);
      }
      sTextShown = true;
      break;
    case 2:
      if (!DMV_IsDialogShown() || !sTextShown) break;
      if (sFrames % 15 == 0) {
        i32 team = -1;
        for (i32 draws = 0; draws < kMostDraws; ++draws) {
          team = CpuGM_DeadlineDealsForRandomTeam();
          if (!gSeasonDay.simContinue || team != -1) break;
        }
        gSeasonDay.lineupVariantSelector = static_cast<u32>(team);
        sTeamShown = false;
        if (sNamed >= 3 && Rand_Int(&gRandSecond) % 100 < 10) {
          DMV_AbortDialog();
          gSeasonDay.lineupVariantSelector = sKeptSelector;
          DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Season_StopForDeadlineCallback);
        }
      }
      sTextShown = false;
      ++sFrames;
      break;
    default: break;
  }
  return 0;
}
