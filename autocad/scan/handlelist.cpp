/*
 * Converts between handle numbers and their hexadecimal texts, and keeps a list in which a text
 * that is not a handle's own spelling survives unchanged. Such a text sits in keptTexts_ under its
 * position while handles_ holds a null placeholder there, so both containers share one numbering.
 * Texts and HoldsNoCase walk the two in step with a single cursor, which works only while the
 * positions in keptTexts_ ascend.
 */
#include "autocad/scan/handlelist.h"

#include "autocad/common/acadgfxsupport.h"

std::optional<AcDbHandle> HandleWrittenAs(const CString& text) {
  const AcDbHandle handle(text.GetString());
  // The round trip is the test: "00A2" parses to handle A2, is written back as "A2" and differs,
  // so the result is nullopt and push_back keeps the text itself.
  if (acadgfx::HandleText(handle) != text) return std::nullopt;
  return handle;
}

// ownText_ ignores case, so "a1" still stands for handle A1 and IsTextOf can compare numbers;
// "00A2" can match kept texts only.
HandleTextNoCase::HandleTextNoCase(const CString& text)
    : text_(text), handle_(text.GetString()), ownText_(acadgfx::HandleText(handle_).CompareNoCase(text) == 0) {}

HandleList::HandleList(std::initializer_list<const wchar_t*> texts) {
  for (const wchar_t* text : texts) push_back(CString(text));
}

HandleList::HandleList(const std::vector<CString>& texts) {
  reserve(texts.size());
  for (const CString& text : texts) push_back(text);
}

void HandleList::push_back(const CString& text) {
  const std::optional<AcDbHandle> handle = HandleWrittenAs(text);
  if (!handle) keptTexts_.emplace_back(handles_.size(), text);
  handles_.push_back(handle.value_or(AcDbHandle()));
}

void HandleList::append(const HandleList& other) {
  // Taken before the insert: a text kept at position 1 of `other` lands at 4 when this list
  // already holds 3 entries.
  const std::size_t offset = handles_.size();
  handles_.insert(handles_.end(), other.handles_.begin(), other.handles_.end());
  for (const auto& [position, text] : other.keptTexts_) keptTexts_.emplace_back(offset + position, text);
}

std::vector<CString> HandleList::Texts() const {
  std::vector<CString> texts;
  texts.reserve(handles_.size());
  auto kept = keptTexts_.begin();
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (kept != keptTexts_.end() && kept->first == i) {
      texts.push_back((kept++)->second);
    } else {
      texts.push_back(acadgfx::HandleText(handles_[i]));
    }
  }
  return texts;
}

bool HandleList::HoldsNoCase(const CString& text) const {
  const HandleTextNoCase asked(text);
  auto kept = keptTexts_.begin();
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (kept != keptTexts_.end() && kept->first == i) {
      // The cursor moves on even when the text differs; otherwise later kept texts would never
      // meet their position.
      if (asked.Is((kept++)->second)) return true;
    } else if (asked.IsTextOf(handles_[i])) {
      return true;
    }
  }
  return false;
}

bool operator==(const HandleList& a, const HandleList& b) { return a.size() == b.size() && a.Texts() == b.Texts(); }
