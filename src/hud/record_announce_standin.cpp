// Stand-ins for the in-game display's announcements until the HUD exists:
// each call is logged (player id, index, value) for the tests to read.
#include "base/standin_log.h"
#include "hud/hud.h"
#include "league/playerrecord.h"

namespace {
// A null player gives -1, so a call without a player is still logged and the record is not read
// through a null pointer.
i32 IdOf(const PlayerRecord* player) { return player ? PR_GetI16(player, PR_PLAYER_ID) : -1; }
}  // namespace

// The middle number logged here is the milestone's kind, where the functions below log a record
// index; it is passed on unchecked.
void HUD_PostCareerMilestone(const PlayerRecord* player, i32 kind, i32 value) {
  StandIn_Log("HUD_PostCareerMilestone", IdOf(player), kind, value);
}
void HUD_PostBattingRecord(const PlayerRecord* player, i32 index, i32 value) {
  StandIn_Log("HUD_PostBattingRecord", IdOf(player), index, value);
}
// Takes the same arguments as HUD_PostBattingRecord, so only the logged name tells the two apart.
void HUD_PostBattingCareerRecord(const PlayerRecord* player, i32 index, i32 value) {
  StandIn_Log("HUD_PostBattingCareerRecord", IdOf(player), index, value);
}
void HUD_PostPitchingRecord(const PlayerRecord* player, i32 index, i32 value) {
  StandIn_Log("HUD_PostPitchingRecord", IdOf(player), index, value);
}
void HUD_PostPitchingCareerRecord(const PlayerRecord* player, i32 index, i32 value) {
  StandIn_Log("HUD_PostPitchingCareerRecord", IdOf(player), index, value);
}
void HUD_PostSingleGameRecord(const PlayerRecord* player, i32 index, i32 value) {
  StandIn_Log("HUD_PostSingleGameRecord", IdOf(player), index, value);
}
// A tie is logged under its own name, since its three numbers alone could equal those of
// HUD_PostSingleGameRecord.
void HUD_PostSingleGameRecordTie(const PlayerRecord* player, i32 index, i32 value) {
  StandIn_Log("HUD_PostSingleGameRecordTie", IdOf(player), index, value);
}
