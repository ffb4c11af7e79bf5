// CCMSheet: the command-mapping editor's window, a modal sheet with one tab per section of the
// mapping file, the list and inputs of the shown page, a help text area that describes the
// control in focus, and Save and Cancel.
//
// The sheet reads the file when its window initialises (reading counts as no change), writes
// it on Save (pages refresh their lists from their maps), and asks before Cancel or Close
// discards changes. Remap imports merge rules into the Levels, Colors, Weights, Line Styles and
// Cells pages, shown or not. The Colors page can be filled from a MicroStation colour table,
// each colour mapped to its nearest AutoCAD colour; a damaged table changes nothing.
#pragma once

#include <array>
#include <memory>

#include "platform/ui/afxcmn.h"
#include "platform/ui/dialog.h"
#include "switchyard/colortable.h"
#include "switchyard/helptips.h"
#include "switchyard/mappingpage.h"

namespace nw::switchyard {

class CCMSheet : public CDialog {
 public:
  static constexpr UINT kTemplateId = 107;
  static constexpr int kTabs = 12320;
  static constexpr int kLabel = 503;
  static constexpr int kEditKey = 504;
  static constexpr int kEditValue = 505;
  static constexpr int kComboKey = 506;
  static constexpr int kComboValue = 507;
  static constexpr int kInsert = 508;
  static constexpr int kDelete = 509;
  static constexpr int kList = 510;
  static constexpr int kLoadColorTable = 511;
  static constexpr int kHelpEdit = 1000;
  static constexpr int kHelpLabel = 1016;
  static constexpr UINT kMenuResource = 107;  // File > Import > the two remap tables
  static constexpr UINT kImportV7 = 108;
  static constexpr UINT kImportV8 = 109;
  static constexpr UINT kCaptionId = 1003;  // the editor's string of the sheet's caption

  // An empty path edits "commands.mapping" in `defaultFolder`.
  CCMSheet(UINT captionId, const CString& mappingFile, CWnd* parent, UINT startPage, CCMToolTipCtrl& tips,
           const CString& defaultFolder);

  const CString& mappingFile() const { return m_strMappingFile; }
  CBasePage& page(Section section) { return *pages_[static_cast<std::size_t>(section)]; }
  CBasePage& GetColorsPage() { return page(Section::Colors); }
  CBasePage& GetLineStylesPage() { return page(Section::LineStyles); }
  CBasePage& GetCellsPage() { return page(Section::Cells); }
  CBasePage& GetWeightsPage() { return page(Section::Weights); }
  CBasePage& GetLevelsPage() { return page(Section::Levels); }

  int IsModified() const { return m_nChangeFlags; }
  void SetModifiedFlag(int bits, bool on) { m_nChangeFlags = on ? (m_nChangeFlags | bits) : (m_nChangeFlags & ~bits); }

  BOOL LoadOrSave(bool load);
  BOOL SaveAll();
  BOOL QueryClose(UINT commandId);
  BOOL ImportRemapFile(BOOL v7);
  BOOL ImportRemapTable(const CString& path, int kind);
  // Replaces the Colors page's rows by the matches of the colour table file at `path`; a file
  // that cannot be read or is damaged is reported and changes nothing.
  BOOL LoadColorTable(const CString& path);
  // The MicroStation colours of the last colour table loaded.
  const ColorTable& colorTable() const { return m_colorTable; }
  void RefreshPages();
  // The text of the last failed write.
  const CString& lastError() const { return lastError_; }
  // What the help text area shows now.
  const CString& helpText() const { return helpText_; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
  afx_msg void OnInsert();
  afx_msg void OnDelete();
  afx_msg void OnInputChanged();
  afx_msg void OnImportV7() { ImportRemapFile(TRUE); }
  afx_msg void OnImportV8() { ImportRemapFile(FALSE); }
  afx_msg void OnLoadColorTable();
  DECLARE_MESSAGE_MAP()

 private:
  CBasePage& current() { return *tabPages_[static_cast<std::size_t>(currentTab_)]; }
  void showPage(int tab);
  void fillList();
  void sortList();
  void insertOrReplaceRow(const CString& key, const CString& value);
  void fillCombo(int id, const std::vector<CString>& entries);
  void selectComboText(int id, const CString& text);
  CString comboText(int id, bool firstWhenNone) const;
  void UpdateButtons();
  void registerTips();
  void showHelpFor(int controlId);
  void PlaceAsPropertySheet();
  void LayoutSheet();
  bool AskDiscardChanges();

  CCMToolTipCtrl& tips_;
  std::array<std::unique_ptr<CBasePage>, 7> pages_;    // in section order
  std::array<CBasePage*, 7> tabPages_{};              // in tab order
  int m_nChangeFlags = 0;
  CString m_strMappingFile;
  CString m_strLastImportFile;
  ColorTable m_colorTable{};
  CString lastError_;
  MappingFileState readFile_;  // the file as last read or saved, which a save merges into
  int currentTab_ = 0;
  int m_nSortColumn = 1;
  bool m_bSortAscending = true;
  int lastHelpControl_ = 0;
  CString caption_;
  CString helpText_;
  CFont sheetFont_;  // the property sheet's own, for its tabs and buttons
};

}  // namespace nw::switchyard
