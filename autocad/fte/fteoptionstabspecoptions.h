// The option pairs of the feature-type-specific tab as data: for each check box the use flag it
// sets, the control that shows the value, how the value is shown and stored, and what a click
// does. Internal to fteoptionstabspec.cpp and fteoptionstabgroups.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "autocad/fte/fteoptionstabspec.h"
#include "qvslib/src/ftm/featuresymbology.h"

// How a value control shows its value and what a change of it stores.
enum class OptionValue {
  kNone,         // the flag is the option
  kNumber,       // numeric edit, read in the drawing's units
  kSize,         // numeric edit as kNumber; a negative value is refused
  kScale,        // numeric edit as kNumber; a value of 0 or less is refused
  kPlainNumber,  // plain edit, a decimal number as a whole
  kStyleCombo,   // editable combo: the first entry beginning with a name not empty; typing is stored too
  kFontCombo,    // editable combo: as kStyleCombo; only a selection is stored
  kExactCombo,   // editable combo: the entry equal to the name (see the group for its fallback)
  kNameList,     // list of names: the entry's text is stored
  kIndexList,    // list: the entry's index is stored
  kIndexPlusOne, // list: the entry's index + 1 is stored
  kDataList,     // list: the entry's data is stored
  kColour,       // colour list: the colour index
  kLineweight,   // lineweight list: the lineweight code
};

using DoubleField = double& (*)(SymbologyRecord&);
using IntField = int& (*)(SymbologyRecord&);
using UnsignedField = std::uint32_t& (*)(SymbologyRecord&);
using TextField = std::span<wchar_t> (*)(SymbologyRecord&);
using OptionField = std::variant<std::monostate, DoubleField, IntField, UnsignedField, TextField>;

struct FTEOptionsTabSpec::Option {
  int check;
  int slot;
  int value;  // 0: none
  OptionValue kind;
  OptionField field;
  bool regenerateOnClick;
  int clickWParam;
};

// The options of the text and linear groups, and those of the dimension, leader, multileader and
// hatch groups.
std::span<const FTEOptionsTabSpec::Option> FrameOptions();
std::span<const FTEOptionsTabSpec::Option> DimensionOptions();
std::span<const FTEOptionsTabSpec::Option> LeaderOptions();
std::span<const FTEOptionsTabSpec::Option> MLeaderOptions();
std::span<const FTEOptionsTabSpec::Option> HatchOptions();
// The option whose check box or value control has the id; null when none.
const FTEOptionsTabSpec::Option* OptionOfCheck(int id);
const FTEOptionsTabSpec::Option* OptionOfValue(int id);

// The text of a record field, and storing one (cut to the field).
CString FieldText(TextField field, SymbologyRecord& record);
void SetFieldText(TextField field, SymbologyRecord& record, const CString& text);
// The integer of an int or unsigned field; storing one.
int FieldInteger(const OptionField& field, SymbologyRecord& record);
void SetFieldInteger(const OptionField& field, SymbologyRecord& record, int value);
// A number as the pages show it: "%f", with more decimals when six would show another value.
CString ShownNumber(double value);
