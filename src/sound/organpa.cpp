// The ballpark's organ, announcer and umpire: the cue table and five voices
// loaded at each game start, the two players, the announcer's queue, the
// ambient organ and the chant voice's fade.
#include <cstring>

#include "base/list.h"
#include "base/mem.h"
#include "base/rand.h"
#include "commentary/names.h"
#include "core/skeleton.h"
#include "disc/skyfs.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "platform/sys.h"
#include "sound/ballpark.h"
#include "sound/crowd.h"
#include "sound/organpa_local.h"
#include "sound/voice.h"

namespace {

// Carries a cue id from request to sound, working on the single OrganPAState kept here.
// OrganPA_Load fills the packed table and creates the voices; after that a request picks a voice
// by its mode, waits in the queue if voice 1 is speaking, and otherwise goes through the table to
// Voice_Play. OrganPA_Update starts ambient tunes, takes at most one cue off the queue per call
// and lowers the chant voice. It does nothing before OrganPA_Load has run or after OrganPA_Close.
constexpr const char* kArchive = "AUDIO\\ORGANPA.DIR;1";
constexpr const char* kSpeechFile = "AUDIO\\ORGANPA.BIN;1";
constexpr const char* kEntry = "OrganPAMacro.xml.bin";
inline constexpr u32 VOICE_SIZE_HINT = 73728;
inline constexpr f32 AMBIENT_GAP = 60.0f;         // s of game clock
inline constexpr f32 AMBIENT_SETTLED = 0.5f;      // s in the play state
inline constexpr f32 LEAD_IN_LIFETIME = 2.5f;     // s a queued lead-in line waits at most
inline constexpr f32 FADE_FLOOR = 0.05f;
inline constexpr f32 FADE_STEP = 0.99f;           // per update
constexpr f32 kInitialLevels[ORGANPA_VOICES] = {0.9f, 0.7f, 0.9f, 0.9f, 0.7f};

OrganPAState Fresh() {
  OrganPAState s{};
  for (i32 i = 0; i < ORGANPA_VOICES; ++i) s.levels[i] = kInitialLevels[i];
  s.nextSong = -1;
  s.nextBatterTurn = 0;
  s.announcerTurn = -1;
  s.tuneOffset = -1;
  return s;
}

void SetUpSequences(OrganPAState* s) {
  OrganPA_SequenceInit(&s->inningChants, 31);
  OrganPA_SequenceInit(&s->homeChants, 7);
  OrganPA_SequenceInit(&s->jingles, 18);
}

// The three sequences are set up once, at program start, in this order.
OrganPAState MakeAtStart() {
  OrganPAState s = Fresh();
  SetUpSequences(&s);
  return s;
}

// OrganPA_Load resets neither the sequences nor the turn counters, so chants and calls carry on
// from one game to the next instead of starting over.
OrganPAState sOrgan = MakeAtStart();

// Loads and packs the cue table; a missing archive or entry leaves every
// cue empty with one message (a missing speech file is named by its voice).
void LoadCueTable() {
  // An all-zero table is a valid one: equal offsets and no fill give every cue length 0, so the
  // early returns below need no further cleanup.
  std::memset(sOrgan.table, 0, ORGANPA_TABLE_BYTES);
  const i32 fileBytes = SkyFS_GetFileSize(SkyFS_MakeDiscPath(kSpeechFile));
  const int dir = SkyFS_OpenDir(SkyFS_MakeDiscPath(kArchive), 0);
  if (!dir) {
    Sys_Trace("audio: no organ cues (%s missing)", kArchive);
    return;
  }
  const u32 size = SkyFS_GetEntrySize(dir, kEntry);
  const int mark = Mem_PushMark();
  u8* block = size ? static_cast<u8*>(SkyFS_LoadEntry(dir, kEntry, "Audio PA loading scratch")) : nullptr;
  const u8* payload = block ? Reloc_FixupBlock(block, size) : nullptr;
  if (!payload) {
    Sys_Trace("audio: no organ cues (%s unreadable)", kEntry);
  } else if (fileBytes > 0) {
    // The records end where the step list begins (word 1); a block without
    // a step list holds none.
    const u32 listAt = ReadLE32(block + 4);
    // The records follow an 8-byte header, so a list at 121820 leaves 121812 bytes, or 10151
    // records of 12. An offset of 8 or less, or past the block, counts as no records; the cues are
    // then empty without being reported as emptied.
    const u32 payloadBytes = listAt > 8 && listAt <= size ? listAt - 8 : 0;
    const i32 emptied = OrganPA_PackCues(payload, payloadBytes / ORGANPA_RECORD_BYTES,
                                         static_cast<u64>(fileBytes), sOrgan.table);
    if (emptied > 0) Sys_Trace("audio: %d organ cues emptied (their offsets do not fit the file)", emptied);
  }
  Mem_PopMark(mark);
  SkyFS_CloseDir(dir);
}

Voice* VoiceOf(i32 n) { return n >= 1 && n <= ORGANPA_VOICES ? sOrgan.voices[n - 1] : nullptr; }

void PlayOn(i32 voice, i32 cue) {
  // The table test matters because OrganPA_GetCue reads the table without checking it, and the
  // pointer is null before the first load or after a failed allocation.
  if (cue < 0 || cue >= ORGANPA_CUES || !sOrgan.table) return;
  OrganPACue where{};
  if (!OrganPA_GetCue(sOrgan.table, cue, &where)) return;
  Voice_Play(VoiceOf(voice), where.length, where.sector, static_cast<u32>(cue));
}

// -> 1 when the cue took its place in the announcer's queue (or was
// dropped by a full one).
int QueueForAnnouncer(i32 cue, u32 play, u8 tag) {
  // With voice 1 silent the caller must start the cue itself. While it speaks, the answer is 1
  // even for a sixth cue that finds all five places taken, so the caller never cuts off the clip
  // being spoken.
  if (!Voice_IsPlaying(VoiceOf(1))) return 0;
  if (sOrgan.queued < ORGANPA_QUEUE)
    sOrgan.queue[sOrgan.queued++] = {static_cast<u32>(cue), play, tag, Main_GetTimeSeconds()};
  return 1;
}

void UpdateAmbient() {
  if (gGame.clock - sOrgan.lastAmbient <= AMBIENT_GAP) return;
  if (gGame.playState < PLAYSTATE_BATTER_READY || gGame.playState > PLAYSTATE_PITCHER_SET) return;
  if (gGame.timeInState <= AMBIENT_SETTLED) return;
  // The timer restarts only once every test has passed, so a tune that falls due during a play
  // waits for the next quiet moment instead of being skipped.
  sOrgan.lastAmbient = gGame.clock;
  OrganPA_PlayCue(2, ORGANPA_AMBIENT_FIRST + Lib_Rand() % ORGANPA_AMBIENT_COUNT, ORGANPA_TAG_ORGAN);
}

void UpdateQueue() {
  if (Voice_IsPlaying(VoiceOf(1)) || sOrgan.queued == 0) return;
  // The entry is copied because the shift overwrites slot 0. It leaves the queue before the tests
  // below, so a refused cue is gone for good and the next one gets its chance on a later update.
  const OrganPAQueuedCue e = sOrgan.queue[0];
  for (i32 i = 1; i < sOrgan.queued; ++i) sOrgan.queue[i - 1] = sOrgan.queue[i];
  --sOrgan.queued;
  if (FieldSlot_GetPlayer(FIELDSLOT_BATTER) && e.tag == ORGANPA_TAG_NAME) Crowd_OnStarBatter();
  // A lead-in queued at 10.0 s that reaches the front at 12.6 s is dropped. lastTag then still
  // belongs to an earlier cue, so unless that was a lead-in too, the name behind it is dropped by
  // the next test.
  if (e.tag == ORGANPA_TAG_LEAD_IN && Main_GetTimeSeconds() - e.time > LEAD_IN_LIFETIME) return;
  if (e.tag == ORGANPA_TAG_NAME && sOrgan.lastTag != ORGANPA_TAG_LEAD_IN) return;
  if (e.play) OrganPA_PlayCue(1, static_cast<i32>(e.cue), e.tag);
}

void UpdateFade() {
  Voice* chants = VoiceOf(5);
  if (!sOrgan.fading) return;
  const f32 volume = Voice_GetVolume(chants);
  // Each update keeps 99% of the volume, so a chant at 0.7 needs about 263 updates to reach the
  // floor of 0.05. A chant that ends sooner ends the fade as well.
  if (Voice_IsPlaying(chants) && volume > FADE_FLOOR) {
    Voice_StoreVolume(chants, volume * FADE_STEP);
  } else {
    sOrgan.fading = 0;
  }
}

}  // namespace

OrganPAState& OrganPA_State() { return sOrgan; }
const OrganPAState* OrganPA_GetState() { return &sOrgan; }

void OrganPA_TestReset() {
  sOrgan = Fresh();
  SetUpSequences(&sOrgan);
}

void OrganPA_Load() {
  sOrgan.loaded = 1;
  sOrgan.table = static_cast<u8*>(Mem_Alloc("Audio PA Offsets", ORGANPA_TABLE_BYTES, 0));
  if (sOrgan.table) LoadCueTable();
  sOrgan.voices[0] = Voice_Create(VOICE_SIZE_HINT, kSpeechFile, -1);
  // Voice 1 is the one given the speech file, and the other four share its slot. It must therefore
  // be created first, and OrganPA_Close releases just that slot.
  const i32 slot = Voice_GetSlot(sOrgan.voices[0]);
  for (i32 i = 1; i < ORGANPA_VOICES; ++i) sOrgan.voices[i] = Voice_Create(VOICE_SIZE_HINT, nullptr, slot);
  // Has to be cleared before the levels are set below, since OrganPA_SetLevel ignores voice 5
  // while a fade runs.
  sOrgan.fading = 0;
  sOrgan.greetingDone = 0;
  sOrgan.queued = 0;
  sOrgan.lastAmbient = 0.0f;
  for (i32 v : {1, 3, 2, 5, 4}) OrganPA_SetLevel(v, kInitialLevels[v - 1]);
  const GameSettings* settings = Shell_GetGameSettings();
  const i32 park = settings ? settings->word[GAMESETTINGS_WORD_BALLPARK] : -1;
  for (i32 i = 0; i < ORGANPA_SONG_SLOTS; ++i)
    sOrgan.songs[i] = park >= 0 && park < ORGANPA_BALLPARKS ? kOrganPABallparkSongs[park][i] : -1;
  sOrgan.nextSong = park >= 0 && park < ORGANPA_BALLPARKS ? 0 : -1;
}

void OrganPA_Close() {
  sOrgan.loaded = 0;
  for (Voice*& v : sOrgan.voices) Voice_StopIfAny(v);
  sOrgan.queued = 0;
  // The slot is read through voice 1, so this must come before the pointers are cleared.
  AudioFile_Release(Voice_GetSlot(sOrgan.voices[0]));
  // The voices go with the voice player's own close.
  for (Voice*& v : sOrgan.voices) v = nullptr;
}

int OrganPA_IsAnnouncerSpeaking() { return sOrgan.loaded && Voice_IsPlaying(VoiceOf(1)) ? 1 : 0; }

void OrganPA_PlayCue(i32 mode, i32 cue, u8 tag) {
  i32 voice;
  // The bits are tested in the order 2, 1, 16, 4 and the first match wins: mode 3 goes to voice 2,
  // and mode 8 plays nothing.
  if (mode & 2) {
    voice = 2;
  } else if (mode & 1) {
    if (QueueForAnnouncer(cue, 1, tag)) return;
    voice = 1;
  } else if (mode & 16) {
    voice = 4;
  } else if (mode & 4) {
    voice = 5;
  } else if (mode == 0) {
    voice = 3;
  } else {
    return;
  }
  if (voice == 1) sOrgan.lastTag = tag;
  PlayOn(voice, cue);
}

void OrganPA_PlayUmpireCue(i32 mode, i32 cue, u8 tag) {
  i32 voice;
  sOrgan.lastTag = tag;
  if (mode & 2) {
    // Mode 3 prefers voice 2 and moves to voice 1 only when voice 2 is busy and voice 1 is free;
    // if both are busy it stays on voice 2.
    const bool swap = (mode & 1) && Voice_IsPlaying(VoiceOf(2)) && !Voice_IsPlaying(VoiceOf(1));
    voice = swap ? 1 : 2;
  } else if (mode & 1) {
    if (QueueForAnnouncer(cue, 0, tag)) return;
    voice = 1;
  } else if (mode == 0) {
    voice = 3;
  } else {
    return;
  }
  PlayOn(voice, cue);
}

void OrganPA_Start(i32) {}

void OrganPA_Update(f32) {
  if (!sOrgan.loaded) return;
  UpdateAmbient();
  UpdateQueue();
  UpdateFade();
}

void OrganPA_SetLevel(i32 voice, f32 level) {
  if (voice < 1 || voice > ORGANPA_VOICES) return;
  if (voice == 5 && sOrgan.fading) return;
  // Kept even when no voice exists, so OrganPA_GetLevel can still answer from here.
  sOrgan.levels[voice - 1] = level;
  Voice_SetVolume(VoiceOf(voice), level);
}

f32 OrganPA_GetLevel(i32 voice) {
  if (voice < 1 || voice > ORGANPA_VOICES) return 0.0f;
  const Voice* v = VoiceOf(voice);
  return v ? Voice_GetVolume(v) : sOrgan.levels[voice - 1];
}

void OrganPA_PlayVisitorTune() {
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (!batter) return;
  const i16 clip = OrganPA_NameClipOf(batter, 8);
  // Drawn before the clip is checked, so the generator advances by one whether or not the batter
  // has a tune.
  const i32 offset = Lib_Rand() % 3;
  if (clip < 0) return;  // no tune: nothing to offset
  sOrgan.queued = 0;
  Voice_StopIfAny(VoiceOf(2));
  OrganPA_PlayCue(2, clip + offset, ORGANPA_TAG_ORGAN);
}
