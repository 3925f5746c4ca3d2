// The speech queue and the play calls: a line's recording is chosen (one
// not heard lately where possible), placed in the speech file through the
// packed clip table and handed to the speech voice, or kept in a queue of
// ten until the voice is free and the line is due.
#include "commentary/speech.h"

#include <algorithm>
#include <cstring>

#include "base/rand.h"
#include "commentary/comment_files.h"
#include "commentary/comment_log.h"
#include "commentary/commentary.h"
#include "core/skeleton.h"
#include "platform/sys.h"
#include "sound/organpa.h"
#include "sound/voice.h"

u32 Comment_BatterIntroDropped = 0;

namespace {

// The waiting entries are queue[0] to queue[count - 1] in order of arrival; slots past count hold
// leftovers. lastCategory changes when a line starts, not when it is queued.
struct SpeechState {
  Voice* voice = nullptr;
  i32 count = 0;
  SpeechQueueEntry queue[SPEECH_QUEUE_SIZE] = {};
  CommentCategory lastCategory = 0;
};
SpeechState sSpeech;

// The first count ids are kept ascending without duplicates, because both the insertion and
// Comment_IsRecentClip search them by halving.
struct RecentClipSet {
  u16 ids[RECENT_CLIPS_MAX];
  u32 count;
};
RecentClipSet sRecent = {};

// The one voice is busy while it speaks, and while the ballpark announcer
// does: the two never talk over each other, the commentary waits.
bool VoiceBusy() { return Voice_IsPlaying(sSpeech.voice) != 0 || OrganPA_IsAnnouncerSpeaking() != 0; }

// An id outside the bank is reported and line 0 is spoken in its place.
i32 CheckedId(i32 id) {
  if (id >= 0 && id < COMMENT_LINES) return id;
  Sys_Warnf("invalid iBank %d\n", static_cast<int>(id));
  return 0;
}

// Null for a damaged line (no alternatives, or alternatives past the last
// clip): it is silent.
CommentBankEntry* BankEntry(i32 id) {
  if (id < 0 || id >= COMMENT_LINES) return nullptr;
  CommentBankEntry* bank = Comment_GetBank();
  if (!bank) return nullptr;
  CommentBankEntry* e = &bank[id];
  // The last alternative is first + count - 1: with first at COMMENT_CLIPS - 2, a count of 2 just
  // fits and a count of 3 is refused.
  if (e->count == 0 || e->first < 0 || e->first + e->count - 1 >= COMMENT_CLIPS) return nullptr;
  // A choice past the end restarts at 0. A choice of -1 means none has been made yet, and the play
  // calls fill it in.
  if (e->choice >= e->count) e->choice = 0;
  return e;
}

void RememberRecent(i32 clip) {
  const u16 id = static_cast<u16>(clip);
  u16* end = sRecent.ids + sRecent.count;
  u16* at = std::lower_bound(sRecent.ids, end, id);
  if (at != end && *at == id) return;
  // A full set: the largest id makes way for the new one.
  if (sRecent.count == RECENT_CLIPS_MAX) {
    // If the new id is above all the stored ones, its place was the old end and must move back
    // one. With a largest id of 9000, adding 9500 puts it in the slot 9000 held.
    --end;
    --sRecent.count;
    if (at > end) at = end;
  }
  // The two ranges overlap, so this has to be memmove; for an id that goes last it moves zero
  // bytes.
  std::memmove(at + 1, at, static_cast<size_t>(end - at) * sizeof(u16));
  *at = id;
  ++sRecent.count;
}

// The identifier is the line id for a bank line and the clip number for a raw clip.
void Hand(i32 clip, u32 identifier) {
  const CommentClipPlace p = Comment_ClipPlace(Comment_GetMacroTable(), clip);
  Voice_Play(sSpeech.voice, p.length, p.sector, identifier);
}

void HandPair(i32 first, u32 firstId, i32 second, u32 secondId) {
  const CommentClipPlace a = Comment_ClipPlace(Comment_GetMacroTable(), first);
  const CommentClipPlace b = Comment_ClipPlace(Comment_GetMacroTable(), second);
  Voice_PlayPair(sSpeech.voice, a.length, a.sector, firstId, b.length, b.sector, secondId);
}

// Steps through the alternatives in a circle: three of them go 0, 1, 2, 0, and a single one stays
// at 0.
void Advance(CommentBankEntry* e) { e->choice = static_cast<i8>(e->choice + 1 >= e->count ? 0 : e->choice + 1); }

// Each play call asks this before it touches the bank or the voice.
bool Silent() { return !sSpeech.voice || !Comment_GetBank(); }

// A full queue refuses the new line and keeps the older ones. A line queued only because the voice
// was busy has delay 0 and is due at once.
void Queue(i32 id, i32 raw, i32 second, i32 pair, CommentCategory category, f32 delay) {
  const f32 now = Main_GetTimeSeconds();
  if (sSpeech.count >= SPEECH_QUEUE_SIZE) {
    CommentLog_Drop(raw ? -1 : id, "full");
    return;
  }
  sSpeech.queue[sSpeech.count++] = {id, raw, second, pair, category, now, now + delay};
}

}  // namespace

// The choice lives in the bank entry and moves on only when the line starts. A queued line
// therefore returns the clip it would speak now; if the same id is queued twice, both calls return
// the same clip, but the second plays the next alternative.
i16 PlayComment(i32 id, CommentCategory category, f32 delay) {
  if (Silent()) return -1;
  id = CheckedId(id);
  CommentBankEntry* e = BankEntry(id);
  if (!e) return -1;
  // The first choice is the lowest alternative not in the recent set, or a random one when all
  // have been heard. After that Advance rotates, without looking at the set again.
  if (e->choice == -1) {
    for (i32 i = 0; i < e->count && e->choice == -1; ++i)
      if (!Comment_IsRecentClip(e->first + i)) e->choice = static_cast<i8>(i);
    if (e->choice == -1) e->choice = static_cast<i8>(Lib_Rand() % e->count);
    // This limits the first choice only; a later wrap in Advance can still reach alternatives 0
    // and 1.
    if (id == COMMENT_INTRO_LINE && e->count >= 3 && e->choice < 2) e->choice = 2;
  }
  const i32 clip = e->first + e->choice;
  const bool queued = VoiceBusy() || delay > 0.0f;
  CommentLog_Play(id, clip, -1, category, delay, queued);
  if (queued) {
    Queue(id, 0, -1, -1, category, delay);
    return static_cast<i16>(clip);
  }
  Comment_RememberPlayed(clip);
  // Clips enter the recent set only here, at the start of a bank line. Raw clips and macro lines
  // go to the played rings alone, and a line dropped from the queue does not count as heard.
  RememberRecent(clip);
  CommentLog_Start(id, clip, -1);
  Hand(clip, static_cast<u32>(id));
  sSpeech.lastCategory = category;
  Advance(e);
  return static_cast<i16>(clip);
}

i16 Comment_PlayLine(i32 id, CommentCategory category, f32 delay) { return PlayComment(id, category, delay); }

// The return value is the clip of the line, not the raw clip spoken before it. The first choice
// here does not consult the recent set.
i16 PlayCommentMacro(i32 id, i32 clip, CommentCategory category, f32 delay) {
  if (Silent()) return -1;
  id = CheckedId(id);
  CommentBankEntry* e = BankEntry(id);
  if (!e) return -1;
  if (e->choice == -1) e->choice = static_cast<i8>(e->count < 3 ? 0 : Lib_Rand() % e->count);
  const i32 line = e->first + e->choice;
  const bool queued = VoiceBusy() || delay > 0.0f;
  CommentLog_Play(id, clip, line, category, delay, queued);
  if (queued) {
    Queue(id, 0, clip, 1, category, delay);
    return static_cast<i16>(line);
  }
  Comment_RememberPlayed(clip);
  Comment_RememberPlayed(line);
  CommentLog_Start(id, clip, line);
  HandPair(clip, static_cast<u32>(clip), line, static_cast<u32>(id));
  sSpeech.lastCategory = category;
  Advance(e);
  return static_cast<i16>(line);
}

void Comment_PlayClipPair(i32 clip, i32 first, CommentCategory category, f32 delay) {
  if (Silent()) return;
  const bool queued = VoiceBusy() || delay > 0.0f;
  CommentLog_Play(-1, first, clip, category, delay, queued);
  if (queued) {
    // The entry's id holds the clip spoken last and second the one spoken first, the order
    // Comment_UpdateQueue passes back to this function.
    Queue(clip, 1, first, 1, category, delay);
    return;
  }
  Comment_RememberPlayed(first);
  Comment_RememberPlayed(clip);
  CommentLog_Start(-1, first, clip);
  HandPair(first, static_cast<u32>(first), clip, static_cast<u32>(clip));
  sSpeech.lastCategory = category;
}

void Comment_PlayClip(i32 clip, CommentCategory category, f32 delay) {
  if (Silent()) return;
  const bool queued = VoiceBusy() || delay > 0.0f;
  CommentLog_Play(-1, clip, -1, category, delay, queued);
  if (queued) {
    Queue(clip, 1, -1, -1, category, delay);
    return;
  }
  Comment_RememberPlayed(clip);
  CommentLog_Start(-1, clip, -1);
  Hand(clip, static_cast<u32>(clip));
  sSpeech.lastCategory = category;
}

// Does not ask whether the voice is busy, and leaves waiting entries in the queue.
void Comment_PlayClipNow(i32 clip, CommentCategory category) {
  if (Silent()) return;
  CommentLog_Play(-1, clip, -1, category, 0.0f, false);
  sSpeech.lastCategory = category;
  Comment_RememberPlayed(clip);
  CommentLog_Start(-1, clip, -1);
  Hand(clip, static_cast<u32>(clip));
}

// Plays nothing and does not advance. A later PlayComment finds the choice made and skips its
// search for an unheard clip. A damaged line gets its id back with no choice set.
i32 Comment_SeedBankChoice(i32 id) {
  if (id < 0) return -1;
  id = CheckedId(id);
  CommentBankEntry* e = BankEntry(id);
  if (!e) return id;
  if (e->choice == -1) e->choice = static_cast<i8>(e->count < 3 ? 0 : Lib_Rand() % e->count);
  return id;
}

// ---- The queue ----

void Comment_QueueSingle(i32 id, i32 raw, CommentCategory category, f32 delay) { Queue(id, raw, -1, -1, category, delay); }

void Comment_QueuePair(i32 id, i32 raw, i32 second, i32 pair, CommentCategory category, f32 delay) {
  Queue(id, raw, second, pair, category, delay);
}

// The earliest queued of the due entries wins, not the one due first. With entry 0 due at 12.0 and
// entry 1 at 10.5, time 11.0 gives 1, but time 12.5 gives 0.
i32 Comment_FindDueQueueEntry() {
  const f32 now = Main_GetTimeSeconds();
  for (i32 i = 0; i < sSpeech.count; ++i)
    if (sSpeech.queue[i].dueAt <= now) return i;
  return -1;
}

// The index must be below the count. Later entries shift down one, which keeps the order of
// arrival the other queue functions rely on.
SpeechQueueEntry Comment_TakeQueueEntry(i32 index) {
  const SpeechQueueEntry e = sSpeech.queue[index];
  for (i32 i = index; i + 1 < sSpeech.count; ++i) sSpeech.queue[i] = sSpeech.queue[i + 1];
  --sSpeech.count;
  return e;
}

void Comment_ClearQueue() {
  for (i32 i = 0; i < sSpeech.count; ++i)
    CommentLog_Drop(sSpeech.queue[i].raw ? -1 : sSpeech.queue[i].id, "reset");
  sSpeech.count = 0;
}

i32 Comment_GetQueueCount() { return sSpeech.count; }

void Comment_KeepNewestQueueEntry() {
  if (sSpeech.count <= 1) return;
  const i32 last = sSpeech.count - 1;
  for (i32 i = 0; i < last; ++i) CommentLog_Drop(sSpeech.queue[i].raw ? -1 : sSpeech.queue[i].id, "thinned");
  // Queue appends, so the last slot is the newest; the others are logged before this overwrites
  // the first.
  sSpeech.queue[0] = sSpeech.queue[last];
  sSpeech.count = 1;
}

// Handles at most one entry per call, and a dropped one uses up the call. The voice was just found
// free and the delay passed on is 0, so the play call starts the line instead of queueing it
// again.
void Comment_UpdateQueue() {
  if (VoiceBusy() || sSpeech.count == 0) return;
  const i32 i = Comment_FindDueQueueEntry();
  if (i < 0) return;
  const SpeechQueueEntry e = Comment_TakeQueueEntry(i);
  const i32 line = e.raw ? -1 : e.id;
  // An at-once line that had to wait is dropped when its turn comes, and the marker tells the
  // batter-up line.
  if (e.category == COMMENT_CATEGORY_AT_ONCE) {
    Comment_BatterIntroDropped = 1;
    CommentLog_Drop(line, "marker");
    return;
  }
  // The age counts from queuing, so the delay is part of it: queued at 10.0 with a delay of 1.0, a
  // line taken at 11.6 is 1.6 s old and dropped.
  if (e.category == COMMENT_CATEGORY_STALE && Main_GetTimeSeconds() - e.queuedAt > COMMENT_STALE_SECONDS) {
    CommentLog_Drop(line, "stale");
    return;
  }
  // The play calls log the line a second time, so the flag is raised just around them and must be
  // lowered afterwards.
  CommentLog_SetReplay(true);
  if (e.second == -1) {
    if (e.raw) Comment_PlayClip(e.id, e.category, 0.0f);
    else PlayComment(e.id, e.category, 0.0f);
  } else if (e.pair == 1 && e.raw) {
    Comment_PlayClipPair(e.id, e.second, e.category, 0.0f);
  } else {
    PlayCommentMacro(e.id, e.second, e.category, 0.0f);
  }
  CommentLog_SetReplay(false);
}

bool Comment_IsInterruptibleCategory(CommentCategory c) {
  static constexpr u8 kInterruptible[] = {1, 2, 3, 4, 5, 19, 20, 23, 26, 29, 30, 36, 39, 40};
  for (u8 k : kInterruptible)
    if (k == c) return true;
  return false;
}

// lastCategory outlives its line, so it means something only while the voice plays.
bool Comment_IsSpeakingInterruptible() {
  return sSpeech.voice && Voice_IsPlaying(sSpeech.voice) && Comment_IsInterruptibleCategory(sSpeech.lastCategory);
}

CommentCategory Comment_GetLastCategory() { return sSpeech.lastCategory; }

// A line outside the interruptible categories is left to finish, but the queue is emptied either
// way.
void Comment_Reset(int) {
  if (Comment_IsSpeakingInterruptible()) Voice_StopIfAny(sSpeech.voice);
  Comment_ClearQueue();
}

bool Comment_IsRecentClip(i32 clip) {
  // Checked before the narrowing, or clip 65541 would be taken for 5.
  if (clip < 0 || clip > 0xFFFF) return false;
  return std::binary_search(sRecent.ids, sRecent.ids + sRecent.count, static_cast<u16>(clip));
}

i32 Comment_GetRecentClipCount() { return static_cast<i32>(sRecent.count); }

Voice* Comment_GetSpeechVoice() { return sSpeech.voice; }

// ---- Start-up, volume and shut-down ----

namespace {
f32 sVolume = 1.0f;  // kept while there is no voice, for the next one
}

void Comment_SetSpeechVolume(f32 volume) {
  sVolume = volume;
  if (sSpeech.voice) Voice_SetVolume(sSpeech.voice, volume);
}

f32 Comment_GetSpeechVolume() { return sVolume; }

// Without loaded data the voice stays null and the play calls are silent. The recent set carries
// over, and the kept volume is applied to the new voice.
void Comment_OpenSpeech() {
  sSpeech.count = 0;
  sSpeech.voice = nullptr;
  if (!Comment_IsDataLoaded()) return;
  sSpeech.voice = Voice_Create(VOICE_COMMENT_BUFFER_SIZE, COMMENT_SPEECH_FILE, -1);
  if (sSpeech.voice) Voice_SetVolume(sSpeech.voice, sVolume);
}

// The null voice left behind makes later play calls silent until Comment_OpenSpeech runs again.
void Comment_CloseSpeech() {
  if (sSpeech.voice) {
    Voice_StopIfAny(sSpeech.voice);
    for (i32 i = 0; i < sSpeech.count; ++i)
      CommentLog_Drop(sSpeech.queue[i].raw ? -1 : sSpeech.queue[i].id, "closed");
  }
  sSpeech.count = 0;
  sSpeech.voice = nullptr;
}

// Clears the voice pointer without stopping the voice, unlike Comment_CloseSpeech.
void Comment_ForgetSpeech() {
  sSpeech = SpeechState{};
  sRecent = {};
  sVolume = 1.0f;
  Comment_BatterIntroDropped = 0;
  Comment_ForgetPlayedRings();
}
