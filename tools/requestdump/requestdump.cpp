// Prints the answers of libScriptBind to a fixed table of requests, one line per request:
// the request, every value with 17 significant digits and the message. Two runs of the
// same build give the same bytes; a restructuring that changes no behaviour must too.
//   enthalpix-requestdump [table path]    (the table defaults to the build's water_if97.tbl)
// ENTHALPIX_DATA must name the fluid data folder, as for the tests.
#include "scriptbind/flat.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using sbtest::Field;
using sbtest::In;

namespace {

// One entry of the request table. An empty fractions list means that none were given, otherwise
// there must be one fraction per name because dump_fluid reads them by the index of the name. The
// states are always in bar and degrees Celsius, and dump_fluid converts them for the other unit
// sets.
struct Fluid {
  std::string model;
  std::vector<std::string> names;
  std::vector<double> fractions;
  std::vector<std::array<double, 2>> states;  // (P bar, T degC) in the EX set
  std::vector<std::string> pairs;             // pairs fed back from each state
};

// The order here is the order of the output lines, so a pair inserted in the middle shifts the
// lines after it when two dumps are compared.
const std::vector<std::string> kAllPairs = {"PT", "Pv", "Pd", "Ph", "Ps", "Pq", "Pu", "Tv", "Td", "Ts", "Tq",
                                            "vh", "vs", "vq", "vu", "dh", "ds", "dq", "du", "hs", "Th", "Tu",
                                            "su"};

// Seventeen significant digits identify a double uniquely, so a change in the last bit of a result
// shows up in the dump.
std::string fmt(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// x and y have 20 slots and print_all reads the first ncomp of them, so a fluid must not have more
// than 20 names.
struct Out {
  double p, t, v, d, h, s, u, q, cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta,
      lambda;
  std::array<double, 20> x, y;
};

// Asks for all properties at once. The result starts zeroed, so a value the call leaves unwritten
// prints as 0 and not as stack content that differs between runs. The inputs are passed by
// address, and the lengths of the two texts follow after all other arguments.
Out all(const std::string& spec, double a, double b, Field& msg) {
  Out o{};
  In s(spec);
  allprops(s.data(), &a, &b, &o.p, &o.t, &o.v, &o.d, &o.h, &o.s, &o.u, &o.q, o.x.data(), o.y.data(), &o.cv,
           &o.cp, &o.c, &o.alpha, &o.beta, &o.chi, &o.fi, &o.ksi, &o.psi, &o.zeta, &o.theta, &o.kappa,
           &o.gamma, &o.eta, &o.lambda, msg.data(), s.len(), msg.len());
  return o;
}

void print_all(const std::string& head, const Out& o, const Field& msg, std::size_t ncomp) {
  std::string line = head;
  for (double v : {o.p, o.t, o.v, o.d, o.h, o.s, o.u, o.q, o.cv, o.cp, o.c, o.alpha, o.beta, o.chi, o.fi, o.ksi,
                   o.psi, o.zeta, o.theta, o.kappa, o.gamma, o.eta, o.lambda})
    line += " " + fmt(v);
  for (std::size_t i = 0; i < ncomp; ++i) line += " x" + fmt(o.x[i]) + " y" + fmt(o.y[i]);
  std::printf("%s | %s\n", line.c_str(), msg.text().c_str());
}

// The two inputs of a pair taken from a state's values.
bool inputs_of(const std::string& pair, const Out& o, double& a, double& b) {
  // Yields false for a letter that is no property, and r then stays unset, so the caller must not
  // use a and b after a false result.
  auto val = [&](char c, double& r) {
    switch (c) {
      case 'P': r = o.p; return true;
      case 'T': r = o.t; return true;
      case 'v': r = o.v; return true;
      case 'd': r = o.d; return true;
      case 'h': r = o.h; return true;
      case 's': r = o.s; return true;
      case 'u': r = o.u; return true;
      case 'q': r = o.q; return true;
    }
    return false;
  };
  return val(pair[0], a) && val(pair[1], b);
}

// The property calls name no unit set, so the wanted one has to be chosen here before they run.
void units(const std::string& set, const std::string& basis) {
  Field msg(80);
  In u(set), bs(basis), p(""), l("");
  setunits(u.data(), bs.data(), p.data(), l.data(), msg.data(), u.len(), bs.len(), p.len(), l.len(), msg.len());
  std::printf("setunits %s %s | %s\n", set.c_str(), basis.c_str(), msg.text().c_str());
}

void dump_fluid(const Fluid& f) {
  Field msg(256);
  msg.set("");
  std::vector<double> fractions = f.fractions;
  // Without given fractions each name gets 1.0, while the setfluid line then shows the names
  // alone.
  if (fractions.empty()) fractions.assign(f.names.size(), 1.0);
  // The calls below carry no fluid argument, so the selection has to come first.
  sbtest::select(f.model, f.names, fractions, msg);
  std::string name = f.model;
  for (std::size_t i = 0; i < f.names.size(); ++i)
    name += " " + f.names[i] + (f.fractions.empty() ? "" : ":" + fmt(f.fractions[i]));
  std::printf("setfluid %s | %s\n", name.c_str(), msg.text().c_str());
  // This counts names, not substances: a mixture entered under one name, such as benzene/toluene,
  // prints one x and one y.
  std::size_t ncomp = f.names.size();
  {
    double mm, tc, pc, tmin_, tmax_;
    Field m(256);
    allinfo(&mm, &tc, &pc, &tmin_, &tmax_, m.data(), m.len());
    std::printf("allinfo %s %s %s %s %s | %s\n", fmt(mm).c_str(), fmt(tc).c_str(), fmt(pc).c_str(),
                fmt(tmin_).c_str(), fmt(tmax_).c_str(), m.text().c_str());
  }
  for (const char* set : {"EX", "SI", "Anglo-Saxon"}) {
    units(set, "PerMass");
    // The states are given in the EX set (bar, degC); the same state in this set.
    for (const auto& st : f.states) {
      // For example, 10 bar and 300 degrees Celsius become 1e6 Pa and 573.15 K in SI, and about
      // 145.04 psia and 572 degF in Anglo-Saxon.
      double p = st[0], t = st[1];
      if (std::string(set) == "SI") {
        p = st[0] * 1e5;
        t = st[1] + 273.15;
      } else if (std::string(set) == "Anglo-Saxon") {
        p = st[0] / 0.0689475729317831;  // psia
        t = st[1] * 1.8 + 32.0;          // degF
      }
      Field m2(256);
      Out o = all("PT", p, t, m2);
      print_all("allprops " + std::string(set) + " PT " + fmt(p) + " " + fmt(t), o, m2, ncomp);
      // A refused state leaves just its own line, since it has no values to feed back. An accepted
      // one with kAllPairs gives 30 lines per unit set: the state, 23 pairs and 6 single
      // properties.
      if (m2.text() != "No errors") continue;
      for (const auto& pair : f.pairs) {
        double a, b;
        if (!inputs_of(pair, o, a, b)) continue;
        Field m3(256);
        Out back = all(pair, a, b, m3);
        // The values fed back are in the unit set they were answered in, so they need no
        // conversion. A refused pair is printed too, as its message is part of the behaviour
        // compared.
        print_all("allprops " + std::string(set) + " " + pair + " " + fmt(a) + " " + fmt(b), back, m3, ncomp);
      }
      // Single properties and transport at the state.
      for (const char* name : {"h", "s", "cp", "c", "eta", "lambda"}) {
        Field m4(256);
        double v = sbtest::prop(name, "PT", p, t, m4);
        std::printf("calcprop %s %s PT %s %s %s | %s\n", set, name, fmt(p).c_str(), fmt(t).c_str(),
                    fmt(v).c_str(), m4.text().c_str());
      }
    }
  }
  // The loop ends in Anglo-Saxon, while the requests below are labelled EX.
  units("EX", "PerMass");
  // Failures: an unknown pair, inputs that are not values, a far state.
  const double nan = std::nan("");
  struct Bad {
    std::string spec;
    double a, b;
  };
  // The last row adds a negative pressure. Whatever comes back is printed without a verdict.
  for (const auto& [spec, a, b] : std::vector<Bad>{
           {"XY", 1.0, 20.0}, {"PT", nan, 20.0}, {"PT", 1.0, -8888.8}, {"PT", 1e9, 1e9}, {"PT", -5.0, 20.0}}) {
    Field m(256);
    Out o = all(spec, a, b, m);
    print_all("allprops EX " + spec + " " + fmt(a) + " " + fmt(b), o, m, ncomp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string table = argc > 1 ? argv[1] : ENTHALPIX_BUILD_DIR "/fluids/water_if97.tbl";
  // Leaves out the pairs with q as well as Th, Tu and su.
  const std::vector<std::string> flash = {"PT", "Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Ts",
                                          "vh", "vs", "vu", "dh", "ds", "du", "hs"};
  const std::vector<Fluid> fluids = {
      {"IF97", {"water"}, {}, {{1.0, 20.0}, {10.0, 300.0}, {250.0, 380.0}, {50.0, 1200.0}}, kAllPairs},
      {"Kova", {"water"}, {}, {{1.0, 20.0}, {10.0, 300.0}, {250.0, 380.0}}, kAllPairs},
      {"Kova", {"propane"}, {}, {{20.0, 20.0}, {5.0, 50.0}}, kAllPairs},
      {"Kova", {"R22"}, {}, {{5.0, 20.0}}, kAllPairs},
      {"Kova", {"air"}, {}, {{1.0, 20.0}, {50.0, 500.0}}, kAllPairs},
      {"Kova", {"moist air"}, {0.01}, {{1.0, 30.0}}, kAllPairs},
      {"Polygas", {"nitrogen"}, {}, {{1.0, 25.0}, {100.0, -100.0}}, kAllPairs},
      {"Polygas", {"carbon dioxide"}, {}, {{10.0, 25.0}}, kAllPairs},
      {"Critix", {"water"}, {}, {{250.0, 385.0}, {230.0, 375.0}}, kAllPairs},
      {"Cubix", {"propane"}, {}, {{20.0, 20.0}, {5.0, 50.0}}, kAllPairs},
      {"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, {{1.0, 50.0}, {10.0, 426.85}, {1.0, 85.0}}, kAllPairs},
      {"PCP-SAFT", {"propane"}, {}, {{20.0, 20.0}, {5.0, 50.0}}, kAllPairs},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, {{100.0, 0.0}, {1.0, 50.0}, {30.0, 0.0}}, kAllPairs},
      {"sPCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5}, {{20.0, 26.85}, {1.0, 80.0}}, kAllPairs},
      {"freeCubix", {"benzene/toluene"}, {}, {{30.0, 326.85}, {1.0, 50.0}, {1.0, 95.0}}, kAllPairs},
      {"Aerogen", {"N2", "O2", "AR", "CO2"}, {0.78, 0.21, 0.0093, 0.0007}, {{1.0, 500.0}, {10.0, 25.0}},
       kAllPairs},
      {"Aerogen", {"N2", "H2O(IF)"}, {0.9, 0.1}, {{1.0, 30.0}, {1.0, 200.0}}, kAllPairs},
      {"Tabulon", {table}, {}, {{10.0, 150.0}, {10.0, 300.0}}, kAllPairs},
      {"RefProp", {"water"}, {}, {{1.0, 20.0}}, flash},
      {"Sorbixa", {"water"}, {}, {{1.0, 20.0}}, flash},
  };
  for (const auto& f : fluids) dump_fluid(f);
  // Refused requests do not change the exit code; a difference shows only when two dumps are
  // compared.
  return 0;
}
