// A home of its own for the programs of an end-to-end benchmark, so that each starts from
// nothing and the user's files stay: a folder under /tmp with the XDG folders the engine uses,
// removed with the object.
#pragma once

#include <initializer_list>
#include <string>

namespace qvbench {

class BenchHome {
 public:
  // inPattern is the folder's mkdtemp pattern; inMoreFolders are made below it beside the
  // engine's.
  BenchHome(const char* inPattern, std::initializer_list<const char*> inMoreFolders);
  ~BenchHome();
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

  const std::string& Root() const { return mRoot; }
  // HOME and the XDG folders, for the programs started from now on.
  void Enter() const;
  // The engine as the start-up benchmark runs it: the debugging log at its usual level.
  void WriteEnginePreferences() const;
  std::string EngineLog() const { return mRoot + "/state/Quorvane/Engine.log"; }

 private:
  std::string mRoot;
};

}  // namespace qvbench
