// The keyin text's shared rules: walking its items through the keyin list of an IFeatureCommands
// object, the prefix a generated keyin is written with, keyword comparison and the "%f" value
// form.
//
// A walk sets the object's keyin list (the whole text and its unread rest) and pops items until
// one is shorter than two characters; ending the walk empties the unread rest, so a later walk
// never sees this one's leftovers. The list is shared by every feature bound to the object:
// walks over the same object must not interleave. Main thread only.
#pragma once

#include "platform/mfc/afx.h"

class IFeatureCommands;

class KeyinWalk {
 public:
  KeyinWalk(IFeatureCommands& commands, const CString& text);
  ~KeyinWalk();
  KeyinWalk(const KeyinWalk&) = delete;
  KeyinWalk& operator=(const KeyinWalk&) = delete;

  // The next item, trimmed; false at the end of the text or at an item shorter than two
  // characters (nothing after it is read).
  bool Next(CString& keyin);

 private:
  IFeatureCommands& commands_;
  bool ended_ = false;
};

// What a generated keyin of `keyword` starts with: the first alias item of the keyword and "=",
// else the keyword and one blank (also without Commands or a mapping).
CString KeyinPrefix(const IFeatureCommands* commands, const CString& keyword);

// Empty when a keyin can hold `name` as its value; else why not, naming it as `what`: "<what>
// holds ";", which ends a key-in." (an item of the text ends at ";", so "active level A;B" reads
// back as layer A). A caller refuses such a name rather than store a feature standing for another.
CString KeyinCannotHold(const CString& name, const CString& what);

// Keywords compare without case.
bool IsKeyword(const CString& text, const wchar_t* keyword);
// "%f": a number with six decimals, without the locale; more when six would write another value
// (a hatch scale of 0.0001234 is not stored or sent as 0.000123).
CString FixedValue(double value);
