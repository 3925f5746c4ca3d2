// The 332-byte player record, the same layout for hitters and pitchers, as
// stored in "FullLeagueStats.stats", in the persistent image and in every
// save. The record is a byte array read and written through the typed
// little-endian accessors below; the layout table is the one definition of
// every named byte.
#pragma once

#include "platform/types.h"

// Part of the stored format: saves and the persistent image hold records of exactly this size, so
// a new field has to take unnamed bytes inside the record instead of making it longer.
inline constexpr u32 PLAYER_RECORD_SIZE = 332;

// No field is a C++ member. Code reaches a value by its PR_ offset and the accessor that fits the
// field's kind in the layout table; nothing checks that the two agree, so a wrong accessor
// compiles and reads neighbouring bytes or loses the sign. Copying the struct copies all bytes,
// the unnamed ones included.
struct PlayerRecord {
  u8 bytes[PLAYER_RECORD_SIZE];
};
// Guards pointer arithmetic over stored arrays of records: any padding would shift each record
// after the first.
static_assert(sizeof(PlayerRecord) == PLAYER_RECORD_SIZE);
// Alignment 1 lets a pointer to any byte of a loaded image be used as a record. A 16-bit or 32-bit
// member would raise the alignment and break that, which is why words go through the little-endian
// accessors.
static_assert(alignof(PlayerRecord) == 1);

// Storage kinds of the layout table.
enum PlayerByteKind : u8 {
  // Holds -128 to 127. A stored byte above 127 reads back negative, so the 255 that marks
  // YEARS_WITH_CLUB comes out of PR_GetI8 as -1 and must be compared as such.
  PRK_I8,    // signed byte
  // Used by the two profile fields alone, BATTING_PROFILE and PITCHING_PROFILE. Their values may
  // pass 127, so they are read with PR_GetU8.
  PRK_U8,    // unsigned byte
  // Two bytes per element, low byte first. The table's count is in elements, not bytes: PARTNER
  // has 4 elements at 268 and fills 268 to 275, and PARTNER_SHARE follows directly at 276.
  PRK_I16,   // signed 16-bit word
  // Four bytes per element, low byte first. NEXT_SALARY is the one field of this kind and fills
  // 228 to 231, right before PROFICIENCY at 232.
  PRK_I32,   // signed 32-bit word
  // No terminator is stored, also where the count is 2. UNIFORM fills bytes 1 and 2 and NAME
  // starts at 3, so reading the uniform as a C string would run on into the name.
  PRK_CHAR,  // one character, read as a signed byte
  // The count is the size of the array with its NUL. NAME has 24 bytes, 3 to 26, and so holds 23
  // characters at most; THROWS follows at 27.
  PRK_TEXT,  // NUL-terminated text in a fixed array
};

// Season flags: the season reset clears B fields with the batting list and
// P fields with the pitching list.
enum PlayerSeasonFlag : u8 {
  // The field belongs to neither season list and keeps its value over the reset: identity,
  // ratings, looks, contract and the archived sums are marked so.
  PRS_NONE = 0,
  // Not only batting counters: fielding counters and the injury fields INJURY_DAYS, INJURY_KIND
  // and DL_DAYS are marked with it too, so clearing the batting list also ends injuries and
  // disabled-list stays.
  PRS_B = 1,
  // A bit of its own beside PRS_B, so that a field can carry both. It marks pitching counters
  // only.
  PRS_P = 2,
  // The two bits together, 1 | 2 = 3. WALKS alone has it, being one word that both lists clear.
  // Test a flag with & and not with ==, or this field is missed.
  PRS_BP = 3,
};

// X(NAME, offset, kind, count, season). `count` elements of the kind (bytes
// for text). The names are the byte offsets' names used by all code.
#define PLAYER_RECORD_FIELDS(X)                                                      \
  X(POSITION,            0, PRK_I8,   1, PRS_NONE) /* 1 P, 2 C, 3 1B ... 9 RF */     \
  X(UNIFORM,             1, PRK_CHAR, 2, PRS_NONE) /* two characters, no NUL */      \
  X(NAME,                3, PRK_TEXT, 24, PRS_NONE) /* "First Last" */               \
  X(THROWS,             27, PRK_CHAR, 1, PRS_NONE) /* 'R' or 'L' */                  \
  X(BATS,               28, PRK_CHAR, 1, PRS_NONE) /* 'R', 'L', 'S' */               \
  X(ORDER_NODH_VS_R,    29, PRK_I8,   1, PRS_NONE) /* lineup-variant batting order */ \
  X(ORDER_DH_VS_L,      30, PRK_I8,   1, PRS_NONE)                                   \
  X(POS_NODH_VS_R,      31, PRK_I8,   1, PRS_NONE) /* lineup-variant positions */    \
  X(POS_DH_VS_R,        32, PRK_I8,   1, PRS_NONE)                                   \
  X(POS_NODH_VS_L,      33, PRK_I8,   1, PRS_NONE)                                   \
  X(POS_DH_VS_L,        34, PRK_I8,   1, PRS_NONE)                                   \
  X(GAMES,              36, PRK_I16,  1, PRS_B)                                      \
  X(AT_BATS,            38, PRK_I16,  1, PRS_B)                                      \
  X(RUNS,               40, PRK_I16,  1, PRS_B)                                      \
  X(HITS,               42, PRK_I16,  1, PRS_B)                                      \
  X(DOUBLES_ALLOWED,    44, PRK_I8,   1, PRS_P)                                      \
  X(TRIPLES_ALLOWED,    45, PRK_I8,   1, PRS_P)                                      \
  X(HOME_RUNS,          46, PRK_I16,  1, PRS_B)                                      \
  X(RBI,                48, PRK_I16,  1, PRS_B)                                      \
  X(WALKS,              50, PRK_I16,  1, PRS_BP)                                     \
  X(STRIKEOUTS,         52, PRK_I16,  1, PRS_B)                                      \
  X(STOLEN_BASES,       54, PRK_I16,  1, PRS_B)                                      \
  X(SACRIFICES,         56, PRK_I8,   1, PRS_B)                                      \
  X(POWER_VS_L,         57, PRK_I8,   1, PRS_NONE) /* rating kind 1 */               \
  X(BAT_RATING_2,       58, PRK_I8,   1, PRS_NONE)                                   \
  X(FIELD_RATING_3,     59, PRK_I8,   1, PRS_NONE)                                   \
  X(BATTING_STANCE,     60, PRK_I8,   1, PRS_NONE)                                   \
  X(CONTACT_VS_R,       61, PRK_I8,   1, PRS_NONE) /* rating kind 0 */               \
  X(APPEARANCE_GROUP,   62, PRK_CHAR, 1, PRS_NONE)                                   \
  X(HEIGHT,             63, PRK_I8,   1, PRS_NONE) /* inches */                      \
  X(PHYSICAL_MEASURE,   64, PRK_I16,  1, PRS_NONE)                                   \
  X(WINDUP_STYLE,       66, PRK_I8,   1, PRS_NONE) /* 0-59 */                        \
  X(WINS,               67, PRK_I8,   1, PRS_P)                                      \
  X(LOSSES,             68, PRK_I8,   1, PRS_P)                                      \
  X(COMPLETE_GAMES,     69, PRK_I8,   1, PRS_P)                                      \
  X(SHUTOUTS,           70, PRK_I8,   1, PRS_P)                                      \
  X(SAVES,              71, PRK_I8,   1, PRS_P)                                      \
  X(INNINGS,            72, PRK_I16,  1, PRS_P) /* whole innings pitched */          \
  X(HITS_ALLOWED,       74, PRK_I16,  1, PRS_P)                                      \
  X(EARNED_RUNS,        76, PRK_I16,  1, PRS_P)                                      \
  X(HOME_RUNS_ALLOWED,  78, PRK_I8,   1, PRS_P)                                      \
  X(WALKS_ALLOWED,      80, PRK_I16,  1, PRS_P)                                      \
  X(STRIKEOUTS_PITCHED, 82, PRK_I16,  1, PRS_P)                                      \
  X(PITCH1_ATTR4,       84, PRK_I8,   1, PRS_NONE)                                   \
  X(STAMINA,            85, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH_RATING_0,     86, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH_RATING_1,     87, PRK_I8,   1, PRS_NONE)                                   \
  X(LOOK_SKIN_TONE,     88, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_GLOVE,         89, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_SIZE,          90, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_BATTING_GLOVES,91, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_GLOVE_STYLE,   92, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_ELBOW,         93, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_HIGH_TOPS,     94, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_MASK,          95, PRK_CHAR, 1, PRS_NONE)                                   \
  X(INJURY_PRONE_0,     96, PRK_I8,   1, PRS_NONE)                                   \
  X(INJURY_PRONE_1,     97, PRK_I8,   1, PRS_NONE)                                   \
  X(CONTACT_VS_L,       98, PRK_I8,   1, PRS_NONE)                                   \
  X(POWER_VS_R,         99, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_RATING_6,      100, PRK_I8,   1, PRS_NONE)                                   \
  X(EDITOR_101,        101, PRK_I8,   1, PRS_NONE) /* set by the player editor */    \
  X(BUNT_FOR_HIT,      102, PRK_I8,   1, PRS_NONE) /* rating kind 7 */               \
  X(SIGNATURE_PITCH,   103, PRK_CHAR, 2, PRS_NONE) /* two-letter pitch code */       \
  X(COACHED_ATTR_A,    105, PRK_I8,   1, PRS_NONE)                                   \
  X(COACHED_ATTR_B,    106, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_RATING_5,      107, PRK_I8,   1, PRS_NONE)                                   \
  X(HIT_ZONES,         108, PRK_I8,   9, PRS_NONE) /* -2..2 each */                  \
  X(STEAL_AGGRESSION,  117, PRK_I8,   1, PRS_NONE) /* rating kind 3 */               \
  X(EDITOR_118,        118, PRK_I8,   1, PRS_NONE)                                   \
  X(FIELD_RATING_0,    119, PRK_I8,   1, PRS_NONE)                                   \
  X(FIELD_RATING_1,    120, PRK_I8,   1, PRS_NONE)                                   \
  X(FIELD_RATING_4,    121, PRK_I8,   1, PRS_NONE)                                   \
  X(FIELD_RATING_2,    122, PRK_I8,   1, PRS_NONE)                                   \
  X(FIELD_RATING_6,    123, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH3_ATTR4,      124, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH3_TYPE,       125, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH1_ATTR1,      126, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH1_ATTR3,      127, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH3_ATTR1,      128, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH3_ATTR3,      129, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH0_TYPE,       130, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH2_TYPE,       131, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH4_ATTR4,      132, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH4_ATTR1,      133, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH4_ATTR3,      134, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH0_ATTR4,      135, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH0_ATTR1,      136, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH0_ATTR3,      137, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH4_TYPE,       138, PRK_I8,   1, PRS_NONE)                                   \
  X(ARM_SLOT_STYLE,    139, PRK_I8,   1, PRS_NONE) /* 0-70 */                        \
  X(LOOK_UNDERSHIRT,   140, PRK_CHAR, 1, PRS_NONE)                                   \
  X(DOUBLES,           142, PRK_I16,  1, PRS_B)                                      \
  X(TRIPLES,           144, PRK_I8,   1, PRS_B)                                      \
  X(CAUGHT_STEALING,   145, PRK_I8,   1, PRS_B)                                      \
  X(GAMES_PITCHED,     146, PRK_I8,   1, PRS_P)                                      \
  X(EXTRA_OUTS,        147, PRK_I8,   1, PRS_P) /* outs beyond whole innings, 0-2 */ \
  X(RUNS_ALLOWED,      148, PRK_I16,  1, PRS_P)                                      \
  X(ORDER_NODH_VS_L,   150, PRK_I8,   1, PRS_NONE)                                   \
  X(ORDER_DH_VS_R,     151, PRK_I8,   1, PRS_NONE)                                   \
  X(COACHED_ATTR_C,    152, PRK_I8,   1, PRS_NONE)                                   \
  X(LOOK_SOCKS,        153, PRK_CHAR, 1, PRS_NONE)                                   \
  X(LOOK_WRISTBANDS,   154, PRK_CHAR, 1, PRS_NONE)                                   \
  X(GAMES_STARTED,     155, PRK_I8,   1, PRS_P)                                      \
  X(PITCH_COUNTER_A,   156, PRK_I8,   1, PRS_P)                                      \
  X(PITCH_COUNTER_B,   157, PRK_I8,   1, PRS_P)                                      \
  X(HIT_BY_PITCH,      158, PRK_I8,   1, PRS_B)                                      \
  X(AB_RISP,           160, PRK_I16,  1, PRS_B) /* runners in scoring position */    \
  X(AB_BASES_LOADED,   162, PRK_I8,   1, PRS_B)                                      \
  X(AB_VS_L,           164, PRK_I16,  1, PRS_B)                                      \
  X(HITS_VS_L,         166, PRK_I8,   1, PRS_B)                                      \
  X(BATTERS_HIT,       170, PRK_I8,   1, PRS_P)                                      \
  X(ASSISTS,           172, PRK_I16,  1, PRS_B)                                      \
  X(SAVE_OPPORTUNITIES,174, PRK_I8,   1, PRS_P)                                      \
  X(PUTOUTS,           176, PRK_I16,  1, PRS_B)                                      \
  X(HITS_RISP,         178, PRK_I8,   1, PRS_B)                                      \
  X(HITS_BASES_LOADED, 179, PRK_I8,   1, PRS_B)                                      \
  X(AB_AGAINST,        180, PRK_I16,  1, PRS_P) /* at-bats against this pitcher */   \
  X(AWARD_GAMES,       182, PRK_I16,  1, PRS_NONE)                                   \
  X(ERRORS,            184, PRK_I8,   1, PRS_B)                                      \
  X(FIELD_RATING_5,    188, PRK_I8,   1, PRS_NONE)                                   \
  X(LOOK_SHIN_GUARD,   189, PRK_CHAR, 1, PRS_NONE)                                   \
  X(MAJOR_ROSTER,      190, PRK_I8,   1, PRS_NONE) /* > 0: on the major roster */    \
  X(ROTATION_SLOT,     191, PRK_I8,   1, PRS_NONE) /* 1-5, 0 none */                 \
  X(OVERALL,           192, PRK_I8,   1, PRS_NONE) /* 0-100 */                       \
  X(STAFF_ROLE,        193, PRK_CHAR, 1, PRS_NONE) /* 'S' 'L' 'M' 'U' 'C' 'R' */     \
  X(ALLSTAR_VOTES,     194, PRK_I16,  1, PRS_NONE)                                   \
  X(INJURY_DAYS,       196, PRK_I8,   1, PRS_B)                                      \
  X(PLAYER_ID,         198, PRK_I16,  1, PRS_NONE)                                   \
  X(PITCH1_TYPE,       200, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH3_ATTR2,      201, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH1_ATTR2,      202, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH4_ATTR2,      203, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH0_ATTR2,      204, PRK_I8,   1, PRS_NONE)                                   \
  X(SELECTABLE_HEAD,   205, PRK_CHAR, 1, PRS_NONE) /* 'Y' or 'y' */                  \
  X(INJURY_KIND,       206, PRK_I8,   1, PRS_B)                                      \
  X(AGE,               207, PRK_I8,   1, PRS_NONE)                                   \
  X(TEAM,              208, PRK_I8,   1, PRS_NONE) /* 0-29, 30/31 All-Star, -1..-3 */\
  X(GAME_SIDE,         212, PRK_I8,   1, PRS_NONE)                                   \
  X(DL_DAYS,           213, PRK_I8,   1, PRS_B) /* days left on the disabled list */ \
  X(HIT_LOCATION,      214, PRK_I8,   1, PRS_NONE) /* hit-location profile */        \
  X(SALARY,            216, PRK_I16,  1, PRS_NONE) /* budget points */               \
  X(CONTRACT_YEARS,    218, PRK_I8,   1, PRS_NONE)                                   \
  X(WALK_FACTOR,       220, PRK_I8,   1, PRS_NONE) /* pitcher's */                   \
  X(STRIKEOUT_FACTOR,  221, PRK_I8,   1, PRS_NONE) /* pitcher's */                   \
  X(EDITOR_222,        222, PRK_I8,   1, PRS_NONE)                                   \
  X(EDITOR_223,        223, PRK_I8,   1, PRS_NONE)                                   \
  X(WORTH,             224, PRK_I16,  1, PRS_NONE)                                   \
  X(NEXT_SALARY,       228, PRK_I32,  1, PRS_NONE)                                   \
  X(PROFICIENCY,       232, PRK_I8,   8, PRS_NONE) /* percent, catcher .. RF */      \
  X(PREVIOUS_TEAM,     240, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCHER_TYPE,      242, PRK_CHAR, 1, PRS_NONE) /* 'S', 'C', other reliever */    \
  X(DEVELOPMENT_POINTS,244, PRK_I16,  1, PRS_NONE)                                   \
  X(DEVELOPMENT_GRADE, 246, PRK_I8,   1, PRS_NONE) /* 1-12 */                        \
  X(ARCHETYPE,         247, PRK_I8,   1, PRS_NONE)                                   \
  X(GROWTH_STOP_AGE,   248, PRK_I8,   1, PRS_NONE)                                   \
  X(DECLINE_AGE,       249, PRK_I8,   1, PRS_NONE)                                   \
  X(POTENTIAL,         250, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_8_VS_L,        251, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_8_VS_R,        252, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_9_VS_L,        253, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_9_VS_R,        254, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_10_VS_L,       255, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_10_VS_R,       256, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH_RATING_2,    257, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH_RATING_3,    258, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH_RATING_4,    259, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH_RATING_5,    260, PRK_I8,   1, PRS_NONE)                                   \
  X(BAT_RATING_4,      261, PRK_I8,   1, PRS_NONE)                                   \
  X(ENERGY,            262, PRK_I8,   1, PRS_NONE) /* 0-100, 100 rested */           \
  X(TEAM_MOOD_A,       263, PRK_I8,   1, PRS_NONE) /* team-wide mood, -99..99 */     \
  X(TEAM_MOOD_B,       264, PRK_I8,   1, PRS_NONE)                                   \
  X(YEARS_WITH_CLUB,   265, PRK_I8,   1, PRS_NONE) /* 255: came in a season */      \
  X(BATTING_PROFILE,   266, PRK_U8,   1, PRS_NONE)                                   \
  X(PITCHING_PROFILE,  267, PRK_U8,   1, PRS_NONE)                                   \
  X(PARTNER,           268, PRK_I16,  4, PRS_NONE) /* per lineup variant, -1 none */ \
  X(PARTNER_SHARE,     276, PRK_I8,   4, PRS_NONE) /* per variant, 100 = never */    \
  X(HISTORY_HEAD,      280, PRK_I16,  1, PRS_NONE) /* first history entry, 0 none */ \
  X(ARCH_GAMES,        282, PRK_I16,  1, PRS_NONE) /* archived seasons' sums: */     \
  X(ARCH_HITS,         284, PRK_I16,  1, PRS_NONE) /* hitter / pitcher meaning */    \
  X(ARCH_WALKS,        286, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_STRIKEOUTS,   288, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_AB_OR_WINS,   290, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_2B_OR_LOSSES, 292, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_3B_OR_SAVES,  294, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_HR_OR_CG,     296, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_RBI_OR_SHO,   298, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_RUNS_OR_ER,   300, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCH_SB_OR_INNINGS,302, PRK_I16,  1, PRS_NONE)                                   \
  X(ARCHIVED_SEASONS,  304, PRK_I8,   1, PRS_NONE)                                   \
  X(STREAK,            305, PRK_I8,   1, PRS_NONE)                                   \
  X(RATING_306,        306, PRK_I8,   1, PRS_NONE)                                   \
  X(RATING_307,        307, PRK_I8,   1, PRS_NONE)                                   \
  X(HEAD_INDEX,        308, PRK_I16,  1, PRS_NONE)                                   \
  X(PITCH2_ATTR4,      310, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH2_ATTR3,      311, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH2_ATTR1,      312, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH2_ATTR2,      313, PRK_I8,   1, PRS_NONE)                                   \
  X(BODY_TYPE,         314, PRK_CHAR, 1, PRS_NONE) /* 'M', 'B', 'H', 'S' */          \
  X(NAME_MARK,         316, PRK_I16,  1, PRS_NONE) /* cleared by a generated name */ \
  X(GENERATED,         318, PRK_I8,   1, PRS_NONE) /* no real-player assets */       \
  X(WEEK_AWARD_LAST,   320, PRK_I16,  1, PRS_NONE)                                   \
  X(WEEK_AWARD_SCORE,  322, PRK_I16,  1, PRS_NONE)                                   \
  X(MONTH_AWARD_LAST,  324, PRK_I16,  1, PRS_NONE)                                   \
  X(MONTH_AWARD_SCORE, 326, PRK_I16,  1, PRS_NONE)                                   \
  X(PITCH_RATING_6,    328, PRK_I8,   1, PRS_NONE)                                   \
  X(PITCH_RATING_7,    329, PRK_I8,   1, PRS_NONE)                                   \
  X(RESIGN_ATTITUDE,   330, PRK_I8,   1, PRS_NONE) /* 0 open, 1 test market, 2 no */ \
  X(CONFIDENCE,        331, PRK_I8,   1, PRS_NONE) /* -100..100 */

// Byte offsets, PR_<NAME>. Offsets are not field ids (see StatField).
enum PlayerByte : u16 {
// Pastes the prefix to the name and keeps only the offset: the HITS row at 42 becomes PR_HITS =
// 42. The other columns are dropped here and reach code through the layout rows.
#define PR_X_ENUM(name, offset, kind, count, season) PR_##name = offset,
  // Unnamed bytes such as 35 and 141 get no enumerator. Equal enumerator values are legal C++, so
  // two rows that overlap compile without a complaint: when adding a field, check its offset plus
  // its width against the next row by hand.
  PLAYER_RECORD_FIELDS(PR_X_ENUM)
#undef PR_X_ENUM
};

// One table row as data, for code that walks the fields instead of naming them. A field fills
// PlayerByteKind_Width(kind) * count bytes from its offset: PARTNER gives 2 * 4 = 8, NAME gives 1
// * 24 = 24.
struct PlayerByteLayout {
  // The row's name as a string literal, without the PR_ prefix: "HITS", not "PR_HITS". It lives as
  // long as the program and needs no copy.
  const char* name;
  // Counted in bytes from the start of the record, the same number as the PR_ enumerator. Offsets
  // run to 331, more than a byte can hold.
  u16 offset;
  // Tells which accessor fits. PRK_TEXT needs PR_GetText, and the other kinds are read one element
  // at a time.
  PlayerByteKind kind;
  // Number of elements, so element i lies at offset + i * width. Held in a byte, which limits a
  // row to 255 elements; the largest is NAME with 24.
  u8 count;
  // May hold both bits, see WALKS.
  PlayerSeasonFlag season;
};

// Made from the same list as the enumerators, so offsets and rows cannot drift apart. The rows
// stand in rising offset order, from POSITION at 0 to CONFIDENCE at 331; keep that order when
// adding one, so that gaps and overlaps stay visible.
inline constexpr PlayerByteLayout PLAYER_RECORD_LAYOUT[] = {
#define PR_X_ROW(name, offset, kind, count, season) {#name, offset, kind, count, season},
    PLAYER_RECORD_FIELDS(PR_X_ROW)
#undef PR_X_ROW
};
// Counts rows, not bytes or elements: HIT_ZONES is one row for nine bytes. It follows the table by
// itself when a row is added.
inline constexpr u32 PLAYER_RECORD_LAYOUT_COUNT = sizeof(PLAYER_RECORD_LAYOUT) / sizeof(PLAYER_RECORD_LAYOUT[0]);

// Bytes of one element of a kind.
constexpr u32 PlayerByteKind_Width(PlayerByteKind kind) {
  // Every kind but the two word kinds falls through to 1, text and characters included. A new
  // wider kind has to be added here, or its fields would be measured as single bytes without any
  // error.
  return kind == PRK_I16 ? 2 : kind == PRK_I32 ? 4 : 1;
}

// The last named byte ends exactly at the record's end.
static_assert(PR_CONFIDENCE == PLAYER_RECORD_SIZE - 1);

// Typed access by byte offset, little-endian.
inline i32 PR_GetI8(const PlayerRecord* r, u32 at) { return static_cast<i8>(r->bytes[at]); }
// The byte is widened without a sign: a stored 200 gives 200 here, while PR_GetI8 gives -56 for
// the same byte.
inline i32 PR_GetU8(const PlayerRecord* r, u32 at) { return r->bytes[at]; }
// The cast to i16 before widening restores the sign: bytes FF FF give -1, the "none" of PARTNER,
// and not 65535. Bytes at and at + 1 are read with no bounds check, so the highest valid offset is
// 330.
inline i32 PR_GetI16(const PlayerRecord* r, u32 at) { return static_cast<i16>(ReadLE16(r->bytes + at)); }
// Reads four bytes from the offset, again unchecked. On a 16-bit field it would mix the following
// bytes into the upper half of the result.
inline i32 PR_GetI32(const PlayerRecord* r, u32 at) { return static_cast<i32>(ReadLE32(r->bytes + at)); }
// For fields compared with letters, such as STAFF_ROLE. Whether plain char is signed depends on
// the platform, so a character field used as a number is better read with PR_GetI8.
inline char PR_GetChar(const PlayerRecord* r, u32 at) { return static_cast<char>(r->bytes[at]); }
// Returns a pointer into the record, not a copy: it shows later changes of the name and dies with
// the record. Use it only for PRK_TEXT fields, since the other character fields have no NUL to
// stop at.
inline const char* PR_GetText(const PlayerRecord* r, u32 at) { return reinterpret_cast<const char*>(r->bytes + at); }
// Keeps the low 8 bits and does not clamp: 130 is stored as 0x82 and reads back as -126. Callers
// must bring a value into range first. Unsigned byte fields can be written with it too, as the
// stored bits are the same.
inline void PR_SetI8(PlayerRecord* r, u32 at, i32 v) { r->bytes[at] = static_cast<u8>(v); }
// Keeps the low 16 bits: 40000 reads back as 40000 - 65536 = -25536. Sums that can pass 32767 need
// a limit before this call.
inline void PR_SetI16(PlayerRecord* r, u32 at, i32 v) { WriteLE16(r->bytes + at, static_cast<u16>(v)); }
// Writes four bytes, so it fits PRK_I32 fields only. At SALARY (216) it would also overwrite
// CONTRACT_YEARS at 218.
inline void PR_SetI32(PlayerRecord* r, u32 at, i32 v) { WriteLE32(r->bytes + at, static_cast<u32>(v)); }
// Copies at most `size` - 1 characters and NUL-fills the rest of the array.
void PR_SetText(PlayerRecord* r, u32 at, u32 size, const char* text);

// A pitcher by primary position.
inline bool PR_IsPitcher(const PlayerRecord* r) { return PR_GetI8(r, PR_POSITION) == 1; }

// The five pitch slots: {type, attribute 1, attribute 2, attribute 3, attribute 4}.
inline constexpr u16 PLAYER_PITCH_SLOTS[5][5] = {
    {PR_PITCH0_TYPE, PR_PITCH0_ATTR1, PR_PITCH0_ATTR2, PR_PITCH0_ATTR3, PR_PITCH0_ATTR4},
    {PR_PITCH1_TYPE, PR_PITCH1_ATTR1, PR_PITCH1_ATTR2, PR_PITCH1_ATTR3, PR_PITCH1_ATTR4},
    {PR_PITCH2_TYPE, PR_PITCH2_ATTR1, PR_PITCH2_ATTR2, PR_PITCH2_ATTR3, PR_PITCH2_ATTR4},
    {PR_PITCH3_TYPE, PR_PITCH3_ATTR1, PR_PITCH3_ATTR2, PR_PITCH3_ATTR3, PR_PITCH3_ATTR4},
    {PR_PITCH4_TYPE, PR_PITCH4_ATTR1, PR_PITCH4_ATTR2, PR_PITCH4_ATTR3, PR_PITCH4_ATTR4},
};

// The season lists: {offset, width} pairs cleared by the season reset, each
// ended by a pair of width 0. Walks (50) stands in both.
struct SeasonClearPair {
  // The same byte offset as the PR_ enumerators. 0 is a real offset (POSITION), so it cannot serve
  // as the end mark.
  i16 offset;
  // A loop over a list has to test this field for its end, before using the pair's offset.
  i16 width;
};
// Matches the layout table: 25 rows marked PRS_B and WALKS as PRS_BP make 26. A new batting field
// needs its row, its pair and this count changed together.
inline constexpr u32 SEASON_BATTING_PAIRS = 26;
// Likewise 22 rows marked PRS_P and WALKS make 23.
inline constexpr u32 SEASON_PITCHING_PAIRS = 23;
// The extra element is the pair of width 0, so the array has 27 elements while the count above
// leaves the end mark out.
extern const SeasonClearPair SEASON_BATTING_LIST[SEASON_BATTING_PAIRS + 1];
// 24 elements with the end mark. Clearing by this list alone also wipes WALKS, a hitter's count,
// while walks given up by a pitcher have their own word, WALKS_ALLOWED at 80.
extern const SeasonClearPair SEASON_PITCHING_LIST[SEASON_PITCHING_PAIRS + 1];
