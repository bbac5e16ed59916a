// The Critix parameter file and the store it fills.
//
// Record 1 is the fluid name (its first 32 characters); records 2 and 17 are read
// and discarded; every other record up to 34 holds one value, read as a
// list-directed value: the first value on the line counts and the rest of the line
// (a comment, usually) is ignored, and a line without a value passes the read on to
// the next line. A file that ends early, or a value that is not a finite number,
// makes the load fail: the values are read aside and take effect only when all 31
// are good, so a failed load never leaves a half-changed fluid behind.
#include "critix/cr_fluid.hpp"

#include <cmath>
#include <fstream>

#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "critix/model.hpp"

namespace cr_fluid {

Store store;

namespace {

// libEnthalpix's procedures this library calls back, bound by name (core/callbacks.def).
namespace core_callbacks {
constexpr const char* kLibrary = "libEnthalpix";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "core/callbacks.def"
#undef ENTHALPIX_API
}  // namespace core_callbacks

// The folder answer is taken into a field wider than a path can usefully be, so that
// a long data folder is never cut (a cut path could name another file).
constexpr std::size_t kFolderField = 4096;

// Where each value record goes, in file order (records 3 to 34; 0 marks a skip).
double Parameters::* const kRecords[] = {
    &Parameters::beta, &Parameters::delta, &Parameters::delta1, &Parameters::bsquare,  // 3-6
    &Parameters::p00,  &Parameters::p20,   &Parameters::p40,                           // 7-9
    &Parameters::p01,  &Parameters::p21,   &Parameters::p41,                           // 10-12
    &Parameters::s00,  &Parameters::s20,   &Parameters::s01,    &Parameters::s21,      // 13-16
    nullptr,                                                                           // 17
    &Parameters::mmol, &Parameters::tc,    &Parameters::pc,     &Parameters::rhoc,     // 18-21
    &Parameters::a,    &Parameters::k0,    &Parameters::k1,     &Parameters::c,        // 22-25
    &Parameters::p1,   &Parameters::p2,    &Parameters::p3,     &Parameters::p11,      // 26-29
    &Parameters::muc,  &Parameters::mu1,   &Parameters::mu2,    &Parameters::mu3,      // 30-33
    &Parameters::mu4,                                                                  // 34
};

}  // namespace

bool read_parameter_file(const std::string& path, Parameters& out) {
  common::DataFile file(path);
  if (!file.is_open()) return false;
  common::fio::ListReader reader([&file](std::string& line) {
    if (!std::getline(file, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  });
  Parameters p;
  if (!reader.begin()) return false;  // record 1: the name, (A32)
  p.compname = common::fio::field_a(reader.record(), 1, 32);
  if (!reader.begin()) return false;  // record 2: skipped
  for (double Parameters::* member : kRecords) {
    if (!reader.begin()) return false;
    if (member == nullptr) continue;  // a skipped record
    double v = 0;
    if (reader.read(v) != common::fio::Got::Value || !std::isfinite(v)) return false;
    p.*member = v;
  }
  out = std::move(p);
  return true;
}

Derived derive(const Parameters& p) {
  Derived d;
  d.bd = p.beta * p.delta;
  d.e2 = p.beta * (p.delta + 1.0);
  d.e1 = d.e2 - 1.0;
  d.e0 = d.e2 - 2.0;
  return d;
}

void loadfluid(std::string_view fluid, std::string& message) {
  std::string folder;
  if (auto* fn = core_callbacks::modulepath.get()) {
    std::string field(kFolderField, ' ');
    static constexpr char kName[] = "Critix";
    fn(field.data(), field.size(), kName, sizeof kName - 1);
    folder = std::string(common::ftrim(field.data(), field.size()));
  }
  const std::string name(common::rtrim(fluid));
  Parameters p;
  if (folder.empty() || !read_parameter_file(folder + name + ".cr", p)) {
    message = "Error opening fluid data file of " + name + " ...";
    return;
  }
  store.p = std::move(p);
  store.d = derive(store.p);
  double rmax = 0;
  critix::calc_rmax(rmax, 1e-16);
  store.d.rmax = rmax;
  message = "No errors";
}

}  // namespace cr_fluid
