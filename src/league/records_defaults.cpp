// The records book's built-in holders: the league's historical records as
// a new franchise or season starts. All holders are invented; averages are
// stored x 1000, earned run averages x 100.
#include "league/records.h"

namespace {

// Texts are copied up to one byte short of their arrays, NUL-filled.
constexpr RecordBookGameEntry Game(const char* holder, u8 team, i16 value, u8 month, u8 day, i16 year,
                                   const char* title) {
  RecordBookGameEntry e{};
  for (u32 i = 0; i < 23 && holder[i]; ++i) e.holder[i] = holder[i];
  e.team = team;
  e.value[0] = static_cast<u8>(value & 0xFF);
  e.value[1] = static_cast<u8>((value >> 8) & 0xFF);
  e.month = month;
  e.day = day;
  e.year[0] = static_cast<u8>(year & 0xFF);
  e.year[1] = static_cast<u8>((year >> 8) & 0xFF);
  for (u32 i = 0; i < 31 && title[i]; ++i) e.title[i] = title[i];
  return e;
}

}  // namespace

// Single-season batting: at-bats, doubles, triples, home runs, hits,
// average, on-base, slugging, on-base plus slugging, walks, runs batted in,
// runs, stolen bases, strikeouts, hitting streak.
const RecordsDefaultSeasonRow RECORDS_DEFAULT_A[RECORDS_A_COUNT] = {
    {"Orrin Pellworth", 1979, 701}, {"Dace Mulvaney", 1931, 66},   {"Rupert Quillane", 1912, 35},
    {"Tobiah Serrant", 2001, 71},   {"Ansel Vockridge", 1920, 258}, {"Merritt Haskel", 1894, 421},
    {"Lyle Brannagh", 2002, 601},   {"Lyle Brannagh", 2001, 857},   {"Lyle Brannagh", 2002, 1401},
    {"Lyle Brannagh", 2001, 227},   {"Hollis Tremaine", 1930, 188}, {"Wendell Oakshot", 1894, 190},
    {"Carver Dunleavy", 1982, 128}, {"Ambrose Kittle", 1999, 219},  {"Joss Falconbridge", 1941, 55},
};

// Single-season pitching: innings, strikeouts, walks, earned run average,
// saves, wins, losses, complete games, shutouts, winning streak.
const RecordsDefaultSeasonRow RECORDS_DEFAULT_B[RECORDS_B_COUNT] = {
    {"Ezra Whitcombe", 1884, 675},  {"Ezra Whitcombe", 1884, 501}, {"Barnaby Creel", 1890, 287},
    {"Silas Pennard", 1914, 101},   {"Dorian Keswick", 1990, 56},  {"Ezra Whitcombe", 1884, 58},
    {"Fenwick Harrow", 1883, 47},   {"Ezra Whitcombe", 1884, 74},  {"Gideon Thackery", 1916, 16},
    {"Rafferty Lune", 1912, 19},
};

// Career batting: the career forms of the single-season batting records
// 0-13.
const RecordsDefaultCareerRow RECORDS_DEFAULT_C[RECORDS_C_COUNT] = {
    {"Porter Ruskell", 14012}, {"Calloway Speer", 790},   {"Ignatius Fenn", 308},   {"Lyle Brannagh", 752},
    {"Porter Ruskell", 4240},  {"Ansel Vockridge", 365},  {"Merritt Haskel", 481},  {"Hollis Tremaine", 689},
    {"Hollis Tremaine", 1160}, {"Lyle Brannagh", 2541},   {"Talbot Areneau", 2291}, {"Carver Dunleavy", 2277},
    {"Carver Dunleavy", 1398}, {"Ambrose Kittle", 2561},
};

// Career pitching: the career forms of the single-season pitching records
// 0-8.
const RecordsDefaultCareerRow RECORDS_DEFAULT_D[RECORDS_D_COUNT] = {
    {"Cyrus Yardley", 7341}, {"Nolan Brightwater", 5688}, {"Nolan Brightwater", 2781},
    {"Edmund Walsingham", 182}, {"Dorian Keswick", 471},   {"Cyrus Yardley", 505},
    {"Cyrus Yardley", 314},  {"Cyrus Yardley", 741},      {"Wallace Jennet", 108},
};

const RecordBookGameEntry RECORDS_DEFAULT_E[RECORDS_E_COUNT] = {
    Game("Leland Osgood", 3, 26, 4, 1, 1920, "Innings Pitched"),
    Game("Kerrigan Vail", 12, 21, 8, 12, 1998, "K's Thrown (9 innings)"),
    Game("Tomas Aldercott", 20, 10, 3, 22, 1970, "Consecutive K's Thrown"),
    Game("Quentin Marlowe", 7, 11, 8, 1, 1906, "At Bats"),
    Game("Bertram Ashgrove", 25, 7, 5, 10, 1975, "Hits"),
    Game("Dace Mulvaney", 9, 4, 6, 17, 1936, "Doubles"),
    Game("Rupert Quillane", 1, 3, 8, 19, 1911, "Triples"),
    Game("Fergus Cawley", 16, 4, 7, 6, 1993, "Home Runs"),
    Game("Odell Prewitt", 22, 2, 5, 23, 1999, "Home Runs in an inning"),
    Game("Harlan Stoke", 28, 6, 5, 26, 1989, "Walks"),
    Game("Virgil Endacott", 5, 6, 7, 28, 1954, "Runs"),
    Game("Mose Hatherleigh", 14, 3, 4, 18, 1948, "Runs in an inning"),
    Game("Fergus Cawley", 16, 12, 8, 7, 1993, "RBIs in a game"),
    Game("Odell Prewitt", 22, 8, 3, 23, 1999, "RBIs in an inning"),
    Game("Ivo Ranscombe", 11, 6, 4, 28, 1912, "Stolen Bases"),
    Game("Clement Dray", 18, 4, 9, 15, 1915, "Caught Stealing"),
    Game("Roscoe Pinwell", 27, 3, 6, 2, 1962, "Hit By Pitch"),
    Game("Elias Crabtree", 2, 6, 4, 21, 1971, "Strikeouts"),
};
static_assert(sizeof RECORDS_DEFAULT_E == 1152);
