// The season's and franchise's information menus: the news with its team
// and category filters, the injured reserve, the rosters, the scouting
// comparison of two clubs and the records book's list.
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "league/news.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "roster/team_rating.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_menus_local.h"

namespace {

// Answers the screen messages of five information menus, each with a season and a franchise form
// that share one handler. SeasonMenus_InfoHandler picks the handler by menu, and the handler then
// switches on the message kind: opening messages fill the list slots, buttons and triggers change
// them, and data requests read them back for text, logos, portraits and meters. What is shown is
// held outside the handlers, in the list slots' teams and cursors, the news filter and the
// season's two side teams. A handler that changes one of these must keep the others in step.
constexpr i32 kLeagueTeam = 43;  // the news lists' "every team"
constexpr i32 kMostNews = 2048;
// Category numbers are the values of the news filter and index kCategoryNames, so the names, their
// count and the two constants below have to change together.
constexpr i32 kCategories = 11;
constexpr i32 kRetirements = 6, kPeriodicAwards = 8;
constexpr i32 kTeams = 30;
// The injured reserve opens this many list slots too, though it fills in a query and a team for
// slot 0 only.
constexpr i32 kNewsSlots = 3;

// The news screens' leave flag: set by Back, so that leaving returns the
// category to "All"; never saved.
bool sNewsLeaving = false;

constexpr const char* kCategoryNames[kCategories] = {
    "All",     "Injuries",    "Trades",          "Promotions/Demotions", "Free Agency", "Coaches",
    "Retirements", "Hall of Fame News", "Periodic Awards", "Milestones & Records", "Misc"};

bool IsNewsMenu(u16 menu) { return menu == SYM_Season_News_Menu || menu == SYM_Franchise_News_Menu; }
bool IsInjuredMenu(u16 menu) {
  return menu == SYM_Season_InjuredReserve_Menu || menu == SYM_Franchise_InjuredReserve_Menu;
}
bool IsRostersMenu(u16 menu) { return menu == SYM_Season_Rosters_Menu || menu == SYM_Franchise_Rosters_Menu; }
bool IsScoutingMenu(u16 menu) { return menu == SYM_Season_Scouting_Menu || menu == SYM_Franchise_Scouting_Menu; }
bool IsRecordsMenu(u16 menu) { return menu == SYM_Season_PLVRecords_Menu || menu == SYM_Franchise_PLVRecords_Menu; }

// ---- The news ----

i32 CountNews(i32 team) {
  // The entries are probed by index until one is not found, so the count is the first index
  // without an entry, at most kMostNews. Each call repeats the whole walk.
  i32 n = 0;
  while (n < kMostNews && Season_FindNewsEntry(n, team, 0)) ++n;
  return n;
}

const NewsEntry* SelectedNews() {
  const i32 row = ListView_GetCursorRow(0);
  // A negative row means nothing is selected; callers have to expect null.
  return row < 0 ? nullptr : reinterpret_cast<const NewsEntry*>(ListView_GetItem(0, row));
}
i32 NewsKind(const NewsEntry* e) { return ReadLE16(e->kind); }
// A range test: it holds only while the coach and manager kinds stay together between these two
// values.
bool CoachKind(i32 kind) { return kind >= NEWS_MANAGER_FIRED && kind <= NEWS_COACH_RETIRES; }
const PlayerRecord* NewsPlayer(const NewsEntry* e) {
  const i32 id = static_cast<i32>(ReadLE32(e->id));
  // A negative id names no player and is not looked up.
  return id < 0 ? nullptr : StatsDB_FindPlayerById(id);
}

// 0 ... 29, 43, 0 upward and back.
i32 StepNewsTeam(i32 team, i32 step) {
  if (step > 0) return team == 29 ? kLeagueTeam : team == kLeagueTeam ? 0 : team + 1;
  return team == 0 ? kLeagueTeam : team == kLeagueTeam ? 29 : team - 1;
}

void SetNewsTeam(i32 team) {
  // Rows are reset along with the team, as an old row could lie beyond the end of the new team's
  // shorter list.
  for (i32 s = 0; s < kNewsSlots; ++s) {
    ListView_SetTeam(s, team);
    ListView_SetScrollRow(s, 0);
    ListView_SetCursorRow(s, 0);
  }
}

void* NewsMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      // The screen opens on every team's news, so the count is taken for kLeagueTeam, the same
      // team the slots get below.
      Season_SetMenuListWord(CountNews(kLeagueTeam));
      for (i32 s = 0; s < kNewsSlots; ++s) ListView_Open(s, m.menu, 0);
      ListView_InitScrollBars(0);
      for (i32 s = 0; s < kNewsSlots; ++s) ListView_SetTeam(s, kLeagueTeam);
      sNewsLeaving = false;
      return nullptr;
    case SYM_startOfScreen: Shell_SetMenuSoundMask(8); return nullptr;
    case SYM_stringDataRequest: {
      if (m.object != SYM_StatName_Field) return nullptr;
      const i32 c = Season_GetNewsFilter();
      // A filter outside the table gives an empty text instead of a read past its end.
      return Screen_ReplyText(c >= 0 && c < kCategories ? kCategoryNames[c] : "");
    }
    case SYM_whiteButton: {
      // The step wraps from 10 to 0, and from 5 it goes to 8, since 6 is replaced and 7 is never
      // reached by stepping.
      i32 c = Season_GetNewsFilter() + 1;
      if (c >= kCategories || c < 0) c = 0;
      // Retirements and the Hall of Fame's news are not offered here.
      if (c == kRetirements) c = kPeriodicAwards;
      // The new filter is stored before the news is counted again, and the count keeps the team
      // now on show.
      Season_SetNewsFilter(c);
      Season_SetMenuListWord(CountNews(ListView_GetTeam(0)));
      ListView_SetCursorRow(0, 0);
      Shell_PlayMenuEffect(5);
      return nullptr;
    }
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      // The count word and the three slots must name the same team, so both are updated from this
      // one value.
      const i32 team = StepNewsTeam(ListView_GetTeam(0), SeasonMenus_TriggerStep(m.kind));
      Season_SetMenuListWord(CountNews(team));
      SetNewsTeam(team);
      return nullptr;
    }
    case SYM_spriteInfoRequest:
      if (m.object == SYM_PlayerPicture1_Rect)
        if (const NewsEntry* e = SelectedNews(); e && !(NewsKind(e) >= 11 && NewsKind(e) <= 14))
          Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), NewsPlayer(e));
      return nullptr;
    case SYM_intDataRequest: {
      if (m.object != SYM_AwayTeamLogo) return nullptr;
      const i32 team = ListView_GetTeam(0);
      // A single club's list shows that club's logo; the list of every team shows the logo of the
      // selected entry's team, or -1 with nothing selected.
      if (team >= 0 && team < kTeams) return Screen_ReplyInt(team);
      const NewsEntry* e = team == kLeagueTeam ? SelectedNews() : nullptr;
      return Screen_ReplyInt(e ? e->team : -1);
    }
    case SYM_blackButton: {
      const NewsEntry* e = SelectedNews();
      // Coach news never reaches the player lookup, so it opens no card. The button is consumed
      // all the same.
      const PlayerRecord* p = e && !CoachKind(NewsKind(e)) ? NewsPlayer(e) : nullptr;
      if (p) {
        CareerCard_SetPlayer(p);
        Screen_GotoMenu(nullptr, SYM_Player_Card_Scouting_Menu);
      }
      return SeasonMenus_Consume();
    }
    case SYM_advanceButton:
    case SYM_actionButton: return SeasonMenus_Consume();
    // Only Back sets the flag. Leaving for the player card therefore keeps the chosen category,
    // while Back returns it to 0 at endOfScreen.
    case SYM_BackButton: sNewsLeaving = true; return nullptr;
    case SYM_endOfScreen:
      if (sNewsLeaving) Season_SetNewsFilter(0);
      sNewsLeaving = false;
      return nullptr;
    default: return nullptr;
  }
}

// ---- The injured reserve ----

// The list's players: the team's, injured or on the disabled list (query
// 213 = 1), where the list's kind does not ask for the injured itself.
void InjuredQuery(ListSlot* slot) {
  if (!slot) return;
  // The slot's query list is searched up to its end mark. A list that already asks for injury days
  // is left as it is.
  for (const StatQuery& q : slot->query) {
    if (q.code == QUERY_END) break;
    if (q.code == static_cast<u16>(StatField::INJURY_DAYS)) return;
  }
  // The first three queries are replaced, with the end mark last so that older ones behind it are
  // not read. InjuredMenu sets the list's team after this call, in place of the 0 given here.
  slot->query[0] = StatQuery{static_cast<u16>(StatField::TEAM), 0};
  slot->query[1] = StatQuery{static_cast<u16>(StatField::INJURY_DAYS), 1};
  slot->query[2] = StatQuery{QUERY_END, 0};
}

// The const is cast away because the injury prompt takes a player it can change.
PlayerRecord* SelectedInjured() {
  const i32 row = ListView_GetCursorRow(0);
  const u8* item = row < 0 ? nullptr : ListView_GetItem(0, row);
  return item ? reinterpret_cast<PlayerRecord*>(const_cast<u8*>(item)) : nullptr;
}

void* InjuredMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      StatsDB_SortByField(static_cast<StatField>(215));
      for (i32 s = 0; s < kNewsSlots; ++s) ListView_Open(s, m.menu, 0);
      InjuredQuery(ListView_GetSlot(0));
      ListView_SetTeam(0, Season_GetSideTeam(0));
      ListView_InitScrollBars(0);
      Shell_SetMenuSoundMask(8);
      return nullptr;
    case SYM_spriteInfoRequest:
      // The bar moves by the list font's line height a row, plus one.
      if (m.object != SYM_StatLineBackrnd_Pix || !m.reply) return nullptr;
      Flash_MoveObjectBy(static_cast<FlashRtcObject*>(m.reply), 0.0f,
                         static_cast<f32>(LIST_ROW_PITCH * ListView_GetCursorRow(0) + 1));
      return m.reply;
    case SYM_advanceButton: {
      PlayerRecord* p = SelectedInjured();
      // Stored before the tests below, so it holds the selected player's id even when his team has
      // no user, and 0 when no row is selected.
      gSeasonDay.menuWordD = p ? static_cast<u32>(PR_GetI16(p, PR_PLAYER_ID)) : 0;
      // Players of computer teams can be looked at but not managed: the button is then not
      // consumed here.
      if (!p || Season_GetUserSlotOfTeam(PR_GetI8(p, PR_TEAM)) < 0) return nullptr;
      // The prompt is for an injured player with no disabled-list days. He is set before the
      // dialog opens, as its callback has only the prompt player to go by.
      if (PR_GetI8(p, PR_DL_DAYS) < 1) {
        Injury_SetPromptPlayer(p);
        DMV_ShowDialog(SYM_Franchise_SelfManageInjury_Dialog, SYM_dialog_choice, Injury_SelfManageCallback);
      }
      return SeasonMenus_Consume();
    }
    case SYM_intDataRequest:
      return m.object == SYM_AwayTeamLogo ? Screen_ReplyInt(ListView_GetTeam(0)) : nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      // Adding kTeams before the remainder keeps a step down from team 0 in range: 0 - 1 + 30
      // gives 29.
      ListView_SetTeam(0, (ListView_GetTeam(0) + SeasonMenus_TriggerStep(m.kind) + kTeams) % kTeams);
      return nullptr;
    default: return nullptr;
  }
}

// ---- The rosters ----

void* RostersMenu(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen:
      ListView_Open(0, m.menu, 0);
      ListView_SetUserWord(0, 0, 0);
      // The list opens on the side-1 team; the triggers then switch between the two side teams,
      // and any team other than side 0 leads back to side 0.
      ListView_SetTeam(0, Season_GetSideTeam(1));
      Shell_SetMenuSoundMask(8);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger:
      ListView_SetTeam(0, ListView_GetTeam(0) == Season_GetSideTeam(0) ? Season_GetSideTeam(1) : Season_GetSideTeam(0));
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: ListView_MoveColumnCursor(0, m.kind == SYM_leftButton ? -1 : 1, 1); return nullptr;
    case SYM_whiteButton: ListView_NextColumnSet(0, 1); return nullptr;
    default: return nullptr;
  }
}

// ---- Scouting ----

i32 MeterRating(u16 object, i32* team) {
  struct MeterId {
    u16 away, home;
    i32 rating;
  };
  // The third value is the rating number handed to Rating_GetTeamRating, so a new meter needs only
  // a row here to answer both kinds of request.
  static constexpr MeterId kMeters[] = {
      {SYM_Away_Overall_Meter, SYM_Home_Overall_Meter, 19}, {SYM_Away_Hitting_Meter, SYM_Home_Hitting_Meter, 20},
      {SYM_Away_Pitching_Meter, SYM_Home_Pitching_Meter, 21}, {SYM_Away_Power_Meter, SYM_Home_Power_Meter, 25},
      {SYM_Away_Average_Meter, SYM_Home_Average_Meter, 26}, {SYM_Away_Speed_Meter, SYM_Home_Speed_Meter, 27},
      {SYM_Away_Defense_Meter, SYM_Home_Defense_Meter, 28}, {SYM_Away_Minors_Meter, SYM_Home_Minors_Meter, 29},
  };
  for (const MeterId& id : kMeters) {
    if (object == id.away || object == id.home) {
      *team = Season_GetSideTeam(object == id.away ? 0 : 1);
      return id.rating;
    }
  }
  return -1;
}

void* ScoutingMenu(const ScreenMessage& m) {
  switch (m.kind) {
    // The opponent starts as the club after side 0, with 29 going round to 0. It is chosen here
    // and only read in startOfScreen, so a later startOfScreen keeps a club picked with the
    // triggers.
    case SYM_firstOfScreen: Season_SetSideTeam(1, (Season_GetSideTeam(0) + 1) % kTeams); return nullptr;
    case SYM_startOfScreen:
      ListView_Open(0, m.menu, 0);
      ListView_Open(1, m.menu, 0);
      ListView_SetTeam(0, Season_GetSideTeam(0));
      ListView_SetTeam(1, Season_GetSideTeam(1));
      // Both clubs' ratings are stored on opening; a trigger changes only the second club and so
      // stores only that one.
      SeasonMenus_StoreHitPitchRatings(Season_GetSideTeam(0));
      SeasonMenus_StoreHitPitchRatings(Season_GetSideTeam(1));
      Shell_SetMenuSoundMask(0);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      const i32 team = (ListView_GetTeam(1) + SeasonMenus_TriggerStep(m.kind) + kTeams) % kTeams;
      ListView_SetTeam(1, team);
      // The logo reads the list's team but the meters read the side team, so both must change or
      // the screen would mix two clubs.
      Season_SetSideTeam(1, team);
      SeasonMenus_StoreHitPitchRatings(team);
      return nullptr;
    }
    case SYM_intDataRequest: {
      // The logos are tested first; any other object is taken for a meter, and gets null if it is
      // not in the table.
      if (m.object == SYM_AwayTeamLogo) return Screen_ReplyInt(ListView_GetTeam(0));
      if (m.object == SYM_HomeTeamLogo) return Screen_ReplyInt(ListView_GetTeam(1));
      i32 team = -1;
      const i32 rating = MeterRating(m.object, &team);
      return rating < 0 ? nullptr : Screen_ReplyInt(Rating_GetTeamRating(rating, team, 0));
    }
    case SYM_filmLoopInfoRequest: {
      i32 team = -1;
      const i32 rating = MeterRating(m.object, &team);
      if (rating < 0 || !m.reply) return nullptr;
      i32 frame = Rating_GetTeamRating(rating, team, 0);
      // Frames are kept within 1 to 100, so a rating of 0 shows frame 1 and one of 130 shows frame
      // 100. The number request above returns the rating unclamped.
      frame = frame < 1 ? 1 : frame > 100 ? 100 : frame;
      auto* object = static_cast<FlashObjectRef*>(m.reply);
      Flash_ClipGotoFrame(object, frame);
      return object;
    }
    default: return nullptr;
  }
}

}  // namespace

// A menu belongs to at most one group, and its handler's answer is returned as it is, null
// included. The records menu needs setting up only on its first message.
void* SeasonMenus_InfoHandler(const ScreenMessage& m) {
  if (IsNewsMenu(m.menu)) return NewsMenu(m);
  if (IsInjuredMenu(m.menu)) return InjuredMenu(m);
  if (IsRostersMenu(m.menu)) return RostersMenu(m);
  if (IsScoutingMenu(m.menu)) return ScoutingMenu(m);
  // The records book's list: its category (user word 0) from the first,
  // single-season batting.
  if (IsRecordsMenu(m.menu) && m.kind == SYM_firstOfScreen) {
    ListView_Open(0, m.menu, 0);
    ListView_SetUserWord(0, 0, 0);
  }
  return nullptr;
}
