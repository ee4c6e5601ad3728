#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "tests/support/process_state.hpp"

namespace {
// Every test starts from the state of a fresh process, so tests hold in any order and when many
// run in one process (--gtest_shuffle, --gtest_repeat).
class FreshStateForEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override { ResetProcessState(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  UseTemporaryHome();
  engine::Log::SetEcho(false);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStateForEachTest);
  const int code = RUN_ALL_TESTS();
  RemoveTemporaryHome();
  return code;
}
