// Two match links in one process over a simulated network that loses,
// duplicates, reorders and delays their messages (seeded): both must apply
// the same records at every step, change their delay together,
// and do all of it again the same with the same seed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/appdir.h"
#include "link_peer.h"

namespace {

constexpr i32 kPairSteps = 100000;
// A seed whose run keeps both links up: at this loss a few seeds in ten
// lose some record on every try for 300 steps (four sends, then one every
// 61 steps), and the link stops as it should for a lost peer.
constexpr u32 kPairSeed = 3;
constexpr u32 kPairLossPercent = 20;
constexpr u32 kPairDuplicatePercent = 10;
constexpr u32 kPairStragglerPercent = 5;
// The network's delay in steps: slow and fast phases in turn, so the
// measured round trip both rises and falls.
constexpr i32 kPairPhaseSteps = 20000;

// The network's own generator (splitmix64): nothing of the game's.
struct PairRandom {
  u64 state;
  u64 Next() {
    u64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  u32 Below(u32 n) { return static_cast<u32>((Next() >> 32) % n); }
};

struct PairMessage {
  i64 due;
  int to;
  LinkBytes bytes;
};

struct PairSide {
  MatchLink link;
  PadSlot poll{};
  PadSlot slots[PAD_SLOT_COUNT]{};
  u32 digest = 2166136261u;
  i32 digested = 0;
  int master = 0;
  struct Network* network = nullptr;
};

struct Network {
  PairRandom random{1};
  std::vector<PairMessage> inFlight;
  i64 now = 0;
  std::vector<LinkBytes>* capture = nullptr;  // every message sent, when set
};

void PairFold(u32* digest, const LinkInputRecord* r) {
  for (u8 b : r->bytes) *digest = (*digest ^ b) * 16777619u;
}

// Every message of one side goes through the network toward the other.
void PairSend(void* context, const u8* message, int length) {
  PairSide* side = static_cast<PairSide*>(context);
  Network* net = side->network;
  if (net->capture && net->capture->size() < 4000) net->capture->push_back(LinkBytes(message, message + length));
  const bool slow = (net->now / kPairPhaseSteps) % 2 == 0;
  const int copies = net->random.Below(100) < kPairDuplicatePercent ? 2 : 1;
  for (int c = 0; c < copies; ++c) {
    if (net->random.Below(100) < kPairLossPercent) continue;
    // 2-4 steps in the slow phases, 0-2 in the fast ones, and now and then
    // a straggler up to 8 more: 0-12 in all.
    i64 delay = slow ? 2 + net->random.Below(3) : net->random.Below(3);
    if (net->random.Below(100) < kPairStragglerPercent) delay += net->random.Below(9);
    net->inFlight.push_back({net->now + delay, side->master ? 1 : 0, LinkBytes(message, message + length)});
  }
}

// Both sides' applied records, folded in the master's order.
void PairApplied(void* context, const LinkInputRecord* local, const LinkInputRecord* remote) {
  PairSide* side = static_cast<PairSide*>(context);
  if (side->digested >= kPairSteps) return;
  PairFold(&side->digest, side->master ? local : remote);
  PairFold(&side->digest, side->master ? remote : local);
  side->digested += 1;
}

// The input of a step: drawn from the seed, the side and the link's frame.
void PairInput(PadSlot* poll, u32 seed, int side, u32 frame) {
  PairRandom r{(static_cast<u64>(seed) << 32) ^ (static_cast<u64>(side) << 20) ^ frame};
  const u32 buttons = static_cast<u32>(r.Next());
  poll->flags = PAD_FLAG_CONNECTED;
  for (int i = 0; i < PAD_BUTTON_COUNT; ++i) poll->current.held[i] = (buttons >> i) & 1u;
  for (f32& a : poll->current.analog) a = static_cast<f32>(static_cast<i32>(r.Below(255)) - 127) / 127.0f;
}

struct PairResult {
  u32 digest[2];
  i32 applied[2];
  i32 changes[2];
  i32 changeFrames[2][8];
  i32 changeDelays[2][8];
  i32 stalls[2], resends[2];
  i32 active[2];
  i64 iterations;
  i32 rttMean;
};

PairResult PairRun(u32 seed, std::vector<LinkBytes>* capture = nullptr) {
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  Network net;
  net.random.state = seed;
  net.capture = capture;
  static PairSide sides[2];
  for (int s = 0; s < 2; ++s) {
    PairSide& side = sides[s];
    side = PairSide{};
    side.master = s == 0;
    side.network = &net;
    side.link = MatchLink{};
    side.link.send = PairSend;
    side.link.send_context = &side;
    side.link.input = &side.poll;
    side.link.slots = side.slots;
    side.link.on_apply = PairApplied;
    side.link.apply_context = &side;
    // Each console plays its port 0: on both the local player is slot 0.
    Link_StartOn(&side.link, side.master, static_cast<i32>(seed), 0);
  }
  PairResult result{};
  for (net.now = 0; net.now < 4 * kPairSteps; ++net.now) {
    if (sides[0].digested >= kPairSteps && sides[1].digested >= kPairSteps) break;
    for (int s = 0; s < 2; ++s) {
      // Deliver what is due, in the order it was sent.
      std::vector<PairMessage> due;
      std::vector<PairMessage> later;
      for (PairMessage& m : net.inFlight) (m.due <= net.now && m.to == s ? due : later).push_back(std::move(m));
      net.inFlight.swap(later);
      for (const PairMessage& m : due) Link_ReceiveOn(&sides[s].link, m.bytes.data(), static_cast<int>(m.bytes.size()));
      PairInput(&sides[s].poll, seed, s, sides[s].link.frame);
      Link_StepOn(&sides[s].link);
    }
  }
  result.iterations = net.now;
  for (int s = 0; s < 2; ++s) {
    const MatchLink& l = sides[s].link;
    result.digest[s] = sides[s].digest;
    result.applied[s] = sides[s].digested;
    result.changes[s] = l.counters.delay_changes;
    for (int i = 0; i < 8; ++i) {
      result.changeFrames[s][i] = l.counters.change_frames[i];
      result.changeDelays[s][i] = l.counters.change_delays[i];
    }
    result.stalls[s] = l.counters.stalls;
    result.resends[s] = l.counters.resends;
    result.active[s] = l.active;
  }
  result.rttMean = sides[0].link.counters.rtt_rounds
                       ? static_cast<i32>(sides[0].link.counters.rtt_mean_sum / sides[0].link.counters.rtt_rounds)
                       : 0;
  return result;
}

TEST(LinkPairTest, BothSidesApplyTheSameRecordsThroughALossyNetwork) {
  const PairResult a = PairRun(kPairSeed);
  std::printf("pair: %lld steps run; stalls %d/%d, resends %d/%d, delay changes %d, mean round trip %d steps\n",
              static_cast<long long>(a.iterations), a.stalls[0], a.stalls[1], a.resends[0], a.resends[1],
              a.changes[0], a.rttMean);
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(a.applied[s], kPairSteps) << s;
    EXPECT_EQ(a.active[s], 1) << s << ": neither link stopped";
  }
  EXPECT_EQ(a.digest[0], a.digest[1]) << "the same records at every step";
  // The delay changed, on both sides at the same steps to the same delays.
  // (It falls: a step applies only once its record is held, so a measured
  // round trip never passes the delay, and a rise needs a spread of them
  // that this network does not make; the decision itself is in the link's
  // tests.)
  EXPECT_GE(a.changes[0], 1);
  EXPECT_EQ(a.changes[0], a.changes[1]);
  for (int i = 0; i < std::min(a.changes[0], 8); ++i) {
    EXPECT_EQ(a.changeFrames[0][i], a.changeFrames[1][i]) << i;
    EXPECT_EQ(a.changeDelays[0][i], a.changeDelays[1][i]) << i;
  }
  // The same seed: the same run.
  const PairResult b = PairRun(kPairSeed);
  EXPECT_EQ(b.digest[0], a.digest[0]);
  EXPECT_EQ(b.digest[1], a.digest[1]);
  EXPECT_EQ(b.iterations, a.iterations);
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b.changeFrames[s][i], a.changeFrames[s][i]) << s << " " << i;
}

// The link fuzz target's seeds are messages of a pair run (seed 7): this
// test makes them, compares them with fuzz/corpus/matchlink/ and replays
// each through a running link, which must take every one of them (none is
// refused). Run with VARDLE_LINK_REWRITE_SEEDS=1 to write them after a
// change of format.
TEST(LinkPairTest, TheFuzzSeedsAreMessagesOfAPairRun) {
  std::vector<LinkBytes> capture;
  PairRun(7, &capture);
  std::map<std::string, LinkBytes> seeds;
  int written = 0;
  int byType[4] = {};
  for (size_t i = 0; i < capture.size() && written < 24; ++i) {
    const LinkBytes& m = capture[i];
    const int type = m[2] & 3;
    if (byType[type] >= 6 || (type == LINK_MSG_INPUT && m[3] == 0 && byType[type] > 0)) continue;
    byType[type] += 1;
    // The target's input: a state byte, then the message as u16 length and bytes.
    for (u8 state = 0; state < 3; ++state) {
      if (state && type == LINK_MSG_INPUT && byType[type] > 2) continue;
      LinkBytes seed = {static_cast<u8>(state | (written % 2 ? 4 : 0)), static_cast<u8>(m.size() & 0xFF),
                        static_cast<u8>(m.size() >> 8)};
      seed.insert(seed.end(), m.begin(), m.end());
      seeds["pair_" + std::to_string(written) + "_" + std::to_string(state)] = seed;
    }
    ++written;
  }
  const std::string folder = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/matchlink/";
  const bool rewrite = std::getenv("VARDLE_LINK_REWRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    if (rewrite) {
      std::ofstream(folder + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
    }
    std::ifstream in(folder + name, std::ios::binary);
    const LinkBytes onDisc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisc, bytes) << name;
    // Replayed: a running link takes the message.
    static MatchLink link;
    static PadSlot poll, slots[PAD_SLOT_COUNT];
    link = MatchLink{};
    link.input = &poll;
    link.slots = slots;
    Link_StartOn(&link, bytes[0] & 4 ? 1 : 0, 1, 0);
    Link_ReceiveOn(&link, bytes.data() + 3, static_cast<int>(bytes.size()) - 3);
    EXPECT_EQ(link.counters.messages_dropped, 0) << name;
  }
  EXPECT_EQ(seeds.size(), 46u);
}

}  // namespace
