// The package's process-wide blocks and the error report.
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/export.hpp"
#include "common/fortran_io.hpp"
#include "ifc67/ifc67.hpp"

ENTHALPIX_EXPORT const double pws_lc[36] = {
    1.041659047737673e-08, -1.592682542006834e-06, 221.2, 0.00317, 647.3, 273.15, 70.1204, 0.1083275143,
    4.260321148, 350.0, 374.15, 165.3512406, 0.006112444, 1000.0, 3208.3, 165.12406, 0.001314782578,
    0.008799105448, 0.01, 800.0, 705.5, 350.0, 0.01, 350.0, 590.0, -1.0, 1860.0, 1205.0, 906.1, -0.1, 3.0,
    0.804, 1.065, 0.0, 0.0, 0.0};

ENTHALPIX_EXPORT const double pws_cl[4] = {15.74373327, -34.17061978, 19.31380707, 38.62761414};

// The writable blocks: C linkage from their declarations in the header.
#define IFC67_BLOCK __attribute__((visibility("default")))
extern "C" {
IFC67_BLOCK pws_err_block pwserr = {6, 1000000, 1000000, 0, 0};
IFC67_BLOCK double pws_cu[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
IFC67_BLOCK double pws_nt = 0.0;
}

namespace ifc67 {

namespace {

// The stop records are written once each time the counter passes the maximum of
// errors; they are written again only after it has come back to the maximum.
bool stop_written = false;

// The name of a variable for one digit of an error code; a digit that names no
// variable prints four blanks.
std::string_view variable_label(long long digit) {
  static constexpr std::string_view labels[] = {", P=", ", T=", ", H=", ", V=", ", S="};
  if (digit >= 1 && digit <= 5) return labels[digit - 1];
  return "    ";
}

}  // namespace

void write_record(int channel, std::string_view text) {
  std::FILE* out = channel == 6 ? stdout : stderr;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

void warn_iterations(std::string_view routine) {
  std::string line = " *** PWSFTN-WARNING: Maximum number of iterations exceeded (code: ";
  line += routine;
  line += ") ***";
  write_record(pwserr.channel, line);
}

void report(int code, double x, double y) {
  // The counter stops at the largest value it can hold: a caller that never resets
  // it keeps seeing "many", never a wrapped negative count.
  if (pwserr.count < std::numeric_limits<std::int32_t>::max()) pwserr.count += 1;
  const int channel = pwserr.channel;
  if (pwserr.count <= pwserr.max_print) {
    const long long magnitude = code < 0 ? -static_cast<long long>(code) : code;
    const long long a = magnitude / 10;
    const long long b = magnitude % 10;
    std::string line = " *** PWSFTN-ERROR: ";
    line += code >= 0 ? "Out of range" : "Non converg.";
    if (a == 0) {
      line += variable_label(b);
      line += common::fio::fmt_es(x, 16, 8, 0, 'D');
    } else {
      line += variable_label(a);
      line += common::fio::fmt_es(x, 16, 8, 0, 'D');
      line += variable_label(b);
      line += common::fio::fmt_es(y, 16, 8, 0, 'D');
    }
    line += " ***";
    write_record(channel, line);
  }
  if (pwserr.count > pwserr.max_errors) {
    // The caller keeps control: the records say that the count is exceeded, and
    // the process goes on.
    if (!stop_written) {
      write_record(channel, "");
      write_record(channel, " Execution inhibited due to PWSFTN-ERROR count!");
      write_record(channel, std::string(" Number of diagnosed errors: ") + common::fio::fmt_i(pwserr.count, 5));
      write_record(channel, "");
      stop_written = true;
    }
  } else {
    stop_written = false;
  }
}

}  // namespace ifc67

ENTHALPIX_EXPORT void pwser(const char* /*name*/, const int32_t* code, const double* x, const double* y,
                            std::size_t /*name_len*/) {
  // The second value is read only for a two-digit code.
  const long long magnitude = *code < 0 ? -static_cast<long long>(*code) : *code;
  ifc67::report(*code, *x, magnitude >= 10 ? *y : 0.0);
}
