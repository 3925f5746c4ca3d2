// Stand-in until the general manager's job and the season's verdict exist:
// the end of a job is logged and brings no offers.
#include "base/standin_log.h"
#include "franchise/gmjob.h"

i32 GMCareer_EndJob(i32 status) {
  StandIn_Log("GMCareer_EndJob", status);
  return 0;
}
