/*
 * Models a rich edit control as plain window text plus a list of formatted runs. Runs and
 * selections count positions in the control's characters, where a CR LF pair is one, while the
 * stored text keeps both, so code that cuts the stored text must convert first. Streamed input is
 * collected whole, turned into text and runs by ReadRtfDocument or taken as plain text, and then
 * replaces the selection or the entire content. A character's format is worked out on demand by
 * laying the runs over the default format.
 */
#include "platform/ui/richedit.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/win/codepage.h"

namespace {

// Copies over only what the mask of `from` names and leaves the rest of `to` alone, so formats can
// be layered.
void applyFormat(CHARFORMAT& to, const CHARFORMAT& from) {
  if ((from.dwMask & CFM_COLOR) != 0) to.crTextColor = from.crTextColor;
  if ((from.dwMask & CFM_SIZE) != 0) to.yHeight = from.yHeight;
  if ((from.dwMask & CFM_FACE) != 0) std::copy(std::begin(from.szFaceName), std::end(from.szFaceName), to.szFaceName);
  constexpr DWORD kEffectMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
  const DWORD effects = from.dwMask & kEffectMask;
  // Effect bits share their values with their mask bits, so the mask selects which effects to
  // replace. A source with CFM_BOLD in its mask and no effects set turns bold off and leaves
  // italic as it was.
  to.dwEffects = (to.dwEffects & ~effects) | (from.dwEffects & effects);
  to.dwMask |= from.dwMask;
}

// Compares the properties the RTF reader sets: bold, colour and size. Face names and other effects
// are not compared.
bool sameFormat(const CHARFORMAT& a, const CHARFORMAT& b) {
  return a.dwMask == b.dwMask && (a.dwEffects & CFE_BOLD) == (b.dwEffects & CFE_BOLD) && a.crTextColor == b.crTextColor &&
         a.yHeight == b.yHeight;
}

}  // namespace

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(RICHEDIT_CLASSW, L"", style, rect, parent, id);
}

BOOL CRichEditCtrl::SetDefaultCharFormat(CHARFORMAT& format) {
  applyFormat(state_.defaultFormat, format);
  return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT& format) const {
  format = state_.defaultFormat;
  return format.dwMask;
}

// Gives the text as positions count it: each CR LF pair, and each lone LF, becomes a single CR.
// "a\r\nb" is four stored characters but three here.
std::wstring CRichEditCtrl::controlText() const {
  std::wstring out;
  const std::wstring& text = windowText();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    out.push_back(text[i] == L'\n' ? L'\r' : text[i]);
  }
  return out;
}

long CRichEditCtrl::GetTextLength() const { return static_cast<long>(controlText().size()); }

void CRichEditCtrl::SetSel(long start, long end) {
  const long length = GetTextLength();
  // A negative end means the end of the text, so SetSel(0, -1) selects everything.
  if (end < 0) end = length;
  state_.selStart = std::clamp(start, 0L, length);
  // The lower limit is the start just stored, which keeps selStart <= selEnd; SetSel(5, 2) gives
  // an empty selection at 5.
  state_.selEnd = std::clamp(end, state_.selStart, length);
}

void CRichEditCtrl::GetSel(long& start, long& end) const {
  start = state_.selStart;
  end = state_.selEnd;
}

CHARFORMAT CRichEditCtrl::formatAt(long position) const {
  CHARFORMAT format = state_.defaultFormat;
  // Runs may overlap and are applied in list order, so the later one wins for each property it
  // sets. A run's end is exclusive.
  for (const Run& run : state_.runs)
    if (position >= run.start && position < run.end) applyFormat(format, run.format);
  return format;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& format) const {
  // Reports the format at the start of the selection, even when it changes further on.
  format = formatAt(state_.selStart);
  return format.dwMask;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(CHARFORMAT& format) {
  // The new run goes last so that it overrides older runs over the same characters. An empty
  // selection stores nothing.
  if (state_.selEnd > state_.selStart) state_.runs.push_back(Run{state_.selStart, state_.selEnd, format});
  return TRUE;
}

BOOL CRichEditCtrl::SetReadOnly(BOOL readOnly) {
  return ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
}

std::wstring CRichEditCtrl::textRange(long start, long end) const {
  const std::wstring text = controlText();
  // Clamping both ends, with the start as the lower limit for the end, keeps substr within the
  // text and the length from going negative.
  start = std::clamp(start, 0L, static_cast<long>(text.size()));
  end = std::clamp(end, start, static_cast<long>(text.size()));
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::wstring CRichEditCtrl::renderValue() { return L"\"" + windowText() + L"\""; }

void CRichEditCtrl::renderDetails(std::vector<std::wstring>& lines) {
  for (const Run& run : state_.runs)
    lines.push_back(L"run " + std::to_wstring(run.start) + L"-" + std::to_wstring(run.end) + L" \"" +
                    textRange(run.start, run.end) + L"\"");
}

void CRichEditCtrl::userSetText(const std::wstring& text) {
  // The style is checked on this path only; StreamIn replaces text whatever the style.
  if ((GetStyle() & ES_READONLY) != 0) refuse("is read-only");
  SetWindowText(text);
}

namespace {

// Groups opened by these words hold tables and document data, not text to show.
bool IsSkippedDestination(const std::string& word) {
  return word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" || word == "generator";
}

}  // namespace

// Reads the RTF in one pass with a stack of groups. Plain bytes gather in `plain` and are flushed
// before anything that may change the format, so each piece is appended in the format that was in
// force when it was read. Unknown control words are passed over.
RtfDocument ReadRtfDocument(const std::string& rtf) {
  struct Group {
    bool skip = false;
    bool colourTable = false;
    int fallbackChars = 1;
    CHARFORMAT format;  // what the group's control words set (mask: bold, colour, size)
  };
  std::vector<Group> groups{Group{}};
  RtfDocument document;
  long position = 0;  // in the control's characters
  std::vector<COLORREF> colours;  // the colour table; entry 0 is the automatic colour
  COLORREF colour = 0;
  std::string plain;  // bytes of the current text run, decoded as UTF-8 when it ends
  int pendingFallback = 0;
  const auto append = [&](const std::wstring& piece) {
    document.text += piece;
    const long end = position + static_cast<long>(CRichEditCtrl::controlLength(piece));
    const CHARFORMAT& format = groups.back().format;
    std::vector<CRichEditCtrl::Run>& runs = document.runs;
    // Text without any set property gets no run and falls back to the default format. A piece that
    // directly follows a run of the same format extends it instead of adding another.
    if (format.dwMask != 0 && end > position) {
      if (!runs.empty() && runs.back().end == position && sameFormat(runs.back().format, format))
        runs.back().end = end;
      else
        runs.push_back(CRichEditCtrl::Run{position, end, format});
    }
    position = end;
  };
  const auto flush = [&] {
    if (plain.empty()) return;
    append(nw::fromAnsi(plain));
    plain.clear();
  };
  const auto emit = [&](const std::wstring& piece) {
    if (groups.back().skip) return;
    if (pendingFallback > 0) {
      --pendingFallback;
      return;
    }
    // Earlier bytes must go out first, or this piece would land ahead of them.
    flush();
    append(piece);
  };
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      flush();
      // A new group inherits the format, the skip flag and the fallback count; popping it restores
      // the outer ones.
      groups.push_back(groups.back());
      continue;
    }
    if (c == '}') {
      flush();
      // The outermost entry stays even with surplus closing braces, because groups.back() needs
      // one.
      if (groups.size() > 1) groups.pop_back();
      continue;
    }
    // Line breaks in the source carry no meaning in RTF; \par and \line make the visible ones.
    if (c == '\r' || c == '\n' || c == '\0') continue;
    if (c != '\\') {
      // Must come before the skip test, since the colour table is itself skipped as text. Each
      // semicolon closes an entry, so the leading one in "\colortbl;\red255;" fills entry 0 and
      // red becomes entry 1.
      if (groups.back().colourTable && c == ';') {
        colours.push_back(colour);
        colour = 0;
      }
      if (groups.back().skip) continue;
      if (pendingFallback > 0) {
        --pendingFallback;
        continue;
      }
      plain.push_back(c);
      continue;
    }
    if (i + 1 >= rtf.size()) break;
    const char next = rtf[i + 1];
    if (next == '\\' || next == '{' || next == '}') {
      emit(std::wstring(1, static_cast<wchar_t>(next)));
      ++i;
      continue;
    }
    // Marks a destination that readers may ignore; the whole group is left out.
    if (next == '*') {
      groups.back().skip = true;
      ++i;
      continue;
    }
    if (next == '\'') {
      if (i + 3 < rtf.size()) {
        const std::string hex = rtf.substr(i + 2, 2);
        const char byte = static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
        emit(nw::fromCp1252(std::string_view(&byte, 1)));
      }
      i += 3;
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(next))) {
      if (next == '~') emit(L"\u00A0");
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
    const std::string word = rtf.substr(i + 1, end - i - 1);
    std::size_t numberEnd = end;
    if (numberEnd < rtf.size() && rtf[numberEnd] == '-') ++numberEnd;
    while (numberEnd < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[numberEnd]))) ++numberEnd;
    // A lone minus sign is not a number.
    const bool hasNumber = numberEnd > end && !(numberEnd == end + 1 && rtf[end] == '-');
    const long number = hasNumber ? std::strtol(rtf.substr(end, numberEnd - end).c_str(), nullptr, 10) : 0;
    i = numberEnd;
    if (i < rtf.size() && rtf[i] == ' ') {
      // The blank ends the control word.
    } else {
      // Steps back because the loop advances again; without it the character after the word would
      // be lost.
      --i;
    }
    // The text so far is in the format before this word.
    flush();
    CHARFORMAT& format = groups.back().format;
    if (IsSkippedDestination(word)) {
      groups.back().skip = true;
      groups.back().colourTable = word == "colortbl";
    } else if (groups.back().colourTable && (word == "red" || word == "green" || word == "blue")) {
      // COLORREF holds red in the low byte, then green, then blue: \red255\green128\blue0 gives
      // 0x0080FF.
      const int shift = word == "red" ? 0 : word == "green" ? 8 : 16;
      colour = (colour & ~(0xFFu << shift)) | (static_cast<COLORREF>(std::clamp(number, 0L, 255L)) << shift);
    } else if (word == "b") {
      format.dwMask |= CFM_BOLD;
      // \b and \b1 switch bold on, \b0 switches it off. The mask is set either way, so an explicit
      // "not bold" overrides a bold default.
      format.dwEffects = hasNumber && number == 0 ? format.dwEffects & ~CFE_BOLD : format.dwEffects | CFE_BOLD;
    } else if (word == "cf") {
      // Entry 0 and entries past the table are the automatic colour: the control's own.
      const auto index = static_cast<std::size_t>(std::max(number, 0L));
      if (index == 0 || index >= colours.size()) {
        format.dwMask &= ~CFM_COLOR;
      } else {
        format.dwMask |= CFM_COLOR;
        format.crTextColor = colours[index];
      }
    } else if (word == "fs" && hasNumber) {
      // Half points; the format's height is in twips.
      format.dwMask |= CFM_SIZE;
      // A half point is 10 twips: \fs24 is 12 points, or 240 twips.
      format.yHeight = number * 10;
    } else if (word == "plain") {
      format = CHARFORMAT{};
    } else if (word == "par" || word == "line") {
      // Stored as two characters but counted as one position by append.
      emit(L"\r\n");
    } else if (word == "tab") {
      emit(L"\t");
    } else if (word == "uc") {
      groups.back().fallbackChars = static_cast<int>(number);
    } else if (word == "u" && hasNumber) {
      // RTF writes the number as signed 16 bits, so values above 32767 arrive negative: -3913 +
      // 65536 = 61623, which is U+F0B7.
      const auto unit = static_cast<wchar_t>(static_cast<std::uint16_t>(number < 0 ? number + 65536 : number));
      emit(std::wstring(1, unit));
      // Set after emit, which would otherwise swallow the character itself as a fallback.
      if (!groups.back().skip) pendingFallback = groups.back().fallbackChars;
    }
  }
  flush();
  return document;
}

std::wstring RtfDocumentText(const std::string& rtf) { return ReadRtfDocument(rtf).text; }

long CRichEditCtrl::StreamIn(int format, EDITSTREAM& stream) {
  if (stream.pfnCallback == nullptr) return 0;
  std::string document;
  BYTE chunk[4096];
  for (;;) {
    LONG transferred = 0;
    stream.dwError = stream.pfnCallback(stream.dwCookie, chunk, static_cast<LONG>(sizeof(chunk)), &transferred);
    // An error or an empty chunk ends the reading; what arrived before it is still inserted, and
    // the error stays in stream.dwError for the caller.
    if (stream.dwError != 0 || transferred <= 0) break;
    document.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(transferred));
  }
  const std::size_t zero = document.find('\0');
  // The content ends at the first zero byte.
  if (zero != std::string::npos) document.resize(zero);
  RtfDocument read = (format & SF_RTF) != 0 ? ReadRtfDocument(document) : RtfDocument{nw::fromAnsi(document), {}};
  const std::wstring& inserted = read.text;
  // Control positions count CR LF as one character: find the raw indexes of the selection.
  const std::wstring& raw = windowText();
  // In "ab\r\ncd", position 3 maps to raw index 4, the "c". Positions past the end give the raw
  // length.
  const auto rawIndex = [&raw](long position) {
    std::size_t index = 0;
    for (long counted = 0; index < raw.size() && counted < position; ++counted) {
      if (raw[index] == L'\r' && index + 1 < raw.size() && raw[index + 1] == L'\n') ++index;
      ++index;
    }
    return index;
  };
  std::wstring replaced;
  if ((format & SFF_SELECTION) != 0) {
    const std::size_t from = rawIndex(std::min(state_.selStart, state_.selEnd));
    const std::size_t to = rawIndex(std::max(state_.selStart, state_.selEnd));
    replaced = raw.substr(0, from) + inserted + raw.substr(to);
    SetWindowText(replaced);
    // The replaced characters take their formats with them: what stood before the selection
    // keeps its format, what stood after it moves with its text.
    const long start = std::min(state_.selStart, state_.selEnd), end = std::max(state_.selStart, state_.selEnd);
    // How far the text behind the selection moves. Replacing 3-5 with four characters gives 4 - 2
    // = 2, so a run 1-8 splits into 1-3 and 7-10.
    const long shift = static_cast<long>(CRichEditCtrl::controlLength(inserted)) - (end - start);
    std::vector<CRichEditCtrl::Run> kept;
    for (const CRichEditCtrl::Run& run : state_.runs) {
      if (run.start < start) kept.push_back(CRichEditCtrl::Run{run.start, std::min(run.end, start), run.format});
      if (run.end > end)
        kept.push_back(CRichEditCtrl::Run{std::max(run.start, end) + shift, run.end + shift, run.format});
    }
    // The reader counts from 0, so its runs move to where the insertion starts. They go last and
    // thus win in formatAt.
    for (CRichEditCtrl::Run& run : read.runs) {
      run.start += start;
      run.end += start;
      kept.push_back(run);
    }
    state_.runs = std::move(kept);
    // Needs the old selection, so it is worked out before both ends collapse to the point behind
    // the inserted text.
    const long caret = std::min(state_.selStart, state_.selEnd) + static_cast<long>(CRichEditCtrl::controlLength(inserted));
    state_.selStart = state_.selEnd = caret;
  } else {
    SetWindowText(inserted);
    state_.runs = std::move(read.runs);
    state_.selStart = state_.selEnd = GetTextLength();
  }
  return static_cast<long>(controlLength(inserted));
}

std::size_t CRichEditCtrl::controlLength(const std::wstring& text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++length)
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
  return length;
}

// Lets callers that send EM_STREAMIN reach StreamIn, with the format flags in wParam and the
// EDITSTREAM pointer in lParam. A null pointer goes to the base class.
LRESULT CRichEditCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_STREAMIN && lParam != 0)
    return StreamIn(static_cast<int>(wParam), *reinterpret_cast<EDITSTREAM*>(lParam));
  return CWnd::DefWindowProc(message, wParam, lParam);
}
