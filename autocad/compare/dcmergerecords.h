// The records of the merge: one change made in one drawing (added, removed or replaced), with
// copies of the compare state before and after it, and the registry through which those typed
// payloads are copied, released and described. Element records carry DcEntData payloads,
// layer records LayerRecord payloads, layout records none. Records own their payloads and
// release them through the registry when destroyed. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "platform/mfc/afxstr.h"

// Kinds of merge items and records.
inline constexpr const wchar_t* kDcKindElement = L"DCENTDATA";
inline constexpr const wchar_t* kDcKindLayer = L"LAYER";
inline constexpr const wchar_t* kDcKindLayout = L"LAYOUT";

enum DcRecordChange : std::int32_t { kDcAdded = 1, kDcRemoved = 2, kDcReplaced = 3 };
enum DcPayloadOperation : std::int32_t { kDcPayloadClone = 1, kDcPayloadRelease = 2, kDcPayloadDescribe = 3 };

struct DcPayloadRequest {
  CString kind;
  std::int32_t operation = 0;
  const void* source = nullptr;
  void** destination = nullptr;  // receives a clone
};

struct DcPayloadReply {
  bool ok = false;
  CString text;             // describe: the element's handle
  std::int32_t number = 0;  // describe: the element's data checksum
};

using DcPayloadHandler = bool (*)(const DcPayloadRequest* request, DcPayloadReply* reply);

// The handlers by kind ("DCENTDATA" and "LAYER"), filled on first use and never emptied.
class DcPayloadRegistry {
 public:
  static DcPayloadRegistry& Instance();
  // The handler of the kind (exact), or null.
  DcPayloadHandler Find(const CString& kind) const;
  // False (reply not ok) when the kind has no handler or the handler fails.
  bool Handle(const DcPayloadRequest& request, DcPayloadReply& reply) const;

 private:
  DcPayloadRegistry();
  std::map<CString, DcPayloadHandler> handlers_;
};

class DcTransactionRecord {
 public:
  DcTransactionRecord() = default;
  DcTransactionRecord(std::int32_t change, CString kind, CString fileName, CString layout);
  ~DcTransactionRecord();
  DcTransactionRecord(const DcTransactionRecord&) = delete;
  DcTransactionRecord& operator=(const DcTransactionRecord&) = delete;

  std::int32_t change = 0;
  CString fileName;
  CString layout;
  std::int32_t groupNumber = 0;  // layer and layout records; 0 for element records
  std::int32_t index = 0;        // position in the shared record list
  CString kind;
  CString name;

  // Store a clone of the payload (null stores null and succeeds); false, storing nothing, for
  // a kind without handler.
  bool SetOld(const void* payload);
  bool SetNew(const void* payload);
  const void* OldPayload() const { return oldPayload_; }
  const void* NewPayload() const { return newPayload_; }
  // Describe request on the old or new payload; false when the kind has no handler.
  bool Describe(bool old, DcPayloadReply& reply) const;

 private:
  bool Store(void*& slot, const void* payload);
  void Release(void*& slot);
  void* oldPayload_ = nullptr;
  void* newPayload_ = nullptr;
};
