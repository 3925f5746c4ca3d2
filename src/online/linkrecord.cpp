// The match link's input records, their game-state stamps and the online
// game's step history.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/character.h"
#include "core/appdir.h"
#include "frontend/menus.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "online/link_local.h"
#include "online/online_pause.h"
#include "platform/sys.h"
#include "play/play.h"

namespace {

// The modes in which a game is in progress: their records carry the whole
// stamp.
bool GameInProgress(u32 mode) { return mode >= APPDIR_MODE_GAME && mode <= APPDIR_MODE_TRAXA; }

// trunc(127 x v) as a signed byte. A value the poll cannot give (beyond
// any i16, or not a number) is held first, so the conversion stays defined.
u8 PackAnalog(f32 v) {
  // The scaled value is truncated toward zero and kept as two's complement: 1.0 gives 127 (0x7F),
  // and -0.5 gives -63.5, then -63 (0xC1).
  f32 scaled = 127.0f * v;
  // Only a NaN differs from itself. It has to be caught here, since both range tests below are
  // false for it and it would reach the integer conversion.
  if (!(scaled == scaled)) scaled = 0.0f;
  if (scaled > 32767.0f) scaled = 32767.0f;
  if (scaled < -32768.0f) scaled = -32768.0f;
  return static_cast<u8>(static_cast<i32>(scaled) & 0xFF);
}

// The stamp's fields.
u32 StampMode(u32 s) { return s & 31u; }
// The shifts and masks must match those in LinkRecord_StampState. Mode 7, play state 3, step 12,
// generator position 5 and seeded 1 pack to 0x0102B067, and these readers take the same five
// numbers back out.
u32 StampPlayState(u32 s) { return (s >> 5) & 31u; }
u32 StampStateSteps(u32 s) { return (s >> 10) & 31u; }
u32 StampRandom(u32 s) { return (s >> 15) & 511u; }
u32 StampSeeded(u32 s) { return s >> 24; }

// Written by LinkRecord_CompareState on a difference, so it is empty until the first one, and a
// later compare that agrees leaves the old text standing.
char sMismatchText[96];
LinkHistory sHistory;

void TakeSnapshot(u16 menu) {
  LinkHistorySnapshot& s = sHistory.ring[sHistory.index];
  // The entry may still hold a snapshot from twenty steps ago. Clearing it first makes slots
  // without a player and path entries past the end read as 0.
  s = LinkHistorySnapshot{};
  s.step_counter = gGame.stepCounter;
  s.play_state = gGame.playState;
  s.frames_in_state = gGame.framesInState;
  s.menu = menu;
  s.ball_state = gBall.state;
  s.ball_time_in_state = gBall.timeInState;
  s.ball_position[0] = gBall.position.x;
  s.ball_position[1] = gBall.position.y;
  s.ball_position[2] = gBall.position.z;
  s.ball_velocity[0] = gBall.velocity.x;
  s.ball_velocity[1] = gBall.velocity.y;
  s.ball_velocity[2] = gBall.velocity.z;
  s.inning = gGame.inning;
  s.half = gGame.half;
  s.outs = gGame.outs;
  s.balls = gGame.balls;
  s.strikes = gGame.strikes;
  s.random_position = Game_GetRandomPosition();
  // The snapshot has 13 slot entries, so GAME_FIELD_SLOTS must not grow past 13 without widening
  // the array and the report's loop.
  for (i32 slot = 0; slot < GAME_FIELD_SLOTS; ++slot) {
    const Player* p = FieldSlot_GetPlayer(slot);
    if (!p) continue;
    s.slots[slot].action_state = Player_GetActionState(p);
    s.slots[slot].task = Fielder_GetTask(p);
    if (const CharBody* body = Player_GetCharacter(p)) s.slots[slot].anim_time = Char_GetAnimTime(body);
  }
  // A negative current sample counts as 0. With current 100 and count 130, samples 100-129 fill
  // entries 0-29 and entries 30-59 stay 0.
  const i32 first = gBallPath.current < 0 ? 0 : gBallPath.current;
  for (i32 i = 0; i < LINK_HISTORY_PATH; ++i) {
    const i32 at = first + i;
    if (at >= gBallPath.count || at >= BALL_PATH_SAMPLES) break;
    s.path[i] = gBallPath.samples[at];
  }
  // The index wraps from 19 to 0 while the count keeps rising; Link_ReportMismatch needs both to
  // tell a partly filled ring from a full one.
  sHistory.index = (sHistory.index + 1) % LINK_HISTORY_STEPS;
  sHistory.count += 1;
}

}  // namespace

void LinkRecord_Pack(LinkInputRecord* record, const PadSlot* poll) {
  u32 word = 0;
  for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
    if (poll->current.held[i]) word |= 1u << i;
  if (poll->flags & PAD_FLAG_CONNECTED) word |= LINK_RECORD_CONNECTED;
  // This replaces the whole word, so a ring slot or sync flag left in the record is cleared; a
  // caller that wants either must set it after packing.
  WriteLE32(record->bytes, word);
  for (int i = 0; i < PAD_ANALOG_COUNT; ++i)
    record->bytes[LINK_RECORD_OFFSET_ANALOG + i] = PackAnalog(poll->current.analog[i]);
  LinkRecord_StampState(record);
}

void LinkRecord_Blank(LinkInputRecord* record) {
  std::memset(record->bytes, 0, sizeof(record->bytes));
  WriteLE32(record->bytes, LINK_RECORD_CONNECTED);
}

void LinkRecord_Unpack(PadSlot* slot, const LinkInputRecord* record) {
  const u32 word = ReadLE32(record->bytes);
  // The byte is read as signed before the division: 0xC1 is -63 and gives about -0.496, so a stick
  // at -0.5 does not come back exactly.
  for (int i = 0; i < PAD_ANALOG_COUNT; ++i)
    slot->current.analog[i] = static_cast<i8>(record->bytes[LINK_RECORD_OFFSET_ANALOG + i]) / 127.0f;
  for (int i = 0; i < PAD_BUTTON_COUNT; ++i) slot->current.held[i] = (word >> i) & 1u;
  slot->flags = (slot->flags & ~PAD_FLAG_CONNECTED) | ((word & LINK_RECORD_CONNECTED) ? PAD_FLAG_CONNECTED : 0u);
}

void LinkRecord_StampState(LinkInputRecord* record) {
  const u32 mode = AppDir_GetMode(&gAppDirector);
  u32 stamp = mode & 31u;
  f32 ballX = 0.0f;
  if (GameInProgress(mode)) {
    stamp |= (static_cast<u32>(gGame.playState) & 31u) << 5;
    // The counter is cut to its field's width, so only its low bits are ever compared: step 45 is
    // stored as 45 & 31 = 13, the same as step 13.
    stamp |= (static_cast<u32>(gGame.framesInState) & 31u) << 10;
    stamp |= (static_cast<u32>(Game_GetRandomPosition()) & 511u) << 15;
    stamp |= (static_cast<u32>(Game_IsRandomSeeded()) & 0xFFu) << 24;
    ballX = gBall.position.x;
  }
  WriteLE32(record->bytes + LINK_RECORD_OFFSET_STAMP, stamp);
  u32 bits;
  std::memcpy(&bits, &ballX, sizeof(bits));
  WriteLE32(record->bytes + LINK_RECORD_OFFSET_BALL_X, bits);
}

int LinkRecord_CompareState(const LinkInputRecord* a, const LinkInputRecord* b) {
  const u32 sa = ReadLE32(a->bytes + LINK_RECORD_OFFSET_STAMP);
  const u32 sb = ReadLE32(b->bytes + LINK_RECORD_OFFSET_STAMP);
  const u32 xa = ReadLE32(a->bytes + LINK_RECORD_OFFSET_BALL_X);
  const u32 xb = ReadLE32(b->bytes + LINK_RECORD_OFFSET_BALL_X);
  f32 ballA, ballB;
  std::memcpy(&ballA, &xa, sizeof(ballA));
  std::memcpy(&ballB, &xb, sizeof(ballB));
  // Compared as floats, 0.0 and -0.0 agree, while a NaN agrees with nothing, itself included, and
  // so counts as a difference.
  if (StampMode(sa) == StampMode(sb) && StampPlayState(sa) == StampPlayState(sb) &&
      StampStateSteps(sa) == StampStateSteps(sb) && ballA == ballB && StampSeeded(sa) == StampSeeded(sb) &&
      StampRandom(sa) == StampRandom(sb))
    return 1;
  std::snprintf(sMismatchText, sizeof(sMismatchText), "Game State = %d\nGame State Frame = %d\n",
                static_cast<int>(StampPlayState(sa)), static_cast<int>(StampStateSteps(sa)));
  return 0;
}

const char* LinkRecord_GetMismatchText() { return sMismatchText; }

// ---- The step history ----

void Game_RecordStepHistory() { TakeSnapshot(0); }

void Online_RecordStep() { TakeSnapshot(Screen_GetCurrentMenu()); }

LinkHistory* Link_GetHistory() { return &sHistory; }

void Link_ClearHistory() { sHistory = LinkHistory{}; }

void Link_ReportMismatch(const MatchLink* link, const LinkInputRecord* local, const LinkInputRecord* remote) {
  Sys_Warnf("host: link: state mismatch at frame %u\n", static_cast<unsigned>(link->frame));
  const LinkInputRecord* records[2] = {local, remote};
  const char* names[2] = {"local", "remote"};
  for (int r = 0; r < 2; ++r) {
    const u32 s = ReadLE32(records[r]->bytes + LINK_RECORD_OFFSET_STAMP);
    const u32 x = ReadLE32(records[r]->bytes + LINK_RECORD_OFFSET_BALL_X);
    f32 ballX;
    std::memcpy(&ballX, &x, sizeof(ballX));
    Sys_Warnf("host: link: %s stamp mode %u state %u steps %u random %u seeded %u ball x %.9g\n", names[r],
              StampMode(s), StampPlayState(s), StampStateSteps(s), StampRandom(s), StampSeeded(s),
              static_cast<double>(ballX));
  }
  // This is the text of the last difference, so the report has to run after the
  // LinkRecord_CompareState that found it and before another one fails.
  Sys_Warnf("%s", sMismatchText);
  const i32 kept = sHistory.count < LINK_HISTORY_STEPS ? sHistory.count : LINK_HISTORY_STEPS;
  for (i32 k = 0; k < kept; ++k) {
    // Adding LINK_HISTORY_STEPS keeps the remainder from going negative. With index 3 and 20 kept,
    // k = 0 reads entry 3, the oldest; with only 3 written it reads entry 0.
    const LinkHistorySnapshot& s =
        sHistory.ring[(sHistory.index - kept + k + LINK_HISTORY_STEPS) % LINK_HISTORY_STEPS];
    Sys_Warnf("host: link: step %d menu %u state %u/%d ball %u %.6g (%.6g %.6g %.6g) count %d-%d outs %d "
              "random %d\n",
              static_cast<int>(s.step_counter), static_cast<unsigned>(s.menu), static_cast<unsigned>(s.play_state),
              static_cast<int>(s.frames_in_state), static_cast<unsigned>(s.ball_state),
              static_cast<double>(s.ball_time_in_state), static_cast<double>(s.ball_position[0]),
              static_cast<double>(s.ball_position[1]), static_cast<double>(s.ball_position[2]),
              static_cast<int>(s.balls), static_cast<int>(s.strikes), static_cast<int>(s.outs),
              static_cast<int>(s.random_position));
    for (int slot = 0; slot < 13; ++slot)
      if (s.slots[slot].action_state)
        Sys_Warnf("host: link:   slot %d action %u task %d anim %.6g\n", slot,
                  static_cast<unsigned>(s.slots[slot].action_state), static_cast<int>(s.slots[slot].task),
                  static_cast<double>(s.slots[slot].anim_time));
  }
}
