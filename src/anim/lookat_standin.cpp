// Stand-in for the head look-at controller until it exists: the calls are
// recorded and change nothing.
#include "anim/character.h"
#include "base/standin_log.h"

void Char_StartLookAt(CharBody*, const f32*, f32 blendSeconds) {
  StandIn_Log("Char_StartLookAt", static_cast<i32>(blendSeconds * 1000.0f));
}
void Char_StopLookAt(CharBody*, f32 blendOutSeconds) {
  StandIn_Log("Char_StopLookAt", static_cast<i32>(blendOutSeconds * 1000.0f));
}
