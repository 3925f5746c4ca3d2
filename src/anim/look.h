// What the character model asks of the player appearance and head models.
#pragma once

#include "platform/types.h"

struct PlayerLook;
struct HeadModelHandle;
struct PlayerRecord;
struct KitClump;

// The record's base initialisation: no look id, both team bytes 0xFF,
// dirty, part table cleared.
void Look_Construct(PlayerLook* look);
// Applies the look's textures and part table before a body draw.
void Look_ApplyTextures(PlayerLook* look);
// The head handle shows the record's own head.
void HeadModel_SetPlayer(HeadModelHandle* head, const PlayerRecord* record);
// The head handle takes the named head model.
void HeadModel_Load(HeadModelHandle* head, const char* headName, int force);
// The head's clump, null for none.
KitClump* HeadModel_GetClump(const HeadModelHandle* head);
