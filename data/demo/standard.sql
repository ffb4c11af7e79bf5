-- The demo standard of the main job: feature table "Demo" (its root, lines and texts on layer 0
-- with colour by layer) with its history row, as the feature-table export writes them.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Table_Demo" ("Feature" VARCHAR(64), "Description" VARCHAR(255), "Flags" INT, "Type" INT, "Id" INT, "ParentId" INT, "Match_Types" VARCHAR(255), "Special_Flags" INT, "ElmType_Info" VARCHAR(255), "Extra_Info" TEXT, "UserKeyin1" VARCHAR(255), "UserKeyin2" VARCHAR(255), "UserKeyin3" VARCHAR(255), "UserKeyin4" VARCHAR(255), "Icon_Name" VARCHAR(128));
INSERT INTO Table_Demo VALUES('Demo','',24,NULL,0,0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO Table_Demo VALUES('Lines on 0','',2,3,1,0,'3-4,6,11-12,14-16,27,36',258,'','','active level 0;active color ByLevel;place line','','','','');
INSERT INTO Table_Demo VALUES('Texts on 0','',2,7,2,0,'7',258,'','','active level 0;active color ByLevel;wordprocessor place text icon','','','','');
CREATE TABLE IF NOT EXISTS "iTable_Demo" ("Report_Number" INT, "User_Name" VARCHAR(255), "Action_Date" VARCHAR(255), "Action" VARCHAR(255), "Num_Features" INT, "Table_Version" VARCHAR(255), "Table_Info" VARCHAR(255));
INSERT INTO iTable_Demo VALUES(1,'setup','Sun Dec 27 00:00:00 2026','Export',3,'1.0',NULL);
CREATE UNIQUE INDEX "idIndex_Demo" ON "Table_Demo" ("Id");
COMMIT;
