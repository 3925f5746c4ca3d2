// What a new season asks of the franchise and the general-manager career.
#pragma once

// Keeps every club's overall rating at the season's start (in the season
// record's bytes the career owns).
void GMCareer_StoreTeamRatings();
// Creates a franchise from the set-up menus.
void Franchise_CreateFromMenu();
