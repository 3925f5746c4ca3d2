// Stand-ins of the playoffs' team pick helpers until the stand-alone
// playoffs' menus exist: the pick rows, the next free team and the roster
// fixing box, as the season's team pick and play menus use them.
#include "season/playoffs_pick_standin.h"

#include <cstdio>

#include "base/mem.h"
#include "frontend/frontend.h"
#include "frontend/optlist.h"
#include "league/teamdb.h"
#include "roster/roster_check.h"
#include "screens/profile.h"
#include "screens/teamselect.h"

namespace {
constexpr i32 kTeams = 30;
// Within an entry the code reads two little-endian 32-bit values: the team at byte 0 and the
// user's profile id at byte 4.
constexpr i32 kSeedBytes = 12;
constexpr i32 kUserNameOffset = 2;  // a profile record's name follows its 2-byte id

i32 SeedTeam(const u8* seeds, i32 k) { return static_cast<i32>(ReadLE32(seeds + kSeedBytes * k)); }

// One row's texts and definitions, in one heap block.
struct PickRow {
  // Points at the team and names members of this same block, so a filled PickRow must stay at its
  // address while its option row is in use.
  OptionValueTable values;
  const char* names[2];
  OptionDef definition;
  char team[24];
  char user[24];
};

i32 sFixTeam = 0;
// Set when the text for sFixTeam has been asked for, cleared once that club is done.
bool sFixStep = false;
}  // namespace

OptionRow* _MakePickTeamRules(i32 count, const u8* seeds) {
  if (count < 0) count = 0;
  if (count > kTeams) count = kTeams;
  // One row more than count, for the zeroed terminator; a count of 0 yields just that row.
  auto* rows = static_cast<OptionRow*>(Mem_Alloc("_MakePickTeamRules", sizeof(OptionRow) * static_cast<u32>(count + 1), 0));
  auto* parts = static_cast<PickRow*>(Mem_Alloc("_MakePickTeamRules", sizeof(PickRow) * static_cast<u32>(count > 0 ? count : 1), 0));
  for (i32 k = 0; k < count; ++k) {
    PickRow& p = parts[k];
    p = PickRow{};
    std::snprintf(p.team, sizeof p.team, "%s", TeamSelect_GetTeamLabel(SeedTeam(seeds, k)));
    const u8* user = Profile_GetUser(static_cast<i32>(ReadLE32(seeds + kSeedBytes * k + 4)));
    std::snprintf(p.user, sizeof p.user, "%s", user ? reinterpret_cast<const char*>(user + kUserNameOffset) : "");
    p.names[0] = p.user;
    p.names[1] = nullptr;
    p.values = OptionValueTable{p.team, 0, p.names};
    p.definition = OptionDef{};
    p.definition.values = &p.values;
    p.definition.kind = 1;
    p.definition.excluded1 = -1;
    p.definition.excluded2 = -1;
    rows[k] = OptionRow{&p.definition, 0, 0, 0, {}};
  }
  rows[count] = OptionRow{};
  return rows;
}

// Only the sign of delta matters, and 0 steps forward: from team 29 with delta 1 the first
// candidate is 0. The thirtieth try is the starting team itself.
i32 Playoffs_NextFreeTeam(i32 team, const u8* seeds, i32 count, i32 delta) {
  i32 t = team;
  for (i32 tries = 0; tries < kTeams; ++tries) {
    t += delta < 0 ? -1 : 1;
    if (t < 0) t = kTeams - 1;
    if (t >= kTeams) t = 0;
    bool taken = false;
    for (i32 k = 0; k < count && !taken; ++k) taken = SeedTeam(seeds, k) == t;
    if (!taken) return t;
  }
  return team;
}

// Works through one club per text request: event 4 names the club and arms the step, the next
// event 2 fixes it and advances. This way each name is supplied before its club's work begins.
int Playoffs_FixRostersAnswer(int event, int, char* text) {
  switch (event) {
    case 0: sFixTeam = 0; break;
    case 4:
      if (text) {
        const u8* t = sFixTeam < kTeams ? TeamDB_GetTeam(sFixTeam) : nullptr;
        if (t) std::snprintf(text, 256, "Fixing the %.16s's roster", reinterpret_cast<const char*>(t + TR_NAME));
        else std::snprintf(text, 256, " ");
      }
      sFixStep = true;
      break;
    case 2:
      if (!DMV_IsDialogShown()) break;
      // After club 29 the index reaches 30, and the next event 2 closes the dialog.
      if (sFixTeam >= kTeams) {
        DMV_CloseDialog();
      } else if (sFixStep) {
        Roster_CheckAndFix(sFixTeam, 0);
        sFixStep = false;
        ++sFixTeam;
      }
      break;
    default: break;
  }
  return 0;
}
