// The commentary's speech: the play calls every line selector ends in,
// the choice of a line's recording, the small timed queue in front of the
// speech voice, and the helpers every play call shares.
#pragma once

#include "platform/types.h"

// The byte every play call carries with a line.
using CommentCategory = u8;
inline constexpr CommentCategory COMMENT_CATEGORY_AT_ONCE = 4;  // spoken now or never
inline constexpr CommentCategory COMMENT_CATEGORY_STALE = 16;   // dropped when 1.5 s late
inline constexpr f32 COMMENT_STALE_SECONDS = 1.5f;
inline constexpr i32 COMMENT_INTRO_LINE = 9845;  // the introduction's opening line
inline constexpr i32 SPEECH_QUEUE_SIZE = 10;
inline constexpr i32 RECENT_CLIPS_MAX = 1024;
inline constexpr i32 COMMENT_UNIFORM_CLIP_BASE = 7799;  // + the uniform number

// ---- Play calls (delay in seconds; 0: at once when the voice is free) ----
// -> the chosen alternative's clip (also when queued); -1 for a silent
// line. An id outside 0-10019 is reported and line 0 is spoken instead.
i16 PlayComment(i32 id, CommentCategory category, f32 delay = 0.0f);
i16 Comment_PlayLine(i32 id, CommentCategory category, f32 delay);
// The raw clip, then the line.
i16 PlayCommentMacro(i32 id, i32 clip, CommentCategory category, f32 delay = 0.0f);
// `first`, then `clip`.
void Comment_PlayClipPair(i32 clip, i32 first, CommentCategory category, f32 delay);
void Comment_PlayClip(i32 clip, CommentCategory category, f32 delay);
// Straight to the voice, past the queue.
void Comment_PlayClipNow(i32 clip, CommentCategory category);
// -1 for a negative id (no report); an id past the bank is reported and
// taken as 0; then sets the line's choice when it has none
// (0 below 3 alternatives, else a random one) and returns the id.
i32 Comment_SeedBankChoice(i32 id);

// ---- The queue ----
struct SpeechQueueEntry {
  i32 id;          // CommentId, or SpeechClipId when raw
  i32 raw;         // 1: id is a clip
  i32 second;      // clip spoken first; -1 none
  i32 pair;        // 1 with a second clip, else -1
  CommentCategory category;
  f32 queuedAt;    // seconds
  f32 dueAt;
};
void Comment_UpdateQueue();
i32 Comment_FindDueQueueEntry();
void Comment_QueueSingle(i32 id, i32 raw, CommentCategory category, f32 delay);
void Comment_QueuePair(i32 id, i32 raw, i32 second, i32 pair, CommentCategory category, f32 delay);
SpeechQueueEntry Comment_TakeQueueEntry(i32 index);
void Comment_ClearQueue();
i32 Comment_GetQueueCount();
// Drops every entry but the newest, the line about the latest play (logged
// as thinned): a queue that fell behind catches up with the game instead of
// reading an old count to the next batter.
void Comment_KeepNewestQueueEntry();
bool Comment_IsInterruptibleCategory(CommentCategory category);
bool Comment_IsSpeakingInterruptible();
CommentCategory Comment_GetLastCategory();
// The marker a dropped at-once line sets; the batter-up line clears it.
extern u32 Comment_BatterIntroDropped;

// ---- Recently started clips (for as long as the program runs) ----
bool Comment_IsRecentClip(i32 clip);
i32 Comment_GetRecentClipCount();
// Test hooks: forget the set, the rings and the speech state; the rings.
void Comment_ForgetSpeech();
void Comment_ForgetPlayedRings();

// ---- Helpers of every play call ----
// Writes the id into the history ring (the last 10, oldest at its start)
// and the rotating ring (a write index wrapping at 10).
void Comment_RememberPlayed(i32 clip);
// The history ring's i-th oldest id (i below its count), -1 outside.
i32 Comment_GetPlayedHistory(i32 i);
i32 Comment_GetPlayedHistoryCount();
// The newest id of the history ring, -1 when it is empty.
i32 Comment_GetNewestPlayedClip();
void Comment_ResetPlayedRing();  // the rotating ring's index to 0
i32 Comment_GetPlayedRingIndex();
i32 Comment_GetPlayedRing(i32 i);
i32 Comment_ToInt(i32 value);
// The leading decimal digits of at most `length` characters; 0 when the
// first is not a digit.
i32 Comment_ParseDecimal(const char* text, i32 length);

// The speech voice (null outside a game) and the data's state.
struct Voice;
Voice* Comment_GetSpeechVoice();
