// The feature preview window: sample geometry of a target feature drawn into a temporary
// drawing kept open as a document, whose picture the window shows. Shared by batch conform and
// the feature table editor.
//
// One fill cycle: FillFeaturePreview draws the sample, queues the view commands and sets the busy
// flag; a short worker thread waits until the host has taken the queued commands and posts
// kPreviewReadyMessage to the window to notify; OnFeaturePreviewReady saves the drawing, shows
// its picture and clears the flags. Opening the window posts kPreviewOpenedMessage one second
// later, after which the opener fills it.
//
// Promises:
// - The window exists at most once (GlobalFeaturePreviewDlg).
// - While the pipeline switches the current document, the plug-in's clean-up of modeless windows
//   does nothing (the preview switching flag is the clean-up's suppression flag).
// - The busy flag, the switching flag and the preview document's lock never outlive a cycle: a
//   ready message that finds the window gone, and a fill or a ready step that fails, put them
//   back, so a later fill is never refused for good.
// - Only the worker threads run off the main thread; they only wait, ask the host whether input
//   is pending, print and post.
#pragma once

#include <memory>

#include "platform/mfc/afx.h"
#include "platform/ui/afxwin.h"

class AcApDocument;
class Feature;
class FeatureTable;

class CFeaturePreviewDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 50001;
  static constexpr int kPictureId = 4171;

  explicit CFeaturePreviewDlg(CWnd* parent = nullptr);
  ~CFeaturePreviewDlg() override;

  // The temporary drawing's document, opened once (the file is made first when missing); null
  // with the box "Can not create preview temporary file." when it cannot be made.
  AcApDocument* OpenPreviewDocument();
  AcApDocument* PreviewDocument() const { return document_; }
  // Draws the temporary drawing's picture into the picture control, at its size (also kept as a
  // file).
  bool ShowPreviewPicture();

  BOOL OnInitDialog() override;
  BOOL DestroyWindow() override;
  void OnCancel() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CString temporaryDrawingPath;
  CString picturePath;  // the picture last shown

 protected:
  afx_msg void OnClose();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  AcApDocument* document_ = nullptr;
  HBITMAP shown_ = nullptr;
};

// Posted to the window to notify when the preview drawing is ready (WM_USER+1), and one second
// after the preview window was opened (WM_USER+2).
inline constexpr UINT kPreviewReadyMessage = WM_USER + 1;
inline constexpr UINT kPreviewOpenedMessage = WM_USER + 2;

// The open preview window, or null.
CFeaturePreviewDlg* GlobalFeaturePreviewDlg();
// A fill has queued its view commands and waits for the ready message.
bool& FeaturePreviewBusy();
// The pipeline is switching the host's current document.
bool& PreviewDocumentSwitching();
// The background of the preview picture.
COLORREF& PreviewBackgroundColour();
// Client data folder "FeaturePreview" + "/NormwrightTmp" + the host's short product name + ".dwg".
CString FeaturePreviewDrawingPath();

// Creates the window (when there is none) with the temporary drawing open. With `show` it is
// shown and kPreviewOpenedMessage is posted to `notify` one second later. The window, or null.
CFeaturePreviewDlg* OpenFeaturePreviewWindow(CWnd* parent, HWND notify, bool show);
// Destroys the window and its object and ends a pending fill (the plug-in's unload).
void ReleaseFeaturePreviewWindow();
// Draws the feature's sample into the preview drawing and starts waiting for the host; the
// ready message goes to `notify`. Refused with "Feature preview : Error to many requests !!!"
// on the command line while a fill waits. A null feature does nothing.
void FillFeaturePreview(const Feature* feature, const FeatureTable* table, HWND notify);
// The ready message: saves the preview drawing and shows its picture; clears the flags.
void OnFeaturePreviewReady();

// The worker threads (detached): one second, then kPreviewOpenedMessage; and waiting in 100 ms
// steps while the current document has input pending, then kPreviewReadyMessage.
void StartFeaturePreviewDelayThread(HWND notify);
void StartFeaturePreviewReadyThread(HWND notify);
