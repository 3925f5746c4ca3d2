// Team control commands and aim cursors: each step the controller of a side
// that a person plays becomes one command byte (with its arguments) in the
// side's GameTeam; the sprint values and the aim cursors live here too. A
// computer side gets its commands from the AI through the same bytes; this
// file reads no controller for it.
#include <cmath>
#include <initializer_list>

#include "anim/anim.h"
#include "camera/camera.h"
#include "frontend/pregame.h"
#include "frontend/screen_pads.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/game_local.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "online/online.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/pitcher.h"
#include "play/roles.h"

namespace {

// One step at 60 steps a second; hold times grow by this much for each call.
constexpr f32 kStep = 1.0f / 60.0f;
constexpr i32 kGameModeZivAzuz = 3;
constexpr u8 kCameraPitcher = 6;
constexpr i32 kEventRelease = 33;
constexpr f32 kReadyLookAhead = 0.1f;  // s before the pitcher's release that readies the batting side

TeamControlState sControl[2];
// Set by a throw command that leaves the ball fielder where he is: the stick
// does not move him in that step.
bool sNoAim = false;

bool InStates(u8 state, std::initializer_list<u8> states) {
  for (u8 s : states)
    if (state == s) return true;
  return false;
}

// Gives null for a missing side as well as a missing control block, so the helpers built on it
// accept a null team.
const TeamControl* Control(const GameTeam* team) { return team ? team->control : nullptr; }

i32 OptionWord(u32 offset) { return gGame.options ? GameOptions_GetWord(gGame.options, offset) : 0; }
bool FirstPerson() { return OptionWord(GAMEOPTIONS_FIRST_PERSON) != 0; }

// Reads the batting side's camera even when the pitcher's aim asks for it, as Team_UpdatePitchAim
// does.
u8 BattingCamera() {
  const TeamControl* c = Control(BattingTeam);
  return c ? c->bytes[TEAMCONTROL_BATTING_CAMERA] : 0;
}

i32 TeamWord(const GameTeam* team, u32 offset) {
  const TeamControl* c = Control(team);
  return c ? static_cast<i32>(ReadLE32(c->bytes + offset)) : 0;
}

f32 Clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// A null pad reads as no button, which lets UpdateSprint run for a computer side.
bool Pressed(const PadInput* pad, i32 b) { return pad && pad->pressed[b]; }
bool Held(const PadInput* pad, i32 b) { return pad && pad->held[b]; }
bool Released(const PadInput* pad, i32 b) { return pad && pad->released[b]; }

Player* BallFielder() {
  return gPlayState.ballFielder >= 0 ? FieldSlot_GetPlayer(gPlayState.ballFielder) : nullptr;
}

// Also checks that the runner part exists, so ReadRunnerRequests and Requested may use it without
// a test of their own.
bool RunnerActive(i32 slot) {
  const Player* p = FieldSlot_GetPlayer(slot);
  return p && p->character && p->character->actionState != 0 && p->runner;
}

// ---- The batting side ----

// Runner requests of play states 10 and 11: the runner's request word.
void ReadRunnerRequests(const PadInput* pad) {
  // The direction names the base to steal: up sends the runner on first to second, left the one on
  // second to third, down the one on third home. Other held directions block a request, so a
  // diagonal does not send the wrong runner.
  const bool up = Held(pad, PAD_BUTTON_UP), right = Held(pad, PAD_BUTTON_RIGHT), left = Held(pad, PAD_BUTTON_LEFT);
  auto ask = [](i32 slot) {
    if (RunnerActive(slot)) FieldSlot_GetPlayer(slot)->runner->stealRequested = 1;
  };
  if (up && !right && !left) ask(FIELDSLOT_RUNNER_FIRST);
  if (Pressed(pad, PAD_BUTTON_LEFT) && !right && !up) ask(FIELDSLOT_RUNNER_SECOND);
  if (Pressed(pad, PAD_BUTTON_DOWN) && !up && !right) ask(FIELDSLOT_RUNNER_THIRD);
}

bool Requested(i32 slot) {
  return RunnerActive(slot) && FieldSlot_GetPlayer(slot)->runner->stealRequested != 0;
}

// The command-9 argument of the runners who asked to go; -1 when none asked.
i32 RequestArgument() {
  // The value is the base being run to. First and third together give 0; first alone, or first
  // with second, gives 2; second with third gives 3.
  const bool a = Requested(FIELDSLOT_RUNNER_FIRST), b = Requested(FIELDSLOT_RUNNER_SECOND),
             c = Requested(FIELDSLOT_RUNNER_THIRD);
  if (a && c) return 0;
  if (a) return 2;
  if (b) return 3;
  if (c) return 4;
  return -1;
}

void BattingCommands(GameTeam* team, const PadInput* pad) {
  // Later tests overwrite earlier ones, so their order is their priority. Team_UpdateControl must
  // already have put the direction in commandArgument.
  const u8 ps = gGame.playState;
  auto set = [team](u8 command) { team->command = command; };
  if (InStates(ps, {10, 11, 12, 13, 14})) {
    if (Pressed(pad, PAD_BUTTON_L1)) {
      set(BATCMD_LEAD_MORE);
      team->commandArgument = 0;
    }
    if (Pressed(pad, PAD_BUTTON_R1)) {
      set(BATCMD_LEAD_LESS);
      team->commandArgument = 0;
    }
  }
  // Square without a direction sends the runners who asked earlier. With a direction held, this
  // block is skipped and the send below keeps that direction as its argument.
  if (InStates(ps, {11, 13, 14}) && Pressed(pad, PAD_BUTTON_SQUARE) && team->commandArgument == 0) {
    const i32 argument = RequestArgument();
    if (argument >= 0) {
      set(BATCMD_SEND);
      team->commandArgument = static_cast<u8>(argument);
      // The requests are used up once sent, so another press does not send the same runners again.
      BaseRunner_ClearStealRequests();
    }
  }
  // In these states L1 sends the runners and R1 calls them back, whereas before the pitch they
  // change the lead. In state 12 both R1 tests apply, and the return wins because it comes later.
  const bool live = InStates(ps, {15, 17, 18, 22, 23, 24});
  if ((InStates(ps, {11, 12, 13, 14}) || live) && Pressed(pad, PAD_BUTTON_SQUARE)) set(BATCMD_SEND);
  if (live && Pressed(pad, PAD_BUTTON_L1)) set(BATCMD_SEND);
  if ((ps == 12 || live) && (Pressed(pad, PAD_BUTTON_CIRCLE) || Pressed(pad, PAD_BUTTON_R1))) set(BATCMD_RETURN);
  if (InStates(ps, {17, 18, 22, 23, 24}) && Pressed(pad, PAD_BUTTON_TRIANGLE)) set(BATCMD_STOP);
  // Readiness is signalled only when no button has given a command, so it cannot displace a send
  // or a lead.
  if (ps == 13 && team->command == 0) Team_CheckDeliveryTiming();
  if (ps == 14 && (Released(pad, PAD_BUTTON_CROSS) || Released(pad, PAD_BUTTON_CIRCLE))) set(BATCMD_SWING_RELEASED);
  // With this option on, circle is ignored and cross picks swing 2 or 3 at even odds; with it off,
  // cross means 2 and circle 3.
  const bool randomTake = Control(team) && Control(team)->bytes[TEAMCONTROL_BATTING_SWING] != 0;
  if (InStates(ps, {10, 11, 14})) {
    if (Pressed(pad, PAD_BUTTON_CROSS)) {
      set(BATCMD_SWING);
      team->commandArgument2 = 2;
      if (randomTake) team->commandArgument2 = Game_RandomFloat("Team", 4750) < 0.5f ? 2 : 3;
    }
    if (Pressed(pad, PAD_BUTTON_CIRCLE) && !randomTake) {
      set(BATCMD_SWING);
      team->commandArgument2 = 3;
    }
  }
  const bool duel = gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz;
  if (InStates(ps, {10, 11, 13, 14}) && !duel && Held(pad, PAD_BUTTON_TRIANGLE)) {
    set(BATCMD_SWING);
    // This is the ball's distance in feet along the line from home plate through second base. At
    // (20, 20) it is 28.3, below 30, and gives 1; at (25, 25) it is 35.4 and gives 0.
    team->commandArgument2 = 0.7071f * (gBall.position.x + gBall.position.y) < 30.0f ? 1 : 0;
  }
  // Tested last, so recentring the cursor replaces a swing given in the same step.
  if (InStates(ps, {10, 11, 13, 14}) && Pressed(pad, PAD_BUTTON_R3)) set(BATCMD_RECENTRE);
}

// ---- The fielding side ----

void FieldingCommands(GameTeam* team, const PadInput* pad) {
  // As on the batting side, a later test wins. commandArgument already holds the base of the held
  // throw button, or 0.
  const u8 ps = gGame.playState;
  if (ps == 10) {
    // A negative slot means that no pitch button was pressed.
    const i32 slot = Player_SelectPitchByButton();
    if (slot >= 0) {
      team->command = FLDCMD_PITCH;
      team->commandTarget = slot;
      team->commandHoldTime = 0.0f;
    }
  }
  if (ps == 11 || ps == 13) {
    if (Pressed(pad, PAD_BUTTON_CROSS)) {
      team->command = FLDCMD_METER_START;
      team->commandHoldTime = 0.0f;
    }
    // Tested after the press, so a press and release in the same step end as a stop.
    if (Released(pad, PAD_BUTTON_CROSS)) {
      team->command = FLDCMD_METER_STOP;
      team->commandHoldTime = 0.0f;
    }
  }
  if (ps == 11) {
    // With L1 held, triangle means second base for the throw below, so it must not step off as
    // well.
    if (Pressed(pad, PAD_BUTTON_TRIANGLE) && !Held(pad, PAD_BUTTON_L1)) team->command = FLDCMD_STEP_OFF;
    if (Pressed(pad, PAD_BUTTON_L1)) team->command = FLDCMD_LOOK;
    if (Released(pad, PAD_BUTTON_L1)) team->command = FLDCMD_STOP_LOOK;
  }
  if (InStates(ps, {10, 11, 13, 14})) Player_UpdatePitchAimRumble();
  if (ps == 11) {
    // The call resets the hold time on the press itself, so the test for 0 passes on that step and
    // not on later ones while the button is held.
    if (Pressed(pad, PAD_BUTTON_CIRCLE) && Team_IsButtonActive(PAD_BUTTON_CIRCLE, team) && team->commandHoldTime == 0.0f)
      team->command = FLDCMD_CONFIRM;
    // L1 with a base button throws to that base. Coming last, it replaces the look or confirm that
    // the same buttons have just set.
    if (Held(pad, PAD_BUTTON_L1) && team->commandArgument != 0) {
      team->command = FLDCMD_THROW;
    }
  }
  // Runs on each step in this state; with no button held the base is 0 and the call returns at
  // once.
  if (ps == 22) Team_CommandThrow(team->commandArgument);
  if (InStates(ps, {17, 18, 24})) {
    // The hold time is 0 on the press step and 1/60 on the next, so holding the button does not
    // repeat the command. The time is shared by these buttons, and a dive takes priority over a
    // reselect.
    if (Team_IsButtonActive(PAD_BUTTON_R2, team) && team->commandHoldTime == 0.0f) team->command = FLDCMD_RESELECT;
    if (Team_IsButtonActive(PAD_BUTTON_L2, team) && team->commandHoldTime == 0.0f) team->command = FLDCMD_RESELECT;
    if (Team_IsButtonActive(PAD_BUTTON_R1, team) && team->commandHoldTime == 0.0f) team->command = FLDCMD_DIVE;
  }
}

void UpdateSprint(GameTeam* team, const PadInput* pad) {
  // With the option off, the stored sprint values are left as they are.
  if (OptionWord(GAMEOPTIONS_SPEED_BOOSTS) == 0) return;
  const f32 ts = gGame.timeScale;
  const u8 ps = gGame.playState;
  if (ps == PLAYSTATE_THROW) {
    // At a time scale of 1 a full boost fades in 20 steps.
    team->speedBoost -= 0.05f * ts;
    team->fatigue = 0.0f;
    // Outside these play states nothing carries over: the next play starts rested and without
    // boost.
    team->sprintAllowed = 1;
  } else if (!InStates(ps, {17, 18, 22, 24})) {
    team->speedBoost = 0.0f;
    team->fatigue = 0.0f;
    team->sprintAllowed = 1;
  } else if ((Pressed(pad, PAD_BUTTON_L1) || Held(pad, PAD_BUTTON_L1)) && team->sprintAllowed) {
    team->speedBoost += 0.05f * ts;
    // Fatigue fills in about 120 steps, two seconds. Team_UpdateControl limits it to 1 after this
    // call, so the step after a full value still goes above 1 and ends the sprint.
    team->fatigue += ts / 120.0f;
    if (team->fatigue > 1.0f) team->sprintAllowed = 0;
  } else {
    team->speedBoost -= 0.05f * ts;
    // Recovery runs at half the speed of tiring, and a sprint is refused until fatigue is down to
    // 0.2. Letting go at 0.5 therefore costs about 72 steps of rest, and from 1.0 about 192.
    // Holding L1 while refused still recovers.
    team->fatigue -= ts / 240.0f;
    team->sprintAllowed = team->fatigue > 0.2f ? 0 : 1;
  }
}

void UpdateCutoffRequests(GameTeam* team, const PadInput* pad) {
  // Counts calls, not scaled time. A request lapses when this reaches 0 unless a held button
  // renews it.
  if (gAIState.cutoffTimer > 0) gAIState.cutoffTimer -= 1;
  if (gAIState.cutoffTimer < 1) {
    gAIState.cutoff = false;
    gAIState.cutoffBase = 0;
    gAIState.cutoffTimer = 0;
  }
  const u8 ps = gGame.playState;
  const i32 button = Team_ReadThrowButton();
  if (ps == PLAYSTATE_THROW) {
    // A shoulder button asks for the cutoff without a base and lasts 200 steps. A base button in
    // the same step replaces that with its base and 60 steps.
    if (Pressed(pad, PAD_BUTTON_R2) || Pressed(pad, PAD_BUTTON_L2) || Pressed(pad, PAD_BUTTON_R1)) {
      team->command = FLDCMD_CUTOFF;
      gAIState.cutoff = true;
      gAIState.cutoffTimer = 200;
      gAIState.cutoffBase = 0;
    }
    if (button != 0) {
      gAIState.cutoffBase = static_cast<u8>(button);
      gAIState.cutoff = true;
      gAIState.cutoffTimer = 60;
    }
  } else if ((InStates(ps, {14, 15}) && button >= 1 && button <= 3) || (InStates(ps, {17, 18, 24}) && button != 0)) {
    // Before the throw only the wanted base is remembered, for 30 steps, and cutoff stays unset.
    // States 14 and 15 accept bases 1 to 3; home is accepted in 17, 18 and 24.
    gAIState.cutoffBase = static_cast<u8>(button);
    gAIState.cutoffTimer = 30;
  }
}

}  // namespace

// A side that is not the home entry, a null one included, gets the first state.
TeamControlState* Team_GetControlState(const GameTeam* team) {
  return &sControl[team && team == Team_Get(1) ? 1 : 0];
}

void Team_ResetControlState() {
  sControl[0] = TeamControlState{};
  sControl[1] = TeamControlState{};
  sNoAim = false;
}

// Without a control block a side counts as human, but Team_GetPad then finds no pad and no command
// results.
int Team_IsComputer(const GameTeam* team) {
  const TeamControl* c = Control(team);
  return c && TeamControl_GetControl(c) == 1 ? 1 : 0;
}

const PadInput* Team_GetPad(const GameTeam* team) {
  const TeamControl* c = Control(team);
  if (!c) return nullptr;
  const PadSlot* slot = Pad_GetSlot(TeamControl_GetController(c));
  // Hands out the latched input, so the calls in a step work from one buffer.
  return slot ? &slot->latched : nullptr;
}

// Runs once a step: clears the commands, reads the batting side, then the fielding side, and
// limits the sprint values. The clearing includes a computer side, so the AI has to write its
// command after this call or it is lost.
void Team_UpdateControl() {
  GameTeam* batting = BattingTeam;
  GameTeam* fielding = FieldingTeam;
  if (batting) batting->command = 0;
  if (fielding) fielding->command = 0;
  // Team_CommandThrow can set this again further down in the same step.
  sNoAim = false;
  if (batting && !Team_IsComputer(batting)) {
    const PadInput* pad = Team_GetPad(batting);
    // Read before BattingCommands, which tests and sends this direction.
    batting->commandArgument = static_cast<u8>(Team_ReadBattingDirection());
    if (gGame.playState == PLAYSTATE_PITCH_SETUP || gGame.playState == PLAYSTATE_PITCHER_SET) ReadRunnerRequests(pad);
    BattingCommands(batting, pad);
  }
  if (fielding) {
    const bool human = !Team_IsComputer(fielding);
    const PadInput* pad = human ? Team_GetPad(fielding) : nullptr;
    if (human) {
      fielding->commandArgument = static_cast<u8>(Team_ReadThrowButton());
      FieldingCommands(fielding, pad);
    }
    // Also runs for a computer side; its null pad takes the recovery branch, so boost and fatigue
    // fall.
    UpdateSprint(fielding, pad);
    if (human) {
      UpdateCutoffRequests(fielding, pad);
      // The stick moves the fielder only when no button gave a command, so a throw is not
      // overwritten by a move.
      if (fielding->command == 0 && !sNoAim) Team_CommandMoveFielder(fielding);
    }
    fielding->speedBoost = Clamp(fielding->speedBoost, 0.0f, 1.0f);
    fielding->fatigue = Clamp(fielding->fatigue, 0.0f, 1.0f);
  }
  if (batting) {
    batting->speedBoost = Clamp(batting->speedBoost, 0.0f, 1.0f);
    batting->fatigue = Clamp(batting->fatigue, 0.0f, 1.0f);
  }
  // On the first step of the pitch set-up the commands are dropped, so a press left from the last
  // play does not choose a pitch or swing.
  if (gGame.playState == PLAYSTATE_PITCH_SETUP && gGame.timeInState == 0.0f) {
    if (batting) batting->command = 0;
    if (fielding) fielding->command = 0;
  }
}

// The results are base numbers as the diamond lies seen from home: right is first, up second, left
// third, down home. Buttons are read before the stick.
i32 Team_ReadBattingDirection() {
  const PadInput* pad = Team_GetPad(BattingTeam);
  if (!pad) return 0;
  if (pad->held[PAD_BUTTON_RIGHT]) return 1;
  if (pad->held[PAD_BUTTON_UP]) return 2;
  if (pad->held[PAD_BUTTON_LEFT]) return 3;
  if (pad->held[PAD_BUTTON_DOWN]) return 4;
  // Before the ball is in play the stick steers the batter's aim cursor, so just the buttons may
  // give a base.
  if (InStates(gGame.playState, {10, 11, 12, 13, 14})) return 0;
  const f32 x = pad->analog[PAD_ANALOG_LX], y = pad->analog[PAD_ANALOG_LY];
  // The larger axis decides, and a tie goes to the horizontal one. Stick up is negative, so (0.5,
  // -0.6) gives 2.
  if (std::fabs(x) >= std::fabs(y)) {
    if (x > 0.2f) return 1;
    if (x < -0.2f) return 3;
  } else {
    if (y < -0.2f) return 2;
    if (y > 0.2f) return 4;
  }
  return 0;
}

// The button's place on the pad matches the base. With several held, the lowest base wins.
i32 Team_ReadThrowButton() {
  const PadInput* pad = Team_GetPad(FieldingTeam);
  if (!pad) return 0;
  if (pad->held[PAD_BUTTON_CIRCLE]) return 1;
  if (pad->held[PAD_BUTTON_TRIANGLE]) return 2;
  if (pad->held[PAD_BUTTON_SQUARE]) return 3;
  if (pad->held[PAD_BUTTON_CROSS]) return 4;
  return 0;
}

// Asking also changes the side's hold time: a press resets it to 0 and a hold adds one step.
// Asking twice in a step while the button is held would count the time double.
int Team_IsButtonActive(i32 button, GameTeam* team) {
  const PadInput* pad = Team_GetPad(team);
  if (!pad || button < 0 || button >= PAD_BUTTON_COUNT) return 0;
  if (pad->pressed[button]) {
    team->commandHoldTime = 0.0f;
    return 1;
  }
  if (pad->held[button]) {
    team->commandHoldTime += kStep;
    return 1;
  }
  return 0;
}

// Throws if the base can be thrown to; otherwise the ball fielder carries the ball there himself.
// A base of 0 means that no button is held.
void Team_CommandThrow(i32 base) {
  GameTeam* team = FieldingTeam;
  if (!team || base <= 0 || base > 4) return;
  if (TeamWord(team, TEAMCONTROL_SMART_THROW) != 0) base = PlayBase_GetThrowBase();
  // Checked again because the smart throw replaces the player's base and may find none.
  if (base <= 0 || base > 4) return;
  if (PlayBase_CanThrowTo(base)) {
    team->command = FLDCMD_THROW;
    team->commandArgument = static_cast<u8>(base);
    return;
  }
  const Player* fielder = BallFielder();
  if (!fielder || !fielder->character) return;
  const Vec3& point = kAIBasePoints[base];
  const f32 dx = fielder->character->position[0] - point.x, dy = fielder->character->position[1] - point.y;
  // Further than 1.5 ft away he runs to the base at level 4, the same as a full stick. Closer in,
  // he stays put and sNoAim keeps the stick from moving him off it.
  if (std::sqrt(dx * dx + dy * dy) > 1.5f) {
    team->command = FLDCMD_MOVE;
    team->commandDetail = 4;
    team->commandPoint[0] = point.x;
    team->commandPoint[1] = point.y;
    team->commandPoint[2] = point.z;
  } else {
    sNoAim = true;
  }
}

void Team_CommandMoveFielder(GameTeam* team) {
  // Turns the stick into a point 50 ft from the ball fielder, relative to the camera, and a speed
  // level from 1 to 4.
  const PadInput* pad = Team_GetPad(team);
  if (!team || !pad) return;
  f32 x = pad->analog[PAD_ANALOG_LX], y = pad->analog[PAD_ANALOG_LY];
  const f32 m = std::sqrt(x * x + y * y);
  static constexpr f32 kThreshold[5] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
  const u8 d = team->commandDetail;
  // The threshold is the middle of the current level's band, and the 0.03 pulls the reading
  // towards it, so a stick near an edge does not flicker between levels. At level 2, 0.62 becomes
  // 0.59 and stays at 2, while 0.64 becomes 0.61 and gives 3.
  const f32 t = d >= 1 && d <= 4 ? kThreshold[d] : kThreshold[0];
  const f32 m2 = m <= t ? m + 0.03f : m - 0.03f;
  // A reading below 0.2 gives no command and leaves the last level in place.
  if (m2 < 0.2f) return;
  team->commandDetail = m2 >= 0.8f ? 4 : m2 >= 0.6f ? 3 : m2 >= 0.4f ? 2 : 1;
  const Player* fielder = BallFielder();
  if (fielder && fielder->character) {
    f32 eye[3], target[3];
    GameCam_GetEye(eye);
    GameCam_GetTarget(target);
    f32 cx = target[0] - eye[0], cy = target[1] - eye[1];
    const CharBody* body = fielder->character;
    const bool moves = body->velocity[0] != 0.0f || body->velocity[1] != 0.0f;
    // In first person a moving fielder runs on straight ahead: forward is forced to full, and
    // sideways stick only bends the path by a twentieth of its value.
    if (FirstPerson() && OptionWord(GAMEOPTIONS_THIRD_FIELDING) == 0 && moves) {
      cx = std::cos(body->facing);
      cy = std::sin(body->facing);
      x = 0.05f * x;
      y = -1.0f;
    }
    const f32 len = std::sqrt(cx * cx + cy * cy);
    // A camera looking straight down has no direction on the ground; the test avoids dividing by
    // 0, and the point is then the fielder's own place.
    if (len > 0.0f) {
      cx /= len;
      cy /= len;
    }
    // Forward is (cx, cy) and right is (cy, -cx); stick up is negative, hence the minus on y. With
    // the camera looking along (0, 1), stick up gives a point 50 ft further along y and stick
    // right one 50 ft along x.
    team->commandPoint[0] = body->position[0] + 50.0f * (x * cy - y * cx);
    team->commandPoint[1] = body->position[1] + 50.0f * (-x * cx - y * cy);
    team->commandPoint[2] = body->position[2];
  } else {
    team->commandPoint[0] = team->commandPoint[1] = team->commandPoint[2] = 0.0f;
  }
  team->command = FLDCMD_MOVE;
}

void Team_CheckDeliveryTiming() {
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  if (!BattingTeam || !pitcher || !pitcher->character) return;
  // The query's dt is the step it may advance a figure not yet advanced
  // this step, not the look-ahead: a wider dt would play the delivery fast.
  const f32 t = Char_GetTimeToAnimEvent(pitcher->character, kEventRelease, kStep);
  // The window is six steps long. A negative time is not taken as a coming release, and a command
  // already given is kept.
  if (t >= 0.0f && t <= kReadyLookAhead && BattingTeam->command == 0) BattingTeam->command = BATCMD_READY;
}

// Passes the mode to the side and to the batter and the runners, so they agree. A computer side is
// left alone.
void Team_SetRunnerLeadMode(i32 mode) {
  GameTeam* team = BattingTeam;
  if (!team || Team_IsComputer(team)) return;
  team->runnerLeadMode = mode;
  team->humanRun = mode;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot)
    if (Player* p = FieldSlot_GetPlayer(slot); p && p->runner) p->runner->humanRunner = mode;
}

// Marks one player as run by the human, where Team_SetRunnerLeadMode marks everybody on the bases.
void Team_SetRunnerGo(Player* player) {
  GameTeam* team = BattingTeam;
  if (!team || Team_IsComputer(team)) return;
  team->runnerLeadMode = 1;
  team->humanRun = 1;
  if (player && player->runner) player->runner->humanRunner = 1;
}

void Team_UpdatePitchAim() {
  GameTeam* team = FieldingTeam;
  const PadInput* pad = Team_GetPad(team);
  if (!team || !pad) return;
  // The factor 1.2 reaches the edge before the stick does: 0.9 gives 1.08, which is limited to 1.
  // The cursor follows the stick directly, so letting go brings it back to the centre.
  f32 u = 1.2f * pad->analog[PAD_ANALOG_LX];
  // Seen from the pitcher's end left and right are mirrored, so the sign is turned to keep the
  // cursor moving with the stick on screen.
  if (BattingCamera() == kCameraPitcher || FirstPerson()) u = -u;
  const f32 v = 1.2f * -pad->analog[PAD_ANALOG_LY];
  team->aimCursor[0] = Clamp(u, -1.0f, 1.0f);
  team->aimCursor[1] = Clamp(v, -1.0f, 1.0f);
}

void Team_UpdateBatterAim() {
  GameTeam* team = BattingTeam;
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const PadInput* pad = Team_GetPad(team);
  if (!team || !pad || !batter || !batter->batter || Team_IsComputer(team)) return;
  f32 x = pad->analog[PAD_ANALOG_LX], y = -pad->analog[PAD_ANALOG_LY];
  if (BattingCamera() == kCameraPitcher) x = -x;
  f32* cursor = batter->batter->aimCursor;
  const u8 mode = Control(team)->bytes[TEAMCONTROL_BATTING_AIM];
  // A non-zero mode moves the cursor step by step and leaves it where it was let go; mode 0 sets
  // it straight from the stick.
  if (mode != 0) {
    const f32 m = std::sqrt(x * x + y * y);
    if (m > 0.125f) {
      // Stretches the range beyond the dead zone to start at 0 and still reach 1, as 0.875 *
      // 1.1428572 is 1. A full stick then crosses from centre to edge in seven steps. The test
      // above also avoids dividing by 0.
      const f32 s = (m - 0.125f) / m * 1.1428572f;
      cursor[0] += 0.15f * x * s;
      cursor[1] += 0.15f * y * s;
    }
    // Uses this step's command, so Team_UpdateControl has to run first.
    if (team->command == BATCMD_RECENTRE) cursor[0] = cursor[1] = 0.0f;
  } else {
    // On a diagonal a round stick gives about 0.707 on each axis; times 1.414 that reaches the
    // corner of the zone.
    cursor[0] = 1.414f * x;
    cursor[1] = 1.414f * y;
  }
  cursor[0] = Clamp(cursor[0], -1.0f, 1.0f);
  cursor[1] = Clamp(cursor[1], -1.0f, 1.0f);
}

// On the early return out is not written, so the caller must have filled it beforehand. The lock
// is cleared even then and set again only by manual aim close to the planned pitch.
void Team_UpdateBatterAimTarget(f32 out[3]) {
  GameTeam* team = BattingTeam;
  TeamControlState* st = Team_GetControlState(team);
  st->aimLock = 0;
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (!team || Team_IsComputer(team) || !batter || !batter->batter) return;
  const f32* cursor = batter->batter->aimCursor;
  const u8 mode = Control(team)->bytes[TEAMCONTROL_BATTING_AIM];
  if (mode == 2) {
    // The error is drawn once at the release and kept in the side's state; a new draw each step
    // would make the aim shake. For random values from 0 to 1 it spans 0.25 either way across and
    // 0.625 up and down.
    if (gGame.playState == PLAYSTATE_RELEASED && gGame.timeInState == 0.0f) {
      st->aimOffset[0] = 0.5f * (Game_RandomFloat("Team", 4371) - 0.5f);
      st->aimOffset[1] = 1.25f * (Game_RandomFloat("Team", 4372) - 0.5f);
    }
    f32 u = 0.0f, v = 0.0f;
    Pitcher_WorldToZone(gBall.position, &u, &v);
    // Draws the aim a fifth of the way towards the centre: a ball at the edge, 1.0, is aimed at as
    // 0.8. The shift by pitch kind comes after this and keeps its full 0.2.
    u *= 0.8f;
    v *= 0.8f;
    const i32 kind = FieldingTeam ? Team_GetSelectedPitchKind(FieldingTeam) : -1;
    if (kind == 2 || kind == 6 || kind == 7 || kind == 8) v += 0.2f;
    if (kind == 0) v -= 0.2f;
    u += st->aimOffset[0];
    v += st->aimOffset[1];
    Vec3 p{};
    Pitcher_ZoneToWorld(&p, u, v, 1.0f);
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    return;
  }
  Team_ZoneToWorldDefault(cursor, out);
  // The other cursor mode, and manual aim outside the released state, use the cursor's point as it
  // is.
  if (mode != 0 || gGame.playState != PLAYSTATE_RELEASED || !FieldingTeam) return;
  // Manual aim with pitch tracking: lock onto the planned location when the
  // cursor's point lies within 0.5 ft of it, else follow the cursor.
  const PitchingState& ps = FieldingTeam->pitching;
  const f32 planned[2] = {ps.targetU, ps.targetV};
  f32 target[3];
  // Both points go through the same conversion, so their distance can be measured in feet.
  Team_ZoneToWorldDefault(planned, target);
  const f32 dx = out[0] - target[0], dy = out[1] - target[1], dz = out[2] - target[2];
  if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 0.5f) {
    st->aimLock = 1;
    out[0] = target[0];
    out[1] = target[1];
    out[2] = target[2];
  }
}

// Applies the margins in zone coordinates first, since afterwards the point is in field
// coordinates, and then maps it at the given depth.
void Team_ZoneToWorld(const f32 uv[2], f32 out[3], f32 marginX, f32 marginY, f32 depth) {
  f32 u = 0.0f, v = 0.0f;
  Pitcher_ScaleZoneByMargin(uv[0], uv[1], &u, &v, marginX, marginY);
  Vec3 p{};
  Pitcher_ZoneToWorld(&p, u, v, depth);
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

void Team_ZoneToWorldDefault(const f32 uv[2], f32 out[3]) { Team_ZoneToWorld(uv, out, 0.4f, 0.4f, 1.0f); }

// The local player's controller: in an online match the local console's
// player, otherwise the front end's last claiming pad (controller 0 when
// no pad has claimed a screen yet).
int Team_IsLocalUserSide(const GameTeam* team) {
  if (!team) return 0;
  i32 controller = Game_IsOnline() ? Online_GetLocalSide() : Screen_GetActivePadIndex(nullptr);
  if (controller < 0) controller = 0;
  // Compares side numbers, so the answer holds whether the side is batting or fielding.
  return team->side == Shell_GetSideOfPad(controller) ? 1 : 0;
}
