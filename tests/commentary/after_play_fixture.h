// The fielding, play-over and replay lines' fixture: the selectors' small
// game with nine fielders (each called by his uniform number, 10 + his
// field slot, so "C<7809 + slot>" is his name), a batter, a tone-voiced
// disc holding these lines and clips, and the play's notes set directly.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/fielding_lines.h"
#include "commentary/selectors.h"
#include "game/ball.h"
#include "league/playerrecord.h"
#include "play/roles.h"
#include "selector_fixture.h"
#include "sound/playstats.h"

namespace commenttest {

inline constexpr const char* kAfterPlayTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 number {n}\n"
    "clips 2278 58 clip {n+2278}\n"
    "clips 2394 4 clip {n+2394}\n"
    "clips 10658 10 clip {n+10658}\n"
    "clips 10683 3 clip {n+10683}\n"
    "clip 10748 clip 10748\n"
    "lines 1392 84 l{n+1392}\n"
    "line 1955 l1955\n"
    "line 2242 l2242\n"
    "lines 2258 6 l{n+2258}\n"
    "line 6191 l6191\n"
    "lines 6453 7 l{n+6453}\n"
    "lines 6685 60 l{n+6685}\n"
    "line 7077 l7077\n"
    "lines 7923 7 l{n+7923}\n"
    "lines 7950 5 l{n+7950}\n"
    "line 7998 l7998\n";

class AfterPlayTest : public SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    static const CommentDisc disc = DiscOf(kAfterPlayTexts);
    MountOwnDisc(disc);
    Comment_ResetPitchNotes();
    for (i32 slot = FIELDSLOT_PITCHER; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) fielders_[slot] = Fielder(slot);
    batter_ = Make(&batting_, 3, FIELDSLOT_BATTER);
    PlayStats_Instance()->attach(nullptr);
    gGame.inning = 4;
    gGame.outs = 0;
    Quiet();
  }
  void TearDown() override {
    PlayStats_Instance()->attach(nullptr);
    SelectorTest::TearDown();
  }
  // What was said since the last look; the queue emptied.
  std::vector<std::string> Heard() {
    std::vector<std::string> out = Said();
    Quiet();
    return out;
  }
  // The name clip of the fielder in a slot.
  static std::string NameOf(i32 slot) { return Tag('C', COMMENT_UNIFORM_CLIP_BASE + 10 + slot); }
  // A player of a side at a lineup position on a field slot (-1 none).
  Player* Make(GameTeam* team, i32 position, i32 slot = -1) {
    const size_t n = made_++;
    EXPECT_LT(n, kMade);
    Player& p = players_[n % kMade];
    p = Player{};
    bodies_[n % kMade] = CharBody{};
    bodies_[n % kMade].actionState = 1;
    runners_[n % kMade] = PlayerBaserunner{};
    fieldParts_[n % kMade] = PlayerFielder{};
    records_[n % kMade] = PlayerRecord{};
    p.team = team;
    p.character = &bodies_[n % kMade];
    p.runner = &runners_[n % kMade];
    p.fielder = &fieldParts_[n % kMade];
    p.record = &records_[n % kMade];
    p.index = -1;  // no spoken name of his own: his uniform number
    p.lineupPosition = position;
    p.fieldSlot = static_cast<i8>(slot);
    if (slot >= 0) gFieldSlots.slot[slot] = &p;
    return &p;
  }
  Player* Fielder(i32 slot) {
    Player* p = Make(&fielding_, slot + 1, slot);
    const std::string uniform = std::to_string(10 + slot);
    std::memcpy(p->record->bytes + PR_UNIFORM, uniform.data(), 2);
    return p;
  }
  void Act(i32 slot, i32 action) { fielders_[slot]->character->actionId = action; }
  // The contact the play began with: its kind and landing zone.
  static void Contact(u32 kind, u32 zone) {
    gBallInPlayNotes.contactA = kind;
    gBallInPlayNotes.kind = kind;
    gBallInPlayNotes.contactB = zone;
  }
  static CommentPitchNotes& Notes() { return gCommentPitchNotes; }
  // The batting side's lead, in the top of the inning.
  static void Score(i32 lead) {
    gGame.half = 0;
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 2);
    if (lead > 0) Runs(0, 1, static_cast<u8>(lead));
    if (lead < 0) Runs(1, 1, static_cast<u8>(-lead));
  }
  static constexpr size_t kMade = 24;
  Player players_[kMade] = {};
  CharBody bodies_[kMade] = {};
  PlayerBaserunner runners_[kMade] = {};
  PlayerFielder fieldParts_[kMade] = {};
  PlayerRecord records_[kMade] = {};
  size_t made_ = 0;
  Player* fielders_[9] = {};
  Player* batter_ = nullptr;
};

}  // namespace commenttest
