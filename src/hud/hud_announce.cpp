// The box score's announcements and the injury notice. A milestone or a
// record set or tied during the game becomes the one announcement text,
// shown in the milestone panel at the next pitch (a later post replaces
// it); an injury leaves a two-line notice for the injury cut-scene.
#include <cstdio>
#include <cstring>

#include "hud/hud.h"
#include "hud/hud_local.h"
#include "league/playerrecord.h"
#include "platform/sys.h"

namespace {

// Bytes copied from a record's name field. The copy is a plain memcpy, so the receiving buffer
// needs one more zero byte to end the string.
constexpr i32 NAME_BYTES = 24;
constexpr i32 MILESTONE_COUNT = 10;
constexpr i32 BATTING_RECORD_COUNT = 14;
constexpr i32 PITCHING_RECORD_COUNT = 9;
constexpr i32 GAME_RECORD_COUNT = 18;

// One family of announcements. Each text is used as a printf format taking a string and then an
// int, so an added text must keep the %s before the %d. The count must equal the length of the
// array, since Post checks the index against it and nothing else.
struct RecordTexts {
  const char* name;  // for the log and the tests' observer
  const char* const* texts;
  i32 count;
};

// Indexed by the kind passed to HUD_PostCareerMilestone, so the order is part of the interface:
// kind 0 is hits, kind 8 strikeouts and kind 9 saves.
const char* const kMilestones[MILESTONE_COUNT] = {
    "%s - %d Career Hits!",    "%s - %d Career Home Runs!", "%s - %d Career Stolen Bases!",
    "%s - %d Career Runs!",    "%s - %d Career RBI's!",     "%s - %d Career Walks!",
    "%s - %d Career Innings!", "%s - %d Career Wins!",      "%s - %d Career Strikeouts!",
    "%s - %d Career Saves!",
};

// Position selects the stat, so entries may not be moved or closed up: walks stay at 9 and
// strikeouts at 13.
const char* const kBattingRecords[BATTING_RECORD_COUNT] = {
    "%s - New AB record - %d!",
    "%s - New Doubles Record - %d!",
    "%s - New Triples Record - %d!",
    "%s - New Home Runs Record - %d!",
    "%s - New Hits Record - %d!",
    "",
    "",
    "",
    "",
    "%s - New Bases on Balls Record - %d!",
    "%s - New RBI Record - %d!",
    "%s - New Runs Scored Record - %d!",
    "%s - New Stolen Bases Record - %d!",
    "%s - New Strikeouts Record - %d!",
};

// Runs in step with kBattingRecords, so one index means the same stat in both. Index 3 is home
// runs here and there.
const char* const kBattingCareerRecords[BATTING_RECORD_COUNT] = {
    "%s - New Career AB record - %d!",
    "%s - New Career Doubles Record - %d!",
    "%s - New Career Triples Record - %d!",
    "%s - New Career Home Runs Record - %d!",
    "%s - New Career Hits Record - %d!",
    "",
    "",
    "",
    "",
    "%s - New Career Bases on Balls Record - %d!",
    "%s - New Career RBI's Record - %d!",
    "%s - New Career Runs Scored Record - %d!",
    "%s - New Career Stolen Bases Record - %d!",
    "%s - New Career Strikeouts Record - %d!",
};

// The same scheme for pitchers, with innings at 0 and shutouts at 8. kPitchingCareerRecords must
// follow this order.
const char* const kPitchingRecords[PITCHING_RECORD_COUNT] = {
    "%s - New Innings Pitched Record - %d!",
    "%s - New Strikeouts Record - %d!",
    "%s - New Walks Record - %d!",
    "",
    "%s - New Saves Record - %d!",
    "%s - New Wins Record - %d!",
    "%s - New Losses Record - %d!",
    "%s - New Complete Games Record - %d!",
    "%s - New Shutout Record - %d!",
};

const char* const kPitchingCareerRecords[PITCHING_RECORD_COUNT] = {
    "%s - New Career Innings Pitched Record - %d!",
    "%s - New Career Strikeouts Record - %d!",
    "%s - New Career Walks Record - %d!",
    "",
    "%s - New Career Saves Record - %d!",
    "%s - New Career Wins Record - %d!",
    "%s - New Career Losses Record - %d!",
    "%s - New Career Complete Games Record - %d!",
    "%s - New Career Shutout Record - %d!",
};

// Strikeouts appear twice with the same wording, at 1 and at 17, so the index and not the text
// tells the two records apart.
const char* const kGameRecords[GAME_RECORD_COUNT] = {
    "%s: %d IP - New Single Game Record!",     "%s: %d K - New Single Game Record!",
    "%s: %d Consecutive K - New Record!",      "%s: %d AB - New Single Game Record!",
    "%s: %d Hits - New Single Game Record!",   "%s: %d 2B - New Single Game Record !",
    "%s: %d 3B - New Single Game Record!",     "%s: %d HR - New Single Game Record!",
    "%s: %d HR in an Inning - New Record!",    "%s: %d Walks - New Single Game Record!",
    "%s: %d Runs - New Single Game Record!",   "%s: %d Runs in an Inning - New Record!",
    "%s: %d RBI - New Single Game Record!",    "%s: %d RBI in an Inning - New Record!",
    "%s: %d SB - New Single Game Record!",     "%s: %d CS - New Single Game Record!",
    "%s: %d HBP - New Single Game Record!",    "%s: %d K - New Single Game Record!",
};

// Entry for entry the tie wording of kGameRecords. A new record has to be added at the same index
// in both, and GAME_RECORD_COUNT raised.
const char* const kGameRecordTies[GAME_RECORD_COUNT] = {
    "%s: %d IP - Ties Single Game Record!",    "%s: %d K - Ties Single Game Record!",
    "%s: %d Consecutive K - Ties Record!",     "%s: %d AB - Ties Single Game Record!",
    "%s: %d Hits - Ties Single Game Record!",  "%s: %d 2B - Ties Single Game Record !",
    "%s: %d 3B - Ties Single Game Record!",    "%s: %d HR - Ties Single Game Record!",
    "%s: %d HR in an Inning - Ties Record!",   "%s: %d Walks - Ties Single Game Record!",
    "%s: %d Runs - Ties Single Game Record!",  "%s: %d Runs in an Inning - Ties Record!",
    "%s: %d RBI - Ties Single Game Record!",   "%s: %d RBI in an Inning - Ties Record!",
    "%s: %d SB - Ties Single Game Record!",    "%s: %d CS - Ties Single Game Record!",
    "%s: %d HBP - Ties Single Game Record!",   "%s: %d K - Ties Single Game Record!",
};

// The name in each of these rows is the public function that posts from it, so the log and the
// observer can tell which call was made although all share Post.
const RecordTexts kCareerMilestones = {"HUD_PostCareerMilestone", kMilestones, MILESTONE_COUNT};
const RecordTexts kBatting = {"HUD_PostBattingRecord", kBattingRecords, BATTING_RECORD_COUNT};
const RecordTexts kBattingCareer = {"HUD_PostBattingCareerRecord", kBattingCareerRecords, BATTING_RECORD_COUNT};
const RecordTexts kPitching = {"HUD_PostPitchingRecord", kPitchingRecords, PITCHING_RECORD_COUNT};
const RecordTexts kPitchingCareer = {"HUD_PostPitchingCareerRecord", kPitchingCareerRecords, PITCHING_RECORD_COUNT};
const RecordTexts kSingleGame = {"HUD_PostSingleGameRecord", kGameRecords, GAME_RECORD_COUNT};
const RecordTexts kSingleGameTie = {"HUD_PostSingleGameRecordTie", kGameRecordTies, GAME_RECORD_COUNT};

// Set by tests only; never saved.
HudPostObserver sObserver = nullptr;

// The table's text for the stat (its low 8 bits) with the player's name and
// the value, as the pending announcement -> the formatter's result. A stat
// past the table posts nothing (-1).
i32 Post(const RecordTexts& table, const PlayerRecord* player, i32 stat, i32 value) {
  // Only the low byte counts, so the index lies in 0 to 255 and needs no check below zero: 259
  // becomes 3, and -1 becomes 255, which every table here refuses.
  const i32 index = stat & 0xff;
  // Called before the range check, so an observer also sees posts that are then refused. It gets
  // the masked index, not the caller's number.
  if (sObserver) sObserver(table.name, player, index, value);
  // Leaving here keeps an earlier announcement and its pending flag untouched.
  if (index >= table.count) {
    Sys_Warnf("hud: %s: no text for stat %d\n", table.name, static_cast<int>(index));
    return -1;
  }
  // Zero filled with one spare byte, so a name that uses all 24 bytes still ends. Without a player
  // the text is formatted with an empty name.
  char name[NAME_BYTES + 1] = {};
  if (player) std::memcpy(name, PR_GetText(player, PR_NAME), NAME_BYTES);
  // A long text is cut to the announcement's size, while n is the length it would have had uncut.
  // A result at or above the buffer size therefore means the text was shortened.
  const int n = std::snprintf(gHud.announcement, sizeof gHud.announcement, table.texts[index], name,
                              static_cast<int>(value));
  // While this is set, HUD_ChooseHitFact picks fact 0 for a hit, and HUD_FormatHitFact clears it
  // when it shows that fact.
  gHud.announcementPending = 1;
  return n;
}

// Cuts at the capacity and turns a null text into an empty one. The text is passed as an argument,
// so a percent sign in it is kept as it is.
void CopyText(char* out, std::size_t capacity, const char* text) {
  std::snprintf(out, capacity, "%s", text ? text : "");
}

}  // namespace

// There is one slot: a new observer replaces the old one, and null turns the calls off.
void HUD_SetPostObserver(HudPostObserver observer) { sObserver = observer; }

// This and the six posts after it differ only in the table they hand to Post, and all write the
// same single announcement.
i32 HUD_PostCareerMilestone(const PlayerRecord* player, i32 kind, i32 value) {
  return Post(kCareerMilestones, player, kind, value);
}
i32 HUD_PostBattingRecord(const PlayerRecord* player, i32 index, i32 value) {
  return Post(kBatting, player, index, value);
}
i32 HUD_PostBattingCareerRecord(const PlayerRecord* player, i32 index, i32 value) {
  return Post(kBattingCareer, player, index, value);
}
i32 HUD_PostPitchingRecord(const PlayerRecord* player, i32 index, i32 value) {
  return Post(kPitching, player, index, value);
}
i32 HUD_PostPitchingCareerRecord(const PlayerRecord* player, i32 index, i32 value) {
  return Post(kPitchingCareer, player, index, value);
}
i32 HUD_PostSingleGameRecord(const PlayerRecord* player, i32 index, i32 value) {
  return Post(kSingleGame, player, index, value);
}
i32 HUD_PostSingleGameRecordTie(const PlayerRecord* player, i32 index, i32 value) {
  return Post(kSingleGameTie, player, index, value);
}

// Reading does not clear the flag. The text pointer is set even when nothing is pending and points
// into gHud, so the next post changes what it shows.
i32 HUD_GetAnnouncement(const char** text) {
  if (text) *text = gHud.announcement;
  return gHud.announcementPending;
}

// Replaces any earlier notice. The player pointer is kept, not the record behind it, so it must
// stay valid for as long as the notice is used. A null player leaves no notice pending, whatever
// the texts say.
void HUD_PostInjuryNotice(const char* title, const char* body, Player* player, u8 side, u8 injuryClass) {
  gHud.injuryPlayer = player;
  gHud.injuryDetail[0] = side;
  gHud.injuryDetail[1] = injuryClass;
  CopyText(gHud.injuryTexts[0], sizeof gHud.injuryTexts[0], title);
  CopyText(gHud.injuryTexts[1], sizeof gHud.injuryTexts[1], body);
  // Resetting this makes a second injury pending again after the first has been shown.
  gHud.injuryShown = 0;
}

// Pending needs both a player and an unshown notice. The two getters below ignore the shown flag
// and keep answering after the notice has been seen.
int HUD_IsInjuryNoticePending() { return gHud.injuryPlayer && !gHud.injuryShown ? 1 : 0; }
Player* HUD_GetInjuryNoticePlayer() { return gHud.injuryPlayer; }
i32 HUD_GetInjuryNoticeClass() { return gHud.injuryDetail[1]; }
