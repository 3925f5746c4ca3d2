// What the result accounting asks of the online wait screens: the
// league-result upload's wait (a dialog answer function).
#pragma once

int OnlineWait_UploadLeagueResult(int event, int value, char* text);
