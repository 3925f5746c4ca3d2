// Two consoles meet through our lobby server: tools/onlinepeer processes
// run the game's own session manager and connection flow (--challenge,
// --accept). The challenge, its acceptance, the challenger's room, its
// announcement and the join bring both into the match's start with the
// same seed, the challenger as master, each holding the other's id. A
// challenged side whose challenger never makes the room gives up after
// 601 steps. The processes step in real time; everything is counted in
// steps, and the waits here are only generous bounds.
#include <gtest/gtest.h>

#ifdef ONLINEPEER_PROGRAM
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audiobuild/wav.h"
#include "lobbyserver.h"

extern char** environ;

namespace {

// One onlinepeer process; its output goes to a file of its own.
class FlowPeerProcess {
 public:
  explicit FlowPeerProcess(std::vector<std::string> args) {
    char pattern[] = "/tmp/vardle_flowpeer_XXXXXX";
    const int fd = mkstemp(pattern);
    out_ = pattern;
    args.insert(args.begin(), ONLINEPEER_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
  }
  ~FlowPeerProcess() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    std::remove(out_.c_str());
  }
  bool Exited() {
    if (!exited_ && pid_ > 0 && ::waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_ || pid_ <= 0;
  }
  std::string Output() const {
    std::ifstream in(out_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The first line starting with prefix, or "".
  std::string Line(const std::string& prefix) const {
    std::ifstream in(out_);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) return line;
    return "";
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
  std::string out_;
};

// "flow match seed S master M own ID ..." as its words by name.
std::map<std::string, long> MatchWords(const std::string& line) {
  std::istringstream in(line.substr(std::string("flow match ").size()));
  std::map<std::string, long> words;
  std::string key;
  long value;
  while (in >> key >> value) words[key] = value;
  return words;
}

class FlowPeers : public testing::Test {
 protected:
  void SetUp() override {
    LobbyServerConfig config;
    config.lobby_port = 0;
    config.game_port = 0;
    config.accounts = {{"alice", "secret"}, {"bob", "hunter2"}};
    config.lobbies = {"Flow"};
    config.seed = 5;
    config.log = [](const std::string&) {};
    std::string error;
    server_ = LobbyServer_Start(config, &error);
    ASSERT_NE(server_, nullptr) << error;
    at_ = "127.0.0.1:" + std::to_string(LobbyServer_Port(server_, LOBBYSERVER_LOBBY));
  }
  void TearDown() override {
    if (server_) LobbyServer_Stop(server_);
  }
  // Runs the server until done() or the peers have all exited (a bound of
  // ten minutes keeps a broken run from hanging).
  template <typename Done>
  bool Serve(const Done& done, std::vector<FlowPeerProcess*> peers) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::minutes(10)) {
      LobbyServer_Run(server_, 1);
      if (done()) return true;
      bool all = true;
      for (FlowPeerProcess* p : peers) all = all && p->Exited();
      if (all) return done();
    }
    return false;
  }
  LobbyServer* server_ = nullptr;
  std::string at_;
};

TEST_F(FlowPeers, AChallengeAcceptedBringsBothIntoTheMatchWithOneSeed) {
  FlowPeerProcess alice({"--server", at_, "--user", "alice:secret", "--lobby", "Flow", "--accept"});
  ASSERT_TRUE(Serve([&] { return !alice.Line("flow in lobby").empty(); }, {&alice})) << alice.Output();
  FlowPeerProcess bob({"--server", at_, "--user", "bob:hunter2", "--lobby", "Flow", "--challenge", "alice"});
  ASSERT_TRUE(Serve([&] { return !alice.Line("flow match").empty() && !bob.Line("flow match").empty(); },
                    {&alice, &bob}))
      << "alice:\n" << alice.Output() << "bob:\n" << bob.Output();
  const auto a = MatchWords(alice.Line("flow match"));
  const auto b = MatchWords(bob.Line("flow match"));
  EXPECT_EQ(a.at("seed"), b.at("seed"));
  EXPECT_EQ(b.at("master"), 1);
  EXPECT_EQ(a.at("master"), 0);
  EXPECT_EQ(a.at("opponent"), b.at("own"));
  EXPECT_EQ(b.at("opponent"), a.at("own"));
  EXPECT_NE(a.at("own"), b.at("own"));
}

TEST_F(FlowPeers, AChallengedSideWhoseRoomNeverComesGivesUpAfter601Steps) {
  FlowPeerProcess alice({"--server", at_, "--user", "alice:secret", "--lobby", "Flow", "--accept"});
  ASSERT_TRUE(Serve([&] { return !alice.Line("flow in lobby").empty(); }, {&alice})) << alice.Output();
  // Bob challenges by hand, is accepted, announces a room and never makes it
  // (seed "AAAA"); he stays until the test ends.
  FlowPeerProcess bob({"--server", at_, "--name", "bob", "login bob hunter2 4", "join Flow", "users", "text alice D",
                       "expect text from alice E within 300000", "text alice IAAAAnoroom",
                       "until /nonexistent/vardle-flow-peers within 600000"});
  ASSERT_TRUE(Serve([&] { return alice.Exited(); }, {&alice})) << alice.Output() << bob.Output();
  EXPECT_EQ(alice.Line("flow gave up"), "flow gave up after 601 steps") << alice.Output() << bob.Output();
}

// The energy of a Hann-windowed 800-sample frame of the samples at hz.
double FrameEnergy(const std::vector<i16>& s, size_t first, double hz) {
  const double w = 2.0 * M_PI * hz / 8000.0;
  double re = 0, im = 0;
  for (size_t i = 0; i < 800; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / 799.0);
    re += hann * s[first + i] * std::cos(w * static_cast<double>(i));
    im -= hann * s[first + i] * std::sin(w * static_cast<double>(i));
  }
  return re * re + im * im;
}

// Bob's headset microphone plays a 440 Hz tone (audiobuild's "tone"); it
// travels as GSM frames through the game room and Alice's earpiece file
// carries it: over a second of the talk, the energy at 440 Hz stands at
// least 20 dB above its neighbours 50 Hz away; before the first frames
// arrive (both sides hold 4 frames) the earpiece is silent.
TEST_F(FlowPeers, ATonedMicrophoneIsHeardInTheOpponentsEarpiece) {
  char pattern[] = "/tmp/vardle_voice_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  ASSERT_TRUE(Wav_Write(dir + "/tone.wav", Wav_Tone(8000, 440.0, 2.0, 0.5)));
  ASSERT_TRUE(Wav_Write(dir + "/quiet.wav", Wav_Tone(8000, 440.0, 2.0, 0.0)));
  setenv("VARDLE_TEST_HEADSET", (dir + "/quiet.wav," + dir + "/alice_ear.wav").c_str(), 1);
  FlowPeerProcess alice({"--server", at_, "--user", "alice:secret", "--lobby", "Flow", "--accept", "--voice", "600"});
  unsetenv("VARDLE_TEST_HEADSET");
  ASSERT_TRUE(Serve([&] { return !alice.Line("flow in lobby").empty(); }, {&alice})) << alice.Output();
  setenv("VARDLE_TEST_HEADSET", (dir + "/tone.wav," + dir + "/bob_ear.wav").c_str(), 1);
  FlowPeerProcess bob({"--server", at_, "--user", "bob:hunter2", "--lobby", "Flow", "--challenge", "alice", "--voice",
                       "600"});
  unsetenv("VARDLE_TEST_HEADSET");
  ASSERT_TRUE(Serve([&] { return !alice.Line("voice steps").empty() && !bob.Line("voice steps").empty(); },
                    {&alice, &bob}))
      << "alice:\n" << alice.Output() << "bob:\n" << bob.Output();
  EXPECT_EQ(alice.Line("voice steps"), "voice steps 600 device 1");
  WavData ear;
  std::string error;
  ASSERT_TRUE(Wav_Read(dir + "/alice_ear.wav", &ear, &error)) << error;
  std::system(("rm -rf '" + dir + "'").c_str());
  ASSERT_EQ(ear.rate, 8000u);
  size_t first = 0;
  while (first < ear.samples.size() && ear.samples[first] == 0) ++first;
  EXPECT_GE(first, 320u) << "the earpiece is silent before the voice arrives";
  ASSERT_GE(ear.samples.size(), first + 800 + 8000) << "a second of talk";
  double at = 0, beside = 0;
  for (size_t f = first + 800; f + 800 <= first + 800 + 8000; f += 800) {
    at += FrameEnergy(ear.samples, f, 440.0);
    beside = std::max({beside, FrameEnergy(ear.samples, f, 390.0), FrameEnergy(ear.samples, f, 490.0)});
  }
  EXPECT_GE(10.0 * std::log10(at / 10.0 / std::max(beside, 1.0)), 20.0);
}

}  // namespace
#endif
