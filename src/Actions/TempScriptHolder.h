// The script file of one execution: the user's own file, or a private temporary file holding a
// script text, made only for this run and deleted with the holder. Temporary scripts live in
// the user's 0700 temporary folder, are created exclusively (never through a link) and may be
// read and run by the user alone.
#pragma once

#include <string>

#include "Carbon/Files.h"
#include "CoreFoundation/CFBase.h"
#include "CoreFoundation/CFString.h"

class TempScriptHolder {
 public:
  // The user's file.
  explicit TempScriptHolder(const FSRef& inFile);
  // A new temporary file with the text, its line endings made line feeds, in UTF-8. Throws
  // XException when the file cannot be made.
  explicit TempScriptHolder(CFStringRef inText);
  TempScriptHolder(const TempScriptHolder&) = delete;
  TempScriptHolder& operator=(const TempScriptHolder&) = delete;
  // Deletes a temporary file.
  ~TempScriptHolder();

  // New strings the caller releases.
  CFStringRef CopyPath() const;
  // The display name of the user's file; NULL for a temporary one.
  CFStringRef CopyDisplayName() const;
  const std::string& Path() const { return mPath; }
  bool IsUserFile() const { return mIsUserFile; }
  bool IsTemporary() const { return mTemporary; }
  // Whether a temporary script's text starts with "#!", known without reading the file back.
  bool TextNamesInterpreter() const { return mTextNamesInterpreter; }

 private:
  FSRef mRef;  // the user's file only
  std::string mPath;
  bool mIsUserFile;
  bool mTemporary;
  bool mTextNamesInterpreter = false;
};
