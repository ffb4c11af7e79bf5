/*
 * Turns a linetype pattern into its one-line definition text and back. The writer puts counts
 * before the dashes and the elements, and the parser takes the fields in the same order through
 * one forward-only reader. A change to the order on one side therefore needs the same change on
 * the other.
 */
#include "qvslib/src/ftm/linetypedefinition.h"

#include <algorithm>
#include <cmath>

#include "platform/win/numtext.h"
#include "qvslib/src/ftm/leadingnumbers.h"

namespace {

CString real5(double value) { return CString(nw::formatDoubleW(value, 'f', 5)); }

// The non-empty fields of the text, in order.
class Fields {
 public:
  // Empty fields are dropped here, so "2,,0.5" gives "2" and "0.5". The loop also runs for start
  // == length, which handles a text that ends in a comma without adding a field.
  explicit Fields(const CString& text) {
    int start = 0;
    const int length = text.GetLength();
    while (start <= length) {
      int comma = text.Find(L',', start);
      if (comma < 0) comma = length;
      if (comma > start) fields_.push_back(text.Mid(start, comma - start));
      start = comma + 1;
    }
  }
  bool done() const { return next_ >= fields_.size(); }
  // Past the last field this gives an empty text, which integer() and real() read as 0, so callers
  // need no check before each read.
  CString text() { return done() ? CString() : fields_[next_++]; }
  int integer() { return LeadingInt(text().str()); }
  double real() { return LeadingReal(text().str()); }

 private:
  std::vector<CString> fields_;
  std::size_t next_ = 0;
};

}  // namespace

double LinetypePattern::PatternLength() const {
  double length = 0;
  for (double dash : dashes) length += std::fabs(dash);
  return length;
}

bool LinetypeDefinitionCanHold(const LinetypePattern& pattern) {
  // An empty style file is allowed, because the writer puts "?" in its place; an empty text has no
  // such substitute.
  return std::none_of(pattern.elements.begin(), pattern.elements.end(), [](const LinetypeElement& element) {
    return (element.isText && (element.text.IsEmpty() || element.text.Find(L',') >= 0)) ||
           element.styleFile.Find(L',') >= 0;
  });
}

CString FormatLinetypeDefinition(const LinetypePattern& pattern) {
  CString text = CString(std::to_wstring(pattern.dashes.size()));
  // Dashes 0.5 and -0.25 without elements give "2,0.50000,-0.25000,0".
  for (double dash : pattern.dashes) text += L"," + real5(dash);
  text += L"," + CString(std::to_wstring(pattern.elements.size()));
  for (const LinetypeElement& element : pattern.elements) {
    text += L"," + CString(std::to_wstring(element.dashIndex));
    text += element.isText ? L",T," + element.text : L",S," + CString(std::to_wstring(element.shapeNumber));
    CString file = element.styleFile;
    file.MakeLower();
    text += L"," + (file.IsEmpty() ? CString(L"?") : file);
    // A zero rotation is left out, so after reading, hasRotation is false and absoluteRotation has
    // its default.
    if (element.rotation != 0) text += (element.absoluteRotation ? L",A=" : L",R=") + real5(element.rotation);
    text += L",S=" + real5(element.scale);
    if (element.offsetX != 0) text += L",X=" + real5(element.offsetX);
    if (element.offsetY != 0) text += L",Y=" + real5(element.offsetY);
    // This closing field ends the element's list of options, whose length varies.
    text += L",0";
  }
  return text;
}

LinetypePattern ParseLinetypeDefinition(const CString& text) {
  LinetypePattern pattern;
  Fields fields(text);
  const int dashCount = fields.integer();
  // The done() test stops a count larger than the fields present from adding zero dashes; a
  // negative count adds none.
  for (int i = 0; i < dashCount && !fields.done(); ++i) pattern.dashes.push_back(fields.real());
  const int elementCount = fields.integer();
  for (int n = 0; n < elementCount && !fields.done(); ++n) {
    LinetypeElement element;
    element.dashIndex = fields.integer();
    element.isText = fields.text() == L"T";
    if (element.isText) element.text = fields.text();
    else element.shapeNumber = fields.integer();
    element.styleFile = fields.text();
    while (!fields.done()) {
      const CString field = fields.text();
      // Only the exact text "0" ends the element. A zero value cannot be taken for it, since
      // options carry a key, as in "X=0.00000".
      if (field == L"0") break;
      const int equals = field.Find(L'=');
      const CString key = equals < 0 ? field : field.Left(equals);
      // An option without "=" reads as 0, and an unknown key is skipped without disturbing the
      // fields after it.
      const double value = equals < 0 ? 0 : LeadingReal(field.Mid(equals + 1).str());
      if (key == L"R" || key == L"A") {
        element.rotation = value;
        element.absoluteRotation = key == L"A";
        element.hasRotation = true;
      } else if (key == L"S") {
        element.scale = value;
      } else if (key == L"X") {
        element.offsetX = value;
      } else if (key == L"Y") {
        element.offsetY = value;
      }
    }
    pattern.elements.push_back(element);
  }
  return pattern;
}
