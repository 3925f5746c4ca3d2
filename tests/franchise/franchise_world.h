// A franchise on the sample league: the headless season driver's world
// (the league, the disc's schedules, the heap and the persistent image),
// the sample coach table, and a franchise created by the autopilot.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../support/sha256.h"
#include "coach_fixture.h"
#include "franchise/autopilot.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/rollover.h"
#include "frontend/pregame.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "save/stickyram.h"
#include "season/season.h"
#include "season_driver.h"

class FranchiseWorld : public ::testing::Test {
 protected:
  // The world afresh (league and coaches as the disc has them).
  void Start(u32 seed = 1) {
    SeasonDriver_NewSeason(seed);
    ASSERT_EQ(CoachFixture_Load(), 1);
    GMCareer_ResetNewsDateForTests();
  }
  // A franchise with the options, the user's club 0 unless asked.
  void Create(const AutopilotOptions& options = {}, u32 seed = 1, i32 team = 0) {
    Start(seed);
    ASSERT_EQ(Autopilot_Create(options, team, seed), 1);
    record_ = GMCareer_GetRecord();
    ASSERT_NE(record_, nullptr);
  }
  void TearDown() override {
    GMCareer_Detach();
    Season_Detach();
    CoachDB_Clear();
    Pregame_SetRecord(nullptr);
  }
  static i32 Players() { return static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetLeagueView())); }
  static PlayerRecord* Player(i32 i) { return StatsDB_GetRecordByIndex(i); }
  static i32 Word(const u8* r, u32 at) { return static_cast<i32>(ReadLE32(r + at)); }
  // The franchise's state: the career record, the players, the clubs, the
  // coaches and the news.
  static std::string Digest() {
    std::vector<uint8_t> bytes(GMCareer_GetRecord(), GMCareer_GetRecord() + GMCAREER_RECORD_SIZE);
    bytes.insert(bytes.end(), StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetBlockSize());
    const u8* teams = TeamDB_GetTeam(0);
    bytes.insert(bytes.end(), teams, teams + TeamDB_GetCount() * TEAM_RECORD_SIZE);
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i)
      bytes.insert(bytes.end(), Staff_GetCoach(i), Staff_GetCoach(i) + COACH_RECORD_SIZE);
    bytes.insert(bytes.end(), Season_GetNewsBuffer(), Season_GetNewsBuffer() + NEWS_BUFFER_SIZE);
    return Sha256Hex(bytes);
  }
  // News entries of a kind in the ring.
  static i32 CountNews(i32 kind) {
    i32 n = 0;
    for (u32 s = 0; s < NEWS_SLOTS; ++s)
      if (const NewsEntry* e = News_GetSlot(s); e && static_cast<i32>(ReadLE16(e->kind)) == kind) ++n;
    return n;
  }
  u8* record_ = nullptr;
};
