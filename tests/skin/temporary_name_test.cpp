// The names of the library's temporary files: no longer than the library's name, one for each
// process and attempt, and told apart from every other name by their owner.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "skin/skinning.h"
#include "skin/temporary_name.h"

namespace {

TEST(TemporaryName, EachProcessAndAttemptHasANameThatGivesItsProcessBack) {
  std::set<std::wstring> seen;
  for (const std::uint32_t process : {0u, 4u, 0x1234u, 0x7FFFFFFCu, 0xFFFFFFFFu}) {
    for (unsigned attempt = 0; attempt < skin::kTemporaryAttempts; ++attempt) {
      const std::wstring name = skin::temporary_name(process, attempt);
      SCOPED_TRACE(testing::PrintToString(name));
      EXPECT_LE(name.size(), std::string(skin::kLibraryFileName).size());
      EXPECT_TRUE(name.ends_with(L".tmp"));
      EXPECT_EQ(skin::temporary_owner(name), process);
      EXPECT_TRUE(seen.insert(name).second) << "two writers would share a name";
    }
  }
}

TEST(TemporaryName, OtherNamesHaveNoOwner) {
  const std::wstring name = skin::temporary_name(0x1234, 3);
  const std::wstring others[] = {
      name.substr(1),               // no ~
      name.substr(0, 7) + L".tmp",  // a digit short
      L"~0" + name.substr(1),       // a digit more
      name + L".old",
      name.substr(0, 8) + L".txt",
      L"~0000w00.tmp",  // not a base-32 digit
      L"~ABCDEFG.tmp",  // the program writes its digits in lower case
      L"~SkinH_EL.4660.0.tmp",
      L"SkinH_EL.dll",
      L"",
  };
  for (const std::wstring& other : others) {
    EXPECT_EQ(skin::temporary_owner(other), std::nullopt) << testing::PrintToString(other);
  }
}

}  // namespace
