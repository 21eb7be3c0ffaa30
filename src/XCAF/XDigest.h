// MD5 digests (the clipboard signature, the web password digest, the check of a downloaded
// update) and their upper-case hexadecimal text. MD5 is computed by OpenSSL's libcrypto.
#pragma once

#include <cstddef>

#include "CoreFoundation/CFBase.h"

struct evp_md_ctx_st;

class Digest {
 public:
  Digest();  // all zero
  void Clear();
  bool operator==(const Digest& inOther) const;

  UInt8 mDigestBytes[16];  // in the order MD5 produces them
};

class MD5Context {
 public:
  MD5Context();  // ready for Update
  ~MD5Context();
  MD5Context(const MD5Context&) = delete;
  MD5Context& operator=(const MD5Context&) = delete;

  // Clears the stored digest and starts a new computation.
  void Init();
  void Update(const void* inData, size_t inLength);
  // The digest of everything given since Init; call Init before using the context again.
  void Final();
  const Digest& GetDigest() const { return mDigest; }

 private:
  evp_md_ctx_st* mContext;
  Digest mDigest;
};

void ComputeMD5Digest(Digest& outDigest, CFDataRef inData);
void ComputeMD5Digest(Digest& outDigest, const char* inBytes, size_t inLength);

// 32 characters: each byte in order as two upper-case hexadecimal digits. The caller releases it.
CFStringRef CreateDigestHexString(const Digest& inDigest);
CFStringRef CreateMD5HexStringFromData(CFDataRef inData);
CFStringRef CreateMD5HexStringFromBytes(const char* inBytes, size_t inLength);
