// CStdioFile: the text file of the class library, with the Windows text-mode rules.
//
// Text mode (the default; typeBinary turns it off): WriteString stores every "\n" as CR LF
// (so "\r\n" reaches the disk as CR CR LF, as on Windows); reading turns CR LF into "\n" and
// leaves other CRs alone, so files with CR LF or LF line ends read the same.
// Encoding: an 8-bit file holds "ANSI" text: UTF-8 written; read as UTF-8, bytes that are not
// valid UTF-8 taken as Windows-1252. With typeUnicode the file is UTF-16LE: a new or emptied
// file gets the byte-order mark FF FE, and a mark at the start is skipped when reading.
// ReadString(CString&) gives the next line without its line end and FALSE at the end of the
// file; ReadString(buffer, max) keeps the "\n" and stops after max - 1 characters.
// Failures throw CFileException (see CFile).
#pragma once

#include <string>

#include "platform/mfc/afxfile.h"

class CStdioFile : public CFile {
 public:
  DECLARE_DYNAMIC(CStdioFile)
  CStdioFile() = default;
  CStdioFile(LPCTSTR fileName, UINT openFlags);  // throws CFileException

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  virtual void WriteString(LPCTSTR text);
  virtual BOOL ReadString(CString& line);
  virtual LPTSTR ReadString(LPTSTR buffer, UINT maxChars);

  UINT Read(void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;

 private:
  bool textMode() const { return (openFlags() & typeBinary) == 0; }
  bool unicode() const { return (openFlags() & typeUnicode) != 0; }
  // The next line with its line end (text mode: CR LF made "\n"); false at the end of the file.
  bool readLine(std::wstring& line);
  // The bytes up to and including the next line-feed unit, or to the end of the file.
  std::string readRawLine();
  bool fill();

  std::string pending_;  // bytes read from the file and not yet taken
  std::size_t taken_ = 0;
  std::wstring carry_;   // the rest of a line that ReadString(buffer, max) cut
};
