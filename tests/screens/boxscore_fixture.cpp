// The league tests' event scripts and game fixture, for the box-score
// pages built from scripted games.
#include "../league/event_script_fixture.cpp"
