// The platform's class descriptors (platform use only): desc()/isA() of each built-in class
// look their descriptor up once in the class registry.
#pragma once

#include <vector>

#include "platform/cad/rxobject.h"

namespace nw::cad {
AcRxClass* builtinClass(const ACHAR* name);
// Every registered class, the platform's first (parents before children), then applications'
// in the order they registered.
std::vector<const AcRxClass*> registeredClasses();
}

#define NW_RX_DEFINE_MEMBERS(CLASS)                                          \
  AcRxClass* CLASS::desc() {                                                 \
    static AcRxClass* const cls = nw::cad::builtinClass(L## #CLASS);         \
    return cls;                                                              \
  }                                                                          \
  AcRxClass* CLASS::isA() const { return desc(); }
