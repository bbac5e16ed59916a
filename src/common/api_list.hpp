#pragma once
// The procedure lists of the model libraries. Each library that others reach by
// name keeps one list of its exported procedures beside its sources
// (<library>/api.def), one line per procedure:
//
//   ENTHALPIX_API(name, return type, (parameters))
//
// The list has no include guard and includes nothing. Whoever needs the
// procedures defines ENTHALPIX_API as one of the generators below, includes the
// list and undefines the macro again:
//   - the library's export header: ENTHALPIX_API_DECLARE, the C declarations
//     (the library's definitions include that header, so a definition that
//     differs from its line does not compile);
//   - the core's adapter: ENTHALPIX_API_BIND, a `common::Proc` of the
//     procedure's own type for each line, named like the procedure, bound by that
//     name in the library named by `kLibrary` in the adapter's scope;
//   - ScriptBind's table of linked procedures (src/scriptbind/linked_symbols.cpp),
//     one row per line.
#include <cstddef>
#include <cstdint>

#include "common/export.hpp"

#define ENTHALPIX_API_DECLARE(name, ret, params) ENTHALPIX_EXPORT ret name params;
#define ENTHALPIX_API_BIND(name, ret, params) const common::Proc<ret params> name(#name, kLibrary);
