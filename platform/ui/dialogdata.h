// The host's dialog data: small named values a dialog keeps between sessions, each under the
// dialog's section name, as the CAD host keeps them for its dialogs.
//
// A section is stored under HKEY_CURRENT_USER "Software\Normwright\Host\Dialogs\<section>", one
// REG_SZ value per name. Reading a section, name or value that is not there gives false and
// leaves the output alone.
#pragma once

#include <string>

namespace nw::ui {

bool LoadDialogData(const std::wstring& section, const std::wstring& name, std::wstring& value);
// False when the section or name is empty or the key cannot be written.
bool StoreDialogData(const std::wstring& section, const std::wstring& name, const std::wstring& value);
// The value read as a whole decimal number (optional sign, blanks around allowed); false when
// it is missing or not one.
bool LoadDialogNumber(const std::wstring& section, const std::wstring& name, int& value);
bool StoreDialogNumber(const std::wstring& section, const std::wstring& name, int value);

}  // namespace nw::ui
