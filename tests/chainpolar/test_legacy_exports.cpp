// The legacy procedures are exported by libChainPolar under their own names
// and by nothing in ScriptBind; through the C interface a solve with no
// unknowns set up answers flag 0.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

const char* const kExports[] = {"objective_ctrl", "phase_equilib", "objec_fct", "init_vars",
                                "converged",      "pcps_hsxy_mp",  "tp_varneko",    "calc_hs_res"};

void* open_library(const char* name) {
  const std::string path = std::string(ENTHALPIX_BUILD_DIR) + "/lib/" + name;
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(h, nullptr) << dlerror();
  return h;
}

TEST(LegacyExports, LibraryOnly) {
  void* lib = open_library("libChainPolar.so");
  ASSERT_NE(lib, nullptr);
  for (const char* name : kExports) EXPECT_NE(dlsym(lib, name), nullptr) << name;
  for (const char* name : {"pertpar", "p_eos", "f_eos", "phi_eos", "calc_v_old"})
    EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  void* sb = open_library("libScriptBind.so");
  ASSERT_NE(sb, nullptr);
  for (const char* name : kExports) EXPECT_EQ(dlsym(sb, name), nullptr) << name;

  // The library's blocks are as loaded: no unknowns, so every solve is refused.
  using Ctrl = void (*)(int*);
  using Equilib = void (*)(const double*, int*, char*, std::size_t);
  int flag = -1;
  reinterpret_cast<Ctrl>(dlsym(lib, "objective_ctrl"))(&flag);
  EXPECT_EQ(flag, 0);
  char msg[40];
  const double target = 10;
  reinterpret_cast<Equilib>(dlsym(lib, "phase_equilib"))(&target, &flag, msg, sizeof msg);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(std::string(msg, sizeof msg), std::string("Closest approach reached...") + std::string(13, ' '));
}

}  // namespace
