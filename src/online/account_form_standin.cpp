// Stand-in until the account form exists: its reset is logged.
#include "base/standin_log.h"
#include "online/account_form.h"

void Account_ResetForm() { StandIn_Log("Account_ResetForm"); }
