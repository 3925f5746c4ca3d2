// The end-of-match hand-off to the statistics server: the client is reset
// and the league result's upload wait opens.
#include "online/online_matchflags.h"
#include "online/online_start.h"
#include "online/stats/statsclient.h"
#include "online_flow_fixture.h"

namespace {

TEST_F(OnlineFlowTest, FinishingAMatchOpensTheLeagueUploadWait) {
  StatsServer_BeginRecords();
  StatsServer_FinishMatch();
  EXPECT_EQ(StatsServer_GetClient()->records, nullptr) << "the client was reset";
  EXPECT_EQ(OpenDialog(), SYM_Saving_Dialog);
  EXPECT_EQ(OpenCallback(), &OnlineWait_UploadLeagueResult);
  StatsServer_Reset();
}

}  // namespace
