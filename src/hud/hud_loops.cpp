// The HUD's film loops: the 31 loops of the overlay movie, the moves
// between their states (each to a marker of the loop's clip) and the hook
// that keeps the scoreboard from resting on its in-play face.
#include "frontend/flash_symbol_ids.h"
#include "game/game.h"
#include "hud/hud_local.h"

namespace {

// Loop flags: frozen at rest, not resettable, returns to 0 by itself.
constexpr u8 F = 1, N = 2, A = 4;
constexpr u8 kLoopFlags[HUD_LOOP_COUNT] = {
    0, 0, 0, 0, 0, 0, 0, 0,  // 0 helpmenu .. 7 PitcherPlate_Floop
    F, F, F,                 // 8 Hot_Zone_FLoop, 9 DefenseAlign_Floop, 10 scoreboard_FLoop
    0, 0, 0, 0, 0, 0, 0,     // 11 Dialogue .. 17 Confidence_Floop
    F | N, N, N, N,          // 18 PitchMeter_Label, 19-21 the tickers
    0, 0, 0, 0, 0, 0,        // 22 TeamRank_Floop .. 27 DuelPitchInfo_Floop
    A,                       // 28 BatterInfo_Floop
    0,                       // 29 FinalLine_Floop
    N,                       // 30 TrophyPrompt_floop
};

// Loops and their records; installed by Hud_Init. Never saved.
FilmLoopState sLoops[HUD_LOOP_COUNT + 1];

struct Move {
  i8 from, to;
  u16 marker;
};

// Every move outside the help-screen lines (states 1-10). SYM_Null: the
// state changes, the clip stays where it is. All of them play.
constexpr Move kMoves[] = {
    {0, 11, SYM_GameIntro_In},          {11, 0, SYM_GameIntro_Out},
    {0, 12, SYM_PitcherIntro_In},       {12, 0, SYM_PitcherIntro_Out},
    {0, 13, SYM_PitcherIntro_In},       {13, 0, SYM_PitcherIntro_Out},
    {0, 14, SYM_BatterIntro_In},        {14, 0, SYM_BatterIntro_Out},
    {0, 15, SYM_BatterIntro_In},        {15, 0, SYM_BatterIntro_Out},
    {0, 16, SYM_InningScore_In},        {16, 0, SYM_InningScore_Out},
    {0, 17, SYM_PitchSelect_In},        {35, 17, SYM_PitchMeter_To_PitchSelect}, {17, 0, SYM_PitchSelect_Out},
    {0, 35, SYM_PitchMeter_In},         {17, 35, SYM_PitchSelectToPitchMeter},   {35, 0, SYM_PitchMeter_Out},
    {0, 18, SYM_HotZone_In},            {18, 0, SYM_HotZone_Out},
    {0, 19, SYM_DefensiveAlign_In},     {19, 0, SYM_DefensiveAlign_Out},
    {0, 20, SYM_Wind_In},               {21, 20, SYM_Null},           {20, 0, SYM_Null},
    {0, 21, SYM_ScoreRacer_In},         {20, 21, SYM_Wind_Out},       {22, 21, SYM_PitchSpeed_Out},
    {23, 21, SYM_InPlay_Out},           {21, 0, SYM_Null},
    {0, 22, SYM_PitchSpeed_In},         {21, 22, SYM_PitchSpeed_In},  {20, 22, SYM_Null},
    {23, 22, SYM_Null},                 {22, 0, SYM_Null},
    {0, 23, SYM_InPlay_In},             {21, 23, SYM_InPlay_In},      {22, 23, SYM_Null},  {23, 0, SYM_Null},
    {0, 28, SYM_Dialogue_In},           {28, 0, SYM_Dialogue_Out},
    {0, 29, SYM_BPStatus_In},           {29, 0, SYM_BPStatus_Out},
    {0, 30, SYM_POG_In},                {30, 0, SYM_POG_Out},
    {0, 31, SYM_PitchResult_In},        {31, 0, SYM_PitchResult_Out},
    {0, 32, SYM_Milestone_In},          {32, 0, SYM_Milestone_Out},
    {0, 33, SYM_SwingInfo_In},          {33, 0, SYM_SwingInfo_Out},
    {0, 34, SYM_Con_In},                {34, 0, SYM_Con_Out},
    {0, 36, SYM_TickerIn},              {36, 0, SYM_TickerOut},
    {0, 37, SYM_NoneToLong},            {38, 37, SYM_ShortToLong},    {37, 0, SYM_Clear},
    {37, 38, SYM_LongToShort},          {38, 0, SYM_Clear},
    {0, 39, SYM_LongTextIn},            {37, 39, SYM_LongToFullText}, {38, 39, SYM_ShortToFullText},
    {39, 0, SYM_LongTextOut},
    {0, 40, SYM_IntoAL},                {41, 40, SYM_NLtoAL},         {40, 0, SYM_ALout},
    {0, 41, SYM_IntoNL},                {40, 41, SYM_ALtoNL},         {41, 0, SYM_NLout},
    {0, 42, SYM_TeamRank_In},           {42, 0, SYM_TeamRank_Out},
    {0, 43, SYM_AwardContenders_In},    {43, 0, SYM_AwardContenders_Out},
    {0, 44, SYM_Dual_Big_In},           {45, 44, SYM_Dual_SmallToBig}, {44, 0, SYM_Dual_Big_Out},
    {0, 45, SYM_Dual_Small_In},         {44, 45, SYM_Dual_BigToSmall}, {45, 0, SYM_Dual_Small_Out},
    {0, 46, SYM_DuelInfo_In},           {46, 0, SYM_DuelInfo_Out},
    {0, 47, SYM_DuelInfo_In},           {47, 0, SYM_DuelInfo_Out},
    {0, 48, SYM_DuelPitch_In},          {48, 0, SYM_DuelPitch_Out},
    {0, 49, SYM_BatterInfo_In},         {49, 0, SYM_BatterInfo_Out},
    {0, 50, SYM_FinalLine_In},          {50, 0, SYM_FinalLine_Out},
    {0, 51, SYM_StamtoEff},             {52, 51, SYM_StamtoEff},      {53, 51, SYM_Pitches_Stam},
    {51, 0, SYM_StamtoEff},
    {0, 52, SYM_Pitches_Stam},          {53, 52, SYM_Pitches_Stam},   {51, 52, SYM_EffToStam},
    {52, 0, SYM_Pitches_In},
    {0, 53, SYM_Pitches_In},            {51, 53, SYM_Eff_Pitches},    {52, 53, SYM_Stam_Pitches},
    {53, 0, SYM_Pitches_In},
    {0, 54, SYM_TrophyPrompt_In},       {54, 0, SYM_TrophyPrompt_Out},
};
constexpr u32 HELP_LINE_MOVES = 110;  // into each of 1-10 from 0-10, and back to 0
static_assert(sizeof(kMoves) / sizeof(kMoves[0]) + HELP_LINE_MOVES == HUD_TRANSITION_COUNT);

FilmLoopTransition sTransitions[HUD_TRANSITION_COUNT + 1];

void BuildTables() {
  for (i32 i = 0; i < HUD_LOOP_COUNT; ++i) {
    const u8 f = kLoopFlags[i];
    sLoops[i] = {static_cast<i8>(i), static_cast<u8>((f & A) ? 1 : 0), 0, 0,
                 static_cast<u16>(HUD_LOOP_FIRST_CLIP + i), static_cast<u8>((f & F) ? 1 : 0),
                 static_cast<u8>((f & N) ? 0 : 1), 0, 0};
  }
  sLoops[HUD_LOOP_COUNT] = {-1, 0, 0, 0, 0, 0, 0, 0, 0};
  u32 k = 0;
  // The help-screen lines only jump to their marker; going out plays.
  for (i32 n = 1; n <= 10; ++n) {
    for (i32 from = 0; from <= 10; ++from)
      if (from != n) sTransitions[k++] = {from, n, static_cast<u16>(SYM_Lines1_In + n - 1), 0, 0};
    sTransitions[k++] = {n, 0, static_cast<u16>(SYM_Lines1_Out + n - 1), 1, 0};
  }
  for (const Move& m : kMoves) sTransitions[k++] = {m.from, m.to, m.marker, 1, 0};
  sTransitions[k] = {-1, -1, 0, 0, 0};
}

}  // namespace

FilmLoopState* HUD_LoopTable() {
  static bool built = false;
  if (!built) {
    BuildTables();
    built = true;
  }
  return sLoops;
}

const FilmLoopTransition* HUD_TransitionTable() {
  HUD_LoopTable();
  return sTransitions;
}

void HUD_InstallFilmLoops() {
  BuildTables();  // every game starts from the tables' first states
  FilmLoop_SetTables(FilmLoopHook{HUD_FilmLoopHook}, sLoops, sTransitions);
  FilmLoop_ResetAll(1);
}

FilmLoopHook HUD_FilmLoopHook(i32, FlashObjectRef*) {
  // The in-play face of the scoreboard goes back to the score once the
  // ball is dead; nothing else moves it from there.
  if (HUD_GameKind() != HUD_KIND_DUEL && FilmLoop_GetState(10) == 23 && FilmLoop_GetRequest(10) == 23)
    FilmLoop_RequestState(10, 21);
  return FilmLoopHook{HUD_FilmLoopHook};
}
