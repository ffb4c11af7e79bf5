#include "autocad/main/autologin.h"

#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/dataprotect.h"
#include "platform/win/registry.h"

namespace nw::plugin {

namespace {

constexpr DWORD kTextLimitChars = 63;

struct KeyCloser {
  HKEY key;
  ~KeyCloser() { RegCloseKey(key); }
};

std::wstring Unseal(const std::vector<BYTE>& sealed) {
  if (sealed.empty()) return {};
  DATA_BLOB in{static_cast<DWORD>(sealed.size()), const_cast<BYTE*>(sealed.data())};
  DATA_BLOB out{0, nullptr};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return {};
  std::u16string units(out.cbData / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(out.pbData[2 * i] | (out.pbData[2 * i + 1] << 8));
  LocalFree(out.pbData);
  return nw::fromUtf16(units);
}

std::vector<BYTE> Seal(const std::wstring& password) {
  std::string bytes = nw::toUtf16LeBytes(password);
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
  DATA_BLOB out{0, nullptr};
  const BOOL sealed = CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
  std::fill(bytes.begin(), bytes.end(), '\0');
  if (!sealed) return {};
  std::vector<BYTE> blob(out.pbData, out.pbData + out.cbData);
  LocalFree(out.pbData);
  return blob;
}

bool WriteText(HKEY key, const wchar_t* name, const std::wstring& text) {
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

}  // namespace

std::wstring GetAutoLoginKeyPath() { return L"Software\\Kelnor Software\\Normwright\\AutoCAD\\AutoLogin"; }

std::wstring ReadAutoLoginValue(const std::wstring& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, GetAutoLoginKeyPath().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return {};
  const KeyCloser closer{key};
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return {};
  std::vector<BYTE> data(bytes);
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &bytes) != ERROR_SUCCESS) return {};
  data.resize(bytes);
  if (type == REG_BINARY) return name == L"UserPwd" ? Unseal(data) : std::wstring();
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  if (text.size() > kTextLimitChars) return {};
  return text;
}

bool IsAutoLoginOn() { return ReadAutoLoginValue(L"AutoLogin") == L"1"; }

AutoLoginWritten WriteAutoLogin(const RememberedLogin& login) {
  AutoLoginWritten result;
  const std::vector<BYTE> sealed = login.password.empty() ? std::vector<BYTE>() : Seal(login.password);
  result.passwordProtected = login.password.empty() || !sealed.empty();
  const bool autoLogin = login.autoLogin && result.passwordProtected;
  HKEY key = nullptr;
  result.keyWritten = RegCreateKeyExW(HKEY_CURRENT_USER, GetAutoLoginKeyPath().c_str(), 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS;
  if (!result.keyWritten) return result;
  const KeyCloser closer{key};
  result.keyWritten = WriteText(key, L"AutoLogin", autoLogin ? L"1" : L"") &&
                      WriteText(key, L"DataSource", login.dataSource) && WriteText(key, L"UserName", login.userName) &&
                      RegSetValueExW(key, L"UserPwd", 0, REG_BINARY, sealed.data(),
                                     static_cast<DWORD>(sealed.size())) == ERROR_SUCCESS;
  return result;
}

}  // namespace nw::plugin
