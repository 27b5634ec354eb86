// The shipped pictures (rendered at build time from their drawings) and the picture lookup.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

#include "common/paths.h"
#include "common/pictures.h"
#include "support/testenv.h"
#include "support/testmain.h"

using common::Paths;
using common::Pictures;

namespace {

// Checks the shipped pictures against the list the build renders from, then the lookup that finds
// a picture by name. Each list row becomes a Listed value, and these drive both the check that no
// drawing is left out and one data row per picture, which tests format, size and visible content.
// The lookup tests write their own files into the folders of a shared TestEnv and read them back
// through Pictures. Test images get distinct sizes, so the size alone tells which file was loaded.
struct Listed {
    QString drawing;
    QString name;
    QSize size;
};

// The rows of the list the build renders from.
QList<Listed> listedPictures()
{
    QList<Listed> rows;
    QFile f(QStringLiteral(TORVEL_PICTURE_LIST));
    // An unreadable list gives no rows instead of an error; the row count check in
    // shippedPictureIsDrawn_data is what turns that into a failure.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // Short lines are skipped silently, and fields after the fourth are ignored. The order is
        // drawing, picture name, width, height, separated by any run of blanks, so names cannot
        // contain one.
        if (fields.size() < 4)
            continue;
        rows.append({fields[0], fields[1], QSize(fields[2].toInt(), fields[3].toInt())});
    }
    return rows;
}

// Share of the pixels that stand out from the background: transparent pixels for a picture with
// transparency, else pixels clearly unlike the top-left corner.
double drawnShare(const QImage &img)
{
    const QImage im = img.convertToFormat(QImage::Format_ARGB32);
    // Asked of the original image, because the converted ARGB32 copy has an alpha channel in any
    // case.
    const bool alpha = img.hasAlphaChannel();
    const QRgb corner = im.pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x) {
            const QRgb p = im.pixel(x, y);
            // The three channel differences are summed, so a slight shade does not count. Against
            // a white corner, a grey of 235 differs by 3 * 20 = 60 and is still background, while
            // 234 gives 63 and counts as drawn.
            if (alpha ? qAlpha(p) > 32
                      : qAbs(qRed(p) - qRed(corner)) + qAbs(qGreen(p) - qGreen(corner)) + qAbs(qBlue(p) - qBlue(corner)) > 60)
                ++drawn;
        }
    // The image must not be empty, or this divides by zero; the caller checks for null before it
    // gets here.
    return double(drawn) / (im.width() * im.height());
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

}  // namespace

class TstPictures : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestEnv> env;

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // Works in both directions: the file names given here must be in the list, and each drawing in
    // the list's folder must be used by at least one row.
    void everyUsedNameIsShipped()
    {
        QStringList names;
        for (const Listed &l : listedPictures())
            names << l.name;
        // The files the program names, and one picture per drawing.
        for (const char *n : {"Corda.bmp", "Aro.bmp", "Pilota.bmp", "Masses.bmp", "Cinta.bmp", "Mans.bmp", "open.bmp",
                              "Go.jpg", "Stop.jpg", "Film.gif"})
            QVERIFY2(names.contains(QString::fromLatin1(n)), n);
        const QStringList drawings = QDir(QFileInfo(QStringLiteral(TORVEL_PICTURE_LIST)).absolutePath())
                                         .entryList({QStringLiteral("*.svg")}, QDir::Files);
        QVERIFY(!drawings.isEmpty());
        for (const QString &d : drawings) {
            bool used = false;
            for (const Listed &l : listedPictures())
                used = used || l.drawing == d;
            QVERIFY2(used, qPrintable(d + " is drawn but never rendered"));
        }
    }

    void shippedPictureIsDrawn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const Listed &l : listedPictures())
            QTest::newRow(qPrintable(l.name)) << l.name << l.size;
        // Guards against a list that is missing or nearly empty, which would otherwise leave the
        // pictures untested without anyone noticing.
        QVERIFY(listedPictures().size() > 10);
    }
    void shippedPictureIsDrawn()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // Flags and wallpapers ship beside the program folder, the rest in it.
        const QString file = Paths::shippedFolder() + (name.startsWith(QLatin1String("Flags/")) ? QStringLiteral("/") : QStringLiteral("/RG/")) + name;
        QVERIFY2(QFile::exists(file), qPrintable(file));
        // The content is of the kind its name says, so other programs open it too.
        QImageReader reader(file);
        // Makes the reader go by the bytes and not the suffix, so a PNG saved under a .bmp name is
        // caught by the next check.
        reader.setDecideFormatFromContent(true);
        const QByteArray kind = QFileInfo(name).suffix().toLower().toLatin1();
        // Qt calls the format "jpeg" whereas the files end in "jpg"; the other suffixes match
        // their format names.
        QCOMPARE(reader.format(), kind == "jpg" ? QByteArray("jpeg") : kind);
        const QImage img = reader.read();
        QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(img.size(), size);
        const double share = drawnShare(img);
        // A blank picture has a share of 0, and so does an opaque one in a single colour, as
        // nothing differs from its corner. A picture with transparency that is filled completely
        // gives 1. Both ends are rejected.
        QVERIFY2(share > 0.08 && share < 0.995, qPrintable(QStringLiteral("drawn share %1").arg(share)));
        // The seeded program folder holds it and the lookup finds it.
        QCOMPARE(Pictures::image(name).size(), size);
    }

    void lookupWithoutCaseProgramFolderFirst()
    {
        QCOMPARE(QFileInfo(Pictures::find(QStringLiteral("corda.BMP"))).fileName(), QStringLiteral("Corda.bmp"));
        QCOMPARE(QFileInfo(Pictures::find(QStringLiteral("icons\\PRINT.png"))).fileName(), QStringLiteral("print.png"));
        for (int a = 1; a <= 6; ++a)
            QCOMPARE(Pictures::apparatus(a).size(), QSize(128, 128));
        QCOMPARE(Pictures::apparatusFileName(5), QStringLiteral("Cinta.bmp"));
        QCOMPARE(Pictures::apparatusIconName(4), QStringLiteral("masses"));
        // Numbers outside 1 to 6 give an empty name and do not throw, unlike apparatusName.
        QVERIFY(Pictures::apparatusFileName(0).isEmpty());
        QVERIFY(Pictures::apparatusFileName(7).isEmpty());
        QVERIFY(!Pictures::icon(QStringLiteral("objects-10")).isNull());

        // The parent of the program folder: flags.
        const QImage flag = Pictures::apparatus(1).scaled(20, 12);
        // The same picture name is placed in two folders, 20 by 12 in the parent and 8 by 8 in the
        // program folder.
        QVERIFY(QDir().mkpath(env->root() + "/data/Flags"));
        QVERIFY(QDir().mkpath(Paths::programFolder() + "/Flags"));
        QVERIFY(flag.save(env->root() + "/data/Flags/XYZ.bmp"));
        QCOMPARE(Pictures::image(QStringLiteral("flags\\xyz.BMP")).size(), QSize(20, 12));
        // The program folder comes first.
        QVERIFY(flag.scaled(8, 8).save(Paths::programFolder() + "/Flags/Xyz.BMP"));
        // The folder order outweighs the spelling: the parent's file matches the asked name
        // exactly, yet the program folder's differently cased one wins. The earlier lookup of this
        // name must not hide the newly added file either.
        QCOMPARE(Pictures::image(QStringLiteral("Flags/XYZ.bmp")).size(), QSize(8, 8));
        QVERIFY(QFile::remove(Paths::programFolder() + "/Flags/Xyz.BMP"));
        // With the nearer file removed, the lookup has to fall back to the parent, so an old
        // result must not be kept.
        QCOMPARE(Pictures::image(QStringLiteral("Flags/XYZ.bmp")).size(), QSize(20, 12));
        // A full path is taken as it stands.
        QCOMPARE(Pictures::image(env->root() + "/data/Flags/XYZ.bmp").size(), QSize(20, 12));
    }

    void missingPictureIsEmptyAndNotedOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::newRow("missing") << QStringLiteral("Nowhere.bmp") << QByteArray();
        QTest::newRow("missing in a folder") << QStringLiteral("Flags/Country/QQQ.bmp") << QByteArray();
        QTest::newRow("unreadable") << QStringLiteral("Broken.jpg") << QByteArray("not a picture at all");
        QTest::newRow("empty name") << QString() << QByteArray();
    }
    // Asks for the same bad picture three times: the first request may warn once, the later ones
    // must stay silent, and all three return a null image.
    void missingPictureIsEmptyAndNotedOnce()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        if (!content.isEmpty())
            writeFile(Paths::programFolder() + QLatin1Char('/') + name, content);
        // Forgets which pictures were already noted, so the first request below warns whatever
        // earlier tests asked for.
        Pictures::resetNotes();
        const QRegularExpression line(QStringLiteral("picture .* (is missing|cannot be read)"));
        // An expected message that never arrives fails the test in QtTest, so this demands the
        // warning as well as allowing it.
        if (!name.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, line);  // no name: nothing asked, nothing noted
        else
            QTest::failOnWarning(line);
        QVERIFY(Pictures::image(name).isNull());
        // Set only after the first request, since from here on a further warning of this kind is a
        // failure.
        QTest::failOnWarning(line);
        QVERIFY(Pictures::image(name).isNull());
        // The upper-case spelling counts as the same picture, so it must not bring a second note.
        QVERIFY(Pictures::image(name.toUpper()).isNull());
    }
};

TORVEL_TEST_CLASS(TstPictures)
#include "tst_pictures.moc"
