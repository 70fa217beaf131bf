// The main of every test program: GoogleTest's own, except that a run in which a test was skipped
// and none failed ends with LTN_SKIPPED_EXIT_CODE, which CTest then reports as skipped. Under
// Wine a test program runs as one CTest test, and a skip inside it would otherwise count as a pass.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
    return LTN_SKIPPED_EXIT_CODE;
  }
  return result;
}
