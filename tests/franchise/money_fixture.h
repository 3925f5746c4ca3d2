// A franchise over a small league: franchise mode, a career record with its
// season (162 games a team) attached, the user's club and no coaches.
#pragma once

#include <algorithm>
#include <vector>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/staff.h"
#include "league/league_support.h"
#include "season/season.h"

class MoneyTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    CoachDB_Clear();
    pregame_.assign(PREGAME_SIZE, 0);
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    Pregame_SetRecord(pregame_.data());
    record_.assign(GMCAREER_RECORD_SIZE, 0);
    SeasonFixture season;
    std::copy(season.bytes.begin(), season.bytes.end(), record_.begin());
    WriteLE16(record_.data() + GMC_YEAR, 2004);
    WriteLE32(record_.data() + GMC_USER_TEAM, 5);
    record_[GMC_OPTIONS + FOPT_CAREER_OFF] = 1;  // a plain franchise: no general manager's pay
    GMCareer_Attach(record_.data());
  }
  void TearDown() override {
    GMCareer_Detach();
    Season_Detach();
    CoachDB_Clear();
    Pregame_SetRecord(nullptr);
    LeagueTest::TearDown();
  }
  void Plain() { pregame_[PREGAME_OFFSET_GAME_MODE] = 0; }
  static u8* Team(i32 t) { return TeamDB_GetTeam(t); }
  static void SetMoney(i32 t, i32 budget, f32 cash) {
    WriteLE16(Team(t) + TR_BUDGET, static_cast<u16>(budget));
    WriteLEF32(Team(t) + TR_CASH, cash);
  }
  static i32 Budget(i32 t) { return static_cast<i16>(ReadLE16(Team(t) + TR_BUDGET)); }
  static void SetRecord(i32 t, i32 wins, i32 losses) {
    WriteLE16(Team(t) + TR_WINS, static_cast<u16>(wins));
    WriteLE16(Team(t) + TR_LOSSES, static_cast<u16>(losses));
    WriteLE16(Team(t) + TR_GAMES, static_cast<u16>(wins + losses));
  }
  // A paid player of the club: salary, years, next salary.
  static PlayerRecord& Paid(PlayerTable& t, i32 id, i32 team, i32 salary, i32 years = 3, i32 next = 0) {
    PlayerRecord& r = t.Add(id, 5, team);
    PR_SetI16(&r, PR_SALARY, salary);
    PR_SetI8(&r, PR_CONTRACT_YEARS, years);
    PR_SetI32(&r, PR_NEXT_SALARY, next);
    PR_SetI8(&r, PR_AGE, 28);
    return r;
  }

 public:
  std::vector<u8> pregame_, record_;
};
