// The program's own icons: image files of the application bundle's resources, registered
// with Icon Services under the product's creator code, so that every icon of the system is
// reachable as (creator, type).
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Carbon/OSTypes.h"

enum : OSType { kZXIconCreator = MakeOSType("zQVE") };

// The resource type of the icon files: our artwork is SVG.
#define kZXIconResourceType CFSTR("svg")

// Registers every row of the table; a missing or unreadable file is an assertion and the
// next row is registered all the same. Run once, before the first icon lookup by signature.
void ZXRegisterProgramIcons();
