-- The public display's resources and screen layouts. A layout is read in the order its rows were
-- stored and the editor pairs rows with its grid lines by position, so IdAuto keeps that order.
-- Positions and sizes are twips, font sizes points, colours VB colour values.

-- Pictures and videos called up by a key; the name is unique.
CREATE TABLE [Recursos] (
  [Nom] TEXT COLLATE JET UNIQUE,
  [Tecla] TEXT COLLATE JET,
  [Recurs] TEXT COLLATE JET,
  [Direccio] TEXT COLLATE JET,
  [Enllas] TEXT COLLATE JET,
  [Completa] BOOLEAN NOT NULL DEFAULT 0
);

-- Score screen: a text without a stored background flag is drawn without a box.
CREATE TABLE [Notes] (
  [NomRecurs] TEXT COLLATE JET,
  [NomObjecte] TEXT COLLATE JET,
  [Left] INTEGER,
  [Top] INTEGER,
  [Tamany] INTEGER,
  [Llarg] INTEGER,
  [Bold] BOOLEAN NOT NULL DEFAULT 0,
  [Italic] BOOLEAN NOT NULL DEFAULT 0,
  [Under] BOOLEAN NOT NULL DEFAULT 0,
  [Transparent] BOOLEAN NOT NULL DEFAULT -1,
  [Font] TEXT COLLATE JET,
  [Visible] BOOLEAN NOT NULL DEFAULT 0,
  [CFons] INTEGER,
  [CFont] INTEGER,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Ranking pages.
CREATE TABLE [Llistats] (
  [NomRecurs] TEXT COLLATE JET,
  [NomObjecte] TEXT COLLATE JET,
  [Left] INTEGER,
  [Top] INTEGER,
  [Tamany] INTEGER,
  [Llarg] INTEGER,
  [Bold] BOOLEAN NOT NULL DEFAULT 0,
  [Italic] BOOLEAN NOT NULL DEFAULT 0,
  [Under] BOOLEAN NOT NULL DEFAULT 0,
  [Font] TEXT COLLATE JET,
  [Visible] BOOLEAN NOT NULL DEFAULT 0,
  [CFons] INTEGER,
  [CFont] INTEGER,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Countdown.
CREATE TABLE [Crono] (
  [NomRecurs] TEXT COLLATE JET,
  [NomObjecte] TEXT COLLATE JET,
  [Left] INTEGER,
  [Top] INTEGER,
  [Tamany] INTEGER,
  [Llarg] INTEGER,
  [Bold] BOOLEAN NOT NULL DEFAULT 0,
  [Italic] BOOLEAN NOT NULL DEFAULT 0,
  [Under] BOOLEAN NOT NULL DEFAULT 0,
  [Font] TEXT COLLATE JET,
  [Visible] BOOLEAN NOT NULL DEFAULT 0,
  [CFons] INTEGER,
  [CFont] INTEGER,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);
