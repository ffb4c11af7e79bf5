// The remembered login of the automatic login: the key
// Software\Kelnor Software\Normwright\AutoCAD\AutoLogin under the current user, with the text
// values AutoLogin ("1" when on), DataSource and UserName, and the binary value UserPwd, the
// password sealed with the per-user data protection over its UTF-16 characters (empty when the
// password is not remembered). The password is never stored, logged or shown in the clear.
#pragma once

#include <string>

namespace nw::plugin {

std::wstring GetAutoLoginKeyPath();

// The value's text; empty when the key or value is missing or a text is over 63 characters.
// For UserPwd: the unsealed password (empty when it does not unseal); an old text value is
// taken as it stands.
std::wstring ReadAutoLoginValue(const std::wstring& name);
bool IsAutoLoginOn();

struct RememberedLogin {
  bool autoLogin = false;
  std::wstring dataSource;
  std::wstring userName;
  std::wstring password;  // sealed when written; empty: not remembered
};
// What writing the remembered login achieved.
struct AutoLoginWritten {
  bool keyWritten = true;         // false: the key could not be opened or created, or a value not written
  bool passwordProtected = true;  // false: the password could not be sealed and was not remembered
};
// Seals the password first: when it cannot be sealed, the login is written as without a
// remembered password (AutoLogin and UserPwd empty), so no later start logs in automatically.
AutoLoginWritten WriteAutoLogin(const RememberedLogin& login);

}  // namespace nw::plugin
