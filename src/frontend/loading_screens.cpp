// The screens shown while a game loads (the in-game movie's loading pages):
// the tips page, the exhibition matchup with the two starting pitchers'
// lines, the season's division races, the playoff series, the loading film
// loop, and the exit page that leads back to the front end.
#include <cstring>

#include "base/rand.h"
#include "base/str_format.h"
#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/dmv_host.h"
#include "frontend/frontend.h"
#include "frontend/matchup.h"
#include "frontend/menus.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_entries.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "resource/resource.h"
#include "roster/lineup.h"

namespace {

constexpr i32 kTipCount = 11;
constexpr u32 kNameBytes = 24;   // the player record's name field
constexpr u32 kTeamNameBytes = 16;
constexpr u32 kTextBytes = 48;
constexpr i32 kStarterPosition = 1;

// The dialog box's events (its answer function's first argument).
constexpr int kDialogEventShown = 2;   // each frame it is up
constexpr int kDialogEventAnswer = 3;  // closed
constexpr int kDialogEventText = 4;    // its text is wanted

// A starting pitcher's six lines: W-L, ERA, innings, starts, hits, walks
// and strikeouts (the counts as "%d").
enum PitcherText { kWL, kERA, kInnings, kStarts, kHits, kWalks, kSO, kPitcherTexts };

struct LoadingState {
  i32 tipIndex = 0;
  int showMatchup = 0;      // set when a game finishes initialising
  int matchupShowing = 0;   // a matchup page is up
  const PlayerRecord* pitcher[2] = {nullptr, nullptr};
  char pitcherName[2][kNameBytes + 1] = {};
  char text[2][kPitcherTexts][kTextBytes] = {};
  char matchup[2 * kTeamNameBytes + 8] = {};
  // The season page: the two clubs' division races (away, home) and the
  // time the away club's race has left on the page.
  char raceTitle[2][24] = {};
  MatchupDivisionColumns race[2] = {};
  i32 leagueLogoFrame[2] = {1, 1};
  f32 divisionTimer = 0.0f;
  // The playoffs page: the pitchers' lines ("W-L, ERA ERA"), the two
  // clubs' lines "name (W - L)", and the round, series status and games.
  char pitcherLine[2][2 * kTextBytes + 8] = {};
  char teamLine[2][kTeamNameBytes + 24] = {};
  MatchupPlayoffPage playoffs = {};
};
LoadingState sLoading;

constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

u8 GameMode() {
  const u8* pregame = Pregame_GetSettings();
  return pregame ? pregame[PREGAME_OFFSET_GAME_MODE] : 0;
}

i32 PregameTeam(u32 offset) { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + offset)); }

void TeamName(char* out, i32 team) {
  const u8* record = TeamDB_GetTeam(team);
  out[0] = '\0';
  if (!record) return;
  std::memcpy(out, record + TR_NAME, kTeamNameBytes);  // not always ended in the record
  out[kTeamNameBytes] = '\0';
}

void PrepareExhibition() {
  char away[kTeamNameBytes + 1], home[kTeamNameBytes + 1];
  TeamName(away, PregameTeam(PREGAME_OFFSET_AWAY_TEAM));
  TeamName(home, PregameTeam(PREGAME_OFFSET_HOME_TEAM));
  Str_Format(sLoading.matchup, sizeof sLoading.matchup, "%s vs. %s", away, home);
  for (i32 side = 0; side < 2; ++side) {
    sLoading.pitcher[side] = Lineup_GetPlayerFromPosition(side, kStarterPosition);
    sLoading.pitcherName[side][0] = '\0';
    for (auto& t : sLoading.text[side]) t[0] = '\0';
  }
  if (sLoading.pitcher[0] && sLoading.pitcher[1]) {
    for (i32 side = 0; side < 2; ++side) {
      const PlayerRecord* p = sLoading.pitcher[side];
      char(*t)[kTextBytes] = sLoading.text[side];
      std::memcpy(sLoading.pitcherName[side], PR_GetText(p, PR_NAME), kNameBytes);
      sLoading.pitcherName[side][kNameBytes] = '\0';
      Str_Format(t[kWL], kTextBytes, "%d - %d", PR_GetI8(p, PR_WINS), PR_GetI8(p, PR_LOSSES));
      Str_Format(t[kERA], kTextBytes, "%4.2f", static_cast<double>(StatsDB_GetPlayerFieldFloat(p, StatField::ERA)));
      Matchup_FormatInnings(t[kInnings], kTextBytes, PR_GetI16(p, PR_INNINGS), PR_GetI8(p, PR_EXTRA_OUTS));
      Str_Format(t[kStarts], kTextBytes, "%d", PR_GetI8(p, PR_GAMES_STARTED));
      Str_Format(t[kHits], kTextBytes, "%d", PR_GetI16(p, PR_HITS_ALLOWED));
      Str_Format(t[kWalks], kTextBytes, "%d", PR_GetI16(p, PR_WALKS_ALLOWED));
      Str_Format(t[kSO], kTextBytes, "%d", PR_GetI16(p, PR_STRIKEOUTS_PITCHED));
    }
  }
  sLoading.showMatchup = 0;
  sLoading.matchupShowing = 1;
}

// The exhibition page's fields: (away field, home field, text).
struct SideField {
  u16 away, home;
  int text;  // a PitcherText, or -1 for the pitcher's name
};
constexpr SideField kSideFields[] = {
    {SYM_AwayPitcherName_Field, SYM_HomePitcherName_Field, -1},
    {SYM_AwayTeam_WL_Field, SYM_HomeTeam_WL_Field, kWL},
    {SYM_AwayTeam_ERA_Field, SYM_HomeTeam_ERA_Field, kERA},
    {SYM_AwayTeam_Innings_Field, SYM_HomeTeam_Innings_Field, kInnings},
    {SYM_AwayTeam_Starts_Field, SYM_HomeTeam_Starts_Field, kStarts},
    {SYM_AwayTeam_Hits_Field, SYM_HomeTeam_Hits_Field, kHits},
    {SYM_AwayTeam_Walks_Field, SYM_HomeTeam_Walks_Field, kWalks},
    {SYM_AwayTeam_SO_Field, SYM_HomeTeam_SO_Field, kSO},
};

void* ExhibitionField(const ScreenMessage& m) {
  if (m.kind == SYM_stringDataRequest) {
    if (m.object == SYM_Matchup_Field) return Screen_ReplyText(sLoading.matchup);
    for (const SideField& f : kSideFields) {
      if (m.object != f.away && m.object != f.home) continue;
      const i32 side = m.object == f.away ? 0 : 1;
      return Screen_ReplyText(f.text < 0 ? sLoading.pitcherName[side] : sLoading.text[side][f.text]);
    }
    return nullptr;
  }
  if (m.kind != SYM_spriteInfoRequest) return nullptr;
  auto* object = static_cast<FlashRtcObject*>(m.reply);
  switch (m.object) {
    case SYM_PlayerPicture1_Rect: Shell_DrawPlayerPortrait(object, sLoading.pitcher[0]); break;
    case SYM_PlayerPicture2_Rect: Shell_DrawPlayerPortrait(object, sLoading.pitcher[1]); break;
    case SYM_AwayTeam_Logo: Shell_DrawTeamIcon(Lineup_GetTeam(0), object); break;
    case SYM_HomeTeam_Logo: Shell_DrawTeamIcon(Lineup_GetTeam(1), object); break;
    default: break;
  }
  return nullptr;
}

constexpr i32 kLeagueTeams = 30;
constexpr f32 kDivisionSeconds = 1.0f;

// A club's division race, its clubs in the order of the standings (best
// wins less losses first, the team database's order among equals).
void PrepareRace(i32 side, i32 team) {
  sLoading.raceTitle[side][0] = '\0';
  sLoading.race[side] = MatchupDivisionColumns{};
  const u8* club = TeamDB_GetTeam(team);
  if (!club) return;
  const char league = static_cast<char>(club[TR_LEAGUE]);
  const char division = static_cast<char>(club[TR_DIVISION]);
  Matchup_FormatRaceTitle(sLoading.raceTitle[side], sizeof sLoading.raceTitle[side], league, division);
  sLoading.leagueLogoFrame[side] = league == 'N' ? 1 : 2;
  char names[kLeagueTeams][kTeamNameBytes + 1];
  MatchupStanding standings[kLeagueTeams];
  i32 count = 0;
  for (i32 t = 0; t < kLeagueTeams; ++t) {
    const u8* r = TeamDB_GetTeam(t);
    if (!r || r[TR_LEAGUE] != club[TR_LEAGUE] || r[TR_DIVISION] != club[TR_DIVISION]) continue;
    TeamName(names[count], t);
    standings[count] = {names[count], static_cast<i16>(ReadLE16(r + TR_WINS)), static_cast<i16>(ReadLE16(r + TR_LOSSES))};
    // Insertion keeps the equals in the database's order.
    for (i32 k = count; k > 0; --k) {
      const MatchupStanding& above = standings[k - 1];
      if (above.wins - above.losses >= standings[k].wins - standings[k].losses) break;
      const MatchupStanding moved = standings[k];
      standings[k] = above;
      standings[k - 1] = moved;
    }
    ++count;
  }
  Matchup_BuildDivisionColumns(&sLoading.race[side], standings, count);
}

void PrepareSeason() {
  PrepareRace(0, PregameTeam(PREGAME_OFFSET_AWAY_TEAM));
  PrepareRace(1, PregameTeam(PREGAME_OFFSET_HOME_TEAM));
  sLoading.divisionTimer = kDivisionSeconds;
  sLoading.showMatchup = 0;
  sLoading.matchupShowing = 1;
}

// The season page's fields: the away club's race while its time lasts,
// then the home club's.
void* SeasonField(const ScreenMessage& m) {
  if (Key(m.kind, m.object) == Key(SYM_stringDataRequest, SYM_Division_Field)) {
    sLoading.divisionTimer -= m.frameTime;
    if (sLoading.divisionTimer < 0.0f) sLoading.divisionTimer = 0.0f;
  }
  const i32 side = sLoading.divisionTimer > 0.0f ? 0 : 1;
  if (m.kind == SYM_intDataRequest && m.object == SYM_LeagueLogos_Floop)
    return Screen_ReplyInt(sLoading.leagueLogoFrame[side] - 1);
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_Division_Field: return Screen_ReplyText(sLoading.raceTitle[side]);
    case SYM_TeamName_Field: return Screen_ReplyText(sLoading.race[side].names);
    case SYM_WL_Field: return Screen_ReplyText(sLoading.race[side].records);
    case SYM_GamesBack_Field: return Screen_ReplyText(sLoading.race[side].behind);
    default: return nullptr;
  }
}

// The playoffs page: the pitchers as on the exhibition page, each with one
// line of record and earned run average, and the series from the playoffs
// record.
void PreparePlayoffs() {
  PrepareExhibition();
  for (i32 side = 0; side < 2; ++side) {
    sLoading.pitcherLine[side][0] = '\0';
    const i32 team = PregameTeam(side == 0 ? PREGAME_OFFSET_AWAY_TEAM : PREGAME_OFFSET_HOME_TEAM);
    const u8* club = TeamDB_GetTeam(team);
    char name[kTeamNameBytes + 1];
    TeamName(name, team);
    Str_Format(sLoading.teamLine[side], sizeof sLoading.teamLine[side], "%s (%d - %d)", name,
               club ? static_cast<i16>(ReadLE16(club + TR_WINS)) : 0, club ? static_cast<i16>(ReadLE16(club + TR_LOSSES)) : 0);
  }
  if (sLoading.pitcher[0] && sLoading.pitcher[1]) {
    for (i32 side = 0; side < 2; ++side)
      Str_Format(sLoading.pitcherLine[side], sizeof sLoading.pitcherLine[side], "%s, %s ERA",
                 sLoading.text[side][kWL], sLoading.text[side][kERA]);
  }
  Matchup_BuildPlayoffPage(&sLoading.playoffs);
}

void* PlayoffsField(const ScreenMessage& m) {
  if (m.kind != SYM_stringDataRequest) return ExhibitionField(m);  // the portraits and logos
  switch (m.object) {
    case SYM_Playoff_Title_Field: return Screen_ReplyText(sLoading.playoffs.title);
    case SYM_AwayTeamName_Field: return Screen_ReplyText(sLoading.teamLine[0]);
    case SYM_HomeTeamName_Field: return Screen_ReplyText(sLoading.teamLine[1]);
    case SYM_AwayPlayerName_Field: return Screen_ReplyText(sLoading.pitcherName[0]);
    case SYM_HomePlayerName_Field: return Screen_ReplyText(sLoading.pitcherName[1]);
    case SYM_AwayPlayerStats_Field: return Screen_ReplyText(sLoading.pitcherLine[0]);
    case SYM_HomePlayerStats_Field: return Screen_ReplyText(sLoading.pitcherLine[1]);
    case SYM_SeriesName_Field: return Screen_ReplyText(sLoading.playoffs.status);
    case SYM_LoadingPlayoffDisp_Field: return Screen_ReplyText(sLoading.playoffs.games);
    default: return nullptr;
  }
}

bool IsMatchupMenu(u16 menu) {
  return menu == SYM_Loading_Exhibition_Menu || menu == SYM_Loading_Season_Menu ||
         menu == SYM_Loading_Duel_Menu || menu == SYM_Loading_Playoffs_Menu;
}

}  // namespace

void* Shell_MatchupScreenHandler(const ScreenMessage& m) {
  if (m.kind == SYM_firstOfScreen && m.menu == SYM_ExitLoading_Menu)
    AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAMETOSHELL);
  // The host's own answers on the loading pages only: in the pause chain
  // the later pages keep theirs (their sound masks among them).
  if (!IsMatchupMenu(m.menu) && m.menu != SYM_Loading_Menu && m.menu != SYM_ExitLoading_Menu) return nullptr;
  if (void* reply = DMV_HostHandler(m)) return reply;
  if (IsMatchupMenu(m.menu) && Key(m.kind, m.object) == Key(SYM_intDataRequest, SYM_Loading_Floop))
    return Screen_ReplyInt(Shell_LoadingFloopFrame() - 1);
  switch (m.menu) {
    case SYM_Loading_Menu:
      if (m.kind == SYM_startOfScreen) {
        // The tip follows the franchise generator's next draw, taken from a
        // copy: the generator also blows the wind and pushes the pitches, so
        // a draw here would change the course of the game that is loading.
        // A draw of exactly 1.0 would name a twelfth tip: the last one.
        RandGen next = gRandSecond;
        sLoading.tipIndex = static_cast<i32>(kTipCount * Rand_Float(&next));
        if (sLoading.tipIndex >= kTipCount) sLoading.tipIndex = kTipCount - 1;
        return nullptr;
      }
      switch (Key(m.kind, m.object)) {
        case Key(SYM_intDataRequest, SYM_Loading_Tips): return Screen_ReplyInt(sLoading.tipIndex);
        case Key(SYM_spriteInfoRequest, SYM_PS2_Controller):
          Shell_DrawControllerPicture(static_cast<FlashRtcObject*>(m.reply));
          return nullptr;
        default: return nullptr;
      }
    case SYM_Loading_Exhibition_Menu:
      if (m.kind == SYM_startOfScreen) {
        PrepareExhibition();
        return nullptr;
      }
      if (m.kind == SYM_endOfScreen) {
        sLoading.matchupShowing = 0;
        return nullptr;
      }
      return ExhibitionField(m);
    case SYM_Loading_Season_Menu:
      if (m.kind == SYM_startOfScreen) {
        PrepareSeason();
        return nullptr;
      }
      if (m.kind == SYM_endOfScreen) {
        sLoading.matchupShowing = 0;
        return nullptr;
      }
      return SeasonField(m);
    case SYM_Loading_Playoffs_Menu:
      if (m.kind == SYM_startOfScreen) {
        PreparePlayoffs();
        return nullptr;
      }
      if (m.kind == SYM_endOfScreen) {
        sLoading.matchupShowing = 0;
        return nullptr;
      }
      return PlayoffsField(m);
    default: return nullptr;
  }
}

i32 Shell_LoadingFloopFrame() {
  if (GameMode() == PREGAME_GAME_MODE_ATTRACT) return 3;
  return sLoading.showMatchup ? 2 : 1;
}

i32 Shell_GetLoadingTipIndex() { return sLoading.tipIndex; }

void Shell_SetShowMatchup() { sLoading.showMatchup = GameMode() == GAME_MODE_ONLINE ? 0 : 1; }
int Shell_GetShowMatchup() { return sLoading.showMatchup; }
void Shell_SetMatchupShowing(int flag) { sLoading.matchupShowing = flag; }
int Shell_IsMatchupShowing() { return sLoading.matchupShowing; }

int Shell_LoadingDialogAnswer(int event, int, char* text) {
  switch (event) {
    case kDialogEventShown:
      if (Resource_LoadTrophySet(Main_GetResources())) DMV_CloseDialog();
      return 0;
    case kDialogEventText:
      if (text) Str_Format(text, DIALOG_CUSTOM_TEXT, "Loading...");
      return 0;
    case kDialogEventAnswer:
      Screen_GotoMenu(nullptr, SYM_UR_TrophyRoom_Menu);
      return 0;
    default: return 0;
  }
}
