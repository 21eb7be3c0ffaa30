#include <filesystem>
#include <string>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFDictionary.h"
#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/RunLoop.h"
#include "XCAF/XAlias.h"
#include "support/XFileTestSupport.h"

namespace {

class XAliasTest : public XFileTest {
 protected:
  void SetUp() override {
    XFileTest::SetUp();
    WriteTextFile(mPath = mRoot + "/Notes.txt", "x");
  }
  // A dictionary form of the file written by an alias.
  CFMutableDictionaryRef CreateStoredForm() {
    XAlias alias;
    alias.SetFSRef(RefOf(mPath));
    CFMutableDictionaryRef stored = CreateMutableDictionary(0);
    alias.AddToDictionary(stored, CFSTR("Alias"), CFSTR("NewFile"));
    return stored;
  }
  static std::string ResolvedPath(XAlias& inAlias) { return inAlias.GetFSRef() ? PathOf(*inAlias.GetFSRef()) : ""; }
  std::string mPath;
};

TEST_F(XAliasTest, PathKeyDecidesBeforeTheAliasData) {
  CFContainer<CFMutableDictionaryRef> stored(CreateStoredForm());
  const CFDataRef aliasData = static_cast<CFDataRef>(CFDictionaryGetValue(stored.Get(), CFSTR("Alias")));
  ASSERT_GT(CFDataGetLength(aliasData), 0);
  XTestString path(mPath);
  CFContainer<CFNumberRef> number(CreateNumber(7));
  CFContainer<CFDataRef> empty(CreateData(NULL, 0)), garbage(CreateData(reinterpret_cast<const UInt8*>("alis"), 4));
  const struct {
    const char* what;
    CFTypeRef newFile;  // NULL: no such key
    CFTypeRef alias;
    bool resolves;
  } cases[] = {
      {"empty path, good alias data", CFSTR(""), aliasData, false},
      {"no path, good alias data", NULL, aliasData, true},
      {"a path", static_cast<CFStringRef>(path), NULL, true},
      {"a path that is no string", number.Get(), aliasData, false},
      {"no path, empty alias data", NULL, empty.Get(), false},
      {"no path, foreign alias data", NULL, garbage.Get(), false},
  };
  for (const auto& c : cases) {
    CFContainer<CFMutableDictionaryRef> dictionary(CreateMutableDictionary(0));
    if (c.newFile) CFDictionarySetValue(dictionary.Get(), CFSTR("NewFile"), c.newFile);
    if (c.alias) CFDictionarySetValue(dictionary.Get(), CFSTR("Alias"), c.alias);
    XAlias alias;
    alias.SetFromDictionary(dictionary.Get(), CFSTR("Alias"), CFSTR("NewFile"));
    EXPECT_EQ(ResolvedPath(alias), c.resolves ? mPath : "") << c.what;
  }
}

TEST_F(XAliasTest, AliasDataFindsAMovedFile) {
  CFContainer<CFMutableDictionaryRef> stored(CreateStoredForm());
  CFDictionaryRemoveValue(stored.Get(), CFSTR("NewFile"));
  std::filesystem::create_directory(mRoot + "/archive");
  std::filesystem::rename(mPath, mRoot + "/archive/Notes.txt");
  XAlias alias;
  alias.SetFromDictionary(stored.Get(), CFSTR("Alias"), CFSTR("NewFile"));
  EXPECT_EQ(ResolvedPath(alias), mRoot + "/archive/Notes.txt");

  // Written again, the form holds the new place.
  CFContainer<CFMutableDictionaryRef> rewritten(CreateMutableDictionary(0));
  alias.AddToDictionary(rewritten.Get(), CFSTR("Alias"), CFSTR("NewFile"));
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(rewritten.Get(), CFSTR("NewFile")))),
            mRoot + "/archive/Notes.txt");
}

TEST_F(XAliasTest, ResolutionIsTrustedForFiveSeconds) {
  qvcf::ManualRunLoopClock clock;
  XTestString path(mPath);
  CFContainer<CFMutableDictionaryRef> dictionary(CreateMutableDictionary(0));
  CFDictionarySetValue(dictionary.Get(), CFSTR("NewFile"), static_cast<CFStringRef>(path));
  XAlias alias;
  alias.SetFromDictionary(dictionary.Get(), CFSTR("Alias"), CFSTR("NewFile"));
  ASSERT_TRUE(alias.IsResolvable());
  std::filesystem::remove(mPath);
  clock.Advance(4.9);
  EXPECT_TRUE(alias.IsResolvable()) << "no second look at the file system yet";
  clock.Advance(0.2);
  EXPECT_FALSE(alias.IsResolvable());
  EXPECT_EQ(XTestUTF8(CFCS(alias.CopyDisplayName()).Get()), "Unknown");
  EXPECT_EQ(alias.GetPath(), nullptr);

  CFContainer<CFMutableDictionaryRef> written(CreateMutableDictionary(0));
  alias.AddToDictionary(written.Get(), CFSTR("Alias"), CFSTR("NewFile"));
  EXPECT_EQ(CFDataGetLength(static_cast<CFDataRef>(CFDictionaryGetValue(written.Get(), CFSTR("Alias")))), 0);
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(written.Get(), CFSTR("NewFile")))), mPath);
}

TEST_F(XAliasTest, ResolvedFileAnswersNameAndIdentity) {
  XAlias alias;
  alias.SetFSRef(RefOf(mPath));
  XAlias copy(alias);
  XAlias empty;
  empty = copy;
  EXPECT_EQ(XTestUTF8(CFCS(empty.CopyDisplayName()).Get()), "Notes.txt");
  EXPECT_EQ(XTestUTF8(empty.GetPath()), mPath);
  EXPECT_TRUE(empty.IsSameFile(RefOf(mPath)));
  WriteTextFile(mRoot + "/Other.txt", "y");
  EXPECT_FALSE(empty.IsSameFile(RefOf(mRoot + "/Other.txt")));
  empty.Clear();
  EXPECT_FALSE(empty.IsResolvable());
  CFContainer<CFMutableDictionaryRef> written(CreateMutableDictionary(0));
  empty.AddToDictionary(written.Get(), CFSTR("Alias"), CFSTR("NewFile"));
  EXPECT_EQ(XTestUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(written.Get(), CFSTR("NewFile")))), "");
}

}  // namespace
