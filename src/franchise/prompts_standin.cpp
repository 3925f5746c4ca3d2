// Stand-in for the name entry until the career's prompts and keyboards
// exist: its text, and on its close a fixed name in the record and the job
// market, as the two keyboards would leave it (logged).
#include <cstring>

#include "base/standin_log.h"
#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "franchise/prompts.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/shell.h"

int Prompt_EnterName(int event, int, char* text) {
  if (event == 4 && text) {
    std::strcpy(text, "Welcome to ZORV's GM Career Mode.  Please enter your first and last name.");
  } else if (event == 3) {
    StandIn_Log("Prompt_EnterName");
    if (u8* record = GMCareer_GetRecord()) {
      std::memset(record + GMC_GM_FIRST_NAME, 0, 32);
      std::memcpy(record + GMC_GM_FIRST_NAME, "Pat", 3);
      std::memcpy(record + GMC_GM_LAST_NAME, "Manager", 7);
    }
    Screen_GotoMenu(nullptr, SYM_Franchise_FindJob_Menu);
  }
  return 0;
}
