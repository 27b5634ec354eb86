#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "shell/repairswap.h"

// Repair of a damaged competition or query file: the file is checked, a compacted copy is written
// beside it (or, when compaction fails, a copy of every row the file still lets read, table by
// table), the copy is made whole (the shipped indexes and triggers, every participant on a key of
// her own) and checked, and only then the damaged file is kept as "<name>.bak" and the copy takes
// its name. The two halves are apart so that the user can be told what the copy lost before it
// replaces anything; the damaged file is held against every other writer from its reading until
// its copy has its name (or is dropped), so the copy holds every change made to it.
//
// The repair never removes the file it repairs nor a file it did not make: a name already taken
// (the copy's, the backup's, or the file itself, as for "comp.bak") gives way to a free one
// ("comp1.bak"). The replacement keeps a whole competition at the file's name at every moment:
// the backup is a copy of the damaged file's bytes, made before the repaired copy takes the name
// in one step. A note beside the file ("." + name + ".reparacio") records what a repair under way
// was made for (which copy, which damaged file, by their bytes); a run stopped in between is
// finished by the next start (or the next opening of the file) only while the file at the name is
// still that damaged file and the copy that copy; otherwise nothing is moved. Either way the user is
// told where each file is (repairswap.h keeps that rule, repairrecovery.cpp the finishing).
namespace shell {

// Names used for file F ("comp.mdb"): "comp" + "New.mdb" and "comp" + ".bak".
QString baseReparacio(const QString &path);
QString nomCopiaReparada(const QString &path);
QString nomCopiaSeguretat(const QString &path);
// The backup name a repair of path takes now: nomCopiaSeguretat when it is free, else
// "comp<n>.bak" with the lowest n free.
QString copiaSeguretatLliure(const QString &path);
// The note of a replacement under way beside path.
QString notaReparacio(const QString &path);

// True when the file can be offered a repair: a database of this program's engine (an Access
// file or a file of another kind cannot be repaired here).
bool reparable(const QString &path);
// True when the file lacks Dades (its schema row gone) while its pages hold rows no schema row
// names, where Dades's own may be: the repair can make it again, so the file is offered one.
bool dadesPerRefer(const QString &path);
// True when another tree of the file (that another table's schema row names, or none) holds one row
// of Dades' shape: Dades' row and another table's name each other's trees, so that Dades reads no
// row or another table's rows. The repair gives Dades its own tree back, so the file is offered one.
bool dadesEnUnAltreArbre(const QString &path);
// Whether the damaged file at path is a query file (its Dades.Model begins with "C"), read as the
// repair reads it: its schema as it stands, Dades over its own pages when its definition was lost.
// False when its kind cannot be read.
bool esConsultaDanyada(const QString &path);
// True when Dades' one row, on the tree its schema row names, holds more values than Dades has
// columns: that tree is not Dades' own (read from that page's bytes alone, a check cheap enough
// for every open).
bool dadesMesAmplaQueLaTaula(const QString &path);

// What the copy holds of one table.
struct TaulaRecuperada {
    QString taula;
    qint64 recuperades = 0;  // rows in the copy
    qint64 total = -1;       // rows the damaged file held; -1 when that cannot be told
    // Its definition was lost in the damaged file: the table was made again as the template
    // defines it, with the rows its pages still gave.
    bool definicioPerduda = false;
    // The tables whose rows could not be told from this table's (they fit the same trees alike):
    // none of their rows are in the copy, the damaged file keeps them; the trees at pagines hold
    // files rows of theirs and its (-1: not counted). For rows told by their page ("#page"): the
    // tables they may be of.
    QStringList confosaAmb;
    QVector<qint64> pagines;
    qint64 files = -1;
    // (confosaAmb empty, pagines given: the table took no tree as its own, its index in the file of
    // no entry or nothing telling one its own, while the trees of its shape at pagines are told by
    // their page: their rows may be its own.)
    // An object added to the file (a table, index, view or trigger that neither a template nor the
    // program makes: its user's, or another tool's) that could not be made again in the copy: its
    // definition garbled, without its text, refused there, or needing one that was not made. The
    // damaged file keeps it; a table's rows there are files (-1: not counted). deTaula: the table
    // an index or a trigger is on.
    enum class Afegit { Cap, Taula, Index, Vista, Disparador };
    Afegit noRefet = Afegit::Cap;
    QString deTaula;
    // An index the program makes (taula: its name, on deTaula) that the copy lacks: rows of the
    // copy share values of its columns, which it takes once only.
    bool indexRefusat = false;
    QStringList columnesIndex;
    // Rows told by their page ("#page", total of them) of confosaAmb's one table's shape that its own
    // tree, read whole where their keys are, does not hold: rows deleted from it, left on a page.
    bool esborrades = false;
    // The last key the table (whose keys are never given again) gave could not be read from the
    // damaged file: a new row of the copy may take the key of a row deleted before.
    bool clauPerduda = false;
    // Its schema row is whole and it holds the rows of the tree that row names, while another tree
    // of its shape is left that no row names (or whose row is gone) and nothing (no index) tells
    // from it: which of them is its own could not be told (those are confosaAmb: the other table,
    // where one was given it).
    bool arbreDubtos = false;
    // (arbreDubtos) An index of it holding entries refuses the rows of the tree its schema row
    // names: those went to the first table of confosaAmb, and it holds those of the tree that
    // table's row named, if any.
    bool arbreRefusat = false;
    // The tree it was given is one that nothing tells from the tree another table (altra) keeps,
    // of filesAltra rows (-1: not counted): which of the two it held could not be told (its total
    // is then not told).
    QString altra;
    qint64 filesAltra = -1;
    // Made again without rows: the trees at pagines, of rows its shape fits alike, are told by
    // their page as its or a table's whose definition is lost (one of them is its own, nothing
    // tells which).
    bool empatada = false;
    // Told by its page ("#page", total of them, -1: not counted): a tree of the index kind that no
    // row of the schema names, whose entries no index nor table of the copy holds: the rows of a
    // table without rowid, or the entries of an index, whose definition is gone (a tree alone
    // cannot tell the two apart).
    bool entrades = false;
    // (total -1) Every range of its tree that could not be read was filled by rows given back from
    // pages no parent leads to, no rowid missing between them: none is known lost, while whether it
    // held more cannot be told.
    bool senseFaltes = false;
    // (total -1) Trees left that it may have lost are told by their page in doubt with it (its root
    // no longer of a tree): what it held cannot be told, some of it may be lost.
    bool totalDubtos = false;
    // (A table without rowid whose root no longer reads as a tree's, no index of it to tell its
    // rows) The leaves of its shape no page leads to that it took as its own on their shape alone:
    // a table's whose definition is lost may have left one of them, which cannot be told.
    QVector<qint64> fullesPerForma;
    // The rows the copy holds under it from those leaves (of recuperades): in doubt, not told as
    // its own.
    qint64 filesPerForma = 0;
    // (noRefet Taula) The page its schema row names reads as no page of a tree: the rows its tree
    // held past that page may be among those a table took on their shape alone (fullesPerForma).
    bool arrelIllegible = false;
    // Told by its page ("#page"): a page no tree, list or row names any longer that reads as no page
    // of a tree, while trees of the index kind no page leads to are left (told by their page, or
    // taken on their shape alone): it may have held rows of a table without rowid whose definition
    // is lost (or an index's entries), lost with it, uncounted.
    bool paginaIllegible = false;
    // (paginaIllegible, pagines given: every such page, told in one line) So many of them may be
    // pages that held no row not told with its table (an inner page of a table's rows, a child a
    // tree lost whose rows its table's line tells); which cannot be told.
    qint64 illegiblesSenseFiles = 0;
    // Rows the copy keeps as the table holds them while its index indexDiscordant held other
    // values under their rowid (a value changed in place, in the table or in the index: which one
    // cannot be told): each row's values of the index's columns, as the table holds them then as
    // the index held them ("column = value, ...").
    QString indexDiscordant;
    QVector<std::pair<QString, QString>> filesDiscordants;
    // (indexDiscordant) What reads a row's values of the index's columns in the copy by its key, and
    // for each of filesDiscordants its row's key and the values the index held (none where rows
    // were named together): a row the copy holds with the index's values after all is not told.
    QString lecturaDiscordant;
    QVector<std::pair<QVariantList, QVariantList>> clausDiscordants;
    // Rows kept with a long value whose chain of pages ran astray in the damaged file, the value
    // cut where it does and those stored after it emptied (but those an index held): each by its
    // key and the column cut ("Dorsal 10 (Cognoms)").
    QStringList filesTallades;
    // Rows kept whose cell leads to a first page of its chain that is not its own (what the cell
    // holds is not shown its own): only their key and the values an index of the table holds for
    // their rowid, the others emptied; each by its key ("Dorsal 10").
    QStringList filesNomesClau;
    // Rows taken out of the copy that were tied to the bib of a participant dropped (no index held
    // her bib): how many, and those bibs.
    qint64 filesDeDorsalsPerduts = 0;
    QStringList dorsalsPerduts;
    // (The participants' table) Those participants dropped, each by her bib and, where rows of other
    // tables naming her bib tell it, her own key ("Dorsal 10 (IdGim 7)").
    QStringList participantsPerduts;
    // Rows kept that name by her own key a participant the table of participants no longer holds
    // (nor its withdrawals): how many, and those keys, each with the bib of the participant dropped
    // it is known to be ("IdGim 7 (Dorsal 10)").
    qint64 filesDeClausSoltes = 0;
    QStringList clausSoltes;
    // Of the rows kept cut, those a value was emptied of that their index gave while another row of the
    // table holds it where only one may ("Dorsal 10 (Licencia)"), and the participants whose key
    // nothing sound gave, given a new one ("Dorsal 10").
    QStringList valorsAliens;
    QStringList clausNoves;
    // Rows lost: total - recuperades, or -1 when the total cannot be told.
    qint64 perdudes() const { return total < 0 ? -1 : total - recuperades; }
    // total was taken from its indexes while its damaged tree gave none of its rows: it stands only
    // where rows of it are read in the end, each with its entry in a whole index that counts total.
    bool totalSenseFiles = false;
};

struct ResultatReparacio {
    bool ok = false;
    bool salvat = false;  // the copy was made row by row (compaction failed)
    QString copia;        // the repaired copy, while it waits to replace the file
    QString copiaSeguretat;  // the name the damaged file is kept under (chosen free, never an existing file)
    // Per table copied row by row: what was recovered (every table, also those that lost nothing);
    // either way, what was added to the file that the copy could not make again.
    QVector<TaulaRecuperada> taules;
    QString error;        // why the repair failed; the file is then left as it was
    // The engine's number of the cause (0: none; the error's text alone tells it) and the name it
    // is about, which the window tells the cause by in the user's language.
    int numeroError = 0;
    QString objecteError;
    // A cause the engine gives no number for (the copy failing the engine's check, the copy of a
    // newer version): the program's text that tells it (its message code; 0: none) and what fills
    // its places, in order. error then keeps the engine's own text, for the log.
    int codiError = 0;
    QStringList argumentsError;
    // The open's refusal of the copy, thrown about the damaged file (store::VersioPosterior, a file
    // of a newer version; store::FitxerDanyat, after codiError): told as the open tells it.
    std::exception_ptr refusError;
    bool enUs = false;    // it failed because another computer (or run) holds the file
    // It failed because beside the file, at its journal's name, lies this file the engine did not
    // write (opening the file would play it back and remove it): "" otherwise.
    QString diariAlie;
    // It failed because this file, shipped with the program (a template the repair reads), is
    // damaged: nothing was made, and the user's file is not to blame ("" otherwise).
    QString installacioDanyada;
    bool canviat = false;  // it failed because the file or the copy changed while the question was up
    bool discPle = false;  // it failed because the disk had no space left for the damaged file's backup
    int errorCopiaSeguretat = 0;  // the system's error (errno) that failed the backup otherwise (0: none did)
    int errorCopia = 0;  // the system's error (errno) that failed the making or the writing of the repaired copy (0: none did)
    int errorSubstitucio = 0;  // the system's error (errno) that kept the repaired copy from taking the file's name (0: none did)
    // Nothing was made: held, the file opens as it is (another computer or run repaired or
    // replaced it since it was read), so the open goes on.
    bool sa = false;
    // The copy, kept under its name because someone wrote in it since it was made ("" otherwise).
    QString copiaConservada;
    // While the copy waits: the damaged file, held, and what the copy and the damaged file are.
    std::shared_ptr<FitxerRetingut> retingut;
    Identitat identitatCopia, identitatDanyat;
    // Tables that lost rows or whose loss cannot be told, and those whose definition was lost.
    QVector<TaulaRecuperada> ambPerdues() const;
};

// Writes the repaired copy beside path (connect: the ";pwd=" text of competition files) and checks
// it; the file itself is not changed, and stays held until the copy is put in its place or
// dropped. On failure the unfinished copy is removed. pas, when given, is told "copia" once the
// copy's file is made and noted, before anything is written in it. Once held, a file that opens
// as it is (sa) is not repaired.
ResultatReparacio prepararReparacio(const QString &path, const QString &connect = QString(),
                                    const std::function<void(const char *)> &pas = {});
// Puts a prepared copy in the file's place: the damaged file's bytes are kept under the backup
// name (a free one; an older backup stays) and the copy takes its name, only while the file there
// is still the one the copy was made from. On failure the file is left as it was and the copy
// removed. pas, when given, is told each step as it is done ("nota": the note is written,
// "copiaSeguretat": the backup is in place, "substituida": the copy has the name). A replacement
// another run finished meanwhile is a success, with the backup it made.
ResultatReparacio completarReparacio(const QString &path, const ResultatReparacio &preparada,
                                     const std::function<void(const char *)> &pas = {});
// What finishing a stopped repair found.
struct RecuperacioReparacio {
    enum class Estat {
        Res,         // no repair was under way (or a copy that was still being made, removed)
        Acabada,     // the repaired copy took the name; the damaged file is kept as copiaSeguretat ("" when
                     // no file beside it holds it: it was moved away before the copy took the empty name)
        EnCurs,      // a run holds the file: its repair is not stopped, and it is left to it
        Deixada,     // the file at the name is no longer the damaged one, or the copy not the copy
                     // made: nothing was moved; copia and copiaSeguretat say where they are
        NotaRefusada  // a note that records nothing this can check (an older version's, damaged,
                      // or naming files that cannot be the repair's): nothing was moved
    };
    Estat estat = Estat::Res;
    QString path;
    QString copia;           // the repaired copy, left under its own name ("" when none is there)
    bool copiaEscrita = false;  // that copy was written in since it was made: it is the user's now
    QString copiaSeguretat;  // the damaged file as the repair read it ("" when no backup holds it)
    QStringList noms;        // the files an unchecked note names, those that are there
    // What a start or an open tells the user, once: every outcome but nothing to do or a run at it.
    bool avisar() const { return estat != Estat::Res && estat != Estat::EnCurs; }
};
// Finishes a replacement of path that a stopped run left under way (its note beside the file).
RecuperacioReparacio recuperarReparacio(const QString &path);
// At start-up: finishes every replacement this computer left under way (noted in the settings).
QVector<RecuperacioReparacio> recuperarReparacionsPendents();
// Drops a prepared copy (the user chose not to take it) and lets the damaged file go. A copy
// someone wrote in since it was made stays: its name is returned ("" when none is left).
QString descartarReparacio(const ResultatReparacio &preparada);

// Both halves at once.
ResultatReparacio repararFitxer(const QString &path, const QString &connect = QString());

}  // namespace shell
