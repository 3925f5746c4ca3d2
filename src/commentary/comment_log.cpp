// The commentary's lines of the test game log, with the texts of the
// builder's clip-text table ("clip ID TEXT" lines).
#include "commentary/comment_log.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>

#include "game/gameblock.h"
#include "league/gstats.h"
#include "platform/inputscript.h"
#include "platform/testhooks.h"

namespace {

// Writes one text line to the test game log for each play call, voice start and lost entry, and
// does nothing when no log path is set. CommentLog_Play adds the game state and the spoken words,
// which come from a table read once on first need. The replay flag silences only play calls, since
// a queued entry was logged when it was made; starts and drops are still written.
bool sReplay = false;

const std::unordered_map<i32, std::string>& Texts() {
  static std::unordered_map<i32, std::string> texts;
  static bool read = false;
  if (read) return texts;
  // Set before the path is looked at, so a missing path or file leaves an empty table for the rest
  // of the run and is not tried again.
  read = true;
  const char* path = Host_TestCommentTextsPath();
  if (!path) return texts;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("clip ", 0) != 0) continue;
    // The search starts after "clip ", so it finds the space behind the id. In "clip 809 Ouch"
    // that is index 8; atoi stops there and the text begins at 9.
    const size_t space = line.find(' ', 5);
    if (space == std::string::npos) continue;
    texts[std::atoi(line.c_str() + 5)] = line.substr(space + 1);
  }
  return texts;
}

// Joins the texts in speaking order with a space. Negative clips are skipped, and an id without a
// text adds no words.
std::string TextOf(i32 clip, i32 clip2) {
  std::string out;
  for (i32 c : {clip, clip2}) {
    if (c < 0) continue;
    const auto it = Texts().find(c);
    if (!out.empty()) out += ' ';
    if (it != Texts().end()) out += it->second;
  }
  std::string escaped;
  for (char ch : out) {
    // Quotes and backslashes get a backslash in front, because the result is written between
    // quotes in the log line.
    if (ch == '"' || ch == '\\') escaped += '\\';
    escaped += ch;
  }
  return escaped;
}

// A negative second clip means there is none: 809 and -1 give "809", while 809 and 811 give
// "809,811".
std::string Clips(i32 clip, i32 clip2) {
  return clip2 >= 0 ? std::to_string(clip) + "," + std::to_string(clip2) : std::to_string(clip);
}

}  // namespace

void CommentLog_SetReplay(bool on) { sReplay = on; }

void CommentLog_Play(i32 line, i32 clip, i32 clip2, u8 category, f32 delay, bool queued) {
  if (sReplay || !Host_TestGameLogPath()) return;
  char text[768];
  // The text is the last field, so a line longer than the buffer loses the end of the text and
  // keeps the state before it.
  std::snprintf(text, sizeof text,
                "comment step=%d line=%d clips=%s cat=%d delay=%.2f queued=%d inning=%d half=%d outs=%d balls=%d "
                "strikes=%d bases=%d score=%d-%d update=%u text=\"%s\"",
                static_cast<int>(gGame.stepCounter), static_cast<int>(line), Clips(clip, clip2).c_str(),
                static_cast<int>(category), static_cast<double>(delay), queued ? 1 : 0, static_cast<int>(gGame.inning),
                static_cast<int>(gGame.half), static_cast<int>(gGame.outs), static_cast<int>(gGame.balls),
                static_cast<int>(gGame.strikes), static_cast<int>(GStats_GetBasesMask()),
                static_cast<int>(GStats_GetTeamRuns(0)), static_cast<int>(GStats_GetTeamRuns(1)),
                static_cast<unsigned>(Input_GetStep()), TextOf(clip, clip2).c_str());
  Host_TestGameLogLine(text);
}

void CommentLog_Start(i32 line, i32 clip, i32 clip2) {
  if (!Host_TestGameLogPath()) return;
  char text[128];
  std::snprintf(text, sizeof text, "comment-start step=%d line=%d clips=%s update=%u",
                static_cast<int>(gGame.stepCounter), static_cast<int>(line), Clips(clip, clip2).c_str(),
                static_cast<unsigned>(Input_GetStep()));
  Host_TestGameLogLine(text);
}

void CommentLog_Drop(i32 line, const char* reason) {
  if (!Host_TestGameLogPath()) return;
  char text[128];
  std::snprintf(text, sizeof text, "comment-drop step=%d line=%d reason=%s update=%u",
                static_cast<int>(gGame.stepCounter), static_cast<int>(line), reason, static_cast<unsigned>(Input_GetStep()));
  Host_TestGameLogLine(text);
}
