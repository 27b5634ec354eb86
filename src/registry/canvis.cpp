/*
 * Changes one cell, or deletes selected rows, of the registry's lists and carries the effect into
 * the rows that refer to them by name or abbreviation. Both operations run in the same phases:
 * compare the stored row with what the window showed, ask the questions while collecting the
 * dependent writes as closures, then open one transaction, compare again and run them. Nothing is
 * written before the last answer, so a refusal needs no undoing. The second comparison is needed
 * because another computer may write while a question is open.
 */
#include "registry/canvis.h"

#include <QStringList>
#include <functional>

#include "common/messages.h"
#include "registry/llistats.h"
#include "registry/registre.h"
#include "registry/registry_detail.h"
#include "store/canvis.h"
#include "store/database.h"

namespace registry {

using namespace detail;

namespace {

qint64 comptar(store::Database &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(sql, params).toLongLong();
}

bool esTextCap(const QString &text)
{
    // The word for "none" in four spellings, compared without outer spaces and in capitals, so "
    // (none) " matches too.
    static const QStringList cap = {QStringLiteral("(CAP)"), QStringLiteral("(NINGUNO)"), QStringLiteral("(NONE)"),
                                    QStringLiteral("(NENHUM)")};
    return cap.contains(text.trimmed().toUpper());
}

// "Hi ha 3 equips i 2 jutgesses": the counts that are not 0, the first after 0442, the others
// after 0445.
QString parts(const QList<QPair<qint64, int>> &comptes, int idioma)
{
    QString t;
    for (const auto &c : comptes) {
        if (c.first == 0)
            continue;
        // The text still being empty, not the index, picks the opening: with 0 clubs and 2 judges
        // the judges come first and get 442.
        t += t.isEmpty() ? msgRegistre(442, idioma) : QLatin1Char(' ') + msgRegistre(445, idioma);
        t += QLatin1Char(' ') + QString::number(c.first) + QLatin1Char(' ') + msgRegistre(c.second, idioma).toLower();
    }
    return t;
}

bool preguntarDAcord(const Preguntador &preguntar, int idioma, const QString &text)
{
    Avis a;
    a.icona = Avis::Icona::Exclamacio;
    a.botons = Avis::Botons::DAcordCancel;
    a.perDefecte = Resposta::DAcord;
    a.titol = msgRegistre(440, idioma);
    a.text = text;
    // Any answer other than DAcord counts as a refusal.
    return preguntar(a) == Resposta::DAcord;
}

bool preguntarSi(const Preguntador &preguntar, int idioma, const QString &text)
{
    Avis a;
    a.icona = Avis::Icona::Exclamacio;
    a.botons = Avis::Botons::SiNo;
    // The default is No, unlike preguntarDAcord: these are the questions asked before a deletion.
    a.perDefecte = Resposta::No;
    a.titol = msgRegistre(96, idioma);
    a.text = text;
    return preguntar(a) == Resposta::Si;
}

// A row read as a whole. When trobada is false the other fields hold their defaults and say
// nothing about the database; valor gives an invalid QVariant for a column the table lacks.
struct Fila {
    bool trobada = false;
    QString nom;
    QString abre;
    bool grup = false;
    QVariantMap valors;  // every column, by its name in lower case
    QVariant valor(const QString &columna) const { return valors.value(columna.toLower()); }
};

// The row of key rowid (IdAuto, the rowid of these tables: never given again).
Fila llegirFila(store::Database &db, int tipus, qint64 rowid)
{
    Fila f;
    const QString taula = taulaLlistat(tipus);
    store::Query q = db.query(QStringLiteral("select * from [%1] where rowid = ?").arg(taula), {rowid});
    if (!q.next())
        return f;
    f.trobada = true;
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString c = q.columnName(i);
        f.valors.insert(c.toLower(), q.value(i));
        // The name column is called like its table, as Federacio in Federacio, so the table name
        // finds it in each list. The grup mark is read for categories only, with null as false.
        if (c.compare(taula, Qt::CaseInsensitive) == 0)
            f.nom = q.text(i);
        else if (c.compare(QLatin1String("abre"), Qt::CaseInsensitive) == 0)
            f.abre = q.text(i);
        else if (tipus == Categories && c.compare(QLatin1String("Grup"), Qt::CaseInsensitive) == 0)
            f.grup = !q.value(i).isNull() && q.value(i).toLongLong() != 0;
    }
    return f;
}

// The columns whose old value finds the rows a change carries into: the name, and a federation's
// abbreviation.
bool columnaPortadora(int tipus, const QString &columna)
{
    // Only these columns are compared with the value shown before a cell is written, since only
    // their old value serves to find other rows.
    return columna.compare(taulaLlistat(tipus), Qt::CaseInsensitive) == 0
           || (tipus == Federacions && columna.compare(QLatin1String("abre"), Qt::CaseInsensitive) == 0);
}

// Why a row shown is not written: 0 it is as shown, 1330 gone, 1336 renamed (its name or
// abbreviation is not the one shown).
int estatFila(const Fila &ara, int tipus, const FilaMostrada &mostrada)
{
    if (!ara.trobada)
        return 1330;
    // For a federation both texts have to match, because its deletion searches by name for clubs
    // and judges and by abbreviation for second-level federations.
    if (!store::mateixValor(ara.nom, mostrada.nom) || (tipus == Federacions && !store::mateixValor(ara.abre, mostrada.abre)))
        return 1336;
    return 0;
}

void avisPerdut(const Preguntador &preguntar, int idioma, int codi)
{
    Avis a;
    a.icona = Avis::Icona::Exclamacio;
    a.titol = msgRegistre(440, idioma);
    a.text = msgRegistre(codi, idioma);
    // There is one button, so the answer is not looked at.
    preguntar(a);
}

}  // namespace

// Writes one cell and, for a name or abbreviation, the rows that repeat it. The result tells three
// endings apart: desat after the commit; perdut when the row is gone or no longer as shown;
// otherwise neither, with columnaCursor set to a column because the text was not accepted or the
// user refused.
ResultatCanviCella canviarCella(store::Database &db, int tipus, qint64 rowid, const QString &columna,
                                const QVariant &nou, const QVariant &mostrat, int idioma, const Preguntador &preguntar)
{
    ResultatCanviCella r;
    const QString taula = taulaLlistat(tipus);
    const bool columnaNom = columna.compare(taula, Qt::CaseInsensitive) == 0;
    const bool portadora = columnaPortadora(tipus, columna);
    const QString text = nou.toString();
    // The dependent writes wait here until the questions are over. The closures copy their texts
    // but hold db by reference, which is valid because they run before this method returns.
    QList<std::function<void()>> pendents;

    // The word for "none" cannot become a name; it is turned away before the database is read.
    if (columnaNom && esTextCap(text)) {
        r.columnaCursor = tipus == Federacions ? 2 : 1;
        return r;
    }

    // The row shown: gone, or holding another name or abbreviation than the one shown in the
    // cell the user typed over, it is not written.
    const auto perdut = [&](int codi) {
        avisPerdut(preguntar, idioma, codi);
        r.perdut = true;
        return r;
    };
    const Fila fila = llegirFila(db, tipus, rowid);
    if (!fila.trobada)
        return perdut(1330);
    // Other columns skip this comparison: their new value is written whatever the stored one has
    // become.
    if (portadora && !store::mateixValor(fila.valor(columna), mostrat))
        return perdut(1336);

    if (tipus == Categories && columnaNom) {
        // A group is never marked.
        if (fila.grup)
            pendents << [&db, rowid] { db.execute(QStringLiteral("update Categoria set Selec = 0 where rowid = ?"), {rowid}); };
        const QString antic = fila.nom.trimmed();
        const QString nouNom = text.trimmed();
        // Outer spaces do not make a rename: "Junior " typed as "Junior" asks nothing and carries
        // nothing, yet the cell itself is still written as typed.
        if (!antic.isEmpty() && antic != nouNom) {
            // "and" binds tighter than "or", so Rit=true has to stand on both sides. A gymnast
            // with the category in both columns counts once.
            const qint64 n = comptar(db,
                                     QStringLiteral("select count(*) from Gimnasta where categoria = ? and Rit=true or "
                                                    "categoria2 = ? and Rit=true"),
                                     {antic, antic});
            if (n > 0) {
                const QString t = msgRegistre(442, idioma) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')
                                  + msgRegistre(443, idioma) + QLatin1Char(' ') + antic.toUpper() + QStringLiteral(".\r\n")
                                  + msgRegistre(444, idioma);
                if (!preguntarDAcord(preguntar, idioma, t)) {
                    r.columnaCursor = 1;
                    return r;
                }
                // Two separate updates, since a gymnast may hold the old name in one column only;
                // the other column then keeps its own category.
                pendents << [&db, nouNom, antic] {
                    db.execute(QStringLiteral("update Gimnasta set categoria = ? where categoria = ? and Rit=true"),
                               {nouNom, antic});
                    db.execute(QStringLiteral("update Gimnasta set categoria2 = ? where categoria2 = ? and Rit=true"),
                               {nouNom, antic});
                };
            }
            // The members of a group stay with it, and a category stays in its groups.
            const bool grup = fila.grup;
            // Queued even when no gymnast uses the name, because the links between groups and
            // categories exist without any. The grup mark decides which of the two columns holds
            // the old name.
            pendents << [&db, nouNom, antic, grup] {
                if (grup)
                    db.execute(QStringLiteral("update CategoriaGrup set Grup = ? where Grup = ? and Rit=true"), {nouNom, antic});
                else
                    db.execute(QStringLiteral("update CategoriaGrup set Categoria = ? where Categoria = ? and Rit=true"),
                               {nouNom, antic});
            };
        }
    } else if ((tipus == CategoriesJutges || tipus == CategoriesEntrenadors) && columnaNom) {
        // Judges and coaches take the same path with another table and other messages. Unlike the
        // categories above, names are compared untrimmed and the persons are not limited by Rit.
        const bool jutges = tipus == CategoriesJutges;
        const QString antic = fila.nom;
        if (!antic.isEmpty() && antic != text) {
            const QString persones = jutges ? QStringLiteral("Jutges") : QStringLiteral("Entrenador");
            // The table name is put in by arg because SQL takes no bound parameter there; it is
            // one of the two literals above, while the category typed by the user is bound.
            const qint64 n = comptar(db, QStringLiteral("select count(*) from [%1] where categoria = ?").arg(persones), {antic});
            if (n > 0) {
                const QString t = msgRegistre(442, idioma) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')
                                  + msgRegistre(jutges ? 450 : 452, idioma) + QLatin1Char(' ') + antic.toUpper()
                                  + QStringLiteral(".\r\n") + msgRegistre(jutges ? 451 : 453, idioma);
                if (!preguntarDAcord(preguntar, idioma, t)) {
                    r.columnaCursor = 1;
                    return r;
                }
                pendents << [&db, persones, text, antic] {
                    db.execute(QStringLiteral("update [%1] set categoria = ? where categoria = ?").arg(persones), {text, antic});
                };
            }
        }
    } else if (tipus == Federacions) {
        const bool esAbre = columna.compare(QLatin1String("abre"), Qt::CaseInsensitive) == 0;
        // An empty abbreviation skips the check, so several federations may have none.
        if (esAbre && !text.isEmpty()) {
            // An abbreviation names one federation.
            const qint64 n = comptar(
                db, QStringLiteral("select count(*) from Federacio where abre = ? and (Federacio <> ? or Federacio is null) and rowid <> ?"),
                {text, fila.nom, rowid});
            // The count leaves out the row itself and rows of the same name. Rows without a name
            // are taken in explicitly, because a comparison with null is not true in SQL. A hit
            // ends the change without a question.
            if (n > 0) {
                Avis a;
                a.icona = Avis::Icona::Error;
                a.titol = msgRegistre(440, idioma);
                a.text = msgRegistre(442, idioma) + QStringLiteral(" 1 ") + msgRegistre(268, idioma) + QLatin1Char(' ') + msgRegistre(448, idioma)
                         + QLatin1Char(' ') + text.toUpper() + QLatin1Char('.');
                preguntar(a);
                r.columnaCursor = 3;
                return r;
            }
        }
        // Clubs name a federation in two columns, Federacio and Territorial, and judges in one. A
        // first name given to an unnamed row carries nothing.
        if (columnaNom && !fila.nom.isEmpty() && fila.nom != text) {
            const QString antic = fila.nom;
            const qint64 clubs =
                comptar(db, QStringLiteral("select count(*) from Club where Federacio = ? or Territorial = ?"), {antic, antic});
            const qint64 jutges = comptar(db, QStringLiteral("select count(*) from Jutges where Federacio = ?"), {antic});
            if (clubs + jutges > 0) {
                // parts leaves out the zero counts: with 0 clubs and 2 judges the question speaks
                // of judges only. At least one count is above 0 here, so its text is not empty.
                const QString t = parts({{clubs, 353}, {jutges, 194}}, idioma) + QLatin1Char(' ') + msgRegistre(446, idioma)
                                  + QLatin1Char(' ') + antic.toUpper() + QStringLiteral(".\r\n") + msgRegistre(447, idioma);
                if (!preguntarDAcord(preguntar, idioma, t)) {
                    r.columnaCursor = 2;
                    return r;
                }
                pendents << [&db, text, antic] {
                    db.execute(QStringLiteral("update Club set Federacio = ? where Federacio = ?"), {text, antic});
                    db.execute(QStringLiteral("update Club set Territorial = ? where Territorial = ?"), {text, antic});
                    db.execute(QStringLiteral("update Jutges set Federacio = ? where Federacio = ?"), {text, antic});
                };
            }
        }
        // The abbreviation is repeated more widely than the name: in two columns of Club and in
        // judges, gymnasts and coaches. Clearing it passes through here as well, and then the
        // empty text is carried to those rows.
        if (esAbre && !fila.abre.isEmpty() && fila.abre != text) {
            const QString antic = fila.abre;
            const qint64 clubs = comptar(db, QStringLiteral("select count(*) from Club where Fed = ? or Ter = ?"), {antic, antic});
            const qint64 jutges = comptar(db, QStringLiteral("select count(*) from Jutges where fed = ?"), {antic});
            const qint64 gimnastes = comptar(db, QStringLiteral("select count(*) from Gimnasta where fed = ?"), {antic});
            const qint64 entrenadors = comptar(db, QStringLiteral("select count(*) from Entrenador where fed = ?"), {antic});
            if (clubs + jutges + gimnastes + entrenadors > 0) {
                const QString t = parts({{clubs, 353}, {jutges, 194}, {gimnastes, 130}, {entrenadors, 270}}, idioma)
                                  + QLatin1Char(' ') + msgRegistre(448, idioma) + QLatin1Char(' ') + antic.toUpper()
                                  + QStringLiteral(".\r\n") + msgRegistre(449, idioma);
                if (!preguntarDAcord(preguntar, idioma, t)) {
                    r.columnaCursor = 3;
                    return r;
                }
                pendents << [&db, text, antic] {
                    db.execute(QStringLiteral("update Club set Fed = ? where Fed = ?"), {text, antic});
                    db.execute(QStringLiteral("update Club set Ter = ? where Ter = ?"), {text, antic});
                    db.execute(QStringLiteral("update Jutges set fed = ? where fed = ?"), {text, antic});
                    db.execute(QStringLiteral("update Gimnasta set fed = ? where fed = ?"), {text, antic});
                    db.execute(QStringLiteral("update Entrenador set fed = ? where fed = ?"), {text, antic});
                };
            }
            // The second-level federations stay under their parent.
            pendents << [&db, text, antic] {
                // Queued outside the count above, so it runs even when no club or person uses the
                // abbreviation, and no question mentions these rows.
                db.execute(QStringLiteral("update Federacio set Ter = ? where Ter = ?"), {text, antic});
            };
        }
    }

    // Inside the write: the row is still there, with the value the questions were asked about.
    int codi = 0;
    {
        // The row is read again because time has passed since the first reading, with questions in
        // between. A carrying column must still hold the value the closures search for; otherwise
        // they would look for a name the row no longer has.
        store::Transaction tx(db);
        const Fila ara = llegirFila(db, tipus, rowid);
        if (!ara.trobada)
            codi = 1330;
        else if (portadora && !store::mateixValor(ara.valor(columna), fila.valor(columna)))
            codi = 1336;
        if (codi == 0) {
            // The dependent rows, the cell and the commit belong together: a rename is not
            // committed without the rows that repeat it.
            for (const auto &p : pendents)
                p();
            escriureCamp(db, tipus, rowid, columna, nou);
            tx.commit();
        }
    }
    // The notice comes after the block has closed the transaction, so it is not held open while
    // the user reads.
    if (codi != 0)
        return perdut(codi);
    r.desat = true;
    return r;
}

// Deletes the rows shown, all or none, after one question for the selection and one for each row
// still in use. True comes only after the commit. False covers an empty selection, a list not
// edited in the grid, a refusal and a changed row; perdut, which may be null, singles out the
// last.
bool esborrarFilesLlistat(store::Database &db, int tipus, const QList<FilaMostrada> &mostrades, int idioma,
                          const Preguntador &preguntar, bool *perdut)
{
    if (perdut)
        *perdut = false;
    if (mostrades.isEmpty() || !esEditatALaGraella(tipus))
        return false;
    // Same order as mostrades and as files below, so one index serves for all three.
    QList<qint64> rowids;
    for (const FilaMostrada &m : mostrades)
        rowids << m.rowid;
    // Each row as the window showed it, or nothing is deleted.
    const auto perduda = [&](int codi) {
        avisPerdut(preguntar, idioma, codi);
        if (perdut)
            *perdut = true;
        return false;
    };
    QList<Fila> files;
    for (const FilaMostrada &m : mostrades) {
        files << llegirFila(db, tipus, m.rowid);
        // The first row that is gone or renamed ends the whole deletion, before the user is asked
        // anything.
        if (const int codi = estatFila(files.last(), tipus, m))
            return perduda(codi);
    }

    // The question for the selection.
    QString t = msgRegistre(252, idioma) + QLatin1Char(' ');
    // Several rows are only counted, whatever they are. A single one is named, with separate
    // wording for a category, for a group and for the other lists.
    if (rowids.size() != 1) {
        t += QString::number(rowids.size()) + QLatin1Char(' ') + msgRegistre(455, idioma).toLower();
    } else if (tipus == Categories && !files.first().grup) {
        t += msgRegistre(391, idioma).toLower() + QLatin1Char(' ') + msgRegistre(93, idioma).toLower() + QLatin1Char(' ')
             + files.first().nom.toUpper();
    } else if (tipus == Categories) {
        t += msgRegistre(505, idioma).toLower() + QLatin1Char(' ') + msgRegistre(235, idioma).toLower() + QLatin1Char(' ')
             + msgRegistre(376, idioma).toLower() + QLatin1Char(' ') + msgRegistre(99, idioma).toLower() + QLatin1Char(' ')
             + files.first().nom.toUpper();
    } else {
        t += msgRegistre(505, idioma).toLower() + QLatin1Char(' ') + msgRegistre(454, idioma) + QLatin1Char(' ') + msgRegistre(376, idioma)
             + QLatin1Char(' ') + files.first().nom.toUpper();
    }
    t += common::finalPregunta(idioma);
    if (!preguntarSi(preguntar, idioma, t))
        return false;

    // Each row's own question, all before anything is written.
    QList<std::function<void()>> pendents;
    const QString TabLf = QStringLiteral("\t\n");
    // A refusal at any row returns at once and drops what earlier rows queued: with three rows and
    // a No at the third, the first two stay as well.
    for (int i = 0; i < files.size(); ++i) {
        const Fila f = files.at(i);
        const qint64 id = rowids.at(i);
        // A row without a name has nothing that could refer to it by name, so it is deleted
        // without a question of its own.
        if (!f.nom.isEmpty()) {
            const QString nom = f.nom;
            switch (tipus) {
            case Categories: {
                const qint64 n = comptar(db,
                                         QStringLiteral("select count(*) from Gimnasta where categoria = ? and Rit=true or "
                                                        "categoria2 = ? and Rit=true"),
                                         {nom, nom});
                // Without gymnasts there is no second question, but the links below are still
                // removed.
                if (n > 0) {
                    if (!preguntarSi(preguntar, idioma,
                                     msgRegistre(104, idioma) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')
                                         + msgRegistre(456, idioma) + QLatin1Char(' ') + TabLf + msgRegistre(457, idioma) + TabLf
                                         + msgRegistre(252, idioma) + QStringLiteral("?.")))
                        return false;
                    // The gymnasts stay and lose only the category: the column that held the name
                    // becomes null, the other keeps its value.
                    pendents << [&db, nom] {
                        db.execute(QStringLiteral("update Gimnasta set categoria = null where categoria = ? and Rit=true"), {nom});
                        db.execute(QStringLiteral("update Gimnasta set categoria2 = null where categoria2 = ? and Rit=true"), {nom});
                    };
                }
                // A group takes its member links with it, the categories themselves remaining; an
                // ordinary category takes its CategoriaAuto rows. Neither is mentioned in a
                // question.
                if (f.grup)
                    pendents << [&db, nom] {
                        db.execute(QStringLiteral("delete from CategoriaGrup where Grup = ? and Rit=true"), {nom});
                    };
                else
                    pendents << [&db, nom] {
                        db.execute(QStringLiteral("delete from CategoriaAuto where Categoria1 = ? and Rit=true"), {nom});
                    };
                break;
            }
            case CategoriesJutges:
            case CategoriesEntrenadors: {
                const bool jutges = tipus == CategoriesJutges;
                // Judges are counted with Rit=true and coaches without it. The updates below make
                // the same distinction, so the number asked about matches the rows cleared.
                const qint64 n = jutges ? comptar(db, QStringLiteral("select count(*) from Jutges where categoria = ? and Rit=true"), {nom})
                                        : comptar(db, QStringLiteral("select count(*) from Entrenador where categoria = ?"), {nom});
                if (n > 0) {
                    if (!preguntarSi(preguntar, idioma,
                                     msgRegistre(104, idioma) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ')
                                         + msgRegistre(jutges ? 516 : 518, idioma) + TabLf + msgRegistre(jutges ? 517 : 519, idioma) + TabLf
                                         + msgRegistre(252, idioma) + common::finalPregunta(idioma)))
                        return false;
                    pendents << [&db, nom, jutges] {
                        if (jutges)
                            db.execute(QStringLiteral("update Jutges set categoria = null where categoria = ? and Rit=true"), {nom});
                        else
                            db.execute(QStringLiteral("update Entrenador set categoria = null where categoria = ?"), {nom});
                    };
                }
                break;
            }
            case Federacions: {
                const qint64 clubs = comptar(db,
                                             QStringLiteral("select count(*) from Club where Federacio = ? and Rit=true or "
                                                            "Territorial = ? and Rit=true"),
                                             {nom, nom});
                const qint64 jutges =
                    comptar(db, QStringLiteral("select count(*) from Jutges where Federacio = ? and Rit=true"), {nom});
                const QString liniaJutges = jutges > 0 ? msgRegistre(512, idioma) + QLatin1Char(' ') + QString::number(jutges)
                                                             + QLatin1Char(' ') + msgRegistre(513, idioma)
                                                       : QString();
                // Set when judges have to be released too. With 4 clubs and 2 judges a single
                // question covers both, the judges in an extra line; with no clubs the judges get
                // their own question.
                bool treure = false;
                if (clubs > 0) {
                    if (!preguntarSi(preguntar, idioma,
                                     msgRegistre(104, idioma) + QLatin1Char(' ') + QString::number(clubs) + QLatin1Char(' ')
                                         + msgRegistre(514, idioma) + TabLf + msgRegistre(515, idioma) + TabLf + liniaJutges + TabLf
                                         + msgRegistre(252, idioma) + common::finalPregunta(idioma)))
                        return false;
                    pendents << [&db, nom] {
                        // The abbreviation goes first because its update finds the clubs by
                        // federacio. Once that column is null the condition would match nothing
                        // and fed would stay behind; the same holds for ter and territorial.
                        db.execute(QStringLiteral("update Club set fed = null where federacio = ? and Rit=true"), {nom});
                        db.execute(QStringLiteral("update Club set federacio = null where federacio = ? and Rit=true"), {nom});
                        db.execute(QStringLiteral("update Club set ter = null where territorial = ? and Rit=true"), {nom});
                        db.execute(QStringLiteral("update Club set territorial = null where territorial = ? and Rit=true"), {nom});
                    };
                    treure = jutges > 0;
                } else if (jutges > 0) {
                    if (!preguntarSi(preguntar, idioma,
                                     msgRegistre(104, idioma) + QLatin1Char(' ') + QString::number(jutges) + QLatin1Char(' ')
                                         + msgRegistre(513, idioma) + TabLf + msgRegistre(520, idioma) + TabLf + msgRegistre(252, idioma)
                                         + common::finalPregunta(idioma)))
                        return false;
                    treure = true;
                }
                if (treure)
                    pendents << [&db, nom] {
                        // Again fed before federacio, the column that finds the rows.
                        db.execute(QStringLiteral("update Jutges set fed = null where federacio = ? and Rit=true"), {nom});
                        db.execute(QStringLiteral("update Jutges set federacio = null where federacio = ? and Rit=true"), {nom});
                    };
                // Its second-level federations go with it.
                const QString abre = f.abre;
                // An empty abbreviation is skipped, as it would match the federations whose Ter is
                // empty. The rowid condition spares the row itself if its Ter is its own
                // abbreviation; it is deleted below with the selection.
                if (!abre.isEmpty())
                    pendents << [&db, abre, id] {
                        db.execute(QStringLiteral("delete from Federacio where Ter = ? and rowid <> ?"), {abre, id});
                    };
                break;
            }
            // The other lists have no dependent rows handled here, so the rows are simply deleted.
            default:
                break;
            }
        }
    }

    int codi = 0;
    {
        store::Transaction tx(db);
        // Inside the write: every row still as shown (and as the questions named it).
        for (const FilaMostrada &m : mostrades)
            if ((codi = estatFila(llegirFila(db, tipus, m.rowid), tipus, m)) != 0)
                break;
        // All the rows are checked before the first closure runs. With a federation and its
        // second-level one selected together, the closure of the parent already deletes the other,
        // which a later check would report as gone.
        if (codi == 0) {
            for (const auto &p : pendents)
                p();
            const QString taula = taulaLlistat(tipus);
            // The rows go by key, not by name, so another row of the same name stays. One already
            // removed by a closure just matches nothing.
            for (qint64 id : rowids)
                db.execute(QStringLiteral("delete from [%1] where rowid = ?").arg(taula), {id});
            tx.commit();
        }
    }
    // As in canviarCella, the notice waits until the transaction is closed; no closure has run in
    // this case.
    if (codi != 0)
        return perduda(codi);
    return true;
}

}  // namespace registry
