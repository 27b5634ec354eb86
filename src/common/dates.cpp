/*
 * Turns typed or stored values into dates, with an invalid QDate standing for both no date and an
 * unreadable one. Typed text is matched against fixed digit patterns, split into numbers, given a
 * full year and checked against the calendar last. Stored values keep their own type where they
 * have one and otherwise go through a series of text formats.
 */
#include "common/dates.h"

#include <QRegularExpression>

namespace common {

namespace {

// With avui in 2024, 24 gives 2024 and 25 gives 1925; a year typed with four digits is kept as it
// is.
int anyComplet(int any, int xifres, const QDate &avui)
{
    if (xifres != 2)
        return any;
    const int segle = avui.year() / 100 * 100;
    return any <= avui.year() % 100 ? segle + any : segle - 100 + any;
}

}  // namespace

QDate dataTeclejada(const QString &text, bool *ok, const QDate &avui)
{
    const QString t = text.trimmed();
    // True only for empty text from here on, so each early return below reports failure without
    // touching ok again.
    if (ok)
        *ok = t.isEmpty();
    if (t.isEmpty())
        return {};
    int dia = 0, mes = 0, any = 0, xifresAny = 0;
    static const QRegularExpression nomesXifres(QStringLiteral("^\\d{6}$|^\\d{8}$"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,4})[/.\\- ]+(\\d{1,2})[/.\\- ]+(\\d{1,4})$"));
    if (nomesXifres.match(t).hasMatch()) {
        dia = t.left(2).toInt();
        mes = t.mid(2, 2).toInt();
        any = t.mid(4).toInt();
        xifresAny = int(t.size()) - 4;
    } else if (const QRegularExpressionMatch m = parts.match(t); m.hasMatch()) {
        if (m.captured(1).size() == 4) {  // year first
            any = m.captured(1).toInt();
            xifresAny = 4;
            mes = m.captured(2).toInt();
            dia = m.captured(3).toInt();
            if (m.captured(3).size() > 2)
                return {};
        } else {
            // The pattern lets one to four digits stand at either end, so lengths are checked
            // here: "15/3/008" is refused.
            if (m.captured(1).size() > 2 || (m.captured(3).size() != 2 && m.captured(3).size() != 4))
                return {};
            dia = m.captured(1).toInt();
            mes = m.captured(2).toInt();
            any = m.captured(3).toInt();
            xifresAny = int(m.captured(3).size());
        }
    } else {
        return {};
    }
    // QDate refuses impossible days such as 31/02, so no range check is needed before this.
    const QDate d(anyComplet(any, xifresAny, avui), mes, dia);
    if (d.isValid() && ok)
        *ok = true;
    return d.isValid() ? d : QDate();
}

QDate dataDesada(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    // Ten characters are the length of yyyy-MM-dd, which drops any time that follows.
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("d/M/yyyy"));
    return d;
}

}  // namespace common
