/*
 * Builds a fresh competition database for each ranking test and reads back what a run left in it.
 * The constructor copies a template and installs triggers on gim, then participants and exercises
 * are inserted straight into the tables that the engine reads through the same file. Updates to
 * the ranking columns accumulate in canvis_log, so a test that counts the writes of one run clears
 * the log just before it. The free functions supply run options, a template path and mark texts.
 */
#include "rankingfixture.h"

#include <QFile>
#include <stdexcept>

#include "common/paths.h"
#include "support/fixture.h"

namespace rankingtest {

namespace {
const char *const Aparells[] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};
}

Fitxer::Fitxer(const QString &path, const QString &templateFile) : m_path(path)
{
    // QFile::copy refuses to overwrite, so a file left by an earlier run has to go first.
    QFile::remove(path);
    if (!QFile::copy(templateFile.isEmpty() ? testsupport::templatePath() : templateFile, path))
        throw std::runtime_error("cannot copy the competition template");
    // The copy takes over the template's permissions; from a read-only template it could not be
    // written without this.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    m_db = store::Database::open(path);
    m_db.execute(QStringLiteral("CREATE TABLE canvis_log (n INTEGER)"));
    // One log row per changed column value (a write of the same value is a change too).
    QStringList cols{QStringLiteral("RanCor"), QStringLiteral("RanAro"), QStringLiteral("RanPil"),
                     QStringLiteral("RanMas"), QStringLiteral("RanCin"), QStringLiteral("RanMan"),
                     QStringLiteral("RanTot"), QStringLiteral("Desempat"), QStringLiteral("QCor"),
                     QStringLiteral("QAro"), QStringLiteral("QPil"), QStringLiteral("QMas"),
                     QStringLiteral("QCin"), QStringLiteral("QMan"), QStringLiteral("QTot"),
                     QStringLiteral("QConjun")};
    // Each column has its own trigger, fired per row: one UPDATE setting RanCor and RanTot on two
    // rows logs four. Columns the template lacks are skipped, since a trigger naming them would
    // fail. Inserts are not logged.
    for (const QString &c : cols)
        if (m_db.hasColumn(QStringLiteral("gim"), c))
            m_db.execute(QStringLiteral("CREATE TRIGGER log_%1 AFTER UPDATE OF [%1] ON gim BEGIN "
                                    "INSERT INTO canvis_log VALUES (1); END")
                         .arg(c));
}

void Fitxer::afegir(const Gimnasta &g)
{
    QVariantList v{g.dorsal, g.cognoms, g.categoria, g.club, QStringLiteral("FED"), g.conjunt};
    // value(i) past the end of the list gives an invalid QVariant, so a single mark fills Corda
    // and leaves the other five Null.
    for (int i = 0; i < 6; ++i)
        v << g.notes.value(i);
    v << g.total;
    m_db.execute(QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Categoria, Club, Fed, Conjunt, Corda, Aro, Pilota, "
                                "Masses, Cinta, Mans, Total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 v);
}

void Fitxer::exercici(int dorsal, int aparell, const QVariant &totalE, const QVariant &totalD, bool conjunt,
                      const QVariant &categoria)
{
    m_db.execute(QStringLiteral("INSERT INTO Rot (Num, Aparell, Categoria, Conjunt, TOTALE, TOTALD, Control) "
                                "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                 {dorsal, aparell, categoria, conjunt, totalE, totalD});
}

QVariant Fitxer::valor(int dorsal, const QString &column)
{
    // column comes from the tests' own fixed texts.
    return m_db.scalar(QStringLiteral("SELECT [%1] FROM gim WHERE Dorsal = ?").arg(column), {dorsal});
}

int Fitxer::canvis()
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM canvis_log")).toInt();
}

void Fitxer::netejarCanvis()
{
    m_db.execute(QStringLiteral("DELETE FROM canvis_log"));
}

void Fitxer::dades(const QString &column, const QVariant &value)
{
    // Without a WHERE clause, the value goes into every row of Dades.
    m_db.execute(QStringLiteral("UPDATE Dades SET [%1] = ?").arg(column), {value});
}

ranking::Opcions opcions(bool perCategoria, bool desempat, bool consulta)
{
    ranking::Opcions o;
    o.perCategoria = perCategoria;
    o.desempat = desempat;
    o.consulta = consulta;
    return o;
}

QString plantillaConsulta()
{
    return common::Paths::shippedFolder() + QStringLiteral("/RG/Consulta.mdb");
}

QString nota(int thousandths)
{
    // Zero padding keeps marks below 100 at equal width, so they sort as text: 9050 gives
    // "09.050", 10250 gives "10.250".
    return QStringLiteral("%1.%2").arg(thousandths / 1000, 2, 10, QLatin1Char('0')).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace rankingtest
