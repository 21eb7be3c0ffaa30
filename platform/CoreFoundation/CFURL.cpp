// URLs as the system uses them: mostly file URLs standing for paths, plus whole-file I/O.
#include "CoreFoundation/CFURL.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFString.h"
#include "Linux/WholeFileRead.h"
#include "CoreFoundation/internal/CFRuntime.h"
#include "CoreFoundation/internal/CFStringInternal.h"

namespace qvcf {

namespace {

constexpr std::string_view kFileScheme = "file";

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int HexValue(char c) { return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
bool IsUnreserved(char c) { return IsAlpha(c) || IsDigit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool IsSubDelimiter(char c) { return c && std::strchr("!$&'()*+,;=", c); }

// What may stand unescaped in a path segment (RFC 3986 pchar), plus "/" between segments.
bool IsPathCharacter(char c) { return IsUnreserved(c) || IsSubDelimiter(c) || c == ':' || c == '@' || c == '/'; }

// Any character a URL may hold; "%" is checked with its two digits separately.
bool IsURLCharacter(char c) {
  return IsUnreserved(c) || IsSubDelimiter(c) || (c && std::strchr(":/?#[]@", c));
}

void AppendPercentEncoded(std::string& out, std::string_view bytes) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (char c : bytes) {
    if (IsPathCharacter(c)) {
      out.push_back(c);
    } else {
      const auto byte = static_cast<unsigned char>(c);
      const char escape[3] = {'%', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
      out.append(escape, 3);
    }
  }
}

// Percent escapes decoded to the bytes they stand for; the URL text is already validated.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2])) {
      out.push_back(char(HexValue(text[i + 1]) << 4 | HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The generic parts of a URL (RFC 3986, section 3); absent parts are empty views.
struct URLParts {
  std::string_view scheme;
  bool hasAuthority = false;
  std::string_view authority;
  std::string_view path;
  bool hasQuery = false;
  std::string_view query;
  bool hasFragment = false;
  std::string_view fragment;
};

URLParts Split(std::string_view text) {
  URLParts parts;
  size_t i = 0;
  if (!text.empty() && IsAlpha(text[0])) {
    size_t j = 1;
    while (j < text.size() && (IsAlpha(text[j]) || IsDigit(text[j]) || text[j] == '+' || text[j] == '-' ||
                               text[j] == '.'))
      ++j;
    if (j < text.size() && text[j] == ':') {
      parts.scheme = text.substr(0, j);
      i = j + 1;
    }
  }
  if (text.substr(i, 2) == "//") {
    parts.hasAuthority = true;
    const size_t end = text.find_first_of("/?#", i + 2);
    parts.authority = text.substr(i + 2, (end == text.npos ? text.size() : end) - (i + 2));
    i = end == text.npos ? text.size() : end;
  }
  size_t end = text.find_first_of("?#", i);
  parts.path = text.substr(i, (end == text.npos ? text.size() : end) - i);
  i = end == text.npos ? text.size() : end;
  if (i < text.size() && text[i] == '?') {
    parts.hasQuery = true;
    end = text.find('#', i);
    parts.query = text.substr(i + 1, (end == text.npos ? text.size() : end) - (i + 1));
    i = end == text.npos ? text.size() : end;
  }
  if (i < text.size()) {
    parts.hasFragment = true;
    parts.fragment = text.substr(i + 1);
  }
  return parts;
}

std::string Join(const URLParts& parts, std::string_view path) {
  std::string out;
  if (!parts.scheme.empty()) out.append(parts.scheme).push_back(':');
  if (parts.hasAuthority) out.append("//").append(parts.authority);
  out.append(path);
  if (parts.hasQuery) out.append("?").append(parts.query);
  if (parts.hasFragment) out.append("#").append(parts.fragment);
  return out;
}

// RFC 3986, section 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
  std::string output;
  while (!input.empty()) {
    if (input.substr(0, 3) == "../") {
      input.remove_prefix(3);
    } else if (input.substr(0, 2) == "./") {
      input.remove_prefix(2);
    } else if (input.substr(0, 3) == "/./") {
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.substr(0, 4) == "/../" || input == "/..") {
      input = input.size() == 3 ? std::string_view("/") : input.substr(3);
      const size_t slash = output.rfind('/');
      output.resize(slash == output.npos ? 0 : slash);
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      const size_t next = input.find('/', 1);
      const size_t length = next == input.npos ? input.size() : next;
      output.append(input.substr(0, length));
      input.remove_prefix(length);
    }
  }
  return output;
}

// RFC 3986, section 5.2.2: the target of reference against an absolute base.
std::string Resolve(std::string_view baseText, std::string_view reference) {
  const URLParts base = Split(baseText);
  URLParts target = Split(reference);
  if (!target.scheme.empty()) return Join(target, RemoveDotSegments(target.path));
  target.scheme = base.scheme;
  if (target.hasAuthority) return Join(target, RemoveDotSegments(target.path));
  target.hasAuthority = base.hasAuthority;
  target.authority = base.authority;
  if (target.path.empty()) {
    if (!target.hasQuery) {
      target.hasQuery = base.hasQuery;
      target.query = base.query;
    }
    return Join(target, base.path);
  }
  if (target.path.front() == '/') return Join(target, RemoveDotSegments(target.path));
  std::string merged;
  if (base.hasAuthority && base.path.empty()) {
    merged = "/";
  } else {
    const size_t slash = base.path.rfind('/');
    if (slash != base.path.npos) merged = base.path.substr(0, slash + 1);
  }
  merged.append(target.path);
  return Join(target, RemoveDotSegments(merged));
}

bool IsValidURLText(std::string_view text) {
  bool seenFragment = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])) return false;
      i += 2;
    } else if (c == '#') {
      if (seenFragment) return false;
      seenFragment = true;
    } else if (!IsURLCharacter(c)) {
      return false;
    }
  }
  return true;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

class URL final : public Object {
 public:
  // text is the URL as given (valid URL text); resolved its absolute form.
  URL(std::string text, std::string resolved, CFURLRef base)
      : Object(kTypeIDURL), mText(std::move(text)), mResolved(std::move(resolved)), mBase(base) {
    if (mBase) CFRetain(mBase);
    mString = CreateStringFromUTF8(mText);
  }
  ~URL() override {
    CFRelease(mString);
    if (mBase) CFRelease(mBase);
  }

  bool Equal(const Object& other) const override {
    const auto& url = static_cast<const URL&>(other);
    return mText == url.mText && (mBase == url.mBase || CFEqual(mBase, url.mBase));
  }
  CFHashCode Hash() const override { return CFHash(mString); }
  CFStringRef CopyDescription() const override { return static_cast<CFStringRef>(CFRetain(mString)); }

  CFStringRef StringRef() const { return mString; }
  const std::string& Resolved() const { return mResolved; }
  URLParts Parts() const { return Split(mResolved); }

  // The local path's bytes, or false when the URL does not name a file on this machine.
  bool FileSystemPath(std::string& out, bool resolveAgainstBase) const {
    const URLParts parts = resolveAgainstBase ? Parts() : Split(mText);
    if (!parts.scheme.empty() && !EqualsIgnoringCase(parts.scheme, kFileScheme)) return false;
    if (parts.hasAuthority && !parts.authority.empty() && !EqualsIgnoringCase(parts.authority, "localhost"))
      return false;
    out = PercentDecoded(parts.path);
    if (out.size() > 1 && out.back() == '/') out.pop_back();
    return true;
  }

 private:
  const std::string mText;
  const std::string mResolved;
  CFURLRef mBase;
  CFStringRef mString;
};

const URL* URLObject(CFURLRef ref) { return IsType(ref, kTypeIDURL) ? As<const URL>(ref) : nullptr; }

CFURLRef NewURL(std::string text) {
  std::string resolved = text;
  return ToRef<CFURLRef>(new URL(std::move(text), std::move(resolved), nullptr));
}

// A file URL for the path bytes; a relative path is taken from the current directory.
CFURLRef CreateFileURL(std::string_view path, bool isDirectory) {
  if (path.empty()) return nullptr;
  std::string absolute;
  if (path.front() != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return nullptr;
    absolute = cwd;
    if (absolute.back() != '/') absolute.push_back('/');
  }
  absolute.append(path);
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  if (isDirectory && absolute.back() != '/') absolute.push_back('/');
  std::string text = "file://";
  AppendPercentEncoded(text, absolute);
  return NewURL(std::move(text));
}

// The path of parts without one trailing slash, and where its last segment starts.
std::string_view PathWithoutTrailingSlash(std::string_view path) {
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

size_t LastSegmentStart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == path.npos ? 0 : slash + 1;
}

// Where the extension's dot is in the last segment, or npos; a leading dot names a hidden
// file, not an extension.
size_t ExtensionDot(std::string_view path) {
  const std::string_view trimmed = PathWithoutTrailingSlash(path);
  const size_t start = LastSegmentStart(trimmed);
  const size_t dot = trimmed.rfind('.');
  if (dot == trimmed.npos || dot <= start || dot + 1 == trimmed.size()) return trimmed.npos;
  return dot;
}

CFURLRef CopyWithPath(const URL& url, std::string_view path) {
  return NewURL(Join(url.Parts(), path));
}

bool ReportFailure(SInt32* errorCode, SInt32 code) {
  if (errorCode) *errorCode = code;
  return false;
}

SInt32 CodeForErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return kCFURLResourceNotFoundError;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP: return kCFURLResourceAccessViolationError;
    default: return kCFURLUnknownError;
  }
}

}  // namespace

}  // namespace qvcf

using qvcf::URLObject;

CFTypeID CFURLGetTypeID() { return qvcf::kTypeIDURL; }

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef URLString, CFURLRef baseURL) {
  if (!URLString) return nullptr;
  std::string text = qvcf::UTF8(URLString);
  if (!qvcf::IsValidURLText(text)) return nullptr;
  const qvcf::URL* base = URLObject(baseURL);
  if (!base) {
    if (text.empty()) return nullptr;
    return qvcf::NewURL(std::move(text));
  }
  std::string resolved = qvcf::Resolve(base->Resolved(), text);
  return qvcf::ToRef<CFURLRef>(new qvcf::URL(std::move(text), std::move(resolved), baseURL));
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef, CFStringRef filePath, CFURLPathStyle pathStyle,
                                       Boolean isDirectory) {
  if (!filePath) return nullptr;
  std::string path = qvcf::UTF8(filePath);
  if (pathStyle == kCFURLHFSPathStyle) {
    // Colon-separated components from the root; a "/" inside a component is a ":" in the
    // file system's name.
    std::string posix = "/";
    for (char c : path) posix.push_back(c == ':' ? '/' : c == '/' ? ':' : c);
    path = std::move(posix);
  } else if (pathStyle != kCFURLPOSIXPathStyle) {
    return nullptr;
  }
  return qvcf::CreateFileURL(path, isDirectory);
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* buffer, CFIndex bufLen,
                                                 Boolean isDirectory) {
  if (!buffer || bufLen <= 0) return nullptr;
  return qvcf::CreateFileURL(std::string_view(reinterpret_cast<const char*>(buffer), size_t(bufLen)), isDirectory);
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef pathComponent,
                                               Boolean isDirectory) {
  const qvcf::URL* object = URLObject(url);
  if (!object || !pathComponent) return nullptr;
  std::string path(object->Parts().path);
  if (path.empty() || path.back() != '/') path.push_back('/');
  std::string component = qvcf::UTF8(pathComponent);
  while (!component.empty() && component.front() == '/') component.erase(0, 1);
  qvcf::AppendPercentEncoded(path, component);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (isDirectory) path.push_back('/');
  return qvcf::CopyWithPath(*object, path);
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
  const qvcf::URL* object = URLObject(url);
  if (!object) return nullptr;
  const std::string_view path = object->Parts().path;
  if (path == "/") return static_cast<CFURLRef>(CFRetain(url));
  const std::string_view trimmed = qvcf::PathWithoutTrailingSlash(path);
  if (trimmed.empty()) return static_cast<CFURLRef>(CFRetain(url));
  const size_t start = qvcf::LastSegmentStart(trimmed);
  return qvcf::CopyWithPath(*object, start ? trimmed.substr(0, start) : std::string_view("./"));
}

CFURLRef CFURLCreateCopyAppendingPathExtension(CFAllocatorRef, CFURLRef url, CFStringRef extension) {
  const qvcf::URL* object = URLObject(url);
  if (!object || !extension) return nullptr;
  const std::string_view path = object->Parts().path;
  const std::string_view trimmed = qvcf::PathWithoutTrailingSlash(path);
  if (trimmed.empty() || trimmed == "/") return nullptr;
  std::string newPath(trimmed);
  newPath.push_back('.');
  qvcf::AppendPercentEncoded(newPath, qvcf::UTF8(extension));
  if (trimmed.size() != path.size()) newPath.push_back('/');
  return qvcf::CopyWithPath(*object, newPath);
}

CFURLRef CFURLCreateCopyDeletingPathExtension(CFAllocatorRef, CFURLRef url) {
  const qvcf::URL* object = URLObject(url);
  if (!object) return nullptr;
  const std::string_view path = object->Parts().path;
  const size_t dot = qvcf::ExtensionDot(path);
  if (dot == path.npos) return static_cast<CFURLRef>(CFRetain(url));
  std::string newPath(path.substr(0, dot));
  if (path.back() == '/' && path.size() > 1) newPath.push_back('/');
  return qvcf::CopyWithPath(*object, newPath);
}

CFStringRef CFURLGetString(CFURLRef anURL) {
  const qvcf::URL* object = URLObject(anURL);
  return object ? object->StringRef() : nullptr;
}

CFStringRef CFURLCopyScheme(CFURLRef anURL) {
  const qvcf::URL* object = URLObject(anURL);
  if (!object) return nullptr;
  const std::string_view scheme = object->Parts().scheme;
  return scheme.empty() ? nullptr : qvcf::CreateStringFromUTF8(scheme);
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef anURL, CFURLPathStyle pathStyle) {
  const qvcf::URL* object = URLObject(anURL);
  std::string path;
  if (!object || !object->FileSystemPath(path, true)) return nullptr;
  if (pathStyle == kCFURLPOSIXPathStyle) return qvcf::CreateStringFromUTF8(path);
  if (pathStyle != kCFURLHFSPathStyle) return nullptr;
  std::string hfs;
  for (size_t i = path.front() == '/' ? 1 : 0; i < path.size(); ++i)
    hfs.push_back(path[i] == '/' ? ':' : path[i] == ':' ? '/' : path[i]);
  return qvcf::CreateStringFromUTF8(hfs);
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url) {
  const qvcf::URL* object = URLObject(url);
  if (!object) return nullptr;
  const std::string_view trimmed = qvcf::PathWithoutTrailingSlash(object->Parts().path);
  if (trimmed == "/") return qvcf::CreateStringFromUTF8("/");
  return qvcf::CreateStringFromUTF8(qvcf::PercentDecoded(trimmed.substr(qvcf::LastSegmentStart(trimmed))));
}

CFStringRef CFURLCopyPathExtension(CFURLRef url) {
  const qvcf::URL* object = URLObject(url);
  if (!object) return nullptr;
  const std::string_view trimmed = qvcf::PathWithoutTrailingSlash(object->Parts().path);
  const size_t dot = qvcf::ExtensionDot(trimmed);
  if (dot == trimmed.npos) return nullptr;
  return qvcf::CreateStringFromUTF8(qvcf::PercentDecoded(trimmed.substr(dot + 1)));
}

Boolean CFURLHasDirectoryPath(CFURLRef anURL) {
  const qvcf::URL* object = URLObject(anURL);
  if (!object) return false;
  const std::string_view path = object->Parts().path;
  return !path.empty() && path.back() == '/';
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer,
                                         CFIndex maxBufLen) {
  const qvcf::URL* object = URLObject(url);
  std::string path;
  if (!object || !buffer || !object->FileSystemPath(path, resolveAgainstBase)) return false;
  // An escaped NUL would cut the path short and name another file.
  if (path.empty() || path.find('\0') != path.npos || CFIndex(path.size()) >= maxBufLen) return false;
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

namespace {

// The NUL-terminated local path of a file URL, or false with the error code set.
bool LocalPath(CFURLRef url, std::string& path, SInt32* errorCode) {
  const qvcf::URL* object = URLObject(url);
  if (!object) return qvcf::ReportFailure(errorCode, kCFURLImproperArgumentsError);
  if (!object->FileSystemPath(path, true)) return qvcf::ReportFailure(errorCode, kCFURLUnknownSchemeError);
  if (path.empty() || path.find('\0') != path.npos) return qvcf::ReportFailure(errorCode, kCFURLImproperArgumentsError);
  return true;
}

}  // namespace

Boolean CFURLResourceIsReachable(CFURLRef url, void* error) {
  if (error) *static_cast<CFTypeRef*>(error) = nullptr;
  std::string path;
  struct stat info;
  return LocalPath(url, path, nullptr) && stat(path.c_str(), &info) == 0;
}

Boolean CFURLCreateDataAndPropertiesFromResource(CFAllocatorRef, CFURLRef url, CFDataRef* resourceData,
                                                 CFDictionaryRef* properties, CFArrayRef, SInt32* errorCode) {
  if (resourceData) *resourceData = nullptr;
  // No resource properties exist for local files here.
  if (properties) *properties = nullptr;
  std::string path;
  if (!LocalPath(url, path, errorCode)) return false;
  const qvlinux::WholeFile file = qvlinux::ReadWholeFile(path, {.readBytes = resourceData != nullptr});
  switch (file.status) {
    case qvlinux::WholeFileStatus::kRead: break;
    case qvlinux::WholeFileStatus::kMissing: return qvcf::ReportFailure(errorCode, kCFURLResourceNotFoundError);
    case qvlinux::WholeFileStatus::kNotPermitted:
      return qvcf::ReportFailure(errorCode, kCFURLResourceAccessViolationError);
    case qvlinux::WholeFileStatus::kFailed: return qvcf::ReportFailure(errorCode, qvcf::CodeForErrno(file.error));
    default: return qvcf::ReportFailure(errorCode, kCFURLUnknownError);  // no file's data to give
  }
  if (resourceData)
    *resourceData =
        CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(file.bytes.data()), CFIndex(file.bytes.size()));
  if (errorCode) *errorCode = 0;
  return true;
}

Boolean CFURLWriteDataAndPropertiesToResource(CFURLRef url, CFDataRef dataToWrite, CFDictionaryRef,
                                              SInt32* errorCode) {
  std::string path;
  if (!LocalPath(url, path, errorCode)) return false;
  if (!dataToWrite) return qvcf::ReportFailure(errorCode, kCFURLImproperArgumentsError);
  // New files are the user's own (0600), and a link in the final place is never followed.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return qvcf::ReportFailure(errorCode, qvcf::CodeForErrno(errno));
  const UInt8* bytes = CFDataGetBytePtr(dataToWrite);
  size_t left = size_t(CFDataGetLength(dataToWrite));
  while (left > 0) {
    const ssize_t written = write(fd, bytes, left);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      const int error = errno;
      close(fd);
      return qvcf::ReportFailure(errorCode, qvcf::CodeForErrno(error));
    }
    bytes += written;
    left -= size_t(written);
  }
  if (close(fd) != 0) return qvcf::ReportFailure(errorCode, qvcf::CodeForErrno(errno));
  if (errorCode) *errorCode = 0;
  return true;
}
