// The format engine of CFStringCreateWithFormat and CFStringAppendFormat: printf conversions,
// positional arguments, and %@ for any object.
#include <clocale>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "CoreFoundation/CFString.h"
#include "CoreFoundation/internal/CFStringInternal.h"
#include "CoreFoundation/internal/CFStringObject.h"

namespace qvcf {
namespace {

// What a va_arg read must ask for; the narrower integer types arrive promoted to int.
enum class ArgType : uint8_t {
  kNone,
  kInt,
  kLong,
  kLongLong,
  kIntMax,
  kSize,
  kPtrDiff,
  kDouble,
  kLongDouble,
  kPointer,
};

enum class Length : uint8_t { kNone, kChar, kShort, kLong, kLongLong, kLongDouble, kSize, kPtrDiff, kIntMax };

struct Spec {
  size_t begin = 0;  // the conversion's text in the format, from '%' up to its end
  size_t end = 0;
  char16_t conversion = 0;
  char flags[8] = {};
  int width = -1;
  int widthArg = -1;
  int precision = -1;
  int precisionArg = -1;
  Length length = Length::kNone;
  int arg = -1;
};

struct Arg {
  ArgType type = ArgType::kNone;
  union {
    intmax_t integer;
    double real;
    long double longReal;
    const void* pointer;
  };
  Arg() : integer(0) {}
};

// One literal run or one conversion of the format.
struct Piece {
  size_t begin;
  size_t end;
  bool literal;
  Spec spec;
};

constexpr int kMaxArguments = 128;
constexpr int kMaxWidth = 1 << 20;

bool IsDigit(char16_t unit) { return unit >= '0' && unit <= '9'; }

// Reads a decimal number at format[i]; returns -1 when there is none.
int ReadNumber(std::u16string_view format, size_t& i) {
  if (i >= format.size() || !IsDigit(format[i])) return -1;
  long value = 0;
  while (i < format.size() && IsDigit(format[i])) {
    if (value < kMaxWidth) value = value * 10 + (format[i] - '0');
    ++i;
  }
  return static_cast<int>(value > kMaxWidth ? kMaxWidth : value);
}

// An explicit "n$" argument position at format[i] (1-based in the text, 0-based here), else -1.
int ReadPosition(std::u16string_view format, size_t& i) {
  size_t j = i;
  const int number = ReadNumber(format, j);
  if (number > 0 && j < format.size() && format[j] == '$') {
    i = j + 1;
    return number - 1;
  }
  return -1;
}

// A width or precision: "*" takes it from an argument (the next one, or the one "*n$" names)
// into argument, else its digits give value.
void ReadAmount(std::u16string_view format, size_t& i, int& next, int& value, int& argument) {
  if (i < format.size() && format[i] == '*') {
    ++i;
    argument = ReadPosition(format, i);
    if (argument < 0) argument = next++;
  } else {
    value = ReadNumber(format, i);
  }
}

ArgType TypeOf(const Spec& spec) {
  switch (spec.conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      switch (spec.length) {
        case Length::kLong: return ArgType::kLong;
        case Length::kLongLong: return ArgType::kLongLong;
        case Length::kIntMax: return ArgType::kIntMax;
        case Length::kSize: return ArgType::kSize;
        case Length::kPtrDiff: return ArgType::kPtrDiff;
        default: return ArgType::kInt;
      }
    case 'D':
    case 'O':
    case 'U': return ArgType::kLong;
    case 'c':
    case 'C': return ArgType::kInt;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': return spec.length == Length::kLongDouble ? ArgType::kLongDouble : ArgType::kDouble;
    case 's':
    case 'S':
    case '@':
    case 'p':
    case 'n': return ArgType::kPointer;
    default: return ArgType::kNone;
  }
}

bool IsConversion(char16_t unit) {
  static const char kConversions[] = "diouxXDOUcCfFeEgGaAsS@pn%";
  return unit < 0x80 && unit != 0 && std::strchr(kConversions, static_cast<char>(unit));
}

// Parses the conversion that starts at format[i] == '%'. False when the text is no conversion
// (it is then copied as it stands). next is the sequential argument counter.
bool ParseSpec(std::u16string_view format, size_t i, int& next, Spec& spec) {
  spec.begin = i++;
  const int position = ReadPosition(format, i);
  size_t flagCount = 0;
  while (i < format.size() && format[i] < 0x80 && std::strchr("-+ #0'", static_cast<char>(format[i])) &&
         format[i] != 0) {
    if (flagCount + 1 < sizeof spec.flags) spec.flags[flagCount++] = static_cast<char>(format[i]);
    ++i;
  }
  ReadAmount(format, i, next, spec.width, spec.widthArg);
  if (i < format.size() && format[i] == '.') {
    ++i;
    ReadAmount(format, i, next, spec.precision, spec.precisionArg);
    if (spec.precisionArg < 0 && spec.precision < 0) spec.precision = 0;  // a '.' alone means 0
  }
  if (i < format.size()) {
    switch (format[i]) {
      case 'h':
        ++i;
        spec.length = Length::kShort;
        if (i < format.size() && format[i] == 'h') {
          ++i;
          spec.length = Length::kChar;
        }
        break;
      case 'l':
        ++i;
        spec.length = Length::kLong;
        if (i < format.size() && format[i] == 'l') {
          ++i;
          spec.length = Length::kLongLong;
        }
        break;
      case 'q': ++i; spec.length = Length::kLongLong; break;
      case 'L': ++i; spec.length = Length::kLongDouble; break;
      case 'z': ++i; spec.length = Length::kSize; break;
      case 't': ++i; spec.length = Length::kPtrDiff; break;
      case 'j': ++i; spec.length = Length::kIntMax; break;
      default: break;
    }
  }
  if (i >= format.size() || !IsConversion(format[i])) return false;
  spec.conversion = format[i];
  spec.end = i + 1;
  if (spec.conversion != '%') spec.arg = position >= 0 ? position : next++;
  return spec.widthArg < kMaxArguments && spec.precisionArg < kMaxArguments && spec.arg < kMaxArguments;
}

void Fetch(Arg& arg, va_list& list) {
  switch (arg.type) {
    case ArgType::kNone:  // a position no conversion names: taken as an int, as printf would
    case ArgType::kInt: arg.integer = va_arg(list, int); break;
    case ArgType::kLong: arg.integer = va_arg(list, long); break;
    case ArgType::kLongLong: arg.integer = va_arg(list, long long); break;
    case ArgType::kIntMax: arg.integer = va_arg(list, intmax_t); break;
    case ArgType::kSize: arg.integer = static_cast<intmax_t>(va_arg(list, size_t)); break;
    case ArgType::kPtrDiff: arg.integer = va_arg(list, ptrdiff_t); break;
    case ArgType::kDouble: arg.real = va_arg(list, double); break;
    case ArgType::kLongDouble: arg.longReal = va_arg(list, long double); break;
    case ArgType::kPointer: arg.pointer = va_arg(list, const void*); break;
  }
}

// Numbers are formatted in the C locale whatever the process's locale is.
class CLocaleScope {
 public:
  CLocaleScope() {
    const locale_t cLocale = CLocale();
    mPrevious = cLocale ? uselocale(cLocale) : nullptr;
  }
  ~CLocaleScope() {
    if (mPrevious) uselocale(mPrevious);
  }

 private:
  locale_t mPrevious;
};

template <class... Values>
void AppendPrintf(std::u16string& out, const char* spec, Values... values) {
  char buffer[256];
  int length = std::snprintf(buffer, sizeof buffer, spec, values...);
  if (length < 0) return;
  if (static_cast<size_t>(length) < sizeof buffer) {
    out.append(buffer, buffer + length);
    return;
  }
  std::string large(static_cast<size_t>(length) + 1, '\0');
  length = std::snprintf(large.data(), large.size(), spec, values...);
  if (length > 0) out.append(large.data(), large.data() + length);
}

// A value beyond U+10FFFF becomes U+FFFD.
void AppendCodePoint(std::u16string& out, char32_t cp) {
  char16_t units[2];
  out.append(units, PutUTF16(cp <= 0x10FFFF ? cp : 0xFFFD, units));
}

// Text conversions are padded here, in UTF-16 units; '0' does not apply to them.
void AppendPadded(std::u16string& out, std::u16string_view text, int width, bool left) {
  const size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? width - text.size() : 0;
  if (!left) out.append(pad, u' ');
  out.append(text);
  if (left) out.append(pad, u' ');
}

std::u16string_view Truncated(std::u16string_view text, int precision) {
  return precision >= 0 && static_cast<size_t>(precision) < text.size() ? text.substr(0, precision) : text;
}

const char16_t kNullText[] = u"(null)";

void AppendConversion(std::u16string& out, const Spec& spec, const std::vector<Arg>& args) {
  int width = spec.width;
  int precision = spec.precision;
  bool left = std::strchr(spec.flags, '-') != nullptr;
  if (spec.widthArg >= 0) {
    const intmax_t value = args[spec.widthArg].integer;
    if (value < 0) left = true;
    const intmax_t magnitude = value < 0 ? -value : value;
    width = static_cast<int>(magnitude > kMaxWidth ? kMaxWidth : magnitude);
  }
  if (spec.precisionArg >= 0) {
    const intmax_t value = args[spec.precisionArg].integer;
    precision = value < 0 ? -1 : static_cast<int>(value > kMaxWidth ? kMaxWidth : value);
  }
  const Arg& arg = spec.arg >= 0 ? args[spec.arg] : args[0];

  // The rebuilt printf spec for the numeric conversions.
  auto printfSpec = [&](const char* length, char conversion) {
    std::string text = "%";
    text += spec.flags;
    if (left && !std::strchr(spec.flags, '-')) text += '-';
    if (width >= 0) text += std::to_string(width);
    if (precision >= 0) text += "." + std::to_string(precision);
    text += length;
    text += conversion;
    return text;
  };

  switch (spec.conversion) {
    case '%': out.push_back(u'%'); return;
    case 'd':
    case 'i':
    case 'D': {
      long long value = static_cast<long long>(arg.integer);
      switch (spec.conversion == 'D' ? Length::kLong : spec.length) {
        case Length::kChar: value = static_cast<signed char>(value); break;
        case Length::kShort: value = static_cast<short>(value); break;
        case Length::kNone:
        case Length::kLongDouble: value = static_cast<int>(value); break;
        default: break;
      }
      AppendPrintf(out, printfSpec("ll", 'd').c_str(), value);
      return;
    }
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'O':
    case 'U': {
      unsigned long long value = static_cast<unsigned long long>(arg.integer);
      const Length length = (spec.conversion == 'O' || spec.conversion == 'U') ? Length::kLong : spec.length;
      switch (length) {
        case Length::kChar: value = static_cast<unsigned char>(value); break;
        case Length::kShort: value = static_cast<unsigned short>(value); break;
        case Length::kNone:
        case Length::kLongDouble: value = static_cast<unsigned int>(value); break;
        case Length::kLong: value = static_cast<unsigned long>(value); break;
        default: break;
      }
      const char conversion =
          spec.conversion == 'O' ? 'o' : (spec.conversion == 'U' ? 'u' : static_cast<char>(spec.conversion));
      AppendPrintf(out, printfSpec("ll", conversion).c_str(), value);
      return;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A': {
      CLocaleScope cLocale;
      if (spec.length == Length::kLongDouble) {
        AppendPrintf(out, printfSpec("L", static_cast<char>(spec.conversion)).c_str(), arg.longReal);
      } else {
        AppendPrintf(out, printfSpec("", static_cast<char>(spec.conversion)).c_str(), arg.real);
      }
      return;
    }
    case 'c': {
      std::u16string text;
      if (spec.length == Length::kLong) {
        AppendCodePoint(text, static_cast<char32_t>(static_cast<wint_t>(arg.integer)));
      } else {
        // One byte, read as ISO Latin 1.
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(arg.integer)));
      }
      AppendPadded(out, text, width, left);
      return;
    }
    case 'C': {
      const char16_t unit = static_cast<char16_t>(arg.integer);
      AppendPadded(out, std::u16string_view(&unit, 1), width, left);
      return;
    }
    case 's': {
      std::u16string text;
      if (!arg.pointer) {
        text = kNullText;
      } else if (spec.length == Length::kLong) {
        const wchar_t* wide = static_cast<const wchar_t*>(arg.pointer);
        for (size_t k = 0; (precision < 0 || k < static_cast<size_t>(precision)) && wide[k]; ++k) {
          AppendCodePoint(text, static_cast<char32_t>(wide[k]));
        }
      } else {
        const char* bytes = static_cast<const char*>(arg.pointer);
        // With a precision the text need not be terminated: read no further than it.
        const size_t length = precision >= 0 ? strnlen(bytes, static_cast<size_t>(precision)) : std::strlen(bytes);
        AppendUTF8(text, std::string_view(bytes, length));
      }
      AppendPadded(out, text, width, left);
      return;
    }
    case 'S': {
      std::u16string_view text = kNullText;
      if (arg.pointer) {
        const char16_t* units = static_cast<const char16_t*>(arg.pointer);
        size_t length = 0;
        while ((precision < 0 || length < static_cast<size_t>(precision)) && units[length]) ++length;
        text = std::u16string_view(units, length);
      }
      AppendPadded(out, text, width, left);
      return;
    }
    case '@': {
      CFStringRef description = CFCopyDescription(arg.pointer);
      AppendPadded(out, Truncated(Characters(description), precision), width, left);
      if (description) CFRelease(description);
      return;
    }
    case 'p': {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "0x%llx",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(arg.pointer)));
      std::u16string text(buffer, buffer + std::strlen(buffer));
      AppendPadded(out, text, width, left);
      return;
    }
    case 'n': return;  // never written through: a format must not store into the caller's memory
    default: return;
  }
}

}  // namespace

locale_t CLocale() {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return cLocale;
}

void AppendFormatted(std::u16string& out, std::u16string_view format, va_list arguments) {
  // First pass: split the format and learn each argument's type, so that positional arguments
  // can be read from the list in their order of position.
  std::vector<Piece> pieces;
  std::vector<Arg> args;
  int next = 0;
  size_t literalStart = 0;
  size_t i = 0;
  auto noteType = [&](int index, ArgType type) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= args.size()) args.resize(static_cast<size_t>(index) + 1);
    if (args[index].type == ArgType::kNone) args[index].type = type;
  };
  while (i < format.size()) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    Spec spec;
    int counter = next;
    if (!ParseSpec(format, i, counter, spec)) {
      // Not a conversion: the '%' stays as text, and so does what follows it.
      ++i;
      continue;
    }
    next = counter;
    if (literalStart < spec.begin) pieces.push_back(Piece{literalStart, spec.begin, true, Spec()});
    noteType(spec.widthArg, ArgType::kInt);
    noteType(spec.precisionArg, ArgType::kInt);
    noteType(spec.arg, TypeOf(spec));
    pieces.push_back(Piece{spec.begin, spec.end, false, spec});
    i = literalStart = spec.end;
  }
  if (literalStart < format.size()) pieces.push_back(Piece{literalStart, format.size(), true, Spec()});

  va_list list;
  va_copy(list, arguments);
  for (Arg& arg : args) Fetch(arg, list);
  va_end(list);
  if (args.empty()) args.resize(1);

  for (const Piece& piece : pieces) {
    if (piece.literal) {
      out.append(format.substr(piece.begin, piece.end - piece.begin));
    } else {
      AppendConversion(out, piece.spec, args);
    }
  }
}

}  // namespace qvcf
