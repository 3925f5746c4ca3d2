// The player of the game: chosen once per game (the game-over cue asks
// first) from the winning side's game lines, and his panel's answers.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/shell_entries.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "roster/lineup.h"

namespace {

constexpr i32 NAME_BYTES = 24;

// Holds both the name and the game line, so each answer replaces the previous one.
char sPanelText[512];

}  // namespace

// Scores one game line by separate formulas for pitchers and batters. A missing player or line
// scores 0.
i32 HUD_ScorePlayerOfTheGame(const PlayerRecord* player, const GamePlayerLine* line) {
  if (!player || !line) return 0;
  const u8* b = line->b;
  i32 score;
  if (PR_IsPitcher(player)) {
    // The bytes promote to int, so differences may go negative, and the halving drops the
    // fraction: 9 strikeouts, 2 walks, 7 innings and 1 earned run give 7 / 2 + 6 = 9.
    score = (b[GPL_STRIKEOUTS_PITCHED] - b[GPL_WALKS_ALLOWED]) / 2 + (b[GPL_INNINGS] - b[GPL_EARNED_RUNS]);
  } else {
    const i32 hits = b[GPL_HITS];
    // Hits count once more through the extra-base terms. For 3 hits in 4 at-bats with a double, a
    // home run, 3 RBI, 2 runs and a walk, the sum is 3 + 1 + 3 + 7.5 + 2 + 1 + 0 = 17.5, cut to
    // 17. The last term is integer division, so -1 / 2 adds 0.
    const double value = hits + b[GPL_DOUBLES] + 2 * b[GPL_TRIPLES] + 3 * b[GPL_HOME_RUNS] + 2.5 * b[GPL_RBI] +
                         b[GPL_RUNS] + b[GPL_WALKS] + (hits - b[GPL_AT_BATS]) / 2;
    score = static_cast<i32>(value);
  }
  return static_cast<i8>(score);
}

// The winning side's (the home side's on a tie) best score over the
// side's game lines; the first of equal scores in the lines' order.
PlayerRecord* HUD_RankPlayerOfTheGame() {
  const i32 side = GStats_GetRunDifference(0) > 0 ? 0 : 1;
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  if (!block) return nullptr;
  PlayerRecord* best = nullptr;
  i32 bestScore = 0;
  // Clamps the stored count to the array bounds before the walk.
  const i32 count = block->lineCount < 0 ? 0 : block->lineCount > GSTATS_MAX_LINES ? GSTATS_MAX_LINES : block->lineCount;
  for (i32 i = 0; i < count; ++i) {
    const GamePlayerLine* line = &block->lines[i];
    PlayerRecord* r = GStats_GetLinePlayer(line);
    if (!r) continue;
    const i32 score = HUD_ScorePlayerOfTheGame(r, line);
    // The null test admits the first player even with a negative score; without it, a side of
    // negative scores would yield nobody.
    if (!best || score > bestScore) {
      best = r;
      bestScore = score;
    }
  }
  return best;
}

// The flag, not the pointer, marks the ranking as done, so a null result is kept too and later
// calls do not rank again.
PlayerRecord* HUD_GetPlayerOfTheGame() {
  if (!gHud.playerOfTheGameRanked) {
    gHud.playerOfTheGameRanked = 1;
    gHud.playerOfTheGame = HUD_RankPlayerOfTheGame();
  }
  return gHud.playerOfTheGame;
}

// Reads the stored choice without ranking, so the panel answers nothing until
// HUD_GetPlayerOfTheGame has run.
void* HUD_AnswerPlayerOfTheGame(const ScreenMessage& m) {
  const PlayerRecord* r = gHud.playerOfTheGame;
  if (!r) return nullptr;
  switch (m.object) {
    case SYM_POGTeamLogo:
      if (m.kind == SYM_spriteInfoRequest) Shell_DrawTeamIcon(PR_GetI8(r, PR_TEAM), static_cast<FlashRtcObject*>(m.reply));
      return nullptr;
    case SYM_PlayerPicture1_Rect:
      if (m.kind == SYM_spriteInfoRequest) Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), r);
      return nullptr;
    default: break;
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_HUDStatsTop_Field:
      std::memcpy(sPanelText, PR_GetText(r, PR_NAME), NAME_BYTES);
      sPanelText[NAME_BYTES] = 0;
      return Screen_ReplyText(sPanelText);
    case SYM_HUDStatsBottom_Field:
      // The first request for the game line starts display 10; the started test keeps repeated
      // requests from restarting it.
      if (!HUD_GetDisplay(10)->started) HUD_StartDisplay(10);
      HUD_FormatGameLine(sPanelText, sizeof sPanelText, r, 1);
      return Screen_ReplyText(sPanelText);
    default: return nullptr;
  }
}
