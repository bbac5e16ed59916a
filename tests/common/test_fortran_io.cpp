/*
 * Checks Fortran-style reading and writing of text against tables of literal records and expected
 * results. For list-directed input, begin() opens a statement and successive read() calls take its
 * items, moving to further records when the source has them. Targets are preset to a marker such
 * as -1, so a null value or a rejected item shows as an unchanged target. Fixed-column input is
 * checked for short records, blanks and implied decimals. Output is compared as whole strings, so
 * padding, sign and overflow stars count too. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/fortran_io.hpp"

using namespace common::fio;

// ---------------------------------------------------------------- list-directed input

TEST(ListDirected, SeparatorsNullsRepeatsAndSlash) {
  // Three integers read from one record, targets preset to -1.
  struct Case { const char* record; int a, b, c; };
  // In "2*5 9 extra" the repeat fills a and b, 9 goes to c, and "extra" is not looked at, so it
  // causes no error. In "1/" the slash ends the value as well as the statement, without a blank
  // between them.
  const Case cases[] = {
      {"1 2 3", 1, 2, 3},
      {"1,2,3", 1, 2, 3},
      {"  1 ,  2 ,3  ", 1, 2, 3},
      {"1,,3", 1, -1, 3},             // two commas: a null value
      {",2 3", -1, 2, 3},             // a leading comma: a null value
      {"2*5 9 extra", 5, 5, 9},       // repeat count; values after the last item ignored
      {"2* 7", -1, -1, 7},            // r* alone: r null values
      {"1 2 / 9", 1, 2, -1},          // "/" ends the statement
      {"1/", 1, -1, -1},
      {"3*4", 4, 4, 4},
      {"1\t2\t3", 1, 2, 3},
  };
  for (const auto& c : cases) {
    ListReader r{std::string_view(c.record)};
    ASSERT_TRUE(r.begin());
    int a = -1, b = -1, cc = -1;
    // The results are not checked here because they differ by row: a null item does not return
    // Got::Value. ResultCodes covers them.
    r.read(a);
    r.read(b);
    r.read(cc);
    EXPECT_EQ(a, c.a) << c.record;
    EXPECT_EQ(b, c.b) << c.record;
    EXPECT_EQ(cc, c.c) << c.record;
  }
}

TEST(ListDirected, ResultCodes) {
  ListReader r{std::string_view("7, 1.5 , 'x' /")};
  ASSERT_TRUE(r.begin());
  int i = 0;
  EXPECT_EQ(r.read(i), Got::Value);
  EXPECT_EQ(i, 7);
  // The rejected item is used up: the next read meets 'x' and the one after it the slash. Were 1.5
  // kept, the third read would fail again instead of giving Null.
  EXPECT_EQ(r.read(i), Got::Error);  // an integer holds no decimal point
  EXPECT_EQ(i, 7);
  EXPECT_EQ(r.read(i), Got::Error);  // a quoted text is no number
  EXPECT_EQ(r.read(i), Got::Null);   // after "/"
  EXPECT_TRUE(r.slashed());
  EXPECT_FALSE(r.begin());           // a single record only

  ListReader s{std::string_view("5")};
  ASSERT_TRUE(s.begin());
  EXPECT_EQ(s.read(i), Got::Value);
  // Running out of input is End, while a slash gives Null; both leave the target as it was.
  EXPECT_EQ(s.read(i), Got::End);    // a single record does not continue
  EXPECT_EQ(i, 5);

  ListReader none{std::string_view("5")};
  EXPECT_EQ(none.read(i), Got::End);  // no statement begun
}

TEST(ListDirected, RealNotations) {
  struct Case { const char* text; double v; };
  // "1.5+3" has an exponent without a letter, 1.5 times 10 to the 3rd. Values outside the range of
  // a double still parse: 1E400 becomes infinity and 1e-400 becomes 0.
  const Case cases[] = {
      {"1.5", 1.5},     {"1.5+3", 1500.0},  {"2.5d2", 250.0},   {"2.5D2", 250.0},  {"-.5E-1", -0.05},
      {"5.", 5.0},      {"+7", 7.0},        {"1e0", 1.0},       {"1.5q1", 15.0},   {"0.1", 0.1},
      {"1E400", std::numeric_limits<double>::infinity()},       {"1e-400", 0.0},
  };
  for (const auto& c : cases) {
    double v = -1;
    ASSERT_TRUE(parse_real(c.text, v)) << c.text;
    EXPECT_EQ(v, c.v) << c.text;
  }
  // A mantissa needs a digit and an exponent letter needs digits after it. The whole text must be
  // used, so "1.5x" fails rather than giving 1.5. A failure leaves v at 42.
  for (const char* bad : {"", "-", ".", "1.5E", "1..5", "abc", "1.5x", "E5", "1,5", "1.5e+"}) {
    double v = 42;
    EXPECT_FALSE(parse_real(bad, v)) << bad;
    EXPECT_EQ(v, 42);
  }
  double v = 0;
  ASSERT_TRUE(parse_real("-Inf", v));
  EXPECT_TRUE(std::isinf(v) && v < 0);
  ASSERT_TRUE(parse_real("NaN", v));
  // NaN compares unequal even to itself, so the table's EXPECT_EQ could not check it.
  EXPECT_TRUE(std::isnan(v));
}

TEST(ListDirected, Integers) {
  int v = 0;
  // The smallest int is accepted, while 2147483648, one above the largest, is refused instead of
  // wrapping.
  EXPECT_TRUE(parse_int("-2147483648", v));
  EXPECT_EQ(v, -2147483648);
  EXPECT_TRUE(parse_int("+12", v));
  EXPECT_EQ(v, 12);
  for (const char* bad : {"2147483648", "1.0", "1e3", "", "+", "12a"}) {
    v = 3;
    EXPECT_FALSE(parse_int(bad, v)) << bad;
    EXPECT_EQ(v, 3);
  }
}

TEST(ListDirected, TextsAndLogicals) {
  // The reads below must follow the order of the items, since the target's type decides how an
  // item is taken. A doubled quote stands for one quote, a blank inside quotes does not separate,
  // and 2* repeats a quoted text whole.
  ListReader r{std::string_view("'a''b' \"c d\" .true. plain,F 2*'x y'")};
  ASSERT_TRUE(r.begin());
  std::string s, t, p;
  bool l1 = false, l2 = true;
  EXPECT_EQ(r.read(s), Got::Value);
  EXPECT_EQ(r.read(t), Got::Value);
  EXPECT_EQ(r.read(l1), Got::Value);
  EXPECT_EQ(r.read(p), Got::Value);
  EXPECT_EQ(r.read(l2), Got::Value);
  EXPECT_EQ(s, "a'b");
  EXPECT_EQ(t, "c d");
  EXPECT_TRUE(l1);
  EXPECT_EQ(p, "plain");
  EXPECT_FALSE(l2);
  std::string x1, x2;
  r.read(x1);
  r.read(x2);
  EXPECT_EQ(x1, "x y");
  EXPECT_EQ(x2, "x y");
}

TEST(ListDirected, StatementRunsOverRecordsAndSkipsTheRest) {
  // The first statement uses two records, the second takes "1 2" and "3", and the third takes "8
  // /".
  const std::vector<std::string> lines = {"4,", ", 6 99", "1 2", "3", "8 /"};
  ListReader r{std::span<const std::string>(lines)};
  int a = -1, b = -1, c = -1;
  ASSERT_TRUE(r.begin());
  r.read(a);
  r.read(b);
  r.read(c);
  // A comma ending a record is a separator; one starting the next record a null value.
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 6);
  // The next statement starts at a new record (99 is skipped) and continues over records.
  ASSERT_TRUE(r.begin());
  EXPECT_EQ(r.read(a), Got::Value);
  EXPECT_EQ(r.read(b), Got::Value);
  EXPECT_EQ(r.read(c), Got::Value);
  EXPECT_EQ(a + b + c, 6);
  ASSERT_TRUE(r.begin());
  EXPECT_EQ(r.read(a), Got::Value);
  // The slash answers for the remaining items, so no further record is asked for; without it this
  // read would give End.
  EXPECT_EQ(r.read(b), Got::Null);
  EXPECT_FALSE(r.begin());
  EXPECT_EQ(r.read(a), Got::End);
}

// Where a record ends, the separators around that end decide about null values:
// a comma after a record end that followed a value is that value's separator.
TEST(ListDirected, CommasAroundRecordEnds) {
  struct Case { std::vector<std::string> records; int a, b, c; };
  // In {"1", ",,3"} the first comma closes the 1, the second leaves b null, and 3 goes to c. In
  // {"1,", ",2 3"} the 1 is already closed in its own record, so the next comma means a null value
  // and 2 goes to c. An empty record between them changes nothing.
  const Case cases[] = {
      {{"1", ",2", "3"}, 1, 2, 3},
      {{"1 ", "  , 2 3"}, 1, 2, 3},
      {{"1", "", ",2 3"}, 1, 2, 3},
      {{"1,", ",2 3"}, 1, -1, 2},
      {{"1 ,", " ,3 4"}, 1, -1, 3},
      {{"1", ",,3"}, 1, -1, 3},
      {{",", "2 3"}, -1, 2, 3},
      {{",", ",2 3"}, -1, -1, 2},
      {{"", ", 1", "2 3"}, 1, 2, 3},   // records without items open the statement
      {{"1", "", ",", "2 3"}, 1, 2, 3},
  };
  for (const auto& c : cases) {
    ListReader r{std::span<const std::string>(c.records)};
    ASSERT_TRUE(r.begin());
    int a = -1, b = -1, cc = -1;
    r.read(a);
    r.read(b);
    r.read(cc);
    std::string where;
    for (const auto& rec : c.records) where += rec + "|";
    EXPECT_EQ(a, c.a) << where;
    EXPECT_EQ(b, c.b) << where;
    EXPECT_EQ(cc, c.c) << where;
  }
}

TEST(ListDirected, SourceCallbackAndEndOfInput) {
  const std::string records[] = {"1", "2"};
  std::size_t n = 0;
  // The source fills the line and returns true, or returns false at the end of input. The reader
  // calls it again within a statement, which is how b gets its 2 from the second record.
  ListReader r([&](std::string& line) {
    if (n >= std::size(records)) return false;
    line = records[n++];
    return true;
  });
  ASSERT_TRUE(r.begin());
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(r.read(a), Got::Value);
  EXPECT_EQ(r.read(b), Got::Value);
  EXPECT_EQ(r.read(c), Got::End);
  EXPECT_EQ(a * 10 + b, 12);
  EXPECT_FALSE(r.begin());
}

TEST(ListDirected, SplitRecord) {
  // The two commas after 2*b enclose a null value, which appears here as an empty string; "e" lies
  // behind the slash and is dropped.
  EXPECT_EQ(list_directed("a, 2*b ,,'c d' / e"), (std::vector<std::string>{"a", "b", "b", "", "c d"}));
  EXPECT_TRUE(list_directed("   ").empty());
}

// ---------------------------------------------------------------- fixed columns

TEST(FixedColumns, ColumnsOfShortRecords) {
  // Columns count from 1 and both ends are included, so 2 to 4 is "bcd". Columns past the end of
  // the record are cut off, down to an empty result.
  EXPECT_EQ(column("abcdef", 2, 4), "bcd");
  EXPECT_EQ(column("abcdef", 5, 10), "ef");
  EXPECT_EQ(column("abc", 5, 10), "");
  // field_a takes a start column and a width, not an end column, and fills up with blanks on the
  // right to the full width.
  EXPECT_EQ(field_a("Water", 1, 8), "Water   ");
  EXPECT_EQ(field_a(" Water and steam", 1, 6), " Water");
  EXPECT_EQ(field_a("", 3, 2), "  ");
}

TEST(FixedColumns, NumericFields) {
  struct Case { const char* field; int d; double v; };
  // Without a point the last d digits are decimals: "1 2 3" with d = 5 is 123 / 100000 = 0.00123.
  // An exponent then scales that: "12345E2" with d = 2 is 123.45 times 100.
  const Case cases[] = {
      {"5         ", 5, 0.00005},  // implied decimals
      {"1 2 3     ", 5, 0.00123},  // blanks ignored
      {"2.5       ", 5, 2.5},      // a point overrides the implied decimals
      {"12345     ", 2, 123.45},
      {"12345E2   ", 2, 12345.0},  // implied decimals apply to the mantissa
      {"1111.     ", 5, 1111.0},
      {"          ", 5, 0.0},      // blank field
      {"", 5, 0.0},                // missing part of a short line
      {"-1.5D-2   ", 5, -0.015},
      {" 1.0+3", 14, 1000.0},
  };
  for (const auto& c : cases) {
    double v = -1;
    // A blank or missing field is a success that stores 0; the preset -1 shows that v was really
    // written.
    ASSERT_TRUE(read_fixed_real(c.field, c.d, v)) << c.field;
    EXPECT_DOUBLE_EQ(v, c.v) << c.field;
  }
  double v = 9;
  EXPECT_FALSE(read_fixed_real("1.5abc", 2, v));
  EXPECT_FALSE(read_fixed_real("1,5", 2, v));
  EXPECT_EQ(v, 9);
  int i = 0;
  // Blanks are ignored even between the sign and the digits.
  EXPECT_TRUE(read_fixed_int("  -  7", i));
  EXPECT_EQ(i, -7);
  EXPECT_TRUE(read_fixed_int("     ", i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(read_fixed_int("1.0", i));
}

// ---------------------------------------------------------------- output

// Expected texts are those of the Fortran edit descriptors.
TEST(Formatting, IntegerFields) {
  struct Case { long long v; int w, m; const char* out; };
  // w is the width and m the least number of digits: 7 with m = 3 gives "007", and 0 with m = 0
  // gives blanks only. A number that does not fit becomes stars. The smallest long long is written
  // as a difference because its magnitude does not fit the type.
  const Case cases[] = {
      {12345, 4, 1, "****"}, {-123, 4, 1, "-123"}, {7, 4, 3, " 007"}, {0, 4, 0, "    "},
      {0, 5, 1, "    0"},  {42, 5, 1, "   42"}, {-5, 2, 1, "-5"},   {-5, 1, 1, "*"},
      {-9223372036854775807LL - 1, 20, 1, "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_i(c.v, c.w, c.m), c.out) << c.v;
}

TEST(Formatting, FixedPointFields) {
  struct Case { double v; int w, d; const char* out; };
  // Rounding comes before the width check: 99.995 grows to "100.00", six characters in a field of
  // seven. 1234.5678 with two decimals needs seven characters, so width 6 gives stars.
  const Case cases[] = {
      {-0.001, 5, 2, "-0.00"},     // sign kept on a value that rounds to zero
      {0.5, 4, 2, "0.50"},         {0.5, 3, 2, ".50"},  // optional leading zero dropped
      {0.3, 3, 0, " 0."},          {0.3, 2, 0, "0."},
      {-0.04, 4, 1, "-0.0"},       {-0.0, 8, 3, "  -0.000"},
      {1234.5678, 7, 2, "1234.57"}, {1234.5678, 6, 2, "******"},
      {99.995, 7, 2, " 100.00"},   {1.0e10, 10, 3, "**********"},
      {273.15, 12, 4, "    273.1500"},  // F12.4 as in printed listings
  };
  for (const auto& c : cases) EXPECT_EQ(fmt_f(c.v, c.w, c.d), c.out) << c.v << " F" << c.w << "." << c.d;
}

TEST(Formatting, ExponentFields) {
  EXPECT_EQ(fmt_e(1234.5, 12, 4), "  0.1234E+04");  // exact tie rounds to even
  EXPECT_EQ(fmt_e(1234.5, 10, 4), "0.1234E+04");
  // The leading zero is given up first; ".1234E+04" takes nine characters, so width 8 overflows.
  EXPECT_EQ(fmt_e(1234.5, 9, 4), ".1234E+04");
  EXPECT_EQ(fmt_e(1234.5, 8, 4), "********");
  EXPECT_EQ(fmt_e(1.5e120, 12, 4), "  0.1500+121");  // three-digit exponent drops the letter
  EXPECT_EQ(fmt_e(1.5e120, 12, 4, 3), " 0.1500E+121");
  EXPECT_EQ(fmt_e(1.5e-120, 12, 4), "  0.1500-119");
  // An explicit exponent width of 2 cannot hold 121, and the letter is not dropped to make room.
  EXPECT_EQ(fmt_e(1.5e120, 12, 4, 2), "************");
  EXPECT_EQ(fmt_e(0.0, 12, 4), "  0.0000E+00");
  // The mantissa 0.999996 rounds up to 1.0000, so it is shifted back to 0.1000 and the exponent
  // rises from 1 to 2.
  EXPECT_EQ(fmt_e(9.99996, 12, 4), "  0.1000E+02");
  EXPECT_EQ(fmt_es(1234.5, 12, 4), "  1.2345E+03");
  EXPECT_EQ(fmt_es(-0.0, 12, 4), " -0.0000E+00");
  EXPECT_EQ(fmt_es(9.9996e99, 10, 3), " 1.000+100");
  // The fifth argument is the scale factor k. With k = 1 there is one digit before the point and
  // four after it; k = 2 gives two and three; k = -1 puts a zero after the point and leaves three
  // significant digits. The exponent falls by k to keep the value.
  EXPECT_EQ(fmt_e(1234.5, 12, 4, 0, 1), "  1.2345E+03");    // 1PE12.4
  EXPECT_EQ(fmt_e(1234.5, 12, 4, 0, 2), "  12.345E+02");    // 2PE12.4
  EXPECT_EQ(fmt_e(1234.5, 12, 4, 0, -1), "  0.0123E+05");   // -1PE12.4
  EXPECT_EQ(fmt_e(380.0, 16, 8, 0, 1, 'D'), "  3.80000000D+02");  // 1PD16.8
  EXPECT_EQ(fmt_e(1200.0, 16, 8, 0, 1, 'D'), "  1.20000000D+03");
}

TEST(Formatting, GeneralFieldsAndSpecialValues) {
  // Within range the value is written with 5 significant digits, and four blanks stand where the
  // exponent would be. 123456 is too large for 5 digits and 0.05 is below 0.1, so both take the
  // exponent form.
  EXPECT_EQ(fmt_g(1.5, 12, 5), "  1.5000    ");
  EXPECT_EQ(fmt_g(123456.0, 12, 5), " 0.12346E+06");
  EXPECT_EQ(fmt_g(0.0, 12, 5), "  0.0000    ");
  EXPECT_EQ(fmt_g(0.05, 12, 5), " 0.50000E-01");
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(fmt_f(std::nan(""), 10, 3), "       NaN");
  EXPECT_EQ(fmt_f(inf, 10, 3), "  Infinity");
  EXPECT_EQ(fmt_f(-inf, 10, 3), " -Infinity");
  // The long word needs 8 characters, 9 with the minus sign; narrower fields get "Inf", and below
  // that stars.
  EXPECT_EQ(fmt_f(-inf, 4, 1), "-Inf");
  EXPECT_EQ(fmt_f(inf, 3, 1), "Inf");
  EXPECT_EQ(fmt_e(inf, 2, 1), "**");
  EXPECT_EQ(fmt_a("liq", 3), "liq");
  EXPECT_EQ(fmt_a("vapour", 3), "vap");
  // On output a short text is set to the right, unlike the input field of field_a; a long one
  // keeps its left part.
  EXPECT_EQ(fmt_a("x", 3), "  x");
}

TEST(Formatting, ListDirectedRecords) {
  struct Case { std::string got; const char* out; };
  // An integer takes 12 columns, and a text at the start or after a number is preceded by a blank.
  // Reals show 17 significant digits; those without an exponent are followed by five blanks, the
  // width of "E+020", so the text "y" after 2.5 comes after six.
  const Case cases[] = {
      {(ListWriter() << 5).str(), "           5"},
      {(ListWriter() << "abc" << -17).str(), " abc         -17"},
      {(ListWriter() << 5 << "abc").str(), "           5 abc"},
      {(ListWriter() << "IOSTAT returned " << 2).str(), " IOSTAT returned            2"},
      {(ListWriter() << 1 << true << "x" << 2.5 << "y").str(), "           1 T x   2.5000000000000000      y"},
      {(ListWriter() << 1.0e10 << 1.0e20 << 0.1).str(),
       "   10000000000.000000        1.0000000000000000E+020  0.10000000000000001     "},
      {(ListWriter() << -1.5e-300 << 0.0).str(), "  -1.5000000000000001E-300   0.0000000000000000     "},
      {(ListWriter() << "****** Hello from the IF97        ******").str(), " ****** Hello from the IF97        ******"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.out);
}
