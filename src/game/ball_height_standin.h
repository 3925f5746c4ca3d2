// Test control of the ball height-class stand-in (removed with it): the
// class answered during play state 17.
#pragma once

#include "platform/types.h"

void Ball_StandInSetHeightClass(i32 heightClass);
