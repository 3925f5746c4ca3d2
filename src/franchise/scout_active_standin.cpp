// Stand-in of the scouting switch until the franchise's scouting exists:
// on in franchise mode when the attached career's scouting option is.
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/scout.h"
#include "league/franchise_state.h"

int Scout_IsScoutingActive() {
  const u8* career = GMCareer_GetRecord();
  return Franchise_IsActive() && career && static_cast<i8>(career[GMC_OPTIONS + FOPT_SCOUTING]) > 0;
}
