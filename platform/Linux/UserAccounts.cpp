#include "Linux/UserAccounts.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace qvlinux {

namespace {

UserAccount AccountOf(const passwd& inEntry) {
  UserAccount account;
  account.login = inEntry.pw_name ? inEntry.pw_name : "";
  const std::string gecos = inEntry.pw_gecos ? inEntry.pw_gecos : "";
  account.fullName = gecos.substr(0, gecos.find(','));
  if (account.fullName.empty()) account.fullName = account.login;
  account.uid = inEntry.pw_uid;
  return account;
}

}  // namespace

std::optional<UserAccount> CurrentUserAccount() {
  std::vector<char> buffer(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
  return AccountOf(entry);
}

std::optional<UserAccount> UserAccountWithFullName(const std::string& inFullName) {
  std::optional<UserAccount> result;
  setpwent();
  while (passwd* entry = getpwent()) {
    UserAccount account = AccountOf(*entry);
    if (account.fullName == inFullName) {
      result = std::move(account);
      break;
    }
  }
  endpwent();
  return result;
}

}  // namespace qvlinux
