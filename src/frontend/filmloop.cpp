// Film loops: a requested state is taken over on the clip's next update by
// jumping to the transition's marker; a countdown then marks it settled.
#include "frontend/filmloop.h"

namespace {

// Returns itself, so the reassignment in FilmLoop_Update keeps this step installed until
// FilmLoop_SetTables brings another.
FilmLoopHook DefaultStep(i32, FlashObjectRef*) { return FilmLoopHook{DefaultStep}; }

// The installed tables; never saved.
FilmLoopHook sHook{DefaultStep};
FilmLoopState* sLoops = nullptr;
const FilmLoopTransition* sTransitions = nullptr;
i32 sLoopCount = 0;

FilmLoopState* Loop(i32 loop) { return sLoops && loop >= 0 && loop < sLoopCount ? &sLoops[loop] : nullptr; }

}  // namespace

// Both tables are needed: if either is null, neither is kept and the count stays 0, so Loop gives
// null for every index and the queries answer 0.
void FilmLoop_SetTables(FilmLoopHook hook, FilmLoopState* loops, const FilmLoopTransition* transitions) {
  sHook = hook.step ? hook : FilmLoopHook{DefaultStep};
  sLoops = loops && transitions ? loops : nullptr;
  sTransitions = sLoops ? transitions : nullptr;
  sLoopCount = 0;
  if (sLoops)
    while (sLoops[sLoopCount].id >= 0) ++sLoopCount;
}

// A pending request survives unless clearRequests is set, and the next FilmLoop_Update may then
// start a transition from 0 to it.
void FilmLoop_ResetAll(i32 clearRequests) {
  for (i32 i = 0; i < sLoopCount; ++i) {
    FilmLoopState& l = sLoops[i];
    if (!l.resettable) continue;
    l.state = 0;
    l.countdown = 0;
    if (clearRequests) l.request = 0;
  }
}

i32 FilmLoop_IsIdle(i32 loop) {
  const FilmLoopState* l = Loop(loop);
  return l && l->state == 0 && l->countdown == 0 ? 1 : 0;
}

i32 FilmLoop_IsSettled(i32 loop) {
  const FilmLoopState* l = Loop(loop);
  return l && l->countdown == 0 ? 1 : 0;
}

void FilmLoop_Restart(i32 loop) {
  FilmLoopState* l = Loop(loop);
  if (!l) return;
  l->countdown = 2;
  FlashObjectRef ref;
  if (Flash_FindObjectById(&ref, l->clip)) Flash_SetClipSettled(&ref, 0);
}

i32 FilmLoop_GetState(i32 loop) {
  const FilmLoopState* l = Loop(loop);
  return l ? l->state : 0;
}

i32 FilmLoop_GetRequest(i32 loop) {
  const FilmLoopState* l = Loop(loop);
  return l ? l->request : 0;
}

void FilmLoop_RequestState(i32 loop, i32 state) {
  FilmLoopState* l = Loop(loop);
  if (!l) return;
  l->request = static_cast<i8>(state);
  FlashObjectRef ref;
  // Lifts the freeze that FilmLoop_Update sets at rest in state 0; a request for 0 leaves it on.
  if (l->state == 0 && state != 0 && Flash_FindObjectById(&ref, l->clip) && Flash_IsClipFrozen(&ref))
    Flash_SetClipFrozen(&ref, 0);
}

FlashObjectRef* FilmLoop_Update(i32 loop, FlashObjectRef* object) {
  // The hook runs before the loop and object are checked, so a step must cope with an index
  // outside the table and a null object.
  sHook = sHook.step(loop, object);
  if (!sHook.step) sHook = FilmLoopHook{DefaultStep};
  FilmLoopState* l = Loop(loop);
  if (!l || !object) return object;
  // While the clip plays, no transition starts and the countdown stands still.
  if (Flash_IsClipPlaying(object)) {
    Flash_SetClipSettled(object, 0);
    return object;
  }
  if (l->state == l->request) {
    if (l->freezeAtRest && l->state == 0) Flash_SetClipFrozen(object, 1);
    // Set to 2 by a transition, the countdown goes 2, 1, 0 over two updates at rest, and the clip
    // is marked settled on the second.
    if (l->freezeAtRest && l->countdown > 0 && --l->countdown == 0) Flash_SetClipSettled(object, 1);
    if (l->autoReturn && l->state != 0) l->request = 0;
    return object;
  }
  for (const FilmLoopTransition* t = sTransitions; t && t->from >= 0; ++t) {
    if (t->from != l->state || t->to != l->request) continue;
    Flash_SetClipSettled(object, 0);
    if (t->marker) {
      Flash_ClipGotoFrame(object, Flash_FindMarkerFrame(nullptr, t->marker, Flash_GetClipCharacter(object)));
      Flash_SetClipPlaying(object, t->play);
    }
    l->state = l->request;
    l->countdown = 2;
    return object;
  }
  return object;  // no transition yet: the request stays pending
}

FilmLoopState* FilmLoop_DialogLoops() {
  static FilmLoopState loops[2] = {
      {0, 0, 0, 0, SYM_helpmenu, 0, 1, 0, 0},
      {-1, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  return loops;
}

const FilmLoopTransition* FilmLoop_DialogTransitions() {
  static FilmLoopTransition table[FILMLOOP_DIALOG_TRANSITIONS + 1];
  static bool built = false;
  if (!built) {
    u32 k = 0;
    for (i32 n = 1; n <= 10; ++n) {
      // Each n adds ten moves in and one out, so k ends at 10 x 11 = 110 and the end record takes
      // the last slot. Marker ids count up from SYM_Lines1_In and SYM_Lines1_Out: n = 3 uses
      // SYM_Lines1_In + 2, so those ids must stay consecutive.
      for (i32 from = 0; from <= 10; ++from)
        if (from != n) table[k++] = {from, n, static_cast<u16>(SYM_Lines1_In + n - 1), 0, 0};
      table[k++] = {n, 0, static_cast<u16>(SYM_Lines1_Out + n - 1), 1, 0};
    }
    table[k] = {-1, -1, 0, 0, 0};
    built = true;
  }
  return table;
}
