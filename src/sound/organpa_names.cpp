// Batters the announcer must not name: generic records, a season that
// hides names, and a fixed list of player ids without a voiced name.
#include <algorithm>

#include "game/onfield.h"
#include "league/playerrecord.h"
#include "season/season_settings.h"
#include "sound/organpa.h"

namespace {

inline constexpr u32 GENERIC_MARK_BYTE = 205;  // 'Y' on a generic record
inline constexpr u32 GENERIC_FLAG_BYTE = 318;
inline constexpr u32 PLAYER_ID_BYTE = 198;     // i16

// Every player of the sample league has a voiced name; these ids are kept
// free of players so the list stays a list of nobody.
constexpr std::array<i16, ORGANPA_NAMELESS_IDS> MakeNameless() {
  std::array<i16, ORGANPA_NAMELESS_IDS> ids{};
  for (i32 i = 0; i < ORGANPA_NAMELESS_IDS; ++i) ids[static_cast<size_t>(i)] = static_cast<i16>(3000 + i);
  return ids;
}

}  // namespace

const std::array<i16, ORGANPA_NAMELESS_IDS> kOrganPANamelessIds = MakeNameless();
static_assert(MakeNameless()[ORGANPA_NAMELESS_IDS - 1] == 3095);

int OrganPA_IsNamelessPlayer(const Player* player) {
  if (!player || !player->record) return 1;  // nobody to name
  const PlayerRecord* r = player->record;
  if (PR_GetU8(r, GENERIC_MARK_BYTE) == 'Y' || PR_GetU8(r, GENERIC_FLAG_BYTE) != 0) return 1;
  if (Season_GetSettingsByte13()) return 1;
  const i16 id = static_cast<i16>(PR_GetI16(r, PLAYER_ID_BYTE));
  return std::binary_search(kOrganPANamelessIds.begin(), kOrganPANamelessIds.end(), id) ? 1 : 0;
}
