// Stand-in declaration until the injury questions exist.
#pragma once

// The question about a user team's hurt player (a dialog box's answer
// callback on "Franchise_ManageInjury_Dialog").
int Injury_ManageCallback(int event, int value, char* text);
