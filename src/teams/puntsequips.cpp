#include "teams/puntsequips.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "store/database.h"
#include "store/jetfunctions.h"
#include "teams/modelequips.h"
#include "teams/valorsequip.h"

namespace teams {

namespace {

const char *const ColumnesPunts[6] = {"PuntCor", "PuntAro", "PuntPil", "PuntMas", "PuntCin", "PuntMan"};
const char *const ColumnesPuntsEquip[6] = {"PuntEquipCor", "PuntEquipAro", "PuntEquipPil",
                                           "PuntEquipMas", "PuntEquipCin", "PuntEquipMan"};
constexpr int PuntEquipTot = 6;
constexpr int PuntEquipTotal = 7;
constexpr int NumEscrites = 8;

struct FilaPunts {
    qint64 rowid = 0;
    QString club;  // Null reads as the empty text
    QString clauClub;
    QString clauCategoria;
    bool categoriaNull = true;
    bool conjunt = false;
    QString cognoms;
    qint64 total = 0;
    QVariant punts[6];
    QVariant puntTot;
    QVariant valor[NumEscrites];
    QVariant desat[NumEscrites];
};

bool igual(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
}

QString nomEscrita(int c)
{
    if (c < 6)
        return QString::fromLatin1(ColumnesPuntsEquip[c]);
    return c == PuntEquipTot ? QStringLiteral("PuntEquipTot") : QStringLiteral("PuntEquipTotal");
}

}  // namespace

bool puntsEquips(store::Database &db, const PassadaPunts &p)
{
    try {
        store::Transaction tx(db);
        QVector<FilaPunts> files;
        files.reserve(qsizetype(db.scalar(QStringLiteral("select count(*) from gim")).toLongLong()));
        {
            QStringList select{QStringLiteral("rowid"), QStringLiteral("Club"), QStringLiteral("Categoria"),
                               QStringLiteral("Conjunt"), QStringLiteral("Cognoms"), QStringLiteral("Total")};
            for (const char *c : ColumnesPunts)
                select << QString::fromLatin1(c);
            select << QStringLiteral("PuntTot");
            for (int c = 0; c < NumEscrites; ++c)
                select << nomEscrita(c);
            store::Query q = db.query(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + QStringLiteral(" from gim"));
            while (q.next()) {
                FilaPunts f;
                f.rowid = q.value(0).toLongLong();
                f.club = q.text(1);
                f.clauClub = store::jetClau(f.club);
                f.categoriaNull = q.value(2).isNull();
                f.clauCategoria = store::jetClau(q.text(2));
                f.conjunt = !q.value(3).isNull() && q.value(3).toLongLong() != 0;
                f.cognoms = q.text(4);
                f.total = llegirMilesimes(q.value(5));
                for (int a = 0; a < 6; ++a)
                    f.punts[a] = q.value(6 + a);
                f.puntTot = q.value(12);
                for (int c = 0; c < NumEscrites; ++c)
                    f.valor[c] = f.desat[c] = q.value(13 + c);
                files << f;
            }
        }

        // The runs: the window's selection, or the export's rows (all, or each category in turn).
        QList<QVector<int>> runs;
        QList<QString> categoriesRun;
        if (p.finestra == FinestraPunts::Exportacio) {
            if (p.perCategoria) {
                QStringList claus;
                for (const FilaPunts &f : std::as_const(files))
                    if (!f.categoriaNull && !claus.contains(f.clauCategoria))
                        claus << f.clauCategoria;
                std::sort(claus.begin(), claus.end(), [](const QString &a, const QString &b) { return clubAbans(a, b); });
                for (const QString &c : std::as_const(claus)) {
                    QVector<int> run;
                    for (int i = 0; i < files.size(); ++i)
                        if (!files[i].categoriaNull && files[i].clauCategoria == c)
                            run << i;
                    runs << run;
                    categoriesRun << c;
                }
            } else {
                QVector<int> run;
                for (int i = 0; i < files.size(); ++i)
                    run << i;
                runs << run;
                categoriesRun << QString();
            }
        } else {
            QSet<qint64> dins;
            store::Query q = db.query(QStringLiteral("select rowid from gim where ") + p.seleccio.sql(), p.seleccio.values());
            while (q.next())
                dins.insert(q.value(0).toLongLong());
            QVector<int> run;
            for (int i = 0; i < files.size(); ++i)
                if (dins.contains(files[i].rowid))
                    run << i;
            runs << run;
            categoriesRun << QString();
        }

        // Every row of each club, in file order: the club's points reach them.
        QHash<QString, QVector<int>> filesDelClub;
        for (int i = 0; i < files.size(); ++i)
            filesDelClub[files[i].clauClub] << i;

        for (int r = 0; r < runs.size(); ++r) {
            QVector<int> run = runs[r];
            // Clubs in the file's text order; each club's rows walked apparatus by apparatus.
            QHash<QString, QVector<int>> perClub;
            QStringList clubs;
            for (int i : std::as_const(run)) {
                if (!perClub.contains(files[i].clauClub))
                    clubs << files[i].clauClub;
                perClub[files[i].clauClub] << i;
            }
            std::sort(clubs.begin(), clubs.end(), [](const QString &a, const QString &b) { return clubAbans(a, b); });
            for (const QString &club : std::as_const(clubs)) {
                QVector<int> membres = perClub.value(club);
                for (int a = 0; a < 6; ++a) {
                    std::stable_sort(membres.begin(), membres.end(), [&](int x, int y) {
                        const FilaPunts &fx = files[x];
                        const FilaPunts &fy = files[y];
                        if (fx.punts[a].isNull() != fy.punts[a].isNull())
                            return !fx.punts[a].isNull();
                        if (!fx.punts[a].isNull() && fx.punts[a].toDouble() != fy.punts[a].toDouble())
                            return fx.punts[a].toDouble() > fy.punts[a].toDouble();
                        if (fx.total != fy.total)
                            return fx.total > fy.total;
                        const int c = store::jetCompare(fx.cognoms, fy.cognoms);
                        return c != 0 ? c < 0 : fx.rowid < fy.rowid;
                    });
                    int posicio = 0;
                    for (int i : std::as_const(membres)) {
                        FilaPunts &f = files[i];
                        ++posicio;
                        f.valor[a] = posicio <= p.numNt ? f.punts[a] : QVariant();
                    }
                }
                // Each gymnast's team points and the club's.
                double suma = 0;
                for (int i : std::as_const(membres)) {
                    FilaPunts &f = files[i];
                    double s = 0;
                    int buits = 0;
                    for (int a = 0; a < 6; ++a) {
                        if (!f.valor[a].isNull())
                            s += f.valor[a].toDouble();
                        if (f.valor[a].isNull() && f.punts[a].isNull())
                            ++buits;
                    }
                    if (s != 0) {
                        f.valor[PuntEquipTot] = s;
                        suma += s;
                    } else if (buits == 6) {
                        f.valor[PuntEquipTot] = f.puntTot.isNull() ? QVariant(0.0) : QVariant(f.puntTot.toDouble());
                        if (!f.puntTot.isNull())
                            suma += f.puntTot.toDouble();
                    } else {
                        f.valor[PuntEquipTot] = 0.0;
                    }
                }
                // The club's points reach its rows as the window's statement does.
                for (int i : filesDelClub.value(club)) {
                    FilaPunts &f = files[i];
                    if (p.finestra == FinestraPunts::Classificacio && f.conjunt)
                        continue;
                    if (p.finestra == FinestraPunts::Exportacio && !categoriesRun[r].isEmpty()
                        && (f.categoriaNull || f.clauCategoria != categoriesRun[r]))
                        continue;
                    f.valor[PuntEquipTotal] = suma;
                }
            }
        }

        for (const FilaPunts &f : std::as_const(files)) {
            QStringList sets;
            QVariantList valors;
            for (int c = 0; c < NumEscrites; ++c) {
                if (igual(f.valor[c], f.desat[c]))
                    continue;
                sets << QStringLiteral("[%1] = ?").arg(nomEscrita(c));
                valors << (f.valor[c].isNull() ? QVariant() : QVariant(f.valor[c].toDouble()));
            }
            if (sets.isEmpty())
                continue;
            valors << f.rowid;
            db.execute(QStringLiteral("update gim set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where rowid = ?"),
                       valors);
        }
        tx.commit();
        return true;
    } catch (const store::StoreError &) {
        return false;
    }
}

}  // namespace teams
