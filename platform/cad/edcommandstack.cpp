/*
 * Keeps the editor's registered commands in one list, in the order they were added, and finds them
 * by name without regard to case. A name may be used once within a group, yet the same global name
 * can stand in several groups, so the lookups walk from the newest end and the latest registration
 * wins. The general lookup searches the whole list by global name before it tries local names. The
 * list owns its commands: a pointer handed out ends with the removal of that command or its group.
 */
#include <algorithm>
#include <cwctype>

#include "platform/cad/accmd.h"

namespace {

// The sizes are compared first because std::equal with three iterators takes b to be as long as a.
// "Line" matches "LINE", while "LINE" against "LINES" stops at the size.
bool sameName(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towupper(x) == std::towupper(y);
         });
}

// "_LINE" asks for the global name, ".LINE" for the built-in one; both name the same command
// here. A leading '-' belongs to the name ("-INSERT").
std::wstring_view withoutPrefixes(std::wstring_view name) {
  while (!name.empty() && (name.front() == L'_' || name.front() == L'.')) name.remove_prefix(1);
  return name;
}

}  // namespace

Acad::ErrorStatus AcEdCommandStack::addCommand(const ACHAR* groupName, const ACHAR* globalName,
                                               const ACHAR* localName, Adesk::Int32 commandFlags,
                                               AcRxFunctionPtr function) {
  // An empty group name is accepted, an empty global name is not. A missing local name is no
  // error; the global name stands in for it below.
  if (!groupName || !globalName || !*globalName || !function) return Acad::eInvalidInput;
  // The global names tell commands apart at once; the group is nearly always the same.
  for (const auto& command : commands_) {
    if (sameName(command->globalName(), globalName) && sameName(command->groupName(), groupName))
      return Acad::eDuplicateCommandName;
  }
  commands_.push_back(std::make_unique<AcEdCommand>(groupName, globalName, localName ? localName : globalName,
                                                    commandFlags, function));
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeCmd(const ACHAR* groupName, const ACHAR* globalName) {
  const auto it = std::find_if(commands_.begin(), commands_.end(), [&](const auto& command) {
    return sameName(command->groupName(), groupName) && sameName(command->globalName(), globalName);
  });
  if (it == commands_.end()) return Acad::eInvalidInput;
  commands_.erase(it);
  return Acad::eOk;
}

Acad::ErrorStatus AcEdCommandStack::removeGroup(const ACHAR* groupName) {
  const auto before = commands_.size();
  // The lookups compare nothing afterwards, so the size before and after is what tells an unknown
  // group from a removed one.
  std::erase_if(commands_, [&](const auto& command) { return sameName(command->groupName(), groupName); });
  return commands_.size() == before ? Acad::eInvalidInput : Acad::eOk;
}

AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const ACHAR* name) const {
  // A null name is searched as an empty one, which finds nothing since addCommand refuses empty
  // global names.
  const std::wstring_view wanted = withoutPrefixes(name ? name : L"");
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
    if (sameName((*it)->globalName(), wanted)) return it->get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupLocalCmd(const ACHAR* name) const {
  // Local names are compared as typed, without stripping prefixes, so "_LINE" cannot reach a
  // command through its local name "LINE".
  const std::wstring_view wanted = name ? name : L"";
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it)
    if (sameName((*it)->localName(), wanted)) return it->get();
  return nullptr;
}

AcEdCommand* AcEdCommandStack::lookupCmd(const ACHAR* name) const {
  if (AcEdCommand* command = lookupGlobalCmd(name)) return command;
  return lookupLocalCmd(name);
}

// The pointers are borrowed from the list and come in registration order.
std::vector<const AcEdCommand*> AcEdCommandStack::commandsOfGroup(const ACHAR* groupName) const {
  std::vector<const AcEdCommand*> result;
  for (const auto& command : commands_)
    if (sameName(command->groupName(), groupName)) result.push_back(command.get());
  return result;
}

bool AcEdCommandStack::hasGroup(const ACHAR* groupName) const {
  return std::any_of(commands_.begin(), commands_.end(),
                     [&](const auto& command) { return sameName(command->groupName(), groupName); });
}

namespace {
AcEdCommandStack theCommandStack;  // constant-initialised: no start-up side effects
}  // namespace

AcEdCommandStack* const acedRegCmds = &theCommandStack;
