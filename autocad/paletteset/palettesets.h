// The drafting palette sets: the Draft set "Normwright Draft" (one palette per feature table,
// plus a folder palette while the drafter browses a folder), the History, Favorites and Find
// sets, and tear-off sets that hold one torn-off folder. Each is a CMyPaletteSet of the host's
// palette framework; each palette a CMyPalette with a CMyListCtrl (and, in Draft and tear-off
// sets, a CMyToolBar above it).
//
// One global object each (PaletteSets()), empty while absent; openers create them, closers
// (CloseDraftingPaletteSet, then deleting) end them. Everything that needs the catalogue, the
// history or the favorites goes through the global Draft set; without it those lists stay
// empty. The framework's close box runs OnClosing, which leaves the object to the next opener
// or closer. The Layer Filter set lives in layerfilterpalette.h; its button opens it. Nothing
// here reports to the user. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "autocad/paletteset/palettecatalogue.h"
#include "autocad/paletteset/palettelist.h"
#include "autocad/paletteset/palettepictures.h"
#include "platform/ui/aduipaletteset.h"

class CAcadRangesDialog;
class CEdit;
class CMultiComboBox;
class CMyBitmapButton;
class CMyToolBar;
class CMyPaletteSet;

// Commands of the palettes' tool bars and menus.
inline constexpr UINT kCmdHome = 40038;
inline constexpr UINT kCmdBack = 40045;
inline constexpr UINT kCmdForward = 40046;
inline constexpr UINT kCmdHistory = 40047;
inline constexpr UINT kCmdFavorites = 40048;
inline constexpr UINT kCmdDrawingScale = 40050;
inline constexpr UINT kCmdChangeFeatureTables = 40051;
inline constexpr UINT kCmdFindFeature = 40061;
inline constexpr UINT kCmdLayerFilter = 40063;

inline constexpr DWORD kPaletteSetWindowStyle = 4194304;
inline constexpr DWORD kPaletteSetStyle = 78;
inline constexpr RECT kPaletteSetRect{0, 0, 250, 500};
inline constexpr int kPaletteMinimumWidth = 16;
inline constexpr int kPaletteMinimumHeight = 75;
inline constexpr int kFindListTop = 50;

class CMyPalette : public CAdUiPalette {
 public:
  CMyPalette();
  ~CMyPalette() override;

  std::unique_ptr<CMyToolBar> toolBar;  // null for History, Favorites and Find palettes
  std::unique_ptr<CMyListCtrl> list;
  int paletteIndex = 0;  // a table palette: its table index
  int folderId = 0;      // the folder shown; 0 for a table palette
  CString name;
  std::unique_ptr<CMyBitmapButton> clearButton;  // Find palette only
  std::unique_ptr<CEdit> nameEdit;               // Find palette only
  std::unique_ptr<CMultiComboBox> typeFilter;    // Find palette only
  bool isFolderPalette = false;
  bool filterReady = false;  // Find palette: its controls are built, so filter changes search

  CMyPaletteSet* set() const;

  void OnSetActive() override;
  void GetMinimumSize(CSize& size) override { size = CSize(kPaletteMinimumWidth, kPaletteMinimumHeight); }
  // True only while the palette's set floats.
  bool CanFrameworkTakeFocus() override;
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnNameChange();
  afx_msg void OnTypeFilterChange();
  afx_msg void OnClearFilter();
  // Lays the tool bar, the list (and the Find controls) out over the client area.
  void LayOut();

 protected:
  DECLARE_MESSAGE_MAP()
};

enum class PaletteSetKind { Draft, History, Favorites, Find, TearOff, LayerFilter };

class CMyPaletteSet : public CAdUiPaletteSet {
 public:
  CMyPaletteSet();
  ~CMyPaletteSet() override;

  virtual PaletteSetKind kind() const { return PaletteSetKind::Draft; }

  // Loads the catalogue for `tableNames` and builds the Draft set. REQUIRES: the window exists.
  void BuildDraftSet(const std::vector<CString>& tableNames);
  // Drafts a palette row's feature (on the Draft set).
  void DraftFeature(const PaletteFeatureItem& item);
  // Deletes the loaded tables, saves the torn-off folders, empties every list.
  void ReleaseContents();
  void ClearRowPictures() { rowPictures.clear(); }

  // Layout and open state (see palettestatefiles.h).
  virtual void LoadLayout();
  virtual void SaveLayout();
  // Draft set: 1 when the global Draft set exists; the others' recorder is SaveOpenStateValue.
  virtual void SaveOpenState();
  virtual BYTE LoadOpenState();
  virtual void WriteDefaultLayout(const CString& path);
  virtual CString layoutFileName() const { return L"Draft.xml"; }
  virtual CString openStateFileName() const { return L"palettes.sta"; }
  void SaveOpenStateValue(BYTE value);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  bool OnClosing() override;
  afx_msg LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);

  // The image list every list of the set takes as its normal and small images: it gives the rows
  // their height, 32 x 32 as the row pictures (held by the lists) are drawn. Kept before the
  // palettes, so that it outlives their lists.
  CImageList rowImages;
  // The palettes the set built (table palettes, or the one palette of the other sets); the
  // folder palette is held apart.
  std::vector<std::unique_ptr<CMyPalette>> palettes;
  std::unique_ptr<CMyPalette> folderPalette;

  bool ownCommand = false;
  bool navigating = false;
  bool tearingDown = false;  // palettes leaving the set are not activated as navigation
  PaletteCatalogue catalogue;  // the Draft set's only
  int currentTableIndex = 0;
  std::vector<PaletteFeatureRef> history;    // oldest first, at most 10
  std::vector<PaletteFeatureRef> favorites;  // in the order of adding
  // The files' entry lines of feature tables not loaded now, kept to be written again.
  std::vector<CString> otherTablesHistory, otherTablesFavorites, otherTablesTornOff;
  std::vector<PaletteFeatureItem> allFeatures;
  std::vector<int> backList;
  std::vector<int> forwardList;
  PaletteRowPictures rowPictures;  // scratch pictures of the fill running
  std::unique_ptr<CAcadRangesDialog> rangesDialog;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CMyHistoryPaletteSet : public CMyPaletteSet {
 public:
  PaletteSetKind kind() const override { return PaletteSetKind::History; }
  CString layoutFileName() const override { return L"history.xml"; }
  CString openStateFileName() const override { return L"history.sta"; }
  bool OnClosing() override;
};

class CMyFavouritesPaletteSet : public CMyPaletteSet {
 public:
  PaletteSetKind kind() const override { return PaletteSetKind::Favorites; }
  CString layoutFileName() const override { return L"favorites.xml"; }
  CString openStateFileName() const override { return L"favorites.sta"; }
  bool OnClosing() override;
};

class CMyFindPaletteSet : public CMyPaletteSet {
 public:
  PaletteSetKind kind() const override { return PaletteSetKind::Find; }
  CString layoutFileName() const override { return L"find.xml"; }
  CString openStateFileName() const override { return L"find.sta"; }
  bool OnClosing() override;
};

class CMyTearOffPaletteSet : public CMyPaletteSet {
 public:
  PaletteSetKind kind() const override { return PaletteSetKind::TearOff; }
  bool OnClosing() override;
  // The layout file of the key ("%s %d.xml": table name, folder id); no file for a table name
  // that is not a valid feature-table name.
  void LoadLayout(int key);
  void SaveLayout(int key);
  void LoadLayout() override { LoadLayout(key); }
  void SaveLayout() override { SaveLayout(key); }

  int folderId = 0;
  int key = 0;
  bool closed = false;  // closed by its close box or toggled off: never drafted from or shown again
};

struct DraftingPaletteSets {
  std::unique_ptr<CMyPaletteSet> draft;
  std::unique_ptr<CMyHistoryPaletteSet> history;
  std::unique_ptr<CMyFavouritesPaletteSet> favorites;
  std::unique_ptr<CMyFindPaletteSet> find;
};
DraftingPaletteSets& PaletteSets();
CMyPaletteSet* DraftSet();

// Builders of created sets.
void BuildHistoryPaletteSet(CMyPaletteSet& set);
void BuildFavoritesPaletteSet(CMyPaletteSet& set);
void BuildFindPaletteSet(CMyPaletteSet& set);

// Tool bar commands that show a set.
void OpenHistoryPaletteSet();
void OpenFavoritesPaletteSet();
void OpenFindPaletteSet();
void OpenLayerFilterPaletteSet();

// Saves the set's layout, removes the folder palette and then every palette, the last first.
// The set itself stays; callers delete it. A null set is ignored.
void CloseDraftingPaletteSet(CMyPaletteSet* set);
// Closes and deletes the History, Favorites or Find set when it exists, enabling its button.
void CloseAndDeleteHistorySet();
void CloseAndDeleteFavoritesSet();
void CloseAndDeleteFindSet();

// Shared buttons (History, Favorites, Find Feature, Layer Filter) go to every palette of the
// Draft set and of every open tear-off set; other buttons to the palettes of `set`.
void SetPaletteToolBarButtonState(CMyPaletteSet* set, UINT commandId, BYTE state);
// The four shared buttons enabled exactly when their set is not open.
void UpdateSharedPaletteButtons();

bool IsHistorySetOpen();
bool IsFavoritesSetOpen();
bool IsFindSetOpen();
bool IsLayerFilterSetOpen();

// A palette of `set` with a list control over its client area (and a tool bar when asked for),
// added to `set` and owned by it.
CMyPalette& AddListPalette(CMyPaletteSet& set, const CString& name, int paletteIndex, int folderId, bool withToolBar,
                           bool isFolderPalette);
// Enables docking everywhere, restores at the left dock bar, loads the layout, shows the set
// and makes it opaque.
void ShowBuiltPaletteSet(CMyPaletteSet& set);
// Table palette rows: a table's top-level listable items.
void FillTablePalette(CMyPaletteSet& set, CMyPalette& palette, const PaletteTableRecord& record);
// Adds one row (text, row data, tool tip) and collects its picture into the set's scratch.
void AddPaletteRow(CMyPaletteSet& set, CMyListCtrl& list, const PaletteFeatureItem& item, const CString& toolTip);
