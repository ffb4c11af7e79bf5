#include "autocad/reports/reportviewerframe.h"

#include <pugixml.hpp>

#include "autocad/reports/layoutfile.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/reports/xmlchildnodes.h"
#include "platform/cad/acedads.h"
#include "platform/ui/dialogpalette.h"
#include "platform/ui/messageloop.h"
#include "platform/win/shellfolders.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr DWORD kFrameWindowStyle = WS_OVERLAPPED | WS_DLGFRAME;
constexpr DWORD kFramePaletteSetStyle = 0x4E;
constexpr POINT kFrameOrigin{10, 10};

CReportViewerFrame*& FramePointer() {
  static CReportViewerFrame* frame = nullptr;
  return frame;
}

// A frame has been made before in this process: later frames load the saved layout.
bool& FrameMadeBefore() {
  static bool made = false;
  return made;
}

CWnd* MainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

// A new frame shows a page whole below its tab strip: as large as the page's template (the
// block-attribute pages' template has the same size), so no control is squeezed out of it.
RECT FrameRect() {
  const CSize page = CReportViewer::TemplateSize();
  return RECT{kFrameOrigin.x, kFrameOrigin.y, kFrameOrigin.x + page.cx,
              kFrameOrigin.y + CAdUiPaletteSet::kTabHeight + page.cy};
}

std::wstring LayoutPath(const wchar_t* fileName) { return nw::roamableRootFolder() + fileName; }

// A closed frame: kept until the next frame is made or the viewer is torn down, since it is
// closed from inside its own handler.
CReportViewerFrame*& RetiredFrame() {
  static CReportViewerFrame* frame = nullptr;
  return frame;
}

void DeleteFrame(CReportViewerFrame*& frame) {
  if (frame == nullptr) return;
  if (frame->GetSafeHwnd() != nullptr) frame->DestroyWindow();
  delete frame;
  frame = nullptr;
}

void CorrectRestoredSize(CReportViewerFrame& frame) {
  RECT rect = frame.IsFloating() ? frame.floatRect() : frame.dockRect();
  int width = rect.right - rect.left;
  int height = rect.bottom - rect.top;
  if (!CorrectRestoredFrameSize(width, height)) return;
  rect.right = rect.left + width;
  rect.bottom = rect.top + height;
  if (frame.IsFloating())
    frame.floatAt(rect);
  else
    frame.setDockRect(rect);
}

}  // namespace

bool CorrectRestoredFrameSize(int& width, int& height) {
  bool changed = false;
  if (width < CReportViewerFrame::kMinimumRestoredSize) {
    width = CReportViewerFrame::kMinimumRestoredSize;
    changed = true;
  }
  if (height < CReportViewerFrame::kMinimumRestoredSize) {
    height = CReportViewerFrame::kRestoredHeightFallback;
    changed = true;
  }
  return changed;
}

BEGIN_MESSAGE_MAP(CReportViewerFrame, CAdUiPaletteSet)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CReportViewerFrame::CReportViewerFrame() = default;

CReportViewerFrame::~CReportViewerFrame() {
  if (FramePointer() == this) FramePointer() = nullptr;
  if (RetiredFrame() == this) RetiredFrame() = nullptr;
}

void CReportViewerFrame::LoadLayout() { LoadLayoutFrom(kLayoutFile); }

void CReportViewerFrame::SaveLayout() { SaveLayoutTo(kLayoutFile); }

void CReportViewerFrame::LoadLayoutFrom(const wchar_t* fileName) {
  pugi::xml_document document;
  if (!document.load_file(LayoutPath(fileName).c_str())) return;
  pugi::xml_node node = FindXmlChildNode(document.document_element(), "PS");
  if (node) Load(node);
}

void CReportViewerFrame::SaveLayoutTo(const wchar_t* fileName) {
  pugi::xml_document document;
  pugi::xml_node node = CreateXmlChildNode(document, "PS");
  if (!node) return;
  Save(node);
  SaveLayoutFile(document, nw::pathFromWide(LayoutPath(fileName)));
}

void CReportViewerFrame::RemoveAllPages() {
  for (int i = GetPaletteCount() - 1; i >= 0; --i) {
    CAdUiPalette* palette = GetPalette(i);
    RemovePalette(i);
    for (auto owned = pages_.begin(); owned != pages_.end(); ++owned) {
      if (owned->get() != palette) continue;
      if ((*owned)->GetSafeHwnd() != nullptr) (*owned)->DestroyWindow();
      pages_.erase(owned);
      break;
    }
  }
  for (auto& page : pages_)
    if (page->GetSafeHwnd() != nullptr) page->DestroyWindow();
  pages_.clear();
}

bool CReportViewerFrame::OnClosing() {
  CAdUiPaletteSet::OnClosing();
  SaveLayout();
  RemoveAllPages();
  if (FramePointer() == this) {
    DeleteFrame(RetiredFrame());
    RetiredFrame() = this;
    FramePointer() = nullptr;
  }
  return false;
}

void CReportViewerFrame::OnDestroy() {
  SaveLayout();
  RemoveAllPages();
}

BOOL CReportViewerFrame::PreTranslateMessage(MSG* msg) {
  // Typed characters go to the page's controls, not to the set's accelerators.
  if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) return CWnd::PreTranslateMessage(msg);
  return CAdUiPaletteSet::PreTranslateMessage(msg);
}

BOOL CReportViewerFrame::AddOwnedPalette(std::unique_ptr<CAdUiPalette> palette) {
  if (palette == nullptr) return FALSE;
  if (palette->GetSafeHwnd() == nullptr && !palette->Create(WS_CHILD | WS_VISIBLE, nullptr, this)) return FALSE;
  if (AddPalette(palette.get()) < 0) return FALSE;
  SetActivePalette(palette.get());
  pages_.push_back(std::move(palette));
  return TRUE;
}

CReportViewerFrame* CurrentReportViewerFrame() { return FramePointer(); }

void DestroyReportViewerFrame() {
  DeleteFrame(RetiredFrame());
  DeleteFrame(FramePointer());
}

CReportViewerFrame* ShowReportViewerFrame() {
  CReportViewerFrame*& frame = FramePointer();
  if (frame == nullptr) {
    DeleteFrame(RetiredFrame());
    auto created = std::make_unique<CReportViewerFrame>();
    if (!created->Create(CReportViewerFrame::kTitle, kFrameWindowStyle, FrameRect(), MainWindow(),
                         kFramePaletteSetStyle))
      return nullptr;
    created->EnableDocking(CBRS_ALIGN_ANY);
    created->RestoreControlBar(AFX_IDW_DOCKBAR_LEFT, nullptr);
    if (FrameMadeBefore()) {
      created->LoadLayout();
      CorrectRestoredSize(*created);
    } else {
      FrameMadeBefore() = true;
    }
    frame = created.release();
  }
  frame->ShowWindow(SW_SHOW);
  return frame;
}

bool AddReportViewerPage(std::unique_ptr<CReportViewer> viewer, const CString& name) {
  if (viewer == nullptr) return false;
  CReportViewerFrame* frame = ShowReportViewerFrame();
  if (frame == nullptr) return false;
  auto palette = std::make_unique<CDialogPalette>(viewer.release(), CReportViewer::kTemplateId, name.GetString(), TRUE);
  return frame->AddOwnedPalette(std::move(palette)) != FALSE;
}
