// Stand-in until the batted-ball calls exist: whether the batted ball's
// landing was foul is what a test set (commentary/comment_standin.h),
// else no.
#include "commentary/base_lines.h"
#include "commentary/comment_standin.h"

i32 Comment_IsFoulLanding() { return CommentStandIn_GetAnswer("Comment_IsFoulLanding") != 0; }
