#include "autocad/common/acadgfxxrefs.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/taggedtext.h"
#include "platform/cad/dbxref.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"

using acadgfx::Opened;

namespace {

struct XrefNode {
  CString name;
  AcDbObjectId blockId;
  CString path;
  CString fullPath;
  std::int32_t status = 0;
};

CString FullPathOf(const CString& path, const CString& folder) {
  return path.Left(1) == L"." ? ResolveRelativePath(path, folder) : path;
}

CString FolderOf(AcDbDatabase* database) { return GetPathFolder(AcadGfxGetDatabaseFileName(database)); }

// The drawing's xrefs as the host's xref graph lists them (nested ones included, the drawing
// itself left out). Paths of the drawing's own xrefs are resolved against `folder`, those of a
// nested xref against the folder of the xref drawing that refers to it, where its file lies. A
// node whose block record cannot be opened is left out.
std::vector<XrefNode> XrefNodes(AcDbDatabase* database, const CString& folder) {
  AcDbXrefGraph graph;
  if (!database || acdbGetHostDwgXrefGraph(database, graph, false) != Acad::eOk)
    throw std::runtime_error("the xref graph cannot be read");
  std::vector<XrefNode> nodes;
  for (int i = 1; i < graph.numNodes(); ++i) {
    const AcDbXrefGraphNode* graphNode = graph.xrefNode(i);
    if (!graphNode) continue;
    Opened<AcDbBlockTableRecord> block;
    if (block.open(graphNode->btrId(), AcDb::kForRead) != Acad::eOk) continue;
    XrefNode node;
    node.name = graphNode->name();
    node.blockId = graphNode->btrId();
    node.path = block->pathName();
    AcDbDatabase* referring = block->database();
    node.fullPath = FullPathOf(node.path, referring == database ? folder : FolderOf(referring));
    node.status = graphNode->xrefStatus();
    nodes.push_back(node);
  }
  return nodes;
}

CString TaggedValue(const CString& text, const wchar_t* tag) {
  return UnescapeTaggedValue(GetTaggedValue(text.str(), tag)).c_str();
}

// A decimal number with an optional sign; nullopt for anything else.
std::optional<long long> DecimalOf(const CString& text) {
  const std::wstring& digits = text.str();
  const std::size_t first = digits.empty() || (digits[0] != L'-' && digits[0] != L'+') ? 0 : 1;
  if (first == digits.size()) return std::nullopt;
  for (std::size_t i = first; i < digits.size(); ++i)
    if (digits[i] < L'0' || digits[i] > L'9') return std::nullopt;
  return nw::parseInteger(digits);
}

}  // namespace

CString XrefInfo::ToTaggedText() const {
  CString lines;
  try {
    CString statusText;
    statusText.Format(L"%d", status);
    CString sums;
    sums.Format(L"%u,%u,%u,%u,%u", checksum[0], checksum[1], checksum[2], checksum[3], checksum[4]);
    const std::pair<const wchar_t*, CString> fields[] = {
        {L"xRefName", EscapeTaggedValue(name.str())},         {L"xRefPath", EscapeTaggedValue(path.str())},
        {L"xRefFullPath", EscapeTaggedValue(fullPath.str())}, {L"xRefLastModTime", EscapeTaggedValue(lastModTime.str())},
        {L"xRefStatus", statusText},                {L"xRefChecksum", sums},
    };
    for (const auto& [tag, value] : fields) lines += MakeTaggedValue(tag, value.str()).c_str();
  } catch (...) {
  }
  return CString(MakeTaggedValue(L"xRefNode", lines.str()).c_str());
}

XrefInfo ParseXrefInfo(CString taggedText) {
  XrefInfo info;
  info.name = TaggedValue(taggedText, L"<xRefName>");
  info.path = TaggedValue(taggedText, L"<xRefPath>");
  info.fullPath = TaggedValue(taggedText, L"<xRefFullPath>");
  info.lastModTime = TaggedValue(taggedText, L"<xRefLastModTime>");
  const CString statusText = TaggedValue(taggedText, L"<xRefStatus>");
  if (!statusText.IsEmpty()) {
    const std::optional<long long> status = DecimalOf(statusText);
    if (!status || *status < INT32_MIN || *status > INT32_MAX) {
      info.name.Empty();
      return info;
    }
    info.status = static_cast<std::int32_t>(*status);
  }
  const CString sumText = TaggedValue(taggedText, L"<xRefChecksum>");
  if (sumText.IsEmpty()) return info;
  std::vector<CString> pieces;
  SplitString(sumText, L",", pieces);
  std::array<std::uint32_t, 5> checksum{};
  bool valid = pieces.size() == checksum.size();
  for (std::size_t i = 0; valid && i < pieces.size(); ++i) {
    const std::optional<long long> value = DecimalOf(pieces[i]);
    valid = value && *value >= -static_cast<long long>(UINT32_MAX) && *value <= static_cast<long long>(UINT32_MAX);
    if (valid) checksum[i] = static_cast<std::uint32_t>(*value);
  }
  if (valid)
    info.checksum = checksum;
  else
    info.name.Empty();
  return info;
}

std::map<CString, XrefInfo> AcadGfxGetXrefInfos(AcDbDatabase* database) {
  std::map<CString, XrefInfo> infos;
  try {
    CString fileName = AcadGfxGetDatabaseFileName(database);
    if (GetPathExtension(fileName).CompareNoCase(L"sv$") == 0) {
      const CString current = AcadGfxGetCurrentDocumentName(true);
      if (!current.IsEmpty()) fileName = current;
    }
    for (const XrefNode& node : XrefNodes(database, GetPathFolder(fileName))) {
      if (infos.count(node.name)) continue;
      XrefInfo info;
      info.name = node.name;
      info.status = node.status;
      info.path = node.path;
      info.fullPath = node.fullPath;
      infos[node.name] = info;
    }
  } catch (...) {
    return {};
  }
  return infos;
}

int AcadGfxGetXrefPaths(AcDbDatabase* database, std::set<CString>& paths) {
  try {
    if (!database) return Acad::eNullObjectPointer;
    for (const XrefNode& node : XrefNodes(database, FolderOf(database))) paths.insert(node.fullPath);
    return 0;
  } catch (...) {
    return kXrefPathException;
  }
}

int AcadGfxGetFileXrefPaths(CString drawingPath, std::set<CString>& paths) {
  try {
    Acad::ErrorStatus status = Acad::eOk;
    const std::unique_ptr<AcDbDatabase> side =
        acadgfx::ReadSideDatabase(drawingPath, AcDbDatabase::kForReadAndReadShare, status);
    if (!side) return status;
    AcadGfxGetXrefPaths(side.get(), paths);
    return 0;
  } catch (...) {
    return kXrefPathException;
  }
}

bool AcadGfxGetXrefBlockIds(AcDbDatabase* database, std::vector<AcDbObjectId>& resolved,
                            std::vector<AcDbObjectId>& others) {
  try {
    for (const XrefNode& node : XrefNodes(database, FolderOf(database)))
      (node.status == 1 ? resolved : others).push_back(node.blockId);
    return true;
  } catch (...) {
    return false;
  }
}

bool AcadGfxFindXrefByPath(AcDbDatabase* database, CString fullPath, AcDbObjectId& blockId) {
  try {
    for (const XrefNode& node : XrefNodes(database, FolderOf(database))) {
      if (node.fullPath.CompareNoCase(fullPath) != 0) continue;
      blockId = node.blockId;
      return true;
    }
  } catch (...) {
  }
  return false;
}
