// Test controls of the stand-ins the computer general managers call in the
// franchise (removed with src/franchise/cpugm_franchise_standin.cpp).
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The manager every candidate search finds (null: nobody).
void Staff_StandInSetManagerCandidate(u8* coach);
// What Payroll_GetSpendable and Payroll_GetExpectedIncome answer (0, 0).
void Payroll_StandInSetMoney(i32 spendable, i32 expectedIncome);
// Every control back to its rest.
void CpuGM_StandInResetFranchise();
