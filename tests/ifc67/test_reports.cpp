// The error report: records, counting, the printing limit and the maximum of errors.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "enthalpix/ifc67.h"
#include "ifc67/fresh_blocks.hpp"

namespace {

// Runs one report and returns exactly what that call wrote to standard output, so an empty string
// means nothing was printed. The length of the name travels as a separate last argument, since the
// routine takes text by pointer and length. The counter and limits in pwserr carry over from call
// to call, so the order of calls within a test matters.
std::string report(const char* name, int32_t code, double x, double y) {
  testing::internal::CaptureStdout();
  pwser(name, &code, &x, &y, std::char_traits<char>::length(name));
  return testing::internal::GetCapturedStdout();
}

// Follows the error line once the maximum is passed. The count of 3 is fixed in the text, so it
// fits tests that set the maximum to 2 and start counting at zero. The number is right-aligned in
// five columns.
const std::string kStop =
    "\n"
    " Execution inhibited due to PWSFTN-ERROR count!\n"
    " Number of diagnosed errors:     3\n"
    "\n";

}  // namespace

// The size of the code decides how many values are printed: below ten in magnitude one, otherwise
// two. The last digit names the last value and what stands before it names the first, with 1 to 5
// for P, T, H, V and S. A negative code changes the wording to non-convergence. So 42 prints V and
// T, while 123 splits into 12, which names nothing, and 3, which is H.
TEST(Ifc67Report, Records) {
  struct Row {
    int32_t code;
    double x, y;
    const char* record;
  };
  // A minus sign takes the blank in front of the digits, so the width stays the same. An exponent
  // of three digits pushes out the letter D, as 1e-120 shows.
  const Row rows[] = {
      {2, 380, 0, " *** PWSFTN-ERROR: Out of range, T=  3.80000000D+02 ***\n"},
      {2, -380, 0, " *** PWSFTN-ERROR: Out of range, T= -3.80000000D+02 ***\n"},
      {12, 1200, 20, " *** PWSFTN-ERROR: Out of range, P=  1.20000000D+03, T=  2.00000000D+01 ***\n"},
      {42, 0.0009, 400, " *** PWSFTN-ERROR: Out of range, V=  9.00000000D-04, T=  4.00000000D+02 ***\n"},
      {-1, 221.5, 0, " *** PWSFTN-ERROR: Non converg., P=  2.21500000D+02 ***\n"},
      {35, 1e-120, 0, " *** PWSFTN-ERROR: Out of range, H=  1.00000000-120, S=  0.00000000D+00 ***\n"},
      // Digits that name no variable print their value after four blanks.
      {0, 1, 0, " *** PWSFTN-ERROR: Out of range      1.00000000D+00 ***\n"},
      {7, 1, 0, " *** PWSFTN-ERROR: Out of range      1.00000000D+00 ***\n"},
      {-60, 1, 2, " *** PWSFTN-ERROR: Non converg.      1.00000000D+00      2.00000000D+00 ***\n"},
      {123, 1, 2, " *** PWSFTN-ERROR: Out of range      1.00000000D+00, H=  2.00000000D+00 ***\n"},
  };
  int n = 0;
  for (const Row& r : rows) {
    EXPECT_EQ(report("PWS_PT", r.code, r.x, r.y), r.record) << r.code;
    // Non-convergence counts like a range error. The first row expects 1, so the test relies on a
    // counter that starts at zero.
    EXPECT_EQ(pwserr.count, ++n);
  }
}

TEST(Ifc67Report, OneValueCodeDoesNotReadTheSecondValue) {
  int32_t code = 1;
  const double p = 230;
  testing::internal::CaptureStdout();
  // The null pointer would crash the test if a code of one digit made the routine read the second
  // value.
  pwser("X", &code, &p, nullptr, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** PWSFTN-ERROR: Out of range, P=  2.30000000D+02 ***\n");
}

TEST(Ifc67Report, PrintingLimitZeroStillCounts) {
  // The limit suppresses the printed line but not the counting, for codes with one value and with
  // two.
  pwserr.max_print = 0;
  EXPECT_EQ(report("A", 2, 380, 0), "");
  EXPECT_EQ(report("A", 12, 1, 2), "");
  EXPECT_EQ(pwserr.count, 2);
}

TEST(Ifc67Report, PastTheMaximumTheStopRecordsAreWrittenOnceAndTheCallerGoesOn) {
  // The maximum itself is still allowed: the stop records come with the third error, when the
  // count of 3 exceeds 2.
  pwserr.max_errors = 2;
  const std::string line = " *** PWSFTN-ERROR: Out of range, T=  3.80000000D+02 ***\n";
  EXPECT_EQ(report("A", 2, 380, 0), line);
  EXPECT_EQ(report("A", 2, 380, 0), line);
  EXPECT_EQ(report("A", 2, 380, 0), line + kStop);
  EXPECT_EQ(report("A", 2, 380, 0), line);  // still running; no second set of stop records
  EXPECT_EQ(pwserr.count, 4);
  // Once the counter is back under the maximum, passing it again writes them again.
  pwserr.count = 0;
  // These two reports bring the count to 1 and 2 again, and their output is of no interest here.
  // The third passes the maximum.
  report("A", 2, 380, 0);
  report("A", 2, 380, 0);
  EXPECT_EQ(report("A", 2, 380, 0), line + kStop);
  // The routines that report keep working and returning their values.
  const double t = 400;
  // 400 is above the critical temperature, so pws_pt reports an error as well. Its output is
  // captured just to keep it out of the test log.
  testing::internal::CaptureStdout();
  EXPECT_EQ(pws_pt(&t), 0.0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pwserr.count, 4);
}

TEST(Ifc67Report, CountAboveFiveDigitsPrintsAsterisks) {
  pwserr.max_errors = 0;
  // The next report makes the count 100000, six digits in a field of five. The count is already
  // past the maximum of zero beforehand, so the stop records do not depend on this very report
  // crossing the limit.
  pwserr.count = 99999;
  EXPECT_EQ(report("A", 2, 380, 0),
            " *** PWSFTN-ERROR: Out of range, T=  3.80000000D+02 ***\n\n"
            " Execution inhibited due to PWSFTN-ERROR count!\n"
            " Number of diagnosed errors: *****\n\n");
}

TEST(Ifc67Report, CounterStopsAtItsLargestValue) {
  constexpr int32_t top = std::numeric_limits<int32_t>::max();
  // The limits and the counter are set to extreme values below, so the whole block is put back at
  // the end.
  const pws_err_block saved = pwserr;
  pwserr.max_print = 0;
  pwserr.max_errors = top;
  // One step below the largest value: the first report still counts, the second would overflow a
  // signed integer if the counter did not stop.
  pwserr.count = top - 1;
  EXPECT_EQ(report("A", 2, 380, 0), "");
  EXPECT_EQ(pwserr.count, top);
  // At the top the count stays, and never passes a maximum of errors set to it.
  EXPECT_EQ(report("A", 2, 380, 0), "");
  EXPECT_EQ(report("A", 12, 1, 2), "");
  EXPECT_EQ(pwserr.count, top);
  // Below the top, a maximum of errors still stops as before.
  pwserr.max_errors = top - 1;
  // The count cannot rise any more, yet it is greater than the maximum, so the stop records
  // appear. They are not subject to the printing limit of zero, which removes just the error line.
  EXPECT_EQ(report("A", 2, 380, 0),
            "\n"
            " Execution inhibited due to PWSFTN-ERROR count!\n"
            " Number of diagnosed errors: *****\n\n");
  EXPECT_EQ(pwserr.count, top);
  pwserr = saved;
}

TEST(Ifc67Report, OtherChannelsGoToStandardError) {
  // Both streams are captured, so the test also shows that nothing is written twice.
  pwserr.channel = 13;
  int32_t code = 2;
  const double t = 380, y = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  pwser("A", &code, &t, &y, 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(err, " *** PWSFTN-ERROR: Out of range, T=  3.80000000D+02 ***\n");
}
