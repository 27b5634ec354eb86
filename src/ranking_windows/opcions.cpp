/*
 * Works out which columns of the Dades row a changed set of options has to write, stores them, and
 * runs the engines that follow from the change. Planning only compares the dialog's choice with
 * the options it loaded and does not touch the database. Carrying the plan out reads the options
 * from the file again inside a write transaction, writes columns, marks and totals there, and
 * ranks and qualifies after the commit. The engine class stands between that step and the
 * functions doing the work, so they can be replaced. The functions at the end serve the selection
 * tab: its lists, the pending filter and the counts.
 */
#include "ranking_windows/opcions.h"

#include <algorithm>
#include <cmath>

#include "common/apparatus.h"
#include "ranking/opcions.h"
#include "store/database.h"
#include "store/jetsql.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace ranking_windows {

namespace {

// A number is rounded to the nearest whole one, so 2.6 gives "3"; a text that is not a number is
// only trimmed.
QString textValor(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(qint64(std::llround(d))) : v.toString().trimmed();
}

// A quota text as the Dades column stores it: its number, or no value.
QVariant valorQuota(const QString &text)
{
    bool ok = false;
    // Only whole numbers are accepted: "12" is stored as 12, while "2.5" or an empty box stores no
    // value.
    const int n = text.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

}  // namespace

const QStringList &columnesQuotes()
{
    // The position in this list ties a quota text to its column. Reading, comparing and writing
    // all use the same index, so a change of order here changes which box feeds which column.
    static const QStringList c = {QStringLiteral("QInd"), QStringLiteral("QIndMax"), QStringLiteral("QIndRes"),
                                  QStringLiteral("QApa"), QStringLiteral("QApaMax"), QStringLiteral("QApaRes"),
                                  QStringLiteral("QEquip"), QStringLiteral("QConjun")};
    return c;
}

DadesOpcions llegirDadesOpcions(store::Database &db)
{
    DadesOpcions d;
    // The list gets its full length before anything can fail, so callers find a text for each
    // quota even after an error, and the assignments by index below have a place to go.
    for (int i = 0; i < columnesQuotes().size(); ++i)
        d.quotes << QString();
    try {
        const QStringList cols = db.columnNames(QStringLiteral("Dades"));
        auto te = [&](const QString &c) { return cols.contains(c, Qt::CaseInsensitive); };
        QStringList noms = {QStringLiteral("Concurs"), QStringLiteral("QAgrupar")};
        noms += columnesQuotes();
        QStringList select;
        // A column the table does not have is selected as NULL, which keeps the others at their
        // positions: contest 0, QAgrupar 1, quotas from 2 on.
        for (const QString &n : noms)
            select << (te(n) ? store::quoteName(n) : QStringLiteral("NULL"));
        const QList<QVariantList> files =
            db.rows(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from [Dades] limit 1"));
        if (files.isEmpty())
            return d;
        const QVariantList &f = files.first();
        if (!f.value(0).isNull() && f.value(0).isValid())
            d.concurs = int(f.value(0).toDouble());
        // Any number other than 0 means true, so 1 and -1 read alike; an empty column leaves the
        // option without value.
        if (!f.value(1).isNull() && f.value(1).isValid())
            d.perEquip = f.value(1).toLongLong() != 0;
        for (int i = 0; i < columnesQuotes().size(); ++i)
            d.quotes[i] = textValor(f.value(2 + i));
    } catch (const store::StoreError &) {
    }
    return d;
}

PlaAplicacio planificarAplicacio(const ValorsOpcions &enVigor, const Eleccio &e, Dialeg dialeg, bool consulta)
{
    PlaAplicacio p;
    // The result starts as the loaded options and takes over each accepted change next to its
    // entry in camps, so options left alone pass through unchanged.
    p.resultat = enVigor;
    ValorsOpcions &r = p.resultat;
    // The loaded list may be shorter than the set of columns; it is filled up so that r.quotes[i]
    // below stays within range.
    while (r.quotes.size() < columnesQuotes().size())
        r.quotes << QString();
    const ValorsOpcions &t = e.valors;
    const bool principal = dialeg == Dialeg::Principal;
    auto camp = [&](const char *nom, const QVariant &v) { p.camps.append(qMakePair(QString::fromLatin1(nom), v)); };

    // The form of the stored E marks, then the maximum marks (the conversion works with the maximum
    // E the marks were entered under).
    if (principal && !consulta && t.notaEDeduccio != enVigor.notaEDeduccio) {
        r.notaEDeduccio = t.notaEDeduccio;
        camp("NotaEDeduccio", t.notaEDeduccio);
        // The form and the marks have to change together: a stored score of 8.5 would otherwise be
        // taken for a deduction of 8.5.
        p.convertirMarques = true;
    }
    // The flag alone decides here, so a maximum is written even when it equals the loaded one.
    // Changing only a maximum sets no engine flag: marks, totals and ranks stay as they are.
    if (!consulta && e.maximaDTriada) {
        r.notaMaximaD = t.notaMaximaD;
        camp("NotaMaximaD", t.notaMaximaD);
    }
    if (!consulta && e.maximaETriada) {
        r.notaMaximaE = t.notaMaximaE;
        camp("NotaMaximaE", t.notaMaximaE);
    }

    // Each option is written only when the user changed it since the dialog loaded: an option left
    // alone keeps what the file holds at the apply (another computer's change made meanwhile).
    // The best marks of individuals changed: the totals are recomputed (a choice the dialog cannot
    // tell counts as changed).
    const bool selIndividual = t.selNotesIndividual != enVigor.selNotesIndividual;
    // The count matters only while the box is ticked. Going from 3 to 4 with the box ticked
    // recomputes the totals; the same difference with the box unticked is ignored.
    const bool numIndividual = t.selNotesIndividual && t.numNotesIndividual != enVigor.numNotesIndividual;
    const bool b = selIndividual || numIndividual;
    // The contest shown is taken only after a click in a file that is not a query; otherwise the
    // loaded one stands and compares as unchanged.
    const int concurs = (!consulta && e.concursTriat) ? t.concurs : enVigor.concurs;
    const bool qualificacio = principal && !consulta && e.qualificacioCanviada;
    const bool desempat = principal && t.desempat != enVigor.desempat;
    const bool perCategoria = principal && t.ranquinCat != enVigor.ranquinCat;
    const bool selEquips = t.selNotesEquips != enVigor.selNotesEquips;
    // As for individuals, the count of a team's best marks is the user's only while its box is ticked:
    // the box greyed follows the number of marks by itself and writes nothing.
    const bool numEquips = t.selNotesEquips && t.numNotesEquips != enVigor.numNotesEquips;
    // One change among these opens the block below. The form of the marks, the maxima and the team
    // sizes are not among them, so on their own they do not lead to a new ranking.
    const bool principals = b || selEquips || numEquips || concurs != enVigor.concurs || qualificacio || desempat || perCategoria;
    if (principals) {
        p.opcionsPrincipals = true;
        if (numEquips) {
            r.numNotesEquips = t.numNotesEquips;
            camp("NumNotesEquips", t.numNotesEquips);
        }
        if (selEquips) {
            r.selNotesEquips = t.selNotesEquips;
            camp("SelNotesEquips", t.selNotesEquips);
        }
        if (numIndividual) {
            r.numNotesIndividual = t.numNotesIndividual;
            camp("NumNotesIndividual", t.numNotesIndividual);
        }
        if (selIndividual) {
            r.selNotesIndividual = t.selNotesIndividual;
            camp("SelNotesIndividual", t.selNotesIndividual);
        }
        // Only the best-marks rule of individuals enters the all-around totals; the rule for teams
        // leaves them alone.
        p.recalcularTotals = b;
        // A contest outside 1-4 is never stored; the per-category choice leaves the column empty.
        if (!consulta && concurs != enVigor.concurs) {
            // Choice 6 writes an empty column. Another number outside 1-4, such as 0, adds no
            // write but still becomes the contest of the result.
            if (concurs >= 1 && concurs <= 4)
                camp("Concurs", concurs);
            else if (concurs == 6)
                camp("Concurs", QVariant());
        }
        r.concurs = concurs;
        if (principal) {
            if (perCategoria) {
                r.ranquinCat = t.ranquinCat;
                camp("RanquinCat", t.ranquinCat);
            }
            if (desempat) {
                r.desempat = t.desempat;
                camp("Desempat", t.desempat);
            }
            if (qualificacio) {
                // The flag only says that something in the group differs; each value is compared
                // again so that just the changed columns are written.
                if (t.qualificacio != enVigor.qualificacio) {
                    r.qualificacio = t.qualificacio;
                    camp("Qualificacio", t.qualificacio);
                }
                for (int i = 0; i < columnesQuotes().size(); ++i)
                    if (t.quotes.value(i) != enVigor.quotes.value(i)) {
                        r.quotes[i] = t.quotes.value(i);
                        p.camps.append(qMakePair(columnesQuotes().at(i), valorQuota(t.quotes.value(i))));
                    }
                if (t.perEquip != enVigor.perEquip) {
                    r.perEquip = t.perEquip;
                    camp("QAgrupar", t.perEquip);
                }
                p.desarQuotes = true;
            }
        }
        // In the main dialog a change of contest or of the team rule alone is stored without
        // ranking again. In the other dialog whatever opened this block ranks again, so going from
        // contest 1 to 2 does so there and not here.
        p.classificar = principal ? (b || perCategoria || desempat) : true;
    }

    // Team sizes: a box that shows nothing keeps its value; each box changed is written alone.
    const int gm = e.equipsMostrats[0] ? t.numGm : enVigor.numGm;
    const int par = e.equipsMostrats[1] ? t.numPar : enVigor.numPar;
    const int nt = e.equipsMostrats[2] ? t.numNt : enVigor.numNt;
    // The sizes are written without asking for an engine, so a plan holding only them leaves
    // totals and ranks untouched.
    if (gm != enVigor.numGm) {
        r.numGm = gm;
        camp("NumGm", gm);
    }
    if (nt != enVigor.numNt) {
        r.numNt = nt;
        camp("NumNt", nt);
    }
    if (par != enVigor.numPar) {
        r.numPar = par;
        camp("NumPar", par);
    }

    // Qualified again when the file holds qualification on after the apply.
    p.qualificarSiActiva = principal && (qualificacio || p.classificar);
    // This is the answer by the options known now. aplicarOpcions goes by qualificarSiActiva and
    // the value it reads from the file, since another computer may have switched qualification
    // meanwhile.
    p.qualificar = p.qualificarSiActiva && r.qualificacio;
    return p;
}

int MotorsAplicacio::convertirMarques(store::Database &db, double notaMaximaE)
{
    return DeduccioONota(db, notaMaximaE).refusades;
}

int MotorsAplicacio::recalcularTotals(store::Database &db, bool selNotes, int numNotes)
{
    return recalcularTotalIndividual(db, selNotes, numNotes);
}

ranking::ResultatRanquing MotorsAplicacio::classificar(store::Database &db, const ranking::Opcions &opcions)
{
    return ranking::classificar(db, opcions);
}

ranking::ResultatQualificacio MotorsAplicacio::qualificar(store::Database &db)
{
    // The quotas are read from the file at this moment, so those the apply has just committed are
    // the ones used.
    return ranking::calcularQualificats(db, ranking::llegirOpcions(db).quotes);
}

namespace {

// An empty value gives perDefecte and any number but 0 gives true. A text that is neither a number
// nor "True" in some case gives false, not perDefecte.
bool booleaDades(const QVariant &v, bool perDefecte)
{
    if (!v.isValid() || v.isNull())
        return perDefecte;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d != 0;
    const QString t = v.toString().trimmed();
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1");
}

int enterDades(const QVariant &v, int perDefecte)
{
    if (!v.isValid() || v.isNull())
        return perDefecte;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    // Decimals are cut, not rounded: "3.7" gives 3. A text that is not a number gives perDefecte.
    return ok ? int(d) : perDefecte;
}

double realDades(const QVariant &v, double perDefecte)
{
    // Only an empty value falls back to perDefecte; a stored 0 is kept, because for a maximum mark
    // it means that there is none.
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
        return perDefecte;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : perDefecte;
}

}  // namespace

ValorsOpcions llegirValorsOpcions(store::Database &db, const ValorsOpcions &perDefecte)
{
    ValorsOpcions v = perDefecte;
    const QStringList cols = db.columnNames(QStringLiteral("Dades"));
    // The order of these names is the order of the f.value indexes below, so a name added in the
    // middle would shift every option after it.
    static const char *const noms[] = {"RanquinCat", "Desempat", "NotaEDeduccio", "NotaMaximaD", "NotaMaximaE",
                                       "SelNotesIndividual", "NumNotesIndividual", "SelNotesEquips", "NumNotesEquips",
                                       "NumGm", "NumPar", "NumNt", "Qualificacio"};
    QStringList select;
    for (const char *n : noms) {
        const QString nom = QString::fromLatin1(n);
        select << (cols.contains(nom, Qt::CaseInsensitive) ? store::quoteName(nom) : QStringLiteral("NULL"));
    }
    const QList<QVariantList> files =
        db.rows(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from [Dades] limit 1"));
    // Without a row in Dades every option keeps the value of perDefecte, contest and quotas
    // included.
    if (files.isEmpty())
        return v;
    const QVariantList &f = files.first();
    v.ranquinCat = booleaDades(f.value(0), v.ranquinCat);
    v.desempat = booleaDades(f.value(1), v.desempat);
    v.notaEDeduccio = booleaDades(f.value(2), v.notaEDeduccio);
    v.notaMaximaD = realDades(f.value(3), v.notaMaximaD);
    v.notaMaximaE = realDades(f.value(4), v.notaMaximaE);
    v.selNotesIndividual = booleaDades(f.value(5), v.selNotesIndividual);
    v.numNotesIndividual = enterDades(f.value(6), v.numNotesIndividual);
    v.selNotesEquips = booleaDades(f.value(7), v.selNotesEquips);
    v.numNotesEquips = enterDades(f.value(8), v.numNotesEquips);
    v.numGm = enterDades(f.value(9), v.numGm);
    v.numPar = enterDades(f.value(10), v.numPar);
    v.numNt = enterDades(f.value(11), v.numNt);
    v.qualificacio = booleaDades(f.value(12), v.qualificacio);
    const DadesOpcions d = llegirDadesOpcions(db);
    // An empty contest is the per-category choice once contests per category were stored.
    v.concurs = d.concurs ? *d.concurs : (perDefecte.concurs == 6 ? 6 : v.concurs);
    // Unlike the other options, the quotas are taken over whole, empty texts included, so a quota
    // emptied in the file does not come back from perDefecte.
    v.quotes = d.quotes;
    if (d.perEquip)
        v.perEquip = *d.perEquip;
    return v;
}

namespace {

// The team sizes hang together: counted marks at most the gymnasts competing, these at most the
// team's gymnasts (the boxes offer no more).
// Each box changed is written alone, but when another computer's apply since the dialog loaded and
// this one's would leave the file with sizes apart, the whole set goes in as the dialog shows it.
QVector<QPair<QString, QVariant>> campsEquipsJunts(const PlaAplicacio &pla, const ValorsOpcions &fitxer)
{
    // The same index serves this list and the arrays valor and dialeg, from the largest size to
    // the smallest, which is what the test of order below relies on.
    static const QStringList columnes = {QStringLiteral("NumGm"), QStringLiteral("NumPar"), QStringLiteral("NumNt")};
    QVector<QPair<QString, QVariant>> camps = pla.camps;
    int valor[3] = {fitxer.numGm, fitxer.numPar, fitxer.numNt};
    bool algun = false;
    for (const auto &c : camps) {
        const int i = columnes.indexOf(c.first);
        if (i >= 0) {
            // The planned value replaces the file's, so valor holds the sizes as the file would
            // have them after this apply.
            valor[i] = c.second.toInt();
            algun = true;
        }
    }
    const bool junts = valor[2] <= valor[1] && valor[1] <= valor[0];
    // Say the dialog loaded 6, 5, 3 and changes NumNt to 4 while the file now holds 6, 3, 3.
    // Writing only that column would give 6, 3, 4, so NumGm 6 and NumPar 5 are added. A plan
    // without team sizes is returned as it is, whatever the file holds.
    if (!algun || junts)
        return camps;
    const int dialeg[3] = {pla.resultat.numGm, pla.resultat.numPar, pla.resultat.numNt};
    for (int i = 0; i < 3; ++i) {
        bool hiEs = false;
        for (const auto &c : camps)
            hiEs = hiEs || c.first == columnes.at(i);
        // Only columns not yet in the list are added, so the update does not set the same column
        // twice.
        if (!hiEs)
            camps.append(qMakePair(columnes.at(i), QVariant(dialeg[i])));
    }
    return camps;
}

}  // namespace

ResultatAplicacio aplicarOpcions(store::Database &db, const PlaAplicacio &pla, const ValorsOpcions &enVigor,
                                 MotorsAplicacio &motors)
{
    ResultatAplicacio r;
    // Declared outside the try because the decision to qualify is taken after the commit.
    bool qualificacio = false;
    try {
        store::Transaction tx(db);
        // What the file holds under the write lock: the options another computer applied since
        // this dialog loaded stay, and the marks, totals and ranks follow the file.
        const ValorsOpcions abans = llegirValorsOpcions(db, enVigor);
        const QVector<QPair<QString, QVariant>> camps = campsEquipsJunts(pla, abans);
        if (!camps.isEmpty()) {
            const QStringList cols = db.columnNames(QStringLiteral("Dades"));
            QStringList sets;
            QVariantList valors;
            for (const auto &c : camps) {
                // A column the file's table does not have is left out, as naming it would make the
                // whole update fail.
                if (!cols.contains(c.first, Qt::CaseInsensitive))
                    continue;
                sets << store::quoteName(c.first) + QStringLiteral(" = ?");
                // Names and values grow together, so each placeholder meets its own value.
                valors << c.second;
            }
            if (!sets.isEmpty())
                db.execute(QStringLiteral("update [Dades] set ") + sets.join(QStringLiteral(", ")), valors);
        }
        // The stored E marks change form only when the file's form is not the one chosen (another
        // computer may have switched it already), under the maximum E they were entered with.
        if (pla.convertirMarques && abans.notaEDeduccio != pla.resultat.notaEDeduccio)
            r.marquesRefusades = motors.convertirMarques(db, abans.notaMaximaE);
        // Read again after the update, because the rule for the totals can be a mixture: the count
        // from this plan and the tick from another computer. What the file leaves empty comes from
        // enVigor.
        const ValorsOpcions despres = llegirValorsOpcions(db, enVigor);
        if (pla.recalcularTotals)
            motors.recalcularTotals(db, despres.selNotesIndividual, despres.numNotesIndividual);
        tx.commit();
        r.enVigor = despres;
        qualificacio = despres.qualificacio;
    } catch (const store::StoreError &e) {
        // r.enVigor is filled only after a commit, so after a failure it holds its initial values
        // and not the options of the file; ok has to be looked at first.
        r.ok = false;
        r.error = e.description();
        r.numeroError = e.number();
        r.objecteError = e.objecte();
        return r;
    }
    // The options are loaded from the file once more, so the ranking works with what was committed
    // and not with the plan.
    if (pla.classificar)
        motors.classificar(db, ranking::llegirOpcions(db));
    if (pla.qualificarSiActiva && qualificacio)
        motors.qualificar(db);
    return r;
}

// Sums in whole thousandths, which keeps decimal marks exact. The two rules differ when no mark is
// given: the best-marks rule counts six zeros and gives a zero total, the plain sum gives an empty
// text.
QString totalIndividual(const QString marques[6], bool selNotes, int numNotes)
{
    qint64 suma = 0;
    if (selNotes) {
        // The bounds also keep the loop over the sorted marks within its six entries.
        if (numNotes < 1 || numNotes > 5)
            return QString();
        QVector<qint64> v;
        for (int i = 0; i < 6; ++i)
            v << (marques[i].trimmed().isEmpty() ? 0 : common::markThousandths(marques[i].trimmed()));
        std::sort(v.begin(), v.end(), std::greater<qint64>());
        // With 9.5, 9.2, 9.0, 8.8 and two missing marks, a count of 3 adds 9500, 9200 and 9000 and
        // gives 27700 thousandths.
        for (int i = 0; i < numNotes; ++i)
            suma += v.at(i);
    } else {
        // Tells a participant without marks, whose total is empty, from one whose marks add up to
        // zero.
        bool alguna = false;
        for (int i = 0; i < 6; ++i) {
            if (marques[i].trimmed().isEmpty())
                continue;
            alguna = true;
            suma += common::markThousandths(marques[i].trimmed());
        }
        if (!alguna)
            return QString();
    }
    return common::allAroundText(suma);
}

int recalcularTotalIndividual(store::Database &db, bool selNotes, int numNotes)
{
    // The rows are read and written under one write lock (a savepoint inside the apply's).
    store::Transaction tx(db);
    // The order fixes the indexes used below: rowid 0, the stored total 1, the six marks from 2
    // on.
    QStringList cols = {QStringLiteral("rowid"), QStringLiteral("Total")};
    for (int n = 1; n <= 6; ++n)
        cols << store::quoteName(common::apparatusColumn(n));
    const QList<QVariantList> files = db.rows(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from gim"));
    int escrits = 0;
    for (const QVariantList &f : files) {
        // Only the participants who have a total.
        if (f.value(1).isNull() || f.value(1).toString().trimmed().isEmpty())
            continue;
        QString marques[6];
        for (int i = 0; i < 6; ++i)
            marques[i] = f.value(2 + i).toString();
        const QString nou = totalIndividual(marques, selNotes, numNotes);
        // The comparison is by text, so a total with the right value in another layout is
        // rewritten as well.
        if (nou == f.value(1).toString())
            continue;
        db.execute(QStringLiteral("update gim set Total = ? where rowid = ?"), {nou, f.value(0)});
        ++escrits;
    }
    tx.commit();
    return escrits;
}

common::NotaComprovada NormalitzarNota(const QString &nota)
{
    return common::ComprovarNota(nota);
}

ConversioMarques DeduccioONota(store::Database &db, double notaMaximaE)
{
    ConversioMarques c;
    // A maximum of 0 or less is replaced by 10 here, since there would be nothing to subtract the
    // marks from.
    const qint64 maximE = std::llround((notaMaximaE > 0 ? notaMaximaE : 10.0) * 1000.0);
    store::Transaction tx(db);
    const QList<QVariantList> files = db.rows(QStringLiteral("select rowid, E1, E2, E3, E4, E5, E6 from Rot"));
    for (const QVariantList &f : files) {
        QVariantList nous;
        bool canvi = false;
        for (int i = 1; i <= 6; ++i) {
            const QVariant v = f.value(i);
            const QString text = v.toString();
            if (v.isNull() || text.trimmed().isEmpty()) {
                // An empty mark is passed on as it was, so that the six values still line up with
                // the six placeholders.
                nous << v;
                continue;
            }
            const qint64 base = i <= 2 ? 10000 : maximE;
            // With a maximum E of 8, a mark of 1.250 in E3 becomes 8000 - 1250 = 6750, that is
            // 6.750, and a second run gives 1.250 again. E1 and E2 are subtracted from 10 whatever
            // the maximum.
            const qint64 valor = base - common::markThousandths(text.trimmed());
            common::NotaComprovada n = NormalitzarNota(common::formatThousandths(valor, 3, 2));
            if (n.tooLarge) {
                ++c.refusades;
                // The refused value is emptied rather than kept in its old form, which could not
                // be told apart from a converted mark.
                n.text.clear();
            }
            nous << n.text;
            canvi = canvi || n.text != text;
        }
        if (!canvi)
            continue;
        // The rowid goes last because its placeholder comes after those of the six marks.
        nous << f.value(0);
        db.execute(QStringLiteral("update Rot set E1 = ?, E2 = ?, E3 = ?, E4 = ?, E5 = ?, E6 = ? where rowid = ?"), nous);
        ++c.canviades;
    }
    tx.commit();
    return c;
}

QStringList categoriesCompeticio(store::Database &db)
{
    QStringList out;
    // The condition also drops rows without a category, since comparing NULL with a text is not
    // true in SQL.
    for (const QVariantList &f : db.rows(QStringLiteral("select Categoria from gim where Categoria <> '' group by Categoria order by Categoria")))
        out << f.value(0).toString();
    return out;
}

QStringList clubsCompeticio(store::Database &db)
{
    QStringList out;
    for (const QVariantList &f : db.rows(QStringLiteral("select Club from gim where Club <> '' group by Club order by Club")))
        out << f.value(0).toString();
    return out;
}

QStringList grupsAmbCategories(store::Database &general, const QStringList &categories)
{
    QStringList retinguts;
    try {
        QHash<QString, int> comptes;
        QHash<QString, QString> noms;
        for (const QVariantList &f :
             general.rows(QStringLiteral("select Grup, Categoria from CategoriaGrup where Rit = true order by Categoria"))) {
            const QString grup = f.value(0).toString();
            const QString categoria = f.value(1).toString();
            if (grup.isEmpty()
                || std::none_of(categories.begin(), categories.end(), [&](const QString &c) { return store::jetCompare(c, categoria) == 0; }))
                continue;
            const QString clau = store::jetClau(grup);
            noms.insert(clau, grup);
            // A group is added exactly when its count reaches 2, so a third matching category does
            // not list it again. Counting goes by the key of the name, not by its spelling.
            if (++comptes[clau] == 2)
                retinguts << grup;
        }
    } catch (const store::StoreError &) {
        return {};
    }
    std::sort(retinguts.begin(), retinguts.end(),
              [](const QString &a, const QString &b) { return store::jetCompare(a, b) < 0; });
    for (QString &g : retinguts)
        g = g.toUpper();
    return retinguts;
}

common::FiltreSeleccio filtrePendent(const QString &categoria, const QStringList &membresGrup, const QString &club)
{
    using F = common::FiltreSeleccio;
    F f;
    // The members of a group come before a single category: when there are any, categoria is not
    // looked at. Members A and B with club X give two alternatives, A with X and B with X.
    if (!membresGrup.isEmpty()) {
        for (const QString &m : membresGrup) {
            QVector<common::CondicioSeleccio> alt{F::categoria(m)};
            if (!club.isEmpty())
                alt << F::club(club);
            f.alternatives << alt;
        }
    } else if (!categoria.isEmpty() && !club.isEmpty()) {
        f.alternatives.push_back({F::categoria(categoria), F::club(club)});
    } else if (!categoria.isEmpty()) {
        f.alternatives.push_back({F::categoria(categoria)});
    } else if (!club.isEmpty()) {
        f.alternatives.push_back({F::club(club)});
    } else {
        // With nothing chosen there is still one condition, so the filter does not go out without
        // alternatives.
        f.alternatives.push_back({F::ambNom()});
    }
    return f;
}

int comptarSeleccio(store::Database &db, const common::FiltreSeleccio &filtre)
{
    // The condition text and its values must come from the same filter, as the values fill the
    // placeholders by order.
    return db.scalar(QStringLiteral("select count(*) from gim where ") + filtre.sql(), filtre.values()).toInt();
}

bool hiHaTotals(store::Database &db)
{
    try {
        // The inner limit stops the search at the first total found, so the count is 0 or 1.
        // Totals of spaces alone do not count.
        return db.scalar(QStringLiteral("select count(*) from (select 1 from gim where len(trim(Total)) <> 0 limit 1)")).toInt() > 0;
    } catch (const store::StoreError &) {
        return false;
    }
}

QStringList nomsConcursos(store::Database &general)
{
    // When the registry cannot be read the list is returned empty, so the caller has to cope with
    // having no names.
    QStringList out;
    try {
        for (const QVariantList &f : general.rows(QStringLiteral("select Concurs from Concurs order by rowid")))
            out << f.value(0).toString();
    } catch (const store::StoreError &) {
    }
    return out;
}

}  // namespace ranking_windows
