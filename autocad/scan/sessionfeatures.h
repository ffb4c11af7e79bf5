// The session feature tables as a check holds them: each table's name, data source and index,
// and its features kept small. A loaded feature is some 52 KB, mostly zero, and a standard holds
// hundreds: a session feature keeps the feature's Id, flags, name and table index, and its
// symbology packed (its non-zero stretches), and gives the symbology whole again on demand.
//
// Promises: Symbology() answers the loaded feature's symbology byte for byte. A session table is
// loaded one feature at a time, so it never holds more than one whole feature; it holds the
// features of FeatureTable::Load in their order. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "autocad/symbology/zeroruns.h"
#include "platform/mfc/afxstr.h"
#include "qvslib/src/ftm/featuretable.h"

class SessionFeature {
 public:
  explicit SessionFeature(const Feature& feature);

  // The feature's symbology, unpacked where every session feature unpacks its own: valid until
  // the next Symbology() of any session feature.
  const FeatureSymbology& Symbology() const;

  int Id;
  int Flags;
  int TableIndex;
  CString Name;

 private:
  ZeroRuns symbology_;
};

class SessionFeatureTable {
 public:
  // The table `name` loaded with `tableIndex`; null when FeatureTable::Load fails.
  static std::unique_ptr<SessionFeatureTable> Load(const CString& name, int tableIndex);
  // The session table of a table already held.
  explicit SessionFeatureTable(const FeatureTable& held);
  SessionFeatureTable(const SessionFeatureTable&) = delete;
  SessionFeatureTable& operator=(const SessionFeatureTable&) = delete;

  const CString& GetName() const { return name_; }
  const CString& GetDataSourceName() const { return dataSourceName_; }
  int GetTableIndex() const { return tableIndex_; }
  // In the loaded table's order.
  const std::vector<SessionFeature>& Features() const { return features_; }

 private:
  SessionFeatureTable(const FeatureTable& source, std::vector<SessionFeature> features);

  CString name_;
  CString dataSourceName_;
  int tableIndex_;
  std::vector<SessionFeature> features_;
};
