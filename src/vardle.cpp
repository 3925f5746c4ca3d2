// The program entry: hands the command line to the console start-up.
#include "core/ps2main.h"

int main(int argc, char** argv) { return Ps2Main_Main(argc, argv); }
