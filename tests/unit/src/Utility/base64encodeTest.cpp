#include "Utility/base64encode.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreFoundation/CFData.h"
#include "CFMethods/CFContainer.h"
#include "CoreFoundation/CFQt.h"

namespace {

std::string Base64(const std::string& bytes) {
  CFContainer<CFDataRef> data(
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size())));
  return QStringFromCFString(NSStringBase64Encode::stringWithBase64Data(data.Get())).toStdString();
}

TEST(Base64EncodeTest, BreaksAfterEveryFullLineAndAlwaysEndsWithALineFeed) {
  const std::string line(72, 'A');  // the Base64 of 54 zero bytes
  const std::pair<std::string, std::string> cases[] = {
      {"", "\n"},
      {"a", "YQ==\n"},
      {"ab", "YWI=\n"},
      {"abc", "YWJj\n"},
      {std::string(54, '\0'), line + "\n\n"},
      {std::string(55, '\0'), line + "\nAA==\n"},
      {std::string(108, '\0'), line + "\n" + line + "\n\n"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text) << bytes.size() << " bytes";
  EXPECT_EQ(QStringFromCFString(NSStringBase64Encode::stringWithBase64Data(nullptr)).toStdString(), "\n");
}

}  // namespace
