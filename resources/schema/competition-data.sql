-- The rows of the competition template: the settings every new competition starts from, the
-- none entry of the groups and the empty tasks checklist.

INSERT INTO [Dades] ([Model], [Versio], [Concurs], [NumGm], [NumPar], [NumNt], [RanquinCat], [CombiApa],
  [Desempat], [Qualificacio], [QInd], [QIndMax], [QIndRes], [QApa], [QApaMax], [QApaRes], [QEquip], [QConjun],
  [QAgrupar], [SelNotesEquips], [NumNotesEquips], [SelNotesIndividual], [NumNotesIndividual], [XarxaMobil],
  [MaximNotaD], [NotaMaximaD], [NotaMaximaE], [NotaMaximaA], [NotaEDeduccio])
VALUES ('ARIT', 21, 1, 5, 4, 3, -1, 0,
  0, 0, 24, 2, 3, 8, 2, 3, 8, 8,
  -1, 0, 10, 0, 3, 0,
  '10', 10, 10, 10, 0);

INSERT INTO [Grups] ([Grup]) VALUES ('(Cap)');

INSERT INTO [Tasques] DEFAULT VALUES;
