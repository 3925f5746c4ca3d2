// The game cast: a simulated game watched one plate appearance at a time
// on the four franchise menus (the field, the batting order and the two
// sides' substitution choices), with the pitching coach's warning, joining
// the game as a played one and simulating the rest at once.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

// The four menus' screen messages -> null when not handled, else the reply.
void* Sim_GameCastHandler(const ScreenMessage& message);
// One step: a plate appearance, a half-inning change, the coach's warning
// or (the game over) the final score.
void Sim_GameCastStep();
// The finished cast: the box score closed, the results processed, the box
// score shown.
void Sim_EndGameCast();
// Dialog answers (event 4 fills the text, event 3 the answer, 1 yes).
int Sim_SimToEndAnswer(int event, int value, char* text);
int Sim_GameOverAnswer(int event, int value, char* text);
int Sim_FinalScoreAnswer(int event, int value, char* text);
int Sim_PitchingCoachAnswer(int event, int value, char* text);
int Sim_JoinGameAnswer(int event, int value, char* text);

// The cast's own words, as the screens and the tests read them.
struct GameCastState {
  int gameOver;     // the game has ended; the next step shows the score
  int autoPlay;     // X: a plate appearance every 45 frames
  i32 autoCounter;  // 0-44
  int coachWarned[2];  // per fielding side, once a cast
  int newPlay;      // set by every step; the ball picture takes it
  int ballShown;
  f32 ballDistance;  // the ball picture's polar place: distance and
  f32 ballAngle;     // angle in degrees
};
GameCastState* Sim_GetGameCastState();
// 1 when a side (0 visitors, 1 home) is the person's: its controller word
// is not -1.
int Sim_IsUserSide(i32 side);
// The menu the trigger leads to from `menu` (+1 right, -1 left).
u16 Sim_GameCastNextView(u16 menu, i32 direction);
// The final score's text into out (capacity bytes).
void Sim_FormatFinalScore(char* out, i32 capacity);

// The data requests (gamecast_texts.cpp): a field's text, a clip's number
// and the pictures; null when the object is not the cast's.
void* Sim_GameCastText(const ScreenMessage& message);
void* Sim_GameCastNumber(const ScreenMessage& message);
void* Sim_GameCastPicture(const ScreenMessage& message);
// The line score of a side into out (the 11 columns laid out).
void Sim_FormatLineScore(char* out, i32 capacity, i32 side);
// The ball picture placed from the newest log entry (draws from the
// presentation's generator); the cast's state keeps it.
void Sim_PlaceBallPicture();
