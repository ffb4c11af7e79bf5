#include "autocad/fte/importfilechoice.h"

#include <stdexcept>
#include <string>

#include "platform/cad/acedads.h"
#include "platform/cad/acutads.h"
#include "platform/ui/dialogdata.h"

CString LoadImportChoice(const wchar_t* section, const wchar_t* key) {
  std::wstring value;
  return nw::ui::LoadDialogData(section, key, value) ? CString(value.c_str()) : CString();
}

void StoreImportChoice(const wchar_t* section, const wchar_t* key, const CString& path) {
  nw::ui::StoreDialogData(section, key, path.GetString());
}

CString PickImportFileFor(const wchar_t* section, const wchar_t* key, const wchar_t* extensions) {
  if (extensions == nullptr) throw std::invalid_argument("an import file choice needs an extension list");
  const CString remembered = LoadImportChoice(section, key);
  resbuf* chosen = nullptr;
  const int status = acedGetFileNavDialog(L"Please select a file to import", remembered.GetString(), extensions, L"",
                                          0, &chosen);
  CString path;
  if (status == RTNORM && chosen != nullptr && chosen->restype == RTSTR && chosen->resval.rstring != nullptr)
    path = chosen->resval.rstring;
  acutRelRb(chosen);
  return path;
}
