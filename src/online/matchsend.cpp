// The match's plain messages: the link's input, control and voice travel
// unacknowledged; the link keeps its own acknowledgements.
#include "online/link.h"
#include "online/session.h"

int Online_SendMatchPlain(const void* data, int length) { return Online_SendMatchData(data, length, 1); }
