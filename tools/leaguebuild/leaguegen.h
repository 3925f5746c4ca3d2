// The league builder: turns the authored sources of data/league (name
// lists, the club list and the generation parameters) into the ".stats"
// tables of the statistics archive. Deterministic: the same sources give
// the same bytes on every machine.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct LeagueSources {
  std::string firstNames;  // one name a line, '#' comments
  std::string lastNames;
  std::string clubs;       // index|league|division|name|abbr|short|zone|park
  std::string specialTeamRows;  // the same for team rows 30-42, with each draw
                                // (special_teams.txt)
  std::string params;      // key=value lines
  std::string nameDbFirst; // name|frequency lines of the name generator
  std::string nameDbLast;
  std::string playBase;        // playbase.txt: default codes and rules
  std::string pitchProfiles;   // pitchprofiles.txt: four "profile" sections
  std::string battingProfiles; // battingprofiles.txt: four "profile" sections
  std::string coaches;         // coaches.ini: the coaching staffs' key=value lines
  std::string injuries;        // injuries.txt: the kinds the hurt players take their days from
};

struct LeagueTables {
  std::vector<u8> players;       // "FullLeagueStats.stats"
  std::vector<u8> teams;         // "TeamDB.stats"
  std::vector<u8> specialTeams;  // "SpecialTeams.stats"
  std::vector<u8> firstNames;    // "FIRSTNAMESDB.nam" of STATS\NAMES.dir
  std::vector<u8> lastNames;     // "LASTNAMESDB.nam"
  std::vector<u8> playBase;        // "PLAYBASE.stats": 240 records of 40 bytes
  std::vector<u8> pitchProfiles;   // "PITCHPROFILES.stats": 4 records of 236 bytes
  std::vector<u8> battingProfiles; // "BATTINGPROFILES.stats": 4 records of 44 bytes
  std::vector<u8> userRecords;     // "UserRecords.stats": 10 free profile slots
  std::vector<u8> coaches;         // "COACHDB.stats": the coach table
  // The past seasons of the veterans, one row a season, sorted by player
  // id and then year: "CAREERSTATSBATTING.car" and "CAREERSTATSPITCHER.car"
  // of STATS\CARSTATS.dir. Their sums are the records' archived sums; the
  // season-history area starts empty, as a new league's does.
  std::vector<u8> careerBatting;
  std::vector<u8> careerPitching;
};

// A career statistics file: the statistics file header, then the rows
// (28 bytes hitting, 24 pitching; player id i16 at 0, year i16 at 2)
// sorted by player id and then year, rows of one season kept in order.
inline constexpr u32 CAREER_BATTING_ROW_SIZE = 28, CAREER_PITCHING_ROW_SIZE = 24;
std::vector<u8> LeagueGen_WriteCareerFile(const std::vector<u8>& rows, u32 rowSize);

// Reads the source files of a data/league folder.
bool LeagueGen_ReadSources(const std::string& dir, LeagueSources* out, std::string* error);
// Builds every table; false with a message when a source is malformed.
bool LeagueGen_Build(const LeagueSources& sources, LeagueTables* out, std::string* error);
// A name file from name|frequency lines: header, then rows of {name[16],
// f32 weight}, the weights the frequencies over their total.
bool LeagueGen_BuildNameFile(const std::string& text, std::vector<u8>* out, std::string* error);
// A special team (33-42) and the clubs its roster is picked from.
struct SpecialTeamDraw {
  i32 team;
  std::vector<i32> clubs;
};
// The special teams' rosters drawn from the built player table: header,
// then 16-byte rows, the rows of one team together, in the order of
// `draws`. False with a message when the clubs of a draw cannot fill a
// roster (five starters, a fielder at every position and a designated
// hitter).
bool LeagueGen_BuildSpecialTeams(const std::vector<u8>& players, const std::vector<SpecialTeamDraw>& draws,
                                 std::vector<u8>* out, std::string* error);
// The players the announcer names: one line "ID NAME" per player record,
// in table order (the ballpark's speech list voices them).
std::string LeagueGen_SpokenNames(const std::vector<u8>& players);
// "STADIUMDB.stats" from the ballpark table (data/ballpark/stadiums.txt)
// and the ballpark descriptions in parkDir: header, then 30 rows of 320
// bytes. False with a message when a row or a description is malformed.
bool LeagueGen_BuildStadiumDB(const std::string& table, const std::string& parkDir, std::vector<u8>* out,
                              std::string* error);

// The AI tables (leaguegen_ai.cpp). The play-base table: every situation's
// record from "default PLAY INFIELD" and "rule CONDITIONS -> PLAY INFIELD"
// lines, a later rule winning where several hold.
bool LeagueGen_BuildPlayBase(const std::string& text, std::vector<u8>* out, std::string* error);
// The four pitch profiles; the seed spreads the zone weights of the slots.
bool LeagueGen_BuildPitchProfiles(const std::string& text, u64 seed, std::vector<u8>* out, std::string* error);
// The four batting profiles.
bool LeagueGen_BuildBattingProfiles(const std::string& text, std::vector<u8>* out, std::string* error);
// Every player's batting profile (byte 266) and every pitcher's pitching
// profile (byte 267; 0 for the others), 0-3 from his ratings.
void LeagueGen_AssignProfiles(std::vector<u8>* players);

// Appends `count` spare records to a player table (and counts them in its
// header): team -2, ids from 32000 up (far from the league's and the created
// players' ids), named "New Player", season and game fields clear, plain average
// ratings and looks. The created players start as copies of the first
// one, and adding a created player to the league fills one.
inline constexpr i8 LEAGUE_SPARE_TEAM = -2;
inline constexpr i32 LEAGUE_SPARE_FIRST_ID = 32000;
void LeagueGen_AppendSpareRecords(std::vector<u8>* players, i32 count);

// "UserRecords.stats" with `count` free profile slots (the disc has 10).
std::vector<u8> LeagueGen_BuildUserRecords(u32 count);

// "COACHDB.stats" (coachgen.cpp): the statistics file header, then the
// coaches of coaches.ini's key=value lines (seed, coaches per role, rating,
// attribute, age and contract ranges): for each role in order (manager,
// batting coach, pitching coach, minor-league manager, scout) one coach on
// each of the 30 clubs and the rest free; ids from 1; names "First Last" of
// the name lists, at most 17 characters; the bytes a franchise starts them
// with. False with a message when a key is missing or a range is empty.
bool LeagueGen_BuildCoachDB(const std::string& params, const std::string& firstNames, const std::string& lastNames,
                            std::vector<u8>* out, std::string* error);

// The player image after `trades` trades: in trade k the first major-roster
// player of club 2k and the first of club 2k + 1 at the same position change
// clubs (club, batting orders, roster, rotation slot and staff role go with
// the place). The web server's downloadable rosters.
std::vector<u8> LeagueGen_TradedImage(const std::vector<u8>& players, int trades);
