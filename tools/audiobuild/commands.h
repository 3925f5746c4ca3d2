// audiobuild's subcommands kept in their own files; each takes the whole
// command line (argv[1] is the subcommand) and answers the exit status.
#pragma once

int Command_Score(int argc, char** argv);     // audiobuild_score.cpp
int Command_WavStats(int argc, char** argv);  // audiobuild_wavstats.cpp
int Command_HeaderSeeds(int argc, char** argv);  // audiobuild_headerseeds.cpp
int Command_GameCheck(int argc, char** argv);  // audiobuild_gamecheck.cpp
