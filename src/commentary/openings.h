// The openings of a game: the introduction spoken while the game loads and
// the broadcast opening when play begins.
#pragma once

#include <vector>

#include "platform/types.h"

struct PlayerRecord;

// ---- The pre-game introduction ----
// One item of the introduction; -1 in a field is none. The second clip is
// spoken before the clip or the line.
struct IntroItem {
  i32 line;    // CommentId
  i32 clip;    // SpeechClipId
  i32 second;  // SpeechClipId
};
static_assert(sizeof(IntroItem) == 12);
inline constexpr i32 INTRO_MAX_ITEMS = 16;
inline constexpr IntroItem INTRO_EMPTY_ITEM = {-1, -1, -1};

// The builders of each kind of game: -> the number of items written.
i32 Comment_BuildExhibitionIntro(IntroItem* items, i32 capacity);
i32 Comment_BuildSeasonIntro(IntroItem* items, i32 capacity);
i32 Comment_BuildPlayoffIntro(IntroItem* items, i32 capacity);
// -> the clip or line played, -1 for an empty item.
i32 Comment_PlayIntroItem(const IntroItem& item, u8 category);
// The three items of a starting pitcher: 0 never filled, 1 his record,
// 2 his name (the record only for the lead pitcher who has a name).
void Comment_FindPitcherIntro(IntroItem* block, const PlayerRecord* pitcher, i32 lead);
// The first row of the pitcher-record table his figures match, -1 none.
i32 Comment_PitcherRecordLine(const PlayerRecord* pitcher);
i32 Comment_FindRivalryLine(i32 homeTeam, i32 visitingTeam);
void Comment_BuildMatchupItems(IntroItem* visiting, IntroItem* home);
// The occasion's opening line of a season game (occasions 7-16), and of a
// playoff game (1-6); -1 none.
i32 Comment_SeasonOpeningLine(i32 occasion);
i32 Comment_PlayoffOpeningLine(i32 occasion);
// The series group of a series kind: 1 (kinds 1, 2), 2 (4-6), 4 (7), 0.
i32 Comment_GetSeriesGroup(i32 kind);
// The introduction step of the commentary's start-up: builds the items,
// speaks them and arms the wait for the last one (or lets the game start
// at once).
void Comment_StartIntroduction();
// Once an update: when the introduction's last clip was never heard (the
// voice was stopped, or the listener found no room) and the speech has
// been idle with an empty queue for a second, the game starts anyway.
void Comment_CheckIntroductionGate();
inline constexpr f32 INTRO_GATE_IDLE_SECONDS = 1.0f;

// ---- The broadcast opening ----
i32 Comment_PickHomePlayerIntroClip();
i32 CommentSel_GameContextLine(u8 occasion);
i32 Comment_SeriesGameLine(i32 games, i32 game, i32 homeWins);

// Test hooks: every line id and raw clip the introduction and the opening
// can choose, appended (with repeats; team and ballpark families for teams
// 0-42 and ballparks 0-43).
void Comment_ListIntroductionIds(std::vector<i32>* lines, std::vector<i32>* clips);
void Comment_ListOpeningIds(std::vector<i32>* lines, std::vector<i32>* clips);
