/*
 * Shows a row of pictures in a modeless dialog and alternates each between two images on a timer.
 * A single instance is kept: Show creates it or refills the open one, and layOut builds the
 * picture boxes and fits the window around them. The timer and both zoom buttons go through
 * OnTimer, which calls showImages. Three values steer this: zoom indexes the image lists, blink
 * tells whether to alternate, and showing is 1 for the first images, 2 for the second and -1
 * before a layout.
 */
#include "autocad/common/switchbitmaps.h"

#include <algorithm>

#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/fileops.h"

namespace {

constexpr nw::ui::ControlTemplate kSwitchControls[] = {
    {CSwitchBitmapsDialog::kDescriptionId, L"Edit", L"",
     ES_MULTILINE | ES_READONLY | ES_WANTRETURN | ES_AUTOVSCROLL | WS_BORDER, 3, 88, 198, 41},
    {CSwitchBitmapsDialog::kBlinkId, L"Button", L"Blink selected", BS_AUTOCHECKBOX | WS_TABSTOP, 3, 130, 70, 10},
    // The layout places every control; the buttons start on the check box's row, below the text.
    {CSwitchBitmapsDialog::kZoomInId, L"Button", L"Zoom In", BS_PUSHBUTTON | WS_TABSTOP, 77, 130, 43, 14},
    {CSwitchBitmapsDialog::kZoomOutId, L"Button", L"Zoom Out", BS_PUSHBUTTON | WS_TABSTOP, 125, 130, 43, 14},
};
constexpr nw::ui::DialogTemplate kSwitchTemplate{CSwitchBitmapsDialog::kTemplateId, L"",
                                                 WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 200, 100,
                                                 kSwitchControls};
NW_REGISTER_DIALOG_TEMPLATE(kSwitchTemplate);

struct Extent {
  int width = 0;
  int height = 0;
};

Extent extentOf(const CWnd* window) {
  if (window == nullptr) return {};
  RECT rect;
  window->GetWindowRect(&rect);
  return {static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

}  // namespace

CPictureBox::~CPictureBox() {
  // The box owns the cached bitmaps, and the same handles are given to the control, so they are
  // deleted here and nowhere earlier.
  for (const auto& [path, bitmap] : cache_) DeleteObject(bitmap);
}

HBITMAP CPictureBox::LoadCachedBitmap(CString path) {
  // The file is tested before the cache, so a deleted file gives null even when its bitmap is
  // cached. A file rewritten under the same path keeps showing the bitmap loaded first.
  if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) return nullptr;
  if (const auto cached = cache_.find(path); cached != cache_.end()) return cached->second;
  HBITMAP bitmap = LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  // A failed load is not stored, so the next call tries again.
  if (bitmap != nullptr) cache_.emplace(path, bitmap);
  return bitmap;
}

void CPictureBox::SetBitmapFile(CString path, int& width, int& height) {
  imagePath = path;
  HBITMAP bitmap = LoadCachedBitmap(path);
  if (bitmap == nullptr) {
    // The size -1 x -1 signals failure to layOut; the control keeps the picture it had.
    width = height = -1;
    return;
  }
  // The static shows what it is handed; the cache keeps the bitmap.
  SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  GetObjectW(bitmap, sizeof(BITMAP), &bitmapInfo);
  width = static_cast<int>(bitmapInfo.bmWidth);
  height = static_cast<int>(bitmapInfo.bmHeight);
}

BEGIN_MESSAGE_MAP(CSwitchBitmapsDialog, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CSwitchBitmapsDialog::OnKeepFocus)
  ON_BN_CLICKED(CSwitchBitmapsDialog::kBlinkId, &CSwitchBitmapsDialog::OnBlink)
  ON_BN_CLICKED(CSwitchBitmapsDialog::kZoomInId, &CSwitchBitmapsDialog::OnZoomIn)
  ON_BN_CLICKED(CSwitchBitmapsDialog::kZoomOutId, &CSwitchBitmapsDialog::OnZoomOut)
  ON_WM_TIMER()
END_MESSAGE_MAP()

std::unique_ptr<CSwitchBitmapsDialog>& CSwitchBitmapsDialog::instance() {
  static std::unique_ptr<CSwitchBitmapsDialog> dialog;
  return dialog;
}

CSwitchBitmapsDialog::CSwitchBitmapsDialog(std::vector<PreviewImagePair> newEntries, int timer, CString text)
    : CDialog(kSwitchTemplate, nullptr), entries(std::move(newEntries)), blinkTimer(timer), description(std::move(text)) {}

CSwitchBitmapsDialog* CSwitchBitmapsDialog::Show(std::vector<PreviewImagePair> entries, int timer, CString description) {
  auto& dialog = instance();
  // The object can outlive its window, since closing destroys only the window. The window handle
  // therefore decides between refilling this dialog and making a new one.
  if (dialog && dialog->GetSafeHwnd() != nullptr) {
    dialog->SetBitmaps(std::move(entries), timer, std::move(description));
    return dialog.get();
  }
  dialog.reset(new CSwitchBitmapsDialog(std::move(entries), timer, std::move(description)));
  if (!dialog->Create(kSwitchTemplate, nullptr)) {
    // A dialog without a window is not kept after a failed Create.
    dialog.reset();
    return nullptr;
  }
  dialog->ShowWindow(SW_SHOWNORMAL);
  return dialog.get();
}

CSwitchBitmapsDialog* CSwitchBitmapsDialog::Instance() {
  auto& dialog = instance();
  return dialog && dialog->GetSafeHwnd() != nullptr ? dialog.get() : nullptr;
}

void CSwitchBitmapsDialog::Release() { instance().reset(); }

void CSwitchBitmapsDialog::DoDataExchange(CDataExchange* dx) {
  // The control is attached before the text moves. The text goes through a std::wstring and is
  // copied back, so the same code serves both directions.
  DDX_Control(dx, kDescriptionId, descriptionEdit);
  std::wstring text(description.GetString());
  DDX_Text(dx, kDescriptionId, text);
  description = CString(text);
}

BOOL CSwitchBitmapsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // blinkTimer acts only as a switch: any value above 0 starts the timer, and the interval is
  // kTimerMs.
  if (blinkTimer > 0) SetTimer(kTimerId, kTimerMs);
  layOut(true);
  UpdateData(FALSE);
  return TRUE;
}

BOOL CSwitchBitmapsDialog::DestroyWindow() {
  // The timer stops and the picture boxes go while the dialog window still exists.
  KillTimer(kTimerId);
  pictures.clear();
  return CDialog::DestroyWindow();
}

// The dialog is modeless, so closing it means destroying the window; the object stays until the
// next Show or Release.
void CSwitchBitmapsDialog::OnCancel() { DestroyWindow(); }

void CSwitchBitmapsDialog::SetBitmaps(std::vector<PreviewImagePair> newEntries, int timer, CString text) {
  entries = std::move(newEntries);
  blinkTimer = timer;
  description = std::move(text);
  // With showing at -1 OnTimer does nothing; layOut sets it to 1 once there are entries.
  showing = -1;
  // The new entries may have fewer zoom steps, so zoom is cut back before layOut uses it as an
  // index.
  zoom = std::min(zoom, lastZoomStep());
  for (auto& picture : pictures) picture->DestroyWindow();
  pictures.clear();
  if (blinkTimer > 0) SetTimer(kTimerId, kTimerMs);
  else KillTimer(kTimerId);
  layOut(false);
  UpdateData(FALSE);
}

int CSwitchBitmapsDialog::lastZoomStep() const {
  if (entries.empty()) return 1;
  std::size_t steps = entries.front().firstImages.size();
  for (const PreviewImagePair& entry : entries)
    steps = std::min({steps, entry.firstImages.size(), entry.secondImages.size()});
  return std::max(static_cast<int>(steps) - 1, 0);
}

void CSwitchBitmapsDialog::layOut(bool firstTime) {
  int x = 0;
  int lastHeight = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto picture = std::make_unique<CPictureBox>();
    picture->Create(L"", WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, RECT{x, 0, x + 20, 20}, this,
                    static_cast<UINT>(10000 + i));
    int width = -1, height = -1;
    const auto& images = entries[i].firstImages;
    if (static_cast<std::size_t>(zoom) < images.size()) picture->SetBitmapFile(images[static_cast<std::size_t>(zoom)], width, height);
    showing = 1;
    if (width > 0 && height > 0) {
      // A margin of 3 pixels on each side makes a picture take its width plus 6: one 100 wide at x
      // = 0 spans 3 to 103, and the next starts at 109. A picture that failed to load takes no
      // width.
      picture->MoveWindow(x + 3, 3, width, height);
      x += width + 6;
      lastHeight = height;
    } else {
      lastHeight = 0;
    }
    pictures.push_back(std::move(picture));
  }
  const int y = lastHeight + 6;
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // MoveWindow takes the outer size, so the border and caption are measured here and added to the
  // client size later.
  const int frameWidth = static_cast<int>((window.right - window.left) - (client.right - client.left));
  const int frameHeight = static_cast<int>((window.bottom - window.top) - (client.bottom - client.top));
  const Extent blinkSize = extentOf(GetDlgItem(kBlinkId));
  const Extent zoomIn = extentOf(GetDlgItem(kZoomInId));
  const Extent zoomOut = extentOf(GetDlgItem(kZoomOutId));
  // Pictures narrower than the row below them (one small element) would put "Zoom In" over
  // "Blink selected": the window is at least as wide as that row, 3 pixels between them.
  x = std::max(x, blinkSize.width + zoomIn.width + zoomOut.width + 16 - frameWidth);
  CWnd* edit = GetDlgItem(kDescriptionId);
  const int e = extentOf(edit).height;
  if (edit != nullptr) edit->MoveWindow(3, y, x - 6, e);
  const int row = y + e + 3;
  if (CWnd* check = GetDlgItem(kBlinkId)) {
    check->MoveWindow(3, row, blinkSize.width, blinkSize.height);
    // Each layout switches blinking back on, so the box and the flag are set together.
    CheckDlgButton(kBlinkId, BST_CHECKED);
    blink = true;
  }
  const int windowWidth = x + frameWidth;
  // At the least width, with a check box 100 wide and buttons of 60, the window is 236 wide and
  // this button starts at 106, 3 pixels after the check box ends at 103.
  if (CWnd* in = GetDlgItem(kZoomInId)) in->MoveWindow(windowWidth - zoomOut.width - zoomIn.width - 10, row, zoomIn.width, zoomIn.height);
  if (CWnd* out = GetDlgItem(kZoomOutId)) out->MoveWindow(windowWidth - zoomOut.width - 7, row, zoomOut.width, zoomOut.height);
  const int windowHeight = y + e + zoomOut.height + frameHeight + 6;
  // The first layout picks a fixed place; later ones keep the window where the user has moved it.
  if (firstTime) MoveWindow(100, 100, windowWidth, windowHeight);
  else MoveWindow(window.left, window.top, windowWidth, windowHeight);
}

void CSwitchBitmapsDialog::showImages(bool second) {
  for (std::size_t i = 0; i < entries.size() && i < pictures.size(); ++i) {
    const auto& images = second ? entries[i].secondImages : entries[i].firstImages;
    // An entry without an image at this step keeps its present picture while the others change.
    if (static_cast<std::size_t>(zoom) >= images.size()) continue;
    int width = 0, height = 0;
    pictures[i]->SetBitmapFile(images[static_cast<std::size_t>(zoom)], width, height);
  }
  showing = second ? 2 : 1;
}

void CSwitchBitmapsDialog::OnTimer(UINT_PTR id) {
  // With blinking off, the first images stay. If the second ones are up when the box is cleared,
  // the next tick still passes this test and brings the first back.
  if (!blink && showing == 1) return;
  if (id == kTimerId && showing > 0) showImages(showing == 1);
}

void CSwitchBitmapsDialog::OnBlink() { blink = IsDlgButtonChecked(kBlinkId) == BST_CHECKED; }

void CSwitchBitmapsDialog::OnZoomIn() {
  // Zooming in means a lower index; step 0 is the closest, and the button is disabled there.
  zoom = std::max(zoom - 1, 0);
  if (CWnd* in = GetDlgItem(kZoomInId)) in->EnableWindow(zoom > 0);
  if (CWnd* out = GetDlgItem(kZoomOutId)) out->EnableWindow(TRUE);
  // Pretending that the second images are up gets past the early return in OnTimer, which then
  // draws the first images at the new step. With blinking on, the call swaps the sets at once.
  if (!blink) showing = 2;
  OnTimer(kTimerId);
}

void CSwitchBitmapsDialog::OnZoomOut() {
  const int last = lastZoomStep();
  zoom = std::min(zoom + 1, last);
  // The button is disabled at the last step shared by all lists, so zoom stays a valid index.
  if (CWnd* out = GetDlgItem(kZoomOutId)) out->EnableWindow(zoom < last);
  if (CWnd* in = GetDlgItem(kZoomInId)) in->EnableWindow(TRUE);
  if (!blink) showing = 2;
  OnTimer(kTimerId);
}
