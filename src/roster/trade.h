// Trades: the table of the players each club gives in the trade being
// shown or built, the move of two player lists between two clubs (for real
// or on trial), a player's trade value to a club and a computer club's
// answer to a trade.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

struct SortHeap;
struct StatQuery;

inline constexpr i32 TRADE_CLUBS = 30;
inline constexpr i32 TRADE_LIST_MAX = 4;

// The players each club 0-29 gives in the current trade, packed from slot
// 0 (the first 0 ends a row): references of this run's records
// (Lineup_RefOf), 0 for empty. Plain memory: emptied by Trade_ClearOffers,
// never saved.
struct TradeOfferTable {
  u32 rows[TRADE_CLUBS][TRADE_LIST_MAX];
};
static_assert(sizeof(TradeOfferTable) == 480);

// Sets every entry to 0, unless the keep-once flag is set: then clears only
// the flag.
void Trade_ClearOffers();
// The keep-once flag: a trade staged for the trade screen survives the
// screen's own clearing when it opens.
void Trade_SetKeepOnce(int keep);
int Trade_IsKeepOnce();
// Writes the player into the first empty slot of the club's row; a full
// row, a club outside 0-29 or a null player change nothing.
void Trade_AddOffered(i32 club, const PlayerRecord* player);
// Takes the player out of the row, the later entries moving up; a player
// not in the row changes nothing.
void Trade_RemoveOffered(i32 club, const PlayerRecord* player);
// The entry at slot 0-3; null when empty (or for a club outside 0-29).
PlayerRecord* Trade_GetOfferedPlayer(i32 club, i32 slot);
// Entries before the first empty one, 0-4.
i32 Trade_CountOffered(i32 club);
// The highest overall among the row's players; -1 for an empty row.
i32 Trade_GetBestOfferedOverall(i32 club);
// Lowers each row player's attitude (byte 264) by 3, within -99..99.
void Trade_LowerOfferedAttitude(i32 club);
// Recomputes the trade screen's comparison rows of both sides and clears
// the keep-once flag; with `resort` the focused list is sorted and drawn
// again. The table itself is untouched.
void Trade_RefreshScreen(int resort);
// Moves list a's players to club b and list b's to club a (team bytes; with
// notification when real). A real move also draws each moved player's
// attitude (0-20) and attachment (overall / 3 + 0-10) from the franchise
// generator, in that order, list a first; sets his years with the club (0
// on opening day, else 255) and clears his stored lineup places. A trial
// move changes the team bytes only: the same call with the lists exchanged
// undoes it.
void Trade_MovePlayers(i32 a, i32 countA, PlayerRecord* const* listA, i32 b, i32 countB, PlayerRecord* const* listB,
                       int real);

// ---- Value and the computer's answer ----

// 65 in franchise mode, else 50.
i32 Trade_GetValueBaseline();
// What the player is worth in a trade to the club.
i32 Trade_GetPlayerValue(const PlayerRecord* player, i32 club);
// Sum of 2 x (value - baseline) over the players valued above the baseline.
i32 Trade_GetListValue(i32 count, PlayerRecord* const* list, i32 club);
// The player with the highest overall as the club of the list's first
// player sees it (the first on ties; the first player for a count below 2).
PlayerRecord* Trade_GetBestOfList(i32 count, PlayerRecord* const* list);

// Reply codes.
enum TradeReplyCode : u8 {
  TRADE_REPLY_BAD_OFFER = 0,  // also a plain acceptance
  TRADE_REPLY_CLOSE = 1,
  TRADE_REPLY_SALARY = 3,
  TRADE_REPLY_FRANCHISE_PLAYER = 5,
  TRADE_REPLY_NOT_COMMITTED = 6,
  TRADE_REPLY_OVERPAID = 7,
};
inline constexpr i32 TRADE_REPLY_CODES = 8;

// The answer the last evaluation prepared for the reply dialogs; written by
// Trade_EvaluateOffer, never saved. Players are references (Lineup_RefOf).
struct TradeReply {
  u32 subject;      // the player the reply line names ("%s"), 0 none
  u32 other;        // the offering club's best player (budget-point counter-offer)
  u8 code;          // TradeReplyCode
  u32 line;         // the reply line a dialog chose when it opened
  i32 pointsAsked;  // budget points a counter-offer asks
};
TradeReply* Trade_GetReply();

// The reply lines of a code: a count and up to ten texts ("%s" names the
// subject). Codes 2 and 4 have none.
struct TradeReplyLines {
  i32 count;
  const char* lines[10];
};
const TradeReplyLines* Trade_GetReplyLines(i32 code);

// 1 when the club owning listOut's first player accepts listIn for
// listOut; fills the reply either way. An empty list is refused (code 0)
// without evaluating anything.
i32 Trade_EvaluateOffer(i32 countIn, i32 countOut, PlayerRecord* const* listIn, PlayerRecord* const* listOut);

// ---- Carrying a trade out ----

// News kind of a traded player (value: the club he left).
inline constexpr i32 TRADE_NEWS_TRADED = 5;
// Owner events a trade of the user's club raises in a career.
inline constexpr i32 TRADE_OWNER_GAVE_STAR = 29;   // gave a 90 or more for 7 less or worse
inline constexpr i32 TRADE_OWNER_GOT_STAR = 30;    // got a 90 or more for 7 less or worse
inline constexpr i32 TRADE_OWNER_IMPROVED = 31;    // hitting + pitching rating rose
inline constexpr i32 TRADE_OWNER_WEAKENED = 32;    // ... fell

// Executes the trade of the table rows of the trade screen's sides 0 and
// 1: moves the players, writes news 5, counts them in both clubs' career
// counters, fixes the rosters (the side-0 club asked first) and empties the
// table. With `refresh` the screen's comparison rows, marks and focused
// list are redone too.
void Trade_ExecuteScreenTrade(int refresh);
// Executes a trade between the clubs of listA's and listB's first players
// (two computer clubs, or one staged for nobody to see): moves, news 5, the
// rosters of the computer-run clubs brought back to 12 pitchers and 13
// position players, career counters.
void Trade_ExecuteCpuTrade(i32 countA, i32 countB, PlayerRecord* const* listA, PlayerRecord* const* listB);
// Loads a trade into the table (listA's club on side 1, listB's on side 0)
// with the keep-once flag set; with `ask` opens the trade-offer box, else
// goes to the season's (franchise's) trade screen.
void Trade_StageOffer(i32 countA, i32 countB, PlayerRecord* const* listA, PlayerRecord* const* listB, int ask);

// ---- The user's proposals and the replies ----

// Judges the trade screen's proposal of club a (side 0) to club b (side 1)
// and opens the box that answers it; nothing with an empty row.
void Trade_ProposeFromScreen(i32 a, i32 b);
// The acceptance box that fits the user's club's money after the trade.
void Trade_ConfirmAccepted();
// The reply boxes' answer callbacks (frontend DialogAnswerFn); texts are
// written within the box's 256-byte buffer.
inline constexpr u32 TRADE_DIALOG_TEXT_SIZE = 256;
int TradeDialog_TooManyPlayers(int event, int value, char* text);
int TradeDialog_HumanOffer(int event, int value, char* text);
int TradeDialog_CpuOffer(int event, int value, char* text);
int TradeDialog_PlayerObjects(int event, int value, char* text);
int TradeDialog_CounterOffer(int event, int value, char* text);
int TradeDialog_Accepted(int event, int value, char* text);
int TradeDialog_AcceptedDebt(int event, int value, char* text);
int TradeDialog_OwnerHesitates(int event, int value, char* text);
int TradeDialog_OwnerHesitatesDebt(int event, int value, char* text);
int TradeDialog_Rejected(int event, int value, char* text);

// What a player says about moving to a club's city: one to three lines per
// destination club 0-29.
struct TradeProtestLines {
  i32 count;
  const char* lines[3];
};
const TradeProtestLines* Trade_GetProtestLines(i32 club);

// ---- Building a proposal ----

// Kinds of proposal: the club's weakest roles, money (franchise with
// payroll), youth (franchise), the club's weak area.
enum TradeKind : i32 { TRADE_KIND_NEED = 0, TRADE_KIND_MONEY = 1, TRADE_KIND_YOUTH = 2, TRADE_KIND_AREA = 3 };
// Areas of a club's weakness: power, batting average, speed, defense.
inline constexpr i32 TRADE_AREA_COUNT = 4;

// 1 when the club put a proposal together: `wanted` names 1-3 players of
// one other club (the target first), `offered` 1-4 of its own; both lists
// hold 4 entries, unused ones null.
i32 Trade_BuildProposal(i32 club, i32 kind, i32* wantedCount, i32* offeredCount, PlayerRecord** wanted,
                        PlayerRecord** offered);
// The candidate targets of a kind: nodes {player reference, trade value,
// key}; at most 48.
void Trade_GatherTargets(i32 club, i32 kind, SortHeap* heap, i32 area);
// Takes a target off the heap (skipping up to a third of the best) and up
// to two of his club's minor-leaguers with him; -> the value asked.
i32 Trade_PickTarget(i32 club, SortHeap* heap, PlayerRecord** wanted, i32* key, i32* wantedCount);
// The club's players it could give for `wanted`: nodes {player reference,
// extra, key trade value}.
void Trade_GatherOwnOffers(i32 club, i32 kind, PlayerRecord* wanted, SortHeap* heap);
// The club's level in an area (0-3), the search's values with flag 0,
// free agency's averages with flag 1; 0 for another area.
i32 Trade_GetTeamAreaRating(i32 club, i32 area, i32 averages);
// The league-wide query of a position code (-1 closers, 0 relievers, 1
// starters, 2-10 primary position); a shared template, patched each call.
const StatQuery* Trade_QueryForCode(i32 code);
// 1 when a player before the list's first null has that primary position.
i32 Trade_ListHasPosition(PlayerRecord* const* list, i32 position);
// Kind 0 or 3, even odds (the manager's trade suggestions).
i32 Trade_PickSuggestionKind(i32 club);
