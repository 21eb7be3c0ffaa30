// The Alias Manager: a lasting record of a file that finds it again after a move.
//
// A record is an XML property list of our own (not the Mac's binary alias format):
//   <dict>
//     <key>QuorvaneAlias</key><integer>1</integer>   format version
//     <key>Path</key><string>/home/u/Notes.txt</string>
//     <key>Device</key><integer>2049</integer>       st_dev when the record was made
//     <key>Inode</key><integer>1835012</integer>     st_ino when the record was made
//     <key>Birth</key><integer>1766345081123456789</integer>  creation time in nanoseconds,
//   </dict>                                       left out where the file system keeps none
// Anything else, a record of another version included, fails with paramErr and resolves
// to nothing.
#pragma once

#include "CoreFoundation/CFBase.h"
#include "Carbon/Files.h"
#include "Carbon/MacMemory.h"

typedef Handle AliasHandle;

// A new record of the target in a new handle (DisposeHandle). Records are absolute:
// fromFile is accepted and not used.
OSErr FSNewAlias(const FSRef* fromFile, const FSRef* target, AliasHandle* inAlias);

// Finds the record's file:
//   1. whatever is at the recorded path now (a file replaced by a safe save is still "the file");
//   2. else the object of the recorded device and inode (and creation time, so that an inode
//      number the file system gave to a newer file is not taken for it), searched for on that device in the
//      nearest folder that still exists on the recorded path's way up, then in up to three
//      folders above it, each to a depth of three folders and together at most 20000 entries,
//      never through links or into other file systems;
//   3. else fnfErr.
// wasChanged is true when the file was not found at its recorded path with its identity.
OSErr FSResolveAlias(const FSRef* fromFile, AliasHandle alias, FSRef* target, Boolean* wasChanged);
