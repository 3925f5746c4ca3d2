// The ballpark's organ, announcer and umpire: cues (clips of one speech
// file) found through a packed cue table, and the non-repeating sequences
// that pick the organ's chants and jingles.
#pragma once

#include <array>

#include "platform/types.h"

struct Player;
struct Voice;

// ---- The cue table ----
// The archive's entry holds ORGANPA_CUES records of three u32: start
// sector in the speech file, length in bytes, a word not used.
inline constexpr i32 ORGANPA_CUES = 10151;  // cue ids 0-10150
inline constexpr u32 ORGANPA_RECORD_BYTES = 12;
inline constexpr u32 ORGANPA_SECTOR = 2048;
// Packed: 40 groups of 256 cues, each a u32 base sector (its entry 0's
// start), 257 u16 sector offsets from the base (the 257th: the end of its
// last clip) and 257 u16 last-sector fills (bytes after the clip's end).
inline constexpr u32 ORGANPA_GROUPS = 40;
inline constexpr u32 ORGANPA_GROUP_ENTRIES = 256;
inline constexpr u32 ORGANPA_GROUP_BYTES = 4 + 2 * 2 * (ORGANPA_GROUP_ENTRIES + 1);
inline constexpr u32 ORGANPA_TABLE_BYTES = ORGANPA_GROUPS * ORGANPA_GROUP_BYTES;
static_assert(ORGANPA_GROUP_BYTES == 1032);
static_assert(ORGANPA_TABLE_BYTES == 41280);
static_assert(ORGANPA_GROUPS * ORGANPA_GROUP_ENTRIES >= static_cast<u32>(ORGANPA_CUES));

// Where a cue plays from.
struct OrganPACue {
  u32 sector;  // in the speech file
  u32 length;  // bytes; 0 for an empty cue
};

// Packs `recordCount` records (fewer than ORGANPA_CUES leave the missing
// cues empty) for a speech file of `fileBytes` bytes into `table`
// (ORGANPA_TABLE_BYTES). A cue whose offsets go down, whose length would
// be negative or whose stretch passes the file's end is stored empty.
// -> the number of cues stored empty that way.
i32 OrganPA_PackCues(const u8* records, u32 recordCount, u64 fileBytes, u8* table);
// -> 1 with the cue's place, 0 for an id outside 0-10150.
int OrganPA_GetCue(const u8* table, i32 cue, OrganPACue* out);

// ---- Non-repeating sequences ----
// Every value 0..n once per cycle in a scrambled order, from a shift
// register whose tap mask follows from n; seeded from the C library's
// generator (0 taken as 1), reseeded at the end of every cycle.
struct OrganPASequence {
  i32 n;     // the highest value
  u32 mask;  // tap mask
  u32 seed;
  u32 state;
};
u32 OrganPA_SequenceMask(i32 n);
void OrganPA_SequenceInit(OrganPASequence* seq, i32 n);
i32 OrganPA_SequenceNext(OrganPASequence* seq);

// ---- Cue ids the organ, announcer and umpire choose from ----
inline constexpr i32 ORGANPA_AMBIENT_FIRST = 9331;   // + rand() mod 49
inline constexpr i32 ORGANPA_AMBIENT_COUNT = 49;
inline constexpr i32 ORGANPA_LEADOFF_TOP = 4071;     // + inning - 1 (0-20)
inline constexpr i32 ORGANPA_LEADOFF_BOTTOM = 4092;
inline constexpr i32 ORGANPA_NEXT_BATTER_FIRST = 4113;  // 4113-4115 in turn
inline constexpr i32 ORGANPA_ANNOUNCER_LINE_FIRST = 4268;  // 4268-4278 in turn
inline constexpr i32 ORGANPA_ANNOUNCER_LINES = 11;
inline constexpr i32 ORGANPA_NUMBER_FIRST = 9838;    // "Number 0" .. "Number 99"
inline constexpr i32 ORGANPA_SCENE_CHANT = 10142;
inline constexpr i32 ORGANPA_NIGHT_GREETING_FIRST = 4326;  // 4326-4333
inline constexpr i32 ORGANPA_NIGHT_GREETINGS = 8;
inline constexpr i32 ORGANPA_OUT_FIRST = 4733;       // 4733-4742
inline constexpr i32 ORGANPA_OUTS = 10;
inline constexpr i32 ORGANPA_FOUL_FIRST = 4782;      // 4782-4789
inline constexpr i32 ORGANPA_FOULS = 8;
inline constexpr i32 ORGANPA_SAFE_FIRST = 4754;      // 4754-4762
inline constexpr i32 ORGANPA_SAFES = 9;

// Indexed by the non-repeating sequences: A the inning chants (0-31), B the
// home chants (0-7), C the organ jingles (0-18).
inline constexpr i32 ORGANPA_INNING_CHANTS = 32;
inline constexpr i32 ORGANPA_HOME_CHANTS = 8;
inline constexpr i32 ORGANPA_JINGLES = 19;
extern const i32 kOrganPAInningChants[ORGANPA_INNING_CHANTS];
extern const i32 kOrganPAHomeChants[ORGANPA_HOME_CHANTS];
extern const i32 kOrganPAJingles[ORGANPA_JINGLES];
// The day greetings (rand() mod 6).
inline constexpr i32 ORGANPA_DAY_GREETINGS = 6;
extern const i32 kOrganPADayGreetings[ORGANPA_DAY_GREETINGS];
// The umpire's strike calls by strikes 1-3 and ball calls by balls 2-4,
// each list taken in turn.
extern const i32 kOrganPAStrikeCalls[3][2];
extern const i32 kOrganPABallCalls[3][3];

// ---- Batters the announcer does not name ----
inline constexpr i32 ORGANPA_NAMELESS_IDS = 96;
// Sorted player ids without a voiced name.
extern const std::array<i16, ORGANPA_NAMELESS_IDS> kOrganPANamelessIds;
// 1 for a generic record (byte 205 'Y' or byte 318 set), while the season's
// settings hide names, for an id of the list, and for no player at all.
int OrganPA_IsNamelessPlayer(const Player* player);

// ---- Ballpark songs and greeting times (fixed tables of the program) ----
inline constexpr i32 ORGANPA_BALLPARKS = 36;
inline constexpr i32 ORGANPA_SONG_SLOTS = 6;
// By ballpark index: its songs (-1 none), played in slot order.
extern const i16 kOrganPABallparkSongs[ORGANPA_BALLPARKS][ORGANPA_SONG_SLOTS];
// A stretch of start times (hhmm = 100 x hour + minute, both ends in) and
// the three greetings that suit it; the list ends with a start hour of -1.
struct OrganPATimeRange {
  i8 startHour, startMinute, endHour, endMinute;
  i32 cues[3];
};
static_assert(sizeof(OrganPATimeRange) == 16);
inline constexpr i32 ORGANPA_TIME_RANGES = 30;
extern const OrganPATimeRange kOrganPATimeRanges[ORGANPA_TIME_RANGES + 1];

// ---- The players ----
// Mode bits: 2 the organ's songs and tunes (voice 2), 1 the announcer
// (voice 1, queued behind the clip it is playing), 16 the organ's jingles
// (voice 4), 4 the crowd's chants (voice 5); mode 0 the umpire (voice 3).
// Tags say what a cue is: ORGANPA_TAG_*.
inline constexpr u8 ORGANPA_TAG_LEAD_IN = 1;
inline constexpr u8 ORGANPA_TAG_NAME = 2;
inline constexpr u8 ORGANPA_TAG_ANNOUNCEMENT = 3;
inline constexpr u8 ORGANPA_TAG_HOME_CHANT = 4;
inline constexpr u8 ORGANPA_TAG_CHANT = 5;
inline constexpr u8 ORGANPA_TAG_ORGAN = 6;
inline constexpr u8 ORGANPA_TAG_UMPIRE = 7;
inline constexpr i32 ORGANPA_VOICES = 5;
inline constexpr i32 ORGANPA_QUEUE = 5;
// -> 1 while the ballpark announcer's voice is speaking (the commentary
// holds its lines until he is done).
int OrganPA_IsAnnouncerSpeaking();
void OrganPA_PlayCue(i32 mode, i32 cue, u8 tag);
void OrganPA_PlayUmpireCue(i32 mode, i32 cue, u8 tag);
// The start-of-play cue the commentary chooses: nothing sounds.
void OrganPA_Start(i32 cue);

// ---- Cue choosers (the audio routing calls them on play events) ----
void OrganPA_AnnounceBatter(Player* player);
void OrganPA_ResetAtBat();
void OrganPA_OnPitchStart();
void OrganPA_OnPitch();
// -> 1 when a chant started.
int OrganPA_MaybeHomeChant();
void OrganPA_MaybeInningChant();
void OrganPA_PlaySceneChant();
void OrganPA_PlayAnnouncerLine();
void OrganPA_CallStrike(i32 strikes);
void OrganPA_CallBall(i32 balls);
void OrganPA_CallOut();
void OrganPA_CallFoul();
void OrganPA_PlayRotatingCue();
// Hooks of the third strike and of the game's first play: nothing sounds.
void OrganPA_OnStrikeout();
void OrganPA_OnEvent15();

// ---- What tests read ----
struct OrganPAQueuedCue {
  u32 cue;
  u32 play;  // 0: an umpire's call that only took the announcer's turn
  u8 tag;
  f32 time;  // frame clock when queued
};
struct OrganPAState {
  i32 loaded;
  u8* table;  // the packed cue table, null before the first load
  Voice* voices[ORGANPA_VOICES];
  f32 levels[ORGANPA_VOICES];  // as set while no voice exists
  OrganPAQueuedCue queue[ORGANPA_QUEUE];
  i32 queued;
  u8 lastTag;  // of the cue that last started on voice 1
  i32 songs[ORGANPA_SONG_SLOTS];
  i32 nextSong;  // -1: a ballpark without songs
  i32 played, pitchCount, pitchesToWait, toggle;
  u16 recentTunes[16];
  i32 recentCount;
  i32 greetingDone;
  i32 fading;
  f32 lastAmbient;  // game clock
  // The rotations (-1: not started yet).
  i32 nextBatterTurn, announcerTurn, tuneOffset;
  i32 strikeTurn[3], ballTurn[3], outTurn, foulTurn, safeTurn;
  OrganPASequence inningChants, homeChants, jingles;  // A, B, C
};
const OrganPAState* OrganPA_GetState();
// Test hook (not a feature): the state of a fresh run, the sequences set
// up again from the C library's generator as it stands.
void OrganPA_TestReset();
