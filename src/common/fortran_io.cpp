/*
 * Reads and writes values in the layouts of Fortran list-directed and formatted input and output.
 * ListReader cuts records into items: begin fetches a record and resets the state of the
 * statement, next_item classifies the next item as null, quoted or plain, and the typed read calls
 * convert it. Fixed-column input takes slices of a record instead, and both routes turn reals into
 * doubles in parse_number. On output the fmt functions build the digits and fit them to a width,
 * giving asterisks when a number does not fit, and ListWriter appends such fields to one record.
 */
#include "common/fortran_io.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace common::fio {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Parses a real in Fortran notation. Without a decimal point the last `implied`
// digits of the mantissa are decimals (formatted input); list-directed input
// passes 0.
bool parse_number(std::string_view s, int implied, double& v) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  std::string_view rest = s.substr(i);
  // These words must fill the rest of the text, in either case. A sign on "nan" is dropped.
  if (equals_nocase(rest, "inf") || equals_nocase(rest, "infinity")) {
    v = neg ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (equals_nocase(rest, "nan")) {
    v = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  std::string digits;  // mantissa digits without the point
  long long exp10 = 0;
  bool point = false;
  std::size_t ndigits = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (is_digit(c)) {
      digits += c;
      ++ndigits;
      // The value is kept as an integer mantissa and a power of ten: "12.5" becomes 125 with exp10
      // = -1.
      if (point) --exp10;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (ndigits == 0) return false;
  if (i < s.size()) {
    // The exponent letter may be missing when a sign is there: "1.5+3" gives 15 with exp10 = -1 +
    // 3 = 2, so 1500.
    char c = lower(s[i]);
    if (c == 'e' || c == 'd' || c == 'q') ++i;
    else if (c != '+' && c != '-') return false;
    bool eneg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
    if (i >= s.size()) return false;
    long long e = 0;
    for (; i < s.size(); ++i) {
      if (!is_digit(s[i])) return false;
      // Further digits are checked but not added once e reaches 100000, so a long exponent cannot
      // overflow.
      if (e < 100000) e = e * 10 + (s[i] - '0');
    }
    exp10 += eneg ? -e : e;
  }
  // A written point overrides implied. With implied = 2, "1234" reads as 12.34 and "1234E1" as
  // 123.4.
  if (!point) exp10 -= implied;
  digits += 'e';
  digits += std::to_string(exp10);
  double x = 0;
  // from_chars ignores the locale, so a decimal comma set elsewhere in the process has no effect
  // here.
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), x);
  if (p != digits.data() + digits.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Overflow gives infinity, underflow zero.
    bool big = exp10 > 0;
    x = big ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (ec != std::errc()) {
    return false;
  }
  v = neg ? -x : x;
  return true;
}

std::string stars(int w) { return std::string(w > 0 ? static_cast<std::size_t>(w) : 0, '*'); }

// Width 0 or less means no fixed width and returns s unchanged. Text that is too wide is replaced
// whole, never cut: "1234" in width 3 gives "***".
std::string right(const std::string& s, int w) {
  if (w <= 0) return s;
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Infinity and NaN as the Fortran run time writes them in a numeric field.
bool special(double v, int w, std::string& out) {
  if (std::isnan(v)) {
    out = w >= 3 ? right("NaN", w) : stars(w);
    return true;
  }
  if (std::isinf(v)) {
    bool neg = v < 0;
    std::string t;
    // The long word is used when it fits with its sign: in width 8 positive infinity is "Infinity"
    // and negative infinity "    -Inf".
    if (w >= (neg ? 9 : 8)) t = neg ? "-Infinity" : "Infinity";
    else if (w >= (neg ? 4 : 3)) t = neg ? "-Inf" : "Inf";
    else t = stars(w);
    out = right(t, w);
    return true;
  }
  return false;
}

// The significant digits of |v| rounded to `sig` digits, and the decimal
// exponent x with |v| ~ d.ddd x 10^x. |v| must be finite and non-zero.
void sig_digits(double v, int sig, std::string& digits, int& x) {
  char buf[128];
  // Keeps the text well inside buf.
  if (sig > 60) sig = 60;
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, sig - 1);
  digits.clear();
  const char* p = buf;
  for (; p != r.ptr && *p != 'e'; ++p)
    if (is_digit(*p)) digits += *p;
  // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is left
  // for it to read. For 1250 and sig = 3 the text is 1.25e+03, giving digits "125" and x = 3.
  x = 0;
  if (p != r.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), r.ptr, x);
}

std::string exponent_part(int exp, int e, char letter, bool& fits) {
  fits = true;
  int a = exp < 0 ? -exp : exp;
  char sign = exp < 0 ? '-' : '+';
  std::string digits = std::to_string(a);
  // Without a given exponent width the part takes four characters: 5 gives "E+05", and 123 gives
  // "+123" with the letter dropped to make room. With e = 3, 5 gives "E+005". An exponent with too
  // many digits clears fits, and the callers then write asterisks.
  if (e <= 0) {
    if (a <= 99) return std::string(1, letter) + sign + (a < 10 ? "0" : "") + digits;
    if (a <= 999) return std::string(1, sign) + digits;
    fits = false;
    return {};
  }
  if (static_cast<int>(digits.size()) > e) {
    fits = false;
    return {};
  }
  return std::string(1, letter) + sign + std::string(static_cast<std::size_t>(e) - digits.size(), '0') + digits;
}

}  // namespace

// ---------------------------------------------------------------- ListReader

ListReader::ListReader(Source next) : source_(std::move(next)) {}

ListReader::ListReader(std::span<const std::string> records) : records_(records) {}

ListReader::ListReader(std::string_view record) : line_(record), single_(true) {}

// Puts the next record into line_ but leaves pos_ alone, so callers set it to 0 themselves. A
// reader over a single record hands it out once.
bool ListReader::fetch() {
  if (single_) {
    if (single_used_) return false;
    single_used_ = true;
    return true;
  }
  if (source_) return source_(line_);
  if (next_index_ < records_.size()) {
    line_ = records_[next_index_++];
    return true;
  }
  return false;
}

// Starts a new input statement on a fresh record; the rest of the previous record and any pending
// repeats are dropped. comma_open_ starts true, so in ",5" the leading comma stands for a null
// value before 5.
bool ListReader::begin() {
  slash_ = false;
  repeat_left_ = 0;
  comma_open_ = true;
  item_seen_ = false;
  pos_ = 0;
  have_record_ = fetch();
  if (!have_record_) line_.clear();
  return have_record_;
}

void ListReader::skip_blanks() {
  while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
}

// Takes the separator along with the value, so that a comma met next means an omitted value: in
// "1,,2" the first comma is consumed here and the second gives a null.
void ListReader::after_value() {
  skip_blanks();
  if (pos_ < line_.size() && line_[pos_] == ',') {
    ++pos_;
    comma_open_ = true;
  } else {
    comma_open_ = false;
  }
}

// Needs pos_ inside the line. A doubled quote stands for one, so 'it''s' gives it's. A quoted text
// running over records is joined with nothing between the parts, and if the input ends before the
// closing quote, what was collected is returned.
ListReader::Kind ListReader::scan(std::string& text) {
  text.clear();
  char q = line_[pos_];
  if (q == '\'' || q == '"') {
    ++pos_;
    for (;;) {
      if (pos_ >= line_.size()) {
        // A quoted text may go on in the next record.
        if (single_ || !fetch()) return Kind::Quoted;
        pos_ = 0;
        continue;
      }
      char c = line_[pos_++];
      if (c == q) {
        if (pos_ < line_.size() && line_[pos_] == q) {
          text += q;
          ++pos_;
          continue;
        }
        return Kind::Quoted;
      }
      text += c;
    }
  }
  std::size_t b = pos_;
  while (pos_ < line_.size() && !ends_value(line_[pos_])) ++pos_;
  text.assign(line_, b, pos_ - b);
  return Kind::Plain;
}

ListReader::Kind ListReader::next_item(std::string& text) {
  // After a slash each further item is null until begin is called again, so the remaining
  // variables of the statement keep their values.
  if (slash_) return Kind::Null;
  // "3*7" is scanned once: the first 7 is returned below and the other two come from here.
  if (repeat_left_ > 0) {
    --repeat_left_;
    text = repeat_text_;
    return repeat_kind_;
  }
  if (!have_record_) return Kind::None;
  for (;;) {
    skip_blanks();
    if (pos_ >= line_.size()) {
      if (single_ || !fetch()) {
        have_record_ = false;
        line_.clear();
        pos_ = 0;
        return Kind::None;
      }
      // The end of a record separates like a blank: a comma that opens the
      // next record is the separator after a value that ended the last one
      // (or after records without items at the start of the statement), and
      // a null value only after a comma.
      pos_ = 0;
      if (!item_seen_) comma_open_ = false;
      continue;
    }
    char c = line_[pos_];
    if (c == '/') {
      ++pos_;
      slash_ = true;
      return Kind::Null;
    }
    if (c == ',') {
      ++pos_;
      // after_value has already taken a comma on the same record, so this case arises for a comma
      // that opens a later record.
      if (!comma_open_) {
        comma_open_ = true;
        continue;
      }
      item_seen_ = true;
      return Kind::Null;
    }
    break;
  }
  item_seen_ = true;
  // A repeat count: digits followed directly by "*".
  std::size_t j = pos_;
  while (j < line_.size() && is_digit(line_[j])) ++j;
  if (j > pos_ && j < line_.size() && line_[j] == '*') {
    int r = 0;
    auto [p, ec] = std::from_chars(line_.data() + pos_, line_.data() + j, r);
    // A count of 0 or one too large for int is not a repeat; the item is then scanned as plain
    // text such as "0*5", which the number parsers reject.
    if (ec == std::errc() && r > 0) {
      pos_ = j + 1;
      Kind k;
      // A count with nothing after it repeats a null: "2*,5" gives null, null, 5.
      if (pos_ >= line_.size() || ends_value(line_[pos_])) {
        k = Kind::Null;
        text.clear();
      } else {
        k = scan(text);
      }
      repeat_left_ = r - 1;
      repeat_kind_ = k;
      repeat_text_ = text;
      after_value();
      return k;
    }
  }
  Kind k = scan(text);
  after_value();
  return k;
}

template <class T>
Got ListReader::read_parsed(T& v, bool (*parse)(std::string_view, T&)) {
  std::string t;
  // v is assigned only when the result is Got::Value; a null or an item that does not parse leaves
  // the caller's value as it was. Quoted text is refused even if it holds a number.
  switch (next_item(t)) {
    case Kind::None: return Got::End;
    case Kind::Null: return Got::Null;
    case Kind::Quoted: return Got::Error;
    case Kind::Plain: return parse(t, v) ? Got::Value : Got::Error;
  }
  return Got::Error;
}

Got ListReader::read(int& v) { return read_parsed(v, parse_int); }

Got ListReader::read(double& v) { return read_parsed(v, parse_real); }

Got ListReader::read(bool& v) { return read_parsed(v, parse_logical); }

// Unquoted text ends at a blank, comma or slash, so a/b without quotes reads as "a" and then ends
// the statement.
Got ListReader::read(std::string& v) {
  std::string t;
  switch (next_item(t)) {
    case Kind::None: return Got::End;
    case Kind::Null: return Got::Null;
    case Kind::Quoted:
    case Kind::Plain: v = std::move(t); return Got::Value;
  }
  return Got::Error;
}

std::vector<std::string> list_directed(std::string_view record) {
  std::vector<std::string> out;
  ListReader r(record);
  r.begin();
  for (;;) {
    std::string s;
    Got g = r.read(s);
    // The slash test is also what ends the loop, since next_item answers null without end after a
    // slash. "a,,b/c" gives "a", "" and "b".
    if (g == Got::End || r.slashed()) break;
    out.push_back(g == Got::Value ? std::move(s) : std::string());
  }
  return out;
}

bool parse_int(std::string_view s, int& v) {
  std::size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  if (i >= s.size()) return false;
  long long x = 0;
  for (; i < s.size(); ++i) {
    if (!is_digit(s[i])) return false;
    x = x * 10 + (s[i] - '0');
    // Stops long before x could overflow. The bound is one above the largest int so that
    // -2147483648 still passes; the same digits without the minus sign fail the range check below.
    if (x > 2147483648LL) return false;
  }
  if (neg) x = -x;
  if (x > std::numeric_limits<int>::max() || x < std::numeric_limits<int>::min()) return false;
  v = static_cast<int>(x);
  return true;
}

bool parse_real(std::string_view s, double& v) { return parse_number(s, 0, v); }

// The first letter after an optional point decides and the rest is not examined: ".TRUE.", "t" and
// "Tx" are alike true.
bool parse_logical(std::string_view s, bool& v) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '.') ++i;
  if (i >= s.size()) return false;
  char c = lower(s[i]);
  if (c == 't') v = true;
  else if (c == 'f') v = false;
  else return false;
  return true;
}

// Columns count from 1 and both ends are included: columns 3 to 4 of "ABCDEF" are "CD". A range
// past the end of the record is shortened or empty. The result points into record and must not
// outlive it.
std::string_view column(std::string_view record, std::size_t first, std::size_t last) {
  if (first < 1) first = 1;
  if (last < first || first > record.size()) return {};
  std::size_t b = first - 1;
  std::size_t n = std::min(last, record.size()) - b;
  return record.substr(b, n);
}

// The result has exactly width characters: from "ABC", first = 2 and width = 4 give "BC" and two
// blanks.
std::string field_a(std::string_view record, std::size_t first, std::size_t width) {
  std::string f(width == 0 ? std::string_view() : column(record, first, first + width - 1));
  f.resize(width, ' ');
  return f;
}

// Blanks are dropped wherever they stand, so " 1 25" with d = 2 is 125 and reads as 1.25. A blank
// field is zero, not an error.
bool read_fixed_real(std::string_view field, int d, double& v) {
  std::string s;
  for (char c : field)
    if (!is_blank(c)) s += c;
  if (s.empty()) {
    v = 0.0;
    return true;
  }
  return parse_number(s, d < 0 ? 0 : d, v);
}

// Blanks count for nothing here as well: "- 5" is -5 and an empty field is 0.
bool read_fixed_int(std::string_view field, int& v) {
  std::string s;
  for (char c : field)
    if (!is_blank(c)) s += c;
  if (s.empty()) {
    v = 0;
    return true;
  }
  return parse_int(s, v);
}

// ---------------------------------------------------------------- writing

std::string fmt_i(long long v, int w, int m) {
  // Negating in unsigned arithmetic keeps the smallest long long from overflowing.
  unsigned long long a = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  // m is the least number of digits, sign not counted: -7 with w = 5 and m = 3 gives " -007". With
  // m = 0 a zero leaves the field blank.
  std::string digits = (a == 0 && m == 0) ? std::string() : std::to_string(a);
  if (m > 0 && static_cast<int>(digits.size()) < m)
    digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  if (v < 0) digits.insert(0, 1, '-');
  return right(digits, w);
}

std::string fmt_f(double v, int w, int d) {
  std::string out;
  if (special(v, w, out)) return out;
  if (d < 0) d = 0;
  // 309 digits, the point and 400 decimals still fit in buf.
  if (d > 400) d = 400;
  char buf[800];  // the integer part of a double has at most 309 digits
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, d);
  std::string body(buf, r.ptr);
  if (d == 0) body += '.';
  // signbit keeps the minus of -0.0 and of values that round to zero: -0.001 with d = 2 is
  // "-0.00".
  if (std::signbit(v)) body.insert(0, 1, '-');
  // 0.25 with w = 3 and d = 2 becomes ".25". With d = 0 the zero stays, as the point alone would
  // show no digit, so 0 in width 1 gives "*".
  if (w > 0 && static_cast<int>(body.size()) > w && d > 0) {
    // The zero before the point is optional.
    std::size_t z = body[0] == '-' ? 1 : 0;
    if (body.compare(z, 2, "0.") == 0) body.erase(z, 1);
  }
  return right(body, w);
}

std::string fmt_e(double v, int w, int d, int e, int k, char letter) {
  std::string out;
  if (special(v, w, out)) return out;
  int sig;
  // k moves the decimal point. For k <= 0 the mantissa opens with -k zeros, which leaves d + k
  // significant digits; for k > 0 it has k digits before the point and d + 1 in total. Outside -d
  // < k < d + 2 the field is asterisks.
  if (k <= 0) {
    if (k <= -d) return stars(w);
    sig = d + k;
  } else {
    if (k >= d + 2) return stars(w);
    sig = d + 1;
  }
  if (sig < 1) return stars(w);
  std::string digits;
  int exp;
  if (v == 0) {
    digits.assign(static_cast<std::size_t>(sig), '0');
    exp = 0;
  } else {
    int x;
    sig_digits(v, sig, digits, x);
    // x belongs to the form d.ddd, so moving the point changes the exponent by 1 - k. For 1250 and
    // d = 3, k = 0 gives 0.125E+04 and k = 1 gives 1.250E+03, with letter E.
    exp = x + 1 - k;
  }
  std::string mant;
  if (k > 0) {
    mant = digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
  } else {
    mant = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
  }
  bool fits;
  std::string ex = exponent_part(exp, e, letter, fits);
  if (!fits) return stars(w);
  std::string s = (std::signbit(v) ? "-" : "") + mant + ex;
  if (w > 0 && static_cast<int>(s.size()) > w && k <= 0) {
    std::size_t z = s[0] == '-' ? 1 : 0;
    s.erase(z, 1);  // drops the optional zero before the point
  }
  return right(s, w);
}

// One digit stands before the point and d follow, so the exponent from sig_digits is used as it
// is. Zero is handled apart because sig_digits needs a non-zero value.
std::string fmt_es(double v, int w, int d, int e, char letter) {
  std::string out;
  if (special(v, w, out)) return out;
  if (d < 0) return stars(w);
  std::string digits;
  int x = 0;
  if (v == 0) digits.assign(static_cast<std::size_t>(d) + 1, '0');
  else sig_digits(v, d + 1, digits, x);
  std::string mant = digits.substr(0, 1) + "." + digits.substr(1);
  bool fits;
  std::string ex = exponent_part(x, e, letter, fits);
  if (!fits) return stars(w);
  return right((std::signbit(v) ? "-" : "") + mant + ex, w);
}

std::string fmt_g(double v, int w, int d, int e) {
  std::string out;
  if (special(v, w, out)) return out;
  if (d < 1) return stars(w);
  // In fixed notation n blanks take the place of the exponent, so both notations line up in a
  // column.
  int n = e > 0 ? e + 2 : 4;
  if (v == 0) return fmt_f(v, w - n, d - 1) + std::string(static_cast<std::size_t>(n), ' ');
  std::string digits;
  int x;
  sig_digits(v, d, digits, x);
  // x is taken after rounding to d digits, so with d = 4 the value 9999.6 counts as 10000 and goes
  // to the exponent form. 1250 has x = 3 and is written with 4 - (3 + 1) = 0 decimals as "1250."
  // and blanks.
  if (x >= -1 && x <= d - 1) return fmt_f(v, w - n, d - (x + 1)) + std::string(static_cast<std::size_t>(n), ' ');
  return fmt_e(v, w, d, e);
}

// Text that is too long keeps its first w characters instead of turning into asterisks: "abc"
// gives "ab" in width 2 and "  abc" in width 5.
std::string fmt_a(std::string_view s, int w) {
  if (w < 0) w = 0;
  std::size_t n = static_cast<std::size_t>(w);
  if (s.size() >= n) return std::string(s.substr(0, n));
  return std::string(n - s.size(), ' ') + std::string(s);
}

// ---------------------------------------------------------------- ListWriter

// Numbers and logicals follow a separating blank (the record's leading blank
// serves the first item); a text follows one only after a number or logical.
void ListWriter::separate(bool text) {
  if ((text ? after_value_ : out_.size() > 1)) out_ += ' ';
  after_value_ = !text;
}

ListWriter& ListWriter::operator<<(std::string_view s) {
  separate(true);
  out_ += s;
  return *this;
}

ListWriter& ListWriter::operator<<(int v) {
  separate(false);
  // Eleven characters hold the longest int, -2147483648.
  out_ += fmt_i(v, 11);
  return *this;
}

ListWriter& ListWriter::operator<<(double v) {
  separate(false);
  std::string digits;
  int x = 0;
  // Seventeen significant digits are enough to read the same double back.
  if (std::isfinite(v) && v != 0) sig_digits(v, 17, digits, x);
  // Zero, infinity, NaN and magnitudes from 0.1 to below 1e17 go through fmt_g, where 1 has 16
  // decimals and five trailing blanks. Other values take the form with one digit before the point;
  // both fields are 25 wide.
  if (!std::isfinite(v) || v == 0 || (x >= -1 && x <= 16)) out_ += fmt_g(v, 25, 17, 3);
  else out_ += fmt_es(v, 25, 16, 3);
  return *this;
}

ListWriter& ListWriter::operator<<(bool v) {
  separate(false);
  out_ += v ? 'T' : 'F';
  return *this;
}

}  // namespace common::fio
