// Stand-ins until the season's menus answer them: the pending refresh is a
// plain word, the draft order the running season's option, the playoffs'
// round the current series index, the post-season menu by game mode.
#include "season/career_season_standin.h"

#include "franchise/career.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {
// The pending refresh: set when league data was read again, cleared by the
// career; never saved.
i32 sPendingRefresh = 0;
}  // namespace

void Season_SetPendingRefresh(i32 value) { sPendingRefresh = value; }
i32 Season_StandInGetPendingRefresh() { return sPendingRefresh; }

i32 Season_GetDraftOrderOption() {
  const u8* record = Season_GetRecord();
  return record ? Season_Settings(record)->fantasyDraft : 0;
}

i32 Playoffs_GetCurrentRound() { return Playoffs_GetRecord() ? Playoffs_GetCurrentSeriesIndex() : -1; }

i32 Season_GetPostSeasonMainMenu() {
  if (Franchise_IsActive()) return GMCareer_IsActive() ? SYM_GM_MainPost_Menu : SYM_Franchise_MainPost_Menu;
  return SYM_Season_MainPost_Menu;
}
