// The editor's state of one document: its queued input and its document-scope system
// variables (not saved with the drawing), and its pickfirst set.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/cad/dbid.h"
#include "platform/cad/gegeom.h"

namespace nw::ed {

// A system variable's value: integers (RTSHORT/RTLONG), reals, texts, points.
using VarValue = std::variant<int, double, std::wstring, AcGePoint3d>;

// Input waiting for the current command to end: command-line text or a LISP expression.
struct QueuedInput {
  enum class Kind { Text, Lisp };
  Kind kind = Kind::Text;
  std::wstring text;
};

class DocumentEditorState {
 public:
  void enqueue(QueuedInput input) {
    queuedChars_ += static_cast<int>(input.text.size()) + 1;
    queue_.push_back(std::move(input));
  }
  bool hasQueued() const { return !queue_.empty(); }
  QueuedInput dequeue() {
    QueuedInput front = std::move(queue_.front());
    queue_.pop_front();
    queuedChars_ -= static_cast<int>(front.text.size()) + 1;
    return front;
  }
  // Characters queued; safe from any thread.
  int queuedChars() const { return queuedChars_.load(); }

  std::map<std::wstring, VarValue, std::less<>> variables;  // by upper-case name, found by any string
  std::vector<AcDbObjectId> pickfirst;

 private:
  std::deque<QueuedInput> queue_;
  std::atomic<int> queuedChars_{0};
};

}  // namespace nw::ed
