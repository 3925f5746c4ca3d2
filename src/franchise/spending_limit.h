// What the trades ask of the owner in a career: how far he lets the
// payroll go.
#pragma once

#include "platform/types.h"

// The owner's payroll spending limit in budget points: the limit of the
// first active spending-limit goal, 999999 when none (owner goals).
i32 GMCareer_GetSpendingLimit();
// Sets the limit of the first active spending-limit goal (nothing when
// none).
void GMCareer_SetSpendingLimit(i32 value);
