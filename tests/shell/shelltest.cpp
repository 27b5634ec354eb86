#include "shelltest.h"

#include <QFile>
#include <stdexcept>

#include "common/paths.h"
#include "common/state.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"

namespace shelltest {

namespace st = common::state;

void resetState()
{
    st::NomBaseDades.clear();
    st::ModeConsulta = 0;
    st::TitolCompeticio.clear();
    st::OpcioNumGm = st::OpcioNumPar = st::OpcioNumNt = 0;
    st::OpcioSelNotesIndividual = 0;
    st::OpcioNumNotesIndividual = 0;
    st::OpcioSelNotesEquips = 0;
    st::OpcioNumNotesEquips = 0;
    st::OpcioDesempat = st::OpcioQualificacio = st::OpcioRanquinCat = st::OpcioSiNoPunts = 0;
    st::OpcioNotaMaximaD = st::OpcioNotaMaximaE = 10;
    st::OpcioNotaEDeduccio = 0;
    st::CategoriaSeleccio.clear();
    st::ClubSeleccio.clear();
    st::ModeConjunts = 0;
    st::TipusParticipants = 0;
    st::FiltreSeleccio = common::FiltreSeleccio::base();
    st::NumFilesRanquing = 0;
}

void setDades(const QString &path, const QString &column, const QVariant &value)
{
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("update Dades set [%1] = ?").arg(column), {value});
}

void makeCompetition(const QString &path, const QString &title, int versio, const QString &model)
{
    QFile::remove(path);
    if (!QFile::copy(testsupport::templatePath(), path))
        throw std::runtime_error("cannot copy the template");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    store::Database db = store::Database::open(path);
    // Ranks over the whole competition unless a test asks for ranks per category.
    db.execute(QStringLiteral("update Dades set Titol = ?, Versio = ?, Model = ?, RanquinCat = false"), {title, versio, model});
}

void makeFixture(const QString &path, const testsupport::FixtureSpec &spec, const QString &title)
{
    testsupport::buildCompetition(path, spec);
    setDades(path, QStringLiteral("Titol"), title);
    setDades(path, QStringLiteral("RanquinCat"), false);
}

void makeQuery(const QString &path, const QString &title)
{
    QFile::remove(path);
    if (!QFile::copy(common::Paths::shippedFolder() + QStringLiteral("/RG/Consulta.mdb"), path))
        throw std::runtime_error("cannot copy the query template");
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    setDades(path, QStringLiteral("Titol"), title);
    setDades(path, QStringLiteral("RanquinCat"), false);
}

namespace {
void damagePage(const QString &path, const QString &sqlForRootPage, const QString &name)
{
    int page = 0;
    int pageSize = 0;
    {
        store::Database db = store::Database::open(path);
        page = db.scalar(sqlForRootPage, {name}).toInt();
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    if (page <= 1 || pageSize <= 0)
        throw std::runtime_error("no such page");
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open the file");
    // Keep the page header; scramble the cells' content.
    f.seek(qint64(page - 1) * pageSize + pageSize / 2);
    f.write(QByteArray(pageSize / 2, '\x5a'));
}
}  // namespace

void damageIndex(const QString &path, const QString &index)
{
    damagePage(path, QStringLiteral("select rootpage from sqlite_master where type = 'index' and name = ?"), index);
}

void damageTable(const QString &path, const QString &table)
{
    damagePage(path, QStringLiteral("select rootpage from sqlite_master where type = 'table' and name = ?"), table);
}

void FakeRankingWindows::open(int w)
{
    aparellAlObrir = st::AparellActual;
    opened << w;
    if (!open_.contains(w))
        open_ << w;
}

void FakeRankingWindows::close(int w)
{
    closed << w;
    open_.removeAll(w);
    if (shell::MDIForm1 *m = shell::MDIForm1::instance())
        m->finestraRanquingTancada(w);
}

}  // namespace shelltest
