// KnBrand: the brand object a drawing keeps under the key "KnBranding" of its named-objects
// dictionary: the data source (ODBC data-source name) and the feature tables the drawing is to
// be checked against.
//
// Filed form, after the AcDbObject part: String data-source name, Int32 n, n x String table
// names in list order. In DXF the same items are the class's own part (groups 1, 90, 1 …), so a
// brand survives a DXF save and load. Registered as class "KnBrand", DXF name
// "VAVIREDUVIVAVO" (see pluginclass.h). Accessors REQUIRE the object open (read, or write for
// the setters); main thread only.
#pragma once

#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

class KnBrand : public AcDbObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;
  static KnBrand* cast(const AcRxObject* object) { return AcRxObject::castTo<KnBrand>(const_cast<AcRxObject*>(object)); }
  static AcRxObject* create() { return new KnBrand; }
  // Registers the class at application load; rxUninit removes it at unload.
  static void rxInit();
  static void rxUninit();

  CString dataSourceName() const;
  std::vector<CString> featureTables() const;
  void setDataSourceName(const CString& name);
  // Replaces the table list by `tables` in order.
  void SetFeatureTables(const std::vector<CString>& tables);

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;

 private:
  CString dataSource_;
  std::vector<CString> tables_;
};
