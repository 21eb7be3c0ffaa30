#include "CFTypeMethods.h"

#include "Files.h"

bool __CFURL::GetFSRef(FSRef* outRef) const { return CFURLGetFSRef(this, outRef); }
