#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "common/replacefile.h"
#include "common/workingfolder.h"
#include "import_export/exportacio.h"

namespace store {
class Database;
}

namespace import_export {

struct OpcionsCopia {
    int idioma = 1;
    bool consulta = false;   // the open file is a query file
    bool siNoPunts = false;  // the query ranks by points
    std::array<bool, NombreFulls> fulls{};  // the ticked lists
    bool perCategoria = true;
};

// The reserved names no exported file may take (compared without regard to case).
bool esNomReservat(const QString &nomFitxer);

// A name made of message texts in a language: "477,113" joins the texts with "_"; "_754" makes
// every blank "_"; "Num_:832" and "Id_:63" put the literal first; "=Time" is the literal itself.
// The accelerator mark "&" of a message is dropped.
QString nomTraduit(const QString &regla, int idioma);

// Turns a working copy of the open file into the exported database: team passes, the four flag
// columns of Dades, then the dropped lists, deleted columns, positions and names in the language.
// Every step is guarded: a table or column the file lacks is passed over and the rest goes on; a
// failure of the file itself (a full disk, a read-only, locked or unreadable file) throws.
void traduirCopia(store::Database &db, const OpcionsCopia &o);

// The working copy: deletes an old one (with its journal), copies the committed state of source to
// it (whatever a writer is doing or a killed one left beside it) and translates it, the
// competition's web password taken out. Returns the path of the working copy, or "" when the old
// one could not be deleted, the source could not be read or copied or the copy could not be
// written while it was translated (causa says why; no copy is left then), or when the password
// could not be taken out of the copy (*ambClau set; no copy is left then).
QString prepararCopia(const QString &origen, const QString &copia, const OpcionsCopia &o,
                      common::ReplaceFailure *causa = nullptr, bool *ambClau = nullptr);

// Test hook: handed the working copy once it is open, before anything is written to it.
std::function<void(store::Database &)> &copiaObertaHook();

// The private working folder of one database export, made in `carpeta` (the program folder) and
// held while the export lasts, with its working copy (copia(), named "Temp.mdb"): exports of other
// windows or other copies of the program each have their own, and never touch this one. It goes,
// with everything in it, when the export ends; what an export that was stopped left is removed by
// the next export or the next start (escombrarCopiesAturades()).
class CarpetaCopia : public common::WorkingFolder {
public:
    explicit CarpetaCopia(const QString &carpeta);
    // The working copy's path; one outside any folder, where nothing can be made, when !valid().
    QString copia() const;
};
// Removes the working folders of exports that were stopped in `carpeta`; never one that an export
// running now holds.
void escombrarCopiesAturades(const QString &carpeta);

// Puts the working copy at target, replacing a file there only with the complete copy, and then
// deletes the working copy. Returns false when the copy cannot be written in the target's place
// (the target and the working copy are then as they were; causa says why), or when the working
// copy itself cannot be read (*senseCopia set: it was removed meanwhile; the target is as it was).
bool moureCopia(const QString &copia, const QString &desti, common::ReplaceFailure *causa = nullptr,
                bool *senseCopia = nullptr);

// The kinds of file of the program; no export ever replaces one.
enum class FitxerDelPrograma {
    Cap,                  // none of them
    CompeticioOConsulta,  // a competition or query file (or a file of the original engine that cannot be read)
    Registre,             // the registry (General.mdb) or a federations list
    Formats,              // the report formats (format.mdb and its stock sets)
    Pantalla,             // a display configuration (RScreen.mdb and its saved copies)
    Desconegut,           // a database whose tables cannot be read: it may be any of them
};
// The kind of the file at path, by the tables it holds. Only a file known to be none of them is
// Cap: one that is no database at all (another header), or a database that holds none of their
// tables. A database whose tables cannot be read is Desconegut, and causa says why: InUse (another
// program holds it locked past the wait), Unreadable (damaged, or a change a writer cut short
// left in a journal that a reading cannot put back), NoPermission (this user may not read it or
// its journal). Nothing is written to the file or beside it.
FitxerDelPrograma fitxerDelPrograma(const QString &path, common::ReplaceFailure *causa = nullptr);
// The message that refuses an export over the file at path (476 for a competition or query, 1147
// for the program's other files); 0 when it may be replaced; -1 when its kind cannot be told (causa
// says why), so that it is not replaced either.
int missatgeFitxerDelPrograma(const QString &path, common::ReplaceFailure *causa = nullptr);

}  // namespace import_export
