#include "core/ps2main.h"

int Ps2Main_Main(int, char**) { return 0; }
