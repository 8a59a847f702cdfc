/*
 * Exercises the simulated registry from two sides: through the handles that CreateKey and OpenKey
 * return, and through the direct calls Put, PutKey, Value, Keys and OpenKeys that let a test seed
 * and inspect it. Every test builds its own SimRegistry, so no state passes between them. Refusals
 * show up as a false result or an empty handle.
 */
#include <gtest/gtest.h>

#include "sim/SimRegistry.h"

namespace sim {
namespace {

using Access = platform::Registry::Access;

TEST(SimRegistryTest, KeysAndValuesMatchRegardlessOfCaseAndKeepTheirCase) {
  SimRegistry registry;
  registry.CreateKey("SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER")->SetString("Pelmar", "p");
  auto key = registry.OpenKey("software\\NORVIK\\norvik touch installer", Access::kRead);
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->HasValue("PELMAR"));
  // The name starts with an existing value's name, so a prefix match would wrongly succeed here.
  EXPECT_FALSE(key->HasValue("PelmarRan"));
  EXPECT_TRUE(registry.Keys().contains("SOFTWARE\\Norvik")) << "the parent was created";
  // Looked up with the spelling used at creation; the differently cased OpenKey above must not
  // have renamed anything.
  EXPECT_EQ(registry.Keys().at("SOFTWARE\\Norvik\\Norvik TOUCH INSTALLER").at("Pelmar").data, "p");
}

TEST(SimRegistryTest, AKeyOpenedForReadingRefusesChanges) {
  SimRegistry registry;
  registry.Put("A", "v", "1");
  auto key = registry.OpenKey("A", Access::kRead);
  EXPECT_FALSE(key->SetString("w", "2"));
  EXPECT_FALSE(key->DeleteValue("v"));
  EXPECT_EQ(registry.Value("A", "v"), "1");
}

TEST(SimRegistryTest, DeniedPathsCanBeReadButNotWritten) {
  SimRegistry registry({"SOFTWARE\\Norvik"});
  // Put ignores the denied list, which is how a key can exist under a denied path at all.
  registry.Put("SOFTWARE\\Norvik\\K", "v", "1");
  EXPECT_FALSE(registry.CreateKey("SOFTWARE\\Norvik\\New"));
  // Creating a key that already exists is refused too, because the handle would allow writing.
  EXPECT_FALSE(registry.CreateKey("SOFTWARE\\Norvik\\K"));
  EXPECT_FALSE(registry.OpenKey("SOFTWARE\\Norvik\\K", Access::kAll));
  EXPECT_TRUE(registry.OpenKey("SOFTWARE\\Norvik\\K", Access::kRead));
  EXPECT_FALSE(registry.DeleteKey("SOFTWARE\\Norvik\\K"));
  // The denied path is a plain string prefix of this one, so the match has to stop at a backslash.
  EXPECT_TRUE(registry.CreateKey("SOFTWARE\\NorvikOther")) << "a sibling with a longer name";
}

TEST(SimRegistryTest, AKeyWithSubkeysIsNotDeletedAndADeletedKeyRefusesItsHolder) {
  SimRegistry registry;
  registry.PutKey("A\\B");
  // A space sorts before a backslash, so in sorted order "A B" stands between "A" and "A\B". A
  // check that looked only at the entry right after "A" would miss its subkey.
  registry.PutKey("A B");
  EXPECT_FALSE(registry.DeleteKey("A"));
  auto key = registry.OpenKey("A\\B", Access::kAll);
  EXPECT_TRUE(registry.DeleteKey("A\\B"));
  EXPECT_FALSE(key->SetString("v", "1"));
  EXPECT_TRUE(registry.DeleteKey("A"));
  EXPECT_TRUE(registry.KeyExists("A B"));
  // The handle outlived its key, yet it must still be counted as released.
  key.reset();
  EXPECT_EQ(registry.OpenKeys(), 0u);
}

TEST(SimRegistryTest, AKeyListsItsValuesUntilItIsDeleted) {
  SimRegistry registry;
  registry.Put("A", "Pelmar", "p");
  registry.Put("A", "Configuration", "c");
  // The largest 32-bit value, passed and read back as decimal text, so a signed conversion on the
  // way would show.
  registry.Put("A", "Timeout", "4294967295", platform::RegistryType::kDword);
  auto key = registry.OpenKey("a", Access::kRead);
  const std::optional<std::vector<platform::RegistryValue>> values = key->Values();
  ASSERT_TRUE(values.has_value());
  // Added as Pelmar, Configuration, Timeout, but expected below in order of name.
  ASSERT_EQ(values->size(), 3u);
  EXPECT_EQ((*values)[0].name, "Configuration");
  EXPECT_EQ((*values)[0].data, "c");
  EXPECT_EQ((*values)[0].type, platform::RegistryType::kString);
  EXPECT_EQ((*values)[1].name, "Pelmar");
  EXPECT_EQ((*values)[2].name, "Timeout");
  EXPECT_EQ((*values)[2].data, "4294967295");
  EXPECT_EQ((*values)[2].type, platform::RegistryType::kDword) << "a DWORD stays a DWORD";
  EXPECT_TRUE(registry.DeleteKey("A"));
  // No value at all, as opposed to an empty list, tells the holder that the key is gone.
  EXPECT_FALSE(key->Values().has_value());
}

}  // namespace
}  // namespace sim
