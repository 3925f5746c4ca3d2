// Stand-in for the texture subsystem's precomputed decompression chains
// until they exist: nothing is built.
#include "render/pushbuf.h"

int BuildTextureUploadChains() { return 1; }
