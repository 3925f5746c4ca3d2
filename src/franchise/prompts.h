// The career's prompts: dialog answer callbacks (DialogAnswerFn) the
// franchise and career menus show.
#pragma once

// The first-time name entry at the end of a franchise's creation.
int Prompt_EnterName(int event, int value, char* text);
