// The host's profiles: a named set of profile-scope settings kept under the host's user key
// ("Software\Normwright\Host\Profiles\<name>"); CPROFILE names the current one
// ("CurrentProfile" of "Software\Normwright\Host"). Reactors hear when another profile becomes
// current. The manager does not own its reactors. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/cad/acstring.h"

class AcApProfileManagerReactor {
 public:
  virtual ~AcApProfileManagerReactor() = default;
  virtual void currentProfileChanged(const ACHAR* newProfile) {}
  virtual void profileReset(const ACHAR* profile) {}
};

class AcApProfileManager {
 public:
  void addReactor(AcApProfileManagerReactor* reactor);
  void removeReactor(AcApProfileManagerReactor* reactor);
  // The profiles' names (the current one always among them); the count.
  int ProfileListNames(std::vector<AcString>& names) const;
  // Makes `name` current (it need not exist yet: the key is made) and tells the reactors.
  bool nwSetCurrentProfile(const std::wstring& name);
  // Adds a profile of that name (tests and the host's set-up).
  bool nwCreateProfile(const std::wstring& name);
  std::size_t nwReactorCount() const { return reactors_.size(); }

 private:
  std::vector<AcApProfileManagerReactor*> reactors_;
};

AcApProfileManager* acProfileManagerPtr();
