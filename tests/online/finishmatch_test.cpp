// The end-of-match hand-off to the statistics server: the client is reset
// and the league result's upload wait opens, whose open starts the upload of
// the signed-in user's league records.
#include <cstring>

#include "online/menus/online_menu_state.h"
#include "online/online_matchflags.h"
#include "online/online_start.h"
#include "online/onlinestats.h"
#include "online/stats/statsclient.h"
#include "online_flow_fixture.h"

namespace {

TEST_F(OnlineFlowTest, FinishingAMatchOpensTheLeagueUploadWait) {
  std::strcpy(OnlineMenu_GetState()->signin_name, "Casey");
  StatsServer_BeginRecords();
  StatsServer_AddRecord("Other", 3);
  StatsServer_FinishMatch();
  EXPECT_EQ(OpenDialog(), SYM_Saving_Dialog);
  EXPECT_EQ(OpenCallback(), &OnlineWait_UploadLeagueResult);
  // The old record went with the reset; the one built is the league upload's.
  const StatsClient* c = StatsServer_GetClient();
  ASSERT_EQ(c->record_count, 1);
  EXPECT_STREQ(c->records[0].name, "Casey");
  EXPECT_EQ(c->records[0].record_type, ONLINE_LEAGUE_RECORD);
  StatsServer_Reset();
}

}  // namespace
