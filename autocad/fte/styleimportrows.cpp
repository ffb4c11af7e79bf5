// Filling the style records from rows of the feature-table interchange text: each record reads
// its columns by caption and type word through ImportRowReader. The records live in the feature
// model (qvslib/src/ftm); reading the interchange text is the feature table editor's.
#include "autocad/fte/importrowreader.h"
#include "autocad/symbology/stylelookups.h"
#include "platform/cad/dbmain.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/dimstylerecord.h"
#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/mleaderstylerecord.h"
#include "qvslib/src/ftm/textstyleinfo.h"

namespace {

// The description as ToStrings wrote it, back to its own text.
CString unquoteDescription(const CString& text) {
  CString description = Unquote(text);
  description.Replace(L"''", L"\"");
  return description;
}

}  // namespace

bool LayerRecord::FromImportRow(const InterchangeTable& table, int row, CString* message) {
  ImportRowReader reader(table, row);
  reader.read(L"Layer name", L"string", Layer, true, L"Invalid NAME.");
  reader.read(L"Layer number", L"int", LayerNumber, true, L"Invalid LAYERNUMBER\t.");
  if (reader.read(L"Description", L"string", Description, false, L"Invalid DESCRIPTION."))
    Description = unquoteDescription(Description);
  reader.read(L"Flags", L"int", Flags, false, L"Invalid FLAGS.");
  reader.read(L"Color", L"int", Color, true, L"Invalid COLOR.");
  reader.read(L"Lineweight", L"int", Lineweight, true, L"Invalid LINEWEIGHT.");
  reader.read(L"Linetype Name", L"string", Linetype, true, L"Invalid LINETYPENAME.");
  reader.read(L"Override Color", L"int", Override_Color, false, L"Invalid OVERRIDECOLOR.");
  reader.read(L"Override Line Weight", L"int", Override_Lineweight, false, L"Invalid OVERRIDELINEWEIGHT.");
  reader.read(L"Override Line Type", L"string", Override_Linetype, false, L"Invalid OVERRIDELINETYPE.");
  reader.read(L"Custom Line Type Origin", L"float", Custom_Linetype_Origin, true, L"Invalid CUSTOMLINETYPEORIGIN.");
  reader.read(L"Custom Line Type End", L"float", Custom_Linetype_End, true, L"Invalid CUSTOMLINETYPEEND.");
  reader.read(L"Custom Line Type Scale", L"float", Custom_Linetype_Scale, true, L"Invalid CUSTOMLINETYPESCALE.");
  reader.read(L"Override Custom Line Type Origin", L"float", Override_Custom_Linetype_Origin, true,
              L"Invalid OVERRIDECUSTOMLINETYPEORIGIN.");
  reader.read(L"Override Custom Line Type End", L"float", Override_Custom_Linetype_End, true,
              L"Invalid OVERRIDELINETYPEEND.");
  reader.read(L"Override Custom Line Type Scale", L"float", Override_Custom_Linetype_Scale, true,
              L"Invalid OVERRIDELINETYPESCALE.");
  if (Lineweight == static_cast<int>(AcDb::kLnWtByLwDefault)) Lineweight = LineweightDefault();
  return reader.finish(message);
}

bool AcadTextStyleInfo::FromImportRow(const InterchangeTable& table, int row, CString* message) {
  ImportRowReader reader(table, row);
  reader.read(L"Text Style Name", L"string", NAME, true, L"Invalid NAME.");
  reader.read(L"Is Shape File", L"bool", ISSHAPEFILE, true, L"Invalid ISSHAPEFILE.");
  reader.read(L"Font File", L"string", FONTFILE, true, L"Invalid FONTFILE.");
  reader.read(L"Big Font File", L"string", BIGFONTFILE, false, L"Invalid BIGFONTFILE.");
  reader.read(L"Is Vertical", L"bool", ISVERTICAL, true, L"Invalid ISVERTICAL.");
  reader.read(L"Is Backwards", L"bool", ISBACKWARDS, true, L"Invalid ISBACKWARDS.");
  reader.read(L"Is Upside Down", L"bool", ISUPSIDEDOWN, true, L"Invalid ISUPSIDEDOWN.");
  reader.read(L"Type Face Name", L"string", TYPEFACENAME, false, L"Invalid TYPEFACENAME.");
  reader.read(L"Bold", L"bool", BOLD, true, L"Invalid BOLD.");
  reader.read(L"Italic", L"bool", ITALIC, true, L"Invalid ITALIC.");
  reader.read(L"Charset", L"int", CHARSET, true, L"Invalid CHARSET.");
  reader.read(L"Pitch And Family", L"int", PITCHANDFAMILY, true, L"Invalid PITCHANDFAMILY.");
  reader.read(L"Oblique Angle", L"float", OBLIQUEANGLE, true, L"Invalid OBLIQUEANGLE.");
  reader.read(L"Text Height", L"float", TEXTHEIGHT, true, L"Invalid TEXTHEIGHT.");
  reader.read(L"X Scale", L"float", XSCALE, true, L"Invalid XSCALE.");
  return reader.finish(message);
}

bool DimStyleRecord::FromImportRow(const InterchangeTable& table, int row, CString* message) {
  using Kind = DimFieldKind;
  ImportRowReader reader(table, row);
  reader.read(L"NAME", L"string", NAME, true, L"Invalid NAME.");
  const std::vector<DimField>& fields = DimStyleFields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const DimField& field = fields[i];
    DimValue& value = values[i];
    const CString failure = CString(L"Invalid ") + field.name + L".";
    if (field.kind == Kind::Separator) {
      CString separator;
      // An empty remainder is the character 0, which the record holds as the empty text.
      if (reader.read(field.name, L"string", separator, false, failure) && !separator.IsEmpty())
        value.text = Unquote(separator).Left(1);
    } else if (IsDimNameOrText(field.kind)) {
      reader.read(field.name, L"string", value.text, false, failure);
    } else if (field.kind == Kind::Flag) {
      bool flag = value.number != 0;
      if (reader.read(field.name, L"bool", flag, false, failure)) value.number = flag ? 1 : 0;
    } else if (field.kind == Kind::Real || field.kind == Kind::Angle) {
      reader.read(field.name, L"float", value.number, false, failure);
    } else {
      int number = static_cast<int>(value.number);
      if (reader.read(field.name, L"int", number, false, failure)) value.number = number;
    }
  }
  return reader.finish(message);
}

bool MLeaderStyleRecord::FromImportRow(const InterchangeTable& table, int row, CString* message) {
  ImportRowReader reader(table, row);
  for (const MLeaderField& field : MLeaderStyleFields()) {
    if (!field.interchanged) continue;
    const bool isName = CString(field.name) == L"NAME";
    const CString failure = isName ? CString(L"Invalid NAME.") : CString(L"Invalid ") + field.name;
    std::visit(MLeaderFieldVisitor{
                   [&](CString MLeaderStyleRecord::*member) {
                     reader.read(field.name, L"string", this->*member, isName, failure);
                   },
                   [&](int MLeaderStyleRecord::*member) { reader.read(field.name, L"int", this->*member, true, failure); },
                   [&](bool MLeaderStyleRecord::*member) { reader.read(field.name, L"bool", this->*member, true, failure); },
                   [&](double MLeaderStyleRecord::*member) {
                     reader.read(field.name, L"float", this->*member, true, failure);
                   },
               },
               field.member);
  }
  return reader.finish(message);
}
