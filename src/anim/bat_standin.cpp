// Stand-in for the bats until they exist: the calls are logged and keep
// only the flags.
#include "anim/anim.h"
#include "base/standin_log.h"

// Keeps a bat's flags and nothing more: no motion is played and nothing is placed. Each call is
// logged with the draw-skin number that creation stores after clearing the rest. Reset makes the
// bat unbroken, in hand and visible again, while Bat_ClearInHand leaves the other flags alone.
void Bat_Init(BatObject* bat, i32 drawSkin) {
  StandIn_Log("Bat_Init", drawSkin);
  *bat = BatObject{};
  bat->drawSkin = drawSkin;
}
void Bat_Update(BatObject* bat, f32) { StandIn_Log("Bat_Update", bat->drawSkin); }
void Bat_SetHolderLook(BatObject* bat, const CharBody* holder) {
  StandIn_Log("Bat_SetHolderLook", bat->drawSkin);
  bat->holder = holder;
}
void Bat_Reset(BatObject* bat) {
  StandIn_Log("Bat_Reset", bat->drawSkin);
  bat->broken = 0;
  bat->inHand = 1;
  bat->visible = 1;
}
void Bat_ClearInHand(BatObject* bat) {
  StandIn_Log("Bat_ClearInHand", bat->drawSkin);
  bat->inHand = 0;
}
void Bat_AttachToHands(BatObject* bat, CharBody*, i32 mirror) { StandIn_Log("Bat_AttachToHands", bat->drawSkin, mirror); }
void Bat_PlaceAt(BatObject* bat, const CharBody*) { StandIn_Log("Bat_PlaceAt", bat->drawSkin); }
