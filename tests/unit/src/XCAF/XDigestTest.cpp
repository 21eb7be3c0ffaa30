#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CoreFoundation/CoreFoundation.h"
#include "XCAF/XDigest.h"
#include "support/XLogTestSupport.h"

namespace {

std::string Owned(CFStringRef text) {
  const std::string result = XTestUTF8(text);
  if (text) CFRelease(text);
  return result;
}

// The test suite of RFC 1321, in the upper case the hexadecimal text uses.
const struct {
  const char* input;
  const char* md5;
} kPublished[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

TEST(XDigest, MD5OfBytesAndDataIsThePublishedValue) {
  for (const auto& c : kPublished) {
    SCOPED_TRACE(c.input);
    const size_t length = std::strlen(c.input);
    EXPECT_EQ(Owned(CreateMD5HexStringFromBytes(c.input, length)), c.md5);
    CFDataRef data = CFDataCreate(NULL, reinterpret_cast<const UInt8*>(c.input), CFIndex(length));
    EXPECT_EQ(Owned(CreateMD5HexStringFromData(data)), c.md5);
    CFRelease(data);
  }
}

TEST(XDigest, ContextFedInPiecesAndUsedAgainGivesTheSameDigest) {
  const std::string input = kPublished[6].input;
  MD5Context context;
  for (int round = 0; round < 2; ++round) {
    context.Init();
    EXPECT_TRUE(context.GetDigest() == Digest()) << "Init clears the stored digest";
    for (size_t at = 0; at < input.size(); at += 7) context.Update(input.data() + at, std::min<size_t>(7, input.size() - at));
    context.Final();
    EXPECT_EQ(Owned(CreateDigestHexString(context.GetDigest())), kPublished[6].md5) << "round " << round;
  }
}

TEST(XDigest, HexTextPutsTheHighNibbleOfTheFirstByteFirst) {
  Digest digest;
  for (int i = 0; i < 16; ++i) digest.mDigestBytes[i] = UInt8(i * 0x11 ^ 0x0F);
  EXPECT_EQ(Owned(CreateDigestHexString(digest)), "0F1E2D3C4B5A69788796A5B4C3D2E1F0");
  EXPECT_EQ(Owned(CreateDigestHexString(Digest())), std::string(32, '0'));
}

TEST(XDigest, EqualityIsByTheSixteenBytes) {
  Digest first, second, other;
  ComputeMD5Digest(first, "same", 4);
  ComputeMD5Digest(second, "same", 4);
  ComputeMD5Digest(other, "sane", 4);
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(first == other);
  first.Clear();
  EXPECT_TRUE(first == Digest());
}

}  // namespace
