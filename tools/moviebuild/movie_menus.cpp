// The compiler's menu statements: menus on the root's timeline, the
// actions buttons use to move between them, and film-loop clips.
#include "moviebuild/movie_menus.h"

#include <cstdlib>

namespace {

// Expands the source's menu statements into frames, controls and script actions.
// MovieMenu_ParseHeader reads a menu's options into a spec, and MovieMenu_Expand uses it to append
// the menu's intro, hold and exit frames to the root, with Posed working out where each placed
// control stands on the way. MovieMenu_Action and MovieMenu_KeyCondition translate single
// statements and key words. MovieMenu_FilmLoop builds a separate clip with one stop per state
// marker. The parsers return false and put the wanted form in why when a statement is malformed.
constexpr double kSlideDistance = 640.0;  // pixels: a screen's width
constexpr int kMaxMenuFrames = 120;

MovieAction Call(const char* function) {
  MovieAction a;
  a.kind = MovieAction::CALL;
  a.name = function;
  return a;
}

MovieControl ScriptOf(const MovieWhere& where, const std::vector<MovieAction>& actions) {
  MovieControl c;
  c.kind = MovieControl::SCRIPT;
  c.where = where;
  c.script.where = where;
  c.script.actions = actions;
  return c;
}

// A placed control at progress t of the page's way in (0 out, 1 in place).
MovieControl Posed(const MovieControl& place, MovieMenuSpec::In in, double t, bool first) {
  // The pose is worked out from the original placement each time, so rounding does not build up
  // from frame to frame.
  MovieControl c = place;
  if (!first) {
    c.kind = MovieControl::MOVE;
    // After the first frame the control is already on the display list, so a move carries only its
    // depth and new pose, with no character or instance name.
    c.character.clear();
    c.instance.clear();
  }
  if (in == MovieMenuSpec::SLIDE) {
    // The page comes in from the right: at t 0.25 a control still stands 0.75 * 640 = 480 pixels
    // to the right of its place, and at 1 it is in place.
    c.matrix.m[4] = place.matrix.m[4] + (1.0 - t) * kSlideDistance;
    c.matrix.set = true;
  } else if (in == MovieMenuSpec::FADE) {
    // Only alpha is scaled, and adding 0.5 rounds it: 255 at t 0.5 gives 128.
    c.cxform.mul[3] = static_cast<int>(place.cxform.mul[3] * t + 0.5);
    c.cxform.set = true;
  }
  return c;
}

}  // namespace

// w must hold at least the word itself. False with why untouched means that the word is not one of
// these actions; false with why set means that it is, but with wrong arguments.
bool MovieMenu_Action(const std::vector<std::string>& w, MovieAction* out, std::string* why) {
  const std::string& word = w[0];
  if (word == "push") {
    if (w.size() != 2) return *why = "want \"push MENU\"", false;
    *out = Call("AGlue_PushAndGo");
    out->args.push_back({"iFrameRef", w[1]});
    return true;
  }
  static const struct {
    const char* word;
    const char* function;
  } kKeys[] = {{"back", "AGlue_HitBackKey"},
               {"advance", "AGlue_HitAdvanceKey"},
               {"action", "AGlue_HitActionKey"},
               {"help", "AGlue_HitHelpKey"}};
  for (const auto& k : kKeys)
    if (word == k.word) {
      if (w.size() != 1) return *why = std::string("want \"") + k.word + "\"", false;
      *out = Call(k.function);
      return true;
    }
  if (word == "rtc") {
    if (w.size() != 2 || (w[1] != "clip" && w[1] != "shapes")) return *why = "want \"rtc clip|shapes\"", false;
    *out = Call(w[1] == "clip" ? "AGlue_EnableMovieClipRTC" : "AGlue_EnableShapeRTC");
    return true;
  }
  if (word == "frame-for") {
    if (w.size() != 2 || (w[1] != "object" && w[1] != "platform"))
      return *why = "want \"frame-for object|platform\"", false;
    *out = Call(w[1] == "object" ? "AGlue_SetFrameNumberForObject" : "AGlue_SetFrameBasedOnTargetPlatform");
    return true;
  }
  return false;
}

// An unknown word returns false and leaves out as it was.
bool MovieMenu_KeyCondition(const std::string& word, u16* out) {
  if (word == "a") *out = 0xC200;
  else if (word == "b") *out = 0xC400;
  else if (word == "c") *out = 0xC600;
  else return false;
  return true;
}

bool MovieMenu_ParseHeader(const std::vector<std::string>& w, MovieMenuSpec* out, std::string* why) {
  if (w.size() < 2) return *why = "want \"menu NAME [ref=MENU] [in=cut|slide|fade] [frames=N]\"", false;
  out->name = w[1];
  for (size_t k = 2; k < w.size(); ++k) {
    // An option without "=" gets an empty value, so a bare "ref" falls through to the unknown
    // option error.
    const size_t eq = w[k].find('=');
    const std::string key = eq == std::string::npos ? w[k] : w[k].substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : w[k].substr(eq + 1);
    if (key == "ref" && !value.empty()) {
      out->ref = value;
    } else if (key == "in" && (value == "cut" || value == "slide" || value == "fade")) {
      out->in = value == "cut" ? MovieMenuSpec::CUT : value == "slide" ? MovieMenuSpec::SLIDE : MovieMenuSpec::FADE;
    } else if (key == "frames") {
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      // Testing *end refuses trailing text such as "12x". The empty value needs its own test, as
      // there *end is already zero. A number too large for long is clamped by strtol and fails the
      // upper limit.
      if (value.empty() || *end || n < 1 || n > kMaxMenuFrames) return *why = "frames=N counts 1 to 120", false;
      out->frames = static_cast<int>(n);
    } else {
      return *why = "unknown menu option \"" + w[k] + "\"", false;
    }
  }
  return true;
}

void MovieMenu_Expand(const MovieMenuSpec& spec, const MovieFrame& page, MovieClip* root) {
  // These point into page.controls, so page must not be a frame of root: the appends below may
  // move root's frames.
  std::vector<const MovieControl*> places;
  for (const MovieControl& c : page.controls)
    if (c.kind == MovieControl::PLACE) places.push_back(&c);
  // The menu takes 2n + 1 frames: n in, one hold, n out. Four gives nine. n must be at least 1, or
  // the marker frame and the removal would both be missing.
  const int n = spec.frames;
  // The intro: the marker frame places the page and enters the menu.
  for (int k = 1; k <= n; ++k) {
    MovieFrame f;
    f.where = page.where;
    // From all the way out at the marker frame to in place at the last.
    const double t = n == 1 ? 1.0 : static_cast<double>(k - 1) / (n - 1);
    // Only the marker frame carries the page's other controls; later ones just move what was
    // placed. With 5 frames t runs 0, 0.25, 0.5, 0.75, 1, and a single frame goes straight to 1. A
    // cut leaves the later frames empty.
    if (k == 1) {
      f.labels.push_back(spec.name);
      for (const MovieControl& c : page.controls)
        f.controls.push_back(c.kind == MovieControl::PLACE ? Posed(c, spec.in, t, true) : c);
      MovieAction intro = Call("AGlue_MenuIntro");
      if (!spec.ref.empty()) intro.args.push_back({"iFrameRef", spec.ref});
      f.controls.push_back(ScriptOf(page.where, {intro}));
    } else if (spec.in != MovieMenuSpec::CUT) {
      for (const MovieControl* c : places) f.controls.push_back(Posed(*c, spec.in, t, false));
    }
    root->frames.push_back(f);
  }
  MovieFrame hold;
  hold.where = page.where;
  hold.controls.push_back(ScriptOf(page.where, {Call("AGlue_MenuHold")}));
  root->frames.push_back(hold);
  // The exit: the page leaves the way it came, and goes at the last frame.
  for (int k = 1; k <= n; ++k) {
    MovieFrame f;
    f.where = page.where;
    // With n of 4 the poses are 0.75, 0.5 and 0.25, and the fourth frame removes the page instead
    // of showing it at 0.
    if (k < n) {
      if (spec.in != MovieMenuSpec::CUT)
        for (const MovieControl* c : places)
          f.controls.push_back(Posed(*c, spec.in, 1.0 - static_cast<double>(k) / n, false));
    } else {
      // Removal goes by depth alone, one for each control the intro placed, so the page leaves
      // nothing on the root for the next menu.
      for (const MovieControl* c : places) {
        MovieControl r;
        r.kind = MovieControl::REMOVE;
        r.where = c->where;
        r.depth = c->depth;
        f.controls.push_back(r);
      }
      f.controls.push_back(ScriptOf(page.where, {Call("AGlue_MenuExit")}));
    }
    root->frames.push_back(f);
  }
}

bool MovieMenu_FilmLoop(const std::vector<std::string>& w, const MovieWhere& where, MovieClip* out,
                        std::string* why) {
  if (w.size() < 2) return *why = "want \"filmloop NAME [table=dialog] [MARKER...]\"", false;
  out->name = w[1];
  out->where = where;
  std::vector<std::string> markers;
  for (size_t k = 2; k < w.size(); ++k) {
    if (w[k] == "table=dialog") {
      // Adds twenty markers, Lines1_In to Lines10_In and then Lines1_Out to Lines10_Out, beside
      // any named on the line.
      for (const char* way : {"In", "Out"})
        for (int n = 1; n <= 10; ++n) markers.push_back("Lines" + std::to_string(n) + "_" + way);
    } else if (w[k].find('=') != std::string::npos) {
      return *why = "unknown film-loop table \"" + w[k] + "\"", false;
    } else {
      markers.push_back(w[k]);
    }
  }
  if (markers.empty()) return *why = "a film loop of no state markers", false;
  // At rest the clip is handed to the game, which moves it from state to
  // state (this also stops it).
  MovieFrame rest;
  rest.where = where;
  rest.controls.push_back(ScriptOf(where, {Call("AGlue_EnableMovieClipRTC")}));
  out->frames.push_back(rest);
  MovieAction back;
  back.kind = MovieAction::GOTO_FRAME;
  back.frame = 1;
  // Each marker takes two frames, the labelled one and one that jumps back, so the first label is
  // on frame 2, the next on frame 4, and the dialog table alone makes 41 frames. Without the jump
  // the clip would play on into the next state.
  for (const std::string& m : markers) {
    MovieFrame f;
    f.where = where;
    f.labels.push_back(m);
    out->frames.push_back(f);
    MovieFrame after;
    after.where = where;
    after.controls.push_back(ScriptOf(where, {back}));
    out->frames.push_back(after);
  }
  return true;
}
