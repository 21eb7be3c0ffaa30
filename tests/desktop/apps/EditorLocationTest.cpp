// The editor around the engine: a copy of a program placed as the engine inside an editor
// bundle finds that bundle and opens it; outside one it finds nothing.
#include <gmock/gmock.h>

#include "support/AppsTestSupport.h"

namespace appstest {
namespace {

class EditorLocationTest : public ApplicationsDesktopTest {
 protected:
  void WriteInfoPlist(const std::string& inContents, const std::string& inExecutable) {
    std::filesystem::create_directories(inContents);
    std::ofstream(inContents + "/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        << "<key>CFBundleExecutable</key><string>" << inExecutable << "</string>\n"
        << "<key>CFBundleIdentifier</key><string>com.velmont.quorvane.tests." << inExecutable.size() << "</string>\n"
        << "</dict>\n</plist>\n";
  }
  // The helper copied in as the engine of a bundle tree under inRoot; its path.
  std::string PlaceEngine(const std::string& inEngineBundle) {
    const std::string contents = inEngineBundle + "/Contents";
    WriteInfoPlist(contents, "Quorvane Engine");
    std::filesystem::create_directories(contents + "/MacOS");
    const std::string engine = contents + "/MacOS/Quorvane Engine";
    std::filesystem::copy_file(QV_APPLICATIONS_HELPER, engine);
    return engine;
  }
};

TEST_F(EditorLocationTest, AnEngineInsideTheEditorFindsAndOpensIt) {
  const std::string editor = mRoot + "/Quorvane.app";
  WriteInfoPlist(editor + "/Contents", "Quorvane");
  std::filesystem::create_directories(editor + "/Contents/MacOS");
  // The editor writes down that it was started.
  const std::string editorProgram = editor + "/Contents/MacOS/Quorvane";
  std::ofstream(editorProgram) << "#!/bin/sh\ntouch '" << mRoot << "/editor-started'\n";
  std::filesystem::permissions(editorProgram, std::filesystem::perms::owner_all);
  const std::string engine = PlaceEngine(editor + "/Contents/Resources/Quorvane Engine.app");

  int status = -1;
  EXPECT_EQ(RunHelper({"editor-url"}, &status, QString::fromStdString(engine)), editor + "\n");
  RunHelper({"open-editor"}, &status, QString::fromStdString(engine));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(mRoot + "/editor-started"); }));
}

TEST_F(EditorLocationTest, AnEngineOutsideAnEditorFindsNone) {
  const std::string engine = PlaceEngine(mRoot + "/loose/Quorvane Engine.app");
  int status = -1;
  EXPECT_EQ(RunHelper({"editor-url"}, &status, QString::fromStdString(engine)), "none\n");
  // A copy under another name: the first check fails too, and is logged.
  const std::string renamed = mRoot + "/Other.app/Contents/MacOS/Other";
  std::filesystem::create_directories(std::filesystem::path(renamed).parent_path());
  std::filesystem::copy_file(QV_APPLICATIONS_HELPER, renamed);
  EXPECT_EQ(RunHelper({"editor-url"}, &status, QString::fromStdString(renamed)), "none\n");
  std::ifstream log(mRoot + "/state/Quorvane/Engine.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_THAT(text.str(), ::testing::HasSubstr("IsEqual( zxEngineAppName )"));
}

}  // namespace
}  // namespace appstest
