// The login accounts of the password database, with the full name the desktop's user menus
// show (the first field of the GECOS entry, else the login name).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace qvlinux {

struct UserAccount {
  std::string login;
  std::string fullName;
  uid_t uid = 0;
};

// The account of the user running this process.
std::optional<UserAccount> CurrentUserAccount();
// The first account whose full name is exactly inFullName.
std::optional<UserAccount> UserAccountWithFullName(const std::string& inFullName);

}  // namespace qvlinux
