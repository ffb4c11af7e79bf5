/*
 * Stores a symbology record as XML text and reads it back. VisitRecord lists the stored fields
 * once and serves both directions: WriteSymbologyXml runs it with an XmlFieldWriter, which adds an
 * element per call, and ReadSymbologyXml with an XmlFieldReader, which looks elements up by name.
 * Both helpers keep a current element that Group moves down and back up, so the nesting of the
 * calls is the nesting of the tree. The feature type, derived from the element type when writing
 * and taken from the text when reading, decides which family groups are visited.
 */
#include "qvslib/src/ftm/symbologyxml.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/win/codepage.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/xmldocument.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

// Builds the tree: each field becomes a child element holding its value as text.
class XmlFieldWriter {
 public:
  explicit XmlFieldWriter(XmlElement* root) : current_(root) {}

  // Makes the new element current while fields() runs, then returns to the parent, so that later
  // calls add beside the group and not inside it. AddElement is given the tag with its angle
  // brackets, FindElement in the reader the bare name.
  template <class F>
  void Group(const char* name, F&& fields) {
    XmlElement* parent = current_;
    current_ = current_->AddElement(std::string("<") + name + ">");
    fields();
    current_ = parent;
  }
  template <class T>
  void Int(const char* name, const T& value) {
    // The value passes through a signed 32-bit integer, so an unsigned 4294967295 is written as
    // -1. The cast in the reader turns -1 back into 4294967295.
    Value(name, std::to_string(static_cast<long long>(static_cast<std::int32_t>(value))));
  }
  // Six decimals while they give the value back, every digit it needs otherwise.
  void Real(const char* name, double value) { Value(name, nw::formatDoubleExact(value, 6)); }
  template <std::size_t N>
  void Text(const char* name, const wchar_t (&field)[N]) {
    Value(name, nw::toUtf8(TextOf(field).str()));
  }
  // Packs the flags into one text, a character per flag with flag 0 first: 0, 1, 0 starts the text
  // with "010". A flag of 5 is written as 1 and so comes back as 1.
  void Mask(const char* name, const int (&flags)[128]) {
    std::string text;
    for (int flag : flags) text += flag != 0 ? '1' : '0';
    Value(name, text);
  }
  // Writes a small array as one element with an attribute per value: an origin of 10 and 20 gets
  // x="10" and y="20". Names and values share N, so no value lacks a name.
  template <class T, std::size_t N>
  void Attributes(const char* name, const char* const (&names)[N], const T (&values)[N]) {
    XmlElement* element = current_->AddElement(std::string("<") + name + ">");
    for (std::size_t i = 0; i < N; ++i)
      element->AddAttribute(std::make_unique<XmlAttribute>(names[i], std::to_string(static_cast<long long>(values[i]))));
  }

 private:
  void Value(const char* name, const std::string& text) {
    XmlElement* element = current_->AddElement(std::string("<") + name + ">");
    element->AppendContent(std::make_unique<XmlContent>(element, text, 0, false), 0);
  }
  XmlElement* current_;
};

// Reads the tree back: a field whose element is missing keeps its value.
class XmlFieldReader {
 public:
  explicit XmlFieldReader(XmlElement* root) : current_(root) {}

  template <class F>
  void Group(const char* name, F&& fields) {
    XmlElement* group = current_->FindElement(name);
    // Returning before fields() runs leaves the whole subtree of a missing group with the values
    // the record already had.
    if (!group) return;
    XmlElement* parent = current_;
    current_ = group;
    fields();
    current_ = parent;
  }
  template <class T>
  void Int(const char* name, T& value) {
    std::string text;
    // A missing or empty element leaves the value alone, but text that does not start with a
    // number reads as 0, and "12a" reads as 12.
    if (Value(name, text) && !text.empty()) value = static_cast<T>(std::strtoll(text.c_str(), nullptr, 10));
  }
  // A text that reads as no finite number ("nan", "inf", beyond a double) leaves the field as
  // an empty element does: no field of the record means such a value.
  void Real(const char* name, double& value) {
    std::string text;
    if (!Value(name, text) || text.empty()) return;
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::isfinite(read)) value = read;
  }
  template <std::size_t N>
  void Text(const char* name, wchar_t (&field)[N]) {
    std::string text;
    // Unlike in Int and Real, an empty element counts here: it clears the field. SetText cuts
    // longer text, so a field of 64 keeps 63 characters and the terminator.
    if (Value(name, text)) SetText(field, nw::fromAnsi(text).c_str());
  }
  // Only sets flags: a 0 character, or a text that ends early, leaves the flag as it was. The
  // result therefore equals the stored mask only when the flags start at zero, as in a newly made
  // record. Characters past the 128th are ignored.
  void Mask(const char* name, int (&flags)[128]) {
    std::string text;
    if (!Value(name, text)) return;
    for (std::size_t k = 0; k < 128 && k < text.size(); ++k)
      if (text[k] != '0') flags[k] = 1;
  }
  // The names go unused: attribute i of the element goes to values[i], so the attributes must
  // stand in the order the writer added them. A null entry leaves its value unchanged.
  template <class T, std::size_t N>
  void Attributes(const char* name, const char* const (&)[N], T (&values)[N]) {
    XmlElement* element = current_->FindElement(name);
    if (!element) return;
    for (std::size_t i = 0; i < N; ++i)
      if (XmlAttribute* attribute = element->GetAttributes()[i])
        values[i] = static_cast<T>(std::strtoll(attribute->GetValue(false).c_str(), nullptr, 10));
  }

 private:
  // The element's decoded text; false when the element is missing.
  bool Value(const char* name, std::string& text) {
    XmlElement* element = current_->FindElement(name);
    if (!element) return false;
    // An element without content gives an empty string and still true. Text relies on this to tell
    // an empty element, which clears the field, from a missing one, which does not.
    XmlContent* content = element->GetContents()[0];
    text = content ? content->GetValue(false) : std::string();
    return true;
  }
  XmlElement* current_;
};

// One walk over the record serves writing (const record) and reading.
template <class Io, class R>
void VisitRecord(Io& io, R& r, int featureType) {
  // The names below are the stored form. Renaming one changes both directions at once, and text
  // stored under the old name no longer fills the field. Fields not listed, such as the cell's
  // iSizeBytes or the leader's dTxtSize, are neither written nor touched on reading.
  auto& e = r.elm;
  // featureType is this call's own copy, so the reader can store the element's value in it before
  // the tests below use it.
  io.Int("iFeatureType", featureType);
  io.Text("cLevelNameA", r.cLevelNameA);
  io.Int("iColour", r.iColour);
  io.Int("iWeight", r.iWeight);
  io.Text("cLineStyleNameA", r.cLineStyleNameA);
  io.Int("iStyle", r.iStyle);
  io.Group("elm", [&] {
    io.Int("iType", e.iType);
    io.Mask("bTypeMask", e.bTypeMask);
    io.Text("cTypeNameA", e.cTypeNameA);
    io.Int("bIsOpen", e.bIsOpen);
    io.Int("bIsAnnotative", e.bIsAnnotative);
    io.Text("cAnnoScale", e.cAnnoScale);
    // The feature type alone selects the family group, whatever else the record holds: for a cell,
    // values in the text or dim part are not written, and on reading they stay as they were.
    if (featureType == FEATURETYPE_CELL) {
      io.Group("cell", [&] {
        auto& c = e.cell;
        io.Text("cCellNameA", c.cCellNameA);
        io.Text("cCellLibNameA", c.cCellLibNameA);
        io.Int("bIsPointCell", c.bIsPointCell);
        io.Int("bIsSharedCell", c.bIsSharedCell);
        io.Int("bIsOrphanCell", c.bIsOrphanCell);
        io.Int("bIsMultiLevel", c.bIsMultiLevel);
        io.Int("iCellType", c.iCellType);
        io.Int("iApplyDrawingScale", c.iApplyDrawingScale);
        io.Real("dCellScaleX", c.dCellScaleX);
        io.Real("dCellScaleY", c.dCellScaleY);
        io.Real("dCellScaleZ", c.dCellScaleZ);
        io.Int("ulGeomChecksum", c.ulGeomChecksum);
        io.Int("ulLevelChecksum", c.ulLevelChecksum);
        io.Real("dCellAngle", c.dCellAngle);
      });
    } else if (featureType == FEATURETYPE_TEXT) {
      io.Group("text", [&] {
        auto& t = e.text;
        io.Text("cFontNameA", t.cFontNameA);
        io.Int("iFontNum", t.iFontNum);
        io.Int("iJust", t.iJust);
        io.Real("dFontSizeX", t.dFontSizeX);
        io.Real("dFontSizeY", t.dFontSizeY);
        io.Real("dLineSpacing", t.dLineSpacing);
        io.Int("iLSOption", t.iLSOption);
        io.Int("bIsTextNode", t.bIsTextNode);
        io.Text("cTextStyleNameA", t.cTextStyleNameA);
        io.Int("iMustOverrideColour", t.iMustOverrideColour);
        io.Int("iMustOverrideWeight", t.iMustOverrideWeight);
        io.Int("iOverrideColour", t.iOverrideColour);
        io.Int("iOverrideWeight", t.iOverrideWeight);
        static const char* const kWords[] = {"elem0", "elem1", "elem2", "elem3"};
        // These 16-bit words do not pass through Int, so they are written unsigned, as 0 to 65535.
        io.Attributes("usTextStyleOverridesA", kWords, t.usTextStyleOverridesA);
      });
    } else if (featureType == FEATURETYPE_DIMENSION) {
      io.Group("dim", [&] {
        auto& d = e.dim;
        io.Text("cDimStyleNameA", d.cDimStyleNameA);
        // The nested groups mirror the record's structs and keep equal names apart, such as dWidth
        // of the terminators and dWidth of the text.
        io.Group("data", [&] {
          auto& data = d.data;
          io.Group("line", [&] { io.Real("dStackOffset", data.line.dStackOffset); });
          io.Group("extension", [&] {
            auto& x = data.extension;
            io.Real("dOffset", x.dOffset);
            io.Real("dExtension", x.dExtension);
            io.Int("uiColour", x.uiColour);
            io.Int("uiWeight", x.uiWeight);
            io.Text("cLineStyleNameA", x.cLineStyleNameA);
          });
          io.Group("terminators", [&] {
            auto& t = data.terminators;
            io.Int("iTerminators", t.iTerminators);
            io.Int("iArrowhead", t.iArrowhead);
            io.Real("dWidth", t.dWidth);
            io.Real("dHeight", t.dHeight);
            io.Real("dMinLeader", t.dMinLeader);
            io.Int("uiColour", t.uiColour);
            io.Int("uiWeight", t.uiWeight);
            io.Int("iStyle", t.iStyle);
            io.Text("cLineStyleNameA", t.cLineStyleNameA);
          });
          io.Group("text", [&] {
            auto& t = data.text;
            io.Int("iOrientation", t.iOrientation);
            io.Int("iJustification", t.iJustification);
            io.Int("iTextFrame", t.iTextFrame);
            io.Real("dMargin", t.dMargin);
            io.Int("uiColour", t.uiColour);
            io.Int("uiWeight", t.uiWeight);
            io.Int("iFontNum", t.iFontNum);
            io.Text("cFontNameA", t.cFontNameA);
            io.Real("dHeight", t.dHeight);
            io.Real("dWidth", t.dWidth);
          });
          io.Group("settings", [&] {
            auto& s = data.settings;
            io.Int("iTool", s.iTool);
            io.Int("iLeftTerminator", s.iLeftTerminator);
            io.Int("iRightTerminator", s.iRightTerminator);
            io.Int("iFirstTerminator", s.iFirstTerminator);
            io.Int("iJointTerminator", s.iJointTerminator);
            io.Int("iUseLeftExtension", s.iUseLeftExtension);
            io.Int("iUseRightExtension", s.iUseRightExtension);
            io.Int("iUseStackDimension", s.iUseStackDimension);
            io.Int("iUseArcSymbols", s.iUseArcSymbols);
            io.Int("iPrefix", s.iPrefix);
            io.Int("iSuffix", s.iSuffix);
            io.Int("iTextOrientation", s.iTextOrientation);
          });
          io.Group("units", [&] {
            auto& u = data.units;
            io.Int("iFormat", u.iFormat);
            io.Int("iPrimaryUnits", u.iPrimaryUnits);
            io.Int("iPrimaryAccuracy", u.iPrimaryAccuracy);
            io.Int("iPrimaryLabel", u.iPrimaryLabel);
            io.Int("iUseSecondaryUnits", u.iUseSecondaryUnits);
            io.Int("iSecondaryUnits", u.iSecondaryUnits);
            io.Int("iSecondaryAccuracy", u.iSecondaryAccuracy);
            io.Text("cSecondaryLabelA", u.cSecondaryLabelA);
            io.Real("dScaleFactor", u.dScaleFactor);
          });
          io.Real("scale", data.scale);
        });
      });
    } else if (featureType == FEATURETYPE_SHAPE && !std::is_const_v<R>) {
      // Visited on reading only: WriteSymbologyXml passes a const record, so the text it makes has
      // no shape group, while a text that does have one is still read.
      io.Group("shape", [&] {
        io.Int("iFillColour", e.shape.iFillColour);
        io.Int("iFillType", e.shape.iFillType);
      });
    }
    io.Group("props", [&] {
      auto& p = e.props;
      io.Int("iGfxGroup", p.iGfxGroup);
      io.Int("iClass", p.iClass);
      io.Int("iLocked", p.iLocked);
      io.Int("iNew", p.iNew);
      io.Int("iModified", p.iModified);
      io.Int("iViewIndep", p.iViewIndep);
      io.Int("iSolidHole", p.iSolidHole);
      io.Int("ulUserData", p.ulUserData);
      io.Real("dUDLScale", p.dUDLScale);
      io.Int("iApplyDrawingScaleToUDL", p.iApplyDrawingScaleToUDL);
    });
    if (featureType == FEATURETYPE_LINEAR) {
      io.Group("linear", [&] {
        io.Text("cMlineStyleNameA", e.linear.cMlineStyleNameA);
        io.Int("iMlineJustification", e.linear.iMlineJustification);
        io.Real("dMlineScale", e.linear.dMlineScale);
      });
    } else if (featureType == FEATURETYPE_HATCH) {
      io.Group("hatch", [&] {
        auto& h = e.hatch;
        io.Int("iType", h.iType);
        io.Text("cPatternNameA", h.cPatternNameA);
        io.Real("dAngle", h.dAngle);
        io.Real("dScale", h.dScale);
        io.Real("dSpacing", h.dSpacing);
        io.Int("iDouble", h.iDouble);
        io.Int("iDraftBy", h.iDraftBy);
      });
    } else if (featureType == FEATURETYPE_LEADER) {
      io.Group("leader", [&] {
        auto& l = e.leader;
        io.Text("cDimStyleNameA", l.cDimStyleNameA);
        io.Int("iType", l.iType);
        io.Int("iArrowType", l.iArrowType);
        io.Real("dArrowSize", l.dArrowSize);
        io.Int("ulDimLineweight", l.ulDimLineweight);
        io.Int("ulDimLineColor", l.ulDimLineColor);
        io.Real("dTxtOffset", l.dTxtOffset);
        io.Int("iTxtPosition", l.iTxtPosition);
        io.Real("dScale", l.dScale);
      });
      // A leader stores both the leader and the mleader group, since only the feature type is
      // tested and not which of the two is filled.
      io.Group("mleader", [&] {
        auto& m = e.mleader;
        io.Text("cStyleNameA", m.cStyleNameA);
        io.Int("iLeaderType", m.iLeaderType);
        io.Int("iLeaderColour", m.iLeaderColour);
        io.Text("cLeaderLineTypeA", m.cLeaderLineTypeA);
        io.Int("iLeaderLineweight", m.iLeaderLineweight);
        io.Text("cArrowNameA", m.cArrowNameA);
        io.Real("dArrowSize", m.dArrowSize);
        io.Int("iHorizLanding", m.iHorizLanding);
        io.Real("dLandingDistance", m.dLandingDistance);
        io.Text("cTextStyleNameA", m.cTextStyleNameA);
        io.Int("iTextJustify", m.iTextJustify);
        io.Int("iTextDirection", m.iTextDirection);
        io.Real("dTextWidth", m.dTextWidth);
        io.Real("dTextHeight", m.dTextHeight);
        io.Real("dTextRotation", m.dTextRotation);
        io.Real("dLineSpacingDist", m.dLineSpacingDist);
        io.Real("dLineSpacingFactor", m.dLineSpacingFactor);
        io.Int("iLineSpacingStyle", m.iLineSpacingStyle);
        io.Int("iBackgroundMask", m.iBackgroundMask);
        io.Int("iAttachType", m.iAttachType);
        io.Int("iLeftAttach", m.iLeftAttach);
        io.Int("iRightAttach", m.iRightAttach);
        io.Real("dLandingGap", m.dLandingGap);
        io.Int("iTextFrame", m.iTextFrame);
        io.Real("dScale", m.dScale);
      });
    }
  });
  // Stored for every feature type, beside elm and not inside it. The origin is one element with
  // two attributes, while the active scale and angle are elements of their own.
  io.Group("param", [&] {
    static const char* const kPoint[] = {"x", "y"};
    io.Attributes("originPt", kPoint, r.param.originPt);
    io.Group("active", [&] {
      io.Real("dScale", r.param.active.dScale);
      io.Real("dAngle", r.param.active.dAngle);
    });
  });
}

// Changes the first match only; a text without a match stays as it is.
void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
}

}  // namespace

bool WriteSymbologyXml(const SymbologyRecord& record, CString& text) {
  XmlDocument document;
  XmlElement* root = document.GetRootElement();
  if (!root) return false;
  XmlFieldWriter writer(root);
  // The record holds no feature type, so it is worked out from iType at each write. iType must be
  // set beforehand, or the values of the intended family may be left out.
  VisitRecord(writer, record, GetElementClass(record.elm.iType));
  std::string memory;
  document.Save(memory, true);
  const std::size_t declarationEnd = memory.find('>');
  // Drops a leading declaration up to and including its first '>', so <?xml version="1.0"?><root>
  // becomes <root>. Text that does not begin with "<?" is kept whole.
  if (declarationEnd != std::string::npos && memory.compare(0, 2, "<?") == 0) memory.erase(0, declarationEnd + 1);
  // The tree's root is named root but the stored form calls it SymRoot, so both tags are renamed
  // in the saved text. The root opens the document, so the first <root> found is its own tag.
  ReplaceFirst(memory, "<root>", "<SymRoot>");
  ReplaceFirst(memory, "</root>", "</SymRoot>");
  text = nw::fromAnsi(memory);
  return true;
}

// Every refusal comes before the first field is read, so false leaves the record untouched. On
// true, fields the text lacks keep their earlier values; pass a newly made, zeroed record to get
// just what was stored.
bool ReadSymbologyXml(SymbologyRecord& record, const CString& text) {
  if (text.IsEmpty()) return false;
  XmlDocument document;
  document.LoadFromText(text.str());
  XmlElement* root = document.GetRootElement();
  // The stored form has no declaration, so only missing or unclosed markup is refused.
  if (!root || text.Find(L'<') < 0 || document.GetError() == XmlDocument::kUnclosedElement) return false;
  int featureType = 0;
  XmlFieldReader reader(root);
  // The type must be known before the family groups are reached; it stays 0 when the element is
  // missing or empty.
  reader.Int("iFeatureType", featureType);
  VisitRecord(reader, record, featureType);
  return true;
}
