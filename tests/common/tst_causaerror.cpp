// The cause of a database error as the user reads it: in the user's language, with the name the
// error is about kept, whatever the engine's own (English) text says.
#include <QtTest>

#include <QDir>

#include "support/testenv.h"
#include "support/testmain.h"
#include "common/causaerror.h"
#include "common/guardedstep.h"
#include "common/messages.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace {

// Every number the engine raises.
const int numeros[] = {store::jet::FileNotFound, store::jet::CannotOpen, store::jet::FileInUse, store::jet::InvalidPath,
                       store::jet::DuplicateKey, store::jet::MissingTable, store::jet::TableExists, store::jet::MissingItem,
                       store::jet::FieldExists, store::jet::NoCurrentRecord, store::jet::Locked,
                       store::jet::CouldNotUpdateLocked, store::jet::Damaged, store::jet::UnrecognizedFormat,
                       store::jet::ReadOnly, store::jet::DiskError, store::jet::DiskFull, store::jet::Syntax,
                       store::jet::NullNotAllowed, store::jet::TypeMismatch, store::jet::UpdateNotEnabled,
                       store::jet::SelectSyntax, store::jet::RecordDeleted, store::jet::FileReplaced, store::jet::NotOpen,
                       store::jet::TriggerRefused, store::jet::Other};

const QString nom = QStringLiteral("Copa_Ñ 50%1.mdb");

}  // namespace

class TstCausaError : public QObject {
    Q_OBJECT

private slots:
    void causeInLanguageKeepsName_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("idioma");
        for (int n : numeros)
            for (int idioma : {1, 2, 4})
                QTest::addRow("%d/%d", n, idioma) << n << idioma;
    }
    // Each number, as the engine throws it about a name, is told in Catalan, Spanish and
    // Portuguese with the name whole (a "%1" inside it taken for no placeholder), never in the
    // engine's English; and, thrown about no name, reads without an empty place for one.
    void causeInLanguageKeepsName()
    {
        QFETCH(int, numero);
        QFETCH(int, idioma);
        const store::StoreError e = store::jetError(numero, nom);
        const QString t = common::causaErrorBaseDades(e, idioma);
        const QString angles = common::causaErrorBaseDades(e, 3);
        QVERIFY2(t.contains(nom), qPrintable(t));
        QVERIFY2(t != angles, qPrintable(t));
        QVERIFY2(!t.contains(e.description()) || e.description() == nom, qPrintable(t));
        QCOMPARE(t.count(QLatin1String("%1")), 1);  // only the one in the name

        const QString senseNom = common::causaErrorBaseDades(store::jetError(numero), idioma);
        QVERIFY2(!senseNom.isEmpty(), qPrintable(senseNom));
        if (numero != store::jet::Other) {
            QVERIFY2(!senseNom.contains(QLatin1String("%1")) && !senseNom.contains(QStringLiteral("«»"))
                         && !senseNom.contains(QLatin1String("''")) && !senseNom.contains(QLatin1String("()"))
                         && !senseNom.contains(QLatin1String("  ")) && senseNom.at(0).isUpper(),
                     qPrintable(senseNom));
            QVERIFY(senseNom != common::causaErrorBaseDades(store::jetError(numero), 3));
        }
    }

    // The errors a real file raises carry what they name to the user's text: the missing file's
    // path, the missing column, the missing table; a duplicated key is told in the language.
    void engineErrorsTold()
    {
        testsupport::TestEnv env;
        const QString absent = env.path(QStringLiteral("no_hi_és.mdb"));
        try {
            store::Database::open(absent);
            QFAIL("opened a missing file");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::FileNotFound);
            QCOMPARE(common::causaErrorBaseDades(e, 1), QStringLiteral("No es troba el fitxer «%1».").arg(absent));
        }
        store::Database db = store::Database::create(env.path(QStringLiteral("c.mdb")));
        db.execute(QStringLiteral("create table Gimnastes (Num integer primary key, Nom text)"));
        db.execute(QStringLiteral("insert into Gimnastes values (1, 'Anna')"));
        const struct {
            QString sql;
            int numero;
            QString causa;
        } casos[] = {
            {QStringLiteral("insert into Gimnastes values (1, 'Berta')"), store::jet::DuplicateKey,
             QStringLiteral("Els canvis no s'han fet perquè repetirien un valor en un índex, una clau principal o una relació "
                            "que no admet repeticions.")},
            {QStringLiteral("update Gimnastes set Club = 'X'"), store::jet::MissingItem, QStringLiteral("No es troba el camp «Club».")},
            {QStringLiteral("select * from Jutges"), store::jet::MissingTable,
             QStringLiteral("No es troba la taula o consulta «Jutges».")},
        };
        for (const auto &c : casos) {
            try {
                db.execute(c.sql);
                QFAIL(qPrintable(c.sql));
            } catch (const store::StoreError &e) {
                QCOMPARE(e.number(), c.numero);
                QCOMPARE(common::causaErrorBaseDades(e, 1), c.causa);
            }
        }
    }

    // A read that stops on a file at the journal's or log's name that is not the file's (put
    // there while the file is held open) tells that file, in each language, as what lies beside
    // the file, not as a file that cannot be opened.
    void strangerBesideTheFileTold_data()
    {
        QTest::addColumn<QString>("sufix");
        QTest::newRow("journal") << QStringLiteral("-journal");
        QTest::newRow("log") << QStringLiteral("-wal");
    }
    void strangerBesideTheFileTold()
    {
        QFETCH(QString, sufix);
        testsupport::TestEnv env;
        const QString path = env.path(QStringLiteral("c.mdb")), estrany = path + sufix;
        store::Database db = store::Database::create(path);
        db.execute(QStringLiteral("create table Gimnastes (Num integer primary key, Nom text)"));
        {
            QFile f(estrany);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray("another program's notes\n").repeated(100)) > 0);
        }
        try {
            db.scalar(QStringLiteral("select count(*) from Gimnastes"));
            QFAIL("read beside a stranger");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::CannotOpen);
            QCOMPARE(e.objecte(), estrany);
            for (int idioma = 1; idioma <= 4; ++idioma)
                QCOMPARE(common::causaErrorBaseDades(e, idioma), common::MissatgeOBuit(1579, idioma).replace(QLatin1String("%1"), estrany));
        }
        QVERIFY(QFile::remove(estrany));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Gimnastes")).toInt(), 0);
    }

    // A folder put at the journal's name while the file is held open: the read or the write stops
    // naming it, told in each language as no file at all (not as a journal of another file, nor
    // as a disk error); once it is gone the same connection writes.
    void folderAtTheJournalsNameTold_data()
    {
        QTest::addColumn<bool>("escriure");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }
    void folderAtTheJournalsNameTold()
    {
        QFETCH(bool, escriure);
        testsupport::TestEnv env;
        const QString path = env.path(QStringLiteral("c.mdb")), journal = path + QStringLiteral("-journal");
        store::Database db = store::Database::create(path);
        db.execute(QStringLiteral("create table Gimnastes (Num integer primary key, Nom text)"));
        QVERIFY(QDir().mkdir(journal));
        try {
            if (escriure)
                db.execute(QStringLiteral("insert into Gimnastes values (1, 'A')"));
            else
                db.scalar(QStringLiteral("select count(*) from Gimnastes"));
            QFAIL("went on beside a folder at the journal's name");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::CannotOpen);
            QCOMPARE(e.objecte(), journal);
            for (int idioma = 1; idioma <= 4; ++idioma)
                QCOMPARE(common::causaErrorBaseDades(e, idioma), common::MissatgeOBuit(1624, idioma).replace(QLatin1String("%1"), journal));
        }
        QVERIFY(QDir().rmdir(journal));
        db.execute(QStringLiteral("insert into Gimnastes values (1, 'A')"));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Gimnastes")).toInt(), 1);
    }

    // A file whose name leaves no room in its folder for its journal's: the write stops told so in
    // each language, naming the journal, not as a file another user holds; the file keeps its rows.
    void journalsNameTooLongTold()
    {
        testsupport::TestEnv env;
        const QString path = env.path(QString(250, u'c') + QStringLiteral(".mdb")), journal = path + QStringLiteral("-journal");
        {
            store::Database curt = store::Database::create(env.path(QStringLiteral("curt.mdb")));
            curt.execute(QStringLiteral("create table Gimnastes (Num integer primary key, Nom text)"));
        }
        QVERIFY(QFile::rename(env.path(QStringLiteral("curt.mdb")), path));
        store::Database db = store::Database::open(path);
        try {
            db.execute(QStringLiteral("insert into Gimnastes values (1, 'A')"));
            QFAIL("a write whose journal's name is too long");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::InvalidPath);
            QCOMPARE(e.objecte(), journal);
            for (int idioma = 1; idioma <= 4; ++idioma)
                QCOMPARE(common::causaErrorBaseDades(e, idioma), common::MissatgeOBuit(1621, idioma).replace(QLatin1String("%1"), journal));
        }
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Gimnastes")).toInt(), 0);
    }

    // A trigger another tool added that aborts a write, and a connection used after it was closed:
    // each told by its own cause in the user's language (the trigger's words kept, the file named),
    // never in the engine's English nor as a file another user holds.
    void refusedAndClosedTold_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::newRow("ca") << 1;
        QTest::newRow("es") << 2;
        QTest::newRow("pt") << 4;
    }
    void refusedAndClosedTold()
    {
        QFETCH(int, idioma);
        testsupport::TestEnv env;
        const QString path = env.path(QStringLiteral("c.mdb"));
        const QString paraules = QStringLiteral("Num ha de ser positiu");
        {
            store::Database db = store::Database::create(path);
            db.execute(QStringLiteral("create table Gimnastes (Num integer primary key, Nom text)"));
            db.execute(QStringLiteral("create trigger Positiu before insert on Gimnastes when NEW.Num < 1 "
                                      "begin select raise(abort, '%1'); end").arg(paraules));
            try {
                db.execute(QStringLiteral("insert into Gimnastes values (-1, 'Anna')"));
                QFAIL("the trigger did not refuse the row");
            } catch (const store::StoreError &e) {
                QCOMPARE(e.number(), store::jet::TriggerRefused);
                const QString t = common::causaErrorBaseDades(e, idioma);
                QCOMPARE(t, common::Missatge(1593, idioma).arg(paraules));
                QVERIFY2(!t.contains(QLatin1String("trigger")) && !t.contains(QLatin1String("constraint")), qPrintable(t));
            }
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from Gimnastes")).toInt(), 0);
            db.close();
            try {
                db.execute(QStringLiteral("insert into Gimnastes values (1, 'Anna')"));
                QFAIL("a closed connection wrote");
            } catch (const store::StoreError &e) {
                QCOMPARE(e.number(), store::jet::NotOpen);
                const QString t = common::causaErrorBaseDades(e, idioma);
                QCOMPARE(t, common::Missatge(1592, idioma).arg(path));
                QVERIFY2(t != common::causaErrorBaseDades(store::jetError(store::jet::CannotOpen, path), idioma), qPrintable(t));
            }
        }
    }

    // A text already the user's stays as it is; a number no engine raises keeps its own text.
    void ownTextsKept()
    {
        const QString propi = QStringLiteral("El fitxer de la competició està malmès.");
        QCOMPARE(common::causaErrorBaseDades(store::errorTextUsuari(store::jet::Damaged, propi), 2), propi);
        QCOMPARE(common::causaErrorBaseDades(common::NumberedError(53, nom), 1), nom);
    }

    // A guarded step asks about a database error with its cause in the step's language; the error
    // log keeps the engine's text.
    void guardAsksInLanguage()
    {
        testsupport::TestEnv env;
        QString pregunta;
        common::Guard g(common::PasGuardat{QStringLiteral(" Evento : ACEPTAR"), QStringLiteral("ACEPTAR: "), {}, {}},
                        QStringLiteral("12"), [&](const QString &, const QString &text) {
                            pregunta = text;
                            return common::RespostaControl::Ignorar;
                        });
        g.setIdioma(1);
        QVERIFY(!g([] { throw store::jetError(store::jet::Locked); }));
        QCOMPARE(pregunta, QStringLiteral("ACEPTAR: 3260 No s'ha pogut actualitzar: ara mateix ho té bloquejat un altre usuari."));
    }
};

TORVEL_TEST_CLASS(TstCausaError)
#include "tst_causaerror.moc"
