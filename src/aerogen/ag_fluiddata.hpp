#pragma once
// Module `ag_fluiddata`: the species data set of the Aerogen model and the index of
// the mixture being computed.
//
// The data set ("Aerogen.Dat": NASA 7-coefficient polynomials in two temperature
// ranges, molar mass, Lennard-Jones parameters) is read once per process, from the
// record of the fluid database or, when the database yields no line, from the file
// of that name in the fluid folder. Species names are compared as blank-filled
// texts of at most 8 significant characters, case-sensitive.
//
// The mixture index maps each component of the caller's mixture to its store
// position, plus two slots for the species "H2O" and "H2O(L)" that the water
// component uses. Every property function finds species data through it by name
// (`find`): a name that is neither a component nor one of the water species is
// not found (position -1), and the functions answer the not-available value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/textfield.hpp"

namespace ag_fluiddata {

inline constexpr int max_species = 250;     // capacity of the store
inline constexpr int max_components = 20;   // components of a mixture
inline constexpr int db_lines = 255;        // lines of the database buffer
inline constexpr std::size_t line_length = 255;
inline constexpr std::size_t name_length = 8;

// A species name as an 8-byte blank-padded key; `valid` is false for a name with
// more than 8 significant characters (it equals no stored name).
struct Key {
  std::uint64_t bits = 0;
  bool valid = false;
};
Key make_key(std::string_view name);
inline bool operator==(const Key& a, const Key& b) { return a.valid && b.valid && a.bits == b.bits; }

// The caller's mixture as every property function receives it: `count` names of
// `name_len` characters each, one after the other, and their mole fractions.
struct Mixture {
  int count = 0;
  const char* names = nullptr;
  std::size_t name_len = 0;
  const double* x = nullptr;
  std::string_view name(int i) const { return common::ftrim(names + static_cast<std::size_t>(i) * name_len, name_len); }
};

struct Store {
  int ngas = 0;
  std::array<Key, max_species> key{};
  std::array<std::array<char, 2>, max_species * 4> namato{};
  std::array<int, max_species * 4> numato{};
  std::array<double, max_species> tmin{}, tmax{}, mmol{}, sigma{}, eps{};
  std::array<std::array<double, 14>, max_species> coef{};  // set 1: [0..6], set 2: [7..13]
  std::array<char, max_species> phase{};                   // getphase of the name
  bool dbhasbeenread = false;
};

struct Index {
  int ncmp = 0;
  std::array<Key, max_components> cmp{};
  // Store positions (0-based, -1 for none) of the components, then of "H2O" and "H2O(L)".
  std::array<int, max_components + 2> idx{};
  Index() { idx.fill(-1); }
};

extern Store store;
extern Index mixture_index;

// Reads the data set unless already done (or tried); afterwards dbread() is true.
void readgas();
// The data set from the record `record` of the fluid database in `folder` (else from
// the user file of that name there). Replaces the store's species. Returns the
// number of lines the reader gave (at most 255).
int readgasdb(std::string_view folder, std::string_view record);
// The data set from a text file. Replaces the store's species.
void readgasfile(const std::string& path);
// Parses the lines of a data set (header, then four lines per species) into the
// store: (n - 1) / 4 species at most, ending at the first species that does not
// read; returns the number of species stored.
int parse_lines(const std::string_view* lines, int n);

bool dbread();
void setdbread();

bool iscomp(std::string_view name);
// Builds the mixture index for `count` names (count <= max_components).
void storeidx(const Mixture& mix);
// True when the index holds exactly these names in this order.
bool index_matches(const Mixture& mix);

// Store position of a species through the mixture lookup; -1 when not found.
int find(std::string_view name);
int find(const Key& key);

double gettmin(std::string_view name);
double gettmax(std::string_view name);
double getmmol(std::string_view name);
double geteps(std::string_view name);
double getsigma(std::string_view name);
// The coefficient set valid at T for the species at store position `pos`.
const double* coef_at(int pos, double T);
// Copies the set valid at T into coef; false (coef untouched) for an unknown name.
bool getcoef(std::string_view name, double T, double* coef);
// 'S', 'L' or 'G' from the name's last three characters.
char getphase(std::string_view name);
// count := ngas; names: 250 fields of names_len, slots beyond ngas blank.
void getcompset(int* count, char* names, std::size_t names_len);
// First store position (1-based) of the name, -8888 when none.
int getidx(std::string_view name);
// Store position (1-based) through the mixture lookup, -8888 when none.
int getstoredidx(std::string_view name);

}  // namespace ag_fluiddata
