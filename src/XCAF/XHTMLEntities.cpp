#include "XCAF/XHTMLEntities.h"

#include <cstring>
#include <map>
#include <string>

#include "CoreFoundation/CFString.h"
#include "CFMethods/XAssert.h"

namespace {

enum { kMaxEntityNameLength = 8 };

struct XHTMLEntity {
  const char* name;
  UInt32 code;
};

// The character entity references of HTML 4.01, in the order of its three entity sets.
const XHTMLEntity gEntries[] = {
    // Latin-1
    {"nbsp", 160}, {"iexcl", 161}, {"cent", 162}, {"pound", 163}, {"curren", 164}, {"yen", 165},
    {"brvbar", 166}, {"sect", 167}, {"uml", 168}, {"copy", 169}, {"ordf", 170}, {"laquo", 171},
    {"not", 172}, {"shy", 173}, {"reg", 174}, {"macr", 175}, {"deg", 176}, {"plusmn", 177},
    {"sup2", 178}, {"sup3", 179}, {"acute", 180}, {"micro", 181}, {"para", 182}, {"middot", 183},
    {"cedil", 184}, {"sup1", 185}, {"ordm", 186}, {"raquo", 187}, {"frac14", 188}, {"frac12", 189},
    {"frac34", 190}, {"iquest", 191}, {"Agrave", 192}, {"Aacute", 193}, {"Acirc", 194}, {"Atilde", 195},
    {"Auml", 196}, {"Aring", 197}, {"AElig", 198}, {"Ccedil", 199}, {"Egrave", 200}, {"Eacute", 201},
    {"Ecirc", 202}, {"Euml", 203}, {"Igrave", 204}, {"Iacute", 205}, {"Icirc", 206}, {"Iuml", 207},
    {"ETH", 208}, {"Ntilde", 209}, {"Ograve", 210}, {"Oacute", 211}, {"Ocirc", 212}, {"Otilde", 213},
    {"Ouml", 214}, {"times", 215}, {"Oslash", 216}, {"Ugrave", 217}, {"Uacute", 218}, {"Ucirc", 219},
    {"Uuml", 220}, {"Yacute", 221}, {"THORN", 222}, {"szlig", 223}, {"agrave", 224}, {"aacute", 225},
    {"acirc", 226}, {"atilde", 227}, {"auml", 228}, {"aring", 229}, {"aelig", 230}, {"ccedil", 231},
    {"egrave", 232}, {"eacute", 233}, {"ecirc", 234}, {"euml", 235}, {"igrave", 236}, {"iacute", 237},
    {"icirc", 238}, {"iuml", 239}, {"eth", 240}, {"ntilde", 241}, {"ograve", 242}, {"oacute", 243},
    {"ocirc", 244}, {"otilde", 245}, {"ouml", 246}, {"divide", 247}, {"oslash", 248}, {"ugrave", 249},
    {"uacute", 250}, {"ucirc", 251}, {"uuml", 252}, {"yacute", 253}, {"thorn", 254}, {"yuml", 255},
    // Symbols and Greek
    {"fnof", 402},
    {"Alpha", 913}, {"Beta", 914}, {"Gamma", 915}, {"Delta", 916}, {"Epsilon", 917}, {"Zeta", 918},
    {"Eta", 919}, {"Theta", 920}, {"Iota", 921}, {"Kappa", 922}, {"Lambda", 923}, {"Mu", 924},
    {"Nu", 925}, {"Xi", 926}, {"Omicron", 927}, {"Pi", 928}, {"Rho", 929}, {"Sigma", 931},
    {"Tau", 932}, {"Upsilon", 933}, {"Phi", 934}, {"Chi", 935}, {"Psi", 936}, {"Omega", 937},
    {"alpha", 945}, {"beta", 946}, {"gamma", 947}, {"delta", 948}, {"epsilon", 949}, {"zeta", 950},
    {"eta", 951}, {"theta", 952}, {"iota", 953}, {"kappa", 954}, {"lambda", 955}, {"mu", 956},
    {"nu", 957}, {"xi", 958}, {"omicron", 959}, {"pi", 960}, {"rho", 961}, {"sigmaf", 962},
    {"sigma", 963}, {"tau", 964}, {"upsilon", 965}, {"phi", 966}, {"chi", 967}, {"psi", 968},
    {"omega", 969}, {"thetasym", 977}, {"upsih", 978}, {"piv", 982},
    {"bull", 8226}, {"hellip", 8230}, {"prime", 8242}, {"Prime", 8243}, {"oline", 8254}, {"frasl", 8260},
    {"weierp", 8472}, {"image", 8465}, {"real", 8476}, {"trade", 8482}, {"alefsym", 8501},
    {"larr", 8592}, {"uarr", 8593}, {"rarr", 8594}, {"darr", 8595}, {"harr", 8596}, {"crarr", 8629},
    {"lArr", 8656}, {"uArr", 8657}, {"rArr", 8658}, {"dArr", 8659}, {"hArr", 8660},
    {"forall", 8704}, {"part", 8706}, {"exist", 8707}, {"empty", 8709}, {"nabla", 8711}, {"isin", 8712},
    {"notin", 8713}, {"ni", 8715}, {"prod", 8719}, {"sum", 8721}, {"minus", 8722}, {"lowast", 8727},
    {"radic", 8730}, {"prop", 8733}, {"infin", 8734}, {"ang", 8736}, {"and", 8743}, {"or", 8744},
    {"cap", 8745}, {"cup", 8746}, {"int", 8747}, {"there4", 8756}, {"sim", 8764}, {"cong", 8773},
    {"asymp", 8776}, {"ne", 8800}, {"equiv", 8801}, {"le", 8804}, {"ge", 8805}, {"sub", 8834},
    {"sup", 8835}, {"nsub", 8836}, {"sube", 8838}, {"supe", 8839}, {"oplus", 8853}, {"otimes", 8855},
    {"perp", 8869}, {"sdot", 8901},
    {"lceil", 8968}, {"rceil", 8969}, {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001}, {"rang", 9002},
    {"loz", 9674},
    {"spades", 9824}, {"clubs", 9827}, {"hearts", 9829}, {"diams", 9830},
    // Special
    {"quot", 34}, {"amp", 38}, {"lt", 60}, {"gt", 62},
    {"OElig", 338}, {"oelig", 339}, {"Scaron", 352}, {"scaron", 353}, {"Yuml", 376},
    {"circ", 710}, {"tilde", 732},
    {"ensp", 8194}, {"emsp", 8195}, {"thinsp", 8201}, {"zwnj", 8204}, {"zwj", 8205}, {"lrm", 8206},
    {"rlm", 8207}, {"ndash", 8211}, {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217}, {"sbquo", 8218},
    {"ldquo", 8220}, {"rdquo", 8221}, {"bdquo", 8222}, {"dagger", 8224}, {"Dagger", 8225},
    {"permil", 8240}, {"lsaquo", 8249}, {"rsaquo", 8250}, {"euro", 8364},
    {NULL, 0},
};

struct CStringLess {
  bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// Created empty at start, filled by Initialize.
std::map<const char*, UInt32, CStringLess> gCodeByName;
std::map<UInt32, const char*> gNameByCode;

std::u16string Units(CFStringRef inString) {
  std::u16string units(size_t(inString ? CFStringGetLength(inString) : 0), u'\0');
  if (!units.empty())
    CFStringGetCharacters(inString, CFRangeMake(0, CFIndex(units.size())), reinterpret_cast<UniChar*>(units.data()));
  return units;
}

CFStringRef CreateString(const std::u16string& inUnits) {
  return CFStringCreateWithCharacters(kCFAllocatorDefault, reinterpret_cast<const UniChar*>(inUnits.data()),
                                      CFIndex(inUnits.size()));
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAlphanumeric(char16_t c) { return IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

constexpr UInt32 kLastCharacter = 0x10FFFF;
constexpr UInt32 kNoCharacter = 0xFFFFFFFF;

// A reference "&...;" at `at`: its end (after the ";") and its code, kNoCharacter for a name not
// in the table or a number that is no Unicode scalar value. False when no reference starts there.
bool MatchReference(const std::u16string& s, size_t at, size_t& outEnd, UInt32& outCode) {
  size_t i = at + 1;
  if (i < s.size() && s[i] == u'#') {
    ++i;
    const bool hex = i < s.size() && (s[i] == u'x' || s[i] == u'X');
    if (hex) ++i;
    const size_t digits = i;
    UInt64 value = 0;
    for (; i < s.size() && (hex ? HexValue(s[i]) >= 0 : IsDigit(s[i])); ++i)
      if (value <= kLastCharacter) value = value * (hex ? 16 : 10) + UInt64(hex ? HexValue(s[i]) : s[i] - u'0');
    if (i == digits || i >= s.size() || s[i] != u';') return false;
    outEnd = i + 1;
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    outCode = value > kLastCharacter || surrogate ? kNoCharacter : UInt32(value);
    return true;
  }
  std::string name;
  for (; i < s.size() && IsAlphanumeric(s[i]); ++i) name.push_back(char(s[i]));
  if (name.empty() || i >= s.size() || s[i] != u';') return false;
  outEnd = i + 1;
  const auto found = gCodeByName.find(name.c_str());
  outCode = found == gCodeByName.end() ? kNoCharacter : found->second;
  return true;
}

// Characters above U+FFFF as their surrogate pair, never cut to 16 bits.
void AppendCharacter(std::u16string& out, UInt32 code) {
  if (code > 0xFFFF) {
    code -= 0x10000;
    out.push_back(char16_t(0xD800 + (code >> 10)));
    out.push_back(char16_t(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(char16_t(code));
  }
}

}  // namespace

void XHTMLEntities::Initialize() {
  static bool initialized = false;
  if (initialized) return;
  initialized = true;
  for (size_t i = 0; gEntries[i].name; ++i) {
    XAssert( strlen( gEntries[i].name ) <= kMaxEntityNameLength );
    gCodeByName.insert({gEntries[i].name, gEntries[i].code});
    gNameByCode.insert({gEntries[i].code, gEntries[i].name});
  }
}

CFStringRef XHTMLEntities::CreateEncodedFrom(CFStringRef inString, UInt32 inThreshold) {
  Initialize();
  const std::u16string units = Units(inString);
  std::u16string out;
  out.reserve(units.size());
  for (char16_t c : units) {
    // Only characters of the Basic Multilingual Plane have names, so a surrogate is always copied.
    const auto found = c >= inThreshold ? gNameByCode.find(c) : gNameByCode.end();
    if (found == gNameByCode.end()) {
      out.push_back(c);
      continue;
    }
    out.push_back(u'&');
    for (const char* p = found->second; *p; ++p) out.push_back(char16_t(*p));
    out.push_back(u';');
  }
  return CreateString(out);
}

CFStringRef XHTMLEntities::CreateEncoded(CFStringRef inString) { return CreateEncodedFrom(inString, 0); }

CFStringRef XHTMLEntities::CreateEncodedNonASCII(CFStringRef inString) { return CreateEncodedFrom(inString, 128); }

CFStringRef XHTMLEntities::CreateDecoded(CFStringRef inString) {
  Initialize();
  const std::u16string s = Units(inString);
  std::u16string out;
  out.reserve(s.size());
  size_t position = 0;
  for (size_t at = s.find(u'&'); at != std::u16string::npos; at = s.find(u'&', at + 1)) {
    size_t end = 0;
    UInt32 code = 0;
    if (!MatchReference(s, at, end, code)) continue;
    if (code == kNoCharacter) {
      out.append(s, position, end - position);
    } else {
      out.append(s, position, at - position);
      AppendCharacter(out, code);
    }
    position = end;
    at = end - 1;
  }
  out.append(s, position, std::u16string::npos);
  return CreateString(out);
}
