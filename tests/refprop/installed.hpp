#pragma once
// The model "RefProp" as a user meets it: a copy of libScriptBind.so in a temporary
// lib/ whose sibling fluids/ holds a fluids table with rows of the stand-in's
// components, their files, mixture files and HMX.BNC; ENTHALPIX_REFPROP names the
// stand-in library. The flat functions are looked up in that copy.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.hpp"

namespace rptest {

inline constexpr double NA = -8888.8;

// One row of the fluids table: long name, short name and the REFPROP file name.
struct Row {
  std::string long_name, short_name, file;
};

inline const std::vector<Row>& fake_rows() {
  static const std::vector<Row> rows = {
      {"fake-a", "FA", "FAKEA.FLD"},          {"fake-b", "FB", "FAKEB.FLD"},
      {"fake-c", "FC", "FAKEC.FLD"},          {"fake-d", "FD", "FAKED.FLD"},
      {"fake-a bare", "FAX", "FAKEA"},        {"fake-a dotted", "FAD", "FAKEA.X.FLD"},
      {"fake mix", "FMIX", "FAKEAB.MIX"},     {"fake mix wide", "FMW", "WIDE.MIX"},
      {"fake mix outside", "FMO", "OUTSIDE.MIX"}, {"fake mix short", "FMS", "SHORT.MIX"},
  };
  return rows;
}

// Owns the temporary folder, hence no copying. The aliases are function types, not pointers;
// numbers and string lengths go in by address, with the lengths at the end of the list.
class Installed {
 public:
  using SetfluidFn = void(const char*, const int*, const char*, const double*, char*, const int*, const int*,
                          const int*);
  using SetunitsFn = void(const char*, const char*, const char*, const char*, char*, const int*, const int*,
                          const int*, const int*, const int*);
  using CalcpropFn = double(const char*, const char*, const double*, const double*, char*, const int*, const int*,
                            const int*);
  using CompFn = void(const char*, const double*, const double*, double*, char*, const int*, const int*);
  using InfoFn = double(char*, const int*);
  using AlltransFn = void(const char*, const double*, const double*, double*, double*, double*, double*, double*,
                          double*, double*, char*, const int*, const int*);
  using ZflowFn = void(double*, double*, const double*, double*, double*, const double*, double*, double*, double*,
                       double*, double*, double*, char*, const int*);

  Installed() {
    // The process id keeps parallel test processes apart. Two objects alive in one process would
    // share the folder, and the second would wipe the first one's files.
    root_ = fs::temp_directory_path() / ("enthalpix_rp_inst_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "lib");
    fs::create_directories(root_ / "fluids");
    fs::copy_file(ENTHALPIX_SCRIPTBIND, root_ / "lib" / "libScriptBind.so");
    write_table();
    for (const char* f : {"FAKEA.FLD", "FAKEB.FLD", "FAKEA.X.FLD", "HMX.BNC"}) file(f, "stand-in\n");
    // Layout: a title, a line of four numbers, the component count, that many file names, then
    // that many fractions. This file separates the numbers by commas, the others by blanks.
    file("FAKEAB.MIX", "fake a/b mixture\n50.0, 350.0, 5000.0, 6.0\n2\nFAKEA.FLD\nFAKEB.FLD\n0.25\n0.75\n");
    // 21 components, one more than the 20 entries of the composition arrays.
    std::string wide = "too many\n40.0 300.0 5000.0 6.0\n21\n";
    for (int i = 0; i < 21; ++i) wide += "FAKEA.FLD\n";
    for (int i = 0; i < 21; ++i) wide += "0.05\n";
    file("WIDE.MIX", wide);
    // The first component's path climbs out of fluids/.
    file("OUTSIDE.MIX", "outside\n40.0 300.0 5000.0 6.0\n2\n../FAKEA.FLD\nFAKEB.FLD\n0.5\n0.5\n");
    // Announces two components but gives only one fraction.
    file("SHORT.MIX", "short\n40.0 300.0 5000.0 6.0\n2\nFAKEA.FLD\nFAKEB.FLD\n0.5\n");
    use_fake();
    // The stand-in is loaded now, so that its test hooks answer before the first
    // selection binds it (the binding opens the same file, and so the same image).
    if (dlopen(ENTHALPIX_FAKE_REFPROP, RTLD_NOW | RTLD_LOCAL) == nullptr) ADD_FAILURE() << dlerror();
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call. RTLD_LOCAL keeps
    // the library's names out of the global scope, so they are reached through this handle.
    handle_ = dlopen((root_ / "lib" / "libScriptBind.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) ADD_FAILURE() << dlerror();
    setfluid = sym<SetfluidFn>("setfluid");
    setunits = sym<SetunitsFn>("setunits");
    calcprop = sym<CalcpropFn>("calcprop");
    liquidcmp = sym<CompFn>("liquidcmp");
    vaporcmp = sym<CompFn>("vaporcmp");
    fugacoef = sym<CompFn>("fugacoef");
    mmol = sym<InfoFn>("mmol");
    tcrit = sym<InfoFn>("tcrit");
    pcrit = sym<InfoFn>("pcrit");
    tmin = sym<InfoFn>("tmin");
    tmax = sym<InfoFn>("tmax");
    alltransprops = sym<AlltransFn>("alltransprops");
    zflow_vu = sym<ZflowFn>("zflow_vu");
    // The internal units: bar, degrees Celsius, kg/m3, kJ/kg, kJ/(kg K).
    std::string m = msg_field();
    // String lengths: 2 for "EX", 7 for "PerMass", 0 for each of the two empty strings.
    const int n1 = 2, n2 = 7, n0 = 0, nm = static_cast<int>(m.size());
    setunits("EX", "PerMass", "", "", m.data(), &n1, &n2, &n0, &n0, &nm);
  }
  ~Installed() {
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;

  // Replaces a file of the same name. The temporary stream closes at the end of the statement, so
  // the text is on disk when the call returns.
  void file(const std::string& name, const std::string& text) const { std::ofstream(root_ / "fluids" / name) << text; }
  std::string fluid_folder() const { return (root_ / "fluids").string() + "/"; }

  // Selects the model "RefProp" with the fluids of the table; the message.
  std::string select(const std::vector<std::string>& names, const std::vector<double>& fractions) const {
    std::string cmp;
    // Joins the names as fixed fields of 256 characters: "FA" is followed by 254 blanks. A name
    // must not exceed 256, since the unsigned difference would wrap. fractions needs one value per
    // name.
    for (const auto& n : names) cmp += n + std::string(256 - n.size(), ' ');
    const int ncmp = static_cast<int>(names.size()), lm = 7, lc = 256;
    std::string m = msg_field();
    const int nm = static_cast<int>(m.size());
    setfluid("RefProp", &ncmp, cmp.data(), fractions.data(), m.data(), &lm, &lc, &nm);
    return trimmed(m.data(), m.size());
  }

  double prop(const std::string& out, const std::string& spec, double in1, double in2, std::string& msg) const {
    std::string m = msg_field();
    const int lo = static_cast<int>(out.size()), ls = static_cast<int>(spec.size()), lm = static_cast<int>(m.size());
    // The raw result is returned unchecked and msg is overwritten on each call, so a test should
    // look at both.
    const double r = calcprop(out.c_str(), spec.c_str(), &in1, &in2, m.data(), &lo, &ls, &lm);
    msg = trimmed(m.data(), m.size());
    return r;
  }

  // 20 values of a composition or fugacity routine.
  std::vector<double> vector_of(CompFn* fn, const std::string& spec, double in1, double in2, std::string& msg) const {
    // Prefilled with -1, so that entries the routine leaves alone can be told from zeros it wrote.
    std::vector<double> v(20, -1.0);
    std::string m = msg_field();
    const int ls = static_cast<int>(spec.size()), lm = static_cast<int>(m.size());
    fn(spec.c_str(), &in1, &in2, v.data(), m.data(), &ls, &lm);
    msg = trimmed(m.data(), m.size());
    return v;
  }

  double info(InfoFn* fn, std::string& msg) const {
    std::string m = msg_field();
    const int lm = static_cast<int>(m.size());
    const double r = fn(m.data(), &lm);
    msg = trimmed(m.data(), m.size());
    return r;
  }

  // Each stays null when the library did not load or lacks the symbol.
  SetfluidFn* setfluid = nullptr;
  SetunitsFn* setunits = nullptr;
  CalcpropFn* calcprop = nullptr;
  CompFn *liquidcmp = nullptr, *vaporcmp = nullptr, *fugacoef = nullptr;
  InfoFn *mmol = nullptr, *tcrit = nullptr, *pcrit = nullptr, *tmin = nullptr, *tmax = nullptr;
  AlltransFn* alltransprops = nullptr;
  ZflowFn* zflow_vu = nullptr;

 private:
  // Filled with '#' instead of blanks, so any part of the field a routine leaves unwritten shows
  // up in the message.
  static std::string msg_field() { return std::string(255, '#'); }

  template <class F>
  F* sym(const char* name) const {
    // A missing symbol gives null without recording a test failure; only a failed dlopen is
    // reported.
    return handle_ ? reinterpret_cast<F*>(dlsym(handle_, name)) : nullptr;
  }

  void write_table() const {
    // Pads or cuts to exactly w characters, as the rows are aligned by width while the heading
    // line is separated by commas. The file name starts after 32 + 32 + 16 + 3 * 32 = 176
    // characters.
    auto cell = [](std::string s, std::size_t w) {
      s.resize(w, ' ');
      return s;
    };
    std::ofstream t(root_ / "fluids" / "FluidsTable.txt");
    t << "Long name, short name, CAS, Kova, Cubix, Aerogen, RefProp, Polygas, PCP-SAFT, Critix\n";
    for (const Row& r : fake_rows()) {
      t << cell(r.long_name, 32) << cell(r.short_name, 32) << cell("-", 16) << cell("-", 32) << cell("-", 32)
        << cell("-", 32) << cell(r.file, 32) << cell("-", 32) << cell("-", 32) << "-\n";
    }
  }

  fs::path root_;
  // The destructor does not close it, so the library stays loaded after the folder is gone.
  void* handle_ = nullptr;
};

}  // namespace rptest
