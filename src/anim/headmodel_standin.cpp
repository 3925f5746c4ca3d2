// Stand-in for the player appearance's record and the head models until
// they exist: the look record gets its base values, textures are not
// applied, a head handle keeps its record and name but has no model.
#include <cstring>

#include "anim/character.h"
#include "anim/look.h"

void Look_Construct(PlayerLook* look) {
  look->lookId = -1;
  look->team[0] = look->team[1] = 0xFF;
  look->dirty = 1;
  std::memset(look->partTable, 0, sizeof look->partTable);
}
void Look_ApplyTextures(PlayerLook*) {}
void HeadModel_SetPlayer(HeadModelHandle* head, const PlayerRecord* record) { head->record = record; }
void HeadModel_Load(HeadModelHandle* head, const char* headName, int) { head->name = headName; }
KitClump* HeadModel_GetClump(const HeadModelHandle*) { return nullptr; }
