// Stand-in of the user's negotiation record until the contract screens
// exist: no re-signing is negotiated unless a test says so.
#include "franchise/contract.h"
#include "franchise/negotiation_standin.h"

namespace {
int sResigning = 0;
}  // namespace

int Negotiation_IsResigning() { return sResigning; }
void Negotiation_StandInSetResigning(int open) { sResigning = open; }
