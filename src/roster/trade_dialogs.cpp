// The user's trade proposals and the boxes that answer them: acceptance
// (plain, into debt, over the owner's limit), refusal with its reason, the
// counter-offer for budget points, a player's protest, the offer to another
// human manager, the computer's own offer and the roster-size warning.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/payroll.h"
#include "franchise/spending_limit.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "roster/roster_check.h"
#include "roster/roster_local.h"
#include "roster/trade.h"
#include "roster/trade_local.h"
#include "screens/listview.h"
#include "season/season.h"
#include "season/season_lineup.h"
#include "season/season_prompts.h"

namespace {

// The clubs of the proposal being answered and the protest box's variant
// and line: set when a proposal is judged or the box opens, read by the
// boxes' later events; never saved.
TradeProtestState sProtest = {-1, -1, 0, 0};

// Compared with >= against the headcount before the trade: a club of 50 goes ahead, a club of 51
// is stopped, and only when it would receive more players than it gives.
constexpr i32 TOO_MANY_PLAYERS = 51;
// An attitude of 24 stays quiet, 25 protests. Trade_ProposeFromScreen and CountProtesting both
// test against this value.
constexpr i32 PROTEST_ATTITUDE = 25;
// Inclusive: a demand of exactly 50 still becomes a counter-offer, 51 ends in the plain rejection
// box.
constexpr i32 MOST_POINTS_ASKED = 50;

constexpr u16 ATTITUDE = PR_TEAM_MOOD_B;

// A null record gives an empty string, so callers may pass on a reference that did not resolve.
// The read stops at 24 bytes even when no terminator comes before that.
std::string NameOf(const PlayerRecord* r) {
  if (!r) return std::string();
  const char* text = PR_GetText(r, PR_NAME);
  return std::string(text, strnlen(text, 24));
}

// `at` is a byte offset into the team record, such as TR_NAME or TR_CITY. An unknown club gives an
// empty string, and at most 16 bytes are read.
std::string TeamText(i32 club, u32 at) {
  const u8* team = TeamDB_GetTeam(club);
  if (!team) return std::string();
  const char* text = reinterpret_cast<const char*>(team + at);
  return std::string(text, strnlen(text, 16));
}

// The names of the club's row joined with ", ".
std::string RowNames(i32 club) {
  std::string out;
  for (i32 i = 0; i < Trade_CountOffered(club); ++i) {
    if (i) out += ", ";
    out += NameOf(Trade_GetOfferedPlayer(club, i));
  }
  return out;
}

// A reply line with every "%s" replaced by the name; nothing else in the
// line is read as a format.
std::string FillLine(const char* line, const std::string& name) {
  std::string out;
  // A null line gives an empty text, which covers the reply codes for which ChosenReplyLine
  // returns null.
  for (const char* c = line; c && *c; ++c) {
    if (c[0] == '%' && c[1] == 's') {
      out += name;
      // Steps over the 's'; the loop's own increment steps over the '%'.
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

// Copies within the box's text buffer.
void Put(char* text, const std::string& s) {
  // The finished text goes in as an argument, never as the format, so a percent sign in it prints
  // as it is. Longer texts are cut to 255 characters and the terminator.
  if (text) std::snprintf(text, TRADE_DIALOG_TEXT_SIZE, "%s", s.c_str());
}

const char* ChosenReplyLine() {
  const TradeReply* reply = Trade_GetReply();
  const TradeReplyLines* lines = Trade_GetReplyLines(reply->code);
  if (!lines || lines->count <= 0) return nullptr;
  // Taking the modulo again keeps the index inside the list even if the stored number was drawn
  // for a code with a different count.
  return lines->lines[reply->line % static_cast<u32>(lines->count)];
}

// The reply line chosen when a box opens.
void ChooseReplyLine() {
  TradeReply* reply = Trade_GetReply();
  const TradeReplyLines* lines = Trade_GetReplyLines(reply->code);
  // Stored in the reply rather than drawn when the text is built, so repeated text requests for
  // one box show the same line. A code without lines stores 0 and uses up no random number.
  reply->line = lines && lines->count > 0 ? static_cast<u32>(Rand_Int(&gRandSecond) % lines->count) : 0;
}

void ShowVerify(DialogAnswerFn fn) { DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, fn); }
void ShowRejected() { DMV_ShowDialog(SYM_Season_TradeReject_Dialog, SYM_dialog_choice, TradeDialog_Rejected); }

i32 RowSalaries(i32 club) {
  i32 sum = 0;
  for (i32 i = 0; i < Trade_CountOffered(club); ++i)
    if (const PlayerRecord* r = Trade_GetOfferedPlayer(club, i)) sum += PR_GetI16(r, PR_SALARY);
  return sum;
}

// The answer of the acceptance boxes.
void ConfirmAnswer(int value) {
  // Only 1 confirms. Any other answer leaves the offered players in the table and just refreshes
  // the screen, so the user can change the trade and propose again.
  if (value == 1)
    Trade_ExecuteScreenTrade(1);
  else
    Trade_RefreshScreen(1);
}

// The acceptance text: the reply line in quotes (code 6) or the plain
// sentence, then `tail`.
std::string AcceptedText(const char* tail) {
  const TradeReply* reply = Trade_GetReply();
  // Only this code quotes a reply line; each other code gets the plain sentence, whatever line was
  // drawn. The tails start with two blanks because they are appended directly.
  if (reply->code == TRADE_REPLY_NOT_COMMITTED) {
    const char* line = ChosenReplyLine();
    return std::string("The CPU accepts your trade: \"") + FillLine(line, NameOf(Lineup_ResolveRef(reply->subject))) +
           "\"" + tail;
  }
  return std::string(" The CPU accepts your trade!") + tail;
}

// Players of the club's row whose attitude makes them protest, and the last
// of them.
i32 CountProtesting(i32 club, PlayerRecord** last) {
  i32 k = 0;
  *last = nullptr;
  // Attitudes of 30, 10 and 25 give a count of 2 and the third player as the last. Unlike the
  // check in Trade_ProposeFromScreen, this one does not look at PR_RESIGN_ATTITUDE, so it can
  // count more players than those who could open the box.
  for (i32 i = 0; i < Trade_CountOffered(club); ++i) {
    PlayerRecord* r = Trade_GetOfferedPlayer(club, i);
    if (r && PR_GetI8(r, ATTITUDE) >= PROTEST_ATTITUDE) {
      ++k;
      *last = r;
    }
  }
  return k;
}

}  // namespace

// Hands out the live state, not a copy. Both clubs must be set before Trade_ConfirmAccepted runs
// or the protest box opens, since both read them from here.
TradeProtestState* Trade_GetProtestState() { return &sProtest; }

// The checks run in a fixed order and the first that applies opens its box and returns, so one
// proposal leads to one box: roster size, human owner, protest, then the computer's verdict.
void Trade_ProposeFromScreen(i32 a, i32 b) {
  const i32 na = Trade_CountOffered(a), nb = Trade_CountOffered(b);
  if (na == 0 || nb == 0) return;
  Shell_PlayMenuEffect(1);
  // Stored before any box opens: the callbacks receive only an event, a value and a text buffer,
  // so the clubs must reach them this way.
  sProtest.clubA = a;
  sProtest.clubB = b;
  if (na < nb && Roster_CountOfClub(a, [](const PlayerRecord*) { return true; }) >= TOO_MANY_PLAYERS) {
    ShowVerify(TradeDialog_TooManyPlayers);
    return;
  }
  // A club run by another user answers for itself, so neither the protest check nor the computer's
  // evaluation is run.
  if (Season_GetUserSlotOfTeam(b) >= 0) {
    ShowVerify(TradeDialog_HumanOffer);
    return;
  }
  for (i32 i = 0; i < na; ++i) {
    const PlayerRecord* r = Trade_GetOfferedPlayer(a, i);
    // One protesting player is enough to open the box; which of them speaks is worked out there. A
    // player whose PR_RESIGN_ATTITUDE is not 0 does not hold up the proposal.
    if (r && PR_GetI8(r, ATTITUDE) >= PROTEST_ATTITUDE && PR_GetI8(r, PR_RESIGN_ATTITUDE) == 0) {
      ShowVerify(TradeDialog_PlayerObjects);
      return;
    }
  }
  PlayerRecord* rowA[TRADE_LIST_MAX];
  PlayerRecord* rowB[TRADE_LIST_MAX];
  Trade_CopyRow(a, rowA);
  Trade_CopyRow(b, rowB);
  // The evaluation answers for the club owning the second list, so club a's row goes first, as
  // what club b would receive.
  if (Trade_EvaluateOffer(na, nb, rowA, rowB)) {
    Trade_ConfirmAccepted();
    return;
  }
  // Done before either refusal box, so the counter-offer costs attitude too. With 3 taken off each
  // time, a player at 25 drops to 22 and no longer protests at the next proposal.
  Trade_LowerOfferedAttitude(a);
  const TradeReply* reply = Trade_GetReply();
  if (reply->code == TRADE_REPLY_CLOSE && reply->pointsAsked <= MOST_POINTS_ASKED && Franchise_IsActive())
    DMV_ShowDialog(SYM_TradeVerify2_Dialog, SYM_dialog_choice, TradeDialog_CounterOffer);
  else
    ShowRejected();
}

// Expects clubA to be the user's club and both rows to be still filled, since salaries given are
// taken off the user's payroll and salaries taken are added.
void Trade_ConfirmAccepted() {
  const i32 user = Franchise_GetUserTeam();
  const i32 balance = Payroll_GetBudgetBalance(TeamDB_GetTeam(user), 0);
  const i32 payroll = Payroll_GetTeamPayroll(user, 0);
  const i32 given = RowSalaries(sProtest.clubA), taken = RowSalaries(sProtest.clubB);
  const i32 payrollAfter = payroll - given + taken;
  // Payroll and balance move in opposite directions. Giving 8 and taking 20 with a payroll of 100
  // and a balance of 10 leads to 112 and -2.
  const i32 balanceAfter = balance + given - taken;
  // The owner objects only if the payroll both passes the limit and grows, so a club already over
  // it can still shed salary unopposed. This test comes before the debt test because its box has a
  // variant that mentions debt as well. Likewise, the debt warning is skipped when the trade
  // improves a balance that stays negative.
  if (GMCareer_IsActive() && payrollAfter > GMCareer_GetSpendingLimit() && payrollAfter > payroll)
    ShowVerify(balanceAfter >= 0 || !Payroll_IsActive() ? TradeDialog_OwnerHesitates : TradeDialog_OwnerHesitatesDebt);
  else if (balanceAfter < 0 && Payroll_IsActive() && balanceAfter <= balance)
    ShowVerify(TradeDialog_AcceptedDebt);
  else
    ShowVerify(TradeDialog_Accepted);
}

int TradeDialog_TooManyPlayers(int event, int value, char* text) {
  // The boxes share one protocol: event 0 is the opening, 4 asks for the text and 3 delivers the
  // answer in `value`. Yes only rebuilds the roster here; the trade is not carried on and has to
  // be proposed again.
  if (event == 4)
    Put(text, "You have acquired too many players.  Would you like the CPU to automatically rebuild your team?");
  else if (event == 3 && value == 1)
    Roster_CheckAndFix(Franchise_GetUserTeam(), 1);
  return 0;
}

int TradeDialog_HumanOffer(int event, int value, char* text) {
  // Works from the screen's two sides, the same ones Trade_ExecuteScreenTrade trades between, and
  // not from the stored protest clubs.
  const i32 s0 = Season_GetSideTeam(0), s1 = Season_GetSideTeam(1);
  if (event == 4)
    Put(text, TeamText(s0, TR_NAME) + " offer " + RowNames(s0) + " for " + RowNames(s1) + ".\nDo you accept?");
  else if (event == 3)
    ConfirmAnswer(value);
  return 0;
}

int TradeDialog_CpuOffer(int event, int value, char* text) {
  // The roles are reversed from the human offer: side 1 is the club offering and side 0 the one
  // asked.
  const i32 s0 = Season_GetSideTeam(0), s1 = Season_GetSideTeam(1);
  if (event == 4) {
    Put(text, TeamText(s1, TR_NAME) + " offer " + RowNames(s1) + " for " + RowNames(s0) +
                  ".  You can make a decision now or go to the trade screen to look the trade over (and modify it "
                  "if you wish).");
  } else if (event == 3) {
    if (value == 1) {
      Trade_ExecuteScreenTrade(0);
    } else if (value == 2) {
      // A refusal: the offering club's players lose attitude, the refresh drops the keep-once flag
      // without redrawing the list, and the day simulation goes on behind its own box.
      Trade_LowerOfferedAttitude(s1);
      Trade_RefreshScreen(0);
      DMV_ShowDialog(SYM_Season_Schedule3_Menu, SYM_dialog_choice, Season_SimProgressCallback);
      Season_SetSimContinue(1);
    } else {
      // Any other answer opens the trade screen with the day loop paused. The keep-once flag is
      // deliberately not cleared here, as it lets the staged trade survive the screen's own
      // clearing.
      Screen_GotoMenu(nullptr, SYM_Season_TradeInfo_Menu);
      Season_SetSimContinue(0);
      Season_PauseDayLoop();
    }
  }
  return 0;
}

int TradeDialog_CounterOffer(int event, int value, char* text) {
  const TradeReply* reply = Trade_GetReply();
  if (event == 4) {
    char buffer[TRADE_DIALOG_TEXT_SIZE];
    std::snprintf(buffer, sizeof buffer,
                  "You're getting a better deal in this trade, but if you offer us %d BP's, we'll accept.  "
                  "Continue with trade and give up %d BP's?",
                  reply->pointsAsked, reply->pointsAsked);
    Put(text, buffer);
  } else if (event == 3) {
    if (value == 1) {
      const PlayerRecord* subject = Lineup_ResolveRef(reply->subject);
      const PlayerRecord* other = Lineup_ResolveRef(reply->other);
      const f32 points = static_cast<f32>(reply->pointsAsked);
      // The points must be paid before the trade is executed, because the clubs are read from the
      // players' team bytes, which the trade swaps. For 12 points the subject's club gains 12 and
      // the offering club loses 12; afterwards the payment would run the other way.
      if (subject) Payroll_AddTeamCash(PR_GetI8(subject, PR_TEAM), points);
      if (other) Payroll_AddTeamCash(PR_GetI8(other, PR_TEAM), -points);
      Trade_ExecuteScreenTrade(1);
    } else {
      Trade_RefreshScreen(1);
    }
  }
  return 0;
}

int TradeDialog_Accepted(int event, int value, char* text) {
  if (event == 0) {
    ListView_ResortFocused();
    // Must happen on opening, since the text built on event 4 may quote the line drawn here.
    ChooseReplyLine();
  } else if (event == 4) {
    Put(text, AcceptedText("  Confirm trade?"));
  } else if (event == 3) {
    ConfirmAnswer(value);
  }
  return 0;
}

int TradeDialog_AcceptedDebt(int event, int value, char* text) {
  if (event == 0) {
    ListView_ResortFocused();
    ChooseReplyLine();
  } else if (event == 4) {
    Put(text, AcceptedText("  However, making this trade will put your team into debt which will prevent you from "
                           "signing free agents and extending existing player contracts.  Confirm trade?"));
  } else if (event == 3) {
    ConfirmAnswer(value);
  }
  return 0;
}

int TradeDialog_OwnerHesitates(int event, int value, char* text) {
  // No setup on event 0: this text quotes no reply line, so none has to be drawn.
  if (event == 4) {
    char buffer[TRADE_DIALOG_TEXT_SIZE];
    std::snprintf(buffer, sizeof buffer,
                  "The CPU accepts your trade, but your owner hesitates to authorize this trade.  Making this trade "
                  "would increase the team payroll beyond the spending limit of %d BP.  Confirm trade?",
                  GMCareer_GetSpendingLimit());
    Put(text, buffer);
  } else if (event == 3) {
    ConfirmAnswer(value);
  }
  return 0;
}

int TradeDialog_OwnerHesitatesDebt(int event, int value, char* text) {
  if (event == 4) {
    char buffer[TRADE_DIALOG_TEXT_SIZE];
    std::snprintf(buffer, sizeof buffer,
                  "The CPU accepts your trade, but your owner hesitates to authorize this trade.  Making this trade "
                  "would increase the team payroll beyond the spending limit of %d BP and it would put your team in "
                  "debt.  Confirm trade?",
                  GMCareer_GetSpendingLimit());
    Put(text, buffer);
  } else if (event == 3) {
    ConfirmAnswer(value);
  }
  return 0;
}

int TradeDialog_Rejected(int event, int, char* text) {
  if (event == 0) {
    ChooseReplyLine();
    ListView_ResortFocused();
  } else if (event == 4) {
    const TradeReply* reply = Trade_GetReply();
    const PlayerRecord* subject = Lineup_ResolveRef(reply->subject);
    // A reply without a subject puts a single blank where the name would stand.
    Put(text, FillLine(ChosenReplyLine(), subject ? NameOf(subject) : std::string(" ")));
  } else if (event == 3) {
    // There is nothing to confirm, so every answer does the same, and the offered players stay in
    // the table.
    Trade_RefreshScreen(1);
  }
  return 0;
}

int TradeDialog_PlayerObjects(int event, int value, char* text) {
  const i32 a = sProtest.clubA, b = sProtest.clubB;
  const TradeProtestLines* lines = Trade_GetProtestLines(b);
  const i32 lineCount = lines ? lines->count : 0;
  if (event == 0) {
    // Drawn once on opening and kept in sProtest, so the later events of the same box find the
    // same speech.
    sProtest.variant = static_cast<i32>(Rand_Int(&gRandSecond) & 3);
    sProtest.line = lineCount > 0 ? Rand_Int(&gRandSecond) % lineCount : 0;
  }
  PlayerRecord* speaker = nullptr;
  // Worked out anew on each event from the row as it stands; the last protesting player is the one
  // who speaks.
  const i32 k = CountProtesting(a, &speaker);
  const i32 years = speaker ? PR_GetI8(speaker, PR_YEARS_WITH_CLUB) : 0;
  // The order of these two fallbacks matters: variant 3 without a full year at the club becomes 1,
  // and the next line must still be able to turn that 1 into 0. A player traded during the season
  // has 255 stored, which reads as -1 and so counts as less than a year.
  if (sProtest.variant == 3 && years < 1) sProtest.variant = 1;
  // Variant 1 talks about the destination city, so it is dropped when both clubs share a city.
  // Dropping it without lines also keeps the modulo in case 1 from dividing by zero.
  if (sProtest.variant == 1 && (TeamText(a, TR_CITY) == TeamText(b, TR_CITY) || lineCount <= 0)) sProtest.variant = 0;

  if (event == 4 && text) {
    const std::string name = NameOf(speaker);
    const std::string head = name + " doesn't want to be traded: \"";
    const char* tail = "  Continue with trade?";
    switch (sProtest.variant) {
      case 0:
        if (k == 0) {
          Put(text, "");
          break;
        }
        Put(text, head + "I love the people of " + TeamText(a, TR_CITY) +
                      ".  My family is happy here.  Please don't trade me." +
                      (k >= 2 ? "  I'm not the only player in this deal that doesn't want to be traded." : "") +
                      "\"" + tail);
        break;
      case 1:
        Put(text, head + lines->lines[sProtest.line % lineCount] +
                      (k == 1 ? "" : "  I'm not the only one that feels this way.") + "\"" + tail);
        break;
      case 2:
        Put(text, head + "I've been loyal to you, and now you're going to trade me?  Where's the love for your "
                         "players?\"" + tail);
        break;
      default:
        // Variant 3 gets here only with at least one year, so the wording needs just the singular
        // and the plural.
        Put(text, head + (years == 1 ? std::string("I gave you 1 year") : "I gave you " + std::to_string(years) + " years") +
                      " of my life.  And you treat me like this?  I'm disgusted!\"" + tail);
        break;
    }
  } else if (event == 3 && value == 1) {
    PlayerRecord* rowA[TRADE_LIST_MAX];
    PlayerRecord* rowB[TRADE_LIST_MAX];
    // The rows are copied again because this answer arrives in a later call than the proposal. The
    // evaluation skipped then is made up for now, and a refusal leads straight to the rejection
    // box.
    const i32 na = Trade_CopyRow(a, rowA), nb = Trade_CopyRow(b, rowB);
    if (Trade_EvaluateOffer(na, nb, rowA, rowB)) {
      Trade_ConfirmAccepted();
    } else {
      Trade_LowerOfferedAttitude(a);
      ShowRejected();
    }
  }
  return 0;
}
