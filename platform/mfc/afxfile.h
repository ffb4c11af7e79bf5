// CFile: a binary file, byte-exact, with the class library's open flags and share modes.
//
// Open/the constructor resolve the name through nw::resolveExisting (nw::resolveForCreate with
// modeCreate), so Windows paths and differently cased names find the file on disk. Reads go to
// the file directly; every write goes through nw::OutputFile (platform/win/filewrite.h), which
// writes sequentially: a file opened for writing is written at its end (truncated first with
// modeCreate unless modeNoTruncate is given), and Seek moves the read position only. Read
// returns fewer bytes than asked at the end of the file and 0 past it.
// Share modes hold as on Windows, across processes too (open-file-description locks): an open
// fails with CFileException::sharingViolation when it would read or write a file another open
// denies that to, or deny what another open already does. shareCompat means shareExclusive, as
// in the original.
// Failures throw CFileException (Open returns FALSE and fills the optional exception instead).
// The destructor closes without throwing; Close reports a failed close.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/mfc/afxexcept.h"
#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxstr.h"
#include "platform/win/filewrite.h"

class CFile : public CObject {
 public:
  DECLARE_DYNAMIC(CFile)
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
    typeUnicode = 0x0400,
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  CFile() = default;
  CFile(LPCTSTR fileName, UINT openFlags);  // throws CFileException
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  virtual void Flush();  // written data reaches the disk
  // Starts the data written so far on its way to the disk without waiting for it, so that a
  // later Flush has less to wait for.
  void StartFlush() { output_.startFlush(); }
  virtual void Close();
  virtual void Abort();  // closes, never throws

  bool IsOpen() const { return readFd_ >= 0 || output_.isOpen(); }
  CString GetFilePath() const { return filePath_; }
  CString GetFileName() const;
  const std::filesystem::path& diskPath() const { return diskPath_; }

 protected:
  UINT openFlags() const { return flags_; }
  // For a class that opens the file its own way: the name GetFilePath gives.
  void nameFile(const CString& fileName) { filePath_ = fileName; }
  [[noreturn]] void fail(int error) const;

 private:
  int releaseHandles();

  UINT flags_ = 0;
  int readFd_ = -1;
  int lockFd_ = -1;
  nw::OutputFile output_;
  CString filePath_;
  std::filesystem::path diskPath_;
};
