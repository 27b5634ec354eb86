-- The general registry kept across competitions. The registry lists read whole rows and address
-- their columns by position, so the column order of the person, club and category tables is fixed.
-- Rit marks this program's discipline: every row it creates carries it.
-- IdAuto, last in the tables whose records the windows load and save again, is the row's key (its
-- rowid): given once and never again, so that a save finds the record it loaded or none.

CREATE TABLE [Gimnasta] (
  [licencia] INTEGER UNIQUE,
  [Gimnasta] TEXT COLLATE JET,
  [LicenciaFed] TEXT COLLATE JET,
  [DNI] TEXT COLLATE JET,
  [Dataneix] DATETIME,
  [Categoria] TEXT COLLATE JET,
  [Categoria2] TEXT COLLATE JET,
  [Club] TEXT COLLATE JET,
  [fed] TEXT COLLATE JET,
  [Direccio] TEXT COLLATE JET,
  [ciutat] TEXT COLLATE JET,
  [codipostal] TEXT COLLATE JET,
  [Provincia] TEXT COLLATE JET,
  [telefon] TEXT COLLATE JET,
  [email] TEXT COLLATE JET,
  [web] TEXT COLLATE JET,
  [Nom] TEXT COLLATE JET,
  [Cognom1] TEXT COLLATE JET,
  [BuscarCognom] TEXT COLLATE JET,
  [BuscarCognom2] TEXT COLLATE JET,
  [Fotos] BLOB,
  [Rit] BOOLEAN NOT NULL DEFAULT -1,
  [Fem] BOOLEAN NOT NULL DEFAULT 0,
  [Mas] BOOLEAN NOT NULL DEFAULT 0,
  [Air] BOOLEAN NOT NULL DEFAULT 0,
  [Tra] BOOLEAN NOT NULL DEFAULT 0,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE [Jutges] (
  [licencia] INTEGER UNIQUE,
  [Jutges] TEXT COLLATE JET,
  [LicenciaFed] TEXT COLLATE JET,
  [Nif] TEXT COLLATE JET,
  [Dataneix] DATETIME,
  [Categoria] TEXT COLLATE JET,
  [Federacio] TEXT COLLATE JET,
  [fed] TEXT COLLATE JET,
  [Direccio] TEXT COLLATE JET,
  [ciutat] TEXT COLLATE JET,
  [codipostal] TEXT COLLATE JET,
  [Provincia] TEXT COLLATE JET,
  [telefon1] TEXT COLLATE JET,
  [telefon2] TEXT COLLATE JET,
  [Fax] TEXT COLLATE JET,
  [email] TEXT COLLATE JET,
  [web] TEXT COLLATE JET,
  [Nom] TEXT COLLATE JET,
  [Cognom1] TEXT COLLATE JET,
  [BuscarCognom] TEXT COLLATE JET,
  [BuscarCognom2] TEXT COLLATE JET,
  [Fotos] BLOB,
  [Rit] BOOLEAN NOT NULL DEFAULT -1,
  [Fem] BOOLEAN NOT NULL DEFAULT 0,
  [Mas] BOOLEAN NOT NULL DEFAULT 0,
  [Air] BOOLEAN NOT NULL DEFAULT 0,
  [Tra] BOOLEAN NOT NULL DEFAULT 0,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE [Entrenador] (
  [licencia] INTEGER UNIQUE,
  [Entrenador] TEXT COLLATE JET,
  [LicenciaFed] TEXT COLLATE JET,
  [DNI] TEXT COLLATE JET,
  [Dataneix] DATETIME,
  [categoria] TEXT COLLATE JET,
  [club] TEXT COLLATE JET,
  [fed] TEXT COLLATE JET,
  [Direccio] TEXT COLLATE JET,
  [ciutat] TEXT COLLATE JET,
  [codipostal] TEXT COLLATE JET,
  [Provincia] TEXT COLLATE JET,
  [telefon] TEXT COLLATE JET,
  [email] TEXT COLLATE JET,
  [web] TEXT COLLATE JET,
  [Nom] TEXT COLLATE JET,
  [Cognom1] TEXT COLLATE JET,
  [BuscarCognom] TEXT COLLATE JET,
  [BuscarCognom2] TEXT COLLATE JET,
  [Fotos] BLOB,
  [Rit] BOOLEAN NOT NULL DEFAULT -1,
  [Fem] BOOLEAN NOT NULL DEFAULT 0,
  [Mas] BOOLEAN NOT NULL DEFAULT 0,
  [Air] BOOLEAN NOT NULL DEFAULT 0,
  [Tra] BOOLEAN NOT NULL DEFAULT 0,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Clubs: the hidden discipline flags take positions 4 to 7 and 22, the logo position 23.
CREATE TABLE [Club] (
  [selec] BOOLEAN NOT NULL DEFAULT -1,
  [licencia] INTEGER UNIQUE,
  [Club] TEXT COLLATE JET UNIQUE,
  [LicenciaFed] TEXT COLLATE JET,
  [Fem] BOOLEAN NOT NULL DEFAULT 0,
  [Mas] BOOLEAN NOT NULL DEFAULT 0,
  [Rit] BOOLEAN NOT NULL DEFAULT -1,
  [Air] BOOLEAN NOT NULL DEFAULT 0,
  [NIF] TEXT COLLATE JET,
  [Federacio] TEXT COLLATE JET,
  [Fed] TEXT COLLATE JET,
  [Territorial] TEXT COLLATE JET,
  [Ter] TEXT COLLATE JET,
  [Direccio] TEXT COLLATE JET,
  [ciutat] TEXT COLLATE JET,
  [codipostal] TEXT COLLATE JET,
  [Provincia] TEXT COLLATE JET,
  [telefon1] TEXT COLLATE JET,
  [telefon2] TEXT COLLATE JET,
  [Fax] TEXT COLLATE JET,
  [email] TEXT COLLATE JET,
  [web] TEXT COLLATE JET,
  [Tra] BOOLEAN NOT NULL DEFAULT 0,
  [Fotos] BLOB,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Gymnast categories and groups of categories. Position 11 holds a reference column of another
-- discipline that this program neither reads nor writes; Tra stands at position 14.
CREATE TABLE [Categoria] (
  [Selec] BOOLEAN NOT NULL DEFAULT 0,
  [Categoria] TEXT COLLATE JET UNIQUE,
  [Grup] BOOLEAN NOT NULL DEFAULT 0,
  [Fem] BOOLEAN NOT NULL DEFAULT 0,
  [Mas] BOOLEAN NOT NULL DEFAULT 0,
  [Rit] BOOLEAN NOT NULL DEFAULT -1,
  [Air] BOOLEAN NOT NULL DEFAULT 0,
  [DCorda] TEXT COLLATE JET,
  [DAro] TEXT COLLATE JET,
  [DPilota] TEXT COLLATE JET,
  [DMasses] TEXT COLLATE JET,
  [DSalt] TEXT COLLATE JET,
  [DCinta] TEXT COLLATE JET,
  [DMans] TEXT COLLATE JET,
  [Tra] BOOLEAN NOT NULL DEFAULT 0,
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
  [TotMan] REAL,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE [CategoriaJut] (
  [Selec] BOOLEAN NOT NULL DEFAULT 0,
  [CategoriaJut] TEXT COLLATE JET UNIQUE,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

CREATE TABLE [CategoriaEntrena] (
  [Selec] BOOLEAN NOT NULL DEFAULT 0,
  [CategoriaEntrena] TEXT COLLATE JET UNIQUE,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Rules of the automatic category change.
CREATE TABLE [CategoriaAuto] (
  [Categoria1] TEXT COLLATE JET,
  [de] INTEGER,
  [a] INTEGER,
  [Categoria2] TEXT COLLATE JET,
  [Rit] BOOLEAN NOT NULL DEFAULT -1,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Members of the groups of categories.
CREATE TABLE [CategoriaGrup] (
  [Grup] TEXT COLLATE JET,
  [Categoria] TEXT COLLATE JET,
  [Rit] BOOLEAN NOT NULL DEFAULT -1
);

-- The teams of each club, by the club's code, in the column order of their list.
CREATE TABLE [Equips] (
  [Id] INTEGER,
  [Prefe] BOOLEAN NOT NULL DEFAULT 0,
  [Equip] TEXT COLLATE JET,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- The organisation profile: one row, whose Versio is the file's schema version.
CREATE TABLE [El Meu Equip] (
  [licencia] INTEGER,
  [club] TEXT COLLATE JET,
  [fed] TEXT COLLATE JET,
  [Nif] TEXT COLLATE JET,
  [Ciutat] TEXT COLLATE JET,
  [CodiPostal] TEXT COLLATE JET,
  [direccio] TEXT COLLATE JET,
  [1Telefon] TEXT COLLATE JET,
  [2Telefon] TEXT COLLATE JET,
  [Fax] TEXT COLLATE JET,
  [Email] TEXT COLLATE JET,
  [Web] TEXT COLLATE JET,
  [Fotos] BLOB,
  [Versio] INTEGER,
  [LogoFila] REAL,
  [LogoColumna] REAL,
  [LogoAlsada] REAL,
  [LogoAmplada] REAL
);

-- The display-name recipe: one token per row, applied in the order the rows were added.
CREATE TABLE [FormatCognoms] (
  [Format] TEXT COLLATE JET,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- The five contest names, in their stored order.
CREATE TABLE [Concurs] (
  [Concurs] TEXT COLLATE JET,
  [IdAuto] INTEGER PRIMARY KEY AUTOINCREMENT
);

-- Points criteria of the queries: points per place.
CREATE TABLE [Puntuacio] (
  [Nom] TEXT COLLATE JET,
  [NumPunt] INTEGER,
  [NumVal] REAL,
  UNIQUE ([Nom], [NumPunt])
);
