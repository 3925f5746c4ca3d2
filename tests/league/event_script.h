// Event scripts: the bus events of plays written as text, one event a line,
// posted through Event_Post exactly as the game posts them; and the game
// fixture the listener, milestone, confidence and transfer tests share.
//
// Script lines (a '#' starts a comment; blank lines are skipped):
//   half SIDE INNING        3   side now batting, inning
//   batter SIDE POSITION    4
//   sub SIDE POSITION       5   (the lineup stand-in names the new player)
//   swapfrom SIDE POSITION  6       swapto SIDE POSITION  7
//   error POSITION [KIND]   9   kind 2 batted ball, 3 throw (0 too), 6 passed ball
//   halfover               16       playover 18      gameover 19
//   offer KIND             22   1 swing, 2 take, 3 bunt
//   pitch [TYPE [STRIKES]] 23
//   strike KIND            24   1 swinging, 2 looking
//   ball                   26
//   contact KIND QUALITY   27
//   call CALL              29   0 in play, 1 foul, 2 home run
//   walk 31      hbp 32
//   runner POSITION BASE   35
//   fielded POSITION       37       caught SLOT [4]  65 (4: the infield-fly call)
//   throw BASE [MOTION]    38   motion 0: a pick-off throw
//   out POSITION KIND      39   (then the game's outs + 1)
// What the game around the box score would answer (its stand-ins):
//   at X Y                  the ball's ground position
//   zone CODE U V           the pitch's zone code and zone position
//   hitbatter FLAG          the fielding side's hit-batter pitch flag
//   pickoff FLAG            the pitcher's character was throwing (1) or not
//   sure POSITION           the fielder with a sure play
// Checks (scripts of whole games carry their own expectations):
//   expect runs SIDE N
//   expect hits SIDE N
//   expect line SIDE POSITION FIELD N   FIELD: a name of LINE_FIELDS
//   expect finished N
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/event.h"
#include "league/gstats.h"
#include "stats_fixtures.h"

// Runs script text; false (with the line and reason in *error) at the first
// line it cannot read or expectation that fails.
bool EventScript_Run(const std::string& text, std::string* error);
bool EventScript_RunFile(const std::string& path, std::string* error);

// Player ids of the fixture: side 0 (team 3) 101-110 at positions 1-10,
// bench 111-115; side 1 (team 4) 201-210, bench 211-215. Pitchers are 101,
// 111, 112, 201, 211, 212 by primary position.
inline i32 FixtureId(i32 side, i32 position) { return (side == 1 ? 200 : 100) + position; }

// A league of two teams with their game copies, the lineups filled at
// positions 1-9 (10 when dh), a line for each, the confidence option on and
// the bus holding the "Game Stats" listener and a recorder of the codes it
// posts (17, 20, 61).
class GameFixture : public StatsTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Box score started with (count-to-season, active); lines for positions
  // 1-9 of both sides (and 10 with dh).
  void StartGame(i32 countToSeason = 1, i32 active = 1, bool dh = false, i32 innings = 9);
  // Runs script text, failing the test on an error.
  void Run(const std::string& text);
  static PlayerRecord* Copy(i32 id);  // the game copy of a player
  static PlayerRecord* Copy(i32 side, i32 position) { return Copy(FixtureId(side, position)); }
  static GamePlayerLine* Line(i32 side, i32 position) { return GStats_FindLineByPosition(side, position); }
  static i32 Confidence(i32 id) { return PR_GetI8(Copy(id), PR_CONFIDENCE); }
  static void SetConfidence(i32 id, i32 value) { PR_SetI8(Copy(id), PR_CONFIDENCE, value); }
  // Puts the lineup's player at a position (the next "sub" names him).
  static void SetLineup(i32 side, i32 position, i32 id);
  // The values of the recorded posts of a code, in order.
  std::vector<u32> Posted(u8 code) const;
  void ClearPosted();
  static i32 CountLogged(const char* name);
  // Calls of a logged stand-in whose arguments match (-1: any).
  static i32 CountLoggedWith(const char* name, i32 a0, i32 a1 = -1, i32 a2 = -1);
  // The news entries written since SetUp: {kind, value} in order.
  static std::vector<std::pair<i32, i32>> News();

  std::vector<u8> pregame_;
};
