// KelnorLib's tree lists of fixed-size records.
//
// A list is a head node (index 0) followed by member nodes, each owning a copy of a caller
// record of the list's record size. Indexes count depth-first (a node, its child chain, then
// its next sibling); index 1 is the first member. Nodes and records live on the library heap and
// are released only by the delete, free and destroy functions. Status results are 0 / 0x8000.
// Walks are iterative, so long chains do not exhaust the stack.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ListNode {
  struct ListNode* previous;
  struct ListNode* next;
  struct ListNode* parent;      // set on the first node of a child chain
  struct ListNode* firstChild;
  int32_t recordSize;
  int32_t flags;                // 8 marks the head
  int32_t value;
  void* record;
} ListNode;

typedef void (*KnListRelease)(void* record);
typedef int (*KnListVisit)(void* record, void* user);          // non-zero stops the walk
typedef int (*KnListCompare)(int* swap, ListNode* a, ListNode* b, void* user);  // non-zero aborts

ListNode* knList_create(int32_t recordSize, int32_t flags, int32_t value, int32_t count);
int knList_insertAfterMemberIndex(ListNode* list, int32_t index, int32_t count, const void* record);
int knList_setMemberByIndex(ListNode* list, int32_t index, const void* record);
void* knList_getMemberByIndex(ListNode* list, int32_t index);
ListNode* knList_getNodeByIndex(ListNode* list, int32_t index);
int32_t knList_getSize(ListNode* list);
ListNode* knList_getLastSiblingNode(ListNode* node);
ListNode* knList_getLastChildNode(ListNode* node);
ListNode* knList_processMembers(ListNode* list, KnListVisit visit, void* user);
ListNode* knList_search(ListNode* list, KnListVisit visit, void* user);
void* knList_searchForData(ListNode* list, KnListVisit visit, void* user);
int knList_moveMemberByIndex(ListNode* list, int32_t from, int32_t to);
int knList_swapMembersByIndex(ListNode* list, int32_t a, int32_t b);
int knList_swapMembersByNode(ListNode* a, ListNode* b);
int knList_sort(ListNode* list, KnListCompare compare, void* user);
int knList_sortExt(ListNode* list, KnListCompare compare, void* user, int mode);
int knList_deleteMemberByIndex(ListNode* list, int32_t count, int32_t index);
int knList_deleteMemberByIndexExt(ListNode* list, int32_t count, int32_t index, KnListRelease release);
int knList_freeNode(ListNode* node);
int knList_freeNodeExt(ListNode* node, KnListRelease release);
void knList_destroy(ListNode** holder);
void knList_destroyExt(ListNode** holder, KnListRelease release);

#ifdef __cplusplus
}
#endif
