// The replay camera scripts' assembler: the sources in data/replaycams
// (one script a file, 00.txt to 44.txt, one instruction a line in a
// readable text form), their words (src/camera/replaycam_code.h), the
// listing of words in the same form and the generated table
// src/camera/replaycams_data.cpp. The form is docs/formats/replaycam.md.
//
// Every refusal names its file and line ("FILE line N: reason").
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// One script's text.
bool ReplayCam_Assemble(const std::string& file, const std::string& text, std::vector<u32>* words,
                        std::string* error);
// The 45 scripts of a folder, by replay id; each must end with
// REPLAYCAM_END.
bool ReplayCam_AssembleAll(const std::string& dir, std::vector<std::vector<u32>>* scripts, std::string* error);

// The listing of words: one instruction a line (16.16 values as the
// shortest decimals that assemble to the same words), which assembles back
// to the same words. Words that are no instruction, and an instruction cut
// short by the end, are listed as WORD lines.
std::string ReplayCam_List(const u32* words, size_t count);

// The text of src/camera/replaycams_data.cpp.
std::string ReplayCam_DataSource(const std::vector<std::vector<u32>>& scripts);
