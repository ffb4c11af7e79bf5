// The Batch Conform dialog's lower half: options, the Options menu with mapping files, the
// options kept in a mapping file, the four links, and Process.
#include <algorithm>
#include <exception>
#include <string>

#include "autocad/batch/batchconformdialog.h"
#include "autocad/batch/batchconformjob.h"
#include "autocad/batch/batchresultsdialog.h"
#include "autocad/batch/layertofeaturemapdlg.h"
#include "autocad/batch/mappingfile.h"
#include "autocad/branding/certprivileges.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/common/taggedtext.h"
#include "autocad/main/session.h"
#include "autocad/scan/reporttextfile.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edprint.h"
#include "platform/mfc/afxfile.h"
#include "platform/ui/combobox.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/popupmenu.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "qvslib/src/base/filepaths.h"

namespace {

void Tell(const wchar_t* text) { ::MessageBoxW(adsw_acadMainWnd(), text, L"", MB_OK); }

struct SaveFormat {
  const wchar_t* year;
  int version;
};
constexpr SaveFormat kSaveFormats[] = {{L"2004", 25}, {L"2007", 27}, {L"2010", 29}, {L"2013", 31}};
constexpr int kDefaultSaveVersion = 27;

CString OnOff(bool on) { return on ? CString(L"ON") : CString(L"OFF"); }

CString Tagged(const wchar_t* tag, const CString& value) {
  return CString(MakeTaggedValue(tag, value.GetString()).c_str());
}

void ShowTextWindow(const CString& text) {
  AcadMultiLinesDlg dialog(CWnd::FromHandle(adsw_acadMainWnd()));
  dialog.title = L"Normwright";
  dialog.text = text;
  dialog.DoModal();
}

}  // namespace

int CBatchConformDialog::SaveFormatVersion() {
  const auto* combo = dynamic_cast<const CComboBox*>(GetDlgItem(kSaveFormatCombo));
  const int index = combo != nullptr ? combo->GetCurSel() : -1;
  return index >= 0 && index < 4 ? kSaveFormats[index].version : kDefaultSaveVersion;
}

void CBatchConformDialog::OnFixStyles() { UpdateCounters(); }

void CBatchConformDialog::OnSaveFormat() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kSaveFormatCombo));
  if (combo == nullptr) return;
  const bool checked = IsDlgButtonChecked(kSaveFormatCheck) == BST_CHECKED;
  combo->EnableWindow(checked ? TRUE : FALSE);
  combo->SetCurSel(checked ? 1 : -1);
}

CString CBatchConformDialog::WriteAuxDialogSettings() {
  CString inner;
  if (GetDlgItem(kBrandCheck) != nullptr)
    inner += Tagged(L"BrandDrawings", OnOff(IsDlgButtonChecked(kBrandCheck) == BST_CHECKED));
  if (GetDlgItem(kFixStylesCheck) != nullptr)
    inner += Tagged(L"FixLayersAndStyles", OnOff(IsDlgButtonChecked(kFixStylesCheck) == BST_CHECKED));
  if (GetDlgItem(kCertifyCheck) != nullptr)
    inner += Tagged(L"CertifyDrawings", OnOff(IsDlgButtonChecked(kCertifyCheck) == BST_CHECKED));
  const auto* combo = dynamic_cast<const CComboBox*>(GetDlgItem(kSaveFormatCombo));
  const int index = combo != nullptr ? combo->GetCurSel() : -1;
  if (IsDlgButtonChecked(kSaveFormatCheck) == BST_CHECKED && index >= 0 && index < 4)
    inner += Tagged(L"SaveFormat", kSaveFormats[index].year);
  return Tagged(L"AuxDialogSettings", inner);
}

void CBatchConformDialog::ReadAuxDialogSettings(const CString& text) {
  const std::wstring settings = GetTaggedValue(text.GetString(), L"AuxDialogSettings");
  if (settings.empty()) return;
  const std::pair<const wchar_t*, int> boxes[] = {
      {L"BrandDrawings", kBrandCheck}, {L"FixLayersAndStyles", kFixStylesCheck}, {L"CertifyDrawings", kCertifyCheck}};
  for (const auto& [tag, id] : boxes) {
    CString value(GetTaggedValue(settings, tag).c_str());
    value.Trim();
    if (value.IsEmpty()) continue;
    CheckDlgButton(id, value.CompareNoCase(L"ON") == 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  CString format(GetTaggedValue(settings, L"SaveFormat").c_str());
  format.Trim();
  if (format.IsEmpty()) return;
  int index = -1;
  for (int at = 0; at < 4; ++at)
    if (format == kSaveFormats[at].year) index = at;
  CheckDlgButton(kSaveFormatCheck, index >= 0 ? BST_CHECKED : BST_UNCHECKED);
  if (index >= 0)
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kSaveFormatCombo))) combo->SetCurSel(index);
}

void CBatchConformDialog::OnOptions() {
  try {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kLoadMappingsButton, L"Load Mappings From File...");
    menu.AppendMenu(MF_STRING, kSaveMappingsCommand, L"Save Mappings In File...");
    RECT rect{};
    if (CWnd* button = GetDlgItem(kOptionsButton)) button->GetWindowRect(&rect);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rect.left, rect.bottom + 1, this);
  } catch (const std::exception&) {
  }
}

void CBatchConformDialog::OnLoadMappings() {
  try {
    CFileDialog dialog(TRUE, L"nwxmap", L"", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING,
                       L"Map File [*nwxmap]|*.nwxmap||", this);
    if (dialog.DoModal() != IDOK) return;
    LoadMappingFile(CString(dialog.GetPathName().c_str()), true);
  } catch (const std::exception&) {
  }
}

bool CBatchConformDialog::LoadMappingFile(const CString& path, bool showReport) {
  try {
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
      // The mappings asked for are not applied: said so, also for the file the report settings
      // name, and the run fails.
      const CString refusal = L"Can not open file :" + path;
      NoteCommandRefusalInBox(adsw_acadMainWnd(), refusal);
      return false;
    }
    std::string bytes(static_cast<std::size_t>(file.GetLength()), '\0');
    if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
    const CString text(nw::fromTextFileBytes(bytes).c_str());
    CString report;
    const std::map<CString, FeatureTable*> pointers = TablePointers();
    std::vector<std::wstring> unapplied;
    if (!ApplyMappingFile(pointers, *dataSet, layerMap, layerToFeatureMappings, text, &report, &unapplied)) {
      // Neither its mappings nor its options: a refused file must not run Process its way.
      NoteCommandRefusalInBox(adsw_acadMainWnd(), L"Can not apply the mappings of file :" + path +
                                                      (report.IsEmpty() ? CString() : L" (" + report + L")"));
      return false;
    }
    for (std::wstring& item : unapplied)
      if (std::find(carriedSymMappings.begin(), carriedSymMappings.end(), item) == carriedSymMappings.end())
        carriedSymMappings.push_back(std::move(item));
    ShowSourceView(sourceView, true);
    ReadAuxDialogSettings(text);
    UpdateCounters();
    if (showReport) ShowTextWindow(report);
  } catch (const std::exception&) {
  }
  return true;
}

void CBatchConformDialog::SaveMappingsInFile() {
  try {
    const CString text =
        BuildMappingFileText(TablePointers(), *dataSet, layerMap, layerToFeatureMappings, carriedSymMappings) +
        WriteAuxDialogSettings();
    CFileDialog dialog(FALSE, L"nwxmap", L"", OFN_HIDEREADONLY, L"Map File [*.nwxmap]|*.nwxmap||", this);
    dialog.m_ofn.lpstrTitle = L"Export mappings to file";
    if (dialog.DoModal() != IDOK) return;
    const CString path(dialog.GetPathName().c_str());
    if (GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES &&
        ::MessageBoxW(adsw_acadMainWnd(), L"Overwrite existing file ?", L"Normwright", MB_YESNO) != IDYES)
      return;
    // Whole or not at all: mappings saved before stay when the new ones cannot be written.
    CString error;
    if (!WriteReportTextFile(path, text, L"mappings file", error))
      NoteCommandRefusalInBox(adsw_acadMainWnd(), error, MB_OK | MB_ICONERROR);
  } catch (const std::exception&) {
  }
}

LRESULT CBatchConformDialog::OnLinkMessage(WPARAM wParam, LPARAM) {
  OnLinkClicked(static_cast<int>(wParam));
  return 0;
}

void CBatchConformDialog::OnLinkClicked(int linkId) {
  try {
    if (linkId == kSettingsLink) {
      CString tablesText;
      for (const CString& table : reportSpec.featureTables) tablesText += table + L"\r\n";
      CString filesText;
      for (const auto& [file, unused] : reportSpec.files) filesText += GetPathFileName(file) + L"\r\n";
      CString text;
      text.Format(L"Report specification file : %s\r\n\r\nData source : %s\r\nFeature tables :\r\n%s\r\n\r\nScanned "
                  L"files :\r\n%s\r\n",
                  reportSpec.reportName.GetString(), reportSpec.database.GetString(), tablesText.GetString(),
                  filesText.GetString());
      ShowTextWindow(text);
    } else if (linkId == kRemappedLayersLink) {
      CString text = L"Remapped layers :\r\n";
      CString key;
      CBatchConformLayerMap entry;
      for (POSITION position = layerMap.GetStartPosition(); position;) {
        layerMap.GetNextAssoc(position, key, entry);
        CString line;
        line.Format(L"Layer \"%s\" mapped to \"%s\"(%s)\r\n", entry.DwgLayer.GetString(), entry.DbLayer.GetString(),
                    entry.DbFeatureTable.GetString());
        text += line;
      }
      ShowTextWindow(text);
    } else if (linkId == kAssociationsLink) {
      CLayerToFeatureMapDlg dialog(this);
      dialog.title = kBatchLayerToFeatureTitle;
      dialog.associations = layerToFeatureMappings;
      dialog.DoModal();
    } else if (linkId == kDetailsLink) {
      CBatchConformGlobSettErrorDialog dialog;
      dialog.entries = globalSettingsErrors;
      dialog.DoModal();
    }
  } catch (const std::exception&) {
  }
}

void CBatchConformDialog::Process() {
  try {
    if (nw::plugin::SwitchDataSource(reportSpec.database.GetString()) != nw::plugin::kSwitchDone) {
      const CString refusal = L"Can not switch to standard :" + reportSpec.database;
      Tell(refusal.GetString());
      // Nothing was processed: the run did not do what was asked.
      nw::ed::commandProcessor().noteFailed(refusal.GetString());
      return;
    }
    int elements = 0;
    int targeted = 0;
    dataSet->CountTargeted(elements, targeted);
    const bool fix = IsDlgButtonChecked(kFixStylesCheck) == BST_CHECKED;
    const bool certify = IsDlgButtonChecked(kCertifyCheck) == BST_CHECKED;
    const bool brand = IsDlgButtonChecked(kBrandCheck) == BST_CHECKED;
    const bool saveFormat = IsDlgButtonChecked(kSaveFormatCheck) == BST_CHECKED;
    if (targeted == 0 && !fix && !certify && !brand && !saveFormat && layerMap.IsEmpty()) {
      Tell(L"Nothing (no mappings) to process !");
      return;
    }
    // Certifying asks for the privilege once, before any drawing is changed: its box fails the
    // command, and the drawings' certifications ask nothing more.
    if (certify && !HasCertifyPrivilege(true)) return;

    BatchConformJob job;
    static_cast<CReportSpec&>(job) = reportSpec;
    job.dataSet = dataSet;
    job.dataSource = dataSource;
    if (tableNames != nullptr)
      for (POSITION position = tableNames->GetHeadPosition(); position;) job.tableNames.AddTail(tableNames->GetNext(position));
    if (fileNames != nullptr)
      for (POSITION position = fileNames->GetHeadPosition(); position;) job.drawingFiles.AddTail(fileNames->GetNext(position));
    job.fixLayersAndStyles = fix;
    job.certify = certify;
    job.brand = brand;
    job.saveInChosenFormat = saveFormat;
    if (saveFormat) job.dwgVersion = SaveFormatVersion();
    job.layerMapping = &layerMap;
    job.scannedDrawings = &scannedDrawings;
    job.fileErrorSummary = fileErrorSummary;
    job.stopAtFirstFailure = false;

    ToolsDisplay::Instance()->Reset();
    job.LoadFeatureTables();
    ProcessBatchConformJob(job);
    if (!job.log.IsEmpty()) {
      CString text;
      text.Format(L"Batch Conform : Error during processing !!!\r\n\r\n\r\n%s", job.log.GetString());
      Tell(text.GetString());
      // Each logged line is work the run did not do (a drawing not saved, an element not fixed).
      nw::ed::commandProcessor().noteFailed((L"Batch Conform : Error during processing: " + job.log).Trim().GetString());
    }
    bool rebuild = false;
    if (!layerMap.IsEmpty() && job.errorFlag == 0) {
      std::vector<SymbologyGroup*> renamed;
      dataSet->RenameMappedLayers(renamed, layerMap);
      layerMap.RemoveAll();
      rebuild = true;
    }
    for (GroupElement* element : job.failedElements) {
      element->ownTarget.Clear();
      element->targetInForce = TargetInForce::None;
    }
    dataSet->CountTargeted(elements, targeted);
    try {
      if (targeted > 0 || rebuild) {
        // The elements the run changed are done: they leave the set before the tree is rebuilt,
        // so that the next run does not apply them again.
        dataSet->RemoveTargetedElements();
        ShowSourceView(sourceView, true);
      } else {
        RefreshAfterProcess();
      }
    } catch (const std::exception&) {
      Tell(L"Error during tree reinitialization !!!");
    }
    job.ReleaseFeatureTables();
    ShowResults(job);
    if (dataSet->groups.empty()) {
      Tell(L"Batch Conform : Done !!!");
      EndDialog(IDOK);
      return;
    }
    UpdateCounters();
  } catch (const std::exception&) {
  }
}

void CBatchConformDialog::ShowResults(const BatchConformJob& job) {
  auto results = std::make_unique<CBatchConformResultsDialog>();
  results->dataSource = job.dataSource;
  for (POSITION position = job.tableNames.GetHeadPosition(); position;)
    results->tableNames.AddTail(job.tableNames.GetNext(position));
  for (POSITION position = job.drawingFiles.GetHeadPosition(); position;)
    results->fileNames.AddTail(job.drawingFiles.GetNext(position));
  results->fixLayersAndStyles = job.fixLayersAndStyles;
  results->certify = job.certify;
  results->brand = job.brand;
  results->saveInChosenFormat = job.saveInChosenFormat ? 1 : 0;
  results->dwgVersion = job.dwgVersion;
  results->results = job.results;
  OpenBatchConformResults(std::move(results));
}

void CBatchConformDialog::DelSrcMappedEndNod(HTREEITEM item) {
  for (HTREEITEM child = sourceTree.GetChildItem(item); child != nullptr;) {
    const HTREEITEM next = sourceTree.GetNextSiblingItem(child);
    DelSrcMappedEndNod(child);
    child = next;
  }
  if (sourceTree.GetChildItem(item) != nullptr) return;
  bool remove = false;
  try {
    const SourceItemData* data = DataOf(item);
    if (data != nullptr) {
      if (data->kind == SourceItemData::kLayer) {
        remove = true;
      } else if (data->kind == SourceItemData::kGroup) {
        const auto* group = static_cast<const SymbologyGroup*>(data->object);
        remove = !onlySymbologies || (group != nullptr && group->CountTargetedElements() == group->ElementCount());
      } else if (data->kind == SourceItemData::kElement) {
        const SymbologyGroup* group = GroupOfItem(item);
        const auto* element = static_cast<const GroupElement*>(data->object);
        remove = group != nullptr && element != nullptr && element->HasTargetInForce();
      }
    }
  } catch (const std::exception&) {
    acutPrintf(L"Exception in DelSrcMappedEndNod() : 2");
    return;
  }
  if (!remove) return;
  try {
    sourceTree.ClearItemColour(item);
    itemRecords.erase(item);
    sourceTree.DeleteItem(item);
  } catch (const std::exception&) {
    acutPrintf(L"Exception in DelSrcMappedEndNod() : 3");
  }
}

void CBatchConformDialog::DeleteMappedLeaves() {
  for (HTREEITEM item = sourceTree.GetRootItem(); item != nullptr;) {
    const HTREEITEM next = sourceTree.GetNextSiblingItem(item);
    DelSrcMappedEndNod(item);
    item = next;
  }
}

void CBatchConformDialog::RefreshAfterProcess() {
  DeleteMappedLeaves();
  dataSet->RemoveTargetedElements();
  // Element records point into their groups' element vectors, which the removal compacted:
  // the j-th element item of a group takes the j-th remaining element.
  for (HTREEITEM item = sourceTree.GetRootItem(); item != nullptr; item = sourceTree.NextInPreOrder(item)) {
    SourceItemData* data = DataOf(item);
    if (data == nullptr || data->kind != SourceItemData::kGroup) continue;
    auto* group = static_cast<SymbologyGroup*>(data->object);
    std::size_t index = 0;
    for (HTREEITEM child = sourceTree.GetChildItem(item); child != nullptr; child = sourceTree.GetNextSiblingItem(child)) {
      SourceItemData* childData = DataOf(child);
      if (childData == nullptr || childData->kind != SourceItemData::kElement) continue;
      childData->object = group != nullptr && index < group->elements.size() ? &group->elements[index] : nullptr;
      ++index;
    }
  }
  sourceTree.ClearAllColours();
}
