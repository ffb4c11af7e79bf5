// The layout of a feature-table interchange text: lines ended by CR LF, sections headed by a
// "[name]" line, the cells of a line, and the file form of the text.
//
// A line is a section header when it begins with "[" and its first "]" is its last character.
// Lines before the first header belong to no section. Section names keep their case here;
// readers compare them without case.
//
// Files hold the text as 8-bit text in the platform's ANSI code page with CR LF line ends.
// Reading accepts lines ended by LF, CR LF or CR CR LF (what a Windows text-mode write of CR LF
// gives) and yields the same text for all three.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

struct InterchangeSection {
  CString name;
  std::vector<CString> lines;  // without the header
};

// Cuts the text at every CR LF; the rest after the last CR LF is a last line when not empty.
std::vector<CString> SplitInterchangeTextLines(const CString& text);
// The sections of the lines, in order of their headers.
std::vector<InterchangeSection> FindInterchangeSections(const std::vector<CString>& lines);

// The text from the file's bytes (a leading UTF-8 byte-order mark left out), every line ended by
// CR LF. False, with `error` set, when the
// file cannot be read.
bool ReadInterchangeFile(const CString& path, CString& text, CString& error);
// Puts the text, as UTF-8 after its byte-order mark, in place of the file in one step (a failed
// write keeps the file as it was): 0, or the errno of the failure.
int WriteInterchangeFile(const CString& path, const CString& text);

// The cells of one line: split at commas outside double quotes and brackets. Quotes and
// brackets stay in the cells; brackets do not nest (one "]" ends the bracket state) and a quote
// flips the quote state even inside brackets. n split commas give n + 1 cells.
std::vector<CString> SplitInterchangeLine(const CString& line);

// Whether the text begins or ends with white space, which readers trim off a cell unless the
// cell is enclosed in double quotes.
bool HasBlankAtAnEnd(const CString& text);
// A text as one cell: unchanged when it stays one cell, holds no double quote and no blank at
// either end; else every double quote made two single quotes and the whole enclosed in double
// quotes.
CString EncodeTextCell(const CString& text);
// A cell enclosed in double quotes loses them and gets its double quotes back; others as they are.
CString DecodeTextCell(const CString& cell);

// The cell as the file holds it, so that a spreadsheet opening the file never starts a formula
// from a name: a cell whose text (inside its quotes, for a quoted cell) begins with "=", "+",
// "@", a tab, a carriage return, or "-" before anything but a plain number, gets an apostrophe
// before that text; so does one whose text begins with an apostrophe followed by one of those
// or by another apostrophe. FromSpreadsheetSafeCell takes exactly that apostrophe off again, so
// every cell reads back as it was given.
CString SpreadsheetSafeCell(const CString& cell);
CString FromSpreadsheetSafeCell(const CString& cell);
