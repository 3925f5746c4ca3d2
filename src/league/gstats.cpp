// The box score record, its references, set-up, save chunk and queries.
#include "league/gstats.h"
#include "league/gstats_listener.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "base/event.h"
#include "base/list.h"
#include "frontend/pregame.h"
#include "league/neighbours.h"
#include "league/records.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "screens/situation.h"

// The box score: see gstats.h.
GameStats gGameStats;

namespace {

// Set by a restore from save chunk 1, cleared by GStats_Init; never saved.
int sRestored = 0;
// Kept outside gGameStats, so the save chunk does not carry it and a restore cannot bring an old
// value back.
int sResultsCommitted = 0;

// The "Game Stats" listener record and its code list.
EventListener sListener;
// Registered without a count; the closing 0 ends the list.
constexpr u8 GSTATS_LISTENER_CODES[] = {3,  4,  19, 23, 22, 26, 24, 25, 27, 29, 65, 37,
                                        38, 31, 32, 39, 35, 9,  16, 18, 5,  6,  7,  0};

// Offsets of the team totals, the teams' lines and inning lines.
constexpr u32 BLOCK_A = offsetof(GameStats, teamA);
constexpr u32 BLOCK_B = offsetof(GameStats, teamB);
// Relative to a team block, so the block's offset is added first: index 2 of team A's lines is at
// 244 + 40 + 2 * 100 = 484 in the record.
constexpr u32 LINES_AT = offsetof(GameStatsTeam, lines);
constexpr u32 INNINGS_AT = offsetof(GameStatsTeam, innings);

// Pregame byte 0 of 5 and the Ziv Azuz game mode keep the box score
// without its listener.
constexpr u8 PREGAME_SETUP_NO_LISTENER = 5;
constexpr u8 PREGAME_MODE_ZIV_AZUZ = 8;

// Records book places in the season record: {offset, entry size, value
// offset in the entry} of categories A, C, B, D (their values are i32).
struct BookCategory {
  u32 at, size, value;
  // Must equal the length of the watch array it fills: FillWatches writes this many places without
  // checking.
  i32 count;
};
// The four runs lie end to end in the order A, C, B, D: 41288 + 15 * 32 = 41768, where C begins.
// Changing a count or a size here does not move the runs after it.
constexpr BookCategory BOOK_A = {41288, 32, 28, 15};
constexpr BookCategory BOOK_C = {41768, 28, 24, 14};
constexpr BookCategory BOOK_B = {42160, 32, 28, 10};
constexpr BookCategory BOOK_D = {42480, 28, 24, 9};

// The origin that line, block and inning-line offsets are measured from. Team A starts at 244, so
// offset 0 cannot name any of these and is free to mean none.
u8* Bytes() { return reinterpret_cast<u8*>(&gGameStats); }

// Tells whether r is exactly one of the table's records and gives its place. Addresses are
// compared as integers because r may belong to a different table. *index is written on success
// alone, so callers must test the result first.
bool InTable(const u8* header, u32 maxCount, const PlayerRecord* r, u32* index) {
  if (!header || !r) return false;
  const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(header + STATS_FILE_HEADER_SIZE);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(r->bytes);
  if (at < base) return false;
  const std::uintptr_t delta = at - base;
  // A pointer into the middle of a record is refused, not rounded down to the record it falls in.
  if (delta % PLAYER_RECORD_SIZE != 0) return false;
  const std::uintptr_t i = delta / PLAYER_RECORD_SIZE;
  if (i >= maxCount) return false;
  *index = static_cast<u32>(i);
  return true;
}

// Bounds the count read from the block's header, so a game reference resolves to index 49 at most,
// whatever the header says.
u32 GameTableCount() {
  const u32 n = StatsFile_GetCount(StatsDB_GetGTDBBlock());
  return n < 50 ? n : 50;
}

i32 Cap255(i32 v) { return v > 255 ? 255 : v; }

// Loops over a block's lines take their bound from here, so a negative or oversized lineCount
// cannot lead them outside lines[]. The block must not be null.
i32 LineCount(const GameStatsTeam* block) {
  const i32 n = block->lineCount;
  return n < 0 ? 0 : n > GSTATS_MAX_LINES ? GSTATS_MAX_LINES : n;
}

// A fresh sum on each call, of the innings up to the block's own current one; nothing is cached,
// so the totals follow the record at once.
InningLine Summed(i32 side) {
  InningLine line;
  GStats_SumInningLines(&line, GStats_GetTeamBlock(side), 0);
  return line;
}

// Adds one byte column over a side's player lines. The sum is an i32 and is not capped at 255,
// unlike the sums of inning lines.
i32 SumLineByte(i32 side, u32 at) {
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  i32 sum = 0;
  for (i32 i = 0; i < LineCount(block); ++i) sum += block->lines[i].b[at];
  return sum;
}

GameStatsTeam* FieldingBlock() { return GStats_ResolveBlock(gGameStats.fieldingBlock); }
GameStatsTeam* BattingBlock() { return GStats_ResolveBlock(gGameStats.battingBlock); }
// Goes by address, not by the block's side byte. Null would read as side 0, so callers rule it out
// beforehand.
i32 SideOf(const GameStatsTeam* block) { return block == &gGameStats.teamA ? 1 : 0; }

// --- Save chunk conversion (see GStats_Save) ---
u32 Identity(u32 word) { return word; }
// These three leave a good word as it is and turn a bad one into 0. The resolver serves as the
// range check; its pointer is thrown away.
u32 CheckBlockWord(u32 word) { return GStats_ResolveBlock(word) ? word : 0; }
u32 CheckLineWord(u32 word) { return GStats_ResolveLine(word) ? word : 0; }
u32 CheckInningWord(u32 word) { return GStats_ResolveInningLine(word) ? word : 0; }
// Teams: index + 1 in memory, the index in the chunk. Indexes up to 42 name
// the league's teams and its special sides.
u32 TeamToId(u32 word) { return word - 1; }
// None survives the round trip: TeamToId turns 0 into 0xFFFFFFFF, which is above 42 and so comes
// back as 0. Team index 42, the highest allowed, comes back as 43.
u32 TeamToPointer(u32 word) { return word <= 42 ? word + 1 : 0; }
// Players: the index in the current view's table in the chunk (the game
// team block during a game, restored before this chunk).
u32 PlayerToId(u32 word) {
  // The reference is resolved to a record first and then looked up in the current view, so the
  // same kind of view must be current at save and at restore for the index to name the same
  // player.
  const PlayerRecord* r = GStats_ResolvePlayer(word);
  const StatsView* v = StatsDB_GetCurrentView();
  u32 index = 0;
  if (r && v && InTable(v->header, StatsDB_GetViewCount(v), r, &index)) return index;
  return 0x80000000u;
}
// An index at or past the view's count becomes none, which also catches the 0x80000000 marker.
// GStats_PlayerRef then picks the league or the game form, depending on the table the view's
// record lies in.
u32 PlayerToPointer(u32 word) {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->header || word >= StatsDB_GetViewCount(v)) return 0;
  return GStats_PlayerRef(StatsDB_ViewRecord(v, word));
}

// The three tables nest: the record's table enters the team table twice, and that enters this one
// 25 times per team. A row of zeros closes each.
constexpr RelocDescriptor LINE_TABLE[] = {
    {GSTATS_LINE_SIZE, GPL_PLAYER, 4, nullptr, 0, PlayerToId, PlayerToPointer},
    {GSTATS_LINE_SIZE, GPL_RESPONSIBLE, 4, nullptr, 0, PlayerToId, PlayerToPointer},
    {0, 0, 0, nullptr, 0, nullptr, nullptr},
};
// The 16 bytes from starter are four line offsets in a row: starter, currentPitcher,
// pitcherOfRecord and saveCandidate. They must stay adjacent in GameStatsTeam, or the check would
// run over other fields.
constexpr RelocDescriptor TEAM_TABLE[] = {
    {GSTATS_TEAM_SIZE, offsetof(GameStatsTeam, team), 4, nullptr, 0, TeamToId, TeamToPointer},
    {GSTATS_TEAM_SIZE, offsetof(GameStatsTeam, starter), 16, nullptr, 0, Identity, CheckLineWord},
    {GSTATS_TEAM_SIZE, LINES_AT, GSTATS_MAX_LINES * GSTATS_LINE_SIZE, LINE_TABLE, GSTATS_MAX_LINES, nullptr, nullptr},
    {0, 0, 0, nullptr, 0, nullptr, nullptr},
};
// The 8-byte rows each cover a batting and fielding pair of neighbouring words. The team row needs
// teamB to follow teamA directly, as it does: 244 + 3272 = 3516.
constexpr RelocDescriptor GSTATS_TABLE[] = {
    {0, offsetof(GameStats, battingBlock), 8, nullptr, 0, Identity, CheckBlockWord},
    {0, offsetof(GameStats, batter), 4, nullptr, 0, Identity, CheckLineWord},
    {0, offsetof(GameStats, battingInning), 8, nullptr, 0, Identity, CheckInningWord},
    {0, BLOCK_A, 2 * GSTATS_TEAM_SIZE, TEAM_TABLE, 2, nullptr, nullptr},
    {0, 0, 0, nullptr, 0, nullptr, nullptr},
};

// References the chunk keeps in their own (position-free) form: checked
// after a restore, a bad one becoming none.
void CheckKeptReferences(GameStats* g) {
  auto line = [](u32* w) { *w = CheckLineWord(*w); };
  line(&g->errorFielder);
  line(&g->substituted);
  line(&g->fielder);
  line(&g->thrower);
  for (GStatsBaseSlot* s : {g->bases, g->savedBases})
    for (i32 i = 0; i < 5; ++i) line(&s[i].line);
  // The batter and three runners at most; the listener counts up and down
  // from it.
  if (g->playersOnBase < 0) g->playersOnBase = 0;
  if (g->playersOnBase > 4) g->playersOnBase = 4;
  // Outs of the half-inning and of the play: 0 to 3, as the listener counts
  // them (it books runs against "3 - outs").
  auto outs = [](i32* n) { *n = *n < 0 ? 0 : *n > 3 ? 3 : *n; };
  outs(&g->outs);
  outs(&g->outsOnPlay);
  for (GStatsBaseSlot* s : {g->bases, g->savedBases})
    for (i32 i = 0; i < 5; ++i) outs(&s[i].outs);
  for (GameStatsTeam* t : {&g->teamA, &g->teamB}) {
    // These counts bound loops and array places, so they are brought into range before the copy
    // replaces the live record.
    t->lineCount = LineCount(t);
    if (t->pitchLogCount < 0) t->pitchLogCount = 0;
    if (t->pitchLogCount > GSTATS_PITCH_LOG_SIZE) t->pitchLogCount = GSTATS_PITCH_LOG_SIZE;
  }
  // A holder that no longer resolves is dropped, but the mark's value stays, so the baseline to
  // beat is kept.
  auto watches = [](RecordWatch* w, i32 n) {
    for (i32 i = 0; i < n; ++i)
      if (!GStats_ResolvePlayer(w[i].holder)) w[i].holder = 0;
  };
  watches(g->watchA, 15);
  watches(g->watchB, 10);
  watches(g->watchC, 14);
  watches(g->watchD, 9);
  watches(g->watchE, 18);
  // The ring itself is not saved: it starts empty.
  g->ringLast = 0;
}

// Copies the book's values as the marks to beat, with no holder yet. Place 2 of category A is read
// at 41288 + 2 * 32 + 28 = 41380. The season record must not be null.
void FillWatches(RecordWatch* w, const BookCategory& c, const u8* season) {
  for (i32 i = 0; i < c.count; ++i) {
    const u8* v = season + c.at + static_cast<u32>(i) * c.size + c.value;
    w[i].holder = 0;
    w[i].value = static_cast<i32>(ReadLE32(v));
  }
}

i32 Sign(i32 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Fits the handler to the listener's void signature; its int result is dropped.
void ListenerCallback(const EventMessage* message) { GStats_OnGameEvent(message); }

void RegisterListener() {
  // Unlinked first: a listener left registered by an earlier game must not
  // be linked twice.
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sListener, "Game Stats", ListenerCallback, GSTATS_LISTENER_CODES);
}

}  // namespace

// --- References ---

u32 GStats_PlayerRef(const PlayerRecord* record) {
  // The league table is tried first. Place 3 of the league table gives 4, place 3 of the game
  // block gives 0x10004, so the number alone tells the tables apart.
  u32 index = 0;
  const StatsView* league = StatsDB_GetLeagueView();
  if (InTable(league->header, StatsDB_GetViewCount(league), record, &index)) return index + 1;
  if (InTable(StatsDB_GetGTDBBlock(), GameTableCount(), record, &index)) return GSTATS_REF_GAME + index + 1;
  return 0;
}

PlayerRecord* GStats_ResolvePlayer(u32 ref) {
  if (ref == 0) return nullptr;
  // Strictly greater: 0x10000 itself is still a league reference, to index 65535, because both
  // forms add 1 to the index.
  if (ref > GSTATS_REF_GAME) {
    const u32 index = ref - GSTATS_REF_GAME - 1;
    if (index >= GameTableCount()) return nullptr;
    return reinterpret_cast<PlayerRecord*>(StatsDB_GetGTDBBlock() + STATS_FILE_HEADER_SIZE +
                                           index * PLAYER_RECORD_SIZE);
  }
  const StatsView* league = StatsDB_GetLeagueView();
  if (ref - 1 >= StatsDB_GetViewCount(league)) return nullptr;
  return StatsDB_ViewRecord(league, ref - 1);
}

// Tries both teams' line arrays. Offset 484 is team A's index 2; 490 leaves a remainder of 6 and
// gives null, so a damaged word cannot yield a line that straddles two players.
GamePlayerLine* GStats_ResolveLine(u32 offset) {
  for (u32 block : {BLOCK_A, BLOCK_B}) {
    const u32 first = block + LINES_AT;
    if (offset >= first && offset < first + GSTATS_MAX_LINES * GSTATS_LINE_SIZE &&
        (offset - first) % GSTATS_LINE_SIZE == 0)
      return reinterpret_cast<GamePlayerLine*>(Bytes() + offset);
  }
  return nullptr;
}

GameStatsTeam* GStats_ResolveBlock(u32 offset) {
  return offset == BLOCK_A ? &gGameStats.teamA : offset == BLOCK_B ? &gGameStats.teamB : nullptr;
}

// Same test as for player lines, with a stride of 15: team A's innings start at 244 + 2548 = 2792,
// so its third inning is at 2822.
InningLine* GStats_ResolveInningLine(u32 offset) {
  for (u32 block : {BLOCK_A, BLOCK_B}) {
    const u32 first = block + INNINGS_AT;
    if (offset >= first && offset < first + GSTATS_MAX_INNINGS * GSTATS_INNING_LINE_SIZE &&
        (offset - first) % GSTATS_INNING_LINE_SIZE == 0)
      return reinterpret_cast<InningLine*>(Bytes() + offset);
  }
  return nullptr;
}

// The inverse of GStats_ResolveLine. The line must lie inside gGameStats: a pointer into a copy
// gives a meaningless offset, and nothing here checks for it.
u32 GStats_LineOffset(const GamePlayerLine* line) {
  return line ? static_cast<u32>(line->b - Bytes()) : 0;
}
u32 GStats_BlockOffset(const GameStatsTeam* block) {
  return block ? static_cast<u32>(reinterpret_cast<const u8*>(block) - Bytes()) : 0;
}
u32 GStats_InningLineOffset(const InningLine* line) { return line ? static_cast<u32>(line->c - Bytes()) : 0; }

PlayerRecord* GStats_GetLinePlayer(const GamePlayerLine* line) {
  return line ? GStats_ResolvePlayer(ReadLE32(line->b + GPL_PLAYER)) : nullptr;
}

u8* GStats_GetBlockTeam(const GameStatsTeam* block) {
  return block && block->team ? TeamDB_GetTeam(static_cast<i32>(block->team) - 1) : nullptr;
}

// Reads two bytes from at, low byte first, and keeps the sign. The line must not be null.
i32 GStats_GetLineI16(const GamePlayerLine* line, u32 at) { return static_cast<i16>(ReadLE16(line->b + at)); }

// --- Set-up and save ---

void GStats_Init(i32 countToSeason, i32 active, i32 innings) {
  // There are three ways through: a continuing situation keeps the record, a saved chunk replaces
  // it, and otherwise it is built from the arguments, which the first two ways ignore.
  GameStats& g = gGameStats;
  sRestored = 0;
  sResultsCommitted = 0;
  const u8* pregame = Pregame_GetSettings();
  const bool situation = pregame && ReadLE32(pregame + PREGAME_OFFSET_SITUATION) != 0;
  const u8* setup = situation ? Settings_GetSituation() : nullptr;
  // This test has to come before the memset below, which would wipe the score that is being
  // carried on.
  if (setup && ReadLE32(setup + SITUATION_WORD_JOIN * 4) != 0) {
    // A situation that continues: the box score goes on from where it was.
    g.active = 1;
    RegisterListener();
    return;
  }

  // Clearing comes before the restore attempt, so a refused chunk leaves zeros for the fresh
  // set-up to build on.
  std::memset(&g, 0, sizeof g);
  bool restored = false;
  // The null buffer asks whether the chunk is there; the bytes are read by the second call.
  if (SaveGame_ReadInGameChunk(GSTATS_SAVE_CHUNK, nullptr)) {
    static u8 chunk[GSTATS_SIZE];
    // The buffer is static, so it is zeroed to keep an earlier read's bytes from showing through.
    std::memset(chunk, 0, sizeof chunk);
    SaveGame_ReadInGameChunk(GSTATS_SAVE_CHUNK, chunk);
    restored = GStats_RestoreChunk(chunk, sizeof chunk) != 0;
    sRestored = restored ? 1 : 0;
  }
  if (!restored) {
    g.countToSeason = countToSeason;
    g.active = active;
    g.scheduledInnings = innings;
    // Rounds up for odd lengths: 9 innings give 5, 7 give 4.
    g.middleInning = (innings + 1) / 2;
    for (GameStatsTeam* t : {&g.teamA, &g.teamB})
      for (i32 i = 0; i < GSTATS_MAX_INNINGS; ++i) t->innings[i].c[IL_INNING] = static_cast<u8>(i + 1);
    // The sides must be set before the loop below, which asks the lineup for each block's team by
    // side.
    g.teamA.side = 1;
    g.teamB.side = 0;
    for (GameStatsTeam* t : {&g.teamA, &g.teamB}) {
      const i32 team = Lineup_GetTeam(t->side);
      t->team = team >= 0 && team <= 42 ? static_cast<u32>(team) + 1 : 0;
    }
    // Without a season record these four sets of marks stay at the zeros left by the memset.
    if (const u8* season = Season_GetRecord()) {
      FillWatches(g.watchA, BOOK_A, season);
      FillWatches(g.watchB, BOOK_B, season);
      FillWatches(g.watchC, BOOK_C, season);
      FillWatches(g.watchD, BOOK_D, season);
    }
    // The single-game marks are there without a season too: the built-in
    // book stands in for it.
    for (u32 i = 0; i < RECORDS_E_COUNT; ++i) {
      // These entries hold a 16-bit value, unlike the 32-bit values FillWatches reads. A place
      // without an entry gets 0.
      const RecordBookGameEntry* e = Records_GetSingleGameEntry(i);
      g.watchE[i].holder = 0;
      g.watchE[i].value = e ? static_cast<i16>(ReadLE16(e->value)) : 0;
    }
    if (setup) {
      // The runs so far go into inning 1 as a lump, since team runs are summed from inning lines.
      // At home 3, visitor 5, team A gets 3 runs and leadSign -1, team B 5 runs and leadSign 1.
      // The signs come from the full scores, the stored runs are held to 0-255.
      const i32 home = static_cast<i32>(ReadLE32(setup + SITUATION_WORD_HOME_SCORE * 4));
      const i32 visitor = static_cast<i32>(ReadLE32(setup + SITUATION_WORD_AWAY_SCORE * 4));
      g.teamA.leadSign = Sign(home - visitor);
      g.teamB.leadSign = Sign(visitor - home);
      g.teamA.innings[0].c[IL_RUNS] = static_cast<u8>(home < 0 ? 0 : Cap255(home));
      g.teamB.innings[0].c[IL_RUNS] = static_cast<u8>(visitor < 0 ? 0 : Cap255(visitor));
    }
  }
  // The pending-credit ring beside the record (gstats_listener.cpp).
  GStats_ClearCredits();
  // Either condition alone keeps the listener off; the record has been set up by then in any case.
  // Without pregame settings it is registered.
  if (!pregame || (pregame[0] != PREGAME_SETUP_NO_LISTENER && pregame[PREGAME_OFFSET_GAME_MODE] != PREGAME_MODE_ZIV_AZUZ))
    RegisterListener();
}

// The chunk is the record's bytes (little-endian, as the record is held on
// every host we build for) with the references of the table above in
// saved form: team blocks, the batter and the inning lines as offsets from
// the record's start, each block's team as its index, the block's pitcher
// lines as offsets, and every line's player and responsible pitcher as the
// record's index in the current view's table. A reference of none is
// 0x80000000. The other references (error fielder, base slots, watches...)
// are offsets or player references already and stay as they are.
static_assert(std::endian::native == std::endian::little, "the save chunk is the record's little-endian bytes");

u32 GStats_Save(u8* buffer) {
  if (buffer) {
    std::memcpy(buffer, &gGameStats, GSTATS_SIZE);
    // Works on the copy in buffer, so the live record keeps its usable references and play can go
    // on after a save. The buffer must hold GSTATS_SIZE bytes.
    Reloc_PointersToIds(GSTATS_TABLE, buffer, 0);
  }
  return GSTATS_SIZE;
}

int GStats_RestoreChunk(const u8* chunk, u32 size) {
  if (!chunk || size != GSTATS_SIZE) return 0;
  static GameStats work;
  std::memcpy(&work, chunk, GSTATS_SIZE);
  // Checked against the live record's offsets: they are the same for the
  // copy, which is put in place only when whole.
  Reloc_IdsToPointers(GSTATS_TABLE, reinterpret_cast<u8*>(&work), 0);
  // Comes after the table conversion and covers references and counts that the table does not
  // list. Both steps finish before the live record is touched.
  CheckKeptReferences(&work);
  std::memcpy(&gGameStats, &work, GSTATS_SIZE);
  return 1;
}

int GStats_IsRestoredFromSave() { return sRestored; }
int GStats_AreResultsCommitted() { return sResultsCommitted; }
void GStats_MarkResultsCommitted() { sResultsCommitted = 1; }
// Does nothing: the listener stays linked and the record stays readable after the game. The next
// registration unlinks the listener before linking it again.
void GStats_Shutdown() {}
void GStats_RegisterListener() { RegisterListener(); }
void GStats_ClearRestoredFlag() { sRestored = 0; }

// --- Team totals ---

GameStatsTeam* GStats_GetTeamBlock(i32 side) { return side == 1 ? &gGameStats.teamA : &gGameStats.teamB; }

void GStats_SumInningLines(InningLine* out, const GameStatsTeam* block, i32 inning) {
  // Zeroed first, so a null block yields an all-zero line and the sums below start from nothing.
  std::memset(out, 0, sizeof *out);
  if (!block) return;
  if (inning > 0) {
    *out = block->innings[(inning > GSTATS_MAX_INNINGS ? GSTATS_MAX_INNINGS : inning) - 1];
    return;
  }
  // The bound is the block's own inning, not the game's; at 0 the sum is empty even if inning
  // lines hold values.
  i32 n = block->inning;
  n = n < 0 ? 0 : n > GSTATS_MAX_INNINGS ? GSTATS_MAX_INNINGS : n;
  for (i32 i = 0; i < n; ++i)
    for (u32 c = 1; c < GSTATS_INNING_LINE_SIZE; ++c)
      out->c[c] = static_cast<u8>(Cap255(out->c[c] + block->innings[i].c[c]));
  // Counter 0 is the inning's number, not a tally, so the loop above starts at 1 and the number of
  // innings is put here instead.
  out->c[IL_INNING] = static_cast<u8>(n);
}

InningLine* GStats_GetInningLine(GameStatsTeam* block, i32 inning) {
  // Innings before the first read the first: the line of inning 0 does not
  // exist.
  inning = inning < 1 ? 1 : inning > GSTATS_MAX_INNINGS ? GSTATS_MAX_INNINGS : inning;
  return &block->innings[inning - 1];
}

i32 GStats_GetTeamRuns(i32 side) { return Summed(side).c[IL_RUNS]; }
i32 GStats_GetTeamHits(i32 side) { return Summed(side).c[IL_HITS]; }
// 38 plate appearances with 1 hit batter and 4 walks give 33. Inning lines have no counter for
// sacrifices, so those remain in the result.
i32 GStats_GetTeamAtBats(i32 side) {
  const InningLine l = Summed(side);
  return l.c[IL_PLATE_APPEARANCES] - l.c[IL_HIT_BY_PITCH] - l.c[IL_WALKS];
}
i32 GStats_GetTeamHomeRuns(i32 side) { return Summed(side).c[IL_HOME_RUNS]; }
i32 GStats_GetTeamWalks(i32 side) { return Summed(side).c[IL_WALKS]; }
i32 GStats_GetTeamHitByPitch(i32 side) { return Summed(side).c[IL_HIT_BY_PITCH]; }
i32 GStats_GetTeamStolenBases(i32 side) { return Summed(side).c[IL_STOLEN_BASES]; }
i32 GStats_GetTeamStrikeouts(i32 side) { return Summed(side).c[IL_STRIKEOUTS]; }
// IL_HITS counts each hit once, so extra-base hits add just their further bases. 8 hits with 2
// doubles, a triple and a home run give 8 + 2 + 2 + 3 = 15.
i32 GStats_GetTeamTotalBases(i32 side) {
  const InningLine l = Summed(side);
  return l.c[IL_HITS] + l.c[IL_DOUBLES] + 2 * l.c[IL_TRIPLES] + 3 * l.c[IL_HOME_RUNS];
}
i32 GStats_GetTeamRbi(i32 side) { return SumLineByte(side, GPL_RBI); }
// Earned runs are a pitching column, so this is what the side's own pitchers gave up, not what the
// side scored.
i32 GStats_GetTeamEarnedRuns(i32 side) { return SumLineByte(side, GPL_EARNED_RUNS); }
// With visitors 3 and home 5, d is -2: side 0 gets -2 and side 1 gets 2.
i32 GStats_GetRunDifference(i32 side) {
  const i32 d = GStats_GetTeamRuns(0) - GStats_GetTeamRuns(1);
  return side == 1 ? -d : d;
}

// --- Other queries ---

i32 GStats_GetHalfInningHits() {
  const InningLine* l = GStats_ResolveInningLine(gGameStats.battingInning);
  return l ? l->c[IL_HITS] : 0;
}
int GStats_IsGameOver() { return gGameStats.finished; }
int GStats_IsActive() { return gGameStats.active; }
i32 GStats_GetInning() { return gGameStats.inning; }
void GStats_GetInningAndOuts(i32* inning, i32* outs) {
  if (inning) *inning = gGameStats.inning;
  if (outs) *outs = gGameStats.outs;
}
int GStats_IsHomeBatting() {
  // Before a batting block is set this answers 0, the same as when the visitors bat.
  const GameStatsTeam* b = BattingBlock();
  return b && b->side == 1;
}
i32 GStats_GetOutsOnPlay() { return gGameStats.outsOnPlay; }
i32 GStats_GetHitBases() { return gGameStats.hitBases; }
i32 GStats_GetRunsOnPlay() { return gGameStats.runsOnPlay; }
i32 GStats_GetRbiOnPlay() { return gGameStats.rbiOnPlay; }

GamePlayerLine* GStats_FindPlayerLine(i32 side, const PlayerRecord* record) {
  const u32 ref = GStats_PlayerRef(record);
  // An unfilled line has player reference 0, so searching for 0 could return a blank line.
  if (ref == 0) return nullptr;
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  for (i32 i = 0; i < LineCount(block); ++i)
    if (ReadLE32(block->lines[i].b + GPL_PLAYER) == ref) return &block->lines[i];
  return nullptr;
}

GamePlayerLine* GStats_FindLineByPosition(i32 side, i32 position) {
  if (position == 0) return nullptr;
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  // Runs from the last line back, so when two lines carry the same position the later one is
  // found. Position 0 is refused above because lines without a position hold 0.
  for (i32 i = LineCount(block) - 1; i >= 0; --i)
    if (block->lines[i].b[GPL_POSITION] == position) return &block->lines[i];
  return nullptr;
}

GamePlayerLine* GStats_GetRunnerOnBase(i32 base) {
  for (const GStatsBaseSlot& s : gGameStats.bases)
    if (s.base == base) return GStats_ResolveLine(s.line);
  return nullptr;
}

i32 GStats_GetBasesMask() {
  i32 mask = 0;
  for (const GStatsBaseSlot& s : gGameStats.bases)
    if (s.base <= 3) mask |= 1 << s.base;
  return mask;
}

i32 GStats_CountRunnersOnBase() {
  // Bit 0 of the mask is the batter. With him and two runners playersOnBase is 3 and the result 2;
  // with no batter at the plate nothing is taken off.
  return gGameStats.playersOnBase - ((GStats_GetBasesMask() & 1) ? 1 : 0);
}

i32 GStats_GetPitcherPitchCount() {
  const GameStatsTeam* f = FieldingBlock();
  // Follows the starter even when currentPitcher is someone else, so a reliever's pitches do not
  // show up here.
  const GamePlayerLine* starter = f ? GStats_ResolveLine(f->starter) : nullptr;
  return starter ? GStats_GetLineI16(starter, GPL_PITCHES) : 0;
}

int GStats_IsStarterPitching() {
  const GameStatsTeam* f = FieldingBlock();
  // The test against 0 matters: with neither pitcher set the two words are equal and would pass
  // for a starter at work.
  return f && f->currentPitcher != 0 && f->currentPitcher == f->starter;
}

int GStats_IsSaveSituation() {
  const GameStatsTeam* f = FieldingBlock();
  // A starter cannot be in a save situation here, however small his lead.
  if (!f || f->currentPitcher == 0 || f->currentPitcher == f->starter) return 0;
  // The last scheduled inning and extra innings qualify, nothing earlier.
  if (gGameStats.inning < gGameStats.scheduledInnings) return 0;
  const i32 lead = GStats_GetRunDifference(SideOf(f));
  return lead >= 1 && lead <= 3;
}

// An index outside the array reads 0, the same as an empty mark, so callers cannot tell the two
// apart. The bounds in these five must match the array lengths in GameStats.
i32 GStats_GetRecordBaselineA(i32 i) { return i >= 0 && i < 15 ? gGameStats.watchA[i].value : 0; }
i32 GStats_GetRecordBaselineB(i32 i) { return i >= 0 && i < 10 ? gGameStats.watchB[i].value : 0; }
i32 GStats_GetRecordBaselineC(i32 i) { return i >= 0 && i < 14 ? gGameStats.watchC[i].value : 0; }
i32 GStats_GetRecordBaselineD(i32 i) { return i >= 0 && i < 9 ? gGameStats.watchD[i].value : 0; }
i32 GStats_GetRecordBaselineE(i32 i) { return i >= 0 && i < 18 ? gGameStats.watchE[i].value : 0; }

void GStats_SnapshotConfidence() {
  // Sets the point that ConfidenceChange measures from, so changes are counted since the latest
  // call. A line whose player does not resolve keeps its old snapshot.
  for (GameStatsTeam* t : {&gGameStats.teamA, &gGameStats.teamB})
    for (i32 i = 0; i < LineCount(t); ++i)
      if (const PlayerRecord* r = GStats_GetLinePlayer(&t->lines[i]))
        t->lines[i].b[GPL_CONFIDENCE] = static_cast<u8>(PR_GetI8(r, PR_CONFIDENCE));
}

static i32 ConfidenceChange(const GamePlayerLine* line) {
  const PlayerRecord* r = GStats_GetLinePlayer(line);
  if (!r) return 0;
  // The snapshot byte is cast back to signed before subtracting: 236 stands for -20, and with a
  // confidence of 10 now the change is 30. Rises and falls count alike.
  const i32 d = static_cast<i8>(line->b[GPL_CONFIDENCE]) - PR_GetI8(r, PR_CONFIDENCE);
  return d < 0 ? -d : d;
}

int GStats_IsConfidenceChangeNotable(const PlayerRecord* record, i32 kind, i32 flag) {
  // The record does not say which side the player is on, so the visitors are searched first and
  // then the home team.
  const GamePlayerLine* line = GStats_FindPlayerLine(0, record);
  if (!line) line = GStats_FindPlayerLine(1, record);
  if (!line) return 0;
  const i32 d = ConfidenceChange(line);
  // The flag lowers the bar from 25 to 5 for kind 0 and has no effect on other kinds.
  if (kind == 0) return d >= 25 || (flag && d >= 5);
  if (kind == 9) return d >= 20;
  return d >= 10;
}

GamePlayerLine* GStats_FindBiggestConfidenceChange() {
  GamePlayerLine* best = nullptr;
  // Starts below any possible change. The strict comparison keeps the first of equals, and team A
  // is walked before team B, so a tie goes to the home side.
  i32 most = -1;
  for (GameStatsTeam* t : {&gGameStats.teamA, &gGameStats.teamB})
    for (i32 i = 0; i < LineCount(t); ++i) {
      const i32 d = ConfidenceChange(&t->lines[i]);
      if (d > most) {
        most = d;
        best = &t->lines[i];
      }
    }
  // The same bar of 25 as kind 0 without its flag; a smaller biggest change gives null.
  return most >= 25 ? best : nullptr;
}

i32 GStats_GetPitchingFeat(i32 side) {
  const GameStatsTeam* own = GStats_GetTeamBlock(side);
  // The opposing side's batting totals, which are what this side's pitching has allowed.
  const InningLine against = Summed(side == 1 ? 0 : 1);
  const bool starterIn = own->currentPitcher != 0 && own->currentPitcher == own->starter;
  if (against.c[IL_HITS] > 0) return starterIn ? (against.c[IL_RUNS] > 0 ? 5 : 6) : 0;
  const bool clean = against.c[IL_ERRORS] == 0 && against.c[IL_WALKS] == 0 && against.c[IL_HIT_BY_PITCH] == 0;
  // No minimum number of innings is asked for, so a starter who has not yet allowed anything
  // already gets 3. Callers that want a real feat must check how far the game has gone.
  if (clean) return starterIn ? 3 : 4;
  return starterIn ? 1 : 2;
}

// The fielding team's current pitcher when the half-inning has 3 outs and
// he has pitched a whole inning; null otherwise.
static const GamePlayerLine* EndOfHalfPitcher() {
  const GameStatsTeam* f = FieldingBlock();
  if (gGameStats.outs != 3 || !f) return nullptr;
  // Works from the current pitcher, so someone who came in during the half needs a whole inning of
  // his own before he counts.
  const GamePlayerLine* p = GStats_ResolveLine(f->currentPitcher);
  return p && p->b[GPL_INNINGS] >= 1 ? p : nullptr;
}

int GStats_IsTenseScorelessHalfInning() {
  const GamePlayerLine* p = EndOfHalfPitcher();
  const GameStats& g = gGameStats;
  // The second condition lets the last inning of a game scheduled for fewer than three innings
  // qualify.
  if (!p || !(g.inning >= 3 || g.inning == g.scheduledInnings)) return 0;
  const InningLine* l = GStats_ResolveInningLine(g.battingInning);
  const GameStatsTeam* f = FieldingBlock();
  if (!l) return 0;
  const i32 lead = GStats_GetRunDifference(SideOf(f));
  const bool quiet = l->c[IL_HITS] == 0 && l->c[IL_RUNS] == 0;
  // Shifts the inning onto a nine-inning scale: in a seven-inning game inning 5 counts as 5 + 9 -
  // 7 = 7, so late means the last three scheduled innings or beyond.
  if (quiet && lead >= 0 && lead < 2 && g.inning + 9 - g.scheduledInnings >= 7) return 1;
  // A long, nearly hitless and scoreless outing counts whatever the score, even when his side is
  // behind.
  if (quiet && p->b[GPL_INNINGS] >= 6 && p->b[GPL_HITS_ALLOWED] < 2 && p->b[GPL_RUNS_ALLOWED] == 0) return 1;
  // Hits are allowed on this path, unlike the quiet one: the half counts when no run scored
  // despite two left on base, or when two struck out.
  const bool close = l->c[IL_RUNS] == 0 && lead >= 0 && lead < 5;
  if (close && l->c[IL_LEFT_ON_BASE] >= 2) return 1;
  if (close && l->c[IL_STRIKEOUTS] >= 2) return 1;
  return 0;
}

int GStats_IsBadHalfInningForPitcher() {
  if (!EndOfHalfPitcher()) return 0;
  const GameStats& g = gGameStats;
  const InningLine* l = GStats_ResolveInningLine(g.battingInning);
  if (!l) return 0;
  if (l->c[IL_RUNS] >= 3) return 1;
  const i32 lead = GStats_GetRunDifference(SideOf(FieldingBlock()));
  // Adding the half's runs back gives the lead before it. At -1 after 2 runs the side had been 1
  // ahead, so the lead was lost in this half; a side already behind does not match.
  if (g.inning >= 3 && lead < 0 && lead + l->c[IL_RUNS] >= 0) return 1;
  // Traffic alone is enough: 3 hits and a walk count even if nobody scored.
  return l->c[IL_HITS] + l->c[IL_WALKS] >= 4;
}
