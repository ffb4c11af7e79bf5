// Shared fixtures of the feature table tests: a small table with apostrophes, non-ASCII names,
// a folder, a separator, a row that is never saved, long key-ins and a graphic group; a
// readable snapshot of a table's rows for comparisons; a writer that fails on demand.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/support/cstringprint.h"

namespace tabletest {

inline std::unique_ptr<Feature> MakeRow(int id, int parentId, int flags, int type, const CString& name,
                                        const CString& description, const CString& keyins = {},
                                        const CString& icon = {}) {
  auto row = std::make_unique<Feature>();
  row->Id = id;
  row->ParentId = parentId;
  row->Flags = flags;
  row->Name = name;
  row->Description = description;
  row->Keyins = keyins;
  row->IconName = icon;
  row->Symbology.rec.elm.iType = type;
  return row;
}

// Key-ins longer than one stored piece, with apostrophes and non-ASCII text.
inline CString LongKeyins() {
  CString keyins = L"_LINE;";
  for (int i = 0; i < 30; ++i) keyins.AppendFormat(L"note Wände '%d' Ω;", i);
  return keyins;
}

// Root (0), folder (1) holding a line feature (2) and a separator (3), a text feature (4) and a
// row that is not saved (5).
inline void FillSample(FeatureTable& table) {
  table.AddFeature(MakeRow(0, 0, 0x18, 0, table.GetName(), L"Root of the standard"));
  table.AddFeature(MakeRow(1, 0, 0x08, 0, L"O'Brien's folder", L"it's a folder"));
  std::unique_ptr<Feature> line = MakeRow(2, 1, 2, 3, L"Straße Ωmega", L"a wall's \"edge\"", LongKeyins(), L"wall.bmp");
  line->Symbology.Check(bCheckGraphicGroup) = 1;
  line->Symbology.rec.elm.props.iGfxGroup = 7;
  table.AddFeature(std::move(line));
  table.AddFeature(MakeRow(3, 1, 0, -5, L"", L""));
  table.AddFeature(MakeRow(4, 0, 2, 7, L"Label", L"text", L"_MTEXT;", L"label.bmp"));
  table.AddFeature(MakeRow(5, 0, 0x22, 3, L"Scratch", L"not saved"));
}

// One line per row: what a store must keep.
inline std::vector<std::wstring> Snapshot(const FeatureTable& table) {
  std::vector<std::wstring> lines;
  for (const auto& row : table.Features()) {
    lines.push_back(std::to_wstring(row->Id) + L"|" + std::to_wstring(row->ParentId) + L"|" +
                    std::to_wstring(row->Flags) + L"|" + row->Name.str() + L"|" + row->Description.str() + L"|" +
                    row->Keyins.str() + L"|" + row->IconName.str() + L"|" +
                    std::to_wstring(row->Symbology.iElementClass) + L"|" + row->GetMatchTypesText().str() + L"|gg" +
                    std::to_wstring(row->Symbology.Check(bCheckGraphicGroup)) + L"=" +
                    std::to_wstring(row->Symbology.rec.elm.props.iGfxGroup));
  }
  return lines;
}

// The snapshot of what a store holds after saving `table`: rows flagged not saved left out.
inline std::vector<std::wstring> SavedSnapshot(const FeatureTable& table) {
  std::vector<std::wstring> lines = Snapshot(table);
  std::vector<std::wstring> saved;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!(table.Features()[i]->Flags & FEATUREFLAG_NOT_SAVED)) saved.push_back(lines[i]);
  return saved;
}

// A dictionary file's bytes with its first line up to ";" replaced and the header checksum
// stored as 0 (which is not checked).
inline std::string WithUncheckedHeader(std::string bytes, const std::string& firstLine) {
  const std::size_t checksumLine = bytes.find("Icon_Name\n") + 10;
  bytes.replace(checksumLine, bytes.find('\n', checksumLine) - checksumLine, "0");
  return bytes.replace(0, bytes.find(';'), firstLine);
}

// A writer that refuses the n-th feature row (1-based); counts what it was given.
class FailingWriter final : public IFeatureTable {
 public:
  explicit FailingWriter(int failAt) : failAt_(failAt) {}
  int Begin(CString, int) override { return ++begun, 0; }
  int End() override { return ++ended, 0; }
  int Abandon() override { return ++abandoned, 0; }
  int AddSeparator(int, int, int) override { return 0; }
  int AddFeature(CString, CString, int, int, int, int, CString, int, CString, CString, CString, CString, CString,
                 CString, CString) override {
    return ++features == failAt_ ? -1 : 0;
  }
  int AddFolder(CString, CString, int, int, int) override { return 0; }
  int begun = 0, ended = 0, abandoned = 0, features = 0;

 private:
  int failAt_;
};

}  // namespace tabletest
