// Lineup-change lines: pitching changes, defensive substitutions, pinch
// hitters and pinch runners, spoken once the game runs again; and the
// small handlers the audio director hands lineup changes, the injury
// notice, cut-scene 58 and a replay to.
#include "commentary/lineup_lines.h"

#include "base/rand.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "roster/lineup.h"

namespace {

constexpr CommentCategory kCategory = 29;
constexpr i32 kGameModeZivAzuz = 3;

// Without settings the answer is no, and the lines are spoken as usual.
bool IsZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }

void Line(i32 id) { PlayComment(Comment_SeedBankChoice(id), kCategory); }
// Without a name clip (a team outside the name table) the line alone.
void Macro(i32 id, i32 clip) {
  if (clip < 0) {
    Line(id);
    return;
  }
  PlayCommentMacro(Comment_SeedBankChoice(id), clip, kCategory);
}

// The zero for a missing record equals no role or hand letter. A test with != would pass, though,
// which is why PinchHitter also asks whether there is a pitcher.
char RecordChar(const PlayerRecord* r, u32 at) { return r ? PR_GetChar(r, at) : '\0'; }

// Runs of a side in the whole game.
i32 Runs(i32 side) { return GStats_GetTeamRuns(side); }

// The replaced pitcher's outing: hit hard / sharp by innings pitched.
struct Outing {
  bool hitHard, sharp;
};
// The row is the innings pitched, held within 0 to 9. After 6 innings the limits are 4 and 2: four
// runs or more count as hit hard, two or fewer as sharp, and three as neither.
Outing Grade(i32 innings, i32 runs) {
  struct Row {
    i32 hardAt, sharpAt;
  };
  constexpr Row kRows[10] = {{2, 0}, {2, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 1}, {4, 2}, {5, 2}, {5, 3}, {6, 3}};
  const Row& r = kRows[innings < 0 ? 0 : (innings > 9 ? 9 : innings)];
  return {runs >= r.hardAt, runs <= r.sharpAt};
}

// Names the new pitcher and then adds at most one remark. The causes are tried in order: an
// injury, cut-scene 58, a name clip in the starting season, and last the replaced man's outing or
// the inning.
void PitchingChange(Player* player, const PlayerRecord* replaced, i32 homeFlag) {
  LineupChangeRequest& req = gLineupChangeRequest;
  if (req.injuryMark) {
    Macro(8403, Comment_GetSlotNameClip(FIELDSLOT_PITCHER, 1));
    Line(8408);
    return;
  }
  Macro(1859, Comment_GetSlotNameClip(FIELDSLOT_PITCHER, 1));
  if (req.scene58Mark) {
    Line(8391);
    return;
  }
  if (Comment_IsStartingSeason()) {
    SpokenNameRecord* names = homeFlag ? Comment_GetHomeNameClips() : Comment_GetVisitorNameClips();
    // A player whose index lies outside the name table goes on to the ordinary remarks.
    if (player->index >= 0 && player->index < COMMENT_SIDE_SLOTS) {
      SpokenNameRecord* record = &names[player->index];
      const i16 clip = Comment_GetNameClip(record, 0);
      if (clip >= 0) {
        Comment_ClearNameVariant(record, 0);
        Comment_PlayClip(clip, kCategory, 0.0f);
        return;
      }
    }
  }
  const i32 side = player->team ? player->team->side : (homeFlag ? 1 : 0);
  // Without a replaced pitcher or a line for him, his innings, runs and hits count as zero.
  const GamePlayerLine* g = replaced ? GStats_FindPlayerLine(side, replaced) : nullptr;
  const i32 innings = g ? g->b[GPL_INNINGS] : 0;
  const i32 runs = g ? g->b[GPL_RUNS_ALLOWED] : 0;
  const i32 hits = g ? g->b[GPL_HITS_ALLOWED] : 0;
  const i32 inning = gGame.inning;
  const i32 mark = homeFlag ? 1 : 0;
  i32 line = -1;
  // Each side gets the starter's remark once. The mark is set even if no line comes of it, and
  // later changes take the line by inning.
  if (RecordChar(replaced, PR_STAFF_ROLE) == 'S' && !gStarterExitMarks[mark]) {
    gStarterExitMarks[mark] = 1;
    const i32 lead = Runs(side) - Runs(side == 1 ? 0 : 1);
    InningLine half{};
    // The other side's block, because the plate appearances wanted are those of the batters the
    // starter faced.
    const GameStatsTeam* block = GStats_GetTeamBlock(side == 1 ? 0 : 1);
    if (block) GStats_SumInningLines(&half, block, gGame.inning);
    line = Comment_StarterExitLine(inning, lead, hits, runs, innings, RecordChar(player->record, PR_STAFF_ROLE),
                                   half.c[IL_PLATE_APPEARANCES]);
  } else {
    line = inning <= 1 ? 6083 : (inning <= 4 ? 6084 : (inning <= 6 ? 6085 : 6086));
  }
  if (line >= 0) Line(line);
}

// The choice depends on whether the man replaced was a pitcher (position 1). The newcomer must not
// be null, as his record is read directly.
void PinchHitter(const PlayerRecord* newcomer, const PlayerRecord* replaced, i32 lead) {
  Macro(1851, Comment_GetSlotNameClip(FIELDSLOT_BATTER, 1));
  i32 line;
  if (replaced && PR_GetI8(replaced, PR_POSITION) == 1) {
    if (Lib_Rand() % 10 < 3) {
      line = 6058;
    } else if (gGame.inning >= 8) {
      // From the eighth inning on the score decides: three or more behind gives 6093, one or two
      // behind 6094, a tie 6095 and a lead 6096.
      line = lead < -2 ? 6093 : (lead < 0 ? 6094 : (lead == 0 ? 6095 : 6096));
    } else {
      line = 6092;
    }
  } else {
    if (lead >= 5) {
      line = 6101;
    } else {
      constexpr i32 kByRunners[4] = {6100, 6097, 6098, 6099};
      // The mask keeps the index inside the four entries; empty bases take 6100.
      line = kByRunners[Comment_CountRunners() & 3];
    }
    // Three times in ten a remark about the hitter replaces the line chosen above. If no test
    // fits, that line stays.
    if (Lib_Rand() % 10 < 3) {
      const Player* pitcher = gFieldSlots.slot[FIELDSLOT_PITCHER];
      const char throws = pitcher ? RecordChar(pitcher->record, PR_THROWS) : '\0';
      const char bats = RecordChar(newcomer, PR_BATS);
      // Signed bytes 78 and 156 of a batter's record: his power and
      // pinch-hitting marks.
      if (PR_GetI8(newcomer, PR_HOME_RUNS_ALLOWED) >= 15) {
        line = 6059;
      } else if (PR_GetI8(newcomer, PR_PITCH_COUNTER_A) >= 10 || bats == 'S') {
        line = 6063;
      } else if (pitcher && bats == 'R' && throws != 'R') {
        line = 6061;
      } else if (pitcher && bats != 'R' && throws == 'R') {
        line = 6062;
      }
    }
  }
  Line(line);
}

// Finds the runner by comparing record pointers on the three bases. If the newcomer stands on none
// of them, nothing is said.
void PinchRunner(const PlayerRecord* newcomer, const PlayerRecord* replaced) {
  Player* runner = nullptr;
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD && !runner; ++slot) {
    Player* p = gFieldSlots.slot[slot];
    if (p && p->record == newcomer) runner = p;
  }
  if (!runner) return;
  Macro(1855, Comment_GetPlayerNameClip(runner, 1));
  if (!gLineupChangeRequest.injuryMark && Lib_Rand() % 2 == 0) {
    // Without a replaced player there is nothing to compare, so the other line is used.
    const bool faster = replaced && PR_GetI8(newcomer, PR_BAT_RATING_2) > PR_GetI8(replaced, PR_BAT_RATING_2);
    Line(faster ? 6065 : 6103);
  }
}

}  // namespace

// Returns -1 when there is nothing to add. A hitless, scoreless start from the fifth inning on
// goes before the new pitcher's role. A closing role without a line of its own, such as in the
// eighth with a lead of 5, falls through to the grade of the outing.
i32 Comment_StarterExitLine(i32 inning, i32 lead, i32 hits, i32 runs, i32 innings, char newRole,
                            i32 halfPlateAppearances) {
  const Outing outing = Grade(innings, runs);
  i32 line = -1;
  if (inning >= 5 && hits == 0 && runs == 0) {
    line = 6082;
  } else if (newRole == 'C') {
    if (inning == 8 && lead >= -2 && lead <= 2) line = 6087;
    // Four or more behind gives 6091, three behind up to a tie 6088, and a lead 6089.
    if (inning == 9) line = lead < -3 ? 6091 : (lead <= 0 ? 6088 : 6089);
    if (inning >= 10) line = 6090;
  }
  if (inning == 1 && halfPlateAppearances < 2) line = 6069;
  if (line >= 0) return line;
  if (inning >= 2 && inning <= 3) return outing.hitHard ? 6066 : (outing.sharp ? 6068 : 6067);
  if (inning >= 4 && inning <= 6) return newRole == 'S' ? 6071 : (newRole == 'C' ? 6070 : -1);
  if (inning >= 7) return outing.hitHard ? 6075 : (outing.sharp ? 6077 : 6076);
  return -1;
}

// Turns the stored request into speech and clears it, so that a change is announced once. A player
// of the fielding team means a pitching change or a substitution; one of the batting team is a
// pinch hitter if he is the current batter, otherwise a pinch runner.
void Comment_SayLineupChange() {
  LineupChangeRequest& req = gLineupChangeRequest;
  if (IsZivAzuz()) return;
  if (req.position < 1 || req.position > 10) {
    Comment_ClearLineupChangeRequest();
    return;
  }
  GameTeam* team = req.homeFlag ? HomeTeam : VisitorTeam;
  Player* player = team ? Team_GetPlayerAtPosition(team, req.position) : nullptr;
  if (!player) {
    Comment_ClearLineupChangeRequest();
    return;
  }
  const PlayerRecord* replaced = Lineup_GetLastReplacedPlayer();
  // This return and the one for kGameModeZivAzuz leave the request as it stands.
  if (gGame.playState == PLAYSTATE_GAME_OVER || gGame.requestedPlayState == PLAYSTATE_GAME_OVER) return;
  const bool batting = player->team == BattingTeam;
  if (!batting) {
    if (player->fieldSlot == FIELDSLOT_PITCHER) {
      PitchingChange(player, replaced, req.homeFlag);
    } else {
      // The first byte of the team block is the team's number, read as signed; -1 stands for no
      // fielding team.
      const i32 teamIndex = FieldingTeam && FieldingTeam->teamBlock ? static_cast<i8>(FieldingTeam->teamBlock[0]) : -1;
      Macro(1863, Comment_PickOfPair(teamIndex));
    }
    Comment_ClearLineupChangeRequest();
    return;
  }
  Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  if (batter) {
    const i32 side = player->team->side;
    const i32 lead = GStats_GetTeamRuns(side) - GStats_GetTeamRuns(side == 1 ? 0 : 1);
    const PlayerRecord* newcomer = Lineup_GetPlayerFromPosition(side, req.position);
    if (newcomer && batter->record == newcomer) {
      PinchHitter(newcomer, replaced, lead);
    } else if (newcomer) {
      PinchRunner(newcomer, replaced);
    }
  }
  Comment_ClearLineupChangeRequest();
}

// Only stores the request; Comment_SayLineupChange speaks it later. The injury and cut-scene marks
// are left alone, so one set beforehand still shapes the line.
void Comment_RequestLineupChangeLine(u32 position, u32 side) {
  LineupChangeRequest& req = gLineupChangeRequest;
  req.pending = 1;
  req.position = static_cast<i32>(position);
  req.homeFlag = static_cast<i32>(side);
}

void Comment_OnInjuryCutscene() {
  LineupChangeRequest& req = gLineupChangeRequest;
  // Set before the player is checked, so the coming change is treated as an injury even if the
  // notice names nobody.
  req.injuryMark = 1;
  req.injured = HUD_GetInjuryNoticePlayer();
  if (!req.injured) return;
  switch (req.injured->fieldSlot) {
    case FIELDSLOT_PITCHER: Line(8393); break;
    case FIELDSLOT_BATTER: Line(8394); break;
    case FIELDSLOT_RUNNER_FIRST:
    case FIELDSLOT_RUNNER_SECOND:
    case FIELDSLOT_RUNNER_THIRD: Line(8392); break;
    default:
      Comment_PlayClip(13943 + Lib_Rand() % 2, kCategory, 0.0f);
      Line(8392);
      break;
  }
}

// PitchingChange reads the mark and then says 8391 after the new pitcher's name.
void Comment_NoteCutscene58() { gLineupChangeRequest.scene58Mark = 1; }

void Comment_ReplayBattedBallLine() {
  // The value -1 means there is no line to repeat. The stored id is played as it is, without the
  // Comment_SeedBankChoice step that Line and Macro take.
  if (gBattedBallLine != -1) PlayComment(gBattedBallLine, 0);
}
