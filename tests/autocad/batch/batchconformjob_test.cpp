// The batch engine on a saved drawing: a data set built from a scan of it, targets by feature,
// with their own symbology, deletion, a missing table and an unknown handle; the log, the
// counters, the failed list, stop at the first failure, and the saved file read back by ezdxf.
#include "autocad/batch/batchconformjob.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardssettings.h"
#include "autocad/symbology/libraryblocks.h"
#include "platform/cad/acdocman.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/batch/batchfixture.h"

namespace {

using batchtest::HandleOf;
using batchtest::Narrow;
using batchtest::ReadBack;
using batchtest::SavedDrawing;
using BatchJob = batchtest::BatchTest;

TEST_F(BatchJob, TheScanGivesOneGroupPerSymbologyWithItsElements) {
  ASSERT_EQ(set->groups.size(), 4u);
  EXPECT_EQ(GroupOf(junk1).elements.size(), 2u);
  EXPECT_EQ(&GroupOf(junk1), &GroupOf(junk2));
  EXPECT_NE(&GroupOf(junk1), &GroupOf(doomed)) << "another colour, another group";
  EXPECT_EQ(GroupOf(scribble).LayerName(), L"Scribble");
  EXPECT_EQ(ElementOf(lost).layout, L"Model");
  EXPECT_EQ(ElementOf(lost).file, path);
  EXPECT_EQ(set->CountUnmatched(path, L"model", {}), 5);
}

TEST_F(BatchJob, AppliesFeatureOwnSymbologyAndDeletionAndLogsWhatFailed) {
  SymbologyGroup& walls = GroupOf(junk1);
  walls.target = FeatureTarget(L"Site", 1);
  walls.TargetAllElements();
  RemapTarget own = FeatureTarget(L"Site", 2);
  own.featureSymbology = std::make_unique<FeatureSymbology>(job.FindTable(L"Site")->FindById(2)->Symbology);
  own.featureSymbology->rec.iColour = 6;
  SetOwnTarget(ElementOf(scribble), own);
  SetOwnTarget(ElementOf(doomed), RemapTarget::DeletionMarker());
  SetOwnTarget(ElementOf(lost), FeatureTarget(L"Nope", 1));
  GroupElement unknown;
  unknown.handle = L"FFFFF";
  unknown.file = path;
  SetOwnTarget(unknown, FeatureTarget(L"Site", 1));
  GroupOf(lost).elements.push_back(unknown);
  ShowMessagesInBoxes = true;

  ASSERT_TRUE(ProcessBatchConformJob(job));

  EXPECT_TRUE(ShowMessagesInBoxes) << "restored after the run";
  EXPECT_TRUE(AskBeforeReplacingLibraryBlocks());
  ASSERT_EQ(job.results.size(), 1u);
  const BatchFileResult& result = job.results[0];
  EXPECT_EQ(result.file, path);
  EXPECT_EQ(result.elementsFixed, 4);
  EXPECT_EQ(result.elementsFailed, 2) << "the missing table counts as a failure";
  EXPECT_EQ(result.exception, 0);
  ASSERT_EQ(job.failedElements.size(), 2u);
  EXPECT_EQ(job.failedElements[0]->handle, HandleOf(lost));
  EXPECT_EQ(job.failedElements[1]->handle, L"FFFFF");
  EXPECT_EQ(job.log, L"Can not find feature tableNope.\r\nCan not get object in" + path + L", handle = FFFFF.\r\n");
  EXPECT_EQ(job.SumResults(kSumElementsFixed), 4);
  EXPECT_EQ(job.SumResults(kSumResults), 1);
  EXPECT_EQ(job.SumResults(99), 0);
  EXPECT_TRUE(ElementOf(doomed).HasTargetInForce()) << "the data set is left as it was";

  const SavedDrawing saved = ReadBack(file);
  EXPECT_EQ(saved.header, "AC1032 0");
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "plan.bak"));
  EXPECT_EQ(saved.entities.at(Narrow(HandleOf(junk1))), "LINE Walls 1");
  EXPECT_EQ(saved.entities.at(Narrow(HandleOf(junk2))), "LINE Walls 1");
  EXPECT_EQ(saved.entities.at(Narrow(HandleOf(scribble))), "TEXT Notes 6") << "the target's own symbology";
  EXPECT_FALSE(saved.entities.contains(Narrow(HandleOf(doomed))));
  EXPECT_EQ(saved.entities.at(Narrow(HandleOf(lost))), "LINE Lost 2");
}

TEST_F(BatchJob, StopsAtTheDrawingsFirstFailureOnlyWhenAsked) {
  GroupElement unknown;
  unknown.handle = L"FFFFF";
  unknown.file = path;
  SetOwnTarget(unknown, RemapTarget::DeletionMarker());
  SymbologyGroup& first = *set->groups.front();
  first.elements.insert(first.elements.begin(), unknown);
  SetOwnTarget(ElementOf(doomed), RemapTarget::DeletionMarker());

  job.stopAtFirstFailure = true;
  ASSERT_TRUE(ProcessBatchConformJob(job));
  EXPECT_EQ(job.results.at(0).elementsFailed, 1);
  EXPECT_EQ(job.results.at(0).elementsFixed, 0) << "nothing after the failure is tried";
  EXPECT_TRUE(ReadBack(file).entities.contains(Narrow(HandleOf(doomed))));

  job.stopAtFirstFailure = false;
  ASSERT_TRUE(ProcessBatchConformJob(job));
  EXPECT_EQ(job.results.size(), 2u) << "results are kept from run to run";
  EXPECT_EQ(job.results.at(1).elementsFixed, 1);
  EXPECT_EQ(job.failedElements.size(), 1u) << "the failed list is the run's own";
  EXPECT_FALSE(ReadBack(file).entities.contains(Narrow(HandleOf(doomed))));
}

TEST_F(BatchJob, DeletesWithoutTablesAndSavesInTheChosenVersionWithItsBackup) {
  job.ReleaseFeatureTables();
  SetOwnTarget(ElementOf(doomed), RemapTarget::DeletionMarker());
  job.saveInChosenFormat = true;
  job.dwgVersion = AcDb::kDHL_2400;
  ASSERT_TRUE(ProcessBatchConformJob(job));
  EXPECT_EQ(job.results.at(0).elementsFixed, 1);
  EXPECT_TRUE(job.log.IsEmpty()) << job.log.GetString();
  const SavedDrawing saved = ReadBack(file);
  EXPECT_EQ(saved.header.substr(0, 6), "AC1024");
  EXPECT_FALSE(saved.entities.contains(Narrow(HandleOf(doomed))));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "plan.bak"));
}

TEST_F(BatchJob, RemapsLayerZeroIntoANewLayerAndMovesOtherLayersIntoExistingOnes) {
  const AcDbObjectId onZero = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  ASSERT_EQ(drawing.saveAs(path), Acad::eOk);
  LayerMapping mapping;
  mapping.SetAt(L"0", CBatchConformLayerMap{L"0", L"Roads", L"Site", L"Standards"});
  mapping.SetAt(L"Junk", CBatchConformLayerMap{L"Junk", L"Walls", L"Site", L"Standards"});
  mapping.SetAt(L"Absent", CBatchConformLayerMap{L"Absent", L"Walls", L"Site", L"Standards"});
  job.layerMapping = &mapping;
  ASSERT_TRUE(ProcessBatchConformJob(job));
  EXPECT_EQ(job.results.at(0).layersRemapped, 2) << "a layer the drawing lacks is passed over";
  EXPECT_EQ(job.errorFlag, 0);
  const SavedDrawing saved = ReadBack(file);
  EXPECT_EQ(saved.entities.at(Narrow(HandleOf(onZero))).substr(0, 10), "LINE Roads");
  EXPECT_EQ(saved.entities.at(Narrow(HandleOf(junk1))), "LINE Walls 2");
  EXPECT_EQ(saved.entities.at("layers"), "0 Defpoints Lost Notes Roads Scribble Walls") << "layer 0 stays, Junk is purged";
}

TEST_F(BatchJob, WritesTextSizesTimesTheDrawingScale) {
  DrawingScaleState& scale = GetDrawingScaleState();
  const DrawingScaleState before = scale;
  scale.apply = 1;
  scale.followAnnotationScale = 0;
  scale.currentScale = 50;
  RemapTarget sized = FeatureTarget(L"Site", 2);
  sized.featureSymbology = std::make_unique<FeatureSymbology>(job.FindTable(L"Site")->FindById(2)->Symbology);
  sized.featureSymbology->rec.elm.text.dFontSizeX = 2;
  sized.featureSymbology->rec.elm.text.dFontSizeY = 2;
  sized.featureSymbology->Check(bCheckTextHeight) = 1;
  sized.featureSymbology->Check(bCheckTextWidth) = 1;
  SetOwnTarget(ElementOf(scribble), sized);
  ASSERT_TRUE(ProcessBatchConformJob(job));
  scale = before;
  EXPECT_EQ(job.results.at(0).elementsFixed, 1) << job.log.GetString();
  EXPECT_EQ(ReadBack(file).entities.at("height:" + Narrow(HandleOf(scribble))), "100.0");
  EXPECT_EQ(sized.featureSymbology->rec.elm.text.dFontSizeY, 2) << "only the engine's copy is scaled";
}

TEST_F(BatchJob, AnOpenDocumentIsChangedUnderItsLockAndLeftUnsaved) {
  ASSERT_EQ(acDocManager->appContextOpenDocument(path), Acad::eOk);
  AcApDocument* document = acDocManager->curDocument();
  ASSERT_NE(document, nullptr);
  GroupOf(junk1).target = FeatureTarget(L"Site", 1);
  GroupOf(junk1).TargetAllElements();
  ASSERT_TRUE(ProcessBatchConformJob(job));
  EXPECT_EQ(job.results.at(0).elementsFixed, 2) << job.log.GetString();
  EXPECT_EQ(document->lockMode(), AcAp::kNotLocked);
  EXPECT_LT(acDocManager->inputPending(document), 0) << "a regeneration is queued";
  AcDbEntity* line = AcadGfxOpenEntityByHandle(document->database(), HandleOf(junk1), AcDb::kForRead);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(CString(line->layer()), L"Walls");
  line->close();
  EXPECT_EQ(ReadBack(file).entities.at(Narrow(HandleOf(junk1))), "LINE Junk 2") << "not saved";
  acDocManager->closeAll();
}

TEST_F(BatchJob, CertificationSkipsBorderSheetsAndNeedsTheFileInTheSpecification) {
  StandardsSettings().borderSheets = L"TITLE.DWG, PLAN.DXF";
  CString whyNone;
  EXPECT_EQ(CertifyBatchFile(job, path, whyNone), 0);
  EXPECT_EQ(whyNone, L"listed border sheet");
  StandardsSettings().borderSheets.Empty();

  job.drawingFiles.RemoveAll();
  job.CReportSpec::files[L"c:/elsewhere/other.dxf"] = {};
  nw::ui::ScriptedDriver driver{"msgbox ok \"Error code 274.\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(CertifyBatchFile(job, path, whyNone), 0);
  EXPECT_EQ(whyNone, L"Error code 274.");
  driver.finish();
}

TEST_F(BatchJob, UnreadableDrawingsAreLoggedAndGetNoResult) {
  job.drawingFiles.RemoveAll();
  const CString missing = CString((dir_.path() / "missing.dxf").wstring().c_str());
  job.drawingFiles.AddTail(missing);
  ASSERT_TRUE(ProcessBatchConformJob(job));
  EXPECT_TRUE(job.results.empty());
  EXPECT_EQ(job.log, L"Can not find drawing :" + missing + L".\r\n");

  BatchConformJob empty;
  ASSERT_TRUE(ProcessBatchConformJob(empty));
  EXPECT_TRUE(empty.results.empty());
  EXPECT_TRUE(empty.log.IsEmpty());
}

}  // namespace
