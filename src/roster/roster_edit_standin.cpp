// Stand-in of the injury table's size until injuries exist: no injury
// table is loaded yet, one kind.
#include "roster/injury.h"

i32 Injury_GetKindCount() { return 1; }
