/*
 * Turns the stored group apparatus columns of a category into the six slots the rest of the
 * program works with. The column names come from the apparatus suffixes, groupSlotsOfCategory()
 * reads one row by them, and groupSlot() decodes the values of a slot, splitting the object count
 * when there is a second apparatus. LlegirAparellsConjunts() instead scans the whole table to see
 * whether the categories agree. No state is kept between calls.
 */
#include "store/groupapparatus.h"

#include <QStringList>

#include "common/apparatus.h"
#include "common/marks.h"
#include "store/database.h"
#include "store/recordset.h"

namespace store {

QString desColumn(int n)
{
    // A slot outside 1-6 gives an empty name, which desIndividualColumn() passes on rather than
    // returning a lone "I".
    const QString s = n >= 1 && n <= 6 ? common::apparatusSuffix(n) : QString();
    return s.isEmpty() ? QString() : QStringLiteral("Des") + s;
}

QString desIndividualColumn(int n)
{
    const QString d = desColumn(n);
    return d.isEmpty() ? QString() : d + QLatin1Char('I');
}

QString totColumn(int n)
{
    const QString s = n >= 1 && n <= 6 ? common::apparatusSuffix(n) : QString();
    return s.isEmpty() ? QString() : QStringLiteral("Tot") + s;
}

void repartirObjectes(QString &objectesConjunt, QString &segonAparellConjunt)
{
    if (segonAparellConjunt.isEmpty())
        return;
    segonAparellConjunt = QStringLiteral("2");
    switch (common::markThousandths(objectesConjunt)) {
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
    // Numbers from x upwards move one place so that x itself is skipped: for x = 3, 2 stays 2, 3
    // becomes 4 and 5 becomes 6.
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
    const qint64 n = common::markThousandths(des);
    // Only whole numbers name an apparatus: "2" is 2000 thousandths and gives 2, while "1.5" is
    // 1500 and leaves the slot with x alone.
    const int second = n % 1000 == 0 ? segonAparell(x, int(n / 1000)) : 0;
    if (second != 0) {
        s.second = second;
        // Must be set before the split, since repartirObjectes() changes nothing while the second
        // count is empty.
        s.secondObjects = QStringLiteral("2");
        repartirObjectes(s.objects, s.secondObjects);
    }
    return s;
}

QVector<GroupSlot> groupSlotsOfCategory(Database &db, const QString &category)
{
    QVector<GroupSlot> result;
    Recordset rs = db.openRecordset(QStringLiteral("Select * from AparellsConjunts where Categoria = ?"), {category},
                                    RecordsetType::Snapshot);
    if (rs.eof())
        return result;
    for (int x = 1; x <= 6; ++x) {
        const QString des = rs.text(desColumn(x));
        // DesXI and TotX may be absent from the table; they then read as no individuals and no
        // object count.
        const QString desI = rs.hasField(desIndividualColumn(x)) ? rs.text(desIndividualColumn(x)) : QString();
        const QVariant tot = rs.hasField(totColumn(x)) ? rs.value(totColumn(x)) : QVariant();
        result << groupSlot(x, des, tot, desI);
    }
    return result;
}

GroupApparatusDescriptions LlegirAparellsConjunts(Database &db)
{
    GroupApparatusDescriptions d;
    QStringList columns{QStringLiteral("Categoria")};
    for (int n = 1; n <= 6; ++n)
        columns << desColumn(n);
    Query q = db.query(QStringLiteral("SELECT %1 FROM AparellsConjunts").arg(columns.join(QStringLiteral(", "))));
    while (q.next()) {
        for (int i = 0; i < 6; ++i) {
            const QString value = q.text(i + 1);
            // An empty value is no description, so it does not count as a disagreement. With rows
            // "1", "" and "2", the third row's category is the one reported.
            if (value.isEmpty())
                continue;
            if (d.descripcio[i].isEmpty())
                d.descripcio[i] = value;
            else if (value != d.descripcio[i] && d.categoriaDiferent[i].isEmpty())
                d.categoriaDiferent[i] = q.text(0);
        }
    }
    return d;
}

}  // namespace store
