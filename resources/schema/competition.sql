-- Tables of a competition file. The shipped template is built from this file and
-- competition-data.sql; every competition starts as a copy of it.
-- Marks, totals, ranks and team values are text, so " 27.500" keeps its blanks and text order
-- equals numeric order. Booleans hold -1 (true) and 0 (false).

-- Of the tables of one row shape (as many columns), all but one at most have an index: those that
-- had none have one over their columns, texts compared as stored, so that rows of one found in
-- another's place (their schema rows naming each other's pages) disagree with an index and the
-- whole check finds them (Baixes has none: gim's tell its rows). The upgrade gives them to older
-- files (store/upgrade.cpp, indexosDeFila).

-- The competition's settings: exactly one row.
CREATE TABLE [Dades] (
  [Titol] TEXT COLLATE JET,
  [Lloc] TEXT COLLATE JET,
  [Data] TEXT COLLATE JET,
  [Model] TEXT COLLATE JET,
  [Versio] INTEGER,
  [Concurs] INTEGER,
  [NumGm] INTEGER,
  [NumPar] INTEGER,
  [NumNt] INTEGER,
  [RanquinCat] BOOLEAN NOT NULL DEFAULT 0,
  [1LogoNom] BLOB,
  [CombiApa] INTEGER,
  [Desempat] BOOLEAN NOT NULL DEFAULT 0,
  [Qualificacio] BOOLEAN NOT NULL DEFAULT 0,
  [QInd] INTEGER,
  [QIndMax] INTEGER,
  [QIndRes] INTEGER,
  [QApa] INTEGER,
  [QApaMax] INTEGER,
  [QApaRes] INTEGER,
  [QEquip] INTEGER,
  [QConjun] INTEGER,
  [QAgrupar] BOOLEAN NOT NULL DEFAULT -1,
  [LogoFila] REAL,
  [LogoColumna] REAL,
  [LogoAlsada] REAL,
  [LogoAmplada] REAL,
  [MaxNotesEquip] INTEGER,
  [SelNotesEquips] BOOLEAN NOT NULL DEFAULT 0,
  [NumNotesEquips] INTEGER,
  [SelNotesIndividual] BOOLEAN NOT NULL DEFAULT 0,
  [NumNotesIndividual] INTEGER,
  [Id_Compe] TEXT COLLATE JET,
  [Clau] TEXT COLLATE JET,
  [XarxaMobil] REAL,
  [MaximNotaD] TEXT COLLATE JET,
  [Compe] TEXT COLLATE JET,
  [TipusRot] INTEGER,
  [NotaMaximaD] REAL,
  [NotaMaximaE] REAL,
  [NotaMaximaA] REAL,
  [NotaEDeduccio] BOOLEAN NOT NULL DEFAULT 0,
  [UltimaClauGim] INTEGER
);

-- One row per participant, a gymnast or a group; the bib is the key. A registry code appears at
-- most once in a competition (participants typed by hand have none).
CREATE TABLE [gim] (
  [Dorsal] INTEGER PRIMARY KEY,
  [Cognoms] TEXT COLLATE JET,
  [Licencia] INTEGER,
  [Dataneix] DATETIME,
  [Categoria] TEXT COLLATE JET,
  [Club] TEXT COLLATE JET,
  [Fed] TEXT COLLATE JET,
  [Institucio] TEXT COLLATE JET,
  [Grup] TEXT COLLATE JET,
  [Conjunt] BOOLEAN NOT NULL DEFAULT 0,
  [NoEquip] BOOLEAN NOT NULL DEFAULT 0,
  [Logo] BLOB,
  [Corda] TEXT COLLATE JET,
  [Aro] TEXT COLLATE JET,
  [Pilota] TEXT COLLATE JET,
  [Masses] TEXT COLLATE JET,
  [Cinta] TEXT COLLATE JET,
  [Mans] TEXT COLLATE JET,
  [Total] TEXT COLLATE JET,
  [RanCor] TEXT COLLATE JET,
  [RanAro] TEXT COLLATE JET,
  [RanPil] TEXT COLLATE JET,
  [RanMas] TEXT COLLATE JET,
  [RanCin] TEXT COLLATE JET,
  [RanMan] TEXT COLLATE JET,
  [RanTot] TEXT COLLATE JET,
  [PuntCor] REAL,
  [PuntAro] REAL,
  [PuntPil] REAL,
  [PuntMas] REAL,
  [PuntCin] REAL,
  [PuntMan] REAL,
  [PuntTot] REAL,
  [Desempat] TEXT COLLATE JET,
  [QCor] INTEGER,
  [QAro] INTEGER,
  [QPil] INTEGER,
  [QMas] INTEGER,
  [QCin] INTEGER,
  [QMan] INTEGER,
  [QTot] INTEGER,
  [QEquip] INTEGER,
  [QConjun] INTEGER,
  [EquipCor] TEXT COLLATE JET,
  [EquipAro] TEXT COLLATE JET,
  [EquipPil] TEXT COLLATE JET,
  [EquipMas] TEXT COLLATE JET,
  [EquipCin] TEXT COLLATE JET,
  [EquipMan] TEXT COLLATE JET,
  [EquipTot] TEXT COLLATE JET,
  [EquipTotal] TEXT COLLATE JET,
  [PuntEquipCor] TEXT COLLATE JET,
  [PuntEquipAro] TEXT COLLATE JET,
  [PuntEquipPil] TEXT COLLATE JET,
  [PuntEquipMas] TEXT COLLATE JET,
  [PuntEquipCin] TEXT COLLATE JET,
  [PuntEquipMan] TEXT COLLATE JET,
  [PuntEquipTot] TEXT COLLATE JET,
  [PuntEquipTotal] TEXT COLLATE JET,
  [ClasMillor] TEXT COLLATE JET,
  [PenEquip] TEXT COLLATE JET,
  [RanEquip] TEXT COLLATE JET,
  [free1] TEXT COLLATE JET,
  [free2] TEXT COLLATE JET,
  [free3] TEXT COLLATE JET,
  [Salt2] TEXT COLLATE JET,
  [IdGim] INTEGER
);
CREATE UNIQUE INDEX [gim_Licencia] ON [gim] ([Licencia]);
CREATE INDEX [gim_Categoria] ON [gim] ([Categoria]);
CREATE INDEX [gim_IdGim] ON [gim] ([IdGim]);
-- IdGim is the participant's own key: given to every row added without one (or with one that is no
-- key: not an integer, not from 1 to the limit, or one another row holds), from a counter that never
-- goes back (Dades.UltimaClauGim, kept above every key in gim and Baixes, and an integer: past the
-- limit the row is refused), so no two participants share it and a newcomer never inherits one. A
-- bib change updates her row and carries it along; a withdrawal keeps it in Baixes and a return
-- brings it back. The upgrade of older files and the open's check make the same triggers
-- (store/clauparticipants.cpp).
CREATE TRIGGER [gim_IdGim_Nova] AFTER INSERT ON [gim] WHEN typeof(NEW.[IdGim]) <> 'integer' OR NEW.[IdGim] NOT BETWEEN 1 AND 9223372036854775806 OR EXISTS (SELECT 1 FROM [gim] WHERE [IdGim] = NEW.[IdGim] AND [Dorsal] <> NEW.[Dorsal]) BEGIN SELECT RAISE(ABORT, 'gim.IdGim: no participant key left') FROM [Dades] WHERE max(CASE WHEN typeof([UltimaClauGim]) = 'integer' THEN [UltimaClauGim] ELSE 0 END, coalesce((SELECT max([IdGim]) FROM [gim] WHERE typeof([IdGim]) = 'integer' AND [Dorsal] <> NEW.[Dorsal]), 0), coalesce((SELECT max([IdGim]) FROM [Baixes] WHERE typeof([IdGim]) = 'integer'), 0)) >= 9223372036854775806; UPDATE [Dades] SET [UltimaClauGim] = max(CASE WHEN typeof([UltimaClauGim]) = 'integer' THEN [UltimaClauGim] ELSE 0 END, coalesce((SELECT max([IdGim]) FROM [gim] WHERE typeof([IdGim]) = 'integer' AND [Dorsal] <> NEW.[Dorsal]), 0), coalesce((SELECT max([IdGim]) FROM [Baixes] WHERE typeof([IdGim]) = 'integer'), 0)) + 1; UPDATE [gim] SET [IdGim] = (SELECT max([UltimaClauGim]) FROM [Dades]) WHERE [Dorsal] = NEW.[Dorsal]; END;
CREATE TRIGGER [gim_IdGim_Buida] AFTER UPDATE OF [IdGim] ON [gim] WHEN typeof(NEW.[IdGim]) <> 'integer' OR NEW.[IdGim] NOT BETWEEN 1 AND 9223372036854775806 OR EXISTS (SELECT 1 FROM [gim] WHERE [IdGim] = NEW.[IdGim] AND [Dorsal] <> NEW.[Dorsal]) BEGIN SELECT RAISE(ABORT, 'gim.IdGim: no participant key left') FROM [Dades] WHERE max(CASE WHEN typeof([UltimaClauGim]) = 'integer' THEN [UltimaClauGim] ELSE 0 END, coalesce((SELECT max([IdGim]) FROM [gim] WHERE typeof([IdGim]) = 'integer' AND [Dorsal] <> NEW.[Dorsal]), 0), coalesce((SELECT max([IdGim]) FROM [Baixes] WHERE typeof([IdGim]) = 'integer'), 0)) >= 9223372036854775806; UPDATE [Dades] SET [UltimaClauGim] = max(CASE WHEN typeof([UltimaClauGim]) = 'integer' THEN [UltimaClauGim] ELSE 0 END, coalesce((SELECT max([IdGim]) FROM [gim] WHERE typeof([IdGim]) = 'integer' AND [Dorsal] <> NEW.[Dorsal]), 0), coalesce((SELECT max([IdGim]) FROM [Baixes] WHERE typeof([IdGim]) = 'integer'), 0)) + 1; UPDATE [gim] SET [IdGim] = (SELECT max([UltimaClauGim]) FROM [Dades]) WHERE [Dorsal] = NEW.[Dorsal]; END;

-- One row per participant and apparatus: the order of passage and the judges' marks.
CREATE TABLE [Rot] (
  [Num] INTEGER,
  [Aparell] INTEGER,
  [Nom] TEXT COLLATE JET,
  [Club] TEXT COLLATE JET,
  [Categoria] TEXT COLLATE JET,
  [Institucio] TEXT COLLATE JET,
  [Grup] TEXT COLLATE JET,
  [Conjunt] BOOLEAN NOT NULL DEFAULT 0,
  [Subdivisio] INTEGER,
  [Rotacio] INTEGER,
  [OrdrePas] INTEGER,
  [HEscalfament] TEXT COLLATE JET,
  [HCompeticio] TEXT COLLATE JET,
  [D1] TEXT COLLATE JET,
  [D2] TEXT COLLATE JET,
  [D3] TEXT COLLATE JET,
  [D4] TEXT COLLATE JET,
  [A1] TEXT COLLATE JET,
  [A2] TEXT COLLATE JET,
  [A3] TEXT COLLATE JET,
  [A4] TEXT COLLATE JET,
  [E1] TEXT COLLATE JET,
  [E2] TEXT COLLATE JET,
  [E3] TEXT COLLATE JET,
  [E4] TEXT COLLATE JET,
  [E5] TEXT COLLATE JET,
  [E6] TEXT COLLATE JET,
  [PANAL] TEXT COLLATE JET,
  [PANALL] TEXT COLLATE JET,
  [PANALO] TEXT COLLATE JET,
  [PANALT] TEXT COLLATE JET,
  [TEMPS] TEXT COLLATE JET,
  [EXEELE] TEXT COLLATE JET,
  [TOTALD] TEXT COLLATE JET,
  [TOTALD1] TEXT COLLATE JET,
  [TOTALD2] TEXT COLLATE JET,
  [TOTALA] TEXT COLLATE JET,
  [TOTALE] TEXT COLLATE JET,
  [TOTAL] TEXT COLLATE JET,
  [TOTALEA] TEXT COLLATE JET,
  [TOTALET] TEXT COLLATE JET,
  [EXPEXE] TEXT COLLATE JET,
  [TOTALEXE] TEXT COLLATE JET,
  [Control] INTEGER DEFAULT 0,
  [NumCon] INTEGER,
  [NoPuntuar] BOOLEAN NOT NULL DEFAULT 0,
  [Veri] INTEGER DEFAULT 0,
  [DesCor] TEXT COLLATE JET,
  [DesAro] TEXT COLLATE JET,
  [DesPil] TEXT COLLATE JET,
  [DesMas] TEXT COLLATE JET,
  [DesCin] TEXT COLLATE JET,
  [DesMan] TEXT COLLATE JET,
  [DesCorI] TEXT COLLATE JET,
  [DesAroI] TEXT COLLATE JET,
  [DesPilI] TEXT COLLATE JET,
  [DesMasI] TEXT COLLATE JET,
  [DesCinI] TEXT COLLATE JET,
  [DesManI] TEXT COLLATE JET,
  UNIQUE ([Num], [Aparell])
);
CREATE INDEX [Rot_NumCon] ON [Rot] ([NumCon]);
CREATE INDEX [Rot_OrdrePas] ON [Rot] ([OrdrePas]);
CREATE INDEX [Rot_Subdivisio_Control] ON [Rot] ([Subdivisio], [Control]);

-- The judges panel.
CREATE TABLE [Jutges] (
  [Nom] TEXT COLLATE JET,
  [Fed] TEXT COLLATE JET,
  [Club] TEXT COLLATE JET,
  [Aparell] TEXT COLLATE JET,
  [NumAparell] INTEGER,
  [NumJut] TEXT COLLATE JET,
  [TipusCom] INTEGER,
  [SiNoRes] BOOLEAN NOT NULL DEFAULT 0
);

-- The names of the groups a participant may belong to; "(Cap)" stands for none.
CREATE TABLE [Grups] (
  [Grup] TEXT COLLATE JET
);
CREATE INDEX [Grups_Fila] ON [Grups] ([Grup] COLLATE BINARY);

-- The coaches, in the column order of their list.
CREATE TABLE [Entrenador] (
  [Entrenador] TEXT COLLATE JET,
  [Equip] TEXT COLLATE JET,
  [Federacio] TEXT COLLATE JET,
  [Fed] TEXT COLLATE JET,
  [Licencia] INTEGER
);
CREATE INDEX [Entrenador_Licencia] ON [Entrenador] ([Licencia]);

-- The members of each group and the apparatus each member performs. IdGim is the key of the group
-- the member belongs to (gim.IdGim); Conjunt repeats its name for the readers that go by it.
CREATE TABLE [Conjunts] (
  [Conjunt] TEXT COLLATE JET,
  [Nom] TEXT COLLATE JET,
  [Licencia] TEXT COLLATE JET,
  [Categoria] TEXT COLLATE JET,
  [ApaCor] BOOLEAN NOT NULL DEFAULT 0,
  [ApaAro] BOOLEAN NOT NULL DEFAULT 0,
  [ApaPil] BOOLEAN NOT NULL DEFAULT 0,
  [ApaMas] BOOLEAN NOT NULL DEFAULT 0,
  [ApaCin] BOOLEAN NOT NULL DEFAULT 0,
  [ApaMan] BOOLEAN NOT NULL DEFAULT 0,
  [IdGim] INTEGER
);

-- Team penalties. The penalties are renumbered in the order they were added, which IdAuto keeps.
CREATE TABLE [PenEquip] (
  [NumPen] TEXT COLLATE JET,
  [Club] TEXT COLLATE JET,
  [VarPen] TEXT COLLATE JET,
  [Descripcio] TEXT COLLATE JET,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE INDEX [PenEquip_Fila] ON [PenEquip] ([NumPen] COLLATE BINARY, [Club] COLLATE BINARY, [VarPen] COLLATE BINARY, [Descripcio] COLLATE BINARY);

-- Withdrawn participants, in the column order of their list, then every other column of gim, so
-- that a return gives her back her whole row (a column gim gains is added here too).
CREATE TABLE [Baixes] (
  [Cognoms] TEXT COLLATE JET,
  [Dorsal] INTEGER,
  [Categoria] TEXT COLLATE JET,
  [Dataneix] DATETIME,
  [Club] TEXT COLLATE JET,
  [Grup] TEXT COLLATE JET,
  [Licencia] INTEGER,
  [Fed] TEXT COLLATE JET,
  [NoEquip] BOOLEAN NOT NULL DEFAULT 0,
  [Institucio] TEXT COLLATE JET,
  [Conjunt] BOOLEAN NOT NULL DEFAULT 0,
  [IdGim] INTEGER,
  [Logo] BLOB,
  [Corda] TEXT COLLATE JET,
  [Aro] TEXT COLLATE JET,
  [Pilota] TEXT COLLATE JET,
  [Masses] TEXT COLLATE JET,
  [Cinta] TEXT COLLATE JET,
  [Mans] TEXT COLLATE JET,
  [Total] TEXT COLLATE JET,
  [RanCor] TEXT COLLATE JET,
  [RanAro] TEXT COLLATE JET,
  [RanPil] TEXT COLLATE JET,
  [RanMas] TEXT COLLATE JET,
  [RanCin] TEXT COLLATE JET,
  [RanMan] TEXT COLLATE JET,
  [RanTot] TEXT COLLATE JET,
  [PuntCor] REAL,
  [PuntAro] REAL,
  [PuntPil] REAL,
  [PuntMas] REAL,
  [PuntCin] REAL,
  [PuntMan] REAL,
  [PuntTot] REAL,
  [Desempat] TEXT COLLATE JET,
  [QCor] INTEGER,
  [QAro] INTEGER,
  [QPil] INTEGER,
  [QMas] INTEGER,
  [QCin] INTEGER,
  [QMan] INTEGER,
  [QTot] INTEGER,
  [QEquip] INTEGER,
  [QConjun] INTEGER,
  [EquipCor] TEXT COLLATE JET,
  [EquipAro] TEXT COLLATE JET,
  [EquipPil] TEXT COLLATE JET,
  [EquipMas] TEXT COLLATE JET,
  [EquipCin] TEXT COLLATE JET,
  [EquipMan] TEXT COLLATE JET,
  [EquipTot] TEXT COLLATE JET,
  [EquipTotal] TEXT COLLATE JET,
  [PuntEquipCor] TEXT COLLATE JET,
  [PuntEquipAro] TEXT COLLATE JET,
  [PuntEquipPil] TEXT COLLATE JET,
  [PuntEquipMas] TEXT COLLATE JET,
  [PuntEquipCin] TEXT COLLATE JET,
  [PuntEquipMan] TEXT COLLATE JET,
  [PuntEquipTot] TEXT COLLATE JET,
  [PuntEquipTotal] TEXT COLLATE JET,
  [ClasMillor] TEXT COLLATE JET,
  [PenEquip] TEXT COLLATE JET,
  [RanEquip] TEXT COLLATE JET,
  [free1] TEXT COLLATE JET,
  [free2] TEXT COLLATE JET,
  [free3] TEXT COLLATE JET,
  [Salt2] TEXT COLLATE JET
);

-- Start time and time per exercise of each subdivision.
CREATE TABLE [Horari] (
  [Subdivisio] INTEGER,
  [Rotacio] INTEGER,
  [HE] TEXT COLLATE JET,
  [HC] TEXT COLLATE JET
);
CREATE INDEX [Horari_Fila] ON [Horari] ([HE] COLLATE BINARY, [HC] COLLATE BINARY, [Subdivisio], [Rotacio]);

-- The tasks checklist: one row of 25 ticks.
CREATE TABLE [Tasques] (
  [1] BOOLEAN NOT NULL DEFAULT 0,
  [2] BOOLEAN NOT NULL DEFAULT 0,
  [3] BOOLEAN NOT NULL DEFAULT 0,
  [4] BOOLEAN NOT NULL DEFAULT 0,
  [5] BOOLEAN NOT NULL DEFAULT 0,
  [6] BOOLEAN NOT NULL DEFAULT 0,
  [7] BOOLEAN NOT NULL DEFAULT 0,
  [8] BOOLEAN NOT NULL DEFAULT 0,
  [9] BOOLEAN NOT NULL DEFAULT 0,
  [10] BOOLEAN NOT NULL DEFAULT 0,
  [11] BOOLEAN NOT NULL DEFAULT 0,
  [12] BOOLEAN NOT NULL DEFAULT 0,
  [13] BOOLEAN NOT NULL DEFAULT 0,
  [14] BOOLEAN NOT NULL DEFAULT 0,
  [15] BOOLEAN NOT NULL DEFAULT 0,
  [16] BOOLEAN NOT NULL DEFAULT 0,
  [17] BOOLEAN NOT NULL DEFAULT 0,
  [18] BOOLEAN NOT NULL DEFAULT 0,
  [19] BOOLEAN NOT NULL DEFAULT 0,
  [20] BOOLEAN NOT NULL DEFAULT 0,
  [21] BOOLEAN NOT NULL DEFAULT 0,
  [22] BOOLEAN NOT NULL DEFAULT 0,
  [23] BOOLEAN NOT NULL DEFAULT 0,
  [24] BOOLEAN NOT NULL DEFAULT 0,
  [25] BOOLEAN NOT NULL DEFAULT 0
);
