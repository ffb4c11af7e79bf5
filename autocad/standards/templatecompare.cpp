#include "autocad/standards/templatecompare.h"

#include <map>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/oldtemplates.h"
#include "autocad/standards/settingswalk.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/dbdict.h"

namespace {

template <typename Record>
using Reader = int (*)(AcDbDatabase*, std::map<CString, Record>&, DwgIdNames*);

struct CompareMessages {
  const wchar_t* current;
  const wchar_t* templateDrawing;
};

constexpr wchar_t kCompareException[] = L"Exception caught while comparing with the template.\r\n";

// Appends the template's names the current map lacks or holds with another record; names are
// found without case, as the drawing's tables find them (WALLS is the template's Walls). The walk
// runs whole before anything is appended, so a walk that throws leaves both lists as they were.
template <typename Record, typename Differ>
void compareMaps(const std::map<CString, Record>& current, const std::map<CString, Record>& templateEntries,
                 std::vector<CString>& missing, std::vector<CString>& differing, Differ differ) {
  std::vector<CString> lacking, different;
  for (const auto& [name, record] : templateEntries) {
    const auto found = FindNamed(current, name);
    if (found == current.end())
      lacking.push_back(name);
    else if (differ(found->second, record))
      different.push_back(name);
  }
  missing.insert(missing.end(), lacking.begin(), lacking.end());
  differing.insert(differing.end(), different.begin(), different.end());
}

template <typename Record, typename Differ>
int compareWithReader(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString>& missing,
                      std::vector<CString>& differing, Reader<Record> read, const CompareMessages& messages,
                      Differ differ) {
  NcadGfxSetLastError(CString());
  try {
    std::map<CString, Record> currentEntries;
    if (!read(current, currentEntries, nullptr)) {
      NcadGfxSetLastError(messages.current);
      return 0;
    }
    std::map<CString, Record> templateEntries;
    if (!read(templateDrawing, templateEntries, nullptr)) {
      NcadGfxSetLastError(messages.templateDrawing);
      return 0;
    }
    KeepWhatAnOldTemplateLacks(templateDrawing, currentEntries, templateEntries);
    compareMaps(currentEntries, templateEntries, missing, differing, differ);
    return 1;
  } catch (...) {
    NcadGfxSetLastError(kCompareException);
    return 0;
  }
}

// The multileader styles of a drawing's dictionary by name; 0 with the dictionary's or the
// iterator's message for that side.
int readMLeaderDictionary(AcDbDatabase* database, std::map<CString, MLeaderStyleRecord>& styles, bool isCurrent) {
  if (NcadGfxReadDwgMLeaderStyles(database, styles, nullptr)) return 1;
  NcadGfxSetLastError(isCurrent ? L"Can not open current dwg dictionary.\r\n" : L"Can not open template dwg dictionary.\r\n");
  return 0;
}

}  // namespace

int NcadGfxCompareLinetypesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                        std::vector<CString>& missing, std::vector<CString>& differing) {
  return compareWithReader<LinetypeRecord>(
      current, templateDrawing, missing, differing, &NcadGfxReadDwgLinetypes,
      {L"Can not get current dwg linetype definitions.\r\n", L"Can not get template dwg linetype definitions.\r\n"},
      [](LinetypeRecord first, LinetypeRecord second) { return first.Differs(second); });
}

int NcadGfxCompareLayersWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                     std::vector<CString>& missing, std::vector<CString>& differing) {
  return compareWithReader<LayerRecord>(
      current, templateDrawing, missing, differing, &NcadGfxReadDwgLayers,
      {L"Can not get current dwg layer definitions.\r\n", L"Can not get template dwg layer definitions.\r\n"},
      [](const LayerRecord& first, const LayerRecord& second) { return first.Differs(second); });
}

int NcadGfxCompareTextStylesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                         std::vector<CString>& missing, std::vector<CString>& differing) {
  return compareWithReader<AcadTextStyleInfo>(
      current, templateDrawing, missing, differing, &NcadGfxReadDwgTextStyles,
      {L"Can not get current dwg txt style definitions.\r\n", L"Can not get template dwg txt style definitions.\r\n"},
      [](const AcadTextStyleInfo& first, const AcadTextStyleInfo& second) { return first.Differs(second); });
}

int NcadGfxCompareDimStylesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                        std::vector<CString>& missing, std::vector<CString>& differing) {
  return compareWithReader<DimStyleRecord>(
      current, templateDrawing, missing, differing, &NcadGfxReadDwgDimStyles,
      {L"Can not get current dwg dim style definitions.\r\n", L"Can not get template dwg dim style definitions.\r\n"},
      [](const DimStyleRecord& first, const DimStyleRecord& second) { return first.Differs(second); });
}

int NcadGfxCompareMLeaderStylesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                            std::vector<CString>& missing, std::vector<CString>& differing) {
  NcadGfxSetLastError(CString());
  try {
    // A template without the dictionary (such as the host's own templates) holds no multileader
    // style, so the drawing lacks none of them, with or without a dictionary of its own.
    const bool templateHoldsNone = HoldsNoMLeaderStyleDictionary(templateDrawing);
    std::map<CString, MLeaderStyleRecord> currentStyles;
    if (!(templateHoldsNone && HoldsNoMLeaderStyleDictionary(current)) &&
        !readMLeaderDictionary(current, currentStyles, true))
      return 0;
    std::map<CString, MLeaderStyleRecord> templateStyles;
    if (!templateHoldsNone && !readMLeaderDictionary(templateDrawing, templateStyles, false)) return 0;
    compareMaps(currentStyles, templateStyles, missing, differing,
                [](const MLeaderStyleRecord& first, const MLeaderStyleRecord& second) { return first.Differs(second); });
    return 1;
  } catch (...) {
    NcadGfxSetLastError(kCompareException);
    return 0;
  }
}
