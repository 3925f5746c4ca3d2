// The compiler's menu statements (docs/formats/moviesrc.md): the `menu`
// block of the root, the button actions that drive menus, key conditions,
// film-loop clips and the glue calls that hand a clip to the game.
#pragma once

#include <string>
#include <vector>

#include "moviebuild/moviesource.h"

struct MovieMenuSpec {
  std::string name;
  std::string ref;  // the page's advance target; empty: none
  enum In { CUT, SLIDE, FADE } in = CUT;
  int frames = 1;  // intro frames, and as many exit frames
};

// An action word of a script: `push MENU`, `back`, `advance`, `action`,
// `help`, `rtc clip|shapes`, `frame-for object|platform`. -> false when the
// words are no menu action (a wrong one sets *why).
bool MovieMenu_Action(const std::vector<std::string>& words, MovieAction* out, std::string* why);
// Key conditions "a", "b", "c" -> their 16-bit values; false for others.
bool MovieMenu_KeyCondition(const std::string& word, u16* out);
// `menu NAME [ref=MENU] [in=cut|slide|fade] [frames=N]`.
bool MovieMenu_ParseHeader(const std::vector<std::string>& words, MovieMenuSpec* out, std::string* why);
// Appends the menu's frames to the root: the intro from the marker frame
// (the page placed, sliding or fading in), the hold frame and the exit.
void MovieMenu_Expand(const MovieMenuSpec& spec, const MovieFrame& page, MovieClip* root);
// `filmloop NAME [table=dialog] [MARKER...]` -> a clip at rest on frame 1
// with one frame for each state marker (the next frame returns to rest).
bool MovieMenu_FilmLoop(const std::vector<std::string>& words, const MovieWhere& where, MovieClip* out,
                        std::string* why);
