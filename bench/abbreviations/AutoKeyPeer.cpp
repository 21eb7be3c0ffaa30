#include "abbreviations/AutoKeyPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/PeerEnvironment.h"

namespace qvbench {

namespace {

bool WriteFile(const QString& inPath, const QByteArray& inContents) {
  QFile file(inPath);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(inContents) == inContents.size();
}

QJsonObject NoHotKey() { return {{"modifiers", QJsonArray()}, {"hotKey", QJsonValue()}, {"enabled", false}}; }

QJsonObject NoWindowFilter() { return {{"regex", QJsonValue()}, {"isRecursive", false}}; }

QJsonObject Abbreviation(const QJsonArray& inAbbreviations) {
  // Fired on the abbreviation's last character, with no trigger character after it, and
  // without backspacing over it: the same work our typed-string trigger does when its deletes
  // are off.
  return {{"abbreviations", inAbbreviations}, {"backspace", false},       {"ignoreCase", false},
          {"immediate", true},                {"triggerInside", false},   {"wordChars", "[\\w]"}};
}

// Python string literal of a text: JSON's escapes are Python's for these characters.
QString PythonString(const QString& inText) {
  const QByteArray quoted = QJsonDocument(QJsonArray{inText}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(quoted.mid(1, quoted.size() - 2));
}

}  // namespace

AutoKeyPeer::AutoKeyPeer() : mHome(QDir::tempPath() + "/qv-autokey-bench-XXXXXX") {
  mEnvironment = PeerEnvironment(mHome.path());
  mProcess.setProcessEnvironment(mEnvironment);
  mProcess.setProcessChannelMode(QProcess::MergedChannels);
  mProcess.setStandardOutputFile(mHome.path() + "/output.log");
}

AutoKeyPeer::~AutoKeyPeer() {
  if (mProcess.state() == QProcess::NotRunning) return;
  mProcess.terminate();
  if (!mProcess.waitForFinished(5000)) {
    mProcess.kill();
    mProcess.waitForFinished(5000);
  }
}

bool AutoKeyPeer::Installed() { return QFileInfo(kProgram).isExecutable(); }

bool AutoKeyPeer::WriteConfiguration(const QString& inAbbreviation, const QString& inStartedPipe,
                                     const QString& inCommandLine) const {
  const QString config = mHome.path() + "/config/autokey";
  const QString folder = config + "/data/Benchmark";
  if (!QDir().mkpath(folder)) return false;
  // A configuration of its own, so that AutoKey takes this for no first run and adds no sample
  // folders; its global hot keys are off, and there is no tray to show an icon in.
  const QJsonObject settings{{"isFirstRun", false}, {"serviceRunning", true}, {"showTrayIcon", false},
                             {"interfaceType", "XRecord"}};
  const QJsonObject global{{"version", "0.95.10"},       {"userCodeDir", QJsonValue()},
                           {"settings", settings},        {"folders", QJsonArray()},
                           {"toggleServiceHotkey", NoHotKey()}, {"configHotkey", NoHotKey()}};
  const QJsonObject folderItem{{"type", "folder"},          {"title", "Benchmark"},
                               {"modes", QJsonArray()},     {"usageCount", 0},
                               {"showInTrayMenu", false},   {"abbreviation", Abbreviation({})},
                               {"hotkey", NoHotKey()},      {"filter", NoWindowFilter()}};
  const QJsonObject scriptItem{{"type", "script"},          {"description", "stamp"},
                               {"store", QJsonObject()},    {"modes", QJsonArray{1}},  // 1: abbreviation
                               {"usageCount", 0},           {"prompt", false},
                               {"omitTrigger", false},      {"showInTrayMenu", false},
                               {"abbreviation", Abbreviation({inAbbreviation})},
                               {"hotkey", NoHotKey()},      {"filter", NoWindowFilter()}};
  const QByteArray script = QString("import os\n"
                                   "started = os.open(%1, os.O_WRONLY)\n"
                                   "os.write(started, b\"\\n\")\n"
                                   "os.close(started)\n"
                                   "import subprocess\n"
                                   "subprocess.Popen([\"/bin/sh\", \"-c\", %2])\n")
                                .arg(PythonString(inStartedPipe), PythonString(inCommandLine))
                                .toUtf8();
  return WriteFile(config + "/autokey.json", QJsonDocument(global).toJson()) &&
         WriteFile(folder + "/.folder.json", QJsonDocument(folderItem).toJson()) &&
         WriteFile(folder + "/.stamp.json", QJsonDocument(scriptItem).toJson()) &&
         WriteFile(folder + "/stamp.py", script);
}

bool AutoKeyPeer::Start(const QString& inAbbreviation, const QString& inStartedPipe, const QString& inCommandLine) {
  if (!mHome.isValid() || !WriteConfiguration(inAbbreviation, inStartedPipe, inCommandLine)) return false;
  mProcess.start(kProgram, {});
  return mProcess.waitForStarted(5000);
}

QString AutoKeyPeer::OutputTail() const {
  QFile file(mHome.path() + "/output.log");
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray all = file.readAll();
  return QString::fromUtf8(all.right(2000));
}

}  // namespace qvbench
