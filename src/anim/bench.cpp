// The dugout benches: bench lines from the ballpark markers and the seating
// of the players who are not on the field.
#include "anim/bench.h"

#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "anim/animtables.h"
#include "anim/motion.h"
#include "base/math.h"
#include "core/appdir.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/duel.h"
#include "game/onfield_neighbours.h"
#include "league/playerrecord.h"
#include "play/roles.h"
#include "render/stadium.h"

namespace {

// Turns the dugout markers into two bench lines and puts players who hold no field slot on fixed
// spots along them. Char_InitBenches has to run first, since seating reads the lines it builds.
// Char_SetupFieldSlots then empties the slots, picks a player for each spot and passes him to
// Char_PlaceOnBench, which sets his place, state, motion and look. The seated state also marks a
// player as taken, so old occupants must be released before the search starts.
constexpr f32 LINE_UNITS = 40.0f;  // a line is divided into this many spacing units
// The limits take effect on lines shorter than 25 ft (25 / 40 = 0.625) and longer than 60 ft (60 /
// 40 = 1.5).
constexpr f32 MIN_SPACING = 0.625f;
constexpr f32 MAX_SPACING = 1.5f;
constexpr f32 kPi = 3.14159265f;
constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i8 FIELD_SLOT_ON_DECK = 9;
constexpr i8 FIELD_SLOT_SEATED = -1;  // 255: none
constexpr i32 POSITION_PITCHER = 1;

// The offsets of the on-deck entry are not read: its place comes from a ballpark marker.
constexpr BenchSpot kBattingSpots[BENCH_BATTING_SPOTS] = {
    {0.0f, 0.0f, 352, 1},  // the on-deck circle
    {4.5f, 0.0f, 453, 0},  {9.5f, 0.0f, 453, 0}, {16.5f, 0.0f, 453, 0},
    {24.5f, 0.0f, 453, 0}, {27.0f, 0.0f, 453, 0}, {37.0f, 0.0f, 453, 0},
    {19.0f, -3.0f, 698, 0}, {31.0f, -5.0f, 346, 0},
};
constexpr BenchSpot kFieldingSpots[BENCH_FIELDING_SPOTS] = {
    {6.0f, 0.0f, 453, 0},  {13.0f, 0.0f, 453, 0}, {16.0f, 0.0f, 453, 0},
    {23.0f, 0.0f, 453, 0}, {26.0f, 0.0f, 453, 0}, {34.5f, 0.0f, 453, 0},
    {20.0f, -4.0f, 698, 0}, {31.5f, -5.0f, 699, 0},
};

// The bench slots and the two lines: rebuilt at every game set-up and
// seating; never saved.
struct Benches {
  Player* slot[BENCH_SLOT_COUNT];
  BenchLine line[2];  // [0] visitor, [1] home
};
Benches sBenches;

f32 WrapAngle(f32 a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

void BuildLine(BenchLine* line, u32 homeSide, i32 startMarker, i32 endMarker) {
  *line = BenchLine{};
  line->homeSide = homeSide;
  std::memcpy(line->start, Stadium_GetMarkerPosition(startMarker), sizeof line->start);
  std::memcpy(line->end, Stadium_GetMarkerPosition(endMarker), sizeof line->end);
  const f32 dx = line->end[0] - line->start[0];
  const f32 dy = line->end[1] - line->start[1];
  const f32 dz = line->end[2] - line->start[2];
  line->length = std::sqrt(dx * dx + dy * dy + dz * dz);
  const f32 spacing = line->length / LINE_UNITS;
  // A 48 ft line gives a spacing of 1.2, so a spot 24.5 units along it lies 29.4 ft from the
  // start.
  line->spacing = spacing < MIN_SPACING ? MIN_SPACING : spacing > MAX_SPACING ? MAX_SPACING : spacing;
  line->angle = std::atan2(dy, dx);
  // Wrapping is needed because the quarter turn can pass -pi: an angle of -3.0 becomes -4.571,
  // which wraps to 1.712.
  line->facing = WrapAngle(line->angle - 0.5f * kPi);
}

bool OnField(const Player* player) {
  for (const Player* p : gFieldSlots.slot)
    if (p == player) return true;
  return false;
}

bool IsPitcher(const Player* player) {
  return player->record && PR_GetI8(player->record, PR_POSITION) == POSITION_PITCHER;
}

// The roster search for a spot other than the on-deck circle: the next
// free player after the last one chosen; non-pitchers first, then, once
// none is left, pitchers from the start of the roster.
struct Search {
  GameTeam* team;
  i32 last = -1;
  int pass = 0;  // 0 non-pitchers, 1 pitchers

  Player* Next() {
    for (;;) {
      for (i32 n = last + 1; n < team->playerCount; ++n) {
        Player* p = team->players[n];
        if (!p || !p->character) continue;
        // Char_PlaceOnBench sets the seated state at once, so a player given an earlier spot, the
        // on-deck batter included, is not found again.
        if (p->character->actionState == BENCH_STATE_SEATED || OnField(p)) continue;
        if (IsPitcher(p) != (pass == 1)) continue;
        last = n;
        return p;
      }
      if (pass == 1) return nullptr;
      // The second pass starts over from the head of the roster, because the first one stepped
      // past the pitchers. When that pass runs out too, later calls keep returning null.
      pass = 1;
      last = -1;
    }
  }
};

// A batter named by the caller wins; otherwise the next batter comes from the team, or in a duel
// from the duel's own order.
Player* OnDeckPlayer(GameTeam* team, Player* given, bool duel) {
  if (given) return given;
  if (!duel) return Team_GetNextBatter(team);
  i32 index = 0;
  PlayerRecord* record = Duel_GetNextHitter(&index, 0);
  if (!record) {
    // With no next hitter nobody holds the on-deck bat, so it is hidden.
    gGameBats[1].visible = 0;
    return nullptr;
  }
  return Team_FindPlayerByRoster(team, record);
}

void SeatSide(GameTeam* team, i32 firstSlot, const BenchSpot* spots, i32 count, Player* onDeck, bool duel) {
  if (!team) return;
  // The dugout follows the team's home or visitor side, not whether it bats or fields.
  const BenchLine* line = &sBenches.line[team->side == 1 ? 1 : 0];
  const bool editor = AppDir_GetMode(&gAppDirector) == APPDIR_MODE_CUTSCENE_EDITOR;
  Search search{team};
  for (i32 k = 0; k < count; ++k) {
    const BenchSpot& spot = spots[k];
    Player* player;
    // In the cutscene editor the on-deck spot is filled by the roster search like the others.
    if (spot.onDeck && !editor) {
      player = OnDeckPlayer(team, onDeck, duel);
      if (!player || !player->character) continue;
      player->fieldSlot = FIELD_SLOT_ON_DECK;
    } else {
      player = search.Next();
      if (!player) {
        if (duel) break;
        continue;
      }
      player->fieldSlot = FIELD_SLOT_SEATED;
    }
    // The slot number follows the spot, not the number of players seated, so a skipped spot leaves
    // a gap instead of shifting the rest.
    Char_PlaceOnBench(firstSlot + k, player, line, &spot);
  }
}

}  // namespace

void Char_InitBenches() {
  sBenches = Benches{};
  BuildLine(&sBenches.line[1], 1, STADIUM_MARKER_BENCH_HOMELEFT, STADIUM_MARKER_BENCH_HOMERIGHT);
  BuildLine(&sBenches.line[0], 0, STADIUM_MARKER_BENCH_AWAYLEFT, STADIUM_MARKER_BENCH_AWAYRIGHT);
}

void Char_SetupFieldSlots(GameTeam* battingTeam, GameTeam* fieldingTeam, Player* onDeck) {
  for (Player*& occupant : sBenches.slot) {
    // Only a figure still in the seated state is released; one that has since moved to another
    // state keeps it. Without the release the search would pass over last time's occupants.
    if (occupant && occupant->character && occupant->character->actionState == BENCH_STATE_SEATED)
      Char_SetState(occupant->character, 0);
    occupant = nullptr;
  }
  const bool duel = gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == GAME_MODE_ZIV_AZUZ;
  SeatSide(battingTeam, 0, kBattingSpots, BENCH_BATTING_SPOTS, onDeck, duel);
  SeatSide(fieldingTeam, BENCH_BATTING_SPOTS, kFieldingSpots, BENCH_FIELDING_SPOTS, nullptr, duel);
  // Comes after the seating, which gives this same bat to the on-deck batter, so that the flag
  // ends up cleared.
  Bat_ClearInHand(&gGameBats[1]);
}

void Char_PlaceOnBench(i32 slot, Player* player, const BenchLine* line, const BenchSpot* spot) {
  if (slot < 0 || slot >= BENCH_SLOT_COUNT || !player || !player->character) return;
  sBenches.slot[slot] = player;
  CharBody* body = player->character;
  f32 at[3];
  if (spot->onDeck) {
    const i32 marker = line->homeSide ? STADIUM_MARKER_ONDECK_HOME : STADIUM_MARKER_ONDECK_AWAY;
    std::memcpy(at, Stadium_GetMarkerPosition(marker), sizeof at);
  } else {
    // Only the distance along the line is scaled; the one across stays in feet. With angle 0 and
    // spacing 1, the spot (20, -4) lies 20 ft along x and 4 ft towards -y, the side the line's
    // facing of -pi/2 points to.
    const f32 a = spot->along * line->spacing;
    const f32 c = spot->across;
    const f32 cs = std::cos(line->angle);
    const f32 sn = std::sin(line->angle);
    at[0] = line->start[0] + a * cs - c * sn;
    at[1] = line->start[1] + a * sn + c * cs;
    at[2] = line->start[2];
  }
  // Teleporting also clears the velocity and the previous position, so the jump to the bench is
  // not measured as movement.
  Char_Teleport(body, at);
  Char_SetFacing(body, line->facing);
  Char_SetState(body, BENCH_STATE_SEATED);
  const i32 motion = spot->motion | MOTION_NO_BLEND;
  if (spot->onDeck) {
    // The side must be settled before batsLeftNow is read, as it decides whether the motion is
    // mirrored.
    Batter_UpdateBattingSide(player);
    const i32 left = player->batter && player->batter->batsLeftNow ? 1 : 0;
    Batter_PlayMotionWithBat(body, motion, left, &gGameBats[1]);
    Look_ApplyPlayer(body->model, player);
    Bat_SetHolderLook(&gGameBats[1], &body->model->look);
  } else {
    Char_PlayMotion(body, motion, 0, 1.0f);
    Look_BuildBench(body->model, player);
  }
}

Player* Char_GetBenchPlayer(i32 slot) {
  return slot >= 0 && slot < BENCH_SLOT_COUNT ? sBenches.slot[slot] : nullptr;
}

CharBody* Char_GetBackgroundSlot(i32 slot) {
  const Player* p = Char_GetBenchPlayer(slot);
  return p ? p->character : nullptr;
}

const BenchLine* Char_GetBenchLine(i32 homeSide) { return &sBenches.line[homeSide ? 1 : 0]; }
