#include "base/staticinit.h"
#include "frontend/pregame.h"

// Until the front end's set-up screens exist the record is either the one
// the title's loading carved or a default nine-inning exhibition, set up by
// the static initialiser; never saved.
static u8 sDefaultRecord[PREGAME_SIZE];
static bool sDefaultReady = false;
static u8* sRecord = nullptr;

static void Pregame_ResetDefault() {
  for (u8& b : sDefaultRecord) b = 0;
  WriteLE32(sDefaultRecord + PREGAME_OFFSET_INNINGS, 9);
  sDefaultReady = true;
}

static void Pregame_StaticInit() {
  Pregame_ResetDefault();
  sRecord = nullptr;
}
static StaticInitRegistrar sPregameInit(0, "pregame record", Pregame_StaticInit);

u8* Pregame_GetSettings() {
  if (sRecord) return sRecord;
  if (!sDefaultReady) Pregame_ResetDefault();
  return sDefaultRecord;
}

void Pregame_SetRecord(u8* record) { sRecord = record; }
