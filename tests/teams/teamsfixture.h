#pragma once

// Small competition files for the team tests: gymnasts with marks, teams already scored, and the
// team columns read back as text.
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "common/filtreseleccio.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "teams/equips.h"
#include "teams/penalitzacions.h"

namespace teamstest {

using store::Database;


inline const char *const MarkColumns[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};
inline const char *const TeamColumns[6] = {"EquipCor", "EquipAro", "EquipPil", "EquipMas", "EquipCin", "EquipMan"};

// "<null>" in a table stands for Null.
inline QVariant cell(const QString &s)
{
    return s == QLatin1String("<null>") ? QVariant() : QVariant(s);
}

inline QString shown(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// One gim row. Marks: six texts ("" = Null) by apparatus.
struct Gym {
    Gym(int d, const QString &c, const QStringList &m, const QString &t, const QString &cat = QStringLiteral("Infantil"))
        : dorsal(d), club(c), marks(m), total(t), category(cat)
    {
    }
    int dorsal;
    QString club;
    QStringList marks;
    QString total;
    QString category;
    QString pen;
};

// Gymnasts given as "dorsal|club|m1,m2,m3,m4,m5,m6|total": the shape used by the tables below.
inline Gym parseGym(const QString &spec)
{
    const QStringList p = spec.split(QLatin1Char('|'));
    Gym g{p.value(0).toInt(), p.value(1), p.value(2).split(QLatin1Char(',')), p.value(3)};
    while (g.marks.size() < 6)
        g.marks << QString();
    return g;
}


// The test classes of the team engine and of its window-side procedures build on this.
class TeamsFixture : public QObject {
protected:
    std::unique_ptr<testsupport::TestEnv> env;
    int fileCount = 0;

    // A fresh competition file from the template, with no participants.
    QString newFile(int numNt = 3, bool perCategory = false, bool tieBreak = false, QVariant quota = 8)
    {
        const QString path = env->path(QStringLiteral("comp%1.mdb").arg(++fileCount));
        QFile::remove(path);
        if (!QFile::copy(testsupport::templatePath(), path))
            qFatal("cannot copy the competition template");
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        Database db = Database::open(path);
        db.execute("delete from gim");
        db.execute("delete from Rot");
        db.execute("delete from PenEquip");
        db.execute("update Dades set NumNt = ?, RanquinCat = ?, Desempat = ?, QEquip = ?",
                   {numNt, perCategory, tieBreak, quota});
        return path;
    }

    static void addGym(Database &db, const Gym &g)
    {
        QVariantList v{g.dorsal, QStringLiteral("GIMNASTA %1").arg(g.dorsal), g.category.isNull() ? QVariant() : QVariant(g.category),
                       g.club.isNull() ? QVariant() : QVariant(g.club), false,
                       g.total.isEmpty() ? QVariant() : QVariant(g.total), g.pen.isEmpty() ? QVariant() : QVariant(g.pen)};
        for (int a = 0; a < 6; ++a)
            v << (g.marks.value(a).isEmpty() ? QVariant() : QVariant(g.marks.value(a)));
        db.execute("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, NoEquip, Total, PenEquip, "
                   "Corda, Aro, Pilota, Masses, Cinta, Mans) values (?, ?, ?, ?, false, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   v);
        // A club's penalty is its row of PenEquip, as the team penalty window enters it.
        if (!g.pen.isEmpty() && !g.club.isNull()
            && db.scalar("select count(*) from PenEquip where Club = ?", {g.club}).toInt() == 0)
            penalitzar(db, g.club, g.pen);
    }

    // A penalty of the club entered as the team penalty window does, and the window closed.
    static void penalitzar(Database &db, const QString &club, const QString &valor)
    {
        db.execute("insert into PenEquip (NumPen, Club, VarPen) values (?, ?, ?)",
                   {QStringLiteral("PEN%1").arg(db.scalar("select count(*) from PenEquip").toInt() + 1), club,
                    QString(valor).replace(QLatin1Char(','), QLatin1Char('.'))});
        teams::gravarPenalEquip(db, 1, 1);
    }

    // A team already scored: one row per gymnast with counted marks, counted total and team score.
    static void addScored(Database &db, int dorsal, const QString &club, const QString &score, const QStringList &counted,
                          const QString &category = QStringLiteral("Infantil"))
    {
        QVariantList v{dorsal, QStringLiteral("GIMNASTA %1").arg(dorsal), category, club, score};
        qint64 sum = 0;
        for (int a = 0; a < 6; ++a) {
            const QString m = counted.value(a);
            v << (m.isEmpty() ? QVariant() : QVariant(m));
            sum += teams::llegirMilesimes(m);
        }
        v << teams::formatEquip(sum);
        db.execute("insert into gim (Dorsal, Cognoms, Categoria, Club, Conjunt, NoEquip, ClasMillor, EquipCor, EquipAro, "
                   "EquipPil, EquipMas, EquipCin, EquipMan, EquipTot) values (?, ?, ?, ?, false, false, ?, ?, ?, ?, ?, ?, ?, ?)",
                   v);
    }

    static QVariant value(Database &db, int dorsal, const QString &column)
    {
        // Column names come from the test's own fixed lists.
        return db.scalar(QStringLiteral("select ") + column + QStringLiteral(" from gim where Dorsal = ?"), {dorsal});
    }
    static QString text(Database &db, int dorsal, const QString &column) { return shown(value(db, dorsal, column)); }

    // dorsal:value pairs of one column, in bib order, as "10=09.500 11=<null>".
    static QString columnOf(Database &db, const QString &column)
    {
        QStringList out;
        for (const auto &r : db.rows(QStringLiteral("select Dorsal, ") + column + QStringLiteral(" from gim order by Dorsal")))
            out << QStringLiteral("%1=%2").arg(r.value(0).toInt()).arg(shown(r.value(1)));
        return out.join(QLatin1Char(' '));
    }

    static common::FiltreSeleccio teamSelection(const QString &category = QString())
    {
        common::FiltreSeleccio f;
        QVector<common::CondicioSeleccio> alt{{QStringLiteral("Conjunt=false"), {}}};
        if (!category.isEmpty())
            alt.push_back({QStringLiteral("Categoria = ?"), {category}});
        else
            alt.push_back({QStringLiteral("Cognoms <> ''"), {}});
        alt.push_back(teams::condicioEquips(false));
        f.alternatives.push_back(alt);
        return f;
    }
};

}  // namespace teamstest
