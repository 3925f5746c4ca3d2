// The in-game lineup block: references, queries, changes and events, the
// substitution log, save chunk 2 and the delayed head unload.
#include <cstring>

#include "base/event.h"
#include "base/str_format.h"
#include "camera/camera.h"
#include "game/game.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "resource/resource.h"
#include "roster/lineup.h"
#include "roster/lineup_neighbours.h"
#include "sound/audio_listener.h"

namespace {

// The two in-game lineups: cleared and filled before every game
// (Lineup_PrepareForGame), kept after it for the injury pass; saved as
// in-game chunk 2 and put back from it when a saved game is resumed.
LineupState sLineups = {};

// Handles: the table in the top byte, the record's index below.
constexpr u32 REF_LEAGUE = 0x01000000u;
// Record 5 of the game table has the handle 0x02000005. Neither kind is zero, so even record 0 has
// a nonzero handle and 0 is free to mean nobody.
constexpr u32 REF_GAME = 0x02000000u;
constexpr u32 REF_KIND = 0xFF000000u;
constexpr u32 REF_INDEX = 0x00FFFFFFu;

// Index of a record in a table (header first), -1 when it is not one of
// its records.
i32 IndexInTable(const u8* header, const PlayerRecord* record) {
  if (!header || !record) return -1;
  const u8* base = header + STATS_FILE_HEADER_SIZE;
  const u32 count = StatsFile_GetCount(header);
  // The pointer must lie inside the table before its distance from the base means anything.
  if (record->bytes < base || record->bytes >= base + static_cast<std::size_t>(count) * PLAYER_RECORD_SIZE) return -1;
  const auto offset = static_cast<std::size_t>(record->bytes - base);
  // A pointer into the middle of a record is refused rather than rounded down.
  if (offset % PLAYER_RECORD_SIZE != 0) return -1;
  return static_cast<i32>(offset / PLAYER_RECORD_SIZE);
}

PlayerRecord* TableRecord(u8* header, u32 index) {
  // The bound is the table's present count, so a handle kept while the table shrank resolves to
  // null instead of to memory past its end.
  if (!header || index >= StatsFile_GetCount(header)) return nullptr;
  return reinterpret_cast<PlayerRecord*>(header + STATS_FILE_HEADER_SIZE + index * PLAYER_RECORD_SIZE);
}

// The header is fetched anew on each use. Handles hold no address, so they still work when a table
// is loaded elsewhere, as long as its record order is the same.
u8* LeagueTable() { return StatsDB_GetLeagueView()->header; }
u8* GameTable() { return StatsDB_GetGameView()->header; }

bool ValidSide(i32 side) { return side == 0 || side == 1; }
// Folds any number to 0 or 1, so side 3 means the home side. The changes that must refuse a bad
// side test ValidSide first.
LineupSide& Side(i32 side) { return sLineups.sides[side & 1]; }

// --- The head kept loaded after a model swap ---
class DelayUnloadHead final : public AudioEventListener {
 public:
  DelayUnloadHead() : AudioEventListener("DelayUnloadHead") {}
  AudioEventResult handle(AudioListenerList* list, const EventMessage* message,
                          AudioEventResult current) override {
    // Message 88 ends the hold: the model is bound back to its player's record and the listener
    // leaves the list. The incoming result is passed on unchanged for every message.
    if (message && message->code == 88) {
      Release();
      Audio_RemoveListener(list, this);
    }
    return current;
  }
  i32 priority() override { return 0; }
  void reset(AudioListenerList*) override { Release(); }

  // Does nothing when nobody is held, so it can be called repeatedly. The player's record is read
  // at this moment, not at the time of the hold, so a change in between is picked up.
  void Release() {
    if (!held_) return;
    if (CharModel* model = Player_GetCharModel(held_)) CharModel_BindPlayer(model, Player_GetRecord(held_));
    held_ = nullptr;
  }
  // A second hold before the first was released releases the first.
  void Hold(Player* player) {
    // The old hold must end before the new player overwrites it, or the first model would never be
    // bound back.
    if (held_) {
      Replay_ClearAvailable();
      Release();
    }
    // Listed once only: a hold while listed moves nothing else.
    Audio_RemoveListener(Audio_GetListenerList(), this);
    held_ = player;
    Audio_AddListener(Audio_GetListenerList(), this);
  }
  bool Holding() const { return held_ != nullptr; }

 private:
  Player* held_ = nullptr;  // run-time only, never saved
};

DelayUnloadHead& HeadHolder() {
  // Built on first use and kept until the program ends, so the pointer in the listener list stays
  // valid.
  static DelayUnloadHead instance;
  return instance;
}

bool HasPlayerHeads() { return Main_GetResources()->headsLoaded > 0 && GStats_IsActive(); }

void SwapModels(i32 side, PlayerRecord* oldPlayer, PlayerRecord* newPlayer) {
  GameTeam* team = side == 1 ? HomeTeam : VisitorTeam;
  Player* oldObject = Team_FindPlayerByRoster(team, oldPlayer);
  Player* newObject = Team_FindPlayerByRoster(team, newPlayer);
  // Both records must belong to players on the field; otherwise the lineup has changed but no
  // model does.
  if (!oldObject || !newObject) return;
  Resources_LoadPlayerHead(newPlayer, Player_GetCharModel(newObject));
  // The new player's head is loaded at once, while the old player's model waits for the release.
  HeadHolder().Hold(oldObject);
}

// --- Chunk 2 conversions against the current view's table ---
u32 SavedWord(u32 ref, const u8* table) {
  // Only the index is saved, without the table kind. Restore supplies the kind from the view that
  // is current then, so the same records must be in view at both times.
  const PlayerRecord* r = Lineup_ResolveRef(ref);
  if (!r) return LINEUP_SAVED_NONE;
  const i32 index = IndexInTable(table, r);
  if (index < 0) {
    Sys_Trace("lineup save: a player outside the current view is saved as none\n");
    return LINEUP_SAVED_NONE;
  }
  return static_cast<u32>(index);
}

// false when the word names no record of the table.
bool RestoredRef(u32 word, u8* table, u32 kind, u32* ref) {
  if (word == LINEUP_SAVED_NONE) {
    *ref = 0;
    return true;
  }
  // The index must be below the table's count. Without a table only the word for nobody is
  // accepted.
  if (!table || word >= StatsFile_GetCount(table)) return false;
  *ref = kind | word;
  return true;
}

}  // namespace

// ---- References ----
u32 Lineup_RefOf(const PlayerRecord* record) {
  // A record found in neither table gives 0, the same as nobody, so storing such a pointer in a
  // slot empties it.
  if (!record) return 0;
  i32 index = IndexInTable(GameTable(), record);
  if (index >= 0) return REF_GAME | static_cast<u32>(index);
  index = IndexInTable(LeagueTable(), record);
  if (index >= 0) return REF_LEAGUE | static_cast<u32>(index);
  return 0;
}

PlayerRecord* Lineup_ResolveRef(u32 ref) {
  switch (ref & REF_KIND) {
    case REF_LEAGUE: return TableRecord(LeagueTable(), ref & REF_INDEX);
    case REF_GAME: return TableRecord(GameTable(), ref & REF_INDEX);
    // Handle 0 and unknown kinds end here.
    default: return nullptr;
  }
}

// Writing through this pointer posts no event and does not mark the lineup as changed; the filling
// before a game works this way.
LineupState* Lineup_GetState() { return &sLineups; }

// ---- Queries ----
i32 Lineup_GetTeam(i32 side) { return Side(side).team; }

void Lineup_GetTeams(i32* visitor, i32* home) {
  if (visitor) *visitor = sLineups.sides[0].team;
  if (home) *home = sLineups.sides[1].team;
}

// The visitor is tested first and wins if both sides hold the same team.
i32 Lineup_GetSideOfTeam(i32 team) {
  if (sLineups.sides[0].team == team) return 0;
  if (sLineups.sides[1].team == team) return 1;
  return -1;
}

u8* Lineup_GetTeamRecord(i32 side) { return TeamDB_GetTeam(Side(side).team); }

const char* Lineup_GetPositionName(i32 position) {
  static const char* const NAMES[LINEUP_SLOTS] = {
      "",          "Pitcher",      "Catcher",        "1st Baseman",   "2nd Baseman",      "3rd Baseman",
      "Shortstop", "Left Fielder", "Center Fielder", "Right Fielder", "Designated Hitter"};
  return position >= 0 && position < LINEUP_SLOTS ? NAMES[position] : "";
}

PlayerRecord* Lineup_GetPlayerFromPosition(i32 side, i32 position) {
  // Slot 0 is refused like any other bad position, so lookups that answer 0 for "not found" lead
  // to null here. The side is folded, not checked.
  if (position < 1 || position > LINEUP_POSITION_DH) {
    char diagnostic[96];  // kept for a debugger; not shown
    Str_Format(diagnostic, sizeof diagnostic,
               "Illegal Position (Lineup_GetPlayerFromPosition) (HomeTeam = %d, Pos: %d)\n", side, position);
    return nullptr;
  }
  return Lineup_ResolveRef(Side(side).slots[position].player);
}

i32 Lineup_GetPositionOfPlayer(i32 side, const PlayerRecord* record) {
  const u32 ref = Lineup_RefOf(record);
  // Empty slots also hold 0, so without this test an unknown player would be found at the first
  // empty position. A league record and its game copy have different handles, so one does not
  // match the other.
  if (ref == 0) return 0;
  for (i32 p = 1; p <= LINEUP_POSITION_DH; ++p)
    if (Side(side).slots[p].player == ref) return p;
  return 0;
}

i32 Lineup_GetPlayerPosition(const PlayerRecord* record) {
  if (!record) return 0;
  // The side comes from the record's own side byte, so that byte must be set before this is asked.
  return Lineup_GetPositionOfPlayer(PR_GetI8(record, PR_GAME_SIDE), record);
}

// Callers count batters from 0 while the slots store 1 to 9: index 0 finds the slot with order 1.
// The answer is 0 when no slot has that order.
i32 Lineup_GetPositionAtBattingOrder(i32 side, i32 battingIndex) {
  for (i32 p = 1; p <= LINEUP_POSITION_DH; ++p)
    if (static_cast<i32>(Side(side).slots[p].battingOrder) == battingIndex + 1) return p;
  return 0;
}

i32 Lineup_GetBattingOrderOfPosition(i32 side, i32 position) {
  if (position < 0 || position > LINEUP_POSITION_DH) return -1;
  // A stored 0, meaning no turn at bat, comes out as -1.
  return static_cast<i32>(Side(side).slots[position].battingOrder) - 1;
}

PlayerRecord* Lineup_GetPlayerAtBattingOrder(i32 side, i32 battingIndex) {
  return Lineup_GetPlayerFromPosition(side, Lineup_GetPositionAtBattingOrder(side, battingIndex));
}

i32 Lineup_GetBattingOrderOfPlayer(i32 side, const PlayerRecord* record) {
  const i32 position = Lineup_GetPositionOfPlayer(side, record);
  return position ? Lineup_GetBattingOrderOfPosition(side, position) : -1;
}

// A pitcher without a batting order means somebody bats for him. Only the visitor is read, because
// the game's rule applies to both sides. A cleared lineup also answers yes.
int Lineup_IsDesignatedHitterUsed() { return sLineups.sides[0].slots[LINEUP_POSITION_PITCHER].battingOrder == 0; }

int Lineup_IsLeftHanded(i32 side, i32 asBatter, const PlayerRecord* record) {
  if (!asBatter) return PR_GetChar(record, PR_THROWS) != 'R';
  switch (PR_GetChar(record, PR_BATS)) {
    case 'L': return 1;
    case 'S': {
      // A switch hitter bats left against a right-handed pitcher, so the answer depends on who
      // pitches for the other side now. With no pitcher there he counts as right-handed.
      const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition((side & 1) ^ 1, LINEUP_POSITION_PITCHER);
      return pitcher && PR_GetChar(pitcher, PR_THROWS) == 'R';
    }
    default: return 0;
  }
}

i32 Lineup_GetAverageOverall(i32 side) {
  i32 sum = 0, n = 0;
  for (i32 p = 1; p <= LINEUP_POSITION_DH; ++p) {
    if (const PlayerRecord* r = Lineup_GetPlayerFromPosition(side, p)) {
      sum += PR_GetI8(r, PR_OVERALL);
      ++n;
    }
  }
  // The division drops the fraction: 701 over nine players gives 77. Empty positions are not
  // counted, and an empty lineup gives 0 instead of dividing by zero.
  return n ? sum / n : 0;
}

PlayerRecord* Lineup_GetLastReplacedPlayer() { return Lineup_ResolveRef(sLineups.lastReplaced); }

u32 Lineup_GetSubstitutionCount(i32 side) { return Side(side).substitutionCount; }

PlayerRecord* Lineup_GetSubstitutionPair(i32 side, u32 index, i32 which) {
  const LineupSide& s = Side(side);
  if (index >= s.substitutionCount || index >= LINEUP_SUB_PAIRS) return nullptr;
  // Pair 1 occupies words 2 and 3, the outgoing player first; a nonzero selector picks the
  // incoming one.
  PlayerRecord* copy = Lineup_ResolveRef(s.substitutions[index * 2 + (which ? 1 : 0)]);
  if (!copy) return nullptr;
  // The log may name a game copy, so its origin is returned when there is one.
  PlayerRecord* origin = StatsDB_GetGTDBOrigin(copy);
  return origin ? origin : copy;
}

// ---- Changes ----
void Lineup_SetTeams(i32 visitor, i32 home) {
  sLineups.sides[0].team = visitor;
  sLineups.sides[1].team = home;
}

void Lineup_SetPlayerAtPosition(i32 side, i32 position, PlayerRecord* player) {
  if (!ValidSide(side) || position < 1 || position > LINEUP_POSITION_DH) {
    Sys_Trace("lineup: no slot for side %d position %d\n", side, position);
    return;
  }
  LineupSlot& slot = Side(side).slots[position];
  // Both the old record and his handle must be taken before the slot is overwritten: the record
  // for the model swap, the handle for the last-replaced query. If the slot was empty, the last
  // replaced player becomes nobody.
  PlayerRecord* old = Lineup_ResolveRef(slot.player);
  sLineups.lastReplaced = slot.player;
  slot.player = Lineup_RefOf(player);
  if (position == LINEUP_POSITION_PITCHER) Replay_ClearAvailable();
  // Posted after the slot is written, so a listener that queries the lineup reads the new player.
  Event_Post(EVT_LINEUP_SET, static_cast<u32>(side), static_cast<u32>(position));
  SubScreen_MarkLineupChanged();
  // Emptying a slot with null changes no model.
  if (player && HasPlayerHeads()) SwapModels(side, old, player);
}

void Lineup_SwapPositions(i32 side, i32 a, i32 b) {
  if (!ValidSide(side) || a < 0 || a > LINEUP_POSITION_DH || b < 0 || b > LINEUP_POSITION_DH) return;
  LineupSlot* slots = Side(side).slots;
  // The whole slot moves, so each player takes his batting order along: a shortstop batting second
  // who goes to left field still bats second. The last replaced player and the models are
  // untouched.
  const LineupSlot keep = slots[a];
  slots[a] = slots[b];
  slots[b] = keep;
  Event_Post(EVT_POSITION_SWAP_FROM, static_cast<u32>(side), static_cast<u32>(a));
  Event_Post(EVT_POSITION_SWAP_TO, static_cast<u32>(side), static_cast<u32>(b));
}

void Lineup_SwapBattingOrders(i32 side, i32 a, i32 b) {
  // Both positions must be found before either is written. After the first write two slots would
  // carry the same order and the second search could return the wrong one.
  const i32 pa = Lineup_GetPositionAtBattingOrder(side, a);
  const i32 pb = Lineup_GetPositionAtBattingOrder(side, b);
  LineupSlot* slots = Side(side).slots;
  slots[pa].battingOrder = static_cast<u32>(b + 1);
  slots[pb].battingOrder = static_cast<u32>(a + 1);
  // A missing index wrote to slot 0, which is never filled: keep it empty.
  slots[0] = LineupSlot{};
}

void Lineup_LogSubstitution(i32 side, const PlayerRecord* out, const PlayerRecord* in) {
  LineupSide& s = Side(side);
  // The log has room for four pairs a side. The count is raised only after both words are written,
  // so it equals the number of complete pairs.
  if (s.substitutionCount >= LINEUP_SUB_PAIRS) {
    Sys_Trace("lineup: side %d has logged four substitutions; a fifth is dropped\n", side);
    return;
  }
  s.substitutions[s.substitutionCount * 2] = Lineup_RefOf(out);
  s.substitutions[s.substitutionCount * 2 + 1] = Lineup_RefOf(in);
  ++s.substitutionCount;
}

void Lineup_InstallSlots(i32 visitor, const LineupSlot* visitorSlots, i32 home, const LineupSlot* homeSlots) {
  // Clears each side's log along with its slots, but keeps the last replaced player. The source
  // arrays must not be the live slots, which are wiped before the copy, and each must hold a full
  // set of slots.
  sLineups.sides[0] = LineupSide{};
  sLineups.sides[1] = LineupSide{};
  Lineup_SetTeams(visitor, home);
  std::memcpy(sLineups.sides[0].slots, visitorSlots, sizeof sLineups.sides[0].slots);
  std::memcpy(sLineups.sides[1].slots, homeSlots, sizeof sLineups.sides[1].slots);
}

void Lineup_Clear() { sLineups = LineupState{}; }

// ---- Save chunk 2 ----
u32 Lineup_Save(u8* buffer) {
  // A null buffer asks only for the size needed.
  if (!buffer) return LINEUP_STATE_SIZE;
  const StatsView* view = StatsDB_GetCurrentView();
  const u8* table = view ? view->header : nullptr;
  for (u32 s = 0; s < 2; ++s) {
    const LineupSide& side = sLineups.sides[s];
    u8* out = buffer + s * LINEUP_SIDE_SIZE;
    WriteLE32(out, static_cast<u32>(side.team));
    for (u32 p = 0; p < LINEUP_SLOTS; ++p) {
      // Each slot takes eight bytes after the team word, the player and then his order. Eleven
      // slots end at 4 + 11*8 = 92, where the substitution count follows.
      WriteLE32(out + 4 + p * 8, SavedWord(side.slots[p].player, table));
      WriteLE32(out + 8 + p * 8, side.slots[p].battingOrder);
    }
    WriteLE32(out + 92, side.substitutionCount);
    for (u32 w = 0; w < LINEUP_SUB_WORDS; ++w) WriteLE32(out + 96 + w * 4, SavedWord(side.substitutions[w], table));
  }
  WriteLE32(buffer + 264, SavedWord(sLineups.lastReplaced, table));
  return LINEUP_STATE_SIZE;
}

int Lineup_Restore(const u8* chunk, u32 size) {
  if (!chunk || size != LINEUP_STATE_SIZE) return 0;
  StatsView* view = StatsDB_GetCurrentView();
  u8* table = view ? view->header : nullptr;
  // The saved words are bare indexes, so they get the kind of the table now in view.
  const u32 kind = table && table == GameTable() ? REF_GAME : REF_LEAGUE;
  // Everything is read into a separate block first, so a bad word anywhere leaves the live lineups
  // as they were.
  LineupState next = {};
  for (u32 s = 0; s < 2; ++s) {
    LineupSide& side = next.sides[s];
    const u8* in = chunk + s * LINEUP_SIDE_SIZE;
    side.team = static_cast<i32>(ReadLE32(in));
    for (u32 p = 0; p < LINEUP_SLOTS; ++p) {
      if (!RestoredRef(ReadLE32(in + 4 + p * 8), table, kind, &side.slots[p].player)) return 0;
      side.slots[p].battingOrder = ReadLE32(in + 8 + p * 8);
      // The value is unsigned, so this also refuses anything saved as a negative number; 0 is
      // allowed for a player who does not bat.
      if (side.slots[p].battingOrder > 9) return 0;
    }
    side.substitutionCount = ReadLE32(in + 92);
    // A larger count would make the log and its readers index past the stored pairs.
    if (side.substitutionCount > LINEUP_SUB_PAIRS) return 0;
    for (u32 w = 0; w < LINEUP_SUB_WORDS; ++w)
      if (!RestoredRef(ReadLE32(in + 96 + w * 4), table, kind, &side.substitutions[w])) return 0;
  }
  if (!RestoredRef(ReadLE32(chunk + 264), table, kind, &next.lastReplaced)) return 0;
  sLineups = next;
  return 1;
}

// ---- The delayed head unload ----
void DelayUnloadHead_Reset() { HeadHolder().Release(); }
// True from a model swap until message 88, a listener reset or an explicit reset releases the
// player.
int DelayUnloadHead_IsHolding() { return HeadHolder().Holding() ? 1 : 0; }
