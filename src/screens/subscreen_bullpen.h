// The bullpen screens of the in-game substitution screens: the relievers
// (BullPen_Menu), the pitchers warming up (BullPen2_Menu) and the relievers
// without the "Active Bullpen" option (BullPen3_Menu). A human side sends
// relievers to warm up in its two warming slots, brings one in (warm or
// cold), or starts a double switch with him.
//
// The screens answer from the substitution message handler while one of
// the three menus is current. What they keep of the substitution state is
// in memory only (never saved): opened for a side by SubScreen_Open, the
// pitcher who must be replaced kept until he is.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct PlayerRecord;

inline constexpr i32 BULLPEN_LISTED_PITCHES = 5;  // pitch ratings shown at most

// The bullpen's share of the substitution state. Zeroed for a side by
// SubScreen_BullpenOpen; players are records of the game view.
struct BullpenSubState {
  i32 extra;            // SubScreen_Open's extra argument (callers pass 0)
  i32 team;             // the side's team index
  i32 designatedHitter; // the designated-hitter word (non-zero: one is used)
  u8 side;              // 0 visitors, 1 home
  PlayerRecord* outgoing;  // the side's pitcher
  PlayerRecord* chosen;    // the lineup player chosen (the pitcher here)
  PlayerRecord* incoming;  // the reliever chosen
  i32 bullpenList;         // the list the cursor works on: 0 relievers, 1 warming
};
// The forced change: the pitcher who must be replaced and why (1 a pending
// change at a break in play, 2 a player who cannot go on). Kept across
// openings until he is replaced.
struct BullpenForcedChange {
  PlayerRecord* pitcher;
  u8 cause;
};

// Opening for a side (SubScreen_Open's side, designated-hitter word and
// extra argument): the state zeroed and filled; the forced change kept.
void SubScreen_BullpenOpen(i32 side, i32 designatedHitter, i32 extra);
// A pitcher who must be replaced (null clears) and the cause.
void SubScreen_SetPitcherToReplace(PlayerRecord* pitcher, i32 cause);
const BullpenSubState* SubScreen_GetBullpenState();
const BullpenForcedChange* SubScreen_GetForcedPitcherChange();

// 1 for BullPen_Menu, BullPen2_Menu and BullPen3_Menu.
int SubScreen_IsBullpenMenu(u16 menu);
// The three menus' messages -> the reply, null when not their own (or the
// current menu is none of them).
void* SubScreen_BullpenHandler(const ScreenMessage& message);

// A double switch can start: no designated hitter, no extra argument, at
// least one available pinch hitter (unused, healthy, active, neither
// pitcher nor catcher) and at least two available pitchers on the side.
int SubScreen_CanDoubleSwitch();

// Pitch rating 0-100 of a pitch type 0-16 from its scaled attributes.
i32 SubScreen_PitchRating(const PlayerRecord* pitcher, i32 type);
// His first pitch types (in type order) with a rating above 0, at most
// five, with their ratings -> how many.
i32 SubScreen_ListPitchRatings(const PlayerRecord* pitcher, i32 types[BULLPEN_LISTED_PITCHES],
                               i32 ratings[BULLPEN_LISTED_PITCHES]);

// The lineup-changed flag the substitution screens share: raised by every
// lineup change, cleared when a substitution menu is first shown.
int SubScreen_IsLineupChanged();
void SubScreen_ClearLineupChanged();
