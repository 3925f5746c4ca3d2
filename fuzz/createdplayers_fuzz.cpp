// Fuzz target of the created-player table as the settings file brings it
// back: arbitrary bytes (repeated to the table's 8,300) through the one
// check, then what reads the table: the list rows of the list and the
// add-to-league screens, selecting each entry into the editor, the commit
// step on the working copy and adding each player in use to a small league
// with a few spare records. Every field those read must be in range.
// Seeds (fuzz/corpus/createdplayers): the table as EditPlayer_InitCreatedPlayers
// fills it over the sample league (franchise generator seeded with 1), and
// the same table with entry 0 a created pitcher (fastball, slider, curve)
// after the new player's extras and a commit.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_league.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/stickyram.h"
#include "screens/createdplayers.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

std::vector<u8> gHeap(1u << 20);
MemPool gPool;
constexpr u32 kPlayers = 16, kSpares = 3;

void LoadLeague() {
  std::vector<u8> table = FuzzLeague_Begin(&gPool, gHeap, kPlayers);
  for (u32 i = 0; i < kPlayers; ++i) {
    PlayerRecord* r = FuzzLeague_Player(table, static_cast<u32>(i));
    PR_SetI16(r, PR_PLAYER_ID, static_cast<i32>(i < kPlayers - kSpares ? i + 7199 : 32000 + i));
    PR_SetI8(r, PR_POSITION, 1 + static_cast<i32>(i % 9));
    PR_SetI8(r, PR_TEAM, i < kPlayers - kSpares ? static_cast<i32>(i % 3) : -2);
    PR_SetText(r, PR_NAME, 24, "Some Body");
  }
  FuzzLeague_Load(table);
}

bool Terminated(const char* text, u32 size) { return std::memchr(text, 0, size) != nullptr; }

// What the editor and the lists read of an entry after the check.
void CheckEntry(const PlayerRecord* r) {
  const i32 team = PR_GetI8(r, PR_TEAM);
  if (team != CREATED_TEAM_IN_USE && team != CREATED_TEAM_EMPTY) __builtin_trap();
  if (PR_GetI8(r, PR_POSITION) < 1 || PR_GetI8(r, PR_POSITION) > 9) __builtin_trap();
  if (!Terminated(PR_GetText(r, PR_NAME), 24)) __builtin_trap();
  for (const char* c = PR_GetText(r, PR_NAME); *c; ++c)
    if (static_cast<u8>(*c) < 32) __builtin_trap();
  i32 fastballs = 0;
  for (const auto& slot : PLAYER_PITCH_SLOTS) {
    const i32 kind = PR_GetU8(r, slot[0]);
    if (kind > 16 && kind != 255) __builtin_trap();
    fastballs += kind == 0 ? 1 : 0;
    for (u32 a = 1; a <= 4; ++a)
      if (PR_GetI8(r, slot[a]) < 0) __builtin_trap();
  }
  if (fastballs > 1) __builtin_trap();
  if (PR_GetI8(r, PR_BATTING_STANCE) < 0 || PR_GetI8(r, PR_BATTING_STANCE) > 123) __builtin_trap();
  if (PR_GetI8(r, PR_WINDUP_STYLE) < 0 || PR_GetI8(r, PR_WINDUP_STYLE) > 59) __builtin_trap();
  if (PR_GetI8(r, PR_ARM_SLOT_STYLE) < 0 || PR_GetI8(r, PR_ARM_SLOT_STYLE) > 70) __builtin_trap();
  if (PR_GetI16(r, PR_HEAD_INDEX) < 0 || PR_GetI16(r, PR_HEAD_INDEX) > 34) __builtin_trap();
}

// The commit's shares stay within 0-100 and add up to 100.
void CheckCommitted(const PlayerRecord* r) {
  const i32 b105 = PR_GetI8(r, PR_COACHED_ATTR_A), b106 = PR_GetI8(r, PR_COACHED_ATTR_B);
  const i32 b152 = PR_GetI8(r, PR_COACHED_ATTR_C);
  if (b105 < 0 || b105 > 100 || b105 + b106 + b152 != 100) __builtin_trap();
  if (!PR_IsPitcher(r)) return;
  i32 total = 0;
  for (const auto& slot : PLAYER_PITCH_SLOTS) {
    const i32 share = PR_GetI8(r, slot[2]);
    if (share < 0 || share > 100) __builtin_trap();
    total += share;
  }
  if (total != 100) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  static bool quiet = (Sys_SetTraceEnabled(false), true);
  (void)quiet;
  LoadLeague();
  EditPlayer_ResetState();
  ListView_ResetStateStack();
  CreatedPlayerTable* table = EditPlayer_GetCreatedPlayers();
  u8* bytes = reinterpret_cast<u8*>(table);
  for (u32 i = 0; i < CREATED_PLAYERS_SIZE; ++i) bytes[i] = data[i % size];
  EditPlayer_ValidateCreatedPlayers(table);
  if (EditPlayer_ValidateCreatedPlayers(table) != 0) __builtin_trap();  // one check mends all
  for (const PlayerRecord& entry : table->entries) CheckEntry(&entry);

  // The list rows, asked as the front end asks them (its name column).
  gAppDirector.current = APPDIR_MODE_SHELLDMV;
  for (u16 menu : {SYM_Rosters_CreatePlayer_Menu, SYM_Rosters_PlayerImport_Menu}) {
    ListView_Open(0, menu, 0);
    ListView_CountRows(0);
    const i32 rows = ListView_GetRowCount(0);
    if (rows > CREATED_PLAYER_COUNT) __builtin_trap();
    for (i32 r = 0; r < rows; ++r) {
      const u8* item = ListView_GetRowItem(0, r, nullptr);
      if (item && item != EditPlayer_GetCreatedPlayer(r)->bytes) __builtin_trap();
    }
    // The rows' text: every name laid out, the text terminated in its buffer.
    char text[2044];
    for (u16 field : {SYM_StatsTitle_Field, SYM_StatsDisp_Field}) {
      ListView_FormatCell(text, sizeof text, 0, field);
      if (!std::memchr(text, 0, sizeof text)) __builtin_trap();
    }
  }
  // Each entry selected, committed, and added when in use.
  for (i32 n = 0; n < CREATED_PLAYER_COUNT; ++n) {
    PlayerRecord* entry = EditPlayer_GetCreatedPlayer(n);
    EditPlayer_SelectRecord(entry);
    EditPlayerState* e = EditPlayer_GetState();
    if (!Terminated(e->firstName, EDITPLAYER_NAME_SIZE) || !Terminated(e->lastName, EDITPLAYER_NAME_SIZE))
      __builtin_trap();
    EditPlayer_ComputeDerived(&e->work);
    CheckCommitted(&e->work);
    if (PR_GetI8(entry, PR_TEAM) == CREATED_TEAM_IN_USE) {
      PlayerRecord* added = EditPlayer_AddToLeague(entry);
      if (added && (PR_GetI8(added, PR_TEAM) != -1 || PR_GetI16(added, PR_PLAYER_ID) < CREATED_PLAYER_FIRST_ID))
        __builtin_trap();
    }
  }
  return 0;
}
