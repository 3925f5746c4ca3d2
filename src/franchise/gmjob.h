// The general manager's job: his contract and its yearly step, the
// extension his owner may offer, the end of a job with the other owners'
// offers, a new job, the clubs for sale and the longest stint.
#pragma once

#include "platform/types.h"

inline constexpr i32 GMJOB_ENTRIES = 20;
inline constexpr i32 GMJOB_SIZE = 20;  // i32 team, month, day, year; u8 status; 3 spare
inline constexpr i32 GMJOB_EMPLOYED = 0, GMJOB_FIRED = 1, GMJOB_QUIT = 2, GMJOB_EXPIRED = 3;

// The salary (BP) and contract years an owner offers the general manager
// for his reputation; the same owner offers the same terms all year.
i32 Owner_OfferSalary(const u8* owner);
i32 Owner_OfferYears(const u8* owner);
// The row of the offer tables a reputation falls in (tests).
i32 Owner_SalaryRow(i32 reputation);
i32 Owner_YearsRow(i32 reputation);
// Once a year, at the end-of-season main menu's first showing in a new year.
void GMCareer_YearlyContractStep();
// 1 when the user's owner offers an extension (only with fewer than two
// contract years left).
int GMCareer_OwnerOffersExtension();
// Ends the general manager's job with a status (1 fired, 2 quit, 3 contract
// expired); -> the number of job offers he gets (the listed clubs).
i32 GMCareer_EndJob(i32 status);
// 1 when the club (team record) offers a job to a general manager leaving a
// club of hitting-and-pitching rating h with this reputation.
int Owner_MakesOffer(const u8* team, i32 h, i32 reputation);
// A new employment with the club.
void GMCareer_AddJob(i32 team);
// Every club listed for sale at 1.2 times its payroll.
void GMCareer_ListTeamsForSale();
// 1 when the savings reach some club's price.
int GMCareer_CanBuyTeam();
// The name of the club where the general manager stayed longest ("" with
// no job).
const char* GMCareer_GetLongestStintTeam();
// The dialog callbacks of the yearly step (event 4 the text, 3 the answer).
int GMCareer_YearsLeftAnswer(int event, int value, char* text);
int GMCareer_ExtensionAnswer(int event, int value, char* text);
int GMCareer_ContractExpiredAnswer(int event, int value, char* text);
