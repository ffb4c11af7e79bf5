// CObject and its run-time class information.
//
// CObject is the root of the class library's object classes: a virtual destructor, run-time
// class information (GetRuntimeClass, IsKindOf) and Serialize for archives. The macros give a
// class its CRuntimeClass:
//   DECLARE_DYNAMIC(C)   / IMPLEMENT_DYNAMIC(C, Base)            class name and base
//   DECLARE_DYNCREATE(C) / IMPLEMENT_DYNCREATE(C, Base)          … and CreateObject
//   DECLARE_SERIAL(C)    / IMPLEMENT_SERIAL(C, Base, schema)     … and a schema for CArchive
// A CRuntimeClass is constant data (no code runs before main). Classes that CArchive must create
// by name when loading are made known with AfxRegisterSerialClass (or found as the class the
// reader asks for); registering is thread-safe and idempotent.
#pragma once

#include <memory>

#include "platform/win/wintypes.h"

class CObject;
class CArchive;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;  // 0xFFFF for classes that are not serializable
  std::unique_ptr<CObject> (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new default-constructed object; null for classes without dynamic creation.
  std::unique_ptr<CObject> CreateObject() const;
  bool IsDerivedFrom(const CRuntimeClass* base) const;
  // A registered serializable class by its name, or null.
  static const CRuntimeClass* FromName(const char* className);
};

// Makes a serializable class known to CArchive's loader by name.
void AfxRegisterSerialClass(const CRuntimeClass* runtimeClass);

class CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive& ar);
  virtual void AssertValid() const {}

  bool IsKindOf(const CRuntimeClass* runtimeClass) const;
  bool IsSerializable() const;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
  CObject(CObject&&) = default;
  CObject& operator=(CObject&&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                 \
 public:                                            \
  static const CRuntimeClass class##class_name;     \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static std::unique_ptr<CObject> CreateObject();

#define DECLARE_SERIAL(class_name) \
  DECLARE_DYNCREATE(class_name)    \
  friend CArchive& operator>>(CArchive& ar, std::shared_ptr<class_name>& object);

#define NW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                    \
  const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
                                                       schema, create, RUNTIME_CLASS(base_class_name)}; \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  NW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                      \
  std::unique_ptr<CObject> class_name::CreateObject() { return std::make_unique<class_name>(); } \
  NW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// operator>> reads an object written with operator<< (CArchive::WriteObject); objects read
// again through a back-reference share the first one.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                 \
  std::unique_ptr<CObject> class_name::CreateObject() { return std::make_unique<class_name>(); } \
  NW_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)    \
  CArchive& operator>>(CArchive& ar, std::shared_ptr<class_name>& object) {                   \
    object = std::static_pointer_cast<class_name>(ar.ReadObject(RUNTIME_CLASS(class_name)));  \
    return ar;                                                                                \
  }
