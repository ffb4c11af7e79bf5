// The feature table editor: the window (template 4020) in which a CAD manager edits one feature
// table of the standard. It is the only palette of the palette set "Features" (CFTEDlgFrame),
// docked at the left of the host's main window. On the left it shows the table as a
// DraftingTree over its CFeatureTree, under it the symbology panel of the selected feature,
// and a splitter bar (control 1001) before the options pane's place on the right. Its tool bar
// (CFTEToolBar) runs across the top; its menu (4021, ftemenu.h) drops down from the tool bar's
// Open... and Element Locate buttons and from a right click in the tree.
//
// Promises:
// - At most one editor exists (CurrentFeatureTableEditor); QVSFTETABLEEDIT replaces it only when
//   CanClose agrees, and CloseFeatureTableEditor tears it down with its frame.
// - Read-only mode is never stored: every editing operation asks IsFeatureTableReadOnly when it
//   runs. In read-only mode nothing is saved and no save question is asked.
// - Every edit marks the editor modified (SetModified(true)); only a successful Export to
//   Database or the answer No to a save question marks it unchanged. With unsaved changes of a
//   writable table, each exit asks "Save changes to Feature Table:\n'%s'" — CanClose and the
//   window's close path with Yes, No and Cancel (Cancel keeps the editor and its changes),
//   PromptSaveChanges with Yes and No.
// - Messages are titled "Normwright". Main thread only.
#pragma once

#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

#include "autocad/common/splittercontrol.h"
#include "autocad/fte/ftetoolbar.h"
#include "autocad/fte/lineweightcombocustom.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/tools/draftingtree.h"
#include "autocad/tools/featuretree.h"
#include "platform/ui/aduipaletteset.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/edit.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/static.h"

class AcDbDatabase;
class AcDbEntity;
class AcadFTEFindFeature;
class AcadFTEOptionsDialog;
class CMenu;
struct DrawingImportOptions;
class Commands;
class EditorReadOnlyScope;
class Feature;
class FeatureTable;
struct FeatureTableRow;

// What the option pages of the editor reach it through.
class IFTE {
 public:
  virtual Feature* GetCurrentFeature() = 0;
  // The current feature was changed by a page: marks the editor modified and shows it again.
  virtual void CurrentFeatureChanged() = 0;

 protected:
  ~IFTE() = default;
};

// The colour list of the symbology panel: colour indexes as item data; its ByLayer entry (256)
// is painted in the colour of the layer colour index (-1: unknown, an empty swatch).
class CAcUiColorComboBoxPlus : public CComboBox {
 public:
  static constexpr int kByBlock = 0;
  static constexpr int kByLayer = 256;
  // Fills the list with ByBlock, the seven standard colours and ByLayer.
  void FillColours();
  // Selects the entry of the colour index, adding it first (as a recent colour) when missing.
  void SelectColour(int colourIndex);
  // The selected entry's colour index; -1 without a selection.
  int GetSelectedColour() const;

  int layerColourIndex = -1;
};

class AcadFTEDialog : public CDialog,
                      public IDraftingTreeHandler,
                      public IDraftingTreeDropOwner,
                      public ToolsEventSource,
                      public IFTE {
 public:
  static constexpr UINT kTemplateId = 4020;
  // Panel and window controls.
  static constexpr int kOptionsButton = 4108, kTypeLabel = 4057, kWeightList = 4068, kElementTypeList = 4060;
  static constexpr int kLinetypeList = 4066, kLayerList = 4062, kColourList = 4064, kWeightCheck = 4067;
  static constexpr int kLinetypeCheck = 4065, kLayerCheck = 4061, kColourCheck = 4063, kNameLabel = 4055;
  static constexpr int kNameEdit = 4056, kPanelFrame = 4053, kTree = 4052, kHiddenCheck = 4148;
  static constexpr int kStatusList = 4159, kPaneFrame = 4243, kTreePlaceholder = 4244, kSplitter = 1001;
  // Commands of this window.
  static constexpr UINT kExportToDatabase = 40022, kSaveDatabaseButton = 4710, kToolsDisplayOff = 40006;
  static constexpr UINT kExportToDictionaryCommand = 40023, kExportSelectionCommand = 40024;
  static constexpr UINT kNewFeatureCommand = 4053, kNewGroupCommand = 4054, kCutCommand = 57635;
  static constexpr UINT kCopyCommand = 57634, kPasteCommand = 40029, kDeleteCommand = 40025;
  static constexpr UINT kSelectAllCommand = 40060, kToggleOptionsPaneCommand = 40056, kSortCommand = 40081;
  static constexpr UINT kFindFeatureCommand = 40026;
  // The tool bar buttons that drop the whole editor menu and its "Element Locate" popup down.
  static constexpr UINT kEditorMenuButton = 4447, kLocateMenuButton = 40055;
  // The File menu's imports.
  static constexpr UINT kImportDictionaryCommand = 4058, kImportDrawingCommand = 4060;
  static constexpr UINT kImportSpreadsheetCommand = 40003, kImportLayerStateCommand = 4062;
  static constexpr UINT kImportToolPaletteCommand = 40076;
  static constexpr UINT kExportToHtmlCommand = 4052;
  static constexpr UINT kExportToCsvCommand = 40032, kViewLayersStylesCommand = 4783;
  // The section of the editor's dialog data (remembered import files).
  static constexpr const wchar_t* kDialogDataSection = L"QVS:AcadFTEDialog";
  // Edit and File menu commands that reach the drawing and the standards.
  static constexpr UINT kMultiEditCommand = 40059, kMemorizeCommand = 4155, kSynchronizationDataCommand = 4785;
  static constexpr UINT kIdentifyFeatureCommand = 40052, kAddFeaturesCommand = 40053, kFindInDrawingCommand = 40054;
  static constexpr UINT kFeaturePreviewCommand = 40062, kGenerateIconsCommand = 40079, kDeleteIconsCommand = 40080;
  // The move buttons: to the top, one up, one down, to the bottom.
  static constexpr UINT kMoveTopCommand = 4711, kMoveUpCommand = 4712, kMoveDownCommand = 4713;
  static constexpr UINT kMoveBottomCommand = 4714;
  // Rows whose name holds this text are left out of the tree with their subtrees.
  static constexpr const wchar_t* kTreeExclusion = L"Tear off";
  // Feature flag bits the panel uses.
  static constexpr int kNameFromSymbology = 0x2;
  static constexpr int kStatusBits[] = {0x200, 0x2000, 0x8000, 0x4000};
  // Layout: the panel's height and the options pane's width when the panel's controls give
  // none, the panel's margin below its controls, and the least width and height of the layout.
  static constexpr int kDefaultPanelHeight = 208, kDefaultPaneWidth = 357, kPanelMargin = 28;
  static constexpr int kMinimumTreeWidth = 193, kMinimumLayoutHeight = 330;

  explicit AcadFTEDialog(CWnd* parent = nullptr);
  ~AcadFTEDialog() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Key-downs of the editor and its controls reach OnKeyDown before their own handling.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Ctrl+A (the name edit's text, else Select All), and in the tree Delete, Ctrl+X, Ctrl+C and
  // Ctrl+V as their commands; true when the key was taken. In read-only mode the keys that
  // change the table are taken and do nothing, as their greyed commands do.
  bool OnKeyDown(const MSG& message);

  // Loads the tables into the model and fills the tree; 1.
  int OpenTables(const std::vector<CString>& names, int unused = 0);
  // Turns the tools display off (posts 40006); 1.
  int UpdateMenus();
  // The features the Cut or Copy marks name, in marking order, and whether they were copied.
  struct MarkedFeatures {
    std::vector<const Feature*> features;
    bool copy = false;
  };
  MarkedFeatures GetMarkedFeatures() const;
  // The tree again from the model. The rebuilt tree has new items, so the Cut or Copy marks are
  // put again on the features they named (those of `marks`, taken before the features were
  // renumbered, or else the tree's own), under the Ids the features have now.
  void ReloadTree(int unused = 0);
  void ReloadTree(const MarkedFeatures& marks);
  void SetModified(bool modified);
  bool IsModified() const { return modified_; }
  // False only when the user cancels the save question.
  bool CanClose();
  // Closes the preview, saves the tree expansion and asks Yes/No to save unsaved changes.
  void PromptSaveChanges();
  // The table of the selected row's top-level row; null when none.
  FeatureTable* GetCurrentTable() const;
  // The feature of a row in table 0; null for none.
  Feature* GetTreeItemFeature(HTREEITEM item) const;
  // The feature of the row data (a feature Id) in table 0; null when none.
  Feature* FeatureForRowData(LPARAM data) const;
  // Writes the table under a new version; the No/Yes of the save questions lead here.
  void OnExportToDatabase();
  // The whole table (40023) or the selected branches (40024), each branch's first feature under
  // the root row, to a dictionary file the user chooses; the editor's own table and state are
  // not touched.
  void OnExportToDictionary();
  void OnExportSelectionToDictionary();
  // Before a save: gives the table's features the Ids of their places in the tree (pre-order from
  // the root; rows outside the tree after them) unless their Ids already give that order
  // (CFeatureTree::NumberForSave), keeps the (old, new) pairs in RenumberedIds, moves the feature
  // pictures along, maps ChangedFeatureIds and draws those features' pictures again.
  // Returns the numbering it replaced, which RestoreNumbering gives back (Ids, parents, the
  // changed features and their pictures) when the save it was for is refused.
  struct Numbering {
    std::vector<std::tuple<Feature*, int, int>> rows;  // feature, Id, ParentId
    std::vector<int> changed;
  };
  Numbering RenumberFeatures(FeatureTable& table);
  void RestoreNumbering(FeatureTable& table, const Numbering& before);

  // Tree editing. Every operation works on table 0 and keeps the table, the model and the tree's
  // items in step; a refused operation changes none of them. Only an operation that changed the
  // table marks the editor modified.
  void OnNewFeature();
  void OnNewGroup();
  // Cut and Copy only mark the selected rows; Paste reads their features and consumes the marks.
  void OnCut();
  void OnCopy();
  void OnPaste();
  void OnDelete();
  void SelectAll();
  // mode 1 one up, 2 to the top, 3 one down, 4 to the bottom; stops at the first row that cannot.
  void MoveSelectedItems(int mode);
  // A feature (flags 0) or group (flags 8) under the selected place; true when it was added.
  bool NewFeature(const CString& name, int flags);
  // The drop of a row on another: mode 1 moves the source, 2 copies its subtree. The host offers
  // no drag gesture, so this is the call a drop would make. False when refused.
  bool DropTreeItem(HTREEITEM source, HTREEITEM target, int mode) override;
  // Selects the row of the Id; with `notify` the current feature is told it changed.
  void SelectFeatureById(int id, bool notify);
  // The row of the feature; null when none or its parent is not in its table.
  HTREEITEM FindTreeItem(const Feature& feature) const;
  // The caret row's feature when the row has a text and an Id above 0 (never the root row).
  Feature* GetSelectedTreeFeature() const;
  void OnToggleOptionsPane();
  // Switches between the tree and the find list (made on first use) in the same place.
  void OnFindFeature();
  bool InListView() const { return toolBar_.listView; }
  AcadFTEFindFeature* FindList() const { return findList_.get(); }
  // The find list's single selected row's feature becomes the current one; null hides the panel.
  void ShowFoundFeature(Feature* feature);
  // Orders the tree by the sort settings the user confirms, renumbers and marks the editor
  // modified; the selected features stay selected under their new Ids.
  void OnSort();
  bool IsReadOnly() const;
  // Holds feature tables read-only while the editor's window lives when told to: the Conform
  // dialog was visible at opening, or a table opened holds a text cut to fit its field.
  void HoldReadOnly(bool hold);
  // The splitter moved by `distance`: the left side widens and the options pane moves.
  void OnSplitterMoved(int distance);

  // Imports. Each changes the table in memory only and marks the editor modified when it added
  // anything; the target table is the current one, else the model's first.
  struct DictionaryImportResult {
    int status = 0;  // 1 done, 0 refused (unsaved changes), -1 stopped by an error
    std::vector<CString> imported, skipped;  // the files read, and those that could not be
  };
  // Asks for dictionary files (refused with unsaved changes) and imports them.
  void OnImportDictionary();
  // Asks whether the features of the file `path` whose names the table already holds (`held`)
  // are imported again as further features; true for Yes.
  bool ImportHeldFeaturesAgain(const CString& path, const std::vector<CString>& held);
  // Asks whether the file's features of names the table already holds are imported again; on
  // No leaves them out of `rows` (groups are always imported).
  void LeaveOutExistingFeatures(const FeatureTable& table, const CString& path, std::vector<FeatureTableRow>& rows);
  // Adds every record of the files but their roots, with new Ids, under the selected group, or
  // right after the selected feature in file order, or under the root. A record's parent is
  // resolved within its own file; one the file lacks puts it at that place too.
  DictionaryImportResult ImportDictionaryFiles(const std::vector<CString>& paths);
  void OnImportLayerStateFile();
  // A new group under the root with one feature per layer of the state but "0"; 1 when a
  // feature was made. The working drawing is not changed.
  int ImportLayerStateFile(const CString& path);
  // The file chosen in the host's file dialog, offering the one remembered under `key`; empty
  // when none. REQUIRES: extensions.
  CString PickImportFile(const wchar_t* key, const wchar_t* extensions);
  // The bar laid over the tree while the layer state import runs.
  void ShowProgressBar();
  CProgressCtrl* ProgressBar() const { return m_progress.get(); }
  // Asks for the drawing and the per-layer checks (CImportDWGFileOptionsDlg) and imports it.
  void OnImportDrawingFile();
  // Into the selected group (a feature's group) and the root; false when nothing is selected,
  // the drawing cannot be read, the DEFAULT lineweight question is not answered Yes, or the
  // session may not write the standards.
  bool ImportDrawingFile(const DrawingImportOptions& options);
  // One "All Type" feature per layer of the drawing at the root; the number made, -1 after an
  // exception. A layer whose name the feature's layer field cannot hold whole gives no feature:
  // a line for it goes to `refused`.
  int CreateLayerFeatures(AcDbDatabase* drawing, const DrawingImportOptions& options, CString& refused);
  // Asks for a tool palette export (".xtp") and imports it.
  void OnImportToolPalette();
  // One group per palette under the selected group (a feature's group), one feature per tool;
  // tool groups (types 3 and 4) nest one level. 0.
  int ImportToolPalette(const CString& path);
  // Sectioned CSV: the export previews the table, writes the file and opens a copy of the
  // workbook template beside it in Excel; the import previews and checks a file and adds it
  // under the selected group (features of names the table holds only when the user says so);
  // the view only previews the layers, linetypes and styles.
  void OnExportToCsv();
  void OnImportSpreadsheet();
  void OnViewLayersStyles();
  // The group of the selected feature's row; null for a group's or the root's row, or nothing.
  Feature* GetSelectedItemGroup() const;
  // The table through the dictionary report printer (HTMLReportEXE) to an HTML page the user
  // names, which is opened when the printer wrote it. Nothing when logged out or read-only.
  void OnExportToHtml();

  // Multi edit: the selected features (tree or find list, unknown classes left out) in
  // CAcadFTEAttributes; "No Feature Selected" without any.
  void OnMultiEditSymbology();
  // Gathers the features the multi edit works on, in selection order.
  std::vector<Feature*> GatherMultiEditSelection() const;

  // Memorizing the current drawing's layers, linetypes and styles into the standard of the
  // editor's first table (ftememorize.cpp). Add (replace false) writes only names the store
  // lacks; replace empties the store first. Each fills its count and its list (names, each
  // followed by CR LF, in the drawing's order) and gives false when the drawing's table or the
  // store cannot be opened, or when an entry is refused. The command runs in one transaction
  // (standardsreplacement.h): any failure keeps the standard.
  void OnMemorizeLayersStyles();
  void OnShowSynchronizationData();
  // A layer named beyond the standard's column or on a linetype the drawing lacks, or a
  // linetype whose definition is longer than its column or cannot hold its text, is left out,
  // its line (LayerLeftOutLine, or 'The layer|linetype "<name>" is not imported: …') added to
  // `leftOut` when given.
  static bool MemorizeLayersAndLinetypes(const CString& table, AcDbDatabase* drawing, int& layerCount,
                                         CString& layers, int& linetypeCount, CString& linetypes, bool replace,
                                         CString* leftOut = nullptr);
  // Empty when the layer's name fits a feature's layer field and the standard's layer column
  // (both 255 characters); else the line an import names the layer with, ended by a line feed:
  // 'The layer "<at most 40 characters>…" is not imported: Layer longer than 255 characters.'
  static CString LayerLeftOutLine(const CString& layerName);
  // True when a feature of the layer would hold its name cut to fit, or one its key-ins cannot
  // hold (KeyinCannotHold), and so would stand for another layer: the line naming it
  // (LayerLeftOutLine, or 'The layer "<name>" is not imported: <why>') is then added to
  // `refused` (once, however many features it refuses).
  static bool LayerNameRefused(const CString& layerName, CString& refused);
  // `storeRefused` (when given) is set when the false came from the store, not the drawing.
  static bool MemorizeDimStyles(const CString& table, AcDbDatabase* drawing, int& count, CString& names, bool replace,
                                bool* storeRefused = nullptr);
  static bool MemorizeTextStyles(const CString& table, AcDbDatabase* drawing, int& count, CString& names, bool replace,
                                 bool* storeRefused = nullptr);
  static bool MemorizeMLeaderStyles(const CString& table, AcDbDatabase* drawing, int& count, CString& names,
                                    bool replace, bool* storeRefused = nullptr);
  // A layer other than "0" has the lineweight DEFAULT.
  static bool HasDefaultLineweightLayers(AcDbDatabase* drawing);

  // Drawing tools (ftedrawingtools.cpp): the host's current selection against the table.
  // Identify selects the first feature the first selected element conforms to (drawing scale
  // off); Add makes a feature of every selected element that no feature accepts (never of
  // certification entities and anonymous blocks) as the last children of the selected group;
  // Find lists the current space's elements that conform to the selected feature in the
  // editor's element viewer.
  void OnIdentifyFeature();
  void OnAddFeatures();
  void OnFindFeatureInDwg();
  void OnFeaturePreview();
  void OnGenerateFeatureIcons();
  void OnDeleteFeatureIcons();
  // The first feature of the table, in table order, the entity conforms to; false when none.
  bool FindMatchingFeature(FeatureTable& table, const AcDbEntity* entity, Feature*& feature);
  // The new feature made from the entity under `parentId` (table 0); null when the entity is
  // passed over, already matches (with `reportMatch` the user is told), or gives no key-ins.
  Feature* AddFeatureFromEntity(const AcDbEntity* entity, FeatureTable& table, int parentId, bool reportMatch);

  CFeatureTree& Model() { return model_; }
  // The options pane (made with the window); null before.
  AcadFTEOptionsDialog* OptionsDialog() const { return optionsDialog_.get(); }
  DraftingTree& Tree() override { return tree_; }
  Commands* commands = nullptr;

  // IDraftingTreeHandler
  bool OnItemSelected(const TVITEMW* item) override;
  bool IsItemGrayed(HTREEITEM item) override;
  // Deletes the row's feature (a non-empty group with everything below it, after a question when
  // `confirm`); nonzero when it was deleted and the row may go. The root row never goes.
  int OnDeleteItem(HTREEITEM item, bool confirm) override;
  // ToolsEventSource
  void OnFeatureIdentified(CString parentText, CString featureName, bool refresh) override;
  void OnFeatureAdded(const Feature& feature, const CString& tableName) override;
  CWnd* GetToolBar() override { return toolBar_.GetSafeHwnd() != nullptr ? &toolBar_ : nullptr; }
  // IFTE
  Feature* GetCurrentFeature() override { return currentFeature_; }
  void CurrentFeatureChanged() override;

  // The editor's menus; in read-only mode the whole menu and "&Edit" do not drop down.
  // The whole menu at the window's lower left corner (tool bar button Open...).
  void OnEditorMenu();
  // "Element Locate" below its tool bar button.
  void OnLocateToolsMenu();
  // "&Edit" at the cursor (a right click in the tree).
  void ShowEditContextMenu();

  // Draws the selected row's feature into the open feature preview window; nothing without one.
  void RefreshPreview();

  // The symbology panel.
  void ShowFeature(Feature* feature);
  void CommitName();
  void FillElementTypeList();
  void FillStatusList();
  void FillLayerList();
  void FillLinetypeList();
  void FillWeightList();
  // Sets / clears the mask in the feature's node and everything below it (table 0).
  void SetNodeFlags(Feature* feature, int mask);
  void ClearNodeFlags(Feature* feature, int mask);

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  afx_msg LRESULT OnPreviewOpened(WPARAM, LPARAM);
  afx_msg LRESULT OnPreviewReady(WPARAM, LPARAM);
  afx_msg void OnDestroy();
  afx_msg void OnShowWindow(BOOL show, UINT status);
  // Lays the tree, the symbology panel, the options pane's place and the splitter out in the
  // window, which is taken as at least as large as the layout needs.
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnNameChanged();
  afx_msg void OnElementTypeChanged();
  afx_msg void OnLayerCheck();
  afx_msg void OnColorCheck();
  afx_msg void OnLinetypeCheck();
  afx_msg void OnWeightCheck();
  afx_msg void OnLayerChanged();
  afx_msg void OnColorChanged();
  afx_msg void OnLinetypeChanged();
  afx_msg void OnWeightChanged();
  // The DEFAULT lineweight note, until the user asks not to see it again (for this run).
  afx_msg void OnWeightDropDown();
  afx_msg void OnHiddenCheck();
  afx_msg void OnStatusChanged();
  DECLARE_MESSAGE_MAP()

 private:
  // Asks the save question of the exits; false for Cancel, and for a Yes whose save did not end
  // (its version dialog cancelled, or the save failed), so the edits are not closed away.
  // `withCancel`: Yes, No and Cancel.
  bool AskToSave(const CString& tableName, bool withCancel, CWnd* owner);
  // The handling of a command; OnCommand brings the tool bar up to date after it.
  BOOL RouteCommand(WPARAM wParam, LPARAM lParam);
  // Moves every child down by the tool bar's height and makes the window that much higher.
  void MakeRoomForToolBar();
  // Greys what the editor's state does not allow in its menu.
  void PrepareEditorMenu(CMenu& menu) const;
  // Drops down the popup of the editor menu at the positions (none: the whole menu); its
  // command is posted to the editor. False when nothing was chosen.
  bool TrackEditorMenu(std::initializer_list<int> positions, POINT at);
  CString TableNameOfCurrentFeature() const;
  void ClosePath();
  // The steps both dictionary exports share; true when a file was written.
  bool ExportToDictionary(bool selectionOnly);
  // An export that could not write its file fails the command naming the file.
  static void NoteExportFailed(const CString& path);
  // True, after saying which feature and text and failing the command as NoteExportFailed, when
  // one of the features of table `tableName` to export holds a stored text cut to its field: the
  // export would write the cut text as whole.
  bool RefusesExportOfCutText(const CString& tableName, const std::vector<const Feature*>& features,
                              const CString& path);
  void OnCheck(int checkId, int listId, int slot);
  // After a value change: the name again when it summarises the checks, key-ins, find list.
  void AfterValueChange();
  // Loads the current feature into the option tabs again (after its values or type changed).
  void ReloadOptionTabs();
  // The current feature's name made from its symbology, shown and committed.
  void ShowRegeneratedName();
  void ApplyStatusToSelection(int setBit, bool clearFirst);
  void ShowPanelControls(bool show);
  void MoveControlBy(int id, int dx, int dy, int dw, int dh);
  // Lays the options pane over its place (the pane frame).
  void PlaceOptionsPane();
  // Tree editing helpers (ftetreeediting.cpp).
  // Runs the command when it is one of the tree's; false otherwise.
  bool RunTreeCommand(UINT id);
  // The rows of the node's subtree at the node's place among its siblings' rows; `asNew` shows
  // the top row bold and checked. Null when the parent has no row.
  HTREEITEM InsertNodeItems(const CFeatureTreeNode& node, bool asNew);
  // A copy of every field of the source under the new Id and parent; never a second root.
  std::unique_ptr<Feature> CopyOfFeature(const Feature& source, int id, int parentId) const;
  // Inserts the copy into the model and the table (first child of `referenceId` or right after
  // it) and its row, and selects it; the new Id, or -1 when refused.
  int PlaceCopy(std::unique_ptr<Feature> copy, int referenceId, bool asFirstChild);
  bool PasteSubtree(const std::vector<Feature*>& subtree, const Feature& source, int& anchorId, bool intoGroup);
  // Pastes the marked rows; true when anything was pasted.
  bool PasteMarkedItems();
  // Step of New Feature and New Group: modified, the name edit focused with its text selected.
  void AfterNewItem();
  // In list view: tells the user to switch to the tree and answers true.
  bool RefusedInListView() const;
  // The find list again when it has a table.
  void RefreshFindList();
  // The multi edit, memorize and drawing tools commands; false for other ids.
  bool RunDrawingCommand(UINT id);
  // An unbound feature gets the editor's commands and its symbology from its key-ins.
  void BindToCommands(Feature& feature) const;
  // After a multi edit that changed the features: one becomes current, several leave none.
  void AfterMultiEdit(const std::vector<Feature*>& selected);
  // Imports and exports of the File menu (fte*import.cpp, ftehtmlexport.cpp).
  bool RunImportExportCommand(UINT id);
  FeatureTable* ImportTargetTable() const;
  // A feature made by the drawing import: bound, named by its key-ins (discarded without any),
  // made current and placed last under `parentId`.
  enum class Placed { Discarded, Made, Inserted };
  Placed NameAndPlaceNewFeature(std::unique_ptr<Feature> feature, int parentId, bool allTypes);
  // Moves the nodes of `ids` (children of `parentId`'s node) right after `anchorId`, in order.
  void PlaceAfter(int anchorId, int parentId, const std::vector<int>& ids);

  CStatic typeLabel_, nameLabel_, paneFrame_, treePlaceholder_;
  CAcUiLineWeightComboBoxCustom weightList_;
  CComboBox elementTypeList_, linetypeList_, layerList_, statusList_;
  CAcUiColorComboBoxPlus colourList_;
  CButton optionsButton_, weightCheck_, linetypeCheck_, layerCheck_, colourCheck_, panelFrame_, hiddenCheck_;
  CEdit nameEdit_;
  DraftingTree tree_;
  CSplitterControl splitter_;
  CommandPoster commandPoster_;
  bool optionsPaneShown_ = true;
  CFTEToolBar toolBar_;
  std::unique_ptr<AcadFTEFindFeature> findList_;
  std::unique_ptr<AcadFTEOptionsDialog> optionsDialog_;
  int keepFocus_ = 1;
  Feature* currentFeature_ = nullptr;
  bool modified_ = false;
  bool showingFeature_ = false;
  bool closed_ = false;
  std::unique_ptr<EditorReadOnlyScope> readOnlyScope_;
  std::unique_ptr<CProgressCtrl> m_progress;
  CFeatureTree model_;
};

// The palette set that hosts the editor: "Features", docked left. It is a report viewer frame
// for the layout: kept in "NormwrightFteFrameSet.xml" in the roamable root folder (element
// "PS"); a missing or unreadable file leaves the default layout. Its closing and its pages are
// its own.
class CFTEDlgFrame : public CReportViewerFrame {
 public:
  static constexpr const wchar_t* kLayoutFile = L"NormwrightFteFrameSet.xml";

  // The user closes the set: refused (the editor keeps the focus) when the editor's CanClose
  // refuses; else the layout is saved and the palettes go, the editor object staying current.
  bool OnClosing() override;
  void LoadLayout() override { LoadLayoutFrom(kLayoutFile); }
  void SaveLayout() override { SaveLayoutTo(kLayoutFile); }
  // Removes every palette, last first; deletes them when asked.
  void RemoveAllPalettes(bool deletePalettes);
};

// The ids changed since the editor was last marked unchanged (each once), and the (old id, new id)
// pairs of the last renumbering.
std::vector<int>& ChangedFeatureIds();
std::vector<std::pair<int, int>>& RenumberedIds();
// The process-wide editor: null when none.
AcadFTEDialog*& CurrentFeatureTableEditor();
// The process-wide preview guards: the one-shot skip of the next CloseFeatureTableEditor.
bool& SkipNextEditorClose();
// The feature behind a tree row's data in the open editor (its window created); null otherwise.
Feature* FeatureOfOpenEditor(LPARAM data);
// What the conform, quick-check and batch-conform commands and the start of QUIT run before
// they go on: the open editor's PromptSaveChanges; nothing without an editor window.
void PromptFeatureTableEditorSaveChanges();
// The editor's palette set, made, docked and given its layout on first use, and shown.
CFTEDlgFrame* GetFeatureTableEditorFrame();
// Tears the editor down (layout, the Yes/No save question, palettes, the editor, the frame);
// false without a frame. Right after the feature preview closed its drawing (SkipNextEditorClose)
// it only clears that flag.
bool CloseFeatureTableEditor();
// Opens the editor on the tables (read-only users get all of them, others the first after the
// "Multiple tables" message); keeps the open editor when its CanClose refuses. REQUIRES: at
// least one name. 1.
int OpenFeatureTableEditor(const std::vector<CString>& names, bool conformDialogVisible);
