// Opens the user's REFPROP library named by ENTHALPIX_REFPROP and binds its routines.
#include "refprop/binding.hpp"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace refprop_binding {
namespace {

// routines is filled in one step once a library has passed every lookup; message holds the reason
// of the latest failed bind. nc and R are plain storage for the callers, which bind does not
// touch.
struct State {
  Routines routines{};
  bool bound = false;
  std::string message;
  int nc = 0;
  double R = 8.314462618;
};
State state;

const char* const setting = "ENTHALPIX_REFPROP";

void fail(std::string_view reason) {
  state.message = "REFPROP library not available: ";
  state.message += reason;
}

// Looks one routine up; the first missing name is remembered.
template <class F>
void look(void* handle, const char* name, F*& slot, const char*& missing) {
  // The function type comes from the slot in Routines, so its declaration there must agree with
  // the library's routine; dlsym checks the name alone.
  slot = reinterpret_cast<F*>(dlsym(handle, name));
  if (slot == nullptr && missing == nullptr) missing = name;
}

bool bind_from(void* handle, const std::string& path) {
  // Lookups go into a local table, so a library lacking a routine leaves state.routines unchanged.
  Routines r{};
  const char* missing = nullptr;
  look(handle, "SETUPdll", r.SETUPdll, missing);
  look(handle, "WMOLdll", r.WMOLdll, missing);
  look(handle, "CRITPdll", r.CRITPdll, missing);
  look(handle, "LIMITSdll", r.LIMITSdll, missing);
  look(handle, "TPFLSHdll", r.TPFLSHdll, missing);
  look(handle, "PDFLSHdll", r.PDFLSHdll, missing);
  look(handle, "PHFLSHdll", r.PHFLSHdll, missing);
  look(handle, "PSFLSHdll", r.PSFLSHdll, missing);
  look(handle, "PQFLSHdll", r.PQFLSHdll, missing);
  look(handle, "PEFLSHdll", r.PEFLSHdll, missing);
  look(handle, "TDFLSHdll", r.TDFLSHdll, missing);
  look(handle, "THFLSHdll", r.THFLSHdll, missing);
  look(handle, "TSFLSHdll", r.TSFLSHdll, missing);
  look(handle, "TQFLSHdll", r.TQFLSHdll, missing);
  look(handle, "TEFLSHdll", r.TEFLSHdll, missing);
  look(handle, "DHFLSHdll", r.DHFLSHdll, missing);
  look(handle, "DSFLSHdll", r.DSFLSHdll, missing);
  look(handle, "DEFLSHdll", r.DEFLSHdll, missing);
  look(handle, "HSFLSHdll", r.HSFLSHdll, missing);
  look(handle, "ABFL1dll", r.ABFL1dll, missing);
  look(handle, "THERMdll", r.THERMdll, missing);
  look(handle, "THERM2dll", r.THERM2dll, missing);
  look(handle, "TRNPRPdll", r.TRNPRPdll, missing);
  look(handle, "SURFTdll", r.SURFTdll, missing);
  look(handle, "FGCTYdll", r.FGCTYdll, missing);
  look(handle, "PHI0dll", r.PHI0dll, missing);
  look(handle, "PHIKdll", r.PHIKdll, missing);
  look(handle, "PHIXdll", r.PHIXdll, missing);
  look(handle, "REDXdll", r.REDXdll, missing);
  look(handle, "RMIX2dll", r.RMIX2dll, missing);
  look(handle, "INFOdll", r.INFOdll, missing);
  look(handle, "GETMODdll", r.GETMODdll, missing);
  if (missing != nullptr) {
    fail(std::string("the routine ") + missing + " is missing from " + path);
    return false;
  }
  state.routines = r;
  return true;
}

}  // namespace

// Success is remembered, failure is not: after a null result the next call reads the environment
// again and retries. The pointer refers to static storage and stays valid.
const Routines* bind() {
  if (state.bound) return &state.routines;
  const char* value = std::getenv(setting);
  if (value == nullptr || *value == '\0') {
    fail("the setting ENTHALPIX_REFPROP is not set");
    return nullptr;
  }
  const std::string path = value;
  // dlopen searches the system's library folders for a name without a slash; an absolute path ties
  // the load to the named file. front is valid because an empty value was turned away above.
  if (path.front() != '/') {
    fail("the setting ENTHALPIX_REFPROP is not an absolute path: " + path);
    return nullptr;
  }
  struct stat st{};
  // stat follows symbolic links, so a link to a regular file passes, while a directory does not.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fail("no file " + path);
    return nullptr;
  }
  // Never closed: the routines stay bound for the life of the process. A library
  // that lacks a routine stays loaded too (closing it could run its finalisers
  // while nothing of it is in use, but nothing is gained by it).
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // RTLD_NOW makes unresolved functions fail here rather than at a later call.
  if (handle == nullptr) {
    const char* why = dlerror();
    // dlerror may return null, hence the fallback. Its temporary string lives until the end of
    // this statement, and fail copies the text before that.
    fail(why != nullptr ? why : ("cannot load " + path).c_str());
    return nullptr;
  }
  if (!bind_from(handle, path)) return nullptr;
  state.bound = true;
  state.message.clear();
  return &state.routines;
}

// Returns a reference to the live text: empty before the first bind and after a successful one,
// and rewritten by each failure.
const std::string& unavailable_message() { return state.message; }

int component_count() { return state.nc; }
void set_component_count(int nc) { state.nc = nc; }

double gas_constant() { return state.R; }
void set_gas_constant(double R) { state.R = R; }

}  // namespace refprop_binding
