#include "halt_catcher.h"

#include "platform/sys.h"

namespace {

void ThrowOnHalt(const char* reason) { throw HaltError(reason ? reason : ""); }

// Installed before any test runs; a test that halts unexpectedly fails with
// the reason instead of ending the whole program.
struct InstallHaltHook : ::testing::Environment {
  void SetUp() override { Sys_SetHaltHook(ThrowOnHalt); }
};

const ::testing::Environment* const kInstall = ::testing::AddGlobalTestEnvironment(new InstallHaltHook);

}  // namespace
