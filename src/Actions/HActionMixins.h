// Interfaces that some action classes add beside HBaseAction: an action about one application,
// and an action about one file. Each class implements them on its own identifier or alias.
#pragma once

#include "Carbon/Files.h"

class XApplicationIdentifier;

class HActionWithApplicationBase {
 public:
  virtual ~HActionWithApplicationBase() = default;
  virtual XApplicationIdentifier& GetApplication() = 0;
  virtual void SetApplication(const XApplicationIdentifier& inApplication) = 0;
};

class HActionWith1FileInterface {
 public:
  virtual ~HActionWith1FileInterface() = default;
  // NULL when the file does not resolve.
  virtual const FSRef* GetFile() = 0;
  virtual void SetFile(const FSRef& inFile) = 0;
};
