// The program entry: reads the host's options, sets up the host layer and
// hands the game its command line (the program's name and the arguments
// after "--") through the console start-up.
#include <vector>

#include "core/ps2main.h"
#include "platform/audioout.h"
#include "platform/cdvd.h"
#include "platform/clock.h"
#include "platform/framedump.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  HostOptions options;
  int parsed = Host_ParseArgs(argc, argv, &options);
  if (parsed != 0) return parsed > 0 ? 0 : 2;
  Host_SetOptions(options);
  // Headless and scripted runs step time: one update step per frame of the
  // main loop on the virtual clock, so a script (or a recording) plays the
  // same steps with or without a window. A window paces those frames to 60
  // a second, so a person watches a replay at its speed. Live play keeps
  // the real clock.
  const bool stepped = options.headless || options.inputPath;
  Clock_SetVirtual(stepped);
  Clock_SetPaced(stepped && !options.headless && !Host_TestUnpaced());
  // Disc reads complete on a worker thread in live play; stepped runs
  // complete them at the next service, so they repeat exactly.
  Cdvd_SetWorkerMode(stepped ? 0 : 1);
  // Headless runs never start the window (no screen needed); others get
  // one when the graphics engine opens.
  if (!options.headless) Window_Request(options.scale);
  if (options.dumpDir && !FrameDump_Start(options.dumpDir, options.dumpEvery)) return 3;
  // The sound output, chosen once: the WAV dump when asked for, the
  // device with a window, else the null sink.
  if (options.dumpAudioPath) {
    if (!AudioOut_OpenWav(options.dumpAudioPath)) return 3;
  } else if (options.headless) {
    AudioOut_OpenNull();
  } else {
    AudioOut_OpenDevice();
  }
  static char kName[] = "vardle";
  std::vector<char*> game;
  game.push_back(argc > 0 && argv[0] ? argv[0] : kName);
  for (i32 i = 0; i < options.gameArgCount; ++i) game.push_back(argv[options.gameArgFirst + i]);
  game.push_back(nullptr);
  const int status = Ps2Main_Main(static_cast<int>(game.size() - 1), game.data());
  AudioOut_Close();
  return status;
}
