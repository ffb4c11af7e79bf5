// The merge steps: one transaction per merge-list item and operation (copy from drawing one to
// drawing two, copy back, or delete), of the item's kind: an element, a layer or a layout.
// Perform makes the change through the copy primitives (dcclone.h), preceded by an undo mark,
// and writes each change down as a record in the history's shared record list, bringing the
// engine's compare data in line; UndoAll steps the host's undo back record by record, newest
// first, and only while the step's records are the last ones of the shared list.
//
// A failed copy leaves both drawings as they were. Undo drops a record only once the drawing
// is back where the record says; otherwise the record stays and the undo fails. Both drawings
// are open documents, found by the engine's file names. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "autocad/compare/dcengine.h"
#include "autocad/compare/dcmergerecords.h"
#include "platform/cad/dbid.h"
#include "platform/mfc/afxstr.h"

class ElementHighlighter;

using DcRecordList = std::vector<std::unique_ptr<DcTransactionRecord>>;

enum DcMergeOperation : std::uint32_t { kDcCopyOneToTwo = 1, kDcCopyTwoToOne = 2, kDcDelete = 3 };

struct DcTransactionResult {
  bool ok = false;
  AcDbObjectId cloneId;  // the new element of an element copy
  std::vector<std::uint32_t> recordIndices;
};

class DcUserTransaction {
 public:
  DcUserTransaction(DcEngine* engine, ElementHighlighter* highlighter, DcRecordList* records, std::uint32_t operation,
                    DcMergeItem* item);
  virtual ~DcUserTransaction() = default;
  DcUserTransaction(const DcUserTransaction&) = delete;
  DcUserTransaction& operator=(const DcUserTransaction&) = delete;

  // False when the step could not run at all; otherwise true with out.ok telling whether the
  // change was made. Only the last step of an action (isLast) regenerates and lists the copy
  // for highlighting.
  virtual bool Perform(DcTransactionResult& out, bool isLast);
  // Undoes the step's records newest first; false at the first one that may not (a later
  // step's record is last in the list) or cannot be undone.
  bool UndoAll();
  // Undoes the last record of the shared list when it is of this kind: steps the host's undo
  // back until the record's condition holds, then drops the record. False, keeping it, when
  // the condition is not reached (a change in place of an element is never undone this way).
  virtual bool UndoLast();
  // Appends the record (taking it) and sets its index; the kinds also bring the engine's
  // compare data in line with it.
  virtual void Record(std::unique_ptr<DcTransactionRecord> record);

  DcMergeItem* Item() const { return item; }
  const std::vector<std::uint32_t>& RecordIndices() const { return recordIndices; }
  void SetRecordIndices(std::vector<std::uint32_t> indices) { recordIndices = std::move(indices); }

 protected:
  // The record's drawing made current and working database, its compare data; null (and
  // nothing switched) when it is not open or has no compare data.
  DcDrawingData* PrepareUndo(const DcTransactionRecord& record) const;
  // The last record of the list when it is of this transaction's kind, else null.
  DcTransactionRecord* LastRecordOfKind() const;
  // Appends the record and returns its index.
  std::uint32_t Append(std::unique_ptr<DcTransactionRecord> record);
  bool IsKind(const wchar_t* expected) const;

  DcEngine* engine;
  ElementHighlighter* highlighter;
  DcRecordList* records;
  std::uint32_t operation;
  CString kind;
  CString name;
  CString layout;
  CString handleOne;
  CString handleTwo;
  std::vector<std::uint32_t> recordIndices;
  DcMergeItem* item;
};

class DcEntUserTransaction : public DcUserTransaction {
 public:
  using DcUserTransaction::DcUserTransaction;
  bool Perform(DcTransactionResult& out, bool isLast) override;
  bool UndoLast() override;
  void Record(std::unique_ptr<DcTransactionRecord> record) override;

  bool CopyElement(const CString& one, const CString& two, const CString& layoutName, bool oneToTwo,
                   AcDbObjectId& cloneId, std::vector<std::uint32_t>& indices, bool isLast);
  // Erases the element from each drawing that has it; false when none was erased.
  bool DeleteElement(const CString& one, const CString& two, const CString& layoutName,
                     std::vector<std::uint32_t>& indices, bool isLast);
};

class DcLayerUserTransaction : public DcUserTransaction {
 public:
  using DcUserTransaction::DcUserTransaction;
  // Layers are copied, never deleted: operation 3 returns false.
  bool Perform(DcTransactionResult& out, bool isLast) override;
  bool UndoLast() override;
  void Record(std::unique_ptr<DcTransactionRecord> record) override;

  bool CopyLayer(const CString& layerName, bool oneToTwo, std::vector<std::uint32_t>& indices);
};

class DcLayoutUserTransaction : public DcUserTransaction {
 public:
  using DcUserTransaction::DcUserTransaction;
  bool Perform(DcTransactionResult& out, bool isLast) override;
  bool UndoLast() override;
  void Record(std::unique_ptr<DcTransactionRecord> record) override;

  bool CopyLayout(const CString& layoutName, bool oneToTwo, std::vector<std::uint32_t>& indices);
  // Deletes the layout from drawing one when the item is in drawing one, else from drawing two.
  bool DeleteLayout(std::vector<std::uint32_t>& indices, bool regen);
};
