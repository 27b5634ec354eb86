-- The rows the registry ships with: the organisation profile at the current schema version, the
-- none entries of the drop-down lists, the five contest names and the stock points criterion.
-- Stored texts are in Catalan; the language switch rewrites them.

INSERT INTO [El Meu Equip] ([Versio]) VALUES (5);

INSERT INTO [Categoria] ([Selec], [Categoria], [Grup], [Fem], [Mas], [Rit], [Air], [Tra])
VALUES (-1, '(Cap)', 0, -1, -1, -1, -1, -1);
INSERT INTO [CategoriaJut] ([Selec], [CategoriaJut]) VALUES (-1, '(Cap)');
INSERT INTO [CategoriaEntrena] ([Selec], [CategoriaEntrena]) VALUES (-1, '(Cap)');
INSERT INTO [Club] ([selec], [Club], [Fem], [Mas], [Rit], [Air], [Tra]) VALUES (-1, '(Cap)', -1, -1, -1, -1, -1);
INSERT INTO [Federacio] ([selec], [Federacio]) VALUES (-1, '(Cap)');

INSERT INTO [Concurs] ([Concurs]) VALUES ('Concurs I');
INSERT INTO [Concurs] ([Concurs]) VALUES ('Concurs II');
INSERT INTO [Concurs] ([Concurs]) VALUES ('Concurs III');
INSERT INTO [Concurs] ([Concurs]) VALUES ('Concurs IV');
INSERT INTO [Concurs] ([Concurs]) VALUES ('Concurs Modificat');

INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 1, 10);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 2, 9);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 3, 8);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 4, 7);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 5, 6);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 6, 5);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 7, 4);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 8, 3);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 9, 2);
INSERT INTO [Puntuacio] ([Nom], [NumPunt], [NumVal]) VALUES ('(Torvel)', 10, 1);
