// The library's exports and the interface object behind them.
#include <memory>
#include <new>
#include <string>

#include "platform/win/codepage.h"
#include "switchyard/cminterface.h"
#include "switchyard/mappingsheet.h"
#include "switchyard/switchyardapp.h"

namespace nw::switchyard {
namespace {

class CCMInterfaceImpl : public CCMInterface {
 public:
  ~CCMInterfaceImpl() override { Free(); }

  // A sheet still held from an earlier Load is released, not leaked.
  int Load(const CString& mappingFile, CWnd* parent) override {
    m_pSheet = std::make_unique<CCMSheet>(CCMSheet::kCaptionId, mappingFile, parent, 0, TheApp().toolTip(),
                                          TheApp().GetCurrentDir());
    return 0;
  }

  int Free() override {
    m_pSheet.reset();
    return 0;
  }

  int Show() override {
    if (!m_pSheet) return -1;
    TheApp().CreateToolTipWindow();
    m_pSheet->DoModal();
    return 0;
  }

 private:
  std::unique_ptr<CCMSheet> m_pSheet;
};

}  // namespace
}  // namespace nw::switchyard

extern "C" {

CCMInterface* CreateCMInterface() { return new (std::nothrow) nw::switchyard::CCMInterfaceImpl(); }

int LoadInterface(CCMInterface* object, const char* mappingFile, HWND parent) {
  if (object == nullptr) return -1;
  const std::wstring path = mappingFile != nullptr ? nw::fromAnsi(mappingFile) : std::wstring();
  return object->Load(CString(path.c_str()), CWnd::FromHandle(parent));
}

int ShowSwitchyardDlg(CCMInterface* object) { return object != nullptr ? object->Show() : -1; }

int FreeInterface(CCMInterface* object) { return object != nullptr ? object->Free() : -1; }

void DeleteCMInterface(CCMInterface* object) { delete object; }
}
