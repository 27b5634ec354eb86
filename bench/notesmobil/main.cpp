// The phones' marks against a hostile service: one GetNotas reply of the largest size a request
// takes (50 MB, or the megabytes given as the argument) of each kind, fetched from a local stand-in
// for the service and read and stored into a competition of 60 gymnasts (four apparatus each, four
// D and four E judges counted) as the competition window's poll does:
//   bars     only "|" (the first record is empty: the pass ends there);
//   missing  whole records for a bib the competition does not have;
//   huge     records whose fields are a megabyte long (an identifier of leading zeros, a value of
//            digits, a function code, a mark padded with blanks);
//   valid    the judges' marks of 24 open exercises, every function with penalties and element
//            records, the same records again and again (a service that keeps resending them), with
//            a record for a missing bib every 50; the copies cost their reading;
//   distinct the judges' marks of every open exercise, each record unlike any other (identifiers
//            over the whole 16-bit range, an ever different value): each is checked, an exercise
//            takes as many as a judges' panel ever sends, the ones beyond are refused;
//   mixed    distinct records of every outcome: marks stored, marks of 100 or more, functions the
//            panel does not have, records whose gymnast is gone (a value of a kilobyte one in ten),
//            records for exercises accepted already and for missing bibs.
// Each kind runs in a child process of its own, so that its peak memory is its own: the growth of
// the resident memory over what the child held before its request (the stand-in's copies of the
// reply included). Prints the time of the request (the reply received, checked and its result made
// text), of the marks text read and of the records stored, the records read and stored, the
// peak memory, the growth of the competition file and the longest stretch without the event loop
// running (the window's events waiting). A size and kinds given as arguments run only those kinds.
//
// Target: each kind read and stored within 5 s, request included.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>

#include "network/notesmobil.h"
#include "network/operacions.h"
#include "scoring/rutesmobils.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"
#include "support/testenv.h"

namespace {

constexpr double ObjectiuMs = 5000;
const char *const Tipus[] = {"bars", "missing", "huge", "valid", "distinct", "mixed"};

// The bib whose routes lead to a gymnast deleted since (mixed).
constexpr int DorsalPerdut = 8888;

// The marks text of a kind, about `mida` bytes.
QByteArray textNotes(const QByteArray &tipus, qint64 mida, const QList<QPair<int, int>> &exercicis)
{
    QByteArray t;
    t.reserve(mida + (8 << 20));
    if (tipus == "bars") {
        t.fill('|', mida);
    } else if (tipus == "missing") {
        for (int id = 1; t.size() < mida; ++id)
            t += QByteArray::number(id % 30000) + "\t9999\t1\tD1\t4.5\t0|";
    } else if (tipus == "huge") {
        const qint64 camp = 1 << 20;
        for (int i = 0; t.size() < mida; ++i) {
            const auto &[dorsal, aparell] = exercicis.at(i % exercicis.size());
            const QByteArray bib = QByteArray::number(dorsal) + '\t' + QByteArray::number(aparell) + '\t';
            switch (i % 4) {
            case 0: t += QByteArray(camp, '0') + "1\t" + bib + "D1\t4.5\t0|"; break;
            case 1: t += "2\t" + bib + "D2\t4." + QByteArray(camp, '7') + "\t0|"; break;
            case 2: t += "3\t" + bib + "D" + QByteArray(camp, 'x') + "\t4.5\t0|"; break;
            default: t += "4\t" + bib + "E1\t1.5" + QByteArray(camp, ' ') + "\t0|"; break;
            }
        }
    } else if (tipus == "distinct" || tipus == "mixed") {
        // Record i: identifier i mod 32767 + 1, its value "4." followed by the round of identifiers it
        // belongs to, so that no two records are alike.
        static const char *const funcions[] = {"D1", "D2", "D3", "D4", "E1", "E2", "E3", "E4", "P", "Elem"};
        const bool mixt = tipus == "mixed";
        for (int i = 0; t.size() < mida; ++i) {
            const QByteArray id = QByteArray::number(i % 32767 + 1);
            const QByteArray ronda = QByteArray::number(i / 32767);
            const auto &[dorsal, aparell] = exercicis.at(i % exercicis.size());
            const QByteArray bib = QByteArray::number(dorsal) + '\t' + QByteArray::number(aparell) + '\t';
            switch (mixt ? i % 10 : 0) {
            case 6: t += id + '\t' + bib + "D1\t1" + ronda + "\t0|"; break;      // 100 or more
            case 7: t += id + '\t' + bib + "E6\t4." + ronda + "\t0|"; break;     // no sixth E judge
            case 8:                                                                 // her gymnast is gone
                t += id + '\t' + QByteArray::number(DorsalPerdut) + '\t' + QByteArray::number(aparell) + "\tD1\t4." + ronda +
                     (i % 100 == 8 ? QByteArray(1024, ' ') : QByteArray()) + "\t0|";
                break;
            case 9:                                                                 // accepted, or no such bib
                t += id + (i % 20 == 9 ? "\t10\t1" : "\t9999\t1") + "\tD1\t4." + ronda + "\t0|";
                break;
            default: t += id + '\t' + bib + funcions[(i / exercicis.size()) % 10] + "\t4." + ronda + "\t0|"; break;
            }
        }
    } else {
        // The judges' marks of the first exercises, sent again and again.
        static const char *const funcions[] = {"D1", "D2", "E1", "E2", "E3", "E4", "P", "Elem"};
        static const char *const valors[] = {"4.5", "4,3", "1.2", "0.8", ".75", "0", "0.3", "1"};
        const int n = qMin(24, int(exercicis.size()));
        for (int i = 0; t.size() < mida; ++i) {
            const auto &[dorsal, aparell] = exercicis.at((i / 8) % n);
            if (i % 50 == 49)
                t += QByteArray::number(i % 30000) + "\t9999\t1\tD1\t4.5\t0|";
            t += QByteArray::number(i % (8 * n) + 1) + '\t' + QByteArray::number(dorsal) + '\t' + QByteArray::number(aparell) +
                 '\t' + funcions[i % 8] + '\t' + valors[i % 8] + "\t0|";
        }
    }
    return t;
}

// Answers every request with the one reply it holds.
class ServeiLocal {
public:
    explicit ServeiLocal(QByteArray resposta) : m_resposta(std::move(resposta))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                auto rebut = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, rebut] {
                    rebut->append(s->readAll());
                    const qsizetype fi = rebut->indexOf("\r\n\r\n");
                    if (fi < 0)
                        return;
                    const qsizetype cl = rebut->toLower().indexOf("content-length:");
                    const qint64 llargada = rebut->mid(cl + 15, rebut->indexOf('\r', cl) - cl - 15).trimmed().toLongLong();
                    if (rebut->size() - fi - 4 < llargada)
                        return;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(m_resposta.size()) + "\r\n\r\n");
                    s->write(m_resposta);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()); }

private:
    QByteArray m_resposta;
    QTcpServer m_server;
};

// One kind in this process: prints "reply-bytes request-ms store-ms records stored peak-kB".
int fill(const QByteArray &tipus, qint64 mida, const QString &plantilla)
{
    const QString path = plantilla + QStringLiteral(".") + QString::fromLatin1(tipus);
    testsupport::copyWritable(plantilla, path);
    QList<QPair<int, int>> exercicis;
    network::OpcionsImportacio o;
    {
        store::Database db = store::Database::open(path);
        if (tipus == "mixed") {
            // Bib 10's exercises accepted; a gymnast of the phones' list deleted since.
            db.execute(QStringLiteral("Update Rot set Control = 1 where Num = 10"));
            QVector<scoring::ExerciciExportat> exportats;
            for (int a = 1; a <= 6; ++a)
                exportats << scoring::ExerciciExportat{DorsalPerdut, a, {}, {}};
            scoring::confirmarRutesExportades(db, QStringLiteral("4321"),
                                              scoring::prepararRutesExportades(db, QStringLiteral("4321"), exportats));
        }
        for (const QVariantList &r : db.rows(QStringLiteral("Select Num, Aparell from Rot where Control = 0 order by OrdrePas")))
            exercicis << qMakePair(r.value(0).toInt(), r.value(1).toInt());
    }
    const qint64 midaFitxer = QFileInfo(path).size();
    for (int a = 1; a <= 6; ++a) {
        o.jutges.d[a] = 4;
        o.jutges.e[a] = 4;
    }
    o.jutges.comptats = true;
    o.xarxaMobil = 1;
    o.idCompeticio = QStringLiteral("4321");
    QByteArray cos = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><GetNotasResponse "
                     "xmlns=\"http://ws/\"><GetNotasResult>";
    QByteArray notes = textNotes(tipus, mida - cos.size() - 100, exercicis);
    notes.truncate(notes.lastIndexOf('|', mida - cos.size() - 100) + 1);  // within the cap
    cos += notes;
    cos += "</GetNotasResult></GetNotasResponse></soap:Body></soap:Envelope>";
    const qint64 bytes = cos.size();
    ServeiLocal servei(std::move(cos));
    store::Database db = store::Database::open(path);
    // The peak resident memory starts again from here when the system lets a process reset it.
    const qint64 abans = testsupport::resetPeakMemory();
    QElapsedTimer t;
    t.start();
    // The longest stretch without the event loop running, from the request to the last record
    // stored: a timer ticking every 2 ms notes the gaps between its ticks (the window's events wait
    // as long).
    qint64 darrerTic = 0, aturada = 0;
    QTimer tic;
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ara = t.elapsed();
        aturada = std::max(aturada, ara - darrerTic);
        darrerTic = ara;
    });
    tic.start(2);
    bool ambResposta = false, deNotes = false;
    network::ServeiWebOpcions s{servei.url(), {}};
    const QString text = network::GetNotas(s, QStringLiteral("4321"), false, &ambResposta, &deNotes);
    const double peticio = t.nsecsElapsed() / 1e6;
    network::EntornImportacio entorn;
    int massaGrans = 0;
    entorn.notesMassaGrans = [&massaGrans](const QVector<network::NotaMobil> &notes) { massaGrans += notes.size(); };
    entorn.processarEvents = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    const network::LecturaNotes lectura = network::llegirNotes(text, entorn.processarEvents);
    const double llegir = t.nsecsElapsed() / 1e6 - peticio;
    const QVector<network::ResultatNota> r = network::IMPORTARNOTESSERVICEWEB(db, lectura, o, entorn);
    const double total = t.nsecsElapsed() / 1e6;
    tic.stop();
    aturada = std::max(aturada, t.elapsed() - darrerTic);
    const qint64 pic = testsupport::peakMemoryGrowthKb(abans);
    db.close();
    const qint64 creixement = QFileInfo(path).size() - midaFitxer;
    const qsizetype desades = std::count_if(r.begin(), r.end(), [](network::ResultatNota n) {
        return n == network::ResultatNota::Escrita || n == network::ResultatNota::MassaGran;
    });
    std::printf("%lld %.1f %.1f %lld %lld %lld %d %.1f %lld %lld\n", static_cast<long long>(bytes), peticio, total - peticio,
                static_cast<long long>(r.size()), static_cast<long long>(desades), static_cast<long long>(pic),
                deNotes ? 1 : 0, llegir, static_cast<long long>(creixement), static_cast<long long>(aturada));
    QFile::remove(path);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    QCoreApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--fill")
        return fill(argv[2], QByteArray(argv[3]).toLongLong(), QString::fromLocal8Bit(argv[4]));
    bool ok = true;
    const double mb = argc > 1 ? QByteArray(argv[1]).toDouble(&ok) : 50;
    if (!ok || mb <= 0) {
        std::fprintf(stderr, "usage: %s [megabytes of the reply [kind ...]]\n", argv[0]);
        return 2;
    }
    const qint64 mida = qint64(mb * 1024 * 1024);
    testsupport::TestEnv env;
    const QString plantilla = env.path(QStringLiteral("Notes.mdb"));
    testsupport::FixtureSpec spec;
    spec.withMarks = false;
    testsupport::buildCompetition(plantilla, spec);
    {
        store::Database db = store::Database::open(plantilla);
        testsupport::addJudgesPanel(db);
    }
    std::printf("A GetNotas reply of %g MB of each kind, read and stored (floor: %.0f s each)\n", mb, ObjectiuMs / 1000);
    std::printf("%-8s %9s %10s %7s %8s %8s %9s %9s %8s %8s %8s\n", "kind", "reply MB", "request s", "read s", "store s",
                "total s", "records", "stored", "peak MB", "file +MB", "stall s");
    bool complert = true;
    // The kinds named after the size, or every kind.
    QList<QByteArray> triats;
    for (int i = 2; i < argc; ++i)
        triats << argv[i];
    if (triats.isEmpty())
        for (const char *t : Tipus)
            triats << t;
    for (const QByteArray &nom : std::as_const(triats)) {
        const char *tipus = nom.constData();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QString::fromLocal8Bit(argv[0]),
                {QStringLiteral("--fill"), QString::fromLatin1(tipus), QString::number(mida), plantilla});
        p.waitForFinished(-1);
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
        if (p.exitStatus() != QProcess::NormalExit || v.size() < 10 || v.value(6) != "1") {
            std::printf("%-8s failed (exit %d)\n", tipus, p.exitCode());
            complert = false;
            continue;
        }
        const double peticio = v.value(1).toDouble(), desar = v.value(2).toDouble();
        complert = complert && peticio + desar <= ObjectiuMs;
        const double llegir = v.value(7).toDouble();
        std::printf("%-8s %9.1f %10.2f %7.2f %8.2f %8.2f %9lld %9lld %8.0f %8.1f %8.2f\n", tipus, v.value(0).toDouble() / 1048576,
                    peticio / 1000, llegir / 1000, (desar - llegir) / 1000, (peticio + desar) / 1000, v.value(3).toLongLong(),
                    v.value(4).toLongLong(), v.value(5).toDouble() / 1024, v.value(8).toDouble() / 1048576,
                    v.value(9).toDouble() / 1000);
    }
    std::printf("target: a %g MB hostile reply of each kind read and stored within %.0f s: %s\n", mb, ObjectiuMs / 1000,
                complert ? "met" : "not met");
    return complert ? 0 : 1;
}
