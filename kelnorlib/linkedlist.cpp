// Tree lists: depth-first indexing, iterative walks, an exchange sort on records.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kelnorlib/knlist.h"

namespace {

constexpr int kFailure = 0x8000;
constexpr int32_t kHeadFlag = 8;

bool isHead(const ListNode* node) { return node->flags & kHeadFlag; }

// The node after `node` in depth-first order, or null.
ListNode* following(ListNode* node) {
  if (node->firstChild) return node->firstChild;
  while (node) {
    if (node->next) return node->next;
    ListNode* first = node;
    while (first->previous) first = first->previous;
    node = first->parent;
  }
  return nullptr;
}

ListNode* newNode(const ListNode* head) {
  auto* node = static_cast<ListNode*>(std::calloc(1, sizeof(ListNode)));
  if (node == nullptr) return nullptr;
  node->recordSize = head->recordSize;
  node->flags = head->flags & ~kHeadFlag;
  node->value = head->value;
  return node;
}

bool copyRecord(ListNode* node, const void* record) {
  std::free(node->record);
  node->record = nullptr;
  if (record == nullptr || node->recordSize <= 0) return true;
  node->record = std::malloc(static_cast<std::size_t>(node->recordSize));
  if (node->record == nullptr) return false;
  std::memcpy(node->record, record, static_cast<std::size_t>(node->recordSize));
  return true;
}

void unlink(ListNode* node) {
  if (node->previous) node->previous->next = node->next;
  else if (node->parent) {
    node->parent->firstChild = node->next;
    if (node->next) node->next->parent = node->parent;
  }
  if (node->next) node->next->previous = node->previous;
  node->previous = node->next = node->parent = nullptr;
}

void insertAfter(ListNode* anchor, ListNode* node) {
  node->previous = anchor;
  node->next = anchor->next;
  if (anchor->next) anchor->next->previous = node;
  anchor->next = node;
}

int sortChain(ListNode* first, KnListCompare compare, void* user, int mode) {
  ListNode* q = first;
  bool sortChildren = true;
  while (q) {
    if (sortChildren && mode == 4 && q->firstChild) {
      int rc = sortChain(q->firstChild, compare, user, mode);
      if (rc) return rc;
    }
    ListNode* p = q->next;
    if (p == nullptr) return 0;
    int swap = 0;
    if (compare) {
      int rc = compare(&swap, q, p, user);
      if (rc) return rc;
    }
    if (!swap) {
      q = p;
      sortChildren = true;
      continue;
    }
    if (knList_swapMembersByNode(q, p) != 0) return kFailure;
    // Step back after an exchange, so the moved record is compared again.
    q = q->previous ? q->previous : q->next;
    sortChildren = false;
  }
  return 0;
}

}  // namespace

extern "C" {

ListNode* knList_create(int32_t recordSize, int32_t flags, int32_t value, int32_t count) {
  auto* head = static_cast<ListNode*>(std::calloc(1, sizeof(ListNode)));
  if (head == nullptr) return nullptr;
  head->recordSize = recordSize;
  head->flags = (flags ? flags : 0) | kHeadFlag;
  head->value = value;
  if (count > 0 && knList_insertAfterMemberIndex(head, 0, count, nullptr) != 0) {
    knList_destroy(&head);
    return nullptr;
  }
  return head;
}

int knList_insertAfterMemberIndex(ListNode* list, int32_t index, int32_t count, const void* record) {
  if (list == nullptr || count <= 0) return kFailure;
  ListNode* anchor = knList_getNodeByIndex(list, index);
  if (anchor == nullptr) anchor = knList_getLastSiblingNode(list);
  for (int32_t i = 0; i < count; ++i) {
    ListNode* node = newNode(list);
    if (node == nullptr) return kFailure;
    insertAfter(anchor, node);
    anchor = node;
    if (!copyRecord(node, record)) return kFailure;
  }
  return 0;
}

int knList_setMemberByIndex(ListNode* list, int32_t index, const void* record) {
  ListNode* node = knList_getNodeByIndex(list, index);
  if (node == nullptr) return kFailure;
  return copyRecord(node, record) ? 0 : kFailure;
}

void* knList_getMemberByIndex(ListNode* list, int32_t index) {
  ListNode* node = knList_getNodeByIndex(list, index);
  return node ? node->record : nullptr;
}

ListNode* knList_getNodeByIndex(ListNode* list, int32_t index) {
  if (list == nullptr || index < 0) return nullptr;
  ListNode* node = list;
  for (int32_t i = 0; node && i < index; ++i) node = following(node);
  return node;
}

int32_t knList_getSize(ListNode* list) {
  if (list == nullptr) return -1;
  int32_t size = 0;
  for (ListNode* node = following(list); node; node = following(node)) ++size;
  return size;
}

ListNode* knList_getLastSiblingNode(ListNode* node) {
  if (node == nullptr) return nullptr;
  while (node->next) node = node->next;
  return node;
}

ListNode* knList_getLastChildNode(ListNode* node) {
  if (node == nullptr) return nullptr;
  while (node->firstChild) node = node->firstChild;
  return node;
}

ListNode* knList_processMembers(ListNode* list, KnListVisit visit, void* user) {
  for (ListNode* node = list; node; node = following(node))
    if (visit && visit(isHead(node) ? nullptr : node->record, user)) return node;
  return nullptr;
}

ListNode* knList_search(ListNode* list, KnListVisit visit, void* user) {
  if (list == nullptr || visit == nullptr) return nullptr;
  return knList_processMembers(list, visit, user);
}

void* knList_searchForData(ListNode* list, KnListVisit visit, void* user) {
  ListNode* node = knList_search(list, visit, user);
  return node ? node->record : nullptr;
}

int knList_moveMemberByIndex(ListNode* list, int32_t from, int32_t to) {
  ListNode* a = knList_getNodeByIndex(list, from);
  ListNode* b = knList_getNodeByIndex(list, to);
  if (a == nullptr || b == nullptr) return kFailure;
  if (isHead(a) || isHead(b) || a == b || a->firstChild) return 0;
  unlink(a);
  insertAfter(b, a);
  return 0;
}

int knList_swapMembersByIndex(ListNode* list, int32_t a, int32_t b) {
  return knList_swapMembersByNode(knList_getNodeByIndex(list, a), knList_getNodeByIndex(list, b));
}

int knList_swapMembersByNode(ListNode* a, ListNode* b) {
  if (a == nullptr || b == nullptr || isHead(a) || isHead(b)) return kFailure;
  void* record = a->record;
  a->record = b->record;
  b->record = record;
  return 0;
}

int knList_sort(ListNode* list, KnListCompare compare, void* user) { return knList_sortExt(list, compare, user, 4); }

int knList_sortExt(ListNode* list, KnListCompare compare, void* user, int mode) {
  if (list == nullptr) return 0;
  return sortChain(list, compare, user, mode);
}

int knList_deleteMemberByIndex(ListNode* list, int32_t count, int32_t index) {
  if (count <= 0 || index <= 0) return kFailure;
  return knList_deleteMemberByIndexExt(list, count, index, nullptr);
}

int knList_deleteMemberByIndexExt(ListNode* list, int32_t count, int32_t index, KnListRelease release) {
  int result = kFailure;
  if (index <= 0) return kFailure;
  for (int32_t i = 0; i < count; ++i) {
    ListNode* node = knList_getNodeByIndex(list, index);
    if (node == nullptr) continue;
    if (node->firstChild || isHead(node)) {
      result = kFailure;
      continue;
    }
    unlink(node);
    knList_freeNodeExt(node, release);
    result = 0;
  }
  return result;
}

int knList_freeNode(ListNode* node) { return knList_freeNodeExt(node, nullptr); }

int knList_freeNodeExt(ListNode* node, KnListRelease release) {
  if (node == nullptr) return kFailure;
  if (release && node->record) release(node->record);
  std::free(node->record);
  std::free(node);
  return 0;
}

void knList_destroy(ListNode** holder) { knList_destroyExt(holder, nullptr); }

void knList_destroyExt(ListNode** holder, KnListRelease release) {
  if (holder == nullptr || *holder == nullptr) return;
  // Nodes are collected in walk order first, then freed: no recursion, no freed links read.
  std::vector<ListNode*> nodes;
  for (ListNode* node = *holder; node; node = following(node)) nodes.push_back(node);
  for (ListNode* node : nodes) knList_freeNodeExt(node, release);
  *holder = nullptr;
}

}  // extern "C"
