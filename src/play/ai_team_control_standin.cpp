// Stand-in for the side control's delivery timing until it exists: the
// batting command becomes 17 when the pitcher's release cue (animation
// event 33) comes within 0 to 0.1 s and no batting command was given.
#include "anim/anim.h"
#include "base/standin_log.h"
#include "game/game.h"
#include "game/onfield.h"
#include "play/ai_team_neighbours.h"

void Team_CheckDeliveryTiming() {
  StandIn_Log("Team_CheckDeliveryTiming");
  if (!BattingTeam || BattingTeam->command != 0) return;
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  const CharBody* body = pitcher ? pitcher->character : nullptr;
  if (!body) return;
  const f32 t = Char_GetTimeToAnimEvent(body, 33, 0.0f);
  if (t >= 0.0f && t <= 0.1f) BattingTeam->command = 17;
}
