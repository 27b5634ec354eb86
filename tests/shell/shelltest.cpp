#include "shelltest.h"

#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>
#include <stdexcept>

#include "common/paths.h"
#include "common/state.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"

namespace shelltest {

namespace st = common::state;

// Holds the file through a raw SQLite connection of its own, apart from the store's, until the
// destructor closes it.
ObertEnWal::ObertEnWal(const QString &path)
{
    sqlite3_open(QFile::encodeName(path).constData(), &m_handle);
    sqlite3_exec(m_handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // SQLite opens a file lazily, so a first read makes the connection really use it in WAL mode.
    sqlite3_exec(m_handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

ObertEnWal::~ObertEnWal()
{
    sqlite3_close(m_handle);
}

// These variables are shared by the whole process, so a value left by one test would reach the
// next.
void resetState()
{
    st::NomBaseDades.clear();
    st::ModeConsulta = 0;
    st::NomesLectura = false;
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

// The column name goes into the SQL text because a name cannot be bound; the value is bound. With
// no where clause, the update covers the whole table.
void setDades(const QString &path, const QString &column, const QVariant &value)
{
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("update Dades set [%1] = ?").arg(column), {value});
}

void makeCompetition(const QString &path, const QString &title, int versio, const QString &model)
{
    // QFile::copy refuses an existing target, so an earlier file has to go first.
    QFile::remove(path);
    if (!QFile::copy(testsupport::templatePath(), path))
        throw std::runtime_error("cannot copy the template");
    // The copy takes over the template's permissions; from a read-only template it could not be
    // updated below.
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
// The query must take one bound name and return a root page number.
void damagePage(const QString &path, const QString &sqlForRootPage, const QString &name)
{
    int page = 0;
    int pageSize = 0;
    {
        store::Database db = store::Database::open(path);
        page = db.scalar(sqlForRootPage, {name}).toInt();
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    // A name that is not found gives 0. Page 1 is refused too, as it holds the file header and the
    // schema.
    if (page <= 1 || pageSize <= 0)
        throw std::runtime_error("no such page");
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open the file");
    // Keep the page header; scramble the cells' content.
    f.seek(qint64(page - 1) * pageSize + pageSize / 2);
    // Pages count from 1: page 5 of 4096 bytes starts at 16384, so 2048 bytes are overwritten from
    // 18432 on.
    f.write(QByteArray(pageSize / 2, '\x5a'));
}
}  // namespace

void damageIndex(const QString &path, const QString &index)
{
    damagePage(path, QStringLiteral("select rootpage from sqlite_master where type = 'index' and name = ?"), index);
}

// Only the root page is hit. It holds the rows themselves while the table fits in one page; in a
// larger table it holds the pointers to other pages.
void damageTable(const QString &path, const QString &table)
{
    damagePage(path, QStringLiteral("select rootpage from sqlite_master where type = 'table' and name = ?"), table);
}

namespace {
// A varint of the file format at data[*pos]; *pos moves past it.
quint64 varint(const QByteArray &data, int *pos)
{
    quint64 v = 0;
    // Seven bits come from each byte, high ones first, while the top bit is set: 0x81 0x05 gives 1
    // * 128 + 5 = 133. A ninth byte gives all its eight bits. The size test stops at the end of
    // the data.
    for (int i = 0; i < 9 && *pos < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data.at((*pos)++));
        if (i == 8)
            return (v << 8) | b;
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80))
            break;
    }
    return v;
}
}  // namespace

QSet<qint64> damageDataPage(const QString &path, const QString &table, bool wholePage)
{
    QList<int> leaves;
    int pageSize = 0;
    {
        store::Database db = store::Database::open(path);
        for (const QVariantList &r : db.rows(QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'leaf' "
                                                            "order by pageno"),
                                             {table}))
            leaves << r.value(0).toInt();
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    }
    // With three leaves or more, the middle one has a leaf before and after it in page order: of 3
    // the second is taken, of 4 the third.
    if (leaves.size() < 3 || pageSize <= 0)
        throw std::runtime_error("the table has too few pages");
    const int page = leaves.at(leaves.size() / 2);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open the file");
    const qint64 start = qint64(page - 1) * pageSize;
    f.seek(start);
    const QByteArray data = f.read(pageSize);
    // A table leaf: 8-byte header, the cell pointers, and per cell its payload size and rowid.
    if (data.size() != pageSize || static_cast<unsigned char>(data.at(0)) != 0x0d)
        throw std::runtime_error("not a table leaf page");
    // Numbers of the page header are big-endian: bytes 3 and 4 hold the count of cells.
    const int cells = (static_cast<unsigned char>(data.at(3)) << 8) | static_cast<unsigned char>(data.at(4));
    QSet<qint64> rowids;
    for (int i = 0; i < cells; ++i) {
        // Cell pointer i lies at 8 + 2 * i and is an offset from the start of the page. The first
        // varint there is skipped, the second is the rowid; both are read before the page is
        // overwritten.
        int pos = (static_cast<unsigned char>(data.at(8 + 2 * i)) << 8) | static_cast<unsigned char>(data.at(9 + 2 * i));
        varint(data, &pos);
        rowids.insert(qint64(varint(data, &pos)));
    }
    // The fixed seed gives the same garbage on each run.
    QRandomGenerator random(1977);
    QByteArray garbage(wholePage ? pageSize : pageSize / 2, Qt::Uninitialized);
    for (char &b : garbage)
        b = char(random.bounded(256));
    f.seek(wholePage ? start : start + pageSize / 2);
    f.write(garbage);
    return rowids;
}

// The apparatus is noted as it stands at the call. Repeated requests are all recorded in opened,
// but the window is listed once in open_.
void FakeRankingWindows::open(int w)
{
    aparellAlObrir = st::AparellActual;
    opened << w;
    if (!open_.contains(w))
        open_ << w;
}

// The window leaves the list before the main window is told, so isOpen(w) is already false during
// that call.
void FakeRankingWindows::close(int w)
{
    closed << w;
    open_.removeAll(w);
    if (shell::MDIForm1 *m = shell::MDIForm1::instance())
        m->finestraRanquingTancada(w);
}

namespace {

scoring::Opcions opcionsTaula()
{
    scoring::Opcions o;
    o.totals = scoring::OpcionsTotals::de(0, 10, false);
    o.selNotesIndividual = false;
    o.numNotesIndividual = 3;
    o.perCategoria = false;
    o.desempat = false;
    return o;
}

scoring::RecompteJutges jutgesTaula()
{
    scoring::RecompteJutges jutges;
    jutges.comptats = true;
    // Apparatus count from 1 here; entry 0 keeps its default.
    for (int a = 1; a <= 6; ++a) {
        jutges.d[a] = 2;
        jutges.e[a] = 4;
    }
    return jutges;
}

}  // namespace

// Members are initialised in the order of their declaration, which must stay opcions, jutges,
// entorn, desk, as each later one is built from earlier ones. The bib is entered before BuscarNum
// seeks it.
Taula::Taula(store::Database &db, qint64 bib)
    : opcions(opcionsTaula()), jutges(jutgesTaula()), entorn(db, opcions, jutges), desk(entorn)
{
    desk.v().ConvertDeduccio = false;
    desk.v().ColumnaAparellDemanada = 0;
    desk.setTxNum(QString::number(bib));
    desk.BuscarNum();
}

}  // namespace shelltest
