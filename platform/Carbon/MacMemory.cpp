#include "Carbon/MacMemory.h"

#include <cstdlib>
#include <cstring>

namespace {

// The handle points at `data`, the first field, so *h is the block.
struct Block {
  char* data;
  Size size;
  HandleState state;
};

Block* B(Handle h) { return reinterpret_cast<Block*>(h); }
OSErr gLastError = noErr;

}  // namespace

Handle NewHandle(Size byteCount) {
  if (byteCount < 0) {
    gLastError = paramErr;
    return nullptr;
  }
  auto* b = static_cast<Block*>(std::calloc(1, sizeof(Block)));
  if (b) b->data = static_cast<char*>(std::calloc(1, byteCount > 0 ? byteCount : 1));
  if (!b || !b->data) {
    std::free(b);
    gLastError = memFullErr;
    return nullptr;
  }
  b->size = byteCount;
  gLastError = noErr;
  return reinterpret_cast<Handle>(b);
}

void DisposeHandle(Handle h) {
  if (!h) return;
  std::free(B(h)->data);
  std::free(B(h));
}

Size GetHandleSize(Handle h) { return h ? B(h)->size : 0; }

void SetHandleSize(Handle h, Size newSize) {
  if (!h || newSize < 0) {
    gLastError = paramErr;
    return;
  }
  char* p = static_cast<char*>(std::realloc(B(h)->data, newSize > 0 ? newSize : 1));
  if (!p) {
    gLastError = memFullErr;
    return;
  }
  if (newSize > B(h)->size) std::memset(p + B(h)->size, 0, newSize - B(h)->size);
  B(h)->data = p;
  B(h)->size = newSize;
  gLastError = noErr;
}

// Blocks never move here; the lock state is kept only so that callers can save and restore it.
void HLock(Handle h) {
  if (h) B(h)->state |= 0x80;
}
void HUnlock(Handle h) {
  if (h) B(h)->state &= ~0x80;
}
HandleState HGetState(Handle h) { return h ? B(h)->state : 0; }
void HSetState(Handle h, HandleState flags) {
  if (h) B(h)->state = flags;
}
OSErr MemError() { return gLastError; }
