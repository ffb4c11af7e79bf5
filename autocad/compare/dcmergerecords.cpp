#include "autocad/compare/dcmergerecords.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "autocad/branding/dcentitydata.h"
#include "qvslib/src/ftm/layerrecord.h"

namespace {

template <typename Payload>
bool HandlePayload(const DcPayloadRequest* request, DcPayloadReply* reply) {
  if (!request || !reply) {
    if (reply) reply->ok = false;
    return false;
  }
  try {
    reply->ok = false;
    switch (request->operation) {
      case kDcPayloadClone: {
        if (!request->destination) return false;
        auto copy = std::make_unique<Payload>();
        if (request->source) *copy = *static_cast<const Payload*>(request->source);
        *request->destination = copy.release();
        break;
      }
      case kDcPayloadRelease:
        delete static_cast<const Payload*>(request->source);
        break;
      case kDcPayloadDescribe:
        if constexpr (std::is_same_v<Payload, DcEntData>) {
          if (!request->source) return false;
          const auto* element = static_cast<const DcEntData*>(request->source);
          reply->text = element->handle;
          reply->number = element->dataCrc;
        }
        break;
      default:
        return false;
    }
    reply->ok = true;
    return true;
  } catch (...) {
    reply->ok = false;
    return false;
  }
}

}  // namespace

DcPayloadRegistry::DcPayloadRegistry() {
  handlers_.emplace(CString(kDcKindElement), &HandlePayload<DcEntData>);
  handlers_.emplace(CString(kDcKindLayer), &HandlePayload<LayerRecord>);
}

DcPayloadRegistry& DcPayloadRegistry::Instance() {
  static DcPayloadRegistry registry;
  return registry;
}

DcPayloadHandler DcPayloadRegistry::Find(const CString& kind) const {
  const auto found = handlers_.find(kind);
  return found == handlers_.end() ? nullptr : found->second;
}

bool DcPayloadRegistry::Handle(const DcPayloadRequest& request, DcPayloadReply& reply) const {
  const DcPayloadHandler handler = Find(request.kind);
  reply.ok = false;
  return handler && handler(&request, &reply) && reply.ok;
}

DcTransactionRecord::DcTransactionRecord(std::int32_t change, CString kind, CString fileName, CString layout)
    : change(change), fileName(std::move(fileName)), layout(std::move(layout)), kind(std::move(kind)) {}

DcTransactionRecord::~DcTransactionRecord() {
  Release(oldPayload_);
  Release(newPayload_);
}

bool DcTransactionRecord::Store(void*& slot, const void* payload) {
  if (!DcPayloadRegistry::Instance().Find(kind)) return false;
  Release(slot);
  if (!payload) return true;
  void* copy = nullptr;
  DcPayloadReply reply;
  if (!DcPayloadRegistry::Instance().Handle({kind, kDcPayloadClone, payload, &copy}, reply)) return false;
  slot = copy;
  return true;
}

void DcTransactionRecord::Release(void*& slot) {
  if (!slot) return;
  DcPayloadReply reply;
  if (DcPayloadRegistry::Instance().Handle({kind, kDcPayloadRelease, slot, nullptr}, reply)) slot = nullptr;
}

bool DcTransactionRecord::SetOld(const void* payload) { return Store(oldPayload_, payload); }
bool DcTransactionRecord::SetNew(const void* payload) { return Store(newPayload_, payload); }

bool DcTransactionRecord::Describe(bool old, DcPayloadReply& reply) const {
  return DcPayloadRegistry::Instance().Handle({kind, kDcPayloadDescribe, old ? oldPayload_ : newPayload_, nullptr},
                                              reply);
}
