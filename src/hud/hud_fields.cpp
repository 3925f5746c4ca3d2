// The overlay's fields that follow the pitch and the pitcher: pitch type
// and pitch count, the pitch meter, the hot zones, the marker sprites, the
// defensive alignment; and the fields every menu shows (bullpen,
// confidence, milestone, banner, swing, ticker lines).
#include <cstdio>
#include <cstring>

#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell_entries.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "play/pitcher.h"
#include "screens/stattable.h"

namespace {

// Answers the movie's requests for the values, texts and sprites of HUD fields. Each HUD_Answer
// function matches a message by kind and object, packed into one number with the kind in the upper
// 16 bits so that a single switch can test both. It returns an HudAnswer holding the reply, or
// kNotMine when the field belongs elsewhere. Values are read at the moment of the request from
// gHud, gHudText, the play state, the teams and the display timers, so a change shows the next
// time the movie asks.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr u8 TEXT_ALPHA_CODE = 4;
constexpr i32 MILESTONE_WIDTH = 500;  // pixels
constexpr std::size_t NAME_BYTES = 24;
constexpr i32 CONTROL_HOT_ZONES = 6;  // a set-up block's control value that always shows them

constexpr const char* kInfieldNames[] = {"Normal",         "Fielders In", "Fielders Back", "Fielders Left",
                                         "Fielders Right", "Double Play", "Guard Lines",   "Guard Bunt"};
constexpr const char* kOutfieldNames[] = {"Normal",    "Shallow",    "Deep",         "Left",         "Right",
                                          "Deep Left", "Deep Right", "Shallow Left", "Shallow Right"};
// HUD_GetAlignmentName checks its index against these counts, so a name added or removed without
// changing the constant stops the build instead of reading past the table.
static_assert(sizeof(kInfieldNames) / sizeof(kInfieldNames[0]) == HUD_INFIELD_ALIGNMENTS);
static_assert(sizeof(kOutfieldNames) / sizeof(kOutfieldNames[0]) == HUD_OUTFIELD_ALIGNMENTS);

// A null reply still counts as answered; only kNotMine says that the field was not recognised.
HudAnswer Answered(void* reply) { return HudAnswer{true, reply}; }
constexpr HudAnswer kNotMine{false, nullptr};

// A text led by the alpha code and an alpha byte (never 0, which would end
// the text: a fully faded text is drawn with alpha 1).
void* ReplyFaded(i32 alpha, const char* text) {
  char buffer[HUD_FADED_TEXT_BYTES];
  buffer[0] = static_cast<char>(TEXT_ALPHA_CODE);
  // With 0.2 s left of a display, the 0.4 s fade gives 255 * 0.2 / 0.4, cut to 127, and that is
  // the byte stored here.
  buffer[1] = static_cast<char>(alpha > 0 ? alpha : 1);
  std::snprintf(buffer + 2, sizeof buffer - 2, "%s", text ? text : "");
  return Screen_ReplyText(buffer);
}

const TeamControl* ControlOf(const GameTeam* team) { return team ? team->control : nullptr; }
i32 ControlByte(const GameTeam* team) {
  const TeamControl* c = ControlOf(team);
  // Without a team or control block the answer is 1, so a test for control value 0 fails instead
  // of reading through null.
  return c ? TeamControl_GetControl(c) : 1;
}

// The two pitch-meter values of the fielding side: the pitcher's energy
// and the meter's power.
f32 MeterEnergy() { return FieldingTeam ? FieldingTeam->pitching.energy : 0.0f; }
f32 MeterPower() { return FieldingTeam ? Team_GetControlState(FieldingTeam)->meterPower : 0.0f; }

i32 HotZoneAnswer(u16 object) {
  const PlayerRecord* batter = gHud.batter;
  if (!batter) return -1;
  const i32 side = gHud.battingSide;
  const GameTeam* batting = BattingTeam;
  const TeamControl* c = ControlOf(batting);
  // A batting side with this control value shows its zones without regard to the option. Otherwise
  // the batting side's strike-zone setting must be on and the fielding side must have control
  // value 0.
  const bool always = c && TeamControl_GetControl(c) == CONTROL_HOT_ZONES;
  const bool option = c && ReadLE32(c->bytes + TEAMCONTROL_STRIKE_ZONE) != 0 && ControlByte(FieldingTeam) == 0;
  // The zone index is the distance from the first zone's id, 0 to 8, which relies on the nine ids
  // being consecutive.
  const i32 cls = StatsDB_GetHotZoneClass(side, batter, object - SYM_HZ_Q1, always || option ? 1 : 0);
  // Class 1 is sent as 0 and class 3 as 4; other classes go through unchanged.
  return cls == 1 ? 0 : cls == 3 ? 4 : cls;
}

// A marker group's sprite: its transform kept for the marker layer. The
// sprite record's state belongs to the runtime's walk, so the transform is
// copied, never the pointer.
void* KeepMarker(HudMarkerGroup group, const ScreenMessage& m) {
  const auto* object = static_cast<const FlashRtcObject*>(m.reply);
  if (object && object->state) {
    // Copies the transform by value and flags the group, so the anchor stays usable after this
    // request. Without a sprite or state the earlier anchor is kept.
    gHud.markers[group].anchor = *object->state;
    gHud.markers[group].answered = 1;
  }
  return nullptr;
}

void* ReplyPitchMeterPulse(const ScreenMessage& m) {
  auto* object = static_cast<FlashObjectRef*>(m.reply);
  if (!object) return nullptr;
  // The pulse runs only at full power while loop 7 is in state 35. Otherwise the clip is put back
  // on frame 1 and stopped, so the next pulse starts from its beginning.
  if (MeterPower() >= 1.0f && FilmLoop_GetState(7) == 35) {
    Flash_SetClipPlaying(object, 1);
  } else {
    Flash_ClipGotoFrame(object, 1);
    Flash_SetClipPlaying(object, 0);
  }
  return object;
}

void* ReplyPitchCount(const ScreenMessage& m) {
  auto* object = static_cast<FlashObjectRef*>(m.reply);
  if (!object) return nullptr;
  // The number of pitch slots is used as the frame number, and the clip is then stopped so that it
  // stays on that frame.
  Flash_ClipGotoFrame(object, Pitcher_CountPitchSlots());
  Flash_SetClipPlaying(object, 0);
  return object;
}

void* ReplyPitchType() {
  // One byte longer than the stored name and zeroed, so the text is terminated even when the name
  // fills its whole field. The type is the one kept by the last EVT_PITCH_RELEASED.
  char name[sizeof(PitchType::name) + 1] = {};
  std::memcpy(name, Pitcher_GetPitchType(gHud.pitchTypeShown)->name, sizeof(PitchType::name));
  return Screen_ReplyText(name);
}

void* ReplyTeamIcon(const ScreenMessage& m, i32 team) {
  // The same object is asked in two ways: a number request gets the team's index, while a sprite
  // request has the icon drawn into the object and replies null.
  if (m.kind == SYM_intDataRequest) return Screen_ReplyInt(team);
  if (m.kind == SYM_spriteInfoRequest && m.reply) Shell_DrawTeamIcon(team, static_cast<FlashRtcObject*>(m.reply));
  return nullptr;
}

// Set by ShowConfidencePanel and possibly null, so the callers below check it before use.
const GamePlayerLine* ConfidenceLine() { return static_cast<const GamePlayerLine*>(gHud.confidenceLine); }

void* ReplyConfidenceMeter(u16 meter) {
  const GamePlayerLine* line = ConfidenceLine();
  const PlayerRecord* player = line ? GStats_GetLinePlayer(line) : nullptr;
  // With equal values the rise and fall layers give 0 and the remaining layer gives 100, the
  // middle of the 0 to 200 range.
  if (!player) return Screen_ReplyInt(HUD_ConfidenceMeter(meter, 0, 0, 0));
  // The line's byte holds the old value and is read as signed, so 0xF6 means -10. The player's
  // record supplies the new value the meter moves towards.
  return Screen_ReplyInt(HUD_ConfidenceMeter(meter, static_cast<i8>(line->b[GPL_CONFIDENCE]),
                                             PR_GetI8(player, PR_CONFIDENCE), gHud.stepsSincePanel));
}

void* ReplyConfidenceText(u16 object) {
  const GamePlayerLine* line = ConfidenceLine();
  const PlayerRecord* player = line ? GStats_GetLinePlayer(line) : nullptr;
  if (!player) return Screen_ReplyText("");
  if (object == SYM_ConNumber_field) {
    // The uniform number is stored as two characters, not as a number, and gets its terminator
    // here.
    char number[3] = {PR_GetChar(player, PR_UNIFORM), PR_GetChar(player, PR_UNIFORM + 1), 0};
    return Screen_ReplyText(number);
  }
  char name[NAME_BYTES + 1] = {};
  std::memcpy(name, PR_GetText(player, PR_NAME), NAME_BYTES);
  return Screen_ReplyText(name);
}

void* MoveConfidenceArrow(const ScreenMessage& m) {
  auto* object = static_cast<FlashRtcObject*>(m.reply);
  const GamePlayerLine* line = ConfidenceLine();
  if (!object || !line) return nullptr;
  // Two units sideways for each point of the old confidence: 10 moves the arrow by 20 and -10 by
  // -20.
  Flash_MoveObjectBy(object, 2.0f * static_cast<i8>(line->b[GPL_CONFIDENCE]), 0.0f);
  return object;
}

void* ReplyBullpen() {
  // Room for two names, the three characters that part them and the terminator.
  char text[2 * HUD_NAME_TEXT_BYTES + 4];
  const char* first = gHud.bullpenTexts[0] ? gHud.bullpenTexts[0] : "";
  // The second line is added only for a text that exists and is not empty, so a single entry gets
  // no trailing break.
  if (gHud.bullpenTexts[1] && gHud.bullpenTexts[1][0])
    std::snprintf(text, sizeof text, "%s \n %s", first, gHud.bullpenTexts[1]);
  else
    std::snprintf(text, sizeof text, "%s", first);
  return Screen_ReplyText(text);
}

}  // namespace

const char* HUD_GetAlignmentName(i32 infield, i32 index) {
  if (infield) return index >= 0 && index < HUD_INFIELD_ALIGNMENTS ? kInfieldNames[index] : "";
  return index >= 0 && index < HUD_OUTFIELD_ALIGNMENTS ? kOutfieldNames[index] : "";
}

// Moves one meter layer from the old to the new confidence by steps since the panel opened. On a
// rise the Stm layer moves during steps 60 to 85 and Eff follows from 85 to 140; on a fall Eff
// moves first and Top follows. Rising from 10 to 30, at step 70 Stm is 10 + 10 * 20 / 25 = 18,
// sent as 118, while Eff still sends 110.
i32 HUD_ConfidenceMeter(u16 meter, i32 oldValue, i32 newValue, i32 steps) {
  auto interp = [&](i32 delay, i32 span) {
    const i32 s = steps - delay;
    if (s <= 0) return oldValue;
    // Multiplying before dividing matters in whole numbers; dividing the step by the span first
    // would give 0 until the end.
    if (s < span) return oldValue + s * (newValue - oldValue) / span;
    return newValue;
  };
  // The rise's layer and the fall's layer are empty (0) the other way.
  if (meter == SYM_ConMeter_Stm && !(oldValue < newValue)) return 0;
  if (meter == SYM_ConMeter_Top && !(newValue < oldValue)) return 0;
  i32 value = 0;
  if (meter == SYM_ConMeter_Stm) value = interp(60, 25);
  else if (meter == SYM_ConMeter_Top) value = interp(85, 55);
  else value = oldValue < newValue ? interp(85, 55) : interp(60, 25);
  // Confidence is signed, so 100 is added to place zero in the middle, and the result is held to 0
  // to 200.
  value += 100;
  return value < 0 ? 0 : value > 200 ? 200 : value;
}

HudAnswer HUD_AnswerGameField(const ScreenMessage& m) {
  // In this mode a request for the speed or the pitch type also stops display 6, so these two
  // reads change state.
  const bool lastPitch = AppDir_GetMode(&gAppDirector) == APPDIR_MODE_LASTPITCH;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_MPH_Field):
      if (lastPitch) HUD_StopDisplay(6);
      return Answered(Screen_ReplyText(gHudText.speed));
    case Key(SYM_stringDataRequest, SYM_PitchType_Field):
      if (lastPitch) HUD_StopDisplay(6);
      return Answered(ReplyPitchType());
    case Key(SYM_filmLoopInfoRequest, SYM_Pitches_Floop): return Answered(ReplyPitchCount(m));
    case Key(SYM_intDataRequest, SYM_Pitcher_meter01):
      return Answered(Screen_ReplyInt(static_cast<i32>(100.0f * MeterEnergy())));
    case Key(SYM_intDataRequest, SYM_PitchMeter_Stm):
      return Answered(Screen_ReplyInt(static_cast<i32>(199.0f * MeterEnergy())));
    case Key(SYM_intDataRequest, SYM_PitchMeter_Eff): {
      // This layer shows the smaller of energy and power. With energy 0.8 and power 0.5, Stm sends
      // 159 while Eff and Top both send 99; at power 0.9 Top rises to 179 and Eff stops at 159.
      const f32 e = MeterEnergy(), p = MeterPower();
      return Answered(Screen_ReplyInt(static_cast<i32>(199.0f * (e < p ? e : p))));
    }
    case Key(SYM_intDataRequest, SYM_PitchMeter_Top):
      return Answered(Screen_ReplyInt(static_cast<i32>(199.0f * MeterPower())));
    case Key(SYM_filmLoopInfoRequest, SYM_PitchMeter_Pulse): return Answered(ReplyPitchMeterPulse(m));
    case Key(SYM_spriteInfoRequest, SYM_hz_1): return Answered(KeepMarker(HUD_MARKER_PITCH_DOTS, m));
    case Key(SYM_spriteInfoRequest, SYM_BigDot1_Pict): return Answered(KeepMarker(HUD_MARKER_RUNNER_DOTS, m));
    case Key(SYM_spriteInfoRequest, SYM_HUD_OutfieldDot1): return Answered(KeepMarker(HUD_MARKER_FIELDER_DOTS, m));
    case Key(SYM_stringDataRequest, SYM_HUDDefAlignment_Field):
      return Answered(Screen_ReplyText(gHud.infieldSelected ? HUD_GetAlignmentName(1, gPlayState.alignment)
                                                            : HUD_GetAlignmentName(0, gPlayState.secondAlignment)));
    default: break;
  }
  // The nine zones are matched as a range after the switch, as their ids run in sequence.
  if (m.kind == SYM_intDataRequest && m.object >= SYM_HZ_Q1 && m.object <= SYM_HZ_Q9)
    return Answered(Screen_ReplyInt(HotZoneAnswer(m.object)));
  return kNotMine;
}

HudAnswer HUD_AnswerCommonField(const ScreenMessage& m) {
  // A nonzero fielding side is the home team, so both logos change over with each half-inning
  // event.
  const i32 fieldingTeam = gHud.fieldingSide ? gHudText.homeTeam : gHudText.visitorTeam;
  switch (Key(m.kind, m.object)) {
    case Key(SYM_intDataRequest, SYM_BullpenTeamLogo):
    case Key(SYM_spriteInfoRequest, SYM_BullpenTeamLogo):
    case Key(SYM_intDataRequest, SYM_PitcherTeamLogo):
    case Key(SYM_spriteInfoRequest, SYM_PitcherTeamLogo): return Answered(ReplyTeamIcon(m, fieldingTeam));
    case Key(SYM_stringDataRequest, SYM_Bullpen_Disp_Field): return Answered(ReplyBullpen());
    case Key(SYM_spriteInfoRequest, SYM_Confidence_Arrow): return Answered(MoveConfidenceArrow(m));
    case Key(SYM_stringDataRequest, SYM_ConNumber_field):
    case Key(SYM_stringDataRequest, SYM_ConName_field): return Answered(ReplyConfidenceText(m.object));
    case Key(SYM_intDataRequest, SYM_ConMeter_Stm):
    case Key(SYM_intDataRequest, SYM_ConMeter_Eff):
    case Key(SYM_intDataRequest, SYM_ConMeter_Top): return Answered(ReplyConfidenceMeter(m.object));
    case Key(SYM_stringDataRequest, SYM_HUDMilestone_Field): {
      char wrapped[HUD_FADED_TEXT_BYTES - 2] = {};  // room after the alpha code; the wrap appends
      StatTable_WrapText(wrapped, sizeof wrapped, gHud.announcement, MILESTONE_WIDTH);
      return Answered(ReplyFaded(HUD_GetDisplayFadeOutAlpha(11), wrapped));
    }
    case Key(SYM_stringDataRequest, SYM_HUDCenterMessage_Field):
      // With no banner the reply is a plain empty text, without the alpha code in front.
      if (!gHud.banner) return Answered(Screen_ReplyText(""));
      return Answered(ReplyFaded(HUD_GetDisplayFadeOutAlpha(1), gHud.banner));
    case Key(SYM_stringDataRequest, SYM_SwingInfo_Field):
      // The swing text has no clock of its own; it fades out with the play banner's display 1.
      return Answered(ReplyFaded(HUD_GetDisplayFadeOutAlpha(1), gHud.swingText));
    case Key(SYM_spriteInfoRequest, SYM_Player_Arrow_Pict):
      return Answered(HUD_PlaceOffscreenArrow(static_cast<FlashRtcObject*>(m.reply)));
    default: return kNotMine;
  }
}

HudAnswer HUD_AnswerTickerField(const ScreenMessage& m) {
  // The ticker has text fields only, so the switch below can go by object alone.
  if (m.kind != SYM_stringDataRequest) return kNotMine;
  switch (m.object) {
    case SYM_LongAwayText_Field: return Answered(Screen_ReplyText(gHud.tickerLines[0]));
    case SYM_LongHomeText_Field: return Answered(Screen_ReplyText(gHud.tickerLines[1]));
    case SYM_ShortAwayText_Field: return Answered(Screen_ReplyText(gHud.tickerLines[2]));
    case SYM_ShortHomeText_Field: return Answered(Screen_ReplyText(gHud.tickerLines[3]));
    case SYM_TinyText_Field: return Answered(Screen_ReplyText(gHud.tickerTime));
    // These three fields show the same current line, while the away and home fields above each
    // have a fixed entry.
    case SYM_ShortText_Field:
    case SYM_ShortText1_Field:
    case SYM_LongText_Field: return Answered(Screen_ReplyText(HUD_TickerCurrentLine()));
    default: return kNotMine;
  }
}
