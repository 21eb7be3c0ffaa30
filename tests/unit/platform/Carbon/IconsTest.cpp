#include <stdlib.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QStyle>
#include <filesystem>
#include <memory>
#include <string>

#include "CoreFoundation/CFString.h"
#include "Carbon/DisplayNames.h"
#include "Carbon/Icons.h"
#include "support/TemporaryHome.h"

namespace {

// A private icon theme with three icons of plain colours, and an application object.
class IconsTest : public TemporaryHome {
 protected:
  void SetUp() override {
    TemporaryHome::SetUp();
    const std::string theme = mRoot + "/icons/qvtest";
    WriteTextFile(theme + "/index.theme",
                  "[Icon Theme]\nName=qvtest\nDirectories=32x32/status,32x32/mimetypes,32x32/apps\n"
                  "[32x32/status]\nSize=32\nType=Fixed\n[32x32/mimetypes]\nSize=32\nType=Fixed\n"
                  "[32x32/apps]\nSize=32\nType=Fixed\n");
    SolidImage(theme + "/32x32/status/dialog-warning.png", Qt::green);
    SolidImage(theme + "/32x32/mimetypes/text-plain.png", Qt::blue);
    SolidImage(theme + "/32x32/apps/org.example.Editor.png", Qt::magenta);
    mSavedPaths = QIcon::themeSearchPaths();
    mSavedTheme = QIcon::themeName();
    QIcon::setThemeSearchPaths({QString::fromStdString(mRoot + "/icons")});
    QIcon::setThemeName(QStringLiteral("qvtest"));
  }
  void TearDown() override {
    QIcon::setThemeSearchPaths(mSavedPaths);
    QIcon::setThemeName(mSavedTheme);
    TemporaryHome::TearDown();
  }

  static void SolidImage(const std::string& inPath, Qt::GlobalColor inColour) {
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(inColour);
    ASSERT_TRUE(image.save(QString::fromStdString(inPath), "PNG"));
  }
  // The colour in the middle of the icon drawn at 32 by 32; transparent for none.
  static QColor Centre(IconRef inIcon) {
    const QImage image = QIconFromIconRef(inIcon).pixmap(32, 32).toImage();
    return image.isNull() ? QColor(Qt::transparent) : image.pixelColor(16, 16);
  }
  static IconRef Placeholder() {
    IconRef icon = nullptr;
    EXPECT_EQ(GetIconRef(0, MakeOSType("a4c6"), MakeOSType("t56y"), &icon), noErr);
    ReleaseIconRef(icon);
    return icon;
  }

  QStringList mSavedPaths;
  QString mSavedTheme;
};

TEST_F(IconsTest, SignaturesFindSystemIconsOrTheOnePlaceholder) {
  IconRef warning = nullptr, folder = nullptr, unknown = nullptr;
  ASSERT_EQ(GetIconRef(0, kSystemIconsCreator, MakeOSType("caut"), &warning), noErr);
  EXPECT_EQ(Centre(warning), QColor(Qt::green)) << "from the theme";
  ASSERT_EQ(GetIconRef(0, kSystemIconsCreator, MakeOSType("fldr"), &folder), noErr);
  EXPECT_NE(folder, Placeholder());
  EXPECT_FALSE(QIconFromIconRef(folder).isNull()) << "the style's folder, the theme having none";
  ASSERT_EQ(GetIconRef(0, MakeOSType("zzzz"), MakeOSType("yyyy"), &unknown), noErr);
  EXPECT_EQ(unknown, Placeholder());
  for (IconRef icon : {warning, folder, unknown}) EXPECT_EQ(ReleaseIconRef(icon), noErr);
  EXPECT_EQ(AcquireIconRef(nullptr), paramErr);
  EXPECT_EQ(ReleaseIconRef(nullptr), paramErr);
}

TEST_F(IconsTest, RegisteredFilesAreReadByTheirContents) {
  WriteTextFile(mRoot + "/Badge.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                "<rect width=\"8\" height=\"8\" fill=\"#ff0000\"/></svg>");
  SolidImage(mRoot + "/Other.icns", Qt::blue);  // a PNG whatever its name says
  WriteTextFile(mRoot + "/Broken.svg", "not an image");
  const OSType creator = MakeOSType("zTST"), type = MakeOSType("Badg");
  IconRef icon = nullptr;

  FSRef file = RefOf(mRoot + "/Badge.svg");
  ASSERT_EQ(RegisterIconRefFromFSRef(creator, type, &file, &icon), noErr);
  ReleaseIconRef(icon);
  ASSERT_EQ(GetIconRef(0, creator, type, &icon), noErr);
  EXPECT_EQ(Centre(icon), QColor(Qt::red));
  ReleaseIconRef(icon);

  file = RefOf(mRoot + "/Other.icns");
  ASSERT_EQ(RegisterIconRefFromFSRef(creator, type, &file, &icon), noErr);
  ReleaseIconRef(icon);
  ASSERT_EQ(GetIconRef(0, creator, type, &icon), noErr);
  EXPECT_EQ(Centre(icon), QColor(Qt::blue)) << "registered again: replaced";
  ReleaseIconRef(icon);

  file = RefOf(mRoot + "/Broken.svg");
  EXPECT_EQ(RegisterIconRefFromFSRef(creator, MakeOSType("Brkn"), &file, &icon), noIconDataAvailableErr);
  EXPECT_EQ(icon, nullptr);
}

TEST_F(IconsTest, KindsOfFilesUseTheThemesMimeTypeIcons) {
  const struct {
    CFStringRef extension;
    CFStringRef mime;
    QColor colour;
  } cases[] = {
      {CFSTR("txt"), nullptr, Qt::blue},
      {nullptr, CFSTR("text/plain"), Qt::blue},
      {CFSTR("prefpane"), nullptr, QColor()},  // nothing declares it: the placeholder
  };
  for (const auto& c : cases) {
    IconRef icon = nullptr;
    ASSERT_EQ(GetIconRefFromTypeInfo(MakeOSType("sprf"), 0, c.extension, c.mime, kIconServicesNormalUsageFlag, &icon),
              noErr);
    if (c.colour.isValid())
      EXPECT_EQ(Centre(icon), c.colour);
    else
      EXPECT_EQ(icon, Placeholder());
    ReleaseIconRef(icon);
  }
  IconRef warning = nullptr;
  ASSERT_EQ(GetIconRefFromTypeInfo(kSystemIconsCreator, MakeOSType("caut"), nullptr, nullptr, 0, &warning), noErr);
  EXPECT_EQ(Centre(warning), QColor(Qt::green));
  ReleaseIconRef(warning);
}

TEST_F(IconsTest, FilesShowTheirEntrysIconOrTheirTypesIcon) {
  SolidImage(mRoot + "/pictures/editor.png", Qt::cyan);
  WriteTextFile(mRoot + "/apps/named.desktop", "[Desktop Entry]\nType=Application\nName=E\nIcon=org.example.Editor\n");
  WriteTextFile(mRoot + "/apps/absolute.desktop",
                "[Desktop Entry]\nType=Application\nName=E\nIcon=" + mRoot + "/pictures/editor.png\n");
  WriteTextFile(mRoot + "/apps/plain.desktop", "[Desktop Entry]\nType=Application\nName=E\n");
  WriteTextFile(mRoot + "/notes.txt", "hello");
  std::filesystem::create_directory(mRoot + "/folder");
  const struct {
    std::string path;
    QColor colour;  // invalid: the placeholder
  } cases[] = {
      {mRoot + "/apps/named.desktop", Qt::magenta},
      {mRoot + "/apps/absolute.desktop", Qt::cyan},
      {mRoot + "/apps/plain.desktop", QColor()},
      {mRoot + "/notes.txt", Qt::blue},
  };
  for (const auto& c : cases) {
    const FSRef file = RefOf(c.path);
    IconRef icon = nullptr;
    ASSERT_EQ(GetIconRefFromFileInfo(&file, 0, nullptr, kFSCatInfoNone, nullptr, 0, &icon, nullptr), noErr) << c.path;
    if (c.colour.isValid())
      EXPECT_EQ(Centre(icon), c.colour) << c.path;
    else
      EXPECT_EQ(icon, Placeholder()) << c.path;
    ReleaseIconRef(icon);
  }
  const FSRef folder = RefOf(mRoot + "/folder");
  IconRef icon = nullptr;
  ASSERT_EQ(GetIconRefFromFileInfo(&folder, 0, nullptr, kFSCatInfoNone, nullptr, 0, &icon, nullptr), noErr);
  EXPECT_NE(icon, Placeholder());
  ReleaseIconRef(icon);
}

TEST_F(IconsTest, DisplayNamesAreEntryNamesOrFileNames) {
  mEnvironment.Set("LC_ALL", "de_DE.UTF-8");
  WriteTextFile(mRoot + "/org.example.Editor.desktop",
                "[Desktop Entry]\nType=Application\nName=Editor\nName[de]=Textbearbeitung\n");
  WriteTextFile(mRoot + "/Notes.txt", "x");
  for (const auto& [path, expected] : {std::pair<std::string, std::string>{mRoot + "/org.example.Editor.desktop",
                                                                            "Textbearbeitung"},
                                       {mRoot + "/Notes.txt", "Notes.txt"}}) {
    const FSRef file = RefOf(path);
    CFStringRef name = nullptr;
    ASSERT_EQ(LSCopyDisplayNameForRef(&file, &name), noErr);
    char text[256];
    CFStringGetCString(name, text, sizeof text, kCFStringEncodingUTF8);
    EXPECT_EQ(std::string(text), expected);
    CFRelease(name);
  }
  FSRef gone = RefOf(mRoot + "/Notes.txt");
  std::filesystem::remove(mRoot + "/Notes.txt");
  CFStringRef name = nullptr;
  EXPECT_EQ(LSCopyDisplayNameForRef(&gone, &name), fnfErr);
}

}  // namespace
