-- The demo standard of the main job: feature table "Demo" (its root, lines and texts on layer 0
-- with colour by layer, and one feature of each kind the drafter places: walls (lines),
-- boundaries (polylines), notes (texts), concrete (hatch) and valves (the block VALVE of the
-- block library DemoBlocks on the host's support path)) with its history row, as the
-- feature-table export writes them.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE IF NOT EXISTS "Table_Demo" ("Feature" VARCHAR(255), "Description" VARCHAR(255), "Flags" INT, "Type" INT, "Id" INT, "ParentId" INT, "Match_Types" VARCHAR(255), "Special_Flags" INT, "ElmType_Info" VARCHAR(255), "Extra_Info" TEXT, "UserKeyin1" VARCHAR(255), "UserKeyin2" VARCHAR(255), "UserKeyin3" VARCHAR(255), "UserKeyin4" VARCHAR(255), "Icon_Name" VARCHAR(128));
INSERT INTO Table_Demo VALUES('Demo','',24,NULL,0,0,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL);
INSERT INTO Table_Demo VALUES('Lines on 0','',2,3,1,0,'3-4,6,11-12,14-16,27,36',258,'','','active level 0;active color ByLevel;place line','','','','');
INSERT INTO Table_Demo VALUES('Texts on 0','',2,7,2,0,'7',258,'','','active level 0;active color ByLevel;wordprocessor place text icon','','','','');
INSERT INTO Table_Demo VALUES('Walls','',2,3,3,0,'3',258,'','','active level WALLS;active color 1;active style DASHED;active weight 50;place line','','','','');
INSERT INTO Table_Demo VALUES('Boundaries','',2,4,4,0,'4',258,'','','active level BOUNDARY;active color 3;active style HIDDEN;active weight 35;linestyle scale 2;place smartline','','','','');
INSERT INTO Table_Demo VALUES('Notes','',2,17,5,0,'7,17',258,'','','active level NOTES;active color 5;active style ByLevel;active weight ByLevel;linestyle scale 1;textstyle active NOTES;active txheight 2.5;wordprocessor place text icon','','','','');
INSERT INTO Table_Demo VALUES('Concrete','',2,71,6,0,'71',258,'','','active level HATCH;active color 8;active style ByLevel;active weight ByLevel;linestyle scale 1;hatch_pattern ANSI31;hatch_angle 45;hatch_scale 2;hatch_draftby 1;place hatch','','','','');
INSERT INTO Table_Demo VALUES('Valves','',2,2,7,0,'2',258,'','','active level SYMBOLS;active color 2;active style ByLevel;active weight ByLevel;linestyle scale 1;active cell VALVE;attach library DemoBlocks;active pattern scale 2;active angle 90;attribute dialog 0;place cell icon','','','','');
CREATE TABLE IF NOT EXISTS "Layers_Demo" ("Layer" VARCHAR(255), "LayerNumber" INT, "Description" VARCHAR(255), "Flags" INT, "Color" INT, "Lineweight" INT, "Linetype" VARCHAR(255), "Override_Color" INT, "Override_Lineweight" INT, "Override_Linetype" VARCHAR(255), "Custom_Linetype_Origin" DOUBLE, "Custom_Linetype_End" DOUBLE, "Custom_Linetype_Scale" DOUBLE, "Override_Custom_Linetype_Origin" DOUBLE, "Override_Custom_Linetype_End" DOUBLE, "Override_Custom_Linetype_Scale" DOUBLE, "Spare" VARCHAR(255));
INSERT INTO Layers_Demo VALUES('WALLS',1,'Walls',8,1,50,'DASHED',0,0,'',0,0,1,0,0,1,'');
INSERT INTO Layers_Demo VALUES('BOUNDARY',2,'Boundaries',8,3,35,'HIDDEN',0,0,'',0,0,1,0,0,1,'');
INSERT INTO Layers_Demo VALUES('NOTES',3,'Notes',8,5,25,'Continuous',0,0,'',0,0,1,0,0,1,'');
INSERT INTO Layers_Demo VALUES('HATCH',4,'Hatching',8,8,18,'Continuous',0,0,'',0,0,1,0,0,1,'');
INSERT INTO Layers_Demo VALUES('SYMBOLS',5,'Symbols',8,2,25,'Continuous',0,0,'',0,0,1,0,0,1,'');
CREATE TABLE IF NOT EXISTS "Linetypes_Demo" ("Linetype" VARCHAR(255), "Description" VARCHAR(255), "Definition" VARCHAR(255), "Spare" VARCHAR(255));
INSERT INTO Linetypes_Demo VALUES('DASHED','Dashed __ __ __ __','2,0.50000,-0.25000,0','');
INSERT INTO Linetypes_Demo VALUES('HIDDEN','Hidden _ _ _ _ _','2,0.25000,-0.12500,0','');
CREATE TABLE IF NOT EXISTS "Txtstyles_Demo" ("NAME" VARCHAR(255), "ISSHAPEFILE" INT, "FONTFILE" VARCHAR(255), "BIGFONTFILE" VARCHAR(255), "ISVERTICAL" INT, "ISBACKWARDS" INT, "ISUPSIDEDOWN" INT, "TYPEFACENAME" VARCHAR(255), "BOLD" INT, "ITALIC" INT, "CHARSET" INT, "PITCHANDFAMILY" INT, "OBLIQUEANGLE" DOUBLE, "TEXTHEIGHT" DOUBLE, "XSCALE" DOUBLE);
INSERT INTO Txtstyles_Demo VALUES('NOTES',0,'DejaVuSans.ttf','',0,0,0,'DejaVu Sans',0,0,0,34,0,0,1);
CREATE TABLE IF NOT EXISTS "iTable_Demo" ("Report_Number" INT, "User_Name" VARCHAR(255), "Action_Date" VARCHAR(255), "Action" VARCHAR(255), "Num_Features" INT, "Table_Version" VARCHAR(255), "Table_Info" VARCHAR(255));
INSERT INTO iTable_Demo VALUES(1,'setup','Sun Dec 27 00:00:00 2026','Export',8,'1.0',NULL);
CREATE UNIQUE INDEX "idIndex_Demo" ON "Table_Demo" ("Id");
COMMIT;
