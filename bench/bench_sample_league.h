// The sample league (data/league, built in memory by leaguebuild) loaded
// into the league databases, over a heap of its own, with a test font of
// 6-pixel glyphs on the current screen: the world of the benches that
// format list and page texts over real players.
#pragma once

#include <string>
#include <vector>

#include "../tests/support/test_font.h"
#include "../tools/leaguebuild/leaguegen.h"
#include "base/mem.h"
#include "frontend/flash_shapes.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/text.h"
#include "league/statsdb_local.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "save/stickyram.h"

struct BenchSampleLeague {
  std::vector<u8> heap = std::vector<u8>(8u << 20);
  MemPool pool{};
  TestFontScreen font{TestFont_Record(Desc()), {SYM_Arial15}};
  LeagueTables tables;

  static TestFontDesc Desc() {
    TestFontDesc desc;
    desc.highest = 152;
    desc.spaceAdvance = 6;
    desc.advance = [](i32) -> u8 { return 6; };
    return desc;
  }

  BenchSampleLeague() {
    Sys_SetTraceEnabled(false);
    Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
    Mem_SetCurrentPool(&pool);
    StickyRam_Init();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    LeagueSources sources;
    std::string error;
    if (!LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, &error) ||
        !LeagueGen_Build(sources, &tables, &error))
      Sys_Print("bench: the sample league could not be built\n");
    TeamDB_LoadFromMemory(tables.teams.data(), static_cast<u32>(tables.teams.size()));
    StatsDB_LoadLeagueFromMemory(tables.players.data(), static_cast<u32>(tables.players.size()));
    Screen_SetCurrent(font.screen.get());
    Text_Reset();
    Screen_SelectFont(SYM_Arial15);
  }
};
