// Stand-in declaration until the season's calendar and simulation screens
// exist.
#pragma once

// One frame of the simulation screen, while simContinue is set and no
// dialog box is open: a tick of the day loop, or its stop prompt, or the
// loop's step once a stretch is done.
void Season_SimulationFrameStep();
