// CRichEditCtrl: the rich edit control (window class "RichEdit20W") as a model: its text, the
// selection and the character formats set on ranges of it.
//
// Positions count characters as the control does: a CR LF pair in the text is one character.
// A format set on the selection is kept as a run (start, end, format) in the order set; the
// format at a position is the default format with every run covering it applied in order (a
// run applies the fields its mask names). Read-only controls take no typing from the user.
// The text rendering shows the text and, indented, each run's range and mask.
//
// EM_STREAMIN (StreamIn) reads a document through the caller's callback, chunk by chunk, until
// the callback hands over 0 bytes or reports an error. SF_TEXT documents are UTF-8 text; SF_RTF
// documents keep their text and character formats (bold, colour, size; ReadRtfDocument): groups
// and control words are read, the destinations
// (\fonttbl, \colortbl, \stylesheet, \info and every \* group) skipped, \par and \line
// become CR LF, \tab a tab, \'hh a Windows-1252 byte, \uN a UTF-16 unit (skipping \ucN
// fallback characters), \\, \{ and \} themselves; other bytes are read as UTF-8. With
// SFF_SELECTION the document replaces the selection and the runs over it (the part of a run
// after it moves with its text), else the whole text and every run; the caret then stands
// after it.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/wnd.h"

inline constexpr const wchar_t* RICHEDIT_CLASSW = L"RichEdit20W";

// Character format mask (CFM_) and effect (CFE_) bits.
constexpr DWORD CFM_BOLD = 0x00000001;
constexpr DWORD CFM_ITALIC = 0x00000002;
constexpr DWORD CFM_UNDERLINE = 0x00000004;
constexpr DWORD CFM_SIZE = 0x80000000;
constexpr DWORD CFM_COLOR = 0x40000000;
constexpr DWORD CFM_FACE = 0x20000000;
constexpr DWORD CFE_BOLD = 0x0001;
constexpr DWORD CFE_ITALIC = 0x0002;
constexpr DWORD CFE_UNDERLINE = 0x0004;
constexpr DWORD CFE_AUTOCOLOR = 0x40000000;
constexpr DWORD CFE_AUTOBACKCOLOR = 0x04000000;

struct CHARFORMATW {
  UINT cbSize = sizeof(CHARFORMATW);
  DWORD dwMask = 0;
  DWORD dwEffects = 0;
  LONG yHeight = 0;  // twips
  LONG yOffset = 0;
  COLORREF crTextColor = 0;
  BYTE bCharSet = 0;
  BYTE bPitchAndFamily = 0;
  wchar_t szFaceName[32] = {};
};
using CHARFORMAT = CHARFORMATW;

constexpr UINT EM_STREAMIN = WM_USER + 73;
constexpr UINT SF_TEXT = 0x0001;
constexpr UINT SF_RTF = 0x0002;
constexpr UINT SFF_SELECTION = 0x8000;

// Hands over at most `bytes` bytes into `buffer` and sets `*transferred`; non-zero stops the
// stream with that error.
using EDITSTREAMCALLBACK = DWORD (*)(DWORD_PTR cookie, BYTE* buffer, LONG bytes, LONG* transferred);
struct EDITSTREAM {
  DWORD_PTR dwCookie = 0;
  DWORD dwError = 0;
  EDITSTREAMCALLBACK pfnCallback = nullptr;
};

class CRichEditCtrl : public CWnd {
 public:
  struct Run {
    long start = 0;
    long end = 0;
    CHARFORMAT format;
  };

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  BOOL SetDefaultCharFormat(CHARFORMAT& format);
  DWORD GetDefaultCharFormat(CHARFORMAT& format) const;
  // Clamped to the text; end -1 means the end of the text.
  void SetSel(long start, long end);
  void GetSel(long& start, long& end) const;
  // The format at the selection's start; returns its mask.
  DWORD GetSelectionCharFormat(CHARFORMAT& format) const;
  BOOL SetSelectionCharFormat(CHARFORMAT& format);
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  // Characters as the control counts them (CR LF as one).
  long GetTextLength() const;
  // Reads a document (see the header comment); the count of characters read in.
  long StreamIn(int format, EDITSTREAM& stream);
  // EM_STREAMIN (wParam: the format, lParam: the EDITSTREAM).
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The model, for tests and the rendering.
  const std::vector<Run>& runs() const { return state_.runs; }
  CHARFORMAT formatAt(long position) const;
  // The characters of [start, end) as the control counts positions.
  std::wstring textRange(long start, long end) const;
  // The count of `text`'s characters as the control counts them (CR LF as one).
  static std::size_t controlLength(const std::wstring& text);

  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userSetText(const std::wstring& text) override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CRichEditCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct State {
    CHARFORMAT defaultFormat;
    long selStart = 0;
    long selEnd = 0;
    std::vector<Run> runs;
  };
  // The control's characters: the text with each CR LF pair as one CR.
  std::wstring controlText() const;
  State state_;
};

// An RTF document as the control reads it (see the header comment): its text, and the runs of
// the character formats its control words set (\b, \cf with the \colortbl, \fs; \plain ends
// them), each with the fields set in its mask, positions counted as the control counts them.
struct RtfDocument {
  std::wstring text;
  std::vector<CRichEditCtrl::Run> runs;
};
RtfDocument ReadRtfDocument(const std::string& rtf);
// The text alone.
std::wstring RtfDocumentText(const std::string& rtf);
