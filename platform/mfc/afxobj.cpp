/*
 * Provides run-time class information: each CRuntimeClass points to its base, and IsKindOf walks
 * that chain from the object's own class. A mutex-guarded registry lets FromName find registered
 * classes by name.
 */
#include "platform/mfc/afxobj.h"

#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct SerialClassRegistry {
  std::mutex lock;
  std::vector<const CRuntimeClass*> classes;
};

// Built on first use, so classes can register from static initializers in any order.
SerialClassRegistry& registry() {
  static SerialClassRegistry instance;
  return instance;
}

}  // namespace

// The root of every chain: its null base ends the walk, and schema 0xFFFF marks a class as not
// serializable.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// Compares descriptor addresses, not names. A class counts as derived from itself; a null base
// gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
  if (!className) return nullptr;
  SerialClassRegistry& r = registry();
  std::lock_guard guard(r.lock);
  for (const CRuntimeClass* c : r.classes)
    if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
  return nullptr;
}

void AfxRegisterSerialClass(const CRuntimeClass* runtimeClass) {
  if (!runtimeClass) return;
  SerialClassRegistry& r = registry();
  std::lock_guard guard(r.lock);
  // Registering the same descriptor twice has no effect. Different descriptors with equal names
  // are both kept, and FromName returns the earlier one.
  for (const CRuntimeClass* c : r.classes)
    if (c == runtimeClass) return;
  r.classes.push_back(runtimeClass);
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
