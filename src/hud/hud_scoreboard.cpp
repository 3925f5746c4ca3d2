// The scoreboard's texts, the play banners and the groups of film loops
// that the play states and the event callback move together.
#include <cstdio>
#include <cstring>

#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/wind.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "league/gstats.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "play/baserunner.h"
#include "play/pitcher.h"
#include "roster/lineup.h"
#include "screens/stattable.h"

namespace {

// Turns play states and game data into two kinds of output: state requests to numbered film loops,
// and texts formatted into the gHudText buffers. Loop functions take a small kind number and move
// several loops together; refresh functions read the game, line-up and statistics and rewrite a
// text. HUD_ShowBanner and HUD_FadeBanner share display timer 1, and the fade has to be called
// again once the timer reads zero for the banner's loops to be cleared.
constexpr const char* kBannerTexts[] = {
    "BALL",          "STRIKE",        "FOUL",        "FOUL TIP",       "WALK",
    "HIT BY PITCH",  "OUT",           "DOUBLE PLAY!", "SAFE",          "ERROR",
    "STRIKEOUT",     "PLAY BALL",     "HOME RUN!",   "GRAND SLAM!",    "GROUND-RULE DOUBLE",
    "INFIELD FLY RULE", "END OF TURN",
};
// Only the number of texts is checked; their order must follow the banner numbers, because the
// number indexes the table directly.
static_assert(sizeof(kBannerTexts) / sizeof(kBannerTexts[0]) == HUD_BANNER_COUNT);

constexpr f32 BANNER_FADE = 0.4f;  // s
constexpr i32 PITCH_SLOTS = 5;
constexpr i32 PITCH_TYPES = 17;
constexpr i32 PLATE_WIDTH = 145;   // pixels
constexpr std::size_t NAME_BYTES = 24;

void Request(i32 loop, i32 state) { FilmLoop_RequestState(loop, state); }

// The pitch meter shows for a human fielding side; every human pitcher
// uses the meter in this game.
bool FieldingUsesMeter() {
  // The two pointer tests come first, so a missing team or control block answers false before the
  // control is queried.
  return FieldingTeam && FieldingTeam->control && TeamControl_GetControl(FieldingTeam->control) != 1;
}

}  // namespace

// An unknown number gives an empty string, not null, so the result can be used as text without a
// test.
const char* HUD_GetBannerText(i32 banner) {
  return banner >= 0 && banner < HUD_BANNER_COUNT ? kBannerTexts[banner] : "";
}

void HUD_ShowBanner(i32 banner) {
  if (banner < 0 || banner >= HUD_BANNER_COUNT) return;
  Request(14, 31);
  Request(16, 33);
  // Points at the constant table, so nothing has to be freed or kept alive.
  gHud.banner = kBannerTexts[banner];
  HUD_StartDisplay(1);
}

void HUD_FadeBanner() {
  HudDisplayTimer* d = HUD_GetDisplay(1);
  if (d->timeLeft == 0.0f) {
    HUD_StopDisplay(1);
    Request(14, 0);
    Request(16, 0);
  } else if (d->timeLeft > BANNER_FADE) {
    // The timer is only ever shortened here: 2.0 s left becomes 0.4 s, while 0.3 s is left alone,
    // so repeated calls cannot prolong a banner.
    d->timeLeft = BANNER_FADE;
  }
}

void HUD_SetLoops7And18(i32 kind) {
  // Raised before the switch, so even a kind that requests no loop state marks the label as
  // pending.
  gHudWords.meterLabelPending = 1;
  switch (kind) {
    case 0:
      Request(7, 0);
      Request(18, 0);
      break;
    case 1:
      Request(7, 17);
      Request(18, 53);
      break;
    case 2:
      if (FieldingUsesMeter()) {
        Request(7, 35);
        Request(18, 52);
      } else {
        // Without the meter, kind 2 ends in the same states as kind 0.
        Request(7, 0);
        Request(18, 0);
      }
      break;
    default:
      break;
  }
}

void HUD_ShowLoop8(i32 flag) { Request(8, flag ? 18 : 0); }

void HUD_SetLoopGroup10(i32 kind) {
  const bool duel = HUD_GameKind() == HUD_KIND_DUEL;
  switch (kind) {
    case 0:
      Request(10, 0);
      // Loops 24 to 27 are cleared whatever the game kind is, so no duel state outlives the group.
      for (i32 loop = 24; loop <= 27; ++loop) Request(loop, 0);
      gHud.markers[HUD_MARKER_RUNNER_DOTS].answered = 0;
      HUD_FadeBanner();
      break;
    case 1:
      if (duel) {
        Request(24, 44);
        Request(25, 0);
        Request(26, 0);
        Request(27, 0);
      } else {
        // All three conditions must hold for state 20: with wind blowing but a runner on first,
        // state 21 is requested.
        const bool wind = gHud.playerPlate && Wind_GetSpeed() != 0.0f && BaseRunner_AreBasesEmpty();
        Request(10, wind ? 20 : 21);
      }
      break;
    case 2:
      Request(duel ? 24 : 10, duel ? 44 : 22);
      break;
    case 3:
      if (duel) {
        Request(24, 45);
      } else {
        Request(10, 23);
        HUD_FadeBanner();
      }
      break;
    case 6:
      Request(27, 48);
      Request(25, 46);
      break;
    case 7:
      Request(27, 48);
      Request(26, 47);
      break;
    case 8:
      Request(27, 48);
      break;
    default:  // 4 and 5 change nothing
      break;
  }
}

// Both sides, though only the batting side scores: a situation game's
// starting score reaches the line score after the overlay has written its
// runs, and the side in the field would show 0 until it came to bat.
void HUD_RefreshRunsText() {
  for (i32 side = 0; side < 2; ++side) {
    const i32 runs = GStats_GetTeamRuns(side);
    i32& stored = side ? gHudText.homeRuns : gHudText.visitorRuns;
    // An unchanged number leaves the text alone, so code that clears the text must also change the
    // stored number or the old score will not be written again.
    if (runs == stored) continue;
    stored = runs;
    char text[16];
    std::snprintf(text, sizeof text, "%d", runs);
    HUD_SetText(side ? gHudText.homeRunsText : gHudText.visitorRunsText, text);
  }
}

void HUD_RefreshCountLine() {
  char line[64];
  // From the third strike on the count reads as empty: 2 balls, 3 strikes and 1 out give "0 - 0
  // 1 OUT".
  if (gGame.strikes >= 3)
    std::snprintf(line, sizeof line, "0 - 0   %d OUT", gGame.outs);
  else
    std::snprintf(line, sizeof line, "%1d - %1d   %d OUT", gGame.balls, gGame.strikes, gGame.outs);
  HUD_SetText(gHudText.countLine, line);
}

void HUD_RefreshPitchNames() {
  char* out = gHudText.pitchNames;
  const std::size_t room = sizeof gHudText.pitchNames;
  std::size_t used = 0;
  out[0] = 0;
  auto append = [&](const char* text) {
    const int n = std::snprintf(out + used, room - used, "%s", text);
    // snprintf returns the length it wanted, so a cut text must not advance by that much. With 5
    // bytes of room and 10 wanted, used grows by 4 and stays on the terminator, which keeps room -
    // used from wrapping.
    if (n > 0) used += static_cast<std::size_t>(n) < room - used ? static_cast<std::size_t>(n) : room - used - 1;
  };
  if (Lineup_GetPlayerFromPosition(gHud.fieldingSide, 1)) {
    for (i32 slot = 0; slot < PITCH_SLOTS; ++slot) {
      const i32 type = Pitcher_GetPitchSlotType(slot);
      // A skipped slot leaves no empty line, so the later names move up.
      if (type < 0 || type >= PITCH_TYPES) continue;
      // The two extra bytes hold the newline and the terminator, and the zero fill ends a name
      // that occupies its whole field.
      char name[sizeof(PitchType::name) + 2] = {};
      std::memcpy(name, Pitcher_GetPitchType(type)->name, sizeof(PitchType::name));
      std::strcat(name, "\n");
      append(name);
    }
  }
  // Added even when there is no pitcher, so the list always tries to end with this line.
  append(HUD_GameKind() == HUD_KIND_DUEL ? "Taunt" : "QuickKey");
}

void HUD_RefreshPitcherPlate() {
  const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(gHud.fieldingSide, 1);
  if (!pitcher) {
    gHudText.pitcherName[0] = 0;
    gHudText.pitcherNumber[0] = 0;
    return;
  }
  char name[NAME_BYTES + 1] = {};
  std::memcpy(name, PR_GetText(pitcher, PR_NAME), NAME_BYTES);  // not always ended in the record
  // The first name is shortened before the width is fitted, so fitting works on the shorter form.
  HUD_SetText(gHudText.pitcherName, StatTable_FitText(StatTable_ShortenFirstName(name), PLATE_WIDTH));
  // The two uniform characters are copied one by one and given their own terminator.
  const char number[3] = {PR_GetChar(pitcher, PR_UNIFORM), PR_GetChar(pitcher, PR_UNIFORM + 1), 0};
  HUD_SetText(gHudText.pitcherNumber, number);
}

int HUD_PitcherConfidenceShift() {
  const Player* pitcher = FieldSlot_GetPlayer(0);
  const PlayerRecord* record = pitcher ? Player_GetRecord(pitcher) : nullptr;
  return record && GStats_IsConfidenceChangeNotable(record, 0, 0) ? 1 : 0;
}
