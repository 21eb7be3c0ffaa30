#include "XCAF/XDigest.h"

#include <openssl/evp.h>

#include <cstring>

#include "CoreFoundation/CFData.h"
#include "CoreFoundation/CFString.h"
#include "CFMethods/XAssert.h"

Digest::Digest() { Clear(); }

void Digest::Clear() { std::memset(mDigestBytes, 0, sizeof mDigestBytes); }

bool Digest::operator==(const Digest& inOther) const {
  return std::memcmp(mDigestBytes, inOther.mDigestBytes, sizeof mDigestBytes) == 0;
}

MD5Context::MD5Context() : mContext(EVP_MD_CTX_new()) {
  XAssert( mContext != nil );
  Init();
}

MD5Context::~MD5Context() { EVP_MD_CTX_free(mContext); }

void MD5Context::Init() {
  mDigest.Clear();
  const bool started = mContext && EVP_DigestInit_ex(mContext, EVP_md5(), nil) == 1;
  XAssert( started );
}

void MD5Context::Update(const void* inData, size_t inLength) {
  if (inLength == 0) return;
  const bool added = mContext && EVP_DigestUpdate(mContext, inData, inLength) == 1;
  XAssert( added );
}

void MD5Context::Final() {
  unsigned int length = 0;
  const bool finished = mContext && EVP_DigestFinal_ex(mContext, mDigest.mDigestBytes, &length) == 1;
  XAssert( finished && length == sizeof mDigest.mDigestBytes );
}

void ComputeMD5Digest(Digest& outDigest, const char* inBytes, size_t inLength) {
  MD5Context context;
  context.Update(inBytes, inLength);
  context.Final();
  outDigest = context.GetDigest();
}

void ComputeMD5Digest(Digest& outDigest, CFDataRef inData) {
  ComputeMD5Digest(outDigest, inData ? reinterpret_cast<const char*>(CFDataGetBytePtr(inData)) : nil,
                   inData ? size_t(CFDataGetLength(inData)) : 0);
}

CFStringRef CreateDigestHexString(const Digest& inDigest) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  char text[2 * sizeof inDigest.mDigestBytes + 1];
  char* next = text;
  for (UInt8 byte : inDigest.mDigestBytes) {
    *next++ = kDigits[byte >> 4];
    *next++ = kDigits[byte & 0xF];
  }
  *next = '\0';
  return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingASCII);
}

CFStringRef CreateMD5HexStringFromData(CFDataRef inData) {
  Digest digest;
  ComputeMD5Digest(digest, inData);
  return CreateDigestHexString(digest);
}

CFStringRef CreateMD5HexStringFromBytes(const char* inBytes, size_t inLength) {
  Digest digest;
  ComputeMD5Digest(digest, inBytes, inLength);
  return CreateDigestHexString(digest);
}
