-- Federations, keyed by their abbreviation. The registry and the file of stock federations share
-- this table: federations are imported from one into the other column by column by name, the key
-- left out. IdAuto, last, is the row's key (its rowid): given once and never again, so that a
-- write finds the federation its window showed or none.
CREATE TABLE [Federacio] (
  [selec] BOOLEAN NOT NULL DEFAULT 0,
  [Federacio] TEXT COLLATE JET,
  [abre] TEXT COLLATE JET UNIQUE,
  [Logo] BLOB,
  [Ter] TEXT COLLATE JET,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);
