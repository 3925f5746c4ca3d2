// The team select (TeamSelect1_Menu) and the choose-side pages of a
// running game (ChooseSide_Menu in the pause, Loading_ChooseSide_Menu on
// the loading screen). Controllers move between three columns: the away
// side, the centre (neither side) and the home side; a side is held by one
// controller at most. The team select also steps each side's team, uniform
// and the ballpark, shows the teams' meters and pictures, and its advance
// commits the game set-up.
#include "screens/teamselect.h"

#include <cstdio>
#include <cstring>

#include "anim/look.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/screen_pads.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_pictures.h"
#include "frontend/shell_start.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "game/team_setup.h"
#include "hud/hud.h"
#include "hud/hud_pause.h"
#include "input/pad.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "league/specialteams.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "screens/listview.h"
#include "screens/setup.h"
#include "screens/situation.h"
#include "screens/profile.h"
#include "screens/screen_handlers.h"
#include "base/event.h"
#include "hud/hud_sportsmanship.h"
#include "online/online.h"
#include "online/online_pause.h"
#include "online/online_teamselect.h"
#include "platform/testhooks.h"
#include "season/day_state.h"
#include "season/season_select.h"
#include "season/season_users.h"

namespace {

// Clubs 0 to 29 are rated from their team records. MeterTarget gives a number above 29 a fixed
// 100, and such a number can be picked only after TeamSelect_Begin was called with extended set.
constexpr i32 kLastLeagueTeam = 29;
constexpr i32 kLastSpecialTeam = 42;
constexpr i32 kFirstAllStarTeam = 30;
constexpr i32 kSecondAllStarTeam = 31;
constexpr i32 kLegendsTeam = 32;
// Variants run from 0 to 6: the first three use the fixed names in kUniformNames, and 3 to 6 take
// theirs from the team record.
constexpr i32 kUniformVariants = 7;
constexpr i32 kIconTargetX = 60;
constexpr i32 kIconStepY = 6;
constexpr i32 kMeterSnap = 2;
constexpr i32 kSpecialRating = 100;
constexpr i32 kHittingRatingField = 20;
constexpr i32 kPitchingRatingField = 21;
constexpr StatField kSortField = static_cast<StatField>(196);
constexpr u32 kMenuSoundMask = 50;
// Caps the profiles StepProfile tries, so its loop ends whatever Profile_StepUser returns.
constexpr i32 kProfileTries = 12;
constexpr i32 kNameWidth = 100;
constexpr i32 kModeExhibition = 2;
constexpr i32 kModePlayoffs = 3;
constexpr i32 kModeSeason = 4;
constexpr i32 kModeFranchise = 5;
constexpr i32 kModeOnline = 6;
constexpr i32 kModeCareer = 7;
constexpr u16 kQueryTeam = StatField_Id(StatField::TEAM);
constexpr u16 kQueryRoster = StatField_Id(StatField::ROSTER_STATUS);
constexpr u8 kHudBannerMode = 9;
// Play states that set the HUD's loops 7 and 18 for a person fielding.
constexpr u8 kStatePitch = 10;
constexpr u8 kStateBallInPlay = 11;
constexpr u8 kStateThrow = 13;

constexpr const char* kUniformNames[3] = {"Home Uniform", "Away Uniform", "Alternate Uniform"};
// The team record's names of its extra uniforms 3-6.
constexpr u32 kUniformNameOffsets[4] = {231, 243, 259, 277};
// Field widths that match the offsets above: 231 + 12 = 243, 243 + 16 = 259, 259 + 18 = 277. The
// longest, 18 bytes, still leaves room for the terminator in UniformName's 20-byte buffer.
constexpr u32 kUniformNameBytes[4] = {12, 16, 18, 16};

// Shared by the team select and the choose-side pages. Columns, profiles and icon offsets are
// indexed by controller 0-3; ready flags, edit rows, meters, fade marks and picture flags by side
// 0-1. Mixing the two indexes up compiles without complaint.
TeamSelectState sState;
// The button ApplySides last accepted. The choose-side page's endOfScreen reads it to tell an
// advance from a Back, so it is cleared when the page starts.
u16 sLastButton = 0;
int sLeaving = 0;  // an online team select's Back asked to leave the match

// ---- The set-up record ----

u8* Record() { return Pregame_GetSettings(); }
// Offsets are in bytes and the fields are 32-bit little-endian, read bytewise so the record needs
// no alignment or host byte order.
i32 Get(u32 offset) { return static_cast<i32>(ReadLE32(Record() + offset)); }
void Set(u32 offset, i32 value) { WriteLE32(Record() + offset, static_cast<u32>(value)); }
// The mode is a single byte, unlike the fields Get reads.
i32 Mode() { return Record()[PREGAME_OFFSET_GAME_MODE]; }
bool Online() { return Mode() == kModeOnline; }
u32 TeamOffset(i32 side) { return side ? PREGAME_OFFSET_HOME_TEAM : PREGAME_OFFSET_AWAY_TEAM; }
u32 UniformOffset(i32 side) { return side ? PREGAME_OFFSET_HOME_UNIFORM : PREGAME_OFFSET_AWAY_UNIFORM; }
i32 Team(i32 side) { return Get(TeamOffset(side)); }

void* Consume() { return Screen_ReplyInt(-1); }

// ---- Controllers and columns ----

i32 ColumnOfSide(i32 side) { return side ? TEAMSELECT_COLUMN_HOME : TEAMSELECT_COLUMN_AWAY; }
// The side (0 away, 1 home) of a column; -1 for the centre.
i32 SideOfColumn(i32 column) {
  if (column == TEAMSELECT_COLUMN_AWAY) return 0;
  if (column == TEAMSELECT_COLUMN_HOME) return 1;
  return -1;
}
bool ValidController(i32 c) { return c >= 0 && c < TEAMSELECT_CONTROLLERS; }
// Gives -1 for the centre and also for a controller number out of range, so button handlers can
// pass the message's number here unchecked.
i32 SideOf(i32 c) { return ValidController(c) ? SideOfColumn(sState.column[c]) : -1; }
// The controller holding the side, -1 when none does.
i32 HolderOf(i32 side) {
  // The first match is enough, because MoveColumn refuses a side that already has a holder.
  for (i32 c = 0; c < TEAMSELECT_CONTROLLERS; ++c)
    if (SideOf(c) == side) return c;
  return -1;
}
// Zeroes the icon offsets too, so the icons start in the middle and glide out from there. Profiles
// and sideClaimed are left as they are; a caller that needs them reset does so itself.
void CentreAll() {
  for (i32 c = 0; c < TEAMSELECT_CONTROLLERS; ++c) {
    sState.column[c] = TEAMSELECT_COLUMN_CENTRE;
    sState.iconX[c] = 0;
    sState.iconY[c] = 0;
  }
}

// A profile below 1 means none, so the first user found by stepping is taken; a profile already
// set is kept.
i32 NextProfile(i32 profile) { return profile < 1 ? Profile_StepUser(profile, 1, 0) : profile; }

// One step of a controller towards away (-1) or home (+1), never onto a side
// another controller holds. -> 1 when the column changed.
int MoveColumn(i32 c, i32 delta, bool profiles) {
  // Indexes the column without a range check, so the caller must have validated c, as LeftRight
  // does.
  const i32 from = sState.column[c];
  const i32 to = from + delta;
  if (to < TEAMSELECT_COLUMN_AWAY || to > TEAMSELECT_COLUMN_HOME) return 0;
  const i32 side = SideOfColumn(to);
  // The controller itself cannot be the holder found here, since it is standing one column away
  // from the side.
  if (side >= 0 && HolderOf(side) >= 0) return 0;
  sState.column[c] = to;
  if (side >= 0) {
    sState.sideClaimed = 1;
    // In the season, franchise and tournament modes the team's own user replaces the controller's
    // profile. Where the team has none, the lookup gives 0 and NextProfile moves on to a user.
    if (profiles) sState.profile[c] = NextProfile(TeamSelect_GetTeamOwnerUser(side, sState.profile[c]));
  } else if (const i32 left = SideOfColumn(from); left >= 0) {
    sState.sideClaimed = 0;
    // The next controller to take this side must start unready and on the team row, not inherit
    // what the last one left.
    sState.ready[left] = 0;
    sState.editRow[left] = TEAMSELECT_ROW_TEAM;
  }
  return 1;
}

// Away controller := 4, home := 5, profiles := -1; then the controllers on
// the sides in order 0-3.
void RecordAssignment() {
  // Both sides are first written as unheld, so a controller that has since left its side does not
  // stay recorded there.
  Set(PREGAME_OFFSET_AWAY_CONTROLLER, PREGAME_NO_AWAY_CONTROLLER);
  Set(PREGAME_OFFSET_HOME_CONTROLLER, PREGAME_NO_HOME_CONTROLLER);
  Set(PREGAME_OFFSET_AWAY_USER, -1);
  Set(PREGAME_OFFSET_HOME_USER, -1);
  for (i32 c = 0; c < TEAMSELECT_CONTROLLERS; ++c) {
    const i32 side = SideOf(c);
    if (side < 0) continue;
    Set(side ? PREGAME_OFFSET_HOME_CONTROLLER : PREGAME_OFFSET_AWAY_CONTROLLER, c);
    Set(side ? PREGAME_OFFSET_HOME_USER : PREGAME_OFFSET_AWAY_USER, sState.profile[c]);
  }
}

// A recorded controller of a side, when it names one of the four.
void PlaceRecorded(i32 side) {
  const i32 c = Get(side ? PREGAME_OFFSET_HOME_CONTROLLER : PREGAME_OFFSET_AWAY_CONTROLLER);
  // The values for an unheld side, 4 and 5, fail this test, so such a side leaves the controllers
  // in the centre.
  if (!ValidController(c)) return;
  sState.column[c] = ColumnOfSide(side);
  sState.profile[c] = Get(side ? PREGAME_OFFSET_HOME_USER : PREGAME_OFFSET_AWAY_USER);
  sState.sideClaimed = 1;
}

bool TriggerHeld(i32 pad) {
  const PadSlot* slot = Pad_GetSlot(pad);
  return slot && (slot->latched.held[PAD_BUTTON_L1] || slot->latched.held[PAD_BUTTON_R1]);
}
// The screen's controlling pad holds a trigger (any pad when any may drive).
bool ControllingTriggerHeld() {
  // Controlling pads are numbered from 1 while pad slots start at 0, hence the subtraction below.
  // A value that is neither 1-4 nor the any-pad value counts as no trigger held.
  const i32 pad = Screen_GetControllingPad(nullptr);
  if (pad >= 1 && pad <= TEAMSELECT_CONTROLLERS) return TriggerHeld(pad - 1);
  if (pad != SCREEN_ANY_PAD) return false;
  for (i32 c = 0; c < TEAMSELECT_CONTROLLERS; ++c)
    if (TriggerHeld(c)) return true;
  return false;
}

// ---- Teams ----

bool HasUniform(i32 team, i32 variant) { return Look_GetUniformVariant(team, variant) != -1; }

// Works out both ratings and keeps them as bytes in the team record, where MeterTarget reads them
// back as signed values. It must therefore run before the meters or the log line ask for a club's
// ratings.
void StoreRatings(i32 team) {
  u8* record = TeamDB_GetTeam(team);
  if (!record) return;
  record[TR_HITTING_RATING] = static_cast<u8>(Rating_GetTeamRating(kHittingRatingField, team, 0));
  record[TR_PITCHING_RATING] = static_cast<u8>(Rating_GetTeamRating(kPitchingRatingField, team, 0));
}

i32 MeterTarget(i32 team, u32 byte);

// The test game log's line for a side's club: the two ratings its meters
// head for.
void LogShownRatings(i32 side) {
  const i32 team = Team(side);
  char line[96];
  std::snprintf(line, sizeof line, "teamselect side %d team %d hitting %d pitching %d", side, team,
                MeterTarget(team, TR_HITTING_RATING), MeterTarget(team, TR_PITCHING_RATING));
  Host_TestGameLogLine(line);
}

// Slot 0 belongs to the away side and slot 1 to the home side. StartOfFrame takes the meters'
// teams from these slots, so a team change has to reach the slot as well as the set-up record.
void SetSlotTeam(i32 slot, i32 team) {
  if (ListSlot* s = ListView_GetSlot(slot)) s->team = static_cast<i8>(team);
}

// An All-Star team at home overrides the ballpark with a picked one; team 30 asks with 1 and team
// 31 with 0. With another home team the ballpark stays as it is.
void SetAllStarBallpark() {
  const i32 home = Team(1);
  if (home == kFirstAllStarTeam) Set(PREGAME_OFFSET_BALLPARK, Season_PickAllStarBallpark(1));
  else if (home == kSecondAllStarTeam) Set(PREGAME_OFFSET_BALLPARK, Season_PickAllStarBallpark(0));
}

// ---- Buttons of the team select ----

void* UpDown(i32 c, bool up) {
  const i32 side = SideOf(c);
  if (side < 0) return nullptr;
  // A reference, so the steps below change the stored row directly; before keeps the old value for
  // undoing a step and for deciding on the sound.
  u8& row = sState.editRow[side];
  const u8 before = row;
  if (up) {
    if (row > TEAMSELECT_ROW_TEAM) --row;
  } else if (row < TEAMSELECT_ROW_BALLPARK) {
    ++row;
    // Both sides share one ballpark, so only one of them may stand on its row. The second is put
    // back where it was and, with the row unchanged, hears no sound. Moving up needs no such test
    // because it cannot land on the last row.
    if (row == TEAMSELECT_ROW_BALLPARK && sState.editRow[1 - side] == TEAMSELECT_ROW_BALLPARK) row = before;
  }
  if (row != before) Shell_PlayMenuEffect(0);
  return nullptr;
}

void* LeftRight(i32 c, bool right, bool profiles) {
  if (!ValidController(c)) return nullptr;
  // With the first-person setting on, one claimed side is the limit: a controller still in the
  // centre cannot take the other. The choose-side pages pass profiles as false and skip this rule.
  if (profiles && Get(PREGAME_OFFSET_FIRST_PERSON) != 0 && sState.sideClaimed &&
      sState.column[c] == TEAMSELECT_COLUMN_CENTRE)
    return nullptr;
  const bool fromCentre = sState.column[c] == TEAMSELECT_COLUMN_CENTRE;
  // Effect 3 marks taking a side and effect 4 returning to the centre; a refused move is silent.
  if (MoveColumn(c, right ? 1 : -1, profiles)) Shell_PlayMenuEffect(fromCentre ? 3 : 4);
  if (!profiles) sState.sideClaimed = SideOf(c) >= 0 ? 1 : 0;  // the choose-side pages' rule
  return nullptr;
}

void StepTeam(i32 side, u16 button) {
  // The reachable range comes from the Begin functions: 0 to 42 for an extended select, 0 to 29
  // online.
  const i32 team = Shell_StepValue(Team(side), button, sState.lowestTeam, sState.highestTeam, 1, nullptr);
  sState.fadeMark[side] = 1;
  Set(TeamOffset(side), team);
  SetSlotTeam(side, team);
  // The order matters: the new team must be in the record and its ratings stored before
  // LogShownRatings, which reads the team from the record and the ratings from the team's bytes.
  StoreRatings(team);
  LogShownRatings(side);
  // The new team may lack the variant the old one wore; it then falls back to variant 1.
  if (!HasUniform(team, Get(UniformOffset(side)))) Set(UniformOffset(side), 1);
  if (side == 1 && sState.ballparkFollowsHome) Set(PREGAME_OFFSET_BALLPARK, Stadium_GetTeamStadiumIndex(team));
  // Runs after the home team's own park was set, so that an All-Star pick replaces it. It also
  // runs when the away side steps, which picks again while an All-Star team is at home.
  SetAllStarBallpark();
}

void* Trigger(i32 c, u16 button) {
  const i32 side = SideOf(c);
  if (side < 0) return nullptr;
  switch (sState.editRow[side]) {
    case TEAMSELECT_ROW_UNIFORM:
      // Both sides' pictures are withdrawn until TeamSelect_CheckUniformPictures finds their
      // textures again, and StartOfFrame does not call that while a controlling trigger is held.
      sState.hatPicture[0] = sState.uniformPicture[0] = sState.hatPicture[1] = sState.uniformPicture[1] = 0;
      sState.fadeMark[side] = 1;
      Set(UniformOffset(side), Shell_StepUniformVariant(Team(side), Get(UniformOffset(side)), button, 0,
                                                        kUniformVariants - 1, 1, nullptr));
      break;
    case TEAMSELECT_ROW_BALLPARK:
      if (!sState.ballparkChange) break;
      Set(PREGAME_OFFSET_BALLPARK,
          Shell_StepValue(Get(PREGAME_OFFSET_BALLPARK), button, 0, Stadium_GetCount() - 1, 1, nullptr));
      // A ballpark stepped by hand stops following the home team, so a later team change leaves it
      // alone until FirstOfScreen turns following back on.
      sState.ballparkFollowsHome = 0;
      break;
    default:
      // FirstOfScreen clears this flag in the season, franchise and tournament modes, where the
      // teams are fixed and the trigger then does nothing on this row.
      if (!sState.teamChange) break;
      StepTeam(side, button);
      break;
  }
  return nullptr;
}

// White (previous) and black (next): a side's controller steps its profile;
// a centre controller showing the same profile loses it, a side one keeps
// it and this controller steps on.
void* StepProfile(i32 c, i32 delta) {
  if (Online()) return Consume();
  // A controller in the centre has no profile to step.
  if (SideOf(c) < 0) return nullptr;
  const i32 before = sState.profile[c];
  i32 profile = Profile_StepUser(before, delta, 0);
  // Say the step offers profile 2 while another controller on a side shows 2: that one is the
  // keeper, so the next profile, say 3, is tried. With no keeper for 3 the loop ends and 3 is
  // stored.
  for (i32 tries = 0; tries < kProfileTries; ++tries) {
    i32 keeper = -1;
    for (i32 o = 0; o < TEAMSELECT_CONTROLLERS; ++o) {
      // Profiles below 1 mean none and never clash, so several controllers may go without one.
      if (o == c || sState.profile[o] != profile || profile < 1) continue;
      if (sState.column[o] == TEAMSELECT_COLUMN_CENTRE) sState.profile[o] = 0;
      else keeper = o;
    }
    if (keeper < 0) break;
    profile = Profile_StepUser(profile, 1, 0);
  }
  sState.profile[c] = profile;
  if (profile != before) Shell_PlayMenuEffect(0);
  return nullptr;
}

void* OpenSettings(i32 c) {
  u16 menu = SYM_Exhibition_Rules_Menu;
  // The franchise test comes before the season record test, so a franchise gets its own options
  // menu even when a season record exists.
  if (Mode() == kModeFranchise) menu = SYM_Franchise_GameOptions_Menu;
  else if (Season_GetRecord()) menu = SYM_Season_GameOptions_Menu;
  else if (Mode() == kModePlayoffs) menu = SYM_Trny_GameOptions_Menu;
  // Online, the controller that opened the settings becomes the pause controller; StartOfScreen
  // gives that back to any controller.
  if (Online() && ValidController(c)) HUD_SetPauseController(c);
  Shell_PlayMenuEffect(6);
  Screen_GotoMenu(nullptr, menu);
  return Consume();
}

void* Back() {
  const i32 claiming = Screen_GetActivePadIndex(nullptr);
  for (i32 side = 1; side >= 0; --side) {
    // The first Back only withdraws the acting controller's ready mark and is consumed, so the
    // screen stays. A controller in the centre has side -1 and matches neither side.
    if (SideOf(claiming) == side && sState.ready[side] == 1) {
      sState.ready[side] = 0;
      return Consume();
    }
  }
  // Offline the message is left unanswered, which leaves going back to the runtime. Online the
  // button is consumed and leaving goes through the dialog's callback.
  if (!Online()) return nullptr;
  DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineDlg_CancelledWait);
  sLeaving = 1;
  return Consume();
}

// Consulted by Advance only when nobody holds a side: a career game, or a scheduled season or
// tournament game, then goes to the simulation menu instead of starting directly.
bool WatchGame() {
  if (Mode() == kModeCareer) return true;
  if (Season_GetRecord() && Season_IsScheduledGameStart()) return true;
  return Mode() == kModePlayoffs && Season_IsScheduledGameStart();
}

void* Advance() {
  // A finished situation cannot be played on, so its dialog replaces the advance before anything
  // is recorded or committed.
  if (Get(PREGAME_OFFSET_SITUATION) != 0 && Situation_IsGameOver()) {
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Situation_GameOverAnswer);
    return Consume();
  }
  const i32 claiming = SideOf(Screen_GetActivePadIndex(nullptr));
  if (claiming >= 0) {
    // The mark is set before the waiting test below, so online the first side to advance is
    // remembered while the other still decides.
    sState.ready[claiming] = 1;
    const i32 last = Screen_GetActivePad() - 1;  // the last acting controller 0-3
    if (ValidController(last) && sState.column[last] == TEAMSELECT_COLUMN_CENTRE) return Consume();
  }
  RecordAssignment();
  // Online the set-up is committed only once both sides are ready. The assignment above is
  // rewritten at every accepted press until then.
  if (Online() && !(sState.ready[0] && sState.ready[1])) return Consume();
  Options_RestoreSavedSliders();
  Shell_CommitGameSetup(0);
  const bool away = HolderOf(0) >= 0, home = HolderOf(1) >= 0;
  // The holders decide the route: both sides held open PreGameSub2, one side held PreGameSub, and
  // none either the simulation menu or the game itself. Online, with fewer than two sides held, no
  // menu is opened here.
  if (!away && !home && WatchGame()) {
    Screen_GotoMenu(nullptr, SYM_Franchise_SlowSim_Menu);
  } else if (away && home) {
    Screen_GotoMenu(nullptr, SYM_PreGameSub2_Menu);
  } else if (away || home) {
    if (!Online()) Screen_GotoMenu(nullptr, SYM_PreGameSub_Menu);
  } else if (!Online()) {
    Shell_RequestGameStart(0);
  }
  return Consume();
}

// ---- Screen events of the team select ----

void FirstOfScreen() {
  Options_SetEditSide(2);
  const i32 mode = Mode();
  // Teams may be changed in exhibition, online and career games but not in the season, franchise
  // or tournament modes; another mode keeps the earlier setting.
  if (mode == kModeExhibition || mode == kModeOnline || mode == kModeCareer) sState.teamChange = 1;
  else if (mode == kModePlayoffs || mode == kModeSeason || mode == kModeFranchise) sState.teamChange = 0;
  // A stored index outside the stadium list is replaced by the home team's own park before
  // anything looks it up.
  const i32 ballpark = Get(PREGAME_OFFSET_BALLPARK);
  if (ballpark < 0 || ballpark >= Stadium_GetCount())
    Set(PREGAME_OFFSET_BALLPARK, Stadium_GetTeamStadiumIndex(Team(1)));
  // The fallbacks differ on purpose of the side: variant 1 is the away uniform and variant 0 the
  // home uniform.
  if (!HasUniform(Team(0), Get(PREGAME_OFFSET_AWAY_UNIFORM))) Set(PREGAME_OFFSET_AWAY_UNIFORM, 1);
  if (!HasUniform(Team(1), Get(PREGAME_OFFSET_HOME_UNIFORM))) Set(PREGAME_OFFSET_HOME_UNIFORM, 0);
  sState.ballparkFollowsHome = 1;
  Shell_DropDisconnectedPads();
  // Starting from 0 makes the meters climb: StepMeters adds one point a frame, so a rating of 80
  // is reached after 80 frames.
  sState.pitchingMeter[0] = sState.pitchingMeter[1] = sState.hittingMeter[0] = sState.hittingMeter[1] = 0;
  CentreAll();
  sState.editRow[0] = sState.editRow[1] = TEAMSELECT_ROW_TEAM;
}

// The link's local and remote numbers serve as controller numbers here, and the challenger plays
// away. For a challenger with local 0 and remote 1, controller 0 goes to the away column and
// controller 1 to the home column. A number outside 0-3 is skipped.
void OnlineColumns() {
  const i32 local = Link_GetLocalSide();
  const i32 remote = Link_GetRemoteSide();
  const bool challenger = Online_IsChallenger() != 0;
  const i32 localSide = challenger ? 0 : 1;
  const i32 pads[2] = {local, remote};
  for (i32 k = 0; k < 2; ++k) {
    const i32 c = pads[k];
    if (!ValidController(c)) continue;
    const i32 side = k == 0 ? localSide : 1 - localSide;
    sState.column[c] = ColumnOfSide(side);
    sState.profile[c] = NextProfile(TeamSelect_GetTeamOwnerUser(side, sState.profile[c]));
  }
}

void StartOfScreen() {
  if (Online()) {
    HUD_SetPauseController(PAUSE_ANY_CONTROLLER);
    HUD_ResetForfeitCounters();
  }
  sState.ready[0] = sState.ready[1] = 0;
  sLeaving = 0;
  sState.ballparkChange = 1;
  sState.sideClaimed = 0;
  sState.fadeMark[0] = sState.fadeMark[1] = 0;
  HUD_SetPauseController(PAUSE_ANY_CONTROLLER);
  Screen_SetControllingPad(nullptr, SCREEN_ANY_PAD);
  // Opens the full range up to team 42. The online branch below narrows it to the league clubs, so
  // it has to come after this call.
  TeamSelect_Begin(Record() + PREGAME_OFFSET_AWAY_TEAM, 1);
  StatsDB_SortByField(kSortField);
  ListView_Open(0, SYM_TeamSelect1_Menu, 0);
  SetSlotTeam(0, Team(0));
  ListView_Open(1, SYM_TeamSelect1_Menu, 0);
  SetSlotTeam(1, Team(1));
  StatsDB_EndGTDB(0);
  Event_Init();
  // The clubs' ratings are refreshed first because the log lines that follow read the stored
  // bytes.
  for (i32 team = 0; team <= kLastLeagueTeam; ++team) StoreRatings(team);
  for (i32 side = 0; side < 2; ++side) LogShownRatings(side);
  if (Online()) {
    Screen_SetControllingPad(nullptr, 0);
    Screen_SetControllingPad(nullptr, SCREEN_ANY_PAD);
    sState.lowestTeam = 0;
    sState.highestTeam = kLastLeagueTeam;
    // Columns are assigned by the link here rather than by moving the controllers.
    OnlineColumns();
  }
  Shell_SetMenuSoundMask(kMenuSoundMask);
}

i32 MeterTarget(i32 team, u32 byte) {
  // Special teams do not use the rating bytes: their meters head for 100. A club without a record
  // heads for 0.
  if (team > kLastLeagueTeam) return kSpecialRating;
  const u8* record = TeamDB_GetTeam(team);
  return record ? static_cast<i8>(record[byte]) : 0;
}

void StepMeter(i32& meter, i32 target) {
  const i32 d = target - meter;
  // A difference of -1, 0 or 1 lands on the target. Without this test a meter already there would
  // take the -1 branch below and flicker between two values.
  if (d > -kMeterSnap && d < kMeterSnap) meter = target;
  else meter += d > 0 ? 1 : -1;
}

// Each side's meters one step towards its team's ratings.
void StepMeters(const i32 teams[2]) {
  for (i32 side = 0; side < 2; ++side) {
    StepMeter(sState.hittingMeter[side], MeterTarget(teams[side], TR_HITTING_RATING));
    StepMeter(sState.pitchingMeter[side], MeterTarget(teams[side], TR_PITCHING_RATING));
  }
}

void StartOfFrame(const ScreenMessage& m) {
  // Once Back has asked to leave, the match dialogs are no longer stepped over the cancelling
  // dialog.
  if (Online() && !sLeaving) {
    OnlineMatchDialogs();
    Sportsmanship_PauseScreenStep(m.frameTime);
  }
  const i32 teams[2] = {ListView_GetTeam(0), ListView_GetTeam(1)};
  StepMeters(teams);
  // The check looks up textures by name for both sides, so it waits until the trigger is released
  // instead of running while values are being stepped.
  if (!ControllingTriggerHeld()) TeamSelect_CheckUniformPictures();
}

// ---- Data requests ----

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void* GotoFrame(const ScreenMessage& m, i32 frame) {
  if (!m.reply) return nullptr;
  Flash_ClipGotoFrame(static_cast<FlashObjectRef*>(m.reply), frame);
  return m.reply;
}

i32 Index(u16 object, u16 first, i32 count) {
  // Relies on the ids of the four controllers' objects being consecutive. The subtraction is done
  // in int, so an id below the first gives a negative number and is refused.
  const i32 i = object - first;
  return i >= 0 && i < count ? i : -1;
}

void* Meter(const ScreenMessage& m) {
  switch (m.object) {
    case SYM_Away_Overall_Meter:
      // The overall meter is the whole-number mean of the two: 71 and 80 show frame 75. The lower
      // clamp puts a meter still at 0 on frame 1.
      return GotoFrame(m, Clamp((sState.hittingMeter[0] + sState.pitchingMeter[0]) / 2, 1, 100));
    case SYM_Home_Overall_Meter:
      return GotoFrame(m, Clamp((sState.hittingMeter[1] + sState.pitchingMeter[1]) / 2, 1, 100));
    case SYM_Away_Hitting_Meter: return GotoFrame(m, Clamp(sState.hittingMeter[0], 1, 100));
    case SYM_Home_Hitting_Meter: return GotoFrame(m, Clamp(sState.hittingMeter[1], 1, 100));
    case SYM_Away_Pitching_Meter: return GotoFrame(m, Clamp(sState.pitchingMeter[0], 1, 100));
    case SYM_Home_Pitching_Meter: return GotoFrame(m, Clamp(sState.pitchingMeter[1], 1, 100));
    default: return nullptr;
  }
}

bool IsMeter(u16 object) {
  // Must name the same objects as the cases in Meter; DataRequest asks here first, so a meter
  // added only there would never be reached.
  return object == SYM_Away_Overall_Meter || object == SYM_Home_Overall_Meter || object == SYM_Away_Hitting_Meter ||
         object == SYM_Home_Hitting_Meter || object == SYM_Away_Pitching_Meter || object == SYM_Home_Pitching_Meter;
}

// The fade clips: a playing one clears its side's mark; a stopped one starts
// when it stands on the other side's frame.
void* Fade(const ScreenMessage& m, i32 side) {
  auto* ref = static_cast<FlashObjectRef*>(m.reply);
  if (!ref) return nullptr;
  if (Flash_IsClipPlaying(ref)) {
    sState.fadeMark[side] = 0;
  } else {
    // If the other side's clip cannot be found, its frame is not read and this clip stays stopped.
    FlashObjectRef other{};
    if (Flash_FindObjectById(&other, side ? SYM_AwayFade_Floop : SYM_HomeFade_Floop) &&
        Flash_GetClipFrame(ref) == Flash_GetClipFrame(&other))
      Flash_SetClipPlaying(ref, 1);
  }
  return m.reply;
}

// The icon glides towards its column's target: x by (d +- 8) / 9, y by d
// within +-6.
void* Icon(const ScreenMessage& m, i32 c) {
  auto* ref = static_cast<FlashObjectRef*>(m.reply);
  // Drawing the icon is also where a lost pad is handled: its controller drops back to the centre
  // without a profile, which frees its side, and the icon is dimmed.
  if (!Pad_IsConnected(c)) {
    sState.column[c] = TEAMSELECT_COLUMN_CENTRE;
    sState.iconX[c] = sState.iconY[c] = 0;
    sState.profile[c] = 0;
    if (ref) Flash_ScaleLoopAlpha(ref, 0.5f);
  } else {
    const i32 target = (sState.column[c] - TEAMSELECT_COLUMN_CENTRE) * kIconTargetX;
    const i32 dx = target - sState.iconX[c];
    // The 8 rounds the step away from zero so the icon cannot stall short of its target. A
    // distance of 60 moves it 68 / 9 = 7, and a distance of 1 still moves it 9 / 9 = 1.
    if (dx > 0) sState.iconX[c] += (dx + 8) / 9;
    else if (dx < 0) sState.iconX[c] += (dx - 8) / 9;
    sState.iconY[c] += Clamp(-sState.iconY[c], -kIconStepY, kIconStepY);
  }
  // The offsets have already moved by now, so the glide goes on even when there is no clip to
  // draw.
  if (!ref) return nullptr;
  Flash_MoveLoopBy(ref, static_cast<f32>(sState.iconX[c]), static_cast<f32>(sState.iconY[c]));
  return m.reply;
}

// A side's controller with its edit row on the uniform row holds a trigger.
bool UniformTriggerHeld(i32 side) {
  const i32 c = HolderOf(side);
  return c >= 0 && sState.editRow[side] == TEAMSELECT_ROW_UNIFORM && TriggerHeld(c);
}

void* Picture(const ScreenMessage& m, i32 side, bool hat) {
  // While the side is still stepping uniforms its picture is held back. The choose-side pages have
  // no uniform row to step, so the test is limited to the team select.
  if (m.menu == SYM_TeamSelect1_Menu && UniformTriggerHeld(side)) return nullptr;
  const i32 flag = hat ? sState.hatPicture[side] : sState.uniformPicture[side];
  if (flag && m.reply)
    Shell_DrawQuadPicture(Team(side), static_cast<FlashRtcObject*>(m.reply), Look_GetDefaultPartSet(),
                          Get(UniformOffset(side)), hat ? 1 : 0);
  return nullptr;
}

const char* UniformName(i32 team, i32 variant) {
  if (variant >= 0 && variant < 3) return kUniformNames[variant];
  // One buffer for all calls: a name from a team record lasts until the next call for a variant
  // outside 0-2. A missing record or a variant out of range gives an empty text.
  static char text[20];
  text[0] = '\0';
  const u8* record = TeamDB_GetTeam(team);
  if (record && variant >= 3 && variant < kUniformVariants) {
    const i32 k = variant - 3;
    // A name may fill its field without a terminator, so the length is capped at the field's width
    // and the terminator is added in the copy.
    const size_t n = strnlen(reinterpret_cast<const char*>(record + kUniformNameOffsets[k]), kUniformNameBytes[k]);
    std::memcpy(text, record + kUniformNameOffsets[k], n);
    text[n] = '\0';
  }
  return text;
}

const char* TeamName(i32 team) {
  // The result shares one buffer, so a second call overwrites the first name. At most 16 bytes are
  // copied, which leaves room for the terminator.
  static char text[20];
  const u8* record = TeamDB_GetTeam(team);
  text[0] = '\0';
  if (record) {
    const size_t n = strnlen(reinterpret_cast<const char*>(record + TR_NAME), 16);
    std::memcpy(text, record + TR_NAME, n);
    text[n] = '\0';
  }
  return text;
}

void* Text(const ScreenMessage& m) {
  static char text[64];
  if (const i32 c = Index(m.object, SYM_UserName1_Field, TEAMSELECT_CONTROLLERS); c >= 0) {
    // Online these fields show the ready state in place of profile names, and only on the team
    // select.
    if (Online()) {
      const i32 side = SideOf(c);
      return Screen_ReplyText(m.menu == SYM_TeamSelect1_Menu && side >= 0 && sState.ready[side] == 1 ? "READY" : "");
    }
    const char* name = UserRec_GetName(Profile_GetUser(sState.profile[c]));
    return Screen_ReplyText(name ? StatTable_FitText(name, kNameWidth) : "");
  }
  switch (m.object) {
    case SYM_TeamAName_Field: return Screen_ReplyText(TeamName(Team(0)));
    case SYM_TeamBName_Field: return Screen_ReplyText(TeamName(Team(1)));
    case SYM_TeamASelected_Field: return Screen_ReplyText(TeamSelect_GetTeamLabel(Team(0)));
    case SYM_TeamBSelected_Field: return Screen_ReplyText(TeamSelect_GetTeamLabel(Team(1)));
    case SYM_StadiumSelected_Field: {
      const StadiumRecord* park = Stadium_GetRecord(Get(PREGAME_OFFSET_BALLPARK));
      std::snprintf(text, sizeof text, "At %s", park ? Stadium_GetName(park) : "");
      return Screen_ReplyText(text);
    }
    case SYM_TeamAUniform_Field: return Screen_ReplyText(UniformName(Team(0), Get(PREGAME_OFFSET_AWAY_UNIFORM)));
    case SYM_TeamBUniform_Field: return Screen_ReplyText(UniformName(Team(1), Get(PREGAME_OFFSET_HOME_UNIFORM)));
    default: return nullptr;
  }
}

// The requests all three menus share (the meters not on the loading page).
void* DataRequest(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_intDataRequest:
      if (m.object == SYM_AwayTeamLogo) return Screen_ReplyInt(Team(0));
      if (m.object == SYM_HomeTeamLogo) return Screen_ReplyInt(Team(1));
      return nullptr;
    case SYM_stringDataRequest: return Text(m);
    case SYM_spriteInfoRequest:
      switch (m.object) {
        case SYM_HomeUni_Floop: return Picture(m, 1, false);
        case SYM_HomeHat_Floop: return Picture(m, 1, true);
        case SYM_AwayUni_Floop: return Picture(m, 0, false);
        case SYM_AwayHat_Floop: return Picture(m, 0, true);
        default: return nullptr;
      }
    case SYM_filmLoopInfoRequest: {
      // The loading page gets no answer for its meters, and its startOfFrame does not step them
      // either.
      if (IsMeter(m.object)) return m.menu == SYM_Loading_ChooseSide_Menu ? nullptr : Meter(m);
      if (m.object == SYM_HomeFade_Floop) return Fade(m, 1);
      if (m.object == SYM_AwayFade_Floop) return Fade(m, 0);
      if (const i32 c = Index(m.object, SYM_Cont1_Arrows, TEAMSELECT_CONTROLLERS); c >= 0) {
        if (!Pad_IsConnected(c)) return nullptr;
        // Frame 1 stands for the centre and frame 2 for either side.
        return GotoFrame(m, sState.column[c] == TEAMSELECT_COLUMN_CENTRE ? 1 : 2);
      }
      if (const i32 c = Index(m.object, SYM_P1Controller_FLoop, TEAMSELECT_CONTROLLERS); c >= 0) return Icon(m, c);
      if (m.object == SYM_StatLineBackrnd_Pix || m.object == SYM_StatLineBackrnd2_Pix) {
        const i32 side = m.object == SYM_StatLineBackrnd_Pix ? 0 : 1;
        // The backing's frame number is the edit row itself, so the row constants and the clip's
        // frames must stay in step.
        return HolderOf(side) >= 0 ? GotoFrame(m, sState.editRow[side]) : nullptr;
      }
      return nullptr;
    }
    default: return nullptr;
  }
}

void* TeamSelectMessage(const ScreenMessage& m) {
  // Messages number controllers from 1. An argument of 0 becomes -1, which SideOf and
  // ValidController turn away.
  const i32 c = m.argument - 1;
  switch (m.kind) {
    case SYM_firstOfScreen: FirstOfScreen(); return nullptr;
    case SYM_startOfScreen: StartOfScreen(); return nullptr;
    case SYM_startOfFrame: StartOfFrame(m); return nullptr;
    case SYM_upButton:
    case SYM_downButton: return UpDown(c, m.kind == SYM_upButton);
    case SYM_leftButton:
    case SYM_rightButton: return LeftRight(c, m.kind == SYM_rightButton, true);
    case SYM_leftTrigger:
    case SYM_rightTrigger: return Trigger(c, m.kind);
    case SYM_whiteButton:
    case SYM_blackButton: return StepProfile(c, m.kind == SYM_whiteButton ? -1 : 1);
    case SYM_XButton: return OpenSettings(c);
    case SYM_actionButton: return Consume();
    case SYM_BackButton: return Back();
    case SYM_advanceButton: return Advance();
    default: return DataRequest(m);
  }
}

// ---- The choose-side pages ----

// The HUD's loops 7 and 18 by the play state when a person fields.
void SetFieldingLoops() {
  const TeamControl* control = FieldingTeam ? Team_GetControl(FieldingTeam) : nullptr;
  i32 kind = 0;
  // Anything but a person fielding leaves kind at 0, including a moment without a fielding team.
  if (control && TeamControl_GetControl(control) == 0) {
    const u8 state = Game_GetPlayState();
    if (state == kStatePitch) kind = 1;
    else if (state == kStateBallInPlay || state == kStateThrow) kind = 2;
  }
  HUD_SetLoops7And18(kind);
}

void* ApplySides(u16 menu, u16 button) {
  const i32 last = Screen_GetActivePad() - 1;  // the last acting controller 0-3
  // Once any side is held, a controller in the centre cannot confirm for the others. With both
  // sides empty any controller may.
  if ((HolderOf(0) >= 0 || HolderOf(1) >= 0) && ValidController(last) &&
      sState.column[last] == TEAMSELECT_COLUMN_CENTRE)
    return Consume();
  // The sides are recorded first, then the pads assigned, and then the teams' control set from the
  // record's options part. SetFieldingLoops comes after these because it reads the control they
  // leave behind.
  RecordAssignment();
  Shell_AssignPadsToSides();
  Team_ApplyControlSetup(reinterpret_cast<GameOptions*>(Record() + PREGAME_OFFSET_OPTIONS));
  if (ValidController(last)) HUD_SetPauseController(last);
  SetFieldingLoops();
  sLastButton = button;
  // Back keeps the new sides and lets the runtime go back to the pause menu.
  if (button != SYM_advanceButton) return nullptr;
  Screen_GotoMenu(nullptr, SYM_HUD_Menu);
  // From the loading page there is no pause to return to, so the HUD's saved menu and mode are set
  // to the banner's.
  if (menu == SYM_Loading_ChooseSide_Menu) {
    HUD_SetSavedMenu(SYM_HUD_BannerL);
    HUD_SetSavedMode(kHudBannerMode);
  }
  return Consume();
}

void* ChooseSideMessage(const ScreenMessage& m) {
  const i32 c = m.argument - 1;
  switch (m.kind) {
    case SYM_startOfScreen:
      // Everything is emptied before the recorded controllers are placed. If both sides name the
      // same controller, the home side, placed second, keeps it.
      CentreAll();
      sState.sideClaimed = 0;
      sLastButton = 0;
      PlaceRecorded(0);
      PlaceRecorded(1);
      Screen_SetControllingPad(nullptr, SCREEN_ANY_PAD);
      // Holds the HUD's controller check off while the page is up; endOfScreen must turn it back
      // on.
      HUD_SetControllerCheckSuppressed(1);
      Shell_SetMenuSoundMask(kMenuSoundMask);
      return nullptr;
    case SYM_startOfFrame:
      // The pause's page shows the game's teams' meters. The list slots the
      // team select read them from serve other pages by now, and a game
      // resumed from the card never passed the team select, so the targets
      // are the set-up's teams.
      if (m.menu == SYM_ChooseSide_Menu) {
        const i32 teams[2] = {Team(0), Team(1)};
        StepMeters(teams);
      }
      if (!ControllingTriggerHeld()) TeamSelect_CheckUniformPictures();
      return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: return LeftRight(c, m.kind == SYM_rightButton, false);
    case SYM_whiteButton:
    case SYM_blackButton: return StepProfile(c, m.kind == SYM_whiteButton ? -1 : 1);
    case SYM_advanceButton: return ApplySides(m.menu, SYM_advanceButton);
    case SYM_BackButton:
      // In the pause Back applies the sides as well; on the loading page it is swallowed and
      // changes nothing.
      return m.menu == SYM_ChooseSide_Menu ? ApplySides(m.menu, SYM_BackButton) : Consume();
    case SYM_actionButton: return Consume();
    case SYM_endOfScreen:
      HUD_SetControllerCheckSuppressed(0);
      // Only an advance closes the pause menu. After a Back the button differs and the pause stays
      // open.
      if (sLastButton == SYM_advanceButton) HUD_ClosePauseMenu();
      return nullptr;
    default: return DataRequest(m);
  }
}

}  // namespace

TeamSelectState* TeamSelect_GetState() { return &sState; }

void TeamSelect_Begin(u8* record, i32 extended) {
  sState.callerRecord = record;
  sState.lowestTeam = 0;
  sState.highestTeam = extended ? kLastSpecialTeam : kLastLeagueTeam;
  // The cursors copy the teams as they stand now. StepTeam changes the record but not these, and
  // TeamSelect_GetTeamOwnerUser reads them for the season and franchise modes.
  sState.cursors[0] = static_cast<f32>(Team(0));
  sState.cursors[1] = static_cast<f32>(Team(1));
}

// For choosing one team: it is written as the home team, its value is kept in cursor 0, and the
// range is the league clubs. A null pointer leaves everything unchanged.
void TeamSelect_BeginSingle(const i32* team) {
  if (!team) return;
  Set(PREGAME_OFFSET_HOME_TEAM, *team);
  sState.cursors[0] = static_cast<f32>(*team);
  sState.lowestTeam = 0;
  sState.highestTeam = kLastLeagueTeam;
  sState.callerRecord = Record() + PREGAME_OFFSET_HOME_TEAM;
}

void TeamSelect_SetOnlineDefaults() {
  Set(PREGAME_OFFSET_AWAY_TEAM, 4);
  Set(PREGAME_OFFSET_HOME_TEAM, 27);
  sState.cursors[0] = 4.0f;
  sState.cursors[1] = 27.0f;
  sState.lowestTeam = 0;
  sState.highestTeam = kLastLeagueTeam;
}

void TeamSelect_ClearMode() { sState.callerRecord = nullptr; }

void TeamSelect_ResetDefaults() {
  sState.callerRecord = nullptr;
  sState.cursors[0] = sState.cursors[1] = 0.0f;
  sState.lowestTeam = 0;
  // With both limits at 0 no team but 0 is in range until one of the Begin functions or the online
  // defaults set them again.
  sState.highestTeam = 0;
  sState.teamChange = 0;
  sState.ballparkChange = 0;
  sState.ballparkFollowsHome = 0;
}

const char* TeamSelect_GetTeamLabel(i32 team) {
  if (team == kFirstAllStarTeam) return "NL";
  if (team == kSecondAllStarTeam) return "AL";
  if (team == kLegendsTeam) return "Legends";
  // Such a label lives in TeamName's buffer and is overwritten by its next call, unlike the fixed
  // texts above.
  return TeamName(team);
}

i32 TeamSelect_GetTeamOwnerUser(i32 side, i32 profile) {
  const i32 mode = Mode();
  i32 owner = profile;
  // Tournaments look the owner up by the team in the record, season and franchise by the cursor's
  // team. Outside these modes the given profile comes back as it was, except that -1 and -2 become
  // 0.
  if (mode == kModePlayoffs || mode == kModeSeason || mode == kModeFranchise) {
    const i32 team = static_cast<i32>(sState.cursors[side ? 1 : 0]);
    owner = Season_GetTeamUserProfile(mode == kModePlayoffs ? Team(side) : team);
  }
  return owner == -1 || owner == -2 ? 0 : owner;
}

void TeamSelect_CheckUniformPictures() {
  const char* letters = Look_GetDefaultPartSet();
  const auto present = [&](i32 side, int headline) {
    const i32 variant = Get(UniformOffset(side));
    // The variant picks a letter from the part set's string, so it must lie within the string's
    // length.
    if (variant < 0 || variant >= static_cast<i32>(std::strlen(letters))) return 0;
    // A picture is made of four parts and counts as present only when all four textures exist; one
    // missing part keeps Picture from drawing any of it.
    for (i32 part = 1; part <= 4; ++part) {
      char name[32];
      Shell_FormatQuadTextureName(name, sizeof name, headline, Team(side), letters[variant], part);
      if (!Shell_TextureExists(name)) return 0;
    }
    return 1;
  };
  for (i32 side = 0; side < 2; ++side) {
    sState.hatPicture[side] = present(side, 1);
    sState.uniformPicture[side] = present(side, 0);
  }
}

void Exhibition_RestTeam(i32 side) {
  const i32 team = Team(side ? 1 : 0);
  if (u8* record = TeamDB_GetTeam(team)) {
    // Moves the rotation on by one and wraps past its size: with five in the rotation, 4 becomes 5
    // and 5 becomes 1.
    i32 next = static_cast<i8>(record[TR_NEXT_ROTATION]) + 1;
    if (next > static_cast<i8>(record[TR_ROTATION_SIZE])) next = 1;
    // A scripted run's game log notes the step (nothing without one).
    char line[64];
    std::snprintf(line, sizeof line, "rest team=%d rotation=%d->%d", static_cast<int>(team),
                  static_cast<int>(static_cast<i8>(record[TR_NEXT_ROTATION])), static_cast<int>(next));
    Host_TestGameLogLine(line);
    // Stored after the log line, which still needs the old value.
    record[TR_NEXT_ROTATION] = static_cast<u8>(next);
  }
  // Clears the injury and restores full energy, so an exhibition leaves no lasting mark on the
  // players it rests.
  auto rest = [](PlayerRecord* r) {
    PR_SetI8(r, PR_INJURY_DAYS, 0);
    PR_SetI8(r, PR_INJURY_KIND, 0);
    StatsDB_SetEnergy(r, 1.0f);
  };
  const StatQuery query[3] = {{kQueryTeam, team}, {kQueryRoster, 0}, {QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    if (PlayerRecord* r = StatsDB_SlotRecord(s)) rest(r);
  // A special team's players went back to their clubs when the game was
  // written over the league; they are the ones its table names.
  if (team >= SPECIAL_TEAM_FIRST && team <= SPECIAL_TEAM_LAST)
    for (u32 n = 0; PlayerRecord* r = SpecialTeams_GetPlayer(team, n); ++n) rest(r);
}

// Rests both teams of the set-up record, then returns the menu id for the caller to go to.
i32 Exhibition_AfterGame() {
  Exhibition_RestTeam(0);
  Exhibition_RestTeam(1);
  return SYM_MainSel_Menu;
}

void* TeamSelect_MenuHandler(const ScreenMessage& m) {
  switch (m.menu) {
    case SYM_TeamSelect1_Menu: return TeamSelectMessage(m);
    case SYM_ChooseSide_Menu:
    case SYM_Loading_ChooseSide_Menu: return ChooseSideMessage(m);
    default: return nullptr;
  }
}
