// What the trades ask of the owner in a career: how far he lets the
// payroll go.
#pragma once

#include "platform/types.h"

// The owner's payroll spending limit in budget points.
i32 GMCareer_GetSpendingLimit();
