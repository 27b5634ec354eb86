#include "queries/construir.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QPair>
#include <QVariant>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "common/causaerror.h"
#include "common/databasefile.h"
#include "common/marks.h"
#include "common/messages.h"
#include "common/replacefile.h"
#include "common/workingfolder.h"
#include "ranking/classificacio.h"
#include "ranking/opcions.h"
#include "store/database.h"
#include "store/recordset.h"
#include "store/storeerror.h"
#include "store/upgrade.h"

namespace queries {

namespace {

// The working folders of builds, in the temporary folder (or beside the working file when that
// cannot be written).
const QString PrefixCopies = QStringLiteral("torvel-query-");
// The working folders of query windows, in the program folder.
const QString PrefixConsultes = QStringLiteral(".torvel-query-");

// A value of the current row, Null when the column is missing (an older file).
QVariant valorFila(const store::Recordset &rs, const char *columna)
{
    const int i = rs.fieldIndex(QString::fromLatin1(columna));
    return i < 0 ? QVariant() : rs.value(i);
}

bool buit(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

// An apparatus mark as a result row keeps it: a leading zero becomes a blank, "0" becomes " 0".
QVariant markNotes(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = v.toString();
    if (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        return QString(QLatin1Char(' ') + t.mid(1, 6));
    if (t == QLatin1String("0"))
        return QStringLiteral(" 0");
    return t;
}

// The all-around as a result row keeps it: a leading " 0" becomes two blanks.
QVariant totalNotes(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString t = v.toString();
    if (t.size() > 2 && t.startsWith(QLatin1String(" 0")))
        return QString(QStringLiteral("  ") + t.mid(2, 7));
    return t;
}

QString concurs(const QVariant &v)
{
    switch (v.toInt()) {
    case 1: return QStringLiteral("C- I");
    case 2: return QStringLiteral("C- II");
    case 3: return QStringLiteral("C- III");
    case 4: return QStringLiteral("C- IV");
    default: return QString();
    }
}

qint64 arrodonirDecima(qint64 milesimes)
{
    return common::roundDiv(milesimes, 100) * 100;
}

// One row being put together: column names from the fixed lists of this file, with their values.
class FilaNotes {
public:
    void set(const char *columna, const QVariant &v) { m_valors.insert(QString::fromLatin1(columna), v); }
    QVariant get(const char *columna) const { return m_valors.value(QString::fromLatin1(columna)); }
    bool te(const char *columna) const { return m_valors.contains(QString::fromLatin1(columna)); }
    void inserir(store::Database &db) const
    {
        QStringList noms, marques;
        QVariantList valors;
        for (auto it = m_valors.cbegin(); it != m_valors.cend(); ++it) {
            noms << QLatin1Char('[') + it.key() + QLatin1Char(']');
            marques << QStringLiteral("?");
            valors << it.value();
        }
        db.execute(QStringLiteral("INSERT INTO Notes (%1) VALUES (%2)").arg(noms.join(QLatin1Char(',')),
                                                                             marques.join(QLatin1Char(','))),
                   valors);
    }

private:
    QMap<QString, QVariant> m_valors;
};

// The category reference read last, kept from one participant to the next.
struct MemoriaCategoria {
    bool llegida = false;
    QString categoria;
    ReferenciaD ref;
};

// The D marks and their percentages of one participant from its exercises.
void pasD(store::Database &font, store::Database *general, const QVariant &dorsal, const QVariant &categoria,
          MemoriaCategoria &memoria, FilaNotes &fila)
{
    if (dorsal.isNull())
        return;
    const QList<QVariantList> exercicis = font.rows(
        QStringLiteral("SELECT Aparell, TOTALD FROM Rot WHERE Num = ? AND Aparell < 7 ORDER BY Aparell"), {dorsal});
    // A participant without a category has no reference: her D marks are written without
    // percentages (the previous participant's category must not serve).
    static const ReferenciaD Cap;
    const bool ambCategoria = !categoria.isNull();
    if (ambCategoria && general && (!memoria.llegida || categoria.toString() != memoria.categoria)) {
        memoria.ref = llegirReferencia(*general, categoria.toString());
        memoria.categoria = categoria.toString();
        memoria.llegida = true;
    }
    if (exercicis.isEmpty() || (ambCategoria && memoria.llegida && !memoria.ref.trobada))
        return;
    const ReferenciaD &referencia = ambCategoria ? memoria.ref : Cap;
    qint64 sumaD = 0, sumaRef = 0;
    int nombre = 0;
    for (const QVariantList &e : exercicis) {
        const int a = e.value(0).toInt();
        // An exercise without a D total (not performed, or not scored yet) has no D mark.
        if (a < 1 || a > 6 || buit(e.value(1)))
            continue;
        const qint64 valor = common::markThousandths(e.value(1).toString());
        const QString text = textD(valor);
        fila.set(ColumnesD[a - 1], text);
        sumaD += valor;
        ++nombre;
        const qint64 ref = referencia.trobada ? common::markThousandths(referencia.valors[a - 1]) : 0;
        if (ref != 0) {
            sumaRef = arrodonirDecima(sumaRef + ref);
            fila.set(ColumnesPer[a - 1],
                     QString::number(common::roundDiv(common::markThousandths(text) * 100, ref)));
        }
    }
    if (nombre < 1)
        return;
    fila.set("DTotal", textD(sumaD));
    for (int a = 0; a < 6; ++a)
        if (buit(fila.get(ColumnesPer[a])) && !buit(fila.get(ColumnesD[a])))
            sumaD = arrodonirDecima(sumaD - common::markThousandths(fila.get(ColumnesD[a]).toString()));
    if (sumaRef != 0)
        fila.set("PerTotal", QString::number(common::roundDiv(sumaD * 100, sumaRef)));
}

// The points of a participant's ranks under the criterion.
void pasPunts(const CriteriPunts &criteri, bool perAparell, const QVariant rangs[7], FilaNotes &fila)
{
    static const char *const Punts[7] = {"PuntCor", "PuntAro", "PuntPil", "PuntMas",
                                         "PuntCin", "PuntMan", "PuntTot"};
    double suma = 0;
    for (int a = perAparell ? 0 : 6; a < 7; ++a) {
        const QVariant rang = (a == 6 && perAparell) ? QVariant(QString()) : rangs[a];
        if (buit(rang)) {
            fila.set(Punts[a], a < 6 ? QVariant() : QVariant(suma));
            continue;
        }
        bool ok = false;
        const int lloc = rang.toString().trimmed().toInt(&ok);
        const std::optional<double> p = ok ? criteri.puntsDe(lloc) : std::nullopt;
        if (p) {
            fila.set(Punts[a], *p);
            suma += *p;
        } else {
            fila.set(Punts[a], 0);
        }
    }
}

// Merges the source's categories with their apparatus into the working file.
void fusionarCategories(store::Database &font, store::Database &temp, bool &diferents)
{
    if (!font.hasTable(QStringLiteral("AparellsConjunts")))
        return;
    const QStringList columnesTemp = temp.columnNames(QStringLiteral("AparellsConjunts"));
    if (columnesTemp.isEmpty())
        return;
    for (const QVariantList &fila : font.rows(QStringLiteral("SELECT * FROM AparellsConjunts"))) {
        const int n = std::min<int>(fila.size(), columnesTemp.size());
        const QList<QVariantList> existent = temp.rows(
            QStringLiteral("SELECT * FROM AparellsConjunts WHERE [%1] = ?").arg(columnesTemp.first()), {fila.value(0)});
        if (existent.isEmpty()) {
            QStringList noms, marques;
            QVariantList valors;
            for (int i = 0; i < n; ++i) {
                noms << QLatin1Char('[') + columnesTemp.at(i) + QLatin1Char(']');
                marques << QStringLiteral("?");
                valors << fila.at(i);
            }
            temp.execute(QStringLiteral("INSERT INTO AparellsConjunts (%1) VALUES (%2)")
                             .arg(noms.join(QLatin1Char(',')), marques.join(QLatin1Char(','))),
                         valors);
            continue;
        }
        if (diferents)
            continue;
        const QVariantList &e = existent.first();
        for (int i = 1; i < n && !diferents; ++i) {
            const QVariant &x = fila.at(i), &y = e.value(i);
            if (x.isNull() != y.isNull() || (!x.isNull() && x.toString() != y.toString()))
                diferents = true;
        }
    }
}

// A failure that is not the file's (no number tells it): the user is told it in her words, the
// program's own (English) go to the log.
QString fallidaInterna(const QString &descripcio, int idioma)
{
    if (idioma < 1 || idioma > 4)
        return descripcio;
    qWarning().noquote() << "ranking of the query stopped:" << descripcio;
    return common::Missatge(1618, idioma);
}

// Ranks a competition file under the given per-category choice.
// The cause when the file could not be opened or ranked (it is left as it was), empty when ranked;
// a database error's, or the program's own failure, in the language idioma (0: the engine's text).
QString classificarFitxer(const QString &path, const QString &connect, bool perCategoria, bool desempat, bool consulta,
                          ranking::ProgressoRanquing *progres = nullptr, int idioma = 0)
{
    try {
        store::Database db = store::Database::open(path, connect);
        ranking::Opcions o = ranking::llegirOpcions(db);
        o.perCategoria = perCategoria;
        o.desempat = desempat;
        o.consulta = consulta;
        const ranking::ResultatRanquing r = ranking::classificar(db, o, progres);
        if (r.ok)
            return QString();
        if (r.numeroError)
            return common::causaErrorBaseDades(r.numeroError, r.objecteError, r.error, idioma);
        return fallidaInterna(r.error, idioma);
    } catch (const store::StoreError &e) {
        return QString::number(e.number()) + QStringLiteral(": ") + common::causaErrorBaseDades(e, idioma);
    } catch (const std::exception &e) {
        return fallidaInterna(QString::fromLocal8Bit(e.what()), idioma);
    }
}

// Ranks the copy of the competition at original (the build's own file) under the given
// per-category choice; throws the store's error that stopped it, naming the competition where it
// named the copy (which the user never sees).
void classificarCopia(const QString &copia, const QString &original, const QString &connect, bool perCategoria, bool desempat)
{
    const auto llancar = [&](int numero, const QString &descripcio, const QString &objecte) {
        throw store::StoreError(numero, QString(descripcio).replace(copia, original), objecte == copia ? original : objecte);
    };
    ranking::ResultatRanquing r;
    try {
        store::Database db = store::Database::open(copia, connect);
        ranking::Opcions o = ranking::llegirOpcions(db);
        o.perCategoria = perCategoria;
        o.desempat = desempat;
        r = ranking::classificar(db, o);
    } catch (const store::StoreError &e) {
        llancar(e.number(), e.description(), e.objecte());
    }
    if (r.ok)
        return;
    if (!r.numeroError)
        throw std::runtime_error(r.error.toLocal8Bit().toStdString());
    llancar(r.numeroError, r.error, r.objecteError);
}

}  // namespace

std::optional<double> CriteriPunts::puntsDe(int lloc) const
{
    for (const auto &p : punts)
        if (p.first == lloc)
            return p.second;
    return std::nullopt;
}

CriteriPunts llegirCriteri(store::Database &general, const QString &nom)
{
    CriteriPunts c;
    c.nom = nom;
    for (const QVariantList &r :
         general.rows(QStringLiteral("SELECT NumPunt, NumVal FROM Puntuacio WHERE Nom = ?"), {nom}))
        c.punts.append({r.value(0).toInt(), r.value(1).toDouble()});
    return c;
}

QString textD(qint64 milesimes)
{
    return common::formatThousandths(common::roundDiv(milesimes, 100) * 100, 1, 1);
}

QString BuscarCadenaNotaD(const QString &CadenaNotaD)
{
    const int i = CadenaNotaD.indexOf(QLatin1Char(','));
    if (i < 0)
        return CadenaNotaD;
    return CadenaNotaD.left(i) + QLatin1Char('.') + CadenaNotaD.mid(i + 1);
}

std::function<void(const QString &)> &pasConstruccioHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

CarpetaConsulta::CarpetaConsulta(const QString &carpeta) : common::WorkingFolder(carpeta, PrefixConsultes) {}

QString CarpetaConsulta::temp() const
{
    return filePath(QStringLiteral("temp.mdb"));
}

void escombrarConstruccionsAturades(const QString &carpetaTreball)
{
    common::sweepWorkingFolders(QDir::tempPath(), PrefixCopies);
    if (carpetaTreball.isEmpty())
        return;
    common::sweepWorkingFolders(carpetaTreball, PrefixCopies);
    // A build that could not use the temporary folder made its copies beside the window's working
    // file: those a stopped build left go first, so that its window's folder holds only its own.
    const QDir dir(carpetaTreball);
    for (const QString &nom : dir.entryList({PrefixConsultes + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks))
        common::sweepWorkingFolders(dir.filePath(nom), PrefixCopies);
    common::sweepWorkingFolders(carpetaTreball, PrefixConsultes);
}

ResultatConstruccio construirNotes(const EntradaConstruccio &e)
{
    ResultatConstruccio res;
    const OpcionsConsulta &o = e.opcions;
    // A fresh working file from the template. The journal a stopped build left beside the old
    // file goes with it: it would be rolled into the new one.
    if (!common::removeDatabaseFile(e.temp))
        throw store::jetError(store::jet::CannotOpen, e.temp);
    if (!common::copyFileTo(e.plantilla, e.temp))
        throw store::jetError(store::jet::FileNotFound, e.plantilla);
    QFile::setPermissions(e.temp, QFile::permissions(e.temp) | QFileDevice::WriteOwner);
    store::Database temp = store::Database::open(e.temp, e.connect);
    temp.execute(QStringLiteral("UPDATE Dades SET Criteri = ?"), {e.criteri.nom});
    if (!o.puntsCate)
        temp.execute(QStringLiteral("UPDATE Dades SET RanquinCat = false"));

    std::optional<store::Database> general;
    if (o.percent && !e.general.isEmpty()) {
        try {
            general.emplace(store::Database::openReadOnly(e.general));
        } catch (const std::exception &) {
        }
    }
    std::optional<store::Database> base;
    if (!e.consultaBase.isEmpty()) {
        try {
            base.emplace(store::Database::openReadOnly(e.consultaBase));
        } catch (const std::exception &) {
        }
    }
    MemoriaCategoria memoria;

    // Each competition is read from a copy of its own: the upgrade and the ranking under the
    // query's per-category choice happen on the copy, so the user's file is only ever read (opened
    // as the open opens it, which puts back into it the journal a stopped writer left: a file the
    // open takes is read, one it refuses is left out with the same cause).
    // The copies live in a working folder of this build, held while it runs: one that a stopped
    // build left is removed by the next build or the next start.
    std::unique_ptr<common::WorkingFolder> copies = std::make_unique<common::WorkingFolder>(QDir::tempPath(), PrefixCopies);
    if (!copies->valid())
        copies = std::make_unique<common::WorkingFolder>(QFileInfo(e.temp).absolutePath(), PrefixCopies);
    if (!copies->valid())
        throw store::jetError(store::jet::CannotOpen, QFileInfo(e.temp).absolutePath());

    const auto ometre = [&res](const QString &path, std::exception_ptr causa) {
        res.omesos << path;
        res.causes << causa;
    };
    for (int k = 0; k < e.competicions.size(); ++k) {
        const CompeticioLlista &c = e.competicions.at(k);
        if (e.competicio)
            e.competicio(k);
        const QString copia = copies->filePath(QStringLiteral("%1.mdb").arg(k + 1));
        // A query file listed among the competitions is read as what it is: checked and brought
        // up to date as a query, as the open takes it.
        bool consulta = false;
        try {
            store::Database original = store::Database::open(c.path, e.connect);
            consulta = store::esConsulta(original);
            original.compactInto(copia);
            if (pasConstruccioHook())
                pasConstruccioHook()(copia);
        } catch (const std::exception &) {
            ometre(c.path, std::current_exception());
            common::removeDatabaseFile(copia);
            continue;
        }
        // The upgrade makes the check the open makes (store::comprovarFitxer): a competition the
        // open refuses (damaged, of a newer version) or could not bring up to date is not read
        // either, and is named with its cause: its rows may not be what this program takes them
        // for.
        try {
            if (consulta)
                store::ActualitzarVersioConsulta(copia, e.connect);
            else
                store::ActualitzarVersioCompeticio(copia, e.connect, e.identificadorInstallacio);
        } catch (const std::exception &) {
            ometre(c.path, std::current_exception());
            common::removeDatabaseFile(copia);
            continue;
        }
        try {
            std::optional<store::Database> font;
            font.emplace(store::Database::open(copia, e.connect));
            store::Recordset gim = font->openRecordset(QStringLiteral("SELECT * FROM gim"), {},
                                                       store::RecordsetType::Snapshot);
            if (gim.eof()) {
                font.reset();
                common::removeDatabaseFile(copia);
                continue;
            }
            const bool carryOver = c.exclusionsBase && e.mantenirExclusions && e.mantenirExclusions(c.titol);
            const int participants = gim.recordCount();
            QVariant titol, lloc, data, concursFont, ranquinCat;
            {
                store::Recordset dades = font->openRecordset(QStringLiteral("Dades"), {}, store::RecordsetType::Snapshot);
                if (!dades.eof()) {
                    titol = valorFila(dades, "Titol");
                    lloc = valorFila(dades, "Lloc");
                    data = valorFila(dades, "Data");
                    concursFont = valorFila(dades, "Concurs");
                    ranquinCat = valorFila(dades, "RanquinCat");
                }
            }
            // The ranks copied must follow the query's per-category choice.
            const bool propi = !ranquinCat.isNull() && ranquinCat.toInt() != 0;
            if (propi != o.puntsCate) {
                font->execute(QStringLiteral("UPDATE Dades SET RanquinCat = ?"), {o.puntsCate});
                font.reset();
                // A copy that cannot be ranked so would give the query the ranks of the other choice.
                // Its cause is kept as the store's error it was (its number, and the competition
                // named where it named the copy), so that the user is told it in their language.
                classificarCopia(copia, c.path, e.connect, o.puntsCate, o.desempat);
                font.emplace(store::Database::open(copia, e.connect));
                gim = font->openRecordset(QStringLiteral("SELECT * FROM gim"), {}, store::RecordsetType::Snapshot);
            }

            temp.beginTransaction();
            temp.execute(QStringLiteral("INSERT INTO Competicio (Competicio, Lloc, Data, Path, Id_Compe) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {titol, lloc, data, c.path, k + 1});
            // What the competition adds counts only once it is committed.
            bool diferents = res.categoriesDiferents;
            fusionarCategories(*font, temp, diferents);
            int tractats = 0, files = 0;
            for (gim.moveFirst(); !gim.eof(); gim.moveNext()) {
                ++tractats;
                if (e.progres)
                    e.progres(100 * tractats / participants);
                const QVariant total = valorFila(gim, "Total");
                if (buit(total))
                    continue;
                FilaNotes f;
                const QVariant licencia = valorFila(gim, "Licencia");
                f.set("cognoms", valorFila(gim, "Cognoms"));
                f.set("Licencia", licencia);
                f.set("Dataneix", valorFila(gim, "Dataneix"));
                f.set("Categoria", valorFila(gim, "Categoria"));
                const QVariant institucio = valorFila(gim, "Institucio");
                f.set("Club", (o.equipsClub || buit(institucio)) ? valorFila(gim, "Club") : institucio);
                f.set("Fed", valorFila(gim, "Fed"));
                f.set("Competicio", titol);
                f.set("Id_Compe", k + 1);
                f.set("Conjunt", valorFila(gim, "Conjunt").toInt() != 0);
                if (carryOver) {
                    if (base && !c.idBase.isEmpty()) {
                        try {
                            const QList<QVariantList> r = base->rows(
                                QStringLiteral("SELECT Exclou FROM Notes WHERE Licencia = ? AND Id_Compe = ?"),
                                {licencia, c.idBase.toInt()});
                            if (!r.isEmpty())
                                f.set("Exclou", r.first().value(0).toInt() != 0);
                        } catch (const std::exception &) {
                        }
                    }
                } else if (o.marcar) {
                    f.set("Exclou", valorFila(gim, "NoEquip").toInt() != 0);
                }
                const QString tipus = concurs(concursFont);
                if (!tipus.isEmpty())
                    f.set("Concurs", tipus);
                for (int a = 0; a < 6; ++a) {
                    const QVariant m = markNotes(valorFila(gim, ColumnesAparell[a]));
                    if (!m.isNull())
                        f.set(ColumnesAparell[a], m);
                }
                f.set("Total", totalNotes(total));
                static const char *const Rangs[7] = {"RanCor", "RanAro", "RanPil", "RanMas",
                                                     "RanCin", "RanMan", "RanTot"};
                QVariant rangs[7];
                for (int a = 0; a < 7; ++a) {
                    rangs[a] = valorFila(gim, Rangs[a]);
                    if (!rangs[a].isNull())
                        f.set(Rangs[a], rangs[a]);
                }
                if (e.modePunts)
                    pasPunts(e.criteri, o.puntsApa, rangs, f);
                if (o.percent) {
                    try {
                        pasD(*font, general ? &*general : nullptr, valorFila(gim, "Dorsal"),
                             valorFila(gim, "Categoria"), memoria, f);
                    } catch (const std::exception &) {
                    }
                }
                f.inserir(temp);
                ++files;
            }
            temp.commit();
            res.files += files;
            ++res.competicions;
            res.categoriesDiferents = diferents;
        } catch (const std::exception &) {
            // The competition contributes nothing, and the user hears of it at the end.
            if (temp.inTransaction())
                temp.rollback();
            ometre(c.path, std::current_exception());
        }
        common::removeDatabaseFile(copia);
    }
    return res;
}

QString classificarConsulta(const QString &temp, const QString &connect, bool perCategoria, bool desempat,
                            ranking::ProgressoRanquing *progres, int idioma)
{
    return classificarFitxer(temp, connect, perCategoria, desempat, true, progres, idioma);
}

}  // namespace queries
