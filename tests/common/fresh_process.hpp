#pragma once
// Checks about a process in which nothing has happened yet ("before any
// selection", "nothing evaluated"): the statement runs in a new process of the
// same test program, started anew (exec, not fork) and running only the current
// case, so that what earlier cases of the program left behind does not count.
// The statement must come first in its case: the new process runs the case from
// its start up to the statement. Its expectations decide the outcome.
#include <gtest/gtest.h>

#include <cstdlib>

namespace testenv {
// Runs the checks and ends the process with their outcome.
template <class Checks>
[[noreturn]] void run_and_exit(Checks checks) {
  checks();
  std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
}
}  // namespace testenv

#define EXPECT_IN_FRESH_PROCESS(...)                                                          \
  do {                                                                                        \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                           \
    EXPECT_EXIT((::testenv::run_and_exit([&] { __VA_ARGS__; })), ::testing::ExitedWithCode(0), ""); \
  } while (0)
