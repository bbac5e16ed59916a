#include "core/adapters/frame.hpp"

#include <array>

#include "common/textfield.hpp"

namespace adapter_frame {

namespace {
constexpr std::array<std::string_view, model_count> canonical = {
    "",        "Kova",     "freeCubix", "Cubix",  "IF97",    "Aerogen", "RefProp",
    "Polygas", "PCP-SAFT", "sPCP-SAFT", "Critix", "NH3-H2O", "Sorbixa", "Tabulon",
};
}  // namespace

std::string_view model_name(Model m) { return canonical[static_cast<int>(m)]; }

Model model_from_name(std::string_view name) {
  name = common::rtrim(name);
  if (name.empty()) return Model::None;
  for (int i = 1; i < model_count; ++i)
    if (canonical[i] == name) return static_cast<Model>(i);
  return Model::None;
}

const char* library_name(Model m) {
  switch (m) {
    case Model::Kova: return "libKova";
    case Model::freeCubix: return "freeCubix";
    case Model::Cubix: return "libCubix";
    case Model::IF97: return "libWaterSteam";
    case Model::Aerogen: return "Aerogen";
    case Model::RefProp: return "RefProp";
    case Model::Polygas: return "libPolygas";
    case Model::PCP_SAFT:
    case Model::sPCP_SAFT: return "libChainPolar";
    case Model::Critix: return "libCritix";
    case Model::NH3_H2O: return "NH3-H2O";
    case Model::Sorbixa: return "libSorbixa";
    case Model::Tabulon: return "Tabulon";
    case Model::None: break;
  }
  return "";
}

bool is_no_errors(const char* msg, std::size_t msg_len) {
  return common::ftrim(msg, msg_len) == no_errors;
}

std::string pair_not_available(std::string_view model, std::string_view spec) {
  std::string m = "Error in ";
  m += model;
  m += ": calculation of properties as function of ";
  m += spec;
  m += " not available.";
  return m;
}

std::string output_not_available(std::string_view model, std::string_view name, std::string_view spec) {
  std::string m = "Error in ";
  m += model;
  m += ": calculation of ";
  m += name;
  m += " as function of ";
  m += spec;
  m += " not available.";
  return m;
}

std::string no_info_available(std::string_view model, std::string_view key) {
  std::string m = "Error in Enthalpix: for ";
  m += model;
  m += " no info available for ";
  m += common::rtrim(key);
  m += ".";
  return m;
}

}  // namespace adapter_frame
