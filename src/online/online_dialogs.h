// What the connection flow asks of the in-match online dialogs: the letters
// "O" to "Y" the opponent sends, the match flags cleared at a match's start
// and the agreed quit.
#pragma once

// An in-match letter from the opponent.
void OnlineDlg_OnMatchText(char letter);
// The dropped, forfeit, quit and pending-question flags back to 0.
void OnlineDlg_ClearMatchFlags();
// 1 when the match ended by consent.
int OnlineDlg_IsQuitAgreed();
