// Verification printouts: the library's values at the check points of the IAPWS-IF97
// verification tables, and check tables of the transport and further properties, laid out like
// the printed tables they are compared with. Nothing here compares a value: the printed numbers
// are for a person to hold against the tables.
//
// Text lines (headings, rules, blank lines) begin with one blank; number lines begin with their
// first item. Numbers are written as Fortran Fw.d and Dw.d fields.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/fortran_io.hpp"
#include "watersteam/if97_equations.hpp"
#include "watersteam/if97_library.hpp"
#include "watersteam/library/if97_lib.hpp"
#include "watersteam/library/transport.hpp"

namespace if97 {
namespace {

using common::fio::fmt_e;
using common::fio::fmt_f;

// Scales the reduced energy and entropy from u2, s2 and s2s to kJ/kg and kJ/(kg K) in the region 2
// section. Region 3's speed of sound needs joules instead and carries its own 461.526.
constexpr double kR = r();

// Collects one section and writes it to standard output in one piece.
class Printout {
 public:
  // A text line: a blank, then the pieces.
  Printout& text(std::string_view a = {}, std::string_view b = {}) {
    // The blank is added here and not in line(), so the labels handed to line() bring their own
    // leading blank. The two pieces are joined without padding: where b must start in a fixed
    // column, a has to have the right length.
    out_ += ' ';
    out_ += a;
    out_ += b;
    out_ += '\n';
    return *this;
  }
  // A number line, written as it comes.
  Printout& line(const std::string& s) {
    out_ += s;
    out_ += '\n';
    return *this;
  }
  // With the leading blank, 50 + 19 dashes make 70 characters, the width of a number line: a
  // 16-character label and three fields of 18.
  Printout& rule() { return text(std::string(50, '-'), std::string(19, '-')); }
  // Heading of every section: rule, title, rule, source line, blank line.
  Printout& heading(std::string_view title1, std::string_view title2, std::string_view label,
                    std::string_view page) {
    rule();
    // Long titles come cut at their 14th character ("BACKWARDS EQUA" + "TION T1( p, h)"): 36 + 14
    // = 50, so the second piece starts where it does in the rule. A new title with a second piece
    // needs the same cut or spelled-out blanks.
    text(std::string(36, ' ') + std::string(title1), title2);
    rule();
    source(label, page);
    return text();
  }
  Printout& source(std::string_view label, std::string_view page) {
    std::string l(label);
    // Pads a short or empty label to 50 characters, and would cut a longer one, so that the page
    // reference keeps its column: 1 + 50 + 12 = 63 characters stand before it.
    l.resize(50, ' ');
    return text(l, std::string(12, ' ') + std::string(page));
  }
  // Closes a section with two blank lines. It only appends to the buffer, so another heading() may
  // follow before flush(), as in the region 2 section.
  Printout& end() { return text().text(); }
  void flush() {
    // Until this call nothing has reached standard output; a section that ends without flush() is
    // lost with the object. fputs adds no newline, the text already ends with its own. Clearing
    // the buffer afterwards lets the object be used again.
    std::fputs(out_.c_str(), stdout);
    std::fflush(stdout);
    out_.clear();
  }

 private:
  std::string out_;
};

std::string dnum(double v, int w = 18, int d = 9) { return fmt_e(v, w, d, 0, 0, 'D'); }
// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Six rows of three points: v (or p), h, u, s, cp, w.
void property_rows(Printout& out, const double values[6][3], bool pressure_first) {
  static constexpr const char* kLabels[6] = {" v  [m3/kg]     ", " h  [kJ/kg]     ",
                                             " u  [kJ/kg]     ", " s  [kJ/kg.K]   ",
                                             " cp [kJ/kg.K]   ", " w  [m/s]       "};
  for (int row = 0; row < 6; ++row) {
    // Region 3 is given by volume and temperature, so its first row holds the pressure as a
    // result. Both labels are 16 characters long, which keeps the number columns in place.
    std::string s = (row == 0 && pressure_first) ? " p  [MPa]       " : kLabels[row];
    for (int k = 0; k < 3; ++k) s += dnum(values[row][k]);
    out.line(s);
  }
}

// Values of one basic equation of (p, T) at three points.
template <class V, class H, class U, class S, class CP, class W>
void evaluate_pt(const double p[3], const double T[3], double out[6][3], V v, H h, U u, S s, CP cp,
                 W w) {
  // The row index is the contract with property_rows: row 0 is v and row 5 is w, in the order of
  // kLabels. Reordering one without the other puts values under wrong labels.
  for (int k = 0; k < 3; ++k) {
    out[0][k] = v(p[k], T[k]);
    out[1][k] = h(p[k], T[k]);
    out[2][k] = u(p[k], T[k]);
    out[3][k] = s(p[k], T[k]);
    out[4][k] = cp(p[k], T[k]);
    out[5][k] = w(p[k], T[k]);
  }
}

// Backward-equation section of region 2: three groups 2a, 2b, 2c of three points.
template <class F>
void region2_backward(Printout& out, std::string_view head2, const double p[9], const double y[9],
                      F line_of) {
  out.text("Property          p [MPa]", head2);
  for (int g = 0; g < 3; ++g) {
    out.text(std::string(44, '-'), std::string(25, '-'));
    // line_of receives the index as well as the two inputs, because the caller has computed the
    // temperatures beforehand and looks them up by k. Group g covers k = 3g to 3g + 2, for example
    // 3, 4 and 5 for 2b.
    for (int k = 3 * g; k < 3 * g + 3; ++k) out.line(line_of(k, p[k], y[k]));
  }
}

// The three states of the transport tables: (T, p) and their specific volumes.
struct TransportStates {
  // The order matters: state k lies in region k + 1, and the thermal conductivity table derives
  // the region from the index. T and p have their values before the constructor body runs, so the
  // volumes can be computed from them there.
  double T[3] = {273.15, 773.15, 773.15};
  double p[3] = {0.1, 0.1, 100.0};
  double v[3];
  TransportStates() {
    v[0] = v1_pt(p[0], T[0]);
    v[1] = v2_pt(p[1], T[1]);
    v[2] = region_pt(p[2], T[2], 1e-10).first;  // region 3: the value is the volume
  }
};

void transport_heading(Printout& out) {
  // The literals are split after \xB0 because a hexadecimal escape takes in every hex digit that
  // follows: "\xB0C" would be read as one escape, too large for a char. The byte B0 is the degree
  // sign in Latin-1; a UTF-8 terminal does not show it as one.
  out.text("Property          T = 0 \xB0"
           "C",
           "          T = 500 \xB0"
           "C        T = 500 \xB0"
           "C");
  out.text("                  p = 0.1 MPa", "       p = 0.1 MPa       p = 100 MPa");
}

// The label should be 16 characters long, like those of property_rows, so that the values stand
// under the same headings.
std::string row3(std::string_view label, const double values[3]) {
  std::string s(label);
  for (int k = 0; k < 3; ++k) s += dnum(values[k]);
  return s;
}

}  // namespace
}  // namespace if97

using namespace if97;

ENTHALPIX_EXPORT void test_region1() {
  // Points are read column by column: the third is 500 K at 3 MPa. The headings below repeat these
  // numbers as plain text, so a changed point must be changed there too.
  const double T[3] = {300, 300, 500}, p[3] = {3, 80, 3};
  double values[6][3];
  evaluate_pt(p, T, values, v1_pt, h1_pt, u1_pt, s1_pt, cp1_pt, w1_pt);
  Printout out;
  out.heading("REGION 1", "", "Table 3.4", "page 12");
  out.text("Property          T = 300 K", "         T = 300 K         T = 500 K");
  out.text("                  p = 3 MPa", "         p = 80 MPa        p = 3 MPa");
  property_rows(out, values, false);
  out.end().flush();
}

ENTHALPIX_EXPORT void test_backtph1() {
  const double p[3] = {3, 80, 80}, h[3] = {500, 500, 1500};
  double T[3];
  for (int k = 0; k < 3; ++k) T[k] = t1_ph(p[k], h[k]);
  Printout out;
  out.heading("BACKWARDS EQUA", "TION T1( p, h)", "Table 3.6", "page 13");
  out.text("p [MPa]           h [kJ/kg]         T [K]");
  // A field of 4 and 15 blanks make 19 characters, so the second field starts under its heading,
  // which also has 19 characters before it, counting the blank that text() adds.
  for (int k = 0; k < 3; ++k)
    out.line(fmt_f(p[k], 4, 0) + blanks(15) + fmt_f(h[k], 5, 0) + blanks(10) + dnum(T[k]));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_backtps1() {
  const double p[3] = {3, 80, 80}, s[3] = {0.5, 0.5, 3};
  double T[3];
  for (int k = 0; k < 3; ++k) T[k] = t1_ps(p[k], s[k]);
  Printout out;
  out.heading("BACKWARDS EQUA", "TION T1( p, s)", "Table 3.8", "page 14");
  out.text("p [MPa]           s [kJ/kg.K]       T [K]");
  for (int k = 0; k < 3; ++k)
    out.line(fmt_f(p[k], 4, 0) + blanks(15) + fmt_f(s[k], 4, 1) + blanks(12) + dnum(T[k]));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_bound23() {
  // Both lines describe the same point of the boundary, once from each side, so each result can be
  // held against the other line's input.
  const double T = 623.15, p = 16.5291643;
  const double pb = pb23_t(T), Tb = tb23_p(p);
  Printout out;
  out.heading("BOUNDARY EQUAT", "IONS REGIONS 2 & 3", "", "page 15");
  out.line(" T = 623.15 [K]                     " + std::string(" p = ") + dnum(pb, 16, 9) + " [MPa]");
  out.line(" p = 16.5291643 [MPa]               " + std::string(" T = ") + dnum(Tb, 16, 9) + " [K]");
  out.end().flush();
}

ENTHALPIX_EXPORT void test_region2_and_2s() {
  const double T[3] = {300, 700, 700}, p[3] = {0.0035, 0.0035, 30};
  double values[6][3];
  // u and s are formed here from the reduced functions, so evaluate_pt is not used, but the rows
  // keep its order. The reducing pressure is 1 MPa, hence pi = p; tau is 540 / T, for example 1.8
  // at 300 K.
  for (int k = 0; k < 3; ++k) {
    const double pi = p[k], tau = 540.0 / T[k];
    values[0][k] = v2_pt(p[k], T[k]);
    values[1][k] = h2_pt(p[k], T[k]);
    values[2][k] = kR * T[k] * u2(pi, tau);
    values[3][k] = kR * s2(pi, tau);
    values[4][k] = cp2_pt(p[k], T[k]);
    values[5][k] = w2_pt(p[k], T[k]);
  }
  // These points lie below the saturation temperature, which is about 453 K at 1 MPa: the vapour
  // is metastable there, and the separate 2s functions are evaluated instead of those of region 2.
  const double Ts[3] = {450, 440, 450}, ps[3] = {1, 1, 1.5};
  double meta[6][3];
  for (int k = 0; k < 3; ++k) {
    meta[0][k] = v2s_pt(ps[k], Ts[k]);
    meta[1][k] = h2s_pt(ps[k], Ts[k]);
    meta[2][k] = u2s_pt(ps[k], Ts[k]);
    meta[3][k] = kR * s2s(ps[k], 540.0 / Ts[k]);
    meta[4][k] = cp2s_pt(ps[k], Ts[k]);
    meta[5][k] = w2s_pt(ps[k], Ts[k]);
  }
  Printout out;
  out.heading("REGION 2", "", "Table 3.15", "page 18");
  out.text("Property          T = 300 K", "         T = 700 K         T = 700 K");
  out.text("                  p = 0.0035 MPa", "    p = 0.0035 MPa    p = 30 MPa");
  property_rows(out, values, false);
  out.end();
  out.heading("REGION 2s", "", "Table 3.18", "page 20");
  out.text("Property          T = 450 K", "         T = 440 K         T = 450 K");
  out.text("                  p = 1 MPa", "         p = 1 MPa         p = 1.5 MPa");
  property_rows(out, meta, false);
  out.end().flush();
}

ENTHALPIX_EXPORT void test_bound2bc() {
  // The two inputs belong to one point of the boundary, so each equation should return the other's
  // input. The results get ten decimals, one more than elsewhere.
  const double h = 3516.004323, p = 100;
  const double pb = pb2bc_h(h), hb = hb2bc_p(p);
  Printout out;
  out.heading("BOUNDARY EQUAT", "IONS REGIONS 2b&2c", "", "page 22");
  out.line(" h = 3516.004323 [kJ/kg]           " + std::string("  p = ") + dnum(pb, 17, 10) + " [MPa]");
  out.line(" p = 100 [MPa]                     " + std::string("  h = ") + dnum(hb, 17, 10) +
           " [kJ/kg]");
  out.end().flush();
}

ENTHALPIX_EXPORT void test_backtph2() {
  const double p[9] = {0.001, 3, 3, 5, 5, 25, 40, 60, 60};
  const double h[9] = {3000, 3000, 4000, 3500, 4000, 3500, 2700, 2700, 3200};
  double T[9];
  // The subregion equation is chosen by position, not from p and h: points 0 to 2 use 2a, 3 to 5
  // use 2b, 6 to 8 use 2c. A new point must go into the group it belongs to, which also fixes the
  // rule it is printed under.
  for (int k = 0; k < 9; ++k) T[k] = k < 3 ? t2a_ph(p[k], h[k]) : k < 6 ? t2b_ph(p[k], h[k]) : t2c_ph(p[k], h[k]);
  Printout out;
  out.heading("BACKWARDS EQUA", "TION T2( p, h)", "Table 3.24", "page 24");
  region2_backward(out, "           h [kJ/kg]         T [K]", p, h, [&](int k, double pk, double hk) {
    return blanks(19) + fmt_f(pk, 6, 3) + blanks(12) + fmt_f(hk, 5, 0) + blanks(10) + dnum(T[k]);
  });
  out.end().flush();
}

ENTHALPIX_EXPORT void test_backtps2() {
  const double p[9] = {0.1, 0.1, 2.5, 8, 8, 90, 20, 80, 80};
  const double s[9] = {7.5, 8, 8, 6, 7.5, 6, 5.75, 5.25, 5.75};
  double T[9];
  // Chosen by position as in test_backtph2, here with the equations in p and s.
  for (int k = 0; k < 9; ++k) T[k] = k < 3 ? t2a_ps(p[k], s[k]) : k < 6 ? t2b_ps(p[k], s[k]) : t2c_ps(p[k], s[k]);
  Printout out;
  out.heading("BACKWARDS EQUA", "TION T2( p, s)", "Table 3.29", "page 27");
  region2_backward(out, "           s [kJ/kg.K]       T [K]", p, s, [&](int k, double pk, double sk) {
    return blanks(19) + fmt_f(pk, 4, 1) + blanks(14) + fmt_f(sk, 5, 2) + blanks(11) + dnum(T[k]);
  });
  out.end().flush();
}

ENTHALPIX_EXPORT void test_region3() {
  const double T[3] = {650, 650, 750}, v[3] = {0.002, 0.005, 0.002};
  double values[6][3];
  for (int k = 0; k < 3; ++k) {
    values[0][k] = p3_vt(v[k], T[k]);
    values[1][k] = h3_vt(v[k], T[k]);
    values[2][k] = u3_vt(v[k], T[k]);
    values[3][k] = s3_vt(v[k], T[k]);
    values[4][k] = cp3_vt(v[k], T[k]);
    // w3 takes reduced density and reduced temperature; for v = 0.002 at 650 K these are 500 / 322
    // = 1.553 and 0.9955. The gas constant must be in J/(kg K) so that the root is in m/s: with kR
    // in kJ the speed would come out smaller by the root of 1000, about 32 times.
    values[5][k] = std::sqrt(w3(1.0 / (322.0 * v[k]), 647.096 / T[k]) * 461.526 * T[k]);
  }
  Printout out;
  out.heading("REGION 3", "", "Table 3.33", "page 30");
  out.text("Property          T = 650 K", "         T = 650 K         T = 750 K");
  out.text("                  v = 0.002 m3/kg", "   v = 0.005 m3/kg   v = 0.002 m3/kg");
  property_rows(out, values, true);
  out.end().flush();
}

ENTHALPIX_EXPORT void test_region4() {
  const double T[3] = {300, 500, 600}, p[3] = {0.1, 1, 10};
  double ps[3], Ts[3];
  for (int k = 0; k < 3; ++k) ps[k] = p4_t(T[k]);
  for (int k = 0; k < 3; ++k) Ts[k] = t4_p(p[k]);
  Printout out;
  out.heading("REGION 4", "", "Table 3.35", "page 31");
  out.text("T [K]             ps [MPa]");
  for (int k = 0; k < 3; ++k) out.line(fmt_f(T[k], 5, 0) + blanks(11) + dnum(ps[k]));
  out.text();
  // The second table shares the heading and gets only its own source line. It runs the saturation
  // line the other way, from pressure to temperature.
  out.source("Table 3.36", "page 32");
  out.text();
  out.text("p [MPa]           Ts [K]");
  for (int k = 0; k < 3; ++k) out.line(fmt_f(p[k], 5, 1) + blanks(11) + dnum(Ts[k]));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_region5() {
  const double T[3] = {1500, 1500, 2000}, p[3] = {0.5, 8, 8};
  double values[6][3];
  evaluate_pt(p, T, values, v5_pt, h5_pt, u5_pt, s5_pt, cp5_pt, w5_pt);
  Printout out;
  out.heading("REGION 5", "", "Table 3.42", "page 35");
  out.text("Property          T = 1500 K", "        T = 1500 K        T = 2000 K");
  out.text("                  p = 0.5 MPa", "       p = 8 MPa         p = 8 MPa");
  property_rows(out, values, false);
  out.end().flush();
}

ENTHALPIX_EXPORT void test_thermical() {
  // The calls follow the page order of the printed tables. Each one flushes its own section, so
  // the sections appear in this order.
  test_region1();
  test_backtph1();
  test_backtps1();
  test_bound23();
  test_region2_and_2s();
  test_bound2bc();
  test_backtph2();
  test_backtps2();
  test_region3();
  test_region4();
  test_region5();
}

// ---------------------------------------------------------------- transport check tables

ENTHALPIX_EXPORT void test_dynamic_viscosity() {
  const TransportStates st;
  double rho[3], eta[3];
  for (int k = 0; k < 3; ++k) {
    rho[k] = 1.0 / st.v[k];
    eta[k] = etadv_vt(st.v[k], st.T[k]);
  }
  Printout out;
  out.heading("DYNAMIC VISCOS", "ITY", "Table 4.3", "page 40");
  transport_heading(out);
  out.line(row3(" Density [kg/m3]", rho));
  out.line(row3(" eta     [Pa s] ", eta));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_thermal_conductivity() {
  const TransportStates st;
  double rho[3], lambda[3];
  for (int k = 0; k < 3; ++k) {
    rho[k] = 1.0 / st.v[k];
    // k + 1 is the region of state k and selects the equation behind the critical enhancement.
    // Region 3 works from v and T alone and ignores the pressure passed here.
    lambda[k] = lambdatc_vpt(st.v[k], st.p[k], st.T[k], k + 1);
  }
  Printout out;
  out.heading("THERMAL CONDUC", "TIVITY", "Table 4.6", "page 42");
  transport_heading(out);
  out.line(row3(" Density [kg/m3]", rho));
  out.line(row3(" lambda  [W/m.K]", lambda));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_surface_tension() {
  const double T[3] = {300, 500, 600};
  Printout out;
  out.heading("SURFACE TENSION", "", "Table 4.7", "page 43");
  out.text("T [K]             sigma  [mN/m]");
  for (double t : T) out.line(fmt_f(t, 5, 0) + blanks(11) + dnum(sigmast_t(t)));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_static_dielectric_constant() {
  const double T[3] = {300, 870, 870}, p[3] = {10, 10, 100};
  // At 870 K even the 100 MPa point belongs to region 2, since the boundary to region 3 reaches
  // 100 MPa at about 863 K. The 773.15 K state of the transport tables at the same pressure lies
  // in region 3 and needs a search for its volume.
  const double v[3] = {v1_pt(p[0], T[0]), v2_pt(p[1], T[1]), v2_pt(p[2], T[2])};
  double rho[3], eps[3];
  for (int k = 0; k < 3; ++k) {
    rho[k] = 1.0 / v[k];
    eps[k] = epsilonsdc_vt(v[k], T[k]);
  }
  Printout out;
  out.heading("STATIC DIELECTR", "IC CONSTANT", "Table 4.10", "page 45");
  out.text("Property          T = 300 K", "         T = 870 K         T = 870 K");
  out.text("                  p = 10 MPa", "        p = 10 MPa        p = 100 MPa");
  out.line(row3(" Density [kg/m3]", rho));
  out.line(row3(" epsilon        ", eps));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_refractive_index() {
  const TransportStates st;
  // In micrometres. The second value equals the reducing wavelength of lambdari, so its reduced
  // wavelength is exactly 1; the first gives about 0.385.
  const double wavelength[2] = {0.2265, 0.589};
  double rho[3], n[2][3];
  for (int k = 0; k < 3; ++k) {
    rho[k] = 1.0 / st.v[k];
    // The wavelength is the first index, so that n[l] is a row of three states that row3 can print
    // directly.
    for (int l = 0; l < 2; ++l) n[l][k] = nri_vtl(st.v[k], st.T[k], wavelength[l]);
  }
  Printout out;
  out.heading("REFRACTIVE INDEX", "", "Table 4.12", "page 46");
  transport_heading(out);
  out.line(row3(" density [kg/m3]", rho));
  // Goes through line() and so holds exactly two blanks, whereas an empty text() writes one.
  out.line("  ");
  out.text("                      Golflengte = 0.2265 micrometer");
  out.line(row3(" n              ", n[0]));
  out.text();
  out.text("                      Golflengte = 0.589 micrometer");
  out.line(row3(" n              ", n[1]));
  out.end().flush();
}

ENTHALPIX_EXPORT void test_transport() {
  test_dynamic_viscosity();
  test_thermal_conductivity();
  test_surface_tension();
  test_static_dielectric_constant();
  test_refractive_index();
}
