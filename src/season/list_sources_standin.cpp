// Stand-ins of the lists' other sources until their owners exist: the save
// list's count and the awards page's
// category and league are what a test sets (0); a plain four-place trade
// offer per team.
#include "season/list_sources.h"

namespace {
i32 sSaveCount = 0;
i32 sAwardsCategory = 0, sAwardsLeague = 0;
const void* sOffers[32][4] = {};
bool ValidTeam(i32 team) { return team >= 0 && team < 32; }
}  // namespace

int Trade_AddToOffer(i32 team, const void* player) {
  if (!ValidTeam(team) || !player) return 0;
  for (const void*& place : sOffers[team])
    if (!place) {
      place = player;
      return 1;
    }
  return 0;
}

void Trade_WithdrawFromOffer(i32 team, const void* player) {
  if (!ValidTeam(team)) return;
  const void** offer = sOffers[team];
  for (i32 i = 0; i < 4; ++i) {
    if (offer[i] != player) continue;
    for (i32 j = i; j < 3; ++j) offer[j] = offer[j + 1];
    offer[3] = nullptr;
    return;
  }
}

const void* Trade_GetOfferedPlayer(i32 team, i32 index) {
  return ValidTeam(team) && index >= 0 && index < 4 ? sOffers[team][index] : nullptr;
}

void Trade_StandInClearOffers() {
  for (auto& offer : sOffers)
    for (const void*& place : offer) place = nullptr;
}

i32 SaveList_GetCount() { return sSaveCount; }
void SaveList_StandInSetCount(i32 count) { sSaveCount = count; }
i32 Info_GetAwardsCategory() { return sAwardsCategory; }
i32 Info_GetAwardsLeague() { return sAwardsLeague; }
void Info_StandInSetAwards(i32 category, i32 league) {
  sAwardsCategory = category;
  sAwardsLeague = league;
}
