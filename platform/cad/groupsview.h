// An object's DXF groups, and a read-only view of them wherever they are.
//
// An object read from a file keeps its class groups as the loaded file's tags until they are
// first wanted as a list or changed; a GroupsView reads them in either form, by index, without
// making the list. A view is cheap to copy and stays valid while its object is unchanged.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/cad/dxf/dxftags.h"
#include "platform/cad/groupvalue.h"

namespace nw::cad {

// One DXF group of an object: the code and the value as DXF text (UTF-8).
struct Group {
  int code = 0;
  GroupValue value;
};
using GroupList = std::vector<Group>;
static_assert(sizeof(Group) == 32, "a group and its value fit in half a cache line");

// One group as a view reads it.
struct GroupView {
  int code = 0;
  std::string_view value;
};

class GroupsView {
 public:
  explicit GroupsView(const GroupList& groups) : groups_(groups.data()), size_(groups.size()) {}
  // Tags of the loaded `text`: `first` when not null (a table's name, kept before the rest), then
  // `count` tags from `rest`.
  GroupsView(const char* text, const dxf::RawTag* first, const dxf::RawTag* rest, std::size_t count)
      : text_(text), first_(first), rest_(rest), size_(count + (first ? 1 : 0)) {}

  std::size_t size() const { return size_; }
  int code(std::size_t i) const { return groups_ ? groups_[i].code : tag(i).code; }
  std::string_view value(std::size_t i) const {
    if (groups_) return groups_[i].value.view();
    const dxf::RawTag& t = tag(i);
    return {text_ + t.offset, t.length};
  }
  // Hands every group in order to visit(GroupView), in one pass over whichever form they have.
  template <class Visit>
  void forEach(Visit&& visit) const {
    if (groups_) {
      for (const Group *g = groups_, *end = groups_ + size_; g != end; ++g) visit(GroupView{g->code, g->value.view()});
      return;
    }
    // Read once: a visit that writes memory would otherwise have them read again for each group.
    const char* const text = text_;
    const dxf::RawTag* const end = rest_ + (size_ - (first_ ? 1 : 0));
    const auto viewOf = [text](const dxf::RawTag& t) { return GroupView{t.code, {text + t.offset, t.length}}; };
    if (first_) visit(viewOf(*first_));
    for (const dxf::RawTag* t = rest_; t != end; ++t) visit(viewOf(*t));
  }
  // The index of the first group test(GroupView) is true of, in one pass over whichever form
  // they have (test sees them in order and no further); size() when there is none.
  template <class Test>
  std::size_t findIf(Test&& test) const {
    if (groups_) {
      for (std::size_t i = 0; i != size_; ++i)
        if (test(GroupView{groups_[i].code, groups_[i].value.view()})) return i;
      return size_;
    }
    const char* const text = text_;
    const auto viewOf = [text](const dxf::RawTag& t) { return GroupView{t.code, {text + t.offset, t.length}}; };
    std::size_t i = 0;
    if (first_ && test(viewOf(*first_))) return 0;
    if (first_) i = 1;
    for (const dxf::RawTag* t = rest_; i != size_; ++t, ++i)
      if (test(viewOf(*t))) return i;
    return size_;
  }
  // Hands visit(GroupView) the groups of the subclass's parts, in order, without their markers;
  // every group when the subclass is empty or has no marker among them.
  template <class Visit>
  void forEachInSection(std::string_view subclass, Visit&& visit) const {
    bool marked = false;
    if (!subclass.empty()) forEach([&](const GroupView& g) { marked = marked || (g.code == 100 && g.value == subclass); });
    bool in = !marked;
    forEach([&](const GroupView& g) {
      if (g.code == 100 && marked) {
        in = g.value == subclass;
        return;
      }
      if (in) visit(g);
    });
  }
  // Appends a copy of every group to `out`.
  void appendTo(GroupList& out) const {
    out.reserve(out.size() + size_);
    forEach([&out](const GroupView& g) { out.push_back({g.code, g.value}); });
  }

 private:
  const dxf::RawTag& tag(std::size_t i) const { return first_ ? (i == 0 ? *first_ : rest_[i - 1]) : rest_[i]; }

  const Group* groups_ = nullptr;
  const char* text_ = nullptr;
  const dxf::RawTag* first_ = nullptr;
  const dxf::RawTag* rest_ = nullptr;
  std::size_t size_ = 0;
};

// What a loaded file holds of an object not made, as the object reads it once made: its class
// groups (nwGroupsView) and its extended data (nwXdataGroups).
struct StoredGroups {
  GroupsView body;
  GroupsView xdata;
};

}  // namespace nw::cad
