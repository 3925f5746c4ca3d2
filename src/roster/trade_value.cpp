// A player's trade value to a club and a computer club's answer to a trade.
#include "franchise/franchise_lists.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/lineup.h"
#include "roster/rating.h"
#include "roster/rating_local.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "sound/sound.h"

namespace {

// The answer of the last evaluation: written by Trade_EvaluateOffer, read
// by the reply dialogs; never saved.
TradeReply sReply;

// The reply lines by code; codes 2 and 4 have none, so the others keep
// their numbers.
const TradeReplyLines REPLY_LINES[] = {
    {7,
     {"That's a horrible offer.", "You're kidding, right?", "No.", "Go away, I don't talk to crazies.",
      "This isn't a good deal for us.", "%s is way better than anything you're offering.",
      "You want us to give you %s and you offer us this?"}},                               // TRADE_REPLY_BAD_OFFER
    {3, {"Give us a little more.", "You're close.", "Almost."}},                            // TRADE_REPLY_CLOSE
    {0, {}},                                                                                 // 2: not used
    {3,
     {"We can't take on %s's salary.",
      "The team you are trading with is over budget and can't take on more salary.",
      "%s's salary is too high for us to take on."}},                                      // TRADE_REPLY_SALARY
    {0, {}},                                                                                 // 4: not used
    {4,
     {"%s is one of our franchise players.  We're not going to trade him.",
      "Our team is built around %s.  We don't want to trade him.",
      "Without %s, we wouldn't be the same team.  We can't trade him.",
      "It doesn't matter who you offer us.  We're not going to trade %s!"}},              // TRADE_REPLY_FRANCHISE_PLAYER
    {1,
     {"You may be getting the better end of this deal, but we are not committed to %s.  You have a deal!"}},  // TRADE_REPLY_NOT_COMMITTED
    {1,
     {"We might ordinarily accept your offer, but we feel that %s is overpaid given his recent "
      "performance."}},                                                                     // TRADE_REPLY_OVERPAID
};
// Trade_GetReplyLines indexes this table by code, so each code needs its row, including the two
// empty ones.
static_assert(sizeof(REPLY_LINES) / sizeof(REPLY_LINES[0]) == TRADE_REPLY_CODES);

constexpr f32 STEP = 1.0f / 60.0f;

i32 TeamOf(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM); }
i32 Attachment(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM_MOOD_A); }

// The name's 24 bytes as signed bytes, plus his overall: a number of the
// player's own that decides, with his attachment, whether his club lets
// him go.
i32 NameHash(const PlayerRecord* r) {
  // Nothing random goes in, so asking again for the same player gives the same answer until his
  // overall changes. Bytes from 0x80 up count as negative, so the sum can fall below zero.
  i32 h = Rating_GetOverall(r);
  for (u32 i = 0; i < 24; ++i) h += static_cast<i8>(r->bytes[PR_NAME + i]);
  return h;
}

i32 Refuse(u8 code, const PlayerRecord* subject) {
  // The other reply fields keep the zeros set at the start of the evaluation. The 0 returned is
  // the refusal itself, so callers can return this call directly.
  sReply.code = code;
  sReply.subject = Lineup_RefOf(subject);
  return 0;
}

}  // namespace

TradeReply* Trade_GetReply() { return &sReply; }

const TradeReplyLines* Trade_GetReplyLines(i32 code) {
  return code >= 0 && code < TRADE_REPLY_CODES ? &REPLY_LINES[code] : nullptr;
}

// Franchise values also contain a share for potential, and there the bar is 65 instead of 50.
i32 Trade_GetValueBaseline() { return Franchise_IsActive() ? 65 : 50; }

i32 Trade_GetPlayerValue(const PlayerRecord* player, i32 club) {
  const f32 age = static_cast<f32>(PR_GetI8(player, PR_AGE));
  // The share falls by 0.04 a year: 0.50 at 18, 0.34 at 22, 0.02 at 30. From 31 it would be
  // negative and is held at zero.
  f32 youth = (50.0f - 4.0f * (age - 18.0f)) / 100.0f;
  if (youth < 0.0f) youth = 0.0f;
  const f32 scouted = static_cast<f32>(Scout_EstimateOverallForTeam(club, player));
  // What youth takes from present ability is given back through potential further down, in
  // franchise mode: at 18 the scouted overall counts 0.7 times, from 31 on 1.2 times.
  i32 v = static_cast<i32>((1.2f - youth) * scouted);
  const i32 overall = Rating_GetOverall(player);
  // Stars gain by the square of their lead over 95: 96 adds 1, 97 adds 4 and 99 adds 16. This uses
  // his overall from Rating_GetOverall, not the club's scouted estimate.
  if (overall >= 96) v += (overall - 95) * (overall - 95);
  if (Franchise_IsActive()) v += static_cast<i32>(youth * static_cast<f32>(Scout_GetPotential(club, player)));
  if (Payroll_IsActive())
    v -= static_cast<i32>(0.3f * static_cast<f32>(Payroll_GetOverpay(player, 0)) * Payroll_GetBudgetShortfall(club));
  // Each deduction is cut to a whole number before it is subtracted, so a rating of 60 here costs
  // 4, not 4.8.
  v -= static_cast<i32>(0.08f * static_cast<f32>(PR_GetI8(player, PR_INJURY_PRONE_0)));
  v -= static_cast<i32>(0.02f * static_cast<f32>(PR_GetI8(player, PR_INJURY_PRONE_1)));
  // Age scales the whole sum by 2 percent a year around 30: 1.2 times at 20, unchanged at 30, 0.8
  // times at 40.
  return static_cast<i32>(static_cast<f32>(v) * (1.0f - 2.0f * (age - 30.0f) / 100.0f));
}

i32 Trade_GetListValue(i32 count, PlayerRecord* const* list, i32 club) {
  const i32 baseline = Trade_GetValueBaseline();
  i32 sum = 0;
  for (i32 i = 0; i < count; ++i) {
    const i32 value = Trade_GetPlayerValue(list[i], club);
    // Players at or below the baseline add nothing, so a pile of ordinary players cannot buy a
    // star. With a baseline of 50, one player worth 70 counts 40, while three worth 50 count 0.
    if (value > baseline) sum += 2 * (value - baseline);
  }
  return sum;
}

PlayerRecord* Trade_GetBestOfList(i32 count, PlayerRecord* const* list) {
  if (count <= 0 || !list) return nullptr;
  PlayerRecord* best = list[0];
  if (count < 2) return best;
  // The whole list is judged by the scouting of the first player's club, so the list should hold
  // players of one club.
  const i32 club = TeamOf(list[0]);
  i32 bestOverall = Scout_GetOverall(club, best);
  for (i32 i = 1; i < count; ++i) {
    const i32 overall = Scout_GetOverall(club, list[i]);
    // A strict comparison leaves the earlier player in place on a tie.
    if (overall > bestOverall) {
      bestOverall = overall;
      best = list[i];
    }
  }
  return best;
}

i32 Trade_EvaluateOffer(i32 countIn, i32 countOut, PlayerRecord* const* listIn, PlayerRecord* const* listOut) {
  sReply.subject = 0;
  sReply.other = 0;
  sReply.pointsAsked = 0;
  sReply.code = TRADE_REPLY_BAD_OFFER;
  // Without a player on each side there is no deciding club.
  if (countIn <= 0 || countOut <= 0 || !listIn || !listOut) return 0;
  if (countIn > TRADE_LIST_MAX) countIn = TRADE_LIST_MAX;
  if (countOut > TRADE_LIST_MAX) countOut = TRADE_LIST_MAX;
  // Both clubs are read from the players' records, so this has to come before the trial move
  // changes them.
  const i32 deciding = TeamOf(listOut[0]);
  const i32 offering = TeamOf(listIn[0]);

  // Both lists are valued as the deciding club sees them. A positive difference means it gains.
  const i32 diff = Trade_GetListValue(countIn, listIn, deciding) - Trade_GetListValue(countOut, listOut, deciding);

  // Attachment to each requested player.
  PlayerRecord* untouchable = nullptr;
  PlayerRecord* notCommitted = nullptr;
  for (i32 i = 0; i < countOut; ++i) {
    PlayerRecord* q = listOut[i];
    // A fixed number per player set against his attachment: with attachment 30, a hash of 1229
    // leaves 29 and he is kept, while 1230 leaves 30 and he may go. From 51 up he is kept whatever
    // the hash.
    const i32 r = NameHash(q) % 100;
    const i32 a = Attachment(q);
    if (a >= 51 || r < a)
      untouchable = q;
    else if (a < -30)
      notCommitted = q;
  }
  // Both flags can be set by different players in one offer. When several players match, the last
  // in the list becomes the subject of the reply.
  const i32 k = untouchable ? 1 : 0;
  const i32 n = notCommitted ? 1 : 0;

  // The team effect, tried out: the club as it would be after the trade is
  // the club now less what it gives plus what it gets, in view order.
  RatingClub before;
  RatingClub after;
  // Gathered while the players still belong to their old clubs; the exchange below starts from
  // this state.
  RatingClub_Gather(&before, deciding);
  const i32 ratingBefore = Rating_ClubTeamRating(&before, RATING_TEAM_OVERALL, 1);
  Trade_MovePlayers(offering, countIn, listIn, deciding, countOut, listOut, 0);
  Audio_Update(STEP);
  RatingClub_Exchange(&after, &before, listOut, countOut, listIn, countIn);
  const i32 ratingAfter = Rating_ClubTeamRating(&after, RATING_TEAM_OVERALL, 1);
  // Undoes the trial by handing over the lists the other way round. A return between the two moves
  // would leave the players with the wrong clubs.
  Trade_MovePlayers(offering, countOut, listOut, deciding, countIn, listIn, 0);
  const i32 d = ratingAfter - ratingBefore;

  const i32 ak = untouchable ? Attachment(untouchable) : 0;
  // One point of team rating weighs as much as 60 points of value. With diff -50 and d 1 the score
  // is 13 and the trade passes; if a kept player with attachment 40 is asked for, it is -43. A
  // player the club is not committed to adds 60.
  const i32 score = k && ak > 0 ? diff + 60 * d - 13 + 60 * n - ak : diff + 60 * d + 3 + 60 * n;

  bool salary = false, overpaid = false;
  if (Payroll_IsActive()) {
    const u8* t = TeamDB_GetTeam(deciding);
    const bool winning = t && static_cast<i16>(ReadLE16(t + TR_WINS)) >= static_cast<i16>(ReadLE16(t + TR_LOSSES));
    const i32 margin = offering == Franchise_GetUserTeam() && winning ? 50 : 0;
    // Being over budget is not enough to refuse: the trade must also bring in more salary than it
    // sends away.
    salary = Payroll_IsOverBudgetWith(deciding, 0, margin) &&
             Payroll_SumSalaries(countIn, listIn) > Payroll_SumSalaries(countOut, listOut);
    if (!salary) {
      const i32 overpayIn = Payroll_SumOverpay(countIn, listIn);
      const i32 overpayOut = Payroll_SumOverpay(countOut, listOut);
      // Half the score has to cover the added overpay. With 60 coming in and 20 going out the rise
      // is 40: a score of 70 gives 35 and is refused, 80 gives 40 and passes.
      overpaid = overpayIn >= 51 && overpayIn - overpayOut >= 26 && score / 2 < overpayIn - overpayOut;
    }
  }

  if (score >= 0 && !salary && !overpaid) {
    // True when the 60 point bonus alone carried the trade: a score of 40 with the bonus is -20
    // without it. A plain acceptance leaves the code at its starting value, so the return value
    // has to be read first.
    const bool notCommittedReply = score - 60 * n < 0;
    sReply.code = notCommittedReply ? TRADE_REPLY_NOT_COMMITTED : TRADE_REPLY_BAD_OFFER;
    sReply.subject = notCommittedReply ? Lineup_RefOf(notCommitted) : 0;
    return 1;
  }
  // Several reasons can hold at once, and the order of these tests decides which one the player
  // hears.
  if (salary) return Refuse(TRADE_REPLY_SALARY, Payroll_FindHighestPaid(countIn, listIn));
  if (k) return Refuse(TRADE_REPLY_FRANCHISE_PLAYER, untouchable);
  // A drop of two or more in team rating, or a loss averaging over 25 per player in the trade:
  // -110 over four players is -27.5 and counts as bad, -100 does not.
  if (d < -1 || static_cast<f32>(diff) / static_cast<f32>(countIn + countOut) < -25.0f)
    return Refuse(TRADE_REPLY_BAD_OFFER, Trade_GetBestOfList(countOut, listOut));
  if (overpaid) return Refuse(TRADE_REPLY_OVERPAID, Payroll_FindMostOverpaid(countIn, listIn));

  sReply.code = TRADE_REPLY_CLOSE;
  const u8* u = TeamDB_GetTeam(offering);
  if (u && ReadLEF32(u + TR_CASH) >= 0.0f && Franchise_IsActive() && Payroll_IsActive()) {
    // Only a negative score gets this far, so the amount is positive: a score of -20 asks for 20,
    // or for 50 when the club is not committed to a requested player.
    sReply.pointsAsked = 30 * n - score;
    sReply.subject = Lineup_RefOf(Trade_GetBestOfList(countOut, listOut));
    sReply.other = Lineup_RefOf(Trade_GetBestOfList(countIn, listIn));
  } else {
    // No players are named in this case; subject and other stay 0.
    sReply.pointsAsked = 100;
  }
  return 0;
}
