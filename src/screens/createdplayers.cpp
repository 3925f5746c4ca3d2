// Created players: the table, the new-player defaults, the commit step of
// the player editor, the extras of a newly created player, the list screen
// of created players and the screens that add one to the league.
#include "screens/createdplayers.h"

#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "base/rand.h"
#include "franchise/payroll.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/shell.h"
#include "frontend/shell_scene.h"
#include "league/neighbours.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "play/pitcher.h"
#include "resource/resource.h"
#include "roster/roster_edit.h"
#include "save/card.h"
#include "save/savegame.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

// The dialog callbacks below are called for both events: on a text event they fill in the text,
// and on an answer event a value of 1 carries out the action.
constexpr int kDialogEventAnswer = 3;
constexpr int kDialogEventText = 4;
constexpr i32 kNameBytes = 24;    // the record's name field, terminator included
constexpr i32 kPitchKinds = 17;   // 0 fastball .. 16
constexpr i32 kPitchNone = 255;   // an empty pitch slot
constexpr i32 kFastball = 0;
constexpr i32 kDonorSkip = 1550;  // records skipped for the appearance donor, before the view's count
constexpr u32 kListSlot = 0;
constexpr i32 kCellTextBytes = 2044;  // a list field's text, as the front end's grids answer it

// The table and the editor: cleared at start-up; the table is filled by the
// settings' reset and travels in the settings file, the editor state never
// does.
CreatedPlayerTable sTable;
// The last member is the heap mark; -1 says that none is held, as 0 counts as a real mark when the
// screen ends.
EditPlayerState sEdit = {nullptr, {}, {}, {}, {}, 0, 0, 0, 0, 0, 0, -1};

// The draws of this screen come from the franchise generator.
RandGen* Franchise() { return &gRandSecond; }
// Every draw moves the shared generator on, so adding, dropping or reordering draws changes the
// results that follow.
f32 Draw() { return Rand_Float(Franchise()); }

void* Consume() { return Screen_ReplyInt(-1); }

i32 Clamp(i32 v, i32 lo, i32 hi) { return v < lo ? lo : v > hi ? hi : v; }

i32 Team(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM); }
bool InUse(const PlayerRecord* r) { return Team(r) == CREATED_TEAM_IN_USE; }

// The league table in table order (the league view always holds it whole).
PlayerRecord* LeagueRecords(u32* count) {
  // Without a view or its header the count is 0, and the return below then gives null before the
  // header is touched. The records start right behind the file header.
  const StatsView* view = StatsDB_GetLeagueView();
  *count = view && view->header ? StatsDB_GetViewCount(view) : 0;
  return *count ? reinterpret_cast<PlayerRecord*>(view->header + STATS_FILE_HEADER_SIZE) : nullptr;
}

// League records marked empty are the room that created players are added into. Null means that
// none is left or that no league view is loaded.
PlayerRecord* FirstSpareRecord() {
  u32 count = 0;
  PlayerRecord* records = LeagueRecords(&count);
  for (u32 i = 0; i < count; ++i)
    if (Team(&records[i]) == CREATED_TEAM_EMPTY) return &records[i];
  return nullptr;
}

// ---- The new-player defaults ----

// Looks of a new player: {byte, letter}.
struct LookDefault {
  u16 at;
  char letter;
};
// Each letter here also appears in kLookCodes for the same byte, so validation leaves a fresh
// player's looks alone. Keep the two tables in step.
constexpr LookDefault kLookDefaults[] = {
    {PR_LOOK_SKIN_TONE, 'A'},       // bat colour
    {PR_LOOK_GLOVE, 'K'},           // glove
    {PR_LOOK_SIZE, 'A'},            // wristband colour
    {PR_LOOK_BATTING_GLOVES, 'L'},  // batting gloves
    {PR_LOOK_GLOVE_STYLE, 'A'},     // batting-glove colour
    {PR_LOOK_ELBOW, 'N'},           // elbow protector
    {PR_LOOK_HIGH_TOPS, 'N'},       // high tops
    {PR_LOOK_MASK, 'N'},            // catcher's mask
    {PR_LOOK_UNDERSHIRT, 'A'},      // undershirt
    {PR_LOOK_SOCKS, 'A'},           // socks
    {PR_LOOK_WRISTBANDS, 'X'},      // wristbands
    {PR_LOOK_SHIN_GUARD, 'X'},      // shin guard
};

// Clears batting order and position for each mix of designated hitter or none and left- or
// right-handed pitcher.
void ClearLineupVariants(PlayerRecord* r) {
  for (u16 at : {PR_ORDER_NODH_VS_R, PR_ORDER_DH_VS_L, PR_POS_NODH_VS_R, PR_POS_DH_VS_R, PR_POS_NODH_VS_L,
                 PR_POS_DH_VS_L, PR_ORDER_NODH_VS_L, PR_ORDER_DH_VS_R})
    PR_SetI8(r, at, 0);
}

// Four 16-bit marks lie two bytes apart. They are emptied with -1, not with the 0 used for the
// lineup variants.
void ClearLineupMarks(PlayerRecord* r) {
  for (u32 v = 0; v < 4; ++v) PR_SetI16(r, PR_PARTNER + 2 * v, -1);
}

// byte 105 = min(100, 900 / byte 306), 100 when byte 306 is 0 or less.
i32 CoachedShare(const PlayerRecord* r) {
  // The test for 0 or less also guards the division. A rating of 30 gives 30, while a rating of 5
  // gives 180 and is held at 100.
  const i32 b306 = PR_GetI8(r, PR_RATING_306);
  return b306 <= 0 ? 100 : (900 / b306 > 100 ? 100 : 900 / b306);
}

// ---- Validation ----

// Rating bytes the editor's pages edit, 1-100.
constexpr u16 kRatingBytes[] = {
    PR_CONTACT_VS_L, PR_CONTACT_VS_R, PR_BAT_8_VS_L, PR_BAT_8_VS_R, PR_BAT_9_VS_L, PR_BAT_9_VS_R, PR_BAT_10_VS_L,
    PR_BAT_10_VS_R, PR_FIELD_RATING_1, PR_FIELD_RATING_2, PR_FIELD_RATING_5, PR_FIELD_RATING_3, PR_FIELD_RATING_6,
    PR_RATING_307, PR_RATING_306, PR_BAT_RATING_2, PR_BAT_RATING_4, PR_STEAL_AGGRESSION, PR_BAT_RATING_6,
    PR_BUNT_FOR_HIT, PR_PITCH_RATING_0, PR_PITCH_RATING_1, PR_PITCH_RATING_2, PR_PITCH_RATING_3,
    PR_PITCH_RATING_4, PR_PITCH_RATING_5, PR_PITCH_RATING_6, PR_PITCH_RATING_7,
};
constexpr i32 kStaminaLow = 28, kStaminaHigh = 127;  // shown as 1-100 (stored minus 27)
constexpr i32 kHeightLow = 60, kHeightHigh = 83;      // 5 ft 0 in .. 6 ft 11 in
constexpr i32 kWeightLow = 140, kWeightHigh = 300;
constexpr i32 kAgeLow = 18, kAgeHigh = 45;
constexpr i32 kStances = 124, kWindups = 60, kStretches = 71, kHeads = 35;

// The appearance letters the editor offers: {byte, code string}.
struct LookCodes {
  u16 at;
  const char* codes;
};
// The first letter of each string is also the replacement ValidateEntry uses for a letter that is
// not in it.
constexpr LookCodes kLookCodes[] = {
    {PR_LOOK_UNDERSHIRT, "AB"},   {PR_LOOK_ELBOW, "NY"},         {PR_LOOK_GLOVE, "ABCDEFGHIJKMN"},
    {PR_LOOK_BATTING_GLOVES, "XLRB"}, {PR_LOOK_GLOVE_STYLE, "ABC"}, {PR_LOOK_WRISTBANDS, "XBLR"},
    {PR_LOOK_SIZE, "ABC"},        {PR_LOOK_SKIN_TONE, "ABCDEFGHIJ"}, {PR_LOOK_SOCKS, "ABCD"},
    {PR_LOOK_HIGH_TOPS, "NY"},    {PR_LOOK_SHIN_GUARD, "XY"},    {PR_LOOK_MASK, "NY"},
};

// Sets the byte to `value` when it is not already; -> 1 when it changed.
i32 Fix(PlayerRecord* r, u32 at, i32 value) {
  // Compares as bytes, the way the value is stored. The 0 or 1 returned is meant to be or-ed into
  // a running "changed" flag.
  if (r->bytes[at] == static_cast<u8>(value)) return 0;
  r->bytes[at] = static_cast<u8>(value);
  return 1;
}
i32 FixRange(PlayerRecord* r, u32 at, i32 lo, i32 hi) { return Fix(r, at, Clamp(PR_GetI8(r, at), lo, hi)); }
// The zero test is needed because strchr also finds the string's terminator, so an empty byte
// would pass as allowed.
i32 FixLetter(PlayerRecord* r, u32 at, const char* allowed, char fallback) {
  const char c = PR_GetChar(r, at);
  return c != 0 && std::strchr(allowed, c) ? 0 : Fix(r, at, fallback);
}

// The name ends within its field and keeps no byte below 32.
i32 FixName(PlayerRecord* r) {
  // The clean copy starts zeroed and the loop stops one byte short, so the result is always
  // terminated. Comparing the whole field also catches leftover bytes behind the terminator, which
  // are then zeroed.
  u8* name = r->bytes + PR_NAME;
  u8 clean[kNameBytes] = {};
  i32 n = 0;
  for (i32 i = 0; i < kNameBytes - 1 && name[i]; ++i)
    if (name[i] >= 32) clean[n++] = name[i];
  if (std::memcmp(clean, name, kNameBytes) == 0) return 0;
  std::memcpy(name, clean, kNameBytes);
  return 1;
}

i32 FixPitches(PlayerRecord* r) {
  i32 changed = 0;
  bool fastball = false;
  for (const auto& slot : PLAYER_PITCH_SLOTS) {
    i32 kind = PR_GetU8(r, slot[0]);
    // Kinds from 17 to 254 become an empty slot; 255 already is one.
    if (kind >= kPitchKinds && kind != kPitchNone) kind = kPitchNone;
    // The first fastball in slot order stays and a later one is emptied. This must come before the
    // kind is written and before its speed range is looked up.
    if (kind == kFastball && fastball) kind = kPitchNone;  // one fastball slot
    if (kind == kFastball) fastball = true;
    changed |= Fix(r, slot[0], kind);
    // Control, share and movement 0-100; the speed within the kind's range.
    for (u32 a = 1; a <= 3; ++a) changed |= FixRange(r, slot[a], 0, 100);
    // An empty slot has no kind to ask a speed range for, so its speed is only held to 0-100.
    if (kind == kPitchNone) {
      changed |= FixRange(r, slot[4], 0, 100);
    } else {
      // The real limits depend on the kind and are cut to whole numbers before the clamp.
      f32 lo = 0.0f, hi = 100.0f;
      Pitcher_GetPitchSpeedRange(kind, &lo, &hi);
      changed |= FixRange(r, slot[4], static_cast<i32>(lo), static_cast<i32>(hi));
    }
  }
  return changed;
}

i32 FixUniform(PlayerRecord* r) {
  i32 changed = 0;
  // The number is stored as digit characters. The second byte may be 0 for a one-digit number, and
  // a bad second byte is turned into that: '7' followed by 'x' becomes "7".
  const u8 tens = r->bytes[PR_UNIFORM], units = r->bytes[PR_UNIFORM + 1];
  if (tens < '0' || tens > '9') changed |= Fix(r, PR_UNIFORM, '0');
  if (units != 0 && (units < '0' || units > '9')) changed |= Fix(r, PR_UNIFORM + 1, 0);
  return changed;
}

// Repairs each field in place instead of rejecting the entry, and returns 1 when anything had to
// change, else 0.
i32 ValidateEntry(PlayerRecord* r) {
  i32 changed = 0;
  const i32 team = Team(r);
  // An unknown team value makes the entry empty, so it leaves the created list instead of showing
  // up as a player.
  if (team != CREATED_TEAM_IN_USE && team != CREATED_TEAM_EMPTY) changed |= Fix(r, PR_TEAM, CREATED_TEAM_EMPTY);
  changed |= FixName(r);
  changed |= FixUniform(r);
  changed |= FixPitches(r);
  // A bad position goes to 2, the same position a new player starts with, not to the nearest valid
  // one.
  if (PR_GetI8(r, PR_POSITION) < 1 || PR_GetI8(r, PR_POSITION) > 9) changed |= Fix(r, PR_POSITION, 2);
  changed |= FixLetter(r, PR_THROWS, "LR", 'R');
  changed |= FixLetter(r, PR_BATS, "LRS", 'R');
  changed |= FixLetter(r, PR_BODY_TYPE, "SBHM", 'M');
  for (u16 at : kRatingBytes) changed |= FixRange(r, at, 1, 100);
  for (u32 i = 0; i < 8; ++i) changed |= FixRange(r, PR_PROFICIENCY + i, 1, 100);
  changed |= FixRange(r, PR_STAMINA, kStaminaLow, kStaminaHigh);
  changed |= FixRange(r, PR_HEIGHT, kHeightLow, kHeightHigh);
  // Weight takes 16 bits, as its upper limit of 300 does not fit a byte, so the byte helpers
  // cannot be used on it.
  const i32 weight = PR_GetI16(r, PR_PHYSICAL_MEASURE);
  if (weight < kWeightLow || weight > kWeightHigh) {
    PR_SetI16(r, PR_PHYSICAL_MEASURE, Clamp(weight, kWeightLow, kWeightHigh));
    changed = 1;
  }
  changed |= FixRange(r, PR_AGE, kAgeLow, kAgeHigh);
  changed |= FixRange(r, PR_DEVELOPMENT_GRADE, 1, 12);
  changed |= FixRange(r, PR_BATTING_STANCE, 0, kStances - 1);
  changed |= FixRange(r, PR_WINDUP_STYLE, 0, kWindups - 1);
  changed |= FixRange(r, PR_ARM_SLOT_STYLE, 0, kStretches - 1);
  // A head index out of range goes back to 0 and is not clamped to the last head.
  const i32 head = PR_GetI16(r, PR_HEAD_INDEX);
  if (head < 0 || head >= kHeads) {
    PR_SetI16(r, PR_HEAD_INDEX, 0);
    changed = 1;
  }
  for (const LookCodes& look : kLookCodes) changed |= FixLetter(r, look.at, look.codes, look.codes[0]);
  return changed;
}

// ---- Dialog texts ----

// The text of the last add-to-league outcome (Season_Custom_Dialog).
char sOutcome[DIALOG_CUSTOM_TEXT];

// EditPlayer_AddToLeague writes sOutcome before it shows the dialog, since the text is only
// fetched from here when the dialog asks for it.
int OutcomeText(int event, int, char* text) {
  if (event == kDialogEventText && text) std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", sOutcome);
  return 0;
}

int EmptySlotText(int event, int, char* text) {
  if (event == kDialogEventText && text) std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", CREATED_EMPTY_SLOT_TEXT);
  return 0;
}

int AddAnswer(int event, int value, char* text) {
  if (event == kDialogEventText && text) {
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", CREATED_ADD_QUESTION_TEXT);
    return 0;
  }
  // The player comes from sEdit.source, which EditPlayer_ImportMenuHandler sets before it opens
  // this question. It is tested again here because the answer arrives in a later call.
  if (event == kDialogEventAnswer && value == 1 && sEdit.source && InUse(sEdit.source))
    EditPlayer_AddToLeague(sEdit.source);
  return 0;
}

// The entry of the table the list's cursor stands on (the entries in use
// come first, so row r is entry r).
i32 CursorEntry() { return Clamp(ListView_GetCursorRow(kListSlot), 0, CREATED_PLAYER_COUNT - 1); }

// Copies the entry under the cursor into the editor's working record, replacing what was there.
void SelectCursorEntry() { EditPlayer_SelectRecord(EditPlayer_GetCreatedPlayer(CursorEntry())); }

int DeleteAnswer(int event, int value, char* text) {
  if (event == kDialogEventText && text) {
    std::snprintf(text, DIALOG_CUSTOM_TEXT, "%s", CREATED_DELETE_QUESTION_TEXT);
    return 0;
  }
  if (event == kDialogEventAnswer && value == 1) {
    // Deleting moves the later entries down by one, so the rows are counted again first and the
    // cursor's entry is then selected afresh; otherwise the editor would still hold the deleted
    // player's copy.
    EditPlayer_DeleteCreatedPlayer(CursorEntry());
    ListView_CountRows(kListSlot);
    SelectCursorEntry();
    sEdit.changed = 1;
  }
  return 0;
}

bool IsImportMenu(u16 menu) {
  return menu == SYM_Rosters_PlayerImport_Menu || menu == SYM_Season_PlayerImport_Menu ||
         menu == SYM_Franchise_PlayerImport_Menu;
}

}  // namespace

// ---- The editor state ----

EditPlayerState* EditPlayer_GetState() { return &sEdit; }

// The mark is set back to -1 by hand because the end of the screen would pop a mark of 0.
void EditPlayer_ResetState() {
  sEdit = EditPlayerState{};
  sEdit.heapMark = -1;
}

// ---- The table ----

CreatedPlayerTable* EditPlayer_GetCreatedPlayers() { return &sTable; }

// Gives null outside the table; EditPlayer_SelectRecord accepts that and selects nothing.
PlayerRecord* EditPlayer_GetCreatedPlayer(i32 n) {
  return n >= 0 && n < CREATED_PLAYER_COUNT ? &sTable.entries[n] : nullptr;
}

// Sets only the fields named here. The others keep what the record already held, which is why
// EditPlayer_InitCreatedPlayers first fills each entry from a template.
void EditPlayer_ResetNewPlayer(PlayerRecord* r) {
  StatsDB_ClearSeasonFields(r);
  char name[kNameBytes];
  std::snprintf(name, sizeof name, "%s %s", "New", "Player");
  PR_SetText(r, PR_NAME, kNameBytes, name);
  // A one-digit number is the digit and a terminator.
  r->bytes[PR_UNIFORM] = '0';
  r->bytes[PR_UNIFORM + 1] = 0;
  PR_SetI8(r, PR_POSITION, 2);
  r->bytes[PR_THROWS] = 'R';
  r->bytes[PR_BATS] = 'R';
  PR_SetI8(r, PR_HEIGHT, 72);
  PR_SetI16(r, PR_PHYSICAL_MEASURE, 185);
  r->bytes[PR_BODY_TYPE] = 'M';
  PR_SetI8(r, PR_AGE, 25);
  PR_SetI8(r, PR_BATTING_STANCE, 49);
  PR_SetI8(r, PR_WINDUP_STYLE, 31);
  for (const LookDefault& look : kLookDefaults) r->bytes[look.at] = static_cast<u8>(look.letter);
  PR_SetI8(r, PR_PITCH0_TYPE, kFastball);
  PR_SetI8(r, PR_PITCH0_ATTR4, 80);
  PR_SetI8(r, PR_PITCH0_ATTR1, 50);
  PR_SetI8(r, PR_PITCH0_ATTR3, 50);
  // Steal aggression and the other byte start from a batting rating the record already has, not
  // from a fixed default.
  PR_SetI8(r, PR_STEAL_AGGRESSION, PR_GetI8(r, PR_BAT_RATING_2));
  PR_SetI8(r, PR_EDITOR_118, PR_GetI8(r, PR_BAT_RATING_2));
  // A draw of 0.5 stores 70 + 7 = 77, which the editor shows as 50.
  PR_SetI8(r, PR_STAMINA, 70 + static_cast<i32>(15.0f * Draw()));
  PR_SetI8(r, PR_PITCH0_ATTR2, 100);
  PR_SetI8(r, PR_ENERGY, 100);
  PR_SetI8(r, PR_ROTATION_SLOT, 0);
  ClearLineupVariants(r);
  ClearLineupMarks(r);
  PR_SetI16(r, PR_HISTORY_HEAD, 0);
  PR_SetI16(r, PR_HEAD_INDEX, 0);
  PR_SetI16(r, PR_NAME_MARK, 0);
  // The skin letter from the appearance code, once the head is settled.
  r->bytes[PR_APPEARANCE_GROUP] = static_cast<u8>(Resource_GetHeadGroup(Main_GetResources(), r));
  // The overall and the potential come after the fields above are set, in the same order as in
  // EditPlayer_ComputeDerived.
  Rating_RecomputeOverall(r);
  Progress_ComputePotential(r);
  // A template or an older player may bring another team value; this write makes the entry count
  // as unused.
  PR_SetI8(r, PR_TEAM, CREATED_TEAM_EMPTY);
}

void EditPlayer_InitCreatedPlayers() {
  // A spare league record serves as the template for every entry. Without a loaded league the
  // entries start from an empty record instead.
  const PlayerRecord* spare = FirstSpareRecord();
  for (PlayerRecord& entry : sTable.entries) {
    if (spare) {
      std::memcpy(&entry, spare, sizeof entry);
    } else {
      entry = PlayerRecord{};
    }
    EditPlayer_ResetNewPlayer(&entry);
  }
}

void EditPlayer_DeleteCreatedPlayer(i32 entry) {
  if (entry < 0 || entry >= CREATED_PLAYER_COUNT) return;
  // Number of entries behind the deleted one; for the last entry it is 0 and nothing is moved.
  const i32 later = CREATED_PLAYER_COUNT - 1 - entry;
  // Closing the gap keeps the entries in use together at the front, which CursorEntry relies on to
  // turn a list row into an entry. The ranges overlap, hence memmove.
  if (later > 0) std::memmove(&sTable.entries[entry], &sTable.entries[entry + 1], later * sizeof(PlayerRecord));
  // After the move the last slot still holds a copy of its old player, so it is made a new, empty
  // one.
  EditPlayer_ResetNewPlayer(&sTable.entries[CREATED_PLAYER_COUNT - 1]);
}

i32 EditPlayer_CountCreatedPlayers() {
  i32 n = 0;
  for (const PlayerRecord& entry : sTable.entries) n += InUse(&entry) ? 1 : 0;
  return n;
}

// One row more than the players in use stands for the first empty entry, where a new player is
// made: 3 players give 4 rows. The extra row goes once the list's maximum is reached.
i32 EditPlayer_GetCreatedListRowCount() {
  const i32 n = EditPlayer_CountCreatedPlayers();
  return n < CREATED_PLAYER_LIST_MAX ? n + 1 : n;
}

// r counts down only on entries in use, so the result is right even while empty entries lie
// between them. Null means fewer than r + 1 are in use.
PlayerRecord* EditPlayer_GetCreatedInUse(i32 r) {
  if (r < 0) return nullptr;
  for (PlayerRecord& entry : sTable.entries)
    if (InUse(&entry) && r-- == 0) return &entry;
  return nullptr;
}

// Returns how many entries needed a repair; a change of order alone is not counted.
i32 EditPlayer_ValidateCreatedPlayers(CreatedPlayerTable* table) {
  i32 changed = 0;
  for (PlayerRecord& entry : table->entries) changed += ValidateEntry(&entry);
  // The entries in use come first, in their order, as the list and the
  // delete keep them: the list's row r is entry r.
  CreatedPlayerTable sorted;
  // The teams have been repaired by now, so each entry is taken by exactly one of the two passes
  // and the sorted copy is filled completely.
  i32 n = 0;
  for (const PlayerRecord& entry : table->entries)
    if (InUse(&entry)) sorted.entries[n++] = entry;
  for (const PlayerRecord& entry : table->entries)
    if (!InUse(&entry)) sorted.entries[n++] = entry;
  std::memcpy(table, &sorted, sizeof sorted);
  return changed;
}

// ---- Editing ----

void EditPlayer_SelectRecord(PlayerRecord* record) {
  // A null record clears only the source; the working copy and the two names stay as they were.
  sEdit.source = record;
  if (!record) return;
  std::memcpy(&sEdit.work, record, sizeof sEdit.work);
  // First word and the rest of the name, read within the field.
  const char* name = PR_GetText(record, PR_NAME);
  // The length is bounded, so a name that fills its field without a terminator is not read past
  // its end. "New Player" has length 10, first part 3 and last start 4, leaving "Player". A single
  // word gives an empty last name.
  const size_t length = strnlen(name, kNameBytes - 1);
  const char* space = static_cast<const char*>(std::memchr(name, ' ', length));
  const size_t firstLength = space ? static_cast<size_t>(space - name) : length;
  const size_t lastStart = space ? firstLength + 1 : length;
  auto copy = [](char* out, const char* from, size_t n) {
    // A part too long for the editor's field is cut, and the rest of the field is zeroed so that
    // no older name shows through.
    if (n > EDITPLAYER_NAME_SIZE - 1) n = EDITPLAYER_NAME_SIZE - 1;
    std::memcpy(out, from, n);
    std::memset(out + n, 0, EDITPLAYER_NAME_SIZE - n);
  };
  copy(sEdit.firstName, name, firstLength);
  copy(sEdit.lastName, name + lastStart, length - lastStart);
}

void EditPlayer_AssignNewId(PlayerRecord* record) {
  // Ids 7200-32767 in use by a league player (the record itself aside).
  static u8 used[32768 - CREATED_PLAYER_FIRST_ID];
  // The map is static and keeps its marks between calls, so it must be cleared each time.
  std::memset(used, 0, sizeof used);
  u32 count = 0;
  const PlayerRecord* records = LeagueRecords(&count);
  for (u32 i = 0; i < count; ++i) {
    // Leaving the record itself out lets it keep its present id if that is the lowest one free.
    if (&records[i] == record) continue;
    const i32 id = PR_GetI16(&records[i], PR_PLAYER_ID);
    if (id >= CREATED_PLAYER_FIRST_ID) used[id - CREATED_PLAYER_FIRST_ID] = 1;
  }
  // Takes the lowest free id, up to the largest a signed 16-bit field holds. If all are taken, the
  // record keeps the id it has.
  for (i32 id = CREATED_PLAYER_FIRST_ID; id <= 32767; ++id) {
    if (used[id - CREATED_PLAYER_FIRST_ID]) continue;
    PR_SetI16(record, PR_PLAYER_ID, id);
    return;
  }
}

void EditPlayer_ComputePitchShares(PlayerRecord* r) {
  // Total: control + (speed for the fastball, else movement) over the slots.
  i32 total = 0;
  for (const auto& slot : PLAYER_PITCH_SLOTS) {
    const i32 kind = PR_GetU8(r, slot[0]);
    if (kind == kPitchNone) continue;
    total += PR_GetI8(r, slot[1]) + PR_GetI8(r, kind == kFastball ? slot[4] : slot[3]);
  }
  // Slots 1 to 4 get their rounded-down share and slot 0 the remainder, so the shares add up to
  // 100. With a fastball of control 50 and speed 80 and a second pitch of control 40 and movement
  // 30, the total is 200; the second gets 35 and the fastball 65.
  i32 others = 0;
  for (u32 s = 1; s < 5; ++s) {
    const auto& slot = PLAYER_PITCH_SLOTS[s];
    const i32 kind = PR_GetU8(r, slot[0]);
    i32 share = 0;
    // A fastball outside slot 0 gets no share of its own here. Testing the total first avoids
    // dividing by 0.
    if (total > 0 && kind != kFastball && kind != kPitchNone)
      share = 100 * (PR_GetI8(r, slot[1]) + PR_GetI8(r, slot[3])) / total;
    PR_SetI8(r, slot[2], share);
    others += share;
  }
  // Without a total there is nothing to divide: slot 1 throws them all.
  PR_SetI8(r, PLAYER_PITCH_SLOTS[0][2], total > 0 ? 100 - others : 100);
}

// The steps build on one another: ratings, overall, archetype and potential, overall again, then
// worth, and last a pitcher's shares and role. Moving one up makes it read values from before the
// edit.
void EditPlayer_ComputeDerived(PlayerRecord* r) {
  // The final step's bytes first (105, 107, and a pitcher's 220 and 221):
  // step 1 and the overall read them, so a commit uses the values just
  // edited.
  Rating_DeriveEditedFields(r);
  PR_SetI8(r, PR_COACHED_ATTR_A, CoachedShare(r));
  const i32 b105 = PR_GetI8(r, PR_COACHED_ATTR_A);
  // Splits what is left of 100 in two, the odd point going to attribute B: a share of 33 leaves
  // 67, giving 33 for C and 34 for B.
  const i32 b152 = (100 - b105) / 2;
  PR_SetI8(r, PR_COACHED_ATTR_C, b152);
  PR_SetI8(r, PR_COACHED_ATTR_B, 100 - b105 - b152);
  Rating_RecomputeOverall(r);
  PR_SetI8(r, PR_EDITOR_101, PR_GetI8(r, PR_BUNT_FOR_HIT));
  const i32 b221 = PR_GetI8(r, PR_STRIKEOUT_FACTOR);
  // The same split as above: a factor of 45 leaves 55, so 27 and 28.
  const i32 b223 = (100 - b221) / 2;
  PR_SetI8(r, PR_EDITOR_223, b223);
  PR_SetI8(r, PR_EDITOR_222, 100 - b221 - b223);
  // Indexed by position; entry 0 only fills the place before position 1. A position outside 1-9
  // leaves the archetype as it is.
  static constexpr i8 kArchetype[10] = {0, 30, 2, 5, 9, 12, 16, 20, 23, 27};
  const i32 position = PR_GetI8(r, PR_POSITION);
  if (position >= 1 && position <= 9) PR_SetI8(r, PR_ARCHETYPE, kArchetype[position]);
  Progress_ComputePotential(r);
  // The overall is computed once more now that the archetype and potential are set, because the
  // role below is chosen by it.
  Rating_RecomputeOverall(r);
  const bool pitcher = PR_IsPitcher(r);
  const f32 worth = pitcher ? Payroll_ComputePitcherWorth(r) : Payroll_ComputeHitterWorth(r);
  PR_SetI16(r, PR_WORTH, static_cast<i32>(worth));
  PR_SetI8(r, PR_ENERGY, 100);
  ClearLineupMarks(r);
  ClearLineupVariants(r);
  if (pitcher) {
    EditPlayer_ComputePitchShares(r);
    const i32 overall = PR_GetI8(r, PR_OVERALL);
    // Stamina is asked first: above 80 it gives 'S' whatever the overall. Otherwise the overall
    // decides: 81 and up 'C', 71-80 'U', 61-70 'M', the rest 'L'. Stamina 77 with overall 72 gives
    // 'U'.
    char role = 'L';
    if (PR_GetI8(r, PR_STAMINA) > 80) role = 'S';
    else if (overall > 80) role = 'C';
    else if (overall > 70) role = 'U';
    else if (overall > 60) role = 'M';
    r->bytes[PR_PITCHER_TYPE] = static_cast<u8>(role);
    r->bytes[PR_STAFF_ROLE] = static_cast<u8>(role);
    // Runs again so that the derived bytes follow the shares and role just written.
    Rating_DeriveEditedFields(r);
  }
  PR_SetI8(r, PR_BAT_RATING_5, static_cast<i32>(static_cast<f32>(PR_GetI8(r, PR_RATING_307)) / 5.5f));
  // Rating_DeriveEditedFields also writes this byte, so the share is put back last.
  PR_SetI8(r, PR_COACHED_ATTR_A, CoachedShare(r));
}

// The overall must be computed beforehand, as the development points at the end are worked out
// from it.
void EditPlayer_RandomizeNewPlayer(PlayerRecord* r) {
  RandGen* g = Franchise();
  PR_SetI8(r, PR_INJURY_DAYS, 0);
  PR_SetI8(r, PR_DL_DAYS, 0);
  PR_SetI8(r, PR_INJURY_PRONE_0, 1 + static_cast<i32>(29.0f * Draw()));
  PR_SetI8(r, PR_INJURY_PRONE_1, 1 + static_cast<i32>(29.0f * Draw()));
  // The start falls in 28-33 and the end in 30-36, and the end is drawn again until it is not
  // before the start. An end of 33 or more fits any start, so the loop can finish.
  const i32 peakStart = 28 + Rand_Int(g) % 6;
  i32 peakEnd = 30 + Rand_Int(g) % 7;
  while (peakEnd < peakStart) peakEnd = 30 + Rand_Int(g) % 7;
  PR_SetI8(r, PR_GROWTH_STOP_AGE, peakStart);
  PR_SetI8(r, PR_DECLINE_AGE, peakEnd);
  const u32 battingProfiles = BattingAI_GetProfileCount();
  // Drawn even when there are no profiles, so the draws that follow stay the same. The unsigned
  // cast below keeps the remainder from being negative.
  const i32 batting = Rand_Int(g);
  r->bytes[PR_BATTING_PROFILE] = static_cast<u8>(battingProfiles ? static_cast<u32>(batting) % battingProfiles : 0);
  const u32 pitchProfiles = PitchingAI_GetProfileCount();
  const i32 pitching = Rand_Int(g);
  r->bytes[PR_PITCHING_PROFILE] = static_cast<u8>(pitchProfiles ? static_cast<u32>(pitching) % pitchProfiles : 0);
  // The hitting zones of a league player picked at random: skip that many
  // records of the current view, wrapping round the view.
  const i32 skip = static_cast<i32>(static_cast<f32>(kDonorSkip) * Draw());
  const StatsView* view = StatsDB_GetCurrentView();
  // A view with last not below first has at least one slot, so the remainder below never divides
  // by 0.
  if (view && view->first && view->last >= view->first) {
    const i32 slots = static_cast<i32>(view->last - view->first) + 1;
    // Wraps the skip round the view: 1500 in a view of 700 slots lands 100 after the first.
    const PlayerRecord* donor = StatsDB_GetSlotRecord(view, view->first + skip % slots);
    // Only the nine zone bytes are taken. A missing donor, or the player as his own donor, leaves
    // the zones as they are.
    if (donor && donor != r) std::memcpy(r->bytes + PR_HIT_ZONES, donor->bytes + PR_HIT_ZONES, 9);
  }
  const i32 overall = PR_GetI8(r, PR_OVERALL);
  const i32 base = 30 + Rand_Int(g) % 21;
  const i32 spread = Rand_Int(g) % 751;
  // Each full 6 points of overall above the base bring 1000, plus a random -250 to 500. Overall
  // 72, base 40 and spread 300 give 5000 + 300 - 250 = 5050. An overall well below the base gives
  // a negative result.
  PR_SetI16(r, PR_DEVELOPMENT_POINTS, 1000 * ((overall - base) / 6) + spread - 250);
}

void EditPlayer_RandomizeProficiency(PlayerRecord* r) {
  // The eight bytes stand for positions 2 to 9. A draw of 0.5 gives 13, as 2 + 11.5 loses its
  // fraction.
  for (u32 i = 0; i < 8; ++i) PR_SetI8(r, PR_PROFICIENCY + i, static_cast<i32>(2.0f + 23.0f * Draw()));
  const i32 position = PR_GetI8(r, PR_POSITION);
  // The player's own position overrides its random value with 100. Position 1 has no byte here, so
  // such a player keeps eight random ones.
  if (position >= 2 && position <= 9) PR_SetI8(r, PR_PROFICIENCY + static_cast<u32>(position - 2), 100);
}

// Positions 2 and 3 bring their own glove letter, and leaving them for another position brings
// back 'A'. A move between other positions, such as 5 to 6, keeps the glove already chosen.
void EditPlayer_ApplyGloveForPosition(PlayerRecord* r, i32 oldPosition, i32 newPosition) {
  if (newPosition == 3) {
    r->bytes[PR_LOOK_GLOVE] = 'M';
  } else if (newPosition == 2) {
    r->bytes[PR_LOOK_GLOVE] = 'K';
  } else if (oldPosition == 2 || oldPosition == 3) {
    r->bytes[PR_LOOK_GLOVE] = 'A';
  }
}

// ---- Adding to the league ----

PlayerRecord* EditPlayer_AddToLeague(const PlayerRecord* created) {
  // The player is copied into the league's first spare record and the entry in the created table
  // stays. Without room the limit text is shown and null returned.
  PlayerRecord* spare = FirstSpareRecord();
  if (!spare) {
    std::snprintf(sOutcome, sizeof sOutcome, CREATED_LIMIT_TEXT, CREATED_PLAYER_COUNT);
  } else {
    SaveGame_MarkDirty();
    std::memcpy(spare, created, sizeof *spare);
    // The copy brings the entry's id along, which another league player may hold, so a new one is
    // given before the index is built.
    EditPlayer_AssignNewId(spare);
    StatsDB_SetPlayerTeam(spare, CREATED_TEAM_IN_USE, 1);
    // Must follow the new id, or a lookup by id would not find the player.
    StatsDB_BuildIdIndex();
    char name[kNameBytes];
    // The precision stops the read at the end of the name field, even if it has no terminator.
    std::snprintf(name, sizeof name, "%.*s", kNameBytes - 1, PR_GetText(created, PR_NAME));
    std::snprintf(sOutcome, sizeof sOutcome, CREATED_FREE_AGENT_TEXT, name);
  }
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OutcomeText);
  return spare;
}

// ---- Screens ----

void* EditPlayer_CreatePlayerMenuHandler(const ScreenMessage& m) {
  if (m.menu != SYM_Rosters_CreatePlayer_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      // The heap mark is taken before the preview starts, so that popping it at the end gives back
      // what was allocated since.
      sEdit.heapMark = Mem_PushMark();
      sEdit.changed = 0;
      EditPlayer_SelectRecord(EditPlayer_GetCreatedPlayer(0));
      if (Main_GetResources()->headsLoaded) {
        EditPlayer_StartPreview(0);
      } else {
        DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, EditPlayer_LoadingDialog);
      }
      return nullptr;
    case SYM_startOfScreen:
      Shell_SetBackgroundSceneOn(0);
      // Cleared at each start, so the end of the screen frees things only when Back, or the
      // autosave that follows it, sets it again.
      sEdit.release = 0;
      OptList_Close();
      ListView_Open(kListSlot, SYM_Rosters_CreatePlayer_Menu, 0);
      // The rows are counted before the cursor is read for the selection on the next line.
      ListView_CountRows(kListSlot);
      SelectCursorEntry();
      StatsDB_SortByField(StatField::PLAYER_ID);
      ListView_InitScrollBars(kListSlot);
      Shell_SetMenuSoundMask(3);
      SaveGame_SetAutosaveOn(0);
      return nullptr;
    case SYM_upButton:
    case SYM_downButton: SelectCursorEntry(); return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: return Consume();
    case SYM_advanceButton: {
      SelectCursorEntry();
      // A new player's names are replaced by the first key typed.
      const i32 empty = sEdit.source && !InUse(sEdit.source) ? 1 : 0;
      sEdit.replaceFirst = empty;
      sEdit.replaceLast = empty;
      return nullptr;
    }
    case SYM_XButton:
      // The extra row for a new player has nothing to delete, so the press passes on without a
      // question.
      if (!sEdit.source || !InUse(sEdit.source)) return nullptr;
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, DeleteAnswer);
      return nullptr;
    case SYM_BackButton:
      // If an autosave is offered the press is consumed and the screen stays; the frame step below
      // leaves it later. Without changes, or without an offer, Back goes through and marks the
      // exit.
      if (sEdit.changed && SaveGame_OfferAutosave()) return Consume();
      sEdit.release = 1;
      return nullptr;
    case SYM_startOfFrame:
      // Finishes the exit that Back held up: it sets the release flag itself before going to the
      // previous page, as Back did not get that far.
      if (SaveGame_IsAutosaveOn() && SaveGame_AutosaveOffered()) {
        sEdit.release = 1;
        Screen_GotoMenu(nullptr, SYM_PreviousPage);
      }
      return nullptr;
    case SYM_endOfScreen:
      // The screen also ends when a page of the editor opens over it; the preview and its memory
      // must then stay.
      if (!sEdit.release) return nullptr;
      EditPlayer_StopPreview(0);
      // The preview is stopped before its memory is given back, and -1 afterwards keeps the same
      // mark from being popped twice.
      if (sEdit.heapMark >= 0) {
        Mem_PopMark(sEdit.heapMark);
        sEdit.heapMark = -1;
      }
      OptList_Close();
      Resource_ReleaseModelTable(Main_GetResources());
      return nullptr;
    default: return nullptr;
  }
}

void* EditPlayer_ImportMenuHandler(const ScreenMessage& m) {
  if (!IsImportMenu(m.menu)) return nullptr;
  switch (m.kind) {
    case SYM_startOfScreen:
      OptList_Close();
      // Slot 0 is the one CursorEntry reads, so the cursor of this list picks the player to add.
      ListView_Open(0, m.menu, 0);
      ListView_Open(2, m.menu, 0);
      ListView_InitScrollBars(0);
      Shell_SetMenuSoundMask(2);
      return nullptr;
    case SYM_stringDataRequest: {
      // Room for the whole list body: nine rows of a name with its codes.
      char text[kCellTextBytes];
      ListView_FormatCell(text, sizeof text, 0, m.object);
      return Screen_ReplyText(text);
    }
    case SYM_leftButton:
    case SYM_rightButton: return Consume();
    case SYM_advanceButton:
    case SYM_actionButton: {
      PlayerRecord* entry = EditPlayer_GetCreatedPlayer(CursorEntry());
      // Set before either dialog opens, because AddAnswer takes the player from here.
      sEdit.source = entry;
      if (!entry || !InUse(entry)) {
        DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, EmptySlotText);
      } else {
        DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, AddAnswer);
      }
      // The press is consumed in both cases, since the dialog decides what happens next.
      return Consume();
    }
    default: return nullptr;
  }
}
