-- The settings row of the query template.

INSERT INTO [Dades] ([Model], [Versio], [RanquinCat], [SiNoPunts], [SiPuntsCate], [SiPuntsApa], [OpNotes],
  [ChExclou], [ChValor], [Duplicar], [MarcarExcloses], [SiEquip], [PerPercent], [PerMillor], [PerMin], [PerMax],
  [Desempat], [NumGm], [NumNt], [NumPar], [SelNotesIndividual], [NumNotesIndividual], [SelNotesEquips],
  [NumNotesEquips])
VALUES ('CRIT', 2, -1, 0, 0, 0, 0,
  0, 0, 0, 0, -1, 0, 0, 79, 99,
  0, 5, 3, 4, 0, 3, 0,
  10);
