// Within the list views: the kind tables, the slot array and helpers the
// slot, cursor, row and message files share.
#pragma once

#include <initializer_list>

#include "screens/listview.h"

struct ListKindEntry {
  u16 kind;
  const u16* columns;
  const ListLayout* layout;
  ListTextFn text;
  const StatQuery* query;
};
// The front end's kinds and the in-game kinds, each ended by kind 0.
extern const ListKindEntry gListKinds[];
extern const ListKindEntry gInGameListKinds[];
const ListKindEntry* ListView_FindKind(const ListKindEntry* table, u16 kind);

// Column lists and layouts of the kinds the lists themselves set up.
extern const u16 gBattingStatsColumns[];
extern const u16 gPitchingStatsColumns[];
extern const u16 gLeadersColumns[];
extern ColumnSetCycle gPlayerStatsCycle;

extern ListSlot gListSlots[LIST_SLOTS];
bool ListView_ValidSlot(i32 slot);
// Player, team and user accessors of a slot.
void ListView_UsePlayerAccessors(ListSlot* s);
void ListView_UseTeamAccessors(ListSlot* s);
// Effect 5 (or another) at full volume, when asked.
void ListView_PlaySound(i32 sound, i32 id = 5);
// A slot's scroll bar (the front end's widget) set up again: its total,
// page and direction, at the position.
void ListView_SetUpBar(u16 symbol, i32 count, i32 visible, i32 position, i32 vertical);
// A kind test.
bool ListView_IsKind(u16 kind, std::initializer_list<u16> kinds);
// The slot's query term (null when the query has none).
StatQuery* ListView_FindTerm(ListSlot* s, u16 code);
void ListView_SetTerm(ListSlot* s, u16 code, i32 value);
// The column bar of a slot: its x and width -> 0 when none shows.
i32 ListView_ColumnBar(i32 slot, i32* x, i32* width);
// Whether the columns can still scroll one step right (found silently).
i32 ListView_RightArrowShows(i32 slot);

// The slot's query replaced by a copy of q (five terms at most).
void ListView_CopyQuery(ListSlot* s, const StatQuery* q);
// The kind adjustments by slot, cycle and source, and the player card's.
void ListView_AdjustBySlot(ListSlot* s);
bool ListView_IsPlayerCardKind(u16 kind);
void ListView_AdjustPlayerCard(ListSlot* s, u16 kind);
// Coach and user accessors of a slot.
void ListView_UseCoachAccessors(ListSlot* s);
void ListView_UseUserAccessors(ListSlot* s);

// The column lists and cycles the lists choose when they open.
extern const u16 gDraftColumns[], gDraftSideColumns[], gLineupCardColumns[], gDepthChartColumns[];
extern const u16 gTeamPitchingColumns[], gTeamBattingColumns[], gTrainingColumns[], gPerformanceColumns[];
extern const u16 gPlayerCardColumns[], gTeamSelectColumns[];
extern const u16 gCardPitchRatingColumns[], gCardBatRatingColumns[], gCardDefenseColumns[], gCardPitchStatColumns[];
extern const u16 gCardBatStatColumns[], gCardFieldingColumns[];
extern ColumnSetCycle gRosterCycle, gTradeCycles[2][2], gRotationCycle, gOrderCycle, gBenchCycle, gEditRosterCycle;
extern ColumnSetCycle gHitterOfferCycle, gPitcherOfferCycle, gLastSeasonCycle;
// Their layouts, and the online screens'.
extern const ListLayout gUserCardLayout, gUserCardSideLayout, gChallengeLayout0, gChallengeLayout1,
    gChallengeSideLayout, gBudgetLayout0, gBudgetSideLayout, gAwardsLayout0, gTeamAwardsLayout0, gAwardsSideLayout,
    gOfferLayout0, gOfferSideLayout, gDepthOrderLayout, gDepthBackupLayout, gDepthBenchLayout, gPregameOrderLayout,
    gPregameBenchLayout, gTrainingLayout, gPerformanceLayout, gPlayerCardRowLayout, gTeamSelectSideLayout,
    gPickTeamLayout0, gPickTeamLayout2, gCardRatingsLayout, gCardDefenseLayout, gCardStatsLayout, gCardTextLayout,
    gRunnersBenchLayout;
extern const ListLayout gOnlineEulaLayout, gOnlineConfigLayout, gOnlineSignInLayout, gOnlineFormLayout,
    gOnlineLobbiesLayout, gOnlinePlayersLayout, gOnlineChatLayout, gOnlineLeadersLayout, gOnlineDownloadLayout;
