// The rows of a list: how many a kind has and which item stands in a row,
// with the heading rows of the line-up card. Rows are not stored; every
// count and item walks the list's source from the start.
#include "franchise/coach_hiring.h"
#include "franchise/franchise_lists.h"
#include "frontend/flash_symbol_ids.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "online/online_lists.h"
#include "roster/lineup.h"
#include "roster/lineup_variant.h"
#include "screens/createdplayers.h"
#include "screens/listview_local.h"
#include "screens/profile.h"
#include "screens/rosteredit.h"
#include "screens/statmenus.h"
#include "screens/subscreen.h"
#include "screens/subscreen_pregame.h"
#include "save/saveflow.h"
#include "season/list_sources.h"
#include "season/schedule.h"
#include "season/season.h"

namespace {

constexpr i32 kMaxSaves = 25;

bool Leaders(u16 k) {
  return ListView_IsKind(k, {SYM_Trny_League_Leaders_Menu, SYM_Season_LeagueLeaders_Menu, SYM_Franchise_LeagueLeaders_Menu});
}
bool SaveKind(u16 k) {
  return ListView_IsKind(k, {SYM_Trny_Save_Menu, SYM_Rosters_Save_Menu, SYM_GM_Save_Menu, SYM_Franchise_Save_Menu,
                             SYM_Season_Save_Menu, SYM_InGame_Save_Menu});
}
bool PregameCard(u16 k) { return k == SYM_PreGameSub_Menu || k == SYM_PreGameSub2_Menu; }
bool NewsKind(u16 k) {
  return ListView_IsKind(k, {SYM_Season_News_Menu, SYM_Franchise_News_Menu, SYM_Franchise_Regression_Menu});
}
// The r-th news entry of the slot's team (43: the whole league).
const NewsEntry* NewsItem(const ListSlot* s, i32 r) { return Season_FindNewsEntry(r, s->team, 0); }
bool CreatedImport(u16 k) {
  return ListView_IsKind(k, {SYM_Rosters_PlayerImport_Menu, SYM_Season_PlayerImport_Menu, SYM_Franchise_PlayerImport_Menu});
}

// The statistic the leaders are ranked by: the sort column's field.
StatField LeaderField(const ListSlot* s) {
  const i32 index = s->sortColumn >= 0 ? s->sortColumn : 3;
  i32 n = 0;
  while (s->columns && s->columns[n]) ++n;
  return static_cast<StatField>(index < n ? s->columns[index] : 200);
}

bool Qualifies(const ListSlot* s, const PlayerRecord* p) {
  // The leaders follow the leaders' toggle; the other lists are batting
  // while they show batting (the column set 0).
  const bool batting = Leaders(s->kind) ? Leaders_IsBatting() != 0 : !s->cycle || s->cycle->index == 0;
  return batting ? StatsDB_IsBattingQualified(p, LeaderField(s)) != 0 : StatsDB_IsPitchingQualified(p, LeaderField(s)) != 0;
}

i32 CountQualified(const ListSlot* s) {
  i32 n = 0;
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, s->query, 0); m; m = StatsDB_NextMatch(m, s->query, 0))
    n += Qualifies(s, StatsDB_SlotRecord(m));
  return n;
}

const PlayerRecord* NthQualified(const ListSlot* s, i32 r) {
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, s->query, 0); m; m = StatsDB_NextMatch(m, s->query, 0)) {
    const PlayerRecord* p = StatsDB_SlotRecord(m);
    if (Qualifies(s, p) && r-- == 0) return p;
  }
  return nullptr;
}

constexpr i32 kMaxCoaches = 9999;
constexpr i32 kMaxUsers = 10;  // the user statistics list

i32 CountCoaches(const StatQuery* q) {
  i32 n = 0;
  for (const u8* c = Staff_NextMatch(nullptr, q, 0); c && n < kMaxCoaches; c = Staff_NextMatch(c, q, 0)) ++n;
  return n;
}
i32 CountUsers(const StatQuery* q) {
  i32 n = 0;
  for (const u8* u = UserRec_NextMatch(nullptr, q, 0); u && n < 32767; u = UserRec_NextMatch(u, q, 0)) ++n;
  return n;
}

// The coaches a hiring list shows: the user's staff ('F') or the post's
// free coaches.
bool HiringOwnStaff() { return FreeAgent_GetHiringCoachType() == 'F'; }
void HiringQuery(StatQuery* q) {
  if (HiringOwnStaff()) {
    q[0] = StatQuery{374, Franchise_GetUserTeam()};
  } else {
    q[0] = StatQuery{373, static_cast<u8>(FreeAgent_GetHiringCoachType())};
  }
  q[1] = StatQuery{QUERY_END, 0};
}

// The online lists by kind: configurations, lobbies, lobby users, one row.
i32 OnlineCount(u16 k) {
  if (k == SYM_Quenbry_Menu) return Online_OneRow();
  if (ListView_IsKind(k, {SYM_Online_Config_Menu, SYM_SignIn_Menu})) return Online_ConfigRowCount();
  if (ListView_IsKind(k, {SYM_Online_LobbySel_Menu, SYM_Online_LeagueList_Menu})) return Online_LobbyRowCount();
  if (ListView_IsKind(k, {SYM_Online_Lobby_Menu, SYM_Online_LeagueLobby_Menu})) return Online_LobbyUserRowCount();
  return -1;
}

i32 CountTeams(ListSlot* s) {
  i32 n = 0;
  for (u32* t = TeamDB_NextMatch(nullptr, s->query, 0); t && n < 64; t = TeamDB_NextMatch(t, s->query, 0)) ++n;
  return n;
}

// Teams 0-15, 16-29 (team 30 is the All-Star team) or 0-29 in the playoffs.
bool InFilterRange(const ListSlot* s, i32 team) {
  if (s->leagueFilter == 0) return team >= 0 && team <= 15;
  if (s->leagueFilter == 1) return team >= 16 && team <= 29;
  return team >= 0 && team <= 29;
}

i32 CountPlayoffTeams(const ListSlot* s) {
  i32 n = 0;
  for (i32 t = 0; t < 30; ++t) n += InFilterRange(s, t) && Playoffs_IsTeamInPlayoffs(t);
  return n;
}

// The line-up card of a side: the batters in order, the pitcher when the
// designated hitter bats, then the players outside the order (pitchers
// last), a "Bench" heading before the first position player and a
// "Bullpen" heading before the first pitcher.
struct CardRow {
  const PlayerRecord* player;
  const char* heading;
};
// The pre-game list that the other side works on shows its short form:
// today's pitcher and the starters of the rotation (slots 1-5).
constexpr i32 kRotationRows = 5;
bool PregameShortForm(const ListSlot* s) { return s->slotNumber == SubScreen_GetLineupFocus() - 1; }

i32 LineupCard(const ListSlot* s, i32 want, CardRow* out) {
  const i32 side = s->view;
  i32 row = 0;
  auto put = [&](const PlayerRecord* p, const char* heading) {
    if (row == want && out) *out = CardRow{p, heading};
    ++row;
  };
  if (PregameShortForm(s)) {
    put(nullptr, "Today's Pitcher");
    put(Lineup_GetPlayerFromPosition(side, LINEUP_POSITION_PITCHER), nullptr);
    put(nullptr, "Starting Pitchers");
    for (i32 slot = 1; slot <= kRotationRows; ++slot) {
      const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), s->team},
                             {static_cast<u16>(StatField::ROTATION_SLOT), slot},
                             {static_cast<u16>(StatField::ROSTER_STATUS), 0},
                             {QUERY_END, 0}};
      StatsSlot* m = StatsDB_NextMatch(nullptr, q, 0);
      put(m ? StatsDB_SlotRecord(m) : nullptr, nullptr);
    }
    return row;
  }
  for (i32 b = 0; b < 9; ++b) put(Lineup_GetPlayerAtBattingOrder(side, b), nullptr);
  if (Lineup_IsDesignatedHitterUsed()) put(Lineup_GetPlayerFromPosition(side, 1), nullptr);
  for (int pitchers = 0; pitchers <= 1; ++pitchers) {
    bool headed = false;
    for (StatsSlot* m = StatsDB_NextMatch(nullptr, s->query, 0); m; m = StatsDB_NextMatch(m, s->query, 0)) {
      const PlayerRecord* p = StatsDB_SlotRecord(m);
      if (PR_IsPitcher(p) != (pitchers == 1)) continue;
      bool inOrder = false;
      for (i32 b = 0; b < 9 && !inOrder; ++b) inOrder = Lineup_GetPlayerAtBattingOrder(side, b) == p;
      if (inOrder || (Lineup_IsDesignatedHitterUsed() && Lineup_GetPlayerFromPosition(side, 1) == p)) continue;
      if (!headed) put(nullptr, pitchers ? "Bullpen" : "Bench");
      headed = true;
      put(p, nullptr);
    }
  }
  return row;
}

// The season lineup menus' lineup lists (slot 0 of the Sub1 and Sub2
// kinds, slots 0 and 1 of the Sub3-Sub5 kinds): nine rows, row r the
// starter batting r + 1 in the lineup variant in force.
constexpr i32 kVariantRows = 9;
bool VariantLineupList(const ListSlot* s) {
  const u16 k = s->kind;
  if (ListView_IsKind(k, {SYM_Season_Sub1_Menu, SYM_Franchise_Sub1_Menu, SYM_Trny_Sub1_Menu, SYM_Season_Sub2_Menu,
                          SYM_Franchise_Sub2_Menu, SYM_Trny_Sub2_Menu}))
    return s->slotNumber == 0;
  if (ListView_IsKind(k, {SYM_Season_Sub3_Menu, SYM_Season_Sub4_Menu, SYM_Season_Sub5_Menu, SYM_Franchise_Sub3_Menu,
                          SYM_Franchise_Sub4_Menu, SYM_Franchise_Sub5_Menu}))
    return s->slotNumber == 0 || s->slotNumber == 1;
  return false;
}
const PlayerRecord* VariantBatter(const ListSlot* s, i32 r) {
  if (r < 0 || r >= kVariantRows) return nullptr;
  return Lineup_FindStoredBatter(s->team, r + 1, Season_GetLineupVariantRHP(), Season_GetLineupVariantDH());
}

// The season lineup menus' bench lists (the other slots of the Sub1 and
// Sub2 kinds, slot 2 and above of the Sub3-Sub5 kinds): the team's healthy
// major-league position players who do not bat in the variant in force, in
// the order of the current view.
bool VariantBenchList(const ListSlot* s) {
  const i32 menu = SubScreen_SeasonMenuNumber(s->kind);
  if (menu == 0) return false;
  return menu >= 3 ? s->slotNumber >= 2 : s->slotNumber != 0;
}
// The r-th bench player of such a list (null past the last); with r < 0
// the walk runs to the end and *count gets the number of players.
const PlayerRecord* VariantBench(const ListSlot* s, i32 r, i32* count) {
  const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), s->team},
                         {199, 0},  // on the major-league roster, not on the disabled list
                         {QUERY_POSITION_NOT, 1},
                         {static_cast<u16>(StatField::INJURY_DAYS), 0},
                         {QUERY_END, 0}};
  const u16 order = LineupVariant_Fields(Season_GetLineupVariantDH(), Season_GetLineupVariantRHP()).battingOrder;
  i32 n = 0;
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, q, 0); m; m = StatsDB_NextMatch(m, q, 0)) {
    const PlayerRecord* p = StatsDB_SlotRecord(m);
    if (PR_GetI8(p, order) >= 1) continue;  // he bats in the variant
    if (n++ == r) return p;
  }
  if (count) *count = n;
  return nullptr;
}

i32 FullCount(ListSlot* s) {
  const u16 k = s->kind;
  if (ListView_IsKind(k, {SYM_Franchise_PowerAlley_Menu, SYM_Rosters_Summary_Menu, SYM_Rosters_ReleaseTeam_Menu,
                          SYM_Franchise_CustomBudgets_Menu}))
    return 30;
  if (const i32 online = OnlineCount(k); online >= 0) return online;
  if (ListView_IsKind(k, {SYM_Franchise_IndividualAwards_Menu, SYM_Season_IndividualAwards_Menu,
                          SYM_Franchise_IndividualAwardsNoBack_Menu}))
    return 22;
  if (ListView_IsKind(k, {SYM_Franchise_TeamAwards_Menu, SYM_Franchise_TeamAwardsBackOnly_Menu})) return 18;
  if (ListView_IsKind(k, {SYM_Franchise_AwardContenders_Menu, SYM_Season_AwardContenders_Menu})) return 8;
  if (ListView_IsKind(k, {SYM_Franchise_CoachesOffer_Menu, SYM_Franchise_MinorLeagueManager_Menu})) return 2;
  if (k == SYM_Franchise_BattingCoach_Menu) return 3;
  if (ListView_IsKind(k, {SYM_Franchise_Scout_Menu, SYM_Franchise_PitchingCoach_Menu,
                          SYM_Franchise_MajorsManagerTrade_Menu, SYM_Franchise_MajorsManagerGeneric_Menu,
                          SYM_Franchise_MajorsManager_Menu, SYM_Franchise_TradeOptions_Menu}))
    return 4;
  if (k == SYM_Franchise_TeamBudget2_Menu) return 4;
  if (k == SYM_Franchise_TeamBudget1_Menu) return 6;
  if (ListView_IsKind(k, {SYM_Season_TeamStandings_Menu, SYM_Franchise_TeamStandings_Menu, SYM_Team_Standings_Menu}))
    return CountTeams(s);
  if (Leaders(k)) return CountQualified(s);
  // The finder counted its matches when its screen started.
  if (k == SYM_PlayerFinder_Menu) return RosterEdit_GetFoundCount();
  // The box score's page text counts its own lines.
  if (ListView_IsKind(k, {SYM_BoxScore1_Menu, SYM_BoxScore2_Menu})) return s->rowCount;
  if (ListView_IsKind(k, {SYM_Load_Menu, SYM_Rosters_Load_Menu})) return SaveGame_GetListCount();
  // Created players: those in use, and the empty entry while there is room.
  if (k == SYM_Rosters_CreatePlayer_Menu) return EditPlayer_GetCreatedListRowCount();
  if (CreatedImport(k)) return EditPlayer_CountCreatedPlayers();
  if (SaveKind(k)) {
    const i32 saves = SaveGame_GetListCount();
    return saves < kMaxSaves ? saves + 1 : kMaxSaves;
  }
  if (NewsKind(k)) {
    i32 n = 0;
    while (n < 2048 && NewsItem(s, n)) ++n;
    return n;
  }
  if (ListView_IsKind(k, {SYM_Franchise_Day_Menu, SYM_Season_Day_Menu})) {
    i32 n = 0;
    for (const u8* game = Schedule_FindNextGameOnDate(s->date, nullptr, -1); game && n < 999;
         game = Schedule_FindNextGameOnDate(s->date, game, -1))
      ++n;
    return n;
  }
  if (ListView_IsKind(k, {SYM_Season_TeamStats_Menu, SYM_Franchise_TeamStats_Menu}))
    return s->leagueFilter == 0 ? 16 : s->leagueFilter == 1 ? 14 : 30;
  if (k == SYM_Trny_Team_Stats_Menu) return CountPlayoffTeams(s);
  if (k == SYM_Franchise_CareerProfile1_Menu) return 18;
  if (ListView_IsKind(k, {SYM_Franchise_PLVRecords_Menu, SYM_Season_PLVRecords_Menu})) {
    static constexpr i32 kPages[4] = {15, 10, 14, 9};
    const i32 page = gListSlots[0].userWords[0];
    return page >= 0 && page < 4 ? kPages[page] : 18;
  }
  if (ListView_IsKind(k, {SYM_Bench_Menu, SYM_DoubleSwitch2_Menu})) return SubScreen_BenchListCount(s->view);
  if (VariantLineupList(s)) return kVariantRows;
  if (VariantBenchList(s)) {
    i32 n = 0;
    VariantBench(s, -1, &n);
    return n;
  }
  if (ListView_IsKind(k, {SYM_Franchise_Quorril3_Menu, SYM_Franchise_Quorril2_Menu})) return 3;
  if (ListView_IsKind(k, {SYM_DoubleSwitch1_Menu, SYM_DefensiveSub_Menu, SYM_OffensiveSub1_Menu, SYM_OffensiveSub2_Menu}))
    return 9;
  if (ListView_IsKind(k, {SYM_UR_PitchTendencies2_Menu, SYM_UR_PitchTendencies2a_Menu, SYM_UR_BatTendencies2_Menu,
                          SYM_UR_PitchTendencies1_Menu, SYM_UR_BatTendencies1_Menu}))
    return 18;
  if (ListView_IsKind(k, {SYM_Rosters_EPPitching2_Menu, SYM_Rosters_CPPitching2_Menu})) return 17;
  if (PregameCard(k)) return LineupCard(s, -1, nullptr);
  if (k == SYM_Change_User_Menu) return CountUsers(s->query) + 1;  // and the new-user row
  if (k == SYM_UR_Stats_Menu) {
    const i32 users = CountUsers(s->query) + 1;
    return users < kMaxUsers ? users : kMaxUsers;
  }
  if (k == SYM_UR_Highscores_Menu) return UserRec_GetCount();
  if (k == SYM_UserRecords_Menu) {
    const StatQuery freeSlot[] = {{322, 1}, {QUERY_END, 0}};
    return UserRec_GetCount() + (UserRec_NextMatch(nullptr, freeSlot, 0) ? 1 : 0);
  }
  if (k == SYM_Franchise_Coaches_Scouts_Menu) return CountCoaches(s->query);
  // The coach hiring's lists: this round's hirings and the user's offers.
  if (k == SYM_Franchise_CoachSigningsLog_Menu) return CoachFA_GetRoundSigningCount();
  if (k == SYM_Franchise_CoachOffersMade) return CoachFA_GetOfferCount();
  if (ListView_IsKind(k, {SYM_Franchise_OffSeasonHireCoaches_Menu, SYM_Franchise_CoachSigning_Menu})) {
    if (HiringOwnStaff()) return 5;
    StatQuery q[2];
    HiringQuery(q);
    return CountCoaches(q);
  }
  if (s->source == LIST_TEAMS) return CountTeams(s);
  if (s->source == LIST_COACHES) return CountCoaches(s->query);
  if (s->source == LIST_USERS) return CountUsers(s->query);
  return StatsDB_CountMatches(nullptr, s->query, 0);
}

}  // namespace

i32 ListView_CountRows(i32 slot) {
  if (!ListView_ValidSlot(slot)) return 0;
  ListSlot* s = &gListSlots[slot];
  i32 full = FullCount(s);
  if (full > 32767) full = 32767;
  s->rowCount = static_cast<i16>(full);
  const i32 visible = s->layout ? s->layout->visibleRows : 0;
  return full < visible ? full : visible;
}

i32 ListView_GetRowCount(i32 slot) { return ListView_ValidSlot(slot) ? gListSlots[slot].rowCount : 0; }

const u8* ListView_GetRowItem(i32 slot, i32 visibleRow, const char** heading) {
  if (heading) *heading = nullptr;
  if (!ListView_ValidSlot(slot)) return nullptr;
  ListSlot* s = &gListSlots[slot];
  const i32 r = s->firstRow + visibleRow;
  if (r < 0) return nullptr;
  const u16 k = s->kind;
  if (Leaders(k)) return NthQualified(s, r) ? NthQualified(s, r)->bytes : nullptr;
  if (k == SYM_PlayerFinder_Menu) {
    StatsSlot* found = PlayerFinder_NextMatch(nullptr, r);
    return found ? StatsDB_SlotRecord(found)->bytes : nullptr;
  }
  if (PregameCard(k)) {
    CardRow row{nullptr, nullptr};
    if (r >= LineupCard(s, r, &row)) return nullptr;
    if (heading) *heading = row.heading;
    return row.player ? row.player->bytes : nullptr;
  }
  if (NewsKind(k)) return reinterpret_cast<const u8*>(NewsItem(s, r));
  if (k == SYM_Rosters_CreatePlayer_Menu || CreatedImport(k)) {
    const PlayerRecord* p = EditPlayer_GetCreatedInUse(r);
    return p ? p->bytes : nullptr;
  }
  if (ListView_IsKind(k, {SYM_Franchise_Day_Menu, SYM_Season_Day_Menu})) {
    // The r-th game of the day: each search goes on after the one before.
    const u8* game = Schedule_FindNextGameOnDate(s->date, nullptr, -1);
    for (i32 n = 0; game && n < r; ++n) game = Schedule_FindNextGameOnDate(s->date, game, -1);
    return game;
  }
  // The substitution screens' lists: the edited lineup in batting order
  // and the bench it draws from.
  if (ListView_IsKind(k, {SYM_Bench_Menu, SYM_DoubleSwitch2_Menu, SYM_OffensiveSub1_Menu, SYM_OffensiveSub2_Menu,
                          SYM_DefensiveSub_Menu})) {
    const PlayerRecord* p = SubScreen_ListPlayer(k, s->view, r);
    return p ? p->bytes : nullptr;
  }
  if (VariantLineupList(s)) {
    const PlayerRecord* p = VariantBatter(s, r);
    return p ? p->bytes : nullptr;
  }
  if (VariantBenchList(s)) {
    const PlayerRecord* p = VariantBench(s, r, nullptr);
    return p ? p->bytes : nullptr;
  }
  if (ListView_IsKind(k, {SYM_Lineups_Menu, SYM_DoubleSwitch1_Menu})) {
    const PlayerRecord* p = r < 9 ? Lineup_GetPlayerAtBattingOrder(s->view, r) : nullptr;
    return p ? p->bytes : nullptr;
  }
  if (k == SYM_Trny_Team_Stats_Menu) {
    i32 n = r;
    for (i32 t = 0; t < 30; ++t)
      if (InFilterRange(s, t) && Playoffs_IsTeamInPlayoffs(t) && n-- == 0) return TeamDB_GetTeam(t);
    return nullptr;
  }
  if (k == SYM_Franchise_CoachSigningsLog_Menu) return CoachFA_GetRoundSigning(r);
  if (k == SYM_Franchise_CoachOffersMade) return nullptr;  // the page writes its rows
  if (k == SYM_Franchise_OffSeasonHireCoaches_Menu) {
    StatQuery q[2];
    HiringQuery(q);
    return Staff_NextMatch(nullptr, q, r);
  }
  if (ListView_IsKind(k, {SYM_Change_User_Menu, SYM_UR_Stats_Menu})) {
    // The row after the last user holds the built-in record ("NO USER").
    const i32 users = CountUsers(s->query);
    if (r < users) return UserRec_NextMatch(nullptr, s->query, r);
    const bool room = k == SYM_Change_User_Menu || users < kMaxUsers;
    return r == users && room ? Profile_GetUser(0) : nullptr;
  }
  if (s->source == LIST_TEAMS) {
    u32* t = TeamDB_NextMatch(nullptr, s->query, r);
    return t ? TeamDB_SlotTeam(t) : nullptr;
  }
  if (s->source == LIST_COACHES) return Staff_NextMatch(nullptr, s->query, r);
  if (s->source == LIST_USERS) return UserRec_NextMatch(nullptr, s->query, r);
  if (s->source != LIST_PLAYERS) return nullptr;
  StatsSlot* m = StatsDB_NextMatch(nullptr, s->query, r);
  return m ? StatsDB_SlotRecord(m)->bytes : nullptr;
}

const u8* ListView_GetItem(i32 slot, i32 visibleRow) {
  if (!ListView_ValidSlot(slot)) return nullptr;
  // Past the row count there is no item.
  if (gListSlots[slot].firstRow + visibleRow >= gListSlots[slot].rowCount) return nullptr;
  return ListView_GetRowItem(slot, visibleRow, nullptr);
}

const u8* ListView_GetAwardContender(i32 n) {
  // Categories 0 and 2 all players of the league, 1 and 3 its pitchers,
  // 4-12 and 13-21 its players at position (category - 3) or (- 12).
  const i32 category = Info_GetAwardCursor();
  StatQuery q[4] = {{QUERY_LEAGUE, Info_GetAwardsLeague()}, {QUERY_END, 0}, {QUERY_END, 0}, {QUERY_END, 0}};
  constexpr u16 kPosition = static_cast<u16>(StatField::POSITION);
  if (category == 1 || category == 3) {
    q[1] = StatQuery{199, 0};
    q[2] = StatQuery{193, 0};
  } else if (category >= 4 && category <= 12) {
    q[1] = StatQuery{kPosition, category - 3};
  } else if (category >= 13 && category <= 21) {
    q[1] = StatQuery{kPosition, category - 12};
  }
  const PlayerRecord* last = nullptr;
  i32 seen = 0;
  for (StatsSlot* m = StatsDB_NextMatch(nullptr, q, 0); m; m = StatsDB_NextMatch(m, q, 0)) {
    last = StatsDB_SlotRecord(m);
    if (seen++ == n) break;
  }
  return last ? last->bytes : nullptr;
}
