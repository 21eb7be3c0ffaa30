#include <filesystem>
#include <functional>
#include <string>

#include "CoreFoundation/CFData.h"
#include "CFMethods/CFFunctions.h"
#include "XCAF/XException.h"
#include "XCAF/XFile.h"
#include "support/XFileTestSupport.h"

namespace {

// The status an action throws, 0 when it throws nothing.
SInt32 StatusThrown(const std::function<void()>& inAction) {
  try {
    inAction();
  } catch (const XException& e) {
    return e.GetCode();
  }
  return 0;
}

class XFileForkTest : public XFileTest {
 protected:
  void SetUp() override {
    XFileTest::SetUp();
    WriteTextFile(mPath = mRoot + "/data", "0123456789");
  }
  std::string mPath;
};

TEST_F(XFileForkTest, OnlyOneForkAtATime) {
  const struct {
    const char* what;
    std::function<void(XFile&)> first, second;
  } cases[] = {
      {"Open twice", [](XFile& f) { f.Open(fsRdPerm); }, [](XFile& f) { f.Open(fsRdPerm); }},
      {"Open after OpenSafeSave", [](XFile& f) { f.OpenSafeSave(fsRdWrPerm); }, [](XFile& f) { f.Open(fsRdPerm); }},
      {"OpenSafeSave after Open", [](XFile& f) { f.Open(fsRdPerm); }, [](XFile& f) { f.OpenSafeSave(fsRdWrPerm); }},
  };
  for (const auto& c : cases) {
    XFile file(RefOf(mPath));
    c.first(file);
    EXPECT_EQ(StatusThrown([&] { c.second(file); }), opWrErr) << c.what;
    if (std::string(c.what) == "Open after OpenSafeSave") file.DeleteSafeSaveFile();
  }
}

TEST_F(XFileForkTest, ClosedForkRefusesEveryOperation) {
  XFile file(RefOf(mPath));
  char buffer[4];
  ByteCount count = 4;
  EXPECT_EQ(StatusThrown([&] { file.Read(buffer, count, 0, fsFromStart); }), fnfErr);
  EXPECT_EQ(count, 0u);
  const std::function<void()> operations[] = {
      [&] { file.Write("x", 1, 0, fsFromStart); }, [&] { file.GetPosition(); }, [&] { file.SetPosition(0, fsFromStart); },
      [&] { file.GetSize(); }, [&] { file.SetSize(0, fsFromStart); }, [&] { file.Flush(); },
  };
  for (const auto& operation : operations) EXPECT_EQ(StatusThrown(operation), fnfErr);
  EXPECT_EQ(StatusThrown([&] { file.Close(); }), 0) << "closing a closed file is no error";
}

TEST_F(XFileForkTest, ReadPastTheEndGivesWhatThereIs) {
  XFile file(RefOf(mPath));
  file.Open(fsRdPerm);
  char buffer[16];
  ByteCount count = 16;
  EXPECT_EQ(StatusThrown([&] { file.Read(buffer, count, 6, fsFromStart); }), eofErr);
  EXPECT_EQ(std::string(buffer, count), "6789");
  EXPECT_EQ(file.GetPosition(), 10);
  file.Close();
}

TEST_F(XFileForkTest, WholeFileReadsAndWrites) {
  XFile file(RefOf(mPath));
  CFContainer<CFDataRef> data(file.ReadData());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data.Get())), CFDataGetLength(data.Get())),
            "0123456789");
  EXPECT_EQ(StatusThrown([&] { file.Open(fsRdPerm); }), 0) << "ReadData leaves the file closed";
  file.Close();

  XFile created(kOnAppropriateDisk, kTemporaryItemsFolderType, CFSTR("Zembrix-Script-1"), XFileSpec::kCreateFile);
  CFContainer<CFDataRef> three(CreateData(reinterpret_cast<const UInt8*>("abc"), 3));
  created.WriteData(three.Get());
  EXPECT_EQ(ReadTextFile(mRoot + "/run/quorvane/Zembrix-Script-1"), "abc");
}

TEST_F(XFileForkTest, CommitWithoutSafeSaveIsAssertedAndCloses) {
  XFile file(RefOf(mPath));
  file.Open(fsRdPerm);
  file.CommitSafeSave();
  EXPECT_EQ(Assertions("false").size(), 1u);
  EXPECT_EQ(StatusThrown([&] { file.GetSize(); }), fnfErr);
  EXPECT_EQ(ReadTextFile(mPath), "0123456789");
}

}  // namespace
