// What the connection-flow and challenge tests share: the message boxes
// the flow opens compiled into a small dialog file, the flow, challenge,
// menu and session records at their power-on values, the front end's mode,
// and every text sent user to user kept as "LETTER>USER".
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/standin_log.h"
#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "moviebuild/moviebuild.h"
#include "online/challenge.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/session.h"

class OnlineFlowTest : public testing::Test {
 protected:
  static inline std::vector<std::string>* sSent = nullptr;
  std::vector<std::string> sent;

  void SetUp() override {
    std::string error;
    const char* boxes = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Saving_Dialog dialog_vmu
  F
end
dialog Network_OK dialog_choice
  F
  Z "OK"
end
dialog Network_ConnectionError_Dialog dialog_choice
  F
  Z "OK"
end
dialog Network_SignInMethod_Dialog dialog_choice
  F
  Z "Sign in"
  Z "New account"
  Z "Disconnect"
end
dialog Network_NoMemCardOrFirstLogOn_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Network_YesOrNoDialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Network_SucceededAtFindingUser_Dialog dialog_choice
  F
  Z "Yes"
  Z "No"
end
dialog Network_DownloadOrCancel dialog_choice
  F
  Z "Cancel"
end
dialog Online_AcceptDeclineChallenge_Dialog dialog_choice
  F
  Z "Accept"
  Z "Decline"
  Z "Decline all"
end
)";
    ASSERT_TRUE(MovieBuild_Dialogs("online.dlg.txt", boxes, &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    savedMode_ = gAppDirector.current;
    gAppDirector.current = APPDIR_MODE_SHELLDMV;
    Online_Reset();
    Online_ResetFlow();
    Online_ResetChallenge();
    OnlineMenu_ResetState();
    StandIn_ClearLog();
    sSent = &sent;
    Online_TestSetSendObserver([](i32 user, const u8* data, int) {
      if (sSent) sSent->push_back(std::string(1, static_cast<char>(data[0])) + ">" + std::to_string(user));
    });
  }
  void TearDown() override {
    Online_TestSetSendObserver(nullptr);
    sSent = nullptr;
    Online_SetTextCallback(nullptr);
    Online_Reset();
    Online_ResetFlow();
    Online_ResetChallenge();
    OnlineMenu_ResetState();
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    gAppDirector.current = savedMode_;
  }

  // The dialog now open (its symbol, 0 none) and whether a close was asked.
  static u16 OpenDialog() { return DMV_IsDialogOpen() ? Dialog_GetBox()->dialog : 0; }
  static bool CloseAsked() { return DMV_IsDialogOpen() && Dialog_GetBox()->state == DIALOG_CLOSE_REQUESTED; }
  static DialogAnswerFn OpenCallback() { return DMV_GetDialogCallback(); }
  // The text a callback fills in on event 4.
  static std::string TextOf(DialogAnswerFn fn) {
    char text[256] = {};
    fn(4, 0, text);
    return text;
  }
  static std::string SentAll(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& e : v) s += (s.empty() ? "" : " ") + e;
    return s;
  }

  // A text from a user as the lobby delivers it: a count of 0 words, then
  // the body; through the session manager's text handler.
  static void Deliver(i32 sender, const std::string& body) {
    std::vector<u8> payload(4 + body.size());
    std::memcpy(payload.data() + 4, body.data(), body.size());
    LobbyEvent e{};
    e.length = static_cast<u16>(payload.size());
    e.sender = static_cast<u32>(sender);
    Online_TestHandler(15)(&e, payload.data());
  }
  // A reply of the session manager's handler `which` (Online_TestHandler),
  // with the payload's words in host order.
  static void Reply(int which, u8 status, std::vector<u32> words) {
    std::vector<u8> payload(words.size() * 4);
    if (!words.empty()) std::memcpy(payload.data(), words.data(), payload.size());
    LobbyEvent e{};
    e.status = status;
    e.length = static_cast<u16>(payload.size());
    Online_TestHandler(which)(&e, payload.data());
  }

  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
  u8 savedMode_ = 0;
};
