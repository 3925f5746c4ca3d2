// Ziv Azuz in the front end: the scoring page, the rules page with its
// option rows, the player-select page with the four choosing lists, and
// the start dialog with its checks.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/settings_options.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "game/gameblock.h"
#include "hud/duel.h"
#include "hud/duel_local.h"
#include "hud/duel_screens.h"
#include "input/pad.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "screens/listview.h"
#include "save/stickyram.h"
#include "screens/profile.h"
#include "screens/screen_handlers.h"

using namespace duel;

namespace {

// Written into the pregame record's game mode byte when the rules page starts.
constexpr u8 PREGAME_MODE_DUEL = 8;
constexpr i32 FOCUS_SOUND = 3;
constexpr i32 RULES_SOUND_MASK = 2;
constexpr i32 AIM_CURSOR = 1;
constexpr i32 CURSOR_MEDIUM = 2;
constexpr i32 CURSOR_NA = 4;
constexpr i32 DEFAULT_BALLPARK = 4;  // the list's fifth entry
constexpr i32 MAX_BALLPARKS = 64;
// Team numbers run from 0 to 29. The team filter has one value more, so its steps wrap at
// TEAM_COUNT + 1.
constexpr i32 TEAM_COUNT = 30;
constexpr u16 QUERY_ON_A_TEAM = 9;  // the team byte is -1 or more

// ---- The rules page ----

const char* const kPlayerCounts[] = {"  2", "  3", "  4", nullptr};
const char* const kQualities[] = {"Any",          "50 and above", "60 and above", "70 and above",
                                  "80 and above", "90 and above", nullptr};
const char* const kOffOn[] = {"Off", "On", nullptr};
// The extra element leaves room for the closing nullptr when all MAX_BALLPARKS names are used.
const char* sBallparkNames[MAX_BALLPARKS + 1];

const OptionValueTable kPlayersValues = {"Number of players", 0, kPlayerCounts};
const OptionValueTable kRoundsValues = {"Number of rounds", 3, nullptr};
const OptionValueTable kOutsValues = {"Outs per Batter", 5, nullptr};
// Unlike its neighbours this table is not const, because FillBallparks switches it between names
// and a plain number range.
OptionValueTable sStadiumValues = {"Stadium", 0, sBallparkNames};
const OptionValueTable kPitcherQualityValues = {"Pitcher Quality", 0, kQualities};
const OptionValueTable kBatterQualityValues = {"Batter Quality", 0, kQualities};
const OptionValueTable kPenaltyValues = {"Ball Penalty", 0, kOffOn};

// Builds a definition with nothing chosen and nothing excluded. Current() reads a negative current
// as not set, so -1 must stay outside the values a row can take.
OptionDef Def(const OptionValueTable* values, i16 first) {
  OptionDef d{};
  d.values = values;
  d.first = first;
  d.excluded1 = -1;
  d.excluded2 = -1;
  d.current = -1;
  return d;
}

// The order is shared: these values index sDefs, and the first DUEL_ROWS texts of kHelp follow
// them. A new row needs its place in the enum, a definition in SetRulesDefaults, a help text and a
// line in ConfirmRules.
enum DuelRow { ROW_PLAYERS, ROW_ROUNDS, ROW_OUTS, ROW_STADIUM, ROW_PITCHER_Q, ROW_BATTER_Q, ROW_PENALTY, DUEL_ROWS };
OptionDef sDefs[DUEL_ROWS];

// The general rows: the pregame record's own options.
constexpr i32 kGeneralOptions[] = {SETOPT_GAME_DIFFICULTY, SETOPT_PITCH_SPEED,   SETOPT_SWING_FEEDBACK,
                                   SETOPT_STRIKE_ZONE,     SETOPT_PITCH_PREVIEW, SETOPT_BATTING_AIM,
                                   SETOPT_BATTING_SWING,   SETOPT_BATTING_CURSOR_SIZE, SETOPT_PITCH_CURSOR};
constexpr i32 GENERAL_ROWS = static_cast<i32>(sizeof kGeneralOptions / sizeof kGeneralOptions[0]);
// 7 duel rows and 9 general ones make 16, the most the page can show. OpenRules may fill fewer.
constexpr i32 RULES_ROWS = DUEL_ROWS + GENERAL_ROWS;

// The texts stand in the order of DuelRow and then of kGeneralOptions, so general option g has its
// text at DUEL_ROWS + g.
const char* const kHelp[RULES_ROWS] = {
    "Number of players participating in ziv Azuz",
    "Number of rounds",
    "Number of outs per at-bat",
    "Choose a stadium",
    "Quality of pitchers in the pool",
    "Quality of batters in the pool",
    "Penalty for throwing balls",
    "If you're just getting started, try Rookie.  Too easy? Legend will provide you with some stiff competition.",
    "If realistic pitch speeds are too fast, try one of the slower settings.",
    "With swing feedback on, if you swing and miss, you will see a short message after the pitch telling you why "
    "you missed.",
    "Turns the Strike Zone display on or off.",
    "Pitch preview shows where the next pitch will go.",
    "With True Aim, point in the direction you want to swing...the better your aim, the better the hit.",
    "The two-button setup gives you separate buttons for Contact and Power swings.  The classic option simplifies "
    "matters, with only one swing button to press.",
    "If cursor Batting Aim is enabled, this option allows you to change the size of the batting cursor.",
    "Displays an indicator that assists you in aiming your pitches.",
};

// One more than RULES_ROWS, for the empty row that OpenRules puts after the last filled one.
OptionRow sRows[RULES_ROWS + 1];
// Help by displayed row, not by option. The two differ once OpenRules leaves out an option without
// a definition.
const char* sRowHelp[RULES_ROWS];
// The difficulty seen last, against which FollowRulesChange tells a real change from a step on
// another row.
i32 sLastDifficulty = 0;

void FillBallparks() {
  i32 n = 0;
  for (; n < Stadium_GetCount() && n < MAX_BALLPARKS; ++n) {
    const char* name = Stadium_GetName(Stadium_GetRecord(n));
    // A missing name becomes a blank, because a nullptr in the middle would end the list there and
    // hide the ballparks after it.
    sBallparkNames[n] = name ? name : " ";
  }
  sBallparkNames[n] = nullptr;
  // Without a ballpark database the rows are numbered.
  sStadiumValues.rangeCount = n > 0 ? 0 : DEFAULT_BALLPARK + 1;
}

// Puts the duel rows back to the defaults of a fresh DuelRules and loads the general rows from the
// pregame record. It runs on firstOfScreen; OpenRules then copies the current values into the
// displayed rows, so these must be in place before it.
void SetRulesDefaults() {
  FillBallparks();
  sDefs[ROW_PLAYERS] = Def(&kPlayersValues, 0);
  sDefs[ROW_ROUNDS] = Def(&kRoundsValues, 1);
  sDefs[ROW_OUTS] = Def(&kOutsValues, 1);
  sDefs[ROW_STADIUM] = Def(&sStadiumValues, 0);
  sDefs[ROW_PITCHER_Q] = Def(&kPitcherQualityValues, 0);
  sDefs[ROW_BATTER_Q] = Def(&kBatterQualityValues, 0);
  sDefs[ROW_PENALTY] = Def(&kPenaltyValues, 0);
  const DuelRules defaults;
  sDefs[ROW_PLAYERS].current = static_cast<i16>(defaults.players);
  sDefs[ROW_ROUNDS].current = static_cast<i16>(defaults.rounds);
  sDefs[ROW_OUTS].current = static_cast<i16>(defaults.outs);
  sDefs[ROW_STADIUM].current = static_cast<i16>(DEFAULT_BALLPARK);
  sDefs[ROW_PITCHER_Q].current = static_cast<i16>(defaults.pitcherQuality);
  sDefs[ROW_BATTER_Q].current = static_cast<i16>(defaults.batterQuality);
  sDefs[ROW_PENALTY].current = static_cast<i16>(defaults.ballPenalty);
  // The general rows show the pregame record's settings (the visitors' half).
  Shell_WriteOptionTables(0);
  // Read after the tables are loaded, so that the loaded difficulty does not count as a change on
  // the first step and bring its preset over the stored settings.
  sLastDifficulty = Options_GetValue(SETOPT_GAME_DIFFICULTY);
}

void OpenRules() {
  i32 n = 0;
  for (i32 r = 0; r < DUEL_ROWS; ++r) {
    sRows[n] = OptionRow{};
    sRows[n].definition = &sDefs[r];
    sRows[n].stored = sDefs[r].current;
    sRowHelp[n++] = kHelp[r];
  }
  // An option without a definition takes no row, and the later ones move up. If the second general
  // option had none, the third (g = 2) would land in row 8 and still bring its own text, kHelp[9].
  for (i32 g = 0; g < GENERAL_ROWS; ++g)
    if (OptionDef* d = Options_GetDefinition(kGeneralOptions[g])) {
      sRows[n] = OptionRow{};
      sRows[n].definition = d;
      sRows[n].stored = Options_GetValue(kGeneralOptions[g]);
      sRowHelp[n++] = kHelp[DUEL_ROWS + g];
    }
  // The empty row has no definition and closes the list; Duel_RulesHelpText also gives a blank for
  // such a row.
  sRows[n] = OptionRow{};
  OptList_Open(sRows, OptList_DefaultLayout());
}

// After a step: the cursor size follows the aim; the difficulty brings its
// preset once per change.
void FollowRulesChange() {
  const i32 aim = Options_GetValue(SETOPT_BATTING_AIM), size = Options_GetValue(SETOPT_BATTING_CURSOR_SIZE);
  // CURSOR_NA goes with any aim other than the cursor. Leaving cursor aim turns size 2 into 4, and
  // coming back turns 4 into 2, so an earlier choice of another size is not restored. While the
  // aim is the cursor, a size other than 4 is kept.
  if (aim != AIM_CURSOR && size != CURSOR_NA) Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, CURSOR_NA);
  if (aim == AIM_CURSOR && size == CURSOR_NA) Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, CURSOR_MEDIUM);
  const i32 difficulty = Options_GetValue(SETOPT_GAME_DIFFICULTY);
  // Without this comparison each left or right press, on whatever row, would apply the preset
  // again over options the player has since set by hand.
  if (difficulty != sLastDifficulty) {
    Options_ApplyDifficultyPreset(difficulty);
    sLastDifficulty = difficulty;
  }
}

i32 Current(DuelRow row, i32 fallback) { return sDefs[row].current >= 0 ? sDefs[row].current : fallback; }

// Gathers the duel rows into a DuelRules, with the default for a row that has no value. The rules
// and the pregame record are both written before Duel_Init runs, and RulesMessage changes to the
// player-select page only after that, since that page reads the player count and the pick modes.
void ConfirmRules() {
  const DuelRules defaults;
  DuelRules rules;
  rules.players = Current(ROW_PLAYERS, defaults.players);
  rules.rounds = Current(ROW_ROUNDS, defaults.rounds);
  rules.outs = Current(ROW_OUTS, defaults.outs);
  rules.ballpark = Current(ROW_STADIUM, defaults.ballpark);
  rules.pitcherQuality = Current(ROW_PITCHER_Q, defaults.pitcherQuality);
  rules.batterQuality = Current(ROW_BATTER_Q, defaults.batterQuality);
  rules.ballPenalty = Current(ROW_PENALTY, defaults.ballPenalty);
  Duel_SetRules(rules);
  // The general rows go into both sides' halves of the pregame record.
  Shell_ReadOptionTables(2);
  Duel_Init(StickyRam_GetGameModeRam());
}

void* RulesMessage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_firstOfScreen: SetRulesDefaults(); return nullptr;
    case SYM_startOfScreen:
      OpenRules();
      ListView_Open(0, SYM_RULES_SCREEN, 0);
      Shell_SetMenuSoundMask(RULES_SOUND_MASK);
      Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = PREGAME_MODE_DUEL;
      return nullptr;
    case SYM_leftButton:
    // Returns nullptr, as this only adjusts the options that depend on the one just stepped.
    case SYM_rightButton: FollowRulesChange(); return nullptr;
    case SYM_advanceButton:
      ConfirmRules();
      Duel_GoToMenu(SYM_Duel_PlayerSel_Menu);
      return nullptr;
    default: return nullptr;
  }
}

// ---- The player-select page ----

constexpr u16 kPickFloops[4] = {SYM_Player1Sel_Floop, SYM_Player2Sel_Floop, SYM_Player3Sel_Floop, SYM_Player4Sel_Floop};
constexpr u16 kRowPix[4] = {SYM_StatLineBackrnd1_Pix, SYM_StatLineBackrnd2_Pix, SYM_StatLineBackrnd3_Pix,
                            SYM_StatLineBackrnd4_Pix};
constexpr u16 kListBodies[4] = {SYM_StatsDisp1_Field, SYM_StatsDisp2_Field, SYM_StatsDisp3_Field, SYM_StatsDisp4_Field};
constexpr u16 kTeamFieldsA[4] = {SYM_TeamName1A_Field, SYM_TeamName2A_Field, SYM_TeamName3A_Field, SYM_TeamName4A_Field};
constexpr u16 kTeamFieldsB[4] = {SYM_TeamName1B_Field, SYM_TeamName2B_Field, SYM_TeamName3B_Field, SYM_TeamName4B_Field};

// Searches a table, so these symbols need not have consecutive ids, unlike the names and portraits
// that are found by subtraction.
i32 IndexOf(const u16* symbols, u16 object) {
  for (i32 i = 0; i < DUEL_MAX_PLAYERS; ++i)
    if (symbols[i] == object) return i;
  return -1;
}

// One byte per player holds the pick mode. The code here keeps one player out of idle at a time:
// focus moves between players, and that player alone goes on to choose a hitter or a pitcher.
i32 Mode(i32 player) { return GetU8(DUEL_OFF_PICK_MODE + static_cast<u32>(player)); }
void SetMode(i32 player, i32 mode) { SetU8(DUEL_OFF_PICK_MODE + static_cast<u32>(player), mode); }
bool Choosing(i32 player) { return Mode(player) == DUEL_PICK_HITTER || Mode(player) == DUEL_PICK_PITCHER; }

i32 TeamName(i32 team, char* out, std::size_t size) {
  // The range check comes first, so a team of -1, used for a player without a record, ends as a
  // blank.
  const u8* record = team >= 0 && team < TEAM_COUNT ? TeamDB_GetTeam(team) : nullptr;
  if (!record) return std::snprintf(out, size, " ");
  // The precision stops after 16 characters even if the name field has no closing zero, and the
  // result fits TeamField's 24 bytes.
  return std::snprintf(out, size, "%.16s", reinterpret_cast<const char*>(record + TR_NAME));
}

void* TeamField(i32 player, bool pitcher) {
  static char text[24];
  if (player >= Count()) return Screen_ReplyText(" ");
  // While a player is choosing, both of the player's team fields show the list's filter. Otherwise
  // each shows the team of its own pick, the hitter or the pitcher.
  if (Choosing(player)) {
    const i32 filter = Duel_GetTeamFilter(player);
    if (filter == DUEL_ALL_TEAMS) return Screen_ReplyText("All Teams");
    TeamName(filter, text, sizeof text);
    return Screen_ReplyText(text);
  }
  const PlayerRecord* r = pitcher ? Duel_GetPitcher(player) : Duel_GetHitter(player);
  TeamName(r ? PR_GetI8(r, PR_TEAM) : -1, text, sizeof text);
  return Screen_ReplyText(text);
}

void PickPortrait(const ScreenMessage& m, i32 player, bool pitcher) {
  const PlayerRecord* r = nullptr;
  if (player < Count()) {
    // Only the portrait of the kind being chosen follows the list's cursor. The other one keeps
    // showing the stored pick.
    const bool choosingThis = Mode(player) == (pitcher ? DUEL_PICK_PITCHER : DUEL_PICK_HITTER);
    r = choosingThis ? reinterpret_cast<const PlayerRecord*>(Duel_CurrentListItem(player))
                     : (pitcher ? Duel_GetPitcher(player) : Duel_GetHitter(player));
  }
  Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), r);
}

// Steps the focused player's user; a profile another byte holds is passed
// over once.
void StepUser(i32 player, i32 delta) {
  const i32 current = Duel_GetUser(player);
  i32 user = Profile_StepUser(current, delta, 1);
  // Results below 1 are not compared, so several players can share one. The loop looks at all the
  // user bytes, also those past Count().
  if (user >= 1)
    for (i32 p = 0; p < DUEL_MAX_PLAYERS; ++p)
      if (GetI8(DUEL_OFF_USER + static_cast<u32>(p)) == user) {
        user = Profile_StepUser(user, delta, 1);
        break;
      }
  if (user != current) Duel_SetUser(player, user);
}

// Puts a record on the top row with the cursor on it: a hitter who is match 37, counted from 0,
// gives top row 37 and cursor row 0. The mode or filter must be set before the call, because the
// list is built from them, and the list must be filled before Duel_ListRowOf walks its query.
void Scroll(i32 player, const PlayerRecord* onTop) {
  Duel_FillPlayerList(player);
  ListView_SetCursorRow(player, 0);
  ListView_SetTopRow(player, onTop ? Duel_ListRowOf(player, onTop) : 0);
}

// Requests for data name their own player through the object and are answered first. What is left
// is input and screen events, and input goes to the one focused player. Both kinds of request end
// here for a player past Count(), with a blank, a -1 or nullptr.
void* PlayerSelMessage(const ScreenMessage& m) {
  i32 i = IndexOf(kPickFloops, m.object);
  if (i >= 0 && m.kind == SYM_intDataRequest) return i < Count() ? Screen_ReplyInt(Mode(i)) : nullptr;
  if ((i = IndexOf(kRowPix, m.object)) >= 0 && m.kind == SYM_intDataRequest)
    return Screen_ReplyInt(i < Count() ? ListView_GetCursorRow(i) : -1);  // hidden without a player
  if ((i = m.object - SYM_UserName1_Field) >= 0 && i < DUEL_MAX_PLAYERS && m.kind == SYM_stringDataRequest)
    return Screen_ReplyText(i < Count() ? Duel_GetPlayerName(i) : " ");
  if (m.kind == SYM_spriteInfoRequest) {
    if ((i = m.object - SYM_PlayerPicture1A_Rect) >= 0 && i < DUEL_MAX_PLAYERS) PickPortrait(m, i, false);
    if ((i = m.object - SYM_PlayerPicture1B_Rect) >= 0 && i < DUEL_MAX_PLAYERS) PickPortrait(m, i, true);
    return nullptr;
  }
  if (m.kind == SYM_stringDataRequest) {
    // A choosing list belongs to a player present; the list views fill it.
    if ((i = IndexOf(kListBodies, m.object)) >= 0) return i < Count() ? nullptr : Screen_ReplyText(" ");
    if ((i = IndexOf(kTeamFieldsA, m.object)) >= 0) return TeamField(i, false);
    if ((i = IndexOf(kTeamFieldsB, m.object)) >= 0) return TeamField(i, true);
    return nullptr;
  }
  const i32 p = Duel_GetFocusedPlayer();
  const i32 mode = Mode(p);
  switch (m.kind) {
    case SYM_startOfScreen:
      // The lists walk the database in its sorted order, so this sort decides the order of the
      // rows in all of them.
      StatsDB_SortByField(StatField::SCOUTED_OVERALL);
      for (i32 s = 0; s < DUEL_MAX_PLAYERS; ++s) {
        ListView_Open(s, SYM_Duel_PlayerSel_Menu, 0);
        Duel_FillPlayerList(s);
      }
      Shell_SetMenuSoundMask(0);
      return nullptr;
    case SYM_upButton:
    case SYM_downButton: {
      const i32 delta = m.kind == SYM_downButton ? 1 : -1;
      if (mode == DUEL_PICK_FOCUS && Count() > 0) {
        SetMode(p, DUEL_PICK_IDLE);
        // Adding Count() keeps the sum from going negative: with 3 players, up from player 0 gives
        // (0 - 1 + 3) % 3 = 2. Idle is set first because with a single player both writes hit the
        // same byte, and the focus has to win.
        SetMode((p + delta + Count()) % Count(), DUEL_PICK_FOCUS);
        Shell_PlayMenuEffect(FOCUS_SOUND);
      } else if (Choosing(p)) {
        ListView_MoveCursor(p, delta, 1);
      }
      return nullptr;
    }
    case SYM_leftButton:
      // Left and right mirror each other around the focus mode. Left opens the hitters and right
      // closes them again; right opens the pitchers and left closes them. Closing this way stores
      // no pick, and a further press in the opening direction does nothing and makes no sound.
      if (mode == DUEL_PICK_FOCUS) {
        SetMode(p, DUEL_PICK_HITTER);
        Scroll(p, Duel_GetHitter(p));
      } else if (mode == DUEL_PICK_PITCHER) {
        SetMode(p, DUEL_PICK_FOCUS);
      } else {
        return nullptr;
      }
      Shell_PlayMenuEffect(FOCUS_SOUND);
      return nullptr;
    case SYM_rightButton:
      if (mode == DUEL_PICK_FOCUS) {
        SetMode(p, DUEL_PICK_PITCHER);
        Scroll(p, Duel_GetPitcher(p));
      } else if (mode == DUEL_PICK_HITTER) {
        SetMode(p, DUEL_PICK_FOCUS);
      } else {
        return nullptr;
      }
      Shell_PlayMenuEffect(FOCUS_SOUND);
      return nullptr;
    case SYM_leftTrigger:
    case SYM_rightTrigger: {
      const i32 delta = m.kind == SYM_rightTrigger ? 1 : -1;
      if (Choosing(p)) {
        // The filter runs through 31 values, 0 to 30. One step down from 0 gives (0 - 1 + 31) % 31
        // = 30, and one step up from 30 gives 62 % 31 = 0.
        const i32 filter = (Duel_GetTeamFilter(p) + delta + TEAM_COUNT + 1) % (TEAM_COUNT + 1);
        // Filters take 4 bytes per player, while the pick modes take one.
        Set(DUEL_OFF_TEAM_FILTER + 4u * static_cast<u32>(p), filter);
        // A new filter starts at the top of the list, as the record shown before may not be in it.
        Scroll(p, nullptr);
      } else if (mode == DUEL_PICK_FOCUS) {
        StepUser(p, delta);
      }
      return nullptr;
    }
    case SYM_advanceButton:
      if (Choosing(p)) {
        auto* item = reinterpret_cast<PlayerRecord*>(const_cast<u8*>(Duel_CurrentListItem(p)));
        // A list without an item under the cursor leaves the player in the choosing mode with the
        // old pick unchanged.
        if (!item) return Screen_ReplyInt(-1);
        if (mode == DUEL_PICK_HITTER) Duel_SetHitter(p, item);
        if (mode == DUEL_PICK_PITCHER) Duel_SetPitcher(p, item);
        SetMode(p, DUEL_PICK_FOCUS);
        ListView_SetCursorRow(0, 0);
        return Screen_ReplyInt(-1);
      }
      Duel_AskToStart();
      return Screen_ReplyInt(-1);
    case SYM_BackButton:
      // Back is used up only while a list is open, where it returns to the focus mode without
      // storing a pick. Otherwise nullptr leaves it unanswered here.
      if (!Choosing(p)) return nullptr;
      SetMode(p, DUEL_PICK_FOCUS);
      return Screen_ReplyInt(-1);
    default: return nullptr;
  }
}

}  // namespace

// ---- Shared with the controller screens ----

const char* Duel_RulesHelpText() {
  const i32 row = OptList_GetCursorRow();
  // Rows are checked against the definition because the list can be shorter than RULES_ROWS.
  return row >= 0 && row < RULES_ROWS && sRows[row].definition ? sRowHelp[row] : " ";
}

i32 Duel_GetFocusedPlayer() {
  // Falls back to player 0 when all are idle, so callers get a usable index but must still look at
  // the mode.
  for (i32 p = 0; p < Count(); ++p)
    if (Mode(p) != DUEL_PICK_IDLE) return p;
  return 0;
}

i32 Duel_CountHumans() {
  i32 n = 0;
  for (i32 p = 0; p < Count(); ++p) n += Duel_GetUser(p) != DUEL_USER_COMPUTER ? 1 : 0;
  return n;
}

i32 Duel_CountConnectedPads() {
  i32 n = 0;
  for (i32 pad = 0; pad < DUEL_MAX_PLAYERS; ++pad) n += Pad_IsConnected(pad) ? 1 : 0;
  return n;
}

// Rewrites the list's query from the player's state, so it has to run again after a change of mode
// or filter. A player choosing hitters with filter 7 gets four terms: on a team, position not 1,
// at least the batter quality, team 7. Modes other than choosing a pitcher also list hitters.
void Duel_FillPlayerList(i32 player) {
  StatQuery* query = ListView_GetQuery(player);
  if (!query) return;
  const bool pitchers = Mode(player) == DUEL_PICK_PITCHER;
  const i32 filter = Duel_GetTeamFilter(player);
  StatQuery terms[LIST_QUERY_TERMS] = {};
  i32 n = 0;
  terms[n++] = {QUERY_ON_A_TEAM, 0};
  terms[n++] = pitchers ? StatQuery{static_cast<u16>(StatField::POSITION), 1} : StatQuery{QUERY_POSITION_NOT, 1};
  terms[n++] = {static_cast<u16>(StatField::SCOUTED_OVERALL),
                pitchers ? Duel_GetPitcherQualityMin() : Duel_GetBatterQualityMin()};
  if (filter != DUEL_ALL_TEAMS) terms[n++] = {static_cast<u16>(StatField::TEAM), filter};
  // The closing term comes after three or four others, so LIST_QUERY_TERMS must be at least 5.
  terms[n] = {QUERY_END, 0};
  StatsDB_CopyQuery(query, terms);
  // The row count belongs to the old query until it is taken again.
  ListView_CountRows(player);
}

// Walks the matches in list order and counts those before the record, so the third match gives 2.
// Records are compared by address. A result of 0 means either the first row or not found.
i32 Duel_ListRowOf(i32 player, const PlayerRecord* record) {
  const StatQuery* query = ListView_GetQuery(player);
  if (!query || !record) return 0;
  i32 row = 0;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0), ++row)
    if (StatsDB_SlotRecord(s) == record) return row;
  return 0;
}

const u8* Duel_CurrentListItem(i32 player) { return ListView_GetItem(player, ListView_GetCursorRow(player)); }

void Duel_AskToStart() {
  // Two controllers are enough here even for 4 humans, who can then share them. A lone human is
  // not checked at all.
  if (Duel_CountHumans() >= 2 && Duel_CountConnectedPads() < 2) {
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Duel_NeedTwoPadsText);
    return;
  }
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Duel_StartGameAnswer);
}

int Duel_StartGameAnswer(int event, int value, char* text) {
  // True without any human player as well, in which case the game also starts directly.
  const bool one = Duel_CountHumans() < 2;
  if (event == DUEL_DIALOG_TEXT && text) {
    std::snprintf(text, DUEL_DIALOG_TEXT_BYTES, "%s", one ? "Start game?" : "Proceed to controller select?");
    return 0;
  }
  if (event != DUEL_DIALOG_ANSWER || value != 1) return 0;
  if (one) {
    const i32 active = Screen_GetActivePad();
    // The active pad counts from 1 and the controllers from 0: pad 3 becomes 2. A number outside 1
    // to 4 falls back to controller 0.
    const i32 pad = active >= 1 && active <= DUEL_MAX_PLAYERS ? active - 1 : 0;
    for (i32 p = 0; p < Count(); ++p) Duel_SetControllers(p, pad, pad);
    Duel_StartGame();
    return 0;
  }
  const i32 humans = Duel_CountHumans();
  // With too few controllers for one each, the humans share a hitting and a pitching one: 3 humans
  // with 2 pads go to the shared screen, with 3 pads to the grid for three.
  if (humans > Duel_CountConnectedPads()) {
    Duel_GoToMenu(SYM_Duel_ContSel1_Menu);
  } else {
    static constexpr u16 kGrids[] = {SYM_Duel_ContSel2_Menu, SYM_Duel_ContSel3_Menu, SYM_Duel_ContSel4_Menu};
    // The single-human case has returned above, so humans is at least 2 and the index starts at 0;
    // 3 humans give index 1, SYM_Duel_ContSel3_Menu.
    Duel_GoToMenu(kGrids[(humans > 4 ? 4 : humans) - 2]);
  }
  return 0;
}

int Duel_NeedTwoPadsText(int event, int, char* text) {
  if (event == DUEL_DIALOG_TEXT && text)
    std::snprintf(text, DUEL_DIALOG_TEXT_BYTES, "%s",
                  "To start a game with more than one human player, at least 2 controllers must be attached to your "
                  "console.");
  return 0;
}

void* Duel_SetupMessage(const ScreenMessage& m) {
  switch (m.menu) {
    case SYM_Duel_Scoring_Menu:
      if (m.kind == SYM_advanceButton) Duel_GoToMenu(SYM_Duel_Rules_Menu);
      return nullptr;
    case SYM_Duel_Rules_Menu: return RulesMessage(m);
    case SYM_Duel_PlayerSel_Menu: return PlayerSelMessage(m);
    default: return nullptr;
  }
}
