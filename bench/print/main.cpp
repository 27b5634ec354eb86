// Cost of the print engine against drawing the same text with a bare QPainter loop.
// Fixture: a competition with 3,000 team penalties, printed with the stock team penalties list
// (page header, band, footer, a row per penalty) to a PDF file; the floor writes the same row
// texts, in the same font, a page title and the same number of pages, with QPainter on a
// QPdfWriter and nothing else. Prints pages per second, the best of several runs of each, their
// ratio and the target line: the engine within 3x of the bare loop.
// Arguments: [repeats] [a file to keep the engine's PDF in].
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "common/paths.h"
#include "printing/job.h"
#include "printing/output.h"
#include "store/database.h"
#include "support/benchtools.h"
#include "support/fixture.h"

namespace {

constexpr int Rows = 3000;

struct Penalty {
    QString num, club, value, description;
};

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("TORVEL_SHIPPED_DIR"))
        qputenv("TORVEL_SHIPPED_DIR", BENCH_SHIPPED_DIR);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    QTemporaryDir dir;
    common::Paths::setDataRoot(dir.filePath(QStringLiteral("data")));
    common::Paths::seedProgramFolder();

    const QString competition = dir.filePath(QStringLiteral("compe.mdb"));
    testsupport::FixtureSpec spec;
    spec.individuals = 10;
    spec.withMarks = false;
    testsupport::buildCompetition(competition, spec);
    QList<Penalty> penalties;
    {
        store::Database db = store::Database::open(competition);
        store::Transaction tx(db);
        for (int i = 0; i < Rows; ++i) {
            const Penalty p{QString::number(i + 1), QStringLiteral("Club Gimnàstic %1").arg(i % 150 + 1),
                            QString::asprintf("0%d.%d00", i % 3, i % 10),
                            QStringLiteral("Penalització per la sortida del tapís %1").arg(i % 7)};
            db.execute(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, Descripcio) VALUES (?, ?, ?, ?)"),
                       {p.num, p.club, p.value, p.description});
            penalties << p;
        }
        tx.commit();
    }
    store::Database formats = store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")));
    store::Database dades = store::Database::open(competition);
    const QString pdf = dir.filePath(QStringLiteral("engine.pdf"));

    int pages = 0;
    const double engine = testsupport::bestOfMs(nullptr, [&] {
        printing::Dialeg d;
        d.opCom = 5;
        d.SdFormatCom = 1;
        d.SdFormatCom0 = 1;
        d.SdFormatCom2 = 1;
        printing::PdfOutput out(pdf);
        printing::TreballImpressio job(formats, dades, d, out);
        const printing::ResultatImpressio r = job.BtImprimir_Click();
        if (r.estat != printing::ResultatImpressio::Imprès) {
            std::fprintf(stderr, "the engine printed nothing\n");
            std::exit(1);
        }
        pages = r.pagines;
    }, repeats);

    // The floor: the same texts, font and page count, straight through QPainter.
    const int perPage = (Rows + pages - 1) / pages;
    const QString bare = dir.filePath(QStringLiteral("bare.pdf"));
    const double floor = testsupport::bestOfMs(nullptr, [&] {
        QPdfWriter writer(bare);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                         QPageLayout::Millimeter));
        QPainter painter(&writer);
        const double mm = writer.logicalDpiX() / 25.4;
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(9);
        painter.setFont(font);
        const double ascent = QFontMetricsF(font, &writer).ascent();
        for (int i = 0; i < Rows; ++i) {
            const int row = i % perPage;
            if (row == 0) {
                if (i > 0)
                    writer.newPage();
                painter.drawText(QPointF(0, 32 * mm + ascent), QStringLiteral("LLISTAT DE PENALITZACIONS ALS EQUIPS"));
            }
            const double y = (48 + row * 5.65) * mm + ascent;
            const Penalty &p = penalties.at(i);
            painter.drawText(QPointF(2 * mm, y), p.num);
            painter.drawText(QPointF(27 * mm, y), p.club);
            painter.drawText(QPointF(100 * mm, y), p.value.mid(1));
            painter.drawText(QPointF(120 * mm, y), p.description);
        }
    }, repeats);

    // A second argument keeps the engine's PDF there, to look at.
    if (argc > 2) {
        QFile::remove(QString::fromLocal8Bit(argv[2]));
        QFile::copy(pdf, QString::fromLocal8Bit(argv[2]));
    }
    const double ratio = engine / floor;
    std::printf("team penalties list, %d rows, %d pages, to PDF (best of %d)\n", Rows, pages, repeats);
    std::printf("  print engine (stock format, header, band, footer)   %9.1f ms  %7.1f pages/s\n", engine,
                pages * 1000.0 / engine);
    std::printf("  floor: bare QPainter loop, same texts and pages     %9.1f ms  %7.1f pages/s\n", floor,
                pages * 1000.0 / floor);
    std::printf("  ratio %.2fx (target: within 3x)\n", ratio);
    std::printf("target: penalties list of %d rows to PDF within 3x of a bare QPainter loop: %s\n", Rows,
                ratio <= 3.0 ? "met" : "not met");
    return 0;
}
