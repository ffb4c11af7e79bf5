#include "autocad/symbology/leaderdimvars.h"

#include <array>
#include <cwchar>
#include <vector>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/numtext.h"

namespace {

struct DimVar {
  const wchar_t* name;
  int code;
  int valueCode;  // the xdata group that carries the value
};

constexpr std::array<DimVar, 7> kLeaderVars{{
    {L"DIMSCALE", 40, 1040},
    {L"DIMASZ", 41, 1040},
    {L"DIMTAD", 77, 1070},
    {L"DIMGAP", 147, 1040},
    {L"DIMCLRD", 176, 1070},
    {L"DIMLDRBLK", 341, 1005},
    {L"DIMLWD", 371, 1070},
}};

const DimVar* FindVar(std::wstring_view name) {
  for (const auto& var : kLeaderVars)
    if (CString(var.name).CompareNoCase(CString(name.data(), static_cast<int>(name.size()))) == 0) return &var;
  return nullptr;
}

struct Override {
  int code;
  nw::cad::Group value;
};

// The DSTYLE pairs of the object's "ACAD" data.
std::vector<Override> Overrides(const AcDbObject* object) {
  std::vector<Override> out;
  const auto& xdata = object->nwXdataGroups();
  bool inAcad = false, inStyle = false;
  for (std::size_t i = 0; i < xdata.size(); ++i) {
    const auto& group = xdata[i];
    if (group.code == 1001) inAcad = group.value == "ACAD", inStyle = false;
    else if (inAcad && group.code == 1000 && group.value == "DSTYLE") inStyle = true;
    else if (inStyle && group.code == 1002 && group.value == "}") inStyle = false;
    else if (inStyle && group.code == 1070 && i + 1 < xdata.size()) {
      out.push_back({static_cast<int>(nw::parseInteger(group.value).value_or(0)), xdata[i + 1]});
      ++i;
    }
  }
  return out;
}

resbuf* Append(resbuf*& head, resbuf*& tail, int type) {
  resbuf* node = acutNewRb(type);
  (tail ? tail->rbnext : head) = node;
  tail = node;
  return node;
}

void AppendText(resbuf*& head, resbuf*& tail, int type, const std::wstring& text) {
  resbuf* node = Append(head, tail, type);
  node->resval.rstring = new ACHAR[text.size() + 1];
  std::wmemcpy(node->resval.rstring, text.c_str(), text.size() + 1);
}

void AppendValue(resbuf*& head, resbuf*& tail, const nw::cad::Group& value) {
  if (value.code == 1040) Append(head, tail, 1040)->resval.rreal = nw::parseDouble(value.value).value_or(0);
  else if (value.code == 1070)
    Append(head, tail, 1070)->resval.rint = static_cast<short>(nw::parseInteger(value.value).value_or(0));
  else AppendText(head, tail, value.code, std::wstring(value.value.begin(), value.value.end()));
}

}  // namespace

std::string LeaderDimValue(const AcDbLeader* leader, std::wstring_view name) {
  const DimVar* var = FindVar(name);
  if (!leader || !var) return {};
  for (const auto& item : Overrides(leader))
    if (item.code == var->code) return item.value.value;
  acadgfx::Opened<AcDbDimStyleTableRecord> style;
  nw::cad::Group value;
  if (style.open(leader->dimensionStyle(), AcDb::kForRead) == Acad::eOk && style->nwGetVar(name, value))
    return value.value;
  return {};
}

double LeaderDimReal(const AcDbLeader* leader, std::wstring_view name) {
  return nw::parseDouble(LeaderDimValue(leader, name)).value_or(0);
}

int LeaderDimInt(const AcDbLeader* leader, std::wstring_view name) {
  return static_cast<int>(nw::parseInteger(LeaderDimValue(leader, name)).value_or(0));
}

CString LeaderArrowBlockName(const AcDbLeader* leader) {
  const std::string handle = LeaderDimValue(leader, L"DIMLDRBLK");
  if (handle.empty() || !leader->database()) return {};
  AcDbObjectId blockId;
  const std::wstring handleText(handle.begin(), handle.end());
  if (leader->database()->getAcDbObjectId(blockId, false, AcDbHandle(handleText.c_str())) != Acad::eOk) return {};
  acadgfx::Opened<AcDbBlockTableRecord> block;
  if (block.open(blockId, AcDb::kForRead) != Acad::eOk) return {};
  return block->name().c_str();
}

Acad::ErrorStatus SetLeaderDimOverride(AcDbLeader* leader, std::wstring_view name, const std::string& value) {
  const DimVar* var = FindVar(name);
  if (!leader || !var) return Acad::eInvalidInput;
  std::vector<Override> overrides = Overrides(leader);
  bool replaced = false;
  for (auto& item : overrides)
    if (item.code == var->code) item.value.value = value, replaced = true;
  if (!replaced) overrides.push_back({var->code, nw::cad::Group{var->valueCode, value}});
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  AppendText(head, tail, 1001, L"ACAD");
  AppendText(head, tail, 1000, L"DSTYLE");
  AppendText(head, tail, 1002, L"{");
  for (const auto& item : overrides) {
    Append(head, tail, 1070)->resval.rint = static_cast<short>(item.code);
    AppendValue(head, tail, item.value);
  }
  AppendText(head, tail, 1002, L"}");
  const nw::ResbufList chain(head);
  return leader->setXData(chain.get());
}
