// Stand-ins for the desktop's system services in tests: a private bus of the test's own, and
// services on it that note every call they get and answer each with an empty reply, or with
// what the test tells them to.
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/NotificationTestSupport.h"

struct FakeBusCall {
  std::string path;
  std::string interface;
  std::string member;
  QVariantList arguments;
};

class FakeBusService : public QDBusVirtualObject {
 public:
  using Answer = std::function<QVariantList(const QDBusMessage&)>;

  // Owns inName on the bus at inAddress and answers every object under "/".
  FakeBusService(const QString& inAddress, const QString& inName)
      : mConnection(QDBusConnection::connectToBus(inAddress, QStringLiteral("fake-") + inName)) {
    mRegistered = mConnection.registerService(inName) &&
                  mConnection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
  }
  ~FakeBusService() override {
    mConnection.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    if (!mName.isEmpty()) mConnection.unregisterService(mName);
    QDBusConnection::disconnectFromBus(mConnection.name());
  }

  // Owns inName on the session bus, which the test programs share: it waits its turn while
  // another program's stand-in holds the name. Registered() says whether its turn came.
  FakeBusService(const QString& inName, const QString& inPath, int inTimeoutMs)
      : mConnection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-") + inName)) {
    if (!mConnection.isConnected() || !mConnection.interface()) return;
    mConnection.interface()->registerService(inName, QDBusConnectionInterface::QueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
    const QString own = mConnection.baseService();
    mRegistered = PumpUntil([&] { return mConnection.interface()->serviceOwner(inName).value() == own; }, inTimeoutMs) &&
                  mConnection.registerVirtualObject(inPath, this, QDBusConnection::SubPath);
    mName = inName;
  }

  bool Registered() const { return mRegistered; }
  // The reply arguments of one method, by member name.
  void SetAnswer(const std::string& inMember, Answer inAnswer) { mAnswers[inMember] = std::move(inAnswer); }
  const std::vector<FakeBusCall>& Calls() const { return mCalls; }
  std::vector<std::string> Members() const {
    std::vector<std::string> members;
    for (const FakeBusCall& call : mCalls) members.push_back(call.member);
    return members;
  }

  QString introspect(const QString&) const override { return QString(); }
  bool handleMessage(const QDBusMessage& inMessage, const QDBusConnection& inConnection) override {
    if (inMessage.type() != QDBusMessage::MethodCallMessage) return false;
    mCalls.push_back({inMessage.path().toStdString(), inMessage.interface().toStdString(),
                      inMessage.member().toStdString(), inMessage.arguments()});
    QDBusMessage reply = inMessage.createReply();
    if (auto answer = mAnswers.find(inMessage.member().toStdString()); answer != mAnswers.end())
      reply.setArguments(answer->second(inMessage));
    inConnection.send(reply);
    return true;
  }

 private:
  QDBusConnection mConnection;
  QString mName;  // on the shared session bus only
  bool mRegistered = false;
  std::vector<FakeBusCall> mCalls;
  std::map<std::string, Answer> mAnswers;
};
