// audiobuild's subcommands kept in their own files; each takes the whole
// command line (argv[1] is the subcommand) and answers the exit status.
#pragma once

#include <string>

int Command_Score(int argc, char** argv);        // audiobuild_score.cpp
int Command_WavStats(int argc, char** argv);     // audiobuild_wavstats.cpp
int Command_HeaderSeeds(int argc, char** argv);  // audiobuild_headerseeds.cpp
int Command_GameCheck(int argc, char** argv);    // audiobuild_gamecheck.cpp
int Command_SpeechCheck(int argc, char** argv);  // audiobuild_speechcheck.cpp
int Command_SpeechFile(int argc, char** argv);   // audiobuild_speechfile.cpp
int Command_OrganPA(int argc, char** argv);      // audiobuild_organpa.cpp

struct SpeechList;
// Renders and writes a speech list's speech file and archive (the
// speechfile and organpa commands). -> the exit status.
int SpeechFile_Write(const SpeechList& list, const std::string& baseDir, const std::string& cacheDir,
                     const std::string& dirPath, const std::string& binPath);
