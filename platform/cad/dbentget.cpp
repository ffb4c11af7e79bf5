// Entity names and entget group lists.
#include "platform/cad/acdbads.h"

#include <cwchar>

#include "platform/cad/dbimpl.h"
#include "platform/cad/valuegroups.h"
#include "platform/cad/dxf/dxfio.h"
#include "platform/cad/dxf/dxftext.h"

// A name is the object's stub and its database's serial; the serial finds the database only
// while it is alive, and the stub is taken only when that database gave the name out.
Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id) {
  name[0] = 0;
  name[1] = 0;
  AcDbStub* stub = id.stub();
  if (stub == nullptr || stub->database == nullptr) return Acad::eNullObjectId;
  nw::cad::DatabaseImpl& impl = stub->database->nwImpl();
  impl.namedStubs.insert(stub);
  name[0] = reinterpret_cast<std::int64_t>(stub);
  name[1] = static_cast<std::int64_t>(impl.serial());
  return Acad::eOk;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id = AcDbObjectId();
  if (name[0] == 0) return Acad::eNullObjectId;
  const nw::cad::DatabaseImpl* impl = nw::cad::liveDatabaseOfSerial(static_cast<std::uint64_t>(name[1]));
  const auto* stub = reinterpret_cast<const AcDbStub*>(name[0]);
  if (impl == nullptr || impl->namedStubs.count(stub) == 0) return Acad::eWrongDatabase;
  id = AcDbObjectId(const_cast<AcDbStub*>(stub));
  return Acad::eOk;
}

resbuf* acdbEntGet(const ads_name name) { return acdbEntGetX(name, nullptr); }

resbuf* acdbEntGetX(const ads_name name, const resbuf* apps) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk || id.isErased()) return nullptr;
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbStub* stub = id.stub();
  const nw::cad::DatabaseImpl& impl = stub->database->nwImpl();
  nw::cad::GroupList head = {{0, impl.dxfNameOf(stub)},
                              {330, nw::dxf::handleText(stub->ownerHandle)},
                              {5, nw::dxf::handleText(stub->handle)}};
  resbuf* self = acutNewRb(-1);
  acdbGetAdsName(self->resval.rlname, id);
  resbuf* tail = self;
  auto append = [&](resbuf* chain) {
    tail->rbnext = chain;
    while (tail->rbnext) tail = tail->rbnext;
  };
  append(nw::cad::groupsToResbuf(stub->database, head));
  // The groups of the entity's values, as the host's entget gives them: optional groups with
  // their defaults, whether the file wrote them or not.
  append(nw::cad::groupsToResbuf(stub->database, nw::cad::valueGroups(*object)));
  if (apps) {
    nw::cad::GroupList xdata;
    bool in = false;
    for (const nw::cad::Group& g : object->nwXdataGroups()) {
      if (g.code == 1001) {
        in = false;
        std::wstring app = nw::dxf::decodeValue(g.value);
        for (const resbuf* a = apps; a; a = a->rbnext)
          if (a->resval.rstring && (std::wcscmp(a->resval.rstring, L"*") == 0 || nw::cad::sameName(app, a->resval.rstring))) in = true;
      }
      if (in) xdata.push_back(g);
    }
    if (!xdata.empty()) {
      append(acutNewRb(-3));
      append(nw::cad::groupsToResbuf(stub->database, xdata));
    }
  }
  object->close();
  return self;
}

resbuf* nw::cad::writtenGroups(const ads_name name) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk || id.isErased()) return nullptr;
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbStub* stub = id.stub();
  GroupList groups = {{0, stub->database->nwImpl().dxfNameOf(stub)}};
  GroupList written = DxfWriter::objectGroups(*object);
  written.resize(written.size() - object->nwXdataGroups().size());  // the writer puts them last
  groups.insert(groups.end(), written.begin(), written.end());
  object->close();
  resbuf* self = acutNewRb(-1);
  acdbGetAdsName(self->resval.rlname, id);
  self->rbnext = groupsToResbuf(stub->database, groups);
  return self;
}
