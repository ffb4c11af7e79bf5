// Runtime classes: AcRxObject, AcRxClass and the process-wide class registry.
//
// Every database object has a class descriptor with its C++-style name ("AcDbLine"), its DXF
// name ("LINE"), its parent and, for classes an application adds, the application name and a
// pseudo-constructor that makes an empty object when a drawing is read. Applications register
// their classes with newAcRxClass and remove them with deleteAcRxClass; objects of a class
// that is not registered stay in their drawings as their DXF group lists and get their class
// again when it is registered. The registry is used from the main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/cad/adesk.h"

class AcRxClass;

class AcRxObject {
 public:
  virtual ~AcRxObject() = default;
  static AcRxClass* desc();
  virtual AcRxClass* isA() const;
  bool isKindOf(const AcRxClass* cls) const;
  // The object as T when it is of T's class or derived from it, else null.
  template <typename T>
  static T* castTo(AcRxObject* object) {
    return object && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
  }
};

using AcRxPseudoConstructor = AcRxObject* (*)();

class AcRxClass {
 public:
  AcRxClass(std::wstring name, AcRxClass* parent, std::wstring dxfName, std::wstring appName, int proxyFlags,
            AcRxPseudoConstructor constructor, int dwgVersion = 0, int maintenanceVersion = 0);
  AcRxClass(const AcRxClass&) = delete;
  AcRxClass& operator=(const AcRxClass&) = delete;
  const ACHAR* name() const { return name_.c_str(); }
  const ACHAR* dxfName() const { return dxfName_.c_str(); }
  const ACHAR* appName() const { return appName_.c_str(); }
  AcRxClass* myParent() const { return parent_; }
  int proxyFlags() const { return proxyFlags_; }
  int dwgVersion() const { return dwgVersion_; }
  int maintenanceVersion() const { return maintenanceVersion_; }
  // One look-up in the lineage: casts ask this for every entity of a walk.
  bool isDerivedFrom(const AcRxClass* other) const {
    return other && other->lineage_.size() <= lineage_.size() && lineage_[other->lineage_.size() - 1] == other;
  }
  // A new empty object of the class (owned by the caller), or null without a constructor.
  AcRxObject* create() const { return constructor_ ? constructor_() : nullptr; }
  bool canCreate() const { return constructor_ != nullptr; }
  // True for the platform's own classes, false for classes applications registered.
  bool isBuiltIn() const { return appName_.empty(); }

 private:
  std::wstring name_;
  AcRxClass* parent_;
  std::wstring dxfName_;
  std::wstring appName_;
  int proxyFlags_;
  AcRxPseudoConstructor constructor_;
  int dwgVersion_;
  int maintenanceVersion_;
  // The classes from the root down to this one (parents never change).
  std::vector<const AcRxClass*> lineage_;
};

inline bool AcRxObject::isKindOf(const AcRxClass* cls) const {
  const AcRxClass* own = cls ? isA() : nullptr;
  return own && own->isDerivedFrom(cls);
}

// Registers an application's class under parentClassName (which must be registered). Returns
// the descriptor (owned by the registry), or null when the parent is unknown or the name taken.
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int dwgVersion, int maintenanceVersion,
                        int proxyFlags, AcRxPseudoConstructor pseudoConstructor, const ACHAR* dxfName = nullptr,
                        const ACHAR* appName = nullptr);
AcRxClass* newAcRxClass(const ACHAR* className, const ACHAR* parentClassName, int proxyFlags = 0,
                        AcRxPseudoConstructor pseudoConstructor = nullptr, const ACHAR* dxfName = nullptr,
                        const ACHAR* appName = nullptr);
// Removes an application's class; objects of it in open drawings fall back to their group lists.
void deleteAcRxClass(AcRxClass* cls);
// Rebuilds derived data of the class tree; kept for callers (the tree is always consistent).
void acrxBuildClassHierarchy();
// The registered class of that C++-style name, or null.
AcRxClass* acrxFindClass(const ACHAR* className);
// The registered class of that DXF name (case-insensitive), or null.
AcRxClass* acrxFindClassByDxfName(const ACHAR* dxfName);
// Stops the application with a message (the platform's fatal-error exit).
[[noreturn]] void acrx_abort(const ACHAR* format, ...);

// Declares desc()/isA() of a class registered as a platform class.
#define NW_RX_DECLARE_MEMBERS(CLASS) \
 public:                             \
  static AcRxClass* desc();          \
  AcRxClass* isA() const override;   \
  static CLASS* cast(const AcRxObject* object) { return AcRxObject::castTo<CLASS>(const_cast<AcRxObject*>(object)); }
