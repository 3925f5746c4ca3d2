// The field table of the team records: stored ids read a byte, word or
// text of the record; computed ids go through the accessors below.
// Averages are integers x 1000; "to the nearest" is (1000 x ratio + 0.5)
// truncated, "truncated" is 1000 x ratio truncated; a ratio with a zero
// denominator is 0.
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/statfield.h"
#include "league/teamdb.h"

namespace {

// The valid-roster mask (bit i: team i's major roster is valid) and the id
// of the last accessor call: the TeamDB state, cleared at program start,
// refreshed by TeamDB_RefreshValidRosterMask.
u32 sValidRosterMask = 0;
i32 sAccessorField = 0;

// Tells a getter how to obtain the value. NONE means the field is read straight from the record at
// its offset. Each other kind is served only by the getter of that kind, and the other getters
// answer 0 or an empty text for it.
enum class Acc : u8 { NONE, INT, FLOAT, TEXT };

struct TeamFieldDescriptor {
  FieldType type;
  // Computed fields hold -1 here, so a getter must look at the accessor before it adds the offset
  // to a record pointer.
  i16 offset;  // stored fields
  Acc accessor;
};

struct IdRange {
  u16 from, to;  // inclusive
};

constexpr std::array<TeamFieldDescriptor, TEAM_FIELD_COUNT> BuildTable() {
  // The fill comes first and the lists below overwrite it, so an id named by no list stays a
  // signed byte at offset 0, which is the team index. If an id were listed twice, the later entry
  // would win.
  std::array<TeamFieldDescriptor, TEAM_FIELD_COUNT> t{};
  // Ids with no value for a team read the start of the record.
  for (auto& d : t) d = {FIELD_I8, 0, Acc::NONE};
  auto stored = [&](u16 id, u16 offset, FieldType type) { t[id] = {type, static_cast<i16>(offset), Acc::NONE}; };
  // Marks whole ranges of ids with one type and one accessor kind. An id listed here also needs a
  // case in the matching accessor, or it ends in that accessor's default.
  auto computed = [&](std::initializer_list<IdRange> ids, FieldType type, Acc acc) {
    for (IdRange r : ids)
      for (u16 id = r.from; id <= r.to; ++id) t[id] = {type, -1, acc};
  };
  stored(11, TR_NAME, FIELD_TEXT);
  stored(13, TR_SHORT_TEXT, FIELD_TEXT);
  // Several stored values answer to two ids: the budget here, and further down the runs allowed,
  // hit by pitch, wins and runs. When an offset or type changes, both entries have to follow.
  stored(14, TR_BUDGET, FIELD_I16);
  stored(15, TR_BUDGET, FIELD_I16);
  stored(30, TR_NEXT_ROTATION, FIELD_I8);
  stored(243, TR_ASSISTS, FIELD_I16);
  stored(241, TR_ERRORS, FIELD_I16);
  stored(242, TR_PUTOUTS, FIELD_I16);
  stored(282, TR_DOUBLES_ALLOWED, FIELD_I16);
  stored(283, TR_TRIPLES_ALLOWED, FIELD_I16);
  stored(263, TR_WALKS_ALLOWED, FIELD_I16);
  stored(279, TR_COMPLETE_GAMES, FIELD_I16);
  stored(265, TR_GAMES_PITCHED, FIELD_I16);
  stored(281, TR_HITS_ALLOWED, FIELD_I16);
  stored(284, TR_HOME_RUNS_ALLOWED, FIELD_I16);
  stored(285, TR_RUNS_ALLOWED, FIELD_I16);
  stored(307, TR_RUNS_ALLOWED, FIELD_I16);
  stored(280, TR_SHUTOUTS, FIELD_I16);
  stored(262, TR_STRIKEOUTS_PITCHED, FIELD_I16);
  stored(267, TR_SAVES, FIELD_I16);
  stored(268, TR_SAVE_OPPORTUNITIES, FIELD_I16);
  stored(223, TR_DOUBLES, FIELD_I16);
  stored(224, TR_TRIPLES, FIELD_I16);
  stored(219, TR_AB_VS_L, FIELD_I16);
  stored(227, TR_AB_BASES_LOADED, FIELD_I16);
  stored(225, TR_AB_RISP, FIELD_I16);
  stored(234, TR_WALKS, FIELD_I16);
  stored(237, TR_CAUGHT_STEALING, FIELD_I16);
  stored(240, TR_HIT_BY_PITCH, FIELD_I16);
  stored(286, TR_HIT_BY_PITCH, FIELD_I16);
  stored(228, TR_HITS_BASES_LOADED, FIELD_I16);
  stored(226, TR_HITS_RISP, FIELD_I16);
  stored(222, TR_HITS_VS_L, FIELD_I16);
  stored(291, TR_LOSSES, FIELD_I16);
  stored(232, TR_RBI, FIELD_I16);
  stored(238, TR_SACRIFICES, FIELD_I16);
  stored(236, TR_STOLEN_BASES, FIELD_I16);
  stored(235, TR_STRIKEOUTS, FIELD_I16);
  stored(290, TR_WINS, FIELD_I16);
  stored(305, TR_WINS, FIELD_I16);
  stored(295, TR_HOME_WINS, FIELD_I16);
  stored(296, TR_HOME_LOSSES, FIELD_I16);
  stored(213, TR_INJURIES, FIELD_I16);
  stored(215, TR_DISABLED, FIELD_I16);
  stored(254, TR_TRADED_AWAY, FIELD_I8);
  stored(255, TR_TRADED_IN, FIELD_I8);
  stored(210, TR_GAMES, FIELD_I16);
  stored(233, TR_RUNS, FIELD_I16);
  stored(306, TR_RUNS, FIELD_I16);
  stored(217, TR_AT_BATS, FIELD_I16);
  stored(220, TR_HITS, FIELD_I16);
  stored(230, TR_HOME_RUNS, FIELD_I16);

  computed({{12, 12}}, FIELD_TEXT, Acc::TEXT);
  // Ids 19-29 have no case of their own in IntAccessor and are passed on to RatingField by its
  // default branch. Id 18 is left out of the range because it is a float.
  computed({{16, 17}, {19, 29}, {31, 32}, {200, 209}, {218, 218}, {221, 221}, {229, 229}, {231, 231}, {239, 239},
            {244, 245}, {269, 270}, {274, 274}, {278, 278}, {298, 300}, {302, 304}, {308, 321}},
           FIELD_I32, Acc::INT);
  computed({{18, 18}, {264, 264}, {271, 273}, {275, 275}, {277, 277}, {292, 294}, {297, 297}, {301, 301}}, FIELD_F32,
           Acc::FLOAT);
  return t;
}

// Built at compile time, so an id of 322 or more in the lists above stops the build instead of
// writing past the array.
constexpr std::array<TeamFieldDescriptor, TEAM_FIELD_COUNT> TEAM_FIELDS = BuildTable();

// Negative ids fall back to id 0 as well, so the getters can index the table with whatever id a
// caller hands them.
const TeamFieldDescriptor& Descriptor(i32 id) { return TEAM_FIELDS[id >= 0 && id < TEAM_FIELD_COUNT ? id : 0]; }

// The record is an array of unsigned bytes, so B and W restore the sign: a stored 0xFF reads as
// -1, not 255.
i32 B(const u8* t, u32 at) { return static_cast<i8>(t[at]); }
i32 W(const u8* t, u32 at) { return static_cast<i16>(ReadLE16(t + at)); }
f32 F(i32 v) { return static_cast<f32>(v); }

// A float read from a table as an integer: values past the i32 range (a
// damaged table) saturate and a NaN reads 0 instead of overflowing the
// conversion; every value in range converts as before (truncation).
i32 SaturatedI32(f32 v) {
  // A NaN is the one value that differs from itself. It has to be caught first, since both range
  // tests below are false for it and it would reach the cast.
  if (v != v) return 0;
  // The bound is 2 to the 31st, which a float holds exactly. The largest i32 has no exact float,
  // so the test is >= against the next power of two.
  if (v >= 2147483648.0f) return 0x7FFFFFFF;
  if (v <= -2147483648.0f) return -0x7FFFFFFF - 1;
  return static_cast<i32>(v);
}

// 2 of 3 gives 666.67, which becomes 667 here and 666 in Truncated1000. The zero test must come
// before the division, since converting an infinity or NaN to an integer is undefined.
i32 Nearest1000(i32 num, i32 den) { return den == 0 ? 0 : static_cast<i32>(1000.0f * (F(num) / F(den)) + 0.5f); }
i32 Truncated1000(i32 num, i32 den) { return den == 0 ? 0 : static_cast<i32>(1000.0f * (F(num) / F(den))); }

// Turns innings and leftover outs into one count, so 7 innings and 2 outs are 23 outs. The
// pitching ratios divide by this and not by whole innings, which would drop the extra outs.
i32 Outs(const u8* t) { return W(t, TR_INNINGS) * 3 + B(t, TR_EXTRA_OUTS); }
f32 InningsOfOuts(const u8* t) { return F(Outs(t)) / 3.0f; }
i32 TotalBases(const u8* t) {
  // The hits already count every hit once, so each extra-base hit adds only its bases beyond the
  // first. Ten hits with 2 doubles, 1 triple and 1 home run give 10 + 2 + 2 + 3 = 17.
  return W(t, TR_HITS) + W(t, TR_DOUBLES) + 2 * W(t, TR_TRIPLES) + 3 * W(t, TR_HOME_RUNS);
}
i32 Slugging(const u8* t) { return Nearest1000(TotalBases(t), W(t, TR_AT_BATS)); }
i32 OnBase(const u8* t) {
  const i32 on = W(t, TR_HITS) + W(t, TR_WALKS) + W(t, TR_HIT_BY_PITCH);
  // Sacrifices enlarge only the denominator: they count as a turn at bat in which the batter did
  // not get on.
  return Nearest1000(on, W(t, TR_AT_BATS) + W(t, TR_WALKS) + W(t, TR_HIT_BY_PITCH) + W(t, TR_SACRIFICES));
}

// The shared winning percentage formula, clamped to 0..1.
f32 WinPct(i32 wins, i32 losses) {
  // A small term that separates equal percentages by games played: 20-10 gets 0.0001 on top of
  // 0.6667, while 10-5 gets only 0.00005.
  const f32 second = F(wins - losses) / 100000.0f;
  // Without wins the ratio is skipped, which also avoids 0 / 0 for a team that has not played. An
  // 0-4 record leaves -0.00004, clamped to 0, and a 5-0 record goes just past 1 and is clamped
  // back.
  f32 pct = wins > 0 ? F(wins) / F(wins + losses) + second : second;
  return pct < 0.0f ? 0.0f : pct > 1.0f ? 1.0f : pct;
}

i32 Clamp100(i32 v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

i32 RatingField(const u8* t, i32 id) {
  const i32 index = B(t, TR_INDEX);
  // Teams from index 30 up are rated 100 without looking at their rating bytes or asking for a
  // computed rating.
  if (index >= 30) return 100;
  const i32 hit = B(t, TR_HITTING_RATING), pitch = B(t, TR_PITCHING_RATING);
  switch (id) {
    case 19:
    // The mean is an integer division, so ratings of 81 and 90 give 85. Ids 25-29 take the default
    // branch, where the rating is worked out outside the record.
    case 22: return Clamp100((hit + pitch) / 2);
    case 20:
    case 23: return Clamp100(hit);
    case 21:
    case 24: return Clamp100(pitch);
    default: return Clamp100(Rating_GetTeamRating(id, index, 0));
  }
}

i32 IntAccessor(const u8* t, i32 id) {
  switch (id) {
    case 16: return Payroll_GetBudgetRemaining(t);
    // The half rounds a positive amount to the nearest whole number, as the conversion itself
    // truncates.
    case 17: return SaturatedI32(ReadLEF32(t + TR_CASH) + 0.5f);
    case 31: {
      const i32 index = B(t, TR_INDEX);
      // The range test guards the shift, as shifting a 32-bit value by 32 or more is undefined.
      // Indexes 30 and 31 pass it but read 0, because the refresh sets bits 0-29 only.
      return index >= 0 && index < 32 ? static_cast<i32>((sValidRosterMask >> index) & 1u) : 0;
    }
    case 32:
      // Ratings 80 and 84 give 41, a standings mark 25, a 50-40 record 10, 400 runs against 380
      // give 20, and 7 wins in the last ten 35: together 131. The sum is not clamped and can be
      // negative.
      return (B(t, TR_HITTING_RATING) + B(t, TR_PITCHING_RATING)) / 4 + (t[TR_STANDINGS_MARK] ? 25 : 0) +
             (W(t, TR_WINS) - W(t, TR_LOSSES)) + (W(t, TR_RUNS) - W(t, TR_RUNS_ALLOWED)) +
             5 * TeamDB_CountRecentWins(t, 10);
    case 200:
    case 203: return Truncated1000(W(t, TR_HITS), W(t, TR_AT_BATS));
    // The record keeps totals and the VS_L share only, so the other share is found by subtraction
    // here and in ids 218 and 221.
    case 201: return Nearest1000(W(t, TR_HITS) - W(t, TR_HITS_VS_L), W(t, TR_AT_BATS) - W(t, TR_AB_VS_L));
    case 202: return Nearest1000(W(t, TR_HITS_VS_L), W(t, TR_AB_VS_L));
    case 204: return Truncated1000(W(t, TR_HITS_RISP), W(t, TR_AB_RISP));
    case 205: return Truncated1000(W(t, TR_HITS_BASES_LOADED), W(t, TR_AB_BASES_LOADED));
    case 206: return Slugging(t);
    case 207:
    case 209: return OnBase(t);
    case 208: return Slugging(t) + OnBase(t);
    case 218: return W(t, TR_AT_BATS) - W(t, TR_AB_VS_L);
    case 221: return W(t, TR_HITS) - W(t, TR_HITS_VS_L);
    case 229: return 1856;
    case 239: return 234;
    case 270: return 204;
    case 231: return TotalBases(t);
    case 244: return W(t, TR_ASSISTS) + W(t, TR_ERRORS) + W(t, TR_PUTOUTS);
    case 245: {
      const i32 chances = W(t, TR_ASSISTS) + W(t, TR_ERRORS) + W(t, TR_PUTOUTS);
      // Errors are part of the chances, so 100 chances with 2 errors give 980.
      return Nearest1000(chances - W(t, TR_ERRORS), chances);
    }
    // The season transfer adds each save to both counters and each blown save to the opportunities
    // alone, so the difference is the number of blown saves.
    case 269: return W(t, TR_SAVE_OPPORTUNITIES) - W(t, TR_SAVES);
    case 274: return Outs(t);
    case 278: return Nearest1000(W(t, TR_HITS_ALLOWED), W(t, TR_AB_AGAINST));
    // Packs a record into one number, wins above the low byte: 10-5 becomes 2565. Unpacking works
    // while the losses stay below 256. Id 302 does the same for away games.
    case 298: return W(t, TR_HOME_WINS) * 256 + W(t, TR_HOME_LOSSES);
    // Away results are not stored; they are the season totals less the home counters, so both must
    // be updated together.
    case 299: return W(t, TR_WINS) - W(t, TR_HOME_WINS);
    case 300: return W(t, TR_LOSSES) - W(t, TR_HOME_LOSSES);
    case 302: return (W(t, TR_WINS) - W(t, TR_HOME_WINS)) * 256 + (W(t, TR_LOSSES) - W(t, TR_HOME_LOSSES));
    case 303: return TeamDB_CountRecentWins(t, 10);
    case 304: return TeamDB_GetStreak(t);
    default:
      if (id >= 19 && id <= 29) return RatingField(t, id);
      return 0;  // 308-321
  }
}

f32 FloatAccessor(const u8* t, i32 id) {
  switch (id) {
    case 18: {
      const i32 payroll = Payroll_GetTeamPayroll(B(t, TR_INDEX), 0);
      return payroll == 0 ? 0.0f : F(W(t, TR_WINS)) / F(payroll);
    }
    case 264: return W(t, TR_WALKS_ALLOWED) == 0 ? 0.0f : F(W(t, TR_STRIKEOUTS_PITCHED)) / F(W(t, TR_WALKS_ALLOWED));
    case 271: {
      const i32 opportunities = W(t, TR_SAVE_OPPORTUNITIES);
      return opportunities == 0 ? 0.0f : F(opportunities - W(t, TR_SAVES)) / F(opportunities);
    }
    case 272:
    // Nine innings times the earned runs over the innings: 3 earned runs in 20 outs give 27 /
    // 6.667 = 4.05.
    case 273: return Outs(t) == 0 ? 0.0f : 9.0f * F(W(t, TR_EARNED_RUNS)) / InningsOfOuts(t);
    case 275: return W(t, TR_GAMES_PITCHED) == 0 ? 0.0f : InningsOfOuts(t) / F(W(t, TR_GAMES_PITCHED));
    case 277:
      return Outs(t) == 0 ? 0.0f : F(W(t, TR_HITS_ALLOWED) + W(t, TR_WALKS_ALLOWED)) / InningsOfOuts(t);
    case 292: return TeamDB_GetWinPct(t);
    case 293:
      // Wins minus losses decide the order. The other two terms add at most 0.53, so they never
      // outweigh one step of that difference. A lower team index adds slightly more, up to 0.03
      // for index 0.
      return F(W(t, TR_WINS) - W(t, TR_LOSSES)) + TeamDB_GetWinPct(t) / 2.0f + F(30 - B(t, TR_INDEX)) / 1000.0f;
    case 294: return W(t, TR_GAMES) == 0 ? 0.0f : F(W(t, TR_RUNS)) / F(W(t, TR_GAMES));
    case 297: return WinPct(W(t, TR_HOME_WINS), W(t, TR_HOME_LOSSES));
    case 301: return WinPct(W(t, TR_WINS) - W(t, TR_HOME_WINS), W(t, TR_LOSSES) - W(t, TR_HOME_LOSSES));
    default: return 0.0f;
  }
}

// The name field with the standings mark, in one static 25-byte buffer
// refilled by every call.
const char* NameWithMark(const u8* t) {
  static char sBuffer[25];
  constexpr u32 NAME_BYTES = TR_NEXT_ROTATION - TR_NAME;  // the name's array ends at the rotation byte
  // The scan is bounded because a name of 16 characters has no terminator and would run on into
  // the rotation byte.
  u32 length = 0;
  while (length < NAME_BYTES && t[TR_NAME + length]) ++length;
  std::memcpy(sBuffer, t + TR_NAME, length);
  sBuffer[length] = 0;
  const char mark = static_cast<char>(t[TR_STANDINGS_MARK]);
  // The mark is hidden only when all three hold: the date mark is reached, a playoffs record
  // exists and a series is current.
  const bool seriesShown = Franchise_HasReachedDateMark() && Playoffs_GetRecord() && Playoffs_GetCurrentSeriesIndex() >= 0;
  // The suffix writes up to length + 3, so a length below 21 keeps the last write at index 23 of
  // the 25 bytes.
  if (mark && Season_GetRecord() && !seriesShown && length < 21) {
    sBuffer[length] = ' ';
    sBuffer[length + 1] = '-';
    sBuffer[length + 2] = mark;
    sBuffer[length + 3] = 0;
  }
  return sBuffer;
}

}  // namespace

u8 TeamDB_GetFieldType(i32 id) { return Descriptor(id).type; }

// The league rank uses this to pick the integer or the float getter. Text fields count as not
// float and so read as 0 there.
int TeamDB_IsFieldNotFloat(i32 id) { return Descriptor(id).type != FIELD_F32 ? 1 : 0; }

i32 TeamDB_GetField(const u8* team, i32 id) {
  const TeamFieldDescriptor& d = Descriptor(id);
  if (d.accessor == Acc::INT) {
    sAccessorField = id;
    return IntAccessor(team, id);
  }
  // Float and text accessor fields leave here, before the switch could use their offset of -1.
  if (d.accessor != Acc::NONE) return 0;
  switch (d.type) {
    case FIELD_I8: return B(team, static_cast<u32>(d.offset));
    case FIELD_I16: return W(team, static_cast<u32>(d.offset));
    case FIELD_I32: return static_cast<i32>(ReadLE32(team + d.offset));
    default: return 0;
  }
}

f32 TeamDB_GetFieldFloat(const u8* team, i32 id) {
  const TeamFieldDescriptor& d = Descriptor(id);
  if (d.accessor == Acc::FLOAT) {
    sAccessorField = id;
    return FloatAccessor(team, id);
  }
  if (d.accessor == Acc::NONE && d.type == FIELD_F32) return ReadLEF32(team + d.offset);
  return 0.0f;
}

const char* TeamDB_GetFieldText(const u8* team, i32 id) {
  const TeamFieldDescriptor& d = Descriptor(id);
  if (d.type != FIELD_TEXT) return "";
  if (d.accessor == Acc::TEXT) {
    sAccessorField = id;
    return NameWithMark(team);
  }
  // Points into the record itself, so the text changes when the record is rewritten.
  return reinterpret_cast<const char*>(team + d.offset);
}

i32 TeamDB_GetDivisionIndex(const u8* team) {
  switch (team[TR_DIVISION]) {
    case 'C': return 1;
    case 'E': return 2;
    default: return 0;
  }
}

f32 TeamDB_GetWinPct(const u8* team) { return WinPct(W(team, TR_WINS), W(team, TR_LOSSES)); }
i32 TeamDB_GetStreak(const u8* team) { return W(team, TR_STREAK); }

i32 TeamDB_CountRecentWins(const u8* team, i32 n) {
  u32 bits = ReadLE32(team + TR_RECENT_RESULTS);
  if (n <= 0) return 0;
  // Keeps the n newest bits: for n = 3 the mask is 7, so results ending in 1011 leave 011 and
  // count 2. From 32 up the whole word is used, since a shift by 32 is undefined.
  if (n < 32) bits &= (1u << n) - 1u;
  return std::popcount(bits);
}

// Field 31 reads this snapshot and not the roster, so a roster change shows there only after the
// next refresh. Starting from 0 drops teams that are no longer valid.
void TeamDB_RefreshValidRosterMask() {
  sValidRosterMask = 0;
  for (i32 i = 0; i < 30; ++i)
    if (Roster_IsMajorRosterValid(i)) sValidRosterMask |= 1u << i;
}

u32 TeamDB_GetValidRosterMask() { return sValidRosterMask; }
