// The pregame record: its default records, resets, backup and the
// controller and matchup operations of the front end's set-up.
#include "frontend/pregame.h"

#include <cstring>

#include "base/rand.h"
#include "base/staticinit.h"
#include "frontend/screen_pads.h"
#include "game/gameblock.h"
#include "hud/hud_shell.h"
#include "input/pad.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "sound/music.h"

namespace {

// Builds two 500-byte default images from tables, once, and serves one live record whose
// multi-byte fields are read and written in little-endian order. Resets and restores are
// whole-record copies over the live record that go through CopyKeeping, which is what preserves
// the mode block. Pad handling settles the controllers in the record first and then mirrors them
// into the TeamControl halves and GameSettings, where Shell_GetSideOfPad looks them up.
// Shell_DropDisconnectedPads therefore has to run before Shell_AssignPadsToSides for a lost pad to
// show there. The matchup operations draw from a shared generator, so the number and order of
// their draws affect later draws.
enum class FieldKind : u8 { U8, U16, I32, F32 };

// One field of the record with its default and its attract-demo default.
struct FieldDefault {
  u16 offset;
  FieldKind kind;
  // Held as a float whatever the kind; PutField converts it, and the small integers used here are
  // exact in an f32.
  f32 value;
  f32 attract;
};

// The shared part of the record (bytes 0-147 and 316-499); bytes not
// listed are 0 in both records, and bytes 84-91 are set at start-up.
constexpr FieldDefault kRecordDefaults[] = {
    // offset                         kind            default attract
    {PREGAME_OFFSET_GAME_MODE,        FieldKind::U8,  2.0f,   9.0f},
    {PREGAME_OFFSET_AWAY_TEAM,        FieldKind::I32, 12.0f,  12.0f},
    {PREGAME_OFFSET_HOME_TEAM,        FieldKind::I32, 27.0f,  27.0f},
    {PREGAME_OFFSET_AWAY_UNIFORM,     FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_BALLPARK,         FieldKind::I32, 27.0f,  27.0f},
    {PREGAME_OFFSET_HOME_BALLPARK,    FieldKind::I32, 27.0f,  27.0f},
    {PREGAME_OFFSET_WIND,             FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_MONTH,            FieldKind::I32, 3.0f,   3.0f},
    {PREGAME_OFFSET_INNINGS,          FieldKind::I32, 9.0f,   9.0f},
    {PREGAME_OFFSET_SWING_FEEDBACK,   FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_ACTIVE_BULLPEN,   FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_EJECTIONS,        FieldKind::I32, 1.0f,   0.0f},
    {PREGAME_OFFSET_WORD_72,          FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_AWAY_CONTROLLER,  FieldKind::I32, 4.0f,   4.0f},
    {PREGAME_OFFSET_HOME_CONTROLLER,  FieldKind::I32, 5.0f,   5.0f},
    {PREGAME_OFFSET_INJURIES,         FieldKind::I32, 1.0f,   0.0f},
    {PREGAME_OFFSET_WORD_132,         FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_CONFIDENCE,       FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_SYSTEM_OPTION_1,  FieldKind::U8,  1.0f,   1.0f},
    {PREGAME_OFFSET_MUSIC,            FieldKind::I32, 1.0f,   1.0f},
    {PREGAME_OFFSET_LEVELS + 0,       FieldKind::F32, 0.7f,   0.7f},  // PA announcer
    {PREGAME_OFFSET_LEVELS + 4,       FieldKind::F32, 0.8f,   0.8f},  // announcer
    {PREGAME_OFFSET_LEVELS + 8,       FieldKind::F32, 0.8f,   0.8f},  // music
    {PREGAME_OFFSET_LEVELS + 12,      FieldKind::F32, 0.8f,   0.8f},  // crowd
    {PREGAME_OFFSET_LEVELS + 16,      FieldKind::F32, 0.7f,   0.7f},  // umpire
    {PREGAME_OFFSET_LEVELS + 20,      FieldKind::F32, 1.0f,   1.0f},  // game effects
    {PREGAME_OFFSET_SCREEN_BYTE,      FieldKind::U8,  1.0f,   1.0f},
    {PREGAME_OFFSET_TICKER,           FieldKind::I32, 1.0f,   0.0f},
    {PREGAME_OFFSET_TUNING_BOUNDS + 0,  FieldKind::I32, 45.0f,  45.0f},   // yaw lower
    {PREGAME_OFFSET_TUNING_BOUNDS + 4,  FieldKind::I32, 45.0f,  45.0f},   // yaw upper
    {PREGAME_OFFSET_TUNING_BOUNDS + 8,  FieldKind::I32, 90.0f,  90.0f},   // pitch lower
    {PREGAME_OFFSET_TUNING_BOUNDS + 12, FieldKind::I32, 90.0f,  90.0f},   // pitch upper
    {PREGAME_OFFSET_TUNING_BOUNDS + 16, FieldKind::I32, 120.0f, 120.0f},  // speed lower
    {PREGAME_OFFSET_TUNING_BOUNDS + 20, FieldKind::I32, 120.0f, 120.0f},  // speed upper
    {PREGAME_OFFSET_SPEED_BOOSTS,     FieldKind::I32, 1.0f,   1.0f},
};

// A field of a TeamControl half: defaults of the away and the home half,
// and the attract default of both.
struct ControlDefault {
  // Relative to the half, not to the record: offset 24 of the home half is record byte 148 + 84 +
  // 24 = 256.
  u8 offset;
  FieldKind kind;
  f32 away;
  f32 home;
  // The negative marker leaves 0 usable as a real attract value, as offset 56 needs, but an
  // attract default that is itself negative cannot be expressed.
  f32 attract;  // negative: as the default of the half
};
constexpr ControlDefault kControlDefaults[] = {
    // offset                          kind            away  home  attract
    {TEAMCONTROL_CONTROL,              FieldKind::U8,  0.0f, 1.0f, -1.0f},
    {TEAMCONTROL_CONTROLLER,           FieldKind::I32, 0.0f, 1.0f, -1.0f},
    {TEAMCONTROL_DIFFICULTY,           FieldKind::I32, 1.0f, 1.0f, -1.0f},
    {TEAMCONTROL_PITCH_SPEED,          FieldKind::U8,  3.0f, 3.0f, 2.0f},
    {TEAMCONTROL_CURSOR_SIZE,          FieldKind::U8,  4.0f, 4.0f, -1.0f},
    {TEAMCONTROL_PITCH_CURSOR,         FieldKind::I32, 0.0f, 0.0f, 1.0f},
    {24,                               FieldKind::I32, 1.0f, 1.0f, -1.0f},
    {TEAMCONTROL_STRIKE_ZONE,          FieldKind::I32, 1.0f, 1.0f, -1.0f},
    {TEAMCONTROL_ERROR_LEVEL,          FieldKind::I32, 2.0f, 2.0f, -1.0f},
    {TEAMCONTROL_FATIGUE,              FieldKind::I32, 1.0f, 1.0f, -1.0f},
    {TEAMCONTROL_POWER_PITCHING,       FieldKind::U8,  1.0f, 1.0f, -1.0f},
    {TEAMCONTROL_POP_FLY_LOCK,         FieldKind::I32, 1.0f, 1.0f, -1.0f},
    {TEAMCONTROL_VIBRATION,            FieldKind::I32, 1.0f, 1.0f, -1.0f},
    {56,                               FieldKind::I32, 1.0f, 1.0f, 0.0f},
    {TEAMCONTROL_AUTO_RESELECT,        FieldKind::I32, 1.0f, 1.0f, -1.0f},
    {TEAMCONTROL_AUTO_ROUND,           FieldKind::I32, 1.0f, 1.0f, -1.0f},
};
constexpr u16 kDefaultSlider = 50;

// Converts a table value to the field's width and byte order. The destination need not be aligned
// for the field, and fractions are cut off for the integer kinds.
void PutField(u8* at, FieldKind kind, f32 value) {
  switch (kind) {
    case FieldKind::U8: *at = static_cast<u8>(value); break;
    case FieldKind::U16: WriteLE16(at, static_cast<u16>(value)); break;
    // Goes through i32 because converting a negative float straight to an unsigned type is
    // undefined, while i32 to u32 wraps to the expected bit pattern.
    case FieldKind::I32: WriteLE32(at, static_cast<u32>(static_cast<i32>(value))); break;
    case FieldKind::F32: WriteLEF32(at, value); break;
  }
}

// Clears the record first, so a field missing from the tables is 0 in both images; a new field
// needs a table row only when one of its defaults is not 0.
void BuildDefaults(u8* record, bool attract) {
  std::memset(record, 0, PREGAME_SIZE);
  for (const FieldDefault& f : kRecordDefaults) PutField(record + f.offset, f.kind, attract ? f.attract : f.value);
  for (i32 half = 0; half < 2; ++half) {
    u8* control = record + PREGAME_OFFSET_OPTIONS + static_cast<u32>(half) * PREGAME_TEAMCONTROL_SIZE;
    for (const ControlDefault& f : kControlDefaults) {
      // An attract value of 0 or more applies to both halves, otherwise each half keeps its own
      // default. Pitch speed is 3 normally and 2 in the attract image, while the control byte
      // stays 0 for away and 1 for home in both.
      const f32 value = attract && f.attract >= 0.0f ? f.attract : half == 0 ? f.away : f.home;
      PutField(control + f.offset, f.kind, value);
    }
  }
  // The sliders have no table rows. This fills 40 two-byte values, bytes 358 to 437, with 50 in
  // both images.
  for (u32 k = 0; k < PREGAME_SLIDER_COUNT; ++k) WriteLE16(record + PREGAME_OFFSET_SLIDERS + 2 * k, kDefaultSlider);
}

// The static default records, the in-memory backup and the working record
// used until the title carves the live one. Built at program start; the
// backup and the working record are never saved.
u8 sDefault[PREGAME_SIZE];
u8 sAttract[PREGAME_SIZE];
u8 sBackup[PREGAME_SIZE];
u8 sWorking[PREGAME_SIZE];
// Null selects sWorking. Otherwise it points at memory the caller owns, which must stay valid
// until the pointer is replaced.
u8* sRecord = nullptr;
bool sBuilt = false;

// Builds on first use, so an accessor called before the registered start-up routine still finds
// filled records. The flag matters after that: a second build would discard the backup and the
// working record's changes.
void EnsureBuilt() {
  if (sBuilt) return;
  BuildDefaults(sDefault, false);
  BuildDefaults(sAttract, true);
  std::memcpy(sBackup, sDefault, PREGAME_SIZE);
  std::memcpy(sWorking, sDefault, PREGAME_SIZE);
  sBuilt = true;
}

// Clears the flag so that the build really runs again even if an accessor has already triggered
// it. Anything stored in the backup or the working record before this point is replaced by the
// defaults.
void Pregame_StaticInit() {
  sBuilt = false;
  sRecord = nullptr;
  EnsureBuilt();
}
StaticInitRegistrar sPregameInit(0, "pregame record", Pregame_StaticInit);

u8* Record() { return Pregame_GetSettings(); }

// Copies a whole record over the live one, leaving the game-mode block
// words (84-91) and, when asked, the audio block (316-351) as they were.
void CopyKeeping(const u8* source, bool keepAudio) {
  u8* record = Record();
  // With the same memory on both sides there is nothing to copy, and the blocks kept below already
  // hold their values.
  if (source == record) return;
  u8 modeBlock[8];
  u8 audio[PREGAME_AUDIO_BLOCK_END - PREGAME_AUDIO_BLOCK];
  std::memcpy(modeBlock, record + PREGAME_OFFSET_MODE_BLOCK, sizeof modeBlock);
  std::memcpy(audio, record + PREGAME_AUDIO_BLOCK, sizeof audio);
  // The kept blocks must be saved before this copy and written back after it, since it overwrites
  // all 500 bytes. memmove stays defined if a record set through Pregame_SetRecord overlaps the
  // source.
  std::memmove(record, source, PREGAME_SIZE);
  std::memcpy(record + PREGAME_OFFSET_MODE_BLOCK, modeBlock, sizeof modeBlock);
  if (keepAudio) std::memcpy(record + PREGAME_AUDIO_BLOCK, audio, sizeof audio);
}

void ResetKeepingMode(bool keepAudio) {
  EnsureBuilt();
  // Read before the copy, which replaces the byte with the default mode 2. A record in mode 4
  // stays in mode 4, but one in mode 0 comes out as mode 2.
  const u8 mode = Record()[PREGAME_OFFSET_GAME_MODE];
  CopyKeeping(sDefault, keepAudio);
  if (mode != PREGAME_GAME_MODE_NONE) Record()[PREGAME_OFFSET_GAME_MODE] = mode;
}

// Draws of the franchise generator for the matchups.
i32 Draw() { return Rand_Int(&gRandSecond); }

// A team's home ballpark row (0 for a team without a record).
i32 TeamBallpark(i32 team) { return Stadium_GetTeamStadiumIndex(team); }

// 1 when the team has a uniform variant 3 (a name at record byte 231).
constexpr u32 TR_UNIFORM_3_NAME = 231;
// A team without a record counts as having no third uniform, so callers can pass any drawn team
// number.
bool HasThirdUniform(i32 team) {
  const u8* record = TeamDB_GetTeam(team);
  return record && record[TR_UNIFORM_3_NAME] != 0;
}

// Stores the teams and the day or night flag, and sets both the ballpark played in and the home
// ballpark to the home team's park, so the two agree after each new matchup.
void SetMatchup(i32 away, i32 home, i32 night) {
  u8* record = Record();
  WriteLE32(record + PREGAME_OFFSET_AWAY_TEAM, static_cast<u32>(away));
  WriteLE32(record + PREGAME_OFFSET_HOME_TEAM, static_cast<u32>(home));
  WriteLE32(record + PREGAME_OFFSET_CONDITIONS, static_cast<u32>(night));
  const i32 ballpark = TeamBallpark(home);
  WriteLE32(record + PREGAME_OFFSET_BALLPARK, static_cast<u32>(ballpark));
  WriteLE32(record + PREGAME_OFFSET_HOME_BALLPARK, static_cast<u32>(ballpark));
}

void SetUniforms(i32 away, i32 home) {
  WriteLE32(Record() + PREGAME_OFFSET_AWAY_UNIFORM, static_cast<u32>(away));
  WriteLE32(Record() + PREGAME_OFFSET_HOME_UNIFORM, static_cast<u32>(home));
}

// Controllers 4 and above leave a side to the computer.
constexpr i32 FIRST_NO_CONTROLLER = 4;
// Taken as a modulus, it gives teams 0 to 32, so the special teams from 33 on do not appear in the
// demo; Shell_RandomMatchup uses all 43.
constexpr i32 DEMO_TEAM_RANGE = 33;  // the demo picks from the clubs, the assembled teams and the legends
constexpr i32 DEMO_UNIFORM = 3;

}  // namespace

u8* Pregame_GetSettings() {
  EnsureBuilt();
  return sRecord ? sRecord : sWorking;
}

// Only switches the pointer: nothing is copied or filled in, so the new memory must already hold a
// complete 500-byte record. Null brings the working record back with its contents as they were
// left.
void Pregame_SetRecord(u8* record) {
  EnsureBuilt();
  sRecord = record;
}

// ---- Resets and copies ----

void Shell_ResetGameSettings() { ResetKeepingMode(false); }
void Shell_ResetKeepAudio() { ResetKeepingMode(true); }

void Shell_ResetToAttractDefaults() {
  EnsureBuilt();
  CopyKeeping(sAttract, false);
}

void Shell_RestoreGameSettings() {
  EnsureBuilt();
  CopyKeeping(sBackup, false);
}
void Shell_RestoreKeepAudio() {
  EnsureBuilt();
  CopyKeeping(sBackup, true);
}

// Copies bytes 0 to 357 and 438 to 499, around the slider block. A later restore therefore brings
// back the backup's own sliders, which start at 50, and not those of the live record at backup
// time. The mode block is copied too, but a restore does not carry it back.
void Shell_BackupGameSettings() {
  EnsureBuilt();
  const u8* record = Record();
  std::memcpy(sBackup, record, PREGAME_OFFSET_SLIDERS);
  const u32 after = PREGAME_OFFSET_SLIDERS + PREGAME_SLIDER_BLOCK_SIZE;
  std::memcpy(sBackup + after, record + after, PREGAME_SIZE - after);
}

u8* Shell_GetBackupSettings() {
  EnsureBuilt();
  return sBackup;
}
const u8* Shell_GetDefaultSettings() {
  EnsureBuilt();
  return sDefault;
}
const u8* Shell_GetAttractDefaultSettings() {
  EnsureBuilt();
  return sAttract;
}

// Returns 0 whether or not it acts; other events and choices leave the record and the music alone.
int Shell_ResetDefaultsAnswer(int event, int value, char*) {
  constexpr int DIALOG_EVENT_ANSWER = 3;
  constexpr int CHOICE_RESET = 1;
  constexpr i32 MUSIC_SET_BASE = 2;
  if (event != DIALOG_EVENT_ANSWER || value != CHOICE_RESET) return 0;
  Shell_ResetGameSettings();
  // Read after the reset, so this is the default music and not the earlier choice: music 1 starts
  // track set 1 + 2 = 3.
  Music_StartTrackSet(static_cast<i32>(ReadLE32(Record() + PREGAME_OFFSET_MUSIC)) + MUSIC_SET_BASE, 0);
  return 0;
}

// ---- Controllers and sides ----

void Shell_DropDisconnectedPads() {
  u8* record = Record();
  struct Side {
    u32 controller, user;
    i32 none;
  };
  constexpr Side kSides[2] = {{PREGAME_OFFSET_AWAY_CONTROLLER, PREGAME_OFFSET_AWAY_USER, PREGAME_NO_AWAY_CONTROLLER},
                              {PREGAME_OFFSET_HOME_CONTROLLER, PREGAME_OFFSET_HOME_USER, PREGAME_NO_HOME_CONTROLLER}};
  for (const Side& side : kSides) {
    const i32 controller = static_cast<i32>(ReadLE32(record + side.controller));
    // Skips values outside 0 to 3, which covers sides already marked 4 or 5 and keeps the pad
    // query to real pad numbers.
    if (controller < 0 || controller > 3 || Pad_IsConnected(controller)) continue;
    WriteLE32(record + side.controller, static_cast<u32>(side.none));
    WriteLE32(record + side.user, static_cast<u32>(-1));
  }
}

// Adjusts the controllers only for a resumed save, but runs the mirroring below in both cases.
void Shell_AssignPadsToSides() {
  u8* record = Record();
  i32 away = static_cast<i32>(ReadLE32(record + PREGAME_OFFSET_AWAY_CONTROLLER));
  i32 home = static_cast<i32>(ReadLE32(record + PREGAME_OFFSET_HOME_CONTROLLER));
  if (HUD_IsResumedFromSave()) {
    const i32 pad = Screen_GetActivePadIndex(nullptr);
    const bool awayHuman = away < FIRST_NO_CONTROLLER;
    const bool homeHuman = home < FIRST_NO_CONTROLLER;
    // Without a valid active pad, the controllers in the record stand as they were saved.
    if (pad >= 0 && pad <= 3) {
      if (awayHuman && homeHuman) {
        // One pad cannot stand for two different controllers, so both sides are released and a
        // pending page resume is flagged. With away 0, home 1 and pad 0, the result is away 4 and
        // home 5.
        if (away != pad || home != pad) {
          away = PREGAME_NO_AWAY_CONTROLLER;
          home = PREGAME_NO_HOME_CONTROLLER;
          HUD_SetPageResumePending(1);
        }
      } else if (awayHuman) {
        // The only human side moves to the active pad: away 0, home 5 and pad 2 become away 2 and
        // home 5.
        away = pad;
      } else if (homeHuman) {
        home = pad;
      }
      WriteLE32(record + PREGAME_OFFSET_AWAY_CONTROLLER, static_cast<u32>(away));
      WriteLE32(record + PREGAME_OFFSET_HOME_CONTROLLER, static_cast<u32>(home));
    }
  }
  GameSettings* settings = Shell_GetGameSettings();
  // Entry 0 is the away team and entry 1 the home team in the loop below; Shell_GetSideOfPad
  // relies on this word to turn an entry back into a side.
  settings->word[GAMESETTINGS_WORD_HOME_INDEX] = 1;
  const i32 controllers[2] = {away, home};
  for (i32 side = 0; side < 2; ++side) {
    // Both "none" values, 4 and 5, give 1 here, so the side is marked as computer-controlled while
    // its controller value is still stored unchanged.
    const i32 computer = controllers[side] >= FIRST_NO_CONTROLLER ? 1 : 0;
    u8* control = record + PREGAME_OFFSET_OPTIONS + static_cast<u32>(side) * PREGAME_TEAMCONTROL_SIZE;
    control[TEAMCONTROL_CONTROL] = static_cast<u8>(computer);
    WriteLE32(control + TEAMCONTROL_CONTROLLER, static_cast<u32>(controllers[side]));
    settings->word[side == 0 ? GAMESETTINGS_WORD_TEAM0_CONTROL : GAMESETTINGS_WORD_TEAM1_CONTROL] = computer;
    settings->word[side == 0 ? GAMESETTINGS_WORD_TEAM0_PAD : GAMESETTINGS_WORD_TEAM1_PAD] = controllers[side];
  }
}

// Compares the pad with entry 0 first, then entry 1, and translates the match through the home
// index. With home index 1, a pad in entry 1 gives 1 and a pad in entry 0 gives 0. A result of 0
// does not prove that the pad plays for the visitors, since an unmatched pad gives it too.
i32 Shell_GetSideOfPad(i32 controller) {
  const GameSettings* settings = Shell_GetGameSettings();
  const i32 homeEntry = settings->word[GAMESETTINGS_WORD_HOME_INDEX] != 0 ? 1 : 0;
  if (settings->word[GAMESETTINGS_WORD_TEAM0_PAD] == controller) return homeEntry == 0 ? 1 : 0;
  if (settings->word[GAMESETTINGS_WORD_TEAM1_PAD] == controller) return homeEntry == 1 ? 1 : 0;
  return 0;
}

// ---- Game-mode preparation ----

void Shell_PrepareGameMode(i32 mode) {
  if (mode == PREGAME_GAME_MODE_ATTRACT) {
    // Has to come before the matchup, because the copy would overwrite the teams, ballparks and
    // uniforms; it also sets the mode byte to 9.
    Shell_ResetToAttractDefaults();
    // Separate statements fix the order of the draws, which C++ would leave open between the
    // arguments of one call. The attract path takes four draws: away, home, night and the uniform
    // choice.
    const i32 away = Draw() % DEMO_TEAM_RANGE;
    const i32 home = Draw() % DEMO_TEAM_RANGE;
    SetMatchup(away, home, Draw() & 1);
    if (Draw() & 1)
      SetUniforms(HasThirdUniform(away) ? DEMO_UNIFORM : 1, HasThirdUniform(home) ? DEMO_UNIFORM : 0);
    else
      SetUniforms(1, 0);
  } else if (mode == PREGAME_GAME_MODE_NONE) {
    Shell_RandomMatchup();
  }
}

// Takes three draws in a fixed order. The teams are drawn independently, so both can be the same
// number. The game mode byte is left as it is.
void Shell_RandomMatchup() {
  const i32 away = Draw() % PREGAME_TEAM_COUNT;
  const i32 home = Draw() % PREGAME_TEAM_COUNT;
  SetMatchup(away, home, Draw() & 1);
  SetUniforms(1, 0);
}

i32 Shell_GetStartTimeEST() {
  constexpr i32 DAY_GAME = 1305, NIGHT_GAME = 1905;
  const u8* record = Record();
  i32 time = ReadLE32(record + PREGAME_OFFSET_CONDITIONS) != 0 ? NIGHT_GAME : DAY_GAME;
  const i32 home = static_cast<i32>(ReadLE32(record + PREGAME_OFFSET_HOME_TEAM));
  // Teams from 30 up are not league clubs, so they get the base time without a time zone lookup.
  if (home >= PREGAME_FIRST_ASSEMBLED_TEAM) return time;
  const u8* team = TeamDB_GetTeam(home);
  if (!team) return time;
  // Each step of 100 adds one hour in hhmm form: a day game at a 'P' club gives 1305 + 300 = 1605,
  // and a night game at a 'C' club gives 2005. The latest result is 2205, so no carry past
  // midnight is needed. Other zone letters keep the base time.
  switch (team[TR_TIME_ZONE]) {
    case 'P': time += 300; break;
    case 'M': time += 200; break;
    case 'C': time += 100; break;
    default: break;
  }
  return time;
}
