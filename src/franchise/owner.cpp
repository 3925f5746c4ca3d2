// The clubs' owners: their focus weights and the yearly focus draw.
#include "franchise/owner.h"

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "roster/team_rating.h"

namespace {

// Turns a club's payroll and overall rating into three focus weights and draws the owner's focus
// from them. Owner_DrawFocusForAll asks Owner_GetFocusWeights about each club, which takes the
// personality from the owner record and has Owner_GetWeightsFor add one payroll row and one rating
// row. The drawn focus is written back into the career record, so a career must exist before the
// draw.
constexpr i32 TEAM_OVERALL_FIELD = 19;
constexpr i32 ABOVE = 0x7FFFFFFF;  // the last row's upper bound

// A row: the value's upper bound and the weights (win, improve, money).
struct Row {
  // The three weights of each row add up to 100, so a payroll row plus a rating row gives 200, the
  // range of the draw in Owner_DrawFocusForAll. An edited row must keep that sum, or the share of
  // money shifts unnoticed.
  i32 upTo, win, improve, money;
};
struct Personality {
  const Row* payroll;
  i32 payrollRows;
  const Row* rating;
  i32 ratingRows;
};

constexpr Row kInvestorPay[] = {{200, 0, 50, 50}, {300, 5, 25, 70}, {400, 20, 10, 70}, {ABOVE, 30, 0, 70}};
constexpr Row kInvestorRating[] = {{70, 0, 50, 50},  {75, 0, 40, 60},  {80, 0, 20, 80},   {85, 15, 0, 85},
                                   {90, 20, 0, 80},  {95, 25, 0, 75},  {ABOVE, 30, 0, 70}};
constexpr Row kFanPay[] = {{200, 0, 100, 0}, {300, 20, 80, 0}, {400, 40, 60, 0}, {500, 60, 40, 0}, {ABOVE, 100, 0, 0}};
constexpr Row kFanRating[] = {{60, 0, 100, 0}, {70, 5, 95, 0},  {75, 15, 85, 0},    {80, 35, 65, 0},
                              {85, 50, 50, 0}, {90, 75, 25, 0}, {ABOVE, 100, 0, 0}};
constexpr Row kDictatorPay[] = {{200, 20, 80, 0}, {300, 25, 75, 0}, {400, 50, 50, 0}, {500, 70, 30, 0},
                                {ABOVE, 100, 0, 0}};
constexpr Row kDictatorRating[] = {{70, 0, 100, 0}, {75, 20, 80, 0}, {80, 50, 50, 0}, {85, 80, 20, 0},
                                   {ABOVE, 100, 0, 0}};
constexpr Row kMaverickPay[] = {{200, 5, 30, 65}, {300, 15, 25, 60}, {400, 25, 15, 60},
                                {500, 35, 5, 60}, {600, 45, 0, 55},  {ABOVE, 55, 0, 45}};
constexpr Row kMaverickRating[] = {{60, 5, 30, 65},  {70, 10, 25, 65}, {75, 15, 20, 65}, {80, 25, 15, 60},
                                   {85, 45, 10, 45}, {90, 50, 5, 45},  {95, 55, 0, 45},  {ABOVE, 60, 0, 40}};

template <i32 N, i32 M>
constexpr Personality Of(const Row (&pay)[N], const Row (&rating)[M]) {
  return {pay, N, rating, M};
}
// Indexed by OwnerPersonality, as is kPersonalityNames: the order must follow the enum.
constexpr Personality kPersonalities[4] = {Of(kInvestorPay, kInvestorRating), Of(kFanPay, kFanRating),
                                           Of(kDictatorPay, kDictatorRating), Of(kMaverickPay, kMaverickRating)};

// Bounds are inclusive and the rows must rise: a value of 200 takes a row ending at 200, 201 the
// next one. The last row is returned without a test.
const Row& Find(const Row* rows, i32 count, i32 value) {
  for (i32 i = 0; i < count - 1; ++i)
    if (value <= rows[i].upTo) return rows[i];
  return rows[count - 1];
}

constexpr const char* kPersonalityNames[4] = {"Investor", "Fan", "Dictator", "Maverick"};
constexpr const char* kFocusNames[3] = {"Win", "Improve Team", "Make Money"};

}  // namespace

void Owner_GetWeightsFor(i32 personality, i32 payroll, i32 rating, i32* win, i32* improve, i32* money) {
  *win = *improve = *money = 0;
  if (personality < 0 || personality > 3) return;
  const Personality& p = kPersonalities[personality];
  // A Fan with payroll 350 and rating 78 gets the rows {40, 60, 0} and {35, 65, 0}, so the weights
  // are 75, 125 and 0.
  const Row& a = Find(p.payroll, p.payrollRows, payroll);
  const Row& b = Find(p.rating, p.ratingRows, rating);
  *win = a.win + b.win;
  *improve = a.improve + b.improve;
  *money = a.money + b.money;
}

u8* Owner_GetRecord(i32 team) {
  u8* career = GMCareer_GetRecord();
  if (!career || team < 0 || team >= 30) return nullptr;
  return career + GMC_OWNERS + OWNER_RECORD_SIZE * static_cast<u32>(team);
}

void Owner_GetFocusWeights(i32 team, i32* win, i32* improve, i32* money) {
  *win = *improve = *money = 0;
  const u8* owner = Owner_GetRecord(team);
  if (!owner) return;
  Owner_GetWeightsFor(owner[OWNER_PERSONALITY], Payroll_GetTeamPayroll(team, 0),
                      Rating_GetTeamRating(TEAM_OVERALL_FIELD, team, 0), win, improve, money);
}

void Owner_DrawFocusForAll() {
  for (i32 team = 0; team < 30; ++team) {
    u8* owner = Owner_GetRecord(team);
    if (!owner) return;
    i32 win, improve, money;
    Owner_GetFocusWeights(team, &win, &improve, &money);
    // Money takes what the other two leave. With weights 75, 125 and 0, r from 0 to 74 gives win
    // and 75 to 199 improve team, so money can't come up.
    const i32 r = Rand_Int(&gRandSecond) % 200;
    owner[OWNER_FOCUS] = r < win ? OWNER_FOCUS_WIN : r < win + improve ? OWNER_FOCUS_IMPROVE : OWNER_FOCUS_MONEY;
  }
}

const char* Owner_GetPersonalityName(i32 personality) {
  return personality >= 0 && personality < 4 ? kPersonalityNames[personality] : "";
}

const char* Owner_GetFocusName(const u8* owner) {
  if (!owner || owner[OWNER_FOCUS] > 2) return "";
  return kFocusNames[owner[OWNER_FOCUS]];
}
