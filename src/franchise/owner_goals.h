// The owner of the user's club in a general-manager career: his goals
// (OwnerGoal, 124 bytes, five slots of the career record and a sixth,
// temporary one for the playoff-success review), their checks with rewards
// and penalties, his mood and his messages.
//
// A goal is handled as a pointer to its bytes in the career record. The
// references a goal holds (owner, players, schedule entries) are stored as
// u32 offsets from the start of the persistent image, 0 for none, and are
// resolved on every access: one that does not fall on a record of its block
// resolves to none, and a loaded goal whose kind or counts are out of range
// is treated as inactive.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

enum OwnerGoalKind : u8 {
  GOAL_PROFIT = 0,
  GOAL_SPENDING = 1,
  GOAL_ACQUIRE = 2,
  GOAL_RATING = 3,
  GOAL_WIN = 4,
  GOAL_RELEASE = 5,
  GOAL_RESIGN = 6,
  GOAL_SERIES = 7,
};
inline constexpr i32 OWNER_GOAL_KINDS = 8;
inline constexpr i32 OWNER_GOAL_SLOTS = 5;
inline constexpr u32 OWNER_GOAL_SIZE = 124;

// Field offsets of an OwnerGoal.
inline constexpr u32 OG_KIND = 0, OG_OWNER = 4, OG_LEVEL = 8, OG_DUE_MONTH = 12, OG_DUE_DAY = 16, OG_DUE_YEAR = 20,
                     OG_ACTIVE = 24, OG_WARNED = 28, OG_DEPOSIT = 32, OG_SCORE = 36, OG_REPUTATION = 40,
                     OG_EXTENSION = 44, OG_RAISE = 48, OG_LIMIT_CHANGE = 52, OG_PROFIT_START = 56,
                     OG_PROFIT_TARGET = 60, OG_PERCENT = 64, OG_LIMIT = 68, OG_SUBKIND = 72, OG_ACQUIRED = 76,
                     OG_RATING_KINDS = 80, OG_RATING_TARGETS = 84, OG_RATING_COUNT = 96, OG_WINS = 100,
                     OG_PLAYOFF_LEVEL = 104, OG_RELEASE_PLAYER = 108, OG_RESIGN_PLAYER = 112,
                     OG_SERIES_FIRST = 116, OG_SERIES_LAST = 120;

// Owner event codes (GMCareer_OnOwnerEvent).
inline constexpr i32 OWNER_EVENT_GOAL_DONE = 0;     // + kind 0-6; 7 the series goal
inline constexpr i32 OWNER_EVENT_GOAL_FAILED = 8;   // + kind 0-6; 15 the series goal
inline constexpr i32 OWNER_EVENT_LAST = 32;

// ---- Goals (goals.cpp) ----
// The slot's goal bytes (0-4; 5 the temporary slot), null without a career
// record or outside 0-5.
u8* OwnerGoal_GetSlot(i32 slot);
// 1 for the temporary playoff-success slot.
int OwnerGoal_IsTemporary(const u8* goal);
void OwnerGoal_Create(i32 slot, const u8* owner, i32 kind);
// The first of the five slots whose active flag is 0, or -1.
i32 OwnerGoal_FindFreeSlot();
void OwnerGoal_SetSeasonGoals();
void OwnerGoal_AddSpendingGoal();
void OwnerGoal_OfferSeriesGoal(const u8* entry);
void OwnerGoal_ReviewPlayoffSuccess();
void OwnerGoal_NoteAcquiredPlayer(PlayerRecord* player);
// The goal's text into out (256 bytes at most are written).
void OwnerGoal_Describe(const u8* goal, char* out, i32 capacity);
int OwnerGoal_PlayerFitsAcquire(const PlayerRecord* player, i32 subKind);
int OwnerGoal_IsVitalPlayer(const PlayerRecord* player);
// 1 when the goal is active with a resolvable owner and every stored kind,
// count and level in range (what the checks take).
int OwnerGoal_IsActive(const u8* goal);
i32 OwnerGoal_GetDueYear(const u8* goal);
i32 OwnerGoal_GetDueMonth(const u8* goal);
i32 OwnerGoal_GetDueDay(const u8* goal);
i32 OwnerGoal_GetLimit(const u8* goal);
void OwnerGoal_SetLimit(u8* goal, i32 limit);
i32 OwnerGoal_GetProfitNeeded(const u8* goal);
i32 OwnerGoal_GetProfitTarget(const u8* goal);
i32 OwnerGoal_GetAcquireSubKind(const u8* goal);
PlayerRecord* OwnerGoal_GetAcquiredPlayer(const u8* goal);
i32 OwnerGoal_GetWarned(const u8* goal);
void OwnerGoal_SetWarned(u8* goal, i32 warned);
// "Make a Profit" ... "Win Series"; "" for a kind out of range.
const char* OwnerGoal_GetKindName(const u8* goal);
i32 OwnerGoal_CountActive();
// The n-th active goal (slot order) skipping `excluded`; null when none.
u8* OwnerGoal_GetNthActive(i32 n, const u8* excluded);
int OwnerGoal_HasActiveOfKind(i32 kind);
// The last created goal (the goal-assignment page's).
u8* OwnerGoal_GetLastCreated();
// The spending limit in force: the first active spending-limit goal's
// (999999 when none), as GMCareer_GetSpendingLimit (franchise/spending_limit.h)
// answers it.
i32 OwnerGoal_GetLimitInForce();
void GMCareer_SetSpendingLimit(i32 value);
// The rating kinds' names and weights (0-7).
const char* OwnerGoal_GetRatingName(i32 kind);
i32 OwnerGoal_GetRatingWeight(i32 kind);

// References: a record's offset in the persistent image (0 for none or a
// record outside it) and back (null when the offset is not on a record of
// its block).
u32 OwnerGoal_PlayerRef(const PlayerRecord* player);
PlayerRecord* OwnerGoal_ResolvePlayer(u32 ref);
u32 OwnerGoal_EntryRef(const u8* entry);
u8* OwnerGoal_ResolveEntry(u32 ref);
u32 OwnerGoal_OwnerRef(const u8* owner);
u8* OwnerGoal_ResolveOwner(u32 ref);

// ---- Checks, rewards and penalties (goal_checks.cpp) ----
int OwnerGoal_IsCompleted(u8* goal);
int OwnerGoal_IsFailed(u8* goal);
int OwnerGoal_CheckCompleted(int force);
int OwnerGoal_CheckFailed(int force);
int OwnerGoal_CheckSpendingWarning();
int OwnerGoal_FiresForFailure(const u8* goal);
void OwnerGoal_ApplyRewards(u8* goal);
void OwnerGoal_ApplyPenalties(u8* goal);
void OwnerGoal_Close(u8* goal, int completed);
i32 OwnerGoal_CountRewards(const u8* goal);
void OwnerGoal_DescribeReward(const u8* goal, i32 line, char* out, i32 capacity);
i32 OwnerGoal_CountPenalties(const u8* goal);
void OwnerGoal_DescribePenalty(const u8* goal, i32 line, char* out, i32 capacity);
// The goal shown as completed (the completed prompt's and the review's).
u8* OwnerGoal_GetShownCompleted();
void OwnerGoal_SetShownCompleted(const u8* goal);
// The goal the failed prompt is about, and whether that prompt was the
// owner firing the general manager.
u8* OwnerGoal_GetShownFailed();
int OwnerGoal_LastFailureFired();
void GMCareer_GiveRaise(i32 amount);
const char* GMCareer_GetReputationGrade(i32 reputation);
// The prompts' answer callbacks.
int OwnerGoal_CompletedPromptAnswer(int event, int value, char* text);
int OwnerGoal_FailedPromptAnswer(int event, int value, char* text);
int OwnerGoal_NewGoalPromptAnswer(int event, int value, char* text);
int OwnerGoal_ReviewPromptAnswer(int event, int value, char* text);
int OwnerGoal_WarningPromptAnswer(int event, int value, char* text);

// ---- Owner mood and messages (owner_mood.cpp) ----
void GMCareer_OnOwnerEvent(i32 code, const u8* goal);
int GMCareer_OwnerEventHappens(i32 code);
f32 GMCareer_GetOwnerMood();
void GMMessage_Show(i32 code, const u8* goal);
// record: the 188 bytes of a message record.
int GMMessage_Matches(const u8* record, i32 code, i32 mood, i32 personality, i32 focus);
int GMMessage_DialogText(int event, int value, char* text);
// The owner-message buffer (256 bytes).
const char* GMMessage_GetText();
// Tests and tools: read the message file from memory instead of the disc
// (null: the disc again).
void GMMessage_SetMemoryFile(const u8* bytes, u32 size);
inline constexpr u32 GMMESSAGE_RECORD_SIZE = 188;
inline constexpr u32 GMMESSAGE_TEXT = 5;
inline constexpr u32 GMMESSAGE_TEXT_SIZE = 183;
inline constexpr i32 GMMESSAGE_CANDIDATES = 10;
inline constexpr u32 GMMESSAGE_CHUNK_RECORDS = 40;
inline constexpr const char* GMMESSAGE_ARCHIVE = "STATS\\gmmsg.dir";
inline constexpr const char* GMMESSAGE_ENTRY = "gmmsg.msg";
