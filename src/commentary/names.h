// The players' spoken names as the commentary keeps them for a game: one
// record per player of each side, and the questions the ballpark's
// announcer asks of them.
#pragma once

#include "platform/types.h"

// A player's spoken-name record: fixed clips of name uses 13-17, a mask of
// the variant uses it holds (bit 15 - u for use u) and where its variant
// clips lie in its side's pool (0: none).
struct SpokenNameRecord {
  i16 clip[5];
  u16 variantMask;
  u32 variants;
};
static_assert(sizeof(SpokenNameRecord) == 16);

inline constexpr i32 COMMENT_SIDE_PLAYERS = 25;
// Clip of a name use 0-17, -1 when the record has none.
i16 Comment_GetNameClip(const SpokenNameRecord* record, i32 use);
// Marks the use's variant said: -> 0, -1 when the record has none.
i32 Comment_ClearNameVariant(SpokenNameRecord* record, i32 use);
// The sides' tables: slot n holds the record of the side's n-th player.
SpokenNameRecord* Comment_GetHomeNameClips();
SpokenNameRecord* Comment_GetVisitorNameClips();
// The kind of contact the commentary noted for the pitch (0 none).
i32 Comment_GetContactKind();
// Its stand-in's test control and the fill the commentary's start runs
// (removed with it).
void Comment_StandInSetContactKind(i32 kind);
void Comment_StandInLoadNames();
