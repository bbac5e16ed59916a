# find_package(Enthalpix): the installed libraries as imported targets.
#   Enthalpix::ScriptBind   the whole suite in one library, flat C interface (scriptbind.h)
#   Enthalpix::Enthalpix    the core's C interface (enthalpix.h); linking it also links every
#                           model library, which the core reaches by name at run time
#   Enthalpix::Portix, ::WaterSteam, ::Kova, ::Cubix, ::ChainPolar, ::Polygas, ::Critix, ::Sorbixa
include("${CMAKE_CURRENT_LIST_DIR}/EnthalpixTargets.cmake")

# The core finds the model libraries among those loaded into the process, so a program
# on the core's C API must keep them as needed even though it calls none of them directly
# (a linker that drops unreferenced libraries, as Debian's does by default, would leave
# every model "not available").
get_property(_enthalpix_opts TARGET Enthalpix::Enthalpix PROPERTY INTERFACE_LINK_OPTIONS)
if(NOT "LINKER:--no-as-needed" IN_LIST _enthalpix_opts)
  set_property(TARGET Enthalpix::Enthalpix APPEND PROPERTY INTERFACE_LINK_OPTIONS "LINKER:--no-as-needed")
  set_property(TARGET Enthalpix::Enthalpix APPEND PROPERTY INTERFACE_LINK_LIBRARIES
    Enthalpix::Portix Enthalpix::WaterSteam Enthalpix::Kova Enthalpix::Cubix Enthalpix::ChainPolar
    Enthalpix::Polygas Enthalpix::Critix Enthalpix::Sorbixa)
endif()
unset(_enthalpix_opts)

# The flat interface has a function named gamma, as the C math library has. A program built
# through this package means the C library's gamma by that name: libm is kept and placed
# before libScriptBind (as a linker option, which the C++ driver does not move behind the
# libraries as it moves -lm), and scriptbind.h leaves the flat declaration out. The flat
# gamma is reached through dlsym on the library's handle (see scriptbind.h).
get_property(_scriptbind_opts TARGET Enthalpix::ScriptBind PROPERTY INTERFACE_LINK_OPTIONS)
if(NOT "LINKER:--push-state,--no-as-needed,-lm,--pop-state" IN_LIST _scriptbind_opts)
  set_property(TARGET Enthalpix::ScriptBind APPEND PROPERTY INTERFACE_LINK_OPTIONS
    "LINKER:--push-state,--no-as-needed,-lm,--pop-state")
  set_property(TARGET Enthalpix::ScriptBind APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
    ENTHALPIX_SCRIPTBIND_NO_GAMMA)
endif()
unset(_scriptbind_opts)
