/*
 * Turns the records of the team query into list rows and works out the texts beside them: places,
 * distances and trimmed scores. construirEquips walks the records once, opening a team row when
 * the club changes and then adding gymnast rows, so it needs a team's records together, the best
 * gymnast first, and records without a team score last. It also picks the reference score that
 * diferencialEquip takes to measure a team row. Stored scores may carry leading zeros and a comma,
 * which is why the helpers differ in how they read and trim them.
 */
#include "ranking_windows/equips.h"

#include <QLocale>
#include <QtMath>

#include "common/apparatus.h"
#include "ranking_windows/posicions.h"
#include "store/jetfunctions.h"

namespace ranking_windows {

namespace {

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QChar coma()
{
    return QLocale().decimalPoint().at(0);
}

// d in the pattern "00.000" under the locale's decimal point, without its sign.
QString patro(double d)
{
    // Rounding to whole thousandths before splitting lets the carry through: 9.9996 becomes 10000,
    // hence 10 and 000. Callers add the sign themselves.
    const qint64 m = qAbs(qRound64(d * 1000.0));
    return QStringLiteral("%1%2%3").arg(m / 1000, 2, 10, QLatin1Char('0')).arg(coma()).arg(m % 1000, 3, 10, QLatin1Char('0'));
}

QString sumaText(const QVariant &s, bool marca)
{
    if (s.isNull())
        return QString();
    const double v = s.toDouble();
    if (v == 0.0)
        return QStringLiteral("0");
    return marca ? patro(v) : s.toString();
}

// A team's score as the reference: up to two leading "0" or blank characters removed, the first ","
// read as ".".
QString valorReferencia(const QVariant &v, bool perPunts)
{
    if (perPunts)
        return text(v);
    QString t = text(v);
    // A lone "0" is caught first, or the loop below would strip it to an empty text.
    if (t.trimmed() == QLatin1String("0"))
        return QStringLiteral("0");
    for (int k = 0; k < 2 && !t.isEmpty() && (t.at(0) == QLatin1Char('0') || t.at(0) == QLatin1Char(' ')); ++k)
        t.remove(0, 1);
    const int c = t.indexOf(QLatin1Char(','));
    if (c >= 0)
        t[c] = QLatin1Char('.');
    return t;
}

}  // namespace

double valorInicial(const QVariant &v)
{
    const QString t = text(v).trimmed();
    int end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    bool punt = false;
    // A second point ends the number, as a comma or a letter does: "1.2.3" is cut to "1.2".
    // Without digits the conversion fails and gives 0.
    while (end < t.size() && (t.at(end).isDigit() || (!punt && t.at(end) == QLatin1Char('.')))) {
        if (t.at(end) == QLatin1Char('.'))
            punt = true;
        ++end;
    }
    return t.left(end).toDouble();
}

QString formaCurta(const QVariant &v)
{
    const QString t = text(v);
    if (valorInicial(t) == 0.0)
        return t.isEmpty() ? QString() : QStringLiteral("0");
    // "09,500" shows as "9,500": the comma stays, unlike in the two forms below.
    if (t.trimmed().startsWith(QLatin1Char('0')))
        return t.mid(1, 6);
    return t;
}

QString formaPuntuacio(const QVariant &v)
{
    if (valorInicial(v) == 0.0)
        return QStringLiteral("0");
    QString t = text(v).trimmed();
    // Index 3 holds the separator in the team pattern: "045,350" becomes "045.350", then "45.350".
    // In a text such as "45.350" it is a digit and is left alone.
    if (t.size() > 3 && !t.at(3).isDigit())
        t[3] = QLatin1Char('.');
    for (int k = 0; k < 2 && t.startsWith(QLatin1Char('0')); ++k)
        t.remove(0, 1);
    return t;
}

QString formaTotal(const QVariant &v)
{
    // The decimal separator read as ".", wherever the stored pattern puts it ("09,500" and the team
    // pattern "052,000" alike), then one leading zero dropped.
    QString t = text(v).trimmed();
    // Starts at 1 so that a leading sign is passed over, and stops at the first character that is
    // not a digit.
    for (int i = 1; i < t.size(); ++i)
        if (!t.at(i).isDigit()) {
            if (t.at(i) == QLatin1Char(','))
                t[i] = QLatin1Char('.');
            break;
        }
    if (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

LlistaEquips construirEquips(const QVector<QVariantHash> &registres, const OpcionsEquips &o,
                             const std::function<QVariant(const QString &, const QString &)> &suma)
{
    LlistaEquips l;
    const bool perPunts = o.mode == ModeEquips::ConsultaPunts;
    const bool consulta = o.mode != ModeEquips::Competicio;
    const QString decisiu = perPunts ? QStringLiteral("PuntEquipTotal") : QStringLiteral("ClasMillor");
    const QString membre = perPunts ? QStringLiteral("PuntEquipTot") : QStringLiteral("EquipTot");
    int n = 0;
    int membres = 0;
    QString clubActual;
    bool primerEquip = true;
    QVariant anterior;
    QVariant rangAnterior;
    QString recordat;
    QVariant millor;
    bool trobada = false;
    QString primerValor;
    // The name is lowered before the lookup, so the records' keys must be in lower case.
    const auto camp = [](const QVariantHash &r, const QString &nom) { return r.value(nom.toLower()); };
    for (const QVariantHash &r : registres) {
        // Ends the list instead of skipping the record: a scored record placed after this one
        // would be lost.
        if (camp(r, QStringLiteral("ClasMillor")).isNull())
            break;
        const QVariant club = camp(r, QStringLiteral("club"));
        if (club.isNull())
            continue;
        // One club is one team whatever the case of its text, as the file's team pass has it.
        if (primerEquip || store::jetCompare(club.toString(), clubActual) != 0) {
            // A team row.
            ++n;
            membres = 0;
            const QVariant valor = camp(r, decisiu);
            const QVariant rang = camp(r, QStringLiteral("RanEquip"));
            QString t;
            if (!o.qualificacio) {
                t = QStringLiteral(" %1.-").arg(n);
            } else {
                const QString q = text(camp(r, QStringLiteral("QEquip"))).trimmed();
                // A value other than 0, 1 or 2, or none, repeats the previous team's text.
                t = q == QLatin1String("0")   ? QStringLiteral("%1.  ").arg(n)
                    : q == QLatin1String("1") ? QStringLiteral("%1.Q").arg(n)
                    : q == QLatin1String("2") ? QStringLiteral("%1.R").arg(n)
                                              : recordat;
            }
            // Teams still tied after the tie-break rounds share the place, as the team report does.
            const bool empat = !primerEquip && text(valor) == text(anterior) &&
                               (!o.desempat || valorBuit(rang) || text(rang) == text(rangAnterior));
            // A tied team repeats the previous text while n has moved on, so with the first two of
            // three teams tied the places read " 1.-", " 1.-", " 3.-".
            if (valor.isNull() || empat)
                t = recordat;
            recordat = t;
            clubActual = club.toString();
            anterior = valor;
            rangAnterior = rang;
            const QString ref = valorReferencia(valor, perPunts);
            if (primerEquip)
                primerValor = ref;
            if ((o.clubReferencia.trimmed().isEmpty() && primerEquip) ||
                (!o.clubReferencia.trimmed().isEmpty() && store::jetCompare(clubActual.trimmed(), o.clubReferencia.trimmed()) == 0)) {
                l.referencia = ref;
                trobada = true;
            }
            millor = camp(r, membre);
            primerEquip = false;
            FilaEquip e;
            // esEquip tells team rows by posicio not being empty, so a blank stands in when there
            // is no earlier text to repeat, as for a first team without a value.
            e.posicio = t.isEmpty() ? QStringLiteral(" ") : t;
            e.club = clubActual;
            e.puntuacio = camp(r, QStringLiteral("ClasMillor"));
            // diferencialEquip reads PuntEquipTotal from penal in ConsultaPunts mode, so that mode
            // needs ambPunts on as well.
            if (o.mode == ModeEquips::Competicio)
                e.penal = camp(r, QStringLiteral("PenEquip"));
            else if (o.ambPunts)
                e.penal = camp(r, QStringLiteral("PuntEquipTotal"));
            for (int a = 1; a <= 6; ++a) {
                const QString suf = common::apparatusSuffix(a);
                e.valors[a - 1] = sumaText(suma(QStringLiteral("Equip") + suf, clubActual), true);
                if (o.ambPunts)
                    e.punts[a - 1] = sumaText(suma(QStringLiteral("PuntEquip") + suf, clubActual), false);
            }
            l.files << e;
        }
        // The record that opened the team also comes through here and gives its first gymnast row.
        // With numGm 0 there is no limit; surplus records are passed over until the club changes.
        if (o.numGm > 0 && membres >= o.numGm)
            continue;
        // A gymnast row.
        FilaEquip g;
        g.nom = text(camp(r, QStringLiteral("cognoms")));
        g.club = clubActual;
        g.puntuacio = camp(r, QStringLiteral("EquipTot"));
        for (int a = 1; a <= 6; ++a) {
            const QString suf = common::apparatusSuffix(a);
            g.valors[a - 1] = camp(r, QStringLiteral("Equip") + suf);
            g.notes[a - 1] = camp(r, common::apparatusColumn(a));
            g.rangs[a - 1] = camp(r, QStringLiteral("Ran") + suf);
            g.punts[a - 1] = camp(r, QStringLiteral("PuntEquip") + suf);
            g.puntsPropis[a - 1] = camp(r, QStringLiteral("Punt") + suf);
        }
        g.puntsEquipTot = camp(r, QStringLiteral("PuntEquipTot"));
        if (consulta) {
            g.numCom = camp(r, QStringLiteral("NumCom"));
            g.llicencia = camp(r, QStringLiteral("licencia"));
        }
        // Her distance to the team's best gymnast.
        if (membres == 0) {
            g.diferencial = QStringLiteral("0");
        } else if (!perPunts) {
            const QString seu = text(g.puntuacio);
            if (seu.size() < 3) {
                g.diferencial = QString();
            } else if (seu == text(millor)) {
                g.diferencial = QStringLiteral("0");
            } else {
                // patro drops the sign, so the minus added below holds as long as nobody in the
                // team beats its first gymnast. A gap of 1.25 gives "01,250", then "1,250", then
                // "-1,250" under a comma locale.
                QString d = patro(llegirNombre(millor) - llegirNombre(seu));
                if (!d.isEmpty() && (d.at(0) == QLatin1Char('0') || d.at(0) == QLatin1Char(' ')))
                    d.remove(0, 1);
                g.diferencial = QStringLiteral("-") + d;
            }
        } else {
            const double d = llegirNombre(millor) - llegirNombre(g.puntsEquipTot);
            g.diferencial = d == 0.0 ? QStringLiteral("0") : QStringLiteral("-") + QString::number(d, 'g', 15);
        }
        ++membres;
        l.files << g;
    }
    // When the chosen club is not listed the choice is dropped and the first team's score serves
    // as reference; with no team rows both texts are empty.
    if (trobada) {
        l.clubReferencia = o.clubReferencia;
    } else {
        l.clubReferencia.clear();
        l.referencia = primerValor;
    }
    return l;
}

QString diferencialEquip(const QString &referencia, const FilaEquip &equip, ModeEquips mode)
{
    if (mode == ModeEquips::ConsultaPunts) {
        const QString v = text(equip.penal);
        if (v.trimmed() == QLatin1String("0") || valorInicial(v) == valorInicial(referencia))
            return QStringLiteral("0");
        // Positive means behind the reference: 120 against 112.5 gives 7.5 with a minus, and a
        // team ahead gets a plus.
        const double d = valorInicial(referencia) - valorInicial(v);
        if (d == 0.0)
            return QStringLiteral("0");
        QString t = QString::number(qAbs(d), 'g', 15);
        t.replace(QLatin1Char('.'), coma());
        return (d < 0 ? QStringLiteral("+") : QStringLiteral("-")) + t;
    }
    QString v = text(equip.puntuacio).trimmed();
    // One leading zero goes here but up to two in the reference, so "009,500" does not match
    // "9.500" as text and is left to the rounded comparison further down.
    if (v != QLatin1String("0") && !v.isEmpty() && (v.at(0) == QLatin1Char('0') || v.at(0) == QLatin1Char(' ')))
        v.remove(0, 1);
    const int c = v.indexOf(QLatin1Char(','));
    if (c >= 0)
        v[c] = QLatin1Char('.');
    if (v == referencia.trimmed())
        return QStringLiteral("0");
    // The reference already has its point, so valorInicial reads its decimals. The score may still
    // have the stored comma, where valorInicial would stop and read "045,350" as 45, hence
    // llegirNombre.
    const double d = valorInicial(referencia) - llegirNombre(equip.puntuacio);
    if (qRound64(d * 1000.0) == 0)
        return QStringLiteral("0");
    QString t = patro(d);
    if (!t.isEmpty() && (t.at(0) == QLatin1Char('0') || t.at(0) == QLatin1Char(' ')))
        t.remove(0, 1);
    return (d < 0 ? QStringLiteral("+") : QStringLiteral("-")) + t;
}

}  // namespace ranking_windows
