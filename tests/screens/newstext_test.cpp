// The franchise news texts: one sentence for every kind from one entry each
// (a golden file, tests/screens/golden/news_sentences.txt), the entries
// that must write nothing, the trade from free agency, the free agent's
// abbreviation, the ratio records, the general manager's rotating mood, and
// that the formats are the cut-scenes' news line table.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "camera/camera.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "screens/news_text.h"

namespace {

// The macro has to expand to a string literal, since it is joined to the path by literal
// concatenation. The source directory in front makes the path independent of the directory the
// test is run from.
const std::string kGolden = VARDLE_SOURCE_DIR "/tests/screens/golden/news_sentences.txt";

// Only 501 and 502 are put in the player table. 77 is a coach's number that no lookup in these
// tests finds, so the coach sentences depend on a record being handed in beside the entry.
constexpr i32 kPlayerId = 501, kFreeAgentId = 502, kCoachId = 77;

// The fields are stored as little-endian bytes, so negative arguments go in as two's complement: a
// value of -1 becomes four 0xff bytes. The kind keeps its low 16 bits, which is how 0xffff can be
// tested, and the team must fit a signed byte, where -1 stands for no club.
NewsEntry Entry(i32 kind, i32 value, i32 id, i32 team) {
  NewsEntry e{};
  WriteLE16(e.kind, static_cast<u16>(kind));
  WriteLE32(e.value, static_cast<u32>(value));
  WriteLE32(e.id, static_cast<u32>(id));
  e.team = static_cast<i8>(team);
  return e;
}

// Fixture for a tiny league: one player on team 3, one free agent, thirty clubs with predictable
// names, and byte buffers standing as the pregame and career records. The formatter reaches these
// records through global attachments, so they must live as long as the test does.
class NewsTextTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    PlayerTable t;
    // This record is finished before the next Add, so no reference to it is used once the table
    // has grown.
    PlayerRecord& p = t.Add(kPlayerId, 8, 3);
    PR_SetText(&p, PR_NAME, 24, "Wendell T. Abernathy");
    PR_SetI8(&p, PR_CONTRACT_YEARS, 4);
    // The salary and the next salary differ, 38 against 45, so a contract sentence that took the
    // wrong one would read differently.
    PR_SetI16(&p, PR_SALARY, 38);
    PR_SetI32(&p, PR_NEXT_SALARY, 45);
    PlayerRecord& f = t.Add(kFreeAgentId, 5, -1);
    PR_SetText(&f, PR_NAME, 24, "Ozzie Quill");
    Load(t);
    // Names carry the team number, so a sentence shows at once which team was looked up. The
    // longest abbreviation, C29, fills its four bytes exactly: three characters and the
    // terminator.
    for (i32 i = 0; i < 30; ++i) {
      u8* team = TeamDB_GetTeam(i);
      std::snprintf(reinterpret_cast<char*>(team + TR_NAME), 16, "Club%d", static_cast<int>(i));
      std::snprintf(reinterpret_cast<char*>(team + TR_ABBREVIATION), 4, "C%d", static_cast<int>(i));
    }
    // Twelve letters are copied without a terminator; the zeroed array supplies it. The same holds
    // for the two names copied into the career record below, which end at the zeros written by
    // assign.
    std::memcpy(coach_, "Hank Fielder", 12);
    coach_[19] = 'B';
    // Both buffers get their full size before their addresses are handed out at the end of SetUp.
    // Resizing one later could move it and leave the global attachment pointing at freed memory.
    pregame_.assign(500, 0);
    career_.assign(52116, 0);
    std::memcpy(career_.data() + 49144, "Morgan", 6);
    std::memcpy(career_.data() + 49160, "Blaylock", 8);
    Pregame_SetRecord(pregame_.data());
    GMCareer_Attach(career_.data());
  }
  // Detach first: the vectors are destroyed with the fixture, and an attachment left behind would
  // let a later test read freed memory.
  void TearDown() override {
    GMCareer_Detach();
    Pregame_SetRecord(nullptr);
    LeagueTest::TearDown();
  }
  // Writes into the records already attached, so the next formatted sentence sees the new mode and
  // year without attaching again. The year is kept in 16 bits; -7 is stored as 0xfff9 and has to
  // be read back as signed.
  void Franchise(i32 year) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    WriteLE16(career_.data() + 43896, static_cast<u16>(year));
  }
  // The buffer is filled with x, so an empty result proves that the formatter wrote the terminator
  // itself. Capacity must be 1 to 256: at 0 nothing is written and the string would be built from
  // unterminated bytes. A capacity of 9 leaves room for eight characters and the terminator.
  std::string Text(const NewsEntry& e, const void* subject = nullptr, i32 capacity = 256) {
    char out[256];
    std::memset(out, 'x', sizeof out);
    StatTable_FormatNewsItem(out, capacity, &e, subject);
    return out;
  }
  // One entry a kind: the subject by id (a coach passed as the record),
  // the team 3, and a value that suits the kind.
  std::string Sentence(i32 kind) {
    // The id alone finds no coach, and kind 12 without a record yields an empty text, so these
    // three kinds need the record as the subject.
    const bool coach = kind >= 12 && kind <= 14;
    i32 value = 27;
    // For these kinds the value is the number of the other club, not a count, so 7 puts Club7 in
    // the sentence.
    if (kind == 4 || kind == 5 || kind == 6 || kind == 98 || kind == 99 || (kind >= 111 && kind <= 114)) value = 7;
    // Batting averages are whole thousandths printed through .%03d, so 341 reads .341.
    if (kind == 37 || kind == 62) value = 341;
    // A value above 1000 thousandths makes these ratio records pass one.
    if (kind == 38 || kind == 63) value = 1012;
    // The ERA formats print two integers as %d.%02d; 187 in hundredths splits into 1 and 87,
    // giving 1.87.
    if (kind == 50 || kind == 74) value = 187;
    // The edge cases use 0 for the AL sentence, so the golden file takes the other value.
    if (kind == 104) value = 1;
    // Value 3 picks its sentence by the career year; 1 keeps the golden line apart from that
    // rotation, which has its own test.
    if (kind == 11) value = 1;
    return Text(Entry(kind, value, coach ? kCoachId : kPlayerId, 3), coach ? coach_ : nullptr);
  }

  u8 coach_[64] = {};
  std::vector<u8> pregame_, career_;
};

// Each kind has a line even when its sentence is empty, so a kind that gains or loses its text
// shows up as a difference on its own numbered line.
TEST_F(NewsTextTest, EveryKindHasItsGoldenSentence) {
  std::ostringstream got;
  for (i32 kind = 0; kind <= 118; ++kind) got << kind << "\t" << Sentence(kind) << "\n";
  // Only the exact value 1 rewrites the file. The temporary stream closes at the end of the
  // statement, so the text is on disk before it is read back, and a rewriting run compares the new
  // file with itself.
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1")
    std::ofstream(kGolden) << got.str();
  // A missing file leaves the expected text empty, so the comparison fails instead of passing
  // unnoticed.
  std::ifstream in(kGolden);
  std::stringstream want;
  want << in.rdbuf();
  EXPECT_EQ(got.str(), want.str()) << "the sentences differ from " << kGolden
                                   << " (VARDLE_UPDATE_GOLDEN=1 rewrites it)";
}

// Every row goes through Text without a subject record, so the formatter must find the player by
// id. The rows pin both sides of the limits: club 29 is printed and 30 is not, while 612
// thousandths reads .612 and 1012 reads 1.012.
TEST_F(NewsTextTest, TheEdgesOfTheKinds) {
  struct Case {
    NewsEntry entry;
    const char* want;
  } cases[] = {
      // kind, value, subject id, team
      {Entry(4, -1, kPlayerId, 3), "Club3 acquire Wendell T. Abernathy from Free Agency"},
      {Entry(5, -1, kPlayerId, 3), "Club3 acquire Wendell T. Abernathy from Free Agency"},
      {Entry(9, 0, kFreeAgentId, -1), "Ozzie Quill (FRE) files for free agency"},
      {Entry(16, 0, kFreeAgentId, -1), "Free Agent have signed Ozzie Quill to a 0 year deal worth 0 budget points per year"},
      {Entry(39, 1012, kPlayerId, 3), "Wendell T. Abernathy has broken the slugging pct. record - 1.012!"},
      {Entry(39, 612, kPlayerId, 3), "Wendell T. Abernathy has broken the slugging pct. record - .612!"},
      {Entry(65, 999, kPlayerId, 3), "W.T. Abernathy broke the career OPS record - .999!"},
      {Entry(104, 0, -1, -1), "The AL has won the All-Star Game and has earned home field advantage in the World Series!"},
      // A player of the week without a team of his own writes nothing.
      {Entry(105, 0, kFreeAgentId, 3), ""},
      {Entry(110, 0, kFreeAgentId, -1), ""},
      // Team numbers that name no team write nothing; so does -1 outside trades.
      {Entry(4, 43, kPlayerId, 3), ""},
      {Entry(5, -2, kPlayerId, 3), ""},
      {Entry(6, -1, kPlayerId, 3), ""},
      {Entry(98, 30, -1, 3), ""},
      {Entry(99, 1000000, -1, 3), ""},
      {Entry(111, -1, -1, 3), ""},
      {Entry(114, 42, -1, 3), ""},
      {Entry(112, 29, -1, 3), "The Club3 complete a 4 game sweep of the Club29"},
      // A subject that is not found writes nothing.
      {Entry(20, 0, 9999, 3), ""},
      {Entry(12, 0, kCoachId, 3), ""},
      {Entry(1, 15, -1, 3), ""},
      // Kinds without a text, and the mood's unknown values.
      {Entry(0, 0, kPlayerId, 3), ""},
      {Entry(3, 0, kPlayerId, 3), ""},
      {Entry(118, 0, kPlayerId, 3), ""},
      {Entry(0xffff, 0, kPlayerId, 3), ""},
      {Entry(11, 4, -1, 3), ""},
      {Entry(11, -1, -1, 3), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.entry), c.want) << ReadLE16(c.entry.kind) << " " << ReadLE32(c.entry.value);
  // No entry, or no room, writes nothing.
  char out[8] = "old";
  StatTable_FormatNewsItem(out, sizeof out, nullptr, nullptr);
  EXPECT_STREQ(out, "");
  // The previous call emptied the buffer, so the old text is put back to show that a capacity of 0
  // leaves even the first byte alone.
  std::strcpy(out, "old");
  StatTable_FormatNewsItem(out, 0, nullptr, nullptr);
  EXPECT_STREQ(out, "old");
  // A small room is filled and ended, never passed.
  EXPECT_EQ(Text(Entry(20, 0, kPlayerId, 3), nullptr, 9), "Wendell ");
}

TEST_F(NewsTextTest, TheGeneralManagersMoodRotatesByYear) {
  std::vector<std::string> seen;
  // Six years make two full rounds of the three sentences, so the loop further down can compare
  // each year with the one three before it.
  for (i32 year = 2004; year < 2010; ++year) {
    Franchise(year);
    seen.push_back(Text(Entry(11, 3, -1, 3)));
  }
  // (team 3 + 2004) modulo 3 is 0.
  EXPECT_EQ(seen[0], "Club3: The GM is upset with his team's lack of motivation and is evaluating possible solutions");
  // 3 + 2005 is 2008, which leaves 1 when divided by 3.
  EXPECT_EQ(seen[1], "Club3: The GM is tired of losing and is trying to shake things up");
  EXPECT_EQ(seen[2], "Club3: The GM is fed up with his team's poor performance and has vowed to make changes");
  for (size_t i = 3; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 3]);
  // A free agent's -1 with a negative year (a damaged career record) still
  // picks one of the three: -8 leaves 1, not -2.
  Franchise(-7);
  // In C++ -8 % 3 is -2, which would index before the first sentence. Brought into range it is 1,
  // the same sentence as for team 3 in 2005.
  EXPECT_EQ(Text(Entry(11, 3, -1, -1)), "Free Agent: The GM is tired of losing and is trying to shake things up");
}

// Needs no fixture, because the formats are asked for without any league, pregame or career record
// loaded.
TEST(NewsFormats, TheTickerAndThePagesShareOneTable) {
  // Kinds with texts of their own have no table entry.
  struct Row {
    i32 kind;
    const char* format;
  };
  // The macro ends each row with a comma, so several can stand on one source line. The conversions
  // are a contract with the code that fills them: changing their number, type or order here means
  // changing the arguments passed with that kind.
  const Row column[] = {
#define R(k, f) {k, f},
      R(1, "%s (%s) on %d-day DL with %s") R(2, "%s (%s) activated from the DL") R(4, "%s acquire %s from %s")
      R(5, "%s acquire %s from %s") R(6, "The %s release %s") R(7, "%s (%s) called up") R(8, "%s (%s) sent down")
      R(9, "%s (%s) files for free agency") R(10, "%s (%s) retires") R(12, "%s have fired manager %s")
      R(13, "%s have hired %s as their new manager") R(14, "%s %s retires")
      R(15, "%s have re-signed %s to a %d year extension worth %d budget points per year")
      R(16, "%s have signed %s to a %d year deal worth %d budget points per year")
      R(17, "The %s are shopping %s and are welcoming trades") R(18, "%s's hitting streak has reached %d games!")
      R(19, "%s's winning streak has reached %d!") R(20, "%s inducted into the Hall of Fame!")
      R(21, "%s has reached a milestone - %d hits!") R(22, "%s has reached a milestone - %d home runs!")
      R(23, "%s has reached a milestone - %d stolen bases!") R(24, "%s has reached a milestone - %d runs!")
      R(25, "%s has reached a milestone - %d RBI!") R(26, "%s has reached a milestone - %d games!")
      R(27, "%s has reached a milestone - %d walks!") R(28, "%s has reached a milestone - %d wins!")
      R(29, "%s has reached a milestone - %d saves!") R(30, "%s has reached a milestone - %d innings!")
      R(31, "%s has reached a milestone - %d strikeouts!") R(32, "%s has broken the AB record - %d!")
      R(33, "%s has broken the doubles record - %d!") R(34, "%s has broken the triples record - %d!")
      R(35, "%s has broken the home run record - %d!") R(36, "%s has broken the hits record - %d!")
      R(37, "%s has broken the batting avg record - .%03d!") R(41, "%s has broken the walks record - %d!")
      R(42, "%s has broken the RBI record - %d!") R(43, "%s has broken the runs record - %d!")
      R(44, "%s has broken the stolen bases record - %d!") R(45, "%s has broken the strikeouts record - %d!")
      R(46, "%s has set a new hitting streak record - %d!") R(47, "%s has broken the innings record - %d!")
      R(48, "%s has broken the strikeouts record - %d!") R(49, "%s has broken the walks record - %d!")
      R(50, "%s has broken the ERA record - %d.%02d!") R(51, "%s has broken the saves record - %d!")
      R(52, "%s has broken the wins record - %d!") R(53, "%s has broken the losses record - %d!")
      R(54, "%s has broken the complete games record - %d!") R(55, "%s has broken the shutouts record - %d!")
      R(56, "%s has set a new winning streak record - %d!") R(57, "%s has broken the career AB record - %d!")
      R(58, "%s has broken the career doubles record - %d") R(59, "%s has broken the career triples record - %d!")
      R(60, "%s has broken the career home run record - %d!") R(61, "%s has broken the career hits record - %d!")
      R(62, "%s broke the career AVG record - .%03d!") R(66, "%s has broken the career walks record - %d!")
      R(67, "%s has broken the career RBI record - %d!") R(68, "%s has broken the career runs record - %d!")
      R(69, "%s has broken the career stolen bases record - %d!")
      R(70, "%s has broken the career strikeouts record - %d!") R(71, "%s has broken the career innings record - %d!")
      R(72, "%s has broken the career strikeouts record - %d!") R(73, "%s has broken the career walks record - %d!")
      R(74, "%s has broken the career ERA record - %d.%02d!") R(75, "%s has broken the career saves record - %d!")
      R(76, "%s has broken the career wins record - %d!") R(77, "%s has broken the career losses record - %d!")
      R(78, "%s has broken the career complete games record - %d!")
      R(79, "%s has broken the career shutouts record - %d!")
      R(80, "%s has broken the single game innings pitched record - %d!")
      R(81, "%s has broken the single game strikeouts record - %d!")
      R(82, "%s has broken the consecutive single game strikeouts record - %d!")
      R(83, "%s has broken the single game at bats record - %d!") R(84, "%s has broken the single game hits record - %d!")
      R(85, "%s has broken the single game doubles record - %d!")
      R(86, "%s has broken the single game triples record - %d!")
      R(87, "%s has broken the single game home runs record - %d!")
      R(88, "%s has broken the single inning home run record - %d!")
      R(89, "%s has broken the single game walks record - %d!") R(90, "%s has broken the single game runs record - %d!")
      R(91, "%s has broken the single inning runs record - %d!") R(92, "%s has broken the single game RBI record - %d!")
      R(93, "%s has broken the single inning RBI record - %d!")
      R(94, "%s has broken the single game stolen bases record - %d!")
      R(95, "%s has broken the caught stealing record - %d")
      R(96, "%s has broken the single game hit by pitch record - %d!")
      R(97, "%s has broken the single game strikeouts record - %d!")
      R(98, "Fan Interest in the %s has increased, leading to a higher team income!")
      R(99, "Fan Interest in the %s has decreased, leading to a lower team income")
      R(100, "%s has hit %d home runs in one game!") R(101, "%s has thrown a no hitter!")
      R(102, "%s has thrown a perfect game!") R(103, "%s has thrown a shutout!")
      R(105, "%s (%s) is the NL Player of the Week!") R(106, "%s (%s) is the AL Player of the Week!")
      R(107, "%s (%s) is the NL Batter of the Month!") R(108, "%s (%s) is the AL Batter of the Month!")
      R(109, "%s (%s) is the NL Pitcher of the Month!") R(110, "%s (%s) is the AL Pitcher of the Month!")
      R(111, "The %s complete a 3 game sweep of the %s") R(112, "The %s complete a 4 game sweep of the %s")
      R(113, "The %s have been swept by the %s in a 3 game series")
      R(114, "The %s have been swept by the %s in a 4 game series")
      R(115, "The %s fire GM %s %s for undisclosed reasons") R(116, "%s %s has resigned as GM of the %s")
      R(117, "The %s hire %s %s as their new general manager")
#undef R
  };
  // Kinds 1 to 117 without 3, 11, 38 to 40, 63 to 65 and 104 make 117 - 9 = 108. A row dropped or
  // added by accident stops the build.
  static_assert(sizeof(column) / sizeof(column[0]) == 108);
  // Compares the characters, not the pointers, and a null format counts as a mismatch instead of
  // crashing. The cast loses nothing, as the highest kind listed is 117.
  for (const Row& r : column) EXPECT_STREQ(Cutscene_GetNewsFormat(static_cast<u8>(r.kind)), r.format) << r.kind;
}

}  // namespace
