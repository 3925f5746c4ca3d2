// Ziv Azuz on the overlay: the HUD of the mode, the choice of its menu by
// the hitter's hand, the screens that cut-scenes bring up between turns,
// and the player names every screen of the mode shows.
#include <cstdio>
#include <cstring>

#include "core/gameinit.h"
#include "frontend/filmloop.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_entries.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/duel.h"
#include "hud/duel_local.h"
#include "hud/duel_screens.h"
#include "hud/hud.h"
#include "hud/hud_draw.h"
#include "hud/hud_local.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "play/pitcher.h"
#include "roster/lineup.h"
#include "screens/profile.h"

using namespace duel;

namespace {
// Answers the overlay's requests for the mode's screens and moves between those screens.
// Duel_InGameHandler picks a field function by the message's menu, and that function replies with
// text or a number read from the duel state, or with null. Duel_OnCutsceneEvent and
// Duel_ChooseHudMenu decide which menu is up. Replies are built in shared static buffers, so a
// string lasts only until the next call that writes the same buffer. Key packs the request kind
// above the object id, which lets one switch match both.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }
constexpr std::size_t NAME_BYTES = 24;
constexpr u32 USER_NAME_BYTES = 16;  // the profile's name at the start of its record
// Counted in start-of-frame messages by IntroField, which replies -1 for the intro's film loop
// once the count reaches 300.
constexpr i32 INTRO_FRAMES = 300;
// Cut-scene ids the mode's screens follow.
constexpr u32 SCENE_INTRO = 1, SCENE_TURN_OVER = 2, SCENE_TURN_START = 3, SCENE_WINNER = 4, SCENE_ROUND = 6,
              SCENE_TURN_START_SAME = 48, SCENE_TURN_OVER_SAME = 49;

char sName[64];
char sText[256];
i32 sIntroFrames = 0;

// The record's name, ended within its field.
const char* NameOf(const PlayerRecord* r, bool shortened) {
  // One buffer serves every name, so a caller has to use or copy the result before asking for
  // another.
  static char name[NAME_BYTES + 1];
  if (!r) return " ";
  std::memcpy(name, PR_GetText(r, PR_NAME), NAME_BYTES);
  // The copy takes the whole field, which may have no terminator when a name fills it, so the
  // extra byte ends the string.
  name[NAME_BYTES] = 0;
  return shortened ? StatTable_ShortenFirstName(name) : name;
}

void* Text(const char* text) { return Screen_ReplyText(text); }

const char* Ordinal(i32 n) {
  static char text[16];
  static const char* const kWords[] = {"1st", "2nd", "3rd"};
  if (n >= 1 && n <= 3) return kWords[n - 1];
  std::snprintf(text, sizeof text, "%dth", static_cast<int>(n));
  return text;
}

// One line per player: "%s" / "%d" first, "\n%s" / "\n%d" after.
template <typename Fn>
void* Lines(Fn&& line) {
  // Emptied first, so that a player count of 0 replies with an empty text and not with what an
  // earlier request left here.
  sText[0] = 0;
  std::size_t at = 0;
  // snprintf returns the length it wanted to write, so after a cut-off line the offset can pass
  // the buffer's end. The loop test then stops before the size subtraction would wrap round. Each
  // line is copied before the next call of line, so line may return a static buffer.
  for (i32 p = 0; p < Count() && at < sizeof sText; ++p)
    at += static_cast<std::size_t>(std::snprintf(sText + at, sizeof sText - at, "%s%s", p ? "\n" : "", line(p)));
  return Text(sText);
}
const char* Number(i32 v) {
  static char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
  return text;
}

// Draws the portrait into the object and replies 0: a reply to a sprite
// request is the object to draw, and an integer cell is none.
void* Portrait(const ScreenMessage& m, const PlayerRecord* r) {
  // The reply pointer is taken as a drawing object for this kind of request alone.
  if (m.kind != SYM_spriteInfoRequest) return nullptr;
  Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), r);
  return nullptr;
}

void* HudField(const ScreenMessage& m) {
  const i32 h = Duel_GetHittingPlayer(), p = Duel_GetPitchingPlayer();
  // Pictures are matched by object whatever the kind, because Portrait tests the kind itself.
  switch (m.object) {
    case SYM_PlayerPicture2_Rect: return Portrait(m, Duel_GetTurnHitter());
    case SYM_PlayerPicture1_Rect: return Portrait(m, Duel_GetTurnPitcher());
    default: break;
  }
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_BatterScore_Field):
      std::snprintf(sText, sizeof sText, "%3d", static_cast<int>(Duel_GetScore(h)));
      return Text(sText);
    case Key(SYM_stringDataRequest, SYM_PitcherScore_Field):
      std::snprintf(sText, sizeof sText, "%3d", static_cast<int>(Duel_GetScore(p)));
      return Text(sText);
    case Key(SYM_stringDataRequest, SYM_BatterPlayer_Field): return Text(NameOf(Duel_GetTurnHitter(), true));
    case Key(SYM_stringDataRequest, SYM_PitcherPlayer_Field): return Text(NameOf(Duel_GetTurnPitcher(), true));
    case Key(SYM_stringDataRequest, SYM_BatterUser_Field): return Text(Duel_GetPlayerName(h));
    case Key(SYM_stringDataRequest, SYM_PitcherUser_Field): return Text(Duel_GetPlayerName(p));
    case Key(SYM_stringDataRequest, SYM_DuelBatterInfo_Field):
      DuelScoreText(sText, sizeof sText);
      return Text(sText);
    case Key(SYM_stringDataRequest, SYM_DuelPitcherInfo_Field):
      Duel_PitchResultText(sText, sizeof sText);
      return Text(sText);
    case Key(SYM_stringDataRequest, SYM_DuelPitchInfo_Field):
      std::snprintf(sText, sizeof sText, "%d MPH\n%s", static_cast<int>(Duel_GetLastPitchSpeed()),
                    Pitcher_GetPitchType(Duel_GetLastPitchType())->name);
      return Text(sText);
    case Key(SYM_stringDataRequest, SYM_Dual_Distance):
      // Without a landing, Duel_GetHitDistance measures to the ball's present position, which
      // during a pitch is no hit at all, so the text stays at zero.
      if (gGame.playState == PLAYSTATE_DELIVERY || gGame.playState == PLAYSTATE_RELEASED) return Text("0 ft.");
      std::snprintf(sText, sizeof sText, "%d ft.", static_cast<int>(Duel_GetHitDistance()));
      return Text(sText);
    case Key(SYM_intDataRequest, SYM_Duel_Outs_Floop): return Screen_ReplyInt(Duel_GetOuts());
    // The film loop's frame is one less than the outs allowed: five outs reply 4.
    case Key(SYM_intDataRequest, SYM_DuelHUD_Floop): return Screen_ReplyInt(Duel_GetOutsPerAtBat() - 1);
    default: break;
  }
  // These two messages are matched by kind alone, so they are tested after the switch on kind and
  // object.
  if (m.kind == SYM_startOfFrame) {
    HUD_ResetSpriteAnswers();
  } else if (m.kind == SYM_startOfScreen) {
    FilmLoop_ResetAll(0);
  }
  return nullptr;
}

void* BatterLine(i32 player) {
  const PlayerRecord* r = Duel_GetHitter(player);
  if (!r) return Text(" ");
  char average[16];
  // The copy keeps the average independent of whatever the calls for the rest of the line do.
  std::snprintf(average, sizeof average, "%s", StatsDB_GetPlayerFieldText(r, StatField::BATTING_AVERAGE));
  std::snprintf(sText, sizeof sText, "%s\nAVG:%s  RBI:%3d", NameOf(r, true), average,
                static_cast<int>(PR_GetI16(r, PR_RBI)));
  return Text(sText);
}
void* PitcherLine(i32 player) {
  const PlayerRecord* r = Duel_GetPitcher(player);
  if (!r) return Text(" ");
  // The second line reads, for example, ERA:3.25  W12 - L7.
  std::snprintf(sText, sizeof sText, "%s\nERA:%4.2f  W%d - L%d", NameOf(r, true),
                static_cast<double>(StatsDB_GetPlayerFieldFloat(r, StatField::ERA)),
                static_cast<int>(PR_GetI8(r, PR_WINS)), static_cast<int>(PR_GetI8(r, PR_LOSSES)));
  return Text(sText);
}

// The four-row field families: object - first gives the row 0-3.
bool Row(u16 object, u16 first, i32* row) {
  // Works only while a family's four symbol ids are consecutive. With first = 200, object 203
  // gives row 3 and 204 is refused. The row is written only on success.
  if (object < first || object > first + 3) return false;
  *row = object - first;
  return true;
}

void* IntroField(const ScreenMessage& m) {
  // Counting restarts whenever the screen opens, so a second intro gets its full run of frames.
  if (m.kind == SYM_startOfScreen) sIntroFrames = 0;
  if (m.kind == SYM_startOfFrame) ++sIntroFrames;
  i32 row = 0;
  if (m.kind == SYM_intDataRequest && m.object == SYM_DuelIntro_Floop)
    return Screen_ReplyInt(sIntroFrames < INTRO_FRAMES ? Duel_GetScreenVariant() : -1);
  if (m.kind != SYM_stringDataRequest) return nullptr;
  if (Row(m.object, SYM_User1_Batter_Field, &row)) return BatterLine(row);
  if (Row(m.object, SYM_User1_Pitcher_Field, &row)) return PitcherLine(row);
  // The count is tested here because Duel_GetPlayerName makes up a name for any number: with user
  // 0, row 3 would read Player 4 even in a contest of two.
  if (Row(m.object, SYM_UserName1_Field, &row)) return Text(row < Count() ? Duel_GetPlayerName(row) : " ");
  return nullptr;
}

void* MatchupField(const ScreenMessage& m) {
  if (m.kind == SYM_intDataRequest && m.object == SYM_DuelMatchup_Floop) return Screen_ReplyInt(Duel_GetScreenVariant());
  if (m.kind != SYM_stringDataRequest) return nullptr;
  // Both start as no player, so a row whose lookup finds nobody can be left blank.
  i32 next = DUEL_NO_PLAYER, second = DUEL_NO_PLAYER;
  Duel_GetNextHitter(&next, 0);
  Duel_GetSecondNextHitter(&second);
  // Row 0 is the pitcher, row 1 the present hitter, rows 2 and 3 the hitters who follow.
  const i32 rows[4] = {Duel_GetPitchingPlayer(), Duel_GetHittingPlayer(), next, second};
  i32 row = 0;
  if (m.object == SYM_User1_Pitcher_Field) return PitcherLine(rows[0]);
  // Row 0 is left out because the pitcher's own statistics line fills it; a batter request for
  // that row gets null.
  if (Row(m.object, SYM_User1_Batter_Field, &row) && row > 0)
    return rows[row] == DUEL_NO_PLAYER ? Text(" ") : BatterLine(rows[row]);
  if (Row(m.object, SYM_UserName1_Field, &row))
    return Text(rows[row] == DUEL_NO_PLAYER ? " " : Duel_GetPlayerName(rows[row]));
  return nullptr;
}

void* RoundField(const ScreenMessage& m) {
  if (m.kind == SYM_intDataRequest && m.object == SYM_DuelRound_Floop) return Screen_ReplyInt(Duel_GetScreenVariant());
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    // The screen reports the round just finished, while Duel_GetRound already counts the new one:
    // 2 gives 1st.
    case SYM_Round_Field: return Text(Ordinal(Duel_GetRound() - 1));
    // The four columns are separate texts that line up because Lines walks the players in the same
    // order for each.
    case SYM_UserName_Field: return Lines([](i32 p) { return Duel_GetPlayerName(p); });
    case SYM_Score_Field: return Lines([](i32 p) { return Number(Duel_GetScore(p)); });
    case SYM_HR_Field: return Lines([](i32 p) { return Number(Duel_GetHomeRuns(p)); });
    case SYM_Feet_Field: return Lines([](i32 p) { return Number(Duel_GetLongestHit(p)); });
    default: return nullptr;
  }
}

void* WinnerField(const ScreenMessage& m) {
  const i32 leader = Duel_GetLeader();
  // Pictures come before the string test below, which would turn their sprite requests away.
  if (m.object == SYM_PlayerPicture2_Rect) return Portrait(m, Duel_GetLeaderHitter());
  if (m.object == SYM_PlayerPicture1_Rect) return Portrait(m, Duel_GetLeaderPitcher());
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_UserName1_Field: return Text(Duel_GetPlayerName(leader));
    case SYM_User1_Batter_Field: return Text(NameOf(Duel_GetLeaderHitter(), true));
    case SYM_User1_Pitcher_Field: return Text(NameOf(Duel_GetLeaderPitcher(), true));
    default: return nullptr;
  }
}

void GoTo(u16 menu) { Screen_GotoMenu(nullptr, menu); }
}  // namespace

const char* Duel_GetPlayerName(i32 player) {
  const i32 user = Duel_GetUser(player);
  if (user == 0) {
    // Players are numbered from 0 in the state and from 1 on screen.
    std::snprintf(sName, sizeof sName, "Player %d", static_cast<int>(player + 1));
  } else if (user < 0) {
    std::snprintf(sName, sizeof sName, "CPU %d", static_cast<int>(player + 1));
  } else {
    const u8* record = Profile_GetUser(user);
    // The precision stops the read at 16 bytes, so a name that fills its field needs no
    // terminator. A profile that cannot be found gives an empty name.
    std::snprintf(sName, sizeof sName, "%.*s", static_cast<int>(USER_NAME_BYTES),
                  record ? reinterpret_cast<const char*>(record) : "");
  }
  return sName;
}

// Codes 55 and 56 bring up the screen that belongs to a scene. Code 53 goes back to the HUD after
// a turn scene, or leaves for the shell after the winner scene. A scene id that a code does not
// test leaves the menu as it is.
void Duel_OnCutsceneEvent(u8 code, u32 scene) {
  switch (code) {
    case 54: HUD_ClearFilmLoops(1); break;
    case 55:
      HUD_SetLoopGroup10(0);
      // In round 1 no round has been finished yet, so there is nothing to report.
      if (scene == SCENE_ROUND && Duel_GetRound() != 1) GoTo(SYM_Duel_RoundInfo_Menu);
      if (scene == SCENE_TURN_OVER || scene == SCENE_TURN_OVER_SAME) GoTo(SYM_Duel_Matchup_Menu);
      break;
    case 56:
      if (scene == SCENE_INTRO) GoTo(SYM_Duel_Intro_Menu);
      if (scene == SCENE_WINNER) GoTo(SYM_Duel_Winner_Menu);
      break;
    case 53:
      HUD_SetLoopGroup10(0);
      if (scene == SCENE_TURN_START_SAME || scene == SCENE_TURN_START) {
        // The old result and the new-turn flag that Duel_CountOut raised are dropped before the
        // HUD returns for the new turn.
        Duel_ClearLastResult();
        Set(DUEL_OFF_NEW_TURN, 0);
        GoTo(SYM_HUD_Menu);
      } else if (scene == SCENE_WINNER) {
        GameInit_RequestGameToShell();
      } else if (scene == SCENE_TURN_OVER_SAME || scene == SCENE_TURN_OVER) {
        // The coming turn may have another pitcher, so his pitch names and plate are refreshed
        // before the HUD shows them.
        HUD_RefreshPitchNames();
        HUD_RefreshPitcherPlate();
        GoTo(SYM_HUD_Menu);
      }
      break;
    default: break;
  }
}

void Duel_ChooseHudMenu(const ScreenMessage&) {
  // While the game is paused the menu is left alone, so that the HUD does not replace what the
  // pause put up.
  if (HUD_IsGamePaused()) return;
  const PlayerRecord* hitter = Lineup_GetPlayerAtBattingOrder(0, BattingTeam ? BattingTeam->battingOrderIndex : 0);
  // Stays the choice when the batting order gives no hitter.
  u16 menu = SYM_HUD_Menu;
  if (hitter) menu = Lineup_IsLeftHanded(0, 1, hitter) ? SYM_HUD_DuelL : SYM_HUD_DuelR;
  // This runs at frame starts, so the test keeps it from requesting the same menu again and again.
  if (Screen_GetCurrentMenu() != menu) GoTo(menu);
}

void* Duel_InGameHandler(const ScreenMessage& m) {
  // Tested before the dispatch, so no field function runs without a state.
  if (!Duel_GetState()) return nullptr;
  switch (m.menu) {
    // HUD_Menu itself has no case: Duel_ChooseHudMenu swaps it for one of these two as soon as
    // there is a hitter.
    case SYM_HUD_DuelR:
    case SYM_HUD_DuelL: return HudField(m);
    case SYM_Duel_Intro_Menu: return IntroField(m);
    case SYM_Duel_Matchup_Menu: return MatchupField(m);
    case SYM_Duel_RoundInfo_Menu: return RoundField(m);
    case SYM_Duel_Winner_Menu: return WinnerField(m);
    case SYM_Duel_Score2_Menu: return Duel_FrontEndHandler(m);
    // The in-game movie's loading screen of the mode: the matchup.
    case SYM_Loading_Duel_Menu: return Duel_LoadingHandler(m);
    default: return nullptr;
  }
}
