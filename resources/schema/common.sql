-- Tables that competition files and query files share, with the same columns in the same order:
-- query building copies category rows from a competition column by column by position.

-- The apparatus of each category: group codes, individual flags and object counts.
CREATE TABLE [AparellsConjunts] (
  [Categoria] TEXT COLLATE JET PRIMARY KEY,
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
  [TotCor] REAL,
  [TotAro] REAL,
  [TotPil] REAL,
  [TotMas] REAL,
  [TotCin] REAL,
  [TotMan] REAL
);

-- The contest of each category, in the column order of its window.
CREATE TABLE [Concurs] (
  [Categoria] TEXT COLLATE JET,
  [NomConcurs] TEXT COLLATE JET,
  [Concurs] INTEGER,
  [Opti] INTEGER,
  [Control] INTEGER
);
CREATE INDEX [Concurs_Fila] ON [Concurs] ([Categoria] COLLATE BINARY, [NomConcurs] COLLATE BINARY, [Concurs], [Opti], [Control]);

-- Belongs to the file layout; nothing reads or writes it.
CREATE TABLE [Vincles] (
  [Vincle] TEXT COLLATE JET
);
CREATE INDEX [Vincles_Fila] ON [Vincles] ([Vincle] COLLATE BINARY);
