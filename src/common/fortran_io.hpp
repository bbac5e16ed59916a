#pragma once
// Reading and writing text records the way the suite's data files and printouts
// define them: list-directed ("free format") values, fixed columns, and numbers
// in fixed-width fields (Iw, Fw.d, Ew.d, ESw.d, kPEw.d, Gw.d).
//
// Reading
//   ListReader reads one "read statement" at a time. begin() moves to a new
//   record (the rest of the previous one is skipped); read(x) takes the next
//   value. Values are separated by blanks, tabs or one comma; r*v stands for r
//   copies of v and r* for r null values; two commas in a row (also with blanks
//   or record ends between them) or a comma that starts the statement give a
//   null value, while a record end between a value and its comma is no extra
//   separator; "/" ends the statement, and every read after it leaves its
//   target unchanged. Texts may be quoted with ' or " (a
//   doubled quote is one quote) or unquoted (ending at a blank, comma or "/").
//   Reals accept any decimal or exponent notation (E, D or Q as the letter, or
//   a signed exponent without letter: 1.5+3), Inf and NaN; integers take an
//   optional sign and digits only. Logicals are T or F, optionally after a
//   period, further letters ignored (.TRUE.).
//   With a record source, a statement that needs more values than its record
//   holds goes on in the following records; a reader over a single record
//   answers End instead.
//
//       ListReader r(line);            // or ListReader(records) / ListReader(source)
//       r.begin();
//       int code = 0; double tc = 0;
//       if (r.read(code) == Got::Error || r.read(tc) == Got::Error) ...
//
//   Fixed columns: column()/field_a() cut a record (columns counted from 1, a
//   short record reads as blank-filled); read_fixed_real()/read_fixed_int() read
//   a numeric field as a formatted Fw.d / Iw read does: blanks are ignored, an
//   all-blank field is 0, a real without a decimal point has d implied decimals.
//
// Writing
//   fmt_i, fmt_f, fmt_e, fmt_es, fmt_g, fmt_a give exactly the characters of
//   the Fortran edit descriptor of the same name: right-aligned in w characters,
//   w asterisks when the number does not fit. Rounding is to nearest from the
//   exact binary value. A negative value that rounds to zero keeps its sign
//   ("-0.00"). Without an exponent width the exponent is written as E+dd, or as
//   +ddd without the letter when it needs three digits.
//   ListWriter builds one list-directed output record: a leading blank, texts
//   as they are, numbers and logicals each after a separating blank (integers
//   in 11 characters, reals in the G25.17 form with a three-digit exponent).
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace common::fio {

// ---------------------------------------------------------------- reading

// Outcome of one list-directed read.
enum class Got {
  Value,  // the target received a value
  Null,   // a null value or a read after "/": the target is unchanged
  End,    // no value left in the input: the target is unchanged
  Error,  // the value cannot be read as the target's type: the target is unchanged
};

class ListReader {
 public:
  // Supplies the next record in `line`; returns false at the end of the input.
  using Source = std::function<bool(std::string& line)>;

  // Reads the records that `next` supplies; statements may run over records.
  explicit ListReader(Source next);
  // Reads the given records in order; statements may run over records.
  explicit ListReader(std::span<const std::string> records);
  // Reads one record only (begin() succeeds once); a statement ends with it.
  explicit ListReader(std::string_view record);

  // Starts a new read statement at the next record. False when none is left.
  bool begin();
  // The current record, as read.
  const std::string& record() const { return line_; }
  // True once "/" ended the current statement.
  bool slashed() const { return slash_; }

  Got read(int& v);
  Got read(double& v);
  Got read(bool& v);
  Got read(std::string& v);

 private:
  enum class Kind { None, Plain, Quoted, Null };
  bool fetch();                  // loads the next record into line_
  Kind next_item(std::string& text);
  Kind scan(std::string& text);  // one item at pos_ of line_, without repeat handling
  void skip_blanks();
  void after_value();            // consumes the separator after a value
  // The next item read as a number or logical with `parse`; a quoted text is an error.
  template <class T>
  Got read_parsed(T& v, bool (*parse)(std::string_view, T&));

  Source source_;
  std::span<const std::string> records_;
  std::size_t next_index_ = 0;
  std::string line_;
  bool single_ = false;
  bool single_used_ = false;
  bool have_record_ = false;
  std::size_t pos_ = 0;
  bool comma_open_ = true;    // a comma seen now would stand for a null value
  bool item_seen_ = false;    // the statement has taken an item (value or null)
  bool slash_ = false;
  int repeat_left_ = 0;
  Kind repeat_kind_ = Kind::None;
  std::string repeat_text_;
};

// All values of one record as texts, up to its "/" (repeat counts expanded,
// quotes removed, null values as empty texts).
std::vector<std::string> list_directed(std::string_view record);

// Conversions of one value text by the list-directed rules above. False (and v
// unchanged) when the text is not a value of that type.
bool parse_int(std::string_view s, int& v);
bool parse_real(std::string_view s, double& v);
bool parse_logical(std::string_view s, bool& v);

// Columns first..last (counted from 1, inclusive) of a record; the part beyond
// the record's end is missing from the view (it reads as blanks).
std::string_view column(std::string_view record, std::size_t first, std::size_t last);
// Aw input: `width` characters from column `first`, blank-padded when short.
std::string field_a(std::string_view record, std::size_t first, std::size_t width);

// A numeric field read as Fw.d (also Ew.d, Dw.d): blanks ignored, all-blank is 0,
// without a decimal point the last d digits before the exponent are decimals;
// the exponent is E, D or Q with optional sign, or a sign alone. False (v
// unchanged) for any other character.
bool read_fixed_real(std::string_view field, int d, double& v);
// A numeric field read as Iw: blanks ignored, all-blank is 0.
bool read_fixed_int(std::string_view field, int& v);

// ---------------------------------------------------------------- writing

// Iw.m: at least m digits (m = 0 and a zero value give a blank field).
std::string fmt_i(long long v, int w, int m = 1);
// Fw.d.
std::string fmt_f(double v, int w, int d);
// kPEw.dEe with exponent letter `letter` ('E' or 'D'); e = 0 means no Ee part.
std::string fmt_e(double v, int w, int d, int e = 0, int k = 0, char letter = 'E');
// ESw.dEe: one nonzero digit before the point, d after it.
std::string fmt_es(double v, int w, int d, int e = 0, char letter = 'E');
// Gw.dEe: Fw'.d' followed by e+2 blanks (4 when e = 0) for magnitudes from 0.1
// to 10^d, else Ew.dEe.
std::string fmt_g(double v, int w, int d, int e = 0);
// Aw output: the first w characters of s, or s right-aligned in w.
std::string fmt_a(std::string_view s, int w);

// One list-directed output record.
class ListWriter {
 public:
  ListWriter& operator<<(std::string_view s);
  ListWriter& operator<<(const char* s) { return *this << std::string_view(s); }
  ListWriter& operator<<(int v);
  ListWriter& operator<<(double v);
  ListWriter& operator<<(bool v);
  const std::string& str() const { return out_; }

 private:
  void separate(bool text);
  std::string out_ = " ";
  bool after_value_ = false;  // the last item was a number or logical
};

}  // namespace common::fio
