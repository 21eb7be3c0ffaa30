// Relocatable memory blocks ("handles") with the Memory Manager call shapes.
#pragma once

#include "CoreFoundation/CFBase.h"

typedef char* Ptr;
typedef Ptr* Handle;
typedef long Size;
typedef SInt8 HandleState;

Handle NewHandle(Size byteCount);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
void SetHandleSize(Handle h, Size newSize);
void HLock(Handle h);
void HUnlock(Handle h);
HandleState HGetState(Handle h);
void HSetState(Handle h, HandleState flags);
OSErr MemError();
