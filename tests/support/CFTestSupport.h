// Small helpers shared by the tests of property lists, URLs and bundles.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "CoreFoundation/CoreFoundation.h"

namespace cftest {

// Holds a reference the test owns.
class Ref {
 public:
  explicit Ref(CFTypeRef ref = nullptr) : mRef(ref) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { if (mRef) CFRelease(mRef); }
  CFTypeRef get() const { return mRef; }
  template <class T>
  T as() const { return static_cast<T>(mRef); }
  explicit operator bool() const { return mRef != nullptr; }

 private:
  CFTypeRef mRef;
};

inline CFDataRef CreateData(std::string_view bytes) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), CFIndex(bytes.size()));
}

inline std::string Text(CFDataRef data) {
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), size_t(CFDataGetLength(data)));
}

inline std::string UTF8(CFStringRef string) {
  if (!string) return "(null)";
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  std::string out(size_t(size), '\0');
  CFStringGetCString(string, out.data(), size, kCFStringEncodingUTF8);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

// Parses text; on failure returns NULL with the parser's message in error.
inline CFPropertyListRef Parse(std::string_view text, CFOptionFlags options = kCFPropertyListImmutable,
                               std::string* error = nullptr) {
  Ref data(CreateData(text));
  CFStringRef message = nullptr;
  CFPropertyListRef result = CFPropertyListCreateFromXMLData(nullptr, data.as<CFDataRef>(), options, &message);
  if (error) *error = message ? UTF8(message) : std::string();
  if (message) CFRelease(message);
  return result;
}

// A whole document around one value element, as the writer lays it out.
inline std::string Document(std::string_view body) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                     "<plist version=\"1.0\">\n") +
         std::string(body) + "</plist>\n";
}

inline CFStringRef Str(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

// A fresh folder under /tmp for each test, removed with its contents afterwards.
class TemporaryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qvcf-test-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    mFolder = name;
  }
  void TearDown() override { std::system(("rm -rf '" + mFolder + "'").c_str()); }
  std::string mFolder;
};

}  // namespace cftest
