// The save system's start-up hook.
#pragma once

// -> 1 when the memory-card layer is ready.
int Save_Setup(int a, int b);
