// The environment of a benchmark's peer program (a Debian package run as a black box): a home
// of its own with its XDG folders, so that no user's settings decide the case, on the test
// desktop's X server as the engine is.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace qvbench {

inline QProcessEnvironment PeerEnvironment(const QString& inHome) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", inHome);
  environment.insert("XDG_CONFIG_HOME", inHome + "/config");
  environment.insert("XDG_DATA_HOME", inHome + "/data");
  environment.insert("XDG_CACHE_HOME", inHome + "/cache");
  environment.insert("XDG_STATE_HOME", inHome + "/state");
  environment.remove("QT_QPA_PLATFORM");
  return environment;
}

}  // namespace qvbench
