#include "import_export/copia.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "common/databasefile.h"
#include "common/messages.h"
#include "common/replacefile.h"
#include "import_export/font.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/textosnets.h"
#include "store/upgrade.h"

namespace import_export {

namespace {

// One column of a translated table: its stored name, its new position (0 = keeps its place after
// the placed ones) and its new name ("" keeps it).
struct ReglaColumnaCp {
    const char *columna;
    int posicio;
    const char *nom;
};

struct ReglaTaulaCp {
    const char *taula;
    QStringList esborrar;
    QList<ReglaColumnaCp> columnes;
    const char *nouNom;  // "" keeps the name
};

QString q(const QString &nom)
{
    QString n = nom;
    n.remove(u']');
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// A failure of the copy's file itself (a full disk, a read-only, locked or unreadable file) stops
// the copy: an untranslated copy is never handed on as done. Anything else (a table or column the
// file lacks) only passes the step over.
void aturaSiFallaElFitxer(const store::StoreError &e)
{
    switch (e.number()) {
    case store::jet::DiskFull:
    case store::jet::DiskError:
    case store::jet::ReadOnly:
    case store::jet::CannotOpen:
    case store::jet::Locked:
    case store::jet::CouldNotUpdateLocked:
    case store::jet::Damaged:
        throw e;
    default:
        break;
    }
}

void executarCp(store::Database &db, const QString &sql, const QVariantList &params = {})
{
    try {
        db.execute(sql, params);
    } catch (const store::StoreError &e) {
        aturaSiFallaElFitxer(e);
        // A table or column the file lacks: the step is passed over.
    }
}

// Rebuilds one table with its columns deleted, placed and renamed, then gives it its new name. A
// rename to a name the table already has keeps the old name; a table the file lacks is passed over.
void traduirTaula(store::Database &db, const ReglaTaulaCp &r, int idioma)
{
    const QString taula = QString::fromLatin1(r.taula);
    if (!db.hasTable(taula))
        return;
    QStringList columnes;
    try {
        columnes = db.columnNames(taula);
    } catch (const store::StoreError &e) {
        aturaSiFallaElFitxer(e);
        return;
    }
    QSet<QString> esborrar;
    for (const QString &e : r.esborrar)
        esborrar.insert(e.toLower());
    QStringList resta;
    for (const QString &c : columnes)
        if (!esborrar.contains(c.toLower()))
            resta << c;
    // The engine orders the columns by their ordinal position: a placed column takes its listed
    // position, the others keep the ordinal they had (counted from 0); on equal ordinals a placed
    // column comes first.
    struct OrdreCp {
        QString columna;
        int clau;
        int placada;  // 0 placed, 1 kept
        int original;
    };
    QList<OrdreCp> claus;
    for (int i = 0; i < resta.size(); ++i) {
        const int original = int(columnes.indexOf(resta[i]));
        OrdreCp c{resta[i], original, 1, original};
        for (const ReglaColumnaCp &rc : r.columnes)
            if (rc.posicio > 0 && resta[i].compare(QString::fromLatin1(rc.columna), Qt::CaseInsensitive) == 0) {
                c.clau = rc.posicio;
                c.placada = 0;
            }
        claus << c;
    }
    std::stable_sort(claus.begin(), claus.end(), [](const OrdreCp &a, const OrdreCp &b) {
        if (a.clau != b.clau)
            return a.clau < b.clau;
        if (a.placada != b.placada)
            return a.placada < b.placada;
        return a.original < b.original;
    });
    QStringList ordre;
    for (const OrdreCp &c : claus)
        ordre << c.columna;
    QHash<QString, QString> noms;
    for (const ReglaColumnaCp &c : r.columnes)
        noms.insert(QString::fromLatin1(c.columna).toLower(), nomTraduit(QString::fromLatin1(c.nom), idioma));
    QSet<QString> usats;
    QStringList seleccio;
    for (const QString &x : ordre) {
        QString nou = noms.value(x.toLower());
        if (nou.trimmed().isEmpty() || usats.contains(nou.toLower()))
            nou = x;
        if (usats.contains(nou.toLower()))
            continue;
        usats.insert(nou.toLower());
        seleccio << q(x) + QStringLiteral(" AS ") + q(nou);
    }
    if (seleccio.isEmpty())
        return;
    const QString temporal = QStringLiteral("TorvelTraduccio");
    try {
        store::Transaction tx(db);
        if (db.hasTable(temporal))
            db.execute(QStringLiteral("DROP TABLE ") + q(temporal));
        db.execute(QStringLiteral("SELECT ") + seleccio.join(QStringLiteral(", ")) + QStringLiteral(" INTO ") + q(temporal) +
                   QStringLiteral(" FROM ") + q(taula));
        db.execute(QStringLiteral("DROP TABLE ") + q(taula));
        QString desti = r.nouNom[0] ? nomTraduit(QString::fromLatin1(r.nouNom), idioma) : taula;
        if (desti.trimmed().isEmpty() || (desti.compare(taula, Qt::CaseInsensitive) != 0 && db.hasTable(desti)))
            desti = taula;
        db.execute(QStringLiteral("ALTER TABLE ") + q(temporal) + QStringLiteral(" RENAME TO ") + q(desti));
        tx.commit();
    } catch (const store::StoreError &e) {
        aturaSiFallaElFitxer(e);
        // The table stays as it was.
    }
}

const QList<ReglaTaulaCp> &reglesCompeticio()
{
    static const QList<ReglaTaulaCp> regles = {
        {"Entrenador", {"Licencia"},
         {{"Entrenador", 0, "145"}, {"Equip", 0, "117"}, {"Federacio", 0, "268"}, {"Fed", 0, "269,268"}}, "270"},
        {"Jutges", {"SiNoRes", "TipusCom"},
         {{"Nom", 0, "144"}, {"NumJut", 0, "93"}, {"Aparell", 0, "278"}, {"NumAparell", 0, "Num_:278"},
          {"Club", 0, "117"}, {"Fed", 0, "269,268"}},
         "194"},
        {"Rot", {"HEscalfament", "HCompeticio"},
         {{"OrdrePas", 1, "_754"}, {"Subdivisio", 2, "319"}, {"Rotacio", 3, "318"}, {"Aparell", 4, "753"},
          {"Num", 5, "696"}, {"Nom", 6, "143"}, {"Club", 7, "117"}, {"Categoria", 8, "93"}, {"Grup", 9, "235"},
          {"Institucio", 0, "950"}, {"EXEELE", 0, "=Time"}},
         "_754"},
        {"Horari", {},
         {{"Subdivisio", 0, "319"}, {"Rotacio", 0, "318"}, {"HE", 0, "_756"}, {"HC", 0, "_757"}}, "310"},
        {"Baixes", {"IdGim"},
         {{"Licencia", 1, "419"}, {"cognoms", 2, "143"}, {"categoria", 3, "93"}, {"Dataneix", 4, "234"},
          {"Club", 5, "117"}, {"Fed", 6, "269,268"}, {"NoEquip", 7, "471,472,117"}, {"Dorsal", 8, "473"},
          {"Grup", 9, "235"}},
         "215"},
        {"gim", {"IdGim"},
         {{"Licencia", 1, "419"},      {"cognoms", 2, "143"},        {"categoria", 3, "93"},
          {"Dataneix", 4, "234"},      {"Club", 5, "117"},           {"Fed", 6, "269,268"},
          {"NoEquip", 7, "471,472,117"}, {"Dorsal", 8, "473"},        {"Grup", 9, "235"},
          {"Corda", 10, "65"},         {"Aro", 11, "832"},           {"Pilota", 12, "833"},
          {"Masses", 13, "68"},        {"Salt2", 14, "=Free"},       {"Cinta", 15, "67"},
          {"Mans", 16, "66"},          {"Total", 17, "125,143"},     {"RanCor", 18, "119,65"},
          {"RanAro", 19, "119,832"},   {"RanPil", 20, "119,833"},    {"RanMas", 21, "119,68"},
          {"RanCin", 22, "119,67"},    {"RanMan", 23, "119,66"},     {"RanTot", 24, "119,125"},
          {"EquipCor", 25, "117,65"},  {"EquipAro", 26, "117,832"},  {"EquipPil", 27, "117,833"},
          {"EquipMas", 28, "117,68"},  {"EquipCin", 29, "117,67"},   {"EquipMan", 30, "117,66"},
          {"EquipTot", 31, "143,125,117"}, {"EquipTotal", 32, "475,117"}, {"PenEquip", 33, "474,117"},
          {"ClasMillor", 34, "125,117"}, {"Institucio", 0, "950"},   {"RanEquip", 0, "119,117"},
          {"Desempat", 0, "=Time"}},
         "69"},
        // The copy is made for others: the competition's web password (Clau) stays out of it.
        {"Dades", {"Concurs", "NumGm", "NumNt", "Compe", "TipusRot", "NumPar", "1LogoNom", "Versio", "RanquinCat", "Clau",
          "UltimaClauGim"},
         {{"Titol", 0, "63"}, {"Lloc", 0, "469"}, {"Data", 0, "470"}}, "63"},
    };
    return regles;
}

const QList<ReglaTaulaCp> &reglesConsulta()
{
    static const QList<ReglaTaulaCp> regles = {
        {"Dades",
         {"Concurs", "NumGm", "NumNt", "NumPar", "NomAcumulat", "PathAcumulat", "1LogoNom", "Model", "Versio",
          "SiPuntsCate", "SiPuntsApa", "Criteri", "RanquinCat", "OpNotes", "ChExclou", "ChValor", "TxNum", "Duplicar",
          "MarcarExcloses"},
         {{"Titol", 0, "64"}, {"SiNoPunts", 0, "477,123"}}, "64"},
        {"Competicio", {"Path"},
         {{"Competicio", 0, "63"}, {"Lloc", 0, "469"}, {"Data", 0, "470"}, {"Id_Compe", 0, "Id_:63"}}, "479"},
        {"Notes", {"Dataneix", "categoria", "Club", "Fed"},
         {{"Competicio", 0, "63"},       {"cognoms", 0, "143"},          {"Concurs", 0, "478"},
          {"Corda", 0, "65"},            {"Aro", 0, "832"},              {"Pilota", 0, "833"},
          {"Salt", 0, "68"},             {"Cinta", 0, "67"},             {"Mans", 0, "66"},
          {"Total", 0, "125"},           {"PuntCor", 0, "123,65"},       {"PuntAro", 0, "123,832"},
          {"PuntPil", 0, "123,833"},     {"PuntMas", 0, "123,68"},       {"PuntCin", 0, "123,67"},
          {"PuntMan", 0, "123,66"},      {"PuntTot", 0, "123,125"},      {"RanCor", 0, "119,65"},
          {"RanAro", 0, "119,832"},      {"RanPil", 0, "119,833"},       {"RanMas", 0, "119,68"},
          {"RanCin", 0, "119,67"},       {"RanMan", 0, "119,66"},        {"RanTot", 0, "119,125"},
          {"Licencia", 0, "419"},        {"Id_Compe", 0, "Id_:63"},      {"SiNoNotaCor", 0, "510,511,65"},
          {"SiNoNotaAro", 0, "510,511,832"}, {"SiNoNotaPil", 0, "510,511,833"}, {"SiNoNotaMas", 0, "510,511,68"},
          {"SiNoNotaCin", 0, "510,511,67"}, {"SiNoNotaMan", 0, "510,511,66"}, {"SiNoNotaTotal", 0, "510,511,125"},
          {"SiNoPuntsCor", 0, "510,123,65"}, {"SiNoPuntsAro", 0, "510,123,832"}, {"SiNoPuntsPil", 0, "510,123,833"},
          {"SiNoPuntsMas", 0, "510,123,68"}, {"SiNoPuntsCin", 0, "510,123,67"}, {"SiNoPuntsMan", 0, "510,123,66"},
          {"SiNoPuntsTotal", 0, "510,123,125"}, {"Exclou", 0, "508,509"}},
         "118,479"},
        {"gim", {"Dataneix", "EquipTotal", "PenEquip"},
         {{"cognoms", 0, "143"},         {"Licencia", 2, "419"},         {"categoria", 3, "93"},
          {"Club", 4, "117"},            {"Fed", 5, "269,268"},          {"Corda", 6, "65"},
          {"Aro", 7, "832"},             {"Pilota", 8, "833"},           {"Masses", 9, "68"},
          {"Cinta", 10, "67"},           {"Mans", 11, "66"},             {"Total", 12, "125"},
          {"RanCor", 13, "119,65"},      {"RanAro", 14, "119,832"},      {"RanPil", 15, "119,833"},
          {"RanMas", 16, "119,68"},      {"RanCin", 17, "119,67"},       {"RanMan", 18, "119,66"},
          {"RanTot", 19, "119,125"},     {"EquipCor", 20, "117,65"},     {"EquipAro", 21, "117,832"},
          {"EquipPil", 22, "117,833"},   {"EquipMas", 23, "117,68"},     {"EquipCin", 24, "117,67"},
          {"EquipMan", 25, "117,66"},    {"EquipTot", 26, "143,125,117"}, {"ClasMillor", 27, "125,117"},
          {"NumCom", 28, "Num_:479"},    {"NumCor", 29, "Num_:65"},      {"NumAro", 30, "Num_:832"},
          {"NumPil", 31, "Num_:833"},    {"NumMas", 32, "Num_:68"},      {"NumCin", 33, "Num_:67"},
          {"NumMan", 34, "Num_:66"},     {"PuntCor", 35, "123,65"},      {"PuntAro", 36, "123,832"},
          {"PuntPil", 37, "123,833"},    {"PuntMas", 38, "123,68"},      {"PuntCin", 39, "123,67"},
          {"PuntMan", 40, "123,66"},     {"PuntTot", 41, "123,125"},     {"PuntEquipCor", 42, "123,117,65"},
          {"PuntEquipAro", 43, "123,117,832"}, {"PuntEquipPil", 44, "123,117,833"}, {"PuntEquipMas", 45, "123,117,68"},
          {"PuntEquipCin", 46, "123,117,67"}, {"PuntEquipMan", 47, "123,117,66"}, {"PuntEquipTot", 48, "123,143,117"},
          {"PuntEquipTotal", 49, "123,117,125"}},
         "69"},
    };
    return regles;
}

// Whether the settings table of a copy (as it was, or translated) still holds a web password.
bool clauALaCopia(store::Database &db, int idioma)
{
    for (const QString &taula : {QStringLiteral("Dades"), nomTraduit(QStringLiteral("63"), idioma)}) {
        if (!db.hasTable(taula) || !db.hasColumn(taula, QStringLiteral("Clau")))
            continue;
        if (db.scalar(QStringLiteral("SELECT count(*) FROM ") + q(taula) + QStringLiteral(" WHERE Clau IS NOT NULL AND Clau <> ''")).toInt() > 0)
            return true;
    }
    return false;
}

}  // namespace

bool esNomReservat(const QString &nomFitxer)
{
    static const QStringList reservats = {QStringLiteral("consulta.mdb"), QStringLiteral("format.mdb"),
                                          QStringLiteral("general.mdb"), QStringLiteral("Gim~¬.mdb"),
                                          QStringLiteral("temp.mdb")};
    const QString nom = QFileInfo(nomFitxer).fileName().toUpper();
    for (const QString &r : reservats)
        if (r.toUpper() == nom)
            return true;
    return false;
}

QString nomTraduit(const QString &regla, int idioma)
{
    if (regla.startsWith(u'='))
        return regla.mid(1);
    QString prefix;
    QString codis = regla;
    const int dos = regla.indexOf(u':');
    if (dos >= 0) {
        prefix = regla.left(dos);
        codis = regla.mid(dos + 1);
    }
    bool guions = false;
    if (codis.startsWith(u'_')) {
        guions = true;
        codis = codis.mid(1);
    }
    QStringList parts;
    for (const QString &c : codis.split(u',', Qt::SkipEmptyParts)) {
        QString t = common::MissatgeOr(c.toInt(), idioma, QString());
        t.remove(u'&');
        parts << t;
    }
    QString nom = prefix + parts.join(u'_');
    if (guions)
        nom.replace(u' ', u'_');
    return nom;
}

void traduirCopia(store::Database &db, const OpcionsCopia &o)
{
    OpcionsExportacio oe;
    oe.idioma = o.idioma;
    oe.consulta = o.consulta;
    oe.siNoPunts = o.siNoPunts;
    oe.perCategoria = o.perCategoria;
    // The notes of texts to clean are the competition file's own bookkeeping, read by the open of
    // a competition alone: the copy made for others has neither them nor their triggers (which name
    // the tables renamed here, and a table the copy drops).
    try {
        store::treureNotesTextos(db);
    } catch (const store::StoreError &e) {
        aturaSiFallaElFitxer(e);
    }
    passadesEquips(db, oe);

    // The four flags of the boxes, after the columns Dades already has.
    const QString flags[4] = {nomTraduit(QStringLiteral("477,113"), o.idioma), nomTraduit(QStringLiteral("477,353"), o.idioma),
                              nomTraduit(QStringLiteral("477,278"), o.idioma), nomTraduit(QStringLiteral("69,354,93"), o.idioma)};
    const bool valors[4] = {!o.consulta && o.fulls[FullGimnastes], !o.consulta && o.fulls[FullBaixes],
                            !o.consulta && o.fulls[FullEntrenadors], o.perCategoria};
    for (int i = 0; i < 4; ++i) {
        try {
            if (!db.hasColumn(QStringLiteral("Dades"), flags[i]))
                db.addColumn(QStringLiteral("Dades"), flags[i], QStringLiteral("INTEGER"));
        } catch (const store::StoreError &e) {
            aturaSiFallaElFitxer(e);
        }
    }
    for (int i = 0; i < 4; ++i)
        executarCp(db, QStringLiteral("UPDATE Dades SET ") + q(flags[i]) + QStringLiteral(" = ? WHERE rowid = (SELECT min(rowid) FROM Dades)"),
                   {valors[i] ? 1 : 0});

    // Nor the indexes that tell the file's tables of one shape apart: the file's own bookkeeping too.
    // One of the user's under such a name (defined otherwise) stays, as their other indexes do.
    try {
        for (const QVariantList &r : db.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'")))
            if (store::indexDeFilaPropi(r.value(0).toString(), r.value(1).toString()))
                executarCp(db, QStringLiteral("DROP INDEX ") + q(r.value(0).toString()));
    } catch (const store::StoreError &e) {
        aturaSiFallaElFitxer(e);
    }
    if (!o.consulta) {
        // The participants' keys are the competition file's own bookkeeping: the copy made for others
        // has neither them nor the triggers that give them (which name the tables renamed here).
        for (const char *sql : {"DROP TRIGGER IF EXISTS [gim_IdGim_Nova]", "DROP TRIGGER IF EXISTS [gim_IdGim_Buida]",
                                "DROP INDEX IF EXISTS [gim_IdGim]"})
            executarCp(db, QString::fromLatin1(sql));
        for (const char *t : {"Concurs", "Grups", "PenEquip", "Tasques", "AparellsConjunts", "Conjunts"})
            if (db.hasTable(QString::fromLatin1(t)))
                executarCp(db, QStringLiteral("DROP TABLE ") + q(QString::fromLatin1(t)));
        const QHash<QString, bool> conserva = {
            {QStringLiteral("Entrenador"), o.fulls[FullEntrenadors]},
            {QStringLiteral("Jutges"), o.fulls[FullJutgesses]},
            {QStringLiteral("Rot"), o.fulls[FullOrdrePas]},
            {QStringLiteral("Horari"), o.fulls[FullHorari]},
            {QStringLiteral("Baixes"), o.fulls[FullBaixes]},
            {QStringLiteral("gim"), o.fulls[FullGimnastes] || o.fulls[FullIndividual] || o.fulls[FullEquips] || o.fulls[FullAparells]},
            {QStringLiteral("Dades"), true},
        };
        for (const ReglaTaulaCp &r : reglesCompeticio()) {
            const QString taula = QString::fromLatin1(r.taula);
            if (!conserva.value(taula, true)) {
                if (db.hasTable(taula))
                    executarCp(db, QStringLiteral("DROP TABLE ") + q(taula));
                continue;
            }
            traduirTaula(db, r, o.idioma);
        }
    } else {
        for (const char *t : {"Concurs", "Vincles"})
            if (db.hasTable(QString::fromLatin1(t)))
                executarCp(db, QStringLiteral("DROP TABLE ") + q(QString::fromLatin1(t)));
        for (const ReglaTaulaCp &r : reglesConsulta())
            traduirTaula(db, r, o.idioma);
    }
}

QString prepararCopia(const QString &origen, const QString &copia, const OpcionsCopia &o, common::ReplaceFailure *causa,
                      bool *ambClau)
{
    if (ambClau)
        *ambClau = false;
    const auto fallida = [causa](common::ReplaceFailure f) {
        if (causa)
            *causa = f;
        return QString();
    };
    // The old working copy goes with its journal: one a stopped export left would be rolled into
    // the new copy when it is opened.
    if (!common::removeDatabaseFile(copia))
        return fallida(common::replaceFailureOf(errno));
    // The copy is the file's committed state, read through the engine under its locks: a
    // transaction another computer is writing, or one a killed writer left in its journal, never
    // reaches it (the journal is rolled back first, as any opening does).
    try {
        store::Database font = store::Database::open(origen);
        font.compactInto(copia);
    } catch (const store::StoreError &e) {
        common::removeDatabaseFile(copia);
        return fallida(store::writeFailureOf(e, QFileInfo(copia).absolutePath()));
    }
    QFile::setPermissions(copia, QFile::permissions(copia) | QFile::WriteOwner);
    bool senseClau = false;
    common::ReplaceFailure fallidaFitxer = common::ReplaceFailure::None;
    try {
        store::Database db = store::Database::open(copia);
        if (copiaObertaHook())
            copiaObertaHook()(db);
        // The copy is made for others: the competition's web password leaves it. Its value is
        // blanked first, and whatever the copy frees while it is rewritten is wiped on the page
        // (whatever the engine's build does by default), so no old page keeps it.
        db.scalar(QStringLiteral("PRAGMA secure_delete = ON"));
        if (db.hasColumn(QStringLiteral("Dades"), QStringLiteral("Clau")))
            executarCp(db, QStringLiteral("UPDATE Dades SET Clau = NULL"));
        traduirCopia(db, o);
        senseClau = !clauALaCopia(db, o.idioma);
        db.close();
    } catch (const store::StoreError &e) {
        fallidaFitxer = store::writeFailureOf(e, QFileInfo(copia).absolutePath());
    }
    if (fallidaFitxer != common::ReplaceFailure::None) {
        // A step that could not be written: no copy, untranslated or half translated, is left.
        common::removeDatabaseFile(copia);
        return fallida(fallidaFitxer);
    }
    if (!senseClau) {
        // A copy that may still hold the password is not handed on.
        common::removeDatabaseFile(copia);
        if (ambClau)
            *ambClau = true;
        return QString();
    }
    return copia;
}

std::function<void(store::Database &)> &copiaObertaHook()
{
    static std::function<void(store::Database &)> hook;
    return hook;
}

namespace {

// The working folders of database exports, in the program folder.
const QString PrefixCarpetaCopia = QStringLiteral(".torvel-export-");

}  // namespace

CarpetaCopia::CarpetaCopia(const QString &carpeta) : common::WorkingFolder(carpeta, PrefixCarpetaCopia) {}

QString CarpetaCopia::copia() const
{
    return filePath(QStringLiteral("Temp.mdb"));
}

void escombrarCopiesAturades(const QString &carpeta)
{
    common::sweepWorkingFolders(carpeta, PrefixCarpetaCopia);
}

bool moureCopia(const QString &copia, const QString &desti, common::ReplaceFailure *causa, bool *senseCopia)
{
    if (senseCopia)
        *senseCopia = false;
    // A working copy that is no longer there is said as such, not as a target that could not be
    // written.
    // (Looked at through SQLite's layer, as every database file is: see copyFileTo.)
    if (QByteArray cap; !common::readDatabaseBytes(copia, 0, 0, &cap)) {
        if (senseCopia)
            *senseCopia = true;
        if (causa)
            *causa = common::ReplaceFailure::Other;
        return false;
    }
    // The copy is written beside the target and takes its place complete; the working copy goes
    // only after that.
    const QString error = common::replaceFile(
        desti, [&](const QString &nou) { return common::copyFileTo(copia, nou) ? QString() : QStringLiteral("copy"); }, causa);
    if (!error.isEmpty())
        return false;
    common::removeDatabaseFile(copia);
    return true;
}

FitxerDelPrograma fitxerDelPrograma(const QString &path, common::ReplaceFailure *causa)
{
    const auto desconegut = [causa](common::ReplaceFailure f) {
        if (causa)
            *causa = f;
        return FitxerDelPrograma::Desconegut;
    };
    if (causa)
        *causa = common::ReplaceFailure::None;
    if (!QFileInfo(path).isFile())
        return FitxerDelPrograma::Cap;
    // A file whose first bytes cannot be read may be anything. (Asked of the system without
    // opening it: the file may be one a connection of this process holds, the competition open,
    // and a handle of our own, closed, would give its locks away.)
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), R_OK, AT_EACCESS) != 0) {
        const common::ReplaceFailure f = common::replaceFailureOf(errno);
        return desconegut(f == common::ReplaceFailure::NoPermission || f == common::ReplaceFailure::InUse ? f
                                                                                                       : common::ReplaceFailure::Unreadable);
    }
    QSet<QString> taules;
    if (store::isSqliteFile(path)) {
        // Read as any reader reads it, without writing anything: a change a killed writer left in
        // its journal (which only a writer puts back), a lock held past the wait, a damaged file
        // or one this user may not read leave its kind unknown.
        try {
            store::Database db = store::Database::openReadOnly(path);
            for (const QString &t : db.tableNames())
                taules.insert(t.toLower());
        } catch (const store::StoreError &e) {
            switch (e.number()) {
            case store::jet::Locked:
            case store::jet::CouldNotUpdateLocked:
                return desconegut(common::ReplaceFailure::InUse);
            case store::jet::CannotOpen:
                return desconegut(common::ReplaceFailure::NoPermission);
            default:
                return desconegut(common::ReplaceFailure::Unreadable);
            }
        }
    } else if (store::isAccessFile(path)) {
        const std::unique_ptr<FontImportacio> font = FontImportacio::obrir(path);
        // A file of the original desktop engine that cannot be read is never replaced either.
        if (!font)
            return FitxerDelPrograma::CompeticioOConsulta;
        for (const QString &t : font->taules())
            taules.insert(t.toLower());
    } else {
        return FitxerDelPrograma::Cap;
    }
    const auto te = [&taules](std::initializer_list<const char *> noms) {
        for (const char *n : noms)
            if (!taules.contains(QLatin1String(n)))
                return false;
        return true;
    };
    // Each kind by the tables that make it what it is.
    if (te({"gim", "dades"}))
        return FitxerDelPrograma::CompeticioOConsulta;
    if (te({"gimnasta", "club"}) || te({"federacio"}))
        return FitxerDelPrograma::Registre;
    if (te({"formatcap", "formatpeu"}))
        return FitxerDelPrograma::Formats;
    if (te({"recursos", "llistats"}) || te({"notes", "crono"}))
        return FitxerDelPrograma::Pantalla;
    return FitxerDelPrograma::Cap;
}

int missatgeFitxerDelPrograma(const QString &path, common::ReplaceFailure *causa)
{
    switch (fitxerDelPrograma(path, causa)) {
    case FitxerDelPrograma::Cap:
        return 0;
    case FitxerDelPrograma::CompeticioOConsulta:
        return 476;
    case FitxerDelPrograma::Desconegut:
        return -1;
    default:
        return 1147;
    }
}

}  // namespace import_export
