// Registration of the plug-in's persistent classes with the host's class registry.
//
// Each class is registered under its name with its parent (AcDbObject for objects,
// AcDbBlockReference for the certification entities), drawing version 33, maintenance release
// 155, proxy flags 0, its DXF name and the application name "Normwright".
// A class keeps its descriptor in a cache the class's desc() returns. Main thread only.
#pragma once

#include "platform/cad/rxobject.h"

// Registers the class unless the cached descriptor is already the registered one. When the
// registry holds another class of that name, the host is stopped with "Class mismatch".
void RegisterPlugInClass(AcRxClass*& cache, const wchar_t* className, const wchar_t* dxfName,
                         AcRxPseudoConstructor constructor, const wchar_t* parentClassName = L"AcDbObject");

// Removes the class from the registry (its objects in open drawings fall back to their group
// lists) and clears the cache.
void UnregisterPlugInClass(AcRxClass*& cache);

// The cached descriptor, looked up by name when the cache is empty.
AcRxClass* CachedPlugInClass(AcRxClass*& cache, const wchar_t* className);
