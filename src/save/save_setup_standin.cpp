#include "save/save_setup.h"

// Stand-in until the memory-card layer exists.
int Save_Setup(int, int) { return 1; }
