// DimStyleRecord's drawing side.
#include <string>
#include <vector>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/recorddwg.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"
#include "platform/win/numtext.h"
#include "qvslib/src/ftm/defaulttextstyle.h"
#include "qvslib/src/ftm/dimstylerecord.h"

namespace {

using K = DimFieldKind;

// 180 divided by pi. FromDwg multiplies by it and ToDwg by its inverse, so the record holds
// degrees while the drawing holds radians: 1.5707963 read from the drawing becomes 90.
constexpr double kDegreesPerRadian = 57.29577951308232;

// Style variables that refer to objects are written as handle text, and a null id is written as
// handle "0", meaning no object.
std::string handleOf(AcDbObjectId id) { return id.isNull() ? "0" : nw::toUtf8(id.handle().text()); }

}  // namespace

// The id starts out null and stays so when the database is null or its block table does not open.
// The result of getAt is not examined, so callers test the id.
AcDbObjectId BlockIdByName(AcDbDatabase* database, const CString& name) {
  acadgfx::Opened<AcDbBlockTable> table;
  AcDbObjectId id;
  if (database && database->getBlockTable(table.out(), AcDb::kForRead) == Acad::eOk) table->getAt(name, id);
  return id;
}

void DimStyleRecord::FromDwg(const AcDbDimStyleTableRecord& style) {
  NAME = CString(style.name());
  const auto& fields = DimStyleFields();
  // values runs parallel to DimStyleFields(): entry i belongs to field i, here and in ToDwg. The
  // field's kind decides whether its text or its number is filled.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const DimField& field = fields[i];
    DimValue& v = values[i];
    nw::cad::Group group;
    style.nwGetVar(field.dxfName, group);
    switch (field.kind) {
      case K::Text: v.text = CString(nw::fromAnsi(group.value)); break;
      // The "." given here for a missing block is what ToDwg turns back into a null handle, so the
      // default arrowhead survives a round trip.
      case K::Block: v.text = RecordNameOr<AcDbBlockTableRecord>(style.dimId(field.dxfName), L"."); break;
      case K::Linetype: v.text = RecordNameOr<AcDbLinetypeTableRecord>(style.dimId(field.dxfName), L"ByLayer"); break;
      case K::TextStyle: v.text = RecordNameOr<AcDbTextStyleTableRecord>(style.dimId(field.dxfName), L""); break;
      // The drawing keeps a separator as a character code: 44 becomes ",". A value that does not
      // parse becomes ".".
      case K::Separator: v.text = CString(static_cast<wchar_t>(nw::parseInteger(group.value).value_or('.'))); break;
      case K::Real: v.number = nw::parseDouble(group.value).value_or(0); break;
      case K::Angle: v.number = nw::parseDouble(group.value).value_or(0) * kDegreesPerRadian; break;
      default: v.number = static_cast<double>(nw::parseInteger(group.value).value_or(0));
    }
  }
}

// A style not yet added to a table has no database of its own, so its caller must pass one. With
// neither, the method returns before changing even the name.
void DimStyleRecord::ToDwg(AcDbDimStyleTableRecord& style, AcDbDatabase* database) const {
  AcDbDatabase* drawing = database ? database : style.database();
  if (!drawing) return;
  style.setName(NAME);
  const auto& fields = DimStyleFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const DimField& field = fields[i];
    const DimValue& v = values[i];
    std::string text;
    switch (field.kind) {
      case K::Text: text = nw::toUtf8(v.text.str()); break;
      case K::Block: {
        // A built-in arrowhead the drawing lacks gets its block, as the CAD host makes one.
        const std::vector<AcDbObjectId> arrow =
            v.text == L"." || v.text.IsEmpty() ? std::vector<AcDbObjectId>() : AcadGfxGetArrowIds({v.text}, drawing);
        text = handleOf(arrow.empty() ? AcDbObjectId() : arrow.front());
        break;
      }
      case K::Linetype: text = handleOf(v.text.IsEmpty() ? AcDbObjectId() : AcadGfxGetLinetypeId(v.text, drawing)); break;
      case K::TextStyle: {
        AcDbObjectId id = AcadGfxGetTextStyleId(v.text, drawing);
        // A text style the drawing lacks is replaced by the default one. If that is missing too,
        // the handle written is "0".
        if (id.isNull()) id = AcadGfxGetTextStyleId(kDefaultTextStyle, drawing);
        text = handleOf(id);
        break;
      }
      // The reverse of the reading side: "," is written as "44" and an empty text as "0".
      // Characters after the first are ignored.
      case K::Separator: text = std::to_string(v.text.IsEmpty() ? 0 : static_cast<int>(v.text[0])); break;
      case K::Real: text = nw::formatDoubleShortest(v.number); break;
      case K::Angle: text = nw::formatDoubleShortest(v.number * 0.017453292519943295); break;
      default: text = std::to_string(static_cast<int>(v.number));
    }
    style.nwSetVar(field.dxfName, text);
  }
}
