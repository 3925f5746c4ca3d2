// The ballpark organ's cues, composed from a seed on our synthesizer's
// instruments: jingles of 2-3 s (a rising figure and a held chord), chants
// of 4-6 s (an organ call, the crowd's claps and a shout) and songs of
// 6-8 s (a tune over four bars of chords). The same kind and seed give the
// same samples.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// True for "jingle", "chant" and "song".
bool OrganCue_IsKind(const std::string& kind);
// 24,000 Hz mono samples, peak at 80 % of full scale.
std::vector<i16> OrganCue_Compose(const std::string& kind, u32 seed);
