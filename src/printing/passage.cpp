/*
 * Prints the order of passage and the score sheets, and builds the lists their sections are chosen
 * from. Both print methods read the subdivision, and the score sheets also the apparatus, back out
 * of the entry texts OMPLIRLLISTATROTACIONS wrote, so writer and readers must keep one format. For
 * a chosen entry they fill the motor's state, read exercises and participants together and pass
 * the rows to a CosInforme, with callbacks for the values these reports work out themselves. Store
 * errors in the reads made here are caught, so a section goes on with whatever was read.
 */
#include "printing/passage.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include "common/messages.h"
#include "printing/builders.h"
#include "printing/motor.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"

namespace printing {

namespace {

using common::MissatgeOBuit;

// The subdivision number of an entry of the subdivision list: the text before its "ª".
int subdivisioDe(const QString &entry)
{
    // The same "ª" that OMPLIRLLISTATROTACIONS puts after the number: "12ª SUBDIVISIÓ" leaves "12"
    // to be read. An entry without it is handed over whole.
    const int a = entry.indexOf(QChar(0x00AA));
    return numeroInicial(a < 0 ? entry : entry.left(a));
}

// An entry beyond the end of the list of marks counts as checked, so a dialog that supplies no
// marks prints its whole list.
bool marcada(const Dialeg &d, int i)
{
    return i >= d.LsSeleccioClasMarcada.size() || d.LsSeleccioClasMarcada.at(i);
}

// Federation and date of birth of every participant, by bib.
struct Participant {
    // Trimmed when read, unlike the date of birth, which stays a raw value until anyDe turns it
    // into the printed year.
    QString fed;
    QVariant dataneix;
};

// A section's exercises and the participants their bibs name, read together.
struct Seccio {
    QList<Registre> rows;
    // Keyed by the bib as a whole number; bibOf must convert an exercise's num in the same way for
    // the two to meet.
    QHash<qint64, Participant> gim;
};

// The exercises `sql` selects, %1 standing for Rot, and every participant by bib, in one read and
// from the tables themselves unless their indexes were found whole in the version read: an exercise
// a subdivision index lost, or led to another subdivision's, would be left out of a section or
// printed in another's place, and a participant read apart from her exercise would show the year of
// whoever held her bib then, once another computer had swapped bibs.
Seccio exercicisRot(store::Database &db, const QString &sql, const QVariantList &params)
{
    Seccio out;
    // Both reads sit inside one transaction, so the bibs of the exercises and those of the
    // participants belong to the same state of the database. An error in the second read keeps the
    // exercises already loaded; their participants are then missing or incomplete.
    try {
        store::Transaction lectura(db, false);
        // Only the table name is put into the text of the statement; the subdivision and apparatus
        // travel as bound parameters.
        out.rows = llegirRegistres(db, sql.arg(store::taulaSencera(db, QStringLiteral("Rot"))), params);
        store::Query q =
            db.query(QStringLiteral("select Dorsal, Fed, Dataneix from %1").arg(store::taulaSencera(db, QStringLiteral("gim"))));
        while (q.next())
            out.gim.insert(static_cast<qint64>(q.number(0)), Participant{q.text(1).trimmed(), q.value(2)});
        lectura.commit();
    } catch (const store::StoreError &) {
    }
    return out;
}

// Goes through double because the value may arrive as a number or as text; a text that is no
// number gives bib 0.
qint64 bibOf(const Registre &r)
{
    return static_cast<qint64>(r.value(QStringLiteral("num")).toDouble());
}

}  // namespace

QString horaCompeticio(const QVariant &he)
{
    if (!he.isValid() || he.isNull())
        return QString();
    const QString t = he.toString().trimmed();
    if (t.isEmpty())
        return QString();
    // One or two characters can only be an hour, with no room for a colon and minutes: "9" and
    // "09" both become "9:00".
    if (t.size() <= 2)
        return QString::number(numeroInicial(t)) + QStringLiteral(":00");
    const QStringList parts = t.split(QLatin1Char(':'));
    const int h = numeroInicial(parts.value(0));
    const int m = numeroInicial(parts.value(1));
    // Minutes are padded to two digits and the hour is not, so "09:5" prints as "9:05". Seconds in
    // the stored text are dropped.
    return QStringLiteral("%1:%2").arg(h).arg(m, 2, 10, QLatin1Char('0'));
}

// Inverse of textHora for the start of the timetable: "9:30" gives 9 * 3600 + 30 * 60 = 34200. The
// remainder keeps the result within one day, so "24:00" becomes 0. A text that does not begin with
// a digit gives -1, which the caller tells apart from midnight.
int segonsHora(const QString &hora)
{
    const QString t = hora.trimmed();
    if (t.isEmpty() || !t.at(0).isDigit())
        return -1;
    const QStringList parts = t.split(QLatin1Char(':'));
    return (numeroInicial(parts.value(0)) * 3600 + numeroInicial(parts.value(1)) * 60
            + numeroInicial(parts.value(2))) % 86400;
}

int duradaSegons(const QString &hc)
{
    // No stored duration counts as three minutes, the same 180 seconds as a text without the
    // minute mark.
    const QString t = hc.trimmed().isEmpty() ? QStringLiteral("3'") : hc.trimmed();
    if (!t.contains(QLatin1Char('\'')))
        return 180;
    // Positions are fixed: character 0 holds the minutes, character 1 the mark, characters 2 and 3
    // the seconds. "2'30" gives 120 + 30 = 150.
    int s = 60 * numeroInicial(t.left(1));
    if (t.size() > 2)
        s += numeroInicial(t.mid(2, 2));
    return s;
}

QString textHora(int segons, bool format12Hores)
{
    // The second remainder brings negative values into the day too: -60 becomes 86340, printed
    // "23:59:00".
    segons = ((segons % 86400) + 86400) % 86400;
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(segons / 3600)
                             .arg(segons / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(segons % 60, 2, 10, QLatin1Char('0'));
    // The width of 8 is that of "10:30:00", so one-digit hours line up under two-digit ones. The
    // hour itself is not converted to a 12-hour count.
    return format12Hores ? text.rightJustified(8, QLatin1Char(' ')) : text;
}

// Codes holds one message number per apparatus, in apparatus order, so the position in the table
// is the apparatus number less one. Numbers outside 1 to 6 give an empty name, which the list
// builder checks for.
QString nomAparellFulla(int aparell, int idioma)
{
    static const int Codes[] = {65, 831, 833, 68, 67, 66};
    if (aparell < 1 || aparell > 6)
        return QString();
    return MissatgeOBuit(Codes[aparell - 1], idioma);
}

QStringList OMPLIRLLISTATROTACIONS(store::Database &db, bool ordrePas, int idioma)
{
    QStringList out;
    try {
        // Rot itself unless its indexes were found whole: a subdivision whose exercises an index
        // lost would be missing from the list, one led to another's would show its apparatus.
        store::Transaction lectura(db, false);
        const QString rot = store::taulaSencera(db, QStringLiteral("Rot"));
        const QList<QVariantList> first = db.rows(QStringLiteral("Select subdivisio from %1 limit 1").arg(rot));
        if (first.isEmpty())
            return out;
        // The first row found speaks for the whole competition: subdivision 0 there means that
        // there are no subdivisions.
        const bool subdivisions = first.first().value(0).toDouble() != 0;
        const QString subdivisio = MissatgeOBuit(319, idioma).toUpper();
        // The mark and blank after the number are what subdivisioDe cuts at when the entry is read
        // back.
        const QString ord = QString(QChar(0x00AA)) + QLatin1Char(' ');
        if (ordrePas) {
            if (!subdivisions)
                return out;
            for (const QVariantList &r : db.rows(
                     QStringLiteral("Select subdivisio from %1 group by subdivisio order by subdivisio").arg(rot)))
                out << QString::number(static_cast<qint64>(r.value(0).toDouble())) + ord + subdivisio;
            return out;
        }
        // Kept outside the loops: an apparatus without a name takes the name of the entry before
        // it, or stays empty at the top of the list.
        QString nom;
        if (subdivisions) {
            for (const QVariantList &r : db.rows(QStringLiteral(
                     "Select subdivisio, aparell from %1 group by subdivisio, aparell order by subdivisio, aparell").arg(rot))) {
                const QString n = nomAparellFulla(static_cast<int>(r.value(1).toDouble()), idioma);
                if (!n.isEmpty())
                    nom = n;
                // Two blanks, a hyphen and two blanks: IMPRIMIRACTESDEPUNTUACIO looks for the
                // hyphen and skips three characters to reach the apparatus. Changing this
                // separator means changing that offset as well.
                out << QString::number(static_cast<qint64>(r.value(0).toDouble())) + ord + subdivisio
                           + QStringLiteral("  -  ") + nom.toUpper();
            }
        } else {
            for (const QVariantList &r :
                 db.rows(QStringLiteral("Select aparell from %1 group by aparell order by aparell").arg(rot))) {
                const QString n = nomAparellFulla(static_cast<int>(r.value(0).toDouble()), idioma);
                if (!n.isEmpty())
                    nom = n;
                out << nom.toUpper();
            }
        }
    } catch (const store::StoreError &) {
    }
    return out;
}

// Fills up to four apparatus columns from the categories of the subdivision in SubdivisioImpresa,
// which must be set before the call. Categories are taken in order and each adds the apparatus not
// yet listed, until the four columns are full. The old columns are cleared first, so an error
// leaves none from the section before.
void BUSCARAPARELLSCATEGORIAORDREPAS(Motor &motor)
{
    EstatMotor &st = motor.estat();
    for (int i = 0; i < 4; ++i) {
        st.AparellCat[i].clear();
        st.SegonAparellCat[i].clear();
    }
    store::Database &db = motor.dades();
    const qint64 sub = static_cast<qint64>(st.SubdivisioImpresa.trimmed().toDouble());
    try {
        // Rot itself unless its indexes were found whole: a category whose exercises a subdivision
        // index lost would take its apparatus off the columns, one led to another subdivision's
        // exercise would put that one's on.
        store::Transaction lectura(db, false);
        const QString rot = store::taulaSencera(db, QStringLiteral("Rot"));
        // One exercise that is not a group's makes the whole subdivision count as individual. That
        // picks the "i" columns of AparellsConjunts below and leaves the second apparatus empty.
        const bool individuals = !db.rows(QStringLiteral("Select Num from %1 where subdivisio = ? and conjunt = false limit 1").arg(rot),
                                          {sub})
                                      .isEmpty();
        static const char *const Suffixes[] = {"cor", "aro", "pil", "mas", "cin", "man"};
        // Apparatus already given a column, across all categories, so that two categories sharing
        // one do not list it twice.
        QList<int> listats;
        const QList<QVariantList> categories = db.rows(
            QStringLiteral("Select categoria from %1 where subdivisio = ? group by subdivisio, categoria order by categoria").arg(rot),
            {sub});
        // The categories are already in memory, so the read can end before the look-ups in
        // AparellsConjunts.
        lectura.commit();
        for (const QVariantList &c : categories) {
            QHash<QString, QVariant> row;
            try {
                store::Query q = db.query(QStringLiteral("Select * from AparellsConjunts where [Categoria] = ?"),
                                          {c.value(0)});
                if (q.next())
                    for (int i = 0; i < q.columnCount(); ++i)
                        row.insert(q.columnName(i).toLower(), q.value(i));
            } catch (const store::StoreError &) {
            }
            // A category without a row, or whose row could not be read, gets the first four
            // apparatus names, replacing columns that earlier categories had filled.
            if (row.isEmpty()) {
                for (int i = 0; i < 4; ++i)
                    st.AparellCat[i] = nomsAparells().at(i);
            } else {
                for (int a = 0; a < 6; ++a) {
                    const QString column =
                        QStringLiteral("des") + QLatin1String(Suffixes[a]) + (individuals ? QStringLiteral("i") : QString());
                    const QVariant v = row.value(column);
                    // A Null or missing column means that the category does not perform this
                    // apparatus.
                    if (!v.isValid() || v.isNull() || listats.contains(a))
                        continue;
                    listats << a;
                    for (int slot = 0; slot < 4; ++slot) {
                        if (!st.AparellCat[slot].isEmpty())
                            continue;
                        st.AparellCat[slot] = nomsAparells().at(a);
                        if (!individuals) {
                            const int d = static_cast<int>(v.toString().trimmed().toDouble());
                            // The stored number counts 1 to 5 among the five apparatus left once
                            // the column's own is removed. For a = 2 and d = 3 the remaining
                            // positions are 0, 1, 3, 4, 5, and the third of them is apparatus
                            // position 3. Other values leave the second apparatus empty.
                            if (d >= 1 && d <= 5) {
                                QStringList others = nomsAparells();
                                others.removeAt(a);
                                st.SegonAparellCat[slot] = others.at(d - 1);
                            }
                        }
                        break;
                    }
                }
            }
            // Once four columns are taken, further categories could add nothing, so the loop ends.
            bool ple = true;
            for (int i = 0; i < 4; ++i)
                ple = ple && !st.AparellCat[i].isEmpty();
            if (ple)
                break;
        }
    } catch (const store::StoreError &) {
    }
}

// Prints one section per checked subdivision and returns how many were begun, 0 when the report
// cannot be prepared. A section counts even when it has no rows or the layout has no elements.
int IMPRIMIRORDREDEPAS(Motor &motor)
{
    EstatMotor &st = motor.estat();
    Dialeg &d = motor.dialeg();
    store::Database &db = motor.dades();
    CosInforme cos(motor);
    if (!cos.preparar())
        return 0;
    QList<int> passades;
    for (int i = 0; i < d.LsSeleccioClas.size(); ++i)
        if (marcada(d, i))
            passades << i;
    // An empty list stands for a competition without subdivisions: one pass is made with
    // subdivision 0 and the first timetable row.
    const bool unica = d.LsSeleccioClas.isEmpty();
    if (unica)
        passades << 0;
    int seccions = 0;
    for (const int i : passades) {
        st.IndexSubdivisio = i;
        QList<QVariantList> horari;
        qint64 sub = 0;
        try {
            if (unica) {
                horari = db.rows(QStringLiteral("Select HE, HC from Horari limit 1"));
            } else {
                sub = subdivisioDe(d.LsSeleccioClas.at(i));
                horari = db.rows(QStringLiteral("Select HE, HC from Horari where subdivisio = ?"), {sub});
            }
        } catch (const store::StoreError &) {
        }
        // Must come before BUSCARAPARELLSCATEGORIAORDREPAS, which takes its subdivision from this
        // field.
        st.SubdivisioImpresa = QString::number(sub);
        st.HoraCompeticio = horari.isEmpty() ? QString() : horaCompeticio(horari.first().value(0));
        const int durada = duradaSegons(horari.isEmpty() ? QString() : horari.first().value(1).toString());
        st.SubdivisioConjunts = false;
        if (d.tipusParticipants == 0) {
            try {
                // Groups only means that no individual exercise is found, which also holds for a
                // subdivision without exercises. A failed read gives the same answer.
                st.SubdivisioConjunts =
                    db.rows(QStringLiteral("Select Num from rot where subdivisio = ? and Conjunt=false limit 1"), {sub})
                        .isEmpty();
            } catch (const store::StoreError &) {
                st.SubdivisioConjunts = true;
            }
        }
        const Seccio seccio = exercicisRot(db, QStringLiteral("select * from %1 where subdivisio = ? order by ordrepas"), {sub});
        const QList<Registre> &rows = seccio.rows;
        const QHash<qint64, Participant> &gim = seccio.gim;
        BUSCARAPARELLSCATEGORIAORDREPAS(motor);
        cos.iniciarSeccio();
        ++seccions;
        if (!cos.teElements())
            continue;
        // Both counters begin anew with each section: positions from 1, and the clock unset until
        // the first time is asked for.
        int corrent = 0;
        int seguent = -1;
        for (const Registre &row : rows) {
            ++corrent;
            const int aparell = static_cast<int>(row.value(QStringLiteral("aparell")).toDouble());
            // Returns true when the code belongs to this report, even if the value is left
            // untouched, and false for codes it does not handle.
            const auto valor = [&](const QString &code, QString *value) {
                if (code.startsWith(QLatin1Char('$'))) {
                    if (st.HoraCompeticio.isEmpty())
                        return true;
                    if (seguent < 0)
                        seguent = segonsHora(st.HoraCompeticio);
                    if (seguent < 0)
                        return true;
                    *value = textHora(seguent, d.format12Hores);
                    // The clock moves on each time a "$" code is asked for, not once per row. From
                    // "9:00" with "2'30" the times are 9:00:00, 9:02:30 and 9:05:00; past midnight
                    // it starts again at 0.
                    seguent = (seguent + durada) % 86400;
                    return true;
                }
                if (code.startsWith(QLatin1Char('&'))) {
                    // The digit after "&" is an apparatus number, and the cross marks the one this
                    // exercise uses.
                    if (numeroInicial(code.mid(1, 1)) == aparell)
                        *value = QStringLiteral("X");
                    return true;
                }
                if (code.startsWith(QLatin1Char('['))) {
                    // The digit after "[" is a column 1 to 4, not an apparatus. The name in that
                    // column is turned back into its number by its place in nomsAparells, plus
                    // one, and compared with the exercise's.
                    const int n = numeroInicial(code.mid(1, 1));
                    if (n >= 1 && n <= 4 && !st.AparellCat[n - 1].isEmpty()
                        && nomsAparells().indexOf(st.AparellCat[n - 1]) + 1 == aparell)
                        *value = QStringLiteral("X");
                    return true;
                }
                if (code.compare(QLatin1String("OrdrePas"), Qt::CaseInsensitive) == 0) {
                    const QVariant ordre = row.value(QStringLiteral("ordrepas"));
                    // With ChOrdreSub the position is counted within the section, otherwise the
                    // stored order is printed. An exercise with a Null order prints no number
                    // either way, though it still takes a place in the count.
                    if (!ordre.isNull() && ordre.isValid())
                        *value = d.ChOrdreSub ? QString::number(corrent) : textDe(ordre);
                    return true;
                }
                return false;
            };
            // A bib without a participant yields an empty federation.
            const auto bandera = [&] { return gim.value(bibOf(row)).fed; };
            cos.fila(row, valor, bandera, false);
        }
    }
    return seccions;
}

// Prints one section per checked entry and returns the number begun. Unlike the order of passage,
// an empty list prints nothing, since the apparatus can only come from an entry.
int IMPRIMIRACTESDEPUNTUACIO(Motor &motor)
{
    EstatMotor &st = motor.estat();
    Dialeg &d = motor.dialeg();
    store::Database &db = motor.dades();
    if (d.LsSeleccioClas.isEmpty())
        return 0;
    CosInforme cos(motor);
    if (!cos.preparar())
        return 0;
    int seccions = 0;
    for (int i = 0; i < d.LsSeleccioClas.size(); ++i) {
        if (!marcada(d, i))
            continue;
        st.IndexSubdivisio = i;
        const QString entry = d.LsSeleccioClas.at(i);
        // "1ª SUBDIVISIÓ  -  CORDA" splits at the hyphen, and skipping it with its two blanks
        // leaves "CORDA". An entry without a hyphen is an apparatus name alone and belongs to
        // subdivision 0.
        const int guio = entry.indexOf(QLatin1Char('-'));
        qint64 sub = 0;
        QString aparellText = entry;
        if (guio >= 0) {
            sub = subdivisioDe(entry);
            aparellText = entry.mid(guio + 3);
        }
        int aparell = 0;
        // The apparatus is recognised by its translated name, so d.idioma must be the language the
        // list was built in. Without a match it stays 0 and the query asks for apparatus 0.
        for (int a = 1; a <= 6; ++a)
            if (nomAparellFulla(a, d.idioma).toUpper() == aparellText.trimmed().toUpper())
                aparell = a;
        // Counted from 0 in the motor's state, whereas the database and nomAparellFulla count from
        // 1.
        st.AparellImpres = aparell - 1;
        st.SubdivisioImpresa = QString::number(sub);
        // Cleared first so that a missing timetable row or a failed read does not show the
        // previous section's time. The stored text is used as it is, without horaCompeticio.
        st.HoraCompeticio.clear();
        try {
            const QList<QVariantList> horari = db.rows(QStringLiteral("Select HE from Horari where subdivisio = ?"), {sub});
            if (!horari.isEmpty())
                st.HoraCompeticio = textDe(horari.first().value(0));
        } catch (const store::StoreError &) {
        }
        const Seccio seccio = exercicisRot(
            db, QStringLiteral("Select * from %1 where subdivisio = ? and Aparell = ? order by ordrepas"), {sub, aparell});
        const QList<Registre> &rows = seccio.rows;
        const QHash<qint64, Participant> &gim = seccio.gim;
        cos.iniciarSeccio();
        ++seccions;
        if (!cos.teElements())
            continue;
        for (const Registre &row : rows) {
            // The federation and the year of birth come from the participant's own row.
            const Participant p = gim.value(bibOf(row));
            // Answers the codes whose names differ from the exercise's columns (Dorsal is num,
            // Cognoms is nom) and the year of birth, which the exercise does not supply.
            const auto valor = [&](const QString &code, QString *value) {
                if (code == QLatin1String("$Any")) {
                    *value = anyDe(p.dataneix);
                    return true;
                }
                if (code.compare(QLatin1String("Dorsal"), Qt::CaseInsensitive) == 0) {
                    *value = textDe(row.value(QStringLiteral("num")));
                    return true;
                }
                if (code.compare(QLatin1String("Cognoms"), Qt::CaseInsensitive) == 0) {
                    *value = textDe(row.value(QStringLiteral("nom")));
                    return true;
                }
                return false;
            };
            cos.fila(row, valor, [&] { return p.fed; }, false);
        }
    }
    return seccions;
}

}  // namespace printing
