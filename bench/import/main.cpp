// Import of participants from another competition file, and the participants export to the phones'
// web service, as the competition grows: 300, 3,000 and 30,000 gymnasts (or the one number given).
//
// Import: the whole run (the source's participants read, every row tested for duplicates by code or
// by display name, matched against a registry of 30,000 other gymnasts by code or by name, and
// inscribed) from a competition file of this program into an empty competition; every other source
// row has no code, so both ways of looking rows up are measured. The registry's question about
// unknown gymnasts is answered No (they are inscribed as they are). The floor is the same rows
// inserted with prepared statements in one transaction.
//
// Export: the SetParticipantes request built from the source's exercises still to judge (four
// apparatus each, two D and four E judges: seven records an exercise) and posted to a local
// stand-in for the service, each size in a child process of its own so that its peak memory is its
// own. The peak is the growth of the resident memory over what the child held before it began.
//
// Targets: the import of 30,000 rows within 12x its time at 3,000 and within 20x its floor; the
// export's peak memory within 3x its request's size.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdio>

#include "common/paths.h"
#include "import_export/font.h"
#include "import_export/importacio.h"
#include "network/operacions.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace {

using namespace import_export;

constexpr int GimnastesRegistre = 30000;

// Every question answered as an organiser importing new gymnasts would: not added to the registry.
struct Respostes : Interlocutor {
    int preguntes = 0;
    void codiDuplicat(const QString &, const QString &) override { ++preguntes; }
    bool seguirMostrantCodis(const QString &, const QString &) override { return ++preguntes, false; }
    bool inscriureNomDuplicat(const QString &, const QString &) override { return ++preguntes, false; }
    bool donarDAlta(const QString &, const QString &) override { return false; }
    void triar(EstatTriador &, const QStringList &, const QString &) override { ++preguntes; }
    std::optional<RetornFitxa> fitxa(const DadesFitxa &) override { return ++preguntes, std::nullopt; }
    Categoria preguntarCategoria(const QString &, const QString &) override { return ++preguntes, Categoria::Cap; }
    QString triarCognom(bool, const QStringList &c) override { return ++preguntes, c.value(0); }
};

void omplirRegistre(const QString &path)
{
    store::Database db = store::Database::open(path);
    store::Transaction tx(db);
    for (int g = 1; g <= GimnastesRegistre; ++g)
        db.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Nom, Cognom1, Club, Categoria, Rit) values (?, ?, ?, ?, ?, ?, true)"),
                   {g, QStringLiteral("REGISTRE %1, Nom").arg(g), QStringLiteral("Nom"), QStringLiteral("REGISTRE %1").arg(g),
                    QStringLiteral("Club %1").arg(g % 40), QStringLiteral("Categoria %1").arg(g % 10)});
    tx.commit();
}

// A competition file of n gymnasts with four apparatus each, every other one without a code.
void competicioFont(const QString &path, int n)
{
    testsupport::FixtureSpec spec = testsupport::scaleFixture(n);
    spec.apostrophes = false;
    testsupport::buildCompetition(path, spec);
    store::Database db = store::Database::open(path);
    db.execute(QStringLiteral("update gim set Licencia = null where Dorsal % 2 = 1"));
    db.execute(QStringLiteral("update gim set Institucio = Club"));
}

// The mapping the import window proposes for another competition's participants.
std::array<QString, NombreSlots> mapeigGim(const QString &font)
{
    const Mapeig m = mapejar(QStringLiteral("gim"), *FontImportacio::obrir(font)->llegir(QStringLiteral("gim")), {},
                             QStringLiteral("(Cap)"));
    std::array<QString, NombreSlots> out;
    for (int i = 0; i < NombreSlots; ++i)
        out[i] = m.caixes[i].text();
    return out;
}

struct MesuraImportacio {
    double ms = 0;
    double terra = 0;
    int inscrits = 0;
};

MesuraImportacio mesurarImportacio(const QString &font, const QString &buida, const QString &desti, int repeats)
{
    MesuraImportacio m;
    OpcionsImportacio o;
    o.textCap = QStringLiteral("(Cap)");
    o.mapeig = mapeigGim(font);
    o.receptaActiva = false;
    m.ms = testsupport::bestOfMs([&] { testsupport::copyWritable(buida, desti); }, [&] {
        std::unique_ptr<FontImportacio> f = FontImportacio::obrir(font);
        const std::optional<FilesFont> files = f->llegir(QStringLiteral("gim"));
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        store::Database comp = store::Database::open(desti);
        Respostes ui;
        m.inscrits = importar(comp, general, *files, o, ui).inscrits;
    }, repeats);

    // The floor: the same rows, read from the source and inserted with one prepared statement in one
    // transaction.
    const QString columnes = QStringLiteral("Dorsal, Cognoms, Licencia, Club, Institucio, Fed, Categoria, Dataneix, NoEquip, Conjunt");
    m.terra = testsupport::bestOfMs([&] { testsupport::copyWritable(buida, desti); }, [&] {
        store::Database origen = store::Database::openReadOnly(font);
        const QList<QVariantList> files = origen.rows(QStringLiteral("select ") + columnes + QStringLiteral(" from gim order by Dorsal"));
        store::Database comp = store::Database::open(desti);
        store::Transaction tx(comp);
        const QString sql = QStringLiteral("insert into gim (") + columnes + QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const QVariantList &f : files)
            comp.execute(sql, f);
        tx.commit();
    }, repeats);
    return m;
}

// ---- The export, in a child process ---------------------------------------------------------------

// Answers every request with success, reading and dropping the body as it arrives.
class ServeiLocal {
public:
    ServeiLocal()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto estat = std::make_shared<QByteArray>();
                auto falten = std::make_shared<qint64>(-1);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, estat, falten] {
                    while (s->bytesAvailable() > 0) {
                        if (*falten < 0) {
                            estat->append(s->read(4096));
                            const qsizetype fi = estat->indexOf("\r\n\r\n");
                            if (fi < 0)
                                continue;
                            const qsizetype cl = estat->toLower().indexOf("content-length:");
                            *falten = estat->mid(cl + 15, estat->indexOf('\r', cl) - cl - 15).trimmed().toLongLong() -
                                      (estat->size() - fi - 4);
                            rebuts += estat->size() - fi - 4;
                            estat->clear();
                        } else {
                            const qint64 n = s->skip(s->bytesAvailable());
                            *falten -= n;
                            rebuts += n;
                        }
                    }
                    if (*falten == 0) {
                        const QByteArray cos = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                                               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                               "<SetParticipantesResponse xmlns=\"http://ws/\"><SetParticipantesResult>0"
                                               "</SetParticipantesResult></SetParticipantesResponse></soap:Body></soap:Envelope>";
                        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                                 QByteArray::number(cos.size()) + "\r\n\r\n" + cos);
                        s->disconnectFromHost();
                        *falten = -2;
                    }
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString servidor() const { return QStringLiteral("127.0.0.1:") + QString::number(m_server.serverPort()); }
    qint64 rebuts = 0;

private:
    QTcpServer m_server;
};

// Builds and posts the request of one competition file; prints "bytes records peak-kB ms reply".
int exportarFill(const QString &path)
{
    network::OpcionsExportacio o;
    o.idCompeticio = QStringLiteral("4711");
    for (int a = 1; a <= 6; ++a) {
        o.jutges.d[a] = 2;
        o.jutges.e[a] = 4;
        o.nomsAparells[a] = QStringLiteral("Aparell %1").arg(a);
    }
    o.jutges.comptats = true;
    o.textSubdivisio = QStringLiteral("Subdivisió");
    ServeiLocal servei;
    store::Database db = store::Database::open(path);
    // The peak resident memory starts again from here when the system lets a process reset it.
    const qint64 abans = testsupport::resetPeakMemory();
    QElapsedTimer t;
    t.start();
    qint64 mida = 0;
    double construir = 0;
    QString resposta;
    {
        const network::PeticioParticipants p =
            network::construirPeticioParticipants(db, o, 0, network::ServeiWebOpcions{QStringLiteral("http://") + servei.servidor(), {}});
        construir = t.nsecsElapsed() / 1e6;
        mida = p.cos.size();
        resposta = network::SetParticipantes(network::ServeiWebOpcions{QStringLiteral("http://") + servei.servidor(), {}}, p);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    const qint64 pic = testsupport::peakMemoryGrowthKb(abans);
    std::printf("%lld %lld %.1f %lld %s %.1f\n", static_cast<long long>(mida), static_cast<long long>(pic), ms,
                static_cast<long long>(servei.rebuts), qPrintable(resposta.left(1)), construir);
    return 0;
}

struct MesuraExportacio {
    qint64 mida = 0;   // bytes of the request
    qint64 picKb = 0;  // peak memory growth
    double ms = 0;         // built and posted
    double construir = 0;  // built
    bool rebut = false;
};

MesuraExportacio mesurarExportacio(const char *programa, const QString &path)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(programa), {QStringLiteral("--exportar"), path});
    p.waitForFinished(-1);
    const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
    MesuraExportacio m;
    m.mida = v.value(0).toLongLong();
    m.picKb = v.value(1).toLongLong();
    m.ms = v.value(2).toDouble();
    m.rebut = v.value(3).toLongLong() > 0 && v.value(3).toLongLong() <= m.mida && v.value(4).startsWith('0');
    m.construir = v.value(5).toDouble();
    return m;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--exportar")
        return exportarFill(QString::fromLocal8Bit(argv[2]));
    const std::optional<QVector<int>> mides = testsupport::gymnastSizes(argc, argv);
    if (!mides)
        return 2;
    const QVector<int> &sizes = *mides;
    testsupport::TestEnv env;
    omplirRegistre(common::Paths::programFile(QStringLiteral("General.mdb")));
    const QString buida = env.path(QStringLiteral("buida.mdb"));
    {
        testsupport::FixtureSpec spec;
        spec.individuals = 0;
        spec.withMarks = false;
        testsupport::buildCompetition(buida, spec);
    }
    std::printf("import of participants from a competition file into an empty one, registry of %d gymnasts "
                "(best of runs, ms)\n", GimnastesRegistre);
    std::printf("  %6s  %10s  %10s  %6s  %9s | %s\n", "rows", "import", "floor", "ratio", "inscribed",
                "export: request, peak memory (x request), built, built and posted");
    QMap<int, MesuraImportacio> importacions;
    QMap<int, MesuraExportacio> exportacions;
    for (int n : sizes) {
        const QString font = env.path(QStringLiteral("font-%1.mdb").arg(n));
        competicioFont(font, n);
        const MesuraImportacio im = mesurarImportacio(font, buida, env.path(QStringLiteral("desti.mdb")), n >= 30000 ? 1 : 3);
        const MesuraExportacio ex = mesurarExportacio(argv[0], font);
        std::printf("  %6d  %10.1f  %10.1f  %5.1fx  %9d | %7.1f MB, peak %7.1f MB (%4.2fx), %7.1f ms, %7.1f ms%s\n", n, im.ms,
                    im.terra, im.ms / im.terra, im.inscrits, ex.mida / 1048576.0, ex.picKb / 1024.0,
                    ex.picKb * 1024.0 / qMax<qint64>(1, ex.mida), ex.construir, ex.ms, ex.rebut ? "" : "  (not received)");
        importacions[n] = im;
        exportacions[n] = ex;
        QFile::remove(font);
    }
    bool met = true;
    const int gran = sizes.last();
    const MesuraImportacio &g = importacions[gran];
    std::printf("import at %d: %.1fx its floor (target <= 20x)", gran, g.ms / g.terra);
    met = met && g.ms <= 20 * g.terra && g.inscrits == gran;
    if (importacions.contains(3000) && gran > 3000) {
        const double creix = g.ms / importacions[3000].ms;
        std::printf(", %.1fx its time at 3000 for 10x the rows (target <= 12x)", creix);
        met = met && creix <= 12;
    }
    std::printf("\n");
    double pitjor = 0;
    for (const MesuraExportacio &e : exportacions) {
        pitjor = qMax(pitjor, e.picKb * 1024.0 / qMax<qint64>(1, e.mida));
        met = met && e.rebut;
    }
    std::printf("export: peak memory at most %.2fx the request size (target <= 3x)\n", pitjor);
    met = met && pitjor <= 3;
    std::printf("target: import of %d rows within 12x its time at 3000 and within 20x its floor, export peak memory within "
                "3x the request: %s\n", gran, met ? "met" : "not met");
    return 0;
}
