// The overlay's test log (VARDLE_TEST_HUD_LOG=FILE): one line for each
// step at whose end the overlay shows something else than at the last
// line's: the menu, both runs texts, the inning text, the count line, the
// banner and the scoreboard's, banner's and swing line's loop states, the
// information panels' loop states (and on the team set-up page its title),
// the active cut-scene cue with what its panel shows (the player plate's
// fact and texts, the pitcher plate's notes, the player of the game),
// followed by what the game itself holds (the box score's runs and the game
// block's inning, half, balls, strikes and outs), so a test can hold the
// two side by side. When the player of the game is first shown, the game's
// lines are printed on the console ("hud: box ..."), so a test can rank
// them itself. Nothing is written without the hook.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "game/gameblock.h"
#include "hud/hud_local.h"
#include "hud/hud_pause.h"
#include "hud/ticker.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

namespace {

constexpr std::size_t kLineBytes = 1024;

// Opened at the first line of a run; never saved.
std::FILE* sLog = nullptr;
bool sChecked = false;
char sLast[kLineBytes] = {};
bool sBoxPrinted = false;

void Append(char* out, std::size_t capacity, const char* text) {
  const std::size_t n = std::strlen(out);
  if (n < capacity) std::snprintf(out + n, capacity - n, "%s", text);
}

const char* NameOf(const PlayerRecord* r) {
  static char name[25];
  std::memcpy(name, PR_GetText(r, PR_NAME), 24);
  name[24] = 0;
  return name;
}

// Every game line of both sides, once a run: side, pitcher flag, player
// id, the batting counts (at-bats, hits, doubles "d", triples "t", home runs, runs
// batted in, runs, walks), the pitching counts (strikeouts, walks, whole
// innings, earned runs) and the name.
void PrintBox() {
  for (i32 side = 0; side < 2; ++side) {
    const GameStatsTeam* block = GStats_GetTeamBlock(side);
    const i32 count = !block ? 0 : block->lineCount < 0 ? 0 : block->lineCount > GSTATS_MAX_LINES ? GSTATS_MAX_LINES : block->lineCount;
    for (i32 i = 0; i < count; ++i) {
      const GamePlayerLine* line = &block->lines[i];
      const PlayerRecord* r = GStats_GetLinePlayer(line);
      if (!r) continue;
      const u8* b = line->b;
      Sys_Printf("hud: box %d %d %d ab %d h %d d %d t %d hr %d rbi %d r %d bb %d k %d bba %d ip %d er %d \"%s\"\n",
                 static_cast<int>(side), PR_IsPitcher(r) ? 1 : 0, static_cast<int>(PR_GetI16(r, PR_PLAYER_ID)),
                 b[GPL_AT_BATS], b[GPL_HITS], b[GPL_DOUBLES], b[GPL_TRIPLES], b[GPL_HOME_RUNS], b[GPL_RBI],
                 b[GPL_RUNS], b[GPL_WALKS], b[GPL_STRIKEOUTS_PITCHED], b[GPL_WALKS_ALLOWED], b[GPL_INNINGS],
                 b[GPL_EARNED_RUNS], NameOf(r));
    }
  }
}

// The active cue and what its panel shows.
void AppendCue(char* out, std::size_t capacity) {
  const i32 cue = gHud.activeCue;
  if (cue == 0) return;
  char text[kLineBytes];
  std::snprintf(text, sizeof text, " cue %d", static_cast<int>(cue));
  Append(out, capacity, text);
  text[0] = 0;
  const bool plateUp = FilmLoop_GetState(4) != 0 || FilmLoop_GetState(5) != 0;
  const bool pitcherUp = FilmLoop_GetState(2) != 0 || FilmLoop_GetState(3) != 0;
  if (plateUp && (cue == 3 || cue == 48 || (cue >= 54 && cue <= 57))) {
    HUD_DescribePlate(text, sizeof text);
  } else if (pitcherUp && (cue == 2 || cue == 49)) {
    HUD_DescribePitcherPlate(text, sizeof text);
  } else if (cue == 4 && gHud.playerOfTheGame) {
    std::snprintf(text, sizeof text, "pog %d ", static_cast<int>(PR_GetI16(gHud.playerOfTheGame, PR_PLAYER_ID)));
    HUD_AppendQuoted(text, sizeof text, NameOf(gHud.playerOfTheGame));
    if (!sBoxPrinted) {
      sBoxPrinted = true;
      PrintBox();
    }
  }
  if (text[0]) {
    Append(out, capacity, " ");
    Append(out, capacity, text);
  }
}

}  // namespace

void HUD_AppendQuoted(char* out, std::size_t capacity, const char* text) {
  std::size_t n = std::strlen(out);
  auto put = [&](char c) {
    if (n + 1 < capacity) {
      out[n++] = c;
      out[n] = 0;
    }
  };
  if (n > 0 && out[n - 1] != ' ') put(' ');
  put('"');
  // Layout codes (the pen moves and colours of positioned text) are
  // written as \xNN, so a line stays one line of printable text.
  for (const char* p = text ? text : ""; *p; ++p) {
    const u8 c = static_cast<u8>(*p);
    if (c == '\n') {
      put('\\');
      put('n');
    } else if (c < 0x20 || c >= 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      put('\\');
      put('x');
      put(kHex[c >> 4]);
      put(kHex[c & 15]);
    } else {
      put(*p == '"' ? '\'' : *p);
    }
  }
  put('"');
}

void HUD_TestLogStep() {
  if (!sChecked) {
    sChecked = true;
    if (const char* path = Host_TestHudLogPath()) sLog = std::fopen(path, "w");
  }
  if (!sLog) return;
  const u16 menu = Screen_GetCurrentMenu();
  const char* menuName = menu ? Flash_GetSymbolName(nullptr, menu) : nullptr;
  char shown[kLineBytes];
  std::snprintf(shown, sizeof shown, "menu %s runs %s-%s inning \"%s\" count \"%s\" banner \"%s\" loops %d %d %d",
                menuName ? menuName : "-", gHudText.visitorRunsText, gHudText.homeRunsText, gHudText.inning,
                gHudText.countLine, gHud.banner ? gHud.banner : "", static_cast<int>(FilmLoop_GetState(10)),
                static_cast<int>(FilmLoop_GetState(14)), static_cast<int>(FilmLoop_GetState(16)));
  // The panels' loops: intro banner (1), pitcher plates (2, 3), player
  // plates (4, 5), line score (6), player of the game (13).
  {
    const std::size_t n = std::strlen(shown);
    std::snprintf(shown + n, sizeof shown - n, " panels %d %d %d %d %d %d %d", static_cast<int>(FilmLoop_GetState(1)),
                  static_cast<int>(FilmLoop_GetState(2)), static_cast<int>(FilmLoop_GetState(3)),
                  static_cast<int>(FilmLoop_GetState(4)), static_cast<int>(FilmLoop_GetState(5)),
                  static_cast<int>(FilmLoop_GetState(6)), static_cast<int>(FilmLoop_GetState(13)));
  }
  // The team set-up page names its page too.
  if (menu == SYM_TeamSetup_Menu) {
    const std::size_t n = std::strlen(shown);
    std::snprintf(shown + n, sizeof shown - n, " page \"%s\"", HUD_TeamSetupPageName());
  }
  AppendCue(shown, sizeof shown);
  // The score ticker, while it is up, with what it shows.
  HUD_AppendTickerLog(shown, sizeof shown);
  if (std::strcmp(shown, sLast) == 0) return;
  std::memcpy(sLast, shown, sizeof sLast);
  std::fprintf(sLog, "step %d %s | box %d-%d inning %d%c balls %d strikes %d outs %d\n",
               static_cast<int>(gGame.stepCounter), shown, static_cast<int>(GStats_GetTeamRuns(0)),
               static_cast<int>(GStats_GetTeamRuns(1)), static_cast<int>(gGame.inning), gGame.half ? 'b' : 't',
               static_cast<int>(gGame.balls), static_cast<int>(gGame.strikes), static_cast<int>(gGame.outs));
  std::fflush(sLog);
}
