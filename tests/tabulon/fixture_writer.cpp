// Writes the synthetic fixture tables (a) and (b) into the folder given as the one
// argument: fixture_a.tbl and fixture_b.tbl.
#include <cstdio>
#include <string>

#include "tabulon/fixtures.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tabulon_fixture_writer <folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::filesystem::create_directories(dir);
  if (tabulon_fixture::write(tabulon_fixture::consistent(), dir + "/fixture_a.tbl") != 0) return 1;
  if (tabulon_fixture::write(tabulon_fixture::three_zones(), dir + "/fixture_b.tbl") != 0) return 1;
  return 0;
}
