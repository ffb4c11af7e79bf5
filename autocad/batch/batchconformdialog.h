// CBatchConformDialog (template 218, "Batch Conform"): the modeless window in which a user maps
// what a scan of many drawings found wrong to standard layers and features, marks elements for
// deletion, chooses the batch options and starts the batch run.
//
// Use: new, copy the run's specification into reportSpec (and, from the report path, the file
// error summary, the start-up mapping file and process-at-start), Create, set dataSource, show.
//
// Promises:
// - The data set and the two name lists are borrowed; on WM_CLOSE and on Cancel the data set
//   is released, the dialog's tables deleted and the table-name list emptied.
// - Targets are set only on the borrowed set's groups and elements; Process hands the set to the
//   batch engine and then drops what was changed, clears what failed and refreshes the tree.
//   A run that logged failures (a drawing it could not save, an element it could not fix)
//   shows them and fails the command; so does a mappings file that cannot be saved.
// - Every handler catches exceptions; the messages are those of the batch conform design.
// - ActiveBatchConformDialog() is the dialog that started up or sorted its layer list last.
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autocad/batch/conformtreectrl.h"
#include "autocad/batch/scanneddrawings.h"
#include "autocad/common/dialoglayout.h"
#include "autocad/common/ownerdrawn.h"
#include "autocad/common/splittercontrol.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afx.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/dialog.h"
#include "platform/ui/imagelist.h"
#include "qvslib/src/ftm/featuresymbology.h"

class Feature;
class FeatureTable;
struct BatchFileResult;

// The record behind each source-tree item.
struct SourceItemData {
  enum Kind : int { kLayer = 0, kGroup = 1, kFeatureType = 2, kElement = 3 };
  int kind = kLayer;
  CString text;
  CString name;
  void* object = nullptr;  // SymbologyGroup* (group items) or GroupElement* (element items)
};

// The colour of a target: red for the deletion marker, green with a feature table, else 0.
COLORREF TargetColour(const RemapTarget& target);
// " :" -> ":", ": " -> ":", ":" -> ": ", ";" -> ": ", in this order, each for every occurrence.
CString NormaliseColons(CString text);

class CBatchConformDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 218;
  // Controls.
  static constexpr int kViewLabel = 5535;
  static constexpr int kViewCombo = 4735;
  static constexpr int kNodeCombo = 4737;
  static constexpr int kViewButton = 5526;
  static constexpr int kViewName = 5527;
  static constexpr int kOptionsButton = 5523;
  static constexpr int kLoadMappingsButton = 4739;
  static constexpr int kSaveMappingsCommand = 4738;
  static constexpr int kZoomPreviewButton = 4740;
  static constexpr int kSourceTree = 1000;
  static constexpr int kSourceDescription = 4042;
  static constexpr int kFilterEdit = 4730;
  static constexpr int kClearButton = 4200;
  static constexpr int kPanelButton = 4956;
  static constexpr int kPreviewWindowButton = 4731;
  static constexpr int kList = 4044;
  static constexpr int kFeatureTree = 4955;
  static constexpr int kDifference = 4043;
  static constexpr int kMapButton = 4208;
  static constexpr int kUnmapButton = 4154;
  static constexpr int kDeleteButton = 4723;
  static constexpr int kSourcePicture = 4905;
  static constexpr int kFeaturePicture = 4906;
  static constexpr int kSourcePreviewText = 4954;
  static constexpr int kFeaturePreviewText = 4909;
  static constexpr int kSplitter = 4953;
  static constexpr int kGroupBox = 4950;
  static constexpr int kSettingsLink = 4675;
  static constexpr int kTotalErrors = 4718;
  static constexpr int kMappedErrors = 4720;
  static constexpr int kUnmapAllButton = 4254;
  static constexpr int kRemappedLayersLink = 4742;
  static constexpr int kRemappedLayers = 4743;
  static constexpr int kBrandCheck = 4748;
  static constexpr int kFixStylesCheck = 4721;
  static constexpr int kDetailsLink = 5519;
  static constexpr int kCertifyCheck = 4722;
  static constexpr int kSaveFormatCheck = 5513;
  static constexpr int kSaveFormatCombo = 5514;
  static constexpr int kAssociationsLink = 4957;
  static constexpr int kAssociations = 4958;
  // View menu commands: per layer, per feature type, per symbology; all nodes / symbologies.
  static constexpr int kViewLayerAll = 5529;
  static constexpr int kViewSymbologyOnly = 5534;
  static constexpr UINT kOptionsMenu = 5524;
  static constexpr UINT kViewMenu = 5528;
  // More elements than this start with only symbologies.
  static constexpr int kFullTreeLimit = 100000;
  // Colours of the source tree.
  static constexpr COLORREF kMappedColour = 0x8000;
  static constexpr COLORREF kDeletedColour = 233;
  static constexpr COLORREF kRemappedLayerColour = 0xA5FF;
  static constexpr int kNoImage = 100;

  CBatchConformDialog(ConformDataSet* dataSet, CStringList* tableNames, CStringList* fileNames,
                      CWnd* parent = nullptr);
  ~CBatchConformDialog() override;
  CBatchConformDialog(const CBatchConformDialog&) = delete;
  CBatchConformDialog& operator=(const CBatchConformDialog&) = delete;

  BOOL Create(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // The default button is Process: it runs the mappings instead of ending the dialog.
  void OnOK() override;
  void OnCancel() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Start-up pieces.
  void LoadFeatureTables();
  void BuildStandardLayerMap();
  void ReleaseFeatureTables();
  void BuildAnchors();

  // Views, lists and texts.
  void ShowSourceView(int view, bool force);
  void ShowRightPanel(bool tree);
  void SetFeatureListColumns();
  void SetLayerListColumns();
  void FillFeatureList(const SymbologyRecord& symbology, bool all);
  void FillLayerList(const CString& filter);
  void FillFeatureTree();
  Feature* GetSelectedTreeFeature();
  bool GetStandardLayerEntry(int index, CString& layer, CString& table) const;
  void UpdateSourceDescription();
  CString DescribeTarget(const RemapTarget& target) const;
  void UpdateDifference();
  void UpdateCounters();
  CString TableNameByNumber(int number) const;
  FeatureTable* FindTableByNumber(int number) const;
  FeatureTable* TableAtPosition(int position) const;
  std::map<CString, FeatureTable*> TablePointers() const;

  // Mapping operations.
  bool MapItem(HTREEITEM item);
  bool MarkItemForDeletion(HTREEITEM item);
  bool UnmapItem(HTREEITEM item);
  void UnmapSubtree(HTREEITEM item);
  void SetElementTarget(HTREEITEM item, const RemapTarget& target, bool own);
  void UnmapElementItem(HTREEITEM item);
  void ClearElementTargets(SymbologyGroup& group);
  bool IsSelectionUniform();
  HTREEITEM FindGroupItem(const SymbologyGroup* group) const;
  void AddLayerToFeatureMapping(const LayerToFeatureMappingItem& item);
  void RemoveLayerToFeatureMapping(const CString& layer, int elementClass);

  // Options, processing and mapping files.
  CString WriteAuxDialogSettings();
  void ReadAuxDialogSettings(const CString& text);
  // Applies a mapping file (showReport: then shows what it applied); false, after a box naming
  // it and with the running command failed, when the file cannot be opened or applied.
  bool LoadMappingFile(const CString& path, bool showReport);
  void SaveMappingsInFile();
  void Process();
  void RefreshAfterProcess();
  void DeleteMappedLeaves();
  // The version code of the chosen save format (27 without a valid choice).
  int SaveFormatVersion();

  // Handlers (public so that the links and the menus can be driven directly).
  void OnMap();
  void OnUnmap();
  void OnDelete();
  void OnUnmapAll();
  void OnOptions();
  void OnLoadMappings();
  void OnFixStyles();
  void OnSaveFormat();
  void OnViewMenu();
  void OnViewCommand(UINT id);
  void OnPanelSwitch();
  void OnFilterChange();
  void OnClearFilter();
  void OnViewCombo();
  void OnNodeCombo();
  void OnLinkClicked(int linkId);
  // Previews.
  void RefreshMappingPreview();
  void OnZoomPreview();
  void OnFeaturePreview();
  void OnPreviewWindowOpened();
  // The feature of the list's first selected row; null without one or while it lists layers.
  Feature* SelectedListFeature() const;
  // The element of the current source item (a group's first element); null for other kinds.
  GroupElement* CurrentElement() const;
  // The tool-tip text of a control.
  static CString ToolTipText(int controlId);

  // Data handed over by the opener.
  bool loadMappingFileAtStart = false;
  CString mappingFilePath;
  bool processAtStart = false;
  CReportSpec reportSpec;
  CString dataSource;
  FileErrorSummaryMap fileErrorSummary;
  std::vector<GlobalSettingsErrorSummary> globalSettingsErrors;
  ScannedDrawings scannedDrawings;  // the scan's drawings as it read them

  // State.
  int sourceView = -1;
  int rightPanelMode = 0;
  bool onlySymbologies = false;
  ConformDataSet* dataSet = nullptr;
  CStringList* tableNames = nullptr;
  CStringList* fileNames = nullptr;
  DialogLayout anchors;  // resize rules of the controls
  std::map<CString, std::unique_ptr<FeatureTable>> tables;
  std::vector<std::pair<CString, CString>> standardLayers;  // layer -> table, first table wins
  LayerMapping layerMap;
  LayerToFeatureMapping layerToFeatureMappings;
  // Symbology mapping items of loaded files that no group took, written again by a save.
  std::vector<std::wstring> carriedSymMappings;
  std::vector<Feature*> rowMap;  // row number -> candidate last listed
  // Feature-tree item data indexes this: (table position, feature id), so any number of
  // tables can be told apart.
  std::vector<std::pair<int, int>> featureTreeRefs;
  std::map<HTREEITEM, std::unique_ptr<SourceItemData>> itemRecords;
  bool rememberedMarker = false;
  FeatureSymbology rememberedSymbology;
  CString rememberedBlockText;

  CConformTreeCtrl sourceTree;
  CFeatureTreeCtrl featureTree;
  CDragDropListCtrl list;
  CHyperLink settingsLink, remappedLayersLink, associationsLink, detailsLink;
  CSplitterControl splitter;
  CImageList treeImages;
  CImageList buttonImages;

  // The kind of an item's record; -1 without one.
  int KindOf(HTREEITEM item) const;
  SourceItemData* DataOf(HTREEITEM item) const;
  // The group of a group item or of an element item's parent item; null otherwise.
  SymbologyGroup* GroupOfItem(HTREEITEM item) const;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnClose();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  afx_msg LRESULT OnLinkMessage(WPARAM wParam, LPARAM);
  afx_msg void OnSourceSelChanged(NMHDR*, LRESULT* result);
  afx_msg void OnFeatureTreeSelChanged(NMHDR*, LRESULT* result);
  afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnListColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSplitterMoved(NMHDR* header, LRESULT* result);
  afx_msg void OnSourceDoubleClick(NMHDR*, LRESULT* result);
  afx_msg void OnListDoubleClick(NMHDR*, LRESULT* result);
  afx_msg void OnZoomPreviewButton();
  DECLARE_MESSAGE_MAP()

 private:
  HTREEITEM InsertSourceItem(int kind, const CString& label, const CString& text, const CString& name, void* object,
                             int image, HTREEITEM parent);
  void InsertGroupItem(SymbologyGroup& group, HTREEITEM parent);
  void FreeItemData(HTREEITEM item);
  void FreeAllItemData();
  void FillPerLayer();
  void FillPerFeatureType();
  void FillPerSymbology();
  void AddFeatureRow(Feature& feature);
  void InsertFeatureNode(const class CFeatureTreeNode& node, int position, HTREEITEM parent);
  void ClearMappingPreview();
  // Sets the picture control's bitmap from a file (none for an empty path), freeing the old one.
  void SetPicture(int id, const CString& path);
  void ReleaseAtClose();
  bool MakeFeatureTarget(Feature& feature, RemapTarget& target);
  bool AddRangesAndBlock(Feature& feature, RemapTarget& target);
  bool MapLayerItem(HTREEITEM item, SourceItemData& data);
  void TargetGroup(SymbologyGroup& group, const RemapTarget& target, HTREEITEM groupItem);
  void DelSrcMappedEndNod(HTREEITEM item);
  void UpdateSplitterRange();
  void MoveSplitter(int delta);
  void CreateSplitter();
  void ShowResults(const class BatchConformJob& job);

  bool releasedAtClose_ = false;
  CString toolTipText_;  // the last tool-tip answer, kept while the tip shows it
};

// The dialog that started up last; null when none.
CBatchConformDialog*& ActiveBatchConformDialog();
// The sort column of the list: +/- (column + 1), 0 none; survives the dialog.
int& ListSortState();
// The symbology whose candidates the feature list shows.
SymbologyRecord& LastListedSymbology();
// True while the source tree is rebuilt.
bool& SourceTreeFilling();
