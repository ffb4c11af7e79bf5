// CSwitchBitmapsDialog: a small modeless window that previews elements before and after a
// change: one picture per element side by side, all switched every 500 ms between the first
// images (the element now) and the second (after the change), a description under them,
// "Zoom In"/"Zoom Out" through the zoom steps and "Blink selected" to stop and start the
// switching. CPictureBox is the static that shows one bitmap file, with a cache of the bitmaps it
// loaded (kept until the picture goes).
//
// The window is one object owned by the class, as the progress window is: Show opens it or hands
// the open one new images; closing the window only destroys the window (the object stays until
// the next Show or Release), so an owner's pointer never dangles inside a handler. The zoom steps
// are those every entry has images for; a missing image file leaves its picture at 20 x 20.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "autocad/common/previewimagepair.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/bitmap.h"

class CPictureBox : public CStatic {
 public:
  ~CPictureBox() override;
  // Shows the file's bitmap: its width and height, or -1 and -1 (the shown image unchanged) when
  // it cannot be loaded.
  void SetBitmapFile(CString path, int& width, int& height);
  // From the cache, or loaded and cached; null for a missing or unreadable file.
  HBITMAP LoadCachedBitmap(CString path);

  CString imagePath;
  BITMAP bitmapInfo;

 private:
  std::map<CString, HBITMAP> cache_;
};

class CSwitchBitmapsDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 219;
  static constexpr int kDescriptionId = 4744;
  static constexpr int kBlinkId = 4746;
  static constexpr int kZoomInId = 4624;
  static constexpr int kZoomOutId = 4625;
  static constexpr UINT_PTR kTimerId = 105;
  static constexpr UINT kTimerMs = 500;

  // Opens the window (at 100,100) or gives the open one the new images in place.
  static CSwitchBitmapsDialog* Show(std::vector<PreviewImagePair> entries, int timer, CString description);
  // The window when it is open, else null.
  static CSwitchBitmapsDialog* Instance();
  // Destroys the window and the object.
  static void Release();

  void SetBitmaps(std::vector<PreviewImagePair> entries, int timer, CString description);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL DestroyWindow() override;

  CEdit descriptionEdit;
  std::vector<std::unique_ptr<CPictureBox>> pictures;
  std::vector<PreviewImagePair> entries;
  int blinkTimer = 0;
  int showing = -1;  // -1 before the layout, 1 first images, 2 second images
  CString description;
  bool blink = true;
  int zoom = 0;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnBlink();
  afx_msg void OnZoomIn();
  afx_msg void OnZoomOut();
  void OnCancel() override;
  DECLARE_MESSAGE_MAP()

 private:
  CSwitchBitmapsDialog(std::vector<PreviewImagePair> entries, int timer, CString description);
  void layOut(bool firstTime);
  void showImages(bool second);
  int lastZoomStep() const;
  static std::unique_ptr<CSwitchBitmapsDialog>& instance();
};
