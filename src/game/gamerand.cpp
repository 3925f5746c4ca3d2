// The game generator's logged draws. The generator itself is the engine's
// gRandGame; only this module seeds it during a game.
#include "base/rand.h"
#include "game/gameblock.h"
#include "platform/inputscript.h"
#include "platform/sys.h"

namespace {
// Draws made while no step ran: each one is a determinism fault. Counted
// for the program's whole run; never saved.
i32 sOutsideStepDraws = 0;
// Game_RandomCentered's five draws are logged as this file and line.
const char kCenteredFile[] = "Game";
constexpr i32 CENTERED_LINE = 4438;
constexpr f32 CENTERED_SCALE = 1.0f / 327680.0f;  // five draws of 0..131072 -> 0..2
}  // namespace

// The play generator: draws that change a game's outcome but that the draw
// log does not show (a computer batter's timing and aim noise). Seeded with
// the game generator, from its own derived seed, so that a game replays
// whatever the second generator did meanwhile.
RandGen gRandPlay;

void Game_SeedRandom(i32 seed) {
  Rand_Seed(&gRandGame, static_cast<u32>(seed));
  Rand_Seed(&gRandPlay, static_cast<u32>(seed) ^ GAME_PLAY_SEED_MIX);
  // A recorded run keeps the seed, so that its replay plays the same game.
  Input_RecordSeed(static_cast<u32>(seed));
}

i32 Game_GetRandomPosition() { return Rand_GetIndex(&gRandGame); }
int Game_IsRandomSeeded() { return Rand_IsSeeded(&gRandGame); }

void Game_LogRandomDraw(const char* file, i32 line) {
  if (!gGame.stepInProgress) {
    ++sOutsideStepDraws;
    Sys_Trace("determinism fault: game draw outside a step at %s line %d", file ? file : "?", static_cast<int>(line));
  }
  // Draws past the log's room are dropped: nothing reads the log, it only
  // shows which source lines drew early in the last step.
  if (gGame.drawCount < 0 || gGame.drawCount >= GAME_DRAW_LOG_SIZE) return;
  gGame.drawFile[gGame.drawCount] = file;
  gGame.drawLine[gGame.drawCount] = line;
  ++gGame.drawCount;
}

i32 Game_RandomInt(const char* file, i32 line) {
  Game_LogRandomDraw(file, line);
  return Rand_Int(&gRandGame);
}

f32 Game_RandomFloat(const char* file, i32 line) {
  Game_LogRandomDraw(file, line);
  return Rand_Float(&gRandGame);
}

f32 Game_RandomCentered() {
  i32 sum = 0;
  for (int i = 0; i < 5; ++i) sum += Game_RandomInt(kCenteredFile, CENTERED_LINE);
  return static_cast<f32>(sum) * CENTERED_SCALE - 1.0f;
}

f32 Game_PlayRandomFloat() { return Rand_Float(&gRandPlay); }

i32 Game_GetOutsideStepDrawCount() { return sOutsideStepDraws; }
