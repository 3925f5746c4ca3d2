// The control of the two sides: each step a person's controller (or the
// computer's decisions, through the same bytes) becomes one control command
// per side in its GameTeam, which the batter, runner, pitcher and fielder
// code obey; the batting and fielding sides' control then turn those
// commands into orders. Also the sprint values, the aim cursors and the
// umpires and base coaches who stand on the field.
//
// Units: feet in the field frame, seconds, zone units (-1..1 across the
// strike zone), radians.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct GameTeam;
struct Player;
struct PadInput;
struct CharBody;

// ---- Command codes ----
// The batting side's.
inline constexpr u8 BATCMD_SEND = 9;          // runners forward (argument: base, 0 all)
inline constexpr u8 BATCMD_RETURN = 10;       // runners back to a base
inline constexpr u8 BATCMD_LEAD_MORE = 11;
inline constexpr u8 BATCMD_LEAD_LESS = 12;
inline constexpr u8 BATCMD_STOP = 13;         // runners hold
inline constexpr u8 BATCMD_READY = 17;        // the delivery's release is near
inline constexpr u8 BATCMD_SWING = 18;        // second argument: the swing kind
inline constexpr u8 BATCMD_SWING_RELEASED = 19;
inline constexpr u8 BATCMD_RECENTRE = 24;     // the aim cursor back to the middle
// The fielding side's.
inline constexpr u8 FLDCMD_MOVE = 1;          // the ball fielder runs to the command point
inline constexpr u8 FLDCMD_THROW = 2;         // argument: base 1-4
inline constexpr u8 FLDCMD_CUTOFF = 3;
inline constexpr u8 FLDCMD_PITCH = 4;         // command target: the chosen pitch slot
inline constexpr u8 FLDCMD_METER_START = 5;
inline constexpr u8 FLDCMD_METER_STOP = 6;
inline constexpr u8 FLDCMD_STEP_OFF = 7;
inline constexpr u8 FLDCMD_CONFIRM = 8;       // delivery confirmed
inline constexpr u8 FLDCMD_DIVE = 16;
inline constexpr u8 FLDCMD_RESELECT = 21;
inline constexpr u8 FLDCMD_LOOK = 22;
inline constexpr u8 FLDCMD_STOP_LOOK = 23;

// ---- Team control commands and aim cursors ----
// The per-step control of both sides (before the computer players' AI).
void Team_UpdateControl();
// The batting side's base direction from the d-pad or stick: 1 right
// (first), 2 up, 3 left, 4 down (home), 0 none.
i32 Team_ReadBattingDirection();
// The fielding side's held throw button: circle 1, triangle 2, square 3,
// cross 4, 0 none.
i32 Team_ReadThrowButton();
// 1 when the button was pressed this step (hold time cleared) or is held
// (hold time + 1/60 s) on the team's controller; 0 otherwise.
int Team_IsButtonActive(i32 button, GameTeam* team);
// Play state 22: the throw command for the base of a throw button.
void Team_CommandThrow(i32 base);
// The stick command: the ball fielder runs where the stick points.
void Team_CommandMoveFielder(GameTeam* team);
// Command 17 when the pitcher's release is within 0.1 s.
void Team_CheckDeliveryTiming();
// The human batting side's runner lead mode and one runner sent by hand.
void Team_SetRunnerLeadMode(i32 mode);
void Team_SetRunnerGo(Player* player);
// Aim cursors: the human pitcher's, the human batter's, and the batter's
// aim point in the field.
void Team_UpdatePitchAim();
void Team_UpdateBatterAim();
void Team_UpdateBatterAimTarget(f32 out[3]);
// Zone units widened by margins (ft) to a field point at a depth.
void Team_ZoneToWorld(const f32 uv[2], f32 out[3], f32 marginX, f32 marginY, f32 depth);
// Margins 0.4 and depth 1.0.
void Team_ZoneToWorldDefault(const f32 uv[2], f32 out[3]);
// The latched input of the side's controller, null for none.
const PadInput* Team_GetPad(const GameTeam* team);
// 1 when the side is played by the computer.
int Team_IsComputer(const GameTeam* team);

// The per-side state of the control that the GameTeam record does not
// carry (it is cleared with the game's set-up and lives for the game).
struct TeamControlState {
  f32 aimTarget[3];        // the pitcher's aim point in the field
  f32 aimTargetLatched[3]; // its copy when the meter starts
  i32 meterRunning;
  f32 meterHeld;           // s
  f32 meterPower;          // 0..1
  f32 meterResult;         // 0..1: the effort the pitcher reads
  i32 deliveryConfirmed;
  i32 rumbleSteps;
  i32 aimLock;             // the batter's aim locked onto the planned location
  f32 aimOffset[2];        // the assisted aim's drawn offsets
};
TeamControlState* Team_GetControlState(const GameTeam* team);
void Team_ResetControlState();

// ---- Control of the batting side ----
void Player_UpdateBattingControl();
void Team_UpdateIdleTimer(GameTeam* team);
void Player_ApplyRunnerCommands();
void Player_SendRunners(i32 base);
void Player_SendRunnerTo(i32 base, f32 reach);
void Player_ReturnRunners(i32 base);
void Player_ReturnRunnerTo(i32 base);
void Player_StopRunners(i32 base);
void Player_SetStealCover();

// ---- Control of the fielding side ----
void Player_UpdateFieldingControl();
void Player_UpdatePitchMeter();
void Player_ResetInfieldCover();
void Player_PickOff();
int Player_IsRunnerAtBase(i32 base);
void Player_AutoSelectFielder();
void Player_ControlFielder();
void Player_ContinueThrow();
void Player_UpdatePitchAimRumble();
i32 Player_SelectPitchByButton();
// 1 when a wall lies within 20 ft ahead of the player (a ray from 3 ft
// above his position along his facing).
int Team_HasWallInFront(const Player* player);

// ---- Umpires and base coaches ----
inline constexpr i32 UMP_COUNT = 4;
// One umpire: his number (0 plate, 1 first, 2 second, 3 third) and his
// character, which he owns.
struct Umpire {
  u8 number;
  CharBody* character;
};
struct UmpireBlock {
  i32 count;
  Umpire umpires[UMP_COUNT];
};
extern UmpireBlock gUmpires;
void Ump_Create();
void Ump_UpdateAll();
void Ump_Place();
void Ump_SignalOut(Player* runner, i32 kind);
void Ump_SignalAtBase(i32 base);
void Ump_SignalWalk();
void Ump_PlayCallMotion();
void Ump_StepAside();
void Ump_TurnToward(Umpire* umpire, const f32 point[3], f32 maxStep);
i32 Ump_GetNumber(const CharBody* character);
CharBody* Ump_GetCharacter(i32 number);
void BaseCoach_Create(GameTeam* team);
void BaseCoach_Update(GameTeam* team);
void BaseCoach_Place(GameTeam* batting, GameTeam* fielding);
void BaseCoach_SignalWaveOn(i32 box);
void BaseCoach_SignalSlide(i32 box);
void BaseCoach_SignalStop(i32 box);
void BaseCoach_SignalHold(i32 box);
i32 BaseCoach_ConvertCode(i32 code);

// ---- What the control asks of its neighbours (stand-ins answer until
// their owners exist; docs/stand-ins.md) ----
// The computer's per-step decisions for the batting and the fielding side.
void AI_UpdateComputerSide();
void AI_UpdateFieldingSide();
// The play-base logic: a throw to the base makes sense; the automatic
// throw base; the best fielder for the ball; a smart fielder's run target.
int PlayBase_CanThrowTo(i32 base);
i32 PlayBase_GetThrowBase();
i32 PlayBase_FindBestFielder(i32 skipBallFielder, i32 firstInterceptOnly, i32 skipWithRole, i32 infieldOnly);
void PlayBase_GetRunTarget(Vec3* out, const Player* player, const Vec3& point);
// The game camera's mode (1-28) and its clock (s); its target point.
i32 GameCam_GetMode();
f32 GameCam_GetTimeInMode();
void GameCam_GetTarget(f32 out[3]);
// The organ's walk-up tune for the batter at the plate (the fielding
// player's request).
void OrganPA_PlayVisitorTune();
