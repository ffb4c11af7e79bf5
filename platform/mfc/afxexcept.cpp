/*
 * Turns the cause codes and errno values held in exception objects into message text. Each derived
 * class overrides ErrorText, and GetErrorMessage, ReportError and what() in the base obtain their
 * text through that virtual call. ReportError passes the text to a process-wide reporter kept in a
 * mutex-guarded slot, or to stderr when none is set.
 */
#include "platform/mfc/afxexcept.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/win/codepage.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

struct ReporterSlot {
  std::mutex lock;
  nw::mfc::ErrorReporter reporter;
};

// The function-local static is built on first use, so a reporter can be installed even during
// static initialization.
ReporterSlot& reporterSlot() {
  static ReporterSlot slot;
  return slot;
}

// The pattern must hold exactly one %s. An empty name is replaced, so the sentence still reads:
// "an unnamed file was not found."
CString withFile(const wchar_t* pattern, const CString& fileName) {
  CString text;
  text.Format(pattern, fileName.IsEmpty() ? CString(L"an unnamed file") : fileName);
  return text;
}

}  // namespace

namespace nw::mfc {
// An empty function removes the reporter, which sends later reports back to stderr.
void setErrorReporter(ErrorReporter reporter) {
  ReporterSlot& slot = reporterSlot();
  std::lock_guard guard(slot.lock);
  slot.reporter = std::move(reporter);
}
}  // namespace nw::mfc

// The help context is cleared before the buffer is looked at, so it is set even when a null or
// zero-sized buffer makes the call return FALSE. An empty message still leaves a terminated empty
// string in a usable buffer.
BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  const CString text = ErrorText();
  if (!error || maxError == 0) return FALSE;
  // One place is kept for the terminator: with maxError 5, at most 4 characters are copied and the
  // zero lands at index 4 or earlier. The zero-size test above must come first, because maxError -
  // 1 would wrap around on an unsigned 0.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), maxError - 1);
  text.str().copy(error, n);
  error[n] = L'\0';
  return text.IsEmpty() ? FALSE : TRUE;
}

// The cast selects the const overload; without it this function would call itself forever.
BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return static_cast<const CException*>(this)->GetErrorMessage(error, maxError, helpContext);
}

int CException::ReportError(UINT type, UINT) const {
  constexpr int IDOK = 1;
  const CString text = ErrorText().IsEmpty() ? CString(L"No error message is available.") : ErrorText();
  nw::mfc::ErrorReporter reporter;
  {
    // The reporter is copied under the lock and called after its release. A reporter that shows a
    // dialog for a long time, or itself calls setErrorReporter, therefore doesn't block on this
    // mutex.
    ReporterSlot& slot = reporterSlot();
    std::lock_guard guard(slot.lock);
    reporter = slot.reporter;
  }
  if (reporter) return reporter(text, type);
  std::fprintf(stderr, "%s\n", nw::toUtf8(text.str()).c_str());
  return IDOK;
}

CString CException::ErrorText() const { return CString(); }

// The text is kept in a member so that the returned pointer outlives the call; it is good until
// the next what() on this object or the object's end. Building the text can throw, which must not
// leave a noexcept function, so a failure gives an empty string.
const char* CException::what() const noexcept {
  try {
    whatText_ = nw::toUtf8(ErrorText().str());
  } catch (...) {
    whatText_.clear();
  }
  return whatText_.c_str();
}

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

// Several errno values share one cause, so the mapping can't be reversed; fromErrno therefore
// stores the errno beside the cause. The EBUSY that CFile uses for a share conflict comes out as
// sharingViolation.
int CFileException::OsErrorToException(LONG osError) {
  switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: case ETXTBSY: case EAGAIN: return sharingViolation;
    case ENOLCK: return lockViolation;
    case ENOSPC: case EDQUOT: case EFBIG: return diskFull;
    case EIO: return hardIO;
    case ESPIPE: case EINVAL: return badSeek;
    default: return genericException;
  }
}

CFileException CFileException::fromErrno(int error, const CString& fileName) {
  return CFileException(OsErrorToException(error), error, fileName);
}

// With an OS error, its own text is the cause: the cause classes lump errors together (a full disk
// and a file-size limit are both diskFull).
CString CFileException::ErrorText() const {
  // ENOENT on a.txt gives "a.txt: No such file or directory." in the C locale. Only an OS error of
  // 0 goes on to the texts chosen by cause.
  if (m_lOsError != 0)
    return withFile(L"%s: ", m_strFileName) + CString(nw::fromAnsi(std::strerror(static_cast<int>(m_lOsError))).c_str()) + L".";
  switch (m_cause) {
    case none: return withFile(L"An unknown error occurred while accessing %s.", m_strFileName);
    case fileNotFound: return withFile(L"%s was not found.", m_strFileName);
    case badPath: return withFile(L"%s contains an invalid path.", m_strFileName);
    case tooManyOpenFiles: return withFile(L"%s could not be opened because there are too many open files.", m_strFileName);
    case accessDenied: return withFile(L"Access to %s was denied.", m_strFileName);
    case invalidFile: return withFile(L"An invalid file handle was associated with %s.", m_strFileName);
    case removeCurrentDir: return withFile(L"%s could not be removed because it is the current directory.", m_strFileName);
    case directoryFull: return withFile(L"%s could not be created because the directory is full.", m_strFileName);
    case badSeek: return withFile(L"Seek failed on %s.", m_strFileName);
    case hardIO: return withFile(L"A hardware I/O error was reported while accessing %s.", m_strFileName);
    case sharingViolation: return withFile(L"A sharing violation occurred while accessing %s.", m_strFileName);
    case lockViolation: return withFile(L"A locking violation occurred while accessing %s.", m_strFileName);
    case diskFull: return withFile(L"Disk full while accessing %s.", m_strFileName);
    case endOfFile: return withFile(L"An attempt was made to access %s past its end.", m_strFileName);
    default: return withFile(L"An unexpected file error occurred while accessing %s.", m_strFileName);
  }
}

CArchiveException::CArchiveException(int cause, LPCTSTR fileName) : m_cause(cause), m_strFileName(fileName) {}

CString CArchiveException::ErrorText() const {
  switch (m_cause) {
    case readOnly: return withFile(L"Tried to write to %s, which was opened for reading.", m_strFileName);
    case writeOnly: return withFile(L"Tried to read from %s, which was opened for writing.", m_strFileName);
    case endOfFile: return withFile(L"Unexpected end of file while reading %s.", m_strFileName);
    // These three causes read the same to the user; code that must tell them apart has to look at
    // m_cause.
    case badIndex: case badClass: case badSchema:
      return withFile(L"Unexpected file format in %s.", m_strFileName);
    case bufferFull: return withFile(L"The archive buffer of %s is full.", m_strFileName);
    default: return withFile(L"An unexpected error occurred while reading or writing %s.", m_strFileName);
  }
}
