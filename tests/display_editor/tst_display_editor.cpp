// The layout editor's engine on the shipped display resources file: the stock rows the display
// reads, the save rules of the three layers, the built-in layouts, the cursor rules of the grids and
// the import of another workstation's configuration with its media files.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>
#include <sqlite3.h>
#include <cerrno>
#include <csignal>
#include <optional>

#include "common/paths.h"
#include "common/replacefile.h"
#include "common/workingfolder.h"
#include "display/disseny.h"
#include "display/dissenycrono.h"
#include "display/dissenyllistats.h"
#include "display_editor/cellesgraella.h"
#include "display_editor/contingutmedia.h"
#include "display_editor/importacio.h"
#include "display_editor/perdefecte.h"
#include "display_editor/taules.h"
#include "store/database.h"
#include "support/lockprobe.h"
#include "support/savefaults.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace display_editor;

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b += char(v >> (8 * i));
    return b;
}

QByteArray le64(quint64 v)
{
    return le32(quint32(v)) + le32(quint32(v >> 32));
}

QByteArray be32(quint32 v)
{
    QByteArray b;
    for (int i = 3; i >= 0; --i)
        b += char(v >> (8 * i));
    return b;
}

// A RIFF chunk, padded to an even length, and a list of chunks.
QByteArray trosRiff(const char *id, const QByteArray &dades)
{
    return QByteArray(id, 4) + le32(quint32(dades.size())) + dades + (dades.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

QByteArray llistaRiff(const char *tipus, const QByteArray &trossos)
{
    return trosRiff("LIST", QByteArray(tipus, 4) + trossos);
}

// A small AVI: the header list, then the movie list with one frame.
QByteArray aviPetit()
{
    const QByteArray cos = QByteArrayLiteral("AVI ") + llistaRiff("hdrl", trosRiff("avih", QByteArray(56, '\0')))
                           + llistaRiff("movi", trosRiff("00dc", QByteArrayLiteral("frame")));
    return QByteArrayLiteral("RIFF") + le32(quint32(cos.size())) + cos;
}

QByteArray caixaIso(const char *tipus, const QByteArray &dades)
{
    return be32(quint32(8 + dades.size())) + QByteArray(tipus, 4) + dades;
}

QByteArray ftyp()
{
    return caixaIso("ftyp", QByteArrayLiteral("isom") + be32(0x200) + QByteArrayLiteral("isomiso2"));
}

QByteArray mp4Petit()
{
    return ftyp() + caixaIso("moov", caixaIso("mvhd", QByteArray(100, '\0'))) + caixaIso("mdat", QByteArrayLiteral("data"));
}

// Windows Media: the header object with one object in it, then the data object.
const QByteArray GuidCapcaleraAsf("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
QByteArray asfPetit()
{
    const QByteArray objecte = QByteArray(16, '\x11') + le64(24);
    const QByteArray capcalera = GuidCapcaleraAsf + le64(30 + objecte.size()) + le32(1) + QByteArray("\x01\x02", 2) + objecte;
    const QByteArray dades = QByteArray("\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) + le64(50)
                             + QByteArray(16, '\0') + le64(0) + QByteArray("\x01\x01", 2);
    return capcalera + dades;
}

// An MPEG-1 layer III frame, 128 kbit/s at 44.1 kHz: 417 bytes.
QByteArray tramaMp3()
{
    return QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(413, '\0');
}

QByteArray etiquetaId3()
{
    return QByteArray("ID3\x03\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0');
}

// An MPEG programme stream: an MPEG-2 pack, a video packet, the end code.
QByteArray programaMpegPetit()
{
    const QByteArray paquet("\x00\x00\x01\xBA\x44\x00\x04\x00\x04\x01\x01\x89\xC3\xF8", 14);
    return paquet + QByteArray("\x00\x00\x01\xE0\x00\x03\x80\x00\x00", 9) + QByteArray("\x00\x00\x01\xB9", 4);
}

// An MPEG video stream: a 320x240 sequence header, then a group of pictures.
QByteArray videoMpegPetit()
{
    return QByteArray("\x00\x00\x01\xB3\x14\x00\xF0\x13\xFF\xFF\xE0\x00", 12) + QByteArray("\x00\x00\x01\xB8\x00\x08\x00\x00", 8);
}

QByteArray matroskaPetit()
{
    const QByteArray cos = QByteArray("\x42\x86\x81\x01", 4) + QByteArray("\x42\x82\x88", 3) + QByteArrayLiteral("matroska");
    return QByteArray("\x1A\x45\xDF\xA3", 4) + char(0x80 | cos.size()) + cos + QByteArray("\x18\x53\x80\x67\x80", 5);
}

QByteArray imatge(const char *format)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return b;
}

// A PNG picture filled with one colour, named by a letter: A red, B blue, C green.
QByteArray imatgeDeColor(QChar lletra)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(lletra == u'A' ? Qt::red : lletra == u'B' ? Qt::blue : Qt::green);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

const QByteArray Text = QByteArrayLiteral("Results of the regional final, kept as notes for the display operator.\n").repeated(20);

// The text in UTF-16 with its byte-order mark (read as MPEG audio by its first bytes).
QByteArray textUtf16()
{
    QByteArray b("\xFF\xFE", 2);
    for (const char c : Text)
        b += QByteArray(1, c) + QByteArray(1, '\0');
    return b;
}

}  // namespace

class TstDisplayEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    int copia = 0;

    // A fresh copy of the shipped display resources file.
    QString copiaRScreen()
    {
        const QString f = env->path(QStringLiteral("RScreen-%1.mdb").arg(++copia));
        QFile::remove(f);
        if (!QFile::copy(common::Paths::programFile(QStringLiteral("RScreen.mdb")), f))
            return QString();
        QFile(f).setPermissions(QFile(f).permissions() | QFileDevice::WriteOwner);
        return f;
    }

    // The copy of `origen` that a save of `desti` leaves in its marked working folder when the
    // program is killed before the flush (as an earlier version left the configuration it moved
    // away): the path of the copy, "" when none was left.
    static QString copiaDeixada(const QString &origen, const QString &desti)
    {
        if (!testsupport::fillMatat("TST_PANTALLA_COPIA", origen + QLatin1Char('|') + desti))
            return QString();
        const QFileInfo fi(desti);
        const QStringList carpetes = fi.absoluteDir().entryList(
            {QLatin1Char('.') + fi.fileName() + QStringLiteral(".part-*")}, QDir::Dirs | QDir::Hidden, QDir::Time);
        const QString copia = carpetes.isEmpty() ? QString() : fi.absoluteDir().filePath(carpetes.first() + QLatin1Char('/') + fi.fileName());
        return QFileInfo::exists(copia) ? copia : QString();
    }

    // A user's files in a program folder, named like what imports leave: display configurations
    // (SQLite, whole and readable) "RScreen.mdb.part" and "ScreenOld.mdb.part" (a browser's
    // downloads, say), and working folders the program once marked (of the configuration's copy
    // and of a media copy) that hold a file of the user's, "qt_temp.ABCDEF". The names, relative
    // to the folder, of what is there.
    QStringList posarFitxersUsuari(const QString &programa)
    {
        QStringList noms;
        for (const QString &nom : {QStringLiteral("RScreen.mdb.part"), QStringLiteral("ScreenOld.mdb.part")}) {
            const QString f = copiaRScreen();
            store::Database::open(f).execute(
                QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values (?, 'U', 'Imatge', '')"), {nom});
            if (!QFile::rename(f, programa + QLatin1Char('/') + nom))
                return {};
            noms << nom;
        }
        for (const auto &[carpeta, fitxer] : {std::pair{QStringLiteral(".ScreenOld.mdb.part-ABCDEF"), QStringLiteral("ScreenOld.mdb")},
                                              std::pair{QStringLiteral("Image/.torvel-media-ABCDEF"), QStringLiteral("logo.png")}}) {
            const QString c = programa + QLatin1Char('/') + carpeta;
            if (!QDir().mkpath(c) || common::markWorkingFolder(c, {fitxer}) != 0)
                return {};
            QFile f(c + QStringLiteral("/qt_temp.ABCDEF"));
            if (!f.open(QIODevice::WriteOnly) || f.write("the user's own") != 14)
                return {};
            for (const QString &nom : QDir(c).entryList(QDir::Files | QDir::Hidden))
                noms << carpeta + QLatin1Char('/') + nom;
        }
        return noms;
    }

    // What is in those files, and whether anything else is in their folders.
    static QMap<QString, QByteArray> fitxersUsuari(const QString &programa, const QStringList &noms)
    {
        QMap<QString, QByteArray> r;
        for (const QString &nom : noms) {
            r.insert(nom, testsupport::contingut(programa + QLatin1Char('/') + nom));
            if (nom.contains(QLatin1Char('/'))) {
                const QFileInfo fi(programa + QLatin1Char('/') + nom);
                r.insert(QFileInfo(nom).path(), fi.absoluteDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toUtf8());
            }
        }
        return r;
    }

private slots:
    void initTestCase() { env = std::make_unique<testsupport::TestEnv>(); }

    // The shipped file holds every row of the stock layout in the editor's order, and the display
    // reads all of them.
    void shippedLayoutsAreComplete()
    {
        store::Database db = store::Database::open(copiaRScreen());
        const QVector<Fila> notes = llegirFiles(db, Taula::Notes);
        QCOMPARE(notes.size(), 26);
        for (int i = 0; i < objectesNotes().size(); ++i)
            QCOMPARE(notes[i].nomObjecte, objectesNotes()[i]);
        QCOMPARE(notes[25].nomObjecte, QStringLiteral("(none)"));
        QCOMPARE(llegirFiles(db, Taula::Llistats).size(), 18);
        QCOMPARE(llegirFiles(db, Taula::Crono).size(), 4);
        const display::DissenyNotes d = display::llegirDissenyNotes(db);
        QVERIFY(!d.aturat);
        QCOMPARE(d.filesAplicades, 26);
        QVERIFY(!display::llegirDissenyLlistats(db).aturat);
        const display::DissenyCrono c = display::llegirDissenyCrono(db);
        QVERIFY(!c.aturat);
        QVERIFY(c.digits.has_value());
        // The shipped values are the 4:3 built-in layout.
        const QVector<Fila> v = perDefecteNotes(FormaQuatreTercos);
        for (int i = 0; i < v.size(); ++i) {
            QCOMPARE(notes[i].left, v[i].left);
            QCOMPARE(notes[i].cfont, v[i].cfont);
            QCOMPARE(notes[i].visible, v[i].visible);
        }
    }

    // The score-screen save: fonts of pictures never stored, an empty font kept, an empty width
    // null, emptied free texts named, the default wallpaper stored relative, other layouts untouched.
    void scoreSaveRules()
    {
        store::Database db = store::Database::open(copiaRScreen());
        db.execute(QStringLiteral("Insert into Notes (NomRecurs, NomObjecte, [Left]) values ('Altre', 'Nom', 5)"));
        QVector<Fila> g = llegirFiles(db, Taula::Notes).mid(0, FilesGraellaNotes);
        g[0].font = QStringLiteral("Verdana");     // the apparatus picture
        g[1].font = QVariant();                    // the name: empty font cell
        g[1].left = 1234;
        g[1].top = QVariant();                     // empty Top keeps the stored one
        g[8].llarg = QVariant();                   // the line to the right edge
        g[9].font = QStringLiteral("Verdana");
        QStringList texts{QStringLiteral("Hola"), QString(), QStringLiteral("Nom"), QString()};
        desarNotes(db, g, texts, common::Paths::dataRoot() + QStringLiteral("/Flags/Wallpaper/Wallpaper_1.jpg"));
        QCOMPARE(texts, (QStringList{QStringLiteral("Hola"), QStringLiteral("Free Text 2"), QStringLiteral("Nom"),
                                     QStringLiteral("Free Text 4")}));
        const QVector<Fila> f = llegirFiles(db, Taula::Notes);
        QVERIFY(f[0].font.isNull());
        QCOMPARE(f[1].font.toString(), QStringLiteral("Arial Narrow"));
        QCOMPARE(f[1].left.toInt(), 1234);
        QCOMPARE(f[1].top.toInt(), 270);
        QVERIFY(f[8].llarg.isNull());
        QCOMPARE(f[9].font.toString(), QStringLiteral("Verdana"));
        QCOMPARE(f[22].nomObjecte, QStringLiteral("Free Text 2"));
        QCOMPARE(f[23].nomObjecte, QStringLiteral("Nom"));
        QCOMPARE(f[25].nomObjecte, QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg"));
        QCOMPARE(db.scalar(QStringLiteral("Select [Left] from Notes where NomRecurs = 'Altre'")).toInt(), 5);
        // A free text typed as an object name is taken by the display for that object.
        const display::DissenyNotes d = display::llegirDissenyNotes(db);
        QCOMPARE(d.registres.value(QStringLiteral("Nom")).left, f[23].left.toInt());

        // Any other picture keeps its full name; "(none)" stays.
        desarNotes(db, g, texts, QStringLiteral("/fotos/fons.png"));
        QCOMPARE(llegirFiles(db, Taula::Notes)[25].nomObjecte, QStringLiteral("/fotos/fons.png"));
        QCOMPARE(fonsMostrat(QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg"), QStringLiteral("/dades/")),
                 QStringLiteral("/dades/Flags/Wallpaper/Wallpaper_1.jpg"));
        QCOMPARE(fonsMostrat(QStringLiteral("(none)"), QStringLiteral("/dades/")), QStringLiteral("(none)"));
    }

    void rankingSaveRules_data()
    {
        QTest::addColumn<bool>("equips");
        QTest::addColumn<bool>("fed");
        QTest::addColumn<bool>("banderes");
        QTest::addColumn<bool>("fedDesat");
        QTest::addColumn<bool>("banderesDesat");
        QTest::newRow("individual, initials off, flags on") << false << false << true << false << false;
        QTest::newRow("individual, both on") << false << true << true << true << true;
        // The team view has no initials row: the individual view's tick (stored on) stays.
        QTest::newRow("team view, flags off") << true << false << false << true << false;
        QTest::newRow("team view, flags on") << true << false << true << true << true;
    }

    // The ranking save: the initials and flags ticks, the view's percentage rows only, the free text,
    // the logo's font never written.
    void rankingSaveRules()
    {
        QFETCH(bool, equips);
        QFETCH(bool, fed);
        QFETCH(bool, banderes);
        store::Database db = store::Database::open(copiaRScreen());
        DissenyLlistatsEditor d = llegirLlistats(db, equips);
        QCOMPARE(d.superior.size(), 7);
        QCOMPARE(d.percentatges.size(), equips ? 3 : 4);
        d.superior[0].font = QStringLiteral("Verdana");
        d.superior[1].left = 42;
        d.llistat.fed = fed;
        d.llistat.banderes = banderes;
        d.llistat.files = 9;
        QString text;
        const QStringList p = equips ? QStringList{"10", "70", "20"} : QStringList{"30", "40", "10", "25"};
        desarLlistats(db, d.superior, text, d.llistat, equips, p);
        QCOMPARE(text, QStringLiteral("Free Text"));
        const display::DissenyLlistats l = display::llegirDissenyLlistats(db);
        QVERIFY(!l.aturat);
        QFETCH(bool, fedDesat);
        QFETCH(bool, banderesDesat);
        QCOMPARE(*l.mostrarFed, fedDesat);
        QCOMPARE(*l.mostrarBanderes, banderesDesat);
        QCOMPARE(l.llistat2->files, 9);
        QCOMPARE(l.sub->left, 42);
        QCOMPARE(l.percentatges.value(QStringLiteral("%RanE")), equips ? 10 : 15);
        QCOMPARE(l.percentatges.value(QStringLiteral("%RanI")), equips ? 15 : 30);
        QCOMPARE(l.percentatges.value(QStringLiteral("%TotI")), equips ? 21 : 25);
        QVERIFY(llegirFiles(db, Taula::Llistats)[0].font.isNull());
    }

    // The countdown save: the free text's font and the logo's are not written; an empty text is named.
    void countdownSaveRules()
    {
        store::Database db = store::Database::open(copiaRScreen());
        QVector<Fila> g = llegirFiles(db, Taula::Crono);
        g[0].font = QStringLiteral("Verdana");
        g[1].font = QStringLiteral("Verdana");
        g[3].font = QStringLiteral("Verdana");
        g[2].llarg = QVariant();
        QString text;
        desarCrono(db, g, text);
        QCOMPARE(text, QStringLiteral("Free Text"));
        const QVector<Fila> f = llegirFiles(db, Taula::Crono);
        QVERIFY(f[0].font.isNull());
        QCOMPARE(f[1].font.toString(), QStringLiteral("Verdana"));
        QCOMPARE(f[3].font.toString(), QStringLiteral("Arial Narrow"));
        QVERIFY(f[2].llarg.isNull());
        const display::DissenyCrono c = display::llegirDissenyCrono(db);
        QVERIFY(c.linia->llargBuit);
        QCOMPARE(c.text, QStringLiteral("Free Text"));
    }

    // The built-in layouts: each shape is its own table; every percentage set sums 100.
    void builtInLayouts()
    {
        QVERIFY(perDefecteNotes(3).isEmpty());
        const QVector<Fila> q = perDefecteNotes(FormaQuatreTercos), n = perDefecteNotes(FormaSetzeNovens),
                            d = perDefecteNotes(FormaSetzeDecims);
        QCOMPARE(q.size(), 21);
        QCOMPARE(q[15].left.toInt(), 13000);
        QCOMPARE(n[15].left.toInt(), 22000);
        QCOMPARE(d[15].left.toInt(), 23000);
        QCOMPARE(n[3].top, q[3].top);
        QCOMPARE(d[0].top.toInt(), 500);
        QVERIFY(!q[10].visible && n[10].visible && d[11].visible);
        QVERIFY(n[17].italic && n[17].visible && !q[17].italic);
        QCOMPARE(d[12].cfont.toLongLong(), 3579969);
        QCOMPARE(n[12].cfont.toLongLong(), 4227072);
        QCOMPARE(perDefecteLlistat(FormaSetzeDecims).files.toInt(), 8);
        for (int forma = 0; forma < 3; ++forma)
            for (bool equips : {false, true}) {
                int suma = 0;
                for (const QString &p : perDefectePercentatges(forma, equips))
                    suma += p.toInt();
                QCOMPARE(suma, 100);
            }
        QCOMPARE(perDefecteCrono()[1].tamany.toInt(), 550);
    }

    void cellJumps_data()
    {
        QTest::addColumn<int>("graella");
        QTest::addColumn<QString>("objecte");
        QTest::addColumn<int>("previa");
        QTest::addColumn<int>("nova");
        QTest::addColumn<bool>("perTeclat");
        QTest::addColumn<int>("columna");
        QTest::addColumn<bool>("color");
        const int n = int(Graella::Notes), l = int(Graella::Llistat), l2 = int(Graella::Llistat2);
        QTest::newRow("logo: over colours and font to V.") << n << "Aparell" << 7 << 8 << false << 11 << false;
        QTest::newRow("logo: back to T.") << n << "Go" << 11 << 10 << false << 7 << false;
        QTest::newRow("text: width skipped") << n << "Nom" << 2 << 3 << false << 4 << false;
        QTest::newRow("text: arrow over CB") << n << "Nom" << 7 << 8 << true << 10 << false;
        QTest::newRow("text: click on CF") << n << "Nom" << 2 << 9 << false << 10 << true;
        QTest::newRow("line: CB skipped") << n << "Linia" << 7 << 8 << false << 11 << false;
        QTest::newRow("line: click on CF") << n << "Linia" << 0 << 9 << false << 11 << true;
        QTest::newRow("ranking: right from U. to Font") << l << "Sub" << 6 << 7 << true << 9 << false;
        QTest::newRow("ranking: left from Font to U.") << l << "Sub" << 9 << 8 << true << 6 << false;
        QTest::newRow("ranking: click CB") << l << "Cate" << 1 << 7 << false << 9 << true;
        QTest::newRow("ranking: Compe keeps its width") << l << "Compe" << 2 << 3 << false << 3 << false;
        QTest::newRow("table: initials only V.") << l2 << "Fed" << 0 << 3 << false << 9 << false;
        QTest::newRow("table: flags from Left to Height") << l2 << "Flags" << 2 << 0 << false << 2 << false;
        QTest::newRow("table: click CF") << l2 << "Llistat" << 6 << 7 << false << 8 << true;
    }

    void cellJumps()
    {
        QFETCH(int, graella);
        QFETCH(QString, objecte);
        QFETCH(int, previa);
        QFETCH(int, nova);
        QFETCH(bool, perTeclat);
        const Graella g = Graella(graella);
        const Salt s = saltCella(g, tipusFila(g, objecte), previa, nova, perTeclat);
        QTEST(s.columna, "columna");
        QTEST(s.obrirColor, "color");
        if (s.obrirColor)
            QCOMPARE(s.columnaColor, nova);
    }

    // The import: the choice accepted, the backup kept one generation, the media brought into Image
    // and the resources pointed at them.
    void importBringsTheMedia()
    {
        const QString programa = common::Paths::programFolder();
        const QString origen = env->path(QStringLiteral("usb/Export"));
        QVERIFY(QDir().mkpath(origen));
        QVERIFY(QDir().mkpath(env->path(QStringLiteral("usb/Prog/Image"))));
        const QString font = origen + QStringLiteral("/RScreen.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), font));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        // Found beside the source by the moved path, in the source folder, nowhere, already in Image.
        QVERIFY(img.save(env->path(QStringLiteral("usb/Prog/Image/logo.png"))));
        QVERIFY(img.save(origen + QStringLiteral("/salt.png")));
        QVERIFY(QDir().mkpath(programa + QStringLiteral("/Image")));
        QVERIFY(img.save(programa + QStringLiteral("/Image/ja.png")));
        QVERIFY(img.save(origen + QStringLiteral("/ja.png")));
        {
            store::Database db = store::Database::open(font);
            const auto recurs = [&](const char *nom, const QString &dir) {
                db.execute(QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values (?, 'A', 'Imatge', ?)"),
                           {QString::fromLatin1(nom), dir});
            };
            // The source root of <tmp>/usb/Export is the first folder of the path.
            const QString arrel = arrelOrigen(font);
            QVERIFY(env->path(QStringLiteral("usb")).startsWith(arrel));
            const QString mogut = env->path(QStringLiteral("usb/Prog/Image/logo.png")).mid(arrel.size());
            recurs("logo", QStringLiteral("C:\\") + mogut);
            recurs("salt", QStringLiteral("C:\\Prog\\Image\\salt.png"));
            recurs("perdut", QStringLiteral("C:\\Prog\\Image\\perdut.png"));
            recurs("ja", QStringLiteral("D:\\ja.png"));
            recurs("buit", QString());
            recurs("fora", QStringLiteral("C:\\Prog\\.."));
            // A path that climbs out of its folder to a picture, and a file that is no picture or video.
            recurs("amunt", QStringLiteral("C:\\") + env->path(QStringLiteral("usb")).mid(arrel.size())
                                + QStringLiteral("\\Export\\..\\amunt.png"));
            recurs("text", QStringLiteral("C:\\Prog\\notes.txt"));
            // A picture's name on a link to a private file, a picture's name on a text, a video.
            recurs("enllac", QStringLiteral("C:\\Prog\\innocent.jpg"));
            recurs("fals", QStringLiteral("C:\\Prog\\fals.jpg"));
            recurs("video", QStringLiteral("C:\\Prog\\clip.avi"));
            recurs("veu", QStringLiteral("C:\\Prog\\veu.mp3"));
        }
        const QString secret = env->path(QStringLiteral("secret-id_rsa"));
        {
            QFile f(secret);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("-----BEGIN OPENSSH PRIVATE KEY-----");
        }
        QVERIFY(QFile::link(secret, origen + QStringLiteral("/innocent.jpg")));
        {
            QFile f(origen + QStringLiteral("/fals.jpg"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture either");
            QFile v(origen + QStringLiteral("/clip.avi"));
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write(aviPetit());
            // A text in UTF-16 with its byte-order mark under a sound's name.
            QFile t(origen + QStringLiteral("/veu.mp3"));
            QVERIFY(t.open(QIODevice::WriteOnly));
            t.write(textUtf16());
        }
        QVERIFY(img.save(env->path(QStringLiteral("usb/amunt.png"))));
        {
            QFile text(origen + QStringLiteral("/notes.txt"));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a picture");
        }
        QVERIFY(fitxerImportable(font, programa));
        QVERIFY(!fitxerImportable(programa + QStringLiteral("/RScreen.mdb"), programa));
        const QString minuscules = env->path(QStringLiteral("usb/rscreen.mdb"));
        QVERIFY(QFile::copy(font, minuscules));
        QVERIFY(!fitxerImportable(minuscules, programa));

        QFile::remove(programa + QStringLiteral("/ScreenOld.mdb"));
        substituirConfiguracio(font, programa);
        QVERIFY(QFileInfo::exists(programa + QStringLiteral("/ScreenOld.mdb")));
        QCOMPARE(comptarRecursos(font), 12);
        const ResultatMedia r = portarMedia(font, programa);
        QCOMPARE(r.comptats, 11);
        QCOMPARE(r.copiats, 3);
        QCOMPARE(r.reutilitzats, 1);
        QCOMPARE(r.noTrobats, 1);
        QCOMPARE(r.refusats, 6);
        QVERIFY(!r.aturat);
        store::Database nou = store::Database::open(programa + QStringLiteral("/RScreen.mdb"));
        const auto direccio = [&](const char *nom) {
            return nou.scalar(QStringLiteral("Select Direccio from Recursos where Nom = ?"), {QString::fromLatin1(nom)})
                .toString();
        };
        QCOMPARE(direccio("logo"), QDir(programa).filePath(QStringLiteral("Image/logo.png")));
        QCOMPARE(direccio("salt"), QDir(programa).filePath(QStringLiteral("Image/salt.png")));
        QCOMPARE(direccio("ja"), QDir(programa).filePath(QStringLiteral("Image/ja.png")));
        QCOMPARE(direccio("perdut"), QStringLiteral("C:\\Prog\\Image\\perdut.png"));
        QCOMPARE(direccio("buit"), QString());
        QCOMPARE(direccio("fora"), QStringLiteral("C:\\Prog\\.."));
        QVERIFY(direccio("amunt").endsWith(QStringLiteral("\\Export\\..\\amunt.png")));
        QCOMPARE(direccio("text"), QStringLiteral("C:\\Prog\\notes.txt"));
        QVERIFY(QFileInfo(programa + QStringLiteral("/Image/logo.png")).isFile());
        QVERIFY(!QFileInfo::exists(programa + QStringLiteral("/Image/amunt.png")));
        QVERIFY(!QFileInfo::exists(programa + QStringLiteral("/Image/notes.txt")));
        QVERIFY(!QFileInfo::exists(programa + QStringLiteral("/Image/innocent.jpg")));
        QVERIFY(!QFileInfo::exists(programa + QStringLiteral("/Image/fals.jpg")));
        QVERIFY(!QFileInfo::exists(programa + QStringLiteral("/Image/veu.mp3")));
        QCOMPARE(direccio("veu"), QStringLiteral("C:\\Prog\\veu.mp3"));
        QCOMPARE(direccio("enllac"), QStringLiteral("C:\\Prog\\innocent.jpg"));
        QCOMPARE(direccio("video"), QDir(programa).filePath(QStringLiteral("Image/clip.avi")));
        QCOMPARE(testsupport::contingut(programa + QStringLiteral("/Image/clip.avi")), testsupport::contingut(origen + QStringLiteral("/clip.avi")));
        nou.close();

        // A second import replaces the backup of the first; without the media the resources go.
        substituirConfiguracio(font, programa);
        esborrarRecursos(programa);
        QCOMPARE(comptarRecursos(programa + QStringLiteral("/RScreen.mdb")), 0);
        QCOMPARE(comptarRecursos(programa + QStringLiteral("/ScreenOld.mdb")), 12);
        // A file that is no database stops the import.
        const QString dolent = env->path(QStringLiteral("dolent/RScreen.mdb"));
        QVERIFY(QDir().mkpath(env->path(QStringLiteral("dolent"))));
        QFile d(dolent);
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write("no database");
        d.close();
        QVERIFY_THROWS_EXCEPTION(ErrorImportacio, comptarRecursos(dolent));
    }

    // What the media check lets into Image is decided by reading the content through: a picture
    // Qt decodes, or a container whose structure holds together. Texts that only begin like one,
    // or carry a box name where a box's type would be, stay out.
    void mediaContentIsReadThrough_data()
    {
        QTest::addColumn<QByteArray>("contingut");
        QTest::addColumn<bool>("media");
        QTest::newRow("PNG picture") << imatge("PNG") << true;
        QTest::newRow("JPEG picture") << imatge("JPEG") << true;
        QTest::newRow("BMP picture") << imatge("BMP") << true;
        QTest::newRow("AVI") << aviPetit() << true;
        QTest::newRow("MP4") << mp4Petit() << true;
        QTest::newRow("Windows Media") << asfPetit() << true;
        QTest::newRow("MPEG audio frames") << tramaMp3() + tramaMp3() << true;
        QTest::newRow("ID3 tag and a frame") << etiquetaId3() + tramaMp3() << true;
        QTest::newRow("MPEG programme stream") << programaMpegPetit() << true;
        QTest::newRow("MPEG video stream") << videoMpegPetit() << true;
        QTest::newRow("Matroska") << matroskaPetit() << true;
        QTest::newRow("UTF-16 text with its byte-order mark") << textUtf16() << false;
        QTest::newRow("text with free at bytes 4-7") << QByteArrayLiteral("Somefree text about the competition.\n") + Text << false;
        QTest::newRow("ftyp followed by text") << ftyp() + Text << false;
        QTest::newRow("boxes without a movie") << ftyp() + caixaIso("free", Text) << false;
        QTest::newRow("RIFF larger than the file") << QByteArrayLiteral("RIFF") + le32(100000) + QByteArrayLiteral("AVI LIST") + Text << false;
        QTest::newRow("RIFF whose chunks do not fill it")
            << QByteArrayLiteral("RIFF") + le32(quint32(Text.size() + 12)) + QByteArrayLiteral("AVI LIST") + le32(4) + QByteArrayLiteral("hdrl") + Text << false;
        QTest::newRow("ID3 then text") << QByteArrayLiteral("ID3 tags: ") + Text << false;
        QTest::newRow("ID3 tag then text") << etiquetaId3() + Text << false;
        QTest::newRow("one MPEG audio frame then text") << tramaMp3() + Text << false;
        QTest::newRow("pack start code then text") << QByteArray("\x00\x00\x01\xBA", 4) + Text << false;
        QTest::newRow("sequence start code then text") << QByteArray("\x00\x00\x01\xB3", 4) + Text << false;
        QTest::newRow("EBML mark then text") << QByteArray("\x1A\x45\xDF\xA3", 4) + Text << false;
        QTest::newRow("Windows Media mark then text") << GuidCapcaleraAsf + Text << false;
        QTest::newRow("PNG signature then text") << QByteArray("\x89PNG\r\n\x1A\n", 8) + Text << false;
        QTest::newRow("plain text") << Text << false;
    }

    void mediaContentIsReadThrough()
    {
        QFETCH(QByteArray, contingut);
        QFETCH(bool, media);
        QBuffer b(&contingut);
        QVERIFY(b.open(QIODevice::ReadOnly));
        QCOMPARE(esContingutMedia(b), media);
        QCOMPARE(b.pos(), 0);
    }

    // A media copy is whole under its name or not there: an import killed in the middle of a copy
    // leaves nothing under the file's name (and the next start takes its working folder away), and
    // a file already in Image is used again only when it holds the same content; one cut short, as
    // an earlier version left it, stays, and the whole copy takes the next name.
    void mediaCopyIsWhole_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("import killed at the 6th write") << "killed";
        QTest::newRow("a copy cut short already in Image") << "cut";
        QTest::newRow("the same file already in Image") << "same";
    }
    void mediaCopyIsWhole()
    {
        QFETCH(QString, cas);
        const QString programa = env->path(QStringLiteral("media-") + QString::number(++copia));
        const QString origen = env->path(QStringLiteral("media-font-") + QString::number(copia));
        QVERIFY(QDir().mkpath(programa + QStringLiteral("/Image")));
        QVERIFY(QDir().mkpath(origen));
        const QString font = origen + QStringLiteral("/RScreen.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), font));
        store::Database::open(font).execute(QStringLiteral(
            "Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('whole', 'A', 'Imatge', 'C:\\Prog\\whole.mp3')"));
        QVERIFY(QFile::copy(font, programa + QStringLiteral("/RScreen.mdb")));
        // 2000 frames: 834,000 bytes, thirteen blocks of the copy.
        QByteArray so;
        for (int i = 0; i < 2000; ++i)
            so += tramaMp3();
        {
            QFile f(origen + QStringLiteral("/whole.mp3"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(so), qint64(834000));
        }
        const QString desti = programa + QStringLiteral("/Image/whole.mp3");
        if (cas == QLatin1String("killed")) {
            QVERIFY(testsupport::fillMatat("TST_MEDIA_TALL", font + QLatin1Char('|') + programa));
            QVERIFY(!QFileInfo::exists(desti));
            // The next start takes away what the stopped import left.
            QCOMPARE(recuperarImportacio(programa), common::ReplaceFailure::None);
            QCOMPARE(QDir(programa + QStringLiteral("/Image")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList());
        } else {
            QFile f(desti);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(cas == QLatin1String("cut") ? so.left(327680) : so);
        }
        const ResultatMedia r = portarMedia(font, programa);
        QCOMPARE(r.reutilitzats, cas == QLatin1String("same") ? 1 : 0);
        QCOMPARE(r.copiats, cas == QLatin1String("same") ? 0 : 1);
        const bool tallat = cas == QLatin1String("cut");
        const QString copiat = tallat ? programa + QStringLiteral("/Image/whole (2).mp3") : desti;
        QCOMPARE(testsupport::contingut(copiat), so);
        if (tallat)
            QCOMPARE(testsupport::contingut(desti), so.left(327680));
        QCOMPARE(store::Database::open(programa + QStringLiteral("/RScreen.mdb"))
                     .scalar(QStringLiteral("Select Direccio from Recursos where Nom = 'whole'"))
                     .toString(),
                 copiat);
        // Nothing of the copy is left beside it.
        QCOMPARE(QDir(programa + QStringLiteral("/Image")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (tallat ? QStringList{QStringLiteral("whole (2).mp3"), QStringLiteral("whole.mp3")} : QStringList{QStringLiteral("whole.mp3")}));
    }

    // No file in Image is ever replaced by an import. The kept configuration (ScreenOld.mdb) shows
    // logo.png; the imported resources' pictures of that name (each in a folder of its own beside
    // the source) come in under logo.png when that name is free or holds the same picture, else
    // under the first numbered name that is free or holds it. Files in Image before and after, and
    // the imported resources' files, as "name=picture" (A, B, C).
    void mediaOfTheSameNameIsKept_data()
    {
        QTest::addColumn<QStringList>("abans");
        QTest::addColumn<QString>("imatges");  // the imported resources' pictures, in order
        QTest::addColumn<QStringList>("recursos");
        QTest::addColumn<QStringList>("despres");
        QTest::addColumn<int>("copiats");
        QTest::newRow("another picture of that name")
            << QStringList{"logo.png=A"} << "B" << QStringList{"logo (2).png"} << QStringList{"logo (2).png=B", "logo.png=A"} << 1;
        QTest::newRow("the same picture") << QStringList{"logo.png=B"} << "B" << QStringList{"logo.png"} << QStringList{"logo.png=B"} << 0;
        QTest::newRow("the picture already under the second name")
            << QStringList{"logo.png=A", "logo (2).png=B"} << "B" << QStringList{"logo (2).png"}
            << QStringList{"logo (2).png=B", "logo.png=A"} << 0;
        QTest::newRow("a third picture under the second name")
            << QStringList{"logo.png=A", "logo (2).png=C"} << "B" << QStringList{"logo (3).png"}
            << QStringList{"logo (2).png=C", "logo (3).png=B", "logo.png=A"} << 1;
        QTest::newRow("two pictures of that name in one import")
            << QStringList{"logo.png=A"} << "BCA" << QStringList{"logo (2).png", "logo (3).png", "logo.png"}
            << QStringList{"logo (2).png=B", "logo (3).png=C", "logo.png=A"} << 2;
    }
    void mediaOfTheSameNameIsKept()
    {
        QFETCH(QStringList, abans);
        QFETCH(QString, imatges);
        QFETCH(QStringList, recursos);
        QFETCH(QStringList, despres);
        QFETCH(int, copiats);
        const QString programa = env->path(QStringLiteral("mateix-nom-") + QString::number(++copia));
        const QString origen = env->path(QStringLiteral("mateix-nom-font-") + QString::number(copia));
        const QString carpetaImatges = programa + QStringLiteral("/Image");
        QVERIFY(QDir().mkpath(carpetaImatges));
        const auto posar = [](const QString &fitxer, const QByteArray &bytes) {
            QFile f(fitxer);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        const auto imatgesA = [&] {
            QStringList r;
            for (const QString &nom : QDir(carpetaImatges).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
                const QByteArray b = testsupport::contingut(carpetaImatges + QLatin1Char('/') + nom);
                QString lletra = QStringLiteral("?");
                for (QChar l : QStringLiteral("ABC"))
                    if (b == imatgeDeColor(l))
                        lletra = l;
                r << nom + QLatin1Char('=') + lletra;
            }
            return r;
        };
        for (const QString &a : abans)
            QVERIFY(posar(carpetaImatges + QLatin1Char('/') + a.section(u'=', 0, 0), imatgeDeColor(a.section(u'=', 1).at(0))));
        // The configuration in use shows the logo in Image.
        const QString actual = programa + QStringLiteral("/RScreen.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), actual));
        const QString logo = QDir(carpetaImatges).filePath(QStringLiteral("logo.png"));
        store::Database::open(actual).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('vell', 'A', 'Imatge', ?)"), {logo});
        // The source: each resource's logo.png in a folder of its own.
        QVERIFY(QDir().mkpath(origen));
        const QString font = origen + QStringLiteral("/RScreen.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), font));
        {
            store::Database db = store::Database::open(font);
            for (int i = 0; i < imatges.size(); ++i) {
                const QString fitxer = origen + QStringLiteral("/%1/logo.png").arg(i);
                QVERIFY(QDir().mkpath(QFileInfo(fitxer).absolutePath()));
                QVERIFY(posar(fitxer, imatgeDeColor(imatges.at(i))));
                db.execute(QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values (?, 'B', 'Imatge', ?)"),
                           {QStringLiteral("nou%1").arg(i), QStringLiteral("C:\\") + fitxer.mid(arrelOrigen(font).size()).replace(u'/', u'\\')});
            }
        }

        substituirConfiguracio(font, programa);
        const ResultatMedia r = portarMedia(font, programa);
        QCOMPARE(r.copiats, copiats);
        QCOMPARE(r.reutilitzats, imatges.size() - copiats);
        QCOMPARE(imatgesA(), despres);
        store::Database nou = store::Database::open(actual);
        for (int i = 0; i < imatges.size(); ++i) {
            const QString direccio = nou.scalar(QStringLiteral("Select Direccio from Recursos where Nom = ?"), {QStringLiteral("nou%1").arg(i)}).toString();
            QCOMPARE(direccio, QDir(carpetaImatges).filePath(recursos.at(i)));
            QCOMPARE(testsupport::contingut(direccio), imatgeDeColor(imatges.at(i)));
        }
        // The kept configuration still shows its own logo.
        QCOMPARE(store::Database::open(programa + QStringLiteral("/ScreenOld.mdb"))
                     .scalar(QStringLiteral("Select Direccio from Recursos where Nom = 'vell'")).toString(),
                 logo);
        QCOMPARE(testsupport::contingut(logo), imatgeDeColor(abans.first().section(u'=', 1).at(0)));
    }

    // The program killed during an import, before either swap, between the two swaps, or (as an
    // earlier version could leave it) with the replaced configuration only in its working copy:
    // RScreen.mdb is the old or the new configuration, and after the next start the old one is in
    // RScreen.mdb or ScreenOld.mdb, with no working file left. A user's files named like what
    // imports leave (usuari) are neither taken up nor removed, by the start or by an import after
    // it: they stay byte for byte.
    void importKilledKeepsTheConfiguration_data()
    {
        QTest::addColumn<int>("pas");         // the step the program is killed before
        QTest::addColumn<QString>("fitxer");  // on the working file of; "" when not killed
        QTest::addColumn<bool>("llegat");     // the replaced configuration only in its working copy
        QTest::addColumn<bool>("recuperant"); // killed at start, putting that copy back
        QTest::addColumn<bool>("usuari");     // a user's files named like leftovers in the folder
        const int write = int(common::ReplaceStep::Write), flush = int(common::ReplaceStep::Flush),
                  swap = int(common::ReplaceStep::Swap);
        for (const bool usuari : {false, true}) {
            const char *mes = usuari ? ", the user's files beside" : "";
            QTest::addRow("not killed%s", mes) << -1 << "" << false << false << usuari;
            QTest::addRow("chosen copy written%s", mes) << write << "RScreen.mdb" << false << false << usuari;
            QTest::addRow("backup copy written%s", mes) << write << "ScreenOld.mdb" << false << false << usuari;
            QTest::addRow("before the backup's flush%s", mes) << flush << "ScreenOld.mdb" << false << false << usuari;
            QTest::addRow("before the backup's swap%s", mes) << swap << "ScreenOld.mdb" << false << false << usuari;
            QTest::addRow("between the swaps%s", mes) << swap << "RScreen.mdb" << false << false << usuari;
            QTest::addRow("replaced one only in its working copy%s", mes) << -1 << "" << true << false << usuari;
            QTest::addRow("start killed flushing that copy%s", mes) << flush << "ScreenOld.mdb" << true << true << usuari;
            QTest::addRow("start killed putting that copy back%s", mes) << swap << "ScreenOld.mdb" << true << true << usuari;
        }
    }
    void importKilledKeepsTheConfiguration()
    {
        QFETCH(int, pas);
        QFETCH(QString, fitxer);
        QFETCH(bool, llegat);
        QFETCH(bool, recuperant);
        QFETCH(bool, usuari);
        const QString programa = env->path(QStringLiteral("tall-") + QString::number(++copia));
        QVERIFY(QDir().mkpath(programa));
        const QStringList deUsuari = usuari ? posarFitxersUsuari(programa) : QStringList();
        QVERIFY(deUsuari.isEmpty() != usuari);
        const QMap<QString, QByteArray> abansUsuari = fitxersUsuari(programa, deUsuari);
        const QString actual = programa + QStringLiteral("/RScreen.mdb");
        const QString vell = programa + QStringLiteral("/ScreenOld.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), actual));
        QVERIFY(QFile::copy(copiaRScreen(), vell));
        store::Database::open(actual).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('en us', 'A', 'Imatge', '')"));
        store::Database::open(vell).execute(QStringLiteral("delete from Recursos"));
        const QString carpeta = env->path(QStringLiteral("triat-") + QString::number(++copia));
        QVERIFY(QDir().mkpath(carpeta));
        const QString triat = carpeta + QStringLiteral("/RScreen.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), triat));
        store::Database::open(triat).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('nou', 'B', 'Imatge', '')"));
        const QByteArray enUs = testsupport::contingut(actual);
        const QByteArray nou = testsupport::contingut(triat);
        if (llegat) {
            // The new configuration in place, the one it replaced only in ScreenOld.mdb's working copy.
            QVERIFY(!copiaDeixada(actual, vell).isEmpty());
            QVERIFY(QFile::remove(actual));
            QVERIFY(QFile::copy(triat, actual));
        }
        if (!fitxer.isEmpty()) {
            QProcess fill;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert(QStringLiteral("TST_PANTALLA_TALL"), QStringList{triat, programa, fitxer, QString::number(pas),
                                                                      recuperant ? QStringLiteral("1") : QString()}
                                                              .join(QLatin1Char('|')));
            fill.setProcessEnvironment(e);
            fill.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(fill.waitForFinished(120000));
            QCOMPARE(fill.exitStatus(), QProcess::CrashExit);
        }
        QVERIFY(testsupport::contingut(actual) == enUs || testsupport::contingut(actual) == nou);

        QCOMPARE(fitxersUsuari(programa, deUsuari), abansUsuari);

        QCOMPARE(int(recuperarImportacio(programa)), int(common::ReplaceFailure::None));
        const QByteArray ara = testsupport::contingut(actual);
        QVERIFY(ara == enUs || ara == nou);
        QVERIFY(ara == enUs || testsupport::contingut(vell) == enUs);
        // Nothing of the stopped import is left: no working file, no working folder; the user's
        // files are as they were.
        QCOMPARE(fitxersUsuari(programa, deUsuari), abansUsuari);
        const QStringList deixat = usuari ? QStringList{QStringLiteral(".ScreenOld.mdb.part-ABCDEF"), QStringLiteral("RScreen.mdb.part"),
                                                        QStringLiteral("ScreenOld.mdb.part")}
                                          : QStringList();
        QCOMPARE(testsupport::restesDesament(programa), deixat);
        // An import after it keeps what is in use and puts the chosen one in place.
        substituirConfiguracio(triat, programa);
        QCOMPARE(testsupport::contingut(vell), ara);
        QCOMPARE(testsupport::contingut(actual), nou);
        QCOMPARE(fitxersUsuari(programa, deUsuari), abansUsuari);
        QCOMPARE(testsupport::restesDesament(programa), deixat);
    }

    // The program killed right after a swap of an import (or of the start that puts back the copy
    // of the replaced configuration), over files that writers killed in a transaction left with
    // their journals: each journal was put back into its own file before the swap, so the file
    // swapped in opens whole as the new one, and the kept copy is the configuration that was in use.
    void importKilledAfterTheSwapOverJournals_data()
    {
        QTest::addColumn<QString>("fitxer");  // killed right after its swap
        QTest::addColumn<bool>("recuperant"); // at start, putting the replaced one's copy back
        QTest::newRow("after the backup's swap") << "ScreenOld.mdb" << false;
        QTest::newRow("after the new one's swap") << "RScreen.mdb" << false;
        QTest::newRow("start, after putting the copy back") << "ScreenOld.mdb" << true;
    }
    void importKilledAfterTheSwapOverJournals()
    {
        QFETCH(QString, fitxer);
        QFETCH(bool, recuperant);
        const QString programa = env->path(QStringLiteral("canvi-") + QString::number(++copia));
        QVERIFY(QDir().mkpath(programa));
        const QString actual = programa + QStringLiteral("/RScreen.mdb");
        const QString vell = programa + QStringLiteral("/ScreenOld.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), actual));
        QVERIFY(QFile::copy(copiaRScreen(), vell));
        store::Database::open(actual).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('en us', 'A', 'Imatge', '')"));
        store::Database::open(vell).execute(QStringLiteral("delete from Recursos"));
        const QString carpeta = env->path(QStringLiteral("triat-") + QString::number(++copia));
        QVERIFY(QDir().mkpath(carpeta));
        const QString triat = carpeta + QStringLiteral("/RScreen.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), triat));
        store::Database::open(triat).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('nou', 'B', 'Imatge', '')"));
        if (recuperant) {
            // The new configuration in place, the one it replaced only in ScreenOld.mdb's working copy.
            QVERIFY(!copiaDeixada(actual, vell).isEmpty());
            QVERIFY(QFile::remove(actual));
            QVERIFY(QFile::copy(triat, actual));
        }
        QVERIFY(testsupport::journalAbandonat(actual));
        QVERIFY(testsupport::journalAbandonat(vell));
        QVERIFY(testsupport::fillMatat("TST_PANTALLA_TALL", QStringList{triat, programa, fitxer,
                                                                        QString::number(int(common::ReplaceStep::Swapped)),
                                                                        recuperant ? QStringLiteral("1") : QString()}
                                                                .join(QLatin1Char('|'))));
        const auto noms = [](const QString &f) {
            store::Database db = store::Database::open(f);
            QStringList r;
            if (!db.integrityProblems().isEmpty())
                return QStringList{QStringLiteral("damaged")};
            for (const QVariantList &fila : db.rows(QStringLiteral("Select Nom from Recursos where Nom in ('en us', 'nou')")))
                r << fila.value(0).toString();
            return r;
        };
        QCOMPARE(noms(programa + QLatin1Char('/') + fitxer),
                 QStringList{fitxer == QLatin1String("RScreen.mdb") ? QStringLiteral("nou") : QStringLiteral("en us")});
        if (!recuperant)
            QCOMPARE(noms(actual), QStringList{fitxer == QLatin1String("RScreen.mdb") ? QStringLiteral("nou") : QStringLiteral("en us")});
        QCOMPARE(noms(vell), QStringList{QStringLiteral("en us")});
    }

    // The configuration the user had is only in the working copy a stopped import left (an earlier
    // version moved it away before the new one took its place), and putting it back fails: it
    // stays, an import meanwhile is refused with the cause and replaces nothing, and a later start
    // that can put it back makes it ScreenOld.mdb and leaves nothing of the import behind. The
    // same holds for a chosen configuration when RScreen.mdb is missing.
    void recoveryKeepsTheOnlyCopy_data()
    {
        QTest::addColumn<QString>("fitxer");
        QTest::addColumn<int>("pas");       // the step that fails; -1: the target is a folder
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("causa");
        using F = common::ReplaceFailure;
        const int flush = int(common::ReplaceStep::Flush), swap = int(common::ReplaceStep::Swap);
        QTest::newRow("no permission") << "ScreenOld.mdb" << swap << EACCES << int(F::NoPermission);
        QTest::newRow("read-only disk") << "ScreenOld.mdb" << swap << EROFS << int(F::NoPermission);
        QTest::newRow("disk full") << "ScreenOld.mdb" << flush << ENOSPC << int(F::DiskFull);
        QTest::newRow("in use") << "ScreenOld.mdb" << swap << EBUSY << int(F::InUse);
        QTest::newRow("ScreenOld.mdb is a folder") << "ScreenOld.mdb" << -1 << 0 << int(F::Other);
        QTest::newRow("chosen one, RScreen.mdb missing") << "RScreen.mdb" << swap << EACCES << int(F::NoPermission);
    }

    void recoveryKeepsTheOnlyCopy()
    {
        QFETCH(QString, fitxer);
        QFETCH(int, pas);
        QFETCH(int, error);
        QFETCH(int, causa);
        const QString programa = env->path(QStringLiteral("unica-") + QString::number(++copia));
        QVERIFY(QDir().mkpath(programa));
        const QString actual = programa + QStringLiteral("/RScreen.mdb");
        const QString vell = programa + QStringLiteral("/ScreenOld.mdb");
        const QString desti = programa + QLatin1Char('/') + fitxer;
        // The configuration held only in the working copy, and what is in the program folder.
        const QString unica = copiaRScreen();
        store::Database::open(unica).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('unica', 'U', 'Imatge', '')"));
        const QByteArray contingutUnica = testsupport::contingut(unica);
        if (fitxer == QLatin1String("ScreenOld.mdb"))
            QVERIFY(QFile::copy(copiaRScreen(), actual));
        QVERIFY(QFile::copy(copiaRScreen(), vell));
        store::Database::open(vell).execute(QStringLiteral("delete from Recursos"));
        // Left in its working folder by a save killed before its flush.
        const QString treball = copiaDeixada(unica, desti);
        QVERIFY(!treball.isEmpty());
        QVERIFY(QFile::remove(unica));
        const QByteArray abansActual = testsupport::contingut(actual);
        // Leftovers of other stopped imports: an empty working folder, one with a journal its
        // working file left.
        QVERIFY(QDir().mkpath(programa + QStringLiteral("/.RScreen.mdb.part-zz0001")));
        QCOMPARE(common::markWorkingFolder(programa + QStringLiteral("/.RScreen.mdb.part-zz0001"), {QStringLiteral("RScreen.mdb")}), 0);
        QVERIFY(QDir().mkpath(programa + QStringLiteral("/.ScreenOld.mdb.part-zz0002")));
        QCOMPARE(common::markWorkingFolder(programa + QStringLiteral("/.ScreenOld.mdb.part-zz0002"), {QStringLiteral("ScreenOld.mdb")}), 0);
        QFile(programa + QStringLiteral("/.ScreenOld.mdb.part-zz0002/ScreenOld.mdb-journal")).open(QIODevice::WriteOnly);

        // A journal a stopped run left beside the file the copy replaces stays with it until the swap.
        const QString journal = desti + QStringLiteral("-journal");
        const bool ambJournal = QFileInfo(desti).isFile();
        if (ambJournal)
            QVERIFY(QFile(journal).open(QIODevice::WriteOnly));
        std::optional<testsupport::FallidaDesament> fallida;
        if (pas >= 0) {
            fallida.emplace(common::ReplaceStep(pas), fitxer, error);
        } else {
            QFile::remove(desti);
            QVERIFY(QDir().mkpath(desti + QStringLiteral("/dins")));
        }
        for (int inici = 0; inici < 2; ++inici) {
            QCOMPARE(int(recuperarImportacio(programa)), causa);
            QCOMPARE(testsupport::contingut(treball), contingutUnica);
        }
        const QString triat = copiaRScreen();
        try {
            substituirConfiguracio(triat, programa);
            QFAIL("an import went on with the only copy not in place");
        } catch (const ErrorImportacio &e) {
            QCOMPARE(int(e.causa()), causa);
        }
        QCOMPARE(testsupport::contingut(treball), contingutUnica);
        QCOMPARE(testsupport::contingut(actual), abansActual);
        QCOMPARE(QFileInfo::exists(journal), ambJournal);

        fallida.reset();
        if (pas < 0)
            QVERIFY(QDir(desti).removeRecursively());
        QCOMPARE(int(recuperarImportacio(programa)), int(common::ReplaceFailure::None));
        QCOMPARE(testsupport::contingut(desti), contingutUnica);
        QCOMPARE(testsupport::restesDesament(programa), QStringList());
    }

    // The configurations are copied and compared without giving away a lock a connection of this
    // program holds on them (the panel reading the one in use, say): another computer still cannot
    // write the file while it reads.
    void lookingAtAConfigurationKeepsOurLocks_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("the one in use, copied to be kept") << "actual";
        QTest::newRow("the chosen one, copied") << "triat";
        QTest::newRow("the one in use, compared with what a stopped import left") << "recuperacio";
    }
    void lookingAtAConfigurationKeepsOurLocks()
    {
        QFETCH(QString, cas);
        const QString programa = env->path(QStringLiteral("bloqueig-") + QString::number(++copia));
        QVERIFY(QDir().mkpath(programa));
        const QString actual = programa + QStringLiteral("/RScreen.mdb");
        const QString vell = programa + QStringLiteral("/ScreenOld.mdb");
        QVERIFY(QFile::rename(copiaRScreen(), actual));
        const QString triat = copiaRScreen();
        store::Database::open(triat).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('nou', 'B', 'Imatge', '')"));
        if (cas == QLatin1String("recuperacio"))
            QVERIFY(!copiaDeixada(triat, vell).isEmpty());
        const QString llegit = cas == QLatin1String("triat") ? triat : actual;
        store::Database lector = store::Database::open(llegit);
        lector.beginTransaction();
        QVERIFY(lector.scalar(QStringLiteral("select count(*) from Recursos")).toInt() >= 0);
        QCOMPARE(testsupport::altreProgramaEscriu(llegit), SQLITE_BUSY);
        int mentre = -1;
        if (cas == QLatin1String("recuperacio")) {
            QCOMPARE(int(recuperarImportacio(programa)), int(common::ReplaceFailure::None));
            mentre = testsupport::altreProgramaEscriu(llegit);
        } else {
            // Asked once both files are copied, before anything takes its place.
            common::replaceFaultHook() = [&](common::ReplaceStep step, const QString &target) {
                if (step == common::ReplaceStep::Swap && QFileInfo(target).fileName() == QLatin1String("ScreenOld.mdb"))
                    mentre = testsupport::altreProgramaEscriu(llegit);
                return true;
            };
            substituirConfiguracio(triat, programa);
            common::replaceFaultHook() = nullptr;
        }
        QCOMPARE(mentre, SQLITE_BUSY);
        lector.rollback();
    }

    // A chosen file that is no display configuration is refused before anything changes: chosen
    // twice, the configuration in use and the kept one stay as they were. A failure while the
    // files are swapped leaves the configuration in use as it was (kept as ScreenOld.mdb too once
    // its copy took that place).
    void importRefusesWhatIsNoConfiguration_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::newRow("not a database") << "text";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("without the layouts") << "layouts";
        QTest::newRow("layouts page damaged") << "damaged";
        QTest::newRow("new file not swapped in") << "swap RScreen.mdb";
        QTest::newRow("backup not swapped in") << "swap ScreenOld.mdb";
    }

    void importRefusesWhatIsNoConfiguration()
    {
        QFETCH(QString, cas);
        const QString programa = common::Paths::programFolder();
        const QString actual = programa + QStringLiteral("/RScreen.mdb");
        const QString vell = programa + QStringLiteral("/ScreenOld.mdb");
        QFile::remove(vell);
        QVERIFY(QFile::copy(actual, vell));
        QFile::setPermissions(vell, QFile::permissions(vell) | QFileDevice::WriteOwner);
        store::Database::open(vell).execute(QStringLiteral("delete from Recursos"));
        const QString carpeta = env->path(QStringLiteral("triat-") + QString::number(++copia));
        QVERIFY(QDir().mkpath(carpeta));
        const QString triat = carpeta + QStringLiteral("/RScreen.mdb");
        QVERIFY(QFile::copy(copiaRScreen(), triat));
        QFile::setPermissions(triat, QFile::permissions(triat) | QFileDevice::WriteOwner);
        store::Database::open(triat).execute(
            QStringLiteral("Insert into Recursos (Nom, Tecla, Recurs, Direccio) values ('nou', 'B', 'Imatge', '')"));
        std::optional<testsupport::FallidaDesament> fallida;
        if (cas == QLatin1String("text")) {
            QFile f(triat);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("These are not the layouts of a display.");
        } else if (cas == QLatin1String("truncated")) {
            QFile f(triat);
            QVERIFY(f.resize(f.size() / 2));
        } else if (cas == QLatin1String("layouts")) {
            store::Database::open(triat).execute(QStringLiteral("drop table Llistats"));
        } else if (cas == QLatin1String("damaged")) {
            // The table list is intact; the first page of the score layout is not.
            qint64 pagina = 0, mida = 0;
            {
                store::Database db = store::Database::open(triat);
                pagina = db.scalar(QStringLiteral("select rootpage from sqlite_master where name = 'Notes'")).toLongLong();
                mida = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            }
            QVERIFY(pagina > 1);
            QFile f(triat);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek((pagina - 1) * mida));
            QCOMPARE(f.write(QByteArray(int(mida), '\xA5')), mida);
        } else {
            fallida.emplace(common::ReplaceStep::Swap, cas.mid(5));
        }
        const QByteArray abansActual = testsupport::contingut(actual);
        const QByteArray abansVell = testsupport::contingut(vell);
        for (int vegada = 0; vegada < 2; ++vegada) {
            QVERIFY_THROWS_EXCEPTION(ErrorImportacio, substituirConfiguracio(triat, programa));
            QCOMPARE(testsupport::contingut(actual), abansActual);
            // The configuration in use is kept before it is replaced.
            QCOMPARE(testsupport::contingut(vell), cas == QLatin1String("swap RScreen.mdb") ? abansActual : abansVell);
        }
        QCOMPARE(testsupport::restesDesament(programa), QStringList());
    }
};

// A copy of this program that imports a display configuration, or with "1" last puts right
// what a stopped one left ("<chosen>|<program folder>|<file>|<step>|<1>"), and is killed just
// before the named step on the named file.
static int importacioTallada()
{
    const QStringList a = qEnvironmentVariable("TST_PANTALLA_TALL").split(QLatin1Char('|'));
    const QString tall = a.at(2);
    const auto pas = common::ReplaceStep(a.at(3).toInt());
    common::replaceFaultHook() = [tall, pas](common::ReplaceStep step, const QString &target) {
        if (step == pas && QFileInfo(target).fileName() == tall)
            ::raise(SIGKILL);
        return true;
    };
    if (a.at(4) == QLatin1String("1"))
        recuperarImportacio(a.at(1));
    else
        substituirConfiguracio(a.at(0), a.at(1));
    return 0;
}

// A copy of this program that brings the media of a display configuration into the program
// folder ("<source RScreen.mdb>|<program folder>"), and is killed at its 6th write into whole.mp3.
static int copiaMediaTallada()
{
    const QStringList a = qEnvironmentVariable("TST_MEDIA_TALL").split(QLatin1Char('|'));
    int escriptures = 0;
    common::replaceFaultHook() = [&escriptures](common::ReplaceStep step, const QString &target) {
        if (step == common::ReplaceStep::Write && QFileInfo(target).fileName() == QLatin1String("whole.mp3")
            && ++escriptures == 6)
            ::raise(SIGKILL);
        return true;
    };
    portarMedia(a.at(0), a.at(1));
    return 0;
}

// A copy of this program that saves a copy of a file over another ("<source>|<target>") and is
// killed before the flush, leaving the copy in its marked working folder.
static int copiaTallada()
{
    const QStringList a = qEnvironmentVariable("TST_PANTALLA_COPIA").split(QLatin1Char('|'));
    common::FileReplacement r(a.at(1));
    if (!common::copyFileTo(a.at(0), r.working()))
        return 1;
    testsupport::morirAlPas(common::ReplaceStep::Flush, QFileInfo(a.at(1)).fileName());
    r.commit();
    return 2;
}

TORVEL_TEST_CLASS(TstDisplayEditor)
TORVEL_TEST_CHILD(copiaMediaTallada, "TST_MEDIA_TALL", copiaMediaTallada)
TORVEL_TEST_CHILD(importacioTallada, "TST_PANTALLA_TALL", importacioTallada)
TORVEL_TEST_CHILD(copiaTallada, "TST_PANTALLA_COPIA", copiaTallada)
#include "tst_display_editor.moc"
