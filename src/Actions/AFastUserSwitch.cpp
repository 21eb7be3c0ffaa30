#include "Actions/AFastUserSwitch.h"

#include "CFMethods/CFFunctions.h"
#include "CoreFoundation/CFQt.h"
#include "Linux/UserAccounts.h"
#include "SystemServices/SystemCommands.h"
#include "XCAF/XErrorHandler.h"

AFastUserSwitch::AFastUserSwitch() : mUserName(CFStringCreateCopy(kCFAllocatorDefault, CFSTR(""))) {}

void AFastUserSwitch::SetUserName(CFStringRef inName) {
  mUserName.Adopt(CFStringCreateCopy(kCFAllocatorDefault, inName ? inName : CFSTR("")));
}

void AFastUserSwitch::SaveToDictionary(CFMutableDictionaryRef outDictionary) const {
  outDictionary->SetValue(CFSTR("UserName"), mUserName.Get());
}

void AFastUserSwitch::LoadFromDictionary(CFDictionaryRef inDictionary) {
  CFStringRef name;
  SetUserName(inDictionary->Get(CFSTR("UserName"), name) ? name : CFSTR(""));
}

CFStringRef AFastUserSwitch::GetTitle() const {
  if (CFStringGetLength(mUserName.Get()) == 0) return GetTypeTitle();
  CFCS format(CopyLocalizedString(CFSTR("aFastUserSwitch_DescriptionFormat")));
  return CreateStringWithFormat(format.Get(), mUserName.Get());
}

float AFastUserSwitch::DoAction() {
  const std::string fullName = QStringFromCFString(mUserName.Get()).toStdString();
  const std::optional<qvlinux::UserAccount> current = qvlinux::CurrentUserAccount();
  if (current && current->fullName == fullName) {
    XLog("always", CFSTR("Cant switch to current user"));
    return 0.0f;
  }
  const std::optional<qvlinux::UserAccount> account = qvlinux::UserAccountWithFullName(fullName);
  if (!account) {
    XLog("always", CFSTR("User switch not performed: no user is named %@"), mUserName.Get());
    return 0.0f;
  }
  const qvservices::SystemCommandRequest request = qvservices::RequestSwitchToUser(account->login);
  if (!request.sent) {
    XLog("always", CFSTR("User switch not performed: %s does not answer on the bus"), request.service.c_str());
    return 0.0f;
  }
  return 8.0f;
}
