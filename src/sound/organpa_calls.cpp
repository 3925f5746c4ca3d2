// The organ's, announcer's and umpire's choice of cues on play events: the
// batter's introduction, the walk-up tunes and songs, the greeting, the
// chants, the announcements and the umpire's calls.
#include "base/rand.h"
#include "commentary/names.h"
#include "commentary/selectors.h"
#include "frontend/pregame.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "season/season_settings.h"
#include "sound/organpa_local.h"
#include "sound/voice.h"

namespace {

// Turns play events into cue ids and passes them to OrganPA_PlayCue or OrganPA_PlayUmpireCue,
// which choose the voice. OrganPA_ResetAtBat draws how many pitches to wait, and OrganPA_OnPitch
// counts them and then makes one attempt at a tune or song for that at-bat. Announcements, chants
// and umpire calls take their cues from turn counters, non-repeating sequences or plain random
// draws. Counters, sequences and the fade flag live in the shared OrganPAState, so they outlast
// the single event.
inline constexpr i32 MAX_LEAD_OFF_INNING = 21;
inline constexpr i32 NEXT_BATTER_LINES = 3;
inline constexpr i32 HOME_CHANT_BELOW = 357913942;  // 1 in 6 of the generator's range
inline constexpr i32 SONG_BELOW = 1 << 30;          // 1 in 2
inline constexpr u32 GENERIC_MARK_BYTE = 205;
inline constexpr u32 GENERIC_FLAG_BYTE = 318;
inline constexpr i32 RECENT_TUNES = 16;
// Cumulative limits for a draw of 0-99: waits of 0, 1 and 2 pitches have 25% each, 3 has 15%, 4
// and 5 have 5% each. A draw of 80 passes 25, 50 and 75 and gives 3.
constexpr i32 kWaitThresholds[6] = {25, 50, 75, 90, 95, 100};  // percent, pitches 0-5

bool HomeBats() { return gGame.half == 1; }

Voice* VoiceOf(i32 n) { return OrganPA_State().voices[n - 1]; }

// Returns a pointer into the side's own table, not a copy, so clearing a variant through it lasts
// for later lookups. An index outside the table gives null.
SpokenNameRecord* NameRecordOf(const Player* player) {
  if (!player || player->index < 0 || player->index >= COMMENT_SIDE_SLOTS) return nullptr;
  SpokenNameRecord* table = player->team == HomeTeam ? Comment_GetHomeNameClips() : Comment_GetVisitorNameClips();
  return table ? &table[player->index] : nullptr;
}

// The two characters of the uniform number ("7", "07", "42"), 0-99.
i32 UniformNumber(const PlayerRecord* record) {
  if (!record) return 0;
  i32 n = 0;
  for (u32 i = 0; i < 2; ++i) {
    const char c = PR_GetChar(record, PR_UNIFORM + i);
    if (c >= '0' && c <= '9') n = 10 * n + (c - '0');
  }
  return n;
}

// Reads the record without a null check, so callers test it first, as OrganPA_OnPitch does.
bool IsGeneric(const PlayerRecord* r) {
  return PR_GetU8(r, GENERIC_FLAG_BYTE) != 0 || PR_GetU8(r, GENERIC_MARK_BYTE) == 'Y' || Season_GetSettingsByte13();
}

bool HalfInningUntouched() {
  if (gGame.outs != 0 || GStats_CountRunnersOnBase() > 0) return false;
  const GameStatsTeam* block = GStats_GetTeamBlock(gGame.half);
  if (!block) return true;
  InningLine line{};
  GStats_SumInningLines(&line, block, gGame.inning);
  // The runs test catches a leadoff home run, which leaves no outs and empty bases although the
  // half inning has begun.
  return line.c[IL_RUNS] == 0;
}

bool HomeRunInGame(const Player* batter) {
  const GamePlayerLine* line = GStats_FindPlayerLine(1, batter->record);
  return line && line->b[GPL_HOME_RUNS] != 0;
}

void PlayBatterTune(Player* batter) {
  OrganPAState& s = OrganPA_State();
  SpokenNameRecord* record = NameRecordOf(batter);
  i16 clip = OrganPA_NameClipOf(batter, 6);
  // A clip of 0 or more proves that the record was found, so record is not null here. Uses 6 and 7
  // are cleared once taken, while use 4, for a batter with a home run in this game, is left to
  // play again.
  if (clip >= 0) {
    Comment_ClearNameVariant(record, 6);
  } else if (HomeRunInGame(batter)) {
    clip = OrganPA_NameClipOf(batter, 4);
  } else {
    clip = OrganPA_NameClipOf(batter, 7);
    if (clip >= 0) Comment_ClearNameVariant(record, 7);
  }
  if (clip < 0) return;
  // The clip is the first of three neighbouring cues. The first offset is random and later ones
  // rotate, so 1 is followed by 2 and then 0, across all home batters.
  if (s.tuneOffset < 0) s.tuneOffset = Lib_Rand() % 3;
  OrganPA_PlayCue(2, clip + s.tuneOffset, ORGANPA_TAG_ORGAN);
  s.tuneOffset = (s.tuneOffset + 1) % 3;
}

void PlayBallparkSong() {
  OrganPAState& s = OrganPA_State();
  if (Lib_Rand() >= SONG_BELOW) return;
  if (s.nextSong < 0 || s.nextSong >= ORGANPA_SONG_SLOTS) return;
  // The slot is used up even when it holds -1, and after the sixth no more songs play until the
  // next load.
  const i32 song = s.songs[s.nextSong++];
  if (song >= 0) OrganPA_PlayCue(2, song, ORGANPA_TAG_ORGAN);
}

void PlayVisitingTune(const Player* batter) {
  OrganPAState& s = OrganPA_State();
  const i16 clip = OrganPA_NameClipOf(batter, 8);
  if (clip < 0) return;
  // recentTunes is kept in ascending order so this scan can stop early. With 10 and 30 stored,
  // clip 20 gives place 1 and 30 moves up to slot 2.
  i32 at = 0;
  while (at < s.recentCount && s.recentTunes[at] < static_cast<u16>(clip)) ++at;
  if (at < s.recentCount && s.recentTunes[at] == static_cast<u16>(clip)) return;
  OrganPA_PlayCue(2, clip, ORGANPA_TAG_ORGAN);
  // With 16 tunes remembered, a new one still plays but is not recorded, so it can be heard again.
  if (s.recentCount >= RECENT_TUNES) return;
  for (i32 i = s.recentCount; i > at; --i) s.recentTunes[i] = s.recentTunes[i - 1];
  s.recentTunes[at] = static_cast<u16>(clip);
  ++s.recentCount;
}

// The greeting of a franchise or season game: by the local start time,
// -1 when no range covers it or the season has no game date.
i32 TimedGreeting() {
  const u8* date = Franchise_GetSelectedGameDate();
  if (!date) return -1;
  const i32 time = static_cast<i16>(ReadLE16(date + 4));
  for (const OrganPATimeRange* r = kOrganPATimeRanges; r->startHour != -1; ++r) {
    // Hours and minutes join into one number to match the stored time: 19 and 5 become 1905. The
    // first range that covers the time wins.
    const i32 start = 100 * r->startHour + r->startMinute, end = 100 * r->endHour + r->endMinute;
    if (start <= time && time <= end) return r->cues[Lib_Rand() % 3];
  }
  return -1;
}

void CallInTurn(const i32* cues, i32 count, i32* turn) {
  // Each list has its own counter, wrapped after use: with three cues, turn 2 plays the last and
  // the next call plays the first.
  const i32 cue = cues[*turn % count];
  *turn = (*turn + 1) % count;
  OrganPA_PlayUmpireCue(0, cue, ORGANPA_TAG_UMPIRE);
}

void CallRange(i32 first, i32 count, i32* turn) {
  const i32 cue = first + *turn % count;
  *turn = (*turn + 1) % count;
  OrganPA_PlayUmpireCue(0, cue, ORGANPA_TAG_UMPIRE);
}

}  // namespace

i16 OrganPA_NameClipOf(const Player* player, i32 use) {
  const SpokenNameRecord* record = NameRecordOf(player);
  return record ? Comment_GetNameClip(record, use) : static_cast<i16>(-1);
}

void OrganPA_AnnounceBatter(Player* player) {
  if (!player) return;
  OrganPAState& s = OrganPA_State();
  i16 clip = -1;
  if (player->team == HomeTeam) {
    if (!OrganPA_IsNamelessPlayer(player)) clip = OrganPA_NameClipOf(player, 17);
  } else {
    clip = OrganPA_NameClipOf(player, 16);
  }
  // Without a clip the announcer reads the uniform number instead: 42 gives cue 9880. A home
  // batter on the nameless list ends up here too, since his clip is never looked up.
  const i32 name = clip >= 0 ? clip : ORGANPA_NUMBER_FIRST + UniformNumber(player->record);
  i32 line;
  if (HalfInningUntouched()) {
    i32 k = gGame.inning - 1;
    // The clamp keeps the two blocks of 21 lines apart: inning 25 uses 4091, the last top-half
    // line, where inning 22 unclamped would already give 4092, a bottom-half line.
    k = k < 0 ? 0 : (k > MAX_LEAD_OFF_INNING - 1 ? MAX_LEAD_OFF_INNING - 1 : k);
    line = (gGame.half == 0 ? ORGANPA_LEADOFF_TOP : ORGANPA_LEADOFF_BOTTOM) + k;
  } else {
    line = ORGANPA_NEXT_BATTER_FIRST + s.nextBatterTurn;
    s.nextBatterTurn = (s.nextBatterTurn + 1) % NEXT_BATTER_LINES;
  }
  // The lead-in must go first, because a queued name is dropped unless the last tag was a lead-in.
  OrganPA_PlayCue(1, line, ORGANPA_TAG_LEAD_IN);
  OrganPA_PlayCue(1, name, ORGANPA_TAG_NAME);
  if (!Voice_IsPlaying(VoiceOf(5)) && HomeBats())
    OrganPA_PlayCue(16, kOrganPAJingles[OrganPA_SequenceNext(&s.jingles)], ORGANPA_TAG_NAME);
}

void OrganPA_ResetAtBat() {
  OrganPAState& s = OrganPA_State();
  s.played = 0;
  s.pitchCount = 0;
  const i32 r = Lib_Rand() % 100;
  i32 k = 0;
  while (k < 5 && r >= kWaitThresholds[k]) ++k;
  s.pitchesToWait = k;
}

void OrganPA_OnPitch() {
  OrganPAState& s = OrganPA_State();
  ++s.pitchCount;
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (!batter || !batter->record || IsGeneric(batter->record) || s.pitchCount < s.pitchesToWait) return;
  // Flips on each pitch once the wait is over, even after something has played, and is not reset
  // between batters, so the choice varies from one at-bat to the next.
  s.toggle ^= 1;
  if (s.played) return;
  if (HomeBats() && s.toggle) {
    PlayBatterTune(batter);
  } else if (HomeBats()) {
    PlayBallparkSong();
  } else if (s.toggle) {
    PlayVisitingTune(batter);
  } else {
    // Leaves played unset, so the next pitch flips the toggle and gives the visiting batter his
    // tune.
    return;
  }
  // Set even if the chosen helper played nothing, for example when the song's draw failed, which
  // limits an at-bat to one attempt.
  s.played = 1;
}

void OrganPA_OnPitchStart() {
  OrganPAState& s = OrganPA_State();
  if (s.greetingDone || gGame.inning != 1 || gGame.half != 0) return;
  if (const GameStatsTeam* block = GStats_GetTeamBlock(0)) {
    InningLine line{};
    GStats_SumInningLines(&line, block, 1);
    if (line.c[IL_PLATE_APPEARANCES] != 0) return;
  }
  // One ball or strike in total means exactly one pitch has been counted on the first batter; any
  // other count leaves the greeting unplayed.
  if (gGame.balls + gGame.strikes != 1) return;
  i32 cue;
  if (Franchise_IsActive() || Franchise_GetSeasonRecord()) {
    cue = TimedGreeting();
    if (cue < 0) return;  // pending until a start time is covered
  } else if (Pregame_GetSettings()[PREGAME_OFFSET_CONDITIONS] == 1) {
    cue = ORGANPA_NIGHT_GREETING_FIRST + Lib_Rand() % ORGANPA_NIGHT_GREETINGS;
  } else {
    cue = kOrganPADayGreetings[Lib_Rand() % ORGANPA_DAY_GREETINGS];
  }
  OrganPA_PlayCue(1, cue, ORGANPA_TAG_ORGAN);
  s.greetingDone = 1;
}

int OrganPA_MaybeHomeChant() {
  OrganPAState& s = OrganPA_State();
  // A chant still sounding begins to fade even if no new one follows. If one does, it takes the
  // same voice, so the flag is cleared again below to keep the fade off it.
  if (Voice_IsPlaying(VoiceOf(5))) s.fading = 1;
  if ((gGame.outs == 0 && GStats_CountRunnersOnBase() <= 0) || !HomeBats()) return 0;
  if (Lib_Rand() >= HOME_CHANT_BELOW) return 0;
  OrganPA_PlayCue(4, kOrganPAHomeChants[OrganPA_SequenceNext(&s.homeChants)], ORGANPA_TAG_HOME_CHANT);
  s.fading = 0;
  return 1;
}

void OrganPA_MaybeInningChant() {
  if (gGame.inning == 7 && gGame.half == 0) return;
  if ((Lib_Rand() & 1) == 0) return;
  OrganPA_PlayCue(4, kOrganPAInningChants[OrganPA_SequenceNext(&OrganPA_State().inningChants)], ORGANPA_TAG_CHANT);
}

void OrganPA_PlaySceneChant() { OrganPA_PlayCue(4, ORGANPA_SCENE_CHANT, ORGANPA_TAG_CHANT); }

void OrganPA_PlayAnnouncerLine() {
  OrganPAState& s = OrganPA_State();
  if (s.announcerTurn < 0) s.announcerTurn = Lib_Rand() % ORGANPA_ANNOUNCER_LINES;
  OrganPA_PlayCue(1, ORGANPA_ANNOUNCER_LINE_FIRST + s.announcerTurn, ORGANPA_TAG_ANNOUNCEMENT);
  s.announcerTurn = (s.announcerTurn + 1) % ORGANPA_ANNOUNCER_LINES;
}

void OrganPA_CallStrike(i32 strikes) {
  if (strikes < 1 || strikes > 3) return;
  CallInTurn(kOrganPAStrikeCalls[strikes - 1], 2, &OrganPA_State().strikeTurn[strikes - 1]);
}

void OrganPA_CallBall(i32 balls) {
  // Ball one gets no call; balls 2-4 map to lists 0-2.
  if (balls < 2 || balls > 4) return;
  CallInTurn(kOrganPABallCalls[balls - 2], 3, &OrganPA_State().ballTurn[balls - 2]);
}

void OrganPA_CallOut() { CallRange(ORGANPA_OUT_FIRST, ORGANPA_OUTS, &OrganPA_State().outTurn); }

void OrganPA_CallFoul() {
  // With three strikes and contact kind 0 the batter is called out instead, and the foul rotation
  // does not advance.
  if (gGame.strikes >= 3 && Comment_GetContactKind() == 0) {
    OrganPA_CallOut();
    return;
  }
  CallRange(ORGANPA_FOUL_FIRST, ORGANPA_FOULS, &OrganPA_State().foulTurn);
}

void OrganPA_OnStrikeout() {}
void OrganPA_OnEvent15() {}

// Steps through the nine cues 4754-4762 using safeTurn.
void OrganPA_PlayRotatingCue() { CallRange(ORGANPA_SAFE_FIRST, ORGANPA_SAFES, &OrganPA_State().safeTurn); }
