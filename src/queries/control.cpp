#include "queries/control.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

#include "store/canvis.h"
#include "store/database.h"
#include "store/jetfunctions.h"

namespace queries {

namespace {

const char *const ColumnesControl[8] = {"Competicio", "Exclou", "cognoms", "Licencia",
                                        "Dataneix", "Categoria", "Club", "Fed"};

}  // namespace

int assignarCodisProvisionals(store::Database &db)
{
    // The rows are read inside the transaction that writes by their row ids.
    store::Transaction t(db);
    const QList<QVariantList> sense = db.rows(QStringLiteral(
        "SELECT rowid, cognoms FROM Notes WHERE Licencia IS NULL OR Licencia = 0 ORDER BY cognoms"));
    if (sense.isEmpty())
        return 0;
    const QVariant maxim = db.scalar(QStringLiteral("SELECT max(Licencia) FROM Notes WHERE Licencia IS NOT NULL"));
    qint64 codi = maxim.isNull() ? 9 : maxim.toLongLong() + 10;
    QString anterior;
    bool primer = true;
    for (const QVariantList &r : sense) {
        const QString nom = r.value(1).toString();
        if (primer || store::jetCompare(nom, anterior) != 0)
            ++codi;
        primer = false;
        anterior = nom;
        db.execute(QStringLiteral("UPDATE Notes SET Licencia = ? WHERE rowid = ?"), {codi, r.value(0)});
    }
    t.commit();
    return sense.size();
}

QString FilaControl::text(int columna) const
{
    const QVariant &v = valors[columna - 2];
    if (v.isNull())
        return QString();
    if (columna == 4) {
        const QDateTime dt = v.toDateTime();
        if (dt.isValid())
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return v.toString();
}

QVector<FilaControl> llegirFilesControl(store::Database &db)
{
    QVector<FilaControl> out;
    for (const QVariantList &r : db.rows(QStringLiteral(
             "SELECT rowid, Competicio, Exclou, cognoms, Licencia, Dataneix, Categoria, Club, Fed, Id_Compe "
             "FROM Notes ORDER BY cognoms, Licencia, Id_Compe"))) {
        FilaControl f;
        f.rowid = r.value(0).toLongLong();
        f.competicio = r.value(1).toString();
        f.exclou = r.value(2).toInt() != 0;
        for (int c = 0; c < 6; ++c)
            f.valors[c] = r.value(3 + c);
        f.idCompe = r.value(9).toInt();
        out << f;
    }
    return out;
}

int estatFilaControl(store::Database &db, const FilaControl &mostrada)
{
    const QList<QVariantList> ara = db.rows(
        QStringLiteral("SELECT Competicio, Id_Compe, cognoms, Licencia FROM Notes WHERE rowid = ?"), {mostrada.rowid});
    if (ara.isEmpty())
        return 1330;
    const QVariantList &f = ara.first();
    if (!store::mateixosValors(f, {mostrada.competicio, mostrada.idCompe, mostrada.valors[0], mostrada.valors[1]}))
        return 1336;
    return 0;
}

int escriureCella(store::Database &db, const FilaControl &mostrada, int columna, const QVariant &valor)
{
    if (columna < 1 || columna > 7)
        return 0;
    // The row is found and checked inside the write: a row id read at the load names another
    // row once the shown one is deleted.
    store::Transaction tx(db);
    if (const int codi = estatFilaControl(db, mostrada))
        return codi;
    const QVariant carregat = columna == 1 ? QVariant(mostrada.exclou) : mostrada.valors[columna - 2];
    if (store::mateixValor(carregat, valor))
        return 0;
    db.execute(QStringLiteral("UPDATE Notes SET [%1] = ? WHERE rowid = ?").arg(QLatin1String(ColumnesControl[columna])),
               {valor, mostrada.rowid});
    tx.commit();
    return 0;
}

void excloureTots(store::Database &db, bool exclou)
{
    db.execute(QStringLiteral("UPDATE Notes SET Exclou = ?"), {exclou});
}

int filesSenseCodi(store::Database &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE Licencia IS NULL OR Licencia = 0")).toInt();
}

PasControl BuscarErrors(const QVector<FilaControl> &files, EstatControl &estat)
{
    PasControl p;
    // A difference of the last row compared still to be shown.
    for (int c = 3; c <= 7; ++c)
        if (estat.pendents[c - 2]) {
            estat.pendents[c - 2] = false;
            p.tipus = PasControl::Diferencia;
            p.fila = estat.fila;
            p.columna = c;
            return p;
        }
    bool hiHaAnterior = false;
    QString anterior[6];
    for (int i = estat.fila; i < files.size(); ++i) {
        estat.fila = i;
        const FilaControl &f = files.at(i);
        const QString codi = f.text(3), nom = f.text(2);
        const bool codiIgual = hiHaAnterior && codi == anterior[1];
        const bool nomIgual = hiHaAnterior && store::jetCompare(nom, anterior[0]) == 0;
        if (!codiIgual && !nomIgual) {
            QStringList conflictes;
            if (i != 0)
                for (const auto &parell : estat.parells)
                    if (parell.first == codi && parell.second != nom)
                        conflictes << parell.second;
            if (!conflictes.isEmpty()) {
                p.tipus = PasControl::CodiDeDosNoms;
                p.fila = i;
                p.columna = 3;
                p.nomsConflicte = conflictes;
                p.codi = codi;
                return p;
            }
            estat.parells.append({codi, nom});
            for (int c = 2; c <= 7; ++c)
                anterior[c - 2] = f.text(c);
            hiHaAnterior = true;
            continue;
        }
        if (!codiIgual) {
            p.tipus = PasControl::NomAmbDosCodis;
            p.fila = i;
            p.columna = 3;
            return p;
        }
        bool alguna = false;
        for (int c = 2; c <= 7; ++c) {
            estat.pendents[c - 2] = f.text(c) != anterior[c - 2];
            alguna = alguna || estat.pendents[c - 2];
        }
        if (!alguna)
            continue;
        for (int c = 2; c <= 7; ++c)
            if (estat.pendents[c - 2]) {
                estat.pendents[c - 2] = false;
                p.tipus = PasControl::Diferencia;
                p.fila = i;
                p.columna = c;
                return p;
            }
    }
    estat.reiniciar();
    p.tipus = PasControl::Complet;
    return p;
}

namespace {

// A value of the source and one the grid read of it agree as the store compares them: Null and ""
// alike, numbers by value, texts by the JET collation.
bool igualFont(const QVariant &font, const QVariant &llegit)
{
    if (store::mateixValor(font, llegit))
        return true;
    const auto text = [](const QVariant &v) { return v.typeId() == QMetaType::QString; };
    return text(font) && text(llegit) && store::jetCompare(font.toString(), llegit.toString()) == 0;
}

}  // namespace

Correccio GravarBaseDades(const QString &font, const QString &connect, int columna, const FilaControl &mostrada,
                          const QVariant &nouValor, bool equipsClub)
{
    if (font.isEmpty() || !QFileInfo::exists(font) || columna < 2 || columna > 7)
        return Correccio::Res;
    store::Database db = store::Database::open(font, connect);
    // The participant is found inside the write by her code and every other field the grid read of
    // her: her bib, the row id of gim, may have gone to another participant meanwhile, and her code
    // may have been corrected there and given to another. The copy keeps no key of hers that is
    // never given again. The code check is in the same transaction.
    store::Transaction tx(db);
    const QVariant codi = mostrada.valors[1];
    const auto laMateixa = [&](const QString &on, const QVariantList &valors) {
        for (const QVariantList &g : db.rows(
                 QStringLiteral("SELECT Cognoms, Dataneix, Categoria, Club, Institucio, Fed FROM gim WHERE ") + on, valors)) {
            // The copy's club is her institution when teams are institutions and she has one.
            const QVariant club = (equipsClub || g.value(4).toString().isEmpty()) ? g.value(3) : g.value(4);
            if (igualFont(g.value(0), mostrada.valors[0]) && igualFont(g.value(1), mostrada.valors[2])
                && igualFont(g.value(2), mostrada.valors[3]) && igualFont(club, mostrada.valors[4])
                && igualFont(g.value(5), mostrada.valors[5]))
                return true;
        }
        return false;
    };
    const bool trobada = laMateixa(QStringLiteral("Licencia = ?"), {codi});
    // A gymnast without a code there took a provisional one in the copy: nobody there holds it, and
    // nothing is written back for her.
    const bool senseCodi =
        !trobada && db.scalar(QStringLiteral("SELECT count(*) FROM gim WHERE Licencia = ?"), {codi}).toInt() == 0
        && laMateixa(QStringLiteral("(Licencia IS NULL OR Licencia = 0)"), {});
    if (!trobada && !senseCodi)
        return Correccio::Perduda;
    if (columna == 3 && db.scalar(QStringLiteral("SELECT count(*) FROM gim WHERE Licencia = ?"), {nouValor}).toInt() > 0)
        return Correccio::CodiExisteix;
    if (senseCodi)
        return Correccio::Res;
    static const char *const Columnes[8] = {nullptr, nullptr, "Cognoms", "Licencia", "Dataneix", "Categoria", "Club", "Fed"};
    const char *col = (columna == 6 && !equipsClub) ? "Institucio" : Columnes[columna];
    db.execute(QStringLiteral("UPDATE gim SET [%1] = ? WHERE Licencia = ?").arg(QLatin1String(col)), {nouValor, codi});
    tx.commit();
    return Correccio::Feta;
}

}  // namespace queries
