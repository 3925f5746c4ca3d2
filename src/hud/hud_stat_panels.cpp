// The overlay's statistic panels besides the plates: the league leaders,
// a team's league ranks, the line score with the batters due up, the
// ballpark's intro banner, the pitcher's final line and the dialogue box.
// Each answers the requests of its own fields while its loop is up; the
// answers only read the game, the league and the HUD record.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell_entries.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "roster/lineup.h"
#include "screens/listview.h"
#include "screens/stattable.h"

namespace {

// Answers the movie's requests for panel contents: each public answer function looks at the
// message's object and kind and returns a reply, or null when it has none. Texts are built in
// shared static buffers and passed to Screen_ReplyText, while pictures are drawn into the sprite
// object that the message carries in its reply field. gHud.tip picks the leader category and the
// side of the team ranks, and the batting and fielding sides in gHud pick whose figures the other
// panels show. Because the buffers are shared, one text must be handed on before the next is
// formatted.
constexpr i32 NAME_BYTES = 24;
constexpr i32 TEAM_TEXT_BYTES = 16;
constexpr i32 TEAM_ABBREV_BYTES = 3;  // three letters at most are shown
constexpr i32 TEAM_CITY = 92;       // text[16] of the team record
constexpr i32 LAST_TEAM = 42;       // teams 0-42 have records; others are free agents
constexpr i32 LEADER_NAME_WIDTH = 95;
constexpr i32 DIALOGUE_TITLE_WIDTH = 175;
// Categories 2 to 31 are the AL's and 32 to 61 the NL's, in the same order, so subtracting 30 maps
// one onto the other.
constexpr i32 FIRST_NL_CATEGORY = 32;
// Compared with the category after that subtraction: 59 becomes 29 and is a pitching category too.
constexpr i32 FIRST_PITCHING_CATEGORY = 29;

// Team ranking fields.
constexpr i32 TEAM_AVERAGE = 203, TEAM_AVERAGE_RANK = 200;
constexpr i32 TEAM_RUNS_PER_GAME = 294;
constexpr i32 TEAM_HOME_RUNS_RANK = 230;
constexpr i32 TEAM_ERA = 272, TEAM_STRIKEOUTS_RANK = 262, TEAM_HOME_RUNS_ALLOWED_RANK = 284;

char sPanelText[1024];
// Holds the tabbed text while its laid-out form is written to sPanelText, so the layout never
// reads the area it is filling.
char sWorkText[1024];

void* Text(const char* text) { return Screen_ReplyText(text); }

// sPanelText, printf-style.
__attribute__((format(printf, 1, 2))) void* Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Longer output is cut to the buffer and still terminated. No argument may point into sPanelText
  // itself, because source and target would overlap.
  std::vsnprintf(sPanelText, sizeof sPanelText, format, args);
  va_end(args);
  return Text(sPanelText);
}

const u8* TeamRecord(i32 team) {
  // The negative test comes before the cast to unsigned, and the loaded count is checked as well
  // as the fixed last index.
  if (team < 0 || team > LAST_TEAM || static_cast<u32>(team) >= TeamDB_GetCount()) return nullptr;
  return TeamDB_GetTeam(team);
}

// A fixed-width text of a team record, terminated (blank without a team).
const char* TeamText(i32 team, i32 offset, i32 bytes) {
  // One buffer serves all calls, so a second call overwrites the first text; two team texts cannot
  // be arguments of the same format. The byte count must not exceed TEAM_TEXT_BYTES.
  static char text[TEAM_TEXT_BYTES + 1];
  text[0] = 0;
  if (const u8* record = TeamRecord(team)) {
    std::memcpy(text, record + offset, static_cast<std::size_t>(bytes));
    text[bytes] = 0;
  }
  return text;
}

const char* PlayerName(const PlayerRecord* r) {
  static char name[NAME_BYTES + 1];
  std::memcpy(name, PR_GetText(r, PR_NAME), NAME_BYTES);
  // The copied field may fill all its bytes, so the terminator goes in the extra one. As with
  // TeamText, the next call overwrites the name.
  name[NAME_BYTES] = 0;
  return name;
}

// Meaningful only for a sprite request, where the reply field brings in the object to draw into.
FlashRtcObject* Sprite(const ScreenMessage& m) { return static_cast<FlashRtcObject*>(m.reply); }

void* Portrait(const ScreenMessage& m, const PlayerRecord* r) {
  if (m.kind == SYM_spriteInfoRequest && r) Shell_DrawPlayerPortrait(Sprite(m), r);
  // Null on every path: the drawing itself is the answer.
  return nullptr;
}

// A logo object: the team index to a number request, its icon to a sprite
// request.
void* Logo(const ScreenMessage& m, i32 team) {
  // A number request is answered with the index as it stands, even if no record exists for that
  // team.
  if (m.kind == SYM_intDataRequest) return Screen_ReplyInt(team);
  if (m.kind == SYM_spriteInfoRequest) Shell_DrawTeamIcon(team, Sprite(m));
  return nullptr;
}

i32 PregameTeam(i32 side) {
  i32 team = 0;
  // Copied bytewise because the settings are addressed as raw bytes at an offset, which need not
  // suit a direct i32 read.
  std::memcpy(&team, Pregame_GetSettings() + (side ? PREGAME_OFFSET_HOME_TEAM : PREGAME_OFFSET_AWAY_TEAM), 4);
  return team;
}

// The four logos of the line score and the intro banner -> 1 when the
// object is one of them (the reply in *reply).
bool AnswerMatchLogos(const ScreenMessage& m, void** reply) {
  // True says that the object was a logo, even where the reply is null, so callers return at once
  // and do not try their text fields.
  switch (m.object) {
    case SYM_AwayTeamLogo:
    case SYM_AwayTeam_IntroLogo: *reply = Logo(m, PregameTeam(0)); return true;
    case SYM_HomeTeamLogo:
    case SYM_HomeTeam_IntroLogo: *reply = Logo(m, PregameTeam(1)); return true;
    default: return false;
  }
}

// ---- League leaders ----

i32 LeaderCategory() {
  const i32 c = gHud.tip;
  // Anything outside 2 to 61 means that no leader category is chosen, and HUD_AnswerLeaders then
  // answers nothing. Otherwise the result lies in 2 to 31: 45 becomes 15.
  if (c < 2 || c > 61) return -1;
  return c < FIRST_NL_CATEGORY ? c : c - 30;
}

// The group's three fields: (average, home runs, runs batted in) or
// (earned run average, wins, strikeouts).
void LeaderFields(i32 k, StatField fields[3]) {
  // Expects the mapped category from LeaderCategory; a raw NL number would always look like
  // pitching.
  const bool pitching = k >= FIRST_PITCHING_CATEGORY;
  fields[0] = pitching ? StatField::QUALIFIED_ERA : StatField::QUALIFIED_AVERAGE;
  fields[1] = pitching ? StatField::WINS : StatField::HOME_RUNS;
  fields[2] = pitching ? StatField::STRIKEOUTS_PITCHED : StatField::RBI;
}

void FormatLeaderTitle(char* out, i32 capacity, i32 category, const PlayerRecord* leaderA) {
  // Takes the raw category, unlike LeaderFields, because the league can only be told before 30 is
  // subtracted.
  const i32 k = category < FIRST_NL_CATEGORY ? category : category - 30;
  const char* league = category >= FIRST_NL_CATEGORY ? "NL" : "AL";
  // Emptied first so that a category out of range leaves a valid empty text; the capacity must be
  // at least 1.
  out[0] = 0;
  if (k < 2 || k > 31) return;
  const auto n = static_cast<std::size_t>(capacity);
  switch (k) {
    case 2: std::snprintf(out, n, "%s HITTING LEADERS ", league); return;
    case 3: std::snprintf(out, n, "%s HR LEADERS", league); return;
    case 4: std::snprintf(out, n, "%s RBI LEADERS", league); return;
    case 29: std::snprintf(out, n, "%s ERA LEADERS", league); return;
    case 30: std::snprintf(out, n, "%s WIN LEADERS", league); return;
    case 31: std::snprintf(out, n, "%s STRIKEOUT LEADERS", league); return;
    default: break;
  }
  static const char* const kGroupTitles[3] = {"%s HITTING LEADERS - %s", "%s HR LEADERS - %s",
                                              "%s RBI LEADERS - %s"};
  const char* position = leaderA ? StatTable_GetPositionOrRoleAbbrev(leaderA) : "";
  // Categories 5 to 28 run in threes, one group for each position. Category 45 maps to 15, (15 -
  // 2) % 3 is 1, and the title is "NL HR LEADERS - " with leader A's position; without a leader
  // the position stays blank.
  std::snprintf(out, n, kGroupTitles[(k - 2) % 3], league, position);
}

// The leader of a row: 0 A, 1 B, 2 C.
const PlayerRecord* Leader(i32 row) { return row >= 0 && row < 3 ? gHud.contenders[row] : nullptr; }

void* LeaderValue(i32 k, i32 column, const PlayerRecord* r) {
  if (!r) return nullptr;
  StatField fields[3];
  LeaderFields(k, fields);
  // Columns 1 and 2 are plain counts; column 0 falls through to the two decimal formats below.
  if (column > 0) return Printf("%d", StatsDB_GetPlayerField(r, fields[column]));
  if (k >= FIRST_PITCHING_CATEGORY)
    return Printf("%4.2f", static_cast<double>(StatsDB_GetPlayerFieldFloat(r, StatField::ERA)));
  // The qualified field in fields[0] is not printed. It supplies the column's label, while the
  // value comes from the ordinary average or, above, the ordinary ERA.
  return Printf("%s", StatTable_FormatAverage(r, StatsDB_GetPlayerField(r, StatField::BATTING_AVERAGE)).text);
}

const char* LeaderTeamAbbrev(const PlayerRecord* r) {
  const i32 team = PR_GetI8(r, PR_TEAM);
  // Team numbers without a record are shown as free agents instead of as a blank.
  if (team < 0 || team > LAST_TEAM) return "FRE";
  return TeamText(team, TR_ABBREVIATION, TEAM_ABBREV_BYTES);
}

// ---- Team ranks ----

i32 RankSide() { return gHud.tip == 0 ? gHud.battingSide : gHud.fieldingSide; }

void LayOutThreeColumns(char* out, i32 capacity, const char* text) {
  ListLayout layout{};
  layout.visibleColumns = 3;
  layout.frozenColumns = -1;
  layout.firstSelectable = -1;
  layout.visibleRows = 3;
  // Starting positions of label, value and rank. The three visible rows match the three lines that
  // HUD_FormatTeamRanks builds.
  const i16 xs[3] = {0, 185, 270};
  for (int c = 0; c < 3; ++c) {
    layout.x[c] = xs[c];
    layout.align[c] = LIST_ALIGN_LEFT;
  }
  StatTable_LayoutTabbedText(out, capacity, text, &layout);
}

// ---- Line score and final line ----

void FormatInningLineCount(char* out, i32 capacity, i32 side, i32 column) {
  // Summed anew for each request, so runs, hits and errors need no refresh when the game changes.
  InningLine sum{};
  GStats_SumInningLines(&sum, GStats_GetTeamBlock(side), 0);
  std::snprintf(out, static_cast<std::size_t>(capacity), "%d", sum.c[column]);
}

void* InningLineCount(i32 side, i32 column) {
  FormatInningLineCount(sPanelText, sizeof sPanelText, side, column);
  return Text(sPanelText);
}

}  // namespace

void HUD_FormatLeaderTitle(char* out, i32 capacity, i32 category, const PlayerRecord* leaderA) {
  FormatLeaderTitle(out, capacity, category, leaderA);
}

void HUD_FormatTeamRanks(char* out, i32 capacity, const u8* team, i32 pitching) {
  // Cleared before the team test, so a missing team gives an empty panel and not the previous
  // text.
  out[0] = 0;
  if (!team) return;
  auto rank = [team](i32 field) { return TeamDB_GetLeagueRank(team, field); };
  if (pitching) {
    // ERA uses one field number for both value and rank; the two counts have separate rank fields,
    // and their values are read straight from the record.
    const i32 era = rank(TEAM_ERA), strikeouts = rank(TEAM_STRIKEOUTS_RANK);
    const i32 homeRuns = rank(TEAM_HOME_RUNS_ALLOWED_RANK);
    // Tabs separate the columns and newlines the rows: an ERA of 3.456 ranked 2 gives "ERA",
    // "3.46" and 2 with its ordinal suffix.
    std::snprintf(sWorkText, sizeof sWorkText, "ERA\t%4.2f\t%d%s\nStrikeouts\t%d\t%d%s\nHR allowed\t%d\t%d%s",
                  static_cast<double>(TeamDB_GetFieldFloat(team, TEAM_ERA)), era, StatTable_OrdinalSuffix(era),
                  static_cast<i16>(ReadLE16(team + TR_STRIKEOUTS_PITCHED)), strikeouts,
                  StatTable_OrdinalSuffix(strikeouts), static_cast<i16>(ReadLE16(team + TR_HOME_RUNS_ALLOWED)),
                  homeRuns, StatTable_OrdinalSuffix(homeRuns));
  } else {
    const i32 average = rank(TEAM_AVERAGE_RANK), runs = rank(TEAM_RUNS_PER_GAME);
    const i32 homeRuns = rank(TEAM_HOME_RUNS_RANK);
    // The home run count is stored as two little-endian bytes and is cast to i16 so that it prints
    // as a signed number.
    std::snprintf(sWorkText, sizeof sWorkText, "Average\t%s\t%d%s\nRuns/game\t%1.1f\t%d%s\nHome Runs\t%d\t%d%s",
                  StatTable_FormatAverage(team, TeamDB_GetField(team, TEAM_AVERAGE)).text, average,
                  StatTable_OrdinalSuffix(average), static_cast<double>(TeamDB_GetFieldFloat(team, TEAM_RUNS_PER_GAME)),
                  runs, StatTable_OrdinalSuffix(runs), static_cast<i16>(ReadLE16(team + TR_HOME_RUNS)), homeRuns,
                  StatTable_OrdinalSuffix(homeRuns));
  }
  LayOutThreeColumns(out, capacity, sWorkText);
}

void* HUD_AnswerLeaders(const ScreenMessage& m) {
  const i32 k = LeaderCategory();
  if (k < 0) return nullptr;
  switch (m.object) {
    case SYM_ATeamLogo:
    case SYM_BTeamLogo:
    case SYM_CTeamLogo: {
      // The subtraction gives the row only while the A, B and C symbols have consecutive ids; the
      // pictures, names, leagues and titles here depend on the same rule.
      const PlayerRecord* r = Leader(m.object - SYM_ATeamLogo);
      if (r && m.kind == SYM_spriteInfoRequest) Shell_DrawTeamIcon(PR_GetI8(r, PR_TEAM), Sprite(m));
      return nullptr;
    }
    case SYM_PlayerPictureA_Rect:
    case SYM_PlayerPictureB_Rect:
    case SYM_PlayerPictureC_Rect: return Portrait(m, Leader(m.object - SYM_PlayerPictureA_Rect));
    default: break;
  }
  // Pictures and logos are settled above, so only text fields remain from here on.
  if (m.kind != SYM_stringDataRequest) return nullptr;
  if (m.object >= SYM_StatsValue1A_Field && m.object <= SYM_StatsValue3C_Field) {
    // Values are numbered leader by leader: field 2B has index 4, so 4 % 3 gives column 1 and 4 /
    // 3 gives leader 1.
    const i32 index = m.object - SYM_StatsValue1A_Field;  // 1A 2A 3A 1B ..
    return LeaderValue(k, index % 3, Leader(index / 3));
  }
  switch (m.object) {
    case SYM_Title_Field:
      // Passes the raw tip, not k, since the mapped number has lost the league.
      FormatLeaderTitle(sPanelText, sizeof sPanelText, gHud.tip, Leader(0));
      return Text(sPanelText);
    case SYM_StatTitle1_Field:
    case SYM_StatTitle2_Field:
    case SYM_StatTitle3_Field: {
      StatField fields[3];
      LeaderFields(k, fields);
      const char* label = ListView_GetColumnShortLabel(StatField_Id(fields[m.object - SYM_StatTitle1_Field]));
      return Text(label ? label : "");
    }
    case SYM_PlayerAName_Field:
    case SYM_PlayerBName_Field:
    case SYM_PlayerCName_Field: {
      const PlayerRecord* r = Leader(m.object - SYM_PlayerAName_Field);
      // A row without a leader gets no reply at all, and not an empty text.
      if (!r) return nullptr;
      return Text(StatTable_FitText(StatTable_ShortenFirstName(PlayerName(r)), LEADER_NAME_WIDTH));
    }
    case SYM_PlayerALeague_Field:
    case SYM_PlayerBLeague_Field:
    case SYM_PlayerCLeague_Field: {
      const PlayerRecord* r = Leader(m.object - SYM_PlayerALeague_Field);
      return r ? Text(LeaderTeamAbbrev(r)) : nullptr;
    }
    default: return nullptr;
  }
}

void* HUD_AnswerTeamRanks(const ScreenMessage& m) {
  const i32 teamIndex = Lineup_GetTeam(RankSide());
  const u8* team = TeamRecord(teamIndex);
  // Tested before the text check because a logo is asked for by number and by sprite.
  if (m.object == SYM_Team_Logo) return Logo(m, teamIndex);
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_TeamRanking_Field:
      HUD_FormatTeamRanks(sPanelText, sizeof sPanelText, team, gHud.tip != 0);
      return Text(sPanelText);
    case SYM_TeamName_Field:
      return Printf(gHud.tip == 0 ? "%s Batting" : "%s Pitching", TeamText(teamIndex, TR_NAME, TEAM_TEXT_BYTES));
    // A team without a record falls to the AL text.
    case SYM_League_Field: return Text(team && team[TR_LEAGUE] == 'N' ? "NL Rank" : "AL Rank");
    case SYM_Record_Field: return Text(" ");
    default: return nullptr;
  }
}

void* HUD_AnswerLineScore(const ScreenMessage& m) {
  void* reply = nullptr;
  if (AnswerMatchLogos(m, &reply)) return reply;
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_HUDPlayerStats_Field: {
      const i32 side = gHud.battingSide;
      const GameTeam* team = Team_Get(side);
      // The due-up rows start from the batting side's current place in the order, or from 0 when
      // there is no team.
      StatTable_DueUpRows(sPanelText, sizeof sPanelText, team ? Team_GetBattingOrderIndex(team) : 0, side);
      return Text(sPanelText);
    }
    case SYM_TeamARuns_Field: return InningLineCount(0, IL_RUNS);
    case SYM_TeamAHits_Field: return InningLineCount(0, IL_HITS);
    case SYM_TeamAErrors_Field: return InningLineCount(0, IL_ERRORS);
    case SYM_TeamBRuns_Field: return InningLineCount(1, IL_RUNS);
    case SYM_TeamBHits_Field: return InningLineCount(1, IL_HITS);
    case SYM_TeamBErrors_Field: return InningLineCount(1, IL_ERRORS);
    case SYM_DueUpInning_Field: {
      char inning[16];
      StatTable_FormatInning(inning, sizeof inning);
      // Side 0 is the visiting team, which bats in the top half.
      return Printf("%s%s", gHud.battingSide == 0 ? "TOP " : "BTM ", inning);
    }
    case SYM_TeamAName_Field: return Text(TeamText(PregameTeam(0), TR_NAME, TEAM_TEXT_BYTES));
    case SYM_TeamBName_Field: return Text(TeamText(PregameTeam(1), TR_NAME, TEAM_TEXT_BYTES));
    default: return nullptr;
  }
}

void* HUD_AnswerIntroBanner(const ScreenMessage& m) {
  void* reply = nullptr;
  if (AnswerMatchLogos(m, &reply)) return reply;
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_Park_Field: {
      i32 park = 0;
      std::memcpy(&park, Pregame_GetSettings() + PREGAME_OFFSET_BALLPARK, 4);
      const StadiumRecord* record = Stadium_GetRecord(park);
      // Neither a missing record nor a missing name reaches the reply as null; both become an
      // empty text.
      const char* name = record ? Stadium_GetName(record) : nullptr;
      return Text(name ? name : "");
    }
    case SYM_TeamAName_Field: return Text(TeamText(PregameTeam(0), TR_NAME, TEAM_TEXT_BYTES));
    case SYM_TeamBName_Field: return Text(TeamText(PregameTeam(1), TR_NAME, TEAM_TEXT_BYTES));
    case SYM_TeamACity_Field: return Text(TeamText(PregameTeam(0), TEAM_CITY, TEAM_TEXT_BYTES));
    case SYM_TeamBCity_Field: return Text(TeamText(PregameTeam(1), TEAM_CITY, TEAM_TEXT_BYTES));
    default: return nullptr;
  }
}

void* HUD_AnswerFinalLine(const ScreenMessage& m) {
  const i32 side = gHud.fieldingSide;
  const PlayerRecord* r = Lineup_GetPlayerFromPosition(side, 1);
  const GamePlayerLine* line = r ? GStats_FindPlayerLine(side, r) : nullptr;
  // A pitcher without a line in this game leaves the whole panel unanswered, his picture included.
  if (!line) return nullptr;
  if (m.object == SYM_PlayerPicture1_Rect) return Portrait(m, r);
  if (m.kind != SYM_stringDataRequest) return nullptr;
  const u8* b = line->b;
  switch (m.object) {
    case SYM_PitcherName_Field: return Text(PlayerName(r));
    // The pitch count takes two bytes in the line; the other figures on this panel are single
    // bytes.
    case SYM_Pitches_Field: return Printf("%d PITCHES", static_cast<i16>(ReadLE16(b + GPL_PITCHES)));
    case SYM_K_Field: return Printf("%d", b[GPL_STRIKEOUTS_PITCHED]);
    case SYM_BB_Field: return Printf("%d", b[GPL_WALKS_ALLOWED]);
    case SYM_ER_Field: return Printf("%d", b[GPL_EARNED_RUNS]);
    case SYM_R_Field: return Printf("%d", b[GPL_RUNS_ALLOWED]);
    case SYM_HR_Field: return Printf("%d", b[GPL_HITS_ALLOWED]);  // the panel's hits column
    case SYM_IP_Field:
      // The digit after the point counts outs and is not a decimal fraction: 6 innings and 2 outs
      // print "6.2", and 6 with no outs prints "6".
      if (b[GPL_OUTS] == 0) return Printf("%d", b[GPL_INNINGS]);
      return Printf("%d.%d", b[GPL_INNINGS], b[GPL_OUTS]);
    default: return nullptr;
  }
}

void* HUD_AnswerDialogue(const ScreenMessage& m) {
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_Dialogue_Title_Field:
      sPanelText[0] = 0;  // the wrap appends to what the area holds
      StatTable_WrapText(sPanelText, sizeof sPanelText, gHud.injuryTexts[0], DIALOGUE_TITLE_WIDTH);
      return Text(sPanelText);
    // Only the title is wrapped to a width; the body text is replied as it is stored.
    case SYM_Dialogue_Disp_Field: return Text(gHud.injuryTexts[1]);
    default: return nullptr;
  }
}
