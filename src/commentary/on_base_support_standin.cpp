// Stand-ins for what the batter-on-base scene asks of the batter's record
// and support lines and of the play-result lines until those are built:
// the zone sets and the runner-from-first tests answer from the game as
// the real ones will; the hot-zone, play-kind and spoken-variant lines are
// logged (base/standin_log.h) and speak nothing unless a test sets an
// answer (commentary/comment_standin.h).
#include <initializer_list>

#include "base/standin_log.h"
#include "commentary/comment_standin.h"
#include "commentary/comment_state.h"
#include "commentary/on_base_lines.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "sound/audio_route.h"

namespace {

i32 LandedIn(std::initializer_list<u32> zones) {
  const u32 zone = Audio_GetRoutingState()->contactB;
  for (u32 z : zones)
    if (z == zone) return 1;
  return 0;
}

bool FirstRunnerOn(u8 base) {
  const Player* runner = gCommentPitchNotes.runnersAtStart[0];
  return runner && runner->runner && !runner->runner->out && runner->runner->baseOn == base;
}

i32 Logged(const char* name, i32 a0 = 0) {
  StandIn_Log(name, a0, 0, 0);
  return CommentStandIn_GetAnswer(name);
}

}  // namespace

i32 Comment_LandedInZoneSetA() { return LandedIn({38}); }
i32 Comment_LandedInZoneSetB() { return LandedIn({46, 54}); }
i32 Comment_LandedInZoneSetC() { return LandedIn({45}); }
i32 Comment_LandedInZoneSetD() { return LandedIn({53, 61}); }
i32 Comment_LandedInZoneSetE() { return LandedIn({40, 48}); }
i32 Comment_LandedInZoneSetF() { return LandedIn({56, 62}); }
i32 Comment_LandedInZoneSetG() { return LandedIn({41, 42, 49, 50}); }
i32 Comment_LandedInZoneSetH() { return LandedIn({43, 51}); }
i32 Comment_LandedInZoneSetI() { return LandedIn({59, 65}); }
i32 Comment_LandedInZoneSetJ() { return LandedIn({57, 58, 63, 64}); }

i32 CommentSel_BatterZoneLine() { return Logged("CommentSel_BatterZoneLine"); }
i32 CommentSel_PlayKindLine(i8 kind) { return Logged("CommentSel_PlayKindLine", kind); }
i32 Comment_PlayBatterVariantClip2(i8 kind) { return Logged("Comment_PlayBatterVariantClip2", kind); }

bool Comment_FirstRunnerOnThird() { return FirstRunnerOn(3); }
bool Comment_FirstRunnerScored() { return FirstRunnerOn(4); }
