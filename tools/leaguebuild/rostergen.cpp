// The downloadable roster files of our web server: the league's player
// image as the game loads it ("FullLeagueStats.stats"), and the same after
// a handful of trades.
#include <utility>

#include "leaguegen.h"
#include "league/playerrecord.h"
#include "league/statsfile.h"

namespace {

// What follows a player from club to club: the club, its batting orders,
// the major roster, the rotation slot and the staff role.
constexpr u32 kClubFields[] = {PR_TEAM,      PR_ORDER_NODH_VS_R, PR_ORDER_DH_VS_L, PR_ORDER_NODH_VS_L,
                               PR_ORDER_DH_VS_R, PR_MAJOR_ROSTER, PR_ROTATION_SLOT, PR_STAFF_ROLE};

}  // namespace

std::vector<u8> LeagueGen_TradedImage(const std::vector<u8>& players, int trades) {
  std::vector<u8> image = players;
  if (image.size() < STATS_FILE_HEADER_SIZE) return image;
  const u32 count = StatsFile_GetCount(image.data());
  if (STATS_FILE_HEADER_SIZE + static_cast<u64>(count) * PLAYER_RECORD_SIZE > image.size()) return image;
  auto record = [&](u32 i) { return reinterpret_cast<PlayerRecord*>(image.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE); };
  // Trade k: the first player of club 2k and the first of club 2k + 1 who
  // plays the same position, both on a major roster, change places.
  int made = 0;
  for (int k = 0; made < trades && 2 * k + 1 < 30; ++k) {
    for (u32 a = 0; a < count; ++a) {
      PlayerRecord* ra = record(a);
      if (PR_GetI8(ra, PR_TEAM) != 2 * k || PR_GetI8(ra, PR_MAJOR_ROSTER) <= 0) continue;
      u32 b = 0;
      for (; b < count; ++b) {
        const PlayerRecord* rb = record(b);
        if (PR_GetI8(rb, PR_TEAM) == 2 * k + 1 && PR_GetI8(rb, PR_MAJOR_ROSTER) > 0 &&
            PR_GetI8(rb, PR_POSITION) == PR_GetI8(ra, PR_POSITION))
          break;
      }
      if (b == count) continue;
      for (u32 at : kClubFields) std::swap(ra->bytes[at], record(b)->bytes[at]);
      ++made;
      break;
    }
  }
  return image;
}
