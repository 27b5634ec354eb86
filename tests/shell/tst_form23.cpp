// The picture chooser and the folder chooser.
#include <QtTest>
#include <QtWidgets>

#include <memory>
#include <optional>

#include "support/testmain.h"
#include "common/ui/dialogs.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/ui/form23.h"
#include "shell/ui/prefedir.h"
#include "support/testenv.h"

namespace st = common::state;
using shell::CallerImatge;
using shell::Form23;
using shell::ImatgeTriada;

namespace {

// Exercises the picture chooser Form23 and the folder chooser PrefeDir against real files on disk.
// initTestCase fills the program folder, its subfolders, a sibling folder and an outside folder
// once, and the tests compare what the choosers list, preview and hand back with those files.
// Because the settings, the language and the query mode are global, init puts them back before
// each test and installs a fresh scripted dialog backend. Tests that set any of these must do so
// before building the chooser. Most results of Form23 go through choose(), which drives the dialog
// and catches the ImatgeTriada passed to the callback.
void picture(const QString &path, const QColor &colour = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(colour);
    // The content follows the ending: .jpg in either case gets JPEG data, and any other name gets
    // BMP data, so pic.png holds BMP bytes.
    QVERIFY2(img.save(path, path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ? "JPG" : "BMP"), qPrintable(path));
}

void plainFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives an empty array when the file cannot be opened, so a comparison with real picture bytes
// then fails instead of stopping here.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The environment and the files live for the whole class, while the dialog backend lives for one
// test. A test that adds a picture to the program folder would change the exact list that
// opensOnProgramFolder expects.
class TestForm23 : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    // Both folders are kept as cleaned paths without a trailing slash, since tests append "/name"
    // to them and compare them as strings with what the choosers report.
    QString program;
    QString outside;

    // Opens the chooser for a caller, shows folder/file (or checks "Sense Imatge" when file is
    // empty) and accepts; returns what the caller received.
    std::optional<ImatgeTriada> choose(CallerImatge caller, const QString &folder, const QString &file)
    {
        // Declared before the dialog because the callback writes to it by reference; it stays
        // empty if the chooser calls nobody, which callers test with has_value().
        std::optional<ImatgeTriada> got;
        Form23 d(caller, [&got](const ImatgeTriada &r) { got = r; });
        // An empty folder leaves the chooser where it opened, which is the program folder as long
        // as no "Imatges" setting is written.
        if (!folder.isEmpty())
            d.setCarpeta(folder);
        if (file.isEmpty())
            d.ChGrafic()->setChecked(true);
        else
            d.clicFitxer(file);
        d.BtAcord()->click();
        return got;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        program = QDir::cleanPath(common::Paths::programFolder());
        // The chooser lists picture files: the shipped pictures make way for the test's own.
        const QStringList shipped = QDir(program).entryList(
            {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.gif")}, QDir::Files);
        // entryList gives bare names, so the folder is put in front again. A picture left behind
        // would show up in the exact list checked by opensOnProgramFolder.
        for (const QString &f : shipped)
            QVERIFY(QFile::remove(program + QLatin1Char('/') + f));
        outside = QDir::cleanPath(env->path(QStringLiteral("Pics")));
        picture(program + QStringLiteral("/a.bmp"));
        picture(program + QStringLiteral("/b.jpg"), Qt::blue);
        picture(program + QStringLiteral("/UPPER.JPG"));
        picture(program + QStringLiteral("/pic.png"));
        plainFile(program + QStringLiteral("/logo.svg"),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                  "<rect width=\"20\" height=\"10\" fill=\"red\"/></svg>");
        // Must be missing from the chooser's list, whereas broken.bmp is listed by its ending
        // although it holds no picture.
        plainFile(program + QStringLiteral("/notes.txt"), "text");
        plainFile(program + QStringLiteral("/broken.bmp"), "not a picture");
        picture(program + QStringLiteral("/Flags/esp.bmp"));
        picture(program + QStringLiteral("/Flags/Country/c.bmp"));
        picture(outside + QStringLiteral("/x.bmp"));
        // Yields for example ".../prog2/y.bmp" beside ".../prog": a bare comparison of beginnings
        // would take it for a file inside the program folder.
        picture(program + QStringLiteral("2/y.bmp"));  // a sibling folder whose name begins like it
    }

    void init()
    {
        // Removes the "Imatges" folder that an earlier test may have written, which would
        // otherwise decide where the next chooser opens.
        env->clearSettings();
        st::Idioma = 1;
        st::ModeConsulta = 0;
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
    }

    // The old backend goes away here because the assignment in init builds the new one before it
    // destroys the one still held.
    void cleanup() { dialogs.reset(); }

    // Without a pictures folder the chooser opens on the program folder, lists only the picture
    // files (PNG and SVG among them) and shows the first.
    void opensOnProgramFolder()
    {
        Form23 d(CallerImatge::MeuEquip, {});
        QCOMPARE(d.carpeta(), program);
        // The order ignores case: by character code "UPPER.JPG" would come before "a.bmp", yet it
        // is expected last.
        QCOMPARE(d.fitxers(),
                 (QStringList{QStringLiteral("a.bmp"), QStringLiteral("b.jpg"), QStringLiteral("broken.bmp"),
                              QStringLiteral("logo.svg"), QStringLiteral("pic.png"), QStringLiteral("UPPER.JPG")}));
        QCOMPARE(d.fitxerSeleccionat(), QStringLiteral("a.bmp"));
        QVERIFY(!d.Image1()->pixmap().isNull());

        // "Sense Imatge" clears the preview; a click on a file clears the box again.
        d.ChGrafic()->setChecked(true);
        QVERIFY(d.Image1()->pixmap().isNull());
        d.clicFitxer(QStringLiteral("b.jpg"));
        QVERIFY(!d.ChGrafic()->isChecked());
        QVERIFY(!d.Image1()->pixmap().isNull());
        for (const char *f : {"pic.png", "logo.svg"}) {
            d.clicFitxer(QString::fromLatin1(f));
            QVERIFY2(!d.Image1()->pixmap().isNull(), f);
        }
    }

    void opensOnPicturesFolder_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("shown");
        QTest::newRow("folder") << outside << outside;
        // Neither Gone nor Deeper exists, so the chooser has to climb two levels to reach a folder
        // it can show.
        QTest::newRow("gone folder gives its parent") << outside + "/Gone/Deeper" << outside;
    }

    void opensOnPicturesFolder()
    {
        QFETCH(QString, setting);
        QFETCH(QString, shown);
        // Written before the chooser is built, since the folder is checked straight after
        // construction.
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), setting);
        Form23 d(CallerImatge::FitxesGim, {});
        QCOMPARE(d.carpeta(), shown);
    }

    // The designer gets the path relative to the program folder where the picture lies inside it.
    void designerPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("label");
        // The folder column is appended to the program folder as it stands: "" is the folder
        // itself, "/Flags" a subfolder and "2" the sibling, while "*" stands for the outside
        // folder. An empty label means that the full path is expected.
        QTest::newRow("program folder") << "" << "a.bmp" << "a.bmp";
        // The relative path uses backslashes, although the folder is handed to the chooser with
        // slashes.
        QTest::newRow("subfolder") << "/Flags" << "esp.bmp" << "Flags\\esp.bmp";
        QTest::newRow("two levels") << "/Flags/Country" << "c.bmp" << "Flags\\Country\\c.bmp";
        QTest::newRow("sibling folder") << "2" << "y.bmp" << "";
        QTest::newRow("elsewhere") << "*" << "x.bmp" << "";
    }

    void designerPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, label);
        const QString dir = folder == QLatin1String("*") ? outside : program + folder;
        if (label.isEmpty())
            label = dir + QLatin1Char('/') + file;  // the full path
        const auto got = choose(CallerImatge::FormatPartida, dir, file);
        QVERIFY(got.has_value());
        QVERIFY(got->etiquetes);
        QCOMPARE(got->LbImatge, label);
        QCOMPARE(got->LbImatge1, file);
        QCOMPARE(got->efecte(), ImatgeTriada::Efecte::Posar);
        // The caller gets the bytes of the file as they are on disk, not a picture encoded again.
        QCOMPARE(got->dades, bytesOf(dir + QLatin1Char('/') + file));
        QCOMPARE(got->cami, dir + QLatin1Char('/') + file);
    }

    // What each caller is handed for "Sense Imatge" and for a file that cannot be read.
    void whatCallersGet_data()
    {
        // The caller is the numeric value of CallerImatge, which the test casts back.
        QTest::addColumn<int>("caller");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("effect");
        QTest::addColumn<bool>("editMode");
        // A mark of its own is needed for "no labels", as it must differ from a label that is
        // present.
        QTest::addColumn<QString>("label");  // designer's LbImatge; "-" when no labels
        using E = ImatgeTriada::Efecte;
        QTest::newRow("designer, none, Catalan") << 5 << "" << 1 << int(E::Treure) << false << "(Cap)";
        QTest::newRow("designer, none, English") << 5 << "" << 3 << int(E::Treure) << false << "(None)";
        QTest::newRow("profile, none") << 2 << "" << 1 << int(E::Treure) << false << "-";
        QTest::newRow("gymnast card, none") << 1 << "" << 1 << int(E::Treure) << true << "-";
        // A file that cannot be decoded gives Deixar, not Treure: the caller keeps its picture,
        // and only "Sense Imatge" asks to remove it.
        QTest::newRow("coach card, unreadable") << 7 << "broken.bmp" << 1 << int(E::Deixar) << true << "-";
        QTest::newRow("details, unreadable") << 6 << "broken.bmp" << 1 << int(E::Deixar) << false << "-";
        QTest::newRow("club card, picture") << 3 << "b.jpg" << 1 << int(E::Posar) << true << "-";
    }

    void whatCallersGet()
    {
        QFETCH(int, caller);
        QFETCH(QString, file);
        QFETCH(int, idioma);
        QFETCH(int, effect);
        QFETCH(bool, editMode);
        QFETCH(QString, label);
        st::Idioma = idioma;
        // With no folder given and the settings cleared, the chooser stays on the program folder,
        // where broken.bmp and b.jpg lie.
        const auto got = choose(static_cast<CallerImatge>(caller), QString(), file);
        QVERIFY(got.has_value());
        QCOMPARE(int(got->efecte()), effect);
        QCOMPARE(got->modeEdicio, editMode);
        if (label == QLatin1String("-")) {
            QVERIFY(!got->etiquetes);
        } else {
            QVERIFY(got->etiquetes);
            QCOMPARE(got->LbImatge, label);
            // The rows with labels are those where no file is chosen, so the bare file name must
            // be empty while LbImatge carries the translated "none" text.
            QCOMPARE(got->LbImatge1, QString());
        }
    }

    void unknownCallerOnlyCloses()
    {
        bool called = false;
        Form23 d(CallerImatge::Cap, [&called](const ImatgeTriada &) { called = true; });
        d.setWindowTitle(QStringLiteral("design"));
        d.BtAcord()->click();
        QVERIFY(!called);
        // The dialog still ends as accepted; only the callback is left out for the caller Cap.
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void captions_data()
    {
        QTest::addColumn<int>("caller");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("consulta");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileLabel");
        QTest::newRow("profile") << 2 << 1 << 0 << "Imatge El Meu Equip" << "&Fitxer :";
        QTest::newRow("details, competition") << 6 << 1 << 0 << "Imatge Competició" << "&Fitxer :";
        // Same caller and language as the row above: ModeConsulta alone turns the title from
        // competition to query.
        QTest::newRow("details, query") << 6 << 1 << 1 << "Imatge Consulta" << "&Fitxer :";
        QTest::newRow("judge, Spanish") << 4 << 2 << 0 << "Imagen Jueza" << "A&rchivo :";
        QTest::newRow("designer, Portuguese") << 5 << 4 << 0 << "Imagem Formato de Impressão" << "A&rquivo :";
        QTest::newRow("coach, English") << 7 << 3 << 0 << "Imatge Trainer" << "&File :";
    }

    void captions()
    {
        QFETCH(int, caller);
        QFETCH(int, idioma);
        QFETCH(int, consulta);
        QFETCH(QString, title);
        QFETCH(QString, fileLabel);
        st::Idioma = idioma;
        st::ModeConsulta = consulta;
        Form23 d(static_cast<CallerImatge>(caller), {});
        QCOMPARE(d.windowTitle(), title);
        // The label is found by its object name, so renaming it in the form breaks this line.
        QCOMPARE(d.findChild<QLabel *>(QStringLiteral("LbFit"))->text(), fileLabel);
    }

    // A place that cannot be read is asked about; Retry tries again, Cancel goes back to the
    // pictures folder.
    void unreadablePlace()
    {
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), outside);
        Form23 d(CallerImatge::MeuEquip, {});
        const QString gone = env->path(QStringLiteral("NoSuchPlace"));
        // The path is never created, which makes the new entry a place that cannot be read.
        d.Drive1()->addItem(gone, gone);
        // Answers are used in this order: Retry leads to a second failed read and a second
        // question, and Cancel ends it, hence two messages.
        dialogs->backend.answerButton(QMessageBox::Retry);
        dialogs->backend.answerButton(QMessageBox::Cancel);
        d.triarDrive(d.Drive1()->count() - 1);
        const auto asked = dialogs->backend.messages();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.first().title, QStringLiteral("Control unitat"));
        QCOMPARE(asked.first().icon, QMessageBox::Warning);
        QVERIFY(asked.first().text.startsWith(QStringLiteral("No és possible llegir la unitat ") + gone));
        QCOMPARE(d.carpeta(), outside);
    }

    // The folder chooser remembers the folder shown on each place.
    void folderChooserRemembersPerPlace()
    {
        shell::PrefeDir p;
        const QString other = QDir::cleanPath(env->path(QStringLiteral("OtherPlace")));
        QVERIFY(QDir().mkpath(other + QStringLiteral("/Inner")));
        p.Drive1()->addItem(other, other);
        const int otherIndex = p.Drive1()->count() - 1;

        p.setDrive(program);
        // The mixed separators and the trailing backslash are deliberate: the folder must come
        // back as a clean path ending in "/Flags".
        QVERIFY(p.setCarpeta(program + QStringLiteral("/Flags\\")));
        QCOMPARE(p.carpeta(), program + QStringLiteral("/Flags"));
        // Taken from the chooser after setDrive, since the position of the program's place in the
        // list is not fixed by the test.
        const int programIndex = p.Drive1()->currentIndex();

        p.triarDrive(otherIndex);
        QCOMPARE(p.carpeta(), other);
        // Moves the folder list itself, as browsing would, so what is remembered must follow the
        // list and not just calls to setCarpeta on the chooser.
        p.Dir1()->setCarpeta(other + QStringLiteral("/Inner"));
        p.triarDrive(programIndex);
        QCOMPARE(p.carpeta(), program + QStringLiteral("/Flags"));
        p.triarDrive(otherIndex);
        QCOMPARE(p.carpeta(), other + QStringLiteral("/Inner"));

        // ".." goes up, never above the place.
        p.Dir1()->obrirFila(0);
        QCOMPARE(p.carpeta(), other);
        QVERIFY(p.Dir1()->findItems(QStringLiteral(".."), Qt::MatchExactly).isEmpty());

        QVERIFY(!p.acceptat());
        p.BtContinuar()->click();
        QVERIFY(p.acceptat());
    }

    void folderChooserUnreadablePlace()
    {
        shell::PrefeDir p;
        const QString gone = env->path(QStringLiteral("NoSuchPlace"));
        p.Drive1()->addItem(gone, gone);
        dialogs->backend.answerButton(QMessageBox::Cancel);
        p.triarDrive(p.Drive1()->count() - 1);
        QCOMPARE(dialogs->backend.messages().size(), 1);
        QCOMPARE(dialogs->backend.lastMessage().title, QStringLiteral("Afegir fitxer"));
        QCOMPARE(dialogs->backend.lastMessage().text,
                 QStringLiteral("No és possible llegir la unitat ") + gone +
                     QStringLiteral("\t\nAssegurat que la porta de la unitat estigui tancada."));
        // After Cancel the chooser is back on the program folder, with no pictures folder set.
        QCOMPARE(p.carpeta(), program);
    }
};

TORVEL_TEST_CLASS(TestForm23)
#include "tst_form23.moc"
