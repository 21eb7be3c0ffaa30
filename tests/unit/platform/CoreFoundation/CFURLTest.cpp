#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "CoreFoundation/CoreFoundation.h"
#include "support/CFTestSupport.h"
#include "Linux/WholeFileRead.h"

using cftest::Ref;
using cftest::Str;
using cftest::UTF8;

namespace {

CFURLRef PathURL(const char* path, bool isDirectory = false, CFURLPathStyle style = kCFURLPOSIXPathStyle) {
  Ref string(Str(path));
  return CFURLCreateWithFileSystemPath(nullptr, string.as<CFStringRef>(), style, isDirectory);
}

std::string URLText(CFURLRef url) { return url ? UTF8(CFURLGetString(url)) : "(null)"; }

std::string Owned(CFStringRef string) {
  Ref hold(string);
  return string ? UTF8(string) : "(null)";
}

using CFURLFiles = cftest::TemporaryFolder;

TEST(CFURL, FileURLsFromPathsAreEncodedAndMarkDirectories) {
  struct Case {
    const char* path;
    bool isDirectory;
    const char* url;
    const char* posix;
  } cases[] = {
      {"/tmp/a b/%c#d?e.txt", false, "file:///tmp/a%20b/%25c%23d%3Fe.txt", "/tmp/a b/%c#d?e.txt"},
      {"/tmp/dir", true, "file:///tmp/dir/", "/tmp/dir"},
      {"/tmp/dir/", false, "file:///tmp/dir", "/tmp/dir"},
      {"/", true, "file:///", "/"},
      {"/caf\xC3\xA9", false, "file:///caf%C3%A9", "/caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    Ref url(PathURL(c.path, c.isDirectory));
    EXPECT_EQ(URLText(url.as<CFURLRef>()), c.url) << c.path;
    EXPECT_EQ(Owned(CFURLCopyFileSystemPath(url.as<CFURLRef>(), kCFURLPOSIXPathStyle)), c.posix) << c.path;
    EXPECT_EQ(bool(CFURLHasDirectoryPath(url.as<CFURLRef>())), c.isDirectory || !std::strcmp(c.path, "/"));
  }
  Ref url(PathURL("/tmp/x"));
  EXPECT_EQ(Owned(CFURLCopyScheme(url.as<CFURLRef>())), "file");
  Ref empty(PathURL(""));
  EXPECT_FALSE(empty);
}

TEST(CFURL, RelativePathsStartAtTheCurrentFolder) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  Ref url(PathURL("sub/file.txt"));
  EXPECT_EQ(Owned(CFURLCopyFileSystemPath(url.as<CFURLRef>(), kCFURLPOSIXPathStyle)),
            std::string(cwd) + "/sub/file.txt");
}

TEST(CFURL, HFSPathsJoinComponentsWithColons) {
  Ref url(PathURL("/home/user/a:b.txt"));
  EXPECT_EQ(Owned(CFURLCopyFileSystemPath(url.as<CFURLRef>(), kCFURLHFSPathStyle)), "home:user:a/b.txt");
  Ref back(PathURL("home:user:a/b.txt", false, kCFURLHFSPathStyle));
  EXPECT_TRUE(CFEqual(back.get(), url.get())) << URLText(back.as<CFURLRef>());
}

TEST(CFURL, PathComponentsAndExtensions) {
  Ref file(PathURL("/a/b c/archive.tar.gz"));
  auto url = file.as<CFURLRef>();
  EXPECT_EQ(Owned(CFURLCopyLastPathComponent(url)), "archive.tar.gz");
  EXPECT_EQ(Owned(CFURLCopyPathExtension(url)), "gz");

  Ref parent(CFURLCreateCopyDeletingLastPathComponent(nullptr, url));
  EXPECT_EQ(URLText(parent.as<CFURLRef>()), "file:///a/b%20c/");
  EXPECT_EQ(Owned(CFURLCopyLastPathComponent(parent.as<CFURLRef>())), "b c");
  Ref grandParent(CFURLCreateCopyDeletingLastPathComponent(nullptr, parent.as<CFURLRef>()));
  EXPECT_EQ(URLText(grandParent.as<CFURLRef>()), "file:///a/");
  Ref root(PathURL("/", true));
  Ref aboveRoot(CFURLCreateCopyDeletingLastPathComponent(nullptr, root.as<CFURLRef>()));
  EXPECT_EQ(URLText(aboveRoot.as<CFURLRef>()), "file:///");
  EXPECT_EQ(Owned(CFURLCopyLastPathComponent(root.as<CFURLRef>())), "/");

  Ref name(Str("new file#1"));
  Ref child(CFURLCreateCopyAppendingPathComponent(nullptr, parent.as<CFURLRef>(), name.as<CFStringRef>(), false));
  EXPECT_EQ(URLText(child.as<CFURLRef>()), "file:///a/b%20c/new%20file%231");
  Ref folder(CFURLCreateCopyAppendingPathComponent(nullptr, grandParent.as<CFURLRef>(), name.as<CFStringRef>(), true));
  EXPECT_EQ(URLText(folder.as<CFURLRef>()), "file:///a/new%20file%231/");

  Ref stripped(CFURLCreateCopyDeletingPathExtension(nullptr, url));
  EXPECT_EQ(URLText(stripped.as<CFURLRef>()), "file:///a/b%20c/archive.tar");
  Ref plist(Str("plist"));
  Ref added(CFURLCreateCopyAppendingPathExtension(nullptr, stripped.as<CFURLRef>(), plist.as<CFStringRef>()));
  EXPECT_EQ(URLText(added.as<CFURLRef>()), "file:///a/b%20c/archive.tar.plist");
  Ref bundle(PathURL("/x/Tool.app", true));
  EXPECT_EQ(Owned(CFURLCopyPathExtension(bundle.as<CFURLRef>())), "app");
  Ref bare(CFURLCreateCopyDeletingPathExtension(nullptr, bundle.as<CFURLRef>()));
  EXPECT_EQ(URLText(bare.as<CFURLRef>()), "file:///x/Tool/");

  for (const char* none : {"/a/README", "/a/.profile", "/a/trailing."}) {
    Ref noExtension(PathURL(none));
    EXPECT_EQ(CFURLCopyPathExtension(noExtension.as<CFURLRef>()), nullptr) << none;
  }
}

TEST(CFURL, StringsAreValidatedAndKeptAsGiven) {
  for (const char* good : {"http://example.com/a%20b?q=1#top", "file:///tmp/x", "mailto:someone@example.com",
                           "relative/path"}) {
    Ref string(Str(good));
    Ref url(CFURLCreateWithString(nullptr, string.as<CFStringRef>(), nullptr));
    ASSERT_TRUE(url) << good;
    EXPECT_EQ(URLText(url.as<CFURLRef>()), good);
  }
  for (const char* bad : {"", "http://exa mple.com/", "http://example.com/%zz", "http://example.com/%4", "a#b#c",
                          "http://example.com/\xC3\xA9", "<script>"}) {
    Ref string(Str(bad));
    EXPECT_EQ(CFURLCreateWithString(nullptr, string.as<CFStringRef>(), nullptr), nullptr) << bad;
  }
  Ref http(CFURLCreateWithString(nullptr, CFSTR("https://example.com/docs/index.html"), nullptr));
  EXPECT_EQ(Owned(CFURLCopyScheme(http.as<CFURLRef>())), "https");
  EXPECT_EQ(Owned(CFURLCopyLastPathComponent(http.as<CFURLRef>())), "index.html");
  EXPECT_EQ(CFURLCopyFileSystemPath(http.as<CFURLRef>(), kCFURLPOSIXPathStyle), nullptr);
}

TEST(CFURL, RelativeStringsResolveAgainstTheirBase) {
  Ref base(CFURLCreateWithString(nullptr, CFSTR("file:///b/c/d;p?q"), nullptr));
  struct Case {
    const char* reference;
    const char* path;
  } cases[] = {
      {"g", "/b/c/g"},       {"./g", "/b/c/g"},        {"g/", "/b/c/g"},      {"/g", "/g"},
      {"//localhost/g", "/g"}, {"?y", "/b/c/d;p"},     {"#s", "/b/c/d;p"},    {"../g", "/b/g"},
      {"../../../g", "/g"},  {"g;x=1/../y", "/b/c/y"}, {"", "/b/c/d;p"},      {"file:/x/./y/../z", "/x/z"},
  };
  for (const Case& c : cases) {
    Ref reference(Str(c.reference));
    Ref url(CFURLCreateWithString(nullptr, reference.as<CFStringRef>(), base.as<CFURLRef>()));
    ASSERT_TRUE(url) << c.reference;
    EXPECT_EQ(URLText(url.as<CFURLRef>()), c.reference);
    EXPECT_EQ(Owned(CFURLCopyFileSystemPath(url.as<CFURLRef>(), kCFURLPOSIXPathStyle)), c.path) << c.reference;
  }
  Ref folder(PathURL("/srv/site", true));
  Ref page(CFURLCreateWithString(nullptr, CFSTR("pages/a%20b.html"), folder.as<CFURLRef>()));
  EXPECT_EQ(Owned(CFURLCopyFileSystemPath(page.as<CFURLRef>(), kCFURLPOSIXPathStyle)), "/srv/site/pages/a b.html");
  UInt8 relative[64];
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(page.as<CFURLRef>(), false, relative, sizeof relative));
  EXPECT_STREQ(reinterpret_cast<char*>(relative), "pages/a b.html");
}

TEST(CFURL, FileSystemRepresentationKeepsTheExactBytes) {
  const UInt8 raw[] = {'/', 't', 'm', 'p', '/', 0xFF, 0xFE, ' ', 'x'};  // not UTF-8
  Ref url(CFURLCreateFromFileSystemRepresentation(nullptr, raw, sizeof raw, false));
  EXPECT_EQ(URLText(url.as<CFURLRef>()), "file:///tmp/%FF%FE%20x");
  UInt8 buffer[64];
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(url.as<CFURLRef>(), true, buffer, sizeof buffer));
  EXPECT_EQ(std::memcmp(buffer, raw, sizeof raw), 0);
  EXPECT_EQ(buffer[sizeof raw], 0);
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(url.as<CFURLRef>(), true, buffer, sizeof raw));

  // An escaped NUL must not cut the path short and name another file.
  Ref nul(CFURLCreateWithString(nullptr, CFSTR("file:///etc/passwd%00.plist"), nullptr));
  ASSERT_TRUE(nul);
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(nul.as<CFURLRef>(), true, buffer, sizeof buffer));
  // A file on another host is not a local file.
  Ref remote(CFURLCreateWithString(nullptr, CFSTR("file://server/share/x"), nullptr));
  EXPECT_FALSE(CFURLGetFileSystemRepresentation(remote.as<CFURLRef>(), true, buffer, sizeof buffer));
  Ref local(CFURLCreateWithString(nullptr, CFSTR("file://localhost/tmp/x"), nullptr));
  EXPECT_EQ(Owned(CFURLCopyFileSystemPath(local.as<CFURLRef>(), kCFURLPOSIXPathStyle)), "/tmp/x");
}

TEST(CFURL, EqualityHashAndDescriptionFollowTheString) {
  Ref a(PathURL("/tmp/same"));
  Ref b(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/same"), nullptr));
  Ref c(PathURL("/tmp/same", true));
  EXPECT_TRUE(CFEqual(a.get(), b.get()));
  EXPECT_EQ(CFHash(a.get()), CFHash(b.get()));
  EXPECT_FALSE(CFEqual(a.get(), c.get()));
  EXPECT_EQ(Owned(CFCopyDescription(a.get())), "file:///tmp/same");
  EXPECT_EQ(CFGetTypeID(a.get()), CFURLGetTypeID());
}

TEST_F(CFURLFiles, WritesAndReadsWholeFiles) {
  Ref url(PathURL((mFolder + "/data.bin").c_str()));
  const UInt8 bytes[] = {0, 1, 2, 250, 255};
  Ref data(CFDataCreate(nullptr, bytes, sizeof bytes));
  SInt32 error = 99;
  EXPECT_FALSE(CFURLResourceIsReachable(url.as<CFURLRef>(), nullptr));
  ASSERT_TRUE(CFURLWriteDataAndPropertiesToResource(url.as<CFURLRef>(), data.as<CFDataRef>(), nullptr, &error));
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(CFURLResourceIsReachable(url.as<CFURLRef>(), nullptr));
  struct stat info;
  ASSERT_EQ(stat((mFolder + "/data.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  CFDataRef read = nullptr;
  CFDictionaryRef properties = reinterpret_cast<CFDictionaryRef>(1);
  ASSERT_TRUE(
      CFURLCreateDataAndPropertiesFromResource(nullptr, url.as<CFURLRef>(), &read, &properties, nullptr, &error));
  Ref hold(read);
  EXPECT_TRUE(CFEqual(read, data.get()));
  EXPECT_EQ(properties, nullptr);

  // Writing again replaces the contents and keeps the file's own mode.
  chmod((mFolder + "/data.bin").c_str(), 0644);
  Ref shorter(CFDataCreate(nullptr, bytes, 2));
  ASSERT_TRUE(CFURLWriteDataAndPropertiesToResource(url.as<CFURLRef>(), shorter.as<CFDataRef>(), nullptr, &error));
  ASSERT_TRUE(CFURLCreateDataAndPropertiesFromResource(nullptr, url.as<CFURLRef>(), &read, nullptr, nullptr, &error));
  Ref hold2(read);
  EXPECT_EQ(CFDataGetLength(read), 2);
  ASSERT_EQ(stat((mFolder + "/data.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(CFURLFiles, ReportsFailuresWithTheirCodes) {
  SInt32 error = 0;
  CFDataRef read = reinterpret_cast<CFDataRef>(1);
  Ref missing(PathURL((mFolder + "/missing").c_str()));
  EXPECT_FALSE(
      CFURLCreateDataAndPropertiesFromResource(nullptr, missing.as<CFURLRef>(), &read, nullptr, nullptr, &error));
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(error, kCFURLResourceNotFoundError);

  Ref data(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("x"), 1));
  Ref noFolder(PathURL((mFolder + "/no/such/file").c_str()));
  EXPECT_FALSE(CFURLWriteDataAndPropertiesToResource(noFolder.as<CFURLRef>(), data.as<CFDataRef>(), nullptr, &error));
  EXPECT_EQ(error, kCFURLResourceNotFoundError);

  // A link in the final place is not followed: the file it points to stays untouched.
  const std::string target = mFolder + "/target";
  const std::string link = mFolder + "/link";
  ASSERT_EQ(close(open(target.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  Ref linkURL(PathURL(link.c_str()));
  EXPECT_FALSE(CFURLWriteDataAndPropertiesToResource(linkURL.as<CFURLRef>(), data.as<CFDataRef>(), nullptr, &error));
  EXPECT_EQ(error, kCFURLResourceAccessViolationError);
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0);

  Ref web(CFURLCreateWithString(nullptr, CFSTR("http://example.com/file"), nullptr));
  EXPECT_FALSE(CFURLCreateDataAndPropertiesFromResource(nullptr, web.as<CFURLRef>(), &read, nullptr, nullptr, &error));
  EXPECT_EQ(error, kCFURLUnknownSchemeError);
  EXPECT_FALSE(CFURLResourceIsReachable(web.as<CFURLRef>(), nullptr));
}

// A file of that size that takes no room on the disk.
int MakeSparseFile(const char* path, off_t size) {
  const int fd = open(path, O_CREAT | O_WRONLY, 0600);
  if (fd < 0) return -1;
  const int result = ftruncate(fd, size);
  close(fd);
  return result;
}

TEST_F(CFURLFiles, ReadsOnlyRegularFilesOfASaneSize) {
  const size_t limit = qvlinux::kMaximumWholeFileSize;
  const struct {
    const char* name;
    int (*make)(const char* path);
    bool read;
  } cases[] = {
      {"folder", [](const char* path) { return mkdir(path, 0700); }, false},
      // Opened for reading, a FIFO without a writer would wait for one for ever.
      {"fifo", [](const char* path) { return mkfifo(path, 0600); }, false},
      {"device", [](const char* path) { return symlink("/dev/zero", path); }, false},
      {"at the limit", [](const char* path) { return MakeSparseFile(path, off_t(qvlinux::kMaximumWholeFileSize)); },
       true},
      {"over the limit",
       [](const char* path) { return MakeSparseFile(path, off_t(qvlinux::kMaximumWholeFileSize) + 1); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = mFolder + "/" + c.name;
    ASSERT_EQ(c.make(path.c_str()), 0);
    Ref url(PathURL(path.c_str()));
    CFDataRef data = reinterpret_cast<CFDataRef>(1);
    SInt32 error = 0;
    EXPECT_EQ(
        bool(CFURLCreateDataAndPropertiesFromResource(nullptr, url.as<CFURLRef>(), &data, nullptr, nullptr, &error)),
        c.read);
    Ref hold(c.read ? data : nullptr);
    if (c.read) {
      EXPECT_EQ(size_t(CFDataGetLength(data)), limit);
      continue;
    }
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(error, kCFURLUnknownError);
    // Asked only whether it can be read: the same answer, without opening it.
    EXPECT_FALSE(CFURLCreateDataAndPropertiesFromResource(nullptr, url.as<CFURLRef>(), nullptr, nullptr, nullptr, &error));
  }
}

}  // namespace
