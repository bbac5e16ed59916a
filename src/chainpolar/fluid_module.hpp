#pragma once
// The PCP-SAFT fluid store: the one process-wide record of the fluid that
// libChainPolar computes (components, parameters, pair data, composition, flags,
// polar and dispersion coefficient tables, critical data and the caches of the
// last evaluated state), with the loaders of the component records (".saf") and
// of the pair table "BIPs.mix".
//
// Indices are 0-based. Multi-index arrays are column-major with the extents of
// the store (20 components, 5 site types, 3 polar types); each has an accessor
// of the same name taking the indices, e.g. eps_hb(i, j, a, b). The large
// composition-derivative caches are allocated for the current component count
// on first use (size_caches), packed in the layout of the procedure that fills
// them.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fluid_module {

inline constexpr int kMaxComp = 20;
inline constexpr int kMaxSite = 5;
inline constexpr int kNameLength = 32;

// pi/6 as stored (3.14159265359 / 6) wherever a density moment is formed.
inline constexpr double kPi6 = 0.5235987755983333;

struct Store {
  using Comp = std::array<double, kMaxComp>;
  using Pair = std::array<double, kMaxComp * kMaxComp>;

  // Identity and composition.
  int n = 0;
  Comp z{};
  std::array<std::string, kMaxComp> compfile;  // names as requested (cut to 32 characters)
  std::array<std::string, kMaxComp> compname;  // names as line 1 of each record gives them

  // Per-component parameters.
  Comp tmin{}, tmax{}, molmas{}, omega{}, mseg{}, sigma{}, epsil{}, parat{}, saftpar{};
  Comp cp0_a{}, cp0_b{}, cp0_c{}, cp0_d{}, cp0_e{}, delhf0{};
  Comp dipole{}, quapole{}, polariz{};

  // Association data.
  std::array<int, kMaxComp> nhb_typ{};
  std::array<int, kMaxComp * kMaxSite> nhb_no_{};
  std::array<double, kMaxComp * kMaxComp * kMaxSite * kMaxSite> eps_hb_{};
  Pair kap_hb_{};
  int& nhb_no(int i, int k) { return nhb_no_[i + kMaxComp * k]; }
  double& eps_hb(int i, int j, int k, int l) {
    return eps_hb_[i + kMaxComp * (j + kMaxComp * (k + kMaxSite * l))];
  }
  double& kap_hb(int i, int j) { return kap_hb_[i + kMaxComp * j]; }

  // Pair data.
  Pair k_ij_{};
  std::array<int, kMaxComp * kMaxComp> del_{};
  double& k_ij(int i, int j) { return k_ij_[i + kMaxComp * j]; }
  int& del(int i, int j) { return del_[i + kMaxComp * j]; }

  // Polar coefficient tables: (20,20,5) pairs and (20,20,20,5) triplets, power last.
  std::array<double, kMaxComp * kMaxComp * 5> dd_a_{}, dd_b_{}, qq_a_{}, qq_b_{}, dq_a_{}, dq_b_{};
  std::array<double, kMaxComp * kMaxComp * kMaxComp * 5> dd_c_{}, qq_c_{}, dq_c_{};
  static int pair_index(int i, int j, int p) { return i + kMaxComp * (j + kMaxComp * p); }
  static int triplet_index(int i, int j, int k, int p) { return i + kMaxComp * (j + kMaxComp * (k + kMaxComp * p)); }
  double& dd_a(int i, int j, int p) { return dd_a_[pair_index(i, j, p)]; }
  double& dd_b(int i, int j, int p) { return dd_b_[pair_index(i, j, p)]; }
  double& dd_c(int i, int j, int k, int p) { return dd_c_[triplet_index(i, j, k, p)]; }
  double& qq_a(int i, int j, int p) { return qq_a_[pair_index(i, j, p)]; }
  double& qq_b(int i, int j, int p) { return qq_b_[pair_index(i, j, p)]; }
  double& qq_c(int i, int j, int k, int p) { return qq_c_[triplet_index(i, j, k, p)]; }
  double& dq_a(int i, int j, int p) { return dq_a_[pair_index(i, j, p)]; }
  double& dq_b(int i, int j, int p) { return dq_b_[pair_index(i, j, p)]; }
  double& dq_c(int i, int j, int k, int p) { return dq_c_[triplet_index(i, j, k, p)]; }

  // Polar prefactors, type index first: gamma2 (3,20,20), gamma3 (3,20,20,20).
  std::array<double, 3 * kMaxComp * kMaxComp> gamma2_{};
  std::array<double, 3 * kMaxComp * kMaxComp * kMaxComp> gamma3_{};
  double& gamma2(int t, int i, int j) { return gamma2_[t + 3 * (i + kMaxComp * j)]; }
  double& gamma3(int t, int i, int j, int k) { return gamma3_[t + 3 * (i + kMaxComp * (j + kMaxComp * k))]; }
  int s = 0, e = 0;  // first and last polar interaction type in use (1 to 3); s > e: none

  // Dispersion coefficient sets: ap, bp (7,3) never written; the sets of mmean.
  double ap[3][7] = {
      {0.91056314451539, 0.63612814494991, 2.68613478913903, -26.5473624914884, 97.7592087835073,
       -159.5915408656, 91.2977740839123},
      {-0.3084016918272, 0.18605311591713, -2.50300472586548, 21.4197936296668, -65.2558853303492,
       83.3186804808856, -33.7469229297323},
      {-0.09061483509767, 0.4527842806392, 0.59627007280101, -1.72418291311787, -4.13021125311661,
       13.7766318697211, -8.67284703679646}};
  double bp[3][7] = {
      {0.72409469413165, 2.2382791860938, -4.00258494846342, -21.00357681484648, 26.8556413626615,
       206.5513384066188, -355.6023561220795},
      {-0.5755498075345, 0.69950955214436, 3.89256733895307, -17.21547164777212, 192.6722644652495,
       -161.8264616487648, -165.2076934555607},
      {0.09768831158356, -0.255757498161, -9.15585615297321, 20.64207597439724, -38.80443005206285,
       93.6267740770146, -29.66690558514725}};
  double mmean = 0;
  std::array<double, 7> apar{}, bpar{}, apar_x{}, apar_xx{}, apar_xxx{}, bpar_x{}, bpar_xx{}, bpar_xxx{};

  // Critical data and validity range.
  Comp tci{}, pci{};
  double tc = 0, pc = 0, rhoc = 0, tcritherm = 0, pcritherm = 0, tcribar = 0, pcribar = 0;
  double tlowest = 0, thighest = 0, plowest = 0, phighest = 0, plowest_bub = 0;

  // Flags.
  bool is_assoc = false, is_polar = false, is_dipole = false, is_quapole = false, is_quadip = false, is_simp = false;
  std::array<bool, kMaxComp> is_assoc_cmp{}, is_polar_cmp{};

  // Caches of the last evaluated state, in the declared shapes (20,20), (20,5),
  // (20,20,5,5); the state-point evaluation owns them.
  Pair gij{}, gij_eta{}, gij_etaeta{}, gij_etaetaeta{};
  using Sites = std::array<double, kMaxComp * kMaxSite>;
  Sites xnhb{}, xnhb_t{}, xnhb_rho{}, xnhb_rhorho{}, xnhb_trho{};
  Sites xnhb_eta{}, xnhb_etaeta{}, xnhb_etaetaeta{}, xnhb_new{}, xnhb_eta_new{}, xnhb_etaeta_new{},
      xnhb_etaetaeta_new{};
  using Strengths = std::array<double, kMaxComp * kMaxComp * kMaxSite * kMaxSite>;
  Strengths deltaab{}, deltaab_t{}, deltaab_rho{}, deltaab_rhorho{}, deltaab_trho{};
  Strengths deltaab_eta{}, deltaab_etaeta{}, deltaab_etaetaeta{};

  // Composition-derivative and polar-integral caches, sized for `cache_n`
  // components by size_caches and packed with that extent.
  int cache_n = 0;
  std::vector<double> xnhb_x, xnhb_tx, xnhb_rhox, xnhb_xx;
  std::vector<double> deltaab_x, deltaab_tx, deltaab_rhox, deltaab_xx;
  std::vector<double> j2_ij, j2_ij_t, j2_ij_rho, j2_ij_rhorho, j2_ij_rhorhorho, j2_ij_trho;
  std::vector<double> j2_ij_x, j2_ij_tx, j2_ij_rhox, j2_ij_xx;
  std::vector<double> j3_ijk, j3_ijk_t, j3_ijk_rho, j3_ijk_rhorho, j3_ijk_rhorhorho, j3_ijk_trho;
  std::vector<double> j3_ijk_x, j3_ijk_tx, j3_ijk_rhox, j3_ijk_xx;

  // Sizes every cache above for m components (no work when already so sized).
  void size_caches(int m);
};

// The store.
extern Store store;

// ---------------------------------------------------------------- loaders

// Loads components 0..n-1 of the store from their records, named names[i] +
// ".saf": the database record (or the plain file the record reader delivers),
// else the text file in the fluid folder. msg: "No errors" or the message of the
// first component that failed (later components are not touched).
void readfluids(const std::vector<std::string>& names, std::string& msg);
// Fixed-line parser of the record `recordname` found through the record reader
// in `folder`, into component i.
void readfluidsdb(std::string_view folder, std::string_view recordname, int i, std::string& msg);
// Sequential parser of the text file `filename` (full path) into component i.
void readfluidsfile(std::string_view filename, int i, std::string& msg);
// The text up to its last non-blank character, ASCII A-Z lowered, blank-padded to 32.
std::string tolower_pcps(std::string_view text);
// The older combined loader: n, z, the components and the pair parameters.
void setfluid(int ncomp, const std::vector<std::string>& names, const double* x, std::string& msg);

// Fills k_ij for the components of the store from "BIPs.mix" in the data folder.
// With one component only k_ij(0,0) = 0 and msg is left as it was.
void readbips(std::string& msg);
// One pair of the table: the two names (trailing blanks off) and the value.
struct BipEntry {
  std::string name1, name2;
  double value = 0;
};
// The record `recordname` through the record reader in `folder`, up to its first
// blank line.
void readbipsdb(std::string_view folder, std::string_view recordname, std::vector<BipEntry>& entries,
                std::string& msg);
// The text file `filename`, at most maxlines lines; an unreadable line leaves its entry empty.
void readbipsfile(std::string_view filename, int maxlines, std::vector<BipEntry>& entries, std::string& msg);

// The record reader of the core ("fluiddb_getfluid", reached by name): the lines
// of record `name` in `folder` (at most 255 of 255 characters, trailing blanks
// kept off). False with `missing` set when the core is not loaded.
bool getfluid_lines(std::string_view folder, std::string_view name, std::vector<std::string>& lines,
                    std::string* missing = nullptr);
// The core's fluid folder and data folder ("fluidpath", "modulepath"), trailing blanks off.
std::string fluidpath(std::string_view name);
std::string modulepath(std::string_view name);

}  // namespace fluid_module
