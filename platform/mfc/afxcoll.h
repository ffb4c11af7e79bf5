// The class library's ready-made collections of texts, objects and pointers.
//
// CStringList, CStringArray, CObList, CPtrList, CMapStringToString, CMapStringToOb and
// CMapStringToPtr are the templates of afxtempl.h with the class library's element types; the
// map classes keep the original's bucket order (see CMap). Object and pointer collections do not
// own what they point to: their users delete the objects, as with the original classes.
#pragma once

#include "platform/mfc/afxtempl.h"

class CStringList : public CList<CString, const CString&> {
 public:
  explicit CStringList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

class CStringArray : public CArray<CString, const CString&> {};

class CObList : public CList<CObject*, CObject*> {
 public:
  explicit CObList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

class CPtrList : public CList<void*, void*> {
 public:
  explicit CPtrList(INT_PTR blockSize = 10) : CList(blockSize) {}
};

class CMapStringToString : public CMap<CString, const wchar_t*, CString, const wchar_t*> {
 public:
  explicit CMapStringToString(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToOb : public CMap<CString, const wchar_t*, CObject*, CObject*> {
 public:
  explicit CMapStringToOb(INT_PTR blockSize = 10) : CMap(blockSize) {}
};

class CMapStringToPtr : public CMap<CString, const wchar_t*, void*, void*> {
 public:
  explicit CMapStringToPtr(INT_PTR blockSize = 10) : CMap(blockSize) {}
};
