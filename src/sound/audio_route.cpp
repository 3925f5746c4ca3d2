// The in-game audio routing of every game but Ziv Azuz: one fixed chain of
// reactions per event code, run by the director when no listener of its
// list claimed the event.
#include "anim/bat.h"
#include "base/rand.h"
#include "commentary/commentary.h"
#include "commentary/selectors.h"
#include "frontend/pregame.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "sound/audio3d.h"
#include "sound/audio_listener.h"
#include "sound/audio_route.h"
#include "sound/crowd.h"
#include "sound/organpa.h"
#include "sound/sfx.h"
#include "sound/sound.h"
#include "anim/character.h"

namespace {

// Codes the routing reacts to without a name of their own elsewhere.
constexpr u8 EVT_PITCHER_SET = 44;
constexpr u8 EVT_BAT_SECOND_SOUND = 63;
// Posted by this routing itself when a play ends with a spoken line. The director does not
// register for 67, so the post does not come back here.
constexpr u8 EVT_PLAY_OVER_LINE = 67;
constexpr u8 EVT_BATTER_AT_PLATE = 10;

// What one event leaves behind for later ones. A callState of AUDIO_CALL_STEAL holds back the
// ordinary call lines, and a pitchResult of 1 mutes reactions to the rest of that pitch.
AudioRoutingState sRoute = {};

// Read again at each use, so a changed effects level counts from the next effect on.
f32 Fx() { return Audio_GetLevel(PREGAME_LEVEL_EFFECTS); }
i32 Word(u32 v) { return static_cast<i32>(v); }
u8 State() { return gGame.playState; }

// The batting team's only player with that position: none for none or two.
Player* OnlyBattingPlayerAt(i32 position) {
  GameTeam* team = BattingTeam;
  if (!team) return nullptr;
  Player* found = nullptr;
  for (i32 i = 0; i < team->playerCount && i < TEAM_PLAYERS; ++i) {
    Player* p = team->players[i];
    if (!p || p->lineupPosition != position) continue;
    if (found) return nullptr;
    found = p;
  }
  return found;
}

// A new batter steps in (event 10 and the batter's cut-scene).
void BatterAtPlate() {
  Comment_StartPlay();
  OrganPA_MaybeHomeChant();
  OrganPA_AnnounceBatter(FieldSlot_GetPlayer(FIELDSLOT_BATTER));
  OrganPA_ResetAtBat();
  // The step-outs of the new batter are counted from one again.
  sRoute.event21Count = 0;
}

void OnPlayState(u32 state) {
  if (state == 2) {
    // Puts the count far below zero, whereas states 8, 12 and 13 start it from 0. The director has
    // counted the steps up to this event before routing it, so the value set here is the base for
    // the next event.
    Audio_SetUnpausedSteps(-999999999);
  } else if (state == 8 || state == 13) {
    Audio_SetUnpausedSteps(0);
  } else if (state == 12) {
    ++sRoute.pickoffCount;
    Crowd_SetSituation(CROWD_SITUATION_PICKOFF);
    Audio_SetUnpausedSteps(0);
  }
}

void OnPlayerOut(u32 position, u32 outKind) {
  const i32 pos = Word(position);
  Player* player = BattingTeam ? Team_GetPlayerAtPosition(BattingTeam, pos) : nullptr;
  if (player && player->batter && player->batter->struckOut) CommentSel_Strikeout(player);
  // The crowd handlers are asked in order and the first to return 1 takes the out: after a pickoff
  // the steal handler is not asked, and the general out reaction is skipped as well.
  if (Crowd_OnPickoffOut(pos) != 1 && Crowd_OnStealOut(pos) != 1) {
    if (gGame.outs >= 3 && !Game_IsGameOver()) Crowd_OnThirdOut();
    Crowd_OnOut(pos, Word(outKind));
  }
  // A strikeout gets its announcement from OnStrike instead, through OrganPA_OnStrikeout.
  if (outKind != OUT_FLY_CAUGHT && outKind != OUT_STRIKEOUT) OrganPA_CallOut();
  if (outKind == OUT_FORCED) {
    // With no throw pending and none made in this play, the base of the out is taken from where
    // the ball is now; otherwise the pending throw's base is passed on.
    if (sRoute.pendingThrowBase == 0 && !Comment_HasThrowsThisPlay()) {
      CommentSel_OutAtBase(player, Comment_NearestBase(gBall.position, nullptr));
    } else {
      CommentSel_OutAfterThrow(sRoute.pendingThrowBase, 1, player);
    }
  } else if (outKind == OUT_TAGGED) {
    CommentSel_TagOut(player);
  }
  Comment_AfterOutUpdate();
}

void OnBallCall(u32 call, u32 landing) {
  Crowd_SetSituation(CROWD_SITUATION_BALL_CALL);
  Crowd_OnBallCall(Word(call));
  if (call == 1) {
    OrganPA_CallFoul();
    sRoute.ballCallMark = 7;
  } else if (call == 2) {
    sRoute.ballCallMark = 8;
    CommentSel_HomeRunCall();
  } else {
    CommentSel_FairBallCall();
  }
  // Landing values without an entry, such as 4, leave the effect at -1 and play nothing. The
  // volume runs from 0.05 at effects level 0 to 0.60 at level 1.
  i32 effect = -1;
  if (landing == 0) effect = 20;
  if (landing == 1) effect = 18;
  if (landing == 2 || landing == 3 || landing == 5) effect = 19;
  if (effect >= 0) Audio_PlayRoutedEffect(effect, 0.55f * Fx() + 0.05f);
}

void OnContact(const EventMessage* m) {
  Crowd_OnContact(m->a, m->b);
  // The hit ends a steal call, so runners who arrive from now on take the ordinary path in
  // OnRunnerAtBase.
  sRoute.callState = -1;
  sRoute.contactB = m->b;
  Crowd_SetSituation(CROWD_SITUATION_BALL_HIT);
  Audio_PlayBatSound(m, 0);
  Comment_ClearCallState();
  Comment_NoteContact(m->a, m->b);
}

void OnFielded(const EventMessage* m) {
  Audio_PlayCatchSound(m, 0);
  // The event counts positions from 1 and the commentary from 0: position 1 becomes fielder 0. The
  // team lookup below needs the event's own number.
  const i32 fielder = Word(m->a) - 1;
  Comment_NoteFirstFielder(fielder);
  const Player* p = FieldingTeam ? Team_GetPlayerAtPosition(FieldingTeam, Word(m->a)) : nullptr;
  // A catch in the air goes first; any other stop gets a line only in play state 18. A missing
  // player also falls through to the state test.
  if (p && p->catchKind == CATCH_IN_AIR) {
    CommentSel_OnFielded(fielder);
  } else if (State() == 18) {
    CommentSel_InfieldStop(fielder);
  }
  Crowd_OnFielded();
}

void OnBall(u32 a) {
  // After a pitch that hit the batter or drove him back, that event has had its own reactions, so
  // the ball call is dropped whole, the announcer's included.
  if (sRoute.pitchResult) return;
  // During a steal the commentary stays off the pitch, while the announcer and the crowd still
  // react.
  if (sRoute.callState != AUDIO_CALL_STEAL) {
    CommentSel_BallCall(a);
    CommentSel_AfterPitchCall();
    CommentSel_OnBall(a);
  }
  OrganPA_CallBall(gGame.balls);
  Crowd_OnBall();
}

void OnStrike(u32 a, u32 kind) {
  const bool third = gGame.strikes >= 3;
  // A steal silences the lines for strikes one and two only; the third strike still reaches
  // OrganPA_OnStrikeout.
  if (sRoute.callState != AUDIO_CALL_STEAL || third) {
    if (!third) {
      CommentSel_StrikeCall(a, kind);
      CommentSel_AfterPitchCall();
      CommentSel_OnStrike(a, kind);
    } else {
      OrganPA_OnStrikeout();
    }
  }
  // Unlike a ball, a strike after such a pitch loses only the crowd's reaction; the announcer
  // still calls the count.
  if (!sRoute.pitchResult) Crowd_OnStrike(Word(kind));
  OrganPA_CallStrike(gGame.strikes);
}

// A runner is on a base: the steal's arrivals, runs and the runner lines.
void OnRunnerAtBase(u32 position, u32 baseWord) {
  // OnRunnerSafe noted which team was batting. If the sides have changed since, the position would
  // pick out a player of the wrong team, so the event is dropped.
  if (BattingTeam != sRoute.battingAt35) return;
  Player* runner = OnlyBattingPlayerAt(Word(position));
  if (!runner) return;
  const i32 base = Word(baseWord);
  if (sRoute.callState == AUDIO_CALL_STEAL) {
    const i32 slot = runner->fieldSlot;
    // Only a base beyond the one the runner started from counts: from first that is 2 to 4, from
    // third only 4. A runner back on his own base leaves the steal open.
    const bool arrival = (slot == FIELDSLOT_RUNNER_FIRST && base >= 2 && base <= 4) ||
                         (slot == FIELDSLOT_RUNNER_SECOND && (base == 3 || base == 4)) ||
                         (slot == FIELDSLOT_RUNNER_THIRD && base == 4);
    if (arrival) {
      CommentSel_OnEvent36(base, runner);
      // The first arrival closes the steal, so a second runner moving on the same play is handled
      // by the ordinary path below.
      sRoute.pendingThrowBase = 0;
      sRoute.callState = -1;
      Comment_ClearCallState();
    }
    return;
  }
  const CharBody* body = runner->character;
  if (body && (body->actionId == 21 || body->actionId == 30)) return;
  const u8 state = State();
  // A run does not end the handler: in states 22 to 24, with the pending throw also to base 4, the
  // reached-base line can be asked for in the same event.
  if (base == 4 && (state == 17 || state == 18 || (state >= 22 && state <= 24))) CommentSel_RunScored(runner);
  if ((state >= 22 && state <= 24) || Comment_IsRunnerCallActive()) {
    if (sRoute.pendingThrowBase == base && !sRoute.runnerCall) CommentSel_RunnerReachedBase(base, runner);
  } else if (state == 11 && Comment_IsRunnerCallActive()) {
    CommentSel_RunnerReachedBase(base, runner);
  }
}

void OnRunnerSafe(u32 position, u32 base) {
  // Noted before the early returns, because OnRunnerAtBase needs it whichever crowd handler takes
  // the event.
  sRoute.battingAt35 = BattingTeam;
  const i32 pos = Word(position);
  if (Crowd_OnPickoffSafe(pos) == 1) return;
  if (Crowd_OnStealSafe(pos) == 1) return;
  Crowd_OnRunnerSafe(pos, Word(base));
}

void OnPitchReleased(u32 a, u32 b) {
  Crowd_SetSituation(CROWD_SITUATION_RELEASED);
  Crowd_StartCheer(9, 0.0f);
  // Lifts the mute that a hit or brushed-back batter put on the previous pitch; without this the
  // next ball would go uncalled.
  sRoute.pitchResult = 0;
  sRoute.event82 = -1;
  sRoute.event81 = 0;
  sRoute.pitchA = a;
  sRoute.pitchB = b;
  Comment_ClearCallState();
}

// Clears what belongs to the last batter's pitches and runners. The step-out count and the
// play-over flag are not touched here; BatterAtPlate clears the first and the pitch start the
// second.
void OnNewBatter() {
  Audio_ResetPickoffCount();
  Comment_ClearCallState();
  Comment_ClearBatterFlag();
  sRoute.stealWord = 0;
  sRoute.stealMark = -1;
  sRoute.callState = -1;
  sRoute.event82 = -1;
  sRoute.pendingThrowBase = 0;
  sRoute.runnerCall = 0;
  sRoute.pitchResult = 0;
  sRoute.event81 = 0;
  Crowd_SetSituation(CROWD_SITUATION_NEW_BATTER);  // also ends the crowd's steal watch
}

void OnStealStart(u32 position, u32 word) {
  const u8 state = State();
  // A run started in state 11 or 13 to 15 becomes a steal with its own call. In other states, the
  // pickoff's 12 among them, the crowd just notes the take-off and callState stays as it was.
  if (state == 11 || (state >= 13 && state <= 15)) {
    Player* runner = BattingTeam ? Team_GetPlayerAtPosition(BattingTeam, Word(position)) : nullptr;
    sRoute.callState = AUDIO_CALL_STEAL;
    sRoute.stealMark = 3;
    sRoute.stealWord = word;
    CommentSel_StealStart(runner, word);
    Crowd_NoteSteal(Word(position));
  } else {
    Crowd_NoteTakeOff();
  }
}

void OnBatterStepsOut() {
  ++sRoute.event21Count;
  // Only each third step-out draws a random number. If the draw fails on the 3rd, the next chance
  // is the 6th; a played line starts the count again from 0.
  if (sRoute.event21Count % 3 != 0) return;
  if (Lib_Rand() < (1 << 30)) {
    OrganPA_PlayAnnouncerLine();
    sRoute.event21Count = 0;
  }
}

void OnCutsceneStart(u32 a, u32 scene) {
  // Runs for every scene, also those without a line below.
  Crowd_ExtendCutsceneCheer(Word(scene));
  if (scene == 63) {
    CommentSel_MoundVisitLine();
  } else if (scene == 54 || scene == 55 || scene == 56) {
    // Stays quiet when the end of the play already had its line; the flag holds until the next
    // pitch starts.
    if (!sRoute.playOverLine) CommentSel_BatterOnBaseScene();
  } else if (scene == 59) {
    CommentSel_RecordedPlaysLine(0, 1);
  } else if (scene >= 9 && scene <= 47) {
    // Scenes 52 and up lie outside this range, so their own branches are not cut off by it.
    CommentSel_PlayResultScene(Word(scene));
  } else if (scene == 6 || scene == 67) {
    CommentSel_SceneLine(Word(scene));
    if (scene == 67) OrganPA_PlaySceneChant();
  } else if (scene == 53) {
    CommentSel_Scene53();
  } else if (scene == 52) {
    Comment_OnInjuryCutscene();
  } else if (scene == 58) {
    if (a == 60 || a == 59) Comment_NoteCutscene58();
  } else if (scene == 3) {
    // The scene does the same as event 10, so both ways of bringing a batter in leave the same
    // state behind.
    BatterAtPlate();
  }
}

void OnReplayStart(u32 kind, u32 b) {
  switch (kind) {
    case 13: Comment_ReplayBattedBallLine(); break;
    case 7: CommentSel_ReplayFieldingLine(); break;
    // These kinds share one selector, which gets the kind itself to tell them apart.
    case 2: case 3: case 4: case 8: case 9: case 10: case 11: case 16: case 17: case 20:
      CommentSel_OnEvent57(kind, b);
      break;
    case 15: CommentSel_RecordedPlaysLine(Comment_GetPlayOverKind(), 1); break;
    case 12:
      // A result of 0 from the home run selector falls back to the general recorded-plays line.
      if (CommentSel_HomeRunReplay() == 0) CommentSel_RecordedPlaysLine(0, 1);
      break;
    case 6: CommentSel_ReplayCatcherLine(); break;
    case 19: CommentSel_ReplayLine6191(); break;
    case 21: CommentSel_ReplayKind21(); break;
    default: break;
  }
}

}  // namespace

// Hands out the live record, not a copy, so a caller's change counts from the next event.
// pendingThrowBase and runnerCall depend on this: the handlers here only read and clear them.
AudioRoutingState* Audio_GetRoutingState() { return &sRoute; }

void Audio_ResetPickoffCount() { sRoute.pickoffCount = 0; }

i32 Audio_PlayRoutedEffect(i32 id, f32 volume) {
  const i32 voice = Sfx_Play(id, 0, nullptr, 2);
  // A negative volume skips the call, leaving the voice at the volume it started with.
  if (volume >= 0.0f) Sfx_SetVolume(voice, 0, volume);
  return voice;
}

void Audio_ResetRouting() { sRoute = AudioRoutingState{}; }

void Audio_RouteEvent(const EventMessage* m) {
  const u32 a = m->a, b = m->b;
  // The calls of a case run in the order written, and the meaning of the two words changes with
  // the code.
  switch (m->code) {
    case EVT_PLAY_STATE: OnPlayState(a); break;
    case EVT_RUNS_SCORED: Crowd_OnRunsScored(); break;
    case EVT_FLY_CAUGHT:
      if (b == 4) CommentSel_InfieldFly();
      break;
    case EVT_PLAYER_OUT: OnPlayerOut(a, b); break;
    case EVT_BALL_AT_WALL: CommentSel_WallBallLine(); break;
    case EVT_BALL_CALL: OnBallCall(a, b); break;
    case EVT_BAT_CONTACT: OnContact(m); break;
    case EVT_BAT_SECOND_SOUND: Audio_PlayBatSound(m, 1); break;
    case EVT_BALL_PATH_COMPLETE:
      // Landing zone and peak height do not travel with the event; they are read at this moment.
      CommentSel_OnBattedBall(a, b, Coll_GetLandingZone(), Audio_GetPeakHeight());
      Crowd_NoteBattedBall();
      break;
    case EVT_BALL_FIELDED: OnFielded(m); break;
    case EVT_BALL: OnBall(a); break;
    case EVT_RUNNER_NO_SLIDE_HOME: Audio3d_QueueSound(14, 0.75f); break;
    case EVT_PLATE_COLLISION: Audio3d_QueueSound(11, 0.8f); break;
    case EVT_STRIKE: OnStrike(a, b); break;
    case EVT_RUNNER_BASE_DELAYED: OnRunnerAtBase(a, b); break;
    case EVT_RUNNER_BASE: OnRunnerSafe(a, b); break;
    case EVT_PITCH_RELEASED: OnPitchReleased(a, b); break;
    case EVT_BATTER_AVOIDS_PITCH:
      // Set first, so that a ball event following for the same pitch is ignored by OnBall. The
      // mute lasts until the next release or new batter.
      sRoute.pitchResult = 1;
      Crowd_SetSituation(CROWD_SITUATION_EVENT40);
      CommentSel_BrushBack();
      Crowd_OnEvent40();
      break;
    case EVT_PITCH_HIT_BATTER:
      sRoute.pitchResult = 1;
      Crowd_SetSituation(CROWD_SITUATION_HIT_BY_PITCH);
      CommentSel_PitchHitBatter();
      // The impact plays at once, at 0.65 for a full effects level; effect 13 follows half a
      // second of game time later.
      Audio_PlayRoutedEffect(10, 0.6f * Fx() + 0.05f);
      Audio3d_QueueSound(13, 0.5f);
      Crowd_OnHitByPitch();
      break;
    case EVT_NEW_BATTER: OnNewBatter(); break;
    case EVT_FIELDING_ERROR:
      CommentSel_Catch(FieldingTeam ? Team_GetPlayerAtPosition(FieldingTeam, Word(a)) : nullptr, b);
      Crowd_OnCatch();
      // An error or a throw also restarts the count of three that OnBatterStepsOut keeps.
      sRoute.event21Count = 0;
      break;
    case EVT_THROW_TO_BASE:
      CommentSel_ThrowToBase(a, b);
      sRoute.event21Count = 0;
      Crowd_SetThrowBase(Word(a));
      break;
    case EVT_BATTER_AT_PLATE: BatterAtPlate(); break;
    case EVT_BATTER_BOOKED: CommentSel_BatterUp(FieldSlot_GetPlayer(FIELDSLOT_BATTER)); break;
    case EVT_BATTER_STEPS_OUT: OnBatterStepsOut(); break;
    case EVT_STEAL_START: OnStealStart(a, b); break;
    case EVT_GROUND_RULE_DOUBLE: CommentSel_GroundRuleDouble(); break;
    case EVT_PITCH_START:
      Crowd_OnPitchStart();
      Comment_StartPlay();
      Comment_OnPitchStart();
      OrganPA_OnPitchStart();
      // Lets scenes 54 to 56 speak again after the coming play.
      sRoute.playOverLine = 0;
      break;
    case EVT_PITCHER_SET:
      OrganPA_OnPitch();
      CommentSel_OnPitcherSet();
      break;
    case EVT_HALF_INNING_INTRO:
      CommentSel_GameOpening();
      OrganPA_OnEvent15();
      break;
    case EVT_CUTSCENE_SKIPPED:
    case EVT_REPLAY_END: Comment_Reset(Word(a)); break;
    case EVT_GAME_OVER: CommentSel_GameOver(); break;
    // The line takes the event's words in reverse order, b before a.
    case EVT_LINEUP_SET: Comment_RequestLineupChangeLine(b, a); break;
    case EVT_CUTSCENE_START: OnCutsceneStart(a, b); break;
    case EVT_HALF_INNING_BOOKED:
      if (a == 0) OrganPA_MaybeInningChant();
      break;
    case EVT_REPLAY_START: OnReplayStart(a, b); break;
    case EVT_PLAY_OVER:
      if (CommentSel_OnPlayOver() != 0) {
        Event_Post(EVT_PLAY_OVER_LINE, 0, 0);
        sRoute.playOverLine = 1;
      }
      break;
    // Kept as a signed byte, so a word of 255 would read as -1, the value each new pitch resets it
    // to.
    case EVT_HOME_RUN_NEAR_FIELDER: sRoute.event82 = static_cast<i8>(a); break;
    case EVT_BALL_HIT_OBJECT: sRoute.event81 = static_cast<u8>(a); break;
    case EVT_HALF_INNING: CommentSel_HalfInningChange(); break;
    default: break;  // 22, 46, 47, 13, 12 and the codes without an entry
  }
}
