// The general manager's job: how it ends.
#pragma once

#include "platform/types.h"

// Ends the general manager's job with a status (1 "Fired"); -> the number
// of job offers he gets.
i32 GMCareer_EndJob(i32 status);
