// User achievements: a profile's trophies kept in its user record, each an
// entry of the kind's row (level, team, date and, for a player's kinds, his
// shortened name). The box score records single-game marks, the season end
// the awards of a player, the general manager's assessment the team marks.
#include <cstdio>
#include <cstring>

#include "core/ps2main.h"
#include "frontend/pregame.h"
#include "hud/hud.h"
#include "league/playerrecord.h"
#include "league/teamdb.h"
#include "screens/listview.h"
#include "screens/profile.h"
#include "screens/trophy.h"
#include "season/season_users.h"

namespace {

constexpr i32 kNameBytes = 12;      // char[12]: at most 11 characters and the end
constexpr i32 kTeamIndexCount = 43;  // the pre-game team numbering, 0-42
constexpr i16 kGameMarkLevel = 1;    // single-game marks keep level 1 only

bool IsKind(i32 kind) { return kind >= 0 && kind < ACHIEVEMENT_KIND_COUNT; }
const AchievementKind& Row(i32 kind) { return gAchievementKinds[kind]; }

i16 StoredLevel(const u8* record, i32 kind) { return static_cast<i16>(ReadLE16(record + Row(kind).levelOffset)); }

// Writes the entry: the level, the team, the shortened player name when
// the kind keeps one, and today's date.
void StoreEntry(u8* record, i32 kind, i16 level, i32 team, const PlayerRecord* player) {
  const AchievementKind& row = Row(kind);
  WriteLE16(record + row.levelOffset, static_cast<u16>(level));
  WriteLE16(record + row.teamOffset, static_cast<u16>(static_cast<i16>(team)));
  if (row.nameOffset) {
    char* name = reinterpret_cast<char*>(record + row.nameOffset);
    std::memset(name, 0, kNameBytes);
    if (player) std::snprintf(name, kNameBytes, "%s", StatTable_ShortPlayerName(player));
  }
  WriteLE32(record + row.dateOffset, UserRec_GetDate());
}

u8 GameMode() {
  const u8* pregame = Pregame_GetSettings();
  return pregame ? pregame[PREGAME_OFFSET_GAME_MODE] : 0;
}

// A single-game mark: level 1 only, counted games only, the side's profile
// ("NO USER" included, "CPU" and online games not).
void RecordGameMark(i32 kind, i32 level, const PlayerRecord* player, i32 counting) {
  if (!counting || level != kGameMarkLevel || !player || !IsKind(kind)) return;
  const i32 user = UserRec_GetSideUser(PR_GetI8(player, PR_GAME_SIDE));
  if (user < 0 || GameMode() == GAME_MODE_ONLINE) return;
  u8* record = Profile_GetUser(user);
  if (!record || StoredLevel(record, kind) >= kGameMarkLevel) return;
  StoreEntry(record, kind, kGameMarkLevel, PR_GetI8(player, PR_TEAM), player);
  // Only a trophy just stored is announced: a level the profile already
  // holds earns nothing new.
  HUD_SetTrophyPending();
}

// A season award or team mark for the profile that runs the team, kept
// only above the level it holds.
void RecordSeasonMark(i32 kind, i32 level, i32 team, const PlayerRecord* player) {
  if (!IsKind(kind)) return;
  const i32 user = UserRec_GetTeamUser(team);
  if (user < 0) return;
  u8* record = Profile_GetUser(user);
  if (!record || level <= StoredLevel(record, kind)) return;
  StoreEntry(record, kind, static_cast<i16>(level), team, player);
}

i32 FromBcd(u32 b) { return static_cast<i32>((b >> 4) * 10 + (b & 15)); }

}  // namespace

i32 Achievement_GetModelSlot(i32 kind) { return IsKind(kind) ? Row(kind).modelSlot : -1; }
const f32* Achievement_GetShelfPlace(i32 kind) { return IsKind(kind) ? Row(kind).shelf : nullptr; }
const f32* Achievement_GetRotation(i32 kind) { return IsKind(kind) ? Row(kind).rotation : nullptr; }

void UserRec_RecordPlayerAward(i32 kind, i32 level, const PlayerRecord* player, i32 counting) {
  if (kind < ACHIEVEMENT_FIRST_PLAYER_GAME || kind >= ACHIEVEMENT_FIRST_TEAM_GAME) return;
  RecordGameMark(kind, level, player, counting);
}

void UserRec_RecordPlayerMark(i32 kind, i32 level, const PlayerRecord* player, i32 counting) {
  if (kind < ACHIEVEMENT_FIRST_TEAM_GAME || kind >= ACHIEVEMENT_KIND_COUNT) return;
  RecordGameMark(kind, level, player, counting);
}

void UserRec_RecordSeasonAward(i32 kind, i32 level, const PlayerRecord* player) {
  if (kind < 0 || kind >= ACHIEVEMENT_FIRST_TEAM_MARK || !player) return;
  RecordSeasonMark(kind, level, PR_GetI8(player, PR_TEAM), player);
}

void UserRec_RecordTeamMark(i32 kind, i32 level, i32 team) {
  if (kind < ACHIEVEMENT_FIRST_TEAM_MARK || kind >= ACHIEVEMENT_FIRST_PLAYER_GAME) return;
  RecordSeasonMark(kind, level, team, nullptr);
}

i32 UserRec_GetSideUser(i32 side) {
  const u8* pregame = Pregame_GetSettings();
  if (!pregame) return -1;
  return static_cast<i32>(ReadLE32(pregame + (side ? PREGAME_OFFSET_HOME_USER : PREGAME_OFFSET_AWAY_USER)));
}

i32 UserRec_GetTeamUser(i32 team) {
  const i32 user = Season_GetTeamUserProfile(team);
  // The season's lists keep -1 and -2 for a team without a profile.
  return user < 0 ? -1 : user;
}

u32 UserRec_GetDate() {
  u32 clock[7];
  Main_GetClock(clock);
  const i32 year = FromBcd(clock[0]) % 100, month = FromBcd(clock[1]), day = FromBcd(clock[2]);
  return static_cast<u32>(year * 10000 + day * 100 + month);
}

i32 UserRec_GetAchievementLevel(const u8* record, i32 kind) {
  if (!record || !IsKind(kind)) return 0;
  return record[Row(kind).levelOffset];
}

const char* UserRec_GetAchievementName(const u8* record, i32 kind) {
  static char name[kNameBytes];
  if (!record || !IsKind(kind) || !Row(kind).nameOffset) return nullptr;
  std::memcpy(name, record + Row(kind).nameOffset, kNameBytes - 1);
  name[kNameBytes - 1] = 0;
  return name;
}

const u8* UserRec_GetAchievementTeam(const u8* record, i32 kind) {
  if (!record || !IsKind(kind)) return nullptr;
  const i32 team = static_cast<i16>(ReadLE16(record + Row(kind).teamOffset));
  return team >= 0 && team < kTeamIndexCount ? TeamDB_GetTeam(team) : nullptr;
}

u32 UserRec_GetAchievementDate(const u8* record, i32 kind) {
  if (!record || !IsKind(kind)) return 0;
  return ReadLE32(record + Row(kind).dateOffset);
}
