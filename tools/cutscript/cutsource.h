// The cut-scene script compiler: the sources in data/cutscenes (templates
// in a small text language and the table of the 317 scripts), their
// compilation into the byte code of src/camera/cutscript_code.h, the
// listing of byte code in the same language, and the generated table
// src/camera/cutscripts_data.cpp. The language is docs/formats/cutscript.md.
//
// Every refusal names its file and line ("FILE line N: reason").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/types.h"

struct AnimContent;

// What the compiler knows of a body motion: from data/anim/motions.csv.
struct CutMotion {
  bool loop = false;
  i32 frames = 0;          // 60 a second
  i32 releaseFrame = -1;   // the frame of event 33 (the throw's release), -1 none
};
struct CutMotionTable {
  std::vector<CutMotion> motions;  // by id
  std::map<std::string, i32> ids;  // by name
};
// From the animation sources (data/anim).
bool CutSource_MotionsFromAnim(const AnimContent& content, CutMotionTable* out, std::string* error);
// From data/anim/motions.csv alone.
bool CutSource_ReadMotions(const std::string& csvText, CutMotionTable* out, std::string* error);

// ---- sources ----
inline constexpr u8 CUTPARAM_ACTOR = 0;
inline constexpr u8 CUTPARAM_SPOT = 1;
inline constexpr u8 CUTPARAM_SIDE = 2;
struct CutParam {
  std::string name;
  u8 kind = CUTPARAM_ACTOR;  // CUTPARAM_*
};
struct CutLine {
  int line = 0;
  std::string text;  // comment removed, trimmed
};
struct CutTemplate {
  std::string name;
  std::string file;  // as the refusals name it
  int line = 0;      // of the "template" line
  std::vector<CutParam> params;
  std::vector<CutLine> body;
};
struct CutScriptRow {
  i32 number = 0;
  std::string name;
  std::string tpl;
  std::vector<std::string> args;
  int line = 0;
};
struct CutSources {
  std::map<std::string, CutTemplate> templates;
  std::vector<CutScriptRow> rows;  // 317, in number order
  std::string scriptsFile = "scripts.txt";
};

// A template file: "template NAME PARAM:KIND ..." then its instructions.
bool CutSource_ReadTemplate(const std::string& file, const std::string& text, CutTemplate* out, std::string* error);
// The script table: "NUMBER NAME TEMPLATE ARG ...", one row per script
// 0-316 in order.
bool CutSource_ReadScripts(const std::string& file, const std::string& text, std::vector<CutScriptRow>* out,
                           std::string* error);
// scripts.txt and every "*.cut" of the folder.
bool CutSource_Load(const std::string& dir, CutSources* out, std::string* error);

// ---- compiling ----
// One script: its template's instructions with the row's arguments.
bool CutSource_CompileScript(const CutSources& sources, const CutMotionTable& motions, const CutScriptRow& row,
                             std::vector<u8>* code, std::string* error);
// Instructions without parameters (a listing, or any script text).
bool CutSource_CompileText(const std::string& file, const std::string& text, const CutMotionTable& motions,
                           std::vector<u8>* code, std::string* error);
// All 317 scripts, in number order.
bool CutSource_CompileAll(const CutSources& sources, const CutMotionTable& motions,
                          std::vector<std::vector<u8>>* scripts, std::string* error);

// The listing of byte code: one instruction a line in the source language
// (positions in feet, angles in degrees, motions by id), which compiles
// back to the same bytes. Bytes that are no instruction are listed as
// comments.
std::string CutSource_List(const std::vector<u8>& code);

// The text of src/camera/cutscripts_data.cpp.
std::string CutSource_DataSource(const CutSources& sources, const std::vector<std::vector<u8>>& scripts);
