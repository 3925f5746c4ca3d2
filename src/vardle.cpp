// The program entry: reads the host's options, sets up the host layer and
// hands the whole command line to the console start-up.
#include "core/ps2main.h"
#include "platform/cdvd.h"
#include "platform/clock.h"
#include "platform/sys.h"

int main(int argc, char** argv) {
  HostOptions options;
  int parsed = Host_ParseArgs(argc, argv, &options);
  if (parsed != 0) return parsed > 0 ? 0 : 2;
  Host_SetOptions(options);
  Clock_SetVirtual(options.headless);
  // Disc reads complete on a worker thread in normal runs; headless runs
  // complete them at the next service, so they repeat exactly.
  Cdvd_SetWorkerMode(options.headless ? 0 : 1);
  return Ps2Main_Main(argc, argv);
}
