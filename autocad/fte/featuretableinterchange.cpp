#include "autocad/fte/featuretableinterchange.h"

#include <set>
#include <stdexcept>

#include "autocad/common/commands.h"
#include "autocad/fte/featureinterchangerow.h"
#include "qvslib/src/ftm/interchangetext.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/sqldialect.h"
#include "platform/cad/acedads.h"
#include "platform/mfc/afxexcept.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretablename.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"

namespace {

CString quoted(const CString& text) { return L"\"" + text + L"\""; }

CString localTimeText() { return CString(nw::fromAnsi(knMisc_getAsciiTimeA()).c_str()); }

template <typename Record>
void setHeader(InterchangeTable& table) {
  table.columnNames = Record::ImportColumns();
  table.columnTypes = Record::ImportColumnTypes();
}

// Rows of every style of the store, in ascending order of name; false when it does not open.
template <typename Store, typename Record>
bool loadStyles(InterchangeTable& table, const CString& tableName) {
  setHeader<Record>(table);
  Store store;
  if (!store.Open(tableName)) return false;
  std::map<CString, Record> styles;
  const bool loaded = store.LoadAll(styles);
  store.Close();
  for (const auto& [name, style] : styles) table.AddRow(style.ToStrings());
  return loaded;
}

// The features below `parent` in tree order (children by ascending Id), each row visited once.
void collectSubtree(const FeatureTable& table, int parent, std::set<int>& visited, std::vector<Feature*>& order) {
  for (Feature* child : table.GetChildren(parent)) {
    if (!visited.insert(child->Id).second) continue;
    order.push_back(child);
    collectSubtree(table, child->Id, visited, order);
  }
}

// Tree order keeps every group's members together, so folder-end rows close groups where
// they end; rows outside the tree follow at the end in Id order.
std::vector<Feature*> featuresInTreeOrder(const FeatureTable& table) {
  std::vector<Feature*> order;
  std::set<int> visited;
  if (Feature* root = table.FindById(0)) {
    visited.insert(0);
    order.push_back(root);
  }
  collectSubtree(table, 0, visited, order);
  for (const auto& feature : table.Features())
    if (visited.insert(feature->Id).second) order.push_back(feature.get());
  return order;
}

}  // namespace

void FeatureTableInterchange::Load(const CString& name, bool microStation) {
  for (InterchangeTable* table : {&features, &layers, &textStyles, &dimensionStyles, &lineTypes, &colors, &mleaderStyles})
    table->ClearRows();
  errorText.Empty();
  errorCount = 0;
  changedFeatureText.Empty();
  tableName = name;
  exportMicroStation = microStation;
  LoadLayers(name, microStation);
  LoadTextStyles(name);
  LoadDimensionStyles(name);
  LoadLineTypes(name, microStation);
  LoadMLeaderStyles(name);
  LoadFeatures(name);
  LoadColors();
}

bool FeatureTableInterchange::LoadLayers(const CString& name, bool microStation) {
  setHeader<LayerRecord>(layers);
  LayerTableDb store;
  if (store.Open(name) != 0) {
    errorText += L"Error reading layers from feature table !!!\r\n";
    return false;
  }
  // The store holds the standard's terms; AutoCAD format wants the host's.
  auto toHost = [&](int& color, int& weight, CString& linetype) {
    if (microStation) return;
    color = GlobalCommands.ColorToColorIndex(IntToString(color));
    weight = GlobalCommands.WeightToLineWeight(IntToString(weight));
    linetype = GlobalCommands.LineStyleToLinetype(linetype);
  };
  const auto walk = layerTableDbIterator::Create(store);
  for (walk->Start(); !walk->IsDone(); walk->Next()) {
    LayerRecord record;
    walk->GetRecord(record);
    toHost(record.Color, record.Lineweight, record.Linetype);
    toHost(record.Override_Color, record.Override_Lineweight, record.Override_Linetype);
    layers.AddRow(record.ToStrings());
  }
  return true;
}

bool FeatureTableInterchange::LoadLineTypes(const CString& name, bool microStation) {
  setHeader<LinetypeRecord>(lineTypes);
  LinetypeTableDb store;
  if (store.Open(name) != 0) return false;
  const auto walk = linetypeTableDbIterator::Create(store);
  for (walk->Start(); !walk->IsDone(); walk->Next()) {
    CString linetype, description, definition;
    walk->GetRecord(linetype, description, definition);
    if (!microStation) linetype = GlobalCommands.LineStyleToLinetype(linetype);
    lineTypes.AddRow({EncodeTextCell(linetype), quoted(description), quoted(definition)});
  }
  return true;
}

bool FeatureTableInterchange::LoadTextStyles(const CString& name) {
  return loadStyles<TextStyleTableDbImpl, AcadTextStyleInfo>(textStyles, name);
}

bool FeatureTableInterchange::LoadDimensionStyles(const CString& name) {
  return loadStyles<CDimStyleTableDbImpl, DimStyleRecord>(dimensionStyles, name);
}

bool FeatureTableInterchange::LoadMLeaderStyles(const CString& name) {
  try {
    return loadStyles<CMLeaderStyleTableDbImpl, MLeaderStyleRecord>(mleaderStyles, name);
  } catch (const std::exception&) {
    return false;
  }
}

bool FeatureTableInterchange::LoadFeatures(const CString& name) {
  features.columnNames = GetFeatureColumnNames(withIds);
  features.columnTypes = GetFeatureColumnTypes(withIds);
  FeatureTable table(0);
  table.Load(name);
  std::vector<int> openGroups;
  for (const Feature* feature : featuresInTreeOrder(table)) {
    if (openGroups.empty()) {
      openGroups.push_back(feature->Id);
    } else {
      std::size_t parentAt = 0;
      for (std::size_t i = openGroups.size(); i-- > 0;)
        if (openGroups[i] == feature->ParentId) {
          parentAt = i;
          break;
        }
      while (openGroups.size() > parentAt + 1) {
        openGroups.pop_back();
        features.AddRow(GetFolderEndRow(withIds));
      }
      if (feature->Flags & FEATUREFLAG_TYPE_FOLDER) openGroups.push_back(feature->Id);
    }
    if (const CString column = InterchangeChangedTextColumn(*feature);
        !column.IsEmpty() && changedFeatureText.IsEmpty())
      changedFeatureText = L"(" + feature->Name + L") : " + column;
    std::vector<CString> row;
    bool written = false;
    try {
      written = ToVectorStrings(*feature, row, exportMicroStation, withIds);
    } catch (const std::exception&) {
      written = false;
    }
    // A feature that could not be written is told, not silently missing from the section.
    if (!written || !features.AddRow(row)) {
      acutPrintf(L"Exception in ToVectorStrings() function.\r\n");
      errorText += L"Exception in ToVectorStrings() function.\r\n";
    }
  }
  return true;
}

bool FeatureTableInterchange::LoadColors() {
  colors.ClearRows();
  if (!GlobalCommands.mapping) return false;
  colors.columnNames = {L"MicroStation Index", L"AutoCAD Index", L"RGB"};
  colors.columnTypes = {L"int", L"int", L"string"};
  bool allColors = true;
  for (const auto& [standardColor, hostColor] : ToSortedStringMap(GlobalCommands.mapping->colors)) {
    CString rgb;
    int index = 0;
    if (ParseInt(hostColor, &index)) {
      const Adesk::UInt32 value = acedGetRGB(index);
      rgb.Format(L"\"(%3d,%3d,%3d)\"", static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                 static_cast<int>((value >> 16) & 0xFF));
    } else {
      allColors = false;
    }
    colors.AddRow({standardColor, hostColor, rgb});
  }
  return allColors;
}

std::vector<CString> FeatureTableInterchange::GetFeatureColumnNames(bool ids) { return FeatureInterchangeColumnNames(ids); }
std::vector<CString> FeatureTableInterchange::GetFeatureColumnTypes(bool ids) { return FeatureInterchangeColumnTypes(ids); }
std::vector<CString> FeatureTableInterchange::GetFolderEndRow(bool ids) { return FeatureInterchangeFolderEndRow(ids); }

void FeatureTableInterchange::QueryVersionInfo(const CString& name, std::vector<CString>& info) {
  if (!IsValidFeatureTableName(name)) return;
  std::wstring sql;
  try {
    sql = kn::activeSqlDialect().newestRow(std::wstring(ftdb::kHistoryPrefix) + name.str(), L"Report_Number");
  } catch (const std::invalid_argument&) {
    return;
  }
  FeatureTableRow newest;
  bool found = false;
  ftdb::Query(sql, [&](const FeatureTableRow& row) {
    newest = row;
    found = true;
    return false;
  });
  if (!found) return;
  info = {GlobalCommands.state.userProfile.userName,
          localTimeText(),
          GetRowValueByColumnName(newest, L"Table_Version"),
          GetRowValueByColumnName(newest, L"Action"),
          GetRowValueByColumnName(newest, L"Action_Date"),
          GetRowValueByColumnName(newest, L"User_Name")};
}

CString FeatureTableInterchange::WriteGeneralSection(const CString& name, bool microStation) {
  // Who exports and when are known without a history row; the history's values stay empty.
  std::vector<CString> info = {GlobalCommands.state.userProfile.userName, localTimeText(), L"", L"", L"", L""};
  QueryVersionInfo(name, info);
  CString text = L"[General]\r\n";
  auto line = [&](const wchar_t* key, const CString& value) { text += CString(key) + L" = " + value + L"\r\n"; };
  line(L"Table Name", name);
  line(L"Table Version", info[2]);
  line(L"Data Format", microStation ? L"MicroStation" : L"AutoCAD");
  line(L"Exported by", info[0]);
  line(L"Export Date", info[1]);
  line(L"Action", info[3]);
  line(L"Action Date", info[4]);
  line(L"User Name", info[5]);
  return text;
}

CString FeatureTableInterchange::BuildText() const {
  CString text = WriteGeneralSection(tableName, exportMicroStation);
  text += features.WriteSection(L"Features", true, true);
  text += layers.WriteSection(L"Layers", true, true);
  text += lineTypes.WriteSection(L"LineTypes", true, true);
  text += textStyles.WriteSection(L"TextStyles", true, true);
  text += dimensionStyles.WriteSection(L"DimensionStyles", true, true);
  text += colors.WriteSection(L"Colors", true, true);
  text += mleaderStyles.WriteSection(L"MLeaderStyles", true, true);
  return text;
}

bool FeatureTableInterchange::SaveToFile(const CString& path) const {
  const int error = WriteInterchangeFile(path, BuildText());
  if (error == 0) return true;
  CFileException::fromErrno(error, path).ReportError();
  return false;
}

bool FeatureTableInterchange::Parse(const CString& text) {
  droppedLines_.clear();
  bool complete = true;
  // Loads a table section and notes every line it had to leave out.
  auto load = [&](InterchangeTable& table, const wchar_t* section, const std::vector<CString>& lines) {
    table.Load(lines);
    std::vector<CString>& dropped = droppedLines_[section];
    if (lines.size() > 1 && table.columnTypes.size() != table.columnNames.size()) {
      CString note;
      note.Format(L"The types row has %d cells where %d are expected.", static_cast<int>(table.columnTypes.size()),
                  static_cast<int>(table.columnNames.size()));
      dropped.push_back(note);
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
      const std::size_t cells = SplitInterchangeLine(lines[i]).size();
      if (cells == table.columnNames.size()) continue;
      CString note;
      note.Format(L"Line %d of the section has %d cells where %d are expected.", static_cast<int>(i + 1),
                  static_cast<int>(cells), static_cast<int>(table.columnNames.size()));
      dropped.push_back(note);
    }
    if (!dropped.empty()) complete = false;
  };
  const std::vector<InterchangeSection> sections = FindInterchangeSections(SplitInterchangeTextLines(text));
  for (const InterchangeSection& section : sections) {
    const CString& name = section.name;
    if (name.CompareNoCase(L"General") == 0) ParseGeneralSection(section.lines);
    else if (name.CompareNoCase(L"Features") == 0) load(features, L"Features", section.lines);
    else if (name.CompareNoCase(L"Layers") == 0) load(layers, L"Layers", section.lines);
    else if (name.CompareNoCase(L"LineTypes") == 0) load(lineTypes, L"LineTypes", section.lines);
    else if (name.CompareNoCase(L"TextStyles") == 0) load(textStyles, L"TextStyles", section.lines);
    else if (name.CompareNoCase(L"DimensionStyles") == 0) load(dimensionStyles, L"DimensionStyles", section.lines);
    else if (name.CompareNoCase(L"MLeaderStyles") == 0) load(mleaderStyles, L"MLeaderStyles", section.lines);
  }
  if (sections.empty()) {
    errorText += L"The text holds no interchange section.\r\n";
    return false;
  }
  return complete;
}

bool FeatureTableInterchange::ParseGeneralSection(const std::vector<CString>& lines) {
  for (const CString& line : lines) {
    const int equals = line.Find(L'=');
    if (equals <= 0) continue;
    CString key = line.Left(equals);
    CString value = line.Mid(equals + 1);
    key.Trim();
    value.Trim();
    if (key.CompareNoCase(L"Table Name") == 0) {
      tableName = value;
    } else if (key.CompareNoCase(L"Table Version") == 0) {
      tableVersion = value;
    } else if (key.CompareNoCase(L"Data Format") == 0) {
      parsedMicroStation = value.CompareNoCase(L"MS") == 0 || value.CompareNoCase(L"Microstation") == 0 ||
                           value.CompareNoCase(L"Micro") == 0;
    }
  }
  return true;
}
