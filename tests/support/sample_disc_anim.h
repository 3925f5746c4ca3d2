// The sample disc's animation data for a test: the built disc opened as the
// drive's disc, the animation set-up's loading steps run to their end on a
// pool of the test's own (made current), and everything undone again.
#pragma once

#include <string>
#include <vector>

#include "anim/animdata.h"
#include "anim_banks.h"
#include "base/mem.h"
#include "core/ps2main.h"
#include "disc/skyfs.h"
#include "platform/sys.h"
#include "resource/resource.h"
#include "skyfs_disc.h"

class SampleDiscAnim {
 public:
  // -> the loading steps taken (stopped at 1000), or -1 when the disc image
  // does not open. The pool's memory is kept for the process.
  int Load(u32 heapBytes) {
    static std::vector<u8> arena;
    if (arena.size() < heapBytes) arena.assign(heapBytes, 0);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&heap_, "DRAM", arena.data(), heapBytes, 128, 0);
    Mem_SetCurrentPool(&heap_);
    Sys_SetTraceEnabled(false);
    if (!Cdvd_OpenImage(Path().c_str())) return -1;
    IsoCache_Build("cdrom0:\\");
    SkyFS_Init();
    Anim_InitPermanent();
    int steps = 0;
    for (i32 step = 0; (step = Anim_LoadDataStep(step)) != 0 && steps < 1000; ++steps) SkyFS_Drain();
    Anim_InitMatrixStack();
    return steps;
  }
  void Unload() {
    if (Anim_GetInGamePool()) Anim_ShutdownInGame();
    Resource_CloseAnimLoadDir(Main_GetResources());
    TestDisc_Unmount();
    AnimCodec_ResetHuffmanTables();
    // The banks point into this load's pool.
    AnimTest_EmptyBanks();
    Mem_SetCurrentPool(previous_);
    Sys_SetTraceEnabled(true);
  }
  static std::string Path() { return std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso"; }

 private:
  MemPool heap_{};
  MemPool* previous_ = nullptr;
};
