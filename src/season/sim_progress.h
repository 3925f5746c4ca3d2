// The simulation's progress box, which a trade offer's "Reject" reopens.
#pragma once

// The answer callback of Season_Schedule3_Menu (frontend DialogAnswerFn).
int Season_SimProgressCallback(int event, int value, char* text);
