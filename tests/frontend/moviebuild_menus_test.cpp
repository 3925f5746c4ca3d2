// The compiler's menu statements: a menu block's frames and markers, the
// button actions and key conditions, film-loop clips, and their refusals.
#include <gtest/gtest.h>

#include <string>

#include "movie_fixtures.h"

namespace {

// Compiles a source that must succeed and returns its dump. The check is an EXPECT because gtest's
// ASSERT macros return without a value and so can't be used in a function that returns a string;
// after a failed compile the dump still runs on whatever the output holds.
std::string Listing(const std::string& source) {
  MovieBuildOutput out;
  std::string error;
  EXPECT_TRUE(MovieTest_Compile(source, &out, &error)) << error;
  return MovieBuild_Dump(out.data);
}

TEST(MovieBuildMenus, AMenuIsItsIntroHoldAndExitOnTheRoot) {
  // First_Menu names Second_Menu, in ref= and through the button's push, before that menu's block
  // appears, so the source also needs forward references to resolve. The checks below are
  // substring searches: they show that a text is present, not its order or how often it occurs.
  const std::string listing = Listing(R"(movie ATTRACT
shape Box 0 0 10 10
button Go
  record up,hit Box 1
  on press push Second_Menu
  on a advance
  on b back
  on c action
end
filmloop Loop Lines2_In Lines2_Out
clip Framed
  frame
    script frame-for platform; rtc shapes
end
root
  frame
    place 900 Loop name=Loop_Clip
  menu First_Menu ref=Second_Menu
    place 1 Go name=First_Go at=10,20
  end
  menu Second_Menu in=slide frames=3
    place 1 Go name=Second_Go at=10,20
  end
end
)");
  // Frame 1; First: intro 2, hold 3, exit 4; Second: intro 5-7, hold 8,
  // exit 9-11.
  for (const char* line : {"frame 2 \"First_Menu\" kind 0", "frame 5 \"Second_Menu\" kind 0",
                           "DefineSprite (", "frames 11", "condition 0xc200", "condition 0xc400", "condition 0xc600",
                           "c0=\"AGlue_HitAdvanceKey\"", "c0=\"AGlue_HitActionKey\"", "\"Lines2_In\" kind",
                           "frame 4 \"Lines2_Out\"", "AGlue_SetFrameBasedOnTargetPlatform", "AGlue_EnableShapeRTC",
                           "AGlue_EnableMovieClipRTC"})
    EXPECT_NE(listing.find(line), std::string::npos) << line;
  // First's intro passes its reference; the slide starts 640 pixels right.
  EXPECT_NE(listing.find("\"iFrameRef\""), std::string::npos);
  // The button is placed at 10,20, so where the slide starts x is 640 + 10 = 650 and y stays 20.
  EXPECT_NE(listing.find("matrix 1,0,0,1,650,20"), std::string::npos) << listing.substr(0, 4000);
}

TEST(MovieBuildMenus, RefusalsNameTheLine) {
  const std::string head = "movie ATTRACT\nshape Box 0 0 10 10\n";  // lines 1-2
  struct Case {
    std::string source;
    std::string error;
  } cases[] = {
      {head + "clip C\n  menu M\n  end\nend\n", "test.movie.txt:4: menus belong to the root"},
      {head + "root\n  menu M in=spin\n  end\nend\n", "test.movie.txt:4: unknown menu option"},
      {head + "root\n  menu M frames=0\n  end\nend\n", "test.movie.txt:4: frames=N counts"},
      {head + "root\n  menu M\n  frame\n  end\nend\n", "test.movie.txt:5: a menu's page has no frames"},
      {head + "root\n  menu M\n    label L\n  end\nend\n", "test.movie.txt:5: a menu's page has its own marker"},
      {head + "root\n  frame\n    script push\nend\n", "test.movie.txt:5: want \"push MENU\""},
      {head + "root\n  frame\n    script rtc all\nend\n", "test.movie.txt:5: want \"rtc clip|shapes\""},
      {head + "root\n  frame\n    script frame-for\nend\n", "test.movie.txt:5: want \"frame-for"},
      {head + "filmloop L\nroot\n  frame\nend\n", "test.movie.txt:3: a film loop of no state markers"},
      {head + "filmloop L table=hud\nroot\n  frame\nend\n", "test.movie.txt:3: unknown film-loop table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    MovieBuildOutput out;
    std::string error;
    EXPECT_FALSE(MovieBuild_CompileText("test.movie.txt", c.source, MovieBuild_HostReader(), &out, &error));
    // rfind with position 0 can match only at the very start, so the file name and line must lead
    // the message; wording after the expected prefix is left open.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
