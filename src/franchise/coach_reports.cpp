// Coach reports, advice and trade ideas. Each answer is a sentence drawn
// from a fixed list with the franchise generator seeded from the user's
// team record, so the same question gets the same answer until the team's
// data change; the generator is reseeded from a fresh seed afterwards. The
// manager's trade ideas are four proposals of the trade search, kept in a
// 192-byte block under a heap mark of their own while the page is open.
#include "franchise/coach_reports.h"

#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "base/rand.h"
#include "franchise/franchise_log.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "franchise/staff.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "roster/lineup_checks.h"
#include "roster/progress.h"
#include "roster/rating.h"
#include "roster/roster_check.h"
#include "roster/roster_moves.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "screens/listview.h"
#include "season/info_local.h"
#include "season/season.h"

namespace {

// Pages run from 0 to 3, and the same number indexes kTitles and kPagePosts, so those arrays must
// keep one order. The page tests in TopicCount, PickForPage and Staff_ReportText also rely on it.
constexpr i32 kPages = 4;
// Characters kept of a player's name. Buffers passed to Name must hold kNameBytes + 1 bytes, for
// the terminator.
constexpr i32 kNameBytes = 24;
constexpr i32 kClubPlayers = 128;  // more than a club ever holds

// A list of printf formats. Entries past count are null, so count must match the number of texts
// actually filled in, or a draw could hand a null format to snprintf.
struct Sentences {
  i32 count;
  // Each text takes at most two %s, the first for Say's a and the second for its b. Any other
  // conversion would read an argument that Say does not pass.
  const char* texts[10];
};

constexpr Sentences kCoachability = {
    3,
    {"%s is a quick learner.", "%s picks up very quickly on anything I try to teach him.",
     "I like this kid %s.  He's a hard worker."}};
constexpr Sentences kProgressSame = {
    3,
    {"%s may have reached his peak ability-wise.",
     "%s should perform about like he is now...for the next couple seasons, anyway.",
     "There's no reason not to expect usual numbers from %s this year."}};
constexpr Sentences kProgressUp = {
    3,
    {"%s is continually improving. ", "I think %s is gonna get quite a bit better over the next couple years.",
     "Look for %s to improve significantly over the next few years."}};
constexpr Sentences kProgressDown = {
    3,
    {"It looks like %s is past his prime.", "I don't think %s has too many years left in him.",
     "%s probably won't get any better than he is now."}};
// Potential picks the index with a mask of 3, not with count, so this list and kPotentialHigh must
// both keep at least four texts.
constexpr Sentences kPotentialLow = {
    4,
    {"We should probably just keep %s in the Minors indefinitely.  I don't think he's major league material.",
     "Keeping %s around probably isn't worth it.",
     "I don't know what we're going to do with %s.  He's a career minor leaguer at best.",
     "The outlook for %s is not very good."}};
constexpr Sentences kPotentialHigh = {
    4,
    {"We should hold onto %s.  He's got great talent.", "%s is one of our top prospects.",
     "It's only a matter of time before %s is playing in the majors.",
     "I really like %s.  He's got good talent and a great outlook."}};
constexpr const char* kPotentialMiddle = "I have no news on players' potentials for you right now.";
// The player's name fills the first %s and the position name the second. The first two texts use
// only the name, and printf ignores the spare argument.
constexpr Sentences kPromotions = {
    5,
    {"I'd like to see what %s can do.", "%s could be useful to the team.", "%s could be useful at %s.",
     "We should bring up %s to the big leagues; as a %s, he'd probably see a decent amount of playing time.",
     "%s, a %s on our AAA club, is probably as good as what we've got up here."}};
constexpr const char* kNoMoves = "I can't see any good moves right now.";

// Advice by situation: [past the deadline, contending, weak] x [budget not
// low, budget low], and the good team's list.
constexpr Sentences kAdviceDeadline[2] = {
    {4,
     {"We need better players next year.", "We need to work on improving the roster this winter.",
      "We should try to sign a star %s before next season.", "We should sign a good %s this offseason."}},
    {5,
     {"We need better players next year, but we probably can't afford it.",
      "If there's room in the budget, we should improve the roster this winter.",
      "We should try to sign a star %s before next year if the budget allows it.",
      "If we can free up some room in the budget, we should sign a good %s this offseason.",
      "We need to get rid of our expensive contracts if we're going to sign a good %s during the offseason."}}};
constexpr Sentences kAdviceGood = {
    5,
    {"We've got a good team, but a quality batboy might put us over the top.",
     "If our third-base coach stays effective, we've got a good shot at the pennant.", "Our team is good enough.",
     "We have everyone we need.", "This team is rock-solid.  We don't need to make any moves."}};
constexpr Sentences kAdviceContending[2] = {
    {5,
     {"My psychic amigo tells me that true love and the playoffs are in my future, but not necessarily in that "
      "order.",
      "Why don't we get a big-name %s to help us get to the playoffs?",
      "Since we're going to be contending this year, we should shell out for a solid %s.",
      "Let's see if we can get a %s for the pennant race.",
      "If our team has a weakness, %s is probably it.  It would be well worth it to spend the extra budget points "
      "to ensure that we not only make the playoffs, but win once we get there."}},
    {5,
     {"My psychic amigo tells me that true love and the playoffs are in my future.  Too bad they both require a "
      "big budget.",
      "I wish we could afford to beef up the lineup for the pennant race.",
      "It would be nice to have a solid %s to help us down the stretch this year, but we probably can't afford it.",
      "If we had more room in our budget, a %s would make a nice addition to the team.",
      "We could improve the team's chances at the division title by dumping salary and getting cheap help."}}};
constexpr Sentences kAdviceWeak[2] = {
    {5,
     {"Let's stick with our current roster and see how they do.",
      "Maybe if we gave away bobble-head dolls every day, we could get some fans to show up.",
      "We might have a chance if we can pick up a big name %s, but it's probably a long shot.",
      "We could use a big name %s, but whether that would put us in contention remains to be seen.",
      "We're probably not going to be contenders this year, but with our remaining budget points we could get a "
      "%s to help us win a few more games."}},
    {4,
     {"Let's stick with our current roster and see how they do.",
      "Let's trade our highest paid player for a dozen baseballs.  That way we kill two birds with one stone - we "
      "fix our budget problems, plus we replace the balls that the rookie stole and sold to the memorabilia shop.",
      "We should trade away our most overpaid player and start looking toward building next year's team.",
      "We're probably not going to be contenders this year, so we should dump pricey players and find a better "
      "use for those budget points, like signing a %s in the offseason."}}};

// Indexed by position minus one: position 1 is the pitcher and position 9 the right fielder.
constexpr const char* kPositionNames[9] = {"pitcher",       "catcher",   "first baseman", "second baseman",
                                           "third baseman", "shortstop", "left fielder",  "center fielder",
                                           "right fielder"};

constexpr const char* kFixRoster =
    "Why don't you fix up your roster so I can get a good look at what we have and help you decide what to do.";
constexpr const char* kFixLineup =
    "Why don't you fix up your lineup so I can get a good look at what we have and help you decide what to do.";
constexpr const char* kFixRotation =
    "Why don't you fix up your pitching rotation so I can get a good look at what we have and help you decide what "
    "to do.";
constexpr const char* kPastDeadline = "It's past the trading deadline.  Let's make some moves after the season.";
constexpr const char* kTradeOffer =
    "If you're interested, I'll try suggesting a few trade ideas for you...you'll have to work out the details, "
    "though.";

constexpr const char* kTitles[kPages] = {"Manager", "Batting Coach", "Pitching Coach", "Minors Manager"};
// Advice must stay last. Outside a franchise TopicCount answers 2, which drops the end of this
// list and leaves Trades and Promotions.
constexpr const char* kManagerTopics[3] = {"Trades", "Promotions", "Advice"};
constexpr const char* kCoachTopics[2] = {"Coachability", "Progress"};
constexpr const char* kMinorsTopics[1] = {"Potential"};
constexpr i32 kPagePosts[kPages] = {STAFF_MANAGER, STAFF_BATTING_COACH, STAFF_PITCHING_COACH, STAFF_MINOR_MANAGER};

// What the reports page shows now. Both values index the title, post and topic arrays directly, so
// changes go through the clamp in Staff_SetReportTopic or a range check in the menu handler.
i32 sPage = 0, sTopic = 0;

RandGen* Gen() { return &gRandSecond; }
i32 Draw() { return Rand_Int(Gen()); }
void Seed(i32 seed) { Rand_Seed(Gen(), static_cast<u32>(seed)); }
// Ends each seeded answer. Without it, whoever draws next from this shared generator would
// continue the fixed sequence that the team's data produced.
void Reseed() { Rand_Seed(Gen(), Rand_FreshSeed()); }

i32 UserTeam() { return Franchise_GetUserTeam(); }

// T[n]: the i16 at byte 2n of the user's team record.
i32 T(i32 n) {
  // The offset is in 16-bit steps, so T(25) reads bytes 50 and 51, low byte first. The value is
  // signed, and a missing team record reads as 0, so seeds can still be formed. A product of two
  // such values is at most 2 to the 30th and fits an i32.
  const u8* team = TeamDB_GetTeam(UserTeam());
  return team ? static_cast<i16>(ReadLE16(team + 2 * n)) : 0;
}

i32 TopicCount(i32 page) {
  // The manager has three topics in an active franchise and two otherwise, the minors manager one,
  // and the two coaches two each.
  if (page == 0) return Franchise_IsActive() ? 3 : 2;
  return page == 3 ? 1 : 2;
}

const char* TopicName(i32 page, i32 topic) {
  if (page == 0) return kManagerTopics[topic];
  return page == 3 ? kMinorsTopics[topic] : kCoachTopics[topic];
}

void Put(char* out, i32 capacity, const char* text) { std::snprintf(out, static_cast<size_t>(capacity), "%s", text); }

// The output must have room for kNameBytes + 1 bytes, as the capacity passed here is fixed and not
// taken from the caller.
void Name(char* out, const PlayerRecord* p) { PosText_CleanName(out, kNameBytes + 1, PR_GetText(p, PR_NAME), kNameBytes); }

// A sentence of a list with the name (and a second text where the sentence
// asks for it).
void Say(char* out, i32 capacity, const Sentences& list, i32 index, const char* a, const char* b = "") {
  std::snprintf(out, static_cast<size_t>(capacity), list.texts[index], a, b);
}

// The player a coach talks about: with n matches and r = a draw mod n, the
// r-th match (from 1), the last when r is 0. For prospects the first match
// younger than 28 from the r-th on, the last match when there is none.
PlayerRecord* Pick(const StatQuery* query, bool prospects) {
  // One walk: a club's players fit the list (a longer one keeps its first
  // kClubPlayers and counts the rest).
  PlayerRecord* matches[kClubPlayers];
  // Counts all matches, even those that no longer fit the array, because the draw below is taken
  // modulo the full number.
  i32 n = 0;
  PlayerRecord* last = nullptr;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0)) {
    last = StatsDB_SlotRecord(s);
    if (n < kClubPlayers) matches[n] = last;
    ++n;
  }
  // The draw is skipped when nothing matches, which avoids a division by zero and leaves the
  // generator one step earlier for the caller's sentence draw.
  const i32 r = n > 0 ? Draw() % n : 0;
  const i32 kept = n < kClubPlayers ? n : kClubPlayers;
  // With 5 matches and a draw of 12, r is 2 and the second match is taken. With a draw of 10, r is
  // 0 and the last one is. An r beyond the kept players also falls back to the last, and with no
  // match the answer is null.
  if (!prospects) return r > 0 && r <= kept ? matches[r - 1] : last;
  // The search for a young player starts at the drawn match and does not wrap round. With r = 3 it
  // looks at the third match first, and younger players among the first two are not considered.
  for (i32 k = r > 0 ? r - 1 : 0; k < kept; ++k)
    if (StatsDB_GetPlayerField(matches[k], StatField::AGE) < 28) return matches[k];
  return last;
}

PlayerRecord* PickForPage(i32 page) {
  const i32 team = UserTeam();
  if (page == 1) {
    // The batting coach talks about everyone on the club who is not at position 1, the pitcher.
    const StatQuery q[] = {{StatField_Id(StatField::TEAM), team}, {QUERY_POSITION_NOT, 1}, {QUERY_END, 0}};
    return Pick(q, false);
  }
  if (page == 2) {
    const StatQuery q[] = {{StatField_Id(StatField::TEAM), team}, {StatField_Id(StatField::POSITION), 1}, {QUERY_END, 0}};
    return Pick(q, false);
  }
  // Puts the players in id order before the walk, so that the drawn number does not depend on an
  // order left by an earlier sort.
  StatsDB_SortByField(StatField::PLAYER_ID);
  const StatQuery q[] = {{StatField_Id(StatField::TEAM), team}, {StatField_Id(StatField::ROSTER_STATUS), 1}, {QUERY_END, 0}};
  return Pick(q, true);
}

// Mixing the page into the seed lets the batting and pitching coach draw different numbers from
// the same team data. The caller must have emptied the text, because nothing is written when no
// player matches.
void Coachability(char* out, i32 capacity, i32 page) {
  Seed(page + UserTeam() * T(75));
  const PlayerRecord* p = PickForPage(page);
  // Drawn after the player, from the same sequence. Swapping the two draws would change which
  // player and sentence a given team gets.
  const i32 index = Draw() % kCoachability.count;
  if (p) {
    char name[kNameBytes + 1];
    Name(name, p);
    Say(out, capacity, kCoachability, index, name);
  }
  Reseed();
}

// Chooses the list by how far the projected overall rating lies from today's, as a share of
// today's. The text stays as the caller left it when no player matches.
void Progress(char* out, i32 capacity, i32 page) {
  Seed(page + T(157));
  const PlayerRecord* p = PickForPage(page);
  if (p) {
    const i32 overall = Rating_GetOverall(p);
    // From 70 to 72 the change is 2/70, about 0.029, so the player is improving. From 70 to 71 it
    // is about 0.014, inside the 2 percent band, and counts as the same. An overall of 0 is
    // treated as no change, to avoid dividing by it.
    const f32 change = overall != 0 ? static_cast<f32>(Progress_ProjectOverall(p, 1) - overall) / static_cast<f32>(overall)
                                    : 0.0f;
    const Sentences& list = change > 0.02f ? kProgressUp : change < -0.02f ? kProgressDown : kProgressSame;
    char name[kNameBytes + 1];
    Name(name, p);
    Say(out, capacity, list, Draw() % list.count, name);
  }
  Reseed();
}

void Potential(char* out, i32 capacity) {
  Seed(UserTeam() + T(157) * T(77));
  const PlayerRecord* p = PickForPage(3);
  // Gives 0 to 3, matching the four texts of the low and high lists. It is drawn even if the
  // middle answer, which needs no index, is then used.
  const i32 index = Draw() & 3;
  if (p) {
    const i32 potential = Scout_GetUserPotential(p);
    char name[kNameBytes + 1];
    Name(name, p);
    // Below 65 is a poor outlook and above 80 a good one. Both 65 and 80 themselves get the
    // neutral sentence, which names no player.
    if (potential < 65)
      Say(out, capacity, kPotentialLow, index, name);
    else if (potential <= 80)
      Put(out, capacity, kPotentialMiddle);
    else
      Say(out, capacity, kPotentialHigh, index, name);
  }
  Reseed();
}

void TradesText(char* out, i32 capacity) { Put(out, capacity, Season_IsPastTradeDeadline() ? kPastDeadline : kTradeOffer); }

// The team's roster, lineups and rotation as the reports need them: the
// text asking the user to fix the first that fails, null when all pass.
const char* FixText() {
  const i32 team = UserTeam();
  // The order decides what the user is told first: with a bad roster and a bad lineup, only the
  // roster is mentioned until it is mended.
  if (!Roster_IsMajorRosterValid(team)) return kFixRoster;
  if (!Lineup_IsValid(team)) return kFixLineup;
  if (!Roster_IsRotationValid(team)) return kFixRotation;
  return nullptr;
}

// One test shared by the advance button and the film loop request of the reports page, so the two
// cannot disagree on whether trade ideas are offered.
int TradeIdeasOpen() { return !Season_IsPastTradeDeadline() && !FixText(); }

// ---- Trade ideas ----

TradeOption* sIdeas = nullptr;  // "Trade Option Data", under its mark
i32 sIdea = 0;                  // the idea under the cursor
i32 sMade = 0;                  // ideas made (kept beside the block's flags)
i32 sCounter = 0;               // ideas found by the negotiation

// The null test pairs each pop with one push. Calling this twice, or with no block, pops nothing
// and so leaves other owners' heap marks alone.
void ReleaseIdeas() {
  if (!sIdeas) return;
  sIdeas = nullptr;
  Mem_PopMark(0);
}

// Closes the ideas page from code, without a button press: the cursor is reset, the block freed,
// then the previous page requested. After this sIdeas is null, so callers must not touch the ideas
// again.
void LeaveIdeas() {
  ListView_SetCursorRow(0, 0);
  ReleaseIdeas();
  Screen_GotoMenu(nullptr, SYM_PreviousPage);
}

// Shown when a search fails. Event 4 fills in the message, and event 3 gives up the whole page,
// including ideas found before the failure.
int NoTradeAnswer(int event, int, char* text) {
  if (event == 4 && text) Put(text, 256, "Sorry, I couldn't find any trades worth making.");
  if (event == 3) LeaveIdeas();
  return 0;
}

// One idea: a proposal of the trade search for the user's club, the other
// club's players first.
int FindIdea(TradeOption* idea) {
  std::memset(idea->otherPlayers, 0, sizeof idea->otherPlayers);
  std::memset(idea->userPlayers, 0, sizeof idea->userPlayers);
  const i32 user = UserTeam();
  PlayerRecord* wanted[TRADE_LIST_MAX] = {};
  PlayerRecord* offered[TRADE_LIST_MAX] = {};
  i32 nw = 0, no = 0;
  if (!Trade_BuildProposal(user, Trade_PickSuggestionKind(user), &nw, &no, wanted, offered)) return 0;
  // The first count belongs to the other club's players and the second to the user's.
  // OpenIdeaAnswer passes them to Trade_StageOffer in the same order.
  idea->trade[0] = nw;
  idea->trade[1] = no;
  for (i32 i = 0; i < TRADE_LIST_MAX; ++i) {
    // Players are stored as references and resolved again on each use. Slots past the count hold
    // 0.
    idea->otherPlayers[i] = i < nw ? Lineup_RefOf(wanted[i]) : 0;
    idea->userPlayers[i] = i < no ? Lineup_RefOf(offered[i]) : 0;
  }
  return 1;
}

// Dialog callback that spreads the search out, finding at most one idea per step so the four
// searches do not run in a single call. Event 0 restarts the count, and events 1 and 2 each
// advance it.
int NegotiationStep(int event, int, char* text) {
  if (event == 4 && text) Put(text, 256, "Negotiating trades...");
  if (event == 0) sCounter = 0;
  if ((event != 1 && event != 2) || !sIdeas) return 0;
  // Reached on the step after the last idea was found. Only here is the completion flag set, so
  // the page never lists a partly filled set.
  if (sCounter >= TRADE_OPTIONS) {
    sIdeas[0].flags[1] = 1;
    DMV_CloseDialog();
    return 0;
  }
  TradeOption* idea = &sIdeas[sCounter];
  // The counter is not advanced and the completion flag stays 0, so Staff_TradeIdeasComplete keeps
  // answering 0 after a failed search.
  if (!FindIdea(idea)) {
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, NoTradeAnswer);
    return 0;
  }
  const PlayerRecord* first = Lineup_ResolveRef(idea->otherPlayers[0]);
  Franchise_Log("franchise trade-idea n=%d partner=%d", sCounter, first ? PR_GetI8(first, PR_TEAM) : -1);
  ++sCounter;
  return 0;
}

// Acts only on event 3 with value 0. Any other answer leaves the ideas and the cursor as they
// were.
int OpenIdeaAnswer(int event, int value, char*) {
  if (event != 3 || value != 0 || !sIdeas) return 0;
  const TradeOption& idea = sIdeas[sIdea];
  PlayerRecord* other[TRADE_LIST_MAX] = {};
  PlayerRecord* user[TRADE_LIST_MAX] = {};
  for (i32 i = 0; i < TRADE_LIST_MAX; ++i) {
    other[i] = Lineup_ResolveRef(idea.otherPlayers[i]);
    user[i] = Lineup_ResolveRef(idea.userPlayers[i]);
  }
  // Tells StartIdeas that the next start of this screen is a return from a staged offer, so it
  // keeps the present ideas and does not search again.
  sMade = 1;
  sIdeas[0].flags[0] = 1;
  Trade_StageOffer(idea.trade[0], idea.trade[1], other, user, 0);
  return 0;
}

// Runs at each start of the screen and tells two cases apart by sMade: a first showing, which
// begins the negotiation, and a return after an offer was staged.
void StartIdeas(u16 menu) {
  ListView_Open(0, menu, 0);
  ListView_Open(2, menu, 0);
  Shell_SetMenuSoundMask(34);
  if (!sIdeas) return;
  if (sMade) {
    const PlayerRecord* first = Lineup_ResolveRef(sIdeas[sIdea].otherPlayers[0]);
    // If the first player asked for now belongs to the user's club, the trade has gone through and
    // the ideas are out of date, so the page closes. Otherwise the cursor goes back to the idea
    // that was opened.
    if (first && PR_GetI8(first, PR_TEAM) == UserTeam()) {
      sIdea = 0;
      LeaveIdeas();
      return;
    }
    ListView_SetCursorRow(0, sIdea);
    return;
  }
  sIdeas[0].flags[1] = 0;
  sIdea = 0;
  ListView_SetCursorRow(0, 0);
  DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, NegotiationStep);
}

void* Handled() { return Screen_ReplyInt(-1); }

// Answers an empty name when the club has no coach in that post.
void* CoachName(i32 post) {
  char name[COACH_NAME_SIZE + 1] = "";
  if (const u8* coach = Staff_GetTeamCoach(UserTeam(), post))
    PosText_CleanName(name, sizeof name, reinterpret_cast<const char*>(coach + COACH_NAME), COACH_NAME_SIZE);
  return Screen_ReplyText(name);
}

void* TeamName() {
  char name[40];
  return Screen_ReplyText(InfoText_TeamName(name, sizeof name, UserTeam()));
}

}  // namespace

// Compares a low-valued player of the club with the best found for the same position, and suggests
// the second only if the club's scouts rate him strictly higher. Equal ratings give the answer
// that there are no good moves.
void Staff_PromotionsText(char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  const i32 team = UserTeam();
  Seed(T(157) + team);
  PlayerRecord* candidate = Roster_FindLeastValuable(team, 1, Draw() & 1, 1, 0);
  PlayerRecord* replacement = candidate ? Roster_FindBestForPosition(team, PR_GetI8(candidate, PR_POSITION), 0) : nullptr;
  if (candidate && replacement && Scout_GetOverall(team, replacement) > Scout_GetOverall(team, candidate)) {
    // A second seed for the wording, so the sentence does not hang on how many draws were used in
    // finding the players.
    Seed(T(157) * T(72));
    const i32 index = Draw() % kPromotions.count;
    const i32 position = PR_GetI8(replacement, PR_POSITION);
    char name[kNameBytes + 1];
    Name(name, replacement);
    // A position outside 1 to 9 has no entry in kPositionNames, so it gives an empty text and no
    // read outside the array.
    Say(out, capacity, kPromotions, index, name, position >= 1 && position <= 9 ? kPositionNames[position - 1] : "");
  } else {
    Put(out, capacity, kNoMoves);
  }
  Reseed();
}

// Picks a list from the deadline, the winning percentage and the budget, then a sentence from it
// with the seeded generator. Without a team record the text stays empty, and that return comes
// before seeding, so no reseed is needed.
void Staff_AdviceText(char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  const i32 team = UserTeam();
  const u8* record = TeamDB_GetTeam(team);
  if (!record) return;
  // The budget is low when the balance is at most a tenth of T(25), cut to a whole number. With
  // T(25) = 205 the limit is 20, so a balance of 20 is low and 21 is not.
  const i32 low = Payroll_GetBudgetBalance(record, 0) <= static_cast<i32>(0.1f * static_cast<f32>(T(25))) ? 1 : 0;
  Seed(T(25) + T(157) * T(72));
  const Sentences* list = nullptr;
  // The deadline goes before the team's record: once it has passed, even a club winning over 75
  // percent gets the advice for next season.
  if (Season_IsPastTradeDeadline()) {
    list = &kAdviceDeadline[low];
  } else {
    const f32 w = TeamDB_GetWinPct(record);
    // Both limits are strict: exactly 0.75 counts as contending and exactly 0.5 as weak. The good
    // team's list is the same for either budget.
    list = w > 0.75f ? &kAdviceGood : w > 0.5f ? &kAdviceContending[low] : &kAdviceWeak[low];
  }
  const char* role = Rating_GetPlayerRoleName(team);
  Say(out, capacity, *list, Draw() % list->count, role ? role : "");
  Reseed();
}

// Fills in the answer for the current page and topic. A roster, lineup or rotation that needs
// fixing replaces every answer, on all four pages. The text is emptied first because the coach
// answers write nothing when they find no player.
void Staff_ReportText(char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  if (const char* fix = FixText()) {
    Put(out, capacity, fix);
  } else if (sPage == 0) {
    if (sTopic == 0) TradesText(out, capacity);
    else if (sTopic == 1) Staff_PromotionsText(out, capacity);
    else Staff_AdviceText(out, capacity);
  } else if (sPage == 3) {
    Potential(out, capacity);
  } else if (sTopic == 0) {
    Coachability(out, capacity, sPage);
  } else {
    Progress(out, capacity, sPage);
  }
}

i32 Staff_GetReportPage() { return sPage; }
i32 Staff_GetReportTopic() { return sTopic; }
// Clamps both numbers, the page first because the topic limit depends on it. Page 7 with topic 2
// becomes page 3 with topic 0, as the minors manager has a single topic.
void Staff_SetReportTopic(i32 page, i32 topic) {
  sPage = page < 0 ? 0 : page >= kPages ? kPages - 1 : page;
  const i32 count = TopicCount(sPage);
  sTopic = topic < 0 ? 0 : topic >= count ? count - 1 : topic;
}

void* Staff_ReportsMenuHandler(const ScreenMessage& m) {
  // The two screen-start messages carry the menu in object, while the others carry it in menu.
  // Messages for another menu are left unanswered.
  const u16 menu = m.kind == SYM_startOfScreen || m.kind == SYM_firstOfScreen ? m.object : m.menu;
  if (menu != SYM_Franchise_CoachReports_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen: Staff_SetReportTopic(0, 0); return nullptr;
    case SYM_startOfScreen: ListView_Open(0, menu, 0); return nullptr;
    case SYM_leftButton:
    case SYM_rightButton: {
      const i32 page = sPage + (m.kind == SYM_rightButton ? 1 : -1);
      // Moving past either end does nothing. The topic is carried over and clamped: from the
      // manager's Advice (2) to the batting coach it becomes Progress (1), and it stays 1 on the
      // way back.
      if (page >= 0 && page < kPages) Staff_SetReportTopic(page, sTopic);
      Franchise_Log("franchise report page=%d topic=%d", sPage, sTopic);
      return nullptr;
    }
    case SYM_upButton:
    case SYM_downButton: {
      const i32 topic = sTopic + (m.kind == SYM_downButton ? 1 : -1);
      // No wrapping at the ends, and the sound plays only when the topic really moved.
      if (topic >= 0 && topic < TopicCount(sPage)) {
        sTopic = topic;
        Shell_PlayMenuEffect(0);
      }
      Franchise_Log("franchise report page=%d topic=%d", sPage, sTopic);
      return nullptr;
    }
    case SYM_advanceButton:
      // Only the manager's Trades topic leads anywhere. On it the press is answered as handled
      // even if the ideas page may not be opened.
      if (sPage != 0 || sTopic != 0) return nullptr;
      if (TradeIdeasOpen()) Screen_GotoMenu(nullptr, SYM_Franchise_TradeOptions_Menu);
      return Handled();
    case SYM_filmLoopInfoRequest:
      if (m.object != SYM_ViewTrade_Floop) return nullptr;
      // Hands back the message's own reply only where the advance button would open the ideas, and
      // null everywhere else.
      return sPage == 0 && sTopic == 0 && TradeIdeasOpen() ? m.reply : nullptr;
    case SYM_stringDataRequest: {
      char text[256] = "";
      switch (m.object) {
        case SYM_StatsName_Field: return Screen_ReplyText(kTitles[sPage]);
        case SYM_PlayerName_Field: return CoachName(kPagePosts[sPage]);
        case SYM_StatsTopA_Field: {
          const u8* coach = Staff_GetTeamCoach(UserTeam(), kPagePosts[sPage]);
          // Both grades are empty texts when the post has no coach.
          std::snprintf(text, sizeof text, "Batting Rating: %s\nPitching Rating: %s",
                        coach ? StatTable_RatingGrade(coach[COACH_BATTING]) : "",
                        coach ? StatTable_RatingGrade(coach[COACH_PITCHING]) : "");
          return Screen_ReplyText(text);
        }
        case SYM_StatsBotmA_Field: {
          i32 at = 0;
          // Writes one topic per line, each starting where the last ended. The manager's three
          // topics take 25 characters, so the offset stays well below the 256 bytes.
          for (i32 t = 0; t < TopicCount(sPage); ++t)
            at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%s\n", TopicName(sPage, t));
          return Screen_ReplyText(text);
        }
        default: return nullptr;
      }
    }
    default: return nullptr;
  }
}

// Side 0 is the other club and side 1 the user's, both from the idea under the cursor. A closed
// page or a side or index out of range gives null.
PlayerRecord* Staff_GetTradeOptionPlayer(i32 side, i32 index) {
  if (!sIdeas || index < 0 || index >= 4 || (side != 0 && side != 1)) return nullptr;
  const TradeOption& idea = sIdeas[sIdea];
  return Lineup_ResolveRef(side == 0 ? idea.otherPlayers[index] : idea.userPlayers[index]);
}

// 1 once the negotiation has found all its ideas, and 0 while it runs, after it failed or when the
// page is closed.
i32 Staff_TradeIdeasComplete() { return sIdeas ? sIdeas[0].flags[1] : 0; }

void* Staff_TradeOptionsMenuHandler(const ScreenMessage& m) {
  const u16 menu = m.kind == SYM_startOfScreen || m.kind == SYM_firstOfScreen ? m.object : m.menu;
  if (menu != SYM_Franchise_TradeOptions_Menu) return nullptr;
  switch (m.kind) {
    case SYM_firstOfScreen:
      ReleaseIdeas();  // a block left by a page that never closed
      // The mark must be pushed before the allocation, because ReleaseIdeas frees the block by
      // popping back to it. Clearing the block then sets the completion flag to 0 and leaves each
      // player slot empty.
      Mem_PushMark();
      sIdeas = static_cast<TradeOption*>(Mem_Alloc("Trade Option Data", TRADE_OPTION_DATA_SIZE, 0));
      std::memset(sIdeas, 0, TRADE_OPTION_DATA_SIZE);
      sMade = 0;
      sIdea = 0;
      return nullptr;
    case SYM_startOfScreen: StartIdeas(menu); return nullptr;
    case SYM_upButton:
    case SYM_downButton: {
      const i32 idea = sIdea + (m.kind == SYM_downButton ? 1 : -1);
      // The cursor stops at the first and last idea, so sIdea always indexes a valid entry of the
      // block.
      if (idea >= 0 && idea < TRADE_OPTIONS) {
        sIdea = idea;
        Shell_PlayMenuEffect(0);
      }
      return nullptr;
    }
    case SYM_advanceButton:
      // While the ideas are incomplete the press is swallowed, so no offer can be opened from an
      // empty slot.
      if (!Staff_TradeIdeasComplete()) return Handled();
      DMV_ShowDialog(SYM_TradeOptions_Dialog, SYM_dialog_choice, OpenIdeaAnswer);
      return Handled();
    case SYM_BackButton:
      ListView_SetCursorRow(0, 0);
      sIdea = 0;
      // Only the page's own state is cleared here. Unlike LeaveIdeas, this does not request the
      // previous page.
      ReleaseIdeas();
      return nullptr;
    case SYM_stringDataRequest:
      switch (m.object) {
        case SYM_PlayerName_Field: return CoachName(STAFF_MANAGER);
        case SYM_TeamName_Field: return TeamName();
        case SYM_StatsBotmA_Field: {
          // Until the search is complete the request goes unanswered, so the list of clubs appears
          // all at once.
          if (!Staff_TradeIdeasComplete()) return nullptr;
          char text[256] = "", name[40];
          i32 at = 0;
          for (i32 i = 0; i < TRADE_OPTIONS; ++i) {
            // An idea is listed by the club of its first wanted player. If he cannot be resolved
            // the line stays blank, which keeps the rows in step with the cursor.
            const PlayerRecord* first = Lineup_ResolveRef(sIdeas[i].otherPlayers[0]);
            at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%s\n",
                                first ? InfoText_TeamName(name, sizeof name, PR_GetI8(first, PR_TEAM)) : "");
          }
          return Screen_ReplyText(text);
        }
        default: return nullptr;
      }
    default: return nullptr;
  }
}
