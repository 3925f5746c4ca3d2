// Ziv Azuz's audio routing: the duel's own commentary, a few crowd
// reactions and the bat and glove sounds; no listener list runs first.
#include "commentary/commentary.h"
#include "commentary/selectors.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "sound/audio_listener.h"
#include "sound/audio_route.h"
#include "sound/crowd.h"

void Audio_RouteDuelEvent(const EventMessage* m) {
  const u32 a = m->a, b = m->b;
  switch (m->code) {
    case EVT_CUTSCENE_CUE:
      if (b == 1) CommentSel_DuelOpening();
      if (b == 2 || b == 49) CommentSel_DuelTurnOver();
      if (b == 3 || b == 48) CommentSel_DuelTurnStart();
      if (b == 6) CommentSel_DuelRoundSummary();
      if (b == 4) CommentSel_DuelFinal();
      break;
    case EVT_BALL_CALL:
      if (a == 1) {
        CommentSel_DuelFoul();
      } else if (a == 2) {
        CommentSel_DuelHomeRun();
      } else if (Duel_GetHitDistance() < 100) {
        CommentSel_DuelShortHit();
      } else {
        CommentSel_DuelLongHit();
      }
      if (a == 2) Crowd_OnBallCall(2);
      break;
    case EVT_CUTSCENE_SKIPPED:
    case EVT_REPLAY_END: Comment_Reset(static_cast<i32>(a)); break;
    case EVT_BALL_FIELDED:
      Audio_PlayCatchSound(m, 0);
      Crowd_OnFielded();
      if (gGame.playState == 17) CommentSel_DuelFielded();
      break;
    case EVT_BAT_CONTACT:
      Crowd_OnContact(a, b);
      Audio_PlayBatSound(m, 0);
      break;
    case EVT_HIT_BY_PITCH: CommentSel_DuelHitByPitch(); break;
    case EVT_BALL:
      if (FieldingTeam && FieldingTeam->pitchOut) break;
      Crowd_OnBall();
      CommentSel_DuelBall();
      break;
    case EVT_STRIKE:
      // The crowd's strike reaction takes the swing word (1 swinging, 2
      // looking), as in every other game.
      Crowd_OnStrike(static_cast<i32>(b));
      CommentSel_DuelStrike(a, b);
      break;
    default: break;  // 23 and the codes without an entry
  }
}
