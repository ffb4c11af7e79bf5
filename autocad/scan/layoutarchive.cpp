/*
 * Writes the results of one layout to a CArchive and reads them back by position. The name, the
 * faulty-name lists, the item counts and the unsupported classes travel in one tagged text at the
 * front; flags, counts, time, errors and watermarks follow as plain values. Tagged items are
 * looked up by tag, but the plain values have no labels, so each writer and its reader must agree
 * in order and type.
 */
#include "autocad/scan/layoutarchive.h"

#include <cwctype>
#include <limits>
#include <stdexcept>

#include "autocad/scan/tagmarkup.h"
#include "qvslib/src/base/numbers.h"

namespace {

constexpr const wchar_t* kAuxData = L"LayoutAuxData";

// Pairs a tag with a member of LayoutResult, so that AuxData and ReadAuxData walk the same table
// and cannot disagree about which tag fills which list.
struct NamedList {
  const wchar_t* tag;
  std::vector<CString> LayoutResult::*list;
};
constexpr NamedList kFaultyLists[] = {
    {L"FaultyLayers", &LayoutResult::faultyLayers},         {L"FaultyLineTypes", &LayoutResult::faultyLinetypes},
    {L"FaultyTextStyles", &LayoutResult::faultyTextStyles}, {L"FaultyDimStyles", &LayoutResult::faultyDimStyles},
    {L"FaultyMleaderStyles", &LayoutResult::faultyMleaderStyles},
};

struct NamedCount {
  const wchar_t* tag;
  int LayoutResult::*count;
};
constexpr NamedCount kItemCounts[] = {
    {L"LayerCnt", &LayoutResult::layerCount},       {L"TxtStyleCnt", &LayoutResult::textStyleCount},
    {L"DimStyleCnt", &LayoutResult::dimStyleCount}, {L"LinetypeCnt", &LayoutResult::linetypeCount},
    {L"MleaderCnt", &LayoutResult::mleaderStyleCount},
};

CString AuxData(const LayoutResult& layout) {
  CString content = TaggedLeaf(L"LayoutName", layout.name);
  for (const NamedList& list : kFaultyLists) content += TaggedElement(list.tag, JoinEscaped(layout.*list.list, L","));
  for (const NamedCount& count : kItemCounts) content += TaggedLeaf(count.tag, IntToString(layout.*count.count));
  CString unsupported;
  for (const auto& [cls, count] : layout.unsupportedClasses) unsupported += EscapeTagValue(cls) + L"=" + IntToString(count) + L";";
  content += TaggedElement(L"UnsupportedEntities", unsupported);
  return TaggedElement(kAuxData, content);
}

void ReadUnsupported(const CString& text, std::map<CString, int>& classes) {
  // The split passes over semicolons that belong to an escape. Each entry ends in ";", so
  // "A=2;B=1;" gives "A=2", "B=1" and an empty tail; the pop_back needs at least that one tail
  // piece.
  std::vector<CString> pieces = SplitOutsideEscapes(text, L';');
  pieces.pop_back();  // what follows the last ";"
  for (const CString& piece : pieces) {
    const int equals = piece.Find(L'=');
    int count = 0;
    // A piece with no class name before "=" or no readable number is passed over, whereas a bad
    // item count in ReadAuxData throws. A class named twice keeps its last count.
    if (equals > 0 && ParseInt(piece.Mid(equals + 1), &count)) classes[UnescapeTagValue(piece.Left(equals))] = count;
  }
}

void ReadAuxData(const CString& text, LayoutResult& layout) {
  layout.name = TaggedLeafValue(text, L"LayoutName");
  for (const NamedList& list : kFaultyLists) {
    const CString names = TaggedContent(text, list.tag);
    if (!names.IsEmpty()) layout.*list.list = SplitUnescaped(names, L',');
  }
  layout.faultyMleaderStyleCount = static_cast<int>(layout.faultyMleaderStyles.size());
  for (const NamedCount& count : kItemCounts) {
    const CString value = TaggedContent(text, count.tag);
    // An absent or empty tag leaves the count as it was; a tag with content must begin with a
    // number, or ParseLeadingCount throws out of the whole read.
    if (!value.IsEmpty()) layout.*count.count = ParseLeadingCount(value);
  }
  ReadUnsupported(TaggedContent(text, L"UnsupportedEntities"), layout.unsupportedClasses);
}

void WriteErrors(CArchive& archive, const std::vector<ElementError>& errors) {
  archive << static_cast<int>(errors.size());
  for (const ElementError& e : errors)
    archive << e.Handle() << e.layer << e.Extra() << e.elementClass << e.description << e.X() << e.Y();
}

void ReadErrors(CArchive& archive, std::vector<ElementError>& errors) {
  int count = 0;
  archive >> count;
  // Holds the class text of the previous error, so that a run of equal classes shares one text:
  // for classes A, A, B, A it is replaced three times, since only the neighbour is compared.
  SharedText lastClass;
  for (int i = 0; i < count; ++i) {
    ElementError e;
    CString handle, layer, extra, elementClass, description, x, y;
    archive >> handle >> layer >> extra >> elementClass >> description >> x >> y;
    e.SetHandle(handle);
    e.layer = std::move(layer);
    e.SetExtra(extra);
    // The errors of a group stand together and share their class.
    if (elementClass != lastClass.get()) lastClass = std::move(elementClass);
    e.elementClass = lastClass;
    e.description = std::move(description);
    e.SetPoint(x, y);
    errors.push_back(std::move(e));
  }
}

}  // namespace

int ParseLeadingCount(const CString& text) {
  std::wstring_view view = text;
  std::size_t i = 0;
  while (i < view.size() && std::iswspace(static_cast<wint_t>(view[i]))) ++i;
  bool negative = false;
  // At most one sign is taken, so "+-5" next meets "-" where a digit is required and throws
  // invalid_argument. " 12abc" gives 12.
  if (i < view.size() && (view[i] == L'+' || view[i] == L'-')) negative = view[i++] == L'-';
  if (i >= view.size() || view[i] < L'0' || view[i] > L'9') throw std::invalid_argument("invalid stoi argument");
  long long value = 0;
  for (; i < view.size() && view[i] >= L'0' && view[i] <= L'9'; ++i) {
    value = value * 10 + (view[i] - L'0');
    // The 1 added to the maximum lets 2147483648 through for now, because it is valid after a
    // minus sign. Stopping at the first larger value also keeps a long run of digits from
    // overflowing `value`.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
      throw std::out_of_range("stoi argument out of range");
  }
  if (negative) value = -value;
  // With the sign applied, -2147483648 passes and 2147483648 is refused.
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
    throw std::out_of_range("stoi argument out of range");
  return static_cast<int>(value);
}

void WriteLayoutResult(CArchive& archive, const LayoutResult& layout, std::vector<ULONGLONG>* timePositions) {
  archive << AuxData(layout) << layout.isModelSpace << layout.faultyLayerCount << layout.faultyLinetypeCount
          << layout.faultyTextStyleCount << layout.faultyDimStyleCount << layout.viewportCount << layout.entityCount
          << layout.conformingCount;
  if (timePositions != nullptr) {
    // CArchive buffers its output, so without the flush the file position would lag behind what
    // has been written. The time must remain the very next value written, or the recorded position
    // would point at something else.
    archive.Flush();
    timePositions->push_back(archive.GetFile()->GetPosition());
  }
  archive << static_cast<long long>(layout.time);
  WriteErrors(archive, layout.elementErrors);
  WriteErrors(archive, layout.viewportElementErrors);
  archive << static_cast<int>(layout.watermarks.size());
  for (const WatermarkRecord& record : layout.watermarks) WriteWatermarkRecord(archive, record);
}

void ReadLayoutResult(CArchive& archive, LayoutResult& layout) {
  CString first;
  // Both record forms share these fields after the first text, so they can be read before the form
  // is known.
  archive >> first >> layout.isModelSpace >> layout.faultyLayerCount >> layout.faultyLinetypeCount >>
      layout.faultyTextStyleCount >> layout.faultyDimStyleCount >> layout.viewportCount >> layout.entityCount >>
      layout.conformingCount;
  // Only a tag at position 0 marks the tagged form; any other text is taken whole as the layout
  // name.
  if (first.Find(L"<LayoutAuxData>") == 0) {
    ReadAuxData(first, layout);
  } else {
    layout.name = first;
  }
  long long time = 0;
  archive >> time;
  layout.time = time;
  ReadErrors(archive, layout.elementErrors);
  ReadErrors(archive, layout.viewportElementErrors);
  int count = 0;
  archive >> count;
  for (int i = 0; i < count; ++i) {
    WatermarkRecord record;
    ReadWatermarkRecord(archive, record);
    layout.watermarks.push_back(record);
  }
}

void WriteWatermarkRecord(CArchive& archive, const WatermarkRecord& record) {
  const watermarkDataContainer& data = record.data;
  archive << record.state << data.datatable << data.computername << data.username << data.errors << data.checked
          << static_cast<long long>(data.timestamp);
  // A checksum word is filed as a signed int with the same 32 bits: 0xFFFFFFFF goes out as -1, and
  // the cast in ReadWatermarkRecord turns it back.
  for (std::uint32_t word : data.checksum) archive << static_cast<int>(word);
}

void ReadWatermarkRecord(CArchive& archive, WatermarkRecord& record) {
  // Filled apart and assigned at the end, so an archive exception midway leaves record.data
  // untouched, though record.state may already be read. The layout and data source are not filed
  // and keep the values of a new container.
  watermarkDataContainer data;
  long long timestamp = 0;
  archive >> record.state >> data.datatable >> data.computername >> data.username >> data.errors >> data.checked >>
      timestamp;
  data.timestamp = timestamp;
  for (std::uint32_t& word : data.checksum) {
    int value = 0;
    archive >> value;
    word = static_cast<std::uint32_t>(value);
  }
  record.data = data;
}
