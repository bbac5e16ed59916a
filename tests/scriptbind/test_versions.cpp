// The version record of every model name through the flat interface. The flat
// version function answers for the model selected last (createobject or setfluid
// store its name); the records are the model libraries' own, except where this
// build answers "not available" (-9) or "no such model" (-8).
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

using Record = std::array<int, 4>;

Record version_now(Field& msg) {
  Record v{0, 0, 0, 0};
  In name("any model");
  version(name.data(), v.data(), msg.data(), name.len(), msg.len());
  return v;
}

struct ModelVersion {
  const char* model;
  Record record;
};

// Every model name the core accepts, in its canonical form.
constexpr ModelVersion kRecords[] = {
    {"Kova", {3, 0, 1, 20}},
    {"freeCubix", {2, 2, 1, 34}},
    {"Cubix", {3, 0, 1, 9}},
    {"IF97", {2, 1, 1, 15}},
    {"Aerogen", {3, 0, 1, 24}},
    {"RefProp", {10, 0, 1, 28}},  // the bridge's own record: no REFPROP library needed
    {"Polygas", {1, 0, 1, 14}},
    {"PCP-SAFT", {2, 5, 1, 20}},
    {"sPCP-SAFT", {-8, -8, -8, -8}},  // the variant has no version branch of its own
    {"Critix", {-9, -9, -9, -9}},     // this build has no Critix version branch
    {"NH3-H2O", {-8, -8, -8, -8}},    // accepted, served by no library
    {"Sorbixa", {-9, -9, -9, -9}},    // no version procedure
    {"Tabulon", {2, 3, 4, 10}},       // third word: the platform id
};

}  // namespace

TEST(FlatVersionRecords, EveryModelNameAnswersItsRecordAfterCreateobject) {
  for (const ModelVersion& m : kRecords) {
    Field msg(80);
    In name(m.model);
    createobject(name.data(), msg.data(), name.len(), msg.len());
    ASSERT_EQ(msg.text(), "No errors") << m.model;
    msg.set("");
    EXPECT_EQ(version_now(msg), m.record) << m.model;
    EXPECT_EQ(msg.text(), "No errors") << m.model;
    EXPECT_TRUE(msg.guard_intact()) << m.model;
  }
}

TEST(FlatVersionRecords, ASelectionInAnyCaseStoresTheCanonicalName) {
  // setfluid takes the model name in any case; the record is still found.
  struct Case {
    const char* model;
    const char* fluid;
    Record record;
  };
  const Case cases[] = {
      {"if97", "water", {2, 1, 1, 15}},
      {"KOVA", "water", {3, 0, 1, 20}},
      {"polygas", "nitrogen", {1, 0, 1, 14}},
      {"pcp-saft", "methane", {2, 5, 1, 20}},
      {"cubix", "methane", {3, 0, 1, 9}},
      {"critix", "water", {-9, -9, -9, -9}},
  };
  for (const Case& c : cases) {
    Field msg(200);
    select(c.model, {c.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.model;
    EXPECT_EQ(version_now(msg), c.record) << c.model;
  }
}

TEST(FlatVersionRecords, AFailedCreateobjectKeepsTheModelSelectedBefore) {
  Field msg(80);
  In kova("Kova");
  createobject(kova.data(), msg.data(), kova.len(), msg.len());
  ASSERT_EQ(msg.text(), "No errors");
  In bad("kova");  // createobject takes the canonical form only
  createobject(bad.data(), msg.data(), bad.len(), msg.len());
  EXPECT_NE(msg.text(), "No errors");
  EXPECT_EQ(version_now(msg), (Record{3, 0, 1, 20}));
}
