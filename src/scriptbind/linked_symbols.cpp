// The table through which the core's resolver binds procedures by name inside
// this single image (the separate libraries look them up with dlsym instead).
// It lists every procedure that one part of the suite reaches in another by
// name: the model libraries' entries for the adapters, and the core's services
// for the model libraries that call back into it. A name missing from the table
// reads as a library that is not loaded. Each model library that joins the image
// adds its procedures here.
#include <cstring>

#include "core/fluiddb/fluiddb.hpp"
#include "core/folders/folders.hpp"
#include "portix/ifwin.hpp"
#ifdef SCRIPTBIND_HAS_WATERSTEAM_OBJ
#include "watersteam/if97_library.hpp"
#endif
#ifdef SCRIPTBIND_HAS_CHAINPOLAR_OBJ
#include "chainpolar/pcp_saft.hpp"
#endif
#ifdef SCRIPTBIND_HAS_CRITIX_OBJ
#include "critix/critix_library.hpp"
#endif
#ifdef SCRIPTBIND_HAS_KOVA_OBJ
#include "kova/exports.hpp"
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

const Entry table[] = {
    // Core services that model libraries call back by name.
    {"modulepath", address_of(&modulepath)},
    {"fluidpath", address_of(&fluidpath)},
    {"searchdirectory", address_of(&searchdirectory)},
    {"fluiddb_getfluid", address_of(&fluiddb_getfluid)},
    {"fluiddb_getfluidnames", address_of(&fluiddb_getfluidnames)},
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
    {"if97_main", address_of(&if97_main)},
    {"if97_sub", address_of(&if97_sub)},
    {"libwatersteam_getversion", address_of(&libwatersteam_getversion)},
    {"uninit_if97", address_of(&uninit_if97)},
#endif
#ifdef SCRIPTBIND_HAS_CHAINPOLAR_OBJ
    // libChainPolar (PCP-SAFT).
    {"uninit_pcp_saft", address_of(&uninit_pcp_saft)},
#endif
#ifdef SCRIPTBIND_HAS_CRITIX_OBJ
    // libCritix.
    {"critix_sub", address_of(&critix_sub)},
    {"cr_setfluid", address_of(&cr_setfluid)},
    {"cr_fluidinfo", address_of(&cr_fluidinfo)},
    {"cr_tmdprop", address_of(&cr_tmdprop)},
    {"uninit_critix", address_of(&uninit_critix)},
#endif
#ifdef SCRIPTBIND_HAS_KOVA_OBJ
    // libKova.
    {"propzz", address_of(&propzz)},
    {"kova_info", address_of(&kova_info)},
    {"kova_sub", address_of(&kova_sub)},
    {"libkova_getversion", address_of(&libkova_getversion)},
    {"uninit_kova", address_of(&uninit_kova)},
#endif
};

}  // namespace

extern "C" void* enthalpix_linked_symbol(const char* name) {
  for (const Entry& e : table)
    if (std::strcmp(e.name, name) == 0) return e.address;
  return nullptr;
}
