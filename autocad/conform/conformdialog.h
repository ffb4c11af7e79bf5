// AcadConformDialog: the modeless Conform window (template 4012) in which a drafter conforms the
// current drawing to the dialog's feature tables: Start runs the analysis into filtered data
// sets of unmatched elements, the cursor steps through them with suggestions, and Change,
// Delete and their "All" forms hand a one-group batch job to the batch fix routine.
//
// Promises:
// - At most one dialog exists (the plug-in keeps the one reference, OpenConformDialog); its
//   DestroyWindow ends the conform run, stores the window's corner and clears that reference.
// - EndConform puts back what a run changed outside the dialog: hidden entities shown again,
//   OFF and frozen layers switched back, the layout current at Start current again, the
//   feature tables released, the database reactor resumed once and the watermarks verified.
//   It never throws.
// - While the window is open, a save of the conformed drawing writes it with those changes put
//   back (hidden entities shown, the shown layers OFF and frozen again); once the save is over,
//   whether it succeeded or not, the window shows them again as before; saved under another
//   name, the drawing is conformed (and known when it closes) under that name.
// - The dialog owns its result maps, its feature tables and the suggested-features table;
//   the data sets are released at the start of the next analysis and at destruction.
// - The five command strings are AutoLISP expressions queued to the current document.
// - A Change or Delete the batch fix routine could not write shows its reason in the window
//   instead of the result, and the command fails with it.
// - Undo and Undo All never take back a change a command made to the drawing outside the
//   window: an undo that would reach one is refused with a box saying why.
//
// Main thread only; the idle wait (WaitForIdleDocument) runs on a worker thread and only posts
// m_idleMessage to the window.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "autocad/common/dialoglayout.h"
#include "autocad/common/ownerdrawn.h"
#include "autocad/conform/conformcursor.h"
#include "platform/cad/dbid.h"
#include "platform/cad/render/viewcamera.h"
#include "platform/mfc/afx.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/static.h"

class AcApDocument;
class AcDbDatabase;
class AnalysisEngine;
class CSwitchBitmapsDialog;
class Commands;
class DrawingChangeWatch;
class EditorSaveWatch;
class Feature;
class FeatureTable;
struct FeatureSymbology;
struct RemapTarget;
struct SymbologyGroup;

class AcadConformDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4012;
  static constexpr UINT kMenuId = 4011;
  // Controls.
  static constexpr int kMessageEdit = 4042;
  static constexpr int kStartButton = 3;
  static constexpr int kNextButton = 4;
  static constexpr int kUndoButton = 4443;
  static constexpr int kUndoAllButton = 4444;
  static constexpr int kIgnoreButton = 5;
  static constexpr int kIgnoreAllButton = 6;
  static constexpr int kChangeButton = 7;
  static constexpr int kChangeAllButton = 8;
  static constexpr int kHideButton = 9;
  static constexpr int kZoomButton = 10;
  static constexpr int kWatermarkButton = 4147;
  static constexpr int kSuggestButton = 11;
  static constexpr int kChangeToEdit = 4199;
  static constexpr int kClearButton = 4200;
  static constexpr int kSuggestionList = 4044;
  static constexpr int kExistingLabel = 4907;
  static constexpr int kReplacementLabel = 4908;
  static constexpr int kExistingBitmap = 4905;
  static constexpr int kReplacementBitmap = 4906;
  static constexpr int kExistingInfo = 4910;
  static constexpr int kReplacementInfo = 4909;
  static constexpr int kChosenLabel = 4045;
  static constexpr int kChosenInfo = 4043;
  static constexpr int kIgnoreOffLayersCheck = 4148;
  static constexpr int kInfoLink = 4675;
  // Menu commands (reached as WM_COMMAND; this host has no dialog menu bar).
  static constexpr int kMenuDisplay = 40007;
  static constexpr int kMenuScanCriteria = 40008;
  static constexpr int kMenuShowPreview = 40078;
  static constexpr int kMenuSuggest = 40064;
  static constexpr int kMenuDelete = 40057;
  static constexpr int kMenuDeleteAll = 40058;
  static constexpr int kMenuDrawingScale = 40070;
  static constexpr int kMenuChangeFeatureTables = 40077;
  static constexpr int kMenuChangePreview = 40072;
  static constexpr int kMenuChangeAllPreview = 40073;
  static constexpr int kMenuDeletePreview = 40074;
  static constexpr int kMenuDeleteAllPreview = 40075;
  static constexpr int kMenuUndoSync = 40071;
  // Declares the dialog's menu resource (kMenuId); the constructor does.
  static void RegisterMenu();
  // Timer of the blinking current element.
  static constexpr UINT_PTR kHighlightTimer = 104;
  static constexpr UINT kHighlightMs = 500;
  // Messages the idle wait posts.
  static constexpr UINT kIdleAfterUndo = WM_USER + 3;      // 1027
  static constexpr UINT kIdleAfterUndoAll = WM_USER + 4;   // 1028
  static constexpr UINT kIdleAfterUndoMark = WM_USER + 5;  // 1029
  static constexpr int kChangeToMaxChars = 100;

  explicit AcadConformDialog(CWnd* parent = nullptr);
  ~AcadConformDialog() override;
  AcadConformDialog(const AcadConformDialog&) = delete;
  AcadConformDialog& operator=(const AcadConformDialog&) = delete;

  // Life cycle.
  void SetEngine(AnalysisEngine* engine, Commands* commands);
  // The per-run state back to its start: no drawing, layout or last action, flags cleared
  // (nothing hidden, zoomed or ignored), the drawing-settings checks due again, no hidden-layer
  // arrays, no preview window, DrawingGoneFlag cleared.
  void ResetConformState();
  // Registers the controls of the template with their anchors (resizable layout).
  void SetupLayout();
  // The controls bound to their members; "Change to:" takes at most 100 characters.
  void DoDataExchange(CDataExchange* dx) override;
  // Stores the window's corner, ends the run, clears ConformDialogReference, destroys the window.
  BOOL DestroyWindow() override;
  // Puts back what the run changed outside the dialog (see the header comment); offers the
  // export of suggested features first. Never throws.
  void EndConform();
  void ClearSuggestions();
  // Disables the eleven buttons of stepping, zooming, hiding, watermark and suggestions.
  void DisableActionButtons();
  // Drops the analysis of a run that ended (its groups, steps, suggestions and previews) and
  // disables every control that acts on an element, until the next Start.
  void ForgetAnalysis();
  // Deletes the dialog's feature tables and the suggested-features table, empties the names.
  void ReleaseDialogTables();
  // Every entity of the current space visible again; the hide button reads "Hide >>".
  void ShowHiddenEntities();
  // Hidden entities shown again and the layers shown for the run switched back off and
  // refrozen; nothing once the conformed drawing is gone.
  void PutBackDrawingDisplay();
  // The editor saves `database`: for the conformed drawing, PutBackDrawingDisplay before the
  // file is written, and after it (saved or not) the entities hidden and the layers shown again;
  // a drawing saved under another name is conformed under that name from then on.
  void OnBeginSave(AcDbDatabase* database);
  void OnEndSave(AcDbDatabase* database, bool saved);

  // Analysis run.
  // Scans the current document against m_tableNames ("Conform Analysis", branding ignored) and
  // fills the result maps: "1.Model" (left out when conforming a paper layout with model space
  // skipped), "2.<layout>" for a paper layout, one entry per analysed xref; every set sorted
  // largest group first. Groups on OFF or frozen layers are removed (m_ignoreOffLayers) or
  // their layers shown for the run. A never-saved drawing gets a message and nothing runs; a
  // cancel leaves the maps empty. Resets the cursor. False, after a box naming why that fails
  // the command, when the run could not check the drawing (a feature table that does not load).
  bool RunAnalysis();
  // True when m_drawingPath is open (made current, not activated) or was opened again after the
  // user agreed.
  bool EnsureDocumentOpen();
  // The OFF and frozen layers of the working drawing, in table order; false on an exception.
  bool CollectHiddenLayers();
  // The remembered layers shown (true) or switched back off and refrozen (false).
  void SetHiddenLayersVisible(bool visible);
  // Switches to the current element's layout and blinks it (timer 104); for an xref, its first
  // reference.
  void HighlightCurrentElement();
  // The "Conform Info" text; empty before any analysis.
  CString FormatConformInfo();
  // Asks, then exports the suggested features under the next version the user confirms; an
  // export that cannot be written fails the command.
  void ExportSuggestedFeatures();

  // Current element, change, delete and undo records.
  SymbologyGroup* CurrentGroup() const { return m_cursor.CurrentGroup(m_layoutGroups, m_xrefGroups); }
  GroupElement* CurrentElement() const { return m_cursor.CurrentElement(m_layoutGroups, m_xrefGroups); }
  // Highlights the current element, describes it in the message box and lists the suggestions.
  void ShowCurrentElement();
  // The chosen-feature text of a suggestion row (only its difference while the preview panel
  // is shown); empty without a current group or row.
  CString FormatSuggestionInfo(int row);
  Feature* GetSelectedFeature();
  // The name of the first table whose index is `tableId`; empty when none.
  CString GetTableNameById(int tableId) const;
  // The target of the selected suggestion (ranges chosen, library block picked as the feature
  // asks); null, after its message, without a selection or table, or when the user cancels.
  std::unique_ptr<RemapTarget> GetChosenTarget();
  // "Allow Ranges" of the Scan Criteria: the window compares with ranges. Without it a value
  // chosen from a range would not conform, so a change takes the feature's own values.
  bool RangesAllowed() const;
  // Change (the chosen target) or erase the current element, or it and the rest of its group,
  // through a one-group batch job; records the action for the next Next. The cursor stays.
  void ApplyChange(bool wholeGroup, bool erase);
  // "%d unmatched features ... %d were added" over the history, and "%d could not be fixed" for
  // the Changes and Deletes that could not be written (counted as unmatched only).
  CString FormatResultCounts() const;
  // History entries of that drawing followed by a change, deletion, ignore or suggestion.
  int CountUndoableActions(const CString& drawingPath) const;
  // Whether the entry's element no longer has its recorded checksum (also when it is gone);
  // false when the document cannot be locked.
  bool ElementDiffersFromSnapshot(const ConformCursor& entry) const;

  // Action previews: pictures of the current element (or the rest of its group) now and, for a
  // change, after the chosen feature was applied and thrown away again; the drawing is left as
  // it was.
  void ShowActionPreview(bool change, bool wholeGroup);

  // Preview panel and result previews.
  // While the panel is shown: the current element as it is (bitmap 4905, its symbology's
  // description in 4910) and with the selected suggestion applied and thrown away again (4906,
  // the feature's description in 4909), both from one view. Without a selected feature it says
  // "No feature selected."; the drawing is left as it was. Nothing at all while it is hidden.
  void ShowInteractivePreview();
  // Empties both panel texts and both bitmaps. Never throws.
  void ClearPreviewPanel();
  // Pictures of the current element after its change (with and without it, zoom steps 1 to 20)
  // or of its layout after its deletion, read from the saved drawing, in the preview window
  // (opened, or the open one given the new pictures). Called for elements of xref drawings.
  void ShowChangeResultPreview();
  void ShowDeleteResultPreview();

  // Stepping.
  // Enables the controls for the position the action reached, records it as m_lastAction, and
  // at the end shows the counts and makes the start layout current again.
  void StepToNextGroup(int action);
  // Steps on from the element m_lastAction left and records the step in the history.
  void RecordLastAction();
  // The message box text; the suggestions sorted and their first row selected.
  void SetMessage(const CString& text);
  // The text after a change or deletion ("Feature changed to …", "%d features deleted").
  void ShowActionResult(int action, int count, const Feature* target);
  // A change or deletion that could not be written: the window shows why, and the command fails
  // with it.
  void ShowApplyFailure(const CString& log);
  // Scores and lists the features of the dialog's tables that may replace the current group.
  void FillSuggestionList();
  // Releases and empties both result maps.
  void ReleaseGroupMaps();
  // Locks the current document, makes the layout current, unlocks; true when all three did.
  bool SetCurrentLayoutLocked(const CString& layoutName);
  // The same for `document`; false for none.
  static bool SetDocumentLayoutLocked(AcApDocument* document, const CString& layoutName);
  // The layout current at Start current again in the conformed drawing, as at the end of the
  // drawing; nothing before a Start or once the drawing is gone.
  void PutBackStartLayout();

  // Stepping, suggestions and undo.
  void OnNext();
  // In file-name mode Ignore skips the name check instead.
  void OnIgnore();
  void OnIgnoreAll();
  // Adds a suggested feature made from the current group (not from an xref, not the same
  // symbology twice in a row).
  void OnSuggest();
  void ShowFeatureAddedText();
  // Takes the newest suggestion out of the suggestions table, which the close would export (Undo,
  // Undo All).
  void TakeBackLastSuggestion();
  // The list's columns "Feature Name" and "Score" and the header arrows.
  void SetupSuggestionList();
  // Column 0 inserts a row, any other column sets that column's text of the row.
  void SetSuggestionRow(int row, int column, const CString& text);
  // The header arrow of the sort column; false when the list has no header.
  bool SetSortArrow(int sortParameter);
  // The rows sorted by m_sortColumn.
  void SortSuggestions();
  // Header click on column k: the same column again reverses, another sorts it ascending.
  void SortByColumn(int column);
  // The suggestions whose names contain the "Change to:" text (without case).
  void OnChangeToEdited();
  void OnClearChangeTo();
  // A row became focused or selected: its chosen-feature text.
  void ShowChosenFeature(int row);
  // Undo one step (repeated through message 1027 until the element is back in its state).
  void OnUndo();
  // Back to the mark Start set (message 1028 puts the cursor back).
  void OnUndoAll();
  // A command or an AutoLISP text changed the conformed drawing (DrawingChangeWatch, with the
  // commands run in it): a change outside the window unless all of them are the window's own.
  void NoteOutsideChange(const std::vector<std::wstring>& commands);
  // The drawing's undo steps back to the run's newest own change, or to Start (`all`), hold a
  // change made outside the window: the undo would take it back too, so it is refused with a
  // box saying why. True when refused.
  bool RefuseUndoOverOutsideChange(bool all);
  // The cursor back at the newest history entry whose element still has its checksum.
  bool UndoSync();
  // The handlers of the idle messages 1027, 1028 and 1029.
  void OnIdleAfterUndo();
  void OnIdleAfterUndoAll();
  void OnIdleAfterUndoMark();
  // Starts the idle wait for m_idleMessage on a worker thread (a previous one is joined first).
  void StartIdleWait();
  // Waits for the worker of the last idle wait to finish.
  void FinishIdleWait();

  // Start and its checks.
  // The checks (saved, file-name convention, brand, drawing-wide settings), the undo mark,
  // the analysis and the first element. What the last run showed (hidden entities, the OFF and
  // frozen layers) is put back first, so the layers this run finds hidden are the user's. The
  // file-name check takes the name the drawing is saved under (after a rename, the new one).
  void OnStart();
  // A table of m_tables for each name of m_tableNames (table id = position from 1).
  void LoadDialogTables();
  // Window title "Conform to'…'" and "Press <Start> to begin." with the scan scope.
  void ShowOpeningText();
  // File-name mode: Ignore skips the check and starts again; Change saves under a new name.
  void IgnoreFileNameCheck();
  void RenameDrawing();
  // One drawing-settings check each: true while errors remain (the user declined the fix or
  // it failed).
  bool CheckLinetypes();
  bool CheckTextStyles();
  bool CheckDimensionStyles();
  bool CheckLayers();
  bool CheckMLeaderStyles();

  // Window and commands.
  BOOL OnInitDialog() override;
  // Hides every other entity of the current space, or shows them again.
  void OnHide();
  // Zooms out to the extents, or in to the current element.
  void OnZoom();
  void OnWatermark();
  void OnChangeFeatureTables();
  void OnDrawingScale();
  void OnDisplayOptions();
  void OnScanCriteria();
  // Shows the preview panel (the suggestion list and the chosen-feature text make room for it)
  // and renders it, or hides it and puts the two back.
  void OnShowPreview();
  void OnConformInfo();
  // Escape does not close the window.
  void OnCancel() override;

  // The tables as the batch job borrows them.
  std::map<CString, FeatureTable*> TablePointers() const;

  // State. The other parts of the window (its command handlers, Start and stepping) share it.
  AnalysisEngine* m_engine = nullptr;  // not owned
  Commands* m_commands = nullptr;      // not owned
  int m_sortColumn = -2;
  std::unique_ptr<CImageList> m_imageList;
  bool m_checkDrawingSettings = true;
  int m_listBottomGap = -1;
  RECT m_infoEditPlacement{};
  RECT m_infoLabelPlacement{};
  bool m_showPreview = false;
  std::unique_ptr<DialogLayoutAnchor> m_infoEditMargins;
  // One suggestion of this run: the group it was made from and the rows it added to the
  // suggestions table, so an Undo can take it back.
  struct SuggestionStep {
    SymbologyGroup* group = nullptr;  // not owned
    std::vector<int> rowIds;
  };
  std::vector<SuggestionStep> m_suggestedGroups;
  CStringList m_tableNames;
  std::map<CString, std::unique_ptr<FeatureTable>> m_tables;
  std::map<int, Feature*> m_listItems;  // unfiltered row index to feature; not owned
  std::unique_ptr<AcDbObjectIdArray> m_offLayerIds;
  std::unique_ptr<AcDbObjectIdArray> m_frozenLayerIds;
  bool m_ignoreOffLayers = false;
  bool m_hiddenLayersShown = false;
  CStatic m_chosenLabel;
  CEdit m_chosenInfo;
  CButton m_zoomButton, m_nextButton, m_undoButton, m_undoAllButton, m_ignoreAllButton, m_ignoreButton, m_hideButton,
      m_changeAllButton, m_changeButton, m_watermarkButton, m_suggestButton;
  CListCtrl m_list;
  CString m_message;
  CHyperLink m_infoLink;
  CEdit m_changeToEdit;
  CString m_changeTo;
  CButton m_clearButton;
  CImageList m_buttonImages;
  std::vector<CString> m_offLayerNames;
  std::vector<CString> m_frozenLayerNames;
  ConformGroupMap m_xrefGroups;
  ConformGroupMap m_layoutGroups;
  ConformCursor m_cursor;
  std::vector<ConformCursor> m_history;
  CString m_startLayout;
  CString m_drawingPath;
  int m_lastAction = kConformNone;
  bool m_lastActionFailed = false;  // the Change or Delete of m_lastAction could not be written
  // The run's Changes and Deletes the drawing holds (an undo taking one back counts it off), and
  // their number when a command last changed the drawing outside the window (-1: none since
  // Start).
  int m_ownChanges = 0;
  int m_ownChangesAtOutsideChange = -1;
  bool m_entitiesHidden = false;
  std::vector<AcDbObjectId> m_userInvisibleIds;  // invisible before Hide; kept so by Show
  bool m_zoomedIn = false;
  bool m_noneIgnored = true;
  bool m_analyseXrefs = false;
  bool m_fileNameFixPending = false;
  bool m_fileNameIgnored = false;
  std::vector<nw::render::ViewCamera> m_previewViews;
  CSwitchBitmapsDialog* m_previewWindow = nullptr;  // the window owns itself
  UINT m_idleMessage = kIdleAfterUndo;
  CString m_undoMarkCmd;
  CString m_zoomExtentsCmd;
  CString m_undoOneCmd;
  CString m_reloadXrefsCmd;
  CString m_undoBackCmd;
  std::unique_ptr<FeatureTable> m_suggestedTable;
  int m_suggestedCount = 0;
  DialogLayout m_layout;
  std::thread m_idleWait;
  std::atomic<bool> m_idleWaitCancelled{false};
  // The hidden option windows this dialog made (found by title; none when they existed).
  std::unique_ptr<CDialog> m_displayOptionsWindow;
  std::unique_ptr<CDialog> m_scanCriteriaWindow;
  // Hears the editor's saves while the window exists.
  std::unique_ptr<EditorSaveWatch> m_saveWatch;
  // Hears the commands that change the conformed drawing while the window exists.
  std::unique_ptr<DrawingChangeWatch> m_changeWatch;
  // What OnBeginSave put back of the drawing it names, for OnEndSave to show again.
  struct PutBackForSave {
    AcDbDatabase* database = nullptr;
    bool entitiesHidden = false;
    bool layersShown = false;
  };
  PutBackForSave m_putBackForSave;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Greys the menu items that stand for a button (Suggest, Delete, Delete All) as the button is.
  void UpdateMenuFromButtons();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnMoveMessage(WPARAM, LPARAM);
  afx_msg void OnClose();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  afx_msg LRESULT OnInfoLink(WPARAM wParam, LPARAM);
  afx_msg void OnStartClicked() { OnStart(); }
  afx_msg void OnNextClicked();
  afx_msg void OnIgnoreClicked();
  afx_msg void OnIgnoreAllClicked();
  afx_msg void OnChangeClicked();
  afx_msg void OnChangeAllClicked();
  afx_msg void OnDeleteClicked();
  afx_msg void OnDeleteAllClicked();
  afx_msg void OnHideClicked();
  afx_msg void OnZoomClicked();
  afx_msg void OnUndoClicked();
  afx_msg void OnUndoAllClicked();
  afx_msg void OnIgnoreOffLayers();
  afx_msg void OnChangePreview() { ShowActionPreview(true, false); }
  afx_msg void OnChangeAllPreview() { ShowActionPreview(true, true); }
  afx_msg void OnDeletePreview() { ShowActionPreview(false, false); }
  afx_msg void OnDeleteAllPreview() { ShowActionPreview(false, true); }
  afx_msg void OnUndoSyncCommand() { UndoSync(); }
  afx_msg void OnSuggestionItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnSuggestionColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSuggestionDoubleClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// The one Conform dialog of the process while its window exists (null when none);
// DestroyWindow clears it.
AcadConformDialog*& ConformDialogReference();
// Owns the dialog object last made. A dialog whose window was destroyed stays allocated until
// the next open or ReleaseConformDialog, so a handler that destroyed it can return safely.
std::unique_ptr<AcadConformDialog>& ConformDialogObject();
// Frees a dialog whose window is gone; a live one is kept.
void ReleaseConformDialog();
// The database reactor's news that a drawing's database goes away: when it is the conformed
// drawing, DrawingGoneFlag is set.
void NoteDatabaseGone(const AcDbDatabase* database);
// Set when the conformed drawing's database went away; ResetConformState clears it.
bool& DrawingGoneFlag();
// The suggestion list's order: |p| 1 by name without case, 2 by score, any other 0; a
// negative p reverses it. 0 when a feature is missing.
int CompareSuggestions(const Feature* a, const Feature* b, int sortParameter);
// Whether the feature lets any property vary within a range.
bool FeatureHasRanges(const FeatureSymbology& symbology);
// A block feature that takes its block from a symbol library and does not fix the block: the
// user picks the block when the feature is applied.
bool PicksLibraryBlock(const FeatureSymbology& symbology);
// The symbology a feature is written with: the ranges dialog's choice when the feature has
// ranges (unless noRangesDialog), a library block picked by the user for a library block
// feature, else a copy of the feature's. Null on Cancel or when no block was picked.
std::unique_ptr<FeatureSymbology> MakeTargetSymbology(const Feature& feature, bool noRangesDialog);
// The group's target becomes a copy of `target`, in force for every element (own targets
// cleared).
void SetGroupTarget(SymbologyGroup& group, const RemapTarget& target);
// UNDOMARKS of the current document; -1 when it cannot be read.
int GetUndoMarkCount();
// The body of the idle wait: polls every 100 ms until the current document takes input, then
// posts the dialog's m_idleMessage to its window (a post to a window that is gone is dropped).
// Ends without posting once `cancelled` (may be null) is set: window handles cannot be asked
// from a worker thread, so the dialog sets it when its window goes.
void WaitForIdleDocument(HWND dialogWindow, UINT idleMessage, const std::atomic<bool>* cancelled = nullptr);
