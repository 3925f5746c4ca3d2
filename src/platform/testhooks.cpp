/*
 * Turns environment variables into the flags, numbers, paths and field sets that steer a scripted
 * run. A value that a parser refuses reads the same as an unset one, so the caller gets a usable
 * setting or the default and no error is printed. The injuries, screen log and preview answers are
 * kept from their first call; the others are looked up again on each call. The game log adds a
 * shared stream, which Host_TestGameLogLine opens on demand and Host_TestGameLogClose flushes and
 * closes.
 */
#include "platform/testhooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// A whole number 1..1000000 from the environment, else the fallback.
int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  if (!value || !*value) return fallback;
  long n = 0;
  for (const char* p = value; *p; ++p) {
    // The text must be digits to its end: "12a", "-5" and " 5" all give the fallback.
    if (*p < '0' || *p > '9') return fallback;
    n = n * 10 + (*p - '0');
    // Tested after each digit, so n cannot pass 10000009 and a long run of digits cannot overflow.
    if (n > 1000000) return fallback;
  }
  // Zero is refused like bad text. "0" therefore reads as 0 where that is the fallback, but as 1
  // in Host_TestFirstGame.
  return n >= 1 ? static_cast<int>(n) : fallback;
}
}  // namespace

int Host_TestStartGame() {
  const char* value = std::getenv("VARDLE_TEST_START_GAME");
  // The whole text must match: "10" or "true" leaves the switch off.
  return value && std::strcmp(value, "1") == 0;
}

int Host_TestHearIntro() {
  const char* value = std::getenv("VARDLE_TEST_HEAR_INTRO");
  return value && std::strcmp(value, "1") == 0;
}

int Host_TestAnnouncerMute() {
  const char* value = std::getenv("VARDLE_TEST_ANNOUNCER_MUTE");
  return value && std::strcmp(value, "1") == 0;
}

int Host_TestUnpaced() {
  const char* value = std::getenv("VARDLE_TEST_UNPACED");
  return value && std::strcmp(value, "1") == 0;
}

int Host_TestNoAdapter() {
  const char* value = std::getenv("VARDLE_TEST_NO_ADAPTER");
  return value && std::strcmp(value, "1") == 0;
}
int Host_TestNetDownAt() { return EnvNumber("VARDLE_TEST_NET_DOWN_AT", 0); }
int Host_TestOnlineRate() {
  const int rate = EnvNumber("VARDLE_TEST_ONLINE_RATE", 0);
  // A narrower range than EnvNumber's, and not clamped: 120 passes, while 59 and 961 both become
  // 0.
  return rate >= 60 && rate <= 960 ? rate : 0;
}

int Host_TestGameSteps() { return EnvNumber("VARDLE_TEST_GAME_STEPS", 0); }
int Host_TestGameDigestInterval() { return EnvNumber("VARDLE_TEST_GAME_DIGEST", 0); }
int Host_TestWindowQuitFrame() { return EnvNumber("VARDLE_TEST_WINDOW_QUIT", 0); }

const char* Host_TestGameLogPath() {
  const char* value = std::getenv("VARDLE_TEST_GAME_LOG");
  // An empty variable counts as unset, so the log is not opened under an empty name.
  return value && *value ? value : nullptr;
}

const char* Host_TestAudioLogPath() {
  const char* value = std::getenv("VARDLE_TEST_AUDIO_LOG");
  return value && *value ? value : nullptr;
}

const char* Host_TestHudLogPath() {
  const char* value = std::getenv("VARDLE_TEST_HUD_LOG");
  return value && *value ? value : nullptr;
}

const char* Host_TestCommentTextsPath() {
  const char* value = std::getenv("VARDLE_TEST_COMMENT_TEXTS");
  return value && *value ? value : nullptr;
}

namespace {
std::FILE* sGameLog = nullptr;
int sGameLogOpened = 0;  // once a run: later games append
}  // namespace

void Host_TestGameLogLine(const char* text) {
  const char* path = Host_TestGameLogPath();
  if (!path) return;
  if (!sGameLog) {
    // Only the first successful open of a run truncates; after a close, the next line reopens the
    // file to append. A failed open leaves the flag at 0, so the next line tries again with "w".
    sGameLog = std::fopen(path, sGameLogOpened ? "a" : "w");
    if (!sGameLog) return;
    sGameLogOpened = 1;
  }
  std::fputs(text, sGameLog);
  std::fputc('\n', sGameLog);
}

void Host_TestGameLogClose() {
  if (!sGameLog) return;
  std::fclose(sGameLog);
  // Clearing the pointer makes a second close do nothing and lets the next line reopen the file.
  sGameLog = nullptr;
}

int Host_TestHumanSide() {
  const char* value = std::getenv("VARDLE_TEST_HUMAN_SIDE");
  if (!value) return -1;
  if (std::strcmp(value, "0") == 0) return 0;
  if (std::strcmp(value, "1") == 0) return 1;
  return -1;
}

int Host_TestStartDuel(int* rounds, int* outs) {
  const char* value = std::getenv("VARDLE_TEST_START_DUEL");
  *rounds = 1;
  *outs = 5;
  if (!value) return 0;
  // The player count has no default of its own: the 0 here is below its lowest value, 2, and is
  // replaced before any successful return.
  int fields[3] = {0, 1, 5};
  const int low[3] = {2, 1, 1}, high[3] = {4, 3, 5};
  int n = 0;
  for (const char* p = value;; ++p) {
    // A field is one digit followed by a colon or the end. p[1] is read only once *p is known to
    // be a digit, so the test stays within the string.
    if (n >= 3 || *p < '0' || *p > '9' || (p[1] != 0 && p[1] != ':')) return 0;
    fields[n] = *p - '0';
    if (fields[n] < low[n] || fields[n] > high[n]) return 0;
    ++n;
    // Steps onto the separator; the loop's own ++p then steps over it. "3:2" gives 3 players and 2
    // rounds, and keeps 5 outs.
    ++p;
    if (*p == 0) break;
  }
  *rounds = fields[1];
  *outs = fields[2];
  // Rounds and outs are stored only after the whole text passed, so "3:9" returns 0 with the
  // defaults 1 and 5 in place.
  return fields[0];
}

int Host_TestStartDelay() {
  // The title's idle countdown: 30 s of 60 frames.
  constexpr int kTitleIdleFrames = 30 * 60;
  const int frames = EnvNumber("VARDLE_TEST_START_DELAY", 0);
  // Too long a delay is dropped, not shortened: 1799 is kept, 1800 becomes 0.
  return frames < kTitleIdleFrames ? frames : 0;
}

int Host_TestNight() {
  const char* value = std::getenv("VARDLE_TEST_NIGHT");
  return value && std::strcmp(value, "1") == 0 ? 1 : 0;
}
int Host_TestBattingCamera() {
  const char* value = std::getenv("VARDLE_TEST_BATTING_CAMERA");
  // The test for the end after one digit keeps "10" from being read as view 1.
  return value && value[0] >= '0' && value[0] <= '6' && value[1] == 0 ? value[0] - '0' : -1;
}
int Host_TestFirstPerson() {
  const char* value = std::getenv("VARDLE_TEST_FIRST_PERSON");
  return value && (value[0] == '1' || value[0] == '2') && value[1] == 0 ? value[0] - '0' : 0;
}
int Host_TestSituation(int fields[6]) {
  const char* value = std::getenv("VARDLE_TEST_SITUATION");
  if (!value) return 0;
  const int low[6] = {1, 0, 0, 0, 0, 0}, high[6] = {9, 1, 2, 19, 19, 7};
  const char* p = value;
  for (int n = 0; n < 6; ++n) {
    if (*p < '0' || *p > '9') return 0;
    // Digits are taken only while v is at most 19, so v cannot pass 199 and the range test below
    // refuses what is too large: "200" stops at 20.
    int v = 0;
    while (*p >= '0' && *p <= '9' && v <= 19) v = v * 10 + (*p++ - '0');
    if (v < low[n] || v > high[n]) return 0;
    fields[n] = v;
    // A colon must follow each of the first five fields and the end must follow the sixth, so
    // missing or extra fields are refused. Earlier entries of fields may already be overwritten
    // then; use them only when the result is 1.
    if (*p != (n < 5 ? ':' : 0)) return 0;
    if (n < 5) ++p;
  }
  return 1;
}
int Host_TestTraxaPitch() { return EnvNumber("VARDLE_TEST_TRAXA_PITCH", 0); }
int Host_TestGeneratedLeague() {
  const char* value = std::getenv("VARDLE_TEST_GENERATED_LEAGUE");
  return value && std::strcmp(value, "1") == 0 ? 1 : 0;
}
int Host_TestPresentation() {
  const char* value = std::getenv("VARDLE_TEST_PRESENTATION");
  return value && std::strcmp(value, "1") == 0 ? 1 : 0;
}
int Host_TestTicker() {
  const char* value = std::getenv("VARDLE_TEST_TICKER");
  return value && value[0] >= '0' && value[0] <= '2' && value[1] == 0 ? value[0] - '0' : -1;
}
int Host_TestInjuriesOff() {
  // Read once: it is asked before every injury roll, and the run's
  // environment does not change.
  static const int off = [] {
    const char* value = std::getenv("VARDLE_TEST_INJURIES");
    // The sense is reversed here: only "0" gives 1, and an unset variable leaves injuries on.
    return value && value[0] == '0' && value[1] == 0 ? 1 : 0;
  }();
  return off;
}
int Host_TestHudPanel() {
  const char* value = std::getenv("VARDLE_TEST_HUD_PANEL");
  if (!value) return 0;
  // The position in this list plus one is the returned panel number, so the order matters.
  const char* const names[] = {"pog", "ranks", "leaders", "final"};
  for (int i = 0; i < 4; ++i)
    if (std::strcmp(value, names[i]) == 0) return i + 1;
  return 0;
}
int Host_TestHudPanelStep() { return EnvNumber("VARDLE_TEST_HUD_PANEL_STEP", 0); }
int Host_TestGameCount() { return EnvNumber("VARDLE_TEST_GAMES", 0); }
int Host_TestFirstGame() { return EnvNumber("VARDLE_TEST_FIRST_GAME", 1); }
int Host_TestDiscErrorStep() { return EnvNumber("VARDLE_TEST_DISC_ERROR_STEP", 0); }
int Host_TestInstantReplay() { return EnvNumber("VARDLE_TEST_INSTANT_REPLAY", 0); }
int Host_TestRecorderCount() {
  const char* value = std::getenv("VARDLE_TEST_RECORDER");
  return value && std::strcmp(value, "count") == 0 ? 1 : 0;
}
int Host_TestScreenLog() {
  // Kept from the first call; a later change of the environment has no effect.
  static const int on = [] {
    const char* value = std::getenv("VARDLE_TEST_SCREEN_LOG");
    return value && std::strcmp(value, "1") == 0 ? 1 : 0;
  }();
  return on;
}
int Host_TestPreview() {
  static const int on = [] {
    const char* value = std::getenv("VARDLE_TEST_PREVIEW");
    return value && std::strcmp(value, "1") == 0 ? 1 : 0;
  }();
  return on;
}

int Host_TestSeasonPages() {
  const char* value = std::getenv("VARDLE_TEST_SEASON_PAGES");
  return value && std::strcmp(value, "1") == 0 ? 1 : 0;
}

int Host_TestSeason(int* games, unsigned* seed, int* users) {
  const char* value = std::getenv("VARDLE_TEST_SEASON");
  if (!value) return 0;
  // Only the user count has a default: "162:7" means 162 games, seed 7 and one user club.
  long fields[3] = {0, 0, 1};
  int n = 0;
  const char* p = value;
  while (n < 3) {
    if (*p < '0' || *p > '9') return 0;
    long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      v = v * 10 + (*p - '0');
      if (v > 1000000) return 0;
    }
    fields[n++] = v;
    if (*p == 0) break;
    if (*p != ':') return 0;
    ++p;
  }
  // A lone game count, as in "162", has no seed and is refused; "162:7:3:4" stops short of its end
  // and is refused too.
  if (*p != 0 || n < 2) return 0;
  const long g = fields[0];
  // The checks come before the outputs are written, so a refusal leaves the caller's three values
  // untouched.
  if (g != 10 && g != 20 && g != 40 && g != 80 && g != 120 && g != 162) return 0;
  if (fields[2] < 1 || fields[2] > 30) return 0;
  *games = static_cast<int>(g);
  *seed = static_cast<unsigned>(fields[1]);
  *users = static_cast<int>(fields[2]);
  return 1;
}

const char* Host_TestSaveLogPath() {
  const char* value = std::getenv("VARDLE_TEST_SAVE_LOG");
  return value && *value ? value : nullptr;
}
int Host_TestCardDelayMs() { return EnvNumber("VARDLE_TEST_CARD_DELAY_MS", 0); }
