// A throw-away home for a benchmark, so that no user's files or settings decide the case.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class PrivateHome {
 public:
  PrivateHome() {
    char pattern[] = "/tmp/qv-bench-XXXXXX";
    if (mkdtemp(pattern)) mRoot = pattern;
    setenv("HOME", mRoot.c_str(), 1);
    setenv("XDG_STATE_HOME", (mRoot + "/state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mRoot + "/config").c_str(), 1);
  }
  ~PrivateHome() {
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  const std::string& Root() const { return mRoot; }

 private:
  std::string mRoot;
};
