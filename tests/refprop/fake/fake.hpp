#pragma once
// Test hooks of libfakerefprop.so, the stand-in for a user's REFPROP library in
// the tests (reached with dlsym on the library the binding has opened).
extern "C" {
// The next call of `routine` ("TPFLSH", "ABFL1", "TRNPRP", "SETUP", ...) answers
// ierr and herr; q (unless NaN) and x, y (unless null, 20 entries) replace its
// results. A routine's answer is used once.
using fake_next_answer_t = void(const char* routine, int ierr, const char* herr, double q, const double* x,
                                const double* y);
// The transport model codes of every component ("VS5"/"TC5" at load).
using fake_set_models_t = void(const char* eta, const char* tcx);
// Calls of `routine` since the last reset.
using fake_calls_t = int(const char* routine);
using fake_reset_t = void();
// The two inputs and the flag (or kph of ABFL1, -1 when none) of the last call of
// `routine`; for SETUP `text` gets the joined component paths.
using fake_last_inputs_t = void(const char* routine, double* a, double* b, int* k);
using fake_last_text_t = const char*(const char* routine);
}
