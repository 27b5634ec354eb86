/*
 * Turns ordered rows and stored mark texts into what a ranking shows: place texts, a differential,
 * trimmed numbers, popup geometry and cell styles. Nothing here keeps state; results come back as
 * values, except that calcularReferencia rewrites the Referencia it is given. The valor it leaves
 * there is the text that diferencial measures each row against. llegirNombre turns stored text
 * into a number for the differential, the zero tests, the header band and the place colours.
 */
#include "ranking_windows/posicions.h"
#include "store/jetfunctions.h"

#include <QLocale>
#include <QtMath>

namespace ranking_windows {

bool valorBuit(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

namespace {

// The text of a value as it is stored.
QString textPosicions(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Values are compared as text, so "9.5" and "9.500" are different, while null and "" are the same.
bool mateixValor(const QVariant &a, const QVariant &b)
{
    return textPosicions(a) == textPosicions(b);
}

bool rangBuit(const QVariant &r)
{
    return valorBuit(r);
}

QString lletraQ(int q)
{
    return q == 1 ? QStringLiteral("Q") : q == 2 ? QStringLiteral("R") : QString();
}

// The qualification flag as 0, 1, 2, or -1 for anything else.
int flag(const QVariant &q)
{
    if (q.isNull())
        return -1;
    bool ok = false;
    const int v = q.toString().trimmed().toInt(&ok);
    return ok && v >= 0 && v <= 2 ? v : -1;
}

}  // namespace

// Each row is compared with the one before it, so the rows must arrive ordered by valor. A place
// number is the row's index plus one, which leaves a gap after a tie: 20, 19, 19, 18 read " 1.-",
// " 2.-", "", " 4.-". With limit 2 the third row is still listed and the fourth ends the walk.
QStringList textosPosicio(const QVector<FilaRanquing> &files, const OpcionsPosicions &o)
{
    QStringList textos;
    // A limit of 0 has to be caught here, because the test in the loop applies to positive limits
    // only.
    if (o.limit == 0)
        return textos;
    QVariant anterior;
    QVariant rangRecordat;
    QString textAnterior;
    for (int i = 0; i < files.size(); ++i) {
        const FilaRanquing &f = files.at(i);
        if (valorBuit(f.valor))
            break;
        const int n = i + 1;
        const bool empat = i > 0 && mateixValor(f.valor, anterior);
        bool comparteix = false;
        // With tie-breaks on, equal values share a place only if the row's rank is blank or equals
        // that of the row that opened the place; sharing rows do not move rangRecordat.
        if (empat)
            comparteix = !o.desempat || rangBuit(f.rang) || textPosicions(f.rang) == textPosicions(rangRecordat);
        // Past the limit only rows that share the last listed place are listed.
        if (o.limit > 0 && n > o.limit && !comparteix)
            break;
        QString t;
        if (!comparteix) {
            rangRecordat = f.rang;
            if (!o.qualificacio) {
                t = QStringLiteral(" %1.-").arg(n);
            } else {
                const int q = flag(f.qualificacio);
                t = q < 0 ? textAnterior : q == 0 ? QStringLiteral("%1.  ").arg(n) : QStringLiteral("%1.%2").arg(n).arg(lletraQ(q));
            }
        } else if (o.qualificacio) {
            const int q = flag(f.qualificacio);
            t = q < 0 ? textAnterior : lletraQ(q);
        }
        textos << t;
        textAnterior = t;
        anterior = f.valor;
    }
    return textos;
}

QString treureZerosInicials(const QString &valor, int n)
{
    if (valor.trimmed() == QLatin1String("0"))
        return QStringLiteral("0");
    QString v = valor;
    for (int k = 0; k < n && !v.isEmpty() && (v.at(0) == QLatin1Char('0') || v.at(0) == QLatin1Char(' ')); ++k)
        v.remove(0, 1);
    return v;
}

void calcularReferencia(Referencia &ref, const QVector<FilaRanquing> &files, int listades, bool perPunts,
                        const TallsReferencia &talls)
{
    // listades may exceed the rows present, so the smaller count bounds the access to files. With
    // no rows the reference value becomes empty.
    const int n = qMin(listades, int(files.size()));
    auto valorDe = [&](int row, int tall) {
        const QString v = textPosicions(files.at(row).valor);
        return perPunts ? v : treureZerosInicials(v, tall);
    };
    bool trobada = false;
    if (ref.triada && !ref.nom.trimmed().isEmpty()) {
        const QString nom = ref.nom.trimmed();
        for (int i = 0; i < n; ++i) {
            if (store::jetCompare(files.at(i).nom.trimmed(), nom) == 0) {
                ref.valor = valorDe(i, talls.triada);
                trobada = true;
            }
        }
        if (!trobada) {
            ref.nom.clear();
            ref.triada = false;
            ref.valor = n > 0 ? valorDe(0, talls.recanvi) : QString();
        }
        return;
    }
    ref.nom.clear();
    ref.triada = false;
    ref.valor = n > 0 ? valorDe(0, talls.primera) : QString();
}

// Reads the numeric start of the trimmed text: an optional sign, digits and one point. "12,350"
// gives 12.35, and a place text such as " 1.-" gives 1, which estilPosicio relies on. Text without
// a number at its start gives 0, just like a real zero.
double llegirNombre(const QVariant &v)
{
    QString t = textPosicions(v).trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    int end = 0;
    bool punt = false;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && (t.at(end).isDigit() || (!punt && t.at(end) == QLatin1Char('.')))) {
        if (t.at(end) == QLatin1Char('.'))
            punt = true;
        ++end;
    }
    return t.left(end).toDouble();
}

QString diferencial(const QString &referencia, const QVariant &valor, bool perPunts)
{
    const QChar coma = QLocale().decimalPoint().at(0);
    if (perPunts) {
        const double r = llegirNombre(referencia);
        const double v = llegirNombre(valor);
        // qFuzzyCompare is relative and of no use when one side is 0, so both sides are shifted by
        // 1.
        if (qFuzzyCompare(1.0 + r, 1.0 + v))
            return QStringLiteral("0");
        const double d = r - v;
        QString t = QString::number(qAbs(d), 'g', 15);
        t.replace(QLatin1Char('.'), coma);
        return (d < 0 ? QStringLiteral("+") : QStringLiteral("-")) + t;
    }
    QString v = textPosicions(valor).trimmed();
    // One leading zero goes so that the value can match a reference that was cut the same way:
    // "09.500" becomes "9.500", and equal marks then meet as text.
    if (v != QLatin1String("0") && !v.isEmpty() && (v.at(0) == QLatin1Char('0') || v.at(0) == QLatin1Char(' ')))
        v.remove(0, 1);
    if (v == referencia)
        return QStringLiteral("0");
    // Thousandths, rounded half away from zero, so that 20.000 - 17.750 is exactly 2.250.
    const qint64 milesimes = qRound64((llegirNombre(referencia) - llegirNombre(v)) * 1000.0);
    const qint64 a = qAbs(milesimes);
    // 2250 thousandths are padded to "02" and "250", 50 to "00" and "050"; dropping one leading
    // zero leaves 2.250 and 0.050.
    QString d = QStringLiteral("%1%2%3").arg(a / 1000, 2, 10, QLatin1Char('0')).arg(coma).arg(a % 1000, 3, 10, QLatin1Char('0'));
    if (!d.isEmpty() && (d.at(0) == QLatin1Char('0') || d.at(0) == QLatin1Char(' ')))
        d.remove(0, 1);
    return (milesimes < 0 ? QStringLiteral("+") : QStringLiteral("-")) + d;
}

namespace {
QChar primerNoBlanc(const QString &t)
{
    for (QChar c : t)
        if (c != QLatin1Char(' '))
            return c;
    return QChar();
}
bool llegeixZero(const QString &t)
{
    return llegirNombre(t) == 0.0;
}
}  // namespace

QString textAparellIndividual(const QVariant &v)
{
    // The blank test must come before llegeixZero, which reads a blank as 0. textTotalIndividual
    // has no such test, so there a blank total shows "0".
    if (valorBuit(v))
        return QString();
    const QString t = textPosicions(v);
    if (llegeixZero(t))
        return QStringLiteral("0");
    if (primerNoBlanc(t) == QLatin1Char('0'))
        return t.mid(1);
    return t;
}

QString textTotalIndividual(const QVariant &v)
{
    const QString t = textPosicions(v);
    if (llegeixZero(t))
        return QStringLiteral("0");
    if (t.size() == 7 && primerNoBlanc(t) == QLatin1Char('0'))
        return t.mid(2);
    if (t.size() == 6 && primerNoBlanc(t) == QLatin1Char('0'))
        return t.mid(1);
    return t;
}

QString textNotaAparell(const QVariant &v)
{
    const QString t = textPosicions(v);
    if (t.size() > 1 && t.at(0) == QLatin1Char('0'))
        return t.mid(1, 5);
    return t;
}

QString textValorPestanya(const QVariant &v)
{
    const QString t = textPosicions(v);
    if (llegeixZero(t))
        return QStringLiteral("0");
    // Seven characters are taken as three integer places, a separator and three decimals; whatever
    // stands at index 3 becomes a point. "009,500" gives "9.500" and "012,500" gives "12.500".
    // "00" has to be tested before "0", which would match it too.
    if (t.size() == 7) {
        const QString decimals = t.mid(4, 3);
        if (t.startsWith(QLatin1String("00")))
            return t.mid(2, 1) + QLatin1Char('.') + decimals;
        if (t.startsWith(QLatin1Char('0')))
            return t.mid(1, 2) + QLatin1Char('.') + decimals;
        if (t.startsWith(QLatin1String(" 0")))
            return t.mid(2, 1) + QLatin1Char('.') + decimals;
        return t.left(3) + QLatin1Char('.') + decimals;
    }
    if (t.size() == 6 && primerNoBlanc(t) == QLatin1Char('0'))
        return t.mid(1);
    return t;
}

PlacaPopup situarPopup(int rows, int filaVisible, int gridTop)
{
    PlacaPopup p;
    // The height reaches its cap at five rows (244 * 5 + 301 = 1521, cut to 1520); the scroll bar
    // starts at six.
    p.height = qMin(244 * rows + 301, 1520);
    p.scroll = rows >= 6;
    const int k = (filaVisible >= 0 && filaVisible <= 2) ? 15 : 0;
    // The step of 239 twips is the row height FinestraRanquing gives its grid, so both must change
    // together. Five popup rows at visible row 3 give o = 1252 and open below, at gridTop + 967.
    // At row 14, o = 3881 and the sum 5401 passes 4700, so the popup opens above, at gridTop +
    // 1821.
    const int o = 239 * filaVisible + 535 - k;
    if (p.height + o > 4700)
        p.top = gridTop - 510 + o - p.height - 30;
    else
        p.top = gridTop - 510 + o + 225;
    return p;
}

QString repartirObjectes(const QString &objectes)
{
    const QString t = objectes.trimmed();
    if (t == QLatin1String("10"))
        return QStringLiteral("8");
    if (t == QLatin1String("8"))
        return QStringLiteral("6");
    if (t == QLatin1String("5"))
        return QStringLiteral("3");
    return objectes;
}

BandaAparell bandaAparell(int aparell, const QVariant &descripcio, const QVariant &objectes)
{
    BandaAparell b;
    b.imApa = aparell;
    if (descripcio.isNull())
        return b;
    const int m = int(llegirNombre(descripcio));
    const QString tot = textPosicions(objectes);
    if (m == 0) {
        b.lbApa2 = tot;
        return b;
    }
    if (m >= 1 && m <= 5) {
        // The m-th of the other five apparatus, in apparatus order.
        int k = 0;
        for (int a = 1; a <= 6; ++a) {
            if (a == aparell)
                continue;
            // For aparell 3 and m = 3 the count passes 1 and 2, skips 3 and stops the choice at 4.
            if (++k == m)
                b.imApa = a;
        }
    }
    b.imApa2 = aparell;
    // For the known totals the two labels add up again: 8 + 2 = 10, 6 + 2 = 8, 3 + 2 = 5. Another
    // total passes through unchanged.
    b.lbApa = repartirObjectes(tot);
    b.lbApa2 = QStringLiteral("2");
    return b;
}

QColor colorEstil(Estil e)
{
    switch (e) {
    case Estil::RanPrimer:
    case Estil::RanPrimerF:
        return QColor(255, 255, 0);
    case Estil::RanSegon:
    case Estil::RanSegonF:
        return QColor(255, 255, 255);
    case Estil::RanTercer:
    case Estil::RanTercerF:
        return QColor(255, 0, 0);
    case Estil::Competicio:
        return QColor(0, 0, 128);
    case Estil::Diferencial:
        return QColor(0, 128, 0);
    case Estil::NoEntra:
        return QColor(0, 128, 128);
    case Estil::NoNota:
    case Estil::NoNotaBold:
        return QColor(128, 128, 128);
    default:
        return QColor();
    }
}

int negretaEstil(Estil e)
{
    switch (e) {
    case Estil::SiNagreta:
    case Estil::NoNotaBold:
        return 1;
    case Estil::RanPrimerF:
    case Estil::RanSegonF:
    case Estil::RanTercerF:
    case Estil::Competicio:
    case Estil::NoNagreta:
    case Estil::NoEntra:
    case Estil::NoNota:
        return 0;
    default:
        return -1;
    }
}

Estil estilPosicio(const QString &text)
{
    // A shared place has an empty text or just a letter and reads as 0, so it gets no place
    // colour.
    const int n = int(llegirNombre(text));
    return n == 1 ? Estil::RanPrimer : n == 2 ? Estil::RanSegon : n == 3 ? Estil::RanTercer : Estil::Cap;
}

}  // namespace ranking_windows
