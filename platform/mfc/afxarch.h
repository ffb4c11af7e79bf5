// CArchive: the class library's binary archive over a CFile, in its documented byte layout.
//
// Every value is little-endian. Sizes: BYTE, char, bool (1 for true; any non-zero byte reads as
// true) one byte; WORD, short, wchar_t (one UTF-16 unit) two; int, unsigned, LONG, DWORD, float
// four; long, long long, ULONGLONG, double eight (long is 64-bit here: use LONG for 32 bits).
// Counts (WriteCount/ReadCount): a WORD below 0xFFFF, else 0xFFFF and a DWORD below 0xFFFFFFFF,
// else 0xFFFFFFFF and a 64-bit count.
// Strings: the length prefix is a BYTE below 0xFF, else 0xFF and a WORD below 0xFFFE, else
// 0xFFFF and a DWORD below 0xFFFFFFFF, else 0xFFFFFFFF and a 64-bit length. A CStringW is written
// as the prefix 0xFF 0xFFFE (UTF-16 marker), the length in UTF-16 units, then UTF-16LE units;
// a CStringA as the length in bytes and its bytes. Either form reads into either width (8-bit
// text read as "ANSI": UTF-8 with Windows-1252 fallback; wide text into a CStringA as UTF-8).
// Objects (WriteObject/ReadObject): 0x0000 for null; a class the archive has not seen is
// 0xFFFF, the schema WORD, the name length WORD and the ASCII name, then the object's
// Serialize data; a class seen before is 0x8000 | its index; an object seen before is its
// index; indices of 0x7FFF and above are written as 0x7FFF and a DWORD (with 0x80000000 for
// classes). Classes and objects share one index count, starting at 1.
// Loading finds a class by name among the classes registered with AfxRegisterSerialClass and
// the class asked for; schema mismatches fail unless the class's schema has VERSIONABLE_SCHEMA.
// Errors throw CArchiveException: endOfFile when the data ends early (never a read past it),
// badIndex/badClass/badSchema on bad tags, readOnly/writeOnly on the wrong direction. A failed
// file write throws the CFileException of the file.
// REQUIRES: the CFile outlives the archive. Close() writes what is buffered; the destructor of a
// storing archive flushes too but cannot report a failure, so call Close().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/mfc/afxexcept.h"
#include "platform/mfc/afxfile.h"
#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxstr.h"

constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

class CArchive {
 public:
  enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

  CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsLoading() const { return (mode_ & load) != 0; }
  bool IsStoring() const { return !IsLoading(); }
  bool IsBufferEmpty() const { return position_ == filled_; }
  CFile* GetFile() const { return file_; }
  void Flush();
  void Close();
  void Abort();

  // Raw bytes. Read returns fewer bytes than asked only at the end of the data.
  UINT Read(void* buffer, UINT count);
  void Write(const void* buffer, UINT count);

  CArchive& operator<<(bool value);
  CArchive& operator<<(char value);
  CArchive& operator<<(signed char value);
  CArchive& operator<<(unsigned char value);
  CArchive& operator<<(short value);
  CArchive& operator<<(unsigned short value);
  CArchive& operator<<(wchar_t value);
  CArchive& operator<<(int value);
  CArchive& operator<<(unsigned int value);
  CArchive& operator<<(long value);
  CArchive& operator<<(unsigned long value);
  CArchive& operator<<(long long value);
  CArchive& operator<<(unsigned long long value);
  CArchive& operator<<(float value);
  CArchive& operator<<(double value);
  CArchive& operator<<(const CStringW& value);
  CArchive& operator<<(const CStringA& value);
  // Texts given as pointers are written as strings (never as the bool a pointer converts to).
  CArchive& operator<<(const wchar_t* value) { return *this << CStringW(value); }
  CArchive& operator<<(const char* value) { return *this << CStringA(value); }
  CArchive& operator<<(const CObject* object) { WriteObject(object); return *this; }

  CArchive& operator>>(bool& value);
  CArchive& operator>>(char& value);
  CArchive& operator>>(signed char& value);
  CArchive& operator>>(unsigned char& value);
  CArchive& operator>>(short& value);
  CArchive& operator>>(unsigned short& value);
  CArchive& operator>>(wchar_t& value);
  CArchive& operator>>(int& value);
  CArchive& operator>>(unsigned int& value);
  CArchive& operator>>(long& value);
  CArchive& operator>>(unsigned long& value);
  CArchive& operator>>(long long& value);
  CArchive& operator>>(unsigned long long& value);
  CArchive& operator>>(float& value);
  CArchive& operator>>(double& value);
  CArchive& operator>>(CStringW& value);
  CArchive& operator>>(CStringA& value);
  CArchive& operator>>(std::shared_ptr<CObject>& object) { object = ReadObject(nullptr); return *this; }

  void WriteCount(ULONGLONG count);
  ULONGLONG ReadCount();

  void WriteObject(const CObject* object);
  // The next object; null for a null tag. Objects read again through a back-reference are the
  // same shared object. REQUIRES nothing of `requested` (null accepts any class).
  std::shared_ptr<CObject> ReadObject(const CRuntimeClass* requested);
  void WriteClass(const CRuntimeClass* runtimeClass);
  const CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr);
  // The schema of the object being loaded (for versionable classes); -1 outside of loading.
  UINT GetObjectSchema();
  void SetObjectSchema(UINT schema) { objectSchema_ = schema; }

  CString m_strFileName;

 private:
  struct LoadedClass {
    const CRuntimeClass* runtimeClass;
    UINT schema;
  };
  struct Tag {
    const CRuntimeClass* runtimeClass = nullptr;  // a class read, or null for an object tag
    UINT schema = 0;
    DWORD objectIndex = 0;
  };

  [[noreturn]] void fail(int cause) const;
  void requireStoring() const;
  void requireLoading() const;
  void readExact(void* buffer, std::size_t count);
  template <class T>
  void put(T value, int bytes);
  template <class T>
  T get(int bytes);
  void writeStringLength(ULONGLONG length, bool unicode);
  // The string length; unicode tells whether the UTF-16 marker came first.
  ULONGLONG readStringLength(bool& unicode);
  std::string readStringBytes(ULONGLONG length, bool unicode);
  Tag readTag(const CRuntimeClass* requested);
  void writeIndexTag(DWORD index, bool isClass);

  CFile* file_;
  UINT mode_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;  // next byte of buffer_ to read or write
  std::size_t filled_ = 0;    // loading: bytes of buffer_ holding data
  bool closed_ = false;
  UINT objectSchema_ = static_cast<UINT>(-1);

  // Storing: objects and classes already written, by address, with their index.
  std::map<const void*, DWORD> storedIndex_;
  // Loading: index -> the class or object read; index 0 is the null entry.
  std::vector<std::variant<std::monostate, LoadedClass, std::shared_ptr<CObject>>> loaded_;
  DWORD nextIndex_ = 1;
};
