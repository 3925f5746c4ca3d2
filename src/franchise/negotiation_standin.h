// Test control of the negotiation stand-in (removed with it).
#pragma once

void Negotiation_StandInSetResigning(int open);
