// Stand-ins for the desktop's system services in tests: a private bus of the test's own, and
// services on it that note every call they get and answer each with an empty reply, or with
// what the test tells them to.
#pragma once

#include <QDBusConnection>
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
    QDBusConnection::disconnectFromBus(mConnection.name());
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
  bool mRegistered = false;
  std::vector<FakeBusCall> mCalls;
  std::map<std::string, Answer> mAnswers;
};
