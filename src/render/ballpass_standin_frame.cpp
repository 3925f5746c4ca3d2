// Stand-ins for the ball, its shadow and the on-field markers until they
// are drawn: the frame renderer calls them in their places; nothing is
// drawn.
#include "render/gamerender.h"

void BallPass_Draw(Ball*, i32) {}
void FieldMarkers_Draw() {}
void CatchMarker_Draw() {}
void ReplayMarkers_Draw() {}
