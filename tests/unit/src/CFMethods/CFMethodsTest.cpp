#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CFMethods/CFContainer.h"
#include "CFMethods/CFFunctions.h"

namespace {

std::string Text(CFStringRef s) {
  MCString c(s, kCFStringEncodingUTF8);
  return c.GetCString();
}

CFMutableDictionaryRef NewDictionary() { return CreateMutableDictionary(0); }

TEST(DictionaryGet, WrongTypeCountsAsMissing) {
  CFContainer<CFMutableDictionaryRef> d(NewDictionary());
  d->SetValue(CFSTR("Name"), SInt64(5));
  CFStringRef name = CFSTR("stale");
  EXPECT_FALSE(d->Get(CFSTR("Name"), name));
  EXPECT_EQ(name, nullptr);
  EXPECT_TRUE(d->Get(CFSTR("Name"), name, CFSTR("Fallback")));
  EXPECT_TRUE(name->IsEqual(CFSTR("Fallback")));
  CFTypeRef any;
  EXPECT_TRUE(d->Get(CFSTR("Name"), any));  // any type is accepted
  bool flag = true;
  EXPECT_FALSE(d->Get(CFSTR("Name"), flag));
  EXPECT_TRUE(flag);
  d->Get(CFSTR("Missing"), flag, false);
  EXPECT_FALSE(flag);
}

TEST(DictionaryGet, IntegerRangesLeaveOutUntouchedWhenRejected) {
  struct Case {
    SInt64 stored;
    bool u32, u16;
  } cases[] = {
      {-1, false, false},        {4294967296LL, false, false}, {4294967295LL, true, false},
      {65536, true, false},      {65535, true, true},          {0, true, true},
  };
  for (const Case& c : cases) {
    CFContainer<CFMutableDictionaryRef> d(NewDictionary());
    d->SetValue(CFSTR("N"), c.stored);
    UInt32 u32 = 99;
    UInt16 u16 = 99;
    EXPECT_EQ(d->Get(CFSTR("N"), u32), c.u32) << c.stored;
    EXPECT_EQ(u32, c.u32 ? UInt32(c.stored) : 99u) << c.stored;
    EXPECT_EQ(d->Get(CFSTR("N"), u16), c.u16) << c.stored;
    EXPECT_EQ(u16, c.u16 ? UInt16(c.stored) : 99) << c.stored;
  }
  CFContainer<CFMutableDictionaryRef> d(NewDictionary());
  d->SetValue(CFSTR("N"), SInt64(70000));
  SInt16 s16 = 0;
  EXPECT_FALSE(d->Get(CFSTR("N"), s16));  // stored truncated, reported inexact
  SInt32 s32 = 0;
  EXPECT_TRUE(d->Get(CFSTR("N"), s32));
  EXPECT_EQ(s32, 70000);
}

TEST(DictionaryGet, EnumerationByNameIsExactAndFirstMatchWins) {
  static const CFStringRef kNames[] = {CFSTR("None"), CFSTR("HotKey"), CFSTR("HotKey"), NULL};
  CFContainer<CFMutableDictionaryRef> d(NewDictionary());
  d->SetValue(CFSTR("Type"), CFSTR("hotkey"));
  EXPECT_EQ(d->Get(CFSTR("Type"), kNames, 7), 7);
  d->SetValue(CFSTR("Type"), CFSTR("HotKey"));
  EXPECT_EQ(d->Get(CFSTR("Type"), kNames, 7), 1);
  d->SetValue(CFSTR("Type"), true);
  EXPECT_EQ(d->Get(CFSTR("Type"), kNames, 7), 7);
  EXPECT_EQ(d->Get(CFSTR("Absent"), kNames, 3), 3);
}

TEST(StringMethods, SubstringsClampTheirRanges) {
  struct Case {
    const char* source;
    int kind;  // 0 substring, 1 from, 2 to
    CFIndex a, b;
    const char* expected;
  } cases[] = {
      {"abc", 1, 5, 0, ""},      {"abc", 1, 0, 0, "abc"},   {"abc", 1, 1, 0, "bc"},   {"abcdef", 0, -2, 4, "ab"},
      {"abcdef", 0, 4, 10, "ef"}, {"abcdef", 0, 6, 1, ""},   {"abcdef", 0, 1, -3, ""}, {"abc", 2, 10, 0, "abc"},
      {"abc", 2, 0, 0, ""},       {"abc", 2, 2, 0, "ab"},
  };
  for (const Case& c : cases) {
    CFCS source(CreateStringWithCString(c.source, kCFStringEncodingUTF8));
    CFCS result(c.kind == 0   ? source->CreateSubstring(c.a, c.b)
                : c.kind == 1 ? source->CreateSubstringFrom(c.a)
                              : source->CreateSubstringTo(c.a));
    EXPECT_EQ(Text(result.Get()), c.expected) << c.source << " " << c.kind << " " << c.a << " " << c.b;
  }
}

TEST(StringMethods, ShellQuotingMakesOneWord) {
  CFCS quoted(CFSTR("it's")->CreateShellQuoted());
  EXPECT_EQ(quoted->GetLength(), 10);
  EXPECT_EQ(Text(quoted.Get()), "'it'\"'\"'s'");
  CFCS plain(CFSTR("a b")->CreateShellQuoted());
  EXPECT_EQ(Text(plain.Get()), "'a b'");
}

TEST(StringMethods, ExternalRepresentationFailsOnUnconvertibleCharacter) {
  CFCS s(CreateStringWithCString("caf\xC3\xA9", kCFStringEncodingUTF8));
  CFContainer<CFDataRef> ascii(s->CreateExternalRepresentation(kCFStringEncodingASCII));
  EXPECT_TRUE(ascii.IsNull());
  CFContainer<CFDataRef> latin1(s->CreateExternalRepresentation(kCFStringEncodingISOLatin1));
  ASSERT_TRUE(latin1.IsValid());
  EXPECT_EQ(latin1->GetLength(), 4);
}

TEST(CFContainer, OwnsExactlyOneReference) {
  CFDataRef raw = CreateData(reinterpret_cast<const UInt8*>("x"), 1);
  CFRetain(raw);  // keep it alive to watch the count
  {
    CFContainer<CFDataRef> holder(raw);
    EXPECT_EQ(CFGetRetainCount(raw), 2);
    {
      CFContainer<CFDataRef> copy(holder);
      EXPECT_EQ(CFGetRetainCount(raw), 3);
      CFContainer<CFDataRef>& same = copy;
      copy = same;  // assignment to itself
      EXPECT_EQ(CFGetRetainCount(raw), 3);
    }
    EXPECT_EQ(CFGetRetainCount(raw), 2);
    CFDataRef extra = holder.CopyRef();
    EXPECT_EQ(CFGetRetainCount(raw), 3);
    CFRelease(extra);
  }
  EXPECT_EQ(CFGetRetainCount(raw), 1);
  CFRelease(raw);
}

TEST(CFContainer, EmptyHolderCopiesNothing) {
  CFContainer<CFStringRef> empty;
  EXPECT_TRUE(empty.IsNull());
  EXPECT_EQ(empty.CopyRef(), nullptr);
  CFContainer<CFStringRef> alsoEmpty(empty);
  EXPECT_FALSE(alsoEmpty.IsValid());
}

TEST(CFFunctions, ProcessNameOfAGoneProcessIsItsSerialNumber) {
  ProcessSerialNumber gone = {5, 77};
  CFCS name(CreateProcessNameString(&gone));
  EXPECT_EQ(Text(name.Get()), "PSN<5:77>");
  ProcessSerialNumber self;
  GetCurrentProcess(&self);
  CFCS own(CreateProcessNameString(&self));
  EXPECT_NE(Text(own.Get()), "PSN<0:2>");
}

TEST(CFFunctions, LocalizedStringFallsBackToTheKey) {
  CFCS missing(CopyLocalizedString(CFSTR("noSuchKeyAnywhere")));
  EXPECT_EQ(Text(missing.Get()), "noSuchKeyAnywhere");
}

TEST(CFFunctions, DataFromHandleRestoresTheHandleState) {
  Handle h = NewHandle(3);
  std::memcpy(*h, "abc", 3);
  HandleState before = HGetState(h);
  CFContainer<CFDataRef> data(CreateDataFromHandle(h));
  EXPECT_EQ(data->GetLength(), 3);
  EXPECT_EQ(std::memcmp(data->GetBytePtr(), "abc", 3), 0);
  EXPECT_EQ(HGetState(h), before);
  DisposeHandle(h);
}

TEST(XContainer, DeletesItsPointeeOnceAndToleratesResettingTheSame) {
  struct Probe {
    explicit Probe(int* c) : count(c) {}
    virtual ~Probe() { ++*count; }
    int* count;
  };
  int deleted = 0;
  {
    XContainer<Probe> holder;
    EXPECT_FALSE(holder.Defined());
    Probe* p = new Probe(&deleted);
    holder.Set(p);
    holder.Set(p);
    EXPECT_EQ(deleted, 0);
    holder.Set(new Probe(&deleted));
    EXPECT_EQ(deleted, 1);
  }
  EXPECT_EQ(deleted, 2);
}

}  // namespace
