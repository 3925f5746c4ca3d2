// The season's calendar screens as the rest of the season and the headless
// runs use them: the simulation screen's frame step.
#pragma once

// One frame of the simulation screen, while simContinue is set and no
// dialog box is open: a tick of the day loop (at most one game), or, once
// the loop stopped, its stop question (a user team's injury or game) or
// the loop's step after a stretch. The headless season runs call it too.
void Season_SimulationFrameStep();
