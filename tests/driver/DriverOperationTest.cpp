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

}  // namespace
}  // namespace platform
