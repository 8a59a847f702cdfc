#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/DriverOperation.h"

namespace platform {
namespace {

// The operations a library's .def file exports, without the 32-bit decoration.
std::set<std::string> Exports(const std::string& library) {
  const std::string def = library.substr(0, library.find('.')) + ".def";
  std::ifstream in(std::string(DRIVER_DEF_DIR) + "/" + def);
  EXPECT_TRUE(in) << def;
  std::set<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("Halvo")) names.insert(line.substr(0, line.find('@')));
  }
  return names;
}

// Where an operation is looked for is where the driver kit exports it, for every operation.
TEST(DriverOperationTest, EachOperationIsLookedForInTheLibraryThatExportsIt) {
  const std::set<std::string> pubif = Exports(driver_operation::kPubIfLibrary);
  const std::set<std::string> intf = Exports(driver_operation::kIntfLibrary);
  std::set<std::string> all;
  for (const std::string_view name : driver_operation::kAll) {
    const std::string operation(name);
    all.insert(operation);
    const bool inIntf = driver_operation::LibraryOf(name) == driver_operation::kIntfLibrary;
    EXPECT_EQ(intf.contains(operation), inIntf) << operation;
    EXPECT_EQ(pubif.contains(operation), !inIntf) << operation;
  }
  std::set<std::string> exported = pubif;
  exported.insert(intf.begin(), intf.end());
  EXPECT_EQ(exported, all) << "every export is an operation of the table";
}

// A loaded driver finds each operation's function at the operation's place in the table; a name
// that is none of them has no place.
TEST(DriverOperationTest, EachOperationHasItsOwnPlaceAndOtherNamesNone) {
  std::set<size_t> places;
  for (size_t i = 0; i < driver_operation::kAll.size(); ++i) {
    EXPECT_EQ(driver_operation::IndexOf(driver_operation::kAll[i]), i);
    places.insert(driver_operation::IndexOf(driver_operation::kAll[i]));
  }
  EXPECT_EQ(places.size(), driver_operation::kAll.size());
  for (const char* other : {"", "HalvoGetScreen", "HalvoGetScreenInfoX", "halvogetscreeninfo"}) {
    EXPECT_EQ(driver_operation::IndexOf(other), driver_operation::kAll.size()) << other;
  }
}

// What a program that only reads leaves unbound: the six sets, and every set is one of them.
TEST(DriverOperationTest, TheSetsAreTheOperationsThatChangeSettings) {
  std::set<std::string> changing;
  for (const std::string_view name : driver_operation::kAll) {
    if (driver_operation::ChangesSettings(name)) changing.insert(std::string(name));
    EXPECT_EQ(driver_operation::ChangesSettings(name), name.starts_with("HalvoSet")) << name;
  }
  EXPECT_EQ(changing.size(), 6u);
  EXPECT_FALSE(driver_operation::ChangesSettings(driver_operation::kSendTouchsetCommand))
      << "the size query sends a command but changes no setting";
}

}  // namespace
}  // namespace platform
