// What a new season asks of the franchise and the general-manager career.
#pragma once

#include "franchise/career.h"

// Creates a franchise from the set-up menus.
void Franchise_CreateFromMenu();
