// The career's prompts: dialog answer callbacks (DialogAnswerFn) the
// franchise and career menus show, and the name entry's keyboard steps.
// Event 4 writes the prompt's text into the 256-byte buffer (nothing for a
// null buffer); event 3 carries the answer (1 yes). Every answered prompt
// writes "franchise prompt NAME answer=A" to the franchise log.
#pragma once

#include "platform/types.h"

// "Preparing for the %d season!": fixes one club's major roster each shown
// frame and closes after the 30th; then the owner's goals.
int Prompt_SeasonStart(int event, int value, char* text);
// The first-time name entry: a random first name, then the keyboards.
int Prompt_EnterName(int event, int value, char* text);
// The name keyboards' done steps (keyboard validators).
i32 Prompt_FirstNameDone(char* text, i32 firstCharacter);
i32 Prompt_LastNameDone(char* text, i32 firstCharacter);
int Prompt_WelcomeJobMarket(int event, int value, char* text);
int Prompt_JobMarketHint(int event, int value, char* text);
int Prompt_NotEnoughBP(int event, int value, char* text);
int Prompt_FinishFreeAgency(int event, int value, char* text);
int Prompt_StaffIncomplete(int event, int value, char* text);
int Prompt_LoseChanges(int event, int value, char* text);
int Prompt_ScoutingOff(int event, int value, char* text);
int Prompt_ClearRecordBook(int event, int value, char* text);
// The owner of the highlighted club offers a contract; yes takes the job.
int Prompt_OwnerOffer(int event, int value, char* text);
int Prompt_BuyTeam(int event, int value, char* text);
int Prompt_DontBuyTeam(int event, int value, char* text);
int Prompt_ShowGoals(int event, int value, char* text);
