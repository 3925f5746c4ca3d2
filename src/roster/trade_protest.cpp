// What a player who does not want to be traded says about the city of the
// club he would go to: one to three lines per destination club.
#include "roster/trade.h"

namespace {

// The row index is the club id itself, which the trailing numbers repeat for the reader only; the
// compiler ignores them, so a row moved or inserted in the middle gives other clubs the wrong
// city's lines. The leading number of a row equals how many strings follow it: row 2 has 1, row 5
// has 3. Nothing here checks that match, so adding or dropping a line means changing the number by
// hand as well. The city names are written into the text, so a club renamed elsewhere keeps its
// old name here until its row is edited.
const TradeProtestLines PROTEST_LINES[] = {
    {2, {"Harbor City?  The fog rolls in by the third inning and never leaves.",
         "I can't stand the smell of the docks in Harbor City."}},                                          // 0
    {2, {"Granite Falls is a quarry with a ballpark.  I'd rather stay.",
         "My kids would have nothing to do in Granite Falls."}},                                            // 1
    {1, {"Long Bay in August?  I'd melt in a week."}},                                                      // 2
    {2, {"Millbrook is so quiet I'd hear myself strike out.",
         "Nobody in Millbrook even knows there's a ball club."}},                                           // 3
    {2, {"Port Ash?  The wind off the water eats fly balls alive.",
         "My wife says she'll never move to Port Ash."}},                                                   // 4
    {3, {"Prairie View is three hours from the nearest airport.",
         "I'm not spending my summers in the dust of Prairie View.",
         "Every ball in Prairie View dies in the wind."}},                                                  // 5
    {1, {"Cedar Crossing?  I'd be a stranger there for the rest of my career."}},                           // 6
    {2, {"Iron Mountain?  The snow up there doesn't melt until June.",
         "I can't breathe that thin air in Iron Mountain."}},                                               // 7
    {2, {"The Lakeshore crowd booed me the last time I played there.",
         "Lakeshore in April is an ice box."}},                                                             // 8
    {1, {"Riverbend floods every spring.  I'm not moving my family there."}},                               // 9
    {2, {"Summit is a hitter's graveyard.  My numbers would fall apart.",
         "I don't want to spend half my season on the road out of Summit."}},                               // 10
    {2, {"Copper Mesa gets to a hundred and ten degrees in July.",
         "I'd be lost in the desert out in Copper Mesa."}},                                                 // 11
    {2, {"Redwood Bay never sees the sun during a night game.",
         "My knees ache just thinking about the damp in Redwood Bay."}},                                    // 12
    {1, {"Sundown?  There's nothing to do there after the last out."}},                                     // 13
    {3, {"Pacific Point is a whole country away from my family.",
         "Those long flights out of Pacific Point would wear me down.",
         "I'd never get used to the ocean air in Pacific Point."}},                                         // 14
    {1, {"High Desert?  The ball carries, but so does the sand."}},                                         // 15
    {2, {"The papers in Northgate eat players alive.",
         "I'd never find a quiet dinner in Northgate."}},                                                   // 16
    {2, {"Bayview has the worst traffic in the league.",
         "The fans in Bayview have never forgiven me for that home run."}},                                 // 17
    {1, {"Quarry Hill is the last place I want to finish my career."}},                                     // 18
    {2, {"Kingsbridge expects a pennant every year.  I can't take that heat.",
         "Living in Kingsbridge costs more than I make."}},                                                 // 19
    {1, {"Whitehall?  It rains there every other day."}},                                                   // 20
    {2, {"Silo Springs is nothing but corn as far as you can see.",
         "My wife would never leave her folks for Silo Springs."}},                                         // 21
    {1, {"Elm Hollow's park is a pitcher's nightmare, and I'm a pitcher's nightmare there."}},              // 22
    {2, {"The wind on Blue Plains turns every pop-up into an adventure.",
         "I'd have no friends in Blue Plains."}},                                                           // 23
    {1, {"Marrow Creek?  I've never even heard of it."}},                                                   // 24
    {2, {"Thunder Lake has more rain delays than games.",
         "The storms in Thunder Lake scare my kids."}},                                                     // 25
    {2, {"Silver Peak is too far up the mountain for me.",
         "My arm never feels right in the cold of Silver Peak."}},                                          // 26
    {2, {"Golden Shore is pretty, but it's too far from home.",
         "Nobody comes to the games in Golden Shore until the fifth inning."}},                             // 27
    {1, {"Canyon Rim is a two-hour drive from anything."}},                                                 // 28
    {3, {"Evergreen?  It hasn't stopped raining there since I was a rookie.",
         "The moss in Evergreen grows on the players.",
         "I'd never see the sun again in Evergreen."}},                                                     // 29
};
// Dividing the table's size by one row's size gives the number of rows, so a row added or left out
// stops the build instead of shifting or overrunning the lookup below. It proves the number of
// rows only: two rows swapped, or a leading number that disagrees with its strings, still compile.
static_assert(sizeof(PROTEST_LINES) / sizeof(PROTEST_LINES[0]) == 30, "one row per club");

}  // namespace

// Looks up the row by club id and hands out a pointer into the constant table, not a copy. The
// table has static storage, so the pointer stays valid for the whole run and the caller must not
// free it. The choice among a row's lines is left to the caller. An id outside 0 to 29 gives null,
// so a caller that may hold such an id has to test the result before reading it.
const TradeProtestLines* Trade_GetProtestLines(i32 club) {
  // Both bounds are tested before the address is formed: club 29 gives the last row, while -1 and
  // 30 give null. The 30 here is the same number the assertion above requires, so a change in the
  // number of clubs has to alter both along with the table.
  return club >= 0 && club < 30 ? &PROTEST_LINES[club] : nullptr;
}
