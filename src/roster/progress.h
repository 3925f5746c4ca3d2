// A player's yearly development: the age change of his physical ratings and
// the year's development steps.
#pragma once

struct PlayerRecord;

void Progress_AgePhysicalRatings(PlayerRecord* player);
void Progress_YearlyRatingChanges(PlayerRecord* player);
