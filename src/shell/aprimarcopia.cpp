// The thinning of a copied competition.
#include "shell/aprimarcopia.h"

#include <stdexcept>

#include "common/apparatus.h"
#include "common/messages.h"
#include "ranking/opcions.h"
#include "ranking/qualificacio.h"
#include "scoring/correccions.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/recordset.h"
#include "teams/actualitzarequips.h"
#include "teams/dadesequips.h"

namespace shell {

namespace {

// A qualification flag: 1 qualified, 2 reserve, 0 not, -1 never computed (Null or empty).
int flag(const QVariant &v)
{
    if (v.isNull())
        return -1;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return -1;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? static_cast<int>(d) : -1;
}

bool boolean(const QVariant &v)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d != 0;
    return v.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// A finalist by one flag: qualified, or with reserves anything but "not qualified". A flag never
// computed never makes a finalist.
bool finalista(int f, bool reserves)
{
    return reserves ? (f > 0) : (f == 1);
}

// The apparatus an apparatus finalist loses: without reserves one whose flag is not 1, with
// reserves one whose flag is 0. A flag never computed never removes an apparatus.
bool perdAparell(int f, bool reserves)
{
    if (f < 0)
        return false;
    return reserves ? (f == 0) : (f != 1);
}

void buidarColumnes(store::Database &db, const QString &table, const QStringList &columns)
{
    if (!db.hasTable(table))
        return;
    const QStringList present = db.columnNames(table);
    for (const QString &c : columns) {
        bool found = false;
        for (const QString &p : present)
            if (p.compare(c, Qt::CaseInsensitive) == 0)
                found = true;
        if (found)
            db.execute(QStringLiteral("Update %1 set [%2] = Null").arg(table, c));
    }
}

void buidarTaula(store::Database &db, const QString &table)
{
    if (db.hasTable(table))
        db.execute(QStringLiteral("delete from [%1]").arg(table));
}

}  // namespace

int concursDeFinal(int tipus)
{
    if (tipus >= 0 && tipus <= 3)
        return tipus + 1;
    return 2;
}

const QStringList &columnesResultatsGim()
{
    static const QStringList c{
        QStringLiteral("Pilota"),   QStringLiteral("Masses"),   QStringLiteral("Aro"),       QStringLiteral("Cinta"),
        QStringLiteral("Mans"),     QStringLiteral("Corda"),    QStringLiteral("Total"),     QStringLiteral("RanAro"),
        QStringLiteral("RanPil"),   QStringLiteral("RanMas"),   QStringLiteral("RanCin"),    QStringLiteral("RanMan"),
        QStringLiteral("RanCor"),   QStringLiteral("RanTot"),   QStringLiteral("RanEquip"),  QStringLiteral("Desempat"),
        QStringLiteral("ClasMillor"), QStringLiteral("EquipAro"), QStringLiteral("EquipPil"), QStringLiteral("EquipMas"),
        QStringLiteral("EquipCin"), QStringLiteral("EquipMan"), QStringLiteral("EquipCor"),  QStringLiteral("EquipTot"),
        QStringLiteral("EquipTotal"), QStringLiteral("QCor"),   QStringLiteral("QAro"),      QStringLiteral("QPil"),
        QStringLiteral("QMas"),     QStringLiteral("QCin"),     QStringLiteral("QMan"),      QStringLiteral("QTot"),
        QStringLiteral("QConjun"),  QStringLiteral("QEquip"),   QStringLiteral("PenEquip")};
    return c;
}

const QStringList &columnesResultatsRot()
{
    static const QStringList c{
        QStringLiteral("EXPEXE"),  QStringLiteral("D1"),      QStringLiteral("D2"),      QStringLiteral("D3"),
        QStringLiteral("D4"),      QStringLiteral("A1"),      QStringLiteral("A2"),      QStringLiteral("TOTALEXE"),
        QStringLiteral("TOTAL"),   QStringLiteral("TOTALD"),  QStringLiteral("TOTALA"),  QStringLiteral("TOTALE"),
        QStringLiteral("A3"),      QStringLiteral("A4"),      QStringLiteral("E1"),      QStringLiteral("E2"),
        QStringLiteral("E3"),      QStringLiteral("E4"),      QStringLiteral("TEMPS"),   QStringLiteral("TOTALD1"),
        QStringLiteral("TOTALD2"), QStringLiteral("PANAL"),   QStringLiteral("PanalL"),  QStringLiteral("PanalT"),
        QStringLiteral("PanalO"),  QStringLiteral("EXEELE")};
    return c;
}

ResultatAprimar aprimarCopia(store::Database &db, const OpcionsCopia &o, const QString &textCap,
                             const std::function<bool()> &esborrarResultatsFinal)
{
    ResultatAprimar r;

    // 1. The finalists of the final.
    if (o.classificar) {
        const int tipus = (o.tipus >= 0 && o.tipus <= 4) ? o.tipus : 1;
        bool qualificacio = false;
        {
            store::Recordset dades = db.openRecordset(QStringLiteral("Select * from Dades"));
            dades.moveFirst();
            dades.edit();
            dades.setValue(QStringLiteral("Concurs"), concursDeFinal(tipus));
            dades.update();
            qualificacio = boolean(dades.value(QStringLiteral("Qualificacio")));
        }
        // The flags stored in the source are used as they are when its qualification is on;
        // otherwise they are computed on the copy.
        if (!qualificacio) {
            const ranking::ResultatQualificacio q = ranking::calcularQualificats(db, ranking::llegirOpcions(db).quotes);
            // Stopped by the file, it is told by its cause.
            if (!q.ok && q.numeroError)
                throw store::StoreError(q.numeroError, q.error, q.objecteError);
            if (!q.ok)
                throw std::runtime_error(q.error.toStdString());
        }
        if (tipus == 0 || tipus == 3) {
            teams::PassadaFitxer passada;
            passada.classificar = passada.qualificar = true;
            if (!teams::passadaFitxer(db, teams::llegirOpcions(db), passada))
                throw std::runtime_error("the team values could not be computed");
        }
        r.copiaFinal = true;

        static const char *const QApa[] = {"QCor", "QAro", "QPil", "QMas", "QCin", "QMan"};
        QString sql = QStringLiteral("Select Dorsal, Conjunt, QTot, QEquip, QConjun");
        for (const char *q : QApa)
            sql += QStringLiteral(", ") + QLatin1String(q);
        // Each participant is read with her key, inside the write, from the table itself, and
        // written by her row there checked against her key: exactly one row, or the copy is refused
        // as the damaged file it shows. (A source of an earlier version has no key yet: its
        // participant is her bib, which nothing else moves in this copy.)
        const bool ambClau = db.hasColumn(QStringLiteral("gim"), QStringLiteral("IdGim"));
        sql += ambClau ? QStringLiteral(", IdGim from gim not indexed") : QStringLiteral(", Null from gim not indexed");
        const QString seva = ambClau ? QStringLiteral("IdGim is ?") : QStringLiteral("? is null");

        store::Transaction tx(db);
        const QList<QVariantList> files = db.rows(sql);
        for (const QVariantList &f : files) {
            const QVariant dorsal = f[0];
            const QVariantList participant{dorsal, f[11]};
            const bool conjunt = boolean(f[1]);
            const int qTot = flag(f[2]);
            const int qEquip = flag(f[3]);
            const int qConjun = flag(f[4]);
            int qApa[6];
            bool finalistaAparell = false;
            for (int a = 0; a < 6; ++a) {
                qApa[a] = flag(f[5 + a]);
                if (finalista(qApa[a], o.reserves))
                    finalistaAparell = true;
            }
            enum { Treure, Sencer, Aparells } decisio = Treure;
            if (conjunt) {
                if ((tipus == 0 || tipus == 4) && qConjun == 1)
                    decisio = Sencer;
            } else {
                const bool total = finalista(qTot, o.reserves);
                const bool equip = qEquip == 1;
                switch (tipus) {
                case 0:
                    decisio = total ? Sencer : finalistaAparell ? Aparells : equip ? Sencer : Treure;
                    break;
                case 1:
                    decisio = total ? Sencer : Treure;
                    break;
                case 2:
                    decisio = finalistaAparell ? Aparells : Treure;
                    break;
                case 3:
                    decisio = equip ? Sencer : Treure;
                    break;
                default:
                    break;
                }
            }
            const bool teDorsal = !dorsal.isNull() && !dorsal.toString().isEmpty();
            if (decisio == Aparells) {
                for (int a = 1; a <= 6; ++a) {
                    if (!perdAparell(qApa[a - 1], o.reserves))
                        continue;
                    store::executarExacte(db,
                                          QStringLiteral("Update gim set [%1] = Null, Total = Null, [Ran%2] = Null, RanTot = Null "
                                                         "where Dorsal = ? and %3")
                                              .arg(common::apparatusColumn(a), common::apparatusSuffix(a), seva),
                                          participant, 1);
                    if (teDorsal) {
                        store::executarSobreTotes(db, QStringLiteral("Rot"), QString(), {}, QStringLiteral("Num = ? and Aparell = ?"),
                                                  {dorsal, a});
                        scoring::oblidarCorreccions(db, dorsal.toInt(), a);
                    }
                }
            } else if (decisio == Treure) {
                if (teDorsal) {
                    // The copy carries the source's indexes as they are: one that lost her
                    // exercises would keep them in the final under no participant.
                    store::executarSobreTotes(db, QStringLiteral("Rot"), QString(), {}, QStringLiteral("Num = ?"), {dorsal});
                    scoring::oblidarCorreccionsDelDorsal(db, dorsal.toLongLong());
                }
                store::executarExacte(db, QStringLiteral("delete from gim where Dorsal = ? and ") + seva, participant, 1);
                ++r.eliminats;
            }
        }
        tx.commit();
    }

    // 2. What is to be cleared. A copy for a final that keeps its results may still drop them.
    bool esborrarGrups = !o.grups;
    bool esborrarResultats = !o.resultats;
    if (o.resultats && r.copiaFinal && esborrarResultatsFinal)
        esborrarResultats = esborrarResultatsFinal();
    r.resultatsEsborrats = esborrarResultats;

    store::Transaction tx(db);
    if (esborrarGrups) {
        // The none entry stays, also when the source holds it in another language (it is put
        // into the current language when the file is opened).
        QVariantList cap{textCap};
        for (int language = 1; language <= 4; ++language) {
            try {
                cap << common::Missatge(8, language);
            } catch (const common::MissingText &) {
                cap << textCap;
            }
        }
        db.execute(QStringLiteral("delete from Grups where Grup not in (?, ?, ?, ?, ?)"), cap);
        db.execute(QStringLiteral("Update gim set Grup = Null"));
    }
    if (esborrarResultats) {
        buidarColumnes(db, QStringLiteral("gim"), columnesResultatsGim());
        buidarTaula(db, QStringLiteral("PenEquip"));
    }
    if (!o.jutges)
        buidarTaula(db, QStringLiteral("Jutges"));
    if (!o.entrenadors)
        buidarTaula(db, QStringLiteral("Entrenador"));
    if (!o.rotacio) {
        buidarTaula(db, QStringLiteral("Rot"));
        buidarTaula(db, QStringLiteral("Horari"));
    } else if (esborrarResultats) {
        buidarColumnes(db, QStringLiteral("Rot"), columnesResultatsRot());
        db.execute(QStringLiteral("Update Rot set Veri = 0"));
        db.execute(QStringLiteral("Update Rot set Control = 0"));
    }
    // The scorers' corrections go with the marks they were noted on.
    if (!o.rotacio || esborrarResultats)
        scoring::oblidarTotesLesCorreccions(db);
    tx.commit();
    return r;
}

}  // namespace shell
