// The accessors behind the computed field ids (derived.cpp).
#pragma once

#include "league/statfield.h"

// These extern declarations must be seen where the accessors are defined: a namespace-scope const
// is otherwise local to its source file, and the field table could not link to it.
extern const FieldAccessor FIELD_ACC_SHORT_NAME;      // 2
extern const FieldAccessor FIELD_ACC_PARTNER_NAME;    // 246
extern const FieldAccessor FIELD_ACC_HISTORY_TEXT;    // 62, 79
// BuildTable assigns this one to all of 61-148 and then overrides the text and float ids.
extern const FieldAccessor FIELD_ACC_HISTORY;         // 61-92, 93-148 integer
extern const FieldAccessor FIELD_ACC_HISTORY_FLOAT;   // 83, 111, 112, 139
extern const FieldAccessor FIELD_ACC_FIXED;           // fixed values
extern const FieldAccessor FIELD_ACC_FIXED_FLOAT;     // 276
extern const FieldAccessor FIELD_ACC_SCOUTED;         // 33, 34, 35
extern const FieldAccessor FIELD_ACC_BALLOT;          // 37, 38
extern const FieldAccessor FIELD_ACC_SCOUTED_BATTING; // 39-60
extern const FieldAccessor FIELD_ACC_FIELDING_AT;     // 149-157
extern const FieldAccessor FIELD_ACC_SCOUTED_PITCHING;// 172-182, 256, 258
extern const FieldAccessor FIELD_ACC_ROLE;            // 191, 193-195
// DefenceScore and HitterScore also read 200, 244 and 245 through this accessor, so a change here
// moves those scores.
extern const FieldAccessor FIELD_ACC_BATTING;         // 200-209, 218, 221, 231, 244, 245
extern const FieldAccessor FIELD_ACC_CONDITION;       // 214, 216, 260, 261
extern const FieldAccessor FIELD_ACC_LINEUP_SHARE;    // 247
extern const FieldAccessor FIELD_ACC_SCORES;          // 248-253, 288, 289
extern const FieldAccessor FIELD_ACC_PITCHING;        // 269, 273, 274, 278
extern const FieldAccessor FIELD_ACC_PITCHING_FLOAT;  // 264, 271, 272, 275, 277, 292
