// The two teams on the field: building a side, putting it on the field for
// a half-inning, each new batter, the situation save chunk and the restore
// of runners, substitutions and swaps of players already on the field.
#include <cstring>
#include <initializer_list>

#include "anim/anim.h"
#include "base/mem.h"
#include "base/standin_log.h"
#include "camera/camera.h"
#include "frontend/pregame.h"
#include "game/ball_hold.h"
#include "game/bullpen.h"
#include "game/game_local.h"
#include "game/onfield.h"
#include "game/onfield_neighbours.h"
#include "base/str_format.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/neighbours.h"
#include "league/playerrecord.h"
#include "platform/sys.h"
#include "play/pitching_ai.h"
#include "play/play.h"
#include "play/roles.h"
#include "roster/lineup.h"
#include "screens/situation.h"

namespace {

constexpr i32 GAME_MODE_ZIV_AZUZ = 3;
constexpr i32 SAVE_CHUNK_TEAMS = 4;
constexpr i32 POSITION_PITCHER = 1;
constexpr i32 POSITION_CATCHER = 2;
constexpr i32 POSITION_DH = 10;
constexpr i32 CONTROL_COMPUTER = 1;
constexpr i32 MOTION_PITCHER_TAKES_OVER = 4264;
constexpr i32 MOTION_SWAP = 699;
constexpr u8 STATE_ON_BASE = 19;
constexpr u8 RUNNING_ON_BASE = 2;
// The base points of bases 1-3, ft.
constexpr f32 kBasePoints[4][3] = {{0.0f, 0.0f, 0.0f}, {89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f}};

// The two sides: built by the set-up, released when the game ends; never
// saved (Team_Save writes their situation).
GameTeam sTeams[2];
// The set-up loading loop's player index; cleared by its step 6.
i32 sSetupIndex = 0;
// The first position of a swap (kind 6), used by the kind-7 call after it.
GameTeam* sSwapTeam = nullptr;
i32 sSwapPosition = 0;

// Gives 0 while no settings exist, which keeps IsDuel false.
i32 GameMode() { return gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] : 0; }
bool IsDuel() { return GameMode() == GAME_MODE_ZIV_AZUZ; }
bool DesignatedHitterOn() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_DH] != 0; }
// A side without a control block counts as not computer, so Team_SetupBatter skips the AI's
// substitutions and mound visits for it.
bool IsComputer(const GameTeam* team) {
  return team && team->control && TeamControl_GetControl(team->control) == CONTROL_COMPUTER;
}
// Team_RestoreSituationRunners zeroes this word once it has used it, so Team_Init must run first
// to take its batting order from the situation.
bool SituationGame() {
  const u8* pregame = Pregame_GetSettings();
  return pregame && ReadLE32(pregame + PREGAME_OFFSET_SITUATION) != 0;
}
// The -1 for a missing player or record, written as an unsigned word, equals the 0xFFFFFFFF that
// marks an empty base in the save chunk.
i32 PlayerId(const Player* player) {
  return player && player->record ? PR_GetI16(player->record, PR_PLAYER_ID) : -1;
}
void RebuildLook(Player* player) {
  if (player->character) Look_ApplyPlayer(player->character->model, player);
}

// The lineup's player at a batting-order index as a player of the side.
Player* BatterAt(GameTeam* team, i32 index) {
  // The order index gives a position and the position gives the player; 0 or less means the lineup
  // has nobody there. A failed lookup is traced and returns null, so callers must test the result.
  const i32 position = Lineup_GetPositionAtBattingOrder(team->side, index);
  Player* player = position > 0 ? Team_GetPlayerAtPosition(team, position) : nullptr;
  if (!player) {
    char message[64];
    Str_Format(message, sizeof message, "Failed to get batter #%d", index);
    Sys_Trace("%s (side %d)", message, static_cast<int>(team->side));
  }
  return player;
}

// Sets a player up as the batter again after a substitution or swap.
void SetupBatterAgain(GameTeam* team, Player* player) {
  // Wipes what the earlier batter did with the current pitch, so that his contact or strikeout is
  // not counted for the newcomer.
  if (player->batter) {
    std::memset(player->batter->contactFlags, 0, sizeof player->batter->contactFlags);
    player->batter->offered = player->batter->contact = player->batter->struckOut = 0;
  }
  Batter_SetupAgain(player);
  BattingAI_OnNewBatter(team->side, team->battingOrderIndex);
  // The ball keeps its own strike zone heights, so they have to be handed over again whenever a
  // different batter stands in.
  if (player->batter) Ball_SetStrikeZoneHeights(player->batter->zoneTop, player->batter->zoneBottom);
  RebuildLook(player);
  PlayBase_ChooseAlignment();
}

// The batter-runner has reached a base or is awarded one.
bool ReachedBase(const Player* player) {
  const PlayerBaserunner* r = player->runner;
  // Bases 1 to 3 count as reached, while 0 and 4 do not. A non-zero destinationBase is enough by
  // itself, which covers a batter who has been awarded first but is still walking there.
  return r && ((r->lastBase >= 1 && r->lastBase <= 3) || (r->baseOn >= 1 && r->baseOn <= 3) || r->destinationBase != 0);
}

// The old player keeps his fieldSlot and lineupPosition here; Team_ApplySubstitution clears them
// at its end, after its last use of him.
void TakeOver(Player* to, Player* from) {
  // The newcomer steps into the old player's place on the field.
  to->fieldSlot = from->fieldSlot;
  // Both directions of the link must agree: the player knows his slot and the table knows its
  // player. The range test skips a player who is off the field with slot -1.
  if (from->fieldSlot >= 0 && from->fieldSlot < FIELDSLOT_COUNT) gFieldSlots.slot[from->fieldSlot] = to;
  // Read from the lineup and not copied from the old player, so the lineup must already hold the
  // substitution when this runs.
  to->lineupPosition = Lineup_GetPositionOfPlayer(to->team->side, to->record);
  if (to->fielder && from->fielder) to->fielder->position = from->fielder->position;
  if (to->character && from->character) {
    CharBody* a = to->character;
    const CharBody* b = from->character;
    a->actionState = b->actionState;
    a->previousActionState = b->previousActionState;
    a->timeInState = b->timeInState;
    a->framesInState = b->framesInState;
    Char_SetPosition(a, b->position);
    // Copied after Char_SetPosition so that the old player's previous point is what remains,
    // whatever the setter stores there.
    std::memcpy(a->previousPosition, b->previousPosition, sizeof a->previousPosition);
    Char_SetFacing(a, b->facing);
    a->visible = b->visible;
  }
  to->ball = from->ball;
  // A player can refer to the ball without being its holder, so the holder changes hands only when
  // it really was the old player.
  if (from->ball && Ball_GetHolder(from->ball) == from) Ball_SetHolder(from->ball, to);
  from->ball = nullptr;
}

}  // namespace

// Index 0 is the visiting side and index 1 the home side, the same numbers that Team_Init stores
// in side. The visitors start as the batting team.
GameTeam* HomeTeam = &sTeams[1];
GameTeam* VisitorTeam = &sTeams[0];
GameTeam* BattingTeam = &sTeams[0];
GameTeam* FieldingTeam = &sTeams[1];

// The mask turns other numbers into a valid index: 2 gives side 0 and -1 gives side 1.
GameTeam* Team_Get(i32 index) { return &sTeams[index & 1]; }
i32 Team_GetSide(const GameTeam* team) { return team ? team->side : 0; }

// Clears the whole struct, picks the batting order index, then gives each of the side's game
// players a Player and a CharBody at the same index of two fixed blocks. HomeTeam must already
// point at its entry, since side is derived from it.
void Team_Init(GameTeam* team, const u8* teamBlock, TeamControl* control) {
  *team = GameTeam{};
  team->teamBlock = teamBlock;
  team->control = control;
  team->hitBatsmen = 0;
  team->side = team == HomeTeam ? 1 : 0;
  team->battingOrderIndex = 0;
  // Slot 0 is a valid pitch, so -1 stands for none selected.
  team->pitching.selectedSlot = -1;
  const i32 index = team == &sTeams[0] ? 0 : 1;
  u8 chunk[TEAM_SAVE_SIZE];
  // A saved game takes priority over a situation. The chunk starts with one order word per side:
  // the visitors read byte 0, the home side byte 4. With neither source the order starts at 0.
  if (SaveGame_ReadInGameChunk(SAVE_CHUNK_TEAMS, chunk)) {
    team->battingOrderIndex = static_cast<i32>(ReadLE32(chunk + 4 * index));
    team->restored = 1;
  } else if (SituationGame()) {
    team->battingOrderIndex = Situation_GetWord(team->side == 1 ? SITUATION_WORD_HOME_ORDER : SITUATION_WORD_AWAY_ORDER);
  }
  // A stored index outside the order would read past the lineup.
  if (team->battingOrderIndex < 0 || team->battingOrderIndex > 8) team->battingOrderIndex = 0;
  team->playerBlock = static_cast<Player*>(Mem_Alloc("team players", TEAM_PLAYERS * sizeof(Player), 0));
  team->characterBlock = static_cast<CharBody*>(Mem_Alloc("team characters", TEAM_PLAYERS * sizeof(CharBody), 0));
  for (i32 n = 0; n < TEAM_PLAYERS; ++n) {
    // The blocks come as raw memory, so the entries are given their default values before
    // Player_Init fills those in use.
    team->playerBlock[n] = Player{};
    team->characterBlock[n] = CharBody{};
  }
  for (i32 n = 0; n < TEAM_PLAYERS; ++n) {
    PlayerRecord* record = StatsDB_GetNthGamePlayer(team->side, n);
    // Stopping at the first gap keeps players 0 to playerCount - 1 non-null, which the loops in
    // this file rely on when they use players[n] without a test.
    if (!record) break;
    Player_Init(&team->playerBlock[n], PLAYER_KIND_PLAYER, team, n, record, &team->characterBlock[n]);
    team->players[n] = &team->playerBlock[n];
    team->playerCount += 1;
  }
  BaseCoach_Create(team);
  team->removedPitcher = nullptr;
  Motion_SetupPitcher(team);
}

// Returns the step that follows the given one, looping between 3 and 4 once per player. For a side
// of two the results are 3, 4, 3, 4, 3, 5, 6, 0. The loop index is shared by both sides, so one
// side must finish before the other starts.
i32 Team_NextSetupStep(GameTeam* team, i32 step) {
  switch (step) {
    case 0:
      return 3;
    case 3:
      if (sSetupIndex < team->playerCount) return 4;
      // Back to 0 here, so the next side's loop begins with its first player.
      sSetupIndex = 0;
      return 5;
    case 4:
      sSetupIndex += 1;
      return 3;
    case 5:
      return 6;
    case 6:
      return 0;
    default:
      // An unknown step returns itself, so the caller stays where it is.
      return step;
  }
}

void Team_Release(GameTeam* team) {
  for (i32 n = 0; n < team->playerCount; ++n)
    if (team->players[n]) Player_Release(team->players[n]);
}

TeamControl* Team_GetControl(const GameTeam* team) { return team->control; }
i32 Team_GetControlCommand(const GameTeam* team) { return team->command; }
i32 Team_GetSelectedPitch(const GameTeam* team) { return team->pitching.selectedSlot; }
i32 Team_GetSelectedPitchKind(const GameTeam* team) { return Motion_GetSelectedPitchKind(&team->pitching); }
Player* Team_GetPlayer(GameTeam* team, i32 index) {
  return index >= 0 && index < team->playerCount ? team->players[index] : nullptr;
}
i32 Team_GetBattingOrderIndex(const GameTeam* team) { return team->battingOrderIndex; }
int Team_IsHitBatterPitch(const GameTeam* team) { return team && team->pitching.beanBall ? 1 : 0; }
int Team_HasBatterSet(const GameTeam* team) {
  // The side's second word (its control) points to a zero word while no
  // batter has been set up for a human side.
  return team && team->control && ReadLE32(team->control->bytes) != 0 ? 1 : 0;
}

// Clears the players' half of the link and puts their bodies in state 0, which the control code
// reads as not active. The gFieldSlots table itself is not touched.
void Team_ClearFieldSlots(GameTeam* team) {
  for (i32 n = 0; n < team->playerCount; ++n) {
    Player* player = team->players[n];
    player->fieldSlot = -1;
    if (player->character) Char_SetState(player->character, 0);
  }
}

// Takes the side off the field without placing a batter; Team_SetupBatter does that afterwards
// from battingOrderIndex.
void Team_BeginBatting(GameTeam* team) {
  team->battingNow = 1;
  Team_ClearFieldSlots(team);
  for (i32 n = 0; n < team->playerCount; ++n) RebuildLook(team->players[n]);
  for (Player* coach : team->coaches)
    if (coach && coach->character && team->teamBlock)
      Look_Build(&coach->character->model->look, &coach->character->model->head, nullptr, -1,
                 static_cast<i8>(team->teamBlock[0]), team->teamBlock[1], 0);
}

// Slots start at 0 and positions at 1, so the pitcher at position 1 goes to slot 0 and position 9
// to slot 8. The old slots have to be cleared first, or a player from the last half could keep
// one.
void Team_BeginFielding(GameTeam* team) {
  team->battingNow = 0;
  Team_ClearFieldSlots(team);
  for (i32 position = 1; position <= 9; ++position) {
    Player* player = Team_GetPlayerAtPosition(team, position);
    if (!player) continue;
    FieldSlot_SetPlayer(position - 1, player);
    if (player->fielder) player->fielder->position = position - 1;
  }
  // The designated hitter bats for a fielder and takes no place in the field.
  if (DesignatedHitterOn())
    if (Player* dh = Team_GetPlayerAtPosition(team, POSITION_DH)) dh->fieldSlot = -1;
  for (i32 n = 0; n < team->playerCount; ++n) RebuildLook(team->players[n]);
  // A new half-inning allows a visit again; see Team_CanVisit.
  team->visitFlag = 0;
}

// Brings up the batter at battingOrderIndex without advancing it, so the caller must have moved it
// on. The order matters: batter first, then the AI's changes, then ratings and bodies for whoever
// is left in the slots. A duel skips alignment, substitutions and ratings.
void Team_SetupBatter(GameTeam* team) {
  const bool duel = IsDuel();
  if (duel) Duel_OnNewBatter();
  if (Player* batter = BatterAt(team, team->battingOrderIndex)) {
    Batter_Setup(batter);
    BattingAI_OnNewBatter(team->side, team->battingOrderIndex);
  }
  PitchingAI_ResetPickoffs();
  GameTeam* fielding = FieldingTeam;
  // Cleared for each batter because just the AI branch below sets it again.
  if (fielding) fielding->moundVisit = 0;
  if (!duel) {
    PlayBase_ChooseAlignment();
    if (IsComputer(fielding)) {
      // A pitching change rules out a mound visit for the same batter: the visit is considered
      // only when no change was made.
      if (!SubScreen_AiConsiderPitchingChange(fielding->side)) fielding->moundVisit = PitchingAI_DecideMoundVisit();
      AI_MakeDefensiveReplacements();
    }
    if (IsComputer(team)) SubScreen_AiCheckSubstitutions(team->side, team->battingOrderIndex, 1);
  }
  if (fielding) {
    fielding->pitching.beanBall = 0;
    fielding->pitchOut = 0;
  }
  if (!duel) {
    if (fielding) Motion_SetupPitcher(fielding);
    // Taken from the slot again and not from the pointer above, because the substitution check may
    // have put another batter there.
    if (Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER)) Batter_LoadRatings(batter);
    for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot)
      if (Player* fielder = FieldSlot_GetPlayer(slot)) Fielder_LoadRatings(fielder);
  }
  // Comes last so that it places the players who hold the slots after the substitutions.
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, 0);
}

// Wraps from the ninth batter to the first: index 8 gives (8 + 1) % 9 = 0. The side's own index
// stays as it is.
Player* Team_GetNextBatter(GameTeam* team) { return BatterAt(team, (team->battingOrderIndex + 1) % 9); }

// The last match wins. A replaced player gets lineupPosition 0, so a search for his former
// position finds the newcomer alone.
Player* Team_GetPlayerAtPosition(GameTeam* team, i32 position) {
  Player* found = nullptr;
  for (i32 n = 0; n < team->playerCount; ++n)
    if (team->players[n]->lineupPosition == position) found = team->players[n];
  return found;
}

// Compares record pointers, not player ids, so the record must be the same object that Team_Init
// gave the player.
Player* Team_FindPlayerByRoster(GameTeam* team, const PlayerRecord* record) {
  Player* found = nullptr;
  for (i32 n = 0; n < team->playerCount; ++n)
    if (team->players[n]->record == record) found = team->players[n];
  return found;
}

u32 Team_Save(u8* buffer) {
  // A null buffer asks for the size and writes nothing.
  if (!buffer) return TEAM_SAVE_SIZE;
  WriteLE32(buffer + TEAM_SAVE_ORDER0, static_cast<u32>(sTeams[0].battingOrderIndex));
  WriteLE32(buffer + TEAM_SAVE_ORDER1, static_cast<u32>(sTeams[1].battingOrderIndex));
  // The bases are marked empty first; the loop below then overwrites just those with a runner.
  for (i32 base = 0; base < 3; ++base) WriteLE32(buffer + TEAM_SAVE_RUNNERS + 4 * base, 0xFFFFFFFFu);
  WriteLE32(buffer + TEAM_SAVE_OUTS, static_cast<u32>(gGame.outs));
  // With the half over, no runner and no count carry into the restore.
  const bool over = gGame.outs >= 3;
  if (!over)
    for (i32 base = 0; base < 3; ++base)
      if (const Player* runner = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST + base))
        WriteLE32(buffer + TEAM_SAVE_RUNNERS + 4 * base, static_cast<u32>(PlayerId(runner)));
  WriteLE32(buffer + TEAM_SAVE_BALLS, over ? 0u : static_cast<u32>(gGame.balls));
  WriteLE32(buffer + TEAM_SAVE_STRIKES, over ? 0u : static_cast<u32>(gGame.strikes));
  return TEAM_SAVE_SIZE;
}

// Finds saved runners by player id and puts them back on their bases. Nothing happens without a
// saved chunk. Statistics are left alone, as keepStats is 0.
void Team_RestoreRunners(GameTeam* team) {
  u8 chunk[TEAM_SAVE_SIZE];
  if (!SaveGame_ReadInGameChunk(SAVE_CHUNK_TEAMS, chunk)) return;
  for (i32 n = 0; n < team->playerCount; ++n) {
    const i32 id = PlayerId(team->players[n]);
    // A player without an id has -1, which would match the mark of an empty base, so negative ids
    // are refused.
    for (i32 base = 1; base <= 3; ++base)
      if (id >= 0 && static_cast<i32>(ReadLE32(chunk + TEAM_SAVE_RUNNERS + 4 * (base - 1))) == id)
        Team_PlaceRunner(team->players[n], base, 0);
  }
}

// The runners are the batters before the next one: first the one just
// before him, then the one before that, wrapping round the order.
void Team_RestoreSituationRunners(GameTeam* team) {
  // An order word of 0 gives -1 and wraps to 8, the ninth batter; an index above 8 ends there too.
  i32 index = Situation_GetWord(team->side == 1 ? SITUATION_WORD_HOME_ORDER : SITUATION_WORD_AWAY_ORDER) - 1;
  if (index < 0 || index > 8) index = 8;
  const PlayerRecord* runners[4] = {};
  // Empty bases use up no batter. With order word 1 and runners on first and third, index 0 goes
  // to first, then the index wraps and 8 goes to third.
  for (i32 base = 1; base <= 3; ++base) {
    if (Situation_GetWord(SITUATION_WORD_RUNNER_FIRST + static_cast<u32>(base) - 1) == 0) continue;
    runners[base] = Lineup_GetPlayerAtBattingOrder(team->side, index);
    index -= 1;
    if (index < 0) index = 8;
  }
  const int keepStats = Situation_GetWord(SITUATION_WORD_JOIN) == 0;
  for (i32 n = 0; n < team->playerCount; ++n)
    for (i32 base = 1; base <= 3; ++base)
      if (runners[base] && team->players[n]->record == runners[base]) Team_PlaceRunner(team->players[n], base, keepStats);
  gGame.outs = Situation_GetWord(SITUATION_WORD_OUTS);
  // The situation is used up here; left set, SituationGame would still report it to a later
  // Team_Init.
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_SITUATION, 0);
}

void Team_PlaceRunner(Player* player, i32 base, int keepStats) {
  // Base 0 and home are refused: the base indexes kBasePoints and is added to the batter's slot,
  // which relies on the runner slots following it in base order.
  if (base < 1 || base > 3) return;
  FieldSlot_SetPlayer(FIELDSLOT_BATTER + base, player);
  if (PlayerBaserunner* r = player->runner) {
    r->baseOn = static_cast<u8>(base);
    r->lastBase = static_cast<u8>(base);
    // Progress is counted in bases, so a runner standing on second has 2.0.
    r->progress = static_cast<f32>(base);
    r->runningState = RUNNING_ON_BASE;
    r->out = 0;
  }
  if (player->character) {
    Char_SetState(player->character, STATE_ON_BASE);
    Char_Teleport(player->character, kBasePoints[base]);
  }
  if (keepStats && player->record)
    if (GamePlayerLine* line = GStats_FindPlayerLine(player->team->side, player->record)) GStats_PlaceRunner(line, base);
}

// Must run before lineupPosition changes, because that field decides whether the pitcher's motions
// are released too.
void Team_OnPlayerLeaves(Player* player) {
  if (!player || !player->character) return;
  CharModel_ReleaseSequencer(player->character->model);
  if (player->lineupPosition == POSITION_PITCHER) Pitcher_ReleaseMotions(player->team, player->record);
}

// Call this after the lineup has changed: the old player is found by his own lineupPosition, the
// new one by the lineup's record for that position. The newcomer takes over the place, then the
// slot decides whether he is a batter, pinch runner or fielder.
void Team_ApplySubstitution(GameTeam* team, i32 position) {
  Player* old = Team_GetPlayerAtPosition(team, position);
  if (old && old->lineupPosition == POSITION_PITCHER) Team_OnPlayerLeaves(old);
  Player* incoming = Team_FindPlayerByRoster(team, Lineup_GetPlayerFromPosition(team->side, position));
  if (!old || !incoming || old == incoming) return;
  const i32 slot = old->fieldSlot;
  TakeOver(incoming, old);
  if (position == POSITION_PITCHER) {
    Motion_SetupPitcher(team);
    // The selected slot belonged to the old pitcher's pitches, so the new one starts with none.
    team->pitching.selectedSlot = -1;
    team->removedPitcher = old;
    team->visitFlag = 0;
    // Shown only when the old pitcher stood on the mound; while his side bats he may have slot -1.
    if (slot == FIELDSLOT_PITCHER) gGame.presentationRequests |= GAME_PRESENT_PITCHING_CHANGE;
    // The batter at the plate faces the new pitcher; a batter who has
    // already reached or been awarded a base (a walk or a hit batsman
    // before the runners are re-filed) stays the runner he is.
    if (BattingTeam)
      if (Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER); batter && !ReachedBase(batter))
        SetupBatterAgain(BattingTeam, batter);
  }
  if (slot == FIELDSLOT_BATTER) {
    // Bases 0 and 4 mean that he is not on first, second or third, and then the newcomer is a
    // pinch hitter.
    const bool onBase = old->runner && ((old->runner->baseOn != 0 && old->runner->baseOn != 4) ||
                                        (old->runner->lastBase != 0 && old->runner->lastBase != 4));
    // A batter-runner's replacement runs for him: set up as a batter, the
    // re-filing of the runners kept him at the plate and the runner was lost.
    if (!onBase) SetupBatterAgain(team, incoming);
    if (onBase) {
      BaseRunner_HandOver(old, incoming);
      gGame.presentationRequests |= GAME_PRESENT_PINCH_RUNNER;
    } else {
      if (incoming->batter) incoming->batter->pinchHit = 1;
      gGame.presentationRequests |= GAME_PRESENT_BATTER;
    }
  } else if (slot >= FIELDSLOT_RUNNER_FIRST && slot <= FIELDSLOT_RUNNER_THIRD) {
    BaseRunner_HandOver(old, incoming);
    gGame.presentationRequests |= GAME_PRESENT_PINCH_RUNNER;
  } else if (slot >= FIELDSLOT_CATCHER && slot <= FIELDSLOT_RIGHT_FIELD) {
    gGame.presentationRequests |= GAME_PRESENT_DEFENSIVE_SUB;
  }
  // A new pitcher gets his own entrance motion. Another fielder carries on with the motion the old
  // player was in.
  if (team == FieldingTeam && incoming->character) {
    if (incoming->lineupPosition == POSITION_PITCHER) {
      Char_PlayMotion(incoming->character, MOTION_PITCHER_TAKES_OVER, 0, 1.0f);
    } else if (old->character) {
      Char_PlayMotion(incoming->character, old->character->motionId, 0, 1.0f);
    }
  }
  RebuildLook(incoming);
  // Cleared last, since the steps above still read the old player's body and runner. With position
  // 0 he is no longer found by position.
  old->fieldSlot = -1;
  old->lineupPosition = 0;
  if (old->character) Char_SetState(old->character, 0);
}

// A swap takes two calls: kind 6 stores the first position and the next call with another kind
// gives the second. If the second call names another side, it does nothing.
void Team_ApplySwap(i32 kind, GameTeam* team, i32 position) {
  if (kind == 6) {
    sSwapTeam = team;
    sSwapPosition = position;
    return;
  }
  if (sSwapTeam != team) return;
  Player* a = Team_GetPlayerAtPosition(team, sSwapPosition);
  Player* b = Team_GetPlayerAtPosition(team, position);
  if (!a || !b || a == b) return;
  // Both calls come before the positions are exchanged, so a pitcher among the two is still
  // recognised as one.
  Team_OnPlayerLeaves(a);
  Team_OnPlayerLeaves(b);
  const i32 positionA = a->lineupPosition;
  a->lineupPosition = b->lineupPosition;
  b->lineupPosition = positionA;
  // Before the first inning, or while the side bats, the exchange of positions is enough;
  // Team_BeginFielding fills the slots from them later.
  if (gGame.inning >= 1 && team == FieldingTeam) {
    for (Player* p : {a, b}) {
      // Positions outside 1 to 9, such as the designated hitter's 10, have no field slot and give
      // -1.
      const i32 slot = p->lineupPosition >= 1 && p->lineupPosition <= 9 ? p->lineupPosition - 1 : -1;
      if (slot >= 0) {
        FieldSlot_SetPlayer(slot, p);
      } else {
        p->fieldSlot = -1;
      }
      if (p->fielder) p->fielder->position = slot;
    }
    if (a->fielder && b->fielder) {
      // Mode, body state, place and facing are exchanged along with the slots, so each player
      // continues where the other stood.
      const u8 mode = a->fielder->mode;
      a->fielder->mode = b->fielder->mode;
      b->fielder->mode = mode;
    }
    if (a->character && b->character) {
      CharBody* x = a->character;
      CharBody* y = b->character;
      const u8 state = x->actionState;
      x->actionState = y->actionState;
      y->actionState = state;
      f32 point[3];
      // Saves the first body's point before Char_SetPosition overwrites it.
      std::memcpy(point, x->position, sizeof point);
      Char_SetPosition(x, y->position);
      Char_SetPosition(y, point);
      const f32 facing = x->facing;
      Char_SetFacing(x, y->facing);
      Char_SetFacing(y, facing);
      Char_PlayMotion(x, MOTION_SWAP, 0, 1.0f);
      Char_PlayMotion(y, MOTION_SWAP, 0, 1.0f);
    }
    for (Player* p : {a, b}) {
      // Runs after the exchange, so it looks at the new positions: a new pitcher needs his
      // pitching motions set up, and the new catcher returns from the swap motion to his own
      // action.
      if (p->lineupPosition == POSITION_PITCHER) Motion_SetupPitcher(team);
      if (p->lineupPosition == POSITION_CATCHER && p->character) Char_PlayAction(p->character, p->character->actionId, 0, 1.0f);
    }
  }
}

// One visit per pitcher and half-inning: Team_BeginFielding and a pitching change clear the flag.
int Team_CanVisit(const GameTeam* team) { return team->visitFlag == 0; }

void Team_FlagVisitWarmBullpen(GameTeam* team) {
  team->visitFlag = 1;
  Bullpen_AddVisitWarmup(team->side);
  GStats_RaisePitcherConfidence();
}

// The list must match the one in Team_IsRandomMotion, or a motion picked here would not be
// recognised there.
i32 Team_PickRandomMotion() {
  static const i32 kMotions[6] = {377, 378, 379, 380, 405, 406};
  return kMotions[Game_RandomInt("Team", 5538) % 6];
}
int Team_IsRandomMotion(i32 motion) {
  return motion == 377 || motion == 378 || motion == 379 || motion == 380 || motion == 405 || motion == 406;
}
