// Opening competition and query files from the main window: checks, refusals, options, repair and
// the recent-files list.
#include <QtTest>
#include <QtWidgets>

#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <cerrno>
#include <utility>
#include <memory>
#include <optional>
#include <array>

#include "store/jetfunctions.h"
#include "store/textosnets.h"
#include "store/taulesprograma.h"
#include "store/upgrade.h"
#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/causaerror.h"
#include "common/databasefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/ui/avisos.h"
#include "shell/ui/hooks.h"
#include "shell/ui/idioma.h"
#include "shell/ui/mdiform1.h"
#include "shell/ui/services.h"
#include "shell/ui/treball.h"
#include "network/notesmobil.h"
#include "competition_window/llista.h"
#include "scoring/correccions.h"
#include "scoring/desk.h"
#include "scoring/entorn.h"
#include "scoring/rutesmobils.h"
#include "shell/repair.h"
#include "shell/openfile.h"
#include "store/clauparticipants.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "shelltest.h"
#include "support/passosllista.h"
#include "support/savefaults.h"
#include "discple.h"
#include "support/limitfitxers.h"
#include "support/testenv.h"

namespace st = common::state;
using common::Missatge;

namespace {

// Every opening of a file of the given name through SQLite's layer, a connection's or a look at its
// bytes, while counted: SQLite's default layer wrapped by one that counts them.
struct ObreturesFitxer {
    static inline sqlite3_vfs *sota = nullptr;
    static inline sqlite3_vfs comptador{};
    static inline QByteArray nom;
    static inline int obertures = 0;
    static int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
    {
        if (name && (flags & SQLITE_OPEN_MAIN_DB) && QByteArray(name).endsWith(nom))
            ++obertures;
        return sota->xOpen(sota, name, f, flags, outFlags);
    }
    explicit ObreturesFitxer(const QString &fileName)
    {
        nom = '/' + QFile::encodeName(fileName);
        obertures = 0;
        sota = sqlite3_vfs_find(nullptr);
        comptador = *sota;
        comptador.zName = "torvel-obertures";
        comptador.pNext = nullptr;
        comptador.xOpen = &ObreturesFitxer::xOpen;
        sqlite3_vfs_register(&comptador, 1);
    }
    ~ObreturesFitxer()
    {
        // (Connections opened meanwhile keep the counting layer, which hands all on below.)
        sqlite3_vfs_register(sota, 1);
        sqlite3_vfs_unregister(&comptador);
    }
};

// A damage done to a program's table as an earlier version made it.
constexpr const char *Anterior = " (earlier shape)";
// The phones' routes and the scorers' corrections as made before they named the participant by her key.
constexpr const char *AbansClau = " (before the key)";
// The routes and the polling windows' notes with columns added in place by later versions: rows
// written before hold fewer values.
constexpr const char *Alterades = " (columns added in place)";
// The routes given the key in place, every one of them then (each had a bib), and the doubt, none
// since: every row lacks the same columns.
constexpr const char *AlteradesIguals = " (columns added in place, no row written since)";

// A copy of this program, in the test's world ("<root>|<file>|<step>"), that repairs the file and
// is killed at the step named: "copia" (its copy's file made, nothing in it yet), "pregunta" (the
// copy made, the user asked), or a step of the replacement ("copiantCopiaSeguretat": the backup's
// bytes written, not named yet). "notaTemporal": killed while the note beside the file is written,
// before it has its name.
int reparacioTallada()
{
    const QStringList a = qEnvironmentVariable("TST_REPARACIO_TALL").split(QLatin1Char('|'));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, a.at(0) + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, a.at(0) + QStringLiteral("/settings"));
    common::Paths::setDataRoot(a.at(0) + QStringLiteral("/data"));
    const QString tall = a.at(2);
    if (tall == QLatin1String("notaTemporal")) {
        // The note's own file before it is renamed to the note (on a disk without unnamed files).
        shell::anotarReparacioPendent(a.at(1), true);
        QTemporaryFile nota(shell::plantillaTemporal(a.at(1)));
        if (nota.open() && !nota.fileName().isEmpty() && nota.write("torvel reparacio 2\n") > 0 && nota.flush())
            ::raise(SIGKILL);
        return 2;
    }
    const auto pas = [tall](const char *nom) {
        if (tall == QLatin1String(nom))
            ::raise(SIGKILL);
    };
    const shell::ResultatReparacio preparada = shell::prepararReparacio(a.at(1), QString(), pas);
    if (!preparada.ok)
        return 2;
    pas("pregunta");
    return shell::completarReparacio(a.at(1), preparada, pas).ok ? 0 : 1;
}

// A writer of a database, through the layers the program puts in front of SQLite's files, killed
// at a named step ("<file>|<step>|<statements>|<statements>", each list split by ";;"; the step
// counts from the second list): "before any write" (its first write to the file), "first page"
// (before its first write of the file's first page), "first page written" (right after it),
// "journal delete" (as it deletes the journal, the commit in the file), "after the statements"
// (whatever they wrote, nothing committed since their BEGIN).
namespace tall {
sqlite3_vfs *sota = nullptr;
sqlite3_vfs capa;
QByteArray pas;
bool armat = false;
struct Fitxer {
    sqlite3_file base;
    sqlite3_file *sota;
    bool principal;
};
sqlite3_file *s(sqlite3_file *f)
{
    return reinterpret_cast<Fitxer *>(f)->sota;
}
void matar(const char *quan)
{
    if (armat && pas == quan) {
        std::fflush(nullptr);
        ::raise(SIGKILL);
    }
}
int escriure(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    const bool principal = reinterpret_cast<Fitxer *>(f)->principal;
    if (principal)
        matar("before any write");
    if (principal && o == 0)
        matar("first page");
    const int rc = s(f)->pMethods->xWrite(s(f), b, n, o);
    if (principal && o == 0)
        matar("first page written");
    return rc;
}
const sqlite3_io_methods metodes = {
    1,
    [](sqlite3_file *f) { return s(f)->pMethods->xClose(s(f)); },
    [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return s(f)->pMethods->xRead(s(f), b, n, o); },
    escriure,
    [](sqlite3_file *f, sqlite3_int64 n) { return s(f)->pMethods->xTruncate(s(f), n); },
    [](sqlite3_file *f, int fl) { return s(f)->pMethods->xSync(s(f), fl); },
    [](sqlite3_file *f, sqlite3_int64 *n) { return s(f)->pMethods->xFileSize(s(f), n); },
    [](sqlite3_file *f, int l) { return s(f)->pMethods->xLock(s(f), l); },
    [](sqlite3_file *f, int l) { return s(f)->pMethods->xUnlock(s(f), l); },
    [](sqlite3_file *f, int *r) { return s(f)->pMethods->xCheckReservedLock(s(f), r); },
    [](sqlite3_file *f, int op, void *a) { return s(f)->pMethods->xFileControl(s(f), op, a); },
    [](sqlite3_file *f) { return s(f)->pMethods->xSectorSize(s(f)); },
    [](sqlite3_file *f) { return s(f)->pMethods->xDeviceCharacteristics(s(f)); },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
}  // namespace tall

int escriptorTallat()
{
    const QStringList a = qEnvironmentVariable("TST_ESCRIPTOR_TALLAT").split(QLatin1Char('|'));
    tall::pas = a.at(1).toUtf8();
    tall::sota = sqlite3_vfs_find(nullptr);
    tall::capa = *tall::sota;
    tall::capa.iVersion = 1;
    tall::capa.zName = "tall";
    tall::capa.szOsFile = int(sizeof(tall::Fitxer)) + tall::sota->szOsFile;
    tall::capa.xOpen = [](sqlite3_vfs *, sqlite3_filename nom, sqlite3_file *f, int flags, int *sortida) {
        auto *t = reinterpret_cast<tall::Fitxer *>(f);
        t->sota = reinterpret_cast<sqlite3_file *>(t + 1);
        t->principal = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int rc = tall::sota->xOpen(tall::sota, nom, t->sota, flags, sortida);
        t->base.pMethods = t->sota->pMethods ? &tall::metodes : nullptr;
        return rc;
    };
    tall::capa.xDelete = [](sqlite3_vfs *, const char *nom, int sincronitzar) {
        if (QByteArray(nom).endsWith("-journal"))
            tall::matar("journal delete");
        return tall::sota->xDelete(tall::sota, nom, sincronitzar);
    };
    sqlite3_vfs_register(&tall::capa, 1);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(a.at(0)).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    store::registerJetFunctions(db);
    for (int llista : {2, 3}) {
        tall::armat = llista == 3;
        for (const QString &sql : a.at(llista).split(QStringLiteral(";;"), Qt::SkipEmptyParts))
            if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "writer: %s in %s\n", sqlite3_errmsg(db), qPrintable(sql));
                return 3;
            }
    }
    tall::matar("after the statements");
    return 1;
}

// Every file of a folder, each by what it holds: a competition by its title ("damaged" when its
// check fails), the hidden note as "note", any other file by its bytes.
QStringList perEtiquetes(const QString &dir)
{
    QStringList out;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString p = dir + QLatin1Char('/') + name;
        QString what;
        if (name.startsWith(QLatin1Char('.'))) {
            what = QStringLiteral("note");
        } else if (store::isSqliteFile(p)) {
            try {
                store::Database db = store::Database::openReadOnly(p);
                what = db.scalar(QStringLiteral("select Titol from Dades")).toString();
                if (!db.integrityProblems().isEmpty())
                    what += QStringLiteral(" damaged");
            } catch (const store::StoreError &) {
                what = QStringLiteral("unreadable");
            }
        } else {
            what = QString::fromUtf8(testsupport::contingut(p));
        }
        out << name + QLatin1Char('=') + what;
    }
    return out;
}

// Scripted answers that also act when a message box's text begins with a given text (the
// question on screen while something else happens).
class DialegsAmbAccio : public common::ScriptedDialogBackend {
public:
    QString quan;
    std::function<void()> accio;
    QString cancelarSi;  // a message whose text begins so is answered Cancel
    QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override
    {
        if (accio && text.startsWith(quan))
            std::exchange(accio, nullptr)();
        if (!cancelarSi.isEmpty() && text.startsWith(cancelarSi))
            buttonAnswers.prepend(QMessageBox::Cancel);
        return common::ScriptedDialogBackend::messageBox(parent, icon, title, text, buttons, defaultButton);
    }
};

// Writes bytes into the file at path, the same file on the disk (as a copy made over it does).
void escriureDins(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Takes the entry of gim's row with licence licencia out of the unique index gim_Licencia, the
// row and every page whole (a check of the pages alone finds nothing): the index is made partial
// for a moment, so that an update leaves it without the entry.
void perdreEntradaLicencia(const QString &path, qint64 licencia)
{
    const auto pas = [&](const QString &where, const QString &update) {
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        const QString sql = QStringLiteral("update sqlite_master set sql = 'CREATE UNIQUE INDEX [gim_Licencia] ON [gim] ([Licencia])%1' "
                                           "where name = 'gim_Licencia'").arg(where);
        QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_close(h), SQLITE_OK);
        if (update.isEmpty())
            return;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, update.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_changes(h), 1);
        QCOMPARE(sqlite3_close(h), SQLITE_OK);
    };
    pas(QStringLiteral(" WHERE Licencia = %1").arg(licencia), QStringLiteral("update gim set Licencia = -1 where Licencia = %1").arg(licencia));
    pas(QStringLiteral(" WHERE 0"), QStringLiteral("update gim set Licencia = %1 where Licencia = -1").arg(licencia));
    pas(QString(), QString());
}

// The schema row of object in the file at path damaged as another tool may leave it: its text
// garbled ("garbled"), the row deleted ("deleted"), or its text gone ("null").
void danyarFilaEsquema(const QString &path, const QString &damage, const QString &object)
{
    sqlite3 *h = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    const QString sql = damage == QLatin1String("garbled")   ? QStringLiteral("update sqlite_master set sql = substr(sql, 1, 30) || ' garbled' where name = ?1")
                        : damage == QLatin1String("deleted") ? QStringLiteral("delete from sqlite_master where name = ?1")
                                                             : QStringLiteral("update sqlite_master set sql = null where name = ?1");
    QVERIFY(damage == QLatin1String("garbled") || damage == QLatin1String("deleted") || damage == QLatin1String("null"));
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
    const QByteArray name = object.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    QCOMPARE(sqlite3_changes(h), 1);
    sqlite3_finalize(st);
    QCOMPARE(sqlite3_close(h), SQLITE_OK);
}

// The schema rows of a and b in the file at path made to name each other's tree, as a tool that
// wrote the schema wrongly may leave them.
void intercanviarArrels(const QString &path, const QString &a, const QString &b)
{
    qint64 ra = 0, rb = 0;
    {
        store::Database db = store::Database::open(path);
        ra = db.scalar(QStringLiteral("select rootpage from sqlite_master where name = ?"), {a}).toLongLong();
        rb = db.scalar(QStringLiteral("select rootpage from sqlite_master where name = ?"), {b}).toLongLong();
    }
    QVERIFY(ra > 1 && rb > 1 && ra != rb);
    sqlite3 *h = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(h, "update sqlite_master set rootpage = case name when ?1 then ?4 else ?3 end where name in (?1, ?2)", -1, &st, nullptr),
             SQLITE_OK);
    const QByteArray na = a.toUtf8(), nb = b.toUtf8();
    sqlite3_bind_text(st, 1, na.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, nb.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, ra);
    sqlite3_bind_int64(st, 4, rb);
    QCOMPARE(sqlite3_step(st), SQLITE_DONE);
    QCOMPARE(sqlite3_changes(h), 2);
    sqlite3_finalize(st);
    QCOMPARE(sqlite3_close(h), SQLITE_OK);
}

// Makes a table's own key (its primary key or unique constraint, the index sqlite_autoindex_*)
// hold one value twice, the index agreeing with its table entry for entry: the table made for a
// moment without its key, its index kept under a name of its own over the same columns (so that
// it takes the value given twice, the last row's made the first's), then both put back as they were.
void clauAmbValorRepetit(const QString &path, const QString &index)
{
    store::Database db = store::Database::open(path);
    const QString table = db.scalar(QStringLiteral("select tbl_name from sqlite_master where name = ?"), {index}).toString();
    const QString sql = db.scalar(QStringLiteral("select sql from sqlite_master where name = ?"), {table}).toString();
    QStringList cols;
    for (const QVariantList &r : db.rows(QStringLiteral("select name from pragma_index_info(?) order by seqno"), {index}))
        cols << QLatin1Char('[') + r.value(0).toString() + QLatin1Char(']');
    QVERIFY(!cols.isEmpty());
    const auto escriure = [&](const QString &tableSql, const QString &nom, const QVariant &indexSql, const QString &from) {
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        db.execute(QStringLiteral("update sqlite_master set sql = ? where name = ?"), {tableSql, table});
        db.execute(QStringLiteral("update sqlite_master set name = ?, sql = ? where name = ?"), {nom, indexSql, from});
        sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0, nullptr);
        db.close();
        db = store::Database::open(path);
    };
    static const QRegularExpression clau(QStringLiteral(",\\s*UNIQUE\\s*\\([^)]*\\)| PRIMARY KEY(?= |,|\\n)|, PRIMARY KEY \\([^)]*\\)"));
    escriure(QString(sql).remove(clau), QStringLiteral("Doble"),
             QStringLiteral("CREATE INDEX [Doble] ON [%1] (%2)").arg(table, cols.join(QStringLiteral(", "))), index);
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from pragma_index_list(?) where origin <> 'c'"), {table}).toInt(), 0);
    db.execute(QStringLiteral("update [%1] set (%2) = (select %2 from [%1] order by rowid limit 1) where rowid = (select max(rowid) from [%1])")
                   .arg(table, cols.join(QStringLiteral(", "))));
    QCOMPARE(db.changes(), 1);
    escriure(sql, index, QVariant(), QStringLiteral("Doble"));
}

// Records, at every step of work shown to the user, its window's text and whether the wait cursor
// and the window were shown then ("<text>" or "<text> NOT SHOWN").
struct TreballVist {
    QStringList passos;
    TreballVist()
    {
        shell::Treball::hook() = [this](QWidget *finestra) {
            const QCursor *c = QApplication::overrideCursor();
            const bool vist = c && c->shape() == Qt::WaitCursor && finestra->isVisible();
            // (A path is shown as written, never taken for markup.)
            const QLabel *l = finestra->findChild<QLabel *>();
            const bool marques = l->textFormat() != Qt::PlainText && Qt::mightBeRichText(l->text());
            passos << l->text() + (vist ? QString() : QStringLiteral(" NOT SHOWN")) + (marques ? QStringLiteral(" AS MARKUP") : QString());
        };
    }
    ~TreballVist() { shell::Treball::hook() = nullptr; }
};

}  // namespace
using shell::CallerObrir;
using shell::MDIForm1;
using Result = shell::MDIForm1::ResultatObrir;

class TestShellOpen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    std::unique_ptr<MDIForm1> w;
    int judgesCounted = 0;

    common::ScriptedDialogBackend &d() { return dialogs->backend; }

    QString file(const QString &name) const { return env->path(QStringLiteral("files/") + name); }

    // Opens path through the open command's dialog.
    Result openCommand(const QString &path)
    {
        d().answerFile(path);
        return w->OBRIRCOMPETICIO(CallerObrir::OrdreObrir);
    }

    // Every message shown since the dialogs were last cleared, one after another.
    QString told()
    {
        QStringList texts;
        for (const auto &m : d().messages())
            texts << m.text;
        return texts.join(QStringLiteral("\n---\n"));
    }

    // Opens path in a window of its own, as the next start's, with nothing told before.
    Result obrirDeNou(const QString &path)
    {
        w.reset();
        shelltest::resetState();
        w = std::make_unique<MDIForm1>();
        w->carregar();
        d().clear();
        return openCommand(path);
    }
    // The next start's main window opens path, telling only what avisos lists (nothing by default).
    void reopenedSilently(const QString &path, const QStringList &avisos = {})
    {
        const Result again = obrirDeNou(path);
        QStringList texts;
        for (const auto &m : d().messages())
            texts << m.text;
        QVERIFY2(again == Result::Obert && texts == avisos, qPrintable(told()));
    }

    // A competition at path of individus gymnasts (with their marks), titled competicio.
    static void ferCopa(const QString &path, int individus, const QString &competicio)
    {
        testsupport::FixtureSpec spec;
        spec.individuals = individus;
        shelltest::makeFixture(path, spec, competicio);
    }

    // The folder files/<carpeta>, emptied, and the path of the competition nom in it: made there,
    // of individus gymnasts and titled competicio, when individus is given. Both empty when the
    // folder cannot be made.
    struct Carpeta {
        QString dir;
        QString path;
    };
    Carpeta carpetaAmbCopa(const QString &carpeta, int individus = 0, const QString &competicio = QString(),
                           const QString &nom = QStringLiteral("Copa.mdb"))
    {
        const QString dir = env->path(QStringLiteral("files/") + carpeta);
        QDir(dir).removeRecursively();
        if (!QDir().mkpath(dir))
            return {};
        const QString path = dir + QLatin1Char('/') + nom;
        if (individus > 0)
            ferCopa(path, individus, competicio);
        return {dir, path};
    }

    // Copa.mdb, of 40 gymnasts, alone in a fresh folder of files/, its gim_Licencia index without
    // half its entries.
    QString copaAmbIndexDanyat(const QString &carpeta, int individus = 40)
    {
        const QString path = carpetaAmbCopa(carpeta, individus, QStringLiteral("Copa")).path;
        testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("Dorsal % 2 = 0"));
        return path;
    }

    void checkRefused(const QString &expectedText, const QString &previousFile)
    {
        const auto m = d().lastMessage();
        QCOMPARE(m.text, expectedText);
        QCOMPARE(m.title, Missatge(50));
        QCOMPARE(m.icon, QMessageBox::Critical);
        QCOMPARE(st::NomBaseDades, previousFile);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Anterior"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Torvel RG - [Anterior]"));
    }

    // A competition of this version at path, in a folder of its own made anew, without the index of
    // rows the open makes first nor the unique index it makes next: the name of the first (empty
    // where the template has none).
    QString actualSenseIndexos(const QString &path)
    {
        const QString dir = QFileInfo(path).absolutePath();
        QDir(dir).removeRecursively();
        if (!QDir().mkpath(dir))
            return {};
        ferCopa(path, 3, QStringLiteral("Actual"));
        const QString indexFila = store::indexosDeFila(false).value(0);
        if (indexFila.isEmpty())
            return {};
        store::Database db = store::Database::open(path);
        db.execute(QStringLiteral("drop index [%1]").arg(indexFila));
        db.execute(QStringLiteral("drop index gim_Licencia"));
        return indexFila;
    }
private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        QDir().mkpath(env->path(QStringLiteral("files")));
        shell::installDefaultServices();
        shell::hooks().comptarJutges = [this] { ++judgesCounted; };
    }

    void init()
    {
        env->clearSettings();
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        shelltest::resetState();
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        w = std::make_unique<MDIForm1>();
        w->carregar();
        judgesCounted = 0;
    }

    void cleanup()
    {
        w.reset();
        dialogs.reset();
    }

    // The dialog's title and filter follow the caller.
    void dialogTitlePerCaller_data()
    {
        QTest::addColumn<int>("caller");
        QTest::addColumn<int>("code");
        QTest::newRow("open") << int(CallerObrir::OrdreObrir) << 53;
        QTest::newRow("wizard") << int(CallerObrir::AssistentCopia) << 51;
        QTest::newRow("inscription") << int(CallerObrir::Inscripcio) << 52;
    }
    void dialogTitlePerCaller()
    {
        QFETCH(int, caller);
        QFETCH(int, code);
        w->OBRIRCOMPETICIO(static_cast<CallerObrir>(caller));
        const auto asked = d().asked.first();
        QCOMPARE(asked.kind, common::ScriptedDialogBackend::Kind::OpenFile);
        QCOMPARE(asked.title, Missatge(code));
        QCOMPARE(asked.filter, Missatge(27) + QStringLiteral(" Torvel|*.mdb"));
        QCOMPARE(asked.dir, common::Paths::programFolder());
        // Cancelled: only the wizard and the inscription window are told, with no file open.
        if (static_cast<CallerObrir>(caller) == CallerObrir::OrdreObrir) {
            QVERIFY(d().messages().isEmpty());
        } else {
            QCOMPARE(d().lastMessage().text, Missatge(62).toUpper());
            QCOMPARE(d().lastMessage().icon, QMessageBox::Critical);
        }
    }

    void opensCompetition()
    {
        ferCopa(file(QStringLiteral("copa.mdb")), 12, QStringLiteral("Copa d'Hivern"));
        shelltest::setDades(file(QStringLiteral("copa.mdb")), QStringLiteral("NumNotesEquips"), QStringLiteral("7 notes"));
        shelltest::setDades(file(QStringLiteral("copa.mdb")), QStringLiteral("Desempat"), true);
        st::NumActual = 14;
        st::OrdrePasActual = 3;
        QCOMPARE(openCommand(file(QStringLiteral("copa.mdb"))), Result::Obert);
        QVERIFY(d().messages().isEmpty());
        QCOMPARE(st::NomBaseDades, file(QStringLiteral("copa.mdb")));
        QCOMPARE(st::ModeConsulta, 0);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Copa d'Hivern"));
        QCOMPARE(st::OpcioNumNotesEquips, 7);
        QVERIFY(st::OpcioDesempat != 0);
        QCOMPARE(st::NumActual, 0);
        QCOMPARE(st::OrdrePasActual, 0);
        QCOMPARE(judgesCounted, 1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Torvel RG - [Copa d'Hivern]"));
        QCOMPARE(w->recents().paths(), QStringList{file(QStringLiteral("copa.mdb"))});
        QCOMPARE(w->CarpetaCDDesar, env->path(QStringLiteral("files")));
        // The open command on the open file does nothing.
        QCOMPARE(openCommand(file(QStringLiteral("copa.mdb"))), Result::Res);
        QVERIFY(d().messages().isEmpty());
        QCOMPARE(judgesCounted, 1);
    }

    void queryFileOpensInQueryMode()
    {
        shelltest::makeQuery(file(QStringLiteral("query.mdb")), QStringLiteral("Lliga"));
        shelltest::setDades(file(QStringLiteral("query.mdb")), QStringLiteral("SiNoPunts"), 1);
        st::OpcioQualificacio = -1;
        QCOMPARE(openCommand(file(QStringLiteral("query.mdb"))), Result::Obert);
        QCOMPARE(st::ModeConsulta, 1);
        QCOMPARE(st::OpcioQualificacio, 0);
        QCOMPARE(st::OpcioSiNoPunts, 1);
        QCOMPARE(judgesCounted, 0);
        QCOMPARE(w->windowTitle(), QStringLiteral("Torvel RG - [Lliga]"));
        QCOMPARE(w->findChild<QAction *>(QStringLiteral("MnuEditarTitol"))->text(), Missatge(134));
        QVERIFY(!w->findChild<QAction *>(QStringLiteral("MnuEditarDades"))->isEnabled());
        QVERIFY(!w->boto(5)->isEnabled());
    }

    void queryFileRefusedForWizardAndInscription_data()
    {
        QTest::addColumn<int>("caller");
        QTest::newRow("wizard") << int(CallerObrir::AssistentCopia);
        QTest::newRow("inscription") << int(CallerObrir::Inscripcio);
    }
    void queryFileRefusedForWizardAndInscription()
    {
        QFETCH(int, caller);
        shelltest::makeQuery(file(QStringLiteral("query.mdb")));
        bool chosen = false;
        d().answerFile(file(QStringLiteral("query.mdb")));
        QCOMPARE(w->OBRIRCOMPETICIO(static_cast<CallerObrir>(caller), [&](const MDIForm1::FitxerTriat &) { chosen = true; }),
                 Result::Res);
        QVERIFY(!chosen);
        QCOMPARE(d().lastMessage().text, Missatge(58).toUpper() + QLatin1Char(' ') + Missatge(38).toUpper() + QLatin1Char('.'));
        QCOMPARE(st::NomBaseDades, QString());
    }

    // Refusals leave the previous file open and the state as it was.
    void reservedNamesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("general") << QStringLiteral("General.mdb");
        QTest::newRow("upper format") << QStringLiteral("FORMAT.MDB");
        QTest::newRow("template") << QStringLiteral("gim~¬.MDB");
        QTest::newRow("temp") << QStringLiteral("Temp.mdb");
        QTest::newRow("consulta") << QStringLiteral("consulta.mdb");
    }
    void reservedNamesRefused()
    {
        QFETCH(QString, name);
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        shelltest::makeCompetition(file(name), QStringLiteral("Reserved"));
        QCOMPARE(openCommand(file(name)), Result::Res);
        checkRefused(name.toUpper() + QStringLiteral(" : ") + Missatge(29), file(QStringLiteral("anterior.mdb")));
        QFile::remove(file(name));
    }

    void sisterDisciplinesRefused_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("code");
        QTest::newRow("AFEM") << QStringLiteral("AFEM") << 838;
        QTest::newRow("AMAS") << QStringLiteral("AMAS") << 54;
        QTest::newRow("ATRA") << QStringLiteral("ATRA") << 56;
        QTest::newRow("CFEM") << QStringLiteral("CFEM") << 57;
        QTest::newRow("CMAS") << QStringLiteral("CMAS") << 37;
        QTest::newRow("CTRA") << QStringLiteral("CTRA") << 39;
    }
    void sisterDisciplinesRefused()
    {
        QFETCH(QString, model);
        QFETCH(int, code);
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        shelltest::makeCompetition(file(QStringLiteral("sister.mdb")), QStringLiteral("Sister"), 20, model);
        QCOMPARE(openCommand(file(QStringLiteral("sister.mdb"))), Result::Res);
        checkRefused(Missatge(58).toUpper() + QLatin1Char(' ') + Missatge(code).toUpper() + QLatin1Char('.'),
                     file(QStringLiteral("anterior.mdb")));
        QCOMPARE(w->recents().paths(), QStringList{file(QStringLiteral("anterior.mdb"))});
    }

    // A file of a newer version of the program (a higher version, or columns this program does not
    // know) is refused with a word on why, and nothing in it is written.
    void newerFileRefused_data()
    {
        QTest::addColumn<int>("versio");
        QTest::addColumn<QString>("extraColumn");
        QTest::newRow("higher version") << 23 << QString();
        QTest::newRow("unknown column") << store::VersioCompeticio << QStringLiteral("NouCamp");
    }
    void newerFileRefused()
    {
        QFETCH(int, versio);
        QFETCH(QString, extraColumn);
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        const QString path = file(QStringLiteral("newer.mdb"));
        shelltest::makeCompetition(path, QStringLiteral("Newer"), versio);
        if (!extraColumn.isEmpty()) {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("alter table gim add column [%1] TEXT").arg(extraColumn));
        }
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QCOMPARE(openCommand(path), Result::Res);
        const QString told = d().lastMessage().text;
        QVERIFY2(told.startsWith(QStringLiteral("NEWER.MDB és d'una versió més nova del programa.")), qPrintable(told));
        QCOMPARE(told.contains(QStringLiteral("gim.") + extraColumn), !extraColumn.isEmpty());
        QCOMPARE(told.contains(QStringLiteral("%1; aquest programa arriba a la %2").arg(versio).arg(store::VersioCompeticio)), extraColumn.isEmpty());
        QCOMPARE(st::NomBaseDades, file(QStringLiteral("anterior.mdb")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The copy wizard does not take it either.
        bool taken = false;
        d().answerFile(path);
        QCOMPARE(w->OBRIRCOMPETICIO(CallerObrir::AssistentCopia, [&](const MDIForm1::FitxerTriat &) { taken = true; }),
                 Result::Res);
        QVERIFY(!taken);
    }

    // A stored version that is no version of this program is refused at once, as newer or as
    // damaged (no repair is offered: none gives a file its version back), and nothing is written.
    void storedVersionRefused_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("newer");  // the version told; -1 for a damaged file
        for (const char *model : {"ARIT", "CRIT"}) {
            const int program = QByteArray(model) == "CRIT" ? store::VersioConsulta : store::VersioCompeticio;
            QTest::addRow("%s 2^31", model) << model << QVariant(qint64(2147483648LL)) << qint64(2147483648LL);
            QTest::addRow("%s 2^32+5", model) << model << QVariant(qint64(4294967301LL)) << qint64(4294967301LL);
            QTest::addRow("%s negative", model) << model << QVariant(qint64(-2000000000LL)) << qint64(-1);
            QTest::addRow("%s text", model) << model << QVariant(QStringLiteral("vint")) << qint64(-1);
            QTest::addRow("%s newer", model) << model << QVariant(qint64(program + 1)) << qint64(program + 1);
        }
    }
    void storedVersionRefused()
    {
        QFETCH(QString, model);
        QFETCH(QVariant, stored);
        QFETCH(qint64, newer);
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        const QString path = file(QStringLiteral("versio.mdb"));
        if (model == QLatin1String("CRIT"))
            shelltest::makeQuery(path, QStringLiteral("Versio"));
        else
            shelltest::makeCompetition(path, QStringLiteral("Versio"));
        shelltest::setDades(path, QStringLiteral("Versio"), stored);
        const QByteArray before = testsupport::contingut(path);
        QCOMPARE(openCommand(path), Result::Res);
        if (newer < 0) {
            checkRefused(Missatge(42).toUpper() + QStringLiteral("\n\n") + Missatge(1232).arg(stored.toString()),
                         file(QStringLiteral("anterior.mdb")));
        } else {
            const QString told = d().lastMessage().text;
            QVERIFY2(told.startsWith(QStringLiteral("VERSIO.MDB és d'una versió més nova del programa.")), qPrintable(told));
            QVERIFY2(told.contains(QStringLiteral(" %1; aquest programa arriba a la ").arg(newer)), qPrintable(told));
            QCOMPARE(st::NomBaseDades, file(QStringLiteral("anterior.mdb")));
        }
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(testsupport::contingut(path), before);
    }

    // A schema upgrade that fails stops the open with a word on why and leaves the file as it was;
    // the file open before stays open.
    void failedUpgradeStopsTheOpen()
    {
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        const QString path = file(QStringLiteral("oldnorot.mdb"));
        shelltest::makeCompetition(path, QStringLiteral("Old"), 7);
        {
            store::Database db = store::Database::open(path);
            // The file refuses the version the first step writes.
            db.execute(QStringLiteral("create trigger aturar before update on Dades begin select raise(abort, 'aturat'); end"));
        }
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QCOMPARE(openCommand(path), Result::Res);
        const auto m = d().lastMessage();
        QCOMPARE(m.title, Missatge(50));
        QCOMPARE(m.icon, QMessageBox::Critical);
        QVERIFY2(m.text.startsWith(QStringLiteral("No s'ha pogut posar OLDNOROT.MDB al dia per a aquesta versió del programa; "
                                                  "el fitxer s'ha deixat tal com era.\n\n")),
                 qPrintable(m.text));
        QCOMPARE(st::NomBaseDades, file(QStringLiteral("anterior.mdb")));
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Anterior"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void notFilesOfThisProgramRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("code");
        QTest::newRow("access file") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\x01') << 42;
        QTest::newRow("text file") << QByteArray("just some text") << 42;
        QTest::newRow("empty file") << QByteArray() << 42;
    }
    void notFilesOfThisProgramRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        QFile f(file(QStringLiteral("other.mdb")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        QCOMPARE(openCommand(file(QStringLiteral("other.mdb"))), Result::Res);
        // No repair is offered: one message, the refusal.
        QCOMPARE(d().messages().size(), 1);
        checkRefused(Missatge(code).toUpper(), file(QStringLiteral("anterior.mdb")));
        QCOMPARE(f.size(), content.size());
    }

    // A file of the user's named as the competition's journal or log, that SQLite did not write,
    // stops the open with its cause (opening would take it for the competition's and remove it):
    // no repair is offered, and the competition and the file stay as they were. So does a journal
    // SQLite wrote for another database (a crash left it, then another competition, or an older
    // copy of this one, was put at the name): played back, it would write that database's pages
    // into this one.
    void someoneElsesJournalStopsTheOpen_data()
    {
        QTest::addColumn<QString>("sufix");
        QTest::addColumn<QString>("altre");  // whose journal: "" the user's notes
        QTest::addColumn<int>("idioma");     // told in the user's language
        QTest::newRow("journal") << QStringLiteral("-journal") << QString() << 1;
        QTest::newRow("write-ahead log") << QStringLiteral("-wal") << QString() << 2;
        QTest::newRow("another competition's journal") << QStringLiteral("-journal") << QStringLiteral("altra") << 3;
        QTest::newRow("the journal of a later state of the same competition") << QStringLiteral("-journal") << QStringLiteral("mateixa") << 4;
    }
    void someoneElsesJournalStopsTheOpen()
    {
        QFETCH(QString, sufix);
        QFETCH(QString, altre);
        QFETCH(int, idioma);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        const QString copa = file(QStringLiteral("copa.mdb"));
        shelltest::makeCompetition(copa, QStringLiteral("Copa"));
        QByteArray diari("the user's notes");
        if (altre.isEmpty()) {
            QFile f(copa + sufix);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(diari);
        } else {
            // The other file: another competition, or this one worked on since this copy was taken.
            const QString origen = file(QStringLiteral("origen.mdb"));
            QFile::remove(origen);
            if (altre == QLatin1String("altra"))
                shelltest::makeCompetition(origen, QStringLiteral("Altra"));
            else
                QVERIFY(QFile::copy(copa, origen));
            {
                store::Database db = store::Database::open(origen);
                db.execute(QStringLiteral("update Dades set Titol = 'Worked on'"));
            }
            QVERIFY(testsupport::journalAbandonat(origen, copa + sufix));
            diari = testsupport::contingut(copa + sufix);
        }
        const QByteArray abans = testsupport::contingut(copa);
        d().clear();
        st::Idioma = idioma;
        QCOMPARE(openCommand(copa), Result::Res);
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().lastMessage().text, common::Missatge(1512, idioma).arg(QStringLiteral("COPA.MDB"), QDir::toNativeSeparators(copa + sufix)));
        QCOMPARE(d().lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(st::NomBaseDades, file(QStringLiteral("anterior.mdb")));
        QCOMPARE(testsupport::contingut(copa + sufix), diari);
        QCOMPARE(testsupport::contingut(copa), abans);
        QVERIFY(QFile::remove(copa + sufix));
        QCOMPARE(openCommand(copa), Result::Obert);
    }

    // A log the open's first look lets through (SQLite's, beside a file whose header keeps a log)
    // but that the engine's file layer refuses as it would take it in: left by a writer of another
    // program that kept its index in its own memory (exclusive locking) and was killed, so nothing
    // beside the file indexes it. The open tells it as it tells any file at the log's name it
    // refuses, in the user's language, both files kept as they were.
    void logRefusedAtTakeInToldAsTheOpenTellsIt_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::newRow("ca") << 1;
        QTest::newRow("en") << 3;
    }
    void logRefusedAtTakeInToldAsTheOpenTellsIt()
    {
        QFETCH(int, idioma);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        const QString copa = file(QStringLiteral("copa.mdb")), log = copa + QStringLiteral("-wal");
        QVERIFY(common::removeDatabaseFile(copa));
        shelltest::makeCompetition(copa, QStringLiteral("Copa"));
        {
            // The writer's log as it stood when it was killed: its commit in the log, no index
            // beside it (taken before the close puts the log into the file and removes it).
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(copa).constData(), &h, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
            const auto tancar = qScopeGuard([h] { sqlite3_close(h); });
            QCOMPARE(sqlite3_exec(h, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
                                     "UPDATE Dades SET Titol = 'Killed'",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            QVERIFY(!QFileInfo::exists(copa + QStringLiteral("-shm")));
            QVERIFY(QFile::copy(log, log + QStringLiteral(".kept")));
        }
        QVERIFY(!QFileInfo::exists(log));
        QVERIFY(QFile::rename(log + QStringLiteral(".kept"), log));
        // The open's first look takes it for the file's own.
        QVERIFY(store::diariAlie(copa).isEmpty());
        const QByteArray fitxer = testsupport::contingut(copa), diari = testsupport::contingut(log);
        d().clear();
        st::Idioma = idioma;
        QCOMPARE(openCommand(copa), Result::Res);
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().lastMessage().text, common::Missatge(1512, idioma).arg(QStringLiteral("COPA.MDB"), QDir::toNativeSeparators(log)));
        QCOMPARE(d().lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(st::NomBaseDades, file(QStringLiteral("anterior.mdb")));
        QCOMPARE(testsupport::contingut(copa), fitxer);
        QCOMPARE(testsupport::contingut(log), diari);
        QVERIFY(QFile::remove(log));
    }

    // A journal names no database: the program binds each of its journals to the state of its file.
    // The competition's own journal is played back whatever step of a write its writer was killed
    // at (or a later run playing it back), and the competition is as before that write. A journal
    // of another competition made the same way, or of a copy of this one a transaction ago, stops
    // the open, both files as they were, whatever it holds (the first page or not, synced or not).
    void journalIsTheCompetitionsOwn_data()
    {
        QTest::addColumn<QString>("qui");          // "own", "other", "older"
        QTest::addColumn<QString>("abans");        // statements of the writer before the step counts
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("reproduccio");  // the step a run playing the journal back is killed at
        QTest::addColumn<bool>("segell");          // false: the journal as another program writes it, with no stamp
        QTest::addColumn<int>("avis");             // refused: the message; 1513 where nothing tells whose it is
        const QString canvia = QStringLiteral("BEGIN;;UPDATE Brk SET v = randomblob(600);;UPDATE Dades SET Titol = 'Mort';;COMMIT");
        // Rows changed in place: the first page is not journaled before the commit.
        const QString enLloc = QStringLiteral("BEGIN;;UPDATE Brk SET v = zeroblob(600)");
        // The file grows: the first page is journaled, with the count of changes both files have.
        const QString creix = QStringLiteral("BEGIN;;INSERT INTO Brk SELECT n + 1000, randomblob(600) FROM Brk");
        // Nothing spilled: the journal never reached the disk whole (its mark still blank).
        const QString sensSync = QStringLiteral("BEGIN;;UPDATE Dades SET Titol = 'Mort'");
        const QString esquema = QStringLiteral("BEGIN;;ALTER TABLE Brk ADD COLUMN w;;CREATE INDEX BrkV ON Brk (v);;CREATE TABLE Nova (x);;DROP TABLE Dades;;COMMIT");
        const QString dos = QStringLiteral("BEGIN;;UPDATE Brk SET v = randomblob(600) WHERE n < 50;;UPDATE b.Dades SET Titol = 'Mort';;UPDATE Dades SET Titol = 'Mort';;COMMIT");
        const QString petita = QStringLiteral("PRAGMA cache_size = 2");
        for (const char *pas : {"before any write", "first page", "first page written", "journal delete"})
            QTest::addRow("own, killed at %s", pas) << "own" << petita << canvia << QString::fromLatin1(pas) << QString() << true << 0;
        QTest::newRow("own, in place, mid-spill") << "own" << petita << enLloc << "after the statements" << QString() << true << 0;
        QTest::newRow("own, never synced") << "own" << petita << sensSync << "after the statements" << QString() << true << 0;
        QTest::newRow("own schema change") << "own" << petita << esquema << "first page" << QString() << true << 0;
        QTest::newRow("own vacuum") << "own" << petita << "VACUUM" << "first page written" << QString() << true << 0;
        QTest::newRow("own, two files in one commit") << "own" << (petita + QStringLiteral(";;ATTACH '%1' AS b")) << dos << "first page written" << QString() << true << 0;
        // The writer's cache keeps the first page as it read it, before its first commit.
        QTest::newRow("own, second transaction, its playback killed at the first page")
            << "own" << QStringLiteral("SELECT count(*) FROM Dades;;CREATE TABLE Una (x);;DROP TABLE Una") << canvia << "journal delete"
            << "first page written" << true << 0;
        QTest::newRow("other, in place") << "other" << petita << enLloc << "after the statements" << QString() << true << 1512;
        QTest::newRow("other, first page in the journal") << "other" << petita << creix << "after the statements" << QString() << true << 1512;
        QTest::newRow("other, never synced") << "other" << petita << sensSync << "after the statements" << QString() << true << 1512;
        QTest::newRow("older, in place") << "older" << petita << enLloc << "after the statements" << QString() << true << 1512;
        QTest::newRow("older, first page in the journal") << "older" << petita << creix << "after the statements" << QString() << true << 1512;
        // Without a stamp, only a record of the first page tells whose a journal is.
        QTest::newRow("own, no stamp, first page in the journal") << "own" << petita << creix << "after the statements" << QString() << false << 0;
        QTest::newRow("other, no stamp, in place") << "other" << petita << enLloc << "after the statements" << QString() << false << 1513;
        // The same count of changes: the value in the header tells the files apart.
        QTest::newRow("other, no stamp, first page in the journal") << "other" << petita << creix << "after the statements" << QString() << false << 1512;
        QTest::newRow("older, no stamp, first page in the journal") << "older" << petita << creix << "after the statements" << QString() << false << 1512;
        // A writer that does not stamp commits on the newer copy before the program's write: the
        // copy holds the value the stamp names as previous, with an older count.
        QTest::newRow("older, a commit without the stamp between, grows") << "between" << petita << creix << "after the statements" << QString() << true << 1512;
        QTest::newRow("older, a commit without the stamp between, in place") << "between" << petita << enLloc << "after the statements" << QString() << true << 1512;
        QTest::newRow("older, a commit without the stamp between, first page written") << "between" << petita << canvia << "first page written" << QString() << true << 1512;
    }
    void journalIsTheCompetitionsOwn()
    {
        QFETCH(QString, qui);
        QFETCH(QString, abans);
        QFETCH(QString, sql);
        QFETCH(QString, pas);
        QFETCH(QString, reproduccio);
        QFETCH(bool, segell);
        QFETCH(int, avis);
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        const QString copa = file(QStringLiteral("copa.mdb")), altra = file(QStringLiteral("altra.mdb")), b = file(QStringLiteral("b.mdb"));
        for (const QString &f : {copa, altra, b})
            QVERIFY(common::removeDatabaseFile(f));
        const auto preparar = [](const QString &path, const QString &titol) {
            shelltest::makeCompetition(path, titol);
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("CREATE TABLE Brk (n INTEGER PRIMARY KEY, v BLOB)"));
            db.execute(QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 400) INSERT INTO Brk SELECT n, randomblob(600) FROM s"));
            db.execute(QStringLiteral("DELETE FROM Brk WHERE n % 2 = 0"));
        };
        const auto estat = [](const QString &path) {
            store::Database db = store::Database::open(path);
            QStringList e{db.scalar(QStringLiteral("SELECT group_concat(name || ':' || sql, ';') FROM (SELECT name, sql FROM sqlite_master ORDER BY name)")).toString()};
            if (db.hasTable(QStringLiteral("Brk")))
                e << db.scalar(QStringLiteral("SELECT group_concat(n || ':' || hex(v), ',') FROM (SELECT n, v FROM Brk ORDER BY n)")).toString();
            if (db.hasTable(QStringLiteral("Dades")))
                e << db.scalar(QStringLiteral("SELECT Titol FROM Dades")).toString();
            return e << db.integrityProblems();
        };
        preparar(copa, QStringLiteral("Copa"));
        shelltest::makeCompetition(b, QStringLiteral("B"));
        QString escrit = copa;
        if (qui == QLatin1String("other")) {
            // Made by the same steps: the same count of changes.
            preparar(altra, QStringLiteral("Altra"));
            escrit = altra;
        } else if (qui == QLatin1String("older")) {
            QVERIFY(QFile::copy(copa, altra));
            store::Database::open(copa).execute(QStringLiteral("UPDATE Brk SET v = randomblob(600) WHERE n <= 120"));
            escrit = altra;
        } else if (qui == QLatin1String("between")) {
            QVERIFY(QFile::copy(copa, altra));
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open_v2(QFile::encodeName(altra).constData(), &h, SQLITE_OPEN_READWRITE, "unix"), SQLITE_OK);
            const int rc = sqlite3_exec(h, "UPDATE Brk SET v = randomblob(600) WHERE n <= 399", nullptr, nullptr, nullptr);
            sqlite3_close(h);
            QCOMPARE(rc, SQLITE_OK);
            escrit = altra;
        }
        const QStringList abansCopa = estat(copa), abansB = estat(b);
        QVERIFY(testsupport::fillMatat("TST_ESCRIPTOR_TALLAT", QStringList{escrit, pas, QString(abans).replace(QStringLiteral("%1"), b), sql}.join(QLatin1Char('|'))));
        QVERIFY(QFileInfo(escrit + QStringLiteral("-journal")).size() > 0);
        if (!reproduccio.isEmpty())
            QVERIFY(testsupport::fillMatat("TST_ESCRIPTOR_TALLAT", QStringList{escrit, reproduccio, QString(), QStringLiteral("SELECT count(*) FROM Dades")}.join(QLatin1Char('|'))));
        if (escrit != copa)
            QVERIFY(QFile::rename(escrit + QStringLiteral("-journal"), copa + QStringLiteral("-journal")));
        if (!segell) {
            QFile j(copa + QStringLiteral("-journal"));
            QVERIFY(j.open(QIODevice::ReadWrite) && j.seek(common::JournalStampOffset));
            QCOMPARE(j.write(QByteArray(common::JournalStampSize, '\0')), qint64(common::JournalStampSize));
        }
        const QByteArray fitxer = testsupport::contingut(copa), diari = testsupport::contingut(copa + QStringLiteral("-journal"));
        d().clear();
        const Result r = openCommand(copa);
        if (qui == QLatin1String("own")) {
            QVERIFY2(r == Result::Obert, qPrintable(told()));
            QVERIFY(!QFileInfo::exists(copa + QStringLiteral("-journal")));
            QCOMPARE(estat(copa), abansCopa);
            QCOMPARE(estat(b), abansB);
            return;
        }
        QCOMPARE(r, Result::Res);
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().lastMessage().text, common::Missatge(avis).arg(QStringLiteral("COPA.MDB"), QDir::toNativeSeparators(copa + QStringLiteral("-journal"))));
        QCOMPARE(testsupport::contingut(copa), fitxer);
        QCOMPARE(testsupport::contingut(copa + QStringLiteral("-journal")), diari);
        QVERIFY(QFile::remove(copa + QStringLiteral("-journal")));
        QCOMPARE(openCommand(copa), Result::Obert);
    }

    // A journal stamped by an earlier version, before the stamp named the count of changes, is still
    // told by its two values: its own competition plays it back, a copy a transaction older refuses it.
    void earlierStampStillTold_data()
    {
        QTest::addColumn<bool>("propi");
        QTest::newRow("own") << true;
        QTest::newRow("older copy") << false;
    }
    void earlierStampStillTold()
    {
        QFETCH(bool, propi);
        shelltest::makeCompetition(file(QStringLiteral("anterior.mdb")), QStringLiteral("Anterior"));
        QCOMPARE(openCommand(file(QStringLiteral("anterior.mdb"))), Result::Obert);
        const QString copa = file(QStringLiteral("copa.mdb")), altra = file(QStringLiteral("altra.mdb"));
        for (const QString &f : {copa, altra})
            QVERIFY(common::removeDatabaseFile(f));
        shelltest::makeCompetition(copa, QStringLiteral("Copa"));
        QVERIFY(QFile::copy(copa, altra));
        store::Database::open(altra).execute(QStringLiteral("UPDATE Dades SET Titol = 'Altra'"));
        const QString obert = propi ? altra : copa;
        const QByteArray fitxer = testsupport::contingut(obert);
        QVERIFY(testsupport::fillMatat("TST_ESCRIPTOR_TALLAT", QStringList{altra, QStringLiteral("first page written"), QString(),
                                                                            QStringLiteral("BEGIN;;UPDATE Dades SET Titol = 'Mort';;COMMIT")}.join(QLatin1Char('|'))));
        if (!propi)
            QVERIFY(QFile::rename(altra + QStringLiteral("-journal"), copa + QStringLiteral("-journal")));
        // The earlier stamp: its mark, previous, next and their check, in 20 bytes.
        const QString diari = obert + QStringLiteral("-journal");
        QFile j(diari);
        QVERIFY(j.open(QIODevice::ReadWrite));
        common::JournalStamp s;
        QVERIFY(common::readJournalStamp(j.read(common::JournalStampOffset + common::JournalStampSize), &s));
        QByteArray antic("TorvelJ1", 8);
        for (const quint32 v : {s.previous, s.next, (s.previous * 0x9E3779B1u) ^ (s.next * 0x85EBCA77u) ^ 0x4A53544Du})
            antic += QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
        antic += QByteArray(common::JournalStampSize - antic.size(), '\0');
        QVERIFY(j.seek(common::JournalStampOffset) && j.write(antic) == antic.size());
        j.close();
        d().clear();
        if (propi) {
            QVERIFY2(openCommand(obert) == Result::Obert, qPrintable(told()));
            QVERIFY(!QFileInfo::exists(diari));
            store::Database db = store::Database::open(obert);
            QCOMPARE(db.scalar(QStringLiteral("SELECT Titol FROM Dades")).toString(), QStringLiteral("Altra"));
            QVERIFY(db.integrityProblems().isEmpty());
            return;
        }
        QCOMPARE(openCommand(obert), Result::Res);
        QCOMPARE(d().lastMessage().text, common::Missatge(1512).arg(QStringLiteral("COPA.MDB"), QDir::toNativeSeparators(diari)));
        QCOMPARE(testsupport::contingut(obert), fitxer);
        QVERIFY(QFile::remove(diari));
    }

    // The competition's own journal, left by a run killed in the middle of a write, is played back:
    // the open finds the competition as it was before that write, whole.
    void ownJournalIsPlayedBack()
    {
        const QString copa = file(QStringLiteral("copa.mdb"));
        shelltest::makeCompetition(copa, QStringLiteral("Copa"));
        // The run adds a table of 100 rows, then is killed while it empties every table.
        QVERIFY(testsupport::journalAbandonat(copa));
        QCOMPARE(openCommand(copa), Result::Obert);
        QCOMPARE(st::NomBaseDades, copa);
        QVERIFY(!QFileInfo::exists(copa + QStringLiteral("-journal")));
        store::Database db = store::Database::open(copa);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Abandonada")).toInt(), 100);
        QCOMPARE(db.scalar(QStringLiteral("select Titol from Dades")).toString(), QStringLiteral("Copa"));
    }

    void databaseOfAnotherKindRefused()
    {
        {
            store::Database db = store::Database::create(file(QStringLiteral("foreign.mdb")));
            db.execute(QStringLiteral("create table Things (a TEXT)"));
        }
        QCOMPARE(openCommand(file(QStringLiteral("foreign.mdb"))), Result::Res);
        QCOMPARE(d().lastMessage().text, Missatge(42).toUpper());
        QCOMPARE(st::NomBaseDades, QString());
        QVERIFY(!w->recents().count());
    }

    void missingFileRefused()
    {
        QCOMPARE(openCommand(file(QStringLiteral("nowhere.mdb"))), Result::Res);
        QCOMPARE(d().lastMessage().text, Missatge(61).toUpper());
        QCOMPARE(d().lastMessage().title, Missatge(50));
    }

    // Options of an older file take the values the upgrade gives them, not the previous file's.
    void versionGuardedOptions_data()
    {
        QTest::addColumn<int>("versio");
        QTest::addColumn<bool>("desempat");
        QTest::addColumn<bool>("qualificacio");
        QTest::addColumn<int>("numNotesEquips");
        QTest::addColumn<int>("numNotesIndividual");
        QTest::addColumn<float>("notaMaxima");
        QTest::addColumn<bool>("deduccio");
        QTest::newRow("4") << 4 << false << false << 10 << 3 << 10.0f << false;
        QTest::newRow("5") << 5 << true << false << 10 << 3 << 10.0f << false;
        QTest::newRow("9") << 9 << true << true << 10 << 3 << 10.0f << false;
        QTest::newRow("14") << 14 << true << true << 6 << 3 << 10.0f << false;
        QTest::newRow("18") << 18 << true << true << 6 << 4 << 12.5f << false;
        QTest::newRow("20") << 20 << true << true << 6 << 4 << 12.5f << true;
    }
    void versionGuardedOptions()
    {
        QFETCH(int, versio);
        QFETCH(bool, desempat);
        QFETCH(bool, qualificacio);
        QFETCH(int, numNotesEquips);
        QFETCH(int, numNotesIndividual);
        QFETCH(float, notaMaxima);
        QFETCH(bool, deduccio);
        // The previous file has other values everywhere.
        const QString previous = file(QStringLiteral("previous.mdb"));
        shelltest::makeCompetition(previous, QStringLiteral("Previous"));
        shelltest::setDades(previous, QStringLiteral("NumNotesEquips"), 9);
        shelltest::setDades(previous, QStringLiteral("NumNotesIndividual"), 5);
        shelltest::setDades(previous, QStringLiteral("NotaMaximaD"), 20);
        QCOMPARE(openCommand(previous), Result::Obert);
        const QString path = file(QStringLiteral("v%1.mdb").arg(versio));
        shelltest::makeCompetition(path, QStringLiteral("Old"), versio);
        for (const char *c : {"Desempat", "Qualificacio", "NotaEDeduccio"})
            shelltest::setDades(path, QString::fromLatin1(c), true);
        shelltest::setDades(path, QStringLiteral("NumNotesEquips"), 6);
        shelltest::setDades(path, QStringLiteral("NumNotesIndividual"), 4);
        shelltest::setDades(path, QStringLiteral("NotaMaximaD"), 12.5);
        shelltest::setDades(path, QStringLiteral("NotaMaximaE"), 12.5);
        shell::hooks().actualitzarVersio = nullptr;  // the state read from the file itself
        const Result r = openCommand(path);
        shell::installDefaultServices();
        QCOMPARE(r, Result::Obert);
        QCOMPARE(st::OpcioDesempat != 0, desempat);
        QCOMPARE(st::OpcioQualificacio != 0, qualificacio);
        QCOMPARE(st::OpcioNumNotesEquips, numNotesEquips);
        QCOMPARE(st::OpcioNumNotesIndividual, numNotesIndividual);
        QCOMPARE(st::OpcioNotaMaximaD, notaMaxima);
        QCOMPARE(st::OpcioNotaMaximaE, notaMaxima);
        QCOMPARE(st::OpcioNotaEDeduccio != 0, deduccio);
    }

    void emptyTieBreakIsFalse()
    {
        const QString path = file(QStringLiteral("nulls.mdb"));
        shelltest::makeCompetition(path, QStringLiteral("Nulls"));
        {
            store::Database db = store::Database::open(path);
            // A file made by another program may hold no value at all: the template's columns,
            // none of them bound to hold one.
            QStringList columnes;
            for (const QString &c : db.columnNames(QStringLiteral("Dades")))
                columnes << QLatin1Char('[') + c + QLatin1Char(']');
            db.execute(QStringLiteral("drop table Dades"));
            db.execute(QStringLiteral("create table Dades (%1)").arg(columnes.join(QStringLiteral(", "))));
            db.execute(QStringLiteral("insert into Dades (Titol, Model, Versio) values ('Nulls', 'ARIT', 20)"));
        }
        st::OpcioDesempat = -1;
        st::OpcioNotaMaximaD = 3;
        shell::hooks().actualitzarVersio = nullptr;
        const Result r = openCommand(path);
        shell::installDefaultServices();
        QCOMPARE(r, Result::Obert);
        QCOMPARE(st::OpcioDesempat, 0);
        QCOMPARE(st::OpcioNotaMaximaD, 10.0f);
        QCOMPARE(st::OpcioNumNotesEquips, 0);
    }

    void perCategoryRankingEmptiesAllCategories()
    {
        const QString path = file(QStringLiteral("percat.mdb"));
        shelltest::makeCompetition(path, QStringLiteral("PerCat"));
        shelltest::setDades(path, QStringLiteral("RanquinCat"), true);
        st::CategoriaSeleccio = Missatge(9);
        QCOMPARE(openCommand(path), Result::Obert);
        QVERIFY(st::OpcioRanquinCat != 0);
        // The selector then stands on "(Totes)" alone, the only entry of a file without
        // participants: the selection is emptied.
        QCOMPARE(st::CategoriaSeleccio, QString());
    }

    void wizardGetsTheFileWithoutOpeningIt_data()
    {
        QTest::addColumn<int>("versio");
        QTest::addColumn<bool>("available");
        QTest::newRow("5") << 5 << false;
        QTest::newRow("6") << 6 << true;
    }
    void wizardGetsTheFileWithoutOpeningIt()
    {
        QFETCH(int, versio);
        QFETCH(bool, available);
        const QString path = file(QStringLiteral("Source Comp.mdb"));
        shelltest::makeCompetition(path, QStringLiteral("Source"), versio);
        shelltest::setDades(path, QStringLiteral("Qualificacio"), true);
        MDIForm1::FitxerTriat got;
        d().answerFile(path);
        QCOMPARE(w->OBRIRCOMPETICIO(CallerObrir::AssistentCopia, [&](const MDIForm1::FitxerTriat &f) { got = f; }),
                 Result::Triat);
        QCOMPARE(got.path, path);
        QCOMPARE(got.nomMajuscules, QStringLiteral("SOURCE COMP.MDB"));
        QCOMPARE(got.qualificacioDisponible, available);
        QCOMPARE(got.qualificacio, available);
        QCOMPARE(st::NomBaseDades, QString());
        QVERIFY(!w->recents().count());
    }

    void inscriptionAsksBeforeOpening_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void inscriptionAsksBeforeOpening()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        const QString path = file(QStringLiteral("target.mdb"));
        shelltest::makeCompetition(path, QStringLiteral("Target"));
        QString label;
        d().answerFile(path);
        d().answerButton(static_cast<QMessageBox::StandardButton>(answer));
        const Result r = w->OBRIRCOMPETICIO(CallerObrir::Inscripcio, [&](const MDIForm1::FitxerTriat &f) { label = f.nomMajuscules; });
        QCOMPARE(label, QStringLiteral("TARGET.MDB"));
        const auto m = d().lastMessage();
        QCOMPARE(m.text, Missatge(59));
        QCOMPARE(m.title, Missatge(60));
        QCOMPARE(m.icon, QMessageBox::Question);
        QCOMPARE(m.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(r, opened ? Result::Obert : Result::Triat);
        QCOMPARE(st::NomBaseDades, opened ? path : QString());
        // Choosing the open file again asks nothing.
        if (opened) {
            const int asked = d().messages().size();
            d().answerFile(path);
            QCOMPARE(w->OBRIRCOMPETICIO(CallerObrir::Inscripcio), Result::Triat);
            QCOMPARE(d().messages().size(), asked);
        }
    }

    // A file this computer may not write (read-only for the user, or kept locked by another
    // program) opens with one notice and stays as it was: nothing is upgraded or rewritten, the
    // details command is disabled with its reason, a language switch leaves the file alone, and the
    // next writable file opens as usual.
    void readOnlyFileOpensWithNotice_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("read-only") << false;
        QTest::newRow("locked by another program") << true;
    }
    void readOnlyFileOpensWithNotice()
    {
        QFETCH(bool, locked);
        for (std::function<void()> *f : {&shell::hooks().mostrarDadesCompeticio, &shell::hooks().mostrarImpressio})
            if (!*f)
                *f = [] {};
        const QString path = file(locked ? QStringLiteral("locked.mdb") : QStringLiteral("readonly.mdb"));
        ferCopa(path, 6, QStringLiteral("Closed"));
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        store::Database holder;
        std::function<void()> release;
        if (locked) {
            holder = store::Database::open(path);
            holder.beginTransaction();
            holder.execute(QStringLiteral("update Dades set Titol = Titol"));
            release = [&holder] { holder.rollback(); holder.close(); };
        } else {
            // Root writes through file modes: the immutable attribute holds for everyone.
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) != 0)
                QSKIP("this file system keeps no immutable attribute");
            release = [path] { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path}); };
        }
        auto undo = qScopeGuard([&release] { release(); });

        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().lastMessage().text, Missatge(1096));
        QCOMPARE(d().lastMessage().icon, QMessageBox::Warning);
        QVERIFY(st::NomesLectura);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Closed"));
        QAction *details = w->findChild<QAction *>(QStringLiteral("MnuEditarTitol"));
        QVERIFY(!details->isEnabled());
        QCOMPARE(details->toolTip(), Missatge(1097));
        QVERIFY(w->findChild<QAction *>(QStringLiteral("MnuFitxerImprimir"))->isEnabled());
        QVERIFY(shell::idioma::canviarIdioma(1, 3).ok);
        QCOMPARE(d().messages().size(), 1);
        shell::idioma::canviarIdioma(3, 1);
        release();
        release = [] {};
        const QByteArray after = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(after == before);

        // A writable file after it.
        const QString other = file(QStringLiteral("writable.mdb"));
        ferCopa(other, 6, QStringLiteral("Open"));
        QCOMPARE(openCommand(other), Result::Obert);
        QVERIFY(!st::NomesLectura);
        QCOMPARE(d().messages().size(), 1);
        QVERIFY(details->isEnabled());
    }

    // A competition whose participants' keys another tool damaged (the trigger that renews a key
    // dropped, a text key, two participants on one key): the open mends them in one go and says so;
    // a file this computer may not write opens for viewing with a word on them, and is not written.
    void damagedKeysAtTheOpen_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::newRow("writable") << false;
        QTest::newRow("locked by another program") << true;
    }
    void damagedKeysAtTheOpen()
    {
        QFETCH(bool, locked);
        const QString path = file(locked ? QStringLiteral("claus-locked.mdb") : QStringLiteral("claus.mdb"));
        ferCopa(path, 4, QStringLiteral("Claus"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("drop trigger gim_IdGim_Buida"));
            db.execute(QStringLiteral("update gim set Institucio = 'tag' || Dorsal"));
            db.execute(QStringLiteral("update gim set IdGim = 'abc' where Dorsal = (select min(Dorsal) from gim)"));
            db.execute(QStringLiteral("update gim set IdGim = (select IdGim from gim where Dorsal = (select max(Dorsal) from gim)) "
                                      "where Dorsal = (select max(Dorsal) from gim where Dorsal < (select max(Dorsal) from gim))"));
        }
        const QByteArray before = testsupport::contingut(path);
        store::Database holder;
        if (locked) {
            holder = store::Database::open(path);
            holder.beginTransaction();
            holder.execute(QStringLiteral("update Dades set Titol = Titol"));
        }
        QCOMPARE(openCommand(path), Result::Obert);
        if (locked) {
            holder.rollback();
            holder.close();
            QCOMPARE(d().messages().size(), 2);
            QCOMPARE(d().messages().at(0).text, Missatge(1096));
            QCOMPARE(d().lastMessage().text, Missatge(1292));
            QCOMPARE(testsupport::contingut(path), before);
            return;
        }
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().lastMessage().text, Missatge(1290).arg(3));
        QCOMPARE(d().lastMessage().icon, QMessageBox::Warning);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct IdGim) from gim where typeof(IdGim) = 'integer' and IdGim > 0")).toInt(),
                 db.scalar(QStringLiteral("select count(*) from gim")).toInt());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'gim_IdGim_Buida'")).toInt(), 1);
        QVERIFY(store::garantirClausParticipants(db, nullptr, false));
    }

    // A competition that lacks the unique index on the licences (a repair left it out over rows
    // sharing a licence): the open makes it silently where the licences differ; where two gymnasts
    // share one, the file opens with every row as it was and the user is told which licence, at
    // every open (a file opened for viewing too, unwritten), until it is mended: the next open
    // then makes the index, and a second gymnast with a licence already held is refused again.
    void missingUniqueIndexAtTheOpen_data()
    {
        QTest::addColumn<bool>("repetida");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("ple");  // its disk takes no more (see DiscPle) at the first open
        QTest::newRow("licences differ") << false << false << false;
        QTest::newRow("a licence twice") << true << false << false;
        QTest::newRow("a licence twice, locked by another program") << true << true << false;
        QTest::newRow("licences differ, the disk full") << false << false << true;
        QTest::newRow("a licence twice, the disk full") << true << false << true;
        // A disk that takes no new file refuses the journal the index's write would make beside it.
        QTest::newRow("licences differ, the disk takes no new file") << false << false << true;
    }
    void missingUniqueIndexAtTheOpen()
    {
        QFETCH(bool, repetida);
        QFETCH(bool, locked);
        QFETCH(bool, ple);
        const QString path = file(QStringLiteral("licencies.mdb"));
        ferCopa(path, 4, QStringLiteral("Llicencies"));
        qint64 licencia = 0;
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("drop index gim_Licencia"));
            licencia = db.scalar(QStringLiteral("select Licencia from gim where Dorsal = (select min(Dorsal) from gim)")).toLongLong();
            QVERIFY(licencia != 0);
            if (repetida)
                db.execute(QStringLiteral("update gim set Licencia = ? where Dorsal = (select max(Dorsal) from gim)"), {licencia});
        }
        const QString files = QStringLiteral("select rowid, * from gim order by rowid");
        const QList<QVariantList> abans = store::Database::open(path).rows(files);
        const QString avis = Missatge(1401).arg(QStringLiteral("gim_Licencia"), QStringLiteral("Licencia"), QStringLiteral("gim"),
                                                QStringLiteral("Licencia = %1").arg(licencia));
        const auto index = [&] {
            return store::Database::open(path).scalar(QStringLiteral("select count(*) from sqlite_master where name = 'gim_Licencia'")).toInt();
        };
        if (locked) {
            const QByteArray before = testsupport::contingut(path);
            store::Database holder = store::Database::open(path);
            holder.beginTransaction();
            holder.execute(QStringLiteral("update Dades set Titol = Titol"));
            QCOMPARE(openCommand(path), Result::Obert);
            holder.rollback();
            holder.close();
            QCOMPARE(d().messages().size(), 2);
            QCOMPARE(d().messages().at(0).text, Missatge(1096));
            QCOMPARE(d().lastMessage().text, avis);
            QCOMPARE(d().lastMessage().icon, QMessageBox::Warning);
            QCOMPARE(testsupport::contingut(path), before);
            return;
        }
        if (ple) {
            // The file opens as it was, its values told; the index waits for a disk with room.
            const QByteArray before = testsupport::contingut(path);
            {
                std::optional<testsupport::DiscPle> disc;
                std::optional<testsupport::DiscSenseFitxersNous> senseFitxers;
                if (QByteArray(QTest::currentDataTag()).contains("no new file"))
                    senseFitxers.emplace(QFileInfo(path).absolutePath(), QStringLiteral("licencies.mdb"));
                else
                    disc.emplace(QFileInfo(path).absolutePath(), QStringLiteral("licencies.mdb"), 0);
                const Result r = obrirDeNou(path);
                QVERIFY2(r == Result::Obert, qPrintable(told()));
            }
            QCOMPARE(told(), repetida ? avis : QString());
            QCOMPARE(testsupport::contingut(path), before);
            QCOMPARE(index(), 0);
        }
        for (int vegada = 0; vegada < 2; ++vegada) {
            QCOMPARE(obrirDeNou(path), Result::Obert);
            QCOMPARE(store::Database::open(path).rows(files), abans);
            if (!repetida) {
                QVERIFY(d().messages().isEmpty());
                break;
            }
            QCOMPARE(d().messages().size(), 1);
            QCOMPARE(d().lastMessage().text, avis);
            QCOMPARE(d().lastMessage().icon, QMessageBox::Warning);
            QCOMPARE(index(), 0);
        }
        if (repetida) {
            store::Database::open(path).execute(
                QStringLiteral("update gim set Licencia = (select max(Licencia) + 1 from gim) where Dorsal = (select max(Dorsal) from gim)"));
            QCOMPARE(obrirDeNou(path), Result::Obert);
            QVERIFY(d().messages().isEmpty());
        }
        QCOMPARE(index(), 1);
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        try {
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia) select max(Dorsal) + 1, 'Nova', ? from gim"), {licencia});
            QFAIL("a second gymnast with a licence already held was taken");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::DuplicateKey);
        }
    }

    // A file of an earlier version on a disk that takes no more (see DiscPle). The open tells the
    // full disk and where, as the program says it, not as the engine does; the file is left as it
    // was, whole, and once there is room it opens, brought up to this version. A file opened
    // through a link is written where the link leads: the folder named is that one.
    void olderVersionOnAFullDisk_data()
    {
        QTest::addColumn<bool>("perEnllac");
        QTest::newRow("the file") << false;
        QTest::newRow("a link to it in another folder") << true;
    }
    void olderVersionOnAFullDisk()
    {
        QFETCH(bool, perEnllac);
        const QString real = file(QStringLiteral("disc/antiga.mdb"));
        const QString dir = QFileInfo(real).absolutePath();
        QVERIFY(QDir().mkpath(dir));
        shelltest::makeCompetition(real, QStringLiteral("Antiga"), 20);
        const QString path = perEnllac ? file(QStringLiteral("enllac.mdb")) : real;
        if (perEnllac)
            QVERIFY(QFile::link(real, path));
        const QByteArray abans = testsupport::contingut(path);
        {
            const testsupport::DiscPle disc(dir, QStringLiteral("antiga.mdb"), 0);
            QCOMPARE(openCommand(path), Result::Res);
        }
        QCOMPARE(d().lastMessage().text, shell::textActualitzacioFallida(path, 0, Missatge(1434, st::Idioma).arg(dir)));
        QCOMPARE(d().lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(testsupport::contingut(path), abans);
        QVERIFY(!QFileInfo::exists(real + QStringLiteral("-journal")));
        QVERIFY(store::Database::open(path).integrityProblems().isEmpty());
        QVERIFY2(obrirDeNou(path) == Result::Obert, qPrintable(told()));
        QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select Versio from Dades")).toInt(), store::VersioCompeticio);
    }

    // A file of this version on a disk that fills while the open brings it to its form: each step
    // of that is written on its own, so the one before may be written already (here the index of
    // rows it lacked). The user is told the disk is full and where, and that the file was left
    // whole and opens once there is room, not that nothing was written: it is, and it does.
    void currentVersionOnAFullDisk()
    {
        const QString path = file(QStringLiteral("discple/actual.mdb"));
        const QString dir = QFileInfo(path).absolutePath();
        const QString indexFila = actualSenseIndexos(path);
        QVERIFY(!indexFila.isEmpty());
        const QString hiEs = QStringLiteral("select count(*) from sqlite_master where name = ?");
        store::Database::open(path).execute(QStringLiteral("insert into TextosPerNetejar (Taula, Fila) select 'gim', min(rowid) from gim"));
        // The disk fills once the index of rows is made, before the unique index and the texts.
        std::optional<testsupport::DiscPle> disc;
        store::indexosUnicsHook() = [&](store::Database &) { disc.emplace(dir, QStringLiteral("actual.mdb"), 0); };
        const Result r = openCommand(path);
        store::indexosUnicsHook() = nullptr;
        disc.reset();
        QCOMPARE(r, Result::Res);
        QCOMPARE(d().lastMessage().text, Missatge(1461, st::Idioma).arg(QStringLiteral("ACTUAL.MDB"), dir));
        QCOMPARE(d().lastMessage().icon, QMessageBox::Critical);
        {
            store::Database db = store::Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
            QCOMPARE(db.scalar(hiEs, {indexFila}).toInt(), 1);
            QCOMPARE(db.scalar(hiEs, {QStringLiteral("gim_Licencia")}).toInt(), 0);
        }
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        QVERIFY2(obrirDeNou(path) == Result::Obert, qPrintable(told()));
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(hiEs, {QStringLiteral("gim_Licencia")}).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from TextosPerNetejar")).toInt(), 0);
    }

    // The same steps stopped by a failure that is not a full disk, after the index of rows was
    // written: the user is told the open failed and why, and that the file is whole but may hold
    // what was written before the failure, never that it was left as it was (it was not). Once the
    // failure is gone the file opens.
    void currentVersionStoppedPartway_data()
    {
        QTest::addColumn<bool>("delStore");
        QTest::newRow("a failure of the store") << true;
        QTest::newRow("another failure") << false;
    }
    void currentVersionStoppedPartway()
    {
        QFETCH(bool, delStore);
        const QString path = file(QStringLiteral("aturada/actual.mdb"));
        const QString indexFila = actualSenseIndexos(path);
        QVERIFY(!indexFila.isEmpty());
        const QString hiEs = QStringLiteral("select count(*) from sqlite_master where name = ?");
        const QByteArray abans = testsupport::contingut(path);
        const QString causa = QStringLiteral("the step was refused");
        store::indexosUnicsHook() = [&](store::Database &) {
            if (delStore)
                throw store::StoreError(store::jet::Other, causa);
            throw std::runtime_error(causa.toStdString());
        };
        const Result r = openCommand(path);
        store::indexosUnicsHook() = nullptr;
        QCOMPARE(r, Result::Res);
        const QString dit = d().lastMessage().text;
        QCOMPARE(d().lastMessage().icon, QMessageBox::Critical);
        QVERIFY2(dit != shell::textActualitzacioFallida(path, delStore ? int(store::jet::Other) : 0, causa), qPrintable(dit));
        // A store's error without a cause of its own is told as the engine's, in the user's words;
        // another failure in the user's words alone (its own English goes to the log).
        QCOMPARE(dit, Missatge(1494, st::Idioma).arg(QStringLiteral("ACTUAL.MDB")) + QStringLiteral("\n\n")
                          + (delStore ? QString::number(store::jet::Other) + QStringLiteral(": ") + Missatge(1578, st::Idioma).arg(causa)
                                      : Missatge(1618, st::Idioma)));
        // What the message says: the file was written (the index of rows is there), and is whole.
        QVERIFY(testsupport::contingut(path) != abans);
        {
            store::Database db = store::Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
            QCOMPARE(db.scalar(hiEs, {indexFila}).toInt(), 1);
            QCOMPARE(db.scalar(hiEs, {QStringLiteral("gim_Licencia")}).toInt(), 0);
        }
        QVERIFY2(obrirDeNou(path) == Result::Obert, qPrintable(told()));
        QCOMPARE(store::Database::open(path).scalar(hiEs, {QStringLiteral("gim_Licencia")}).toInt(), 1);
    }

    // A damaged file: the repair is offered; accepting it keeps the damaged file under a free backup
    // name, puts a sound copy under the file's name, says where both are and opens it. A file of
    // the backup's name (an older backup, the user's own, or the damaged file itself, named .bak by
    // an earlier repair) is never removed nor replaced.
    void damagedFileRepaired_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");  // files already there, besides the damaged one
        QTest::addColumn<QString>("backup");
        QTest::newRow("backup name free") << QStringLiteral("comp.mdb") << QStringList() << QStringLiteral("comp.bak");
        QTest::newRow("an older backup") << QStringLiteral("comp.mdb") << QStringList{QStringLiteral("comp.bak")}
                                         << QStringLiteral("comp1.bak");
        QTest::newRow("backup names taken") << QStringLiteral("comp.mdb")
                                            << QStringList{QStringLiteral("comp.bak"), QStringLiteral("comp1.bak"),
                                                           QStringLiteral("compNew.mdb")}
                                            << QStringLiteral("comp2.bak");
        QTest::newRow("the backup of an earlier repair") << QStringLiteral("Copa.bak") << QStringList() << QStringLiteral("Copa1.bak");
        QTest::newRow("a backup, its copy's name taken") << QStringLiteral("Copa.bak") << QStringList{QStringLiteral("CopaNew.mdb")}
                                                         << QStringLiteral("Copa1.bak");
    }
    void damagedFileRepaired()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, backup);
        const auto [dir, path] = carpetaAmbCopa(QString::fromUtf8(QTest::currentDataTag()), 300, QStringLiteral("Damaged"), name);
        QVERIFY(!path.isEmpty());
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        for (const QString &t : taken) {
            QFile old(dir + QLatin1Char('/') + t);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the user's " + t.toUtf8());
        }
        const QByteArray damaged = testsupport::contingut(path);

        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        const auto question = d().messages().first();
        QCOMPARE(question.title, QStringLiteral("Control Competición"));
        QCOMPARE(question.icon, QMessageBox::Critical);
        QCOMPARE(question.buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // The question in the interface language alone: the engine's English text is not shown.
        QCOMPARE(question.text, common::Missatge(1094, st::Idioma));
        // Then where the repaired competition and the damaged file are.
        QCOMPARE(d().messages().size(), 2);
        const auto told = d().messages().at(1);
        QCOMPARE(told.icon, QMessageBox::Information);
        QCOMPARE(told.text, common::Missatge(1280, st::Idioma).arg(path, dir + QLatin1Char('/') + backup));

        QCOMPARE(st::NomBaseDades, path);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Damaged"));
        QCOMPARE(testsupport::contingut(dir + QLatin1Char('/') + backup), damaged);
        for (const QString &t : taken)
            QCOMPARE(testsupport::contingut(dir + QLatin1Char('/') + t), "the user's " + t.toUtf8());
        // Nothing else is left beside them.
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), taken.size() + 2);
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim")).toInt(), 300);
    }

    // An index that lost entries (its pages sound; the engine's lighter check finds nothing): the
    // open offers the repair, and the repaired file lets a bib change take her exercises along.
    void damagedIndexRepaired_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("rows");
        QTest::newRow("Rot's unique index without bib 100") << QStringLiteral("sqlite_autoindex_Rot_1") << QStringLiteral("Num = 100");
        QTest::newRow("Rot_OrdrePas without some rows") << QStringLiteral("Rot_OrdrePas") << QStringLiteral("Num between 100 and 120");
        QTest::newRow("Entrenador_Licencia without half") << QStringLiteral("Entrenador_Licencia") << QStringLiteral("rowid % 2 = 0");
    }
    void damagedIndexRepaired()
    {
        QFETCH(QString, index);
        QFETCH(QString, rows);
        const QString path = file(QStringLiteral("index.mdb"));
        QFile::remove(file(QStringLiteral("index.bak")));
        ferCopa(path, 300, QStringLiteral("Index"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 40) "
                                      "insert into Entrenador (Entrenador, Equip, Licencia) select 'Coach ' || i, 'Club 1', 1000 + i from n"));
        }
        testsupport::treureEntradesIndex(path, index, rows);
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
            QVERIFY(!db.integrityProblems().isEmpty());
        }
        d().answerButton(QMessageBox::Ok);
        TreballVist treball;
        QCOMPARE(openCommand(path), Result::Obert);
        QVERIFY(!d().messages().isEmpty());
        QCOMPARE(d().messages().first().text, common::Missatge(1094, st::Idioma));
        QCOMPARE(d().lastMessage().text, common::Missatge(1280, st::Idioma).arg(path, file(QStringLiteral("index.bak"))));
        // The repair was shown working, every step of it, and nothing is left shown.
        QVERIFY(treball.passos.size() >= 2);
        for (const QString &p : treball.passos)
            QCOMPARE(p, common::Missatge(1386, st::Idioma).arg(path));
        QVERIFY(!QApplication::overrideCursor());
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Entrenador")).toInt(), 40);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 100")).toInt(), 4);
        competition_window::llista::canviarDorsal(db, 100, 500);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 100")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 500 and TOTAL is not null")).toInt(), 4);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Dorsal = 500")).toInt(), 1);
    }

    // An open that cleans stored texts (or brings a version up) is shown working; a sound file's open
    // shows no window.
    void openCleaningTextsShownWorking()
    {
        const QString sa = file(QStringLiteral("textsnets.mdb")), path = file(QStringLiteral("textos <b>2.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 60;
        shelltest::makeFixture(sa, spec, QStringLiteral("Sa"));
        // (A name the program would not give, which the file system allows.)
        shelltest::makeFixture(file(QStringLiteral("textos.mdb")), spec, QStringLiteral("Textos"));
        QVERIFY(QFile::rename(file(QStringLiteral("textos.mdb")), path));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set Cognoms = Cognoms || char(160)"));
        }
        TreballVist treball;
        QCOMPARE(openCommand(sa), Result::Obert);
        QCOMPARE(treball.passos, QStringList());
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(treball.passos, QStringList{common::Missatge(1387, st::Idioma).arg(path)});
        QVERIFY(!QApplication::overrideCursor());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where instr(Cognoms, char(160)) > 0")).toInt(), 0);
    }

    // The competition at path made again at desti with its header saying its texts are UTF-16: the
    // same tables, rows (under their rowids), indexes, triggers, views and version.
    static void enUtf16(const QString &path, const QString &desti)
    {
        store::Database o = store::Database::openReadOnly(path);
        store::Database db = store::Database::create(desti);
        db.execute(QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
        const auto objectes = [&o](const QString &condicio) {
            return o.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND substr(name, 1, 7) <> 'sqlite_' AND ") +
                          condicio + QStringLiteral(" ORDER BY rowid"));
        };
        store::Transaction tx(db);
        for (const QVariantList &t : objectes(QStringLiteral("type = 'table'"))) {
            db.execute(t.value(2).toString());
            QStringList columnes, marques{QStringLiteral("?")};
            for (const QVariantList &c : o.rows(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.value(1)})) {
                columnes << QStringLiteral("[%1]").arg(c.value(0).toString());
                marques << QStringLiteral("?");
            }
            const QString llista = columnes.join(QStringLiteral(", "));
            for (const QVariantList &f : o.rows(QStringLiteral("SELECT rowid, %1 FROM [%2]").arg(llista, t.value(1).toString())))
                db.execute(QStringLiteral("INSERT INTO [%1] (rowid, %2) VALUES (%3)").arg(t.value(1).toString(), llista, marques.join(QStringLiteral(", "))),
                           f);
        }
        if (o.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")).toInt() > 0) {
            db.execute(QStringLiteral("DELETE FROM sqlite_sequence"));
            for (const QVariantList &f : o.rows(QStringLiteral("SELECT name, seq FROM sqlite_sequence")))
                db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), f);
        }
        for (const QVariantList &t : objectes(QStringLiteral("type <> 'table'")))
            db.execute(t.value(2).toString());
        tx.commit();
        for (const char *pragma : {"user_version", "application_id"})
            db.execute(QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(pragma)).arg(
                o.scalar(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma))).toLongLong()));
    }

    // A competition whose header says its texts are UTF-16 (another tool made it so), with texts
    // beyond ASCII in its names, clubs and title: its open, and the repair of it damaged, keep every
    // row of every table as the same competition in UTF-8 holds it after its own open.
    void utf16TextsKept_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("sound") << QString();
        QTest::newRow("an index without entries") << QStringLiteral("entries lost");
        QTest::newRow("the free pages") << QStringLiteral("free pages");
    }
    void utf16TextsKept()
    {
        QFETCH(QString, damage);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("utf16 ") + QString::fromUtf8(QTest::currentDataTag()), 40,
                                                QStringLiteral("Copa"));
        QVERIFY(!path.isEmpty());
        {
            store::Database db = store::Database::open(path);
            db.execute(QString::fromUtf8("update gim set Cognoms = Cognoms || ' Àngels ñ ア 𝄞', Club = 'Club Ç' || rowid"));
            db.execute(QString::fromUtf8("update Rot set Nom = Nom || ' Àngels ñ ア 𝄞'"));
            db.execute(QString::fromUtf8("update Dades set Titol = 'Copa Sant Jordi ☃ 𝄞'"));
        }
        const QString path16 = dir + QStringLiteral("/Copa16.mdb");
        enUtf16(path, path16);
        {
            store::Database db = store::Database::open(path16);
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA encoding")).toString(), QStringLiteral("UTF-16le"));
            QVERIFY(db.integrityProblems().isEmpty());
        }
        if (damage == QLatin1String("entries lost"))
            testsupport::treureEntradesIndex(path16, QStringLiteral("gim_Licencia"), QStringLiteral("Dorsal % 2 = 0"));
        else if (damage == QLatin1String("free pages"))
            testsupport::danyarPaginesLliures(path16);
        QCOMPARE(openCommand(path), Result::Obert);
        d().clear();
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path16), Result::Obert);
        if (!damage.isEmpty())
            QCOMPARE(d().messages().value(0).text, common::Missatge(1094, st::Idioma));
        QCOMPARE(d().lastMessage().icon == QMessageBox::Critical, false);
        w.reset();
        shelltest::resetState();
        w = std::make_unique<MDIForm1>();
        w->carregar();
        store::Database a = store::Database::open(path), b = store::Database::open(path16);
        QVERIFY(b.integrityProblems().isEmpty());
        const QList<QVariantList> taules = a.rows(
            QStringLiteral("select name from sqlite_master where type = 'table' and substr(name, 1, 7) <> 'sqlite_' and name <> 'TextosPerNetejar' "
                           "order by name"));
        QVERIFY(taules.size() > 10);
        QCOMPARE(b.rows(QStringLiteral("select name from sqlite_master where type = 'table' and substr(name, 1, 7) <> 'sqlite_' and name <> "
                                       "'TextosPerNetejar' order by name")),
                 taules);
        for (const QVariantList &t : taules) {
            const QString sql = QStringLiteral("select * from [%1] order by rowid").arg(t.value(0).toString());
            QVERIFY2(a.rows(sql) == b.rows(sql), qPrintable(t.value(0).toString()));
        }
        QCOMPARE(b.scalar(QStringLiteral("select count(*) from gim where instr(Cognoms, ?) > 0"), {QString::fromUtf8(" Àngels ñ ア 𝄞")})
                     .toInt(),
                 40);
    }

    // A long value whose chain of overflow pages runs astray past its first page: into a leaf of
    // another table's tree, onto a page another value's chain reaches too, onto nothing (the chain
    // ends before the value does), out of the file, onto a page of the list of free pages. Of a
    // participant (gim, keyed by her bib, her rows of the order of passage tied to it: her surname,
    // of ASCII or of characters of three bytes each from an offset of 0 to 2 bytes, or her logo), of
    // a table without rowid of the user's (a text after its key, or its key itself), and of an
    // index's entry (Grups_Fila, on the group's name). The repaired file holds no value with
    // another page's bytes in it: a row is kept with its long value cut at its last whole character
    // where its chain runs astray (a logo emptied), each other value as the file held it or emptied
    // (those an index holds as it held them), told by its table and key; a row whose key is in the
    // part astray is dropped and told lost; nothing is left tied to a bib that the participants
    // lack; an index's chain is not carried (its entries are made again from the table's rows,
    // which keep their values whole).
    void overflowChainAstray_data()
    {
        QTest::addColumn<QString>("arbre");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<int>("desplacament");  // -1: a text of ASCII; otherwise of three bytes a character, after so many of ASCII
        QTest::addColumn<QString>("dany");
        const QStringList danys{QStringLiteral("into another tree"), QStringLiteral("reached twice"), QStringLiteral("short"),
                                QStringLiteral("out of the file"), QStringLiteral("onto a free page")};
        const auto fila = [](const QString &arbre, const QString &columna, int desplacament, const QString &dany) {
            QTest::newRow(qPrintable(QStringLiteral("%1.%2%3, %4")
                                         .arg(arbre, columna, desplacament < 0 ? QString() : QStringLiteral(" beyond ASCII +%1").arg(desplacament), dany)))
                << arbre << columna << desplacament << dany;
        };
        for (const QString &dany : danys) {
            fila(QStringLiteral("gim"), QStringLiteral("Cognoms"), -1, dany);
            fila(QStringLiteral("Llarg"), QStringLiteral("Text"), -1, dany);
            fila(QStringLiteral("Grups_Fila"), QStringLiteral("Grup"), -1, dany);
        }
        for (int desplacament : {0, 1, 2})
            fila(QStringLiteral("gim"), QStringLiteral("Cognoms"), desplacament, QStringLiteral("short"));
        for (const QString &dany : {QStringLiteral("reached twice"), QStringLiteral("short")}) {
            fila(QStringLiteral("gim"), QStringLiteral("Logo"), -1, dany);
            fila(QStringLiteral("LlargClau"), QStringLiteral("Text"), -1, dany);
        }
    }
    void overflowChainAstray()
    {
        QFETCH(QString, arbre);
        QFETCH(QString, columna);
        QFETCH(int, desplacament);
        QFETCH(QString, dany);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("overflow"), 40, QStringLiteral("Copa"));
        QVERIFY(!path.isEmpty());
        // (Its chain runs astray a whole number of pages before its record ends: the bytes after the
        // characters of three bytes, given by the offset, set where in one of them it does.)
        QString llarg;
        if (desplacament >= 0)
            llarg = QString(5000, QChar(0x30a2));
        for (int i = 0; llarg.size() < 14000; ++i)
            llarg += QStringLiteral("Surname%1 ").arg(i, 5, 10, QLatin1Char('0'));
        if (desplacament >= 0)
            llarg += QString(desplacament, QLatin1Char('x'));
        const bool blob = columna == QLatin1String("Logo");
        const QVariant a = blob ? QVariant((llarg + QStringLiteral("A")).toUtf8()) : QVariant(llarg + QStringLiteral("A"));
        const QVariant b = blob ? QVariant((llarg + QStringLiteral("B")).toUtf8()) : QVariant(llarg + QStringLiteral("B"));
        qint64 mida = 0, alie = 0, lliure = 0;
        QVector<qint64> primeres;
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = 10").arg(blob ? columna : QStringLiteral("Cognoms")), {a});
            db.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = 11").arg(blob ? columna : QStringLiteral("Cognoms")), {b});
            db.execute(QStringLiteral("create table Llarg (Clau integer not null primary key, Text text, Despres integer) without rowid"));
            db.execute(QStringLiteral("insert into Llarg values (1, 'u', 100), (2, ?, 200), (3, ?, 300), (4, 'q', 400)"), {a, b});
            db.execute(QStringLiteral("create table LlargClau (Text text not null primary key, Despres integer) without rowid"));
            db.execute(QStringLiteral("insert into LlargClau values ('u', 100), (?, 200), (?, 300), ('zz', 400)"), {a, b});
            db.execute(QStringLiteral("insert into Grups (Grup) values (?), (?)"), {a, b});
            // Pages for the list of free pages.
            db.execute(QStringLiteral("create table Solta (x)"));
            db.execute(QStringLiteral("insert into Solta values (zeroblob(20000))"));
            db.execute(QStringLiteral("drop table Solta"));
            mida = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            for (const QVariantList &r : db.rows(QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'overflow' and "
                                                                "substr(path, instr(path, '+') + 1) = '000000' order by path"),
                                                 {arbre}))
                primeres << r.value(0).toLongLong();
            alie = db.scalar(QStringLiteral("select max(pageno) from dbstat where name = 'Rot' and pagetype = 'leaf'")).toLongLong();
            lliure = db.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
            QVERIFY(db.integrityProblems().isEmpty());
        }
        QCOMPARE(primeres.size(), 2);
        QVERIFY(lliure > 0 && alie > 1);
        // The sound file, opened by the program (its texts cleaned, its keys given) as the repaired
        // one is after its open.
        const QString sa = dir + QStringLiteral("/Sa.mdb");
        QVERIFY(QFile::copy(path, sa));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray bytes = f.readAll();
            const auto u32 = [&](qint64 o) {
                return (qint64(quint8(bytes.at(o))) << 24) | (qint64(quint8(bytes.at(o + 1))) << 16) | (qint64(quint8(bytes.at(o + 2))) << 8)
                       | qint64(quint8(bytes.at(o + 3)));
            };
            // The value A's chain: its first page then leads where the damage says.
            const qint64 segonaB = u32((primeres.at(1) - 1) * mida);
            QVERIFY(segonaB > 1);
            const qint64 desti = dany == QLatin1String("into another tree") ? alie
                                 : dany == QLatin1String("reached twice")   ? segonaB
                                 : dany == QLatin1String("short")           ? 0
                                 : dany == QLatin1String("out of the file") ? bytes.size() / mida + 100
                                                                            : u32(32);
            QVERIFY(u32((primeres.at(0) - 1) * mida) > 1);
            QVERIFY(f.seek((primeres.at(0) - 1) * mida));
            const char punter[4] = {char(desti >> 24), char(desti >> 16), char(desti >> 8), char(desti)};
            QCOMPARE(f.write(punter, 4), qint64(4));
        }
        QCOMPARE(openCommand(sa), Result::Obert);
        d().clear();
        for (int i = 0; i < 3; ++i)
            d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().messages().value(0).text, common::Missatge(1094, st::Idioma));
        const QString contat = told();
        store::Database s = store::Database::open(sa), db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        // Every other table as the sound file holds it.
        QStringList taules = s.tableNames(), reparades = db.tableNames();
        taules.sort();
        reparades.sort();
        QCOMPARE(reparades, taules);
        const QString taulaDanyada = arbre == QLatin1String("Grups_Fila") ? QStringLiteral("Grups") : arbre;
        const auto files = [](store::Database &d, const QString &t) {
            return d.rows(t == QLatin1String("Llarg") || t == QLatin1String("LlargClau") ? QStringLiteral("select * from [%1] order by Despres").arg(t)
                                                                                         : QStringLiteral("select rowid, * from [%1] order by rowid").arg(t));
        };
        for (const QString &t : std::as_const(taules))
            if (t != QLatin1String("sqlite_sequence") && t != taulaDanyada)
                QVERIFY2(files(db, t) == files(s, t), qPrintable(t + QLatin1Char('\n') + contat));
        const bool dosDanyades = dany == QLatin1String("reached twice");
        if (arbre == QLatin1String("Grups_Fila")) {
            // The table's values are whole: the index is made again from them, nothing is lost.
            QVERIFY2(files(db, QStringLiteral("Grups")) == files(s, QStringLiteral("Grups")), qPrintable(contat));
            QVERIFY2(!contat.contains(QStringLiteral("Grups")), qPrintable(contat));
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Grups indexed by Grups_Fila where Grup = ? collate binary"), {a}).toInt(), 1);
            return;
        }
        if (arbre == QLatin1String("LlargClau")) {
            // Its key astray: dropped, told among the losses; the others as they were.
            QList<QVariantList> sans = files(s, arbre);
            sans.removeAt(1);
            if (dosDanyades)
                sans.removeAt(1);
            QVERIFY2(files(db, arbre) == sans, qPrintable(contat));
            // (Of the 4 it held, where the total is told.)
            QVERIFY2(contat.contains(QRegularExpression(QStringLiteral("^LlargClau: [^\\d\\n]*%1[^\\d\\n]*(4[^\\d\\n]*)?$").arg(dosDanyades ? 2 : 3),
                                                        QRegularExpression::MultilineOption)),
                     qPrintable(contat));
            return;
        }
        // The rows of the damaged value's table: each as the sound file holds it, but for the rows
        // whose chain ran astray (both, where two reach one page), kept with their long value cut
        // or whole and each other value as it was or emptied.
        const bool gim = arbre == QLatin1String("gim");
        const QString clau = gim ? QStringLiteral("Dorsal") : QStringLiteral("Clau");
        const QVector<qint64> danyades = dosDanyades ? QVector<qint64>{gim ? 10 : 2, gim ? 11 : 3} : QVector<qint64>{gim ? 10 : 2};
        const QList<QVariantList> abans = s.rows(QStringLiteral("select * from [%1] order by [%2]").arg(arbre, clau));
        const QList<QVariantList> despres = db.rows(QStringLiteral("select * from [%1] order by [%2]").arg(arbre, clau));
        QVERIFY2(despres.size() == abans.size(), qPrintable(contat));
        const QStringList noms = s.columnNames(arbre);
        const int llargCol = noms.indexOf(columna);
        QStringList tallades;
        for (int i = 0; i < abans.size(); ++i) {
            const QVariantList &x = abans.at(i), &y = despres.at(i);
            QCOMPARE(y.value(0), x.value(0));
            if (!danyades.contains(x.value(0).toLongLong())) {
                QCOMPARE(y, x);
                continue;
            }
            if (blob) {
                QVERIFY(y.value(llargCol).isNull());
            } else {
                const QString text = y.value(llargCol).toString();
                QVERIFY2(x.value(llargCol).toString().startsWith(text) && text.size() >= 400, qPrintable(text.right(80)));
            }
            for (int c = 0; c < x.size(); ++c)
                QVERIFY2(y.value(c) == x.value(c) || y.value(c).isNull() || c == llargCol || (y.value(c) == QVariant(0) && noms.at(c) != QLatin1String("IdGim")),
                         qPrintable(QStringLiteral("%1: %2 for %3").arg(noms.at(c), y.value(c).toString(), x.value(c).toString())));
            if (gim) {
                // Her keys, which the indexes hold, kept; her surname, stored before her logo.
                for (const char *c : {"Licencia", "IdGim", "Cognoms"})
                    if (blob || qstrcmp(c, "Cognoms") != 0)
                        QCOMPARE(y.value(noms.indexOf(QLatin1String(c))), x.value(noms.indexOf(QLatin1String(c))));
            }
            if (y.value(llargCol) != x.value(llargCol))
                tallades << QStringLiteral("%1 %2 (%3)").arg(clau).arg(x.value(0).toLongLong()).arg(columna);
        }
        QVERIFY(!tallades.isEmpty());
        const QString ditaTallada = common::Missatge(1614, st::Idioma).arg(arbre, QString::number(tallades.size()), tallades.join(QStringLiteral("; ")));
        QVERIFY2(contat.contains(ditaTallada), qPrintable(contat));
        // Every row of it kept (the participants, whose rows the file counts; a table of the user's,
        // whose rows it does not): no line tells a count of its rows recovered, as though some
        // were lost.
        QVERIFY2(!contat.contains(QRegularExpression(QStringLiteral("^%1: [^\\d\\n:]*\\d+[^\\d\\n:]*(\\d+[^\\d\\n:]*)?$").arg(arbre),
                                                     QRegularExpression::MultilineOption)),
                 qPrintable(contat));
        // No index is told as holding other values than the rows where the copy's rows hold its
        // columns as the sound file does (values read astray, then emptied or given back, are not
        // told as the rows' own).
        for (const QVariantList &ix : s.rows(QStringLiteral("select name from pragma_index_list(?) where origin = 'c'"), {arbre})) {
            QStringList cols;
            for (const QVariantList &c : s.rows(QStringLiteral("select name from pragma_index_info(?) order by seqno"), {ix.value(0)}))
                cols << QStringLiteral("[%1]").arg(c.value(0).toString());
            const QString sql = QStringLiteral("select %1 from [%2] order by [%3]").arg(cols.join(QLatin1Char(',')), arbre, clau);
            if (!cols.contains(QStringLiteral("[]")) && db.rows(sql) == s.rows(sql))
                QVERIFY2(!contat.contains(QLatin1Char(' ') + ix.value(0).toString() + QLatin1Char(' ')), qPrintable(contat));
        }
        if (gim) {
            // Her rows of the order of passage are hers still: none tied to a bib the participants lack.
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 10")).toInt(),
                     s.scalar(QStringLiteral("select count(*) from Rot where Num = 10")).toInt());
            QVERIFY(s.scalar(QStringLiteral("select count(*) from Rot where Num = 10")).toInt() > 0);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num not in (select Dorsal from gim)")).toInt(), 0);
        }
    }

    // In a file's bytes (pages of mida), the offsets of the record of the row at rowid, in the table
    // whose leaves are fulles, and of the page number its cell names as its value's first overflow
    // page (-1, -1: no such row holds a long value).
    // The varint of a file's bytes at *o, *o then past it.
    static qint64 varintA(const QByteArray &bytes, qint64 *o)
    {
        quint64 r = 0;
        for (int i = 0; i < 9; ++i) {
            const quint64 c = quint8(bytes.at((*o)++));
            if (i == 8)
                return qint64((r << 8) | c);
            r = (r << 7) | (c & 0x7f);
            if (!(c & 0x80))
                break;
        }
        return qint64(r);
    }
    static std::pair<qint64, qint64> celaDesbordada(const QByteArray &bytes, qint64 mida, const QVector<qint64> &fulles, qint64 rowid)
    {
        const auto u8 = [&](qint64 o) { return qint64(quint8(bytes.at(o))); };
        const auto varint = [&](qint64 *o) { return varintA(bytes, o); };
        const qint64 util = mida - u8(20);
        for (const qint64 p : fulles) {
            const qint64 o = (p - 1) * mida, h = o + (p == 1 ? 100 : 0);
            for (qint64 i = 0, n = (u8(h + 3) << 8) | u8(h + 4); i < n; ++i) {
                qint64 c = o + ((u8(h + 8 + 2 * i) << 8) | u8(h + 9 + 2 * i));
                const qint64 total = varint(&c);
                if (varint(&c) != rowid || total <= util - 35)
                    continue;
                const qint64 m = (util - 12) * 32 / 255 - 23, k = m + (total - m) % (util - 4);
                return {c, c + (k <= util - 35 ? k : m)};
            }
        }
        return {-1, -1};
    }

    // A participant whose own cell names, as the first page of her long surname's chain, a page
    // that is not its own: a leaf of another table's tree, the first page of another participant's
    // chain, none, a page out of the file, a page of the list of free pages. Her row is kept with
    // what can be trusted: her bib (the row's id, which the table's indexes hold too), the values
    // those indexes hold for it (her registry code, category and own key), and her cell's bytes
    // where its record's header agrees with those indexes (her surname cut where her cell ends),
    // told by her bib; where it does not (two of its kinds swapped; her long value her logo, her
    // registry code before it in her cell changed), only the bib and the indexes' values, told so. Her order of passage and corrections stay hers. Where no index holds her bib
    // she is dropped, told by her bib and her own key where a row naming her bib tells it, and her
    // rows tied to her bib alone go with her (told by table and count): a newcomer later given her
    // bib takes nothing of hers. Her rows naming her own key stay, told by table, key and count.
    void cellNamingAForeignOverflowPage_data()
    {
        QTest::addColumn<QString>("dany");
        QTest::addColumn<bool>("logo");
        for (const char *dany : {"into another tree", "onto another chain's first page", "short", "out of the file", "onto a free page",
                                 "its header garbled", "no index holding her", "no index holding her, no row of her bib naming her key"})
            QTest::newRow(dany) << QString::fromLatin1(dany) << false;
        QTest::newRow("her logo's, a value of her cell changed") << QStringLiteral("a value changed") << true;
        QTest::newRow("into a leaf of a table without rowid") << QStringLiteral("into a table without rowid") << false;
        // (Beside a schema row of her category's index naming Rot's order index's tree.)
        QTest::newRow("into another tree, the category index's root Rot's") << QStringLiteral("category root swapped") << false;
    }
    void cellNamingAForeignOverflowPage()
    {
        QFETCH(QString, dany);
        QFETCH(bool, logo);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("cell overflow"), 40, QStringLiteral("Copa"));
        QVERIFY(!path.isEmpty());
        QString llarg;
        for (int i = 0; llarg.size() < 14000; ++i)
            llarg += QStringLiteral("Surname%1 ").arg(i, 5, 10, QLatin1Char('0'));
        qint64 mida = 0, alie = 0;
        QVector<qint64> primeres, fulles;
        {
            store::Database db = store::Database::open(path);
            if (logo)
                db.execute(QStringLiteral("update gim set Logo = cast(? || Dorsal as blob) where Dorsal in (10, 11)"), {llarg});
            else
                db.execute(QStringLiteral("update gim set Cognoms = ? || Dorsal where Dorsal in (10, 11)"), {llarg});
            // Her corrections and phones' route: one by her own key, one by her bib alone; a group's
            // member naming her own key as her group's.
            scoring::anotarCorreccions(db, 10, 1, {QStringLiteral("D1")});
            if (dany.endsWith(QLatin1String("naming her key")))
                db.execute(QStringLiteral("delete from Correccions where IdGim is not null"));
            db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, IdGim) select 'Seu', 'Membre', IdGim from gim where Dorsal = 10"));
            db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna) values (10, 2, 'E1')"));
            db.execute(store::creacioTaulaPrograma(QStringLiteral("RutesMobils")));
            db.execute(QStringLiteral("insert into RutesMobils (Competicio, Num, Aparell, Dorsal) values ('Copa', 7, 1, 10)"));
            // Pages for the list of free pages.
            db.execute(QStringLiteral("create table Solta (x)"));
            db.execute(QStringLiteral("insert into Solta values (zeroblob(20000))"));
            db.execute(QStringLiteral("drop table Solta"));
            mida = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            for (const QVariantList &r : db.rows(QStringLiteral("select pageno from dbstat where name = 'gim' and pagetype = 'overflow' and "
                                                                "substr(path, instr(path, '+') + 1) = '000000' order by path")))
                primeres << r.value(0).toLongLong();
            for (const QVariantList &r : db.rows(QStringLiteral("select pageno from dbstat where name = 'gim' and pagetype = 'leaf'")))
                fulles << r.value(0).toLongLong();
            alie = db.scalar(QStringLiteral("select max(pageno) from dbstat where name = 'Rot' and pagetype = 'leaf'")).toLongLong();
            if (dany == QLatin1String("into a table without rowid")) {
                db.execute(QStringLiteral("create table Sense (K text primary key, V text) without rowid"));
                db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 60) "
                                          "insert into Sense select 'SENSE ' || i, hex(zeroblob(40)) from n"));
                alie = db.scalar(QStringLiteral("select max(pageno) from dbstat where name = 'Sense' and pagetype = 'leaf'")).toLongLong();
            }
            QVERIFY(db.integrityProblems().isEmpty());
        }
        QCOMPARE(primeres.size(), 2);
        const QString sa = dir + QStringLiteral("/Sa.mdb");
        QVERIFY(QFile::copy(path, sa));
        const bool perduda = dany.startsWith(QLatin1String("no index holding her"));
        if (dany == QLatin1String("category root swapped"))
            intercanviarArrels(path, QStringLiteral("gim_Categoria"), QStringLiteral("Rot_OrdrePas"));
        if (perduda)
            for (const char *index : {"gim_Licencia", "gim_Categoria", "gim_IdGim"})
                testsupport::treureEntradesIndex(path, QLatin1String(index), QStringLiteral("Dorsal = 10"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            const auto u32 = [&](qint64 o) {
                return (qint64(quint8(bytes.at(o))) << 24) | (qint64(quint8(bytes.at(o + 1))) << 16) | (qint64(quint8(bytes.at(o + 2))) << 8)
                       | qint64(quint8(bytes.at(o + 3)));
            };
            const auto [registre, punter] = celaDesbordada(bytes, mida, fulles, 10);
            QVERIFY(punter > 0);
            QCOMPARE(u32(punter), primeres.at(0));
            const qint64 desti = dany == QLatin1String("onto another chain's first page") ? primeres.at(1)
                                 : dany == QLatin1String("short")                         ? 0
                                 : dany == QLatin1String("out of the file")               ? bytes.size() / mida + 100
                                 : dany == QLatin1String("onto a free page")              ? u32(32)
                                                                                          : alie;
            QVERIFY(desti != primeres.at(0) && (dany != QLatin1String("onto a free page") || desti > 1));
            for (int i = 0; i < 4; ++i)
                bytes[punter + i] = char(desti >> (24 - 8 * i));
            // Her record's header: where each kind is written, and each kind (Dorsal, Cognoms, Licencia, ...).
            QVector<qint64> llocs, tipus;
            qint64 o = registre;
            const qint64 capcalera = varintA(bytes, &o);
            while (o < registre + capcalera) {
                llocs << o;
                tipus << varintA(bytes, &o);
            }
            if (dany == QLatin1String("its header garbled")) {
                // The kinds of her registry code (an integer) and of her category (a text), each a
                // byte of her record's header, swapped: the header still adds up to her record.
                QCOMPARE(llocs.at(3) - llocs.at(2), 1);
                QCOMPARE(llocs.at(5) - llocs.at(4), 1);
                std::swap(bytes[llocs.at(2)], bytes[llocs.at(4)]);
                QVERIFY(bytes.at(llocs.at(2)) != bytes.at(llocs.at(4)));
            } else if (dany == QLatin1String("a value changed")) {
                // The last byte of her registry code (an integer stored in her cell, before her
                // logo): of the kind and length the index holds, another value.
                const auto midaDe = [](qint64 t) { return t >= 12 ? (t - 12) / 2 : QVector<qint64>{0, 1, 2, 3, 4, 6, 8, 8, 0, 0}.at(t); };
                QVERIFY(tipus.at(2) >= 1 && tipus.at(2) <= 6);
                const qint64 lloc = registre + capcalera + midaDe(tipus.at(0)) + midaDe(tipus.at(1)) + midaDe(tipus.at(2)) - 1;
                QVERIFY(lloc < punter);
                bytes[lloc] = char(bytes.at(lloc) ^ 1);
            }
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
        }
        QCOMPARE(openCommand(sa), Result::Obert);
        d().clear();
        for (int i = 0; i < 3; ++i)
            d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().messages().value(0).text, common::Missatge(1094, st::Idioma));
        const QString contat = told();
        store::Database s = store::Database::open(sa), db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        // Every other table as the sound file holds it (her order of passage and corrections with them).
        QStringList taules = s.tableNames(), reparades = db.tableNames();
        taules.sort();
        reparades.sort();
        QCOMPARE(reparades, taules);
        const auto files = [](store::Database &d, const QString &t, const QString &on = QStringLiteral("1")) {
            if (t == QLatin1String("Sense"))
                return d.rows(QStringLiteral("select * from [%1] where %2 order by 1").arg(t, on));
            return d.rows(QStringLiteral("select rowid, * from [%1] where %2 order by rowid").arg(t, on));
        };
        // (Where she is dropped, but for her rows tied to her bib alone.)
        const QHash<QString, QString> lligades{{QStringLiteral("Rot"), QStringLiteral("Num = 10")},
                                               {QStringLiteral("Correccions"), QStringLiteral("Num = 10 and IdGim is null")},
                                               {QStringLiteral("RutesMobils"), QStringLiteral("Dorsal = 10 and IdGim is null")}};
        for (const QString &t : std::as_const(taules))
            if (t != QLatin1String("sqlite_sequence") && t != QLatin1String("gim"))
                QVERIFY2(files(db, t) == files(s, t, perduda && lligades.contains(t) ? QStringLiteral("not (%1)").arg(lligades.value(t)) : QStringLiteral("1")),
                         qPrintable(t + QLatin1Char('\n') + contat));
        const QVector<qint64> seves = dany == QLatin1String("onto another chain's first page") ? QVector<qint64>{10, 11} : QVector<qint64>{10};
        const QString altres = QStringLiteral("Dorsal not in (10, 11)");
        QVERIFY2(files(db, QStringLiteral("gim"), altres) == files(s, QStringLiteral("gim"), altres), qPrintable(contat));
        const qint64 rotSeves = s.scalar(QStringLiteral("select count(*) from Rot where Num = 10")).toLongLong();
        QVERIFY(rotSeves > 0);
        if (perduda) {
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Dorsal = 10")).toInt(), 0);
            const bool sabuda = !dany.endsWith(QLatin1String("naming her key"));
            for (const auto &[t, n] : {std::pair{"Rot", rotSeves}, {"Correccions", qint64(1)}, {"RutesMobils", qint64(1)}})
                QVERIFY2(contat.contains(common::Missatge(1631, st::Idioma).arg(QLatin1String(t), QString::number(n), QStringLiteral("10"))),
                         qPrintable(contat));
            // She is told by her bib and, where a row naming her bib tells it, her own key; her rows
            // naming her key are kept (nobody is given it again), told by table, key and count.
            const QString clau = s.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toString();
            const QString ella = sabuda ? QStringLiteral("Dorsal 10 (IdGim %1)").arg(clau) : QStringLiteral("Dorsal 10");
            QVERIFY2(contat.contains(common::Missatge(1616, st::Idioma).arg(QStringLiteral("gim"), QStringLiteral("1"), ella)), qPrintable(contat));
            const QString seva = sabuda ? QStringLiteral("IdGim %1 (Dorsal 10)").arg(clau) : QStringLiteral("IdGim %1").arg(clau);
            for (const char *t : {"Correccions", "Conjunts"}) {
                if (!sabuda && qstrcmp(t, "Correccions") == 0)
                    continue;
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from [%1] where IdGim = ?").arg(QLatin1String(t)), {clau}).toInt(), 1);
                QVERIFY2(contat.contains(common::Missatge(1617, st::Idioma).arg(QLatin1String(t), QStringLiteral("1"), seva)), qPrintable(contat));
            }
            // Nothing else is told of the participants: no line counting them alone.
            QVERIFY2(!contat.contains(QRegularExpression(QStringLiteral("^gim: [^\\d\\n:]*\\d+[^\\d\\n:]*(\\d+[^\\d\\n:]*)?$"), QRegularExpression::MultilineOption)),
                     qPrintable(contat));
            // A day's work: a newcomer given her bib takes nothing of hers, by bib or by key.
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (10, 'Nova')"));
            QVERIFY(db.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toString() != clau);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 10")).toInt(), 0);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Correccions c join gim g on g.IdGim = c.IdGim or (c.IdGim is null and c.Num = g.Dorsal) "
                                              "where g.Dorsal = 10")).toInt(), 0);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Conjunts c join gim g on g.IdGim = c.IdGim where g.Dorsal = 10")).toInt(), 0);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from RutesMobils where Dorsal = 10")).toInt(), 0);
            return;
        }
        const QStringList noms = s.columnNames(QStringLiteral("gim"));
        const bool garbat = dany == QLatin1String("its header garbled") || dany == QLatin1String("a value changed");
        QStringList dites;
        for (const qint64 dorsal : seves) {
            const QVariantList x = s.rows(QStringLiteral("select * from gim where Dorsal = ?"), {dorsal}).value(0);
            const QVariantList y = db.rows(QStringLiteral("select * from gim where Dorsal = ?"), {dorsal}).value(0);
            QVERIFY2(!y.isEmpty(), qPrintable(contat));
            // Her bib and the values the indexes hold, as they were; her surname cut where her cell
            // ends (none where her cell's header is not hers); every other value as it was or emptied.
            for (const char *c : {"Dorsal", "Licencia", "Categoria", "IdGim"}) {
                // Not mended yet: her category is taken from the tree the category index's schema row
                // names, which is Rot's order index, so she is kept with a bib for a category.
                if (qstrcmp(c, "Categoria") == 0)
                    QEXPECT_FAIL("into another tree, the category index's root Rot's",
                                 "her category is read from another index's tree (kept as 10)", Abort);
                QCOMPARE(y.value(noms.indexOf(QLatin1String(c))), x.value(noms.indexOf(QLatin1String(c))));
            }
            const QString cognoms = y.value(noms.indexOf(QStringLiteral("Cognoms"))).toString();
            QVERIFY(y.value(noms.indexOf(QStringLiteral("Logo"))).isNull());
            if (garbat)
                QVERIFY2(y.value(noms.indexOf(QStringLiteral("Cognoms"))).isNull(), qPrintable(cognoms));
            else
                QVERIFY2(cognoms.size() >= 400 && cognoms.size() < llarg.size() && llarg.startsWith(cognoms), qPrintable(cognoms.right(80)));
            for (int c = 0; c < x.size(); ++c)
                QVERIFY2(y.value(c) == x.value(c) || y.value(c).isNull() || noms.at(c) == QLatin1String("Cognoms") || y.value(c) == QVariant(0),
                         qPrintable(QStringLiteral("%1: %2 for %3").arg(noms.at(c), y.value(c).toString(), x.value(c).toString())));
            dites << (garbat ? QStringLiteral("Dorsal %1").arg(dorsal) : QStringLiteral("Dorsal %1 (Cognoms)").arg(dorsal));
        }
        const QString dita = common::Missatge(garbat ? 1630 : 1614, st::Idioma).arg(QStringLiteral("gim"), QString::number(dites.size()), dites.join(QStringLiteral("; ")));
        QVERIFY2(contat.contains(dita), qPrintable(contat));
        // Her order of passage is hers: of the participant holding her bib and her own key.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot r join gim g on g.Dorsal = r.Num where r.Num = 10 and g.IdGim = ?"),
                           {s.scalar(QStringLiteral("select IdGim from gim where Dorsal = 10"))})
                     .toLongLong(),
                 rotSeves);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num not in (select Dorsal from gim)")).toInt(), 0);
    }

    // A row of a table without rowid whose record's header is longer than its cell holds (a table
    // of many columns), its cell naming as its chain's first page a leaf of another table's tree or
    // the first page of the next row's chain: its key is in what is astray
    // (the next row's, read so). It is not carried as the engine reads it (another page's bytes in
    // its header and key), nor is the next row where two cells name its page (which of them owns
    // it cannot be told); each is told among the losses; the table's other rows and every other
    // table as they were.
    void wideRecordWithoutRowidAstray_data()
    {
        QTest::addColumn<QString>("dany");
        QTest::addColumn<QString>("perdudes");
        QTest::newRow("into another tree") << QStringLiteral("tree") << QStringLiteral("'K2'");
        QTest::newRow("onto the next row's first page") << QStringLiteral("next") << QStringLiteral("'K2', 'K3'");
        QTest::newRow("onto the row before's first page") << QStringLiteral("previous") << QStringLiteral("'K1', 'K2'");
    }
    void wideRecordWithoutRowidAstray()
    {
        QFETCH(QString, dany);
        QFETCH(QString, perdudes);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("wide"), 40, QStringLiteral("Copa"));
        QVERIFY(!path.isEmpty());
        qint64 mida = 0, alie = 0, fulla = 0, seguent = 0, anterior = 0;
        {
            store::Database db = store::Database::open(path);
            QStringList columnes{QStringLiteral("c1 text")}, valors{QStringLiteral("?")};
            for (int i = 2; i <= 600; ++i) {
                columnes << QStringLiteral("c%1 text").arg(i);
                valors << QStringLiteral("printf('%060d', %1)").arg(i);
            }
            db.execute(QStringLiteral("create table Ampla (%1, primary key (c1)) without rowid").arg(columnes.join(QStringLiteral(", "))));
            for (const char *clau : {"K1", "K2", "K3"})
                db.execute(QStringLiteral("insert into Ampla values (%1)").arg(valors.join(QStringLiteral(", "))), {QLatin1String(clau)});
            mida = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            fulla = db.scalar(QStringLiteral("select pageno from dbstat where name = 'Ampla' and pagetype = 'leaf'")).toLongLong();
            seguent = db.scalar(QStringLiteral("select pageno from dbstat where name = 'Ampla' and pagetype = 'overflow' and path = '/002+000000'")).toLongLong();
            QVERIFY(seguent > 1);
            anterior = db.scalar(QStringLiteral("select pageno from dbstat where name = 'Ampla' and pagetype = 'overflow' and path = '/000+000000'")).toLongLong();
            QVERIFY(anterior > 1);
            alie = db.scalar(QStringLiteral("select max(pageno) from dbstat where name = 'Rot' and pagetype = 'leaf'")).toLongLong();
            QVERIFY(db.integrityProblems().isEmpty());
        }
        const QString sa = dir + QStringLiteral("/Sa.mdb");
        QVERIFY(QFile::copy(path, sa));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // K2's cell, the second of the leaf's: its record's header longer than the bytes it holds.
            const qint64 o = (fulla - 1) * mida, util = mida - quint8(bytes.at(20));
            QCOMPARE(quint8(bytes.at(o)), quint8(0x0a));
            QCOMPARE((quint8(bytes.at(o + 3)) << 8) | quint8(bytes.at(o + 4)), 3);
            qint64 c = o + ((quint8(bytes.at(o + 10)) << 8) | quint8(bytes.at(o + 11)));
            const qint64 total = varintA(bytes, &c);
            const qint64 m = (util - 12) * 32 / 255 - 23, k = m + (total - m) % (util - 4);
            const qint64 local = k <= (util - 12) * 64 / 255 - 23 ? k : m;
            qint64 capcalera = c;
            QVERIFY(varintA(bytes, &capcalera) > local);
            const qint64 desti = dany == QLatin1String("next") ? seguent : dany == QLatin1String("previous") ? anterior : alie;
            for (int i = 0; i < 4; ++i)
                bytes[c + local + i] = char(desti >> (24 - 8 * i));
            QVERIFY(f.seek(0));
            QCOMPARE(f.write(bytes), qint64(bytes.size()));
        }
        QCOMPARE(openCommand(sa), Result::Obert);
        d().clear();
        for (int i = 0; i < 3; ++i)
            d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().messages().value(0).text, common::Missatge(1094, st::Idioma));
        const QString contat = told();
        store::Database s = store::Database::open(sa), db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QStringList taules = s.tableNames(), reparades = db.tableNames();
        taules.sort();
        reparades.sort();
        QCOMPARE(reparades, taules);
        for (const QString &t : std::as_const(taules))
            if (t != QLatin1String("sqlite_sequence"))
                QVERIFY2(db.rows(QStringLiteral("select * from [%1] %2").arg(t, t == QLatin1String("Ampla") ? QStringLiteral("") : QStringLiteral("order by rowid")))
                             == s.rows(QStringLiteral("select * from [%1] %2").arg(t, t == QLatin1String("Ampla") ? QStringLiteral("where c1 not in (%1)").arg(perdudes) : QStringLiteral("order by rowid"))),
                         qPrintable(t + QLatin1Char('\n') + contat));
        // (Of the 3 it held, where the total is told.)
        QVERIFY2(contat.contains(QRegularExpression(QStringLiteral("^Ampla: [^\\d\\n]*%1[^\\d\\n]*(3[^\\d\\n]*)?$").arg(3 - perdudes.count(QLatin1Char(',')) - 1),
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(contat));
    }

    // A participant's long surname whose chain of overflow pages runs astray, together with other
    // damage in the same table: her entry lost from the licence index, her chain running into a
    // leaf of gim itself or of one of gim's indexes, two participants' chains crossing, another
    // leaf of gim wiped. The repaired file keeps every participant the damage left readable as the
    // sound file holds her (those whose chain ran astray by bib, licence and key), tells the
    // participants lost by their right count, leaves no row of the order of passage on a bib no
    // participant carries; then a day's work on it (her bib changed, another participant deleted,
    // a newcomer on her freed bib) keeps each one's rows her own.
    void overflowChainAstrayWithOtherDamage_data()
    {
        QTest::addColumn<QString>("dany");
        QTest::newRow("licence index lost her entry") << QStringLiteral("index entry");
        QTest::newRow("key index lost her entry") << QStringLiteral("key entry");
        QTest::newRow("key index lost her entry, no other table names her") << QStringLiteral("key entry, unnamed");
        QTest::newRow("key index's entries of her and bib 12 crossed") << QStringLiteral("key crossed");
        QTest::newRow("licence index's entries of her and bib 12 crossed") << QStringLiteral("licence crossed");
        QTest::newRow("licence index's entries of her and bib 12 crossed, her chain whole") << QStringLiteral("licence crossed, chain whole");
        QTest::newRow("chain into a leaf of gim") << QStringLiteral("gim leaf");
        QTest::newRow("chain into a leaf of gim's licence index") << QStringLiteral("index leaf");
        QTest::newRow("two chains crossing") << QStringLiteral("crossing");
        QTest::newRow("two chains crossing, one indexed column after the surname") << QStringLiteral("crossing, key alone");
        QTest::newRow("two chains crossing, licence index lost her entry") << QStringLiteral("crossing, index entry");
        QTest::newRow("key index's entries of two alike participants swapped, their chains whole") << QStringLiteral("key swapped");
        QTest::newRow("another leaf of gim wiped") << QStringLiteral("wiped leaf");
        // Damage together: chains crossing beside a lost index entry; three chains crossing; two
        // participants crossing who share what is no key (no licence, one category and club); a
        // chain into a leaf of a table without rowid; a chain astray beside a lost entry and two
        // indexes' roots swapped.
        QTest::newRow("two chains crossing, her licence entry lost beside") << QStringLiteral("crossing, licence entry");
        QTest::newRow("two chains crossing, key index lost her entry") << QStringLiteral("crossing, key entry");
        QTest::newRow("three chains crossing") << QStringLiteral("three crossing");
        QTest::newRow("two chains crossing, no licence, one category and club") << QStringLiteral("crossing, shared");
        QTest::newRow("chain into a leaf of a table without rowid") << QStringLiteral("without rowid leaf");
        QTest::newRow("her chain onto another's second page, the other's whole") << QStringLiteral("one way");
        QTest::newRow("licence and key indexes' entries of her and bib 12 crossed, her chain whole") << QStringLiteral("both crossed, chain whole");
        QTest::newRow("both chains cut") << QStringLiteral("both cut");
        QTest::newRow("both chains cut, the key index's entries of the two crossed") << QStringLiteral("both cut, keys crossed");
        QTest::newRow("two chains crossing, another leaf of gim wiped") << QStringLiteral("crossing, wiped leaf");
        QTest::newRow("key index lost her entry, a withdrawn participant's record under her bib") << QStringLiteral("key entry, withdrawn's record");
        QTest::newRow("chain astray, licence entry lost, licence and key indexes' roots swapped") << QStringLiteral("swapped roots, own");
        QTest::newRow("chain astray, licence entry lost, category index's root swapped with Rot's") << QStringLiteral("swapped roots, Rot");
    }
    void overflowChainAstrayWithOtherDamage()
    {
        QFETCH(QString, dany);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("overflowmore"), 40, QStringLiteral("Copa"));
        QVERIFY(!path.isEmpty());
        QString llarg;
        for (int i = 0; llarg.size() < 14000; ++i)
            llarg += QStringLiteral("Surname%1 ").arg(i, 5, 10, QLatin1Char('0'));
        qint64 mida = 0, rowA = 0, rowB = 0;
        const bool tres = dany == QLatin1String("three crossing");
        // The participants whose chain the damage reaches.
        const QVector<qint64> danyades = tres ? QVector<qint64>{10, 11, 14} : QVector<qint64>{10, 11};
        const bool sonda = (dany.startsWith(QLatin1String("crossing, ")) && dany != QLatin1String("crossing, wiped leaf")) || tres || dany == QLatin1String("one way") || dany == QLatin1String("without rowid leaf")
                           || dany.startsWith(QLatin1String("swapped roots")) || dany == QLatin1String("key entry, withdrawn's record");
        {
            store::Database db = store::Database::open(path);
            if (dany == QLatin1String("crossing, shared"))
                db.execute(QStringLiteral("update gim set Licencia = null, Categoria = (select Categoria from gim where Dorsal = 11), "
                                          "Club = (select Club from gim where Dorsal = 11) where Dorsal in (10, 11)"));
            db.execute(QStringLiteral("update gim set Cognoms = ? where Dorsal = 10"), {llarg + QStringLiteral("A")});
            db.execute(QStringLiteral("update gim set Cognoms = ? where Dorsal = 11"), {llarg + QStringLiteral("B")});
            if (tres)
                db.execute(QStringLiteral("update gim set Cognoms = ? where Dorsal = 14"), {llarg + QStringLiteral("C")});
            if (dany == QLatin1String("without rowid leaf")) {
                db.execute(QStringLiteral("create table Sense (K text primary key, V text) without rowid"));
                db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 60) "
                                          "insert into Sense select 'SENSE ' || i, hex(zeroblob(40)) from n"));
            }
            mida = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            rowA = db.scalar(QStringLiteral("select rowid from gim where Dorsal = 10")).toLongLong();
            rowB = db.scalar(QStringLiteral("select rowid from gim where Dorsal = 11")).toLongLong();
            // (Keys and licences of one length, stored after the surname: a record of either read with
            // the other's tail holds what the other's indexes hold.)
            if (dany == QLatin1String("key swapped"))
                for (const char *sql : {"update gim set IdGim = 500 + Dorsal, Licencia = 'LIC-' || Dorsal where Dorsal in (10, 11)",
                                        "update Dades set UltimaClauGim = max(UltimaClauGim, 600)"})
                    db.execute(QString::fromLatin1(sql));
            // A mark of hers corrected on the desk, not accepted yet: the record names her by her key.
            scoring::anotarCorreccions(db, 10, 1, {QStringLiteral("D1")});
            // (Her key alone indexed after her surname: nothing else the indexes hold tells her from bib 11.)
            if (dany == QLatin1String("crossing, key alone") || dany == QLatin1String("key swapped"))
                for (const char *sql : {"drop index gim_Licencia", "drop index gim_Categoria"})
                    db.execute(QString::fromLatin1(sql));
            // (Bib 11 alike bib 10 after the surname but for her key and licence: her club, category, marks...)
            if (dany == QLatin1String("key swapped")) {
                QStringList iguals;
                for (const QString &c : db.columnNames(QStringLiteral("gim")))
                    if (!QStringList{QStringLiteral("Dorsal"), QStringLiteral("Cognoms"), QStringLiteral("IdGim"), QStringLiteral("Licencia")}.contains(c))
                        iguals << QStringLiteral("[%1] = (select [%1] from gim where Dorsal = 10)").arg(c);
                db.execute(QStringLiteral("update gim set %1 where Dorsal = 11").arg(iguals.join(QStringLiteral(", "))));
            }
            if (dany == QLatin1String("key entry, withdrawn's record")) {
                // A participant withdrawn from her bib before her, whose record of corrections stayed
                // under it with her key.
                db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Categoria, IdGim) select 'RETIRADA', 10, Categoria, 7777 from gim where Dorsal = 10"));
                db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (10, 2, 'E1', 7777)"));
            }
            QVERIFY(db.integrityProblems().isEmpty());
        }
        const QString sa = dir + QStringLiteral("/Sa.mdb");
        QVERIFY(QFile::copy(path, sa));
        if (dany == QLatin1String("index entry") || dany == QLatin1String("crossing, index entry") || dany == QLatin1String("crossing, licence entry")
            || dany.startsWith(QLatin1String("swapped roots")))
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("Dorsal = 10"));
        // (Her key then held nowhere but in her record: she is given a new one, told. Two alike
        // participants whose key index's entries are swapped read as two crossing chains where the
        // index alone tells them: neither is given what it holds, each a new key, told; so is bib 11
        // of two crossing chains that index alone tells, whose key no other table names.)
        const bool novaClau = dany == QLatin1String("key entry, unnamed") || dany == QLatin1String("key swapped")
                              || dany == QLatin1String("key entry, withdrawn's record");
        const QList<qint64> clausNoves = dany == QLatin1String("key swapped")           ? QList<qint64>{10, 11}
                                         : dany == QLatin1String("crossing, key alone") ? QList<qint64>{11}
                                         : novaClau                                      ? QList<qint64>{10}
                                                                                         : QList<qint64>{};
        if (dany == QLatin1String("key entry, unnamed") || dany == QLatin1String("key swapped"))
            store::Database::open(path).execute(QStringLiteral("delete from Correccions"));
        if (dany == QLatin1String("key entry, withdrawn's record"))
            store::Database::open(path).execute(QStringLiteral("delete from Correccions where IdGim = (select IdGim from gim where Dorsal = 10)"));
        if (dany.startsWith(QLatin1String("key entry")) || dany == QLatin1String("crossing, key entry"))
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_IdGim"), QStringLiteral("Dorsal = 10"));
        if (dany == QLatin1String("swapped roots, own"))
            intercanviarArrels(path, QStringLiteral("gim_Licencia"), QStringLiteral("gim_IdGim"));
        if (dany == QLatin1String("swapped roots, Rot"))
            intercanviarArrels(path, QStringLiteral("gim_Categoria"), QStringLiteral("Rot_OrdrePas"));
        if (dany == QLatin1String("key crossed") || dany == QLatin1String("both crossed, chain whole"))
            testsupport::creuarEntradesIndex(path, QStringLiteral("gim_IdGim"), rowA, 12);
        if (dany == QLatin1String("both crossed, chain whole"))
            testsupport::creuarEntradesIndex(path, QStringLiteral("gim_Licencia"), rowA, 12);
        if (dany == QLatin1String("both cut, keys crossed"))
            testsupport::creuarEntradesIndex(path, QStringLiteral("gim_IdGim"), rowA, rowB);
        if (dany.startsWith(QLatin1String("licence crossed")))
            testsupport::creuarEntradesIndex(path, QStringLiteral("gim_Licencia"), rowA, 12);
        if (dany == QLatin1String("key swapped"))
            testsupport::creuarEntradesIndex(path, QStringLiteral("gim_IdGim"), rowA, rowB);
        QVector<qint64> primeres, fullesGim;
        qint64 fullaIndex = 0, fullaSense = 0;
        {
            store::Database db = store::Database::open(path);
            fullaSense = db.scalar(QStringLiteral("select max(pageno) from dbstat where name = 'Sense' and pagetype = 'leaf'")).toLongLong();
            for (const QVariantList &r : db.rows(QStringLiteral("select pageno from dbstat where name = 'gim' and pagetype = 'overflow' and "
                                                                "substr(path, instr(path, '+') + 1) = '000000' order by path")))
                primeres << r.value(0).toLongLong();
            for (const QVariantList &r : db.rows(QStringLiteral("select pageno from dbstat where name = 'gim' and pagetype = 'leaf' order by pageno")))
                fullesGim << r.value(0).toLongLong();
            fullaIndex = db.scalar(QStringLiteral("select max(pageno) from dbstat where name = 'gim_Licencia' and pagetype = 'leaf'")).toLongLong();
        }
        QCOMPARE(primeres.size(), tres ? 3 : 2);
        QVERIFY(fullaIndex > 1 || dany != QLatin1String("index leaf"));
        QVERIFY(dany != QLatin1String("without rowid leaf") || fullaSense > 1);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray bytes = f.readAll();
            const auto u8 = [&](qint64 o) { return qint64(quint8(bytes.at(o))); };
            const auto u32 = [&](qint64 o) { return (u8(o) << 24) | (u8(o + 1) << 16) | (u8(o + 2) << 8) | u8(o + 3); };
            const auto varint = [&](qint64 &o) {
                qint64 v = 0;
                for (int i = 0; i < 9; ++i) {
                    const qint64 b = u8(o++);
                    if (i == 8)
                        return (v << 8) | b;
                    v = (v << 7) | (b & 0x7f);
                    if (!(b & 0x80))
                        break;
                }
                return v;
            };
            // The rowids a leaf of a table holds.
            const auto rowids = [&](qint64 pagina) {
                QVector<qint64> r;
                const qint64 base = (pagina - 1) * mida, cap = base + (pagina == 1 ? 100 : 0);
                if (u8(cap) != 0x0d)
                    return r;
                const qint64 n = (u8(cap + 3) << 8) | u8(cap + 4);
                for (qint64 i = 0; i < n; ++i) {
                    qint64 o = base + ((u8(cap + 8 + 2 * i) << 8) | u8(cap + 9 + 2 * i));
                    varint(o);
                    r << varint(o);
                }
                return r;
            };
            qint64 fullaAliena = 0;
            for (const qint64 p : std::as_const(fullesGim)) {
                const QVector<qint64> r = rowids(p);
                if (!r.isEmpty() && !r.contains(rowA) && !r.contains(rowB))
                    fullaAliena = p;
            }
            const auto apuntar = [&](qint64 pagina, qint64 desti) {
                const char punter[4] = {char(desti >> 24), char(desti >> 16), char(desti >> 8), char(desti)};
                return f.seek((pagina - 1) * mida) && f.write(punter, 4) == 4;
            };
            const qint64 segonaA = u32((primeres.at(0) - 1) * mida), segonaB = u32((primeres.at(1) - 1) * mida);
            QVERIFY(segonaA > 1 && segonaB > 1);
            if (dany == QLatin1String("gim leaf") || dany.endsWith(QLatin1String("wiped leaf")))
                QVERIFY2(fullaAliena > 0, "no leaf of gim without the two long surnames");
            if (tres) {
                const qint64 segonaC = u32((primeres.at(2) - 1) * mida);
                QVERIFY(segonaC > 1);
                QVERIFY(apuntar(primeres.at(0), segonaB));
                QVERIFY(apuntar(primeres.at(1), segonaC));
                QVERIFY(apuntar(primeres.at(2), segonaA));
            } else if (dany == QLatin1String("without rowid leaf")) {
                QVERIFY(apuntar(primeres.at(0), fullaSense));
            } else if (dany == QLatin1String("index entry") || dany.startsWith(QLatin1String("key entry")) || dany == QLatin1String("wiped leaf")
                || dany.endsWith(QLatin1String(" crossed")) || dany.startsWith(QLatin1String("swapped roots"))) {
                QVERIFY(apuntar(primeres.at(0), 0));
            } else if (dany == QLatin1String("gim leaf")) {
                QVERIFY(apuntar(primeres.at(0), fullaAliena));
            } else if (dany.endsWith(QLatin1String("crossed, chain whole")) || dany == QLatin1String("key swapped")) {
                // (Her chain sound: the index alone is wrong.)
            } else if (dany == QLatin1String("index leaf")) {
                QVERIFY(apuntar(primeres.at(0), fullaIndex));
            } else if (dany.startsWith(QLatin1String("both cut"))) {
                QVERIFY(apuntar(primeres.at(0), 0));
                QVERIFY(apuntar(primeres.at(1), 0));
            } else if (dany == QLatin1String("one way")) {
                QVERIFY(apuntar(primeres.at(0), segonaB));
            } else {
                QVERIFY(apuntar(primeres.at(0), segonaB));
                QVERIFY(apuntar(primeres.at(1), segonaA));
            }
            if (dany == QLatin1String("wiped leaf") || dany == QLatin1String("crossing, wiped leaf")) {
                QVERIFY(f.seek((fullaAliena - 1) * mida));
                QCOMPARE(f.write(QByteArray(int(mida), '\0')), mida);
            }
        }
        QCOMPARE(openCommand(sa), Result::Obert);
        d().clear();
        for (int i = 0; i < 3; ++i)
            d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().messages().value(0).text, common::Missatge(1094, st::Idioma));
        const QString contat = told();
        w.reset();
        shelltest::resetState();
        w = std::make_unique<MDIForm1>();
        w->carregar();
        store::Database s = store::Database::open(sa), db = store::Database::open(path);
        QStringList faltes;
        if (const QStringList p = db.integrityProblems(); !p.isEmpty())
            faltes << QStringLiteral("repaired file damaged: ") + p.join(u' ');
        // (Bibs 10 and 11 read by bib: neither holds the other's key or licence.)
        for (const qint64 b : {10, 11}) {
            const QString q = QStringLiteral("select IdGim, Licencia from gim where Dorsal = ?");
            const QVariantList y = db.rows(q, {b}).value(0), altra = s.rows(q, {21 - b}).value(0);
            for (int c = 0; c < 2; ++c)
                if (!y.value(c).isNull() && y.value(c) == altra.value(c))
                    faltes << QStringLiteral("bib %1 holds bib %2's %3").arg(b).arg(21 - b).arg(c == 0 ? QStringLiteral("key") : QStringLiteral("licence"));
        }
        if (sonda) {
            // No participant lost here: every other table as the sound file holds it, row by row.
            for (const QString &t : s.tableNames())
                if (t != QLatin1String("gim") && t != QLatin1String("sqlite_sequence")
                    && !(!clausNoves.isEmpty() && (t == QLatin1String("Dades") || t == QLatin1String("Correccions")))) {
                    const QString sql = QStringLiteral("select %1 * from [%2] order by 1, 2").arg(t == QLatin1String("Sense") ? QString() : QStringLiteral("rowid,"), t);
                    if (db.rows(sql) != s.rows(sql))
                        faltes << QStringLiteral("table %1: %2 rows, the sound file's %3, not as they were")
                                      .arg(t).arg(db.rows(sql).size()).arg(s.rows(sql).size());
                }
            if (const int n = db.scalar(QStringLiteral("select count(*) - count(distinct IdGim) from gim")).toInt(); n != 0)
                faltes << QStringLiteral("%1 participants' keys held twice").arg(n);
            // (A key is never given again: a withdrawn participant's is hers alone.)
            for (const QVariantList &r : db.rows(QStringLiteral("select g.Dorsal, g.IdGim from gim g join Baixes b on b.IdGim = g.IdGim")))
                faltes << QStringLiteral("bib %1 holds the key %2 of a withdrawn participant").arg(r.value(0).toString(), r.value(1).toString());
        }
        // Each participant by her key, never given again.
        const QString perClau = QStringLiteral("select IdGim, * from gim order by IdGim");
        QMap<qint64, QVariantList> sans, reparades;
        for (const QVariantList &r : s.rows(perClau))
            sans.insert(r.value(0).toLongLong(), r);
        for (const QVariantList &r : db.rows(perClau))
            reparades.insert(r.value(0).toLongLong(), r);
        const QStringList noms = QStringList{QStringLiteral("IdGim")} + s.columnNames(QStringLiteral("gim"));
        const int iDorsal = noms.indexOf(QLatin1String("Dorsal")), iLic = noms.indexOf(QLatin1String("Licencia"));
        int perdudes = 0;
        QMap<qint64, int> rotSa;
        for (const QVariantList &r : s.rows(QStringLiteral("select Num, count(*) from Rot group by Num")))
            rotSa.insert(r.value(0).toLongLong(), r.value(1).toInt());
        for (auto i = sans.cbegin(); i != sans.cend(); ++i) {
            const qint64 dorsal = i.value().value(iDorsal).toLongLong();
            if (!reparades.contains(i.key()) && clausNoves.contains(dorsal)) {
                if (!contat.contains(common::Missatge(1641, st::Idioma).arg(QStringLiteral("gim"), QStringLiteral("Dorsal %1").arg(dorsal)))
                    && !contat.contains(common::Missatge(1641, st::Idioma).arg(QStringLiteral("gim"), QStringLiteral("Dorsal 10; Dorsal 11"))))
                    faltes << QStringLiteral("bib %1's new key not told").arg(dorsal);
                continue;
            }
            if (!reparades.contains(i.key())) {
                ++perdudes;
                if (danyades.contains(dorsal))
                    faltes << QStringLiteral("key %1 (bib %2), whose chain ran astray, not kept under her key").arg(i.key()).arg(dorsal);
                continue;
            }
            const QVariantList &y = reparades.value(i.key());
            if (danyades.contains(dorsal)) {
                // (Her licence, stored after the value cut, is read from the licence index: emptied
                // where that index lost her entry too, or gives her another participant's, told.)
                const bool sensellicencia = (((dany == QLatin1String("index entry") || dany == QLatin1String("licence crossed")
                                               || dany == QLatin1String("crossing, index entry") || dany == QLatin1String("crossing, licence entry")
                                               || dany.startsWith(QLatin1String("swapped roots"))) && dorsal == 10)
                                             || dany == QLatin1String("crossing, key alone") || dany == QLatin1String("key swapped"))
                                            && y.value(iLic).isNull();
                if (dany == QLatin1String("licence crossed") && dorsal == 10
                    && !contat.contains(common::Missatge(1640, st::Idioma).arg(QStringLiteral("gim"), QStringLiteral("Dorsal 10 (Licencia)"))))
                    faltes << QStringLiteral("the licence index's value of bib 12 not told emptied from bib 10");
                if (y.value(iDorsal) != i.value().value(iDorsal) || (y.value(iLic) != i.value().value(iLic) && !sensellicencia))
                    faltes << QStringLiteral("key %1 kept as bib %2 licence %3, was bib %4 licence %5")
                                  .arg(i.key()).arg(y.value(iDorsal).toString(), y.value(iLic).toString(), QString::number(dorsal),
                                       i.value().value(iLic).toString());
                const int iCognoms = noms.indexOf(QLatin1String("Cognoms"));
                if (dany.endsWith(QLatin1String("crossed, chain whole")) && y.value(iCognoms) != i.value().value(iCognoms))
                    faltes << QStringLiteral("bib %1's surname, whole in the damaged file, cut").arg(dorsal);
                if (!i.value().value(iCognoms).toString().startsWith(y.value(iCognoms).toString()))
                    faltes << QStringLiteral("bib %1's surname kept with what is not hers: ...%2").arg(dorsal).arg(y.value(iCognoms).toString().right(20));
                // (Nor any value of the other one's: her licence, club, ...)
                for (const QVariantList &altra : std::as_const(sans))
                    if (altra.value(iDorsal).toLongLong() == 21 - dorsal)
                        for (int c = 0; c < noms.size(); ++c)
                            if (c != iCognoms && y.value(c) != i.value().value(c) && !altra.value(c).isNull() && y.value(c) == altra.value(c))
                                faltes << QStringLiteral("bib %1 holds bib %2's %3").arg(dorsal).arg(21 - dorsal).arg(noms.at(c));
                // Every other value hers or emptied, never another's.
                for (int c = 0; c < noms.size(); ++c)
                    if (c != iCognoms && c != iLic && y.value(c) != i.value().value(c) && !y.value(c).isNull() && y.value(c) != QVariant(0))
                        faltes << QStringLiteral("bib %1's %2 kept as %3, was %4").arg(dorsal).arg(noms.at(c), y.value(c).toString(), i.value().value(c).toString());
            } else if (y != i.value()) {
                faltes << QStringLiteral("key %1 (bib %2) changed").arg(i.key()).arg(dorsal);
            }
        }
        for (auto i = reparades.cbegin(); i != reparades.cend(); ++i)
            if (!sans.contains(i.key()) && !clausNoves.contains(i.value().value(iDorsal).toLongLong()))
                faltes << QStringLiteral("key %1 (bib %2) not in the sound file").arg(i.key()).arg(i.value().value(iDorsal).toString());
        // The participants lost told by their count (a line of gim's rows recovered of those it
        // held), none told where none is lost.
        const QRegularExpression recompte(QStringLiteral("^gim: [^\\d\\n:]*(\\d+)[^\\d\\n:]*(\\d+)[^\\d\\n:]*$"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch dit = recompte.match(contat);
        if (perdudes > 0 && !(dit.hasMatch() && dit.captured(1).toInt() == sans.size() - perdudes && dit.captured(2).toInt() == sans.size()))
            faltes << QStringLiteral("%1 of %2 participants lost, told: %3").arg(perdudes).arg(sans.size()).arg(dit.captured(0));
        if (perdudes == 0 && dit.hasMatch())
            faltes << QStringLiteral("no participant lost, told: ") + dit.captured(0);
        // Her rows of the order of passage: each participant's as the sound file held them.
        for (auto i = reparades.cbegin(); i != reparades.cend(); ++i) {
            const qint64 dorsal = i.value().value(iDorsal).toLongLong();
            const int n = db.scalar(QStringLiteral("select count(*) from Rot where Num = ?"), {dorsal}).toInt();
            if (n != rotSa.value(dorsal))
                faltes << QStringLiteral("bib %1 has %2 rows of the order, had %3").arg(dorsal).arg(n).arg(rotSa.value(dorsal));
        }
        // (The rows of participants the repair lost and told stay under their bibs, which no
        // newcomer is then given; any other row of nobody, or two on one apparatus, is wrong.)
        QStringList bibsPerduts;
        for (auto i = sans.cbegin(); i != sans.cend(); ++i)
            if (!reparades.contains(i.key()))
                bibsPerduts << i.value().value(iDorsal).toString();
        const auto incoherencies = [&] {
            QStringList r;
            for (const QString &t : testsupport::passos::incoherencies(db))
                if (!t.startsWith(QLatin1String("row of nobody ")) || !bibsPerduts.contains(t.mid(14).section(u'/', 0, 0)))
                    r << t;
            return r;
        };
        if (const QStringList inc = incoherencies(); !inc.isEmpty())
            faltes << QStringLiteral("after the repair: ") + inc.join(QStringLiteral(", "));
        // A day's work: her bib changed, another participant deleted, a newcomer on her freed bib.
        const qint64 clauA = (novaClau ? db : s).scalar(QStringLiteral("select IdGim from gim where Dorsal = 10")).toLongLong();
        const QString categoria = s.scalar(QStringLiteral("select Categoria from gim where Dorsal = 12")).toString();
        QString treball;
        try {
            testsupport::passos::canviarDorsal(db, 10, 95);
            if (reparades.contains(s.scalar(QStringLiteral("select IdGim from gim where Dorsal = 13")).toLongLong()))
                testsupport::passos::esborrar(db, 13);
            // The newcomer on the freed bib 10, or on the bib of a participant the repair lost.
            qint64 lliure = 10;
            for (auto i = sans.cbegin(); i != sans.cend(); ++i)
                if (!reparades.contains(i.key()) && i.value().value(iDorsal).toLongLong() != 13
                    && db.scalar(QStringLiteral("select count(*) from gim where Dorsal = ?"), {i.value().value(iDorsal)}).toInt() == 0) {
                    lliure = i.value().value(iDorsal).toLongLong();
                    break;
                }
            const qint64 nou = testsupport::passos::afegir(db, lliure, QStringLiteral("NOVA, Gimnasta"), categoria, 0, {1});
            if (nou != lliure && lliure == 10)
                faltes << QStringLiteral("the newcomer got bib %1, not the freed 10").arg(nou);
            db.execute(QStringLiteral("update gim set free3 = 'NOVA' where Dorsal = ?"), {nou});
        } catch (const store::StoreError &e) {
            treball = QString::number(e.number()) + u' ' + e.description();
        }
        if (!treball.isEmpty()) {
            faltes << QStringLiteral("the day's work failed: ") + treball;
        } else {
            if (db.scalar(QStringLiteral("select Dorsal from gim where IdGim = ?"), {clauA}).toLongLong() != 95)
                faltes << QStringLiteral("her key does not carry bib 95");
            if (const int n = db.scalar(QStringLiteral("select count(*) from Rot where Num = 95")).toInt(); n != rotSa.value(10))
                faltes << QStringLiteral("bib 95 has %1 rows of the order, bib 10 had %2").arg(n).arg(rotSa.value(10));
            if (const int n = db.scalar(QStringLiteral("select count(*) from Rot r join gim g on g.Dorsal = r.Num where g.free3 = 'NOVA'")).toInt(); n != 1)
                faltes << QStringLiteral("the newcomer has %1 rows of the order").arg(n);
            // Her corrected mark follows her; the newcomer finds none.
            if (const QStringList c = scoring::correccionsDesades(db, 95, 1); c != (novaClau ? QStringList{} : QStringList{QStringLiteral("D1")}))
                faltes << QStringLiteral("her correction at bib 95: %1").arg(c.join(u','));
            const qint64 bibNova = db.scalar(QStringLiteral("select Dorsal from gim where free3 = 'NOVA'")).toLongLong();
            if (const QStringList c = scoring::correccionsDesades(db, bibNova, 1); !c.isEmpty())
                faltes << QStringLiteral("the newcomer at bib %1 finds a correction: %2").arg(bibNova).arg(c.join(u','));
            // The newcomer's exercise scored and accepted on the desk: hers alone changes.
            const QString altres = QStringLiteral("select rowid, * from Rot where Num <> ? order by rowid");
            const QList<QVariantList> abansAltres = db.rows(altres, {bibNova});
            {
                shelltest::Taula taula(db, bibNova);
                scoring::DeskEngine &desk = taula.desk;
                if (!desk.teExercici() || desk.exercici().num != int(bibNova)) {
                    faltes << QStringLiteral("the desk finds no exercise of the newcomer");
                } else {
                    const auto caixa = [&](scoring::Caixa::Kind c, int i, const QString &v) {
                        desk.entrarCaixa({c, i});
                        desk.setText({c, i}, v);
                        desk.sortirCaixa({c, i});
                    };
                    caixa(scoring::Caixa::D, 0, QStringLiteral("3.45"));
                    caixa(scoring::Caixa::D, 2, QStringLiteral("3.4"));
                    int e = 2;
                    for (const char *v : {"8.1", "8.3", "7.9", "8"})
                        caixa(scoring::Caixa::E, e++, QString::fromLatin1(v));
                    desk.AcceptarExercici();
                }
            }
            if (db.scalar(QStringLiteral("select Control from Rot where Num = ? and Aparell = 1"), {bibNova}).toInt() != 1)
                faltes << QStringLiteral("the newcomer's exercise was not accepted");
            if (db.rows(altres, {bibNova}) != abansAltres)
                faltes << QStringLiteral("the acceptance changed rows of the order of passage of others");
            if (const QStringList inc = incoherencies(); !inc.isEmpty())
                faltes << QStringLiteral("after the day's work: ") + inc.join(QStringLiteral(", "));
            if (const QStringList p = db.integrityProblems(); !p.isEmpty())
                faltes << QStringLiteral("damaged after the day's work: ") + p.join(u' ');
        }
        // Faults these rows prove that are not mended yet (each row passing is told as an unexpected pass).
        QEXPECT_FAIL("licence and key indexes' entries of her and bib 12 crossed, her chain whole",
                     "her whole surname is cut and her licence emptied, told as a chain astray", Abort);
        QEXPECT_FAIL("both chains cut, the key index's entries of the two crossed",
                     "bib 10 takes bib 11's key; bib 11 is dropped and her order of passage left on her bib", Abort);
        QEXPECT_FAIL("chain astray, licence entry lost, licence and key indexes' roots swapped",
                     "bib 10 takes her key as her licence; bib 11 gets a new key untold; one participant is lost untold", Abort);
        QEXPECT_FAIL("chain astray, licence entry lost, category index's root swapped with Rot's",
                     "her category is read from Rot's order index (kept as 10)", Abort);
        QVERIFY2(faltes.isEmpty(), qPrintable(faltes.join(QStringLiteral("\n")) + QStringLiteral("\n--- told:\n") + contat));
    }

    // A damaged file that also holds texts to clean: nothing is written to it before the repair
    // (the backup holds its bytes), the repair and then the open that cleans the texts are each
    // shown working, and every table then holds the rows the same file, sound, holds after its own
    // open: each text cleaned once (a trigger of the user's notes every row written), none where a
    // unique index would then hold it twice.
    void damagedFileWithTextsToClean_data()
    {
        QTest::addColumn<bool>("anterior");
        QTest::addColumn<QString>("damage");
        QTest::newRow("an index without entries") << false << QStringLiteral("entries lost");
        QTest::newRow("gim's schema row garbled") << false << QStringLiteral("schema row garbled");
        QTest::newRow("the free pages") << false << QStringLiteral("free pages");
        QTest::newRow("the notes' own key holding a value twice") << false << QStringLiteral("notes' key");
        QTest::newRow("previous layout, gim's schema row garbled") << true << QStringLiteral("schema row garbled");
    }
    void damagedFileWithTextsToClean()
    {
        QFETCH(bool, anterior);
        QFETCH(QString, damage);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("textsdamaged"), 80, QStringLiteral("Copa"));
        QVERIFY(!path.isEmpty());
        const QString sa = dir + QStringLiteral("/Sa.mdb");
        {
            store::Database db = store::Database::open(path);
            if (anterior)
                testsupport::tornarAVersio20(db);
            db.execute(QStringLiteral("create table Escrits (Taula text, Fila integer)"));
            for (const auto &[t, c] : {std::pair{"gim", "Cognoms"}, {"Rot", "Nom"}, {"Jutges", "Nom"}, {"AparellsConjunts", "Categoria"}})
                db.execute(QStringLiteral("create trigger [%1_Escrit] after update of [%2] on [%1] begin insert into Escrits values ('%1', new.rowid); end")
                               .arg(QLatin1String(t), QLatin1String(c)));
            db.execute(QStringLiteral("update gim set Cognoms = Cognoms || char(160) where Dorsal % 3 = 0"));
            db.execute(QStringLiteral("update Rot set Nom = ' ' || Nom where rowid % 5 = 0"));
            db.execute(QStringLiteral("update Jutges set Nom = Nom || char(160) where rowid % 2 = 0"));
            db.execute(QStringLiteral("insert into AparellsConjunts (Categoria) values ('Categoria 1'), ('Categoria 1' || char(160)), "
                                      "('Categoria 2' || char(160))"));
            db.execute(QStringLiteral("delete from Escrits"));
        }
        QVERIFY(QFile::copy(path, sa));
        if (damage == QLatin1String("entries lost"))
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("rowid % 3 = 0"));
        else if (damage == QLatin1String("schema row garbled"))
            testsupport::garbarFilaEsquema(path, QStringLiteral("gim"));
        else if (damage == QLatin1String("notes' key"))
            clauAmbValorRepetit(path, QStringLiteral("sqlite_autoindex_TextosPerNetejar_1"));
        else
            testsupport::danyarPaginesLliures(path);
        const QByteArray damaged = testsupport::contingut(path);
        QCOMPARE(openCommand(sa), Result::Obert);
        QVERIFY(d().messages().isEmpty());

        for (int i = 0; i < 4; ++i)
            d().answerButton(QMessageBox::Ok);
        std::optional<TreballVist> treball(std::in_place);
        const Result opened = openCommand(path);
        const QStringList passos = treball->passos;
        treball.reset();
        QStringList texts;
        for (const auto &m : d().messages())
            texts << m.text;
        QVERIFY2(opened == Result::Obert, qPrintable(texts.join(QStringLiteral("\n---\n"))));
        QCOMPARE(texts.first(), common::Missatge(1094, st::Idioma));
        // The notes are made again from the rows: none is told lost.
        QVERIFY2(!texts.mid(1).join(QLatin1Char('\n')).contains(QStringLiteral("TextosPerNetejar")), qPrintable(texts.join(QLatin1Char('\n'))));
        QCOMPARE(testsupport::contingut(dir + QStringLiteral("/Copa.bak")), damaged);
        // The repair, then the cleaning, each shown working; nothing is left shown.
        QVERIFY(passos.size() >= 2);
        QCOMPARE(passos.last(), common::Missatge(1387, st::Idioma).arg(path));
        for (const QString &p : passos.mid(0, passos.size() - 1))
            QCOMPARE(p, common::Missatge(1386, st::Idioma).arg(path));
        QVERIFY(!QApplication::overrideCursor());
        // Every table's rows by rowid, as the sound file holds them after its open.
        store::Database a = store::Database::open(sa), b = store::Database::open(path);
        QVERIFY(b.integrityProblems().isEmpty());
        QStringList taules = a.tableNames(), reparades = b.tableNames();
        taules.sort();
        reparades.sort();
        QCOMPARE(reparades, taules);
        for (const QString &t : std::as_const(taules)) {
            if (t == QLatin1String("sqlite_sequence"))
                continue;
            const QString sql = QStringLiteral("select rowid, * from [%1] order by rowid").arg(t);
            QVERIFY2(b.rows(sql) == a.rows(sql), qPrintable(t));
        }
        QCOMPARE(a.scalar(QStringLiteral("select count(*) from TextosPerNetejar")).toInt(), 0);
        QCOMPARE(a.scalar(QStringLiteral("select count(*) from gim where instr(Cognoms, char(160)) > 0")).toInt(), 0);
        QCOMPARE(a.scalar(QStringLiteral("select count(*) from AparellsConjunts where instr(Categoria, char(160)) > 0")).toInt(), 1);
        QCOMPARE(a.scalar(QStringLiteral("select count(*) from Escrits")).toInt(),
                 a.scalar(QStringLiteral("select count(distinct Taula || Fila) from Escrits")).toInt());
    }

    // The open connects to the file once for its reading, its whole check and its upgrade (keys,
    // texts to clean), and reads the shipped template it checks the file's tables against no more
    // once it has read it: the windows that then read what they show (the judges counted here, the
    // first of them) open their own connections after it. A file put at the name while the
    // inscription window asks whether to open it is checked whole again: a damaged one is refused.
    // Through SQLite's layer the file is opened so many times in all: one look at its header (a
    // database of this engine's), one connection for the look at Dades' tree, and the open's
    // connection with the look at its header before it.
    void openConnectsOnce_data()
    {
        QTest::addColumn<QString>("estat");
        QTest::addColumn<int>("connexions");  // -1: not opened
        QTest::addColumn<int>("obertures");
        QTest::newRow("a sound file") << QStringLiteral("sa") << 1 << 4;
        QTest::newRow("texts to clean") << QStringLiteral("textos") << 1 << 4;
        QTest::newRow("keys to mend") << QStringLiteral("claus") << 1 << 4;
        QTest::newRow("a sound file put at the name during the question") << QStringLiteral("substituit") << 2 << 6;
        QTest::newRow("a damaged file put at the name during the question") << QStringLiteral("danyat") << -1 << -1;
        QTest::newRow("a file at its journal's name put beside during the question") << QStringLiteral("diari") << -1 << -1;
    }
    void openConnectsOnce()
    {
        QFETCH(QString, estat);
        QFETCH(int, connexions);
        const QString path = file(QStringLiteral("connexions.mdb")), altre = file(QStringLiteral("connexions2.mdb"));
        QFile::remove(altre);
        ferCopa(path, 20, QStringLiteral("Connexions"));
        {
            store::Database db = store::Database::open(path);
            if (estat == QLatin1String("textos"))
                db.execute(QStringLiteral("update gim set Cognoms = Cognoms || char(160)"));
            if (estat == QLatin1String("claus"))
                db.execute(QStringLiteral("update gim set IdGim = null where Dorsal = (select min(Dorsal) from gim)"));
        }
        QVERIFY(QFile::copy(path, altre));
        if (estat == QLatin1String("danyat"))
            testsupport::treureEntradesIndex(altre, QStringLiteral("sqlite_autoindex_Rot_1"), QStringLiteral("rowid % 2 = 0"));
        const QString plantilla = common::Paths::shippedFolder() + QStringLiteral("/RG/Gim~¬.mdb");
        shell::llegirDades(path, QString());
        const int abans = store::connexionsObertes(path), plantillaAbans = store::connexionsObertes(plantilla);
        QFETCH(int, obertures);
        int alComptarJutges = -1, oberturesAlComptar = -1;
        const ObreturesFitxer comptades(QFileInfo(path).fileName());
        shell::hooks().comptarJutges = [&] {
            alComptarJutges = store::connexionsObertes(path) - abans;
            oberturesAlComptar = ObreturesFitxer::obertures;
        };
        const auto restaurar = qScopeGuard([this] { shell::hooks().comptarJutges = [this] { ++judgesCounted; }; });
        DialegsAmbAccio dialegs;
        const bool substituir = estat == QLatin1String("substituit") || estat == QLatin1String("danyat");
        dialegs.quan = Missatge(59);
        dialegs.accio = [&] {
            if (substituir)
                QCOMPARE(std::rename(QFile::encodeName(altre).constData(), QFile::encodeName(path).constData()), 0);
            if (estat == QLatin1String("diari")) {
                QFile j(path + QStringLiteral("-journal"));
                QVERIFY(j.open(QIODevice::NewOnly));
                j.write("the user's notes");
            }
        };
        const auto treureDiari = qScopeGuard([&] { QFile::remove(path + QStringLiteral("-journal")); });
        common::Dialogs::setBackend(&dialegs);
        const auto tornar = qScopeGuard([this] { common::Dialogs::setBackend(&d()); });
        dialegs.answerFile(path);
        dialegs.answerButton(QMessageBox::Yes);
        dialegs.answerButton(QMessageBox::Ok);
        const Result r = w->OBRIRCOMPETICIO(CallerObrir::Inscripcio, [](const MDIForm1::FitxerTriat &) {});
        if (connexions < 0) {
            QCOMPARE(r, Result::Res);
            QCOMPARE(st::NomBaseDades, QString());
            // Told in the user's language alone: the damaged file by its name, the file beside it
            // naming it to move away.
            const QString nom = QStringLiteral("CONNEXIONS.MDB");
            QCOMPARE(dialegs.lastMessage().text, estat == QLatin1String("danyat")
                                                     ? Missatge(1520).arg(nom)
                                                     : Missatge(1512).arg(nom, QDir::toNativeSeparators(path + QStringLiteral("-journal"))));
            if (estat == QLatin1String("diari"))
                QCOMPARE(testsupport::contingut(path + QStringLiteral("-journal")), QByteArray("the user's notes"));
            return;
        }
        QCOMPARE(r, Result::Obert);
        QCOMPARE(alComptarJutges, connexions);
        QCOMPARE(oberturesAlComptar, obertures);
        QCOMPARE(store::connexionsObertes(plantilla), plantillaAbans);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where instr(Cognoms, char(160)) > 0 or IdGim is null")).toInt(), 0);
    }

    // The shipped template every open checks a file's tables against, damaged in the install: a
    // sound competition is neither blamed nor offered a repair; the template is named once, the
    // competition is left as it was and not opened, and opens again once the install is sound.
    void shippedTemplateDamaged_data()
    {
        QTest::addColumn<QString>("dany");
        QTest::newRow("gim schema row garbled") << QStringLiteral("gim row garbled");
        QTest::newRow("index schema row garbled") << QStringLiteral("index row garbled");
        QTest::newRow("zero length") << QStringLiteral("zero length");
        QTest::newRow("free pages") << QStringLiteral("free pages");
    }
    void shippedTemplateDamaged()
    {
        QFETCH(QString, dany);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("plantilladanyada"), 30, QStringLiteral("Sound"));
        QVERIFY(!path.isEmpty());
        // A copy of the shipped folder, its template damaged, taken for the install's.
        const QString instal = env->path(QStringLiteral("plantilladanyada-instal"));
        QDir(instal).removeRecursively();
        QVERIFY(QDir().mkpath(instal + QStringLiteral("/RG")));
        const QString original = common::Paths::shippedFolder();
        for (const QString &f : QDir(original + QStringLiteral("/RG")).entryList(QDir::Files))
            QVERIFY(QFile::copy(original + QStringLiteral("/RG/") + f, instal + QStringLiteral("/RG/") + f));
        const QString plantilla = instal + QStringLiteral("/RG/Gim~¬.mdb");
        const QByteArray sa = testsupport::contingut(plantilla);
        QFile::setPermissions(plantilla, QFile::permissions(plantilla) | QFileDevice::WriteOwner);
        if (dany == QLatin1String("gim row garbled"))
            testsupport::garbarFilaEsquema(plantilla, QStringLiteral("gim"));
        else if (dany == QLatin1String("index row garbled"))
            testsupport::garbarFilaEsquema(plantilla, QStringLiteral("Rot_OrdrePas"));
        else if (dany == QLatin1String("zero length"))
            QVERIFY(QFile(plantilla).resize(0));
        else
            testsupport::danyarPaginesLliures(plantilla);
        const QByteArray abansEnv = qgetenv("TORVEL_SHIPPED_DIR");
        qputenv("TORVEL_SHIPPED_DIR", instal.toUtf8());
        const auto tornar = qScopeGuard([abansEnv] { qputenv("TORVEL_SHIPPED_DIR", abansEnv); });
        QCOMPARE(common::Paths::shippedFolder(), instal);
        const QByteArray abans = testsupport::contingut(path);
        // Ok to whatever is asked (a repair offered would be taken), then Cancel.
        for (int i = 0; i < 6; ++i)
            d().answerButton(QMessageBox::Ok);
        for (int i = 0; i < 10; ++i)
            d().answerButton(QMessageBox::Cancel);
        QCOMPARE(openCommand(path), Result::Res);
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().messages().first().icon, QMessageBox::Critical);
        QCOMPARE(d().messages().first().text,
                 shell::textFitxerInstallacioDanyat(store::FitxerInstallacioDanyat(plantilla, QString()), path, true));
        QCOMPARE(testsupport::contingut(path), abans);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
        // The install mended (the template put back): the competition opens, without a word.
        QFile::remove(plantilla);
        {
            QFile f(plantilla);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(sa);
        }
        d().clear();
        d().answerButton(QMessageBox::Cancel);
        QCOMPARE(openCommand(path), Result::Obert);
        QVERIFY2(d().messages().isEmpty(), qPrintable(told()));
    }

    // A template the repair reads damaged in the install, one the open's own check does not read (the
    // program folder's copy, of either kind), whether the repair comes from the open or is called
    // by itself: nothing is made, the template is named as the open names a damaged one, and the
    // damaged competition is left as it was, with nothing beside it.
    void repairChecksTheTemplates_data()
    {
        QTest::addColumn<QString>("plantilla");  // the program folder's file
        QTest::addColumn<bool>("obrir");         // through the open command (else the repair called by itself)
        for (const char *p : {"Gim~¬.mdb", "Consulta.mdb"})
            for (const bool obrir : {true, false})
                QTest::addRow("%s, %s", p, obrir ? "the open" : "called by itself") << QString::fromUtf8(p) << obrir;
    }
    void repairChecksTheTemplates()
    {
        QFETCH(QString, plantilla);
        QFETCH(bool, obrir);
        const QString path = copaAmbIndexDanyat(QStringLiteral("plantillesreparacio"));
        const QString dir = QFileInfo(path).absolutePath();
        const QString fitxer = common::Paths::programFile(plantilla);
        const QByteArray sa = testsupport::contingut(fitxer);
        QVERIFY(!sa.isEmpty());
        const auto tornar = qScopeGuard([&] {
            QFile::remove(fitxer);
            QFile f(fitxer);
            if (f.open(QIODevice::WriteOnly))
                f.write(sa);
        });
        QFile::setPermissions(fitxer, QFile::permissions(fitxer) | QFileDevice::WriteOwner);
        testsupport::danyarPaginesLliures(fitxer);
        const QByteArray damaged = testsupport::contingut(path);
        if (obrir) {
            d().answerButton(QMessageBox::Ok);
            d().answerButton(QMessageBox::Ok);
            QCOMPARE(openCommand(path), Result::Res);
            QCOMPARE(d().messages().size(), 2);
            QCOMPARE(d().lastMessage().text,
                     shell::textFitxerInstallacioDanyat(store::FitxerInstallacioDanyat(fitxer, QString()), path, true));
        } else {
            const shell::ResultatReparacio r = shell::repararFitxer(path);
            QVERIFY(!r.ok);
            QCOMPARE(r.installacioDanyada, fitxer);
        }
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    // On a disk without second names, a file someone makes at the name the repair is about to give
    // its copy or its backup is never replaced: the repair stops, and every file stays as it was.
    void fileMadeAtTheNameIsKept()
    {
        const QString path = copaAmbIndexDanyat(QStringLiteral("senseenllacos"));
        const QByteArray damaged = testsupport::contingut(path);
        QStringList fets;
        shell::enllacosHook() = [&](const QString &to) {
            QFile f(to);
            if (f.open(QIODevice::NewOnly))
                f.write("the user's");
            fets << to;
        };
        const auto treure = qScopeGuard([] { shell::enllacosHook() = nullptr; });
        const shell::ResultatReparacio r = shell::repararFitxer(path);
        QVERIFY(!r.ok);
        QVERIFY(!fets.isEmpty());
        for (const QString &f : fets)
            QCOMPARE(testsupport::contingut(f), QByteArray("the user's"));
        QCOMPARE(testsupport::contingut(path), damaged);
    }

    // A backup of the damaged file that cannot be written is told by its cause: a disk with no
    // space left names the disk, a read-only disk or folder or another failure says so; nothing
    // moves, and nothing of the repair's is left beside the file.
    // (The same where the note the replacement writes first beside the file cannot be written: it
    // is told by its cause as the backup's, in the user's language, never as a file another user
    // holds.)
    void backupFailureNamesTheCause_data()
    {
        QTest::addColumn<bool>("nota");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("causa");  // the message of the cause (0: the full disk's own)
        for (const bool nota : {false, true}) {
            const char *on = nota ? "note, " : "";
            QTest::addRow("%sfull disk", on) << nota << int(ENOSPC) << 0;
            QTest::addRow("%sover quota", on) << nota << int(EDQUOT) << 0;
            QTest::addRow("%sread-only disk", on) << nota << int(EROFS) << 1119;
            QTest::addRow("%sno permission", on) << nota << int(EACCES) << 1119;
            QTest::addRow("%sinput/output error", on) << nota << int(EIO) << 1120;
        }
    }
    void backupFailureNamesTheCause()
    {
        QFETCH(bool, nota);
        QFETCH(int, error);
        QFETCH(int, causa);
        const QString path = copaAmbIndexDanyat(QStringLiteral("discple"));
        const QString dir = QFileInfo(path).absolutePath();
        const QByteArray damaged = testsupport::contingut(path);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = 2;
        if (nota)
            shell::copiaReparadaHook() = [error](const char *p) { return qstrcmp(p, "nota") == 0 ? error : 0; };
        else
            shell::escripturaHook() = [error] { return error; };
        const auto treure = qScopeGuard([] {
            shell::escripturaHook() = nullptr;
            shell::copiaReparadaHook() = nullptr;
        });
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        const QString why = causa == 0 ? Missatge(1388, 2).arg(dir) : Missatge(1398, 2).arg(dir, Missatge(causa, 2));
        QCOMPARE(d().lastMessage().text, Missatge(44, 2) + QStringLiteral("\n\n") + why);
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    // The repaired copy that cannot take the file's name (the file made read-only or immutable while
    // the question was up) is told by its cause, in the user's language; the damaged file stays as
    // it was, and neither the backup nor the copy is left beside it.
    // A repair whose copy the store refuses to write (another user holding it, a read-only one) is
    // told by that cause in the user's language; the file stays as it was.
    void copyRefusedByTheStoreToldInLanguage_data()
    {
        QTest::addColumn<int>("numero");
        QTest::newRow("locked") << int(store::jet::Locked);
        QTest::newRow("no current record") << int(store::jet::NoCurrentRecord);
    }
    void copyRefusedByTheStoreToldInLanguage()
    {
        QFETCH(int, numero);
        const QString path = copaAmbIndexDanyat(QStringLiteral("refusada"));
        const QByteArray damaged = testsupport::contingut(path);
        const QFileInfo danyat(path);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = 1;
        // The copy is the file beside the damaged one the repair writes through the store: every
        // statement on it is refused.
        bool refusada = false;
        store::sentenciaHook() = [&](store::Database &db) {
            const QFileInfo f(db.path());
            if (f.absolutePath() == danyat.absolutePath() && f.fileName() != danyat.fileName()) {
                refusada = true;
                throw store::jetError(numero);
            }
        };
        const auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        QVERIFY(refusada);
        const QString causa = numero == store::jet::Locked
                                  ? QStringLiteral("No s'ha pogut actualitzar: ara mateix ho té bloquejat un altre usuari.")
                                  : QStringLiteral("No hi ha cap registre actual.");
        QCOMPARE(d().lastMessage().text, Missatge(44, 1) + QStringLiteral("\n\n") + causa);
        QCOMPARE(testsupport::contingut(path), damaged);
    }

    // The store telling the copy it writes damaged, or of no known format: on a disk with room it is
    // told of the damaged file (the copy is hidden, and goes), in the user's language; where the
    // disk takes no more (a file size limit here, as a full disk cuts the copy short) it is told
    // as the copy that could not be written for the full disk.
    void copyReadAsDamagedToldByItsCause_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("ple");
        for (const int n : {int(store::jet::Damaged), int(store::jet::UnrecognizedFormat)})
            for (const bool ple : {false, true})
                QTest::addRow("%s, %s", n == store::jet::Damaged ? "damaged" : "no known format", ple ? "disk full" : "room")
                    << n << ple;
    }
    void copyReadAsDamagedToldByItsCause()
    {
        QFETCH(int, numero);
        QFETCH(bool, ple);
        const QString path = copaAmbIndexDanyat(QStringLiteral("copiallegida"));
        const QString dir = QFileInfo(path).absolutePath();
        const QByteArray damaged = testsupport::contingut(path);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = 4;
        std::optional<testsupport::LimitFitxers> limit;
        bool refusada = false;
        store::sentenciaHook() = [&](store::Database &db) {
            const QFileInfo f(db.path());
            if (f.absolutePath() == dir && f.fileName() != QLatin1String("Copa.mdb")) {
                refusada = true;
                if (ple && !limit)
                    limit.emplace(4096);
                throw store::jetError(numero, db.path());
            }
        };
        const auto treure = qScopeGuard([] { store::sentenciaHook() = nullptr; });
        d().answerButton(QMessageBox::Ok);
        const Result r = openCommand(path);
        limit.reset();
        QCOMPARE(r, Result::Res);
        QVERIFY(refusada);
        const QString causa = ple ? Missatge(1399, 4).arg(dir, Missatge(1118, 4))
                                  : common::causaErrorBaseDades(store::jetError(numero, path), 4);
        QCOMPARE(d().lastMessage().text, Missatge(44, 4) + QStringLiteral("\n\n") + causa);
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    // The row-by-row copy's last write refused by the engine for a cause of its own (another
    // connection reading the copy holds it: the engine says it is locked, no error of the system):
    // told by its number in the user's language, of the damaged file, never in the engine's English.
    void copyWriteRefusedToldByItsNumber()
    {
        const QString path = copaAmbIndexDanyat(QStringLiteral("copiabloquejada"));
        const QString dir = QFileInfo(path).absolutePath();
        shelltest::damageTable(path, QStringLiteral("gim"));
        const QByteArray damaged = testsupport::contingut(path);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = 2;
        sqlite3 *lector = nullptr;
        const auto tancar = qScopeGuard([&lector] { sqlite3_close_v2(lector); });
        shell::copiaReparadaHook() = [&](const char *p) {
            if (qstrcmp(p, "commit") != 0 || lector)
                return 0;
            for (const QString &nom : QDir(dir).entryList({QStringLiteral(".Copa.mdb.reparacio.*")}, QDir::Files | QDir::Hidden))
                if (sqlite3_open_v2(QFile::encodeName(QDir(dir).filePath(nom)).constData(), &lector, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
                    sqlite3_exec(lector, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
            return 0;
        };
        const auto treure = qScopeGuard([] { shell::copiaReparadaHook() = nullptr; });
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        QVERIFY(lector);
        QCOMPARE(d().lastMessage().text, Missatge(44, 2) + QStringLiteral("\n\n")
                                             + common::causaErrorBaseDades(store::jetError(store::jet::CouldNotUpdateLocked, path), 2));
        QCOMPARE(testsupport::contingut(path), damaged);
    }

    // The list of the file's tables that cannot be read whole (a page of it no longer a page the
    // engine knows): the repair stops, since tables would be left out without a word; told by the
    // store's number in the user's language, naming the damaged file (never the hidden copy), the
    // engine's English to the log only; the file is left as it was.
    void schemaUnreadToldByItsNumber()
    {
        const QString path = carpetaAmbCopa(QStringLiteral("esquemaillegible"), 40, QStringLiteral("Copa")).path;
        const QString dir = QFileInfo(path).absolutePath();
        int pagina = 0, mida = 0;
        {
            store::Database db = store::Database::open(path);
            pagina = db.scalar(QStringLiteral("select max(pageno) from dbstat where name in ('sqlite_schema', 'sqlite_master') "
                                              "and pagetype = 'leaf'")).toInt();
            mida = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        QVERIFY(pagina > 1 && mida > 0);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(qint64(pagina - 1) * mida));
            // A page type the engine does not know.
            QCOMPARE(f.write(QByteArray(1, '\x07')), qint64(1));
        }
        const QByteArray damaged = testsupport::contingut(path);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = 1;
        d().clear();
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        QCOMPARE(d().lastMessage().text, Missatge(44, 1) + QStringLiteral("\n\n")
                                             + common::causaErrorBaseDades(store::jetError(store::jet::Damaged, path), 1));
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    // A copy the engine's whole check still finds at fault once its indexes are made again (a
    // page's count of its free bytes wrong): the repair is refused as a copy that did not pass the
    // check, naming the damaged file, in the user's language (the check's own English lines go to
    // the log), and the file is left as it was.
    void copyFailingTheCheckToldInLanguage()
    {
        const QString path = copaAmbIndexDanyat(QStringLiteral("copiacomprovada"));
        const QString dir = QFileInfo(path).absolutePath();
        const QByteArray damaged = testsupport::contingut(path);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = 1;
        bool espatllada = false;
        shell::copiaReparadaHook() = [&](const char *p) {
            if (qstrcmp(p, "verificar") != 0)
                return 0;
            for (const QString &nom : QDir(dir).entryList({QStringLiteral(".Copa.mdb.reparacio.*")}, QDir::Files | QDir::Hidden)) {
                const QString copia = QDir(dir).filePath(nom);
                qint64 arrel = 0;
                {
                    store::Database db = store::Database::openReadOnly(copia);
                    arrel = db.scalar(QStringLiteral("select rootpage from sqlite_master where name = 'gim'")).toLongLong();
                }
                QFile f(copia);
                if (arrel > 1 && f.open(QIODevice::ReadWrite)) {
                    const QByteArray cap = f.read(100);
                    const qint64 pagina = (quint8(cap.at(16)) << 8 | quint8(cap.at(17))) == 1 ? 65536 : (quint8(cap.at(16)) << 8 | quint8(cap.at(17)));
                    // The page's header: its count of fragmented free bytes.
                    f.seek((arrel - 1) * pagina + 7);
                    f.write(QByteArray(1, char(57)));
                    espatllada = true;
                }
            }
            return 0;
        };
        const auto treure = qScopeGuard([] { shell::copiaReparadaHook() = nullptr; });
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        QVERIFY(espatllada);
        QCOMPARE(d().lastMessage().text, Missatge(44, 1) + QStringLiteral("\n\n") + Missatge(1594, 1).arg(path));
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    void swapFailureNamesTheCause_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("causa");  // the message of the cause
        QTest::newRow("immutable file") << int(EPERM) << 1119;
        QTest::newRow("read-only disk") << int(EROFS) << 1119;
        QTest::newRow("file in use") << int(EBUSY) << 467;
        QTest::newRow("input/output error") << int(EIO) << 1120;
    }
    void swapFailureNamesTheCause()
    {
        QFETCH(int, error);
        QFETCH(int, causa);
        const QString path = copaAmbIndexDanyat(QStringLiteral("substitucio"));
        const QString dir = QFileInfo(path).absolutePath();
        const QByteArray damaged = testsupport::contingut(path);
        shell::copiaReparadaHook() = [error](const char *p) { return qstrcmp(p, "substitucio") == 0 ? error : 0; };
        const auto treure = qScopeGuard([] { shell::copiaReparadaHook() = nullptr; });
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        QCOMPARE(d().lastMessage().text, Missatge(44, st::Idioma) + QStringLiteral("\n\n")
                                             + Missatge(1481, st::Idioma).arg(path, Missatge(causa, st::Idioma)));
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    // The repaired copy that cannot be written beside the file (its file not made, or not given
    // the name it waits under) is told by its cause and the folder, as the backup's is; nothing
    // moves, and nothing of the repair's is left beside the file.
    void workingCopyFailureNamesTheCause_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("causa");  // the message of the cause
        for (const char *pas : {"fitxer", "nom"}) {
            QTest::addRow("%s, full disk", pas) << QString::fromLatin1(pas) << int(ENOSPC) << 1118;
            QTest::addRow("%s, read-only disk", pas) << QString::fromLatin1(pas) << int(EROFS) << 1119;
            QTest::addRow("%s, no permission", pas) << QString::fromLatin1(pas) << int(EACCES) << 1119;
            QTest::addRow("%s, input/output error", pas) << QString::fromLatin1(pas) << int(EIO) << 1120;
        }
    }
    void workingCopyFailureNamesTheCause()
    {
        QFETCH(QString, pas);
        QFETCH(int, error);
        QFETCH(int, causa);
        const QString path = copaAmbIndexDanyat(QStringLiteral("copiafallida"));
        const QString dir = QFileInfo(path).absolutePath();
        const QByteArray damaged = testsupport::contingut(path);
        shell::copiaReparadaHook() = [pas, error](const char *p) { return pas == QLatin1String(p) ? error : 0; };
        const auto treure = qScopeGuard([] { shell::copiaReparadaHook() = nullptr; });
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        QCOMPARE(d().lastMessage().text, Missatge(44, st::Idioma) + QStringLiteral("\n\n")
                                             + Missatge(1399, st::Idioma).arg(dir, Missatge(causa, st::Idioma)));
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    // The same, for real: the disk fills as the copy is written (by compaction, or row by row: no
    // row it could not write is told as lost from the damaged file), or the folder refuses the
    // names beside the file as too long.
    void workingCopyRealFailureNamesTheCause_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<int>("causa");
        QTest::newRow("full disk") << QStringLiteral("ple") << 1118;
        QTest::newRow("full disk, row by row") << QStringLiteral("pleFiles") << 1118;
        // As a full disk refuses the engine's writes: it keeps no error of the system, and its
        // rollback gives the room back before the disk is looked at.
        QTest::newRow("full disk as the engine meets it") << QStringLiteral("pleDisc") << 1118;
        QTest::newRow("full disk as the engine meets it, row by row") << QStringLiteral("pleFilesDisc") << 1118;
        QTest::newRow("name too long") << QStringLiteral("llarg") << 1120;
    }
    void workingCopyRealFailureNamesTheCause()
    {
        QFETCH(QString, cas);
        QFETCH(int, causa);
        QString path = copaAmbIndexDanyat(QStringLiteral("copiareal"));
        const QString dir = QFileInfo(path).absolutePath();
        if (cas == QLatin1String("llarg")) {
            // The file's own name fits; the repair's names beside it do not.
            const QString llarg = dir + QLatin1Char('/') + QString(236, QLatin1Char('c')) + QStringLiteral(".mdb");
            QVERIFY(QFile::rename(path, llarg));
            path = llarg;
        }
        if (cas.startsWith(QLatin1String("pleFiles"))) {
            // The participants' page damaged, and rows enough that the copy's writes reach its
            // file while the rows are copied.
            {
                store::Database db = store::Database::open(path);
                db.execute(QStringLiteral("create table Arxiu (Id integer primary key, Text text)"));
                db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                          "insert into Arxiu select i, 'ARXIU ' || hex(zeroblob(1000)) from n"));
            }
            shelltest::damageTable(path, QStringLiteral("gim"));
        }
        const QByteArray damaged = testsupport::contingut(path);
        std::optional<testsupport::LimitFitxers> ple;
        std::optional<testsupport::DiscPle> disc;
        const qint64 fins = damaged.size() / (cas.startsWith(QLatin1String("pleFiles")) ? 4 : 2);
        if (cas.endsWith(QLatin1String("Disc")))
            disc.emplace(dir, QStringLiteral(".Copa.mdb.reparacio."), fins);
        else if (cas.startsWith(QLatin1String("ple")))
            ple.emplace(fins);
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        ple.reset();
        disc.reset();
        QCOMPARE(d().lastMessage().text, Missatge(44, st::Idioma) + QStringLiteral("\n\n")
                                             + Missatge(1399, st::Idioma).arg(dir, Missatge(causa, st::Idioma)));
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    }

    // The disk fills once the rows are copied: at the row-by-row copy's last write, while the copy
    // gets the shipped indexes and triggers, while its indexes are made again at its check (also each
    // alone, once its rows refused one made with the others). The
    // user is told the disk is full and where, as while the rows are copied; no index the copy could
    // not write is told as refused by its rows, nothing moves and nothing is left beside the file.
    void workingCopyFullAfterTheRows_data()
    {
        QTest::addColumn<bool>("perFiles");
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("creixer");  // only the copy's growing is refused (what it holds can be written again)
        QTest::addColumn<bool>("disc");     // refused as a full disk refuses the engine's writes (see DiscPle)
        QTest::newRow("compaction, completing") << false << QStringLiteral("completar") << false << false;
        QTest::newRow("compaction, indexes made again") << false << QStringLiteral("verificar") << false << false;
        QTest::newRow("compaction, indexes made again, the copy cannot grow") << false << QStringLiteral("verificar") << true << false;
        // Each index made again alone (the rows refused one made with the others), one of them
        // needing more room than the copy had: the disk full only until the copy is named.
        QTest::newRow("compaction, an index made again alone, the copy cannot grow") << false << QStringLiteral("index") << true << false;
        QTest::newRow("row by row, last write") << true << QStringLiteral("commit") << false << false;
        QTest::newRow("row by row, completing") << true << QStringLiteral("completar") << false << false;
        // The user's views made again, the copy's schema growing past its pages.
        QTest::newRow("row by row, the user's views, the copy cannot grow") << true << QStringLiteral("posteriors") << true << false;
        QTest::newRow("compaction, completing, as the engine meets it") << false << QStringLiteral("completar") << false << true;
        QTest::newRow("compaction, indexes made again, the copy cannot grow, as the engine meets it")
            << false << QStringLiteral("verificar") << true << true;
        QTest::newRow("row by row, last write, as the engine meets it") << true << QStringLiteral("commit") << false << true;
        QTest::newRow("compaction, an index made again alone, the copy cannot grow, as the engine meets it")
            << false << QStringLiteral("index") << true << true;
    }
    void workingCopyFullAfterTheRows()
    {
        QFETCH(bool, perFiles);
        QFETCH(QString, pas);
        QFETCH(bool, creixer);
        QFETCH(bool, disc);
        const QString path = copaAmbIndexDanyat(QStringLiteral("copiaplena"), creixer ? 2000 : 40);
        const QString dir = QFileInfo(path).absolutePath();
        // Two gymnasts share a licence (one's entry is gone from the unique index): the rows refuse
        // it when every index is made again at once; an index of the user's that lost half its
        // entries needs room to be made whole again.
        if (pas == QLatin1String("index")) {
            {
                store::Database db = store::Database::open(path);
                db.execute(QStringLiteral("update gim set Licencia = (select Licencia from gim where Dorsal % 2 = 0 order by Dorsal limit 1) "
                                          "where Dorsal = (select min(Dorsal) from gim where Dorsal % 2 = 1)"));
                db.execute(QStringLiteral("create table Arxiu (Id integer primary key, Text text)"));
                db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                          "insert into Arxiu select i, i || hex(zeroblob(1000)) from n"));
                db.execute(QStringLiteral("create index ArxiuText on Arxiu (Text)"));
            }
            testsupport::treureEntradesIndex(path, QStringLiteral("ArxiuText"), QStringLiteral("Id % 2 = 0"));
        }
        if (pas == QLatin1String("posteriors")) {
            store::Database db = store::Database::open(path);
            for (int i = 1; i <= 6; ++i)
                QCOMPARE(sqlite3_exec(db.handle(), qPrintable(QStringLiteral("create view Vista%1 as select Dorsal, '%2' as t from gim").arg(i).arg(QString(4000, QLatin1Char('v')))),
                                      nullptr, nullptr, nullptr),
                         SQLITE_OK);
        }
        if (perFiles)
            shelltest::damageTable(path, QStringLiteral("gim"));
        const QByteArray damaged = testsupport::contingut(path);
        // From the step on, nothing more can be written on the disk.
        std::optional<testsupport::LimitFitxers> ple;
        std::optional<testsupport::DiscPle> ple2;
        QStringList passos;
        // The copy's size now (0: it may not be written at all).
        const auto midaCopia = [&] {
            qint64 mida = 0;
            for (const QFileInfo &f : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden))
                if (creixer && f.fileName().startsWith(QLatin1String(".Copa.mdb.reparacio.")))
                    mida = qMax(mida, f.size());
            return mida;
        };
        std::optional<qint64> abansDelCheck;
        shell::copiaReparadaHook() = [&](const char *p) {
            passos << QString::fromLatin1(p);
            // An index made again alone may not grow the copy past its size as its check began.
            if (pas == QLatin1String("index") && QLatin1String(p) == QLatin1String("verificar"))
                abansDelCheck = midaCopia();
            if (pas == QLatin1String(p) && !ple && !ple2) {
                const qint64 mida = abansDelCheck.value_or(midaCopia());
                if (disc)
                    ple2.emplace(dir, QStringLiteral(".Copa.mdb.reparacio."), mida);
                else
                    ple.emplace(mida);
            }
            // The disk full while the indexes are made again only: room again once the copy is named.
            if (pas == QLatin1String("index") && QLatin1String(p) == QLatin1String("nom")) {
                ple.reset();
                ple2.reset();
            }
            return 0;
        };
        const auto treure = qScopeGuard([] { shell::copiaReparadaHook() = nullptr; });
        d().answerButton(QMessageBox::Ok);
        d().answerButton(QMessageBox::Ok);
        const Result obert = openCommand(path);
        ple.reset();
        ple2.reset();
        QStringList texts;
        for (const auto &m : d().messages())
            texts << m.text;
        QVERIFY2(obert == Result::Res, qPrintable(texts.join(QStringLiteral("\n---\n"))));
        QVERIFY2(passos.contains(pas), qPrintable(passos.join(QLatin1Char(' '))));
        QCOMPARE(d().lastMessage().text, Missatge(44, st::Idioma) + QStringLiteral("\n\n")
                                             + Missatge(1399, st::Idioma).arg(dir, Missatge(1118, st::Idioma)));
        QCOMPARE(texts.size(), 2);
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

    // The folder where the engine keeps its temporary files (its sorts, as an index is made), as
    // it names them.
    QString carpetaTemporalsMotor(const QString &fitxer)
    {
        store::Database db = store::Database::open(fitxer);
        char *nom = nullptr;
        if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_TEMPFILENAME, &nom) != SQLITE_OK || !nom)
            return {};
        const QString carpeta = QFileInfo(QFile::decodeName(nom)).absolutePath();
        sqlite3_free(nom);
        return carpeta;
    }

    // The disk of the engine's temporary files full (not the file's): the indexes made again from
    // rows too many to be sorted in the engine's cache, by the compaction's check or as the rows
    // are copied one by one. The repair keeps nothing there, so it makes the copy whole; no folder
    // with room is told full.
    void repairWithTheTemporaryFolderFull_data()
    {
        QTest::addColumn<bool>("perFiles");
        QTest::newRow("compaction, indexes made again") << false;
        QTest::newRow("row by row") << true;
    }
    void repairWithTheTemporaryFolderFull()
    {
        QFETCH(bool, perFiles);
        const QString path = copaAmbIndexDanyat(QStringLiteral("temporalsplens"));
        const QString dir = QFileInfo(path).absolutePath();
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("create table Arxiu (Id integer primary key, Text text)"));
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                                      "insert into Arxiu select i, i || hex(zeroblob(1000)) from n"));
            db.execute(QStringLiteral("create index ArxiuText on Arxiu (Text)"));
        }
        testsupport::treureEntradesIndex(path, QStringLiteral("ArxiuText"), QStringLiteral("Id % 2 = 0"));
        if (perFiles)
            shelltest::damageTable(path, QStringLiteral("gim"));
        const QString temporals = carpetaTemporalsMotor(path);
        QVERIFY(!temporals.isEmpty());
        QVERIFY(temporals != dir);
        d().answerButton(QMessageBox::Ok);
        d().answerButton(QMessageBox::Ok);
        Result obert;
        {
            const testsupport::DiscPle ple(temporals, QStringLiteral("etilqs_"), 0);
            obert = openCommand(path);
        }
        QVERIFY2(obert == Result::Obert, qPrintable(told()));
        QCOMPARE(st::NomBaseDades, path);
        // Nothing told lost but the rows of the damaged table copied row by row.
        QVERIFY2(d().messages().size() == (perFiles ? 3 : 2), qPrintable(told()));
        QCOMPARE(d().lastMessage().text, Missatge(1280, st::Idioma).arg(path, dir + QStringLiteral("/Copa.bak")));
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Arxiu")).toInt(), 2000);
        QVERIFY2(db.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'ArxiuText'")).toInt() == 1, qPrintable(told()));
    }

    // A file of the previous release holding a table, view, trigger or index of the user's under the
    // name of an index the open adds (an index defined otherwise, over another table too) opens
    // whole, and keeps it as it was.
    void userObjectNamedLikeARowIndex_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("setup");
        QTest::newRow("table") << "Vincles_Fila" << QStringLiteral("create table [Vincles_Fila] (x);insert into [Vincles_Fila] values ('MEU')");
        QTest::newRow("view") << "concurs_fila" << QStringLiteral("create view [concurs_fila] as select 'MEU' as x");
        QTest::newRow("index") << "Grups_Fila" << QStringLiteral("create index Grups_Fila on Grups (Grup desc)");
        QTest::newRow("index on another table") << "Horari_Fila" << QStringLiteral("create unique index Horari_Fila on gim (Dorsal)");
    }
    void userObjectNamedLikeARowIndex()
    {
        QFETCH(QString, nom);
        QFETCH(QString, setup);
        const QString path = file(QStringLiteral("nomusuari.mdb"));
        QFile::remove(path);
        shelltest::makeFixture(path, testsupport::FixtureSpec{}, QStringLiteral("Copa"));
        const QString objecte = QStringLiteral("select type, sql from sqlite_master where name = ?");
        QList<QVariantList> abans;
        {
            store::Database db = store::Database::open(path);
            for (const QString &index : store::indexosDeFila(false))
                db.execute(QStringLiteral("drop index if exists [%1]").arg(index));
            for (const QString &sql : setup.split(QLatin1Char(';')))
                db.execute(sql);
            abans = db.rows(objecte, {nom});
        }
        QCOMPARE(openCommand(path), Result::Obert);
        store::Database db = store::Database::open(path);
        QCOMPARE(db.rows(objecte, {nom}), abans);
        if (abans.value(0).value(0) != QStringLiteral("index"))
            QCOMPARE(db.scalar(QStringLiteral("select x from [%1]").arg(nom)).toString(), QStringLiteral("MEU"));
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // A query file whose index lost entries is offered the repair as a competition is, asked about
    // and told repaired as the query it is, in the user's language.
    void damagedQueryIndexRepaired_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::newRow("Catalan") << 1;
        QTest::newRow("English") << 3;
    }
    void damagedQueryIndexRepaired()
    {
        QFETCH(int, idioma);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = idioma;
        const QString path = file(QStringLiteral("consultaindex.mdb"));
        QFile::remove(file(QStringLiteral("consultaindex.bak")));
        shelltest::makeQuery(path, QStringLiteral("Consulta"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 60) "
                                      "insert into gim (Dorsal, Cognoms, Licencia) select i, 'Nom ' || i, 5000 + i from n"));
        }
        testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("Dorsal % 2 = 0"));
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().messages().first().text, common::Missatge(1519, idioma));
        // Told repaired as the query it is, not as a competition.
        QCOMPARE(d().lastMessage().text, common::Missatge(1510, st::Idioma).arg(path, file(QStringLiteral("consultaindex.bak"))));
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Licencia > 5000")).toInt(), 60);
    }

    // One data page of a 300-gymnast file scrambled (whole, or its rows' half): the copy holds
    // every row of every other page, the user is told what was lost before the copy replaces the
    // file, and the damaged file is kept.
    void damagedDataPageRepaired_data()
    {
        QTest::addColumn<bool>("wholePage");
        QTest::newRow("whole page") << true;
        QTest::newRow("rows scrambled") << false;
    }
    void damagedDataPageRepaired()
    {
        QFETCH(bool, wholePage);
        const QString path = file(QStringLiteral("page.mdb"));
        QFile::remove(file(QStringLiteral("page.bak")));
        ferCopa(path, 300, QStringLiteral("Page"));
        QMap<qint64, QVariantList> before;
        {
            store::Database db = store::Database::open(path);
            for (const QVariantList &r : db.rows(QStringLiteral("select rowid, * from gim")))
                before.insert(r.value(0).toLongLong(), r);
        }
        QCOMPARE(before.size(), 300);
        const QSet<qint64> onThePage = shelltest::damageDataPage(path, QStringLiteral("gim"), wholePage);
        QVERIFY(!onThePage.isEmpty());
        const QByteArray damaged = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();

        d().answerButton(QMessageBox::Ok);  // repair
        d().answerButton(QMessageBox::Ok);  // take the copy with the rows it lost
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().messages().size(), 3);
        QCOMPARE(d().messages().at(2).text, common::Missatge(1280, st::Idioma).arg(path, file(QStringLiteral("page.bak"))));
        const auto told = d().messages().at(1);
        QCOMPARE(told.title, QStringLiteral("Control Competición"));
        QCOMPARE(told.icon, QMessageBox::Warning);
        QCOMPARE(told.buttons, QMessageBox::Ok | QMessageBox::Cancel);

        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QMap<qint64, QVariantList> after;
        for (const QVariantList &r : db.rows(QStringLiteral("select rowid, * from gim")))
            after.insert(r.value(0).toLongLong(), r);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!onThePage.contains(it.key()))
                QCOMPARE(after.value(it.key()), it.value());
        const int recovered = after.size();
        QVERIFY(recovered < 300);
        QVERIFY(recovered >= 300 - onThePage.size());
        QVERIFY2(told.text.contains(QStringLiteral("gim: recuperades %1 de 300 files").arg(recovered)), qPrintable(told.text));
        QVERIFY(told.text.contains(file(QStringLiteral("page.bak"))));
        // The other tables come through whole.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 1200);
        QCOMPARE(st::NomBaseDades, path);
        QFile bak(file(QStringLiteral("page.bak")));
        QVERIFY(bak.open(QIODevice::ReadOnly));
        QCOMPARE(bak.readAll(), damaged);
    }

    // Told what the copy lost, the user may keep the damaged file as it is.
    void lossDeclinedChangesNothing()
    {
        const QString path = file(QStringLiteral("keep.mdb"));
        ferCopa(path, 300, QStringLiteral("Keep"));
        shelltest::damageDataPage(path, QStringLiteral("gim"), true);
        const QByteArray damaged = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        d().answerButton(QMessageBox::Ok);
        d().answerButton(QMessageBox::Cancel);
        QCOMPARE(openCommand(path), Result::Res);
        QCOMPARE(d().messages().size(), 2);
        QCOMPARE(st::NomBaseDades, QString());
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("keep.bak"))));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("keepNew.mdb"))));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), damaged);
    }

    void damagedFileRepairDeclined()
    {
        const QString path = file(QStringLiteral("declined.mdb"));
        ferCopa(path, 300, QStringLiteral("Declined"));
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        d().answerButton(QMessageBox::Cancel);
        QCOMPARE(openCommand(path), Result::Res);
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(st::NomBaseDades, QString());
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("declined.bak"))));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A repair that cannot give a sound copy with the competition's settings leaves everything as
    // it was, the older backup included.
    void failedRepairChangesNothing()
    {
        const QString path = file(QStringLiteral("lost.mdb"));
        ferCopa(path, 20, QStringLiteral("Lost"));
        shelltest::damageTable(path, QStringLiteral("Dades"));
        QFile old(file(QStringLiteral("lost.bak")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older backup");
        old.close();
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        const shell::ResultatReparacio r = shell::repararFitxer(path);
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("older backup"));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("lostNew.mdb"))));
    }

    // Compaction when it gives a sound copy, a table-by-table copy when it does not; either way
    // the damaged file is kept as the backup and the copy holds the settings row.
    void repairPaths_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("salvaged");
        QTest::newRow("the free pages' list") << QString() << false;
        QTest::newRow("an index without an entry") << QStringLiteral("gim_Licencia") << false;
        QTest::newRow("rows of a table") << QStringLiteral("gim") << true;
    }
    void repairPaths()
    {
        QFETCH(QString, damage);
        QFETCH(bool, salvaged);
        const QString path = file(QStringLiteral("paths.mdb"));
        QFile::remove(file(QStringLiteral("paths.bak")));
        ferCopa(path, 300, QStringLiteral("Paths"));
        qint64 licencia = 0;
        if (damage == QLatin1String("gim")) {
            shelltest::damageTable(path, damage);
        } else {
            // An index that lost an entry, which a compaction copies as it is.
            if (!damage.isEmpty()) {
                store::Database db = store::Database::open(path);
                licencia = db.scalar(QStringLiteral("select Licencia from gim where Dorsal = 100")).toLongLong();
                QVERIFY(licencia != 0);
                db.close();
                perdreEntradaLicencia(path, licencia);
                store::Database danyat = store::Database::open(path);
                QVERIFY(!danyat.integrityProblems().isEmpty());
            }
            // Damage the engine's check finds where the compaction does not read.
            testsupport::danyarPaginesLliures(path);
        }
        const shell::ResultatReparacio r = shell::repararFitxer(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.salvat, salvaged);
        QVERIFY(QFileInfo::exists(file(QStringLiteral("paths.bak"))));
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("pathsNew.mdb"))));
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select Titol from Dades")).toString(), QStringLiteral("Paths"));
        const int rows = db.scalar(QStringLiteral("select count(*) from gim")).toInt();
        // A table whose root page was damaged keeps the rows of its other pages, found by their shape.
        QCOMPARE(rows, 300);
        // A row-by-row copy says per table what it recovered, and what it lost.
        QCOMPARE(r.taules.isEmpty(), !salvaged);
        for (const shell::TaulaRecuperada &t : r.taules)
            QCOMPARE(t.perdudes(), qint64(0));
        QCOMPARE(r.ambPerdues().size(), 0);
        // The other tables come through whole.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 1200);
        // The compaction's indexes were made again from its rows: the participant is found by hers.
        if (licencia != 0)
            QCOMPARE(db.scalar(QStringLiteral("select Dorsal from gim indexed by gim_Licencia where Licencia = ?"), {licencia}).toInt(), 100);
    }

    // Whatever damage a repair mends, the repaired file is a whole competition: the triggers and
    // indexes as shipped (never the damaged file's own, here dropped or altered), every participant on an
    // integer key no other holds (two shared one, one had none), the counter above every key in
    // gim and Baixes; so a newcomer added afterwards, by the form or by the list, gets a key of her
    // own and the desk stores and accepts her exercise.
    void newcomerKeyedAfterRepair_data()
    {
        QTest::addColumn<bool>("pagina");
        QTest::addColumn<bool>("perFitxa");
        QTest::addColumn<bool>("acceptar");
        for (const bool pagina : {true, false})
            for (const bool perFitxa : {true, false})
                for (const bool acceptar : {false, true})
                    QTest::addRow("%s, newcomer by the %s, %s", pagina ? "page of Rot" : "index", perFitxa ? "form" : "list",
                                  acceptar ? "accepted" : "stored")
                        << pagina << perFitxa << acceptar;
    }
    void newcomerKeyedAfterRepair()
    {
        QFETCH(bool, pagina);
        QFETCH(bool, perFitxa);
        QFETCH(bool, acceptar);
        const QString path = file(QStringLiteral("newcomer.mdb"));
        QFile::remove(path);
        QFile::remove(file(QStringLiteral("newcomer.bak")));
        testsupport::FixtureSpec spec;
        spec.individuals = 300;
        spec.withMarks = false;
        shelltest::makeFixture(path, spec, QStringLiteral("Newcomer"));
        QString categoria;
        {
            store::Database db = store::Database::open(path);
            categoria = db.scalar(QStringLiteral("select Categoria from gim where Dorsal = 10")).toString();
            db.execute(QStringLiteral("drop trigger gim_IdGim_Nova"));
            db.execute(QStringLiteral("drop trigger gim_IdGim_Buida"));
            db.execute(QStringLiteral("drop index gim_Categoria"));
            db.execute(QStringLiteral("drop index Rot_OrdrePas"));
            db.execute(QStringLiteral("drop index Rot_NumCon"));
            db.execute(QStringLiteral("create index Rot_NumCon on Rot (Num)"));
            db.execute(QStringLiteral("update gim set IdGim = (select IdGim from gim where Dorsal = 10) where Dorsal = 11"));
            db.execute(QStringLiteral("update gim set IdGim = null where Dorsal = 12"));
            db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, IdGim) values ('BAIXA, Gimnasta', 800, 5000)"));
            db.execute(QStringLiteral("update Dades set UltimaClauGim = 1"));
            // A text to clean whose note the damage lost.
            db.execute(QStringLiteral("update gim set Club = ? where Dorsal = 20"), {QStringLiteral("Club\u00A0Nou ")});
            db.execute(QStringLiteral("delete from TextosPerNetejar"));
        }
        if (pagina)
            QVERIFY(!shelltest::damageDataPage(path, QStringLiteral("Rot"), true).isEmpty());
        else
            shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        const shell::ResultatReparacio r = shell::repararFitxer(path);
        QVERIFY2(r.ok, qPrintable(r.error));

        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        store::Database plantilla = store::Database::open(common::Paths::programFile(QStringLiteral("Gim~¬.mdb")));
        const QString esquema = QStringLiteral("select type, name, sql from sqlite_master where type in ('trigger', 'index') "
                                               "and sql is not null order by name");
        QCOMPARE(db.rows(esquema), plantilla.rows(esquema));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where typeof(IdGim) <> 'integer' or IdGim <= 0")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("select count(distinct IdGim) from gim")), db.scalar(QStringLiteral("select count(*) from gim")));
        QVERIFY(db.scalar(QStringLiteral("select UltimaClauGim from Dades")).toLongLong() >= 5000);
        // Noted again by the repair, as the triggers note it: the next open cleans it.
        QCOMPARE(db.rows(QStringLiteral("select Taula, Fila from TextosPerNetejar")), (QList<QVariantList>{{"gim", 20}}));
        QCOMPARE(store::netejarTextosDesats(db), 1);
        QCOMPARE(db.scalar(QStringLiteral("select Club from gim where Dorsal = 20")).toString(), QStringLiteral("Club Nou"));

        // The newcomer, tagged as the test's own.
        const qint64 bib = 900;
        if (perFitxa) {
            testsupport::passos::afegir(db, bib, QStringLiteral("NOVA, Gimnasta"), categoria, 0, {1});
        } else {
            competition_window::llista::afegirParticipant(db, QStringLiteral("NOVA, Gimnasta"), bib);
            db.execute(QStringLiteral("update gim set Categoria = ? where Dorsal = ?"), {categoria, bib});
            testsupport::passos::recollocar(db, bib, {1});
        }
        db.execute(QStringLiteral("update gim set free3 = 'NOVA' where Dorsal = ?"), {bib});
        const QVariantList clau = db.rows(QStringLiteral("select typeof(IdGim), IdGim from gim where free3 = 'NOVA'")).value(0);
        QCOMPARE(clau.value(0).toString(), QStringLiteral("integer"));
        QVERIFY(clau.value(1).toLongLong() > 5000);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where IdGim = ?"), {clau.value(1)}).toInt(), 1);
        const QString exercici = QStringLiteral("select Rot.Control, Rot.D1, Rot.TOTAL from Rot join gim on gim.Dorsal = Rot.Num "
                                                "where gim.free3 = 'NOVA' and Rot.Aparell = 1");
        QCOMPARE(db.rows(exercici).size(), 1);

        // The desk, as the scoring window runs it.
        shelltest::Taula taula(db, bib);
        scoring::DeskEngine &desk = taula.desk;
        QVERIFY(desk.teExercici());
        QCOMPARE(desk.exercici().num, int(bib));
        const auto caixa = [&](scoring::Caixa::Kind c, int i, const QString &v) {
            desk.entrarCaixa({c, i});
            desk.setText({c, i}, v);
            desk.sortirCaixa({c, i});
        };
        caixa(scoring::Caixa::D, 0, QStringLiteral("3.45"));
        if (!acceptar) {
            // The scorer moves on: the mark typed is stored on her exercise, still open.
            desk.setTxNum(QStringLiteral("10"));
            desk.BuscarNum();
            const QVariantList fila = db.rows(exercici).value(0);
            QCOMPARE(fila.value(0).toInt(), 0);
            QCOMPARE(fila.value(1).toString(), QStringLiteral("03.450"));
            return;
        }
        caixa(scoring::Caixa::D, 2, QStringLiteral("3.4"));
        caixa(scoring::Caixa::Penal, 0, QStringLiteral("0.3"));
        int e = 2;
        for (const char *v : {"8.1", "8.3", "7.9", "8"})
            caixa(scoring::Caixa::E, e++, QString::fromLatin1(v));
        desk.AcceptarExercici();
        QCOMPARE(db.rows(exercici).value(0), (QVariantList{1, QStringLiteral("03.450"), QStringLiteral("14.600")}));
    }

    // The program killed at each step of a repair's replacement (its note written, the backup
    // made, the copy in place): a whole competition stays at the file's name throughout, and the
    // next start finishes the repair: the repaired competition at the name, the damaged file kept
    // whole as the backup, nothing else left beside them.
    void killedRepairFinishedAtStart_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("pagina");
        QTest::addColumn<bool>("ocupat");  // a file of the user's takes the backup's name before the start
        for (const char *pas : {"nota", "copiaSeguretat", "substituida"})
            for (const bool pagina : {true, false})
                QTest::addRow("killed at %s, %s", pas, pagina ? "page of gim" : "index") << QString::fromLatin1(pas) << pagina << false;
        QTest::addRow("killed at nota, the backup's name taken since") << QStringLiteral("nota") << true << true;
    }
    void killedRepairFinishedAtStart()
    {
        QFETCH(QString, pas);
        QFETCH(bool, pagina);
        QFETCH(bool, ocupat);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("killed"), 300, QStringLiteral("Killed"));
        QVERIFY(!path.isEmpty());
        if (pagina)
            shelltest::damageDataPage(path, QStringLiteral("gim"), true);
        else
            shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        const QByteArray damaged = testsupport::contingut(path);
        w.reset();

        QVERIFY(testsupport::fillMatat("TST_REPARACIO_TALL", env->root() + QLatin1Char('|') + path + QLatin1Char('|') + pas));
        // A whole competition at the name: the damaged file as it was, or the repaired one.
        QVERIFY2(QFileInfo(path).isFile(), "no file at the competition's name");
        const QByteArray atTheName = testsupport::contingut(path);
        if (atTheName != damaged) {
            store::Database db = store::Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
        }

        if (ocupat) {
            QFile user(dir + QStringLiteral("/Copa.bak"));
            QVERIFY(user.open(QIODevice::NewOnly));
            user.write("the user's");
        }
        const QString backup = ocupat ? QStringLiteral("Copa1.bak") : QStringLiteral("Copa.bak");

        // The next start finishes it, and says where each file is.
        w = std::make_unique<MDIForm1>();
        w->carregar();
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().lastMessage().text, common::Missatge(1296, st::Idioma).arg(path) + QStringLiteral("\n\n")
                                             + common::Missatge(1283, st::Idioma).arg(dir + QLatin1Char('/') + backup));
        d().clear();
        QCOMPARE(testsupport::contingut(dir + QLatin1Char('/') + backup), damaged);
        if (ocupat)
            QCOMPARE(testsupport::contingut(dir + QStringLiteral("/Copa.bak")), QByteArray("the user's"));
        QVERIFY(QFileInfo(path).isFile());
        {
            store::Database db = store::Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
            QCOMPARE(db.scalar(QStringLiteral("select Titol from Dades")).toString(), QStringLiteral("Killed"));
            // The triggers as a file the program makes holds them.
            store::Database plantilla = store::Database::open(common::Paths::programFile(QStringLiteral("Gim~¬.mdb")));
            const QString disparadors = QStringLiteral("select name, sql from sqlite_master where type = 'trigger' order by name");
            QCOMPARE(db.rows(disparadors), plantilla.rows(disparadors));
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 1200);
        }
        QStringList left{QStringLiteral("Copa.bak"), QStringLiteral("Copa.mdb")};
        if (ocupat)
            left << backup;
        QStringList there = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        there.sort();
        left.sort();
        QCOMPARE(there, left);
        QCOMPARE(common::Settings::read(QStringLiteral("Reparacio"), QStringLiteral("Pendents")), QString());
        // The repaired file opens as any other.
        QCOMPARE(openCommand(path), Result::Obert);
        QVERIFY(d().messages().isEmpty());
    }

    // A repair stopped at each of its steps (its copy's file made, the user asked, its note written,
    // the backup made, the copy at the name), then something else happens before the next start or
    // an opening on a computer that does not know of it (nothing; another computer writes to the
    // file at the name; the user moves or copies another competition to the name; a file of the
    // user's at the copy's name): the stopped repair is finished only over the damaged file it read
    // and only with the copy it made; otherwise nothing is moved or removed and the user is told
    // where each file is. Every file of the folder is checked by what it holds.
    void stoppedRepairFinishedOnlyOverItsOwnFiles_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("despres");
        QTest::addColumn<bool>("inici");
        for (const char *pas : {"copia", "pregunta", "nota", "copiaSeguretat", "substituida"})
            for (const char *despres : {"nothing", "written elsewhere", "moved over", "copied over", "user's file at the copy's name"})
                for (const bool inici : {true, false})
                    QTest::addRow("stopped at %s, %s, %s", pas, despres, inici ? "start" : "open")
                        << QString::fromLatin1(pas) << QString::fromLatin1(despres) << inici;
    }
    void stoppedRepairFinishedOnlyOverItsOwnFiles()
    {
        QFETCH(QString, pas);
        QFETCH(QString, despres);
        QFETCH(bool, inici);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("stopped"), 60, QStringLiteral("Killed"));
        QVERIFY(!path.isEmpty());
        const QString other = env->path(QStringLiteral("files/Other.mdb"));
        QFile::remove(other);
        const QString copy = dir + QStringLiteral("/CopaNew.mdb");
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        shelltest::makeCompetition(other, QStringLiteral("Other"));
        w.reset();
        QVERIFY(testsupport::fillMatat("TST_REPARACIO_TALL", env->root() + QLatin1Char('|') + path + QLatin1Char('|') + pas));

        // What the stop left at the name, before anything else happens.
        const bool substituida = pas == QLatin1String("substituida");
        const bool abansDeNota = pas == QLatin1String("copia") || pas == QLatin1String("pregunta");
        QString alNom = substituida ? QStringLiteral("Killed") : QStringLiteral("Killed damaged");
        if (despres == QLatin1String("written elsewhere")) {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("update Dades set Titol = 'Elsewhere'"));
            alNom.replace(QStringLiteral("Killed"), QStringLiteral("Elsewhere"));
        } else if (despres == QLatin1String("moved over")) {
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::copy(other, path));
            alNom = QStringLiteral("Other");
        } else if (despres == QLatin1String("copied over")) {
            escriureDins(path, testsupport::contingut(other));
            alNom = QStringLiteral("Other");
        } else if (despres == QLatin1String("user's file at the copy's name")) {
            QFile::remove(copy);
            QFile user(copy);
            QVERIFY(user.open(QIODevice::NewOnly));
            user.write("the user's");
        }

        // What must be found after: the repair finished only when nothing else happened to the
        // damaged file at the name and to the copy (or, once the copy had the name, whatever was
        // done to it stays); else every file where it was, and told.
        QStringList expected;
        QStringList told;
        const bool userAtCopy = despres == QLatin1String("user's file at the copy's name");
        const QString backupTold = common::Missatge(1283, st::Idioma).arg(dir + QStringLiteral("/Copa.bak"));
        if (abansDeNota) {
            // A copy the user never took is dropped; nothing else changes. A file of other bytes at
            // the copy's name stays, told.
            expected << QStringLiteral("Copa.mdb=") + alNom;
            if (userAtCopy) {
                expected << QStringLiteral("CopaNew.mdb=the user's");
                if (pas == QLatin1String("pregunta"))
                    told << common::Missatge(1281, st::Idioma).arg(path) << common::Missatge(1297, st::Idioma).arg(copy);
            }
        } else if (despres == QLatin1String("nothing")) {
            expected << QStringLiteral("Copa.bak=Killed damaged") << QStringLiteral("Copa.mdb=Killed");
            told << common::Missatge(1296, st::Idioma).arg(path) << backupTold;
        } else if (substituida) {
            expected << QStringLiteral("Copa.bak=Killed damaged") << QStringLiteral("Copa.mdb=") + alNom;
            if (userAtCopy)
                expected << QStringLiteral("CopaNew.mdb=the user's");
            // Another file moved to the name: the copy is neither there nor at its own name.
            told << common::Missatge(despres == QLatin1String("moved over") ? 1281 : 1296, st::Idioma).arg(path) << backupTold;
        } else {
            if (pas == QLatin1String("copiaSeguretat"))
                expected << QStringLiteral("Copa.bak=Killed damaged");
            expected << QStringLiteral("Copa.mdb=") + alNom
                     << (userAtCopy ? QStringLiteral("CopaNew.mdb=the user's") : QStringLiteral("CopaNew.mdb=Killed"));
            told << common::Missatge(1281, st::Idioma).arg(path) << common::Missatge(userAtCopy ? 1297 : 1282, st::Idioma).arg(copy);
            if (pas == QLatin1String("copiaSeguretat"))
                told << backupTold;
        }

        if (!inici)
            common::Settings::write(QStringLiteral("Reparacio"), QStringLiteral("Pendents"), QString());
        w = std::make_unique<MDIForm1>();
        if (!told.isEmpty())
            d().answerButton(QMessageBox::Ok);
        w->carregar();
        if (!inici) {
            QVERIFY(d().messages().isEmpty());
            // The damaged file, when it is still at the name, is not repaired again here.
            d().answerButton(QMessageBox::Cancel);
            openCommand(path);
        }
        d().buttonAnswers.clear();
        const QString recovery = told.join(QStringLiteral("\n\n"));
        QStringList shown;
        for (const auto &m : d().messages())
            if (m.text != common::Missatge(1094, st::Idioma))
                shown << m.text;
        QCOMPARE(shown, recovery.isEmpty() ? QStringList() : QStringList{recovery});
        expected.sort();
        QCOMPARE(perEtiquetes(dir), expected);
        QCOMPARE(common::Settings::read(QStringLiteral("Reparacio"), QStringLiteral("Pendents")), QString());
        QCOMPARE(testsupport::contingut(other), testsupport::contingut(other));
    }

    // One table for a repair stopped at its question, at its note, while its backup's bytes are
    // written or before its note is removed; then nothing else, or another connection opens the copy
    // (once it has the name: the competition) and writes in it, or the competition is named
    // "Copa.bak" (its own backup name); then the next start, or an opening on a computer that does
    // not know of it. Every file of the folder is what it must be by its tag (no temporary file of
    // the repair's is left), and the user is told once where the competition, the backup and any
    // copy are.
    void stoppedRepairTable_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<QString>("despres");
        QTest::addColumn<bool>("inici");
        for (const char *pas : {"notaTemporal", "pregunta", "nota", "copiantCopiaSeguretat", "substituida"})
            for (const char *despres : {"nothing", "copy written", "named bak"})
                for (const bool inici : {true, false})
                    QTest::addRow("stopped at %s, %s, %s", pas, despres, inici ? "start" : "open")
                        << QString::fromLatin1(pas) << QString::fromLatin1(despres) << inici;
    }
    void stoppedRepairTable()
    {
        QFETCH(QString, pas);
        QFETCH(QString, despres);
        QFETCH(bool, inici);
        const bool bak = despres == QLatin1String("named bak");
        const QString name = bak ? QStringLiteral("Copa.bak") : QStringLiteral("Copa.mdb");
        const QString backup = bak ? QStringLiteral("Copa1.bak") : QStringLiteral("Copa.bak");
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("table"), 60, QStringLiteral("Killed"), name);
        QVERIFY(!path.isEmpty());
        const QString copy = dir + QStringLiteral("/CopaNew.mdb");
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        w.reset();
        QVERIFY(testsupport::fillMatat("TST_REPARACIO_TALL", env->root() + QLatin1Char('|') + path + QLatin1Char('|') + pas));
        if (pas == QLatin1String("notaTemporal"))
            QCOMPARE(perEtiquetes(dir).size(), 2);

        // Another connection works in the copy: a participant and a mark, and the title as a tag.
        const bool substituida = pas == QLatin1String("substituida");
        if (despres == QLatin1String("copy written") && pas != QLatin1String("notaTemporal")) {
            store::Database db = store::Database::open(substituida ? path : copy);
            db.execute(QStringLiteral("update Dades set Titol = 'Elsewhere'"));
            db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria) select max(Dorsal) + 1, 'NEWCOMER', Categoria from gim"));
            db.execute(QStringLiteral("update Rot set D1 = '9.500' where rowid = (select min(rowid) from Rot)"));
        }

        QStringList expected, told;
        const QString damaged = name + QStringLiteral("=Killed damaged");
        if (pas == QLatin1String("notaTemporal")) {
            expected << damaged;
        } else if (pas == QLatin1String("pregunta") || (despres == QLatin1String("copy written") && !substituida)) {
            // The repair's own copy goes unless someone wrote in it: then it stays, and is told.
            expected << damaged;
            if (despres == QLatin1String("copy written")) {
                expected << QStringLiteral("CopaNew.mdb=Elsewhere");
                told << common::Missatge(1281, st::Idioma).arg(path) << common::Missatge(1297, st::Idioma).arg(copy);
            }
        } else {
            // Finished: the copy at the name, the damaged bytes in a file of their own (never the
            // competition's own name), told.
            expected << backup + QStringLiteral("=Killed damaged")
                     << name + (despres == QLatin1String("copy written") ? QStringLiteral("=Elsewhere") : QStringLiteral("=Killed"));
            told << common::Missatge(1296, st::Idioma).arg(path) << common::Missatge(1283, st::Idioma).arg(dir + QLatin1Char('/') + backup);
        }

        if (!inici)
            common::Settings::write(QStringLiteral("Reparacio"), QStringLiteral("Pendents"), QString());
        // A damaged file still at the name is not repaired again here.
        DialegsAmbAccio dialegs;
        dialegs.cancelarSi = common::Missatge(1094, st::Idioma);
        common::Dialogs::setBackend(&dialegs);
        w = std::make_unique<MDIForm1>();
        w->carregar();
        if (!inici) {
            QVERIFY(dialegs.messages().isEmpty());
            dialegs.answerFile(path);
            w->OBRIRCOMPETICIO(CallerObrir::OrdreObrir);
        }
        common::Dialogs::setBackend(&d());
        QStringList shown;
        for (const auto &m : dialegs.messages())
            if (m.text != common::Missatge(1094, st::Idioma))
                shown << m.text;
        QCOMPARE(shown, told.isEmpty() ? QStringList() : QStringList{told.join(QStringLiteral("\n\n"))});
        expected.sort();
        QCOMPARE(perEtiquetes(dir), expected);
        QCOMPARE(common::Settings::read(QStringLiteral("Reparacio"), QStringLiteral("Pendents")), QString());
        if (despres == QLatin1String("copy written") && pas != QLatin1String("notaTemporal")) {
            store::Database db = store::Database::open(substituida ? path : copy);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Cognoms = 'NEWCOMER'")).toInt(), 1);
        }
    }

    // Another computer repairs the file (or finishes a stopped repair of it) while this one asks
    // whether to repair it: once held, the file opens as it is, so it is opened, not repaired again
    // (its backup would be the repaired competition).
    void repairedElsewhereWhileAsked()
    {
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("elsewhere"), 60, QStringLiteral("Twice"));
        QVERIFY(!path.isEmpty());
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        DialegsAmbAccio dialegs;
        dialegs.quan = common::Missatge(1094, st::Idioma);
        dialegs.accio = [&] { QVERIFY(shell::repararFitxer(path).ok); };
        common::Dialogs::setBackend(&dialegs);
        dialegs.answerButton(QMessageBox::Ok);  // repair
        dialegs.answerButton(QMessageBox::Ok);  // told it opens as it is
        dialegs.answerFile(path);
        const Result opened = w->OBRIRCOMPETICIO(CallerObrir::OrdreObrir);
        common::Dialogs::setBackend(&d());
        QVERIFY(!dialegs.accio);
        QCOMPARE(opened, Result::Obert);
        QCOMPARE(dialegs.messages().size(), 2);
        QCOMPARE(dialegs.messages().at(1).text, common::Missatge(1299, st::Idioma).arg(path));
        QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.bak=Twice damaged"), QStringLiteral("Copa.mdb=Twice")}));
        QCOMPARE(st::NomBaseDades, path);
    }

    // An opening (another computer's, another window's) while a run is at its repair: while the copy
    // is made, while the question is up, and while a start's recovery holds the file to finish a
    // stopped repair. It is left to that run: nothing of it is removed, and it then finishes.
    void runAtItIsLeftToIt_data()
    {
        QTest::addColumn<QString>("quan");
        QTest::newRow("the copy being made") << QStringLiteral("copia");
        QTest::newRow("the question up") << QStringLiteral("pregunta");
        QTest::newRow("a recovery holding the file") << QStringLiteral("recuperacio");
    }
    void runAtItIsLeftToIt()
    {
        QFETCH(QString, quan);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("live"), 60, QStringLiteral("Live"));
        QVERIFY(!path.isEmpty());
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        QStringList during;
        const auto another = [&] {
            // The run holds the file all the while: a longer wait for it changes nothing.
            const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
            store::setEsperaBloqueigMs(50);
            const QStringList before = perEtiquetes(dir);
            QCOMPARE(shell::recuperarReparacio(path).estat, shell::RecuperacioReparacio::Estat::EnCurs);
            QCOMPARE(perEtiquetes(dir), before);
            during = before;
        };
        if (quan == QLatin1String("recuperacio")) {
            w.reset();
            QVERIFY(testsupport::fillMatat("TST_REPARACIO_TALL", env->root() + QLatin1Char('|') + path + QStringLiteral("|nota")));
            {
                const shell::FitxerRetingut held(path, 0, true);
                QCOMPARE(held.estat(), shell::FitxerRetingut::Estat::Retingut);
                another();
            }
            QCOMPARE(shell::recuperarReparacio(path).estat, shell::RecuperacioReparacio::Estat::Acabada);
        } else {
            const shell::ResultatReparacio preparada = shell::prepararReparacio(path, QString(), [&](const char *step) {
                if (quan == QLatin1String(step))
                    another();
            });
            QVERIFY2(preparada.ok, qPrintable(preparada.error));
            if (quan == QLatin1String("pregunta"))
                another();
            QVERIFY(shell::completarReparacio(path, preparada).ok);
        }
        QVERIFY(!during.isEmpty());
        QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.bak=Live damaged"), QStringLiteral("Copa.mdb=Live")}));
    }

    // A writer that ignores the engine's locks (a copy made over the file) while the repair holds
    // it: after the note, or once the backup is named, no backup holds other bytes than those the
    // repair read and the copy takes the name over nothing but them.
    void heldFileRewrittenDuringTheReplacement_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::newRow("after the note") << QStringLiteral("nota");
        QTest::newRow("while the backup is written") << QStringLiteral("copiantCopiaSeguretat");
    }
    void heldFileRewrittenDuringTheReplacement()
    {
        QFETCH(QString, pas);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("rewritten"), 60, QStringLiteral("Rewritten"));
        QVERIFY(!path.isEmpty());
        const QString other = env->path(QStringLiteral("files/OtherRewritten.mdb"));
        QFile::remove(other);
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        shelltest::makeCompetition(other, QStringLiteral("Other"));
        shell::ResultatReparacio r;
        {
            const shell::ResultatReparacio preparada = shell::prepararReparacio(path);
            QVERIFY2(preparada.ok, qPrintable(preparada.error));
            r = shell::completarReparacio(path, preparada, [&](const char *step) {
                if (pas == QLatin1String(step))
                    escriureDins(path, testsupport::contingut(other));
            });
        }
        if (pas == QLatin1String("nota")) {
            QVERIFY(!r.ok);
            QVERIFY(r.canviat);
            QVERIFY(r.copiaSeguretat.isEmpty());
            QCOMPARE(perEtiquetes(dir), QStringList{QStringLiteral("Copa.mdb=Other")});
        } else {
            // The bytes were read before the rewrite: the backup holds the damaged file as read.
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.bak=Rewritten damaged"), QStringLiteral("Copa.mdb=Rewritten")}));
        }
    }

    // Another computer (or another window) at the file while the question about the copy's losses
    // is on screen: it cannot write the file until the copy has its name, so no write of its is
    // left only in the backup; a competition moved or copied to the name meanwhile stops the
    // replacement, with the damaged file kept as it was read; a file put at the backup's told name
    // makes the backup take a free one.
    void repairHoldsTheFileDuringTheQuestion_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("another computer writes") << QStringLiteral("written elsewhere");
        QTest::newRow("a competition moved to the name") << QStringLiteral("moved over");
        QTest::newRow("a competition copied over the name") << QStringLiteral("copied over");
        QTest::newRow("a file at the backup's name") << QStringLiteral("backup taken");
        QTest::newRow("the copy written") << QStringLiteral("copy written");
    }
    void repairHoldsTheFileDuringTheQuestion()
    {
        QFETCH(QString, meanwhile);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("held"), 300, QStringLiteral("Held"));
        QVERIFY(!path.isEmpty());
        const QString other = env->path(QStringLiteral("files/OtherHeld.mdb"));
        QFile::remove(other);
        QVERIFY(!shelltest::damageDataPage(path, QStringLiteral("gim"), true).isEmpty());
        shelltest::makeCompetition(other, QStringLiteral("Other"));
        // Another computer has the file open from before.
        store::Database elsewhere = store::Database::open(path);
        sqlite3_busy_timeout(elsewhere.handle(), 0);

        bool refused = false;
        DialegsAmbAccio dialegs;
        dialegs.quan = QStringLiteral("La còpia reparada no ha pogut");
        dialegs.accio = [&] {
            if (meanwhile == QLatin1String("written elsewhere")) {
                try {
                    elsewhere.execute(QStringLiteral("update Dades set Titol = 'Elsewhere'"));
                } catch (const store::StoreError &) {
                    refused = true;
                }
            } else if (meanwhile == QLatin1String("moved over")) {
                QFile::remove(path);
                QFile::copy(other, path);
            } else if (meanwhile == QLatin1String("copied over")) {
                escriureDins(path, testsupport::contingut(other));
            } else if (meanwhile == QLatin1String("copy written")) {
                store::Database copy = store::Database::open(dir + QStringLiteral("/CopaNew.mdb"));
                copy.execute(QStringLiteral("update Dades set Titol = 'Elsewhere'"));
            } else {
                QFile user(dir + QStringLiteral("/Copa.bak"));
                QVERIFY(user.open(QIODevice::NewOnly));
                user.write("the user's");
            }
        };
        common::Dialogs::setBackend(&dialegs);
        dialegs.answerButton(QMessageBox::Ok);  // repair
        dialegs.answerButton(QMessageBox::Ok);  // take the copy with the rows it lost
        dialegs.answerFile(path);
        const Result opened = w->OBRIRCOMPETICIO(CallerObrir::OrdreObrir);
        common::Dialogs::setBackend(&d());
        QVERIFY(!dialegs.accio);
        const auto last = dialegs.lastMessage();

        if (meanwhile == QLatin1String("written elsewhere") || meanwhile == QLatin1String("backup taken")) {
            const QString backup = dir + (meanwhile == QLatin1String("backup taken") ? QStringLiteral("/Copa1.bak") : QStringLiteral("/Copa.bak"));
            QCOMPARE(opened, Result::Obert);
            QCOMPARE(last.text, common::Missatge(1280, st::Idioma).arg(path, backup));
            QStringList expected{QStringLiteral("Copa.bak=Held damaged"), QStringLiteral("Copa.mdb=Held")};
            if (meanwhile == QLatin1String("backup taken")) {
                expected = QStringList{QStringLiteral("Copa.bak=the user's"), QStringLiteral("Copa.mdb=Held"), QStringLiteral("Copa1.bak=Held damaged")};
            } else {
                // Its write was refused while the file was held, and it is told so.
                QVERIFY(refused);
            }
            QCOMPARE(perEtiquetes(dir), expected);
            if (meanwhile == QLatin1String("written elsewhere")) {
                // Written again once the repair is over, it is in the competition.
                store::Database again = store::Database::open(path);
                again.execute(QStringLiteral("update Dades set Titol = 'Elsewhere'"));
                QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.bak=Held damaged"), QStringLiteral("Copa.mdb=Elsewhere")}));
            }
            return;
        }
        // Replaced while the question was up: nothing moves, the damaged file as it was read is kept
        // when its bytes were still those (a copy made over it wrote them away). A copy written in
        // is the writer's: it stays, and is told.
        QCOMPARE(last.icon, QMessageBox::Critical);
        QString told = common::Missatge(1287, st::Idioma).arg(path);
        if (meanwhile == QLatin1String("copy written")) {
            QCOMPARE(last.text, told + QStringLiteral("\n\n") + common::Missatge(1297, st::Idioma).arg(dir + QStringLiteral("/CopaNew.mdb")));
            QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.mdb=Held damaged"), QStringLiteral("CopaNew.mdb=Elsewhere")}));
            return;
        }
        QStringList expected{QStringLiteral("Copa.mdb=Other")};
        if (meanwhile == QLatin1String("moved over")) {
            told += QStringLiteral("\n\n") + common::Missatge(1283, st::Idioma).arg(dir + QStringLiteral("/Copa.bak"));
            expected.prepend(QStringLiteral("Copa.bak=Held damaged"));
        }
        QCOMPARE(last.text, told);
        QCOMPARE(perEtiquetes(dir), expected);
        QCOMPARE(common::Settings::read(QStringLiteral("Reparacio"), QStringLiteral("Pendents")), QString());
    }

    // A note beside the competition that cannot show which files it was made for (an older
    // version's, or one naming another file of the folder as the copy, a backup name the disk
    // cannot hold or that a NUL cuts to an existing name, the competition itself as the backup):
    // nothing is moved or removed on its word, and the user is told.
    void strayNotesMoveNothing_data()
    {
        QTest::addColumn<QByteArray>("nota");
        QTest::addColumn<bool>("inici");
        const QByteArray v1 = "torvel reparacio 1\n";
        const QByteArray id = " 1 1 0 1 " + QByteArray(64, 'a');
        QTest::newRow("another competition as the copy") << v1 + "Copa.bak\nOther.mdb\n" << false;
        QTest::newRow("another competition as the copy, at start") << v1 + "Copa.bak\nOther.mdb\n" << true;
        QTest::newRow("a text file as the copy") << v1 + "Copa.bak\nletter.txt\n" << false;
        QTest::newRow("a backup name too long, the competition as the copy") << v1 + QByteArray(300, 'b') + "\nCopa.mdb\n" << false;
        QTest::newRow("a backup name cut by a NUL") << v1 + "letter.txt\0.bak\nCopaNew.mdb\n" << false;
        QTest::newRow("the competition as the backup") << v1 + "Copa.mdb\nCopaNew.mdb\n" << false;
        QTest::newRow("identities, a text file as the copy")
            << "torvel reparacio 2\nsubstitucio\nletter.txt" + id + "\nCopa.bak" + id + "\n" << false;
        QTest::newRow("identities, the competition as the backup")
            << "torvel reparacio 2\nsubstitucio\nCopaNew.mdb" + id + "\nCopa.mdb" + id + "\n" << false;
        QTest::newRow("identities, the competition as the copy")
            << "torvel reparacio 2\ncopia\nCopa.mdb" + id + "\n" << false;
    }
    void strayNotesMoveNothing()
    {
        QFETCH(QByteArray, nota);
        QFETCH(bool, inici);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("stray"));
        QVERIFY(!path.isEmpty());
        shelltest::makeCompetition(path, QStringLiteral("Copa"));
        shelltest::makeCompetition(dir + QStringLiteral("/Other.mdb"), QStringLiteral("Other"));
        shelltest::makeCompetition(dir + QStringLiteral("/CopaNew.mdb"), QStringLiteral("Her own"));
        QFile letter(dir + QStringLiteral("/letter.txt"));
        QVERIFY(letter.open(QIODevice::NewOnly));
        letter.write("a letter");
        letter.close();
        const QStringList before = perEtiquetes(dir);
        QFile f(shell::notaReparacio(path));
        QVERIFY(f.open(QIODevice::NewOnly));
        f.write(nota);
        f.close();
        w.reset();
        common::Settings::write(QStringLiteral("Reparacio"), QStringLiteral("Pendents"), inici ? path : QString());
        w = std::make_unique<MDIForm1>();
        w->carregar();
        if (!inici)
            QCOMPARE(openCommand(path), Result::Obert);
        QVERIFY(!d().messages().isEmpty());
        QVERIFY2(d().messages().first().text.startsWith(common::Missatge(1284, st::Idioma).arg(path)), qPrintable(d().messages().first().text));
        QCOMPARE(perEtiquetes(dir), before);
        QCOMPARE(st::TitolCompeticio, inici ? QString() : QStringLiteral("Copa"));
        QCOMPARE(common::Settings::read(QStringLiteral("Reparacio"), QStringLiteral("Pendents")), QString());
    }

    // Another run meets a repair under way right after its note or its backup: while the repair's
    // run holds the file it is left to it; when it finished the repair anyway (a disk whose locks
    // do not reach the other computer), the repair's run says so as a success, with the backup.
    void repairFinishedMeanwhile_data()
    {
        QTest::addColumn<QString>("pas");
        QTest::addColumn<bool>("acabada");
        for (const char *pas : {"nota", "copiaSeguretat"}) {
            QTest::addRow("%s, another run finds it held", pas) << QString::fromLatin1(pas) << false;
            QTest::addRow("%s, another run finished it", pas) << QString::fromLatin1(pas) << true;
        }
    }
    void repairFinishedMeanwhile()
    {
        QFETCH(QString, pas);
        QFETCH(bool, acabada);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("meanwhile"), 300, QStringLiteral("Meanwhile"));
        QVERIFY(!path.isEmpty());
        shelltest::damageDataPage(path, QStringLiteral("gim"), true);
        const QByteArray damaged = testsupport::contingut(path);
        const shell::ResultatReparacio preparada = shell::prepararReparacio(path);
        QVERIFY2(preparada.ok, qPrintable(preparada.error));
        shell::RecuperacioReparacio elsewhere;
        const shell::ResultatReparacio r = shell::completarReparacio(path, preparada, [&](const char *step) {
            if (pas != QLatin1String(step))
                return;
            if (!acabada) {
                elsewhere = shell::recuperarReparacio(path);
                return;
            }
            // What a run that does not see the lock does: the backup, the copy at the name.
            if (!QFileInfo::exists(dir + QStringLiteral("/Copa.bak"))) {
                QFile bak(dir + QStringLiteral("/Copa.bak"));
                QVERIFY(bak.open(QIODevice::NewOnly));
                bak.write(damaged);
            }
            QCOMPARE(std::rename(QFile::encodeName(preparada.copia).constData(), QFile::encodeName(path).constData()), 0);
            QFile::remove(shell::notaReparacio(path));
        });
        if (!acabada)
            QCOMPARE(elsewhere.estat, shell::RecuperacioReparacio::Estat::EnCurs);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.copiaSeguretat, dir + QStringLiteral("/Copa.bak"));
        QCOMPARE(testsupport::contingut(dir + QStringLiteral("/Copa.bak")), damaged);
        QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.bak=Meanwhile damaged"), QStringLiteral("Copa.mdb=Meanwhile")}));
    }

    // One trigger's text garbled in the schema: every row still reads, and the repair (which
    // takes the triggers from the template anyway) gives the whole competition back.
    void garbledTriggerRepaired()
    {
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("garbled"), 300, QStringLiteral("Garbled"));
        QVERIFY(!path.isEmpty());
        {
            store::Database db = store::Database::open(path);
            sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            db.execute(QStringLiteral("update sqlite_master set sql = 'CREATE TRIGGER gim_IdGim_Nova garbled' where name = 'gim_IdGim_Nova'"));
        }
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(d().lastMessage().text, common::Missatge(1280, st::Idioma).arg(path, dir + QStringLiteral("/Copa.bak")));
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim")).toInt(), 300);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot")).toInt(), 1200);
        // The triggers as a file the program makes holds them (the keys' and the noting of texts).
        store::Database plantilla = store::Database::open(common::Paths::programFile(QStringLiteral("Gim~¬.mdb")));
        const QString disparadors = QStringLiteral("select name, sql from sqlite_master where type = 'trigger' order by name");
        QCOMPARE(db.rows(disparadors), plantilla.rows(disparadors));
    }

    // One row of the schema damaged as another tool may leave it: its text garbled, the row
    // deleted, or its text gone. The open repairs the file into one the open takes (now and at
    // every later open), each table with every row it held, a table whose definition was lost
    // made again as the template defines it, with the rows its pages still give (here all), and
    // named in the losses question; or it moves nothing and says why (Dades's row deleted: not a
    // file of this program).
    void damagedSchemaRowRepaired_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("lost");    // the table the losses question names ("" none)
        for (const char *damage : {"garbled", "deleted", "null"}) {
            const QString how = QString::fromLatin1(damage);
            for (const char *object : {"gim_IdGim_Nova", "Vista", "gim_Licencia"})
                QTest::addRow("%s %s", object, damage) << QString::fromLatin1(object) << how << QString();
            for (const char *table : {"Jutges", "Tasques", "Rot", "Conjunts", "AparellsConjunts", "Dades"})
                QTest::addRow("%s %s", table, damage) << QString::fromLatin1(table) << how << QString::fromLatin1(table);
        }
    }
    void damagedSchemaRowRepaired()
    {
        QFETCH(QString, object);
        QFETCH(QString, damage);
        QFETCH(QString, lost);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("schemarow"), 40, QStringLiteral("Schema"));
        QVERIFY(!path.isEmpty());
        const auto tables = [](store::Database &db) {
            QMap<QString, QList<QVariantList>> out;
            for (const QString &t : db.tableNames())
                if (!t.startsWith(QLatin1String("sqlite_")))
                    out.insert(t, db.rows(QStringLiteral("select rowid, * from [%1] order by rowid").arg(t)));
            return out;
        };
        QMap<QString, QList<QVariantList>> before;
        {
            store::Database db = store::Database::open(path);
            testsupport::addJudgesPanel(db);
            db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, Categoria) values ('C1', 'Primer', 'Categoria 1'), "
                                      "('C2', 'Segon', 'Categoria 2')"));
            db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCor) values ('Categoria 1', 'Cinta')"));
            db.execute(QStringLiteral("insert into Tasques ([1]) values (1)"));
            db.execute(QStringLiteral("create view Vista as select Dorsal, Cognoms from gim"));
            before = tables(db);
        }
        for (const QString &t : {QStringLiteral("Jutges"), QStringLiteral("Tasques"), QStringLiteral("Rot"), QStringLiteral("Conjunts"),
                                 QStringLiteral("AparellsConjunts"), QStringLiteral("Dades")})
            QVERIFY2(!before.value(t).isEmpty(), qPrintable(t));
        danyarFilaEsquema(path, damage, object);
        if (QTest::currentTestFailed())
            return;
        const QByteArray damaged = testsupport::contingut(path);

        for (int i = 0; i < 3; ++i)
            d().answerButton(QMessageBox::Ok);
        const Result opened = openCommand(path);
        QVERIFY2(opened == Result::Obert, qPrintable(told()));
        QCOMPARE(st::NomBaseDades, path);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Schema"));
        // The losses question names the table whose definition was lost.
        if (!lost.isEmpty()) {
            bool named = false;
            for (const auto &m : d().messages())
                named = named || (m.icon == QMessageBox::Warning && m.text.contains(QStringLiteral("\n") + lost + QStringLiteral(": ")));
            QVERIFY2(named, qPrintable(told()));
        }
        // The file at the name is one the open takes, with every row of every table (a table
        // whose schema row was deleted found by its pages); the damaged bytes are kept when it
        // was repaired.
        shell::DadesFitxer checked;
        try {
            checked = shell::llegirDades(path, QString());
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        QVERIFY(!checked.posterior());
        const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(files == (QStringList{QStringLiteral("Copa.bak"), QStringLiteral("Copa.mdb")}) || files == QStringList{QStringLiteral("Copa.mdb")},
                 qPrintable(files.join(QLatin1Char(' '))));
        if (files.contains(QStringLiteral("Copa.bak")))
            QCOMPARE(testsupport::contingut(dir + QStringLiteral("/Copa.bak")), damaged);
        {
            store::Database db = store::Database::open(path);
            const QMap<QString, QList<QVariantList>> after = tables(db);
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                QVERIFY2(after.contains(it.key()), qPrintable(it.key()));
                QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
            }
        }
        // Every later open takes it as it is.
        reopenedSilently(path);
    }

    // A journal of the user's at the copy's name: the copy takes another name, and the journal
    // stays as it was (opening a copy beside it would play it into the copy, or remove it). One
    // beside the damaged file itself stops the repair before anything is made.
    void journalOfTheUsersStays_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::newRow("at the copy's name") << QStringLiteral("CopaNew.mdb-journal");
        QTest::newRow("beside the damaged file") << QStringLiteral("Copa.mdb-journal");
    }
    void journalOfTheUsersStays()
    {
        QFETCH(QString, journal);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("journal"), 60, QStringLiteral("Journal"));
        QVERIFY(!path.isEmpty());
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        QFile user(dir + QLatin1Char('/') + journal);
        QVERIFY(user.open(QIODevice::NewOnly));
        user.write("the user's journal");
        user.close();
        const QString userJournal = journal + QStringLiteral("=the user's journal");
        const QByteArray damaged = testsupport::contingut(path);
        const shell::ResultatReparacio preparada = shell::prepararReparacio(path);
        if (journal.startsWith(QLatin1String("Copa.mdb"))) {
            QVERIFY(!preparada.ok);
            QVERIFY2(preparada.error.contains(journal), qPrintable(preparada.error));
            QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("Copa.mdb"), journal}));
            QCOMPARE(testsupport::contingut(path), damaged);
            QCOMPARE(testsupport::contingut(dir + QLatin1Char('/') + journal), QByteArray("the user's journal"));
            return;
        }
        QVERIFY2(preparada.ok, qPrintable(preparada.error));
        QCOMPARE(preparada.copia, dir + QStringLiteral("/CopaNew1.mdb"));
        const shell::ResultatReparacio r = shell::completarReparacio(path, preparada);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.bak=Journal damaged"), QStringLiteral("Copa.mdb=Journal"), userJournal}));
    }

    // What is done to the damaged competition while the repair is asked for, told in the user's
    // language alone (never the engine's English text), in each language; nothing is made. A file
    // put at its journal name keeps the repair from holding it, and it is told as the open tells
    // it; both files stay as they were. The file taken away: the repair cannot hold it, and says so.
    // A file of another kind put at the name is told by its cause in the language, naming it.
    void doneWhileTheRepairIsAsked_data()
    {
        QTest::addColumn<QString>("que");
        QTest::addColumn<int>("idioma");
        for (const char *que : {"journal put beside", "file gone", "another kind of file"})
            for (const auto &[nom, idioma] : {std::pair{"Catalan", 1}, std::pair{"Spanish", 2}, std::pair{"Portuguese", 4}})
                QTest::addRow("%s, %s", que, nom) << QString::fromLatin1(que) << idioma;
    }
    void doneWhileTheRepairIsAsked()
    {
        QFETCH(QString, que);
        QFETCH(int, idioma);
        const bool diari = que == QLatin1String("journal put beside");
        const bool altre = que == QLatin1String("another kind of file");
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        const auto [dir, path] = carpetaAmbCopa(diari ? QStringLiteral("journalasked") : QStringLiteral("gone"), 60,
                                                diari ? QStringLiteral("Asked") : QStringLiteral("Gone"));
        QVERIFY(!path.isEmpty());
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        const QByteArray damaged = testsupport::contingut(path);
        const QString journal = path + QStringLiteral("-journal");
        st::Idioma = idioma;
        DialegsAmbAccio dialegs;
        dialegs.quan = common::Missatge(1094, idioma);
        if (diari)
            dialegs.accio = [&] {
                QFile user(journal);
                QVERIFY(user.open(QIODevice::NewOnly));
                user.write("the user's journal");
            };
        else if (altre)
            dialegs.accio = [&] { escriureDins(path, QByteArray("Nom;Club\nAnna;A\n")); };
        else
            dialegs.accio = [&] { QVERIFY(QFile::remove(path)); };
        common::Dialogs::setBackend(&dialegs);
        const auto backend = qScopeGuard([this] { common::Dialogs::setBackend(&d()); });
        dialegs.answerButton(QMessageBox::Ok);
        dialegs.answerFile(path);
        QCOMPARE(w->OBRIRCOMPETICIO(CallerObrir::OrdreObrir), Result::Res);
        QStringList texts;
        for (const auto &m : dialegs.messages())
            texts << m.text;
        QVERIFY2(!dialegs.accio, qPrintable(texts.join(QStringLiteral("\n---\n"))));
        if (altre) {
            QCOMPARE(texts, (QStringList{common::Missatge(1094, idioma), common::Missatge(44, idioma) + QStringLiteral("\n\n")
                                                                             + common::Missatge(1567, idioma).replace(QStringLiteral("%1"), path)}));
            QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
            return;
        }
        if (!diari) {
            QCOMPARE(texts, (QStringList{common::Missatge(1094, idioma),
                                         common::Missatge(44, idioma) + QStringLiteral("\n\n") + common::Missatge(61, idioma)}));
            QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList());
            return;
        }
        QCOMPARE(texts, (QStringList{common::Missatge(1094, idioma),
                                     common::Missatge(1512, idioma).arg(QStringLiteral("COPA.MDB"), QDir::toNativeSeparators(journal))}));
        QCOMPARE(dialegs.lastMessage().icon, QMessageBox::Critical);
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("Copa.mdb"), QStringLiteral("Copa.mdb-journal")}));
        QCOMPARE(testsupport::contingut(path), damaged);
        QCOMPARE(testsupport::contingut(journal), QByteArray("the user's journal"));
        QVERIFY(QFile::remove(journal));
    }

    // The damaged competition replaced while the repair is asked for, by something the repair cannot
    // hold (a file of another kind, an empty file, a folder, a database of another program's journal
    // mode), or its whole folder taken away: what the user reads is in the user's language alone.
    void replacedWhileTheRepairIsAsked_data()
    {
        QTest::addColumn<QString>("que");
        QTest::addColumn<int>("idioma");
        for (const char *que : {"a text file", "an empty file", "a folder", "the folder gone", "a file of a newer format"})
            for (const auto &[nom, idioma] : {std::pair{"Catalan", 1}, std::pair{"Spanish", 2}, std::pair{"Portuguese", 4}})
                QTest::addRow("%s, %s", que, nom) << QString::fromLatin1(que) << idioma;
    }
    void replacedWhileTheRepairIsAsked()
    {
        QFETCH(QString, que);
        QFETCH(int, idioma);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("replacedasked"), 60, QStringLiteral("Replaced"));
        QVERIFY(!path.isEmpty());
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        st::Idioma = idioma;
        DialegsAmbAccio dialegs;
        dialegs.quan = common::Missatge(1094, idioma);
        dialegs.accio = [&, dir = dir, path = path] {
            QVERIFY(QFile::remove(path));
            if (que == QLatin1String("a text file") || que == QLatin1String("a file of a newer format")) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::NewOnly));
                if (que == QLatin1String("a text file"))
                    f.write(QByteArray("the user's notes, not a competition\n").repeated(200));
                else {
                    // A database header whose format numbers no engine of today reads.
                    QByteArray h("SQLite format 3\0", 16);
                    h += QByteArray::fromHex("1000" "05" "05" "00402020");
                    h.resize(4096, '\0');
                    f.write(h);
                }
            } else if (que == QLatin1String("an empty file")) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::NewOnly));
            } else if (que == QLatin1String("a folder")) {
                QVERIFY(QDir().mkdir(path));
            } else {
                QVERIFY(QDir(dir).removeRecursively());
            }
        };
        common::Dialogs::setBackend(&dialegs);
        const auto backend = qScopeGuard([this] { common::Dialogs::setBackend(&d()); });
        dialegs.answerButton(QMessageBox::Ok);
        dialegs.answerButton(QMessageBox::Ok);
        dialegs.answerFile(path);
        w->OBRIRCOMPETICIO(CallerObrir::OrdreObrir);
        QStringList texts;
        for (const auto &m : dialegs.messages())
            texts << m.text;
        const QString tot = texts.join(QStringLiteral("\n---\n"));
        QVERIFY2(!dialegs.accio, qPrintable(tot));
        static const QRegularExpression angles(QStringLiteral("\\b(the|file|database|cannot|could|not|is|open)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!angles.match(tot).hasMatch(), qPrintable(tot));
        QDir(dir).removeRecursively();
    }

    // Another computer in the middle of a write when the competition is opened (its write still in
    // its memory, or spilled into the file, which keeps every reader out until it ends): whatever
    // the open says is in the user's language; once the writer ends, the file opens with its row.
    void openedWhileAnotherWrites_data()
    {
        QTest::addColumn<bool>("vessat");
        QTest::addColumn<int>("idioma");
        for (const bool vessat : {false, true})
            for (const auto &[nom, idioma] : {std::pair{"Catalan", 1}, std::pair{"Spanish", 2}, std::pair{"Portuguese", 4}})
                QTest::addRow("%s, %s", vessat ? "spilled" : "in its memory", nom) << vessat << idioma;
    }
    void openedWhileAnotherWrites()
    {
        QFETCH(bool, vessat);
        QFETCH(int, idioma);
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("writtenelsewhere"), 60, QStringLiteral("Written"));
        QVERIFY(!path.isEmpty());
        sqlite3 *h = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const auto tancar = qScopeGuard([&] { sqlite3_close(h); });
        QCOMPARE(sqlite3_exec(h, vessat ? "PRAGMA cache_size=2" : "PRAGMA cache_size=2000", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, "create table AltreOrdinador (x BLOB); insert into AltreOrdinador values (randomblob(100))",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(h, "update AltreOrdinador set x = randomblob(300000)", nullptr, nullptr, nullptr), SQLITE_OK);
        st::Idioma = idioma;
        const auto espera = qScopeGuard([ms = store::esperaBloqueigMs()] { store::setEsperaBloqueigMs(ms); });
        store::setEsperaBloqueigMs(200);
        for (int i = 0; i < 4; ++i)
            d().answerButton(QMessageBox::Ok);
        const Result r = openCommand(path);
        const QString tot = told();
        static const QRegularExpression angles(QStringLiteral("\\b(the|file|database|cannot|could|not|is|open|locked)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!angles.match(tot).hasMatch(), qPrintable(QString::number(int(r)) + u' ' + tot));
        QCOMPARE(sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        QDir(dir).removeRecursively();
    }

    // Another computer in the middle of a write when the repair would begin: the repair does not
    // begin, says why, and nothing is made or changed; once it is done, the repair goes ahead.
    void repairWaitsForNoWriter()
    {
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("inuse"), 60, QStringLiteral("InUse"));
        QVERIFY(!path.isEmpty());
        shelltest::damageIndex(path, QStringLiteral("gim_Licencia"));
        store::Database elsewhere = store::Database::open(path);
        elsewhere.beginTransaction();
        elsewhere.execute(QStringLiteral("update Dades set Titol = 'Elsewhere'"));
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Res);
        QCOMPARE(d().lastMessage().text, common::Missatge(1286, st::Idioma).arg(path));
        QCOMPARE(common::Settings::read(QStringLiteral("Reparacio"), QStringLiteral("Pendents")), QString());
        elsewhere.commit();
        elsewhere.close();
        QCOMPARE(perEtiquetes(dir), QStringList{QStringLiteral("Copa.mdb=Elsewhere damaged")});
        d().answerButton(QMessageBox::Ok);
        QCOMPARE(openCommand(path), Result::Obert);
        QCOMPARE(perEtiquetes(dir), (QStringList{QStringLiteral("Copa.bak=Elsewhere damaged"), QStringLiteral("Copa.mdb=Elsewhere")}));
    }

    // A table-by-table copy carries over the tables the program makes in a competition file on
    // first use (the scorers' corrections), with every row the damage left readable, and tells
    // what they lost like the template's tables; a table added to the file comes along too. Such
    // a table's tree, its schema row deleted, is not taken for one of the program's tables the file
    // lacks whose later columns were added in place (the phones' routes), though its rows have as
    // many values as that table's rows may: they are told by their page, also when another
    // table's garbled schema row names their tree.
    void programTablesRepaired_data()
    {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("another table") << QStringLiteral("gim");
        QTest::newRow("corrections' own page") << QStringLiteral("Correccions");
        QTest::newRow("an added table's schema row deleted") << QStringLiteral("Aliena");
        QTest::newRow("an added table's schema row deleted, another's garbled on its tree") << QStringLiteral("Aliena Jutges");
        // An added table of the width and value types of a table of the program's the file never
        // had: its rows are not the program's records.
        for (const char *t : {"NotesMobilsPreses", "NotesEnCurs", "NotesPendentsServei", "RutesMobils"})
            QTest::addRow("an added table of %s' shape, its schema row deleted", t) << QStringLiteral("Aliena ") + QLatin1String(t);
        // An added table of the shape of Horari, which held no row: Horari's own row whole, garbled
        // or deleted too.
        for (const char *horari : {"whole", "garbled", "deleted"})
            QTest::addRow("an added table of Horari's shape, its schema row deleted, Horari's %s", horari)
                << QStringLiteral("Aliena Horari ") + QLatin1String(horari);
    }
    void programTablesRepaired()
    {
        QFETCH(QString, damaged);
        const QString path = file(QStringLiteral("own.mdb"));
        QFile::remove(file(QStringLiteral("own.bak")));
        ferCopa(path, 300, QStringLiteral("Own"));
        QMap<qint64, QVariantList> before;
        QHash<QString, qint64> comptes;  // every table's rows in the clean file
        {
            store::Database db = store::Database::open(path);
            store::Transaction tx(db);
            for (const QVariantList &r : db.rows(QStringLiteral("select Num, Aparell from Rot")))
                scoring::anotarCorreccions(db, r.value(0).toInt(), r.value(1).toInt(),
                                           {QStringLiteral("D1"), QStringLiteral("E2")});
            db.execute(QStringLiteral("create table Afegida (Valor TEXT)"));
            db.execute(QStringLiteral("insert into Afegida values ('x')"));
            // The added table's columns and a row of it, by the program's table whose shape it has.
            const QHash<QString, QPair<QString, QString>> alienes{
                {QStringLiteral("NotesMobilsPreses"),
                 {QStringLiteral("A TEXT, B INTEGER, C INTEGER, D INTEGER, E TEXT, F TEXT, G INTEGER, H INTEGER, I TEXT"),
                  QStringLiteral("'C1', 1, 10, 2, 'D1', '8.500', 1, 0, ''")}},
                {QStringLiteral("NotesEnCurs"),
                 {QStringLiteral("A TEXT, B TEXT, C TEXT, D TEXT, E TEXT, F TEXT"), QStringLiteral("'n', 'C1', 'pc', 'jo', 'p', 's'")}},
                {QStringLiteral("NotesPendentsServei"),
                 {QStringLiteral("A TEXT, B TEXT, C INTEGER, D INTEGER"), QStringLiteral("'C1', 's', 1, 0")}},
                {QStringLiteral("Horari"), {QStringLiteral("A INTEGER, B INTEGER, C TEXT, D TEXT"), QStringLiteral("1, 2, '10:00', '10:30'")}},
                {QStringLiteral("RutesMobils"),
                 {QStringLiteral("A INTEGER PRIMARY KEY, B TEXT, C INTEGER, D INTEGER, E INTEGER, F INTEGER, G TEXT, H INTEGER, "
                                 "I INTEGER, J TEXT, K TEXT, L TEXT, M TEXT"),
                  QStringLiteral("1, 'C1', 10, 2, 10, -1, 'e', 5, NULL, NULL, NULL, NULL, ''")}}};
            const QString forma = damaged.section(QLatin1Char(' '), 1);
            if (alienes.contains(forma)) {
                db.execute(QStringLiteral("create table Aliena (%1)").arg(alienes.value(forma).first));
                db.execute(QStringLiteral("insert into Aliena values (%1)").arg(alienes.value(forma).second));
            } else if (damaged.startsWith(QLatin1String("Aliena"))) {
                db.execute(QStringLiteral("create table Aliena (A TEXT, B TEXT, C TEXT, D TEXT, E TEXT, F TEXT, G TEXT, H TEXT, I TEXT, J TEXT)"));
                db.execute(QStringLiteral("insert into Aliena values ('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j')"));
            }
            tx.commit();
            for (const QVariantList &r : db.rows(QStringLiteral("select rowid, * from Correccions")))
                before.insert(r.value(0).toLongLong(), r);
            for (const QVariantList &r : db.rows(QStringLiteral("select name from sqlite_master where type = 'table' and name <> 'Aliena'")))
                comptes.insert(r.value(0).toString(), db.rows(QStringLiteral("select count(*) from [%1]").arg(r.value(0).toString())).value(0).value(0).toLongLong());
        }
        QCOMPARE(before.size(), 2400);
        QSet<qint64> lost;
        if (damaged == QLatin1String("Correccions")) {
            lost = shelltest::damageDataPage(path, damaged, true);
        } else if (damaged.startsWith(QLatin1String("Aliena"))) {
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
            sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            if (damaged.endsWith(QLatin1String("Jutges")))
                QCOMPARE(sqlite3_exec(h, "update sqlite_master set sql = substr(sql, 1, 30) || ' garbled', rootpage = (select rootpage "
                                         "from sqlite_master where name = 'Aliena') where name = 'Jutges'",
                                      nullptr, nullptr, nullptr),
                         SQLITE_OK);
            QCOMPARE(sqlite3_exec(h, "delete from sqlite_master where name = 'Aliena'", nullptr, nullptr, nullptr), SQLITE_OK);
            if (damaged.endsWith(QLatin1String(" garbled")))
                QCOMPARE(sqlite3_exec(h, "update sqlite_master set sql = substr(sql, 1, 30) || ' garbled' where name = 'Horari'", nullptr,
                                      nullptr, nullptr),
                         SQLITE_OK);
            else if (damaged.endsWith(QLatin1String(" deleted")))
                QCOMPARE(sqlite3_exec(h, "delete from sqlite_master where name = 'Horari'", nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_close(h), SQLITE_OK);
        } else {
            shelltest::damageTable(path, damaged);
        }

        const shell::ResultatReparacio r = shell::repararFitxer(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.salvat);
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        QCOMPARE(db.rows(QStringLiteral("select * from Afegida")), (QList<QVariantList>{{QStringLiteral("x")}}));
        QVERIFY(!db.hasTable(QStringLiteral("Aliena")));
        for (const char *t : {"RutesMobils", "NotesMobilsPreses", "NotesEnCurs", "NotesPendentsServei"})
            QVERIFY2(!db.hasTable(QLatin1String(t)), t);
        QVERIFY(db.hasTable(QStringLiteral("Correccions")));
        QMap<qint64, QVariantList> after;
        for (const QVariantList &row : db.rows(QStringLiteral("select rowid, * from Correccions")))
            after.insert(row.value(0).toLongLong(), row);
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!lost.contains(it.key()))
                QCOMPARE(after.value(it.key()), it.value());
        QVERIFY(after.size() >= 2400 - lost.size());
        QCOMPARE(after.size() < 2400, !lost.isEmpty());
        // The added table's rows went to no table of the program's.
        if (damaged.startsWith(QLatin1String("Aliena")))
            for (auto it = comptes.cbegin(); it != comptes.cend(); ++it)
                QCOMPARE(db.rows(QStringLiteral("select count(*) from [%1]").arg(it.key())).value(0).value(0).toLongLong(), it.value());
        const QVariantList first = before.first();
        QCOMPARE(scoring::correccionsDesades(db, first.value(1).toInt(), first.value(2).toInt()).size(),
                 lost.contains(before.firstKey()) ? 0 : 2);
        // The key still refuses a second note of a column.
        QVERIFY_THROWS_EXCEPTION(store::StoreError,
                                 db.execute(QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (?, ?, ?, ?)"),
                                            {first.value(1), first.value(2), first.value(3), first.value(4)}));
        bool told = false, pagina = false;
        for (const shell::TaulaRecuperada &t : r.taules) {
            QVERIFY(t.taula != QLatin1String("Afegida") || t.perdudes() == 0);
            pagina = pagina || (t.taula.startsWith(QLatin1Char('#')) && t.total == 1);
            if (t.taula != QLatin1String("Correccions"))
                continue;
            told = true;
            QCOMPARE(t.recuperades, qint64(after.size()));
            QVERIFY(lost.isEmpty() ? t.total == 2400 : (t.total == -1 || t.total == 2400));
            QCOMPARE(t.perdudes() != 0, !lost.isEmpty());
        }
        QVERIFY(told);
        QCOMPARE(pagina, damaged.startsWith(QLatin1String("Aliena")));
    }

    // Tables added to the file whose names differ only in the case of letters beyond ASCII, which
    // the engine tells apart (it folds ASCII letters alone), each with its rows, index and last
    // key: a repair row by row keeps each with its own.
    void addedTablesApartByCaseBeyondAscii()
    {
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("casenames"), 40, QStringLiteral("Cases"));
        QVERIFY(!path.isEmpty());
        const QStringList noms{QStringLiteral("Pàgina"), QStringLiteral("PÀGINA")};
        const QString files = QStringLiteral("select Id, Nom from [%1] order by Id");
        const QString sequencia = QStringLiteral("select seq from sqlite_sequence where name = ?");
        QMap<QString, QList<QVariantList>> before;
        {
            store::Database db = store::Database::open(path);
            for (const QString &t : noms) {
                db.execute(QStringLiteral("create table [%1] (Id integer primary key autoincrement, Nom text)").arg(t));
                db.execute(QStringLiteral("create index [%1_Nom] on [%1] (Nom)").arg(t));
                db.execute(QStringLiteral("insert into [%1] (Nom) values (?), (?), (?)").arg(t), {t + QLatin1Char('1'), t + QLatin1Char('2'), t + QLatin1Char('3')});
                db.execute(QStringLiteral("delete from [%1] where Id = 3").arg(t));
                before.insert(t, db.rows(files.arg(t)));
            }
            QCOMPARE(db.tableNames().filter(QStringLiteral("GINA"), Qt::CaseInsensitive).size(), 2);
        }
        shelltest::damageTable(path, QStringLiteral("gim"));
        for (int i = 0; i < 4; ++i)
            d().answerButton(QMessageBox::Ok);
        const Result opened = openCommand(path);
        const QString told = this->told();
        QVERIFY2(opened == Result::Obert, qPrintable(told));
        store::Database db = store::Database::open(path);
        for (const QString &t : noms) {
            QVERIFY2(db.hasTable(t), qPrintable(t + QLatin1Char('\n') + told));
            QCOMPARE(db.rows(files.arg(t)), before.value(t));
            QCOMPARE(db.scalar(sequencia, {t}).toInt(), 3);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"), {t + QStringLiteral("_Nom")}).toInt(), 1);
        }
    }

    // A schema row deleted, without its text, or naming another table's tree (a table of the
    // program's own, Dades, a table of an earlier version's file): through the open's repair every
    // table keeps its own rows (or the losses question names it with its true count), and a bib
    // changed after it keeps her exercises.
    void damagedSchemaKeepsEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        // "deleted", "null", "garbled" (with " with <table>": that table's row too), the table whose
        // page it names, or "twice" / "garbled on" (with RutesMobils' row deleted, a second row for
        // the table, or its row garbled, on RutesMobils' page)
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("versio20");
        // Whether Vincles' rows are Grups' rows, under the same rowids (nothing tells the two
        // tables' rows apart), and the coaches have no licence.
        QTest::addColumn<bool>("alike");
        for (const char *t : {"RutesMobils", "NotesMobilsPreses", "Correccions", "NotesPendents", "NotesPendentsServei", "NotesEnCurs"})
            for (const char *damage : {"deleted", "null", "garbled"})
                QTest::addRow("%s %s", t, damage) << QString::fromLatin1(t) << QString::fromLatin1(damage) << false << false;
        // The program's tables as earlier versions made them: the phones' routes, their marks taken
        // and the windows polling them before they named their service; the routes and the
        // corrections before the participant's key; the routes and the windows polling with
        // columns added in place, holding rows of fewer values. Alone, and two at once.
        const std::pair<const char *, std::vector<const char *>> formes[] = {
            {Anterior, {"RutesMobils", "NotesMobilsPreses", "NotesEnCurs"}},
            {AbansClau, {"RutesMobils", "Correccions"}},
            {Alterades, {"RutesMobils", "NotesEnCurs"}},
            {AlteradesIguals, {"RutesMobils"}}};
        for (const auto &[forma, taules] : formes)
            for (const char *t : taules)
                for (const char *damage : {"deleted", "null", "garbled"})
                    QTest::addRow("%s%s %s", t, forma, damage) << QString::fromLatin1(t) << QString::fromLatin1(damage) + QLatin1String(forma)
                                                               << false << false;
        const std::tuple<const char *, const char *, const char *> parells[] = {{"RutesMobils", "NotesMobilsPreses", ""},
                                                                              {"RutesMobils", "NotesMobilsPreses", Anterior},
                                                                              {"RutesMobils", "Correccions", AbansClau},
                                                                              {"RutesMobils", "NotesEnCurs", Alterades}};
        for (const auto &[t, other, forma] : parells)
            for (const char *damage : {"deleted", "null", "garbled"})
                QTest::addRow("%s and %s%s %s", t, other, forma, damage)
                    << QString::fromLatin1(t) << QStringLiteral("%1 with %2%3").arg(QLatin1String(damage), QLatin1String(other), QLatin1String(forma))
                    << false << false;
        // The phones' marks taken, of either shape, with their row garbled, naming the routes' tree,
        // or (the routes' row deleted) doubled or garbled on the routes' tree.
        for (const char *forma : {"", " (earlier shape)"})
            for (const char *damage : {"garbled", "RutesMobils", "twice", "garbled on"})
                QTest::addRow("NotesMobilsPreses%s %s", forma, damage)
                    << QStringLiteral("NotesMobilsPreses") << QString::fromLatin1(damage) + QLatin1String(forma) << false << false;
        for (const char *t : {"Jutges", "Baixes", "gim", "Rot", "Dades"})
            QTest::addRow("%s on Entrenador's page", t) << QString::fromLatin1(t) << QStringLiteral("Entrenador") << false << false;
        // Two tables of one row shape, one's row naming the other's tree: each keeps its own rows,
        // told apart by an index of one, the values its columns' types hold (PenEquip's rowid
        // column holds no value of its own, Concurs's last column does), or the values other
        // tables refer to.
        const std::pair<const char *, const char *> parelles[] = {{"Entrenador", "Concurs"}, {"Concurs", "Entrenador"},
                                                                  {"PenEquip", "Entrenador"}, {"Grups", "Vincles"},
                                                                  {"Vincles", "Grups"}, {"Baixes", "gim"}, {"gim", "Baixes"},
                                                                  {"PenEquip", "Concurs"}};
        for (const auto &[t, other] : parelles)
            QTest::addRow("%s on %s's page", t, other) << QString::fromLatin1(t) << QString::fromLatin1(other) << false << false;
        // Their two rows naming each other's trees: the file's check finds the indexes wrong.
        for (const auto &[t, other] : {parelles[0], parelles[5]})
            QTest::addRow("%s and %s swapped", t, other) << QString::fromLatin1(t) << QString::fromLatin1(other) + QStringLiteral(" swapped")
                                                         << false << false;
        // Rows nothing tells apart are in neither table; each table and each tree is named.
        QTest::addRow("Grups on Vincles's page, rows alike") << QStringLiteral("Grups") << QStringLiteral("Vincles") << false << true;
        // With no coach's licence known, only Entrenador's index on it tells its rows from PenEquip's.
        QTest::addRow("PenEquip on Entrenador's page, no licence") << QStringLiteral("PenEquip") << QStringLiteral("Entrenador") << false
                                                                   << true;
        QTest::addRow("Dades deleted") << QStringLiteral("Dades") << QStringLiteral("deleted") << false << false;
        // A second row for Jutges, or its garbled row, names the tree of RutesMobils, whose own
        // row is gone: a tree of another table's shape gives Jutges no row, nor does a table two
        // rows name read either's page unless its rows are of its shape.
        QTest::addRow("Jutges named twice") << QStringLiteral("Jutges") << QStringLiteral("twice") << false << false;
        QTest::addRow("Jutges garbled on a tree of another shape") << QStringLiteral("Jutges") << QStringLiteral("garbled on")
                                                                  << false << false;
        QTest::addRow("gim garbled, version 20") << QStringLiteral("gim") << QStringLiteral("garbled") << true << false;
    }
    void damagedSchemaKeepsEveryTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, damage);
        QFETCH(bool, versio20);
        QString forma;
        for (const char *f : {Anterior, AbansClau, AlteradesIguals, Alterades})
            if (damage.endsWith(QLatin1String(f))) {
                forma = QString::fromLatin1(f);
                damage.chop(int(qstrlen(f)));
            }
        QFETCH(bool, alike);
        // Two rows naming each other's trees.
        const bool canvi = damage.endsWith(QLatin1String(" swapped"));
        if (canvi)
            damage.chop(8);
        // A second table's row damaged alike.
        QString tambe = table;
        if (const int with = damage.indexOf(QLatin1String(" with ")); with > 0) {
            tambe = damage.mid(with + 6);
            damage.truncate(with);
        }
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("everytable"), 40, QStringLiteral("Every"));
        QVERIFY(!path.isEmpty());
        const QStringList own = store::taulesPrograma();
        QMap<QString, QList<QVariantList>> before;
        QMap<QString, QStringList> columns;
        {
            store::Database db = store::Database::open(path);
            testsupport::addJudgesPanel(db);
            store::Transaction tx(db);
            for (int i = 1; i <= 20; ++i)
                db.execute(QStringLiteral("insert into Entrenador (Entrenador, Equip, Licencia) values (?, 'Club', ?)"),
                           {QStringLiteral("ENTRENADOR %1").arg(i), alike ? QVariant() : QVariant(7000 + i)});
            for (int i = 1; i <= 5; ++i)
                db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Categoria) values (?, ?, 'Categoria 1')"),
                           {QStringLiteral("BAIXA %1").arg(i), 800 + i});
            // Tables of one row shape with Entrenador (Concurs, PenEquip) and with each other
            // (Grups, Vincles), the groups being the gymnasts'.
            for (int i = 1; i <= 6; ++i) {
                db.execute(QStringLiteral("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values (?, ?, ?, 0, ?)"),
                           {QStringLiteral("CATEGORIA CONCURS"), QStringLiteral("CONCURS %1").arg(i), i, 10 + i});
                db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values (?, 'Club', '0,5', ?)"),
                           {QString::number(i), QStringLiteral("PENALITZACIO %1").arg(i)});
                db.execute(QStringLiteral("insert into Grups (Grup) values (?)"), {QStringLiteral("GRUP %1").arg(i)});
                if (!alike)
                    db.execute(QStringLiteral("insert into Vincles (Vincle) values (?)"), {QStringLiteral("VINCLE %1").arg(i)});
            }
            // Alike: the same rows under the same rowids (the template's row for no group too).
            if (alike)
                db.execute(QStringLiteral("insert into Vincles (rowid, Vincle) select rowid, Grup from Grups"));
            db.execute(QStringLiteral("update gim set Grup = 'GRUP ' || (1 + Dorsal % 6)"));
            for (const QString &t : own) {
                db.execute(store::creacioTaulaPrograma(t));
                for (const QString &index : store::indexosTaulaPrograma(t))
                    db.execute(index);
            }
            // The phones' routes over two pages and more, and marks taken and corrections of some.
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                      "insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent, Exportacio, IdGim) "
                                      "select 'C', i, 1 + i % 4, i % 40 + 1, 1, 'RUTA ' || i, null from n"));
            // Some in doubt, and (of the shape now) some made by a service's export.
            db.execute(QStringLiteral("update RutesMobils set DubteFins = 9223372036854775807, DubteBase = '', DubteMarca = 'DUBTE ' || Id, "
                                      "DubteServei = 'http://servei1/ws' where Id % 7 = 0"));
            if (db.hasColumn(QStringLiteral("RutesMobils"), QStringLiteral("Servei")))
                db.execute(QStringLiteral("update RutesMobils set Servei = 'http://servei2/ws' where Id % 5 = 0"));
            db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 40) "
                                      "insert into NotesMobilsPreses (Competicio, Id, Num, Aparell, Funcio, Valor, Ruta) "
                                      "select 'C', i, i, 1, 'D1', 'PRESA ' || i, i from n"));
            // Phone marks owed and windows polling them (tables with only their key's own index).
            for (int i = 1; i <= 6; ++i) {
                db.execute(QStringLiteral("insert into NotesPendents (Competicio, Fallits, Saldats) values (?, ?, 0)"),
                           {QStringLiteral("C%1").arg(i), i});
                db.execute(QStringLiteral("insert into NotesPendentsServei (Competicio, Servei, Fallits, Saldats) values ('C', ?, ?, 0)"),
                           {QStringLiteral("http://servei%1/ws").arg(i), i});
                db.execute(QStringLiteral("insert into NotesEnCurs (Nota, Competicio, Ordinador, Login, Proces) values (?, 'C', 'PC', 'U', ?)"),
                           {QStringLiteral("NOTA %1").arg(i), QString::number(4000 + i)});
            }
            const QList<QVariantList> exercicis = db.rows(QStringLiteral("select Num, Aparell from Rot order by Num, Aparell limit 20"));
            for (const QVariantList &r : exercicis)
                scoring::anotarCorreccions(db, r.value(0).toInt(), r.value(1).toInt(), {QStringLiteral("D1"), QStringLiteral("E2")});
            tx.commit();
            if (versio20)
                testsupport::tornarAVersio20(db);
            // Table t made again as create makes it (its indexes, those the program makes that are
            // over its columns), with the values of its rows that it has columns for.
            const auto refer = [&](const QString &t, const QString &create) {
                db.execute(QStringLiteral("alter table %1 rename to Vella").arg(t));
                db.execute(create);
                const QStringList cols = db.columnNames(t);
                db.execute(QStringLiteral("insert into %1 (rowid, %2) select rowid, %2 from Vella order by rowid").arg(t, cols.join(QLatin1Char(','))));
                db.execute(QStringLiteral("drop table Vella"));
                for (const QString &index : store::indexosTaulaPrograma(t))
                    if (!index.contains(QLatin1String("IdGim")))
                        db.execute(index);
            };
            const QString rutesAbansClau = QStringLiteral("create table RutesMobils (Id INTEGER PRIMARY KEY, Competicio TEXT COLLATE JET NOT NULL, "
                                                          "Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, Dorsal INTEGER, "
                                                          "Vigent INTEGER NOT NULL DEFAULT 0, Exportacio TEXT)");
            if (forma == QLatin1String(Anterior)) {
                // Each as the program makes it now without the service, whatever shapes the
                // program knows.
                for (const char *t : {"RutesMobils", "NotesMobilsPreses", "NotesEnCurs"}) {
                    QString create = store::creacioTaulaPrograma(QLatin1String(t));
                    for (const char *servei : {", Servei TEXT NOT NULL DEFAULT ''", "Servei TEXT NOT NULL DEFAULT '', ", ", Servei TEXT", "Servei, "})
                        create.remove(QLatin1String(servei));
                    refer(QLatin1String(t), create);
                }
            } else if (forma == QLatin1String(AbansClau)) {
                refer(QStringLiteral("RutesMobils"), rutesAbansClau);
                refer(QStringLiteral("Correccions"), QStringLiteral("create table Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
                                                                    "Columna TEXT COLLATE JET NOT NULL, primary key (Num, Aparell, Columna))"));
            } else if (forma == QLatin1String(Alterades)) {
                // The routes from before the key, given the key and the doubt in place, a few in
                // doubt since; the windows polling from before their computer, process and
                // service, given them in place, one polling since.
                refer(QStringLiteral("RutesMobils"), rutesAbansClau);
                for (const char *c : {"IdGim INTEGER", "DubteFins INTEGER", "DubteBase TEXT", "DubteMarca TEXT", "DubteServei TEXT"})
                    db.execute(QStringLiteral("alter table RutesMobils add column %1").arg(QLatin1String(c)));
                db.execute(QStringLiteral("update RutesMobils set DubteFins = 9223372036854775807, DubteBase = '', DubteMarca = 'DUBTE ' || Id, "
                                          "DubteServei = 'http://servei1/ws' where Id % 7 = 0"));
                refer(QStringLiteral("NotesEnCurs"), QStringLiteral("create table NotesEnCurs (Nota TEXT NOT NULL PRIMARY KEY, "
                                                                    "Competicio TEXT COLLATE JET NOT NULL)"));
                for (const char *c : {"Ordinador", "Login", "Proces", "Servei"})
                    db.execute(QStringLiteral("alter table NotesEnCurs add column %1 TEXT").arg(QLatin1String(c)));
                db.execute(QStringLiteral("insert into NotesEnCurs values ('NOTA 7', 'C', 'PC', 'U', '4007', 'http://servei1/ws')"));
            } else if (forma == QLatin1String(AlteradesIguals)) {
                refer(QStringLiteral("RutesMobils"), rutesAbansClau);
                db.execute(QStringLiteral("alter table RutesMobils add column IdGim INTEGER"));
                db.execute(QStringLiteral("update RutesMobils set IdGim = (select IdGim from gim where Dorsal = RutesMobils.Dorsal)"));
                for (const char *c : {"DubteFins INTEGER", "DubteBase TEXT", "DubteMarca TEXT", "DubteServei TEXT"})
                    db.execute(QStringLiteral("alter table RutesMobils add column %1").arg(QLatin1String(c)));
            }
            for (const QString &t : db.tableNames()) {
                if (t.startsWith(QLatin1String("sqlite_")) || t == QLatin1String("TextosPerNetejar"))
                    continue;
                QStringList cols = db.columnNames(t);
                cols.removeAll(QStringLiteral("Versio"));  // the open brings an earlier version's up
                columns.insert(t, cols);
                QStringList quoted;
                for (const QString &c : std::as_const(cols))
                    quoted << QLatin1Char('[') + c + QLatin1Char(']');
                before.insert(t, db.rows(QStringLiteral("select rowid, %1 from [%2] order by rowid").arg(quoted.join(QLatin1Char(',')), t)));
            }
        }
        for (const QString &t : {QStringLiteral("Jutges"), QStringLiteral("Baixes"), QStringLiteral("Entrenador"), QStringLiteral("Rot"),
                                 QStringLiteral("Concurs"), QStringLiteral("PenEquip"), QStringLiteral("Grups"), QStringLiteral("Vincles"),
                                 QStringLiteral("gim"), QStringLiteral("RutesMobils"), QStringLiteral("NotesMobilsPreses"),
                                 QStringLiteral("Correccions"), QStringLiteral("NotesPendents"), QStringLiteral("NotesPendentsServei"),
                                 QStringLiteral("NotesEnCurs")})
            QVERIFY2(before.value(t).size() >= 5, qPrintable(t));
        {
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
            sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            const QString rutes = QStringLiteral("(select rootpage from sqlite_master where name = 'RutesMobils')");
            if (damage == QLatin1String("twice"))
                QCOMPARE(sqlite3_exec(h, QStringLiteral("insert into sqlite_master (type, name, tbl_name, rootpage, sql) select type, name, "
                                                        "tbl_name, %1, sql from sqlite_master where name = '%2'")
                                             .arg(rutes, table).toUtf8().constData(), nullptr, nullptr, nullptr),
                         SQLITE_OK);
            if (damage == QLatin1String("garbled on"))
                QCOMPARE(sqlite3_exec(h, QStringLiteral("update sqlite_master set sql = substr(sql, 1, 30) || ' garbled', rootpage = %1 "
                                                        "where name = '%2'")
                                             .arg(rutes, table).toUtf8().constData(), nullptr, nullptr, nullptr),
                         SQLITE_OK);
            const bool rutesPerdudes = damage == QLatin1String("twice") || damage == QLatin1String("garbled on");
            const QString sql = rutesPerdudes ? QStringLiteral("delete from sqlite_master where name = 'RutesMobils' and ?1 is not null")
                                : damage == QLatin1String("deleted") ? QStringLiteral("delete from sqlite_master where name in (?1, ?3)")
                                : damage == QLatin1String("null")  ? QStringLiteral("update sqlite_master set sql = null where name in (?1, ?3)")
                                : damage == QLatin1String("garbled")
                                    ? QStringLiteral("update sqlite_master set sql = substr(sql, 1, 30) || ' garbled' where name in (?1, ?3)")
                                : canvi ? QStringLiteral("update sqlite_master set rootpage = (select sum(rootpage) from sqlite_master o "
                                                         "where o.name in (?1, ?2)) - rootpage where name in (?1, ?2)")
                                        : QStringLiteral("update sqlite_master set rootpage = (select rootpage from sqlite_master "
                                                         "where name = ?2) where name = ?1");
            sqlite3_stmt *st = nullptr;
            QCOMPARE(sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
            const QByteArray name = table.toUtf8(), other = damage.toUtf8(), second = tambe.toUtf8();
            sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_bind_parameter_count(st) > 1)
                sqlite3_bind_text(st, 2, other.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_bind_parameter_count(st) > 2)
                sqlite3_bind_text(st, 3, second.constData(), -1, SQLITE_TRANSIENT);
            QCOMPARE(sqlite3_step(st), SQLITE_DONE);
            QCOMPARE(sqlite3_changes(h), canvi || tambe != table ? 2 : 1);
            sqlite3_finalize(st);
            QCOMPARE(sqlite3_close(h), SQLITE_OK);
        }

        for (int i = 0; i < 4; ++i)
            d().answerButton(QMessageBox::Ok);
        const Result opened = openCommand(path);
        const QString told = this->told();
        QVERIFY2(opened == Result::Obert, qPrintable(told));
        QCOMPARE(st::TitolCompeticio, QStringLiteral("Every"));
        QVERIFY2(QFileInfo::exists(dir + QStringLiteral("/Copa.bak")), qPrintable(told));
        // Each table holds its own rows; a table the losses question names is named with its count.
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        const QStringList lines = told.split(QLatin1Char('\n'));
        const bool confoses = alike && table == QLatin1String("Grups");
        // Table t's rows, by the columns it had before.
        const auto files = [&](const QString &t) {
            QStringList quoted;
            for (const QString &c : columns.value(t))
                quoted << QLatin1Char('[') + c + QLatin1Char(']');
            return db.rows(QStringLiteral("select rowid, %1 from [%2] order by rowid").arg(quoted.join(QLatin1Char(',')), t));
        };
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QVERIFY2(db.hasTable(it.key()), qPrintable(it.key() + QStringLiteral("\n") + told));
            if (confoses && (it.key() == table || it.key() == damage)) {
                // Neither table takes rows that may be the other's (the open gives Grups its row for
                // no group again); the table is named with the
                // other, and the tree holding its rows with its count and both tables.
                const QString other = it.key() == table ? damage : table;
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from [%1] where substr([%2], 1, 5) = 'GRUP '")
                                       .arg(it.key(), columns.value(it.key()).value(0)))
                             .toInt(),
                         0);
                const auto teLaTaula = [&](const QString &line) { return line.startsWith(it.key() + QStringLiteral(": ")) && line.contains(other); };
                QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), teLaTaula), qPrintable(told));
                const QString compte = QStringLiteral(" %1 ").arg(it.value().size());
                const auto teLaPagina = [&](const QString &line) {
                    return !line.startsWith(it.key() + QStringLiteral(": ")) && !line.startsWith(other + QStringLiteral(": "))
                           && line.contains(compte) && line.contains(it.key()) && line.contains(other);
                };
                QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), teLaPagina), qPrintable(told));
                continue;
            }
            const auto after = files(it.key());
            QVERIFY2(after == it.value(), qPrintable(QStringLiteral("%1: %2 rows, %3 before\n%4").arg(it.key()).arg(after.size()).arg(it.value().size()).arg(told)));
            for (const QString &line : lines)
                if (line.startsWith(it.key() + QStringLiteral(": ")))
                    QVERIFY2(line.contains(QString::number(it.value().size())), qPrintable(line));
        }
        // The table whose own schema row was whole kept its tree: nothing of it is told lost.
        if (before.contains(damage) && !confoses && !canvi)
            QVERIFY2(!told.contains(QLatin1Char('\n') + damage + QStringLiteral(": ")), qPrintable(told));
        // Routes from before the participant's key take hers at the open.
        if (!columns.value(QStringLiteral("RutesMobils")).contains(QStringLiteral("IdGim"))) {
            QVERIFY(db.scalar(QStringLiteral("select count(IdGim) from RutesMobils")).toInt() > 0);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from RutesMobils r where IdGim is not (select IdGim from gim where Dorsal = r.Dorsal)"))
                         .toInt(),
                     0);
        }
        // The phones' next use brings their tables up to the shape now: every row keeps every value
        // (its doubt too), and a row from before the service is noted by none.
        QVERIFY(scoring::taulesRutesMobils(db));
        for (const QString &t : {QStringLiteral("RutesMobils"), QStringLiteral("NotesMobilsPreses")}) {
            QCOMPARE(files(t), before.value(t));
            if (!columns.value(t).contains(QStringLiteral("Servei")))
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from [%1] where Servei is not ''").arg(t)).toInt(), 0);
        }
        if (columns.value(QStringLiteral("RutesMobils")).contains(QStringLiteral("DubteServei")) && forma != QLatin1String(AlteradesIguals))
            QVERIFY(db.scalar(QStringLiteral("select count(*) from RutesMobils where DubteServei = 'http://servei1/ws'")).toInt() > 0);
        // A bib changed keeps her exercises, their marks and her corrections.
        const qint64 bib = db.scalar(QStringLiteral("select min(Num) from Correccions")).toLongLong();
        const QString exercicis = QStringLiteral("select Aparell, D1, E1, TOTAL from Rot where Num = ? order by Aparell");
        const QList<QVariantList> seus = db.rows(exercicis, {bib});
        QVERIFY(!seus.isEmpty());
        const int aparell = seus.first().value(0).toInt();
        const auto correccions = scoring::correccionsDesades(db, int(bib), aparell);
        QCOMPARE(correccions.size(), 2);
        testsupport::passos::canviarDorsal(db, bib, 990);
        QCOMPARE(db.rows(exercicis, {990}), seus);
        QCOMPARE(db.rows(exercicis, {bib}).size(), 0);
        QCOMPARE(scoring::correccionsDesades(db, 990, aparell), correccions);
    }

    // The losses question says of each table what is known: a table made again with no rows found
    // is not told it lost rows that could not be read, one of which no row could be read is told
    // all were lost, and rows no table could take are told by their page.
    void lossesWording_data()
    {
        QTest::addColumn<bool>("definicio");
        QTest::addColumn<qint64>("recuperades");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("confosaAmb");
        // Every range that could not be read given back whole, how many it held not told.
        QTest::addColumn<bool>("senseFaltes");
        QTest::newRow("made again, none found") << true << qint64(0) << qint64(-1) << QStringLiteral("Vincles")
                                                << QStringLiteral("Vincles: its definition was lost; it was made again as the program defines it, with no rows: none of its rows were found") << QStringList() << false;
        QTest::newRow("made again, some read") << true << qint64(4) << qint64(-1) << QStringLiteral("Jutges")
                                               << common::Missatge(1289, 3).arg(QStringLiteral("Jutges")).arg(4) << QStringList() << false;
        QTest::newRow("none read") << false << qint64(0) << qint64(-1) << QStringLiteral("gim")
                                   << QStringLiteral("gim: recovered 0 rows; how many it held could not be told, so some may be lost") << QStringList() << false;
        QTest::newRow("some read") << false << qint64(7) << qint64(-1) << QStringLiteral("gim")
                                   << QStringLiteral("gim: recovered 7 rows; some were lost") << QStringList() << false;
        QTest::newRow("a page of nobody's") << false << qint64(0) << qint64(27) << QStringLiteral("#40")
                                            << QStringLiteral("Page 40: 27 rows of a table that could not be told are lost") << QStringList() << false;
        QTest::newRow("rows not told apart") << false << qint64(0) << qint64(-1) << QStringLiteral("Grups")
                                             << QStringLiteral("Grups: its rows could not be told from those of Vincles; the repaired copy holds none of them, the damaged file keeps them")
                                             << QStringList{QStringLiteral("Vincles")} << false;
        QTest::newRow("a page of one of two") << false << qint64(0) << qint64(7) << QStringLiteral("#16")
                                              << QStringLiteral("Page 16: 7 rows of Grups or Vincles (which one could not be told) are not in the repaired copy; the damaged file keeps them")
                                              << QStringList{QStringLiteral("Grups"), QStringLiteral("Vincles")} << false;
        QTest::newRow("a page of one of two, not counted")
            << false << qint64(0) << qint64(-1) << QStringLiteral("#16")
            << QStringLiteral("Page 16: rows of Grups or Vincles (which one, and how many, could not be told) are not in the repaired copy; the damaged file keeps them")
            << QStringList{QStringLiteral("Grups"), QStringLiteral("Vincles")} << false;
        QTest::newRow("some read, every range given back")
            << false << qint64(300) << qint64(-1) << QStringLiteral("Grups")
            << QStringLiteral("Grups: recovered 300 rows; how many it held could not be told, so some may be lost") << QStringList() << true;
        // Told by the true counts: a table counted empty lost nothing; one of which none was read
        // lost all its rows, not some.
        QTest::newRow("made again, counted empty") << true << qint64(0) << qint64(0) << QStringLiteral("Vincles")
                                                   << common::Missatge(1596, 3).arg(QStringLiteral("Vincles")) << QStringList() << false;
        QTest::newRow("made again, all lost") << true << qint64(0) << qint64(5) << QStringLiteral("Jutges")
                                              << common::Missatge(1597, 3).arg(QStringLiteral("Jutges")).arg(5) << QStringList() << false;
        QTest::newRow("all lost") << false << qint64(0) << qint64(12) << QStringLiteral("gim")
                                  << common::Missatge(1598, 3).arg(QStringLiteral("gim")).arg(12) << QStringList() << false;
        QTest::newRow("made again, every range given back")
            << true << qint64(300) << qint64(-1) << QStringLiteral("Grups")
            << common::Missatge(1427, 3).arg(QStringLiteral("Grups")).arg(300) << QStringList() << true;
    }
    void lossesWording()
    {
        QFETCH(bool, definicio);
        QFETCH(qint64, recuperades);
        QFETCH(qint64, total);
        QFETCH(QString, taula);
        QFETCH(QString, expected);
        const int idioma = st::Idioma;
        st::Idioma = 3;
        shell::ResultatReparacio r;
        shell::TaulaRecuperada t;
        t.taula = taula;
        t.recuperades = recuperades;
        t.total = total;
        t.definicioPerduda = definicio;
        QFETCH(QStringList, confosaAmb);
        t.confosaAmb = confosaAmb;
        QFETCH(bool, senseFaltes);
        t.senseFaltes = senseFaltes;
        r.taules << t;
        const QStringList lines = shell::textPerduesReparacio(r, QStringLiteral("Copa.bak")).split(QLatin1Char('\n'));
        st::Idioma = idioma;
        QCOMPARE(lines.value(1), expected);
    }

    // A table whose index held other values for some rows is told so besides what else it lost:
    // the one line does not stand for the other.
    void lossesWordingOfRowsTheIndexHeldOtherwise()
    {
        const int idioma = st::Idioma;
        st::Idioma = 3;
        shell::ResultatReparacio r;
        shell::TaulaRecuperada t;
        t.taula = QStringLiteral("Grups");
        t.recuperades = 290;
        t.total = 300;
        t.indexDiscordant = QStringLiteral("Grups_Fila");
        t.filesDiscordants = {{QStringLiteral("Grup = \"GRUPX 15\""), QStringLiteral("Grup = \"GRUPS 15\"")}};
        r.taules << t;
        const QStringList lines = shell::textPerduesReparacio(r, QStringLiteral("Copa.bak")).split(QLatin1Char('\n'));
        st::Idioma = idioma;
        QVERIFY2(lines.value(1).startsWith(QStringLiteral("Grups: its index Grups_Fila held other values")), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(lines.contains(QStringLiteral("Grups: recovered 290 of 300 rows")), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // The question says one page as one page in each language, and a table's name is told as it
    // stands even when it holds what looks like a placeholder.
    void lossesWordingOfPagesAndNames_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QStringList>("confosaAmb");
        QTest::addColumn<QList<qint64>>("pagines");
        QTest::addColumn<qint64>("files");
        QTest::addColumn<bool>("afegida");
        QTest::addColumn<QString>("expected");
        const QStringList jutges{QStringLiteral("Jutges")};
        QTest::newRow("one page, counted") << 3 << QStringLiteral("Entrenadores") << jutges << QList<qint64>{50} << qint64(12) << false
                                           << QStringLiteral("Entrenadores: its rows could not be told apart from those of Jutges: none was copied; the 12 rows on page 50 belong to these tables and are kept in the damaged file, Copa.bak");
        QTest::newRow("one page, not counted") << 3 << QStringLiteral("Entrenadores") << jutges << QList<qint64>{50} << qint64(-1) << false
                                               << QStringLiteral("Entrenadores: its rows could not be told apart from those of Jutges: none was copied; the rows on page 50 belong to these tables and are kept in the damaged file, Copa.bak");
        QTest::newRow("pages") << 3 << QStringLiteral("Entrenadores") << jutges << QList<qint64>{16, 17} << qint64(88) << false
                               << QStringLiteral("Entrenadores: its rows could not be told apart from those of Jutges: none was copied; the 88 rows on pages 16, 17 belong to these tables and are kept in the damaged file, Copa.bak");
        QTest::newRow("one page, ca") << 1 << QStringLiteral("Entrenadores") << jutges << QList<qint64>{50} << qint64(12) << false
                                      << QStringLiteral("Entrenadores: no s'han pogut destriar les seves files de les de Jutges: no se n'ha copiat cap; les 12 files de la pàgina 50 són d'aquestes taules i es conserven al fitxer danyat, Copa.bak");
        QTest::newRow("pages, ca") << 1 << QStringLiteral("Entrenadores") << jutges << QList<qint64>{16, 17} << qint64(-1) << false
                                   << QStringLiteral("Entrenadores: no s'han pogut destriar les seves files de les de Jutges: no se n'ha copiat cap; les files de les pàgines 16, 17 són d'aquestes taules i es conserven al fitxer danyat, Copa.bak");
        QTest::newRow("one page, es") << 2 << QStringLiteral("Entrenadores") << jutges << QList<qint64>{50} << qint64(-1) << false
                                      << QStringLiteral("Entrenadores: no se han podido distinguir sus filas de las de Jutges: no se ha copiado ninguna; las filas de la página 50 son de estas tablas y se conservan en el archivo dañado, Copa.bak");
        QTest::newRow("one page, pt") << 4 << QStringLiteral("Entrenadores") << jutges << QList<qint64>{50} << qint64(12) << false
                                      << QStringLiteral("Entrenadores: não se puderam distinguir as suas linhas das de Jutges: não se copiou nenhuma; as 12 linhas da página 50 são destas tabelas e ficam no ficheiro danificado, Copa.bak");
        QTest::newRow("a name with %1") << 3 << QStringLiteral("Notes%1") << QStringList{QStringLiteral("Tant%2")} << QList<qint64>{50} << qint64(12) << false
                                        << QStringLiteral("Notes%1: its rows could not be told apart from those of Tant%2: none was copied; the 12 rows on page 50 belong to these tables and are kept in the damaged file, Copa.bak");
        QTest::newRow("an added table with %1") << 3 << QStringLiteral("Meva%1") << QStringList() << QList<qint64>() << qint64(5) << true
                                                << QStringLiteral("Meva%1: a table added to the file (not one of the program's) that could not be made again in the repaired copy; its 5 rows are not in it, the damaged file keeps them");
        QTest::newRow("a recovered table with %1") << 3 << QStringLiteral("Rot%2") << QStringList() << QList<qint64>() << qint64(-1) << false
                                                   << QStringLiteral("Rot%2: recovered 7 of 12 rows");
    }
    void lossesWordingOfPagesAndNames()
    {
        QFETCH(int, idioma);
        QFETCH(QString, taula);
        QFETCH(QStringList, confosaAmb);
        QFETCH(QList<qint64>, pagines);
        QFETCH(qint64, files);
        QFETCH(bool, afegida);
        QFETCH(QString, expected);
        const int abans = st::Idioma;
        st::Idioma = idioma;
        shell::ResultatReparacio r;
        shell::TaulaRecuperada t;
        t.taula = taula;
        t.confosaAmb = confosaAmb;
        t.pagines = pagines;
        t.files = files;
        if (afegida)
            t.noRefet = shell::TaulaRecuperada::Afegit::Taula;
        else if (confosaAmb.isEmpty()) {
            t.recuperades = 7;
            t.total = 12;
        }
        r.taules << t;
        const QStringList lines = shell::textPerduesReparacio(r, QStringLiteral("Copa.bak")).split(QLatin1Char('\n'));
        st::Idioma = abans;
        QCOMPARE(lines.value(1), expected);
    }

    // The fetch of every phone mark that failed passes left owed (a table the program makes on the
    // first failure) survives a table-by-table copy: the next pass still asks for every mark, and
    // settling it still keeps a failure noted since.
    void phoneMarksOwedRepaired()
    {
        const QString path = file(QStringLiteral("owed.mdb"));
        QFile::remove(file(QStringLiteral("owed.bak")));
        ferCopa(path, 300, QStringLiteral("Owed"));
        {
            store::Database db = store::Database::open(path);
            network::anotarPasFallit(db, QStringLiteral("4321"));
            network::anotarPasFallit(db, QStringLiteral("4321"));
        }
        shelltest::damageTable(path, QStringLiteral("gim"));
        const shell::ResultatReparacio r = shell::repararFitxer(path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.salvat);
        store::Database db = store::Database::open(path);
        QCOMPARE(network::passosFallitsPendents(db, QStringLiteral("4321")), qint64(2));
        network::anotarPasFallit(db, QStringLiteral("4321"));
        network::saldarPassosFallits(db, QStringLiteral("4321"), QString(), 2);
        QCOMPARE(network::passosFallitsPendents(db, QStringLiteral("4321")), qint64(3));
        network::saldarPassosFallits(db, QStringLiteral("4321"), QString(), 3);
        QCOMPARE(network::passosFallitsPendents(db, QStringLiteral("4321")), qint64(0));
    }

    // The open file's group apparatus descriptions come into the state, replacing those of the
    // file open before; a file that cannot be read leaves them empty.
    void groupApparatusOfTheOpenFile()
    {
        const QString path = file(QStringLiteral("groups.mdb"));
        ferCopa(path, 2, QStringLiteral("Groups"));
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Aleví', '', '0')"));
            db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Infantil d''Or', '2', '0')"));
            db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCor, DesPil) values ('Cadet', '3', '0')"));
        }
        st::DescripcioAparellConjunt[5] = QStringLiteral("stale");
        st::NomBaseDades = path;
        shell::LlegirAparellsConjunts();
        QCOMPARE(st::DescripcioAparellConjunt[0], QStringLiteral("2"));
        QCOMPARE(st::CategoriaAparellConjuntDiferent[0], QStringLiteral("Cadet"));
        QCOMPARE(st::DescripcioAparellConjunt[2], QStringLiteral("0"));
        QCOMPARE(st::CategoriaAparellConjuntDiferent[2], QString());
        QCOMPARE(st::DescripcioAparellConjunt[5], QString());
        st::NomBaseDades = file(QStringLiteral("missing.mdb"));
        shell::LlegirAparellsConjunts();
        QCOMPARE(st::DescripcioAparellConjunt[0], QString());
        st::NomBaseDades.clear();
    }

    void repairNames()
    {
        QCOMPARE(shell::nomCopiaReparada(QStringLiteral("/a/comp.mdb")), QStringLiteral("/a/compNew.mdb"));
        QCOMPARE(shell::nomCopiaSeguretat(QStringLiteral("/a/comp.MDB")), QStringLiteral("/a/comp.bak"));
        QCOMPARE(shell::nomCopiaSeguretat(QStringLiteral("/a/comp.db")), QStringLiteral("/a/comp.bak"));
    }

    // The recent-files list: four entries, a reopened file moves to the top, a file that is gone
    // is dropped with its message and the open file stays.
    void recentFiles()
    {
        QStringList paths;
        for (int i = 1; i <= 5; ++i) {
            paths << file(QStringLiteral("r%1.mdb").arg(i));
            shelltest::makeCompetition(paths.last(), QStringLiteral("R%1").arg(i));
            QCOMPARE(openCommand(paths.last()), Result::Obert);
        }
        QCOMPARE(w->recents().paths(), (QStringList{paths[4], paths[3], paths[2], paths[1]}));
        // Entry 3 (r3) from the menu: it moves to the top, the first two move down.
        auto *entry = w->findChild<QAction *>(QStringLiteral("MnuFitxerInsert2"));
        QCOMPARE(entry->text(), QStringLiteral("&3 ") + paths[2]);
        entry->trigger();
        QCOMPARE(st::NomBaseDades, paths[2]);
        QCOMPARE(w->recents().paths(), (QStringList{paths[2], paths[4], paths[3], paths[1]}));
        QCOMPARE(w->findChild<QAction *>(QStringLiteral("MnuFitxerInsert0"))->text(), QStringLiteral("&1 ") + paths[2]);

        // A deleted file disappears, the others are numbered again, the open file stays.
        QFile::remove(paths[3]);
        QCOMPARE(w->obrirFitxerRecent(2), Result::Res);
        const auto m = d().lastMessage();
        QCOMPARE(m.title, Missatge(46));
        QCOMPARE(m.icon, QMessageBox::Critical);
        QCOMPARE(m.text, Missatge(44) + QStringLiteral("\n\n") + Missatge(31) + QLatin1Char(' ') + paths[3].toUpper() + Missatge(45));
        QCOMPARE(w->recents().paths(), (QStringList{paths[2], paths[4], paths[1]}));
        QCOMPARE(w->findChild<QAction *>(QStringLiteral("MnuFitxerInsert2"))->text(), QStringLiteral("&3 ") + paths[1]);
        QVERIFY(!w->findChild<QAction *>(QStringLiteral("MnuFitxerInsert3"))->isVisible());
        QCOMPARE(st::NomBaseDades, paths[2]);
        QCOMPARE(st::TitolCompeticio, QStringLiteral("R3"));

        // An entry whose file became a sister discipline's is refused like the open command.
        shelltest::setDades(paths[4], QStringLiteral("Model"), QStringLiteral("AMAS"));
        QCOMPARE(w->obrirFitxerRecent(1), Result::Res);
        QCOMPARE(d().lastMessage().text, Missatge(58).toUpper() + QLatin1Char(' ') + Missatge(54).toUpper() + QLatin1Char('.'));
        QCOMPARE(st::NomBaseDades, paths[2]);

        // The list is in the settings as soon as it changes, without waiting for a clean exit (a
        // program that is killed keeps it), and an entry another program put there meanwhile stays.
        QCOMPARE(common::Settings::read(QStringLiteral("StartUp"), QStringLiteral("Fitxer0")), QStringLiteral("&1 ") + paths[2]);
        QCOMPARE(common::Settings::read(QStringLiteral("StartUp"), QStringLiteral("Fitxer2")), QStringLiteral("&3 ") + paths[1]);
        QCOMPARE(common::Settings::read(QStringLiteral("StartUp"), QStringLiteral("Fitxer3")), QString());
        shell::RecentFiles another;
        another.setPaths({paths[0], paths[2], paths[4], paths[1]});
        another.save();
        QCOMPARE(openCommand(paths[1]), Result::Obert);
        QCOMPARE(w->recents().paths(), (QStringList{paths[1], paths[0], paths[2], paths[4]}));
        QCOMPARE(common::Settings::read(QStringLiteral("StartUp"), QStringLiteral("Fitxer1")), QStringLiteral("&2 ") + paths[0]);
        w->close();
        shelltest::resetState();
        MDIForm1 again;
        again.carregar();
        QCOMPARE(again.recents().paths(), (QStringList{paths[1], paths[0], paths[2], paths[4]}));
        QVERIFY(again.findChild<QAction *>(QStringLiteral("sep2"))->isVisible());
    }

    // Every kind of file the open takes (a competition, one of the previous layout, a query file),
    // each damaged in one way that can make a later write land wrongly: its index missing entries,
    // holding entries of rows no longer there, or holding one value twice in a unique index; a
    // table's schema row garbled, emptied or deleted; a page of a table's rows; the list of free
    // pages; the list of the last keys given (a page or its schema row); every entry of one of a
    // table's indexes lost beside a page of another table's rows. The open offers the repair; the
    // repaired file holds every row of every table (counted by rowid and value) or the losses
    // question names the table with its true count, every index the program ships or the index
    // named, each table's last key given or the table named; a bib change then keeps her
    // exercises, and the next open takes the file without a word (but for the values that keep a
    // unique index out, which it names).
    void everyKindDamagedRepairedWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("object");
        for (const char *kind : {"competition", "previous layout", "query"}) {
            const auto row = [kind](const char *damage, const char *object) {
                QTest::addRow("%s, %s %s", kind, object, damage) << QString::fromLatin1(kind) << QString::fromLatin1(damage)
                                                                 << QString::fromLatin1(object);
            };
            // A query file's marks are in Notes, a competition's exercises in Rot.
            const bool consulta = QByteArray(kind) == "query";
            const char *exercicis = consulta ? "Notes" : "Rot";
            row("entries lost", "gim_Licencia");
            row("entries lost", consulta ? "Notes_Licencia" : "sqlite_autoindex_Rot_1");
            row("entries of rows gone", "gim_Licencia");
            row("entries of rows gone", consulta ? "Notes_Licencia" : "Rot_OrdrePas");
            if (!consulta) {
                row("a value twice", "gim_Licencia");
                row("a value twice", "sqlite_autoindex_Rot_1");
            }
            // A table's own key (its primary key or unique constraint), the query file's only one.
            row("a value twice", "sqlite_autoindex_AparellsConjunts_1");
            for (const char *damage : {"schema row garbled", "schema row null", "schema row deleted"}) {
                row(damage, "gim");
                row(damage, exercicis);
                row(damage, "gim_Licencia");
                row(damage, "sqlite_sequence");
            }
            row("page scrambled", "sqlite_sequence");
            row("page of rows", exercicis);
            row("page of rows", "gim");
            row("free pages", "");
            // Every entry of an index lost, beside a page of another table's rows (so the repair
            // copies row by row), where another index of its table holds entries (a query file's
            // tables have one each: a tree its one index of no entry refuses may be another's).
            if (!consulta) {
                row("every entry lost", "gim_Licencia");
                row("every entry lost", "Rot_OrdrePas");
            }
        }
    }
    void everyKindDamagedRepairedWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, damage);
        QFETCH(QString, object);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("everykind"));
        QVERIFY(!path.isEmpty());
        const bool consulta = kind == QLatin1String("query");
        const QString exercicis = consulta ? QStringLiteral("Notes") : QStringLiteral("Rot");
        testsupport::FixtureSpec spec;
        spec.individuals = 120;
        if (consulta) {
            shelltest::makeQuery(path, QStringLiteral("Copa"));
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("with recursive n(i) as (select 10 union all select i + 1 from n where i < 129) "
                                      "insert into gim (Dorsal, Cognoms, Licencia, Categoria, Club, Institucio) "
                                      "select i, 'Nom ' || i, 5000 + i, 'Categoria 1', 'Club 1', printf('%.80c', 'i') from n"));
            db.execute(QStringLiteral("insert into Notes (cognoms, Licencia, Categoria, Competicio, Id_Compe, Total) "
                                      "select Cognoms, Licencia, Categoria, 'Copa ' || a.x, a.x, '12,5' "
                                      "from gim, (select 1 as x union all select 2 union all select 3 union all select 4) a"));
            db.execute(QStringLiteral("insert into Competicio (Competicio, Id_Compe) values ('Copa 1', 1), ('Copa 2', 2), "
                                      "('Copa 3', 3), ('Copa 4', 4)"));
        } else {
            shelltest::makeFixture(path, spec, QStringLiteral("Copa"));
            if (kind == QLatin1String("previous layout")) {
                store::Database db = store::Database::open(path);
                testsupport::tornarAVersio20(db);
            }
        }
        // Every table's rows, by rowid, over the columns the file has now.
        QMap<QString, QStringList> columns;
        const auto rows = [&](store::Database &db, const QString &t) {
            const QStringList cs = columns.value(t);
            QStringList quoted;
            for (const QString &c : cs)
                quoted << QLatin1Char('[') + c + QLatin1Char(']');
            QMap<qint64, QVariantList> out;
            for (const QVariantList &r : db.rows(QStringLiteral("select rowid, %1 from [%2]").arg(quoted.join(QStringLiteral(", ")), t)))
                out.insert(r.value(0).toLongLong(), r.mid(1));
            return out;
        };
        QMap<QString, QMap<qint64, QVariantList>> before;
        QMap<QString, qint64> sequencia;
        {
            store::Database db = store::Database::open(path);
            if (object == QLatin1String("sqlite_autoindex_AparellsConjunts_1"))
                db.execute(QStringLiteral("insert into AparellsConjunts (Categoria, DesCor, TotCor) values ('Categoria 1', 'a', 1), "
                                          "('Categoria 2', 'b', 2), ('Categoria 3', 'c', 3)"));
            if (damage == QLatin1String("a value twice") && object.startsWith(QLatin1String("sqlite_autoindex_"))) {
                db.close();
                clauAmbValorRepetit(path, object);
                db = store::Database::open(path);
            } else if (damage == QLatin1String("entries of rows gone") || damage == QLatin1String("a value twice")) {
                // The index, made partial over no row for a moment, keeps the entries of the rows
                // deleted (or takes no new one); back as it was, it holds what its table no longer does.
                const QString sql = db.scalar(QStringLiteral("select sql from sqlite_master where name = ?"), {object}).toString();
                const auto definir = [&](const QString &text) {
                    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
                    db.execute(QStringLiteral("update sqlite_master set sql = ? where name = ?"), {text, object});
                    sqlite3_db_config(db.handle(), SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0, nullptr);
                };
                if (damage == QLatin1String("entries of rows gone")) {
                    definir(sql + QStringLiteral(" WHERE 0"));
                    db.close();
                    db = store::Database::open(path);
                    const QString table = object.startsWith(QLatin1String("gim")) ? QStringLiteral("gim") : exercicis;
                    db.execute(QStringLiteral("delete from [%1] where rowid %% 7 = 3").arg(table).replace(QStringLiteral("%%"), QStringLiteral("%")));
                } else {
                    definir(QString(sql).replace(QStringLiteral("UNIQUE "), QString()));
                    db.close();
                    db = store::Database::open(path);
                    db.execute(QStringLiteral("update gim set Licencia = (select Licencia from gim order by Dorsal limit 1) "
                                              "where Dorsal = (select max(Dorsal) from gim)"));
                }
                db.close();
                db = store::Database::open(path);
                definir(sql);
                db.close();
                db = store::Database::open(path);
            }
            // Keys never given again: the last ones given are past the rows left.
            if (consulta) {
                db.execute(QStringLiteral("delete from gim where Dorsal = (select max(Dorsal) from gim)"));
            } else {
                db.execute(QStringLiteral("insert into PenEquip (NumPen, Club) values ('1', 'Club 1'), ('2', 'Club 2'), ('3', 'Club 3'), "
                                          "('4', 'Club 4'), ('5', 'Club 5')"));
                db.execute(QStringLiteral("delete from PenEquip where IdAuto > 3"));
            }
            for (const QVariantList &r : db.rows(QStringLiteral("select name, seq from sqlite_sequence")))
                sequencia.insert(r.value(0).toString(), r.value(1).toLongLong());
            for (const QString &t : db.tableNames())
                if (!t.startsWith(QLatin1String("sqlite_"))) {
                    columns.insert(t, db.columnNames(t));
                    before.insert(t, rows(db, t));
                }
        }
        QVERIFY(before.value(exercicis).size() >= 400);
        QVERIFY(!sequencia.isEmpty());
        if (damage == QLatin1String("entries lost")) {
            testsupport::treureEntradesIndex(path, object, QStringLiteral("rowid % 3 = 0"));
        } else if (damage.startsWith(QLatin1String("schema row "))) {
            danyarFilaEsquema(path, damage.mid(11), object);
            if (QTest::currentTestFailed())
                return;
        } else if (damage == QLatin1String("page of rows")) {
            shelltest::damageDataPage(path, object, true);
        } else if (damage == QLatin1String("page scrambled")) {
            shelltest::damageTable(path, object);
        } else if (damage == QLatin1String("free pages")) {
            testsupport::danyarPaginesLliures(path);
        } else if (damage == QLatin1String("every entry lost")) {
            testsupport::treureEntradesIndex(path, object, QStringLiteral("1"));
            shelltest::damageDataPage(path, object.startsWith(QLatin1String("gim")) ? exercicis : QStringLiteral("gim"), true);
        }
        {
            // The damage is one the open's check finds.
            bool found = false;
            try {
                store::Database db = store::Database::open(path);
                found = !db.integrityProblems().isEmpty();
            } catch (const store::StoreError &) {
                found = true;
            }
            QVERIFY(found);
        }
        const QByteArray damaged = testsupport::contingut(path);

        for (int i = 0; i < 4; ++i)
            d().answerButton(QMessageBox::Ok);
        std::optional<TreballVist> treball(std::in_place);
        const Result opened = openCommand(path);
        // The repair was shown working (the wait cursor and its window), and nothing is left shown.
        const QStringList passos = treball->passos;
        treball.reset();
        QVERIFY(!passos.isEmpty());
        QVERIFY2(!passos.join(QLatin1Char('\n')).contains(QStringLiteral("NOT SHOWN")), qPrintable(passos.join(QLatin1Char('\n'))));
        QVERIFY(!QApplication::overrideCursor());
        const QString told = this->told();
        QVERIFY2(opened == Result::Obert, qPrintable(told));
        // Asked about as what the file is: a query file as a query.
        QVERIFY2(told.startsWith(common::Missatge(consulta ? 1519 : 1094, st::Idioma)), qPrintable(told));
        QCOMPARE(testsupport::contingut(dir + QStringLiteral("/Copa.bak")), damaged);
        QString losses;
        for (const auto &m : d().messages())
            if (m.icon == QMessageBox::Warning)
                losses += m.text;
        {
            store::Database db = store::Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
            // A new row takes no key given before: the list of the last keys given is found by its
            // tree whatever its schema row holds; only where its page was lost does the losses
            // question name the table, saying what it means.
            const bool llistaPerduda = object == QLatin1String("sqlite_sequence") && damage == QLatin1String("page scrambled");
            for (auto it = sequencia.cbegin(); it != sequencia.cend(); ++it) {
                const qint64 seq = db.scalar(QStringLiteral("select max(seq) from sqlite_sequence where name = ?"), {it.key()}).toLongLong();
                shell::ResultatReparacio nomenada;
                nomenada.taules << shell::TaulaRecuperada{};
                nomenada.taules.first().taula = it.key();
                nomenada.taules.first().clauPerduda = true;
                const QString linia = QLatin1Char('\n') + shell::textPerduesReparacio(nomenada, QString()).section(QLatin1Char('\n'), 1, 1) + QLatin1Char('\n');
                QVERIFY2(llistaPerduda ? losses.contains(linia) : seq >= it.value(),
                         qPrintable(it.key() + QStringLiteral(": last key %1, %2 before\n").arg(seq).arg(it.value()) + told));
            }
            // Every index the program ships for the file's kind is in it, or the losses question
            // names it (a unique one the copied rows refuse guards nothing any more).
            {
                store::Database plantilla = store::Database::openReadOnly(
                    common::Paths::shippedFolder() + (consulta ? QStringLiteral("/RG/Consulta.mdb") : QStringLiteral("/RG/Gim~¬.mdb")));
                for (const QVariantList &r : plantilla.rows(QStringLiteral("select name from sqlite_master where type = 'index'"))) {
                    const QString index = r.value(0).toString();
                    if (db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'index' and name = ?"), {index}).toInt() == 0)
                        QVERIFY2(losses.contains(QLatin1Char('\n') + index + QStringLiteral(": ")), qPrintable(index + QLatin1Char('\n') + told));
                }
            }
            for (auto it = before.cbegin(); it != before.cend(); ++it) {
                const QString &t = it.key();
                if (t == QLatin1String("Dades") || t == QLatin1String("TextosPerNetejar"))
                    continue;
                QVERIFY2(db.hasTable(t), qPrintable(t));
                const QMap<qint64, QVariantList> after = rows(db, t);
                if (after == it.value())
                    continue;
                // Rows lost are named with the table's true count, and no row changed.
                for (auto r = after.cbegin(); r != after.cend(); ++r)
                    QVERIFY2(it.value().value(r.key()) == r.value(), qPrintable(t + QStringLiteral(" row %1 changed").arg(r.key())));
                QVERIFY2(losses.contains(QStringLiteral("\n%1: recuperades %2 de %3 files").arg(t).arg(after.size()).arg(it.value().size())),
                         qPrintable(t + QStringLiteral(": %1 of %2\n").arg(after.size()).arg(it.value().size()) + told));
            }
            QCOMPARE(db.scalar(QStringLiteral("select Titol from Dades")).toString(), QStringLiteral("Copa"));
            // A day's work: a bib change takes her exercises along (a query file's marks are
            // its own, by licence).
            if (consulta) {
                db.execute(QStringLiteral("update gim set Dorsal = 9000 where Dorsal = (select min(Dorsal) from gim)"));
                db.execute(QStringLiteral("insert into Notes (cognoms, Licencia, Competicio, Id_Compe) values ('Nova', 9999, 'Copa 1', 1)"));
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from Notes where Licencia = 9999")).toInt(), 1);
                QVERIFY(db.integrityProblems().isEmpty());
            } else {
                const qint64 bib = db.scalar(QStringLiteral("select min(Num) from Rot where Num in (select Dorsal from gim)")).toLongLong();
                const int exercises = db.scalar(QStringLiteral("select count(*) from Rot where Num = ?"), {bib}).toInt();
                QVERIFY(exercises > 0);
                competition_window::llista::canviarDorsal(db, bib, 9000);
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = ?"), {bib}).toInt(), 0);
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from Rot where Num = 9000")).toInt(), exercises);
                QCOMPARE(db.scalar(QStringLiteral("select count(*) from gim where Dorsal = 9000")).toInt(), 1);
                QVERIFY(db.integrityProblems().isEmpty());
            }
        }
        // The next open takes it without a word, but for a unique index the repair left out over
        // rows that share its values, which it names with the values.
        QStringList esperats;
        if (!consulta) {
            store::Database db = store::Database::open(path);
            if (db.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'gim_Licencia'")).toInt() == 0) {
                const QString licencia =
                    db.scalar(QStringLiteral("select Licencia from gim where Licencia is not null group by Licencia having count(*) > 1"))
                        .toString();
                esperats << Missatge(1401).arg(QStringLiteral("gim_Licencia"), QStringLiteral("Licencia"), QStringLiteral("gim"),
                                               QStringLiteral("Licencia = ") + licencia);
            }
        }
        reopenedSilently(path, esperats);
    }

    // A table of the user's of Jutges' very shape (its columns and types; neither has an index)
    // beside a damaged page of either's tree: a leaf of rows, or its root, whose leaves no parent
    // then leads to. Each table keeps only its own rows (by rowid and value), or the losses question
    // names it with its true count; every other table keeps every row.
    void addedTableOfJutgesShape_data()
    {
        QTest::addColumn<QStringList>("leaves");  // the trees a leaf of rows of is scrambled
        QTest::addColumn<QStringList>("roots");   // the trees whose root is scrambled
        QTest::addColumn<int>("primera");         // the added table's first rowid (Jutges' rows from 1)
        QTest::addColumn<QString>("fila");        // "A>B": A's schema row names B's tree
        const QString j = QStringLiteral("Jutges"), m = QStringLiteral("Meus");
        QTest::newRow("a leaf of Jutges") << QStringList{j} << QStringList() << 1 << QString();
        QTest::newRow("a leaf of the added table") << QStringList{m} << QStringList() << 1 << QString();
        QTest::newRow("Jutges' root") << QStringList() << QStringList{j} << 1 << QString();
        QTest::newRow("the added table's root") << QStringList() << QStringList{m} << 1 << QString();
        QTest::newRow("both roots") << QStringList() << QStringList{j, m} << 1 << QString();
        QTest::newRow("both roots, the added table's rows after Jutges'") << QStringList() << QStringList{j, m} << 1001 << QString();
        QTest::newRow("Jutges' root, a leaf of the added table") << QStringList{m} << QStringList{j} << 1 << QString();
        QTest::newRow("a leaf of Jutges, the added table's root") << QStringList{j} << QStringList{m} << 1 << QString();
        QTest::newRow("Jutges' schema row naming the added table's tree") << QStringList() << QStringList() << 1 << QStringLiteral("Jutges>Meus");
        QTest::newRow("the added table's schema row naming Jutges' tree") << QStringList() << QStringList() << 1 << QStringLiteral("Meus>Jutges");
    }

    void addedTableOfJutgesShape()
    {
        QFETCH(QStringList, leaves);
        QFETCH(QStringList, roots);
        QFETCH(int, primera);
        QFETCH(QString, fila);
        const auto [dir, path] = carpetaAmbCopa(QStringLiteral("jutgesshape"), 40, QStringLiteral("Copa"));
        QVERIFY(!path.isEmpty());
        QMap<QString, QList<QVariantList>> before;
        const auto rows = [](store::Database &db, const QString &t) {
            return db.rows(QStringLiteral("select rowid, * from [%1] order by rowid").arg(t));
        };
        {
            store::Database db = store::Database::open(path);
            const QString jutges = db.scalar(QStringLiteral("select sql from sqlite_master where name = 'Jutges'")).toString();
            db.execute(QString(jutges).replace(QStringLiteral("[Jutges]"), QStringLiteral("[Meus]")));
            db.execute(QStringLiteral("insert into Meus (rowid) values (?)"), {primera - 1});
            // Each table's rows told by a tag of their own, on several pages.
            const QString omplir = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                                                  "insert into [%1] (Nom, Fed, Club, Aparell, NumAparell, NumJut, TipusCom, SiNoRes) "
                                                  "select '%2 ' || i, 'FED', 'Club ' || (i % 7), 'Aparell', i % 6, 'E-' || (i % 4), 1, 0 from n");
            db.execute(omplir.arg(QStringLiteral("Jutges"), QStringLiteral("JUTGE")));
            db.execute(omplir.arg(QStringLiteral("Meus"), QStringLiteral("MEU")));
            db.execute(QStringLiteral("delete from Meus where Nom is null"));
            for (const QString &t : db.tableNames())
                if (!t.startsWith(QLatin1String("sqlite_")) && t != QLatin1String("TextosPerNetejar"))
                    before.insert(t, rows(db, t));
        }
        for (const QString &t : leaves)
            shelltest::damageDataPage(path, t, true);
        for (const QString &t : roots)
            shelltest::damageTable(path, t);
        if (!fila.isEmpty()) {
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
            sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            const QString sql = QStringLiteral("update sqlite_master set rootpage = (select rootpage from sqlite_master where name = '%2') "
                                               "where name = '%1'").arg(fila.section(QLatin1Char('>'), 0, 0), fila.section(QLatin1Char('>'), 1));
            QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            QCOMPARE(sqlite3_changes(h), 1);
            QCOMPARE(sqlite3_close(h), SQLITE_OK);
        }

        for (int i = 0; i < 4; ++i)
            d().answerButton(QMessageBox::Ok);
        const Result opened = openCommand(path);
        QStringList texts;
        QString losses;
        for (const auto &m : d().messages()) {
            texts << m.text;
            if (m.icon == QMessageBox::Warning)
                losses += m.text;
        }
        const QString told = texts.join(QStringLiteral("\n---\n"));
        QVERIFY2(opened == Result::Obert, qPrintable(told));
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        qint64 perdudes = 0;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString &t = it.key();
            // A table left out of the copy (its rows not told from the other's) is named, its rows
            // on the pages named below.
            if (!db.hasTable(t)) {
                QVERIFY2(losses.contains(QLatin1Char('\n') + t + QStringLiteral(": ")), qPrintable(t + QLatin1Char('\n') + told));
                perdudes += it.value().size();
                continue;
            }
            QMap<qint64, QVariantList> abans;
            for (const QVariantList &r : it.value())
                abans.insert(r.value(0).toLongLong(), r);
            const QList<QVariantList> after = rows(db, t);
            for (const QVariantList &r : after)
                QVERIFY2(abans.value(r.value(0).toLongLong()) == r,
                         qPrintable(t + QStringLiteral(" row %1 is not its own: ").arg(r.value(0).toLongLong()) + r.value(1).toString()
                                    + QLatin1Char('\n') + told));
            if (after.size() == abans.size())
                continue;
            // Named with its true count, or named where its count cannot be told (its tree's root
            // damaged, or its rows not told from the other's), its rows on the pages named below.
            QVERIFY2(losses.contains(QLatin1Char('\n') + t + QStringLiteral(": ")),
                     qPrintable(t + QStringLiteral(": %1 of %2\n").arg(after.size()).arg(abans.size()) + told));
            if (!losses.contains(QStringLiteral("\n%1: recuperades %2 de").arg(t).arg(after.size())))
                perdudes += abans.size() - after.size();
        }
        // A page whose rows were not told from another table's names the added table too.
        if (!fila.isEmpty())
            QVERIFY2(losses.contains(QStringLiteral("Jutges o Meus")), qPrintable(told));
        // The rows of the tables whose count could not be told are on the pages named.
        qint64 enPagines = 0;
        static const QRegularExpression pagina(QStringLiteral("\nPàgina \\d+: (\\d+) files"));
        for (const QRegularExpressionMatch &m : pagina.globalMatch(losses))
            enPagines += m.captured(1).toLongLong();
        QCOMPARE(enPagines, perdudes);
        // The tables the damage left whole lost nothing.
        for (const QString &t : {QStringLiteral("Jutges"), QStringLiteral("Meus")})
            if (!leaves.contains(t) && !roots.contains(t) && fila.isEmpty())
                QCOMPARE(rows(db, t).size(), before.value(t).size());
    }

    // The values that keep a unique index of the program's out, as the open tells them: many of
    // them named up to a number and the rest counted (the user sees how much there is to mend, in
    // one box), a text of any form named as it is stored; a participant's key, which no window
    // shows, named by the bib and the name of the gymnast who holds it (one withdrawn told so).
    //   index: the one left out; prep: SQL over the file without it ('|'-separated);
    //   valors: the values named; altres: those counted
    void uniqueIndexValuesTold_data()
    {
        // (In the window's language, Catalan: init.)
        const auto baixa = [](const QString &participant) { return Missatge(1460, 1).arg(participant); };
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("prep");
        QTest::addColumn<QStringList>("valors");
        QTest::addColumn<int>("altres");
        const QString gim = QStringLiteral("gim_Licencia");
        QStringList deu;
        for (int i = 0; i < 10; ++i)
            deu << QStringLiteral("Licencia = %1").arg(90000 + i);
        QTest::newRow("three hundred licences twice")
            << gim
            << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 599) "
                              "INSERT INTO gim (Dorsal, Cognoms, Licencia) SELECT 1000 + i, 'Repetida', 90000 + i / 2 FROM n")
            << deu << 290;
        QTest::newRow("ten licences twice")
            << gim
            << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19) "
                              "INSERT INTO gim (Dorsal, Cognoms, Licencia) SELECT 1000 + i, 'Repetida', 90000 + i / 2 FROM n")
            << deu << 0;
        QTest::newRow("a licence written as a marked-up text")
            << gim
            << QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia) VALUES (1000, 'Repetida', '<b>%1</b> %2'), "
                              "(1001, 'Repetida', '<b>%1</b> %2')")
            << QStringList{QStringLiteral("Licencia = \"<b>%1</b> %2\"")} << 0;
        // Named by its first characters: the whole would keep the box from showing for seconds.
        QTest::newRow("a licence of a hundred thousand characters")
            << gim
            << QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia) SELECT 1000 + i, 'r104b', replace(hex(zeroblob(50000)), '0', 'L') "
                              "FROM (SELECT 0 AS i UNION ALL SELECT 1)")
            << QStringList{QStringLiteral("Licencia = \"%1\u2026\"").arg(QString(80, QLatin1Char('L')))} << 0;
        const QString clau = QStringLiteral("CorreccionsClau");
        QTest::newRow("a gymnast's correction twice")
            << clau
            << QStringLiteral("INSERT INTO gim (Dorsal, Cognoms, Licencia) VALUES (1000, 'Puig, Anna', 77)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) SELECT 1000, 3, 'D2', IdGim FROM gim, "
                              "(SELECT 0 UNION ALL SELECT 1) WHERE Dorsal = 1000")
            << QStringList{QStringLiteral("Dorsal = 1000, Cognoms = \"Puig, Anna\", Aparell = 3, Columna = \"D2\"")} << 0;
        QTest::newRow("a withdrawn gymnast's correction twice")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (1001, 'Vila, Marta', 500000)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000)")
            << QStringList{baixa(QStringLiteral("Dorsal = 1001, Cognoms = \"Vila, Marta\"")) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")} << 0;
        // Told withdrawn, also where another gymnast holds her bib now.
        QTest::newRow("a withdrawn gymnast whose bib another holds")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|INSERT INTO gim (Dorsal, Cognoms, Licencia) VALUES (1001, 'Puig, Anna', 77)|"
                              "INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (1001, 'Vila, Marta', 500000)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000)")
            << QStringList{baixa(QStringLiteral("Dorsal = 1001, Cognoms = \"Vila, Marta\"")) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")} << 0;
        // Where another participant has the same bib and name, her key tells them apart.
        QTest::newRow("two withdrawn gymnasts alike, both told")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|"
                              "INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (1001, 'Vila, Marta', 500000), (1001, 'Vila, Marta', 500001)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000), "
                              "(1001, 2, 'E1', 500001), (1001, 2, 'E1', 500001)")
            << QStringList{baixa(QStringLiteral("IdGim = 500000, Dorsal = 1001, Cognoms = \"Vila, Marta\"")) + QStringLiteral(", Aparell = 2, Columna = \"E1\""),
                           baixa(QStringLiteral("IdGim = 500001, Dorsal = 1001, Cognoms = \"Vila, Marta\"")) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")}
            << 0;
        QTest::newRow("two withdrawn gymnasts alike, one told")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|"
                              "INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (1001, NULL, 500000), (1001, NULL, 500001), (1001, 'Vila, Marta', 500002)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500001), (1001, 2, 'E1', 500001)")
            << QStringList{baixa(QStringLiteral("IdGim = 500001, Dorsal = 1001")) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")} << 0;
        // Alike as the message shows them, though the table tells them apart: the same letters
        // composed or not, names cut alike, a line break (shown as a blank, never breaking the
        // message's lines) or a character that shows nothing.
        //   x, y: the two names (SQL literals); shown: the name the message shows for both
        const QList<std::array<QString, 4>> vistesIguals{
            {QStringLiteral("accent composed and decomposed"), QStringLiteral("'P\u00e9rez'"), QStringLiteral("'Pe\u0301rez'"),
             QStringLiteral("P\u00e9rez")},
            {QStringLiteral("names alike in their first characters"), QStringLiteral("'%1 A'").arg(QString(90, QLatin1Char('N'))),
             QStringLiteral("'%1 B'").arg(QString(90, QLatin1Char('N'))), QString(80, QLatin1Char('N')) + QChar(0x2026)},
            {QStringLiteral("a line feed and a carriage return"), QStringLiteral("'Puig\nAnna'"),
             QStringLiteral("'Puig\rAnna'"), QStringLiteral("Puig Anna")},
            {QStringLiteral("a line break and a blank"), QStringLiteral("'Puig\r\nAnna'"), QStringLiteral("'Puig Anna'"),
             QStringLiteral("Puig Anna")},
            {QStringLiteral("a tab and a line separator"), QStringLiteral("'Puig\tAnna'"),
             QStringLiteral("'Puig\u2028Anna'"), QStringLiteral("Puig Anna")},
            {QStringLiteral("a no-break space and a blank"), QStringLiteral("'Puig\u00a0Anna'"), QStringLiteral("'Puig Anna'"),
             QStringLiteral("Puig Anna")},
            {QStringLiteral("a zero-width space"), QStringLiteral("'Puig'"), QStringLiteral("'Pu\u200big'"), QStringLiteral("Puig")},
        };
        for (const auto &[nom, x, y, vist] : vistesIguals)
            QTest::newRow(qPrintable(QStringLiteral("two withdrawn gymnasts shown alike: ") + nom))
                << clau
                << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|"
                                  "INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (1001, %1, 500000), (1001, %2, 500001)|"
                                  "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000), "
                                  "(1001, 2, 'E1', 500001), (1001, 2, 'E1', 500001)")
                       .arg(x, y)
                << QStringList{baixa(QStringLiteral("IdGim = 500000, Dorsal = 1001, Cognoms = \"%1\"").arg(vist)) + QStringLiteral(", Aparell = 2, Columna = \"E1\""),
                               baixa(QStringLiteral("IdGim = 500001, Dorsal = 1001, Cognoms = \"%1\"").arg(vist)) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")}
                << 0;
        QTest::newRow("two withdrawn gymnasts shown alike: bibs of text")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|"
                              "INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES ('A\n1', 'Vila, Marta', 500000), ('A\r1', 'Vila, Marta', 500001)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000), "
                              "(1001, 2, 'E1', 500001), (1001, 2, 'E1', 500001)")
            << QStringList{baixa(QStringLiteral("IdGim = 500000, Dorsal = \"A 1\", Cognoms = \"Vila, Marta\"")) + QStringLiteral(", Aparell = 2, Columna = \"E1\""),
                           baixa(QStringLiteral("IdGim = 500001, Dorsal = \"A 1\", Cognoms = \"Vila, Marta\"")) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")}
            << 0;
        // A line break shown as a blank where no one else is alike: no key.
        QTest::newRow("a withdrawn gymnast whose name holds a line break")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (1001, 'Vila\r\nMarta', 500000)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000)")
            << QStringList{baixa(QStringLiteral("Dorsal = 1001, Cognoms = \"Vila Marta\"")) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")} << 0;
        // Named by what she has of the two; by the key where she has neither, or where gim and
        // Baixes both hold it.
        QTest::newRow("a withdrawn gymnast without a name")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (1001, NULL, 500000)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000)")
            << QStringList{baixa(QStringLiteral("Dorsal = 1001")) + QStringLiteral(", Aparell = 2, Columna = \"E1\"")} << 0;
        QTest::newRow("a withdrawn gymnast without a bib or a name")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|INSERT INTO Baixes (Dorsal, Cognoms, IdGim) VALUES (NULL, NULL, 500000)|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (1001, 2, 'E1', 500000), (1001, 2, 'E1', 500000)")
            << QStringList{QStringLiteral("IdGim = 500000, Aparell = 2, Columna = \"E1\"")} << 0;
        QTest::newRow("a key held by a gymnast and by one withdrawn")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|INSERT INTO gim (Dorsal, Cognoms, Licencia) VALUES (1000, 'Puig, Anna', 77)|"
                              "INSERT INTO Baixes (Dorsal, Cognoms, IdGim) SELECT 2000, 'Vila, Marta', IdGim FROM gim WHERE Dorsal = 1000|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) SELECT 1000, 3, 'D2', IdGim FROM gim, "
                              "(SELECT 0 UNION ALL SELECT 1) WHERE Dorsal = 1000")
            << QStringList{QStringLiteral("IdGim = 600001, Aparell = 3, Columna = \"D2\"")} << 0;
        // Nothing else tells those rows apart.
        QTest::newRow("a correction twice of a key no participant holds")
            << clau
            << QStringLiteral("UPDATE Dades SET UltimaClauGim = 600000|"
                              "INSERT INTO Correccions (Num, Aparell, Columna, IdGim) VALUES (7, 1, 'E1', 600000), (7, 1, 'E1', 600000)")
            << QStringList{QStringLiteral("IdGim = 600000, Aparell = 1, Columna = \"E1\"")} << 0;
    }
    void uniqueIndexValuesTold()
    {
        QFETCH(QString, index);
        QFETCH(QString, prep);
        QFETCH(QStringList, valors);
        QFETCH(int, altres);
        const bool gim = index == QLatin1String("gim_Licencia");
        const QString taula = gim ? QStringLiteral("gim") : QStringLiteral("Correccions");
        const QString path = file(QStringLiteral("valors-repetits.mdb"));
        ferCopa(path, 2, QStringLiteral("Repetits"));
        {
            store::Database db = store::Database::open(path);
            if (!gim) {
                db.execute(store::creacioTaulaPrograma(taula));
                for (const QString &sql : store::indexosTaulaPrograma(taula))
                    db.execute(sql);
            }
            db.execute(QStringLiteral("drop index ") + index);
            for (const QString &sql : prep.split(QLatin1Char('|')))
                db.execute(sql);
        }
        const QString files = QStringLiteral("select rowid, * from %1 order by rowid").arg(taula);
        const QList<QVariantList> abans = store::Database::open(path).rows(files);
        QCOMPARE(obrirDeNou(path), Result::Obert);
        QString dits = valors.join(QStringLiteral("; "));
        if (altres > 0)
            dits += QLatin1Char(' ') + Missatge(1413).arg(altres);
        const QString columnes = gim ? QStringLiteral("Licencia") : QStringLiteral("IdGim, Aparell, Columna");
        QCOMPARE(d().messages().size(), 1);
        QCOMPARE(d().lastMessage().text, Missatge(1401).arg(index, columnes, taula, dits));
        QCOMPARE(store::Database::open(path).rows(files), abans);
    }

    void noRecentFilesHidesSeparator()
    {
        QVERIFY(!w->findChild<QAction *>(QStringLiteral("sep2"))->isVisible());
        for (int k = 0; k < 4; ++k)
            QVERIFY(!w->findChild<QAction *>(QStringLiteral("MnuFitxerInsert%1").arg(k))->isVisible());
    }
};

TORVEL_TEST_CLASS(TestShellOpen)
TORVEL_TEST_CHILD(reparacioTallada, "TST_REPARACIO_TALL", reparacioTallada)
TORVEL_TEST_CHILD(escriptorTallat, "TST_ESCRIPTOR_TALLAT", escriptorTallat)
#include "tst_shell_open.moc"
