/*
 * Exercises Feature together with the symbology record, checks and settings list it holds. An
 * element's raw type or the key-in text decides the class, the class decides which checks are
 * switched on and which defaults are written, and the draft command can alter that choice. One
 * test compares raw record bytes with the parts that the checks declare they write, so a new
 * default outside those parts shows up here. The rest covers sorting, status flags, copying and
 * the symbology used for drafting.
 */
#include "qvslib/src/ftm/feature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "qvslib/src/ftm/elementclass.h"

namespace {

SymbologyRecord RecordOfType(int rawType) {
  SymbologyRecord record;
  record.elm.iType = rawType;
  return record;
}

// Counts the slots that are set, whatever value they hold.
int CheckCount(const FeatureSymbology& symbology) {
  int count = 0;
  for (int slot : symbology.checks) count += slot != 0;
  return count;
}

}  // namespace

TEST(Feature, NewFeatureIsEmpty) {
  Feature feature;
  EXPECT_TRUE(feature.Name.IsEmpty());
  EXPECT_EQ(feature.Symbology.iElementClass, 0);
  EXPECT_EQ(CheckCount(feature.Symbology), 0);
  EXPECT_FALSE(feature.IsSeparator());
  EXPECT_STREQ(feature.GetRuntimeClass()->m_lpszClassName, "Feature");
}

TEST(Feature, SetSymbologyGivesClassChecksAndDefaults) {
  Feature folder;
  folder.Flags = FEATUREFLAG_TYPE_FOLDER;
  SymbologyRecord text = RecordOfType(17);
  folder.SetSymbology(text);
  EXPECT_EQ(folder.Flags, 2);
  EXPECT_EQ(folder.Symbology.iElementClass, FEATURETYPE_TEXT);
  EXPECT_EQ(TextOf(folder.Symbology.rec.elm.text.cTextStyleNameA), CString(L"Standard"));
  EXPECT_EQ(TextOf(folder.Symbology.rec.cLineStyleNameA), CString(L"0"));
  EXPECT_EQ(TextOf(folder.Symbology.cColourRangeA), CString(L"0-255"));
  EXPECT_EQ(folder.Symbology.Check(bCheckLineSpacing), 0) << "line spacing 0 is not checked";
  EXPECT_EQ(folder.Symbology.rec.elm.text.iLSOption, 1);
  // Type 17 brings in 37 as well, since both belong to the text class.
  EXPECT_TRUE(folder.Symbology.AcceptsType(37));
  EXPECT_FALSE(folder.Symbology.AcceptsType(3));
  EXPECT_DOUBLE_EQ(folder.Symbology.rec.elm.props.dUDLScale, 1);

  Feature unknown;
  // Raw type 5 has no supported class, so the feature becomes a command and its type is replaced
  // by the command's draft type, -4.
  unknown.SetSymbologyOrCommand(RecordOfType(5));
  EXPECT_EQ(unknown.Symbology.iElementClass, FEATURETYPE_COMMAND);
  EXPECT_EQ(unknown.Symbology.rec.elm.iType, -4);
}

TEST(Feature, ResetKeepsOrReplacesTheDraftCommandByClass) {
  struct Case { int elementClass; int rawType; const wchar_t* command; const wchar_t* expected; int checks; };
  // The sums split the expected count into 4, found in every row, and what the class and its type
  // add. Raw type 36 adds 3 to the linear checks, 4 + 3 + 10 = 17. A multileader command raises
  // the leader's 9 to 24 and is kept as typed, whereas _LINE is replaced by _PLINE. A cell gets no
  // default command.
  const Case cases[] = {
      {FEATURETYPE_LINEAR, 3, L"_LINE", L"_PLINE", 4 + 10},
      {FEATURETYPE_LINEAR, 36, L"", L"_MLINE", 4 + 3 + 10},
      {FEATURETYPE_HATCH, 71, L"_BHATCH", L"_BHATCH", 4 + 4 + 1},
      {FEATURETYPE_SOLID, 19, L"", L"_SOLID", 4 + 1},
      {FEATURETYPE_LEADER, 47, L"", L"_LEADER", 4 + 9 + 1},
      {FEATURETYPE_LEADER, 47, L"_mleader", L"_mleader", 4 + 24 + 1},
      {FEATURETYPE_CELL, 2, L"", L"", 4 + 1 + 4},
  };
  for (const Case& c : cases) {
    Feature feature;
    feature.Symbology.iElementClass = c.elementClass;
    feature.Symbology.rec.elm.iType = c.rawType;
    feature.Symbology.rec.elm.props.dUDLScale = 1.0;
    SetText(feature.Symbology.cDraftCommandA, c.command);
    feature.ResetChecks();
    EXPECT_EQ(TextOf(feature.Symbology.cDraftCommandA), CString(c.expected)) << c.elementClass;
    EXPECT_EQ(CheckCount(feature.Symbology), c.checks) << c.elementClass << " " << c.command;
  }
}

TEST(Feature, UpdateElementClassFromTypeAndKeyins) {
  Feature blanks;
  // Key-ins are trimmed before they are judged, so blanks alone do not make a command.
  blanks.Keyins = L"   ";
  blanks.UpdateElementClass(false);
  EXPECT_NE(blanks.Symbology.iElementClass, FEATURETYPE_COMMAND);
  EXPECT_TRUE(blanks.Keyins.IsEmpty());

  Feature command;
  command.Keyins = L" x ";
  command.UpdateElementClass(false);
  EXPECT_EQ(command.Symbology.iElementClass, FEATURETYPE_COMMAND);

  Feature unsupported;
  unsupported.Symbology.iElementClass = FEATURETYPE_HATCH;
  // A raw type without a class leaves the class set earlier in place.
  unsupported.Symbology.rec.elm.iType = 9999;
  unsupported.UpdateElementClass(true);
  EXPECT_EQ(unsupported.Symbology.iElementClass, FEATURETYPE_HATCH);

  Feature arc;
  arc.Symbology.rec.elm.iType = 16;
  arc.UpdateElementClass(true);
  EXPECT_EQ(arc.Symbology.iElementClass, FEATURETYPE_LINEAR);
  EXPECT_EQ(arc.Symbology.rec.elm.bTypeMask[16], 1);
  // One arc type widens to the other types of the linear class, so the feature accepts them too.
  for (int type : {16, 11, 3, 4, 12, 27, 6, 14, 15, 36}) EXPECT_TRUE(arc.Symbology.AcceptsType(type)) << type;

  Feature separator;
  separator.Symbology.rec.elm.iType = 251;
  separator.UpdateElementClass(false);
  EXPECT_EQ(separator.Symbology.iElementClass, FEATURETYPE_SEPARATOR);
  EXPECT_TRUE(separator.IsSeparator());
}

// A feature reused for one record after another is cleared where its record held words and where
// the checks write: for every class and the raw types they tell apart, they write nowhere else.
TEST(Feature, ChecksWriteTheRecordOnlyInThePartsTheyName) {
  // One flag for each byte of the record, true where a declared part covers it.
  std::vector<bool> named(sizeof(SymbologyRecord));
  std::size_t end = 0;
  for (const SymbologyRecordPart& part : FeatureSymbology::RecordPartsSetByChecks()) {
    EXPECT_GE(part.offset, end) << "parts in order, apart";
    end = part.offset + part.size;
    // Must hold before the fill, which would otherwise write past the end of the flags.
    ASSERT_LE(end, sizeof(SymbologyRecord));
    std::fill_n(named.begin() + static_cast<std::ptrdiff_t>(part.offset), part.size, true);
  }
  // The leader class writes a multileader's defaults for the multileader's command.
  for (int elementClass = FEATURETYPE_FOLDER; elementClass <= FEATURETYPE_ALL; ++elementClass) {
    // Besides types with a class of their own, the list has the edges of the type table: -1, the
    // last slot and one past it.
    for (int rawType : {-1, 0, 2, 3, 7, 17, 19, 33, 36, 47, 71, 72, kRawTypeSlots - 1, kRawTypeSlots}) {
      for (int flags : {0, FEATUREFLAG_TYPE_FOLDER}) {
        for (const wchar_t* command : {L"", L"_MLEADER"}) {
          Feature feature;
          feature.Flags = flags;
          feature.Symbology.iElementClass = elementClass;
          // This write counts as well: a type other than 0 passes only if a declared part covers
          // the field.
          feature.Symbology.rec.elm.iType = rawType;
          SetText(feature.Symbology.cDraftCommandA, command);
          feature.ResetChecks();
          feature.UpdateElementClass(true);
          const auto* bytes = reinterpret_cast<const unsigned char*>(&feature.Symbology.rec);
          // Stops at the first byte that is not zero and not declared; reaching the end means
          // there is none. A write of zero outside the parts would go unseen.
          std::size_t outside = 0;
          while (outside < sizeof(SymbologyRecord) && (bytes[outside] == 0 || named[outside])) ++outside;
          EXPECT_EQ(outside, sizeof(SymbologyRecord))
              << "class " << elementClass << ", type " << rawType << ", flags " << flags;
        }
      }
    }
  }
}

TEST(Feature, SortFlagsAndSolidCommands) {
  Feature a;
  Feature b;
  a.Name = b.Name = L"Wall";
  EXPECT_TRUE(a.CompareForSort(b, 0));
  // For equal features mode 1 gives false where 0 and 9 give true. Once the classes differ, mode 1
  // tells the two apart and gives true in one direction.
  EXPECT_FALSE(a.CompareForSort(b, 1));
  EXPECT_TRUE(a.CompareForSort(b, 9));
  b.Symbology.iElementClass = FEATURETYPE_TEXT;
  EXPECT_FALSE(a.CompareForSort(b, 1));
  EXPECT_TRUE(b.CompareForSort(a, 1));

  a.Flags = FEATUREFLAG_MICROSTATION_ONLY;
  EXPECT_TRUE(a.HasStatusFlag());
  // Both flags limit a feature to one program, but the AutoCAD one is what greys it here.
  EXPECT_FALSE(a.IsGreyed());
  a.Flags = FEATUREFLAG_AUTOCAD_ONLY;
  EXPECT_TRUE(a.IsGreyed());

  SetText(a.Symbology.cDraftCommandA, L"_3DFace");
  EXPECT_TRUE(a.IsSolidDraftCommand());
  SetText(a.Symbology.cDraftCommandA, L"_solid");
  EXPECT_FALSE(a.IsSolidDraftCommand());
}

TEST(Feature, CopiesKeepTheirOwnSettingsList) {
  Feature original;
  original.Name = L"Door";
  original.Settings.AddTail(L"level");
  original.Settings.AddTail(L"A-DOOR");
  // The copy takes the name but starts with an empty settings list.
  Feature copy(original);
  EXPECT_EQ(copy.Name, CString(L"Door"));
  EXPECT_EQ(copy.Settings.GetCount(), 0);
  copy.Settings.AddTail(L"end");
  SetText(copy.Symbology.rec.elm.cell.cCellNameA, L"DOOR1");
  // Adds a key and its value at the head, 1 + 2 = 3 entries, and switches on the cell name check.
  // The list must point at the symbology of the copy; if it still pointed at the original, the
  // check would appear there.
  copy.Settings.SetActiveCell(true);
  EXPECT_EQ(copy.Symbology.Check(bCheckCellName), 1);
  EXPECT_EQ(original.Symbology.Check(bCheckCellName), 0);
  ASSERT_EQ(copy.Settings.GetCount(), 3);
  EXPECT_EQ(copy.Settings.GetHead(), CString(L"active cell"));
  // An existing key gets a new value in place, so the count stays 3.
  copy.Settings.SetPair(L"active cell", L"other");
  EXPECT_EQ(copy.Settings.GetCount(), 3);
  // Takes out the key and its value together, leaving the entry added by hand.
  copy.Settings.SetActiveCell(false);
  EXPECT_EQ(copy.Settings.GetCount(), 1);

  FeatureSettingsList empty(&copy.Symbology);
  // A pair is not added to a list that is empty.
  empty.SetPair(L"k", L"v");
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST(Feature, DraftSymbology) {
  Feature mleader;
  mleader.Symbology.iElementClass = FEATURETYPE_LEADER;
  mleader.Symbology.rec.elm.iType = 72;
  // A leader needs no cell picker, so null will do. Raw type 72 brings the multileader defaults,
  // among them the text height 3.0.
  auto draft = mleader.GetDraftSymbology(nullptr);
  ASSERT_TRUE(draft);
  EXPECT_DOUBLE_EQ(draft->rec.elm.mleader.dTextHeight, 3.0);
  EXPECT_EQ(draft->Check(bCheckMleaderTextHeight), 1);

  Feature block;
  block.Symbology.Check(bAttachLibrary) = 1;
  SetText(block.Symbology.rec.elm.cell.cCellLibNameA, L"/lib/blocks.dxf");
  // An attached library without a cell name makes the method ask the callback for one; an empty
  // answer gives no symbology at all.
  EXPECT_FALSE(block.GetDraftSymbology([](const CString&) { return CString(); }));
  auto picked = block.GetDraftSymbology([](const CString& library) {
    EXPECT_EQ(library, CString(L"/lib/blocks.dxf"));
    return CString(L"NORTH");
  });
  ASSERT_TRUE(picked);
  // The picked name goes into the returned symbology, with its check switched on.
  EXPECT_EQ(TextOf(picked->rec.elm.cell.cCellNameA), CString(L"NORTH"));
  EXPECT_EQ(picked->Check(bCheckCellName), 1);
}
