// The season's day state as the pre-game lineup screen reads it.
#pragma once

// 1 while a season day is in progress (its flag in the season record).
int Season_IsDayInProgress();
