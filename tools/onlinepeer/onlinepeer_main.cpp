// onlinepeer: a second user of our lobby server beside the game's session
// manager (the lobby library has one session a process, so it is a process
// of its own).
//
//   onlinepeer --server HOST:PORT [--name LABEL] STEP...
//
// Each STEP is one command of the scripted lobby client (see the top of
// tools/lobbyclient/lobbyclient_main.cpp), e.g. "login bob hunter2",
// "join Lobby", "room create Room", "expect bytes text alice 4869"; steps
// run in order. Besides the client's events, every text, chat line and data
// message that arrives is printed as "bytes KIND NAME HEX" with all its
// bytes. It exits with 0 only when every step did what it asked.
//
//   onlinepeer ... --link STEPS --master 0|1 --seed N --rate HZ STEP...
//
// With --link, after the steps (which log in and join a game room with the
// other peer) the game's match link runs over the room's plain data: the
// console that decides the delay with --master 1, stepped HZ times a
// second until it has applied STEPS steps (then two seconds more, so that
// the other peer can finish its own). The input of each step is drawn from
// the seed, the side (0 master, 1 not) and the link's frame. At the end it
// prints "link digest HEX applied N stopped 0|1 stalls S resends R
// delay-changes C round-trip M": the digest of every applied record pair
// (the master's first), whether the link stopped before STEPS, and its
// counters (M: the mean round trip in steps over its measured rounds).
// Data messages are not printed in this mode.
//
//   onlinepeer --server HOST:PORT --user NAME:PASSWORD --lobby LOBBY
//              (--challenge USER | --accept) [--rate HZ]
//
// With --challenge or --accept it is a console of the game going online
// without its menus: the game's session manager on a session of its own
// logs in, joins LOBBY and runs the game's connection flow, stepped HZ
// times a second (default 240). It prints "flow in lobby" once there. The
// challenger challenges USER once that user is listed and has answered a
// ping; the other side accepts the first challenge. When the flow starts
// the match it prints "flow match seed S master M own ID opponent ID
// local L remote R" and keeps its session until it is ended; a challenged
// side whose challenger never made the room prints "flow gave up after N
// steps". Screens are taken as entered the step after they are asked. It
// exits 1 when nothing of this happened within 200,000 steps.
//
// With --voice STEPS as well, the headset starts at start-up as the game's
// does (VARDLE_TEST_HEADSET names its microphone and earpiece files) and,
// once the match started, the online per-step hook runs STEPS more steps
// with the voice chat the match started; then it prints "voice steps N
// device 0|1" (whether the headset was open) and exits.
#include <arpa/inet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/appdir.h"
#include "lobby/lobby.h"
#include "lobbyclient.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/link_local.h"
#include "online/online_start.h"
#include "online/voice.h"
#include "online/session.h"
#include "platform/netif.h"

namespace {

struct PeerLink {
  MatchLink link;
  PadSlot poll;
  PadSlot slots[PAD_SLOT_COUNT];
  long steps = 0;
  long digested = 0;
  uint32_t digest = 2166136261u;
  uint32_t seed = 0;
  int side = 0;
};
PeerLink g_peer;

void PeerFold(const LinkInputRecord* r) {
  for (uint8_t b : r->bytes) g_peer.digest = (g_peer.digest ^ b) * 16777619u;
}

void PeerApplied(void*, const LinkInputRecord* local, const LinkInputRecord* remote) {
  if (g_peer.digested >= g_peer.steps) return;
  PeerFold(g_peer.side == 0 ? local : remote);
  PeerFold(g_peer.side == 0 ? remote : local);
  g_peer.digested += 1;
}

void PeerSend(void*, const u8* message, int length) { Lobby_SendData(1, 0, message, length); }

// The step's input, from the seed, the side and the frame (splitmix64).
void PeerInput(u32 frame) {
  uint64_t z = (static_cast<uint64_t>(g_peer.seed) << 32) ^ (static_cast<uint64_t>(g_peer.side) << 20) ^ frame;
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  g_peer.poll.flags = PAD_FLAG_CONNECTED;
  for (int i = 0; i < PAD_BUTTON_COUNT; ++i) g_peer.poll.current.held[i] = (z >> i) & 1u;
  for (int i = 0; i < PAD_ANALOG_COUNT; ++i)
    g_peer.poll.current.analog[i] = static_cast<f32>(static_cast<int>((z >> (20 + 7 * i)) & 0xFF) - 128) / 128.0f;
}

bool RunLink(int master, double rate, const std::function<void()>& pump) {
  MatchLink& link = g_peer.link;
  link = MatchLink{};
  link.send = PeerSend;
  link.input = &g_peer.poll;
  link.slots = g_peer.slots;
  link.on_apply = PeerApplied;
  g_peer.side = master ? 0 : 1;
  Link_StartOn(&link, master, static_cast<i32>(g_peer.seed), 0);
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
  const auto start = Clock::now();
  auto next = start;
  Clock::time_point finished{};
  bool done = false, stopped = false;
  while (Clock::now() - start < std::chrono::seconds(600)) {
    pump();
    PeerInput(link.frame);
    Link_StepOn(&link);
    pump();
    if (!link.active) {
      stopped = g_peer.digested < g_peer.steps;
      break;
    }
    if (g_peer.digested >= g_peer.steps) {
      if (!done) finished = Clock::now();
      done = true;
      if (Clock::now() - finished > std::chrono::seconds(2)) break;
    }
    next += period;
    std::this_thread::sleep_until(next);
  }
  const LinkCounters& k = link.counters;
  std::printf("link digest %08x applied %ld stopped %d stalls %d resends %d delay-changes %d round-trip %.1f\n",
              g_peer.digest, g_peer.digested, stopped ? 1 : 0, k.stalls, k.resends, k.delay_changes,
              k.rtt_rounds ? static_cast<double>(k.rtt_mean_sum) / k.rtt_rounds : 0.0);
  std::fflush(stdout);
  return g_peer.digested >= g_peer.steps && !stopped;
}

// ---- A console going online through the game's own flow ----

struct FlowPeer {
  std::string user, password, lobby, opponent;
  bool challenge = false, accept = false;
  double rate = 240;
  long voiceSteps = 0;
};

int RunFlow(const FlowPeer& fp, const std::string& host, uint16_t port) {
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fp.rate));
  auto next = Clock::now();
  const auto tick = [&] {
    next += period;
    std::this_thread::sleep_until(next);
  };
  constexpr long kStepLimit = 200000;
  long steps = 0;
  // Steps of the manager alone until it is ready again.
  const auto ready = [&] {
    while (steps < kStepLimit) {
      ++steps;
      OnlineConnectUpdate();
      if (Online_GetState() == ONLINE_READY) return true;
      tick();
    }
    return false;
  };
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  if (fp.voiceSteps > 0) HeadsetInit();
  // The host's own interface, up (the session manager watches it).
  NetCtl_Up();
  const std::string portText = std::to_string(port);
  const char* options[] = {"MAX_RETRIES", "24", "SERVER_PORT", portText.c_str(), "LOCAL_PORT", "0", nullptr};
  const int id = SessionOpen("127.0.0.1", static_cast<uint16_t>(fp.rate), options);
  if (id < 0) {
    std::printf("flow: no session (%d)\n", static_cast<int>(LobbyLastError));
    return 1;
  }
  Online_TestAttachSession(id);
  Online_TestSetServerAddress(host.c_str());
  if (!OnlineLogin(fp.user.c_str(), fp.password.c_str()) || !ready() || !Online_GetFlags().logged_in) {
    std::printf("flow: login failed (%d)\n", static_cast<int>(Online_GetLastError()));
    return 1;
  }
  if (!Online_RequestLobbyList() || !ready() || Online_FindLobby(fp.lobby.c_str()) < 0 ||
      !Online_JoinLobby(Online_FindLobby(fp.lobby.c_str())) || !ready() || !Online_GetFlags().in_lobby ||
      !Online_RequestUserList() || !ready()) {
    std::printf("flow: no lobby %s\n", fp.lobby.c_str());
    return 1;
  }
  Online_SetTextCallback(Online_OnChallengeText);
  OnlineFlow* flow = Online_GetFlow();
  OnlineChallenge* challenge = Online_GetChallenge();
  flow->flow_state = FLOW_IN_LOBBY;
  std::printf("flow in lobby\n");
  std::fflush(stdout);
  bool challenged = false, accepted = false, started = false;
  long voiceLeft = fp.voiceSteps;
  while (steps < kStepLimit) {
    ++steps;
    if (fp.challenge && !challenged && flow->flow_state == FLOW_IN_LOBBY) {
      for (int i = 0; i < Online_GetUserCount(); ++i) {
        const LobbyUserRecord* u = Online_GetUserByIndex(i);
        if (u && fp.opponent == u->name && u->ping_ms >= 0) {
          Online_ChallengeFriendly(u->user_id);
          challenged = true;
          break;
        }
      }
    }
    if (fp.accept && !accepted && challenge->challenge_pending && flow->flow_state == FLOW_IN_LOBBY) {
      Online_AcceptChallenge();
      accepted = true;
    }
    const i32 before = flow->flow_state;
    if (started && fp.voiceSteps > 0) {
      Online_StepHook();
      if (--voiceLeft <= 0) {
        const int open = Voice_IsOpen();
        Online_EndVoiceChat();
        std::printf("voice steps %ld device %d\n", fp.voiceSteps, open);
        std::fflush(stdout);
        return 0;
      }
      tick();
      continue;
    }
    Online_FlowStep();
    // The front end enters each screen the flow asks for at once.
    if (flow->flow_state == FLOW_MENU_WAIT) Online_SetMenuEntered(1);
    if (before == FLOW_MATCH_START && !started) {
      started = true;
      std::printf("flow match seed %u master %d own %d opponent %d local %d remote %d\n",
                  static_cast<unsigned>(challenge->match_seed), Online_IsChallenger(),
                  static_cast<int>(Online_GetOwnUserId()), static_cast<int>(Online_GetOpponentId()),
                  static_cast<int>(Online_GetLocalSide()), static_cast<int>(Online_GetRemoteSide()));
      std::fflush(stdout);
    }
    if (accepted && before == FLOW_ROOM_WAIT && flow->flow_state == FLOW_IN_LOBBY) {
      std::printf("flow gave up after %d steps\n", static_cast<int>(flow->flow_counter));
      std::fflush(stdout);
      return 0;
    }
    tick();
  }
  if (!started) std::printf("flow: no match within %ld steps (state %d)\n", kStepLimit, flow->flow_state);
  std::fflush(stdout);
  return started ? 0 : 1;
}

[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr, "onlinepeer: %s\nusage: onlinepeer --server HOST:PORT [--name LABEL] [--link STEPS --master 0|1 --seed N --rate HZ] STEP...\n"
               "       onlinepeer --server HOST:PORT --user NAME:PASSWORD --lobby LOBBY (--challenge USER | --accept) [--rate HZ] [--voice STEPS]\n", why.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  LobbyClientConfig config;
  config.name = "peer";
  config.bytes = true;
  std::vector<std::string> steps;
  bool server = false;
  long linkSteps = 0;
  int master = -1;
  long seed = -1;
  double rate = 0;
  FlowPeer flow;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--accept") {
      flow.accept = true;
      continue;
    }
    if (arg == "--user" || arg == "--lobby" || arg == "--challenge") {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--lobby") flow.lobby = value;
      if (arg == "--challenge") {
        flow.challenge = true;
        flow.opponent = value;
      }
      if (arg == "--user") {
        const size_t colon = value.find(':');
        if (colon == std::string::npos) Usage("--user is NAME:PASSWORD");
        flow.user = value.substr(0, colon);
        flow.password = value.substr(colon + 1);
      }
      continue;
    }
    if (arg == "--voice") {
      if (i + 1 >= argc) Usage("--voice needs STEPS");
      flow.voiceSteps = std::strtol(argv[++i], nullptr, 10);
      if (flow.voiceSteps < 1 || flow.voiceSteps > 100000) Usage("--voice STEPS is 1-100000");
      continue;
    }
    if (arg == "--link" || arg == "--master" || arg == "--seed" || arg == "--rate") {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      char* end = nullptr;
      const double v = std::strtod(argv[++i], &end);
      if (end == nullptr || *end != 0) Usage(arg + " needs a number");
      if (arg == "--link") linkSteps = static_cast<long>(v);
      if (arg == "--master") master = static_cast<int>(v);
      if (arg == "--seed") seed = static_cast<long>(v);
      if (arg == "--rate") rate = v;
      continue;
    }
    if (arg == "--server" || arg == "--name") {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      const std::string value = argv[++i];
      if (arg == "--name") {
        config.name = value;
        continue;
      }
      const size_t colon = value.rfind(':');
      in_addr a;
      char* end = nullptr;
      const long port = colon == std::string::npos ? 0 : std::strtol(value.c_str() + colon + 1, &end, 10);
      if (colon == std::string::npos || inet_aton(value.substr(0, colon).c_str(), &a) == 0 || *end != 0 ||
          port < 1 || port > 65535)
        Usage("a server is HOST:PORT");
      config.server_address = value.substr(0, colon);
      config.server_port = static_cast<uint16_t>(port);
      server = true;
    } else if (arg.rfind("--", 0) == 0) {
      Usage("unknown option " + arg);
    } else {
      steps.push_back(arg);
    }
  }
  if (!server) Usage("no server");
  if (flow.challenge || flow.accept) {
    if (flow.challenge == flow.accept || flow.user.empty() || flow.lobby.empty() || !steps.empty())
      Usage("--challenge USER or --accept, with --user NAME:PASSWORD and --lobby LOBBY and no steps");
    if (rate != 0 && (rate < 1 || rate > 10000)) Usage("--rate HZ is 1-10000");
    if (rate != 0) flow.rate = rate;
    return RunFlow(flow, config.server_address, config.server_port);
  }
  if (steps.empty()) Usage("no steps");
  if (linkSteps != 0 || master >= 0 || seed >= 0 || rate != 0) {
    if (linkSteps < 1 || (master != 0 && master != 1) || seed < 0 || seed > 0xFFFFFFFFL || rate < 1 || rate > 10000)
      Usage("--link STEPS (1 or more) needs --master 0|1, --seed N (0-4294967295) and --rate HZ (1-10000)");
    g_peer.steps = linkSteps;
    g_peer.seed = static_cast<uint32_t>(seed);
    config.bytes = false;
    config.plain_data = [](const uint8_t* data, uint32_t length) {
      if (length >= 3 && data[2] == LINK_MSG_VOICE) return;
      Link_ReceiveOn(&g_peer.link, data, static_cast<int>(length));
    };
    config.link = [master, rate](const std::function<void()>& pump) { return RunLink(master, rate, pump); };
    steps.push_back("link");
  }
  return LobbyClient_Run(config, steps);
}
