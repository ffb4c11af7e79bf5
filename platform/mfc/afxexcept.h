// The class library's exceptions: CException and the file and archive exceptions.
//
// Exceptions are thrown and caught by value (catch (CFileException& e)); every CException is
// also a std::exception whose what() is the UTF-8 error message. GetErrorMessage copies the
// message into a caller's buffer (always terminated, cut to fit) as the original does.
// ReportError shows the message through the reporter the UI layer installs
// (nw::mfc::setErrorReporter); without one it writes the message to stderr and returns IDOK.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxstr.h"

class CException : public CObject, public std::exception {
 public:
  DECLARE_DYNAMIC(CException)
  CException() = default;
  CException(const CException&) = default;
  CException& operator=(const CException&) = default;

  // The message, cut to maxError - 1 characters; false when there is no message.
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const;
  virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr);
  // Shows the message (MB_OK unless told otherwise); returns the button pressed.
  virtual int ReportError(UINT type = 0, UINT messageId = 0) const;
  // The full message text.
  virtual CString ErrorText() const;
  const char* what() const noexcept override;

 private:
  mutable std::string whatText_;
};

class CFileException : public CException {
 public:
  DECLARE_DYNAMIC(CFileException)
  enum {
    none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
    removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull,
    endOfFile
  };
  explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);

  // The cause for an errno value (ENOENT → fileNotFound, EACCES → accessDenied, …).
  static int OsErrorToException(LONG osError);
  static CFileException fromErrno(int error, const CString& fileName);

  CString ErrorText() const override;

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CArchiveException : public CException {
 public:
  DECLARE_DYNAMIC(CArchiveException)
  enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema, bufferFull };
  explicit CArchiveException(int cause = none, LPCTSTR fileName = nullptr);

  CString ErrorText() const override;

  int m_cause;
  CString m_strFileName;
};

namespace nw::mfc {
// Installed by the UI layer: shows text as a message box of the given type, returns the button.
using ErrorReporter = std::function<int(const CString& text, UINT type)>;
void setErrorReporter(ErrorReporter reporter);
}  // namespace nw::mfc
