// The table through which the core's resolver binds procedures by name inside
// this single image (the separate libraries look them up with dlsym instead).
// It lists every procedure that one part of the suite reaches in another by
// name: the model libraries' procedures, one row per line of each library's list
// (<library>/api.def), and the core's services for the model libraries that call
// back into it (core/callbacks.def). A name missing from the table reads as a
// library that is not loaded. Each model library that joins the image adds its
// list here.
#include <cstring>

#include "core/callbacks.hpp"
#include "portix/ifwin.hpp"
#ifdef SCRIPTBIND_HAS_WATERSTEAM_OBJ
#include "watersteam/if97_library.hpp"
#endif
#ifdef SCRIPTBIND_HAS_CHAINPOLAR_OBJ
#include "chainpolar/entries/pcp_saft.hpp"
#endif
#ifdef SCRIPTBIND_HAS_CRITIX_OBJ
#include "critix/critix_library.hpp"
#endif
#ifdef SCRIPTBIND_HAS_KOVA_OBJ
#include "kova/exports.hpp"
#endif
#ifdef SCRIPTBIND_HAS_REFPROP_OBJ
#include "refprop/refprop.hpp"
#endif
#ifdef SCRIPTBIND_HAS_AEROGEN_OBJ
#include "aerogen/aerogen.hpp"
#endif
#ifdef SCRIPTBIND_HAS_FREECUBIX_OBJ
#include "freecubix/exports.hpp"
#endif
#ifdef SCRIPTBIND_HAS_POLYGAS_OBJ
#include "polygas/polygas.hpp"
#endif
#ifdef SCRIPTBIND_HAS_CUBIX_OBJ
#include "cubix/entry.hpp"
#endif
#ifdef SCRIPTBIND_HAS_TABULON_OBJ
#include "tabulon/tabulon.hpp"
#endif

namespace {

struct Entry {
  const char* name;
  void* address;
};

template <class F>
void* address_of(F* f) {
  return reinterpret_cast<void*>(f);
}

// The row of a line of a library's procedure list.
#define LINKED_ROW(name, ret, params) {#name, address_of(&name)},

const Entry table[] = {
    // Core services that model libraries call back by name.
#define ENTHALPIX_API LINKED_ROW
#include "core/callbacks.def"
#undef ENTHALPIX_API
    // Portability layer.
    {"getmodulehandle", address_of(&ifwin::getmodulehandle)},
    {"getmodulefilename", address_of(&ifwin::getmodulefilename)},
    {"getmodulefilename_2", address_of(&ifwin::getmodulefilename_2)},
    {"findfirstfile", address_of(&ifwin::findfirstfile)},
    {"findnextfile", address_of(&ifwin::findnextfile)},
    {"findclose", address_of(&ifwin::findclose)},
    {"getplatformid", address_of(&getplatformid)},
#ifdef SCRIPTBIND_HAS_WATERSTEAM_OBJ
    // libWaterSteam (IF97).
#define ENTHALPIX_API LINKED_ROW
#include "watersteam/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_CHAINPOLAR_OBJ
    // libChainPolar (PCP-SAFT).
#define ENTHALPIX_API LINKED_ROW
#include "chainpolar/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_CRITIX_OBJ
    // libCritix.
#define ENTHALPIX_API LINKED_ROW
#include "critix/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_KOVA_OBJ
    // libKova.
#define ENTHALPIX_API LINKED_ROW
#include "kova/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_REFPROP_OBJ
    // The REFPROP model: its routines, forwarded to the user's library bound at run
    // time, and its bridge.
#define ENTHALPIX_API LINKED_ROW
#include "refprop/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_AEROGEN_OBJ
    // The Aerogen model (only in this image).
#define ENTHALPIX_API LINKED_ROW
#include "aerogen/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_FREECUBIX_OBJ
    // The freeCubix model (only in this image).
#define ENTHALPIX_API LINKED_ROW
#include "freecubix/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_POLYGAS_OBJ
    // libPolygas.
#define ENTHALPIX_API LINKED_ROW
#include "polygas/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_CUBIX_OBJ
    // libCubix.
#define ENTHALPIX_API LINKED_ROW
#include "cubix/api.def"
#undef ENTHALPIX_API
#endif
#ifdef SCRIPTBIND_HAS_TABULON_OBJ
    // The Tabulon look-up tables (only in this image).
#define ENTHALPIX_API LINKED_ROW
#include "tabulon/api.def"
#undef ENTHALPIX_API
#endif
};

}  // namespace

extern "C" void* enthalpix_linked_symbol(const char* name) {
  for (const Entry& e : table)
    if (std::strcmp(e.name, name) == 0) return e.address;
  return nullptr;
}
