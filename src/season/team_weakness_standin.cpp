// Stand-in until the season assesses its clubs: no club has a weakness.
#include "season/team_weakness.h"

i32 Season_AssessTeamWeaknesses(i32) { return -1; }
