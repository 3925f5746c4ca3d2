// The end of a general manager's career on screen: the game-over and Hall
// of Fame pages (their pictures loaded while they show) and the high-score
// page, each a page function the franchise's screen handler passes its
// messages to (-> the reply, or null when not answered).
#pragma once

#include "frontend/movie.h"

void* GMOffice_GameOverPage(const ScreenMessage& message);    // GM_GameOver
void* GMOffice_HallOfFamePage(const ScreenMessage& message);  // GM_HallofFame
void* GMOffice_HighScorePage(const ScreenMessage& message);    // GM_HighScore
// The buy-a-club question after the career (event 4 the text, 3 the
// answer: yes the clubs for sale, no the main menu).
int GMCareer_BuyTeamAnswer(int event, int value, char* text);
// The pages' texts (tests): the game-over and Hall of Fame page's story,
// the Hall of Fame line and the high-score list, each into out.
void GMCareer_FormatCareerEndText(u16 menu, u16 field, char* out, i32 capacity);
