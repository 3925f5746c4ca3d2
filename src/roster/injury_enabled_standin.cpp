// Stand-in for the injury switch until the injury rules exist: the set-up's
// setting in the modes that have one, else the season's option.
#include "frontend/pregame.h"
#include "roster/injury_enabled_standin.h"
#include "season/season.h"
#include "season/season_record.h"

i32 Injury_IsEnabled() {
  const u8* pregame = Pregame_GetSettings();
  const u8 mode = pregame ? pregame[PREGAME_OFFSET_GAME_MODE] : 0;
  if (pregame && (mode == 2 || mode == 3 || mode == 7))
    return static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_INJURIES)) != 0 ? 1 : 0;
  const u8* record = Season_GetRecord();
  return record && Season_Settings(record)->injuries != 0 ? 1 : 0;
}
