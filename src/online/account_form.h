// The account form's reset, as the sign-in questions ask it.
#pragma once

// Empties the account-creation form.
void Account_ResetForm();
