#include "CFMethods/CFTypeMethods.h"

#include "Carbon/Files.h"

bool __CFURL::GetFSRef(FSRef* outRef) const { return CFURLGetFSRef(this, outRef); }
