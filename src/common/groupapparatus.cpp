/*
 * Derives the column names of an apparatus and turns the stored texts of a group exercise into a
 * slot. groupSlot() ties the helpers together: the des text selects a second apparatus through
 * segonAparell(), and only then does repartirObjectes() split the object count between the two.
 */
#include "common/groupapparatus.h"

#include "common/apparatus.h"
#include "common/marks.h"

namespace common {

QString desColumn(int n)
{
    const QString s = n >= 1 && n <= 6 ? apparatusSuffix(n) : QString();
    return s.isEmpty() ? QString() : QStringLiteral("Des") + s;
}

QString desIndividualColumn(int n)
{
    const QString d = desColumn(n);
    return d.isEmpty() ? QString() : d + QLatin1Char('I');
}

QString totColumn(int n)
{
    const QString s = n >= 1 && n <= 6 ? apparatusSuffix(n) : QString();
    return s.isEmpty() ? QString() : QStringLiteral("Tot") + s;
}

void repartirObjectes(QString &objectesConjunt, QString &segonAparellConjunt)
{
    if (segonAparellConjunt.isEmpty())
        return;
    segonAparellConjunt = QStringLiteral("2");
    // Comparing thousandths lets "10" and "10.0" match alike. Ten becomes 8 and 2, eight 6 and 2,
    // five 3 and 2; other counts stay whole.
    switch (markThousandths(objectesConjunt)) {
    case 10000:
        objectesConjunt = QStringLiteral("8");
        break;
    case 8000:
        objectesConjunt = QStringLiteral("6");
        break;
    case 5000:
        objectesConjunt = QStringLiteral("3");
        break;
    default:
        break;
    }
}

int segonAparell(int x, int des)
{
    if (x < 1 || x > 6 || des < 1 || des > 5)
        return 0;
    // des numbers the five apparatus other than x, so the count skips x: with x = 3, des 2 gives 2
    // and des 3 gives 4.
    return des < x ? des : des + 1;
}

QString objectCountText(const QVariant &tot)
{
    if (!tot.isValid() || tot.isNull())
        return QString();
    bool ok = false;
    const double v = tot.toDouble(&ok);
    if (!ok)
        return tot.toString().trimmed();
    return QString::number(v, 'g', 7);
}

GroupSlot groupSlot(int x, const QString &des, const QVariant &tot, const QString &desIndividual)
{
    GroupSlot s;
    s.apparatus = x;
    s.performed = !des.trimmed().isEmpty();
    s.individuals = desIndividual.trimmed() == QLatin1String("1");
    s.objects = objectCountText(tot);
    const qint64 n = markThousandths(des);
    // Only a whole number selects a second apparatus: "2.5" reads as 2500, leaves 500 and gives 0.
    const int second = n % 1000 == 0 ? segonAparell(x, int(n / 1000)) : 0;
    if (second != 0) {
        s.second = second;
        // Must be filled before the call, which does nothing when this text is empty.
        s.secondObjects = QStringLiteral("2");
        repartirObjectes(s.objects, s.secondObjects);
    }
    return s;
}

}  // namespace common
