// The game digest: FNV-1a over the values of the game in progress, so two
// runs can be compared step by step.
#include <cstring>

#include "anim/anim.h"
#include "base/rand.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"

namespace {

// Folds the values of the running game into one 32-bit hash: the game block, the play record, the
// ball, the teams, the field slots, the listed characters and the two random generators. Each
// value passes through Fnv in a fixed order, without tags, so the order of the calls is part of
// the result. Adding, dropping or moving one changes the digests, and two runs compare only if
// both were hashed by the same sequence. Comparing digests step by step shows when two runs part,
// not which value differs.
constexpr u32 FNV_OFFSET = 2166136261u;
constexpr u32 FNV_PRIME = 16777619u;

struct Fnv {
  u32 h = FNV_OFFSET;
  void Byte(u8 b) {
    // The byte is mixed in before the multiply; the other order gives a different hash.
    h ^= b;
    h *= FNV_PRIME;
  }
  // Feeds the low byte first by shifting, so the result doesn't depend on the machine's byte
  // order: 0x01020304 goes in as 04, 03, 02, 01.
  void U32(u32 v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<u8>(v >> (8 * i)));
  }
  void I32(i32 v) { U32(static_cast<u32>(v)); }
  // Hashes the exact bit pattern, so the smallest rounding difference shows, and 0.0 and -0.0
  // differ although they compare equal.
  void F32(f32 v) {
    u32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  // The closing zero keeps neighbouring texts apart: "ab", "c" and "a", "bc" hash differently. A
  // null pointer hashes like an empty text.
  void Text(const char* text) {
    for (; text && *text; ++text) Byte(static_cast<u8>(*text));
    Byte(0);
  }
};

}  // namespace

// Fields are fed one by one instead of hashing the structs' memory, since addresses and padding
// bytes can differ between runs that play the same.
u32 Game_ComputeDigest() {
  Fnv f;
  const GameBlock& g = gGame;
  // The game block's values; its pointers (settings, options, draw-log
  // names) are left out, the names go in as text.
  f.I32(g.stepCounter);
  f.F32(g.clock);
  f.Byte(g.playState);
  f.Byte(g.previousPlayState);
  f.F32(g.timeInState);
  f.I32(g.framesInState);
  f.F32(g.previousTimeInState);
  f.I32(g.previousFramesInState);
  f.Byte(g.requestedPlayState);
  f.F32(g.stepLength);
  f.F32(g.targetTimeScale);
  f.F32(g.rampFactor);
  f.F32(g.timeScale);
  f.I32(g.fullStep);
  f.I32(g.inning);
  f.I32(g.half);
  f.I32(g.outs);
  f.I32(g.balls);
  f.I32(g.strikes);
  f.Byte(static_cast<u8>(g.homeBatting));
  f.U32(g.presentationRequests);
  f.I32(g.keepCount);
  f.F32(g.pitchSpeed);
  f.Byte(g.pitchCallCode);
  f.Byte(g.locationCode);
  f.Byte(g.zoneCode);
  f.I32(g.pitchRecord.count);
  for (const auto& group : g.pitchRecord.groupCounts)
    for (i32 n : group) f.I32(n);
  f.F32(g.collisionTimer);
  f.Byte(g.contact[0]);
  f.Byte(g.contact[1]);
  f.F32(g.settleTimer);
  f.F32(g.wind[0]);
  f.F32(g.wind[1]);
  f.I32(g.paused);
  f.I32(g.stepInProgress);
  f.I32(g.stepRandomPosition);
  f.I32(g.drawCount);
  // The loop stops at the log's size even if the count is larger; the full count is hashed above,
  // so further draws still show.
  for (i32 i = 0; i < g.drawCount && i < GAME_DRAW_LOG_SIZE; ++i) {
    f.Text(g.drawFile[i]);
    f.I32(g.drawLine[i]);
  }
  // The play record.
  const PlayState& p = gPlayState;
  f.Byte(p.alignment);
  f.Byte(p.secondAlignment);
  // A ballFielder of -1, no fielder chosen, goes in as 255.
  f.Byte(static_cast<u8>(p.ballFielder));
  f.I32(p.chaseCounter);
  f.I32(p.fielderByHand);
  f.Byte(p.throwTargetBase);
  for (f32 v : p.throwTarget) f.F32(v);
  f.I32(p.throwWord);
  for (f32 v : p.throwPoint) f.F32(v);
  f.I32(p.holdCount);
  f.I32(p.throwsThisPitch);
  f.Byte(p.launchClass);
  f.I32(p.launchWord);
  f.I32(p.playWord);
  f.I32(p.stealWord);
  f.Byte(p.bobble);
  f.Byte(p.relayAim);
  // The game ball (its holder as a field slot: 13 none, 255 off the
  // slots), the path's indexes and the flight events.
  const Ball& b = gBall;
  f.Byte(b.state);
  f.F32(b.timeInState);
  // The holder is turned into a slot number because his address may change from run to run.
  u8 holder = 13;
  if (b.holder) {
    holder = 255;
    for (i32 slot = 0; slot < GAME_FIELD_SLOTS; ++slot)
      if (FieldSlot_GetPlayer(slot) == b.holder) holder = static_cast<u8>(slot);
  }
  f.Byte(holder);
  auto vec = [&f](const Vec3& v) {
    f.F32(v.x);
    f.F32(v.y);
    f.F32(v.z);
  };
  vec(b.position);
  vec(b.velocity);
  vec(b.previousPosition);
  for (f32 a : b.displayAngles) f.F32(a);
  f.F32(b.distanceFromHome);
  vec(b.direction);
  f.F32(b.speed);
  f.F32(b.speedMph);
  f.F32(b.horizontalSpeed);
  f.F32(b.horizontalSpeedMph);
  f.F32(b.timeScale);
  f.F32(b.spin);
  f.F32(b.spinRate);
  f.F32(b.spinRateChange);
  f.F32(b.liftFactor);
  f.F32(b.liftAcceleration);
  vec(b.spinAxis);
  vec(b.liftDirection);
  vec(b.breakA);
  vec(b.breakB);
  f.U32(b.zoneTouched);
  f.F32(b.zoneU);
  f.F32(b.zoneV);
  f.F32(b.landingZone[0]);
  f.F32(b.landingZone[1]);
  f.F32(b.homeRunDistance);
  f.U32(b.bunt);
  f.F32(b.catchSpeedMph);
  f.F32(b.launchTime);
  f.F32(b.exitSpeed);
  f.F32(b.launchHeading);
  f.F32(b.launchElevation);
  vec(b.contactPoint);
  f.U32(b.fielderTouched);
  f.U32(b.landedFair);
  f.U32(b.hitByPitch);
  f.I32(gBallPath.count);
  f.I32(gBallPath.current);
  f.I32(gBallPath.committed);
  for (const BallEvent& e : gBallEvents) {
    f.U32(e.state);
    f.I32(e.sample);
    vec(e.point);
  }
  // The teams' counters and the field slots: who stands where (side,
  // roster index, lineup position) and his character's state and place.
  for (i32 t = 0; t < 2; ++t) {
    // Team_Get must give a team for both indexes, so a digest needs both sides set up.
    const GameTeam* team = Team_Get(t);
    f.I32(team->side);
    f.I32(team->playerCount);
    f.I32(team->battingOrderIndex);
    f.I32(team->hitBatsmen);
    f.I32(team->battingNow);
  }
  for (const Player* player : gFieldSlots.slot) {
    if (!player) {
      // An empty slot still feeds a byte, so a player moving to another slot changes the digest.
      f.Byte(0xFF);
      continue;
    }
    f.I32(player->team ? player->team->side : -1);
    f.I32(player->index);
    f.I32(player->lineupPosition);
    f.Byte(static_cast<u8>(player->fieldSlot));
    if (const PlayerFielder* fielder = player->fielder) {
      f.F32(fielder->catchRadius);
      f.F32(fielder->noCatchTimer);
      f.F32(fielder->deflectCooldown);
    }
    if (const CharBody* body = player->character) {
      f.Byte(body->actionState);
      f.I32(body->framesInState);
      for (f32 v : body->position) f.F32(v);
      f.F32(body->facing);
    }
  }
  // Every listed figure: state, action, motion, play time, place, facing.
  f.I32(Char_GetCount());
  for (i32 i = 0; i < Char_GetCount(); ++i) {
    // This list is walked apart from the field slots, so figures that hold no slot are covered
    // too.
    const CharBody* body = Char_Get(i);
    f.Byte(body->actionState);
    f.U32(body->actionId);
    f.U32(body->motionId);
    f.F32(Char_GetAnimTime(body));
    for (f32 v : body->position) f.F32(v);
    f.F32(body->facing);
  }
  // The game generator and the play generator.
  for (u32 word : gRandGame.state) f.U32(word);
  // Two generators can hold the same words and still differ in their index, so both are hashed.
  f.I32(gRandGame.index);
  for (u32 word : gRandPlay.state) f.U32(word);
  f.I32(gRandPlay.index);
  return f.h;
}
