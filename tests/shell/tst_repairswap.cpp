// A competition file whose schema rows name other tables' (or indexes') trees, opened through the
// main window and repaired: every table of the program keeps its own rows, or the losses question
// names truthfully what it lost, and a day's work runs on the repaired file.
#include <QtTest>
#include <QtWidgets>

#include <sqlite3.h>

#include "common/ui/current.h"
#include "common/messages.h"
#include "common/ui/dialogs.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "network/notesmobil.h"
#include "ranking/classificacio.h"
#include "ranking/opcions.h"
#include "scoring/correccions.h"
#include "scoring/desk.h"
#include "scoring/entorn.h"
#include "scoring/rutesmobils.h"
#include "shell/repair.h"
#include "shell/ui/avisos.h"
#include "shell/ui/mdiform1.h"
#include "shell/ui/services.h"
#include "store/database.h"
#include "store/jetfunctions.h"
#include "store/storeerror.h"
#include "store/taulesprograma.h"
#include "store/upgrade.h"
#include "support/passosllista.h"
#include "support/testenv.h"
#include "support/testmain.h"
#include "shelltest.h"

namespace st = common::state;

namespace {

using Files = QList<QVariantList>;
using Taules = QMap<QString, Files>;

// Every table of the file (the engine's own and the notes of texts to clean left out), each row
// with its rowid (null for a table without one, its rows in the order of its key) and every column
// (those of columnes, where it names the table: a table of the phones made again of its shape now
// holds the columns it had before, and its service; those it lacks are left out, its rows then
// differing from those it held).
Taules taules(store::Database &db, const QHash<QString, QStringList> &columnes = {})
{
    Taules out;
    for (const QString &t : db.tableNames()) {
        if (t.startsWith(QLatin1String("sqlite_")) || t == QLatin1String("TextosPerNetejar"))
            continue;
        QStringList cols;
        const QStringList te = columnes.contains(t) ? db.columnNames(t) : QStringList();
        for (const QString &c : columnes.value(t))
            if (te.contains(c))
                cols << QLatin1Char('[') + c + QLatin1Char(']');
        const bool senseRowid = db.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ? "
                                                         "and instr(lower(sql), 'without rowid') > 0"),
                                          {t})
                                    .toInt()
                                > 0;
        out.insert(t, db.rows(QString::fromLatin1(senseRowid ? "select null, %1 from [%2]" : "select rowid, %1 from [%2] order by rowid")
                                  .arg(cols.isEmpty() ? QStringLiteral("*") : cols.join(QLatin1Char(',')), t)));
    }
    return out;
}

// The competition every case starts from: 40 gymnasts with marks, and rows in every table of one
// row shape with another, each row told apart from every other table's by its values (the tag:
// "<TABLE> <n>" in a text column, gim.free3 for the gymnasts).
void ferCopa(const QString &path)
{
    testsupport::FixtureSpec spec;
    spec.individuals = 40;
    shelltest::makeFixture(path, spec, QStringLiteral("Swap"));
    store::Database db = store::Database::open(path);
    testsupport::addJudgesPanel(db);
    store::Transaction tx(db);
    for (const QString &t : store::taulesPrograma()) {
        db.execute(store::creacioTaulaPrograma(t));
        for (const QString &index : store::indexosTaulaPrograma(t))
            db.execute(index);
    }
    db.execute(QStringLiteral("update gim set free3 = 'GIM ' || Dorsal"));
    const QString categoria = db.scalar(QStringLiteral("select min(Categoria) from gim")).toString();
    for (int i = 1; i <= 8; ++i) {
        db.execute(QStringLiteral("insert into Entrenador (Entrenador, Equip, Licencia) values (?, 'Club 1', ?)"),
                   {QStringLiteral("ENTRENADOR %1").arg(i), 7000 + i});
        db.execute(QStringLiteral("insert into Concurs (Categoria, NomConcurs, Concurs, Opti, Control) values (?, ?, ?, 0, ?)"),
                   {categoria, QStringLiteral("CONCURS %1").arg(i), i, 10 + i});
        db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values (?, 'Club 1', '0,5', ?)"),
                   {QString::number(i), QStringLiteral("PENEQUIP %1").arg(i)});
        db.execute(QStringLiteral("insert into NotesEnCurs (Nota, Competicio, Ordinador, Login, Proces) values (?, 'C', 'PC', 'U', ?)"),
                   {QStringLiteral("NOTESENCURS %1").arg(i), QString::number(4000 + i)});
        db.execute(QStringLiteral("insert into Grups (Grup) values (?)"), {QStringLiteral("GRUP %1").arg(i)});
        db.execute(QStringLiteral("insert into Vincles (Vincle) values (?)"), {QStringLiteral("VINCLE %1").arg(i)});
        db.execute(QStringLiteral("insert into Horari (Subdivisio, Rotacio, HE, HC) values (1, ?, ?, ?)"),
                   {i, QStringLiteral("09:%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("HORARI %1").arg(i)});
        db.execute(QStringLiteral("insert into NotesPendents (Competicio, Fallits, Saldats) values (?, ?, 0)"),
                   {QStringLiteral("NOTESPENDENTS %1").arg(i), i});
        db.execute(QStringLiteral("insert into Baixes (Cognoms, Dorsal, Categoria, IdGim) values (?, ?, ?, ?)"),
                   {QStringLiteral("BAIXES %1").arg(i), 800 + i, categoria, 5000 + i});
    }
    db.execute(QStringLiteral("update gim set Grup = 'GRUP ' || (1 + Dorsal % 8)"));
    db.execute(QStringLiteral("update Jutges set Nom = 'JUTGES ' || rowid"));
    db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30) "
                              "insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent, Exportacio, IdGim) "
                              "select 'C', i, 1 + i % 4, i % 40 + 10, 1, 'RUTESMOBILS ' || i, null from n"));
    db.execute(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 12) "
                              "insert into NotesMobilsPreses (Competicio, Id, Num, Aparell, Funcio, Valor, Ruta) "
                              "select 'C', i, i, 1, 'D1', 'NOTESMOBILSPRESES ' || i, i from n"));
    const Files exercicis = db.rows(QStringLiteral("select Num, Aparell from Rot order by Num, Aparell limit 8"));
    for (const QVariantList &r : exercicis)
        scoring::anotarCorreccions(db, r.value(0).toInt(), r.value(1).toInt(), {QStringLiteral("D1"), QStringLiteral("E2")});
    db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, Categoria) values ('C1', 'CONJUNTS 1', ?)"), {categoria});
    db.execute(QStringLiteral("insert into Tasques ([1]) values (1)"));
    tx.commit();
}

// The root page of every table and index of the clean file.
QHash<QString, qint64> arrels(const QString &path)
{
    QHash<QString, qint64> out;
    store::Database db = store::Database::open(path);
    for (const QVariantList &r : db.rows(QStringLiteral("select name, rootpage from sqlite_master where rootpage > 0")))
        out.insert(r.value(0).toString(), r.value(1).toLongLong());
    return out;
}

// The page size of the database file f, from its header (its schema may be unreadable by now); 0
// when the header cannot be read.
int midaPagina(QFile &f)
{
    f.seek(16);
    const QByteArray capcalera = f.read(2);
    if (capcalera.size() != 2)
        return 0;
    const int mida = uchar(capcalera.at(0)) << 8 | uchar(capcalera.at(1));
    return mida == 1 ? 65536 : mida;
}

// Scrambles the second half of page p (its header and cell pointers kept), or all of it.
void danyarPagina(const QString &path, qint64 p, bool sencera = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const int mida = midaPagina(f);
    QVERIFY(mida > 0);
    f.seek((p - 1) * mida + (sencera ? 0 : mida / 2));
    f.write(QByteArray(sencera ? mida : mida / 2, '\x5a'));
}

// Scrambles the first n cells of page p (not the file's first): each cell's first eight bytes (an
// inner page's child and key, a leaf's lengths and its row's first bytes), its header and its cell
// pointers kept.
void danyarCelles(const QString &path, qint64 p, int n)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const int mida = midaPagina(f);
    QVERIFY(mida > 0 && p > 1);
    f.seek((p - 1) * mida);
    const QByteArray pagina = f.read(mida);
    QVERIFY(pagina.size() == mida);
    const bool interior = uchar(pagina.at(0)) == 0x05 || uchar(pagina.at(0)) == 0x02;
    const int celles = uchar(pagina.at(3)) << 8 | uchar(pagina.at(4));
    QVERIFY(celles >= n);
    for (int i = 0; i < n; ++i) {
        const int o = (interior ? 12 : 8) + 2 * i;
        const int cella = uchar(pagina.at(o)) << 8 | uchar(pagina.at(o + 1));
        QVERIFY(cella + 4 <= mida);
        f.seek((p - 1) * mida + cella);
        f.write(QByteArray(qMin(8, mida - cella), '\x5a'));
    }
}

// Gives cell n (from 0) of page p, a leaf of a table's tree, the rowid k (below 128), its record
// kept: the page's keys no longer in order, a row under a key it never had (its payload's length
// and its rowid each one byte, as a small row's are).
void cambiarClau(const QString &path, qint64 p, int n, int k)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const int mida = midaPagina(f);
    QVERIFY(mida > 0 && p > 1 && k >= 0 && k < 128);
    f.seek((p - 1) * mida);
    const QByteArray pagina = f.read(mida);
    QVERIFY(pagina.size() == mida && uchar(pagina.at(0)) == 0x0d);
    const int celles = uchar(pagina.at(3)) << 8 | uchar(pagina.at(4));
    QVERIFY(n < celles);
    const int cella = uchar(pagina.at(8 + 2 * n)) << 8 | uchar(pagina.at(9 + 2 * n));
    QVERIFY(cella + 2 <= mida && uchar(pagina.at(cella)) < 0x80 && uchar(pagina.at(cella + 1)) < 0x80);
    f.seek((p - 1) * mida + cella + 1);
    f.write(QByteArray(1, char(k)));
}

// The last page the root page arrel of a table's tree leads to (its right-most child), read from
// the file's bytes; arrel itself when it is a leaf.
qint64 ultimaFulla(const QString &path, qint64 arrel)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return arrel;
    const int mida = midaPagina(f);
    if (mida <= 0)
        return arrel;
    f.seek((arrel - 1) * mida);
    const QByteArray b = f.read(12);
    if (b.size() < 12 || uchar(b.at(0)) != 0x05)
        return arrel;
    return qint64(uchar(b.at(8))) << 24 | qint64(uchar(b.at(9))) << 16 | qint64(uchar(b.at(10))) << 8 | qint64(uchar(b.at(11)));
}

// The inner page the root page arrel of a tree (of a table's rows or of the index kind) leads to by
// its right-most pointer, read from the file's bytes; 0 where arrel or that page is no inner page.
qint64 paginaMitjana(const QString &path, qint64 arrel)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const int mida = midaPagina(f);
    const auto interior = [&](qint64 p) -> qint64 {
        f.seek((p - 1) * mida);
        const QByteArray b = f.read(12);
        if (b.size() < 12 || (uchar(b.at(0)) != 0x05 && uchar(b.at(0)) != 0x02))
            return 0;
        return qint64(uchar(b.at(8))) << 24 | qint64(uchar(b.at(9))) << 16 | qint64(uchar(b.at(10))) << 8 | qint64(uchar(b.at(11)));
    };
    if (mida <= 0)
        return 0;
    const qint64 fill = interior(arrel);
    return fill > 1 && interior(fill) > 1 ? fill : 0;
}

// The leaf the page arrel of a tree (of a table's rows or of the index kind) leads to by
// right-most pointers, read from the file's bytes; arrel itself when it is a leaf.
qint64 darreraFulla(const QString &path, qint64 arrel)
{
    QFile f(path);
    const int mida = f.open(QIODevice::ReadOnly) ? midaPagina(f) : 0;
    qint64 p = arrel;
    for (int nivell = 0; mida > 0 && nivell < 16; ++nivell) {
        f.seek((p - 1) * mida);
        const QByteArray b = f.read(12);
        if (b.size() < 12 || (uchar(b.at(0)) != 0x05 && uchar(b.at(0)) != 0x02))
            break;
        const qint64 fill = qint64(uchar(b.at(8))) << 24 | qint64(uchar(b.at(9))) << 16 | qint64(uchar(b.at(10))) << 8 | qint64(uchar(b.at(11)));
        if (fill == p || fill < 2)
            break;
        p = fill;
    }
    return p;
}

// Inner page p's right-most pointer set to page q (its header otherwise kept).
void dreta(const QString &path, qint64 p, qint64 q)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const int mida = midaPagina(f);
    QVERIFY(mida > 0 && p > 1 && q > 1);
    f.seek((p - 1) * mida);
    const QByteArray b = f.read(1);
    QVERIFY(b.size() == 1 && (uchar(b.at(0)) == 0x05 || uchar(b.at(0)) == 0x02));
    f.seek((p - 1) * mida + 8);
    const char bytes[] = {char(q >> 24), char(q >> 16), char(q >> 8), char(q)};
    QCOMPARE(f.write(bytes, 4), qint64(4));
}

// Every byte of page p zeroed: a page of no kind, whose rows nothing can read.
void esborrarPagina(const QString &path, qint64 p)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const int mida = midaPagina(f);
    QVERIFY(mida > 0);
    f.seek((p - 1) * mida);
    f.write(QByteArray(mida, '\0'));
}

// Runs sql on the file as it is, outside the store layer (its texts as another tool writes them).
void executar(const QString &path, const QString &sql)
{
    sqlite3 *h = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
    char *error = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString why = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    QCOMPARE(sqlite3_close(h), SQLITE_OK);
    QVERIFY2(rc == SQLITE_OK, qPrintable(why + QStringLiteral("\n") + sql));
}

// The rows sql gives, read outside the store layer (names quoted as the engine's SQL quotes them);
// a query that cannot be read gives an error of the store's kind.
Files filesCru(const QString &path, const QString &sql)
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> tancar(h, sqlite3_close_v2);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw store::StoreError(0, QString::fromUtf8(sqlite3_errmsg(h)));
    Files out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList r;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: r << QVariant(); break;
            case SQLITE_INTEGER: r << QVariant(qint64(sqlite3_column_int64(st, i))); break;
            case SQLITE_FLOAT: r << QVariant(sqlite3_column_double(st, i)); break;
            default: r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            }
        out << r;
    }
    sqlite3_finalize(st);
    return out;
}

// SQL (';'-separated) that leaves the phones' tables of ferCopa's file in the shapes earlier
// versions made them in, each row tagged, some routes in doubt: by name, what it does.
QList<std::pair<QString, QString>> formesAnteriors()
{
    const QString dubtes = QStringLiteral("update RutesMobils set DubteFins = 9223372036854775807, DubteBase = '', DubteMarca = 'DUBTE ' || Id, "
                                          "DubteServei = 'http://servei1/ws' where Id % 7 = 0");
    // The marks taken before they named their service (the column is in their key: made again).
    QString preses = store::creacionsAnteriorsPrograma().value(0);
    preses.replace(QStringLiteral("if not exists NotesMobilsPreses ("), QStringLiteral("Preses$ ("));
    QStringList presesAnteriors{preses,
                                QStringLiteral("insert into Preses$ select Competicio, Id, Num, Aparell, Funcio, Valor, Ruta, Dita from NotesMobilsPreses"),
                                QStringLiteral("drop table NotesMobilsPreses"), QStringLiteral("alter table Preses$ rename to NotesMobilsPreses")};
    presesAnteriors << store::indexosTaulaPrograma(QStringLiteral("NotesMobilsPreses"));
    const QString rutes = QStringLiteral("alter table RutesMobils drop column Servei");
    const QString enCurs = QStringLiteral("alter table NotesEnCurs drop column Servei");
    const QString j = QStringLiteral(";");
    return {
        // The shapes now, routes in doubt and some made by a service's export.
        {QStringLiteral("now"), dubtes + j + QStringLiteral("update RutesMobils set Servei = 'http://servei2/ws' where Id % 5 = 0")},
        {QStringLiteral("earlier routes"), rutes + j + dubtes},
        {QStringLiteral("earlier marks taken"), presesAnteriors.join(j) + j + dubtes},
        {QStringLiteral("earlier polling windows"), enCurs + j + dubtes},
        {QStringLiteral("earlier routes and marks taken"), rutes + j + presesAnteriors.join(j) + j + dubtes},
        // The polling windows' table of before brought up by the column added at its end, and a
        // window noted since: rows of both shapes in one tree.
        {QStringLiteral("polling windows of both shapes"),
         enCurs + j + dubtes + j + QStringLiteral("alter table NotesEnCurs add column Servei TEXT") + j
             + QStringLiteral("insert into NotesEnCurs (Nota, Competicio, Ordinador, Login, Proces, Servei) "
                              "values ('NOTESENCURS 9', 'C', 'PC', 'U', '4009', 'http://servei1/ws')")},
        // The polling windows of before they named their computer, brought up by columns added at
        // the end (rows of two values), and windows noted since.
        {QStringLiteral("polling windows of three shapes"),
         QStringList{enCurs, QStringLiteral("alter table NotesEnCurs drop column Proces"), QStringLiteral("alter table NotesEnCurs drop column Login"),
                     QStringLiteral("alter table NotesEnCurs drop column Ordinador"), QStringLiteral("alter table NotesEnCurs add column Ordinador TEXT"),
                     QStringLiteral("alter table NotesEnCurs add column Login TEXT"), QStringLiteral("alter table NotesEnCurs add column Proces TEXT"),
                     QStringLiteral("insert into NotesEnCurs (Nota, Competicio, Ordinador, Login, Proces) values ('NOTESENCURS 9', 'C', 'PC', 'U', '4009')"),
                     dubtes}
             .join(j)},
        // The routes of before their doubt, brought up by columns added at the end (rows of eight
        // values), some put in doubt since.
        {QStringLiteral("routes of both shapes"),
         QStringList{rutes, QStringLiteral("alter table RutesMobils drop column DubteServei"), QStringLiteral("alter table RutesMobils drop column DubteMarca"),
                     QStringLiteral("alter table RutesMobils drop column DubteBase"), QStringLiteral("alter table RutesMobils drop column DubteFins"),
                     QStringLiteral("alter table RutesMobils add column DubteFins INTEGER"), QStringLiteral("alter table RutesMobils add column DubteBase TEXT"),
                     QStringLiteral("alter table RutesMobils add column DubteMarca TEXT"), QStringLiteral("alter table RutesMobils add column DubteServei TEXT"),
                     dubtes}
             .join(j)},
        {QStringLiteral("earlier routes, none"), rutes + j + QStringLiteral("delete from RutesMobils")},
        {QStringLiteral("earlier marks taken, none"), presesAnteriors.join(j) + j + QStringLiteral("delete from NotesMobilsPreses")},
    };
}

// A day's work on the repaired file: a newcomer placed and scored, her bib changed, the ranking.
// What went wrong ("" nothing).
QString faenaDelDia(store::Database &db)
{
    QString faena;
    try {
        const QString categoria = db.scalar(QStringLiteral("select min(Categoria) from gim")).toString();
        const qint64 bib = testsupport::passos::afegir(db, 900, QStringLiteral("NOVA, Gimnasta"), categoria, 0, {1});
        db.execute(QStringLiteral("update gim set free3 = 'NOVA' where Dorsal = ?"), {bib});
        shelltest::Taula taula(db, bib);
        scoring::DeskEngine &desk = taula.desk;
        if (!desk.teExercici())
            faena += QStringLiteral(" no exercise for the newcomer;");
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
        testsupport::passos::canviarDorsal(db, bib, 950);
        const Files seu = db.rows(QStringLiteral("select Rot.Control, Rot.TOTAL from Rot join gim on gim.Dorsal = Rot.Num "
                                                 "where gim.free3 = 'NOVA'"));
        if (seu != Files{{1, QStringLiteral("14.900")}})
            faena += QStringLiteral(" the newcomer's exercise after her bib changed: %1;").arg(QVariant(seu.value(0)).toStringList().join(QLatin1Char(',')));
        const ranking::ResultatRanquing rr = ranking::classificar(db, ranking::llegirOpcions(db));
        if (!rr.ok)
            faena += QStringLiteral(" ranking: %1;").arg(rr.error);
    } catch (const std::exception &ex) {
        faena += QStringLiteral(" %1;").arg(QString::fromUtf8(ex.what()));
    }
    return faena;
}

// Every table of the file as SQLite reads it (also one without rowid, and a virtual one), each
// with its rows as texts (rowid first where there is one, each value with its kind), sorted.
QMap<QString, QStringList> filesPerTaula(const QString &path)
{
    QMap<QString, QStringList> out;
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return out;
    }
    QStringList noms;
    sqlite3_stmt *q = nullptr;
    sqlite3_prepare_v2(h, "select name from sqlite_master where type = 'table' and name not like 'sqlite\\_%' escape '\\'", -1, &q, nullptr);
    while (q && sqlite3_step(q) == SQLITE_ROW)
        noms << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    for (const QString &t : std::as_const(noms)) {
        const QString nom = QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(h, QStringLiteral("select rowid, * from %1").arg(nom).toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            s = nullptr;
            sqlite3_prepare_v2(h, QStringLiteral("select * from %1").arg(nom).toUtf8().constData(), -1, &s, nullptr);
        }
        QStringList files;
        int rc = SQLITE_ERROR;
        while (s && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            QStringList f;
            for (int i = 0; i < sqlite3_column_count(s); ++i)
                f << QString::number(sqlite3_column_type(s, i)) + QLatin1Char(':')
                         + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)));
            files << f.join(QChar(0x1f));
        }
        if (rc != SQLITE_DONE)
            files << QStringLiteral("(unreadable: %1)").arg(QString::fromUtf8(sqlite3_errmsg(h)));
        sqlite3_finalize(s);
        files.sort();
        out.insert(t, files);
    }
    sqlite3_close(h);
    return out;
}

// The competition's gymnasts damaged so that the repair copies the file row by row (perFiles: the
// page of gim's rows damaged) or compacts it (the even bibs' entries taken out of an index).
void danyarGim(const QString &path, bool perFiles)
{
    if (perFiles)
        shelltest::damageTable(path, QStringLiteral("gim"));
    else
        testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("Dorsal % 2 = 0"));
}

// The names of the file's schema rows of kind tipus.
QStringList objectes(const QString &path, const QString &tipus)
{
    QStringList out;
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        sqlite3_stmt *q = nullptr;
        const QByteArray t = tipus.toUtf8();
        sqlite3_prepare_v2(h, "select name from sqlite_master where type = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, t.constData(), t.size(), SQLITE_TRANSIENT);
        while (q && sqlite3_step(q) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
        sqlite3_finalize(q);
    }
    sqlite3_close(h);
    return out;
}

// Runs sql on the file with the program's functions and collation, then gives the first value of
// query as text (or the engine's error).
QString consultar(const QString &path, const QString &sql, const QString &query)
{
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &h);
    store::registerJetFunctions(h);
    QString out;
    char *error = nullptr;
    if (sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        out = QStringLiteral("error: ") + QString::fromUtf8(error);
    sqlite3_free(error);
    sqlite3_stmt *q = nullptr;
    if (out.isEmpty() && sqlite3_prepare_v2(h, query.toUtf8().constData(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
    else if (out.isEmpty())
        out = QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(q);
    sqlite3_close(h);
    return out;
}

}  // namespace

using Result = shell::MDIForm1::ResultatObrir;

class TestRepairSwap : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    std::unique_ptr<common::ScopedScriptedDialogs> dialogs;
    std::unique_ptr<shell::MDIForm1> w;
    // ferCopa's competition, made once: every case that starts from it copies its bytes.
    QByteArray copaNeta;
    // What the user was told by the last repair arbresDanyats made.
    QString contat;
    // The files copaOberta made in the test function obertesDe, by what made them.
    QHash<QString, QByteArray> obertes;
    QByteArray obertesDe;

    common::ScriptedDialogBackend &d() { return dialogs->backend; }

    // A fresh main window in place of the one there, nothing open and nothing told yet.
    void finestraNova()
    {
        w.reset();
        shelltest::resetState();
        w = std::make_unique<shell::MDIForm1>();
        w->carregar();
        d().clear();
    }
    // Opens the sound file at path through the main window, then starts a fresh window.
    void obrirUnCop(const QString &path)
    {
        d().answerFile(path);
        QVERIFY(w->OBRIRCOMPETICIO(shell::CallerObrir::OrdreObrir) == Result::Obert);
        finestraNova();
    }
    // Opens the repaired file at path again in a fresh window: "" where it opened telling nothing
    // (no repair offered); else what the user was told, or "refused".
    QString obrirDeNou(const QString &path)
    {
        finestraNova();
        d().answerFile(path);
        const Result again = w->OBRIRCOMPETICIO(shell::CallerObrir::OrdreObrir);
        QStringList texts;
        for (const auto &m : d().messages())
            texts << m.text;
        if (again == Result::Obert && texts.isEmpty())
            return QString();
        return texts.isEmpty() ? QStringLiteral("refused") : texts.join(QStringLiteral("\n---\n"));
    }
    // The lines of every warning the user was told.
    QStringList liniesAvisos()
    {
        QStringList out;
        for (const auto &m : d().messages())
            if (m.icon == QMessageBox::Warning)
                out += m.text.split(QLatin1Char('\n'));
        return out;
    }
    // The folder files/<nom>, emptied (made where missing); "" where it could not be made.
    QString carpetaBuida(const QString &nom)
    {
        const QString dir = env->path(QStringLiteral("files/") + nom);
        QDir(dir).removeRecursively();
        return QDir().mkpath(dir) ? dir : QString();
    }
    // ferCopa's competition at path.
    void copa(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(copaNeta), qint64(copaNeta.size()));
    }
    // Copa.mdb in the emptied folder files/<carpeta>: ferCopa's competition, or (individus > 0) a
    // competition of that many gymnasts, with setup run on it (SQL, ';'-separated; "layout:N": the
    // file as a release of version N left it, without the indexes that tell tables of one shape
    // apart and, before 21, without the participants' keys); opened once as it is, so that what the
    // open writes in a sound file is there before. Made once in a test function for each such file,
    // then copied as bytes. "" where it could not be made so.
    QString copaOberta(const QString &carpeta, int individus = 0, const QString &setup = {})
    {
        const QString dir = carpetaBuida(carpeta);
        if (dir.isEmpty())
            return {};
        const QString path = dir + QStringLiteral("/Copa.mdb");
        if (obertesDe != QTest::currentTestFunction()) {
            obertes.clear();
            obertesDe = QTest::currentTestFunction();
        }
        const QString clau = QStringLiteral("%1\n%2\n%3").arg(carpeta).arg(individus).arg(setup);
        if (const auto it = obertes.constFind(clau); it != obertes.cend()) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(*it) == it->size() ? path : QString();
        }
        if (individus > 0) {
            testsupport::FixtureSpec spec;
            spec.individuals = individus;
            shelltest::makeFixture(path, spec, carpeta);
        } else {
            copa(path);
        }
        if (!setup.isEmpty()) {
            store::Database db = store::Database::open(path);
            for (const QString &sql : setup.split(QLatin1Char(';'))) {
                if (sql.startsWith(QLatin1String("copy:"))) {
                    const QString t = sql.mid(5);
                    static const QRegularExpression cap(QStringLiteral("^(\\s*create\\s+table\\s+)[\\[\"`]?\\w+[\\]\"`]?"),
                                                        QRegularExpression::CaseInsensitiveOption);
                    QString crear = db.scalar(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"), {t}).toString();
                    db.execute(crear.replace(cap, QStringLiteral("\\1Afegida")));
                    for (const QVariantList &r : db.rows(QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"), {t}))
                        db.execute(r.value(0).toString().replace(t, QStringLiteral("Afegida")));
                    db.execute(QStringLiteral("insert into Afegida select * from [%1]").arg(t));
                    db.execute(QStringLiteral("update Afegida set rowid = rowid + 1000"));
                    continue;
                }
                if (sql.startsWith(QLatin1String("noindex:"))) {
                    for (const QVariantList &r : db.rows(QStringLiteral("select name from sqlite_master where type = 'index' and tbl_name = ? and sql is not null"),
                                                         {sql.mid(8)}))
                        db.execute(QStringLiteral("drop index [%1]").arg(r.value(0).toString()));
                    continue;
                }
                if (sql.startsWith(QLatin1String("layout:"))) {
                    for (const QString &index : store::indexosDeFila(false))
                        db.execute(QStringLiteral("drop index if exists [%1]").arg(index));
                    if (sql.mid(7).toInt() <= 20)
                        testsupport::tornarAVersio20(db);
                    continue;
                }
                db.execute(QString(sql).replace(QChar(0x00a7), QLatin1Char(';')));
            }
        }
        obrirUnCop(path);
        if (QTest::currentTestFailed())
            return {};
        // The file alone holds it all (no journal beside it).
        QFile f(path);
        if (QDir(dir).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("Copa.mdb")} || !f.open(QIODevice::ReadOnly)) {
            QTest::qFail(qPrintable(QStringLiteral("after its open: ") + QDir(dir).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' '))),
                         __FILE__, __LINE__);
            return {};
        }
        obertes.insert(clau, f.readAll());
        return path;
    }

    // Checks that the repair of the damaged file at path copies it row by row (perFiles) or by
    // compaction: a copy of it is repaired beside it, and the repair dropped.
    void reparacioPerFiles(const QString &path, bool perFiles)
    {
        const QString carpeta = QFileInfo(path).absolutePath() + QStringLiteral("/prova");
        const QString prova = carpeta + QLatin1Char('/') + QFileInfo(path).fileName();
        QVERIFY(QDir().mkpath(carpeta));
        QVERIFY(QFile::copy(path, prova));
        const shell::ResultatReparacio r = shell::prepararReparacio(prova);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.salvat, perFiles);
        shell::descartarReparacio(r);
        QDir(carpeta).removeRecursively();
    }
    // Checks that the repair of the damaged file at path gives one copy, row for row, and tells one
    // loss whatever the order its hashes walk in: a copy of it is repaired beside it under the
    // fixed seed of the hashes, then under random ones, each repair dropped. The seed is left
    // random.
    void reparacioSenseLlavor(const QString &path)
    {
        const QString carpeta = QFileInfo(path).absolutePath() + QStringLiteral("/llavors");
        const QString prova = carpeta + QLatin1Char('/') + QFileInfo(path).fileName();
        QString primer;
        QMap<QString, QStringList> primeres;
        for (int i = 0; i < 12; ++i) {
            if (i == 0)
                QHashSeed::setDeterministicGlobalSeed();
            else
                QHashSeed::resetRandomGlobalSeed();
            QDir(carpeta).removeRecursively();
            QVERIFY(QDir().mkpath(carpeta));
            QVERIFY(QFile::copy(path, prova));
            const shell::ResultatReparacio r = shell::prepararReparacio(prova);
            QHashSeed::resetRandomGlobalSeed();
            QVERIFY2(r.ok, qPrintable(r.error));
            const QString text = shell::textPerduesReparacio(r, QStringLiteral("Copa.bak"));
            const QMap<QString, QStringList> files = filesPerTaula(r.copia);
            shell::descartarReparacio(r);
            if (i == 0) {
                primer = text;
                primeres = files;
                continue;
            }
            QCOMPARE(text.split(QLatin1Char('\n')), primer.split(QLatin1Char('\n')));
            for (auto it = primeres.cbegin(); it != primeres.cend(); ++it)
                QVERIFY2(files.value(it.key()) == it.value(), qPrintable(QStringLiteral("%1: other rows under another seed").arg(it.key())));
            QCOMPARE(files.keys(), primeres.keys());
        }
        QDir(carpeta).removeRecursively();
    }
    // Opens path through the main window answering OK to every question: the result and every text
    // the user was told, joined.
    std::pair<Result, QString> obrirAmbOk(const QString &path)
    {
        for (int i = 0; i < 4; ++i)
            d().answerButton(QMessageBox::Ok);
        d().answerFile(path);
        const Result opened = w->OBRIRCOMPETICIO(shell::CallerObrir::OrdreObrir);
        QStringList texts;
        for (const auto &m : d().messages())
            texts << m.text;
        // The repair is offered in the user's language alone: the question, after what the program
        // itself found wrong with the file when it found it; never with the engine's own text.
        const QString pregunta = common::Missatge(1094, common::state::Idioma);
        if (!texts.isEmpty() && texts.first().endsWith(pregunta)) {
            const QString abans = texts.first().chopped(pregunta.size());
            if (!abans.isEmpty() && !abans.startsWith(common::Missatge(42, common::state::Idioma).toUpper()))
                QTest::qFail(qPrintable(QStringLiteral("the repair offered in other words:\n") + texts.first()), __FILE__, __LINE__);
        }
        return {opened, texts.join(QStringLiteral("\n---\n"))};
    }
    // Opens the damaged file at path through the main window, answering OK to every question, after
    // checking, where perFiles is given, which way its repair copies it (reparacioPerFiles): every
    // text the user was told. The test fails where it did not open.
    QString obrirReparat(const QString &path, std::optional<bool> perFiles = std::nullopt)
    {
        if (perFiles)
            reparacioPerFiles(path, *perFiles);
        if (QTest::currentTestFailed())
            return {};
        const auto [opened, told] = obrirAmbOk(path);
        if (opened != Result::Obert)
            QTest::qFail(qPrintable(QStringLiteral("the damaged file did not open:\n") + told), __FILE__, __LINE__);
        return told;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        QDir().mkpath(env->path(QStringLiteral("files")));
        shell::installDefaultServices();
        const QString neta = env->path(QStringLiteral("files/neta.mdb"));
        ferCopa(neta);
        QFile f(neta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        copaNeta = f.readAll();
        f.close();
        QVERIFY(QFile::remove(neta));
    }
    void init()
    {
        env->clearSettings();
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("3"));
        shelltest::resetState();
        dialogs = std::make_unique<common::ScopedScriptedDialogs>();
        w = std::make_unique<shell::MDIForm1>();
        w->carregar();
    }
    void cleanup()
    {
        w.reset();
        dialogs.reset();
    }

private:
    // A table of the user's of 300 rows on many pages (A a text, B its number), a statement to go on.
    static QString taulaU1()
    {
        return QStringLiteral("create table U1 (A TEXT, B INTEGER);with recursive n(i) as (select 1 union all select i + 1 from n "
                              "where i < 300) insert into U1 select 'U1TAG ' || i || hex(zeroblob(60)), i from n;");
    }
    // The cases of damaged schema rows: ferCopa's competition opened once as it is, then damaged,
    // opened through the main window and repaired. Every table keeps its own rows only, or the
    // losses question names truthfully what it lost; a day's work and the phones' next use run on
    // the repaired file, which opens again without a repair. Each test function below is one family
    // of such damage, of these columns:
    // damage: ';'-separated steps on the clean file's schema and pages:
    //   "A>B"     A's schema row names B's tree (B a table or an index, its tree as the clean file had it)
    //   "del:X"   X's schema row deleted
    //   "garble:X" X's schema row's text cut and garbled
    //   "null:X"  X's schema row without its text
    //   "cut:X"   X's schema row's text cut right before its WHERE (a partial index that lost its
    //             condition, still a text that parses)
    //   "narrow:X" X's schema row's text cut after its first column (a table of one column)
    //   "page:X"  the second half of the root page of X (table or index) scrambled
    //   "leaf:X"  the same of the last page X's root page leads to (X a table of more than one page)
    //   "wipe:X"  all of X's root page scrambled, its header too
    //   "middle:X" the second half of the inner page X's root page leads to by its right-most
    //             pointer scrambled (X's tree of three levels at least)
    //   "cells:X:N" the first N cells of X's root page scrambled (their child's page or their row's
    //             first bytes), its header and cell pointers kept
    //   "key:X:N:K" cell N (from 0) of X's root page, a leaf of small rows, given rowid K (< 128), its
    //             record kept
    //   "right:X>Y" X's root page (an inner page) leading by its right-most pointer to Y's last leaf
    //             (the page Y's root page leads to by right-most pointers): the page X's root led to
    //             so is left to no parent, Y's reached from both trees; "right:X:2>Y" the same of the
    //             inner page X's root page leads to by its right-most pointer (X of three levels)
    //   "zero:X"  every byte of the fifth leaf page of table X zeroed
    //   "empty:X" every entry of index X taken out (before the schema rows are damaged)
    //   "tail:X"  X's schema row's text followed by a statement that empties Rot
    //   "name:X>y" X's schema row renamed y (its text too): X is told under y with its rows, once
    //   "twin:X>y" every schema row of table X (its indexes' too) renamed with X replaced by y in
    //             their names and texts (X then a table of the user's named as one of the
    //             program's but for case, beside that one's own row): X is told under y
    //   "first:X" X's schema rows moved before every other row (the engine reads them first)
    //   "dup:X"   X's schema row written twice (an exact second row)
    //   "sql:S"   statement S run on the file, its schema writable (a schema row changed at will)
    //   "flip:X:F>T" the bytes of text F (found once) replaced by T, of as many bytes, on the pages
    //             of table or index X, before the schema rows and the pages are damaged: a value
    //             changed in place, which X's other tree (its index's entry, or its table's row)
    //             holds as it was; the rows a table must keep are those of the changed file
    //   "keeps:X" (no damage) X must keep every row: nothing leaves its rows in doubt
    //   "doubt:X" (no damage) nothing tells X's tree from another of its shape: X must be named
    //             among the rows that could not be told apart
    //   "tree:X"  (no damage) X holds every row of the tree its schema row names after the damage
    //             (a table named among those that could not be told apart keeps that tree)
    //   "clear:X" (no damage) X's tree is told from every other: X is not named among them
    //   "byPage:X" (no damage) X's tree (a table's or an index's over every row of its table, as the
    //             clean file had it) is told by its page with the rows or entries it held, as those
    //             of a table or an index whose definition is lost; no page not so marked is told so
    //   "children:X" (no damage) every child of X's root page is told by its page with the rows
    //             or entries its tree held, as byPage: tells a tree
    //   "leaves:X" (no damage) every leaf of X's tree (as the clean file had it) is told by its page
    //             with the rows or entries it held, as byPage: tells a tree
    //   "compaction" (no damage) the repair copies the file by compaction
    //   "v20"     (before any other) the clean file brought back to version 20 after its first open:
    //             without the indexes over the rows' keys
    //   "own:X:N" (no damage) X holds no row not its own (in doubt too), and N of its own at least
    //   "seeds"   (no damage) the repair gives the same copy and tells the same whatever the seed of
    //             the hashes (reparacioSenseLlavor)
    //   "untold:T" (no damage) no line of the losses question holds the text T
    //   "told:T"   (no damage) a line of the losses question holds the text T
    // setup: ';'-separated SQL run on the clean file before anything is read (emptied tables, NULL
    //   columns; a '§' stands for a ';' within one statement, a trigger's body), or
    //   "layout:N" (see copaOberta), or "copy:T": table Afegida made by T's own text and indexes
    //   (named as T's with Afegida for T), holding T's rows under other rowids, or "noindex:T":
    //   every index of table T dropped.
    static void columnesArbres()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("setup");
    }
    void arbresDanyats()
    {
        QFETCH(QString, damage);
        QFETCH(QString, setup);
        const QString path = copaOberta(QStringLiteral("swap"), 0, setup);
        QVERIFY(!path.isEmpty());
        if (damage.split(QLatin1Char(';')).contains(QStringLiteral("v20"))) {
            store::Database db = store::Database::open(path);
            for (const QString &index : store::indexosDeFila(false))
                db.execute(QStringLiteral("drop index if exists [%1]").arg(index));
            testsupport::tornarAVersio20(db);
        }
        Taules before;
        QHash<QString, QStringList> columnes;
        {
            store::Database db = store::Database::open(path);
            before = taules(db);
            for (const QString &t : db.tableNames())
                columnes.insert(t, db.columnNames(t));
        }
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("empty:")))
                testsupport::treureEntradesIndex(path, pas.mid(6), QStringLiteral("1"));
            else if (pas.startsWith(QLatin1String("part:")))
                testsupport::treureEntradesIndex(path, pas.section(QLatin1Char(':'), 1, 1), pas.section(QLatin1Char(':'), 2));
        bool canviat = false;
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("flip:"))) {
                const QString canvi = pas.section(QLatin1Char(':'), 2);
                const QByteArray de = canvi.section(QLatin1Char('>'), 0, 0).toUtf8(), a = canvi.section(QLatin1Char('>'), 1).toUtf8();
                QVERIFY2(!de.isEmpty() && de.size() == a.size(), qPrintable(pas));
                const Files pagines = filesCru(path, QStringLiteral("select pageno from dbstat where name = '%1'").arg(pas.section(QLatin1Char(':'), 1, 1)));
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                const int mida = midaPagina(f);
                int llocs = 0;
                for (const QVariantList &p : pagines) {
                    f.seek((p.value(0).toLongLong() - 1) * mida);
                    QByteArray b = f.read(mida);
                    for (qsizetype x = b.indexOf(de); x >= 0; x = b.indexOf(de, x + 1), ++llocs)
                        b.replace(x, a.size(), a);
                    f.seek((p.value(0).toLongLong() - 1) * mida);
                    f.write(b);
                }
                QVERIFY2(llocs == 1, qPrintable(pas + QStringLiteral(": found %1 times").arg(llocs)));
                canviat = true;
            }
        if (canviat) {
            store::Database db = store::Database::open(path);
            before = taules(db);
        }
        const QHash<QString, qint64> arrel = arrels(path);
        // The rows on each leaf page of the clean file.
        QHash<qint64, qint64> fullesNetes;
        for (const QVariantList &f : filesCru(path, QStringLiteral("select pageno, ncell from dbstat where pagetype = 'leaf'")))
            fullesNetes.insert(f.value(0).toLongLong(), f.value(1).toLongLong());
        // The pages told as a table's or an index's whose definition is lost, with what each holds.
        QHash<qint64, qint64> perPagina;
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("byPage:"))) {
                const QString nom = pas.mid(7);
                store::Database db = store::Database::open(path);
                const QString taula = db.scalar(QStringLiteral("select tbl_name from sqlite_master where name = ?"), {nom}).toString();
                QVERIFY2(arrel.contains(nom) && !taula.isEmpty(), qPrintable(pas));
                perPagina.insert(arrel.value(nom), db.scalar(QStringLiteral("select count(*) from [%1]").arg(taula)).toLongLong());
            } else if (pas.startsWith(QLatin1String("leaves:"))) {
                const Files fulles = filesCru(path, QStringLiteral("select pageno, ncell from dbstat where name = '%1' and pagetype = 'leaf'").arg(pas.mid(7)));
                QVERIFY2(!fulles.isEmpty(), qPrintable(pas));
                for (const QVariantList &f : fulles)
                    perPagina.insert(f.value(0).toLongLong(), f.value(1).toLongLong());
            } else if (pas.startsWith(QLatin1String("children:"))) {
                // Every child of X's root, each with what its tree holds (a root wiped whose row is gone).
                const Files fills = filesCru(path, QStringLiteral("select pageno, (select sum(ncell) from dbstat d where d.name = '%1' and d.path like s.path || '%') "
                                                                  "from dbstat s where name = '%1' and length(path) = 5").arg(pas.mid(9)));
                QVERIFY2(fills.size() >= 2, qPrintable(pas));
                for (const QVariantList &f : fills)
                    perPagina.insert(f.value(0).toLongLong(), f.value(1).toLongLong());
            } else if (pas.startsWith(QLatin1String("lost:"))) {
                // The children of a table's root but its right-most (those the pointers of its
                // cells name, which a root scrambled in half loses), each with what its tree holds;
                // "lost:X:2" those of the inner page its root leads to by its right-most pointer.
                const bool mitjana = pas.endsWith(QLatin1String(":2"));
                const QString t = mitjana ? pas.mid(5).chopped(2) : pas.mid(5);
                const QString on = mitjana ? QStringLiteral("length(path) = 9 and path like (select max(path) from dbstat where name = '%1' and length(path) = 5) || '%'").arg(t)
                                           : QStringLiteral("length(path) = 5");
                Files fills = filesCru(path, QStringLiteral("select pageno, (select sum(ncell) from dbstat d where d.name = '%1' and d.path like s.path || '%') "
                                                            "from dbstat s where name = '%1' and %2 order by path").arg(t, on));
                QVERIFY2(fills.size() >= 2, qPrintable(pas));
                fills.removeLast();
                // (Those whose cell lies in the half kept, where cells of long keys reach it, are
                // still named.)
                {
                    const qint64 pare = mitjana ? paginaMitjana(path, arrel.value(t)) : arrel.value(t);
                    QFile f(path);
                    QVERIFY(f.open(QIODevice::ReadOnly));
                    const int mida = midaPagina(f);
                    QVERIFY(mida > 0 && f.seek((pare - 1) * mida));
                    const QByteArray b = f.read(mida);
                    const auto u16 = [&](int x) { return (uchar(b.at(x)) << 8) | uchar(b.at(x + 1)); };
                    const auto u32 = [&](int x) { return (qint64(uchar(b.at(x))) << 24) | (qint64(uchar(b.at(x + 1))) << 16) | (qint64(uchar(b.at(x + 2))) << 8) | qint64(uchar(b.at(x + 3))); };
                    QSet<qint64> nomenats;
                    for (int i = 0; i < u16(3); ++i)
                        if (const int c = u16(12 + 2 * i); c + 4 <= mida / 2)
                            nomenats.insert(u32(c));
                    fills.erase(std::remove_if(fills.begin(), fills.end(), [&](const QVariantList &r) { return nomenats.contains(r.value(0).toLongLong()); }),
                                fills.end());
                }
                for (const QVariantList &f : std::as_const(fills))
                    perPagina.insert(f.value(0).toLongLong(), f.value(1).toLongLong());
            }
        // What each page a "wipe:" step makes unreadable held, where it is a page of the index kind
        // (its cells rows of a table without rowid, or an index's entries) or a leaf of a table's
        // rows (an inner page of a table's tree holds no row).
        QHash<qint64, qint64> illegibles;
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("wipe:"))) {
                const qint64 p = arrel.value(pas.mid(5));
                const Files n = filesCru(path, QStringLiteral("select ncell from dbstat where name = '%1' and pageno = %2").arg(pas.mid(5)).arg(p));
                QFile f(path);
                QVERIFY(n.size() == 1 && f.open(QIODevice::ReadOnly));
                const int mida = midaPagina(f);
                QVERIFY(mida > 0 && f.seek((p - 1) * mida));
                const QByteArray tipus = f.read(1);
                if (tipus == QByteArray("\x02", 1) || tipus == QByteArray("\x0a", 1) || tipus == QByteArray("\x0d", 1))
                    illegibles.insert(p, n.first().value(0).toLongLong());
            }
        // The page of the fifth leaf of each table a "zero:" step names, in the clean file.
        QHash<QString, qint64> fulles;
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("zero:"))) {
                const Files f = filesCru(path, QStringLiteral("select pageno from dbstat where name = '%1' and pagetype = 'leaf' order by path limit 1 offset 4")
                                                   .arg(pas.mid(5)));
                QVERIFY2(f.size() == 1, qPrintable(pas));
                fulles.insert(pas.mid(5), f.at(0).value(0).toLongLong());
                illegibles.insert(f.at(0).value(0).toLongLong(), fullesNetes.value(f.at(0).value(0).toLongLong()));
            }
        {
            sqlite3 *h = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
            sqlite3_busy_timeout(h, 10000);
            sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
            for (const QString &pas : damage.split(QLatin1Char(';'))) {
                if (pas.startsWith(QLatin1String("page:")) || pas.startsWith(QLatin1String("leaf:")) || pas.startsWith(QLatin1String("wipe:"))
                    || pas.startsWith(QLatin1String("middle:")) || pas.startsWith(QLatin1String("cells:")) || pas.startsWith(QLatin1String("key:"))
                    || pas.startsWith(QLatin1String("right:")) || pas.startsWith(QLatin1String("empty:")) || pas.startsWith(QLatin1String("keeps:")) || pas.startsWith(QLatin1String("doubt:"))
                    || pas.startsWith(QLatin1String("clear:"))
                    || pas.startsWith(QLatin1String("own:")) || pas.startsWith(QLatin1String("byPage:")) || pas == QLatin1String("compaction")
                    || pas.startsWith(QLatin1String("leaves:")) || pas.startsWith(QLatin1String("lost:")) || pas.startsWith(QLatin1String("children:"))
                    || pas == QLatin1String("seeds")
                    || pas.startsWith(QLatin1String("tree:")) || pas.startsWith(QLatin1String("part:")) || pas == QLatin1String("v20")
                    || pas.startsWith(QLatin1String("zero:")) || pas.startsWith(QLatin1String("told:")) || pas.startsWith(QLatin1String("flip:"))
                    || pas.startsWith(QLatin1String("untold:")))
                    continue;
                if (pas.startsWith(QLatin1String("sql:"))) {
                    char *e = nullptr;
                    const int rc = sqlite3_exec(h, pas.mid(4).toUtf8().constData(), nullptr, nullptr, &e);
                    const QString why = QString::fromUtf8(e ? e : "");
                    sqlite3_free(e);
                    QVERIFY2(rc == SQLITE_OK, qPrintable(pas + QStringLiteral(": ") + why));
                    QVERIFY2(sqlite3_changes(h) >= 1, qPrintable(pas));
                    continue;
                }
                if (pas.startsWith(QLatin1String("dup:"))) {
                    const QString sql = QStringLiteral("insert into sqlite_master select * from sqlite_master where name = '%1'").arg(pas.mid(4));
                    QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                    QCOMPARE(sqlite3_changes(h), 1);
                    continue;
                }
                if (pas.startsWith(QLatin1String("twin:")) || pas.startsWith(QLatin1String("first:"))) {
                    const QStringList ab = pas.section(QLatin1Char(':'), 1).split(QLatin1Char('>'));
                    const QString sql = pas.startsWith(QLatin1String("first:"))
                                            ? QStringLiteral("update sqlite_master set rowid = rowid - 100000 where tbl_name = '%1'").arg(ab.value(0))
                                            : QStringLiteral("update sqlite_master set name = replace(name, '%1', '%2'), tbl_name = '%2', "
                                                             "sql = replace(sql, '%1', '%2') where tbl_name = '%1'").arg(ab.value(0), ab.value(1));
                    QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                    QVERIFY(sqlite3_changes(h) >= 1);
                    continue;
                }
                if (pas.startsWith(QLatin1String("name:"))) {
                    const QStringList ab = pas.mid(5).split(QLatin1Char('>'));
                    const QString sql = QStringLiteral("update sqlite_master set name = '%2', tbl_name = '%2', sql = replace(sql, '%1', '%2') where name = '%1'")
                                            .arg(ab.value(0), ab.value(1));
                    QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                    QCOMPARE(sqlite3_changes(h), 1);
                    continue;
                }
                if (pas.startsWith(QLatin1String("del:")) || pas.startsWith(QLatin1String("garble:")) || pas.startsWith(QLatin1String("tail:"))
                    || pas.startsWith(QLatin1String("null:")) || pas.startsWith(QLatin1String("cut:")) || pas.startsWith(QLatin1String("narrow:"))) {
                    const QString nom = pas.section(QLatin1Char(':'), 1);
                    const QString sql = pas.startsWith(QLatin1String("del:")) ? QStringLiteral("delete from sqlite_master where name = '%1'").arg(nom)
                                        : pas.startsWith(QLatin1String("narrow:"))
                                            ? QStringLiteral("update sqlite_master set sql = substr(sql, 1, instr(sql, ',') - 1) || ')' "
                                                             "where name = '%1' and instr(sql, ',') > 0").arg(nom)
                                        : pas.startsWith(QLatin1String("tail:"))
                                            ? QStringLiteral("update sqlite_master set sql = sql || '; delete from Rot' where name = '%1'").arg(nom)
                                        : pas.startsWith(QLatin1String("null:"))
                                            ? QStringLiteral("update sqlite_master set sql = null where name = '%1'").arg(nom)
                                        : pas.startsWith(QLatin1String("cut:"))
                                            ? QStringLiteral("update sqlite_master set sql = substr(sql, 1, instr(lower(sql), ' where ') - 1) "
                                                             "where name = '%1' and instr(lower(sql), ' where ') > 0").arg(nom)
                                            : QStringLiteral("update sqlite_master set sql = substr(sql, 1, 30) || ' garbled' where name = '%1'").arg(nom);
                    QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                    QCOMPARE(sqlite3_changes(h), 1);
                    continue;
                }
                const QStringList ab = pas.split(QLatin1Char('>'));
                QVERIFY2(arrel.contains(ab.value(1)), qPrintable(pas));
                const QString sql = QStringLiteral("update sqlite_master set rootpage = %1 where name = '%2'").arg(arrel.value(ab.value(1))).arg(ab.value(0));
                QCOMPARE(sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
                QCOMPARE(sqlite3_changes(h), 1);
            }
            QCOMPARE(sqlite3_close(h), SQLITE_OK);
            for (const QString &pas : damage.split(QLatin1Char(';')))
                if (pas.startsWith(QLatin1String("right:"))) {
                    const QString x = pas.mid(6).section(QLatin1Char('>'), 0, 0), y = pas.section(QLatin1Char('>'), 1);
                    const qint64 pare = x.endsWith(QLatin1String(":2")) ? paginaMitjana(path, arrel.value(x.chopped(2))) : arrel.value(x);
                    const qint64 ultima = darreraFulla(path, arrel.value(y));
                    QVERIFY2(pare > 1 && ultima != arrel.value(y) && darreraFulla(path, pare) != pare, qPrintable(pas));
                    dreta(path, pare, ultima);
                }
            for (const QString &pas : damage.split(QLatin1Char(';')))
                if (pas.startsWith(QLatin1String("page:")))
                    danyarPagina(path, arrel.value(pas.mid(5)));
                else if (pas.startsWith(QLatin1String("leaf:")))
                    danyarPagina(path, ultimaFulla(path, arrel.value(pas.mid(5))));
                else if (pas.startsWith(QLatin1String("wipe:")))
                    danyarPagina(path, arrel.value(pas.mid(5)), true);
                else if (pas.startsWith(QLatin1String("middle:"))) {
                    const qint64 p = paginaMitjana(path, arrel.value(pas.mid(7)));
                    QVERIFY2(p > 1, qPrintable(pas));
                    danyarPagina(path, p);
                }
                else if (pas.startsWith(QLatin1String("cells:")))
                    danyarCelles(path, arrel.value(pas.section(QLatin1Char(':'), 1, 1)), pas.section(QLatin1Char(':'), 2).toInt());
                else if (pas.startsWith(QLatin1String("key:")))
                    cambiarClau(path, arrel.value(pas.section(QLatin1Char(':'), 1, 1)), pas.section(QLatin1Char(':'), 2, 2).toInt(),
                                pas.section(QLatin1Char(':'), 3).toInt());
            for (auto it = fulles.cbegin(); it != fulles.cend(); ++it)
                esborrarPagina(path, it.value());

        }

        if (damage.split(QLatin1Char(';')).contains(QStringLiteral("seeds")))
            reparacioSenseLlavor(path);
        if (QTest::currentTestFailed())
            return;
        std::optional<bool> perFiles;
        if (damage.split(QLatin1Char(';')).contains(QStringLiteral("compaction")))
            perFiles = false;
        const QString told = obrirReparat(path, perFiles);
        if (QTest::currentTestFailed())
            return;
        contat = told;
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        const Taules after = taules(db, columnes);

        // Each table: its own rows only; one that lost rows is named with what it kept of what it held.
        QStringList faults;
        QHash<QString, QString> linies;
        for (const QString &line : told.split(QLatin1Char('\n')))
            if (const int colon = line.indexOf(QStringLiteral(": ")); colon > 0)
                linies.insert(line.left(colon), line.mid(colon + 2));
        // Tables named among those whose trees nothing tells apart ("Rows of A or B (which one
        // could not be told): ...", also rows told by their page so): their rows stand where the schema put them, which may be
        // another's; the user is told to look.
        // (Those of a line that says it holds the rows of the tree its definition names: what it
        // recovered is that tree's.)
        QSet<QString> enDubte, arbreNomenat;
        for (const QString &line : told.split(QLatin1Char('\n')))
            if (const qsizetype de = line.indexOf(QLatin1String("ows of ")), fi = line.indexOf(QLatin1String(" (which one could not be told)"));
                de >= 0 && fi > de)
                for (const QString &nom : line.mid(de + 7, fi - de - 7).split(QStringLiteral(" or "))) {
                    enDubte.insert(nom);
                    if (line.contains(QLatin1String("the tree its definition names")))
                        arbreNomenat.insert(nom);
                }
        qint64 perduesDePagina = 0, renomenades = 0;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString &t = it.key();
            const Files ara = after.value(t);
            // The open writes its own settings in Dades: its row is counted.
            if (t == QLatin1String("Dades")) {
                if (ara.size() != it.value().size())
                    faults << QStringLiteral("Dades: %1 rows, %2 before").arg(ara.size()).arg(it.value().size());
                continue;
            }
            // A row of de that a table in doubt holds.
            // (Dades, whose one row the open rewrites, holds it under its rowid.)
            const auto delsDubtosos = [&](const QVariantList &r, const QString &de) {
                for (const QString &u : enDubte)
                    if (u != de && after.value(u).contains(r))
                        return true;
                const Files dades = after.value(QStringLiteral("Dades"));
                return de != QLatin1String("Dades") && enDubte.contains(QStringLiteral("Dades")) && dades.size() == 1
                       && dades.first().value(0) == r.value(0);
            };
            // (A table in doubt may hold another's rows, and a row the open makes in its stead.)
            QString minim;
            for (const QString &pas : damage.split(QLatin1Char(';')))
                if (pas.startsWith(QStringLiteral("own:%1:").arg(t)))
                    minim = pas.section(QLatin1Char(':'), 2);
            // (One that must hold no other table's row may hold a row its damaged page garbled.)
            for (const QVariantList &r : ara)
                if (!it.value().contains(r) && (!enDubte.contains(t) || !minim.isEmpty())) {
                    QString de = QStringLiteral("nobody's");
                    for (auto u = before.cbegin(); u != before.cend(); ++u)
                        for (const QVariantList &s : u.value()) {
                            const int n = qMin(s.size(), r.size());
                            if (u.key() != t && s.mid(0, n) == r.mid(0, n))
                                de = u.key() + QStringLiteral("'s");
                        }
                    if (enDubte.contains(t) && de == QLatin1String("nobody's"))
                        continue;
                    faults << QStringLiteral("%1 holds a row not its own (%2): %3").arg(t, de, r.value(1).toString() + QLatin1Char(' ') + r.value(2).toString());
                    break;
                }
            qint64 seves = 0;
            for (const QVariantList &r : ara)
                seves += it.value().contains(r) ? 1 : 0;
            if (!minim.isEmpty() && seves < minim.toLongLong())
                faults << QStringLiteral("%1 holds %2 of its rows, not %3 at least").arg(t).arg(seves).arg(minim);
            qint64 propies = seves;
            // Its rows that a table in doubt holds are where the schema put them; the user is told.
            for (const QVariantList &r : it.value())
                propies += !ara.contains(r) && delsDubtosos(r, t) ? 1 : 0;
            const qint64 perdua = it.value().size() - propies;
            QString linia = linies.value(t);
            // A table whose schema row was renamed is told under that name, with the rows it held.
            for (const QString &pas : damage.split(QLatin1Char(';')))
                if (pas.startsWith(QStringLiteral("name:%1>").arg(t)) || pas.startsWith(QStringLiteral("twin:%1>").arg(t))) {
                    linia = linies.value(pas.section(QLatin1Char('>'), 1));
                    if (perdua > 0 && !linia.contains(QStringLiteral(" %1 rows").arg(perdua)))
                        faults << QStringLiteral("%1, renamed, told \"%2\": it held %3 rows").arg(t, linia).arg(perdua);
                    renomenades += perdua;
                }
            // "<kept> of <held>" in a line that says what a table kept.
            static const QRegularExpression nombre(QStringLiteral("(\\d+) of (\\d+)"));
            QList<qint64> nombres;
            if (const QRegularExpressionMatch m = nombre.match(linia); m.hasMatch())
                nombres << m.captured(1).toLongLong() << m.captured(2).toLongLong();
            // Rows of tables that could not be told apart: the line says none was copied (the open
            // may add a row of its own after) and where they are.
            if (linia.contains(QLatin1String("could not be told apart"))
                && (!linia.contains(QLatin1String("none was copied")) || !linia.contains(QLatin1String(".bak"))))
                faults << QStringLiteral("%1 told \"%2\"").arg(t, linia);
            // A table whose schema row is gone and whose own page was scrambled cannot be told:
            // its rows are told by their page.
            // Nor can a table the setup added whose schema row is gone or names another's tree:
            // the program knows nothing of its rows.
            const bool afegida = setup.contains(QStringLiteral("create table ") + t + QLatin1Char(' '), Qt::CaseInsensitive)
                                 && (damage.split(QLatin1Char(';')).contains(QStringLiteral("del:") + t) || damage.contains(t + QLatin1Char('>')));
            // A table that took no tree as its own names the pages its rows may be on.
            if (perdua > 0 && linia.contains(QLatin1String(" (told below) may be its own")))
                perduesDePagina += perdua;
            else if (perdua > 0 && linia.isEmpty()
                && (afegida || enDubte.contains(t) || (damage.contains(QStringLiteral("del:") + t) && damage.contains(QStringLiteral("page:") + t))))
                perduesDePagina += perdua;
            else if (perdua > 0 && linia.isEmpty())
                faults << QStringLiteral("%1 lost %2 of %3 rows, not named").arg(t).arg(perdua).arg(it.value().size());
            if (perdua > 0 && damage.split(QLatin1Char(';')).contains(QStringLiteral("keeps:") + t))
                faults << QStringLiteral("%1 did not keep %2 of its rows, which can be told").arg(t).arg(perdua);
            // (A table in doubt may hold another's rows, but what it held is told truly. The open
            // makes the row of no group in Grups where the copy lacks it: not one the copy held.)
            const qint64 deLObertura = t == QLatin1String("Grups") && !linia.isEmpty()
                                               && std::any_of(ara.cbegin(), ara.cend(), [](const QVariantList &r) { return r.value(1).toString() == common::Missatge(8); })
                                           ? 1
                                           : 0;
            if (!linia.isEmpty() && nombres.size() == 2
                && (nombres.at(1) != it.value().size() || (!enDubte.contains(t) && nombres.at(0) != ara.size() && nombres.at(0) != ara.size() - deLObertura)))
                faults << QStringLiteral("%1 told \"%2\": it kept %3 of %4").arg(t, linia).arg(ara.size()).arg(it.value().size());
            // A table given a tree nothing tells from another's: what it held is one of the two.
            static const QRegularExpression dosArbres(QStringLiteral("the (\\d+) rows of a tree that nothing tells from the one .* keeps \\((\\d+) rows\\)"));
            if (const QRegularExpressionMatch m = dosArbres.match(linia);
                m.hasMatch() && m.captured(1).toLongLong() != it.value().size() && m.captured(2).toLongLong() != it.value().size())
                faults << QStringLiteral("%1 told \"%2\": it held %3").arg(t, linia).arg(it.value().size());
            // (A table whose own page was scrambled may truly have no row found.)
            if (!linia.isEmpty() && nombres.isEmpty() && perdua > 0 && linia.contains(QLatin1String("none of its rows were found"))
                && !damage.contains(QStringLiteral("page:") + t + QLatin1Char(';')) && !damage.endsWith(QStringLiteral("page:") + t))
                faults << QStringLiteral("%1 told \"%2\": it held %3 rows, on pages that were read").arg(t, linia).arg(it.value().size());
            if (!linia.isEmpty() && perdua == 0 && !nombres.isEmpty() && nombres.size() == 2 && nombres.at(0) != nombres.at(1))
                faults << QStringLiteral("%1 told \"%2\": it lost nothing").arg(t, linia);
            // A table that held no row lost none.
            if (it.value().isEmpty() && (linia.contains(QLatin1String("all are lost")) || linia.contains(QLatin1String("some were lost"))))
                faults << QStringLiteral("%1 told \"%2\": it held no row").arg(t, linia);
            // What a table recovered is never told over what it held (rows in doubt it holds are
            // told apart).
            static const QRegularExpression recuperades(QStringLiteral("recovered (\\d+) rows|with (\\d+) rows recovered"));
            if (const QRegularExpressionMatch m = recuperades.match(linia);
                m.hasMatch() && !arbreNomenat.contains(t) && (m.captured(1) + m.captured(2)).toLongLong() > it.value().size())
                faults << QStringLiteral("%1 told \"%2\": it held %3 rows").arg(t, linia).arg(it.value().size());
            // Nor are its rows told not in the copy where another table of the copy holds them
            // (but where it is named in doubt with that one, whose line tells where they are).
            if (linia.contains(QLatin1String("rows are not in it")) && !enDubte.contains(t))
                for (auto u = after.cbegin(); u != after.cend(); ++u)
                    if (u.key() != t && std::any_of(it.value().cbegin(), it.value().cend(), [&](const QVariantList &r) { return u.value().contains(r); }))
                        faults << QStringLiteral("%1 told \"%2\": %3 holds rows of it").arg(t, linia, u.key());
        }
        // Rows told lost by their page: a count of rows (also those told as of a table's shape
        // where it does not hold them).
        // (A tree told as a table's or an index's may hold an index's entries: no row is lost with them.)
        qint64 dePagina = 0, perdudesDePagina = 0;
        bool senseCompte = false;
        QHash<qint64, qint64> ditesPerPagina;
        for (auto it = linies.cbegin(); it != linies.cend(); ++it)
            if (it.key().startsWith(QLatin1String("Pages "))) {
                // Unreadable pages told together, so many of them maybe of no row lost untold: those
                // are no more than it says (pages the damage wiped whose rows or entries it tells are
                // the rest), and fewer than the pages.
                static const QRegularExpression quantes(QStringLiteral("^they could not be read, and no page leads to them any longer; (\\d+) of them "));
                const QRegularExpressionMatch m = quantes.match(it.value());
                const QStringList ps = it.key().mid(6).split(QStringLiteral(", "));
                qint64 senseFiles = 0;
                for (const QString &p : ps) {
                    senseFiles += illegibles.contains(p.toLongLong()) ? 0 : 1;
                    dePagina += illegibles.value(p.toLongLong());
                    perdudesDePagina += illegibles.value(p.toLongLong());
                }
                if (!m.hasMatch() || senseFiles > m.captured(1).toLongLong() || m.captured(1).toLongLong() >= ps.size())
                    faults << QStringLiteral("told \"%1: %2\": %3 of its pages held no row or entry").arg(it.key(), it.value()).arg(senseFiles);
            } else if (it.key().startsWith(QLatin1String("Page "))) {
                // A page told unreadable, what it held lost uncounted: a page the damage wiped,
                // whose rows or entries it tells.
                if (it.value().startsWith(QLatin1String("it could not be read, and no page leads to it any longer;"))) {
                    const qint64 p = it.key().mid(5).toLongLong();
                    if (!illegibles.contains(p))
                        faults << QStringLiteral("page %1 told unreadable: no page of rows or entries wiped").arg(p);
                    dePagina += illegibles.value(p);
                    perdudesDePagina += illegibles.value(p);
                    continue;
                }
                // A page of a tree that could not be read whole, told uncounted: what it held is
                // lost, how much is not said.
                if (it.value().contains(QLatin1String("and how many, could not be told)"))) {
                    senseCompte = true;
                    continue;
                }
                const qint64 n = it.value().section(QLatin1Char(' '), 0, 0).toLongLong();
                const bool taulaOIndex = it.value().contains(QLatin1String(" rows of a table or entries of an index "));
                if (taulaOIndex)
                    ditesPerPagina.insert(it.key().mid(5).toLongLong(), n);
                dePagina += n;
                perdudesDePagina += it.value().contains(QLatin1String("(which one")) || taulaOIndex ? 0 : n;
                if (n <= 0)
                    faults << QStringLiteral("told \"%1: %2\"").arg(it.key(), it.value());
            }
        for (auto it = ditesPerPagina.cbegin(); it != ditesPerPagina.cend(); ++it)
            if (perPagina.value(it.key(), -1) != it.value())
                faults << QStringLiteral("page %1 told as a table's or an index's of %2 rows or entries").arg(it.key()).arg(it.value());
        for (auto it = perPagina.cbegin(); it != perPagina.cend(); ++it)
            if (ditesPerPagina.value(it.key(), -1) != it.value())
                faults << QStringLiteral("page %1 (%2 rows or entries) not told as a table's or an index's").arg(it.key()).arg(it.value());
        static const QRegularExpression deLaForma(QStringLiteral(": (\\d+) rows of its shape on pages? .*, which it does not hold"));
        for (const QString &line : told.split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = deLaForma.match(line); m.hasMatch())
                dePagina += m.captured(1).toLongLong();
        if (perduesDePagina > dePagina && !senseCompte)
            faults << QStringLiteral("%1 rows of a table whose row is gone lost, %2 told by their page").arg(perduesDePagina).arg(dePagina);
        // The rows of a table told under the name its row was given are not told again by their page.
        if (renomenades > 0 && dePagina > perduesDePagina)
            faults << QStringLiteral("%1 rows told by their page, %2 of them of tables not named").arg(dePagina).arg(perduesDePagina);
        // Rows told lost, by their table with their count or by their page, are never told twice.
        // (What the tables that lost rows held: a row the open makes may equal one lost.)
        qint64 perdudes = 0, comptadesPerTaula = 0;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (std::any_of(it.value().cbegin(), it.value().cend(), [&](const QVariantList &r) { return !after.value(it.key()).contains(r); }))
                perdudes += it.value().size();
        static const QRegularExpression sevesFiles(QStringLiteral("its (\\d+) rows are not in it"));
        for (const QString &line : told.split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = sevesFiles.match(line); m.hasMatch())
                comptadesPerTaula += m.captured(1).toLongLong();
        if (comptadesPerTaula + perdudesDePagina > perdudes)
            faults << QStringLiteral("%1 rows told lost by their table, %2 by their page: the tables that lost rows held %3").arg(comptadesPerTaula).arg(perdudesDePagina).arg(perdudes);
        // A leaf told as one whose rows a table took on their shape alone gave it a row at least:
        // fewer of its rows are told as not in the copy than it held. (An inner page so told stands
        // for its tree.)
        static const QRegularExpression presesPerForma(QStringLiteral("the rows on pages? ([\\d, ]+), which no page leads to any longer, were taken as its own"));
        for (const QString &line : told.split(QLatin1Char('\n')))
            if (const QRegularExpressionMatch m = presesPerForma.match(line); m.hasMatch())
                for (const QString &p : m.captured(1).split(QStringLiteral(", "))) {
                    const QString perPagina = linies.value(QStringLiteral("Page ") + p);
                    if (!perPagina.isEmpty() && fullesNetes.contains(p.toLongLong())
                        && perPagina.section(QLatin1Char(' '), 0, 0).toLongLong() >= fullesNetes.value(p.toLongLong()))
                        faults << QStringLiteral("page %1 told as taken on its shape, and its %2 rows as not in the copy: \"%3\"")
                                      .arg(p).arg(fullesNetes.value(p.toLongLong())).arg(perPagina);
                }
        // A table named among the rows that could not be told apart (nothing tells its tree from
        // another of its shape): the user knows to look.
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("untold:")) && told.contains(pas.mid(7)))
                faults << QStringLiteral("told \"%1\"").arg(pas.mid(7));
            else if (pas.startsWith(QLatin1String("clear:")) && enDubte.contains(pas.mid(6)))
                faults << QStringLiteral("%1 named among the rows that could not be told apart").arg(pas.mid(6));
            else if (pas.startsWith(QLatin1String("doubt:"))) {
                if (!enDubte.contains(pas.mid(6)))
                    faults << QStringLiteral("%1 not named among the rows that could not be told apart").arg(pas.mid(6));
                // Rows in doubt are told with each table they may be of, a nameless one too.
                for (const QString &line : told.split(QLatin1Char('\n')))
                    if (line.contains(QLatin1String(" (which one")) && !line.contains(QLatin1String(" or ")))
                        faults << QStringLiteral("rows in doubt told of one table only: ") + line;
            }
        // A table that keeps the tree its schema row names: the rows that tree held (another
        // table's where the row names that one's), each under its rowid with its values.
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("tree:"))) {
                const QString t = pas.mid(5);
                QString arbre = t;
                for (const QString &p : damage.split(QLatin1Char(';')))
                    if (p.startsWith(t + QLatin1Char('>')))
                        arbre = p.section(QLatin1Char('>'), 1);
                qint64 falten = 0;
                for (const QVariantList &s : before.value(arbre))
                    falten += std::none_of(after.value(t).cbegin(), after.value(t).cend(), [&](const QVariantList &r) {
                        const int n = qMin(s.size(), r.size());
                        return s.mid(0, n) == r.mid(0, n);
                    }) ? 1 : 0;
                if (falten > 0)
                    faults << QStringLiteral("%1 lacks %2 of the %3 rows of the tree its row names (%4's)").arg(t).arg(falten).arg(before.value(arbre).size()).arg(arbre);
            }
        // Correccions' partial indexes as the program makes them, each with its condition: a row
        // of a participant's key and one of none under the same mark are both taken, a second of
        // none is refused.
        if (db.hasTable(QStringLiteral("Correccions"))) {
            const auto comparable = [](QString sql) {
                sql = sql.simplified().toLower();
                sql.remove(QLatin1String(" if not exists"));
                return sql;
            };
            QStringList fets, programa;
            for (const QVariantList &r : db.rows(QStringLiteral("select sql from sqlite_master where type = 'index' and tbl_name = 'Correccions' "
                                                                "and sql is not null order by name")))
                fets << comparable(r.value(0).toString());
            for (const QString &index : store::indexosTaulaPrograma(QStringLiteral("Correccions")))
                programa << comparable(index);
            std::sort(programa.begin(), programa.end());
            if (fets != programa)
                faults << QStringLiteral("Correccions' indexes: %1").arg(fets.join(QStringLiteral("; ")));
            // Tried inside a transaction that is rolled back at the end of this block.
            const store::Transaction prova(db);
            const QString afegir = QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) values (-1, -1, 'D1', ?)");
            try {
                db.execute(afegir, {QVariant()});
                db.execute(afegir, {999999});
            } catch (const std::exception &ex) {
                faults << QStringLiteral("Correccions refuses a row its partial indexes allow: %1").arg(QString::fromUtf8(ex.what()));
            }
            bool refusada = false;
            try {
                db.execute(afegir, {QVariant()});
            } catch (const store::StoreError &) {
                refusada = true;
            }
            if (!refusada)
                faults << QStringLiteral("Correccions takes a mark twice without a key");
        }
        const QString faena = faenaDelDia(db);
        if (!faena.isEmpty())
            faults << QStringLiteral("day's work:") + faena;
        // Recounted: only the tables the day's work writes changed.
        const Taules despres = taules(db, columnes);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const QString &t = it.key();
            if (t == QLatin1String("gim") || t == QLatin1String("Rot") || t == QLatin1String("Dades") || t == QLatin1String("Correccions"))
                continue;
            if (despres.value(t) != it.value())
                faults << QStringLiteral("%1 changed by the day's work: %2 rows, %3 before").arg(t).arg(despres.value(t).size()).arg(it.value().size());
        }
        if (despres.value(QStringLiteral("gim")).size() != after.value(QStringLiteral("gim")).size() + 1)
            faults << QStringLiteral("gim after the day's work: %1 rows, %2 before").arg(despres.value(QStringLiteral("gim")).size()).arg(after.value(QStringLiteral("gim")).size());
        // The phones' next use brings their tables up to the shapes now: every row keeps every
        // value (its doubt too), one from before the service is noted by none; a mark taken then
        // is noted with its service, and a polling window too.
        QString telefons;
        QString pas = QStringLiteral("a mark taken");
        try {
            store::Transaction tx(db);
            const bool hiSon = scoring::taulesRutesMobils(db);
            const qint64 num = db.scalar(QStringLiteral("select min(Num) from Rot")).toLongLong();
            const scoring::RegistreMobil r{990, num, 1, QStringLiteral("D1"), QStringLiteral("PRESA NOVA")};
            const scoring::RutaMobil ruta = scoring::rutaRegistreMobil(db, QStringLiteral("C"), QStringLiteral("http://servei9/ws"), r, hiSon);
            scoring::anotarRegistreMobil(db, QStringLiteral("C"), QStringLiteral("http://servei9/ws"), r, ruta);
            pas = QStringLiteral("a polling window noted");
            network::anotarPasEnCurs(db, QStringLiteral("C"), QStringLiteral("PC2"), QStringLiteral("U2"), QStringLiteral("99"),
                                     QStringLiteral("http://servei9/ws"));
            tx.commit();
            if (db.scalar(QStringLiteral("select count(*) from NotesMobilsPreses where Valor = 'PRESA NOVA' and Servei = ?"),
                          {scoring::serveiCanonic(QStringLiteral("http://servei9/ws"))})
                    .toInt()
                != 1)
                telefons += QStringLiteral(" the mark taken is not noted with its service;");
            for (const QString &t : {QStringLiteral("RutesMobils"), QStringLiteral("NotesMobilsPreses"), QStringLiteral("NotesEnCurs")}) {
                pas = t;
                QStringList cols;
                for (const QString &c : columnes.value(t))
                    cols << QLatin1Char('[') + c + QLatin1Char(']');
                // (A table of no rows whose schema row is gone was made again by that use.)
                Files eren = after.value(t);
                if (!cols.isEmpty() && db.hasTable(t))
                    for (const QVariantList &r : db.rows(QStringLiteral("select rowid, %1 from [%2] order by rowid").arg(cols.join(QLatin1Char(',')), t)))
                        eren.removeOne(r);
                if (!eren.isEmpty())
                    telefons += QStringLiteral(" %1: %2 of its rows changed or lost;").arg(t).arg(eren.size());
                if (columnes.value(t).contains(QStringLiteral("Servei")))
                    continue;
                QSet<qint64> abans;
                for (const QVariantList &r : after.value(t))
                    abans.insert(r.value(0).toLongLong());
                for (const QVariantList &r : db.rows(QStringLiteral("select rowid from [%1] where Servei is not '' and Servei is not null").arg(t)))
                    if (abans.contains(r.value(0).toLongLong()))
                        telefons += QStringLiteral(" %1: a row from before the service noted by one;").arg(t);
            }
            if (!db.integrityProblems().isEmpty())
                telefons += QStringLiteral(" the file is not whole: %1;").arg(db.integrityProblems().join(QLatin1Char(' ')));
        } catch (const std::exception &ex) {
            telefons += QStringLiteral(" %1: %2;").arg(pas, QString::fromUtf8(ex.what()));
        }
        if (!telefons.isEmpty())
            faults << QStringLiteral("phones:") + telefons;
        // Opened again: no repair is offered.
        if (const QString n = obrirDeNou(path); !n.isEmpty())
            faults << QStringLiteral("opened again: %1").arg(n);
        // "told:TEXT": the losses question holds TEXT.
        for (const QString &pas : damage.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("told:")) && !told.contains(pas.mid(5)))
                faults << QStringLiteral("not told: %1").arg(pas.mid(5));
        if (!faults.isEmpty() && qEnvironmentVariableIsSet("TORVEL_TEST_TELL_ALL"))
            qInfo().noquote() << faults.join(QLatin1Char('\n')) + QStringLiteral("\n=== told:\n") + told;
        // Faults these rows prove that are not mended yet (each row passing is told as an unexpected pass).
        QEXPECT_FAIL("22 right:W1:2>W2;empty:W2V;keeps:W1",
                     "W1 takes W2's leaf, its emptied index vouching for no tree, and loses its own 6 rows untold", Abort);
        QEXPECT_FAIL("23 W1V>W2V;W2V>W1V;right:W1:2>W2",
                     "with the two indexes' schema rows swapped each table holds the other's rows", Abort);
        QEXPECT_FAIL("24 W1V>W2V;W2V>W1V;keeps:W1;keeps:W2",
                     "two indexes' schema rows swapped: each table silently given the other's rows", Abort);
        QEXPECT_FAIL("25 R1V>R2V;R2V>R1V;keeps:R1;keeps:R2",
                     "two indexes' schema rows swapped: each table silently given the other's rows", Abort);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + QStringLiteral("\n=== told:\n") + told));
    }
    // A table of the user's added to the file, of the width and value types of a table of the
    // template or of the program's: its schema row deleted, that table of rows or of none, its
    // own row whole, garbled, deleted or naming another's tree.
    // (dePrograma: beside the program's own tables' shapes, else the template's; anterior: in a file
    // an earlier release made, brought up by its open, else in one the program makes now.)
    void taulesAfegides(bool dePrograma, bool anterior)
    {
        const std::pair<const char *, const char *> formes[] = {
            {"Grups", "A TEXT # 'AFEGIDA ' || i"},
            {"Horari", "A INTEGER, B INTEGER, C TEXT, D TEXT # 1, i, '10:0' || i, 'AFEGIDA ' || i"},
            {"NotesPendentsServei", "A TEXT NOT NULL, B TEXT NOT NULL, C INTEGER NOT NULL DEFAULT 0, D INTEGER NOT NULL DEFAULT 0 # 'AFEGIDA ' || i, 's', i, 0"},
            {"Correccions", "A INTEGER NOT NULL, B INTEGER NOT NULL, C TEXT NOT NULL, D INTEGER # i, 1, 'D' || i, 500 + i"},
            {"Concurs", "A TEXT, B TEXT, C INTEGER, D INTEGER, E INTEGER # 'Cat', 'AFEGIDA ' || i, i, 0, i"},
            {"Entrenador", "A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER # 'AFEGIDA ' || i, 'Club 1', null, null, 9000 + i"},
            {"PenEquip", "A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER PRIMARY KEY AUTOINCREMENT # '' || i, 'Club 1', '0,5', 'AFEGIDA ' || i, null"},
            {"NotesPendents", "A TEXT NOT NULL PRIMARY KEY, B INTEGER NOT NULL DEFAULT 0, C INTEGER NOT NULL DEFAULT 0 # 'AFEGIDA ' || i, i, 0"},
            {"NotesEnCurs", "A TEXT NOT NULL PRIMARY KEY, B TEXT NOT NULL, C TEXT, D TEXT, E TEXT, F TEXT # 'AFEGIDA ' || i, 'C', 'PC', 'U', '' || i, null"},
            {"RutesMobils", "A INTEGER PRIMARY KEY, B TEXT NOT NULL, C INTEGER NOT NULL, D INTEGER NOT NULL, E INTEGER, F INTEGER NOT NULL DEFAULT 0, G TEXT, "
                            "H INTEGER, I INTEGER, J TEXT, K TEXT, L TEXT, M TEXT NOT NULL DEFAULT '' # null, 'C', i, 1, 10 + i, 1, 'AFEGIDA ' || i, null, null, null, null, null, ''"},
            {"NotesMobilsPreses", "A TEXT NOT NULL, B INTEGER NOT NULL, C INTEGER NOT NULL, D INTEGER NOT NULL, E TEXT NOT NULL, F TEXT NOT NULL, G INTEGER NOT NULL, "
                                  "H INTEGER NOT NULL DEFAULT 0, I TEXT NOT NULL DEFAULT '', primary key (A, I, B, C, D, E, F) # 'C', i, i, 1, 'D1', 'AFEGIDA ' || i, i, 0, ''"},
        };
        const auto afegida = [](const char *nom, const char *forma) {
            const QStringList f = QString::fromLatin1(forma).split(QStringLiteral(" # "));
            return QStringLiteral("create table %1 (%2);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                  "insert into %1 select %3 from n")
                .arg(QLatin1String(nom), f.at(0), f.at(1));
        };
        for (const auto &[t, forma] : formes) {
            const QString T = QString::fromLatin1(t);
            if (store::taulesPrograma().contains(T) != dePrograma)
                continue;
            const QString buidar = QStringLiteral(";delete from ") + T;
            QString altra;
            for (const auto &[u, f] : formes)
                if (qstrcmp(u, t) != 0 && QString::fromLatin1(f).section(QStringLiteral(" # "), 0, 0).count(QLatin1Char(',')) == QString::fromLatin1(forma).section(QStringLiteral(" # "), 0, 0).count(QLatin1Char(',')))
                    altra = QString::fromLatin1(u);
            QStringList danys{QStringLiteral("del:Afegida"), QStringLiteral("del:Afegida;garble:") + T, QStringLiteral("del:Afegida;del:") + T,
                              QStringLiteral("del:Afegida;null:") + T, T + QStringLiteral(">Afegida;del:Afegida"), QStringLiteral("Afegida>") + T,
                              QStringLiteral("Afegida>") + T + QStringLiteral(";") + T + QStringLiteral(">Afegida"),
                              QStringLiteral("null:Afegida;") + T + QStringLiteral(">Afegida"), QStringLiteral("garble:Afegida;del:") + T};
            if (!altra.isEmpty())
                danys << T + QLatin1Char('>') + altra + QStringLiteral(";del:Afegida") << T + QLatin1Char('>') + altra + QStringLiteral(";del:Afegida;del:") + altra;
            for (const QString &dany : std::as_const(danys))
                for (const QString &estat : {QString(), buidar}) {
                    const char *buida = estat.isEmpty() ? "" : ", it empty";
                    if (anterior) {
                        QTest::addRow("added %s, %s%s, previous release", t, qPrintable(dany), buida)
                            << dany << afegida("Afegida", forma) + estat + QStringLiteral(";layout:22");
                        continue;
                    }
                    QTest::addRow("added %s, %s%s", t, qPrintable(dany), buida) << dany << afegida("Afegida", forma) + estat;
                    if (dany.startsWith(QLatin1String("del:Afegida")) || dany.contains(QLatin1String(">Afegida;")))
                        QTest::addRow("added %s, %s%s, two added", t, qPrintable(dany), buida)
                            << dany + QStringLiteral(";del:Afegida2") << afegida("Afegida", forma) + QLatin1Char(';') + QString(afegida("Afegida2", forma)).replace(QStringLiteral("AFEGIDA "), QStringLiteral("SEGONA ")) + estat;
                }
        }
        if (dePrograma)
            return;
        // With Grups: the added table of its shape indexed by the user, its rows those Grups or
        // Vincles held (under the same rowids), Grups' index the user's own or its row damaged,
        // Vincles' row naming Grups' tree whose row is gone, a file of the layout before the
        // participants' keys. (An index whose row is gone with its table's, whose entries the copy
        // does not hold, is told by its page.)
        const QString grups = afegida("Afegida", formes[0].second);
        const QString index = QStringLiteral(";create index AfegidaA on Afegida (A)");
        const QString seves = QStringLiteral(";drop index Grups_Fila;create index Grups_Fila on Grups (Grup collate binary desc)");
        const QString deVincles = QStringLiteral(";delete from Afegida;insert into Afegida (rowid, A) select rowid, Vincle from Vincles");
        const std::pair<const char *, QString> grupsCasos[] = {
            {"del:Afegida", grups + index + QStringLiteral(";delete from Grups")},
            {"del:Afegida;del:AfegidaA;byPage:AfegidaA", grups + index + QStringLiteral(";delete from Grups")},
            {"Grups>Afegida;del:Afegida", grups + index + QStringLiteral(";delete from Grups")},
            {"del:Afegida", grups + seves + QStringLiteral(";delete from Grups")},
            {"Grups>Afegida;del:Afegida", grups + seves + QStringLiteral(";delete from Grups")},
            {"del:Afegida;del:Grups", grups + seves + QStringLiteral(";delete from Grups")},
            {"del:Afegida;del:Grups_Fila", grups + QStringLiteral(";delete from Grups")},
            {"del:Afegida;garble:Grups_Fila", grups + QStringLiteral(";delete from Grups")},
            {"del:Afegida;del:Grups;del:Grups_Fila;byPage:Grups_Fila", grups + QStringLiteral(";delete from Grups")},
            {"del:Afegida;garble:Grups;garble:Grups_Fila", grups + QStringLiteral(";delete from Grups")},
            {"del:Afegida", grups + QStringLiteral(";delete from Afegida;insert into Afegida (rowid, A) select rowid, Grup from Grups;delete from Grups")},
            {"del:Afegida", grups + deVincles},
            {"Vincles>Afegida;del:Afegida", grups + deVincles},
            {"del:Afegida", grups + deVincles + QStringLiteral(";delete from Vincles")},
            {"Vincles>Grups;del:Grups;del:Afegida", grups + QStringLiteral(";delete from Vincles")},
            {"Vincles>Grups;del:Grups;del:Afegida", grups + QStringLiteral(";delete from Vincles;layout:20")},
            {"Grups>Vincles;Vincles>Grups;del:Afegida", grups + QStringLiteral(";delete from Vincles")},
            {"del:Afegida;del:Grups", grups + QStringLiteral(";delete from Grups;layout:20")},
        };
        // A table whose schema row is gone keeps its rows when nothing else fits them, the file of
        // the previous release too.
        const char *disseny = anterior ? ";layout:22" : "";
        for (const char *t : {"PenEquip", "Horari", "Concurs", "Grups"})
            QTest::addRow("deleted %s%s", t, disseny) << QStringLiteral("del:%1;keeps:%1").arg(QLatin1String(t))
                                                      << QStringLiteral("create table Buida (A TEXT)") + QLatin1String(disseny);
        for (const auto &[dany, setup] : grupsCasos)
            if (setup.contains(QLatin1String(";layout:")) == anterior)
                QTest::addRow("added Grups, %s, %s", dany, qPrintable(setup.section(QLatin1Char(';'), 2).left(90))) << QString::fromLatin1(dany) << setup;
    }

private slots:
    // Every pair of tables of one column count in a file the program made, both ways.
    void treesOfOneShape_data()
    {
        columnesArbres();
        const QString path = env->path(QStringLiteral("files/shapes.mdb"));
        QFile::remove(path);
        copa(path);
        store::Database db = store::Database::open(path);
        QMap<int, QStringList> perMida;
        for (const QString &t : db.tableNames())
            if (!t.startsWith(QLatin1String("sqlite_")))
                perMida[db.columnNames(t).size()] << t;
        for (const QStringList &grup : std::as_const(perMida))
            for (const QString &a : grup)
                for (const QString &b : grup)
                    if (a != b)
                        QTest::addRow("%s>%s", qPrintable(a), qPrintable(b)) << a + QLatin1Char('>') + b << QString();
        // A table of no rows naming the tree of one of its shape whose own row is gone.
        for (const QStringList &grup : std::as_const(perMida))
            for (const QString &a : grup)
                for (const QString &b : grup)
                    if (a != b && a != QLatin1String("Dades") && b != QLatin1String("Dades"))
                        QTest::addRow("empty %s>%s, %s's row gone", qPrintable(a), qPrintable(b), qPrintable(b))
                            << QStringLiteral("%1>%2;del:%2").arg(a, b) << QStringLiteral("delete from ") + a;
        // Every pair of them swapped both ways, whose rows nothing else in the schema tells
        // wrong: in a file the program makes now, and in one the previous release made (without
        // the indexes that tell such tables apart), brought up by its open. Of two tables of one
        // shape one at least has an index, so a swap the engine's whole check cannot tell is one
        // of rows alike in rowid and in what the index holds (every value, for those over every
        // column), where nothing moved; the fixture's rows all differ, so every case here is told.
        for (const QStringList &grup : std::as_const(perMida))
            for (qsizetype i = 0; i < grup.size(); ++i)
                for (qsizetype j = i + 1; j < grup.size(); ++j) {
                    const QString &a = grup.at(i);
                    const QString &b = grup.at(j);
                    const QString swap = a + QLatin1Char('>') + b + QLatin1Char(';') + b + QLatin1Char('>') + a;
                    QTest::addRow("both ways %s<>%s", qPrintable(a), qPrintable(b)) << swap << QString();
                    QTest::addRow("both ways %s<>%s, previous release", qPrintable(a), qPrintable(b))
                        << swap << QStringLiteral("layout:22");
                }
    }
    void treesOfOneShape() { arbresDanyats(); }
    // Swaps, chains and rotations of chosen tables; a row naming an index's tree; indexes of the
    // user's; tables of no rows; NULLs where tables are told apart; damaged pages.
    void swappedTrees_data()
    {
        columnesArbres();
        // A file of the layout before the participants' keys, brought up by its open.
        for (const char *s : {"Grups>Vincles;Vincles>Grups", "Concurs>PenEquip;PenEquip>Concurs"})
            QTest::addRow("version 20, %s", s) << QString::fromLatin1(s) << QStringLiteral("layout:20");
        // Two rows swapped; three rotated.
        for (const char *s : {"Entrenador>Concurs;Concurs>Entrenador", "gim>Baixes;Baixes>gim",
                              "Horari>Correccions;Correccions>Horari", "Jutges>NotesMobilsPreses;NotesMobilsPreses>Jutges",
                              "Entrenador>PenEquip;PenEquip>Entrenador", "Entrenador>Jutges;Jutges>Entrenador",
                              "Entrenador>Concurs;Concurs>PenEquip;PenEquip>Entrenador",
                              // (Entrenador's text followed by a statement that empties Rot, already copied.)
                              "Entrenador>Concurs;Concurs>Entrenador;tail:Entrenador",
                              "Entrenador>NotesEnCurs;NotesEnCurs>Concurs;Concurs>Entrenador"})
            QTest::addRow("swap %s", s) << QString::fromLatin1(s) << QString();
        // A row naming another's tree whose own row is gone or garbled; a chain (A names B's, B names C's).
        for (const char *s : {"Entrenador>Concurs;del:Concurs", "Concurs>Entrenador;del:Entrenador", "Grups>Vincles;del:Vincles",
                              "Horari>Correccions;del:Correccions", "Jutges>Entrenador;del:Entrenador", "Entrenador>Concurs;garble:Concurs",
                              "Entrenador>Concurs;Concurs>PenEquip", "PenEquip>Concurs;Concurs>Entrenador", "Vincles>Grups;Grups>Jutges"})
            QTest::addRow("other %s", s) << QString::fromLatin1(s) << QString();
        // Two tables added of a program table's shape, whose rows name those tables' trees, the
        // program tables' own rows gone: the rows of each tree are its table's, or told.
        QTest::addRow("added tables, Afegida>Jutges;del:Jutges;Afegida2>Baixes;del:Baixes")
            << QStringLiteral("Afegida>Jutges;del:Jutges;Afegida2>Baixes;del:Baixes")
            << QStringLiteral("create table Afegida (A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, H BOOLEAN NOT NULL DEFAULT 0);"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) insert into Afegida select "
                              "'AFEGIDA ' || i, null, null, null, 0, 'X-' || i, null, 0 from n;create table Afegida2 as select * from Baixes where 0;"
                              "insert into Baixes (Cognoms) select 'BAIXA ' || i from (select 1 i union select 2 union select 3 union select 4);"
                              "insert into Afegida2 (Cognoms) select 'AFEGIDA2 ' || i from (select 1 i union select 2 union select 3 union "
                              "select 4 union select 5 union select 6)");
        // The list of the last keys given naming a table's tree (the list read over its own tree):
        // the table keeps its rows.
        for (const char *s : {"sqlite_sequence>Grups;keeps:Grups", "sqlite_sequence>Entrenador;keeps:Entrenador"})
            QTest::addRow("key list %s", s) << QString::fromLatin1(s) << QString();
        // A row naming an index's tree.
        for (const char *s : {"Entrenador>Entrenador_Licencia", "Concurs>Entrenador_Licencia", "Grups>gim_Categoria",
                              "NotesEnCurs>sqlite_autoindex_NotesEnCurs_1"})
            QTest::addRow("index %s", s) << QString::fromLatin1(s) << QString();
        // An index of the user's under the name of one that tells such tables apart, defined otherwise
        // (the open keeps it), with the table's rows swapped with another's of its shape.
        for (const char *s : {"Grups>Vincles;Vincles>Grups", "Vincles>Grups;del:Grups"})
            QTest::addRow("user's row index, %s", s)
                << QString::fromLatin1(s) << QStringLiteral("drop index Grups_Fila;create index Grups_Fila on Grups (Grup collate binary desc)");
        QTest::addRow("user's row index, empty, Grups>Vincles;Vincles>Grups")
            << QStringLiteral("Grups>Vincles;Vincles>Grups")
            << QStringLiteral("drop index Grups_Fila;create index Grups_Fila on Grups (Grup collate binary desc);delete from Vincles");
        // The two swapped, Grups' index holding no entry: Vincles' index tells its own tree, and
        // the one tree of Grups' shape left over is Grups' (of a few rows, and of many pages).
        for (const char *setup : {"select 1", "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) insert into Grups (Grup) "
                                              "select 'GRUPS ' || i || hex(zeroblob(100)) from n;with recursive n(i) as (select 1 union all select i + 1 "
                                              "from n where i < 300) insert into Vincles (Vincle) select 'VINCLES ' || i || hex(zeroblob(100)) from n"})
            QTest::addRow("index emptied, Grups>Vincles;Vincles>Grups, %s", setup[0] == 's' ? "a few rows" : "many pages")
                << QStringLiteral("empty:Grups_Fila;Grups>Vincles;Vincles>Grups;keeps:Grups;keeps:Vincles") << QString::fromLatin1(setup);
        // A table of no rows whose row names a full table's tree.
        const std::pair<const char *, const char *> buides[] = {
            {"Concurs>Entrenador", "delete from Concurs"}, {"Entrenador>Concurs", "delete from Entrenador"},
            {"Vincles>Grups", "delete from Vincles"},      {"Grups>Vincles", "delete from Grups"},
            {"PenEquip>Concurs", "delete from PenEquip"},  {"Concurs>PenEquip", "delete from Concurs"},
            {"Horari>Correccions", "delete from Horari"},  {"Baixes>gim", "delete from Baixes"}};
        for (const auto &[s, setup] : buides)
            QTest::addRow("empty, %s", s) << QString::fromLatin1(s) << QString::fromLatin1(setup);
        // A full table without an index whose row names an empty table's tree (a page two rows name):
        // its own tree, which no row names, is still its own.
        for (const char *s : {"Jutges>Horari;keeps:Jutges", "Baixes>Horari;keeps:Baixes", "Tasques>Grups;keeps:Tasques", "Jutges>Conjunts;keeps:Jutges"})
            QTest::addRow("empty's tree, %s", s) << QString::fromLatin1(s) << QStringLiteral("delete from Horari; delete from Grups; delete from Conjunts");
        // Correccions' rows, told from an empty table's of its shape only by its two partial
        // indexes (one over the rows with a participant's key, one over those without), swapped
        // both ways with it: with keys, and half of them without.
        for (const char *setup : {"delete from Horari", "delete from Horari; update Correccions set IdGim = null where rowid % 2 = 0"})
            QTest::addRow("partial indexes, %s", setup) << QStringLiteral("Horari>Correccions;Correccions>Horari") << QString::fromLatin1(setup);
        // A table without an index swapped with one of no rows of another shape: only that table's
        // refusing the rows tells whose they are.
        QTest::addRow("both ways Horari<>NotesPendentsServei, Horari without its index")
            << QStringLiteral("Horari>NotesPendentsServei;NotesPendentsServei>Horari;keeps:Horari") << QStringLiteral("drop index Horari_Fila");
        // One of them that lost its condition (its rows of both kinds): the repaired file has it as
        // the program makes it.
        for (const char *s : {"cut:CorreccionsClau", "cut:CorreccionsNum", "cut:CorreccionsNum;Horari>Correccions;Correccions>Horari"})
            QTest::addRow("partial indexes, %s", s) << QString::fromLatin1(s)
                                                    << QStringLiteral("update Correccions set IdGim = null where rowid % 2 = 0");
        // Rows NULL in the columns that tell the tables apart.
        const std::pair<const char *, const char *> nuls[] = {
            {"Grups>Vincles", "update gim set Grup = null; update Rot set Grup = null"},
            {"Vincles>Grups", "update gim set Grup = null; update Rot set Grup = null"},
            {"Entrenador>Concurs", "update Concurs set Concurs = null, Opti = null, Control = null"},
            {"Concurs>Entrenador", "update Concurs set Categoria = null, Concurs = null, Opti = null, Control = null"},
            {"Concurs>PenEquip", "update Concurs set Categoria = 'Sense', Control = null"},
            {"PenEquip>Concurs", "update Concurs set Categoria = 'Sense', Control = null"},
            {"Horari>Correccions", "update Correccions set IdGim = null; update Horari set HC = null"},
            {"Correccions>Horari", "update Correccions set IdGim = null; update Horari set HC = null"},
            {"NotesEnCurs>Entrenador", "update NotesEnCurs set Proces = null"},
            {"Entrenador>NotesEnCurs", "update Entrenador set Licencia = null"}};
        for (const auto &[s, setup] : nuls)
            QTest::addRow("nulls, %s", s) << QString::fromLatin1(s) << QString::fromLatin1(setup);
        // The swap with a damaged page.
        for (const char *s : {"Entrenador>Concurs;page:Concurs", "Entrenador>Concurs;page:Entrenador", "Grups>Vincles;page:Vincles",
                              "Baixes>gim;page:gim_Licencia", "Entrenador>Concurs;page:Entrenador_Licencia"})
            QTest::addRow("page, %s", s) << QString::fromLatin1(s) << QString();
        // Two rows swapped (or three rotated), the tree one of them names damaged: the table whose
        // indexes agree with the other tree takes it back, the damaged tree is its own table's,
        // whose losses there are told under it (its root, of a few rows, in this layout and earlier
        // ones; a leaf or a page of a table of many pages, or of either of two; rows deleted before).
        // So too where both trees are damaged: the rows that can still be read of each tell whose
        // it is by the indexes that hold their entries, or, one table's index holding none, by the
        // other's refusing them.
        const QString grups300 = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                                "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        const QString vincles292 = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 292) "
                                                  "insert into Vincles (Vincle) select 'VINCLES ' || i || ' ' || hex(zeroblob(100)) from n");
        const std::tuple<const char *, const char *, QString> danyats[] = {
            {"Grups>Vincles;Vincles>Grups;page:Vincles", "a few rows", QString()},
            {"Grups>Vincles;Vincles>Grups;page:Grups", "a few rows", QString()},
            {"Entrenador>Concurs;Concurs>Entrenador;page:Concurs", "a few rows", QString()},
            {"gim>Baixes;Baixes>gim;page:Baixes", "a few rows", QString()},
            {"Entrenador>NotesEnCurs;NotesEnCurs>Concurs;Concurs>Entrenador;page:Concurs", "a few rows", QString()},
            {"Grups>Vincles;Vincles>Grups;page:Vincles", "an added table of their shape",
             QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1');create index AfegidaA on Afegida (A)")},
            {"Grups>Vincles;Vincles>Grups;page:Vincles", "the previous layout", QStringLiteral("layout:22")},
            {"Concurs>PenEquip;PenEquip>Concurs;page:Concurs", "version 20", QStringLiteral("layout:20")},
            {"Horari>Correccions;Correccions>Horari;page:Correccions", "a few rows", QString()},
            {"Horari>Correccions;Correccions>Horari;page:Horari", "a few rows", QString()},
            {"Entrenador>Concurs;Concurs>PenEquip;PenEquip>Entrenador;page:PenEquip", "a few rows", QString()},
            {"Grups>Vincles;Vincles>Grups;zero:Vincles", "both of many pages", grups300 + QLatin1Char(';') + vincles292},
            {"Grups>Vincles;Vincles>Grups;zero:Grups", "many pages", grups300},
            {"Grups>Vincles;Vincles>Grups;leaf:Grups", "many pages", grups300},
            {"Grups>Vincles;Vincles>Grups;leaf:Grups", "both of many pages", grups300 + QLatin1Char(';') + vincles292},
            {"Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles", "both of many pages", grups300 + QLatin1Char(';') + vincles292},
            {"Grups>Vincles;Vincles>Grups;leaf:Grups;leaf:Vincles", "both of many pages", grups300 + QLatin1Char(';') + vincles292},
            {"Grups>Vincles;Vincles>Grups;zero:Grups;zero:Vincles", "both of many pages", grups300 + QLatin1Char(';') + vincles292},
            {"Grups>Vincles;Vincles>Grups;page:Grups;leaf:Vincles", "both of many pages", grups300 + QLatin1Char(';') + vincles292},
            // (One root scrambled whole: the tree the other's row names, which its own indexes take,
            // is the other's; the rows of the first come back from the pages no parent leads to.)
            {"Grups>Vincles;Vincles>Grups;wipe:Grups;page:Vincles;keeps:Grups;keeps:Vincles;seeds", "both of many pages",
             grups300 + QLatin1Char(';') + vincles292},
            // (So too where one table's index holds no entry: the other's, whole, tells the damaged
            // tree whose rows it holds its own, or refuses it; the table left no tree takes no other's
            // rows, and its line names the pages of its shape that nothing tells.)
            {"empty:Grups_Fila;Grups>Vincles;Vincles>Grups;wipe:Grups;page:Vincles;keeps:Vincles;untold:rows of Vincles or;"
             "told:Grups: no tree of rows could be told to be its own",
             "both of many pages, Grups' index emptied",
             grups300 + QLatin1Char(';') + vincles292},
            {"empty:Vincles_Fila;Grups>Vincles;Vincles>Grups;wipe:Grups;page:Vincles;keeps:Grups", "both of many pages, Vincles' index emptied",
             grups300 + QLatin1Char(';') + vincles292},
            // (Indexes that lost some of their entries, one of them every entry: what each holds of
            // a tree's rows, or of a page's, tells it.)
            {"part:Grups_Fila:rowid % 30 = 0;Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;keeps:Vincles;keeps:Grups",
             "both of many pages, Grups' index lacking a few entries", grups300 + QLatin1Char(';') + vincles292},
            {"part:Grups_Fila:rowid % 2 = 0;part:Vincles_Fila:rowid % 2 = 1;Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;keeps:Grups;keeps:Vincles",
             "both of many pages, each index lacking half its entries", grups300 + QLatin1Char(';') + vincles292},
            {"empty:Grups_Fila;part:Vincles_Fila:rowid % 3 = 0;Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;keeps:Vincles",
             "both of many pages, one index emptied, the other lacking a third",
             grups300 + QLatin1Char(';') + vincles292 + QStringLiteral(";update Grups set rowid = rowid + 1000 where rowid < 20")},
            {"Entrenador>Concurs;Concurs>Entrenador;page:Concurs;page:Entrenador", "a few rows", QString()},
            // (Each tree one leaf whose every row is scrambled: none can be read, each table keeps
            // the other's tree, and what each held is told by its own indexes, or not at all; so
            // too where their schema rows are garbled or without their text.)
            {"Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles", "a few rows", QString()},
            {"Horari>Correccions;Correccions>Horari;page:Correccions;page:Horari", "a few rows", QString()},
            {"Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;empty:Grups_Fila", "a few rows", QString()},
            {"Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;garble:Grups", "a few rows", QString()},
            {"Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;null:Vincles", "a few rows", QString()},
            {"Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;garble:Grups;garble:Vincles", "a few rows", QString()},
            {"Horari>Correccions;Correccions>Horari;page:Correccions;page:Horari;garble:Horari", "a few rows", QString()},
            // (Grups' index holding no entry: its first rows, the row of no group among them, are
            // moved to the last leaf, which its damaged root still leads to; the leaves it no longer
            // leads to are told by their page, as nothing tells them Grups', and the open would
            // make that row anew.)
            {"Grups>Vincles;Vincles>Grups;page:Grups;page:Vincles;empty:Grups_Fila;seeds", "both of many pages, index emptied",
             grups300 + QLatin1Char(';') + vincles292 + QStringLiteral(";update Grups set rowid = rowid + 1000 where rowid < 20")},
            {"Grups>Vincles;Vincles>Grups;page:Vincles", "many pages", grups300},
            {"Grups>Vincles;Vincles>Grups;page:Vincles", "many pages, rows deleted before", grups300 + QStringLiteral(";delete from Grups where rowid % 3 = 0")},
        };
        for (const auto &[s, fitxer, setup] : danyats)
            QTest::addRow("damaged, %s, %s", s, fitxer) << QString::fromLatin1(s) << setup;
        // A table whose schema row is gone and whose one index lost every entry (the index alone
        // cannot tell its tree): its rows copied, or told as what they are, once.
        for (const char *s : {"del:Grups;empty:Grups_Fila", "del:Horari;empty:Horari_Fila"})
            QTest::addRow("index emptied, %s", s) << QString::fromLatin1(s) << QString();
    }
    void swappedTrees() { arbresDanyats(); }
    void addedTablesOfTheTemplatesShapes_data()
    {
        columnesArbres();
        taulesAfegides(false, false);
    }
    void addedTablesOfTheTemplatesShapes() { arbresDanyats(); }
    void addedTablesOfTheTemplatesShapesInEarlierFiles_data()
    {
        columnesArbres();
        taulesAfegides(false, true);
    }
    void addedTablesOfTheTemplatesShapesInEarlierFiles() { arbresDanyats(); }
    void addedTablesOfTheProgramsShapes_data()
    {
        columnesArbres();
        taulesAfegides(true, false);
    }
    void addedTablesOfTheProgramsShapes() { arbresDanyats(); }
    void addedTablesOfTheProgramsShapesInEarlierFiles_data()
    {
        columnesArbres();
        taulesAfegides(true, true);
    }
    void addedTablesOfTheProgramsShapesInEarlierFiles() { arbresDanyats(); }
    void phonesTablesOfEveryShape_data()
    {
        columnesArbres();
        // The phones' tables of the shapes earlier versions made them in, or of the shapes now:
        // each damaged table's row deleted, without its text, garbled, or naming another of the
        // program's tables' tree; two at once; with the routes' page damaged; and every table of
        // the file with as many columns as one of an earlier shape, each naming the other's tree.
        const QStringList propies = store::taulesPrograma();
        for (const auto &[forma, setup] : formesAnteriors()) {
            QStringList danys;
            for (const QString &t : propies)
                if (forma == QLatin1String("now") || setup.contains(QLatin1Char(' ') + t + QLatin1Char(' ')))
                    for (const char *d : {"del:", "null:", "garble:"})
                        danys << QLatin1String(d) + t;
            for (const char *s : {"RutesMobils>NotesMobilsPreses;del:NotesMobilsPreses", "NotesMobilsPreses>RutesMobils;del:RutesMobils",
                                  "NotesEnCurs>NotesPendents;garble:NotesPendents", "NotesEnCurs>RutesMobils;null:RutesMobils",
                                  "del:RutesMobils;del:NotesMobilsPreses", "null:RutesMobils;null:NotesMobilsPreses",
                                  "garble:RutesMobils;garble:NotesMobilsPreses", "del:RutesMobils;del:NotesEnCurs",
                                  "garble:RutesMobils;garble:NotesEnCurs", "garble:RutesMobils;page:RutesMobils",
                                  "del:RutesMobils;page:RutesMobils"})
                danys << QString::fromLatin1(s);
            if (forma != QLatin1String("now")) {
                const QString path = env->path(QStringLiteral("files/forma.mdb"));
                QFile::remove(path);
                copa(path);
                store::Database db = store::Database::open(path);
                for (const QString &sql : setup.split(QLatin1Char(';')))
                    db.execute(sql);
                for (const QString &t : {QStringLiteral("RutesMobils"), QStringLiteral("NotesMobilsPreses"), QStringLiteral("NotesEnCurs")})
                    if (!db.hasColumn(t, QStringLiteral("Servei")))
                        for (const QString &u : db.tableNames())
                            if (u != t && !u.startsWith(QLatin1String("sqlite_")) && db.columnNames(u).size() == db.columnNames(t).size())
                                danys << t + QLatin1Char('>') + u << u + QLatin1Char('>') + t;
            }
            for (const QString &dany : std::as_const(danys))
                QTest::addRow("%s, %s", qPrintable(forma), qPrintable(dany)) << dany << setup;
        }
    }
    void phonesTablesOfEveryShape() { arbresDanyats(); }

    // Tables, an index, a view and a trigger of the file's own (its user's, or another tool's: no
    // template nor the program makes them), the competition damaged so that the repair compacts
    // the file or copies it row by row: each is carried over as it was, a table with every row
    // (by its rowid, or in order without one), a trigger that did not fire on the copied rows but
    // fires on a later write; one whose definition is garbled or without its text, or that needs
    // one that is, is named by the losses question (a table with its rows, which the damaged file
    // keeps), never dropped without a word. A table whose keys are never given again (one added,
    // and the template's PenEquip) gives a new row none of a row deleted before the damage.
    void objectsOfTheFilesOwn_data()
    {
        QTest::addColumn<bool>("perFiles");   // damage that makes the repair copy row by row
        QTest::addColumn<QString>("object");  // whose schema row is damaged ("" none)
        // "garbled", "null" (its text gone), or "followed" by a statement that empties a table
        QTest::addColumn<QString>("damage");
        for (const bool perFiles : {false, true}) {
            const char *cami = perFiles ? "row by row" : "compaction";
            QTest::addRow("%s, every one whole", cami) << perFiles << QString() << QString();
            for (const char *o : {"Notes_Organitzador", "Arxiu_Organitzador", "Notes_Valor", "Notes_Altes", "Notes_Registre", "Horari_Fila"})
                QTest::addRow("%s, %s garbled", cami, o) << perFiles << QString::fromLatin1(o) << QStringLiteral("garbled");
            for (const char *o : {"Notes_Organitzador", "Arxiu_Organitzador"})
                QTest::addRow("%s, %s without its text", cami, o) << perFiles << QString::fromLatin1(o) << QStringLiteral("null");
            // Only the definition is made, never what follows it in the text (here emptying a table
            // already copied), also for an index the program ships.
            for (const char *o : {"Notes_Organitzador", "Rot_NumCon"})
                QTest::addRow("%s, %s followed by another statement", cami, o) << perFiles << QString::fromLatin1(o) << QStringLiteral("followed");
            // A unique index that lost the entry of a row whose value another row then took.
            for (const char *o : {"Notes_Unica", "Horari_Fila"})
                QTest::addRow("%s, %s refused by its rows", cami, o) << perFiles << QString::fromLatin1(o) << QStringLiteral("duplicate");
        }
    }
    void objectsOfTheFilesOwn()
    {
        QFETCH(bool, perFiles);
        QFETCH(QString, object);
        QFETCH(QString, damage);
        const QString path = copaOberta(QStringLiteral("own"), 40);
        QVERIFY(!path.isEmpty());
        const QString dir = QFileInfo(path).absolutePath();
        executar(path, QStringLiteral(
                           "create table Notes_Organitzador (Id integer primary key, Nota text not null, Valor integer);"
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 50) "
                           "insert into Notes_Organitzador (Id, Nota, Valor) select 3 * i, 'NOTA ' || i, 7 * i from n;"
                           "create index Notes_Valor on Notes_Organitzador (Valor);"
                           "create unique index Notes_Unica on Notes_Organitzador (Nota);"
                           "create table Registre_Organitzador (Fet text, Nota text);"
                           "insert into Registre_Organitzador values ('obert', 'REGISTRE 1'), ('tancat', 'REGISTRE 2');"
                           "create view Notes_Altes as select Id, Nota from Notes_Organitzador where Valor > 200;"
                           "create trigger Notes_Registre after insert on Notes_Organitzador "
                           "begin insert into Registre_Organitzador values ('alta', new.Nota); end;"
                           "create table Arxiu_Organitzador (Clau text primary key, Text text) without rowid;"
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20) "
                           "insert into Arxiu_Organitzador select 'CLAU ' || i, 'ARXIU ' || i from n;"
                           // Keys given once each, also those of rows deleted since (a table added, and one of the template's).
                           "create table Torn_Organitzador (Id integer primary key autoincrement, Nom text);"
                           "insert into Torn_Organitzador (Nom) values ('TORN 1'), ('TORN 2'), ('TORN 3'), ('TORN 4'), ('TORN 5');"
                           "delete from Torn_Organitzador where Id > 3;"
                           // A name the engine's brackets cannot quote.
                           "create table \"Notes_]\"\"Rares\" (Valor text);"
                           "insert into \"Notes_]\"\"Rares\" values ('RARA 1'), ('RARA 2'), ('RARA 3');"
                           // A column that takes the name the rowid is read by.
                           "create table Notes_Fila (rowid text, Valor integer);"
                           "insert into Notes_Fila values ('FILA 1', 1), ('FILA 2', 2), ('FILA 3', 3);"
                           // Indexes under the names of the program's that tell tables of one shape
                           // apart: over other columns, and a unique one on another table.
                           "drop index Grups_Fila; create index Grups_Fila on Grups (Grup collate binary desc);"
                           "drop index Horari_Fila; create unique index Horari_Fila on Registre_Organitzador (Nota);"));
        if (damage == QLatin1String("duplicate") && object == QLatin1String("Notes_Unica")) {
            testsupport::treureEntradesIndex(path, object, QStringLiteral("Id = 3"));
            executar(path, QStringLiteral("insert into Notes_Organitzador (Id, Nota, Valor) values (1000, 'NOTA 1', 7)"));
        } else if (damage == QLatin1String("duplicate")) {
            testsupport::treureEntradesIndex(path, object, QStringLiteral("Nota = 'REGISTRE 1'"));
            executar(path, QStringLiteral("insert into Registre_Organitzador values ('repetit', 'REGISTRE 1')"));
        }
        // Each table's rows (by rowid where it has one), and what the view shows.
        const QMap<QString, QString> consultes{
            {QStringLiteral("Notes_Organitzador"), QStringLiteral("select rowid, * from Notes_Organitzador order by rowid")},
            {QStringLiteral("Registre_Organitzador"), QStringLiteral("select rowid, * from Registre_Organitzador order by rowid")},
            {QStringLiteral("Arxiu_Organitzador"), QStringLiteral("select * from Arxiu_Organitzador order by Clau")},
            {QStringLiteral("Torn_Organitzador"), QStringLiteral("select * from Torn_Organitzador order by Id")},
            {QStringLiteral("Notes_]\"Rares"), QStringLiteral("select rowid, * from \"Notes_]\"\"Rares\" order by rowid")},
            {QStringLiteral("Notes_Fila"), QStringLiteral("select _rowid_, * from Notes_Fila order by _rowid_")},
            {QStringLiteral("Notes_Altes"), QStringLiteral("select * from Notes_Altes order by Id")}};
        QMap<QString, Files> before;
        QHash<QString, QString> definicions;
        Files exercicis;
        QHash<QString, qint64> donades;  // the last key each table gave
        qint64 darreraPenEquip = 0;
        {
            store::Database db = store::Database::open(path);
            for (int i = 1; i <= 3; ++i)
                db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values (?, 'Club 1', '0,5', ?)"),
                           {QString::number(i), QStringLiteral("PENEQUIP %1").arg(i)});
            db.execute(QStringLiteral("delete from PenEquip where Descripcio = 'PENEQUIP 3'"));
            for (const QVariantList &r : db.rows(QStringLiteral("select name, seq from sqlite_sequence")))
                donades.insert(r.value(0).toString(), r.value(1).toLongLong());
            darreraPenEquip = db.scalar(QStringLiteral("select max(IdAuto) from PenEquip")).toLongLong();
            exercicis = db.rows(QStringLiteral("select rowid, * from Rot order by rowid"));
            for (auto it = consultes.cbegin(); it != consultes.cend(); ++it)
                before.insert(it.key(), filesCru(path, it.value()));
            for (const QVariantList &r : db.rows(QStringLiteral("select name, sql from sqlite_master where name glob 'Notes_*' or name glob '*_Organitzador' "
                                                                "or name in ('Grups_Fila', 'Horari_Fila')")))
                definicions.insert(r.value(0).toString(), r.value(1).toString());
        }
        QCOMPARE(before.value(QStringLiteral("Notes_Organitzador")).size(), object == QLatin1String("Notes_Unica") ? 51 : 50);
        QCOMPARE(before.value(QStringLiteral("Notes_Altes")).size(), 22);
        QCOMPARE(donades.value(QStringLiteral("Torn_Organitzador")), 5);
        QVERIFY(donades.value(QStringLiteral("PenEquip")) > darreraPenEquip);
        danyarGim(path, perFiles);
        const QString buidada = object == QLatin1String("Rot_NumCon") ? QStringLiteral("Rot") : QStringLiteral("Registre_Organitzador");
        if (!object.isEmpty() && damage != QLatin1String("duplicate"))
            executar(path, damage == QLatin1String("null") ? QStringLiteral("update sqlite_master set sql = null where name = '%1'").arg(object)
                           : damage == QLatin1String("followed")
                               ? QStringLiteral("update sqlite_master set sql = sql || '; delete from %2' where name = '%1'").arg(object, buidada)
                               : QStringLiteral("update sqlite_master set sql = substr(sql, 1, 30) || ' garbled' where name = '%1'").arg(object));
        // The damage to the competition alone takes the path the case names.
        const QString told = obrirReparat(path, object.isEmpty() ? std::optional(perFiles) : std::nullopt);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(QFileInfo::exists(dir + QStringLiteral("/Copa.bak")), qPrintable(told));
        const QStringList linies = liniesAvisos();
        const auto nomenat = [&](const QString &nom) {
            return std::any_of(linies.cbegin(), linies.cend(), [&](const QString &l) { return l.startsWith(nom + QStringLiteral(": ")); });
        };
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        // What each needs: a damaged one may only be named.
        const QString taula = QStringLiteral("Notes_Organitzador");
        const QHash<QString, QStringList> necessita{{QStringLiteral("Notes_Valor"), {taula}},
                                                    {QStringLiteral("Notes_Unica"), {taula}},
                                                    {QStringLiteral("Horari_Fila"), {QStringLiteral("Registre_Organitzador")}},
                                                    {QStringLiteral("Notes_Altes"), {taula}},
                                                    {QStringLiteral("Notes_Registre"), {taula, QStringLiteral("Registre_Organitzador")}}};
        const auto danyat = [&](const QString &nom) { return nom == object || necessita.value(nom).contains(object); };
        QStringList faults;
        for (auto it = definicions.cbegin(); it != definicions.cend(); ++it) {
            const QString &nom = it.key();
            const QVariant sql = db.scalar(QStringLiteral("select sql from sqlite_master where name = ?"), {nom});
            const bool hiEs = !sql.isNull();
            if (hiEs && !danyat(nom) && sql.toString() != it.value())
                faults << QStringLiteral("%1 made as \"%2\", not as it was").arg(nom, sql.toString());
            if (hiEs && danyat(nom) && sql.toString() != it.value() && !nomenat(nom))
                faults << QStringLiteral("%1 made as \"%2\", not as it was, and not named").arg(nom, sql.toString());
            if (!hiEs && !(danyat(nom) && nomenat(nom)))
                faults << QStringLiteral("%1: %2").arg(nom, danyat(nom) ? QStringLiteral("not in the copy nor named") : QStringLiteral("not in the copy"));
            if (!hiEs && nomenat(nom) && before.contains(nom) && nom != QLatin1String("Notes_Altes")) {
                const QString n = QString::number(before.value(nom).size());
                for (const QString &l : std::as_const(linies))
                    if (l.startsWith(nom + QStringLiteral(": ")) && !l.contains(n))
                        faults << QStringLiteral("%1 told without its %2 rows: %3").arg(nom, n, l);
            }
            if (hiEs && before.contains(nom)) {
                try {
                    const Files ara = filesCru(path, consultes.value(nom));
                    if (ara != before.value(nom))
                        faults << QStringLiteral("%1: %2 rows, %3 before").arg(nom).arg(ara.size()).arg(before.value(nom).size());
                } catch (const store::StoreError &e) {
                    faults << QStringLiteral("%1 cannot be read: %2").arg(nom, e.description());
                }
            }
            if (!hiEs && !danyat(nom) && nomenat(nom))
                faults << QStringLiteral("%1 told lost, though whole").arg(nom);
        }
        if (db.rows(QStringLiteral("select rowid, * from Rot order by rowid")) != exercicis)
            faults << QStringLiteral("Rot: %1 rows, %2 before").arg(db.scalar(QStringLiteral("select count(*) from Rot")).toInt()).arg(exercicis.size());
        // A new row takes a key no row had before.
        for (const auto &[t, columna] : {std::pair{QStringLiteral("PenEquip"), QStringLiteral("NumPen")},
                                         std::pair{QStringLiteral("Torn_Organitzador"), QStringLiteral("Nom")}}) {
            if (!db.hasTable(t))
                continue;
            db.execute(QStringLiteral("insert into %1 (%2) values ('NOU')").arg(t, columna));
            const qint64 clau = db.scalar(QStringLiteral("select max(rowid) from %1").arg(t)).toLongLong();
            if (clau != donades.value(t) + 1)
                faults << QStringLiteral("%1: a new row took key %2; the last given was %3").arg(t).arg(clau).arg(donades.value(t));
        }
        // The index gives the rows, and the trigger fires on a later write (not on the copied rows:
        // the log's rows are its two own, compared above).
        if (db.hasTable(taula) && db.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'Notes_Valor'")).toInt() == 1
            && db.scalar(QStringLiteral("select count(*) from Notes_Organitzador indexed by Notes_Valor where Valor > 200")).toInt() != 22)
            faults << QStringLiteral("Notes_Valor does not give the rows");
        if (db.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'Notes_Registre'")).toInt() == 1) {
            executar(path, QStringLiteral("insert into Notes_Organitzador (Nota, Valor) values ('NOVA', 1)"));
            if (db.scalar(QStringLiteral("select count(*) from Registre_Organitzador where Fet = 'alta' and Nota = 'NOVA'")).toInt() != 1)
                faults << QStringLiteral("Notes_Registre did not fire on a new row");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + QStringLiteral("\n=== told:\n") + told));
    }

private:
    // The damaged file of the row (arbresDanyats' columns) is repaired, and the losses question
    // tells its table taula the line linia (what follows "taula: ").
    void liniaDeLaTaula()
    {
        QFETCH(QString, taula);
        QFETCH(QString, linia);
        contat.clear();
        arbresDanyats();
        QVERIFY(!contat.isEmpty());
        QString seva;
        for (const QString &l : contat.split(QLatin1Char('\n')))
            if (l.startsWith(taula + QStringLiteral(": ")))
                seva = l.mid(taula.size() + 2);
        QCOMPARE(seva, linia);
    }
    // Opens path, damaged, answering OK to every question: the open refuses it, the last message
    // names path and holds causa, no message names the repair's working copy, and the file is left
    // as it was with nothing beside it.
    void refusatNomenantElFitxer(const QString &path, const QString &causa)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray abans = f.readAll();
        f.close();
        const int idiomaAbans = st::Idioma;
        const auto tornar = qScopeGuard([idiomaAbans] { st::Idioma = idiomaAbans; });
        st::Idioma = 1;
        const auto [r, told] = obrirAmbOk(path);
        QVERIFY2(r != Result::Obert, qPrintable(told));
        const QString last = d().lastMessage().text;
        // In the user's language (Catalan here), never the engine's English.
        QVERIFY2(last.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive) && last.contains(causa)
                     && !told.contains(QLatin1String(".reparacio")) && !last.contains(QLatin1String("the program"))
                     && !last.contains(QLatin1String("damaged")) && !last.contains(QLatin1String("database")),
                 qPrintable(told));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), abans);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Copa.mdb")});
    }

private slots:
    // A damaged file of a newer version (a column this program does not know), its repair made
    // row by row or by compaction: refused as that file's, which the message names (not the hidden
    // copy, which is removed), and left as it was.
    void newerDamagedFileIsNamed_data()
    {
        QTest::addColumn<bool>("perFiles");
        QTest::newRow("row by row") << true;
        QTest::newRow("compaction") << false;
    }
    void newerDamagedFileIsNamed()
    {
        QFETCH(bool, perFiles);
        const QString path = copaOberta(QStringLiteral("nova"));
        QVERIFY(!path.isEmpty());
        w.reset();
        shelltest::resetState();
        finestraNova();
        executar(path, QStringLiteral("alter table gim add column NouCamp TEXT"));
        if (perFiles)
            shelltest::damageTable(path, QStringLiteral("Vincles"));
        else
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("1"));
        refusatNomenantElFitxer(path, QStringLiteral("gim.NouCamp"));
    }

    // The same beside a table of the user's named as the newer table but for case, of its columns
    // (the newer one among them), its schema row after the program table's or before it: refused
    // as a newer version, whichever row the engine reads first.
    void newerDamagedFileBesideATwinIsNamed_data()
    {
        QTest::addColumn<bool>("perFiles");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("schema");
        const QString gim = QStringLiteral("alter table gim add column NouCamp TEXT;update gim set NouCamp = 'NOU ' || Dorsal;"
                                           "create table Afegida as select * from gim;");
        const QString twinGim = QStringLiteral("update sqlite_master set name = 'GIM', tbl_name = 'GIM', sql = replace(sql, 'Afegida', 'GIM') "
                                               "where name = 'Afegida';");
        const QString vincles = QStringLiteral("alter table Vincles add column NouCamp TEXT;create table Afegida as select * from Vincles;");
        const QString twinVincles = QString(twinGim).replace(QLatin1String("GIM"), QLatin1String("VINCLES"));
        const QString primer = QStringLiteral("update sqlite_master set rowid = rowid - 100000 where name = 'GIM';");
        for (const bool perFiles : {true, false}) {
            const char *k = perFiles ? "row by row" : "compaction";
            QTest::addRow("%s: gim, then GIM", k) << perFiles << gim << twinGim;
            QTest::addRow("%s: GIM, then gim", k) << perFiles << gim << twinGim + primer;
            QTest::addRow("%s: Vincles, then VINCLES", k) << perFiles << vincles << twinVincles;
        }
    }
    void newerDamagedFileBesideATwinIsNamed()
    {
        QFETCH(bool, perFiles);
        QFETCH(QString, setup);
        QFETCH(QString, schema);
        const QString path = copaOberta(QStringLiteral("nova"));
        QVERIFY(!path.isEmpty());
        w.reset();
        shelltest::resetState();
        finestraNova();
        {
            store::Database db = store::Database::open(path);
            for (const QString &sql : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                db.execute(sql);
        }
        if (perFiles)
            shelltest::damageTable(path, QStringLiteral("Vincles"));
        else
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("1"));
        executar(path, schema);
        refusatNomenantElFitxer(path, QStringLiteral(".NouCamp"));
    }

    // A file whose settings the repair cannot bring back (Dades' root page scrambled): the refusal
    // names the damaged file and what is wrong with it, never the repair's working copy, and leaves
    // the damaged file as it was and nothing beside it.
    void unrepairableFileIsNamed()
    {
        const QString path = copaOberta(QStringLiteral("dades"));
        QVERIFY(!path.isEmpty());
        w.reset();
        shelltest::resetState();
        finestraNova();
        danyarPagina(path, arrels(path).value(QStringLiteral("Dades")));
        refusatNomenantElFitxer(path, QStringLiteral("Dades"));
    }

    // Objects a user or another tool added to a competition, of every kind the engine keeps, the
    // file damaged so that the repair copies it row by row or compacts it: every row of a table
    // added to the file is in the copy, or its table is named in the losses question with the rows
    // it held (a virtual table is named; its module's own tables come as tables); every index,
    // view and trigger added is there or named; the template's tables keep their rows (no trigger
    // of the user's fired on the copy); the copy is whole, opens again without a repair offer,
    // takes a day's work, and then does what the file did (probe and check).
    //   setup: SQL on the sound file (the added objects, their rows tagged by values of their own)
    //   damage: steps on the damaged file, ';;'-separated: "page:X" X's root page scrambled,
    //     "leaf:X" one of X's leaves, any other SQL run with its schema writable
    //   probe, check, expected: SQL run on the repaired file after the day's work, then a query
    //     giving one value
    // A unique index the program makes whose rows the damage let share its values (its entry of
    // one of them lost): the copy, made by compaction or row by row, cannot have it, and the losses
    // question names it with what refuses it; the repaired file keeps every row and opens again as
    // it is.
    void programIndexRefusedIsNamed_data()
    {
        QTest::addColumn<bool>("perFiles");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("linia");
        for (const bool perFiles : {false, true}) {
            const char *cami = perFiles ? "row by row" : "compaction";
            QTest::addRow("%s, gim_Licencia", cami)
                << perFiles << QStringLiteral("gim_Licencia")
                << QStringLiteral("gim_Licencia: an index of the program's on gim that the repaired copy lacks: rows of gim share values of "
                                  "Licencia, which the index allows only once; every open says which, and the first once they differ "
                                  "makes the index again");
            QTest::addRow("%s, CorreccionsClau", cami)
                << perFiles << QStringLiteral("CorreccionsClau")
                << QStringLiteral("CorreccionsClau: an index of the program's on Correccions that the repaired copy lacks: rows of "
                                  "Correccions share values of IdGim, Aparell, Columna, which the index allows only once; every open "
                                  "says which, and the first once they differ makes the index again");
        }
    }
    void programIndexRefusedIsNamed()
    {
        QFETCH(bool, perFiles);
        QFETCH(QString, index);
        QFETCH(QString, linia);
        const QString path = copaOberta(QStringLiteral("refused"));
        QVERIFY(!path.isEmpty());
        // Row b's entry taken out of the index; row a then takes b's values.
        const bool gim = index == QLatin1String("gim_Licencia");
        const QString taula = gim ? QStringLiteral("gim") : QStringLiteral("Correccions");
        qint64 a = 0, b = 0;
        {
            store::Database db = store::Database::open(path);
            const QString filtre = gim ? QString() : QStringLiteral(" where IdGim is not null");
            a = db.scalar(QStringLiteral("select min(rowid) from %1%2").arg(taula, filtre)).toLongLong();
            b = db.scalar(QStringLiteral("select max(rowid) from %1%2").arg(taula, filtre)).toLongLong();
        }
        testsupport::treureEntradesIndex(path, index, QStringLiteral("rowid = %1").arg(b));
        Taules before;
        {
            store::Database db = store::Database::open(path);
            db.execute(gim ? QStringLiteral("update gim set Licencia = (select Licencia from gim where rowid = ?2) where rowid = ?1")
                           : QStringLiteral("update Correccions set (IdGim, Aparell, Columna) = (select IdGim, Aparell, Columna from "
                                            "Correccions where rowid = ?2) where rowid = ?1"),
                       {a, b});
            before = taules(db);
        }
        if (perFiles)
            shelltest::damageTable(path, QStringLiteral("Vincles"));
        // The damage takes the path the case names.
        const QString told = obrirReparat(path, perFiles);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(liniesAvisos().contains(linia), qPrintable(told));
        {
            store::Database db = store::Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where name = ?"), {index}).toInt(), 0);
            const Taules after = taules(db);
            QCOMPARE(after.value(taula), before.value(taula));
        }
        // The next open takes the file as it is, rows untouched, and tells which values are held
        // twice; the open once they differ makes the index again, which then refuses them.
        QString repetits;
        {
            store::Database db = store::Database::open(path);
            // The gymnast named by her bib and name, not by her key.
            const QVariantList v = db.rows(gim ? QStringLiteral("select Licencia from gim where rowid = ?")
                                               : QStringLiteral("select g.Dorsal, g.Cognoms, c.Aparell, c.Columna from Correccions c "
                                                                "join gim g on g.IdGim = c.IdGim where c.rowid = ?"),
                                           {b})
                                       .value(0);
            repetits = gim ? QStringLiteral("Licencia = %1").arg(v.value(0).toString())
                           : QStringLiteral("Dorsal = %1, Cognoms = \"%2\", Aparell = %3, Columna = \"%4\"")
                                 .arg(v.value(0).toString(), v.value(1).toString(), v.value(2).toString(), v.value(3).toString());
        }
        const QString columnes = gim ? QStringLiteral("Licencia") : QStringLiteral("IdGim, Aparell, Columna");
        QCOMPARE(obrirDeNou(path), common::Missatge(1401).arg(index, columnes, taula, repetits));
        {
            store::Database db = store::Database::open(path);
            QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where name = ?"), {index}).toInt(), 0);
            QCOMPARE(taules(db).value(taula), before.value(taula));
            db.execute(gim ? QStringLiteral("update gim set Licencia = (select max(Licencia) + 1 from gim) where rowid = ?")
                           : QStringLiteral("delete from Correccions where rowid = ?"),
                       {a});
        }
        QCOMPARE(obrirDeNou(path), QString());
        store::Database db = store::Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from sqlite_master where name = ?"), {index}).toInt(), 1);
        QVERIFY(db.integrityProblems().isEmpty());
        try {
            db.execute(gim ? QStringLiteral("insert into gim (Dorsal, Cognoms, Licencia) select max(Dorsal) + 1, 'Nova', "
                                            "(select Licencia from gim where rowid = ?) from gim")
                           : QStringLiteral("insert into Correccions (Num, Aparell, Columna, IdGim) select Num + 1000, Aparell, Columna, "
                                            "IdGim from Correccions where rowid = ?"),
                       {b});
            QFAIL("a value written twice was taken");
        } catch (const store::StoreError &e) {
            QCOMPARE(e.number(), store::jet::DuplicateKey);
        }
    }

    // An index of the user's under the name of a unique one of the program's, defined otherwise
    // (not unique, or over other columns), over rows the program's would refuse: the open keeps it
    // and makes none under that name, and so does the repair, by compaction or row by row; it is
    // not named lost, every row is kept, and the repaired file opens without a word.
    void usersIndexUnderAUniqueIndexName_data()
    {
        QTest::addColumn<bool>("perFiles");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("definicio");
        for (const bool perFiles : {false, true}) {
            const char *cami = perFiles ? "row by row" : "compaction";
            QTest::addRow("%s, gim_Licencia not unique, over two columns", cami)
                << perFiles << QStringLiteral("gim_Licencia") << QStringLiteral("CREATE INDEX gim_Licencia ON gim (Licencia, Dorsal)");
            QTest::addRow("%s, CorreccionsClau over other columns", cami)
                << perFiles << QStringLiteral("CorreccionsClau")
                << QStringLiteral("CREATE UNIQUE INDEX CorreccionsClau ON Correccions (Num, Aparell, Columna, IdGim)");
        }
    }
    void usersIndexUnderAUniqueIndexName()
    {
        QFETCH(bool, perFiles);
        QFETCH(QString, index);
        QFETCH(QString, definicio);
        const QString path = copaOberta(QStringLiteral("usuari"));
        QVERIFY(!path.isEmpty());
        const bool gim = index == QLatin1String("gim_Licencia");
        const QString taula = gim ? QStringLiteral("gim") : QStringLiteral("Correccions");
        const QString objecte = QStringLiteral("select type, tbl_name, sql from sqlite_master where name = ?");
        Taules before;
        QList<QVariantList> abans;
        qint64 b = 0;
        {
            store::Database db = store::Database::open(path);
            db.execute(QStringLiteral("drop index ") + index);
            db.execute(definicio);
            // Row a takes row b's values of the program's index.
            const QString filtre = gim ? QString() : QStringLiteral(" where IdGim is not null");
            const qint64 a = db.scalar(QStringLiteral("select min(rowid) from %1%2").arg(taula, filtre)).toLongLong();
            b = db.scalar(QStringLiteral("select max(rowid) from %1%2").arg(taula, filtre)).toLongLong();
            db.execute(gim ? QStringLiteral("update gim set Licencia = (select Licencia from gim where rowid = ?2) where rowid = ?1")
                           : QStringLiteral("update Correccions set (IdGim, Aparell, Columna) = (select IdGim, Aparell, Columna from "
                                            "Correccions where rowid = ?2) where rowid = ?1"),
                       {a, b});
            before = taules(db);
            abans = db.rows(objecte, {index});
        }
        QCOMPARE(obrirDeNou(path), QString());
        finestraNova();
        if (perFiles)
            shelltest::damageTable(path, QStringLiteral("Vincles"));
        else
            testsupport::treureEntradesIndex(path, index, QStringLiteral("rowid = %1").arg(b));
        const QString told = obrirReparat(path, perFiles);
        if (QTest::currentTestFailed())
            return;
        const QStringList linies = liniesAvisos();
        QVERIFY2(std::none_of(linies.cbegin(), linies.cend(), [&](const QString &l) { return l.startsWith(index + QStringLiteral(": ")); }),
                 qPrintable(told));
        {
            store::Database db = store::Database::open(path);
            QVERIFY(db.integrityProblems().isEmpty());
            QCOMPARE(db.rows(objecte, {index}), abans);
            QCOMPARE(taules(db).value(taula), before.value(taula));
        }
        QCOMPARE(obrirDeNou(path), QString());
    }

    // A table emptied and written again leaves its old pages as they were, with their rows, where
    // the engine that wrote the file does not clear freed pages; the file then lost what tells
    // those pages free (the header's pointer to the list of free pages, and its count), and a page
    // of the table's own rows. The rows left on the free pages fit the table, but its tree, read
    // whole where their keys are, does not hold them: they are not copied back into it, but named
    // with their pages.
    void deletedRowsStayDeleted_data()
    {
        QTest::addColumn<QString>("taula");
        QTest::addColumn<int>("bytes");  // of the header zeroed from its list of free pages on
        for (const char *t : {"gim", "Rot"}) {
            QTest::addRow("%s, the list's first page lost", t) << QString::fromLatin1(t) << 4;
            QTest::addRow("%s, the list's first page and count lost", t) << QString::fromLatin1(t) << 8;
        }
    }
    void deletedRowsStayDeleted()
    {
        QFETCH(QString, taula);
        QFETCH(int, bytes);
        const QString path = copaOberta(QStringLiteral("free"), 300);
        QVERIFY(!path.isEmpty());
        Files abans;
        {
            store::Database db = store::Database::open(path);
            db.scalar(QStringLiteral("PRAGMA secure_delete = OFF"));
            const QString columnes = QLatin1Char('[') + db.columnNames(taula).join(QStringLiteral("],[")) + QLatin1Char(']');
            db.execute(QStringLiteral("create temp table Abans as select rowid as Fila, * from [%1]").arg(taula));
            db.execute(QStringLiteral("delete from [%1]").arg(taula));
            db.execute(QStringLiteral("insert into [%1] (%2) select %2 from Abans where Fila <= 100").arg(taula, columnes));
            abans = db.rows(QStringLiteral("select rowid, * from [%1] order by rowid").arg(taula));
            QVERIFY(db.scalar(QStringLiteral("PRAGMA freelist_count")).toInt() > 2);
        }
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(32));
            QCOMPARE(f.write(QByteArray(bytes, '\0')), qint64(bytes));
        }
        shelltest::damageDataPage(path, taula, true);
        const QString told = obrirReparat(path);
        if (QTest::currentTestFailed())
            return;
        store::Database db = store::Database::open(path);
        QStringList tornades;
        for (const QVariantList &r : db.rows(QStringLiteral("select rowid, * from [%1] order by rowid").arg(taula)))
            if (!abans.contains(r))
                tornades << r.value(0).toString();
        QVERIFY2(tornades.isEmpty(), qPrintable(QStringLiteral("rows deleted back: ") + tornades.join(QLatin1Char(',')) + QStringLiteral("\n") + told));
        const QStringList linies = liniesAvisos();
        QVERIFY2(std::any_of(linies.cbegin(), linies.cend(),
                             [&](const QString &l) {
                                 return l.startsWith(taula + QStringLiteral(": ")) && l.contains(QLatin1String("rows deleted before"));
                             }),
                 qPrintable(told));
    }

    // The list of the last keys given (for the tables whose keys are never given again: PenEquip,
    // and one added to the file) damaged, the last rows of both tables deleted before, so that
    // those keys lie past the rows left: its schema row deleted (alone, or with a table's, so that
    // trees are matched), garbled or without its text, the list is found by its tree and a new row
    // of each table takes a key above every key given before; with its page lost nothing tells
    // those keys, and the losses question names each table saying what that means. A list read
    // whole is kept by the compaction and by the row-by-row copy. A table whose text holds the word
    // only in a quoted name, a default and a comment gives its keys again: never named so.
    void keysNeverGivenAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("perduda");  // nothing of the list can be read
        QTest::newRow("schema row deleted") << QStringLiteral("delete from sqlite_master where name = 'sqlite_sequence'") << false;
        QTest::newRow("schema row deleted, and Grups'")
            << QStringLiteral("delete from sqlite_master where name in ('sqlite_sequence', 'Grups')") << false;
        QTest::newRow("schema row garbled")
            << QStringLiteral("update sqlite_master set sql = substr(sql, 1, 20) || ' garbled' where name = 'sqlite_sequence'") << false;
        QTest::newRow("schema row without its text") << QStringLiteral("update sqlite_master set sql = null where name = 'sqlite_sequence'")
                                                     << false;
        // Another table's row unreadable: the list, read whole, still tells the others' keys.
        QTest::newRow("schema row of a table whose keys are never given again garbled")
            << QStringLiteral("update sqlite_master set sql = substr(sql, 1, 20) || ' garbled' where name = 'Llibre'") << false;
        QTest::newRow("its page scrambled") << QStringLiteral("page") << true;
        QTest::newRow("whole, row by row") << QStringLiteral("delete from sqlite_master where name = 'Grups'") << false;
        QTest::newRow("whole, compaction") << QStringLiteral("index") << false;
    }
    void keysNeverGivenAgain()
    {
        QFETCH(QString, damage);
        QFETCH(bool, perduda);
        const QString path = copaOberta(QStringLiteral("claus"), 0,
                                        QStringLiteral("create table Llibre (Id integer primary key autoincrement, Text text);"
                                                       "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                                       "insert into Llibre (Text) select 'LLIBRE ' || i from n;"
                                                       "delete from Llibre where Id > 4;delete from PenEquip where IdAuto > 5;"
                                                       "create table Nota (Id integer primary key /* not autoincrement */, "
                                                       "[Autoincrement] text default 'AUTOINCREMENT', B integer);insert into Nota (Id, B) values (1, 1)"));
        QVERIFY(!path.isEmpty());
        // A new row of each table, and the key it takes.
        const QList<QPair<QString, QString>> noves{
            {QStringLiteral("PenEquip"), QStringLiteral("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values ('9', 'Club 1', '0,5', 'NOVA')")},
            {QStringLiteral("Llibre"), QStringLiteral("insert into Llibre (Text) values ('NOU')")}};
        QHash<QString, qint64> donades;
        {
            store::Database db = store::Database::open(path);
            for (const QVariantList &r : db.rows(QStringLiteral("select name, seq from sqlite_sequence")))
                donades.insert(r.value(0).toString(), r.value(1).toLongLong());
            for (const auto &n : noves)
                QVERIFY2(donades.value(n.first) > db.scalar(QStringLiteral("select max(rowid) from [%1]").arg(n.first)).toLongLong(),
                         qPrintable(n.first));
        }
        if (damage == QLatin1String("page"))
            danyarPagina(path, arrels(path).value(QStringLiteral("sqlite_sequence")));
        else if (damage == QLatin1String("index"))
            testsupport::treureEntradesIndex(path, QStringLiteral("gim_Licencia"), QStringLiteral("rowid % 3 = 0"));
        else
            executar(path, damage);
        const QString told = obrirReparat(path, damage != QLatin1String("index"));
        if (QTest::currentTestFailed())
            return;
        const QStringList linies = liniesAvisos();
        store::Database db = store::Database::open(path);
        const store::Transaction prova(db);
        for (const auto &[taula, insert] : noves) {
            // A table whose definition is unreadable is not made again: told with its rows.
            if (damage.contains(QStringLiteral("where name = '%1'").arg(taula)) && damage.contains(QLatin1String(" garbled"))) {
                QVERIFY2(!db.hasTable(taula) && told.contains(QStringLiteral("\n%1: ").arg(taula)), qPrintable(told));
                continue;
            }
            db.execute(insert);
            const qint64 clau = db.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
            const bool nomenada = std::any_of(linies.cbegin(), linies.cend(), [&](const QString &l) {
                return l.startsWith(taula + QStringLiteral(": which numbers it had already given its rows could not be read; a row added "
                                                           "from now on may get the number of a row deleted before"));
            });
            if (perduda)
                QVERIFY2(nomenada, qPrintable(taula + QStringLiteral("\n") + told));
            else
                QVERIFY2(clau > donades.value(taula) && !nomenada,
                         qPrintable(QStringLiteral("%1: key %2, %3 given before\n").arg(taula).arg(clau).arg(donades.value(taula)) + told));
        }
        // The list is never told as rows of a table lost, nor a table whose keys may be given again
        // (its text holds the word only in a name, a default and a comment) told to have lost it.
        for (const QString &l : linies)
            QVERIFY2(!l.startsWith(QLatin1String("Page ")) && !l.startsWith(QLatin1String("Nota: ")), qPrintable(told));
    }

    // A table added to the file and one of the program's of its shape whose schema rows name each
    // other's trees, the program's table with rows or with none: the losses question tells the
    // truth of each. The program's table that held no row (its index in the file, over all its
    // rows, holds no entry) is not told it lost rows; the added table's rows, on the tree the
    // program's table's row names and nobody took, are copied to it, and neither is told.
    void swappedWithAnAddedTableToldTruly_data()
    {
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("forma");  // the added table's columns # the values of its rows
        QTest::addColumn<bool>("buida");
        const std::pair<const char *, const char *> formes[] = {
            {"Grups", "A TEXT # 'AFEGIDA ' || i"},
            {"Horari", "A INTEGER, B INTEGER, C TEXT, D TEXT # 1, i, '10:0' || i, 'AFEGIDA ' || i"},
            {"NotesPendentsServei", "A TEXT NOT NULL, B TEXT NOT NULL, C INTEGER NOT NULL DEFAULT 0, D INTEGER NOT NULL DEFAULT 0 # 'AFEGIDA ' || i, 's', i, 0"},
            {"Correccions", "A INTEGER NOT NULL, B INTEGER NOT NULL, C TEXT NOT NULL, D INTEGER # i, 1, 'D' || i, 500 + i"},
            {"PenEquip", "A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER PRIMARY KEY AUTOINCREMENT # '' || i, 'Club 1', '0,5', 'AFEGIDA ' || i, null"},
        };
        for (const auto &[t, forma] : formes)
            for (const bool buida : {true, false})
                QTest::addRow("%s%s", t, buida ? ", it empty" : "") << QString::fromLatin1(t) << QString::fromLatin1(forma) << buida;
    }
    void swappedWithAnAddedTableToldTruly()
    {
        QFETCH(QString, taula);
        QFETCH(QString, forma);
        QFETCH(bool, buida);
        QString setup = QStringLiteral("create table Afegida (%1);with recursive n(i) as (select 1 union all select i + 1 from n "
                                       "where i < 6) insert into Afegida select %2 from n")
                            .arg(forma.section(QStringLiteral(" # "), 0, 0), forma.section(QStringLiteral(" # "), 1));
        if (buida)
            setup += QStringLiteral(";delete from [%1]").arg(taula);
        const QString path = copaOberta(QStringLiteral("afegida"), 0, setup);
        QVERIFY(!path.isEmpty());
        const QString llegir = QStringLiteral("select rowid, * from Afegida order by rowid");
        const Files afegides = store::Database::open(path).rows(llegir);
        QCOMPARE(afegides.size(), 6);
        const QHash<QString, qint64> arrel = arrels(path);
        executar(path, QStringLiteral("update sqlite_master set rootpage = %1 where name = 'Afegida';"
                                      "update sqlite_master set rootpage = %2 where name = '%3'")
                           .arg(arrel.value(taula)).arg(arrel.value(QStringLiteral("Afegida"))).arg(taula));
        const QString told = obrirReparat(path);
        if (QTest::currentTestFailed())
            return;
        const QStringList linies = liniesAvisos();
        for (const QString &l : linies) {
            QVERIFY2(!buida || !l.startsWith(taula + QStringLiteral(": ")), qPrintable(told));
            QVERIFY2(!l.startsWith(QLatin1String("Afegida: ")) && !l.startsWith(QLatin1String("Page ")), qPrintable(told));
        }
        // The added table's six rows, in the copy.
        store::Database db = store::Database::open(path);
        QVERIFY2(db.hasTable(QStringLiteral("Afegida")), qPrintable(told));
        QVERIFY2(db.rows(llegir) == afegides, qPrintable(told));
    }

    void addedObjectsOfEveryKind_data()
    {
        QTest::addColumn<bool>("perFiles");  // damage that makes the repair copy row by row
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("probe");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        struct Cas {
            QString nom, setup, damage, probe, check, expected;
        };
        QList<Cas> casos;
        const auto afegir = [&](const QString &nom, const QString &setup, const QString &damage, const QString &probe = QString(),
                                const QString &check = QString(), const QString &expected = QString()) {
            casos << Cas{nom, setup, damage, probe, check, expected};
        };
        const QString nums = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
        // Names the engine keeps as typed: quotes, brackets, blanks, letters beyond Latin, keywords,
        // each with an index, a view and a trigger of names alike.
        for (const char *nom : {"Cites \"\"dobles\"\" i 'simples'", "a]b[c", "Taula amb espais", "Ñandú Ü 名前", "select", "order",
                                "punt.i;coma", "notes", "COMPETICIO", "[Entrenador]", "[x]", "ſqlite_notes"}) {
            const QString n = QString::fromUtf8(nom);
            const QString q = QLatin1Char('"') + n + QLatin1Char('"');
            const QString x = QLatin1Char('"') + n + QStringLiteral(" x\"");
            afegir(QStringLiteral("name ") + n, QStringLiteral("create table %1 (Id integer primary key, \"Valor amb espai\" text, [group] integer);").arg(q)
                       + nums.arg(30) + QStringLiteral("insert into %1 select i, 'ETIQUETA ' || i, i % 3 from n;").arg(q)
                       + QStringLiteral("create index %1 on %2 ([group]);").arg(x, q)
                       + QStringLiteral("create view \"%1 v\" as select * from %2 where [group] = 1;").arg(n, q)
                       + QStringLiteral("create trigger \"%1 t\" after insert on %2 begin insert into Grups (Grup) values ('DISPARAT ' || new.Id); end;").arg(n, q),
                  QString(), QStringLiteral("insert into %1 (\"Valor amb espai\") values ('NOVA')").arg(q),
                  QStringLiteral("select count(*) from Grups where substr(Grup, 1, 9) = 'DISPARAT '"), QStringLiteral("1"));
        }
        const QString usuari = QStringLiteral("create table Usuari (Id integer primary key, Etiqueta text, Valor integer);")
                               + nums.arg(60) + QStringLiteral("insert into Usuari select i, 'USUARI ' || i, i from n;");
        afegir(QStringLiteral("garbled definition"), usuari, QStringLiteral("update sqlite_master set sql = substr(sql, 1, 25) || ' garbled' where name = 'Usuari'"));
        afegir(QStringLiteral("garbled definition, a name of the query template's"),
               QStringLiteral("create table NOTES (Id integer primary key, Etiqueta text, Valor integer);") + nums.arg(60)
                   + QStringLiteral("insert into NOTES select i, 'USUARI ' || i, i from n;"),
               QStringLiteral("update sqlite_master set sql = substr(sql, 1, 25) || ' garbled' where name = 'NOTES'"));
        afegir(QStringLiteral("definition without its text"), usuari, QStringLiteral("update sqlite_master set sql = null where name = 'Usuari'"));
        afegir(QStringLiteral("definition followed by a statement"),
                  usuari, QStringLiteral("update sqlite_master set sql = sql || '; delete from Entrenador' where name = 'Usuari'"),
                  QString());
        afegir(QStringLiteral("definition followed by a comment"),
                  usuari, QStringLiteral("update sqlite_master set sql = sql || ' -- nota; delete from Entrenador' || char(10) || '/* ; drop table gim */' where name = 'Usuari'"),
                  QString(), QStringLiteral("select count(*) from sqlite_master where name = 'Usuari'"), QStringLiteral("1"));
        afegir(QStringLiteral("statements in a default and a check"),
                  QStringLiteral("create table Usuari (Id integer primary key, A text default 'x''; attach ''/tmp/altre'' as e; --', "
                              "B text check (B <> 'drop table gim;'), C text default (';delete from Entrenador;'));")
                   + nums.arg(20) + QStringLiteral("insert into Usuari (Id, B) select i, 'USUARI ' || i from n;"),
                  QString(), QStringLiteral("insert into Usuari (B) values ('NOVA')"),
                  QStringLiteral("select A || C from Usuari where B = 'NOVA'"), QStringLiteral("x'; attach '/tmp/altre' as e; --;delete from Entrenador;"));
        afegir(QStringLiteral("user's tree damaged"),
                  QStringLiteral("create table Usuari (Id integer primary key, Etiqueta text);") + nums.arg(400)
                   + QStringLiteral("insert into Usuari select i, 'USUARI ' || i || ' ' || hex(zeroblob(40)) from n;"),
                  QStringLiteral("page:Usuari"));
        afegir(QStringLiteral("a user's table's leaf damaged"),
                  QStringLiteral("create table Usuari (Id integer primary key, Etiqueta text);") + nums.arg(400)
                   + QStringLiteral("insert into Usuari select i, 'USUARI ' || i || ' ' || hex(zeroblob(40)) from n;"),
                  QStringLiteral("leaf:Usuari"));
        // Triggers of the user's: on the template's tables, and writing into them.
        afegir(QStringLiteral("user's triggers on and into the template's tables"),
                  usuari + QStringLiteral("create table Registre (Fet text, Dorsal integer);"
                                       "create trigger Registre_gim after update on gim begin insert into Registre values ('gim', new.Dorsal); "
                                       "update Entrenador set Equip = 'DISPARAT'; end;"
                                       "create trigger Registre_Rot after insert on Rot begin insert into Registre values ('rot', new.Num); end;"
                                       "create trigger Usuari_Grups after insert on Usuari begin insert into Grups (Grup) values ('DISPARAT'); "
                                       "delete from Vincles; end;"
                                       "create trigger Registre_Dades after update on Dades begin insert into Registre values ('dades', 0); end;"),
                  QString(), QStringLiteral("insert into Usuari (Etiqueta) values ('NOVA')"),
                  QStringLiteral("select (select count(*) from Registre where Fet = 'gim') > 0 and (select count(*) from Vincles) = 0 "
                              "and (select count(*) from Grups where Grup = 'DISPARAT') = 1"),
                  QStringLiteral("1"));
        afegir(QStringLiteral("user's trigger named like the program's"),
                  usuari + QStringLiteral("create table Registre (Fet text);"
                                       "create trigger Usuari_TextosNous after insert on Usuari begin insert into Registre values (new.Etiqueta); end;"
                                       "create trigger Usuari_TextosCanviats after update on Usuari begin insert into Registre values (new.Etiqueta); end;"),
                  QString(), QStringLiteral("insert into Usuari (Etiqueta) values ('NOVA'); update Usuari set Etiqueta = 'CANVIADA' where Id = 1"),
                  QStringLiteral("select count(*) from Registre"), QStringLiteral("2"));
        afegir(QStringLiteral("views"),
                  usuari + QStringLiteral("create table Temporal (a); create view PerdudaAbans as select * from Temporal; drop table Temporal;"
                                       "create view Gimnastes as select Dorsal, free3 from gim;"
                                       "create view Damunt as select count(*) as n from Gimnastes join Usuari on Usuari.Valor = Gimnastes.Dorsal;"),
                  QString(), QString(), QStringLiteral("select count(*) from sqlite_master where name in ('Gimnastes', 'Damunt')"), QStringLiteral("2"));
        afegir(QStringLiteral("foreign key"),
                  QStringLiteral("create table Usuari (Id integer primary key, IdGim integer references gim (IdGim) on delete cascade on update cascade, "
                              "Pare integer references Usuari (Id) on delete cascade, Etiqueta text);")
                   + nums.arg(40) + QStringLiteral("insert into Usuari select i, (select IdGim from gim g where g.rowid = n.i), "
                                                   "case when i > 1 then i - 1 end, 'USUARI ' || i from n;"),
                  QString());
        afegir(QStringLiteral("check the rows break"),
                  QStringLiteral("create table Usuari (Id integer primary key, Valor integer check (Valor > 0), Etiqueta text);"
                              "pragma ignore_check_constraints = 1;")
                   + nums.arg(30) + QStringLiteral("insert into Usuari select i, 15 - i, 'USUARI ' || i from n; pragma ignore_check_constraints = 0;"),
                  QString());
        afegir(QStringLiteral("indexes named like the program's that tell tables of one shape apart"),
               usuari + QStringLiteral("drop index Grups_Fila; create index Grups_Fila on Grups (Grup collate binary desc);"
                                       "drop index Vincles_Fila; create unique index Vincles_Fila on Usuari (Etiqueta);"),
               QString(), QString(),
               QStringLiteral("select (select sql from sqlite_master where name = 'Grups_Fila') || ' | ' || "
                              "(select sql from sqlite_master where name = 'Vincles_Fila')"),
               QStringLiteral("CREATE INDEX Grups_Fila on Grups (Grup collate binary desc) | CREATE UNIQUE INDEX Vincles_Fila on Usuari (Etiqueta)"));
        // A name the engine tells from the program's that a case folding beyond ASCII would make
        // its own: a trigger named as one noting texts to clean but for a long s.
        afegir(QStringLiteral("a trigger named like the program's but for a letter beyond ASCII"),
               usuari + QStringLiteral("create table Registre (Fet text);"
                                       "create trigger \"gim_Texto\u017fNous\" after insert on Usuari begin insert into Registre values (new.Etiqueta); end;"),
               QString(), QStringLiteral("insert into Usuari (Etiqueta) values ('NOVA')"), QStringLiteral("select count(*) from Registre"),
               QStringLiteral("1"));
        afegir(QStringLiteral("unique index the rows break"),
                  QStringLiteral("create table Usuari (Id integer primary key, Valor integer, Etiqueta text);")
                   + nums.arg(30) + QStringLiteral("insert into Usuari select i, i % 10, 'USUARI ' || i from n; create index Usuari_Valor on Usuari (Valor);"),
                  QStringLiteral("update sqlite_master set sql = 'CREATE UNIQUE INDEX Usuari_Valor on Usuari (Valor)' where name = 'Usuari_Valor'"),
                  QString());
        afegir(QStringLiteral("generated columns"),
                  QStringLiteral("create table Usuari (Id integer primary key, A integer, B integer generated always as (A * 2) virtual, "
                              "C text generated always as ('G' || A) stored, Etiqueta text);")
                   + nums.arg(30) + QStringLiteral("insert into Usuari (Id, A, Etiqueta) select i, i, 'USUARI ' || i from n;"),
                  QString(), QStringLiteral("insert into Usuari (A) values (100)"), QStringLiteral("select C from Usuari where A = 100"),
                  QStringLiteral("G100"));
        afegir(QStringLiteral("strict"),
                  QStringLiteral("create table Usuari (Id integer primary key, Etiqueta text, Valor integer, Qualsevol any) strict;")
                   + nums.arg(30) + QStringLiteral("insert into Usuari select i, 'USUARI ' || i, i, case i % 3 when 0 then 'x' when 1 then 1.5 end from n;"),
                  QString());
        afegir(QStringLiteral("without rowid"),
                  QStringLiteral("create table Usuari (A text, B integer, Etiqueta text, primary key (A, B)) without rowid;")
                   + nums.arg(300) + QStringLiteral("insert into Usuari select 'K' || (i % 7), i, 'USUARI ' || i from n;"),
                  QString());
        afegir(QStringLiteral("autoincrement"),
                  QStringLiteral("create table Usuari (Id integer primary key autoincrement, Etiqueta text);")
                   + nums.arg(30) + QStringLiteral("insert into Usuari (Etiqueta) select 'USUARI ' || i from n; delete from Usuari where Id > 20;"
                                                   "delete from PenEquip where IdAuto > (select min(IdAuto) + 3 from PenEquip);"),
                  QString(), QStringLiteral("insert into Usuari (Etiqueta) values ('NOVA'); insert into PenEquip (Descripcio) values ('NOVA')"),
                  QStringLiteral("select (select Id from Usuari where Etiqueta = 'NOVA') || ' ' || "
                              "((select IdAuto from PenEquip where Descripcio = 'NOVA') - (select min(IdAuto) from PenEquip))"),
                  QStringLiteral("31 8"));
        afegir(QStringLiteral("virtual table"),
                  QStringLiteral("create virtual table Cerca using fts5 (Text);") + nums.arg(30)
                   + QStringLiteral("insert into Cerca select 'paraula' || i || ' comuna' from n;"),
                  QString());
        {
            // A table of 400 rows with its trigger and two views, whose schema rows are damaged:
            // a trigger's or view's row naming the table's tree (only tables and indexes own
            // trees), the table's row typed as a trigger or a view (its text and tree say it is a
            // table), a trigger's row naming no table (its text names it).
            const QString gran = QStringLiteral("create table Usuari (Id integer primary key, Etiqueta text, Valor integer);") + nums.arg(400)
                                 + QStringLiteral("insert into Usuari select i, 'USUARI ' || i || ' ' || hex(zeroblob(40)), i from n;");
            const QString objectes = QStringLiteral("create table Registre (Fet text);"
                                                    "create trigger Usuari_Registre after insert on Usuari begin insert into Registre values (new.Etiqueta); end;"
                                                    "create view Usuaris_Petits as select Id, Etiqueta from Usuari where Valor < 10;"
                                                    "create view Quants_Petits as select count(*) as n from Usuaris_Petits;");
            const QString prova = QStringLiteral("insert into Usuari (Etiqueta, Valor) values ('NOVA', 1)");
            const QString hiSon = QStringLiteral("select (select count(*) from Usuari) || ' ' || (select count(*) from Registre) || ' ' || "
                                                 "(select count(*) from sqlite_master where name in ('Usuari_Registre', 'Usuaris_Petits', 'Quants_Petits'))");
            const QString arrel = QStringLiteral("update sqlite_master set rootpage = (select rootpage from sqlite_master where name = 'Usuari') where name = '%1'");
            const QString tipus = QStringLiteral("update sqlite_master set type = '%1' where name = 'Usuari'");
            afegir(QStringLiteral("trigger row naming the table's tree"), gran + objectes, arrel.arg(QStringLiteral("Usuari_Registre")), prova, hiSon,
                   QStringLiteral("401 1 3"));
            afegir(QStringLiteral("view row naming the table's tree"), gran + objectes, arrel.arg(QStringLiteral("Usuaris_Petits")), prova, hiSon,
                   QStringLiteral("401 1 3"));
            afegir(QStringLiteral("table row typed trigger"), gran + objectes, tipus.arg(QStringLiteral("trigger")), prova, hiSon,
                   QStringLiteral("401 1 3"));
            afegir(QStringLiteral("table row typed view"), gran + objectes, tipus.arg(QStringLiteral("view")), prova, hiSon, QStringLiteral("401 1 3"));
            // (Its tree is its own beside a table of its shape whose row is gone, and so is that table's.)
            afegir(QStringLiteral("table row typed trigger beside a table of its shape whose row is gone"),
                   QStringLiteral("create table Usuari (A TEXT);") + nums.arg(9) + QStringLiteral("insert into Usuari select 'USUARI ' || i from n;"),
                   QStringLiteral("update sqlite_master set type = 'trigger' where name = 'Usuari';;delete from sqlite_master where name in ('Grups', 'Grups_Fila')"));
            afegir(QStringLiteral("trigger row naming another table"), gran + objectes,
                   QStringLiteral("update sqlite_master set tbl_name = 'Desconeguda' where name = 'Usuari_Registre'"), prova, hiSon,
                   QStringLiteral("401 1 3"));
        }
        {
            QString moltes;
            for (int i = 1; i <= 200; ++i)
                moltes += QStringLiteral("create table \"Usuari %1\" (Id integer primary key, Etiqueta text);"
                                         "insert into \"Usuari %1\" values (%1, 'USUARI %1'), (%1 + 1000, 'USUARI B %1');")
                              .arg(i);
            afegir(QStringLiteral("200 tables"), moltes, QString());
        }
        for (const bool perFiles : {true, false})
            for (const Cas &c : std::as_const(casos))
                QTest::addRow("%s, %s", perFiles ? "row by row" : "compaction", qPrintable(c.nom))
                    << perFiles << c.setup << c.damage << c.probe << c.check << c.expected;
    }
    void addedObjectsOfEveryKind()
    {
        QFETCH(bool, perFiles);
        QFETCH(QString, setup);
        QFETCH(QString, damage);
        QFETCH(QString, probe);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        const QString path = copaOberta(QStringLiteral("added"));
        QVERIFY(!path.isEmpty());
        const QString dir = QFileInfo(path).absolutePath();
        const QSet<QString> plantilla = [&] {
            const QStringList t = filesPerTaula(path).keys();
            return QSet<QString>(t.cbegin(), t.cend());
        }();
        executar(path, setup);
        if (QTest::currentTestFailed())
            return;
        const QMap<QString, QStringList> before = filesPerTaula(path);
        QStringList afegits;
        for (const char *tipus : {"index", "view", "trigger"})
            afegits += objectes(path, QString::fromLatin1(tipus));
        {
            const QString clean = dir + QStringLiteral("/net.mdb");
            QFile::remove(clean);
            copa(clean);
            for (const char *tipus : {"index", "view", "trigger"})
                for (const QString &nom : objectes(clean, QString::fromLatin1(tipus)))
                    afegits.removeAll(nom);
            QFile::remove(clean);
        }
        danyarGim(path, perFiles);
        for (const QString &pas : damage.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
            if (pas.startsWith(QLatin1String("page:")))
                shelltest::damageTable(path, pas.mid(5));
            else if (pas.startsWith(QLatin1String("leaf:")))
                shelltest::damageDataPage(path, pas.mid(5), true);
            else
                executar(path, pas);
        }

        const QString told = obrirReparat(path);
        if (QTest::currentTestFailed())
            return;
        const QStringList linies = liniesAvisos();
        const auto linia = [&](const QString &nom) {
            for (const QString &l : std::as_const(linies))
                if (l.startsWith(nom + QStringLiteral(": ")))
                    return l;
            return QString();
        };
        QStringList faults;
        const QMap<QString, QStringList> after = filesPerTaula(path);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString &t = it.key();
            const QStringList ara = after.value(t);
            if (plantilla.contains(t)) {
                if (t == QLatin1String("Dades") || t == QLatin1String("TextosPerNetejar"))
                    continue;
                if (t == QLatin1String("gim")) {
                    for (const QString &r : ara)
                        if (!it.value().contains(r))
                            faults << QStringLiteral("gim holds a row it did not: %1").arg(r);
                    continue;
                }
                if (ara != it.value())
                    faults << QStringLiteral("%1 (the template's): %2 rows, %3 before").arg(t).arg(ara.size()).arg(it.value().size());
                continue;
            }
            if (ara == it.value())
                continue;
            const QString l = linia(t);
            qint64 propies = 0;
            for (const QString &r : ara)
                propies += it.value().contains(r) ? 1 : 0;
            if (propies != ara.size())
                faults << QStringLiteral("%1 holds rows it did not").arg(t);
            if (l.isEmpty())
                faults << QStringLiteral("%1 kept %2 of %3 rows, not named").arg(t).arg(propies).arg(it.value().size());
            else if (!l.contains(QString::number(after.contains(t) ? propies : it.value().size()))
                     || (!l.contains(QString::number(it.value().size())) && l.contains(QRegularExpression(QStringLiteral("\\d+ of \\d+")))))
                faults << QStringLiteral("%1 kept %2 of %3 rows, told \"%4\"").arg(t).arg(propies).arg(it.value().size()).arg(l);
        }
        for (const QString &nom : std::as_const(afegits)) {
            const bool hiEs = objectes(path, QStringLiteral("index")).contains(nom) || objectes(path, QStringLiteral("view")).contains(nom)
                              || objectes(path, QStringLiteral("trigger")).contains(nom);
            if (!hiEs && linia(nom).isEmpty())
                faults << QStringLiteral("%1 not in the copy, nor named").arg(nom);
        }
        {
            store::Database db = store::Database::open(path);
            const QStringList problemes = db.integrityProblems();
            if (!problemes.isEmpty())
                faults << QStringLiteral("the copy's check: ") + problemes.join(QLatin1Char(' '));
        }
        // Opened again: no repair offered.
        if (const QString n = obrirDeNou(path); !n.isEmpty())
            faults << QStringLiteral("opened again: %1").arg(n);
        {
            store::Database db = store::Database::open(path);
            const QString faena = faenaDelDia(db);
            if (!faena.isEmpty())
                faults << QStringLiteral("day's work:") + faena;
        }
        if (!check.isEmpty()) {
            const QString valor = consultar(path, probe, check);
            if (valor != expected)
                faults << QStringLiteral("%1: %2, not %3").arg(check, valor, expected);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n')) + QStringLiteral("\n=== told:\n") + told));
    }

    // Tables of the user's beside the program's, whose trees the repair matches by their indexes in
    // the file: two added tables whose rows name each other's trees (one of them indexed is enough;
    // one of the trees damaged, or a leaf of each; values of one or both changed in place), or one
    // naming another's whose row is gone (its own index tells its tree, also one of no entry); a
    // table of the program's whose page is damaged beside an added table's tree whose row is gone
    // (its index lacks those rows: they are not its own); and, where
    // no index tells such trees apart, the table whose row is whole named among the rows that could
    // not be told apart; a table of the user's under the name of a program table whose row is gone
    // but for case (the notes of texts to clean too, which are never told lost themselves): named
    // with its rows, once, also beside that table's own row, which keeps its columns and rows;
    // tables and indexes whose names differ only in the case of a letter beyond ASCII, or that case
    // folding beyond ASCII would make one; a table with two indexes, one of them
    // emptied, the other telling its tree; an added table whose index tells its tree from that of a
    // table of the program's no index of its own tells; trees of many pages whose root page is
    // damaged beside a swap or a tree whose row is gone; two rows swapped whose trees nothing tells
    // apart any more (a tree or the index that told it damaged, that index emptied); added tables
    // without rowid (trees of the index kind), or told apart only by an index over an expression,
    // whose rows name each other's trees, swapped or rotated (one tree damaged too: the one left
    // over is the table's whose indexes agree with no tree), with one another or with each other,
    // and two such tables whose trees a third's rows fit alike (named together); added tables of
    // one shape, one's row naming the other's tree, its own named by none (each tree is the
    // table's whose indexes hold its rows), or one's row naming a program table's tree. Checked as
    // every family of damaged schema rows (arbresDanyats).
    void addedTablesMatchedByIndexes_data()
    {
        columnesArbres();
        const auto afegida = [](const char *nom, const char *cols, const char *valors) {
            return QStringLiteral("create table %1 (%2);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                  "insert into %1 select %3 from n;create index %1A on %1 (A)")
                .arg(QString::fromUtf8(nom), QLatin1String(cols), QString::fromUtf8(valors));
        };
        const QString dues = afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QLatin1Char(';') + afegida("Afegida2", "A TEXT", "'SEGONA ' || i");
        const QString jutges = afegida("Afegida", "A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, H BOOLEAN NOT NULL DEFAULT 0",
                                       "'AFEGIDA ' || i, null, null, null, 0, 'X-' || i, null, 0");
        const QString entrenador = afegida("Afegida", "A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER", "'AFEGIDA ' || i, 'Club 1', null, null, 9000 + i");
        const QString jutges2 = afegida("Afegida2", "A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, H BOOLEAN NOT NULL DEFAULT 0",
                                        "'SEGONA ' || i, null, null, null, 0, 'Y-' || i, null, 0");
        const QString pagines = afegida("Pàgina", "A TEXT", "'PAGINA ' || i") + QLatin1Char(';') + afegida("PÀGINA", "A TEXT", "'MAJUSCULES ' || i");
        const QString jutgesMes = QStringLiteral("create table Afegida (Nom TEXT, Fed TEXT, Club TEXT, Aparell TEXT, NumAparell INTEGER, NumJut TEXT, "
                                                 "TipusCom INTEGER, SiNoRes BOOLEAN NOT NULL DEFAULT 0, Extra TEXT);"
                                                 "insert into Afegida (Nom, Extra) values ('AFEGIDA 1', 'x'), ('AFEGIDA 2', 'y')");
        // (The program's table made again after the user's.)
        const QString notesPendents = QStringLiteral("drop table if exists NotesPendents;create table Afegida (Competicio TEXT, Fallits INTEGER, "
                                                     "Saldats INTEGER, Extra TEXT);insert into Afegida values ('AFEGIDA 1', 1, 0, 'x'), ('AFEGIDA 2', 2, 0, 'y');")
                                      + store::creacioTaulaPrograma(QStringLiteral("NotesPendents"))
                                      + QStringLiteral(";insert into NotesPendents (Competicio, Fallits) values ('P1', 1), ('P2', 2), ('P3', 3)");
        const QString dosIndexos = QStringLiteral(";create index AfegidaB on Afegida (A collate nocase)");
        const QString dosFiles = QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2');"
                                                "create index AfegidaA on Afegida (A)");
        const QString jutgesGran = QStringLiteral("create table Afegida (A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, "
                                                  "H BOOLEAN NOT NULL DEFAULT 0);with recursive n(i) as (select 1 union all select i + 1 "
                                                  "from n where i < 300) insert into Afegida select 'AFEGIDA ' || i || ' ' || hex(zeroblob(100)), "
                                                  "null, null, null, 0, 'X-' || i, null, 0 from n;create index AfegidaA on Afegida (A)");
        const QString baixes = QStringLiteral("create table Afegida as select * from Baixes where 0;with recursive n(i) as (select 1 "
                                              "union all select i + 1 from n where i < 6) insert into Afegida (Cognoms) select 'AFEGIDA ' || i "
                                              "from n;create index AfegidaA on Afegida (Cognoms);with recursive n(i) as (select 1 union all "
                                              "select i + 1 from n where i < 4) insert into Baixes (Cognoms) select 'BAIXA ' || i from n");
        // One of 300 rows of one text column on many pages (a tree whose root page holds only the
        // pointers to them), with its index where indexada, the rowid of row i given by rowid.
        const auto gran = [](const char *nom, const char *tag, bool indexada = true, const char *rowid = "i") {
            return QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                  "insert into %1 (rowid, A) select %4, '%2 ' || i || ' ' || hex(zeroblob(100)) from n%3")
                .arg(QString::fromUtf8(nom), QString::fromUtf8(tag),
                     indexada ? QStringLiteral(";create index %1A on %1 (A)").arg(QString::fromUtf8(nom)) : QString(), QLatin1String(rowid));
        };
        const QString j = QStringLiteral(";");
        const QString grupsGran = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                                 "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        const std::pair<const char *, QString> casos[] = {
            {"Afegida>Afegida2;Afegida2>Afegida", dues},
            {"Afegida>Afegida2;Afegida2>Afegida", dues + QStringLiteral(";drop index Afegida2A")},
            {"Afegida>Afegida2;Afegida2>Afegida;page:Afegida", dues},
            // The same, values of one's rows or of both's changed in place (their indexes holding
            // them as they were): a tree whose rows lack their entries but for half of them at most
            // is still the table's, those rows named (also with a column named as the rowid); so
            // is one where most lack them while another index of the table agrees with every row;
            // where most lack them and no index agrees, it is another's, and the table is not made.
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Afegida2;Afegida2>Afegida;keeps:Afegida;keeps:Afegida2;clear:Afegida;"
             "untold:could not be made again;told:A = \"AFEGIDX 2\" (the index held A = \"AFEGIDA 2\")",
             dues},
            {"flip:Afegida:AFEGIDA 3>AFEGIDX 3;Afegida>Afegida2;Afegida2>Afegida;keeps:Afegida;keeps:Afegida2;clear:Afegida;"
             "untold:could not be made again;told:AFEGIDX 3",
             afegida("Afegida", "rowid TEXT, A TEXT", "'X', 'AFEGIDA ' || i") + j + afegida("Afegida2", "rowid TEXT, A TEXT", "'X', 'SEGONA ' || i")},
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;flip:Afegida2:SEGONA 5>SEGONX 5;Afegida>Afegida2;Afegida2>Afegida;keeps:Afegida;keeps:Afegida2;"
             "clear:Afegida;clear:Afegida2;untold:could not be made again;told:AFEGIDX 2;told:SEGONX 5",
             dues},
            {"flip:Afegida:AFEGIDA 1>AFEGIDX 1;flip:Afegida:AFEGIDA 3>AFEGIDX 3;flip:Afegida:AFEGIDA 5>AFEGIDX 5;flip:Afegida:AFEGIDA 6>AFEGIDX 6;"
             "Afegida>Afegida2;Afegida2>Afegida;keeps:Afegida;keeps:Afegida2;clear:Afegida;untold:could not be made again;told:AFEGIDX 1;told:AFEGIDX 6",
             afegida("Afegida", "A TEXT, B INTEGER", "'AFEGIDA ' || i, i") + QStringLiteral(";create index AfegidaB on Afegida (B);")
                 + afegida("Afegida2", "A TEXT, B INTEGER", "'SEGONA ' || i, i")},
            {"flip:Afegida:AFEGIDA 1>AFEGIDX 1;flip:Afegida:AFEGIDA 3>AFEGIDX 3;flip:Afegida:AFEGIDA 5>AFEGIDX 5;flip:Afegida:AFEGIDA 6>AFEGIDX 6;"
             "Afegida>Afegida2;Afegida2>Afegida;keeps:Afegida2;told:Afegida: a table added to the file",
             dues},
            {"Afegida>Afegida2;del:Afegida2", dues},
            {"Afegida>Afegida2;del:Afegida2", dues + QStringLiteral(";delete from Afegida")},
            {"Afegida>Jutges;del:Jutges", jutges},
            {"Afegida>Grups;del:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            // Its row and a program table's naming each other's trees, that table's index gone (its
            // own index tells the added table's tree), or three rows rotated; a name beyond ASCII.
            {"Afegida>Grups;Grups>Afegida;del:Grups_Fila;keeps:Afegida", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Afegida>Grups;Grups>Vincles;Vincles>Afegida;keeps:Afegida;keeps:Grups;keeps:Vincles", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            // The same two naming each other's trees, values of the added table's rows changed in
            // place (its index holding them as they were): a tree whose rows lack their entries
            // but for half of them at most is still its own, those rows named; one where most lack
            // them is another's, and the added table is not made.
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Grups;Grups>Afegida;keeps:Afegida;keeps:Grups;untold:could not be made again;"
             "told:A = \"AFEGIDX 2\" (the index held A = \"AFEGIDA 2\")",
             dosFiles},
            {"flip:Afegida:AFEGIDA 1>AFEGIDX 1;flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Grups;Grups>Afegida;keeps:Grups;"
             "told:Afegida: a table added to the file",
             dosFiles},
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Grups;Grups>Vincles;Vincles>Afegida;keeps:Afegida;keeps:Grups;keeps:Vincles;"
             "untold:could not be made again;told:AFEGIDX 2",
             afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"flip:Afegida:AFEGIDA 1>AFEGIDX 1;flip:Afegida:AFEGIDA 3>AFEGIDX 3;flip:Afegida:AFEGIDA 5>AFEGIDX 5;Afegida>Grups;Grups>Afegida;"
             "keeps:Afegida;keeps:Grups;untold:could not be made again;told:AFEGIDX 1;told:AFEGIDX 3;told:AFEGIDX 5",
             afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"flip:Afegida:AFEGIDA 1>AFEGIDX 1;flip:Afegida:AFEGIDA 3>AFEGIDX 3;flip:Afegida:AFEGIDA 5>AFEGIDX 5;flip:Afegida:AFEGIDA 6>AFEGIDX 6;"
             "Afegida>Grups;Grups>Afegida;keeps:Grups;told:Afegida: a table added to the file",
             afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            // (Unless another index of it agrees with every row: the tree is its own, the values named.)
            {"flip:Afegida:AFEGIDA 1>AFEGIDX 1;flip:Afegida:AFEGIDA 3>AFEGIDX 3;flip:Afegida:AFEGIDA 5>AFEGIDX 5;flip:Afegida:AFEGIDA 6>AFEGIDX 6;"
             "Afegida>Grups;Grups>Afegida;keeps:Grups;keeps:Afegida;untold:could not be made again;told:AFEGIDX 1;told:AFEGIDX 6",
             afegida("Afegida", "A TEXT, B INTEGER", "'AFEGIDA ' || i, i") + QStringLiteral(";create index AfegidaB on Afegida (B)")},
            {"Àlbum>Grups;Grups>Àlbum;keeps:Àlbum;keeps:Grups", afegida("Àlbum", "A TEXT", "'MAJÚSCULA ' || i")},
            // The program table's row naming the added table's tree too, its own page damaged, the
            // added table's index row gone: the program table's index, read whole, refuses that tree,
            // which is the added table's (also beside another added table and a partial index of the
            // program table's that holds no entry).
            {"Grups>Afegida;del:AfegidaA;page:Grups;byPage:AfegidaA;keeps:Afegida", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Grups>Afegida;del:AfegidaA;page:Grups;byPage:AfegidaA",
             dues + QStringLiteral(";create index GrupsP on Grups (Grup) where Grup = 'CAP GRUP'")},
            // The same where the program table has no index to tell (Jutges), or one that tells
            // nothing of these rows (Baixes), while the added table's own index, read whole, agrees
            // with the tree its row names: that tree is the added table's, of a few rows or of many
            // pages, and the program table is told with what it held.
            {"Jutges>Afegida;page:Jutges;keeps:Afegida", jutges},
            {"Jutges>Afegida;page:Jutges;keeps:Afegida", jutgesGran},
            {"Baixes>Afegida;page:Baixes;keeps:Afegida", baixes},
            // Where the added table's index row is gone too, nothing tells whose that tree is: the
            // two tables are named together.
            {"Jutges>Afegida;del:AfegidaA;page:Jutges;byPage:AfegidaA;doubt:Jutges;doubt:Afegida", jutges},
            {"Baixes>Afegida;del:AfegidaA;page:Baixes;byPage:AfegidaA;doubt:Baixes;doubt:Afegida", baixes},
            // The same where the program table's index lost its entries (it tells nothing): the added
            // table keeps the tree its row names, named together with the program table.
            {"Grups>Afegida;del:AfegidaA;page:Grups;empty:Grups_Fila;byPage:AfegidaA;doubt:Grups;doubt:Afegida;tree:Afegida",
             afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            // So too where the added table's index row is gone and the program table's index, read
            // whole, holds every row of that tree and more (the added table holds copies of a part of
            // its rows): that tree is not the program table's whole tree.
            {"Grups>Afegida;del:AfegidaA;page:Grups;byPage:AfegidaA;keeps:Afegida",
             QStringLiteral("create table Afegida (A TEXT);insert into Afegida (rowid, A) select rowid, Grup from Grups where rowid % 2 = 0;"
                            "create index AfegidaA on Afegida (A)")},
            {"del:Afegida;page:Entrenador", entrenador},
            {"del:Grups;name:Afegida>grups;keeps:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QStringLiteral(";drop index AfegidaA")},
            {"del:TextosPerNetejar;name:Afegida>textosPerNetejar", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QStringLiteral(";drop index AfegidaA")},
            // The same with the program table's row garbled or without its text, the user's table
            // of the program's columns and one more, or of its width under other names.
            {"null:Grups;name:Afegida>grups;keeps:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QStringLiteral(";drop index AfegidaA")},
            {"garble:Grups;name:Afegida>GRUPS;keeps:Grups", afegida("Afegida", "A TEXT, B TEXT", "'AFEGIDA ' || i, 'B'") + QStringLiteral(";drop index AfegidaA")},
            {"del:Grups;name:Afegida>gRUPS;keeps:Grups", afegida("Afegida", "Grup TEXT, A TEXT", "'AFEGIDA ' || i, 'B'") + QStringLiteral(";drop index AfegidaA")},
            {"del:Jutges;name:Afegida>jutges;keeps:Jutges", jutges + QStringLiteral(";drop index AfegidaA")},
            {"Jutges>Afegida;del:Afegida;doubt:Jutges", jutges + QStringLiteral(";drop index AfegidaA")},
            {"Afegida>Jutges;del:Jutges;doubt:Afegida", jutges + QStringLiteral(";drop index AfegidaA")},
            {"Afegida>Grups;del:Grups;del:Grups_Fila;doubt:Afegida;byPage:Grups_Fila", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QStringLiteral(";drop index AfegidaA")},
            // The same beside the program table's own row (the user's of its columns and one more,
            // the program's row naming the user's tree too, or its page damaged; the user's row
            // before the program's too): each read by its own definition.
            {"name:Afegida>grups;keeps:Grups", afegida("Afegida", "Grup TEXT, A TEXT", "'AFEGIDA ' || i, 'B'")},
            {"Grups>Afegida;name:Afegida>grups;keeps:Grups", afegida("Afegida", "Grup TEXT, A TEXT", "'AFEGIDA ' || i, 'B'")},
            {"Jutges>Afegida;name:Afegida>jutges;keeps:Jutges", jutgesMes},
            {"page:Jutges;name:Afegida>jutges", jutgesMes},
            {"name:Afegida>notesPendents;keeps:NotesPendents", notesPendents},
            {"page:NotesPendents;name:Afegida>notesPendents", notesPendents},
            // Two tables whose names differ only in the case of a letter beyond ASCII (two tables
            // to the engine), each told by its own index.
            {"Àlbum>àlbum;àlbum>Àlbum;keeps:Àlbum;keeps:àlbum",
             afegida("Àlbum", "A TEXT", "'MAJÚSCULA ' || i") + QLatin1Char(';') + afegida("àlbum", "A TEXT", "'MINÚSCULA ' || i")},
            // An empty added table beside an empty program table of its shape whose row names
            // another added table's tree (that one's row gone): the empty one takes no rows.
            {"Horari>Afegida2;del:Afegida2",
             afegida("Afegida", "A INTEGER, B INTEGER, C TEXT, D TEXT", "1, i, '10:0' || i, 'AFEGIDA ' || i")
                 + QStringLiteral(";delete from Afegida;drop index AfegidaA;")
                 + afegida("Afegida2", "A INTEGER, B INTEGER, C TEXT, D TEXT", "1, i, '11:0' || i, 'SEGONA ' || i")
                 + QStringLiteral(";drop index Afegida2A;delete from Horari")},
            // The same, one's row naming the other's tree whose row is gone (their indexes' names
            // apart by case too).
            {"Pàgina>PÀGINA;del:PÀGINA", pagines},
            {"Pàgina>PÀGINA;del:PÀGINA;del:Grups", pagines},
            // One of two indexes emptied: the other, holding entries, tells the table's tree.
            {"empty:AfegidaA;Afegida>Afegida2;Afegida2>Afegida", dues + dosIndexos},
            // Three rotated, two of their only indexes emptied: the third's index tells its own tree,
            // and nothing tells the other two apart: both are named, neither taking the other's
            // rows without a word, nor left out of the copy.
            {"empty:AfegidaA;empty:Afegida2A;Afegida>Afegida2;Afegida2>Afegida3;Afegida3>Afegida;doubt:Afegida;doubt:Afegida2;keeps:Afegida3;"
             "untold:could not be made again",
             dues + j + afegida("Afegida3", "A TEXT", "'TERCERA ' || i")},
            // The same where the one whose index was not emptied has none, or with four rotated:
            // the two trees the others' indexes leave are named over both, never one guess.
            {"empty:Afegida2A;Afegida>Afegida2;Afegida2>Afegida3;Afegida3>Afegida;doubt:Afegida;doubt:Afegida2;keeps:Afegida3;"
             "untold:could not be made again;seeds",
             dues + j + afegida("Afegida3", "A TEXT", "'TERCERA ' || i") + QStringLiteral(";drop index AfegidaA")},
            {"empty:AfegidaA;empty:Afegida2A;Afegida>Afegida2;Afegida2>Afegida3;Afegida3>Afegida4;Afegida4>Afegida;doubt:Afegida;doubt:Afegida2;"
             "keeps:Afegida3;keeps:Afegida4;untold:could not be made again;seeds",
             dues + j + afegida("Afegida3", "A TEXT", "'TERCERA ' || i") + j + afegida("Afegida4", "A TEXT", "'QUARTA ' || i")},
            // Two swapped, one's only index emptied, its root page scrambled whole: the other's
            // index, whole, tells the tree it agrees with alone its own, which the first does not
            // take; the first is told what it could not read (of many pages, the leaves its root
            // no longer leads to told by their page).
            {"empty:AfegidaA;Afegida>Afegida2;Afegida2>Afegida;wipe:Afegida;keeps:Afegida2;told:Afegida: recovered 0 rows", dues},
            {"empty:AfegidaA;Afegida>Afegida2;Afegida2>Afegida;wipe:Afegida;keeps:Afegida2;told:Afegida: recovered 0 rows;"
             "told:18 rows of Afegida or a table whose definition is lost",
             gran("Afegida", "AFEGIDA") + j + afegida("Afegida2", "A TEXT", "'SEGONA ' || i")},
            // Two swapped, each with two indexes: the one over values of its own emptied, the other
            // over values both tables hold under the same rowids, which agrees with both trees and
            // tells nothing of them: both are named.
            {"empty:AfegidaA;empty:Afegida2A;Afegida>Afegida2;Afegida2>Afegida;doubt:Afegida;doubt:Afegida2",
             afegida("Afegida", "A TEXT, B INTEGER", "'AFEGIDA ' || i, i") + QStringLiteral(";create index AfegidaB on Afegida (B);")
                 + afegida("Afegida2", "A TEXT, B INTEGER", "'SEGONA ' || i, i") + QStringLiteral(";create index Afegida2B on Afegida2 (B)")},
            {"empty:AfegidaA;Afegida>Afegida2;del:Afegida2", dues + dosIndexos},
            // Its only index emptied, its row naming the tree of a table whose row is gone, whose
            // index, whole, agrees with that tree: the tree is that table's (told by its page), and
            // the added table's own is the one tree of its shape no row names, but for another
            // such table's that its index takes.
            {"empty:AfegidaA;Afegida>Afegida2;del:Afegida2;keeps:Afegida", dues},
            {"empty:AfegidaA;Afegida>Afegida2;del:Afegida2;del:Afegida3;keeps:Afegida", dues + j + afegida("Afegida3", "A TEXT", "'TERCERA ' || i")},
            {"empty:AfegidaA;page:Grups;del:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + dosIndexos},
            {"empty:AfegidaA;Afegida>Grups;Grups>Afegida", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + dosIndexos},
            // Its only index emptied: it tells nothing of whose the tree is, the table takes it by its
            // shape; with a value changed in place, the other index tells that row.
            {"empty:AfegidaA;Afegida>Grups;Grups>Afegida;keeps:Afegida;keeps:Grups;untold:could not be made again", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"empty:AfegidaA;flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Grups;Grups>Afegida;keeps:Afegida;keeps:Grups;untold:could not be made again;"
             "told:AfegidaB held other values",
             afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + dosIndexos},
            // The program table's only index emptied instead: the added table's own index tells
            // both trees (the program table's index lost its entries, a tree of no rows nothing
            // names beside them too); with that one emptied too, nothing tells them and both are
            // named, each keeping the tree its row names.
            {"Afegida>Grups;Grups>Afegida;empty:Grups_Fila;keeps:Afegida;keeps:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Afegida>Grups;Grups>Afegida;empty:Grups_Fila;empty:AfegidaA;doubt:Afegida;doubt:Grups;tree:Afegida;tree:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Afegida>Grups;Grups>Afegida;empty:Grups_Fila;del:Buida;keeps:Afegida;keeps:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QStringLiteral(";create table Buida (A TEXT)")},
            // So too with an added table of no index.
            {"Afegida>Grups;Grups>Afegida;empty:Grups_Fila;doubt:Afegida;doubt:Grups;tree:Afegida;tree:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QStringLiteral(";drop index AfegidaA")},
            // Its only index emptied where nothing is swapped, alone or beside an empty tree whose
            // row is gone: the index may have lost its entries, or the table held none and its row
            // names the tree of a table whose row is gone; nothing tells which, and the tree's rows
            // are told by their page as rows of the table or of a table whose definition is lost.
            {"empty:Grups_Fila;del:Buida;doubt:Grups", QStringLiteral("create table Buida (A TEXT)")},
            {"empty:Grups_Fila;doubt:Grups", QString()},
            // Beside an empty added table of its shape whose row is whole, the groups the gymnasts
            // refer to among its rows: the index may have lost its entries, or the two rows were
            // swapped. Each keeps the tree its row names (the empty one takes no rows), and both
            // are named.
            {"empty:Grups_Fila;keeps:Grups;keeps:Buida;tree:Grups;doubt:Grups;doubt:Buida", QStringLiteral("create table Buida (A TEXT)")},
            // With the program table's own tree damaged too, or three tables' rows rotated, the
            // added tables' indexes tell their own trees, and the one tree of the program table's
            // shape left over is its own.
            {"Afegida>Grups;Grups>Afegida;empty:Grups_Fila;page:Grups;keeps:Afegida", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Afegida>Grups;Grups>Afegida2;Afegida2>Afegida;empty:Grups_Fila;keeps:Afegida;keeps:Grups;keeps:Afegida2", dues},
            // Two tables of the program's of one shape whose indexes hold no entry, rotated with an
            // added table whose index tells its own tree: the two trees left over are the two
            // tables', which the groups the gymnasts refer to tell apart; where no row refers to a
            // group, nothing tells them, and both are named.
            {"Afegida>Grups;Grups>Vincles;Vincles>Afegida;empty:Grups_Fila;empty:Vincles_Fila;keeps:Afegida;keeps:Grups;keeps:Vincles",
             afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Afegida>Grups;Grups>Vincles;Vincles>Afegida;empty:Grups_Fila;empty:Vincles_Fila;keeps:Afegida;doubt:Grups;doubt:Vincles",
             afegida("Afegida", "A TEXT", "'AFEGIDA ' || i") + QStringLiteral(";update gim set Grup = null;update Rot set Grup = null")},
            // An indexed added table and a table of the program's that no index of its own tells
            // (it has none, or its index's page is damaged) whose rows name each other's trees, one
            // of them of no rows, or three rotated: the added table's index tells both trees, and
            // each keeps its own rows.
            {"Afegida>Jutges;Jutges>Afegida;keeps:Afegida;keeps:Jutges", jutges},
            {"Afegida>Jutges;Jutges>Afegida;keeps:Afegida", jutges + QStringLiteral(";delete from Jutges")},
            {"Afegida>Jutges;Jutges>Afegida;keeps:Jutges", jutges + QStringLiteral(";delete from Afegida")},
            {"Afegida>Jutges;Jutges>Afegida2;Afegida2>Afegida;keeps:Afegida;keeps:Afegida2;keeps:Jutges", jutges + QLatin1Char(';') + jutges2},
            {"Afegida>Grups;Grups>Afegida;page:Grups_Fila;keeps:Afegida;keeps:Grups", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Afegida>Grups;del:Grups;page:Grups_Fila", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Afegida>Entrenador;Entrenador>Afegida;page:Entrenador_Licencia;keeps:Afegida;keeps:Entrenador", entrenador},
            // An added table's index page damaged; a table of the program's beside two added ones swapped.
            {"Afegida>Afegida2;Afegida2>Afegida;page:AfegidaA", dues},
            {"Afegida>Afegida2;Afegida2>Afegida;del:Jutges", jutges + QLatin1Char(';') + jutges2},
            {"àlbum>Àlbum;del:Àlbum;keeps:àlbum",
             afegida("Àlbum", "A TEXT", "'MAJÚSCULA ' || i") + QLatin1Char(';') + afegida("àlbum", "A TEXT", "'MINÚSCULA ' || i")},
            // Names the engine tells apart that case folding beyond ASCII would make one: dotted
            // and dotless I, Greek final sigma, capital sharp s, an accent precomposed or combining.
            {"İl>il;il>ıl;ıl>İl;keeps:İl;keeps:il;keeps:ıl",
             afegida("İl", "A TEXT", "'PUNT ' || i") + j + afegida("il", "A TEXT", "'MINÚSCULA ' || i") + j + afegida("ıl", "A TEXT", "'SENSE PUNT ' || i")},
            {"ΣΑΣ>σας;σας>σασ;σασ>ΣΑΣ;keeps:ΣΑΣ;keeps:σας;keeps:σασ",
             afegida("ΣΑΣ", "A TEXT", "'MAJÚSCULA ' || i") + j + afegida("σας", "A TEXT", "'FINAL ' || i") + j + afegida("σασ", "A TEXT", "'MINÚSCULA ' || i")},
            {"STRAẞE>straße;straße>STRAẞE;keeps:STRAẞE;keeps:straße",
             afegida("STRAẞE", "A TEXT", "'MAJÚSCULA ' || i") + j + afegida("straße", "A TEXT", "'MINÚSCULA ' || i")},
            {"Café>Cafe\u0301;Cafe\u0301>Café;keeps:Café;keeps:Cafe\u0301",
             afegida("Café", "A TEXT", "'UNA ' || i") + j + afegida("Cafe\u0301", "A TEXT", "'DUES ' || i")},
            // Trees of many pages: two rows swapped and one tree's root page damaged (the table
            // told by its index is read over its own tree, however far it can be, and its pages no
            // parent leads to come back to it); a table's root damaged beside a tree whose row is
            // gone (told by its page, with its count, whether an index tells it or not).
            {"Àlbum>àlbum;àlbum>Àlbum;page:àlbum;keeps:Àlbum;keeps:àlbum", gran("Àlbum", "MAJÚSCULA") + j + gran("àlbum", "MINÚSCULA")},
            {"Àlbum>àlbum;àlbum>Àlbum;page:Àlbum;keeps:Àlbum;keeps:àlbum", gran("Àlbum", "MAJÚSCULA") + j + gran("àlbum", "MINÚSCULA")},
            // (So too where the other has no index: the rows of the damaged tree that can be read are
            // those the index holds, and the other table takes the tree left.)
            {"Àlbum>àlbum;àlbum>Àlbum;page:Àlbum;keeps:Àlbum;keeps:àlbum;clear:Àlbum;clear:àlbum", gran("Àlbum", "MAJÚSCULA") + j + gran("àlbum", "MINÚSCULA", false)},
            {"page:Éssers;del:éssers;keeps:Éssers", gran("Éssers", "MAJÚSCULA") + j + gran("éssers", "MINÚSCULA")},
            {"page:Ésser;del:ésser;keeps:Ésser", gran("Ésser", "MAJÚSCULA", true, "2 * i - 1") + j + gran("ésser", "MINÚSCULA", true, "2 * i")},
            {"page:Éssers;del:éssers;keeps:Éssers", gran("Éssers", "MAJÚSCULA", false) + j + gran("éssers", "MINÚSCULA", false)},
            // Two rows swapped where nothing tells the trees apart any more: a tree or the index
            // that told it damaged, or that index emptied (it is not a table of no rows then).
            // Neither table takes the other's rows without a word: both are named, as they are
            // where the rows were not swapped (nothing tells that either), each keeping its own.
            {"Afegida>Jutges;Jutges>Afegida;page:AfegidaA;doubt:Afegida;doubt:Jutges", jutges},
            {"page:AfegidaA;keeps:Afegida;keeps:Jutges;doubt:Afegida;doubt:Jutges", jutges},
            {"Afegida>Jutges;Jutges>Afegida;page:Afegida;doubt:Afegida;doubt:Jutges", jutges},
            {"Afegida>Jutges;del:Jutges;page:Afegida;doubt:Afegida;doubt:Jutges", jutges},
            {"empty:AfegidaA;Afegida>Jutges;Jutges>Afegida;doubt:Afegida;doubt:Jutges", jutges},
            // Both trees damaged, each table's index whole: the rows still read over the tree a
            // row names, and the pages no parent leads to any longer, go to the table whose index
            // holds them; each keeps its own rows only (an added table beside Grups too).
            {"Àlbum>àlbum;àlbum>Àlbum;page:Àlbum;page:àlbum;clear:Àlbum;clear:àlbum;own:Àlbum:300;own:àlbum:300", gran("Àlbum", "MAJÚSCULA") + j + gran("àlbum", "MINÚSCULA")},
            // (A leaf of each damaged, its scrambled bytes read as rows no index holds: the rows
            // that can be read, most of them with their entry, are still weighed by their indexes.)
            {"Àlbum>àlbum;àlbum>Àlbum;leaf:Àlbum;leaf:àlbum;clear:Àlbum;clear:àlbum;own:Àlbum:280;own:àlbum:280", gran("Àlbum", "MAJÚSCULA") + j + gran("àlbum", "MINÚSCULA")},
            // (So too where nothing was swapped, beside a table of that shape with an index or without.)
            {"leaf:Àlbum;leaf:àlbum;clear:Àlbum;clear:àlbum;own:Àlbum:280;own:àlbum:280", gran("Àlbum", "MAJÚSCULA") + j + gran("àlbum", "MINÚSCULA")},
            {"leaf:Àlbum;clear:Àlbum;clear:àlbum;own:Àlbum:280;keeps:àlbum", gran("Àlbum", "MAJÚSCULA") + j + gran("àlbum", "MINÚSCULA", false)},
            {"Afegida>Grups;Grups>Afegida;page:Afegida;page:Grups;clear:Afegida;clear:Grups;own:Afegida:300;own:Grups:290", gran("Afegida", "AFEGIDA") + j + grupsGran},
            // An indexed added table of many pages and a table of the program's of many rows naming
            // each other's trees, the added table's root page damaged: the program's table is told
            // by its index, and the added table is made over its own tree, as far as it can be read,
            // the pages its damaged root no longer leads to coming back to it.
            {"Afegida>Grups;Grups>Afegida;page:Afegida;keeps:Grups;keeps:Afegida",
             gran("Afegida", "AFEGIDA") + QStringLiteral(";with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                                         "insert into Grups (Grup) select 'GRUPGRAN ' || i || ' ' || hex(zeroblob(100)) from n")},
            // One value of the added table's changed in place, of 300 rows.
            {"flip:Afegida:AFEGIDA 150 >AFEGIDX 150 ;Afegida>Grups;Grups>Afegida;keeps:Afegida;keeps:Grups;untold:could not be made again;told:AFEGIDX 150 ",
             gran("Afegida", "AFEGIDA")},
            // The same between Grups of many pages, its root page damaged, and an added table of
            // its shape without an index.
            {"Afegida>Grups;Grups>Afegida;page:Grups;doubt:Afegida;doubt:Grups", gran("Afegida", "AFEGIDA", false) + j + grupsGran},
            // The added table's index, read whole with the tree its row names, refusing its rows:
            // they are not its own, whatever else is in doubt (refusedTreeToldPerTable: the same
            // with Jutges' row gone).
            {"Afegida>Jutges;Jutges>Afegida;page:Afegida;doubt:Afegida;doubt:Jutges;own:Afegida:0", jutges},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s%s", dany, setup.contains(QLatin1String("index GrupsP")) ? ", two added, Grups' partial index of none"
                                        : setup.contains(QLatin1String("i < 300) insert into Afegida select")) ? ", many pages"
                                        : setup.contains(QLatin1String("from Grups where rowid % 2 = 0")) ? ", copies of a part of Grups' rows"
                                        : setup.contains(QLatin1String("delete from Afegida")) ? ", it empty"
                                        : setup.contains(QLatin1String("delete from Jutges")) ? ", Jutges empty"
                                        : setup.contains(QLatin1String("drop index AfegidaA")) || !setup.contains(QLatin1String("create index")) ? ", not indexed"
                                        : setup.contains(QLatin1String("drop index")) ? ", one indexed" : "")
                << QString::fromUtf8(dany) << setup;
        // The same of an added table of many pages: Grups' index lacks every row of that tree, more
        // than the engine's check tells at once.
        QTest::newRow("Grups>Afegida;del:AfegidaA;page:Grups;byPage:AfegidaA;keeps:Afegida, many pages")
            << QStringLiteral("Grups>Afegida;del:AfegidaA;page:Grups;byPage:AfegidaA;keeps:Afegida") << gran("Afegida", "AFEGIDA");
        // Three rotated, the added table without an index: the program tables' own indexes tell
        // their trees, and the one left over, which one of their rows names, is the added table's
        // (of a few rows, and beside Grups of many pages).
        const QString senseIndex = QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2'), ('AFEGIDA 3')");
        for (const auto &[files, setup] : {std::pair{"a few rows", senseIndex}, std::pair{"Grups of many pages", grupsGran + j + senseIndex}})
            QTest::addRow("Grups>Afegida;Afegida>Vincles;Vincles>Grups, not indexed, %s", files)
                << QStringLiteral("Grups>Afegida;Afegida>Vincles;Vincles>Grups;keeps:Afegida;keeps:Grups;keeps:Vincles") << setup;
        // Grups of many pages beside it: its root page scrambled whole, the leaves its whole index
        // holds the rows of come back to it; where that index lacks the entries of some rows, a
        // leaf it holds the rows of in part is still Grups', the added table not named for it. In
        // a file of version 20 (no index over Grups' rows), the added table of many pages keeps the
        // tree its own row names, where the values other tables refer to are in the tree Grups
        // took, none in it.
        const QString unaPagina = afegida("Afegida", "A TEXT", "'AFEGIDA ' || i");
        for (const auto &[dany, setup] : {std::pair{"Grups>Afegida;del:AfegidaA;wipe:Grups;byPage:AfegidaA;keeps:Afegida;keeps:Grups", unaPagina},
                                          std::pair{"Grups>Afegida;del:AfegidaA;page:Grups;part:Grups_Fila:rowid % 3 = 0;byPage:AfegidaA;keeps:Afegida;clear:Afegida",
                                                    unaPagina}})
            QTest::addRow("%s, Grups of 309 rows", dany) << QString::fromLatin1(dany) << setup + j + grupsGran;
        QTest::newRow("Grups>Afegida;del:AfegidaA;page:Grups;v20;byPage:AfegidaA;keeps:Afegida, many pages")
            << QStringLiteral("Grups>Afegida;del:AfegidaA;page:Grups;v20;byPage:AfegidaA;keeps:Afegida") << gran("Afegida", "AFEGIDA") + j + grupsGran;
        // An indexed table of one column beside Jutges (eight, no index of its own), of a few rows
        // or of many pages, their rows naming each other's trees: rows of eight values are not the
        // added table's, nor rows of one value Jutges' (which never had fewer columns); each keeps
        // its own.
        for (const auto &[rows, setup] : {std::pair{"a few rows", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
                                          std::pair{"many pages", gran("Afegida", "AFEGIDA")}})
            QTest::addRow("Afegida>Jutges;Jutges>Afegida, one column, %s", rows)
                << QStringLiteral("Afegida>Jutges;Jutges>Afegida;keeps:Afegida;keeps:Jutges") << setup;
        // A table of the user's named as Grups but for case beside Grups' own row, of other columns (a
        // few rows of two, or many pages of one indexed), whose row names Grups' tree: the one named
        // together with Grups' row, or in its stead (Grups' row naming the user's tree, or gone).
        // Each keeps its own rows, or is told with what it held, once.
        for (const auto &[forma, setup] : {std::pair{"a few rows of two columns", QStringLiteral("create table Afegida (A TEXT, B INTEGER);with recursive n(i) as "
                                                                                                 "(select 1 union all select i + 1 from n where i < 6) "
                                                                                                 "insert into Afegida select 'AFEGIDA ' || i, i from n")},
                                           std::pair{"many pages", gran("Afegida", "AFEGIDA")}})
            for (const char *dany : {"Afegida>Grups;twin:Afegida>grups", "Afegida>Grups;Grups>Afegida;twin:Afegida>grups",
                                     "Afegida>Grups;del:Grups;twin:Afegida>grups"})
                QTest::addRow("%s, user's grups, %s", dany, forma) << QString::fromLatin1(dany) << setup;
        // gim's root page scrambled beside a table of the user's of gim's columns and one more
        // holding gim's rows, named as gim but for case or not: gim is told once, and Baixes (of its
        // shape, no index of its own) is not put in doubt by gim's pages its damaged root no longer
        // leads to, whose rows gim's indexes hold.
        for (const char *dany : {"page:gim;twin:Afegida>GIM;keeps:Baixes;clear:Baixes", "page:gim;keeps:Baixes;clear:Baixes"})
            QTest::addRow("%s, of gim's columns and one more", dany)
                << QString::fromLatin1(dany)
                << QStringLiteral("create table Afegida as select *, 'TWIN' as TwinExtra from gim;update Afegida set rowid = rowid + 1000");
        // The same beside Dades (one row, no index of its own).
        QTest::addRow("Afegida>Dades;Dades>Afegida, one column, many pages")
            << QStringLiteral("Afegida>Dades;Dades>Afegida;keeps:Afegida") << gran("Afegida", "AFEGIDA");
        // Two tables of the user's of one shape without an index, one's root page or a page of its tree
        // damaged and the other's row gone: nothing tells the tree no row names from a part of the
        // damaged one, so none of its rows goes into that table, which is named among the rows that
        // could not be told apart; its own readable rows stay in it. Of a few rows each (one page)
        // or of 300 (many pages), their rowids the same or apart; the same beside Jutges. A root page
        // scrambled whole (how deep its tree was cannot be read): its pages no parent leads to come
        // back to it when its index holds their rows, and are otherwise named so too.
        const auto petita = [](const char *nom, const char *tag, const char *rowid) {
            return QStringLiteral("create table %1 (A TEXT, B INTEGER);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                  "insert into %1 (rowid, A, B) select %3, '%2 ' || i, i from n")
                .arg(QLatin1String(nom), QLatin1String(tag), QLatin1String(rowid));
        };
        const std::tuple<const char *, const char *, QString> dosSenseIndex[] = {
            {"not indexed, one page, rowids alike", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:0", petita("Alfa", "ALFA", "i") + j + petita("Beta", "BETA", "i")},
            {"not indexed, one page, rowids apart", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:0", petita("Alfa", "ALFA", "i") + j + petita("Beta", "BETA", "6 + i")},
            {"not indexed, many pages, rowids alike", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:0", gran("Alfa", "ALFA", false) + j + gran("Beta", "BETA", false)},
            {"not indexed, many pages, rowids apart", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:0", gran("Alfa", "ALFA", false) + j + gran("Beta", "BETA", false, "300 + i")},
            {"not indexed, many pages, rowids alike", "leaf:Alfa;del:Beta;doubt:Alfa;own:Alfa:250", gran("Alfa", "ALFA", false) + j + gran("Beta", "BETA", false)},
            {"not indexed, many pages, rowids apart", "leaf:Alfa;del:Beta;doubt:Alfa;own:Alfa:250", gran("Alfa", "ALFA", false) + j + gran("Beta", "BETA", false, "300 + i")},
            {"indexed, many pages", "wipe:Alfa;keeps:Alfa", gran("Alfa", "ALFA")},
            {"not indexed, many pages", "wipe:Alfa;doubt:Alfa;own:Alfa:0", gran("Alfa", "ALFA", false)},
            {"not indexed, rowids alike", "page:Jutges;del:Afegida;doubt:Jutges;own:Jutges:0", jutges + QStringLiteral(";drop index AfegidaA")},
            {"not indexed, rowids apart", "page:Jutges;del:Afegida;doubt:Jutges;own:Jutges:0", jutges + QStringLiteral(";drop index AfegidaA;update Afegida set rowid = rowid + 1000")},
            {"not indexed, many pages beside one", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:250",
             gran("Alfa", "ALFA", false) + QStringLiteral(";create table Beta (A TEXT);insert into Beta values ('BETA 1'), ('BETA 2'), ('BETA 3')")},
            {"not indexed, many pages beside one made before it", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:250",
             QStringLiteral("create table Beta (A TEXT);insert into Beta values ('BETA 1'), ('BETA 2'), ('BETA 3');") + gran("Alfa", "ALFA", false)},
            // The one page's rowids apart from every page of the other's (below them, or between
            // two of them): its root page, whose count of cells is whole, led to fewer pages than
            // are found; the same where the one page's row is whole, every page the root lost
            // coming back to it.
            {"not indexed, many pages beside one below them", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:0",
             gran("Alfa", "ALFA", false, "100 + i") + QStringLiteral(";create table Beta (A TEXT);insert into Beta values ('BETA 1'), ('BETA 2'), ('BETA 3')")},
            {"not indexed, many pages beside one between them", "page:Alfa;del:Beta;doubt:Alfa;own:Alfa:0",
             gran("Alfa", "ALFA", false, "10 * i") + QStringLiteral(";create table Beta (A TEXT);insert into Beta (rowid, A) values (181, 'BETA 1'), (182, 'BETA 2'), (183, 'BETA 3')")},
            {"not indexed, many pages beside one whole", "page:Alfa;keeps:Alfa;keeps:Beta;own:Alfa:300",
             gran("Alfa", "ALFA", false, "100 + i") + QStringLiteral(";create table Beta (A TEXT);insert into Beta values ('BETA 1'), ('BETA 2'), ('BETA 3')")},
            // Their rows naming each other's trees, the one of many pages damaged: nothing tells
            // whose rows are whose, and both are named.
            {"not indexed, many pages swapped with one", "Alfa>Beta;Beta>Alfa;page:Alfa;doubt:Alfa;doubt:Beta",
             gran("Alfa", "ALFA", false) + QStringLiteral(";create table Beta (A TEXT);insert into Beta (rowid, A) values (1001, 'BETA 1'), (1002, 'BETA 2'), (1003, 'BETA 3')")},
            {"not indexed, many pages swapped with one, rowids alike", "Alfa>Beta;Beta>Alfa;page:Alfa;doubt:Alfa;doubt:Beta",
             gran("Alfa", "ALFA", false) + QStringLiteral(";create table Beta (A TEXT);insert into Beta values ('BETA 1'), ('BETA 2'), ('BETA 3')")},
        };
        for (const auto &[nom, dany, setup] : dosSenseIndex)
            QTest::addRow("%s, %s", dany, nom) << QString::fromLatin1(dany) << setup;
        // A table of the user's named as one of the program's but for case beside its own row, of
        // its very columns, text and indexes (their names apart by case only), with rows or none,
        // its row after the program's or before it (a table without an index too), the program's
        // row garbled or without its text: the program's keeps its own rows, and the user's is
        // named with its own. Where Dades' row is gone, one of other columns is not Dades: the file
        // is repaired as without it, Dades found by its pages.
        const std::tuple<const char *, const char *, QString> bessones[] = {
            {"its columns and rows", "keeps:gim;twin:Afegida>GIM", QStringLiteral("copy:gim")},
            {"its columns, empty", "keeps:gim;twin:Afegida>GIM", QStringLiteral("copy:gim;delete from Afegida")},
            {"its columns and rows", "first:Afegida;keeps:gim;twin:Afegida>GIM", QStringLiteral("copy:gim")},
            {"its columns", "null:Dades;twin:Afegida>dades", QStringLiteral("copy:Dades")},
            {"its columns", "garble:Dades;twin:Afegida>dades", QStringLiteral("copy:Dades")},
            {"its columns, empty", "keeps:Rot;twin:Afegida>rot", QStringLiteral("copy:Rot;delete from Afegida")},
            {"its columns and rows", "keeps:Grups;twin:Afegida>grups", QStringLiteral("copy:Grups")},
            {"its columns and rows, not indexed", "first:Afegida;keeps:Jutges;twin:Afegida>jutges", QStringLiteral("copy:Jutges")},
            {"other columns", "del:Dades;twin:Afegida>dades", afegida("Afegida", "A TEXT, B INTEGER", "'AFEGIDA ' || i, i")},
            {"other columns, many pages", "del:Dades;twin:Afegida>dades", gran("Afegida", "AFEGIDA")},
            // Its row naming Dades' tree, Dades' naming its own or gone: rows of more values than
            // it has columns are Dades', which keeps them.
            {"other columns", "Afegida>Dades;Dades>Afegida;twin:Afegida>dades", afegida("Afegida", "A TEXT, B INTEGER", "'AFEGIDA ' || i, i")},
            {"other columns", "first:Afegida;Afegida>Dades;Dades>Afegida;twin:Afegida>dades", afegida("Afegida", "A TEXT, B INTEGER", "'AFEGIDA ' || i, i")},
            {"other columns, many pages", "Afegida>Dades;Dades>Afegida;twin:Afegida>dades", gran("Afegida", "AFEGIDA")},
            {"other columns", "Afegida>Dades;del:Dades;twin:Afegida>dades", afegida("Afegida", "A TEXT, B INTEGER", "'AFEGIDA ' || i, i")},
            {"other columns, many pages", "Afegida>Dades;del:Dades;twin:Afegida>dades", gran("Afegida", "AFEGIDA")},
            // The program's row gone while its indexes' rows name it to the letter: the user's is
            // still the user's, and the program's own tree is found by its indexes.
            {"its columns and rows", "del:Grups;twin:Afegida>grups", QStringLiteral("copy:Grups")},
            {"its columns and rows", "del:gim;twin:Afegida>GIM", QStringLiteral("copy:gim")},
            {"its columns, empty", "Afegida>gim;del:gim;twin:Afegida>GIM", QStringLiteral("copy:gim;delete from Afegida")},
            {"its columns and rows", "Afegida>Rot;del:Rot;twin:Afegida>rot", QStringLiteral("copy:Rot")},
        };
        for (const auto &[nom, dany, setup] : bessones)
            QTest::addRow("%s, %s", dany, nom) << QString::fromLatin1(dany) << setup;
        // A schema row written twice (one name, type, page and text) is one definition, as the
        // engine reads it: alone, with a shared page (the doubled row the added table's or the
        // program table's), or a table of the user's named as Grups but for case.
        const std::pair<const char *, QString> doblades[] = {
            {"dup:Afegida;keeps:Afegida", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Grups>Afegida;del:AfegidaA;page:Grups;dup:Afegida;byPage:AfegidaA;keeps:Afegida", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"Grups>Afegida;del:AfegidaA;page:Grups;dup:Grups;byPage:AfegidaA;keeps:Afegida", afegida("Afegida", "A TEXT", "'AFEGIDA ' || i")},
            {"twin:Afegida>grups;dup:grups;keeps:Grups", QStringLiteral("copy:Grups")},
        };
        for (const auto &[dany, setup] : doblades)
            QTest::addRow("doubled row, %s", dany) << QString::fromLatin1(dany) << setup;
        const auto senseRowid = [](const char *nom, const char *tag) {
            return QStringLiteral("create table %1 (K text primary key, V text) without rowid;insert into %1 values ('%2K1', '%2 1'), "
                                  "('%2K2', '%2 2'), ('%2K3', '%2 3');create index %1V on %1 (V)")
                .arg(QLatin1String(nom), QLatin1String(tag));
        };
        const auto perExpressio = [](const char *nom, const char *tag, int n) {
            return QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < %3) "
                                  "insert into %1 select '%2 ' || i from n;create index %1A on %1 (lower(A))")
                .arg(QLatin1String(nom), QLatin1String(tag))
                .arg(n);
        };
        const auto ambIndex = [](const char *nom, const char *tag, int n) {
            return QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < %3) "
                                  "insert into %1 select '%2 ' || i from n;create index %1A on %1 (A)")
                .arg(QLatin1String(nom), QLatin1String(tag))
                .arg(n);
        };
        const QString w2 = senseRowid("W1", "WU") + QLatin1Char(';') + senseRowid("W2", "WD");
        const QString w3 = w2 + QLatin1Char(';') + senseRowid("W3", "WT");
        const QString x2 = perExpressio("X1", "XU", 2) + QLatin1Char(';') + perExpressio("X2", "XD", 3);
        const std::pair<const char *, QString> perLaComprovacio[] = {
            {"W1>W2;W2>W1;keeps:W1;keeps:W2", w2},
            {"W1>W2;W2>W3;W3>W1;keeps:W1;keeps:W2;keeps:W3", w3},
            {"W1>W2;W2>W1;page:W1;own:W1:0;own:W2:3;clear:W1;clear:W2", w2},
            {"W1>W2;W2>W3;W3>W1;page:W2;own:W1:3;own:W2:0;own:W3:3;clear:W1;clear:W2;clear:W3", w3},
            {"X1>X2;X2>X1;keeps:X1;keeps:X2", x2},
            {"X1>X2;X2>X3;X3>X1;keeps:X1;keeps:X2;keeps:X3", x2 + QLatin1Char(';') + perExpressio("X3", "XT", 4)},
            {"W1>X2;X2>W1;keeps:W1;keeps:X2", senseRowid("W1", "WU") + QLatin1Char(';') + perExpressio("X2", "XD", 3)},
            // (X3's rows as X2's: X2's index agrees with both trees.)
            {"X1>X2;X2>X1;doubt:X1;doubt:X2", x2 + QLatin1Char(';') + perExpressio("X3", "XD", 3)},
            {"X1>X2;keeps:X1;keeps:X2", x2},
            {"X2>X1;keeps:X1;keeps:X2", x2},
            {"W1>W2;keeps:W1;keeps:W2", w2},
            {"X1>X2;Grups>X2;keeps:X1;keeps:X2", x2},
            // (X1's own tree damaged: X1 is named with its rows by their page, X2 still told.)
            {"X1>X2;page:X1;keeps:X2", x2},
            {"Y1>Y2;keeps:Y1;keeps:Y2", ambIndex("Y1", "YU", 2) + QLatin1Char(';') + ambIndex("Y2", "YD", 3)},
            {"Y1>Y2;keeps:Y1;keeps:Y2;seeds", ambIndex("Y1", "YU", 2) + QLatin1Char(';') + ambIndex("Y2", "YD", 3)},
            // (Y2 without an index: Y1's indexes refusing the tree both rows name, it is Y2's.)
            {"Y1>Y2;keeps:Y2;keeps:Y1", ambIndex("Y1", "YU", 2) + QStringLiteral(";create table Y2 (A TEXT);insert into Y2 values ('YD 1'), ('YD 2')")},
            // (Without indexes nothing tells whose the tree is: both trees told by their page.)
            {"Y1>Y2;told:2 rows of a table that could not be told are lost;told:3 rows of a table that could not be told are lost",
             QStringLiteral("create table Y1 (A TEXT);insert into Y1 values ('YU 1'), ('YU 2');"
                            "create table Y2 (A TEXT);insert into Y2 values ('YD 1'), ('YD 2'), ('YD 3')")},
            // An added table's row naming a program table's tree (the program table's row naming it
            // too), its own tree named by none: that tree is the added table's, whose whole index
            // holds its rows (five of them Grups' own rows, by rowid and value).
            {"Afegida>Grups;keeps:Grups;keeps:Afegida;untold:could not be told", ambIndex("Afegida", "AFEGIDA", 9)},
            {"Afegida>Grups;keeps:Grups;keeps:Afegida;untold:could not be made again",
             QStringLiteral("create table Afegida (A TEXT);insert into Afegida (rowid, A) select rowid, Grup from Grups where rowid <= 5;"
                            "insert into Afegida (rowid, A) values (6, 'AFEGIDA 6'), (7, 'AFEGIDA 7'), (8, 'AFEGIDA 8'), (9, 'AFEGIDA 9');"
                            "create index AfegidaA on Afegida (A)")},
            // (A value of one of its rows changed in place, the program table's row naming the tree
            // too or gone: its index holding most of its rows still tells its tree, the row named.)
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Grups;keeps:Grups;keeps:Afegida;untold:could not be made again;"
             "told:A = \"AFEGIDX 2\" (the index held A = \"AFEGIDA 2\")",
             ambIndex("Afegida", "AFEGIDA", 6)},
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Grups;del:Grups;keeps:Afegida;untold:could not be made again;"
             "told:A = \"AFEGIDX 2\" (the index held A = \"AFEGIDA 2\")",
             ambIndex("Afegida", "AFEGIDA", 6)},
            // (Its own tree holding the changed value, a tree no row names holding most of its rows
            // too: the tree its row names is still its own.)
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;del:Afegida2;keeps:Afegida;told:A = \"AFEGIDX 2\" (the index held A = \"AFEGIDA 2\")",
             ambIndex("Afegida", "AFEGIDA", 6)
                 + QStringLiteral(";create table Afegida2 (A TEXT);insert into Afegida2 (rowid, A) select rowid, A from Afegida where rowid <= 5;"
                                  "insert into Afegida2 (rowid, A) values (6, 'ALTRA 6')")},
            // (A tree no row names holding some of its rows only, and a tree of another's rows, its own
            // damaged, its index of no entry: neither is its own.)
            {"flip:Afegida:AFEGIDA 2>AFEGIDX 2;Afegida>Grups;del:Afegida2;keeps:Grups;keeps:Afegida;untold:could not be made again;"
             "told:A = \"AFEGIDX 2\" (the index held A = \"AFEGIDA 2\")",
             ambIndex("Afegida", "AFEGIDA", 6)
                 + QStringLiteral(";create table Afegida2 (A TEXT);insert into Afegida2 (rowid, A) select rowid, A from Afegida where rowid <= 3")},
            {"empty:AfegidaA;Afegida>Grups;del:Afegida2;page:Afegida;keeps:Grups",
             ambIndex("Afegida", "AFEGIDA", 6) + QStringLiteral(";") + ambIndex("Afegida2", "SEGONA", 6)},
        };
        for (const auto &[dany, setup] : perLaComprovacio)
            QTest::addRow("told by their indexes, %s", dany) << QString::fromLatin1(dany) << setup;
    }
    void addedTablesMatchedByIndexes() { arbresDanyats(); }
    // Tables of the user's read by their own keys from their own trees: one without rowid whose
    // index holds every column of it (a page or a leaf of that index scrambled, the table's tree
    // whole), or whose own tree's root or inner page is damaged (its leaves give its rows), and one with a column named as the rowid, its rows found by another name of their
    // rowid (two such tables swapped, one swapped with Grups or rotated with Grups and Vincles), or
    // read in order where its columns take every name of it.
    // Checked as every family of damaged schema rows (arbresDanyats).
    void addedTablesReadByTheirOwnKeys_data()
    {
        columnesArbres();
        const QString arx = QStringLiteral("create table Arx (K text primary key, V text) without rowid;");
        const QString rc = QStringLiteral("create table RC%1 (rowid TEXT, V TEXT);insert into RC%1 values %2;create index RC%1V on RC%1 (V)");
        const QString rg = QStringLiteral("create table RG (rowid TEXT);insert into RG values ('RG 1'), ('RG 2');create index RGA on RG (rowid)");
        const QString r3 = QStringLiteral("create table R3%1 (rowid TEXT, _rowid_ TEXT, oid TEXT, V TEXT);insert into R3%1 values ('a', 'b', 'c', %2);"
                                          "create index R3%1V on R3%1 (V)");
        const QString w1 = QStringLiteral("create table W1 (K text primary key, V text) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W1 select 'WUK' || i, 'WU ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString w2 = QString(w1).replace(QStringLiteral("W1"), QStringLiteral("W2")).replace(QStringLiteral("WU"), QStringLiteral("WD"));
        const QString w4 = QString(w1).replace(QStringLiteral("W1"), QStringLiteral("W4")).replace(QStringLiteral("WU"), QStringLiteral("WQ"));
        const QString w3 = QStringLiteral("create table W3 (K text primary key, V text, X integer) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W3 select 'WTK' || i, 'WT ' || i || ' ' || hex(zeroblob(60)), i from n");
        const std::pair<const char *, QString> casos[] = {
            {"page:ArxV;keeps:Arx", arx + QStringLiteral("insert into Arx values ('K2', 'VALOR A'), ('K4', 'VALOR B'), ('K6', 'VALOR C');create index ArxV on Arx (V)")},
            {"leaf:ArxV;page:Concurs;keeps:Arx",
             arx + QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                  "insert into Arx select 'K' || i, 'ARX ' || i || hex(zeroblob(60)) from n;create index ArxV on Arx (V)")},
            {"RC1>RC2;RC2>RC1;keeps:RC1;keeps:RC2",
             rc.arg(1).arg(QStringLiteral("('X', 'RCU 1'), ('X', 'RCU 2')")) + QLatin1Char(';') + rc.arg(2).arg(QStringLiteral("('X', 'RCD 1'), ('X', 'RCD 2'), ('X', 'RCD 3')"))},
            {"RG>Grups;Grups>RG;keeps:RG;keeps:Grups", rg},
            {"RG>Grups;Grups>Vincles;Vincles>RG;keeps:RG;keeps:Grups;keeps:Vincles", rg},
            {"R31>R32;R32>R31;keeps:R31;keeps:R32", r3.arg(1).arg(QStringLiteral("'RU 1'), ('a', 'b', 'c', 'RU 2'")) + QLatin1Char(';')
                                                        + r3.arg(2).arg(QStringLiteral("'RD 1'), ('a', 'b', 'c', 'RD 2'), ('a', 'b', 'c', 'RD 3'"))},
            {"R31>Grups;Grups>R31;keeps:Grups", r3.arg(1).arg(QStringLiteral("'RG 1'), ('a', 'b', 'c', 'RG 2'"))},
            {"R31>Grups;Grups>Vincles;Vincles>R31;keeps:Grups;keeps:Vincles", r3.arg(1).arg(QStringLiteral("'RG 1'), ('a', 'b', 'c', 'RG 2'"))},
            // A table without rowid whose own tree's root is half scrambled (its tree is of the index
            // kind: "leaf:" damages its root): the rows its tree cannot give are taken from the index
            // that holds every column of it.
            {"leaf:W1;keeps:W1", w1 + QStringLiteral(";create index W1V on W1 (V)")},
            {"leaf:W1;page:Concurs;keeps:W1", w1 + QStringLiteral(";create index W1V on W1 (V)")},
            // (Counted over its own tree, though the engine counts through its narrower index.)
            {"page:W1K;keeps:W1", w1 + QStringLiteral(";create index W1K on W1 (K)")},
            // Its root page scrambled in half or whole, or an inner page under it, and no index
            // holding every column of it: the leaves of its tree, which read whole, give its rows
            // (those the damaged page held, 11 and 3, are lost; nothing counts them), and they are
            // not told again by their page. (Its root wiped, no index to tell its rows: the leaves
            // no page leads to are its own by their shape alone, and it is named so.) (A leaf zeroed
            // besides: what it held is counted through its index of some columns.)
            {"page:W1;own:W1:289;untold:Rows of W1", w1},
            // (Nor where pages carry the rest of rows too long for theirs, of a table or of an
            // index: no tree names them, and they are no damaged page it lost.)
            {"page:W1;own:W1:289;keeps:Llarga;untold:Rows of W1",
             w1 + QStringLiteral(";create table Llarga (A TEXT);insert into Llarga values (hex(zeroblob(9000))), ('CURTA');"
                                 "create index LlargaA on Llarga (A)")},
            {"wipe:W1;own:W1:289;told:Rows of W1 or a table whose definition is lost (which one could not be told)", w1},
            {"middle:W1;own:W1:297;untold:Rows of W1", QString(w1).replace(QStringLiteral("zeroblob(60)"), QStringLiteral("zeroblob(250)"))},
            // The leaves no page names are not taken where they may be another tree's: its index's
            // root wiped too (whose entries, of two texts, it fits), or entries holding a number
            // where its columns of text would hold its text (an index whose row is gone): those
            // are told by their page.
            {"wipe:W1;wipe:W1V;leaves:W1;leaves:W1V", w1 + QStringLiteral(";create index W1V on W1 (V)")},
            // (Nor the leaf the tree its row names still leads to where that tree is another's, the
            // two tables' rows naming each other's trees, both roots damaged: its index, read
            // whole, has no entry of its rows, which it gives back.)
            {"W1>W2;W2>W1;leaf:W1;leaf:W2;keeps:W1;keeps:W2",
             w1 + QStringLiteral(";create index W1V on W1 (V);") + QString(w1).replace(QStringLiteral("W1"), QStringLiteral("W2")).replace(QStringLiteral("WU"), QStringLiteral("WD"))
                 + QStringLiteral(";create index W2V on W2 (V)")},
            {"wipe:W1;del:AfegidaA;own:W1:289;byPage:AfegidaA",
             w1 + QStringLiteral(";create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2');create index AfegidaA on Afegida (A)")},
            // Nor the whole tree of another table of its shape whose row is gone (alone at its
            // depth, or deeper than what its damaged inner page led to), nor one of another width:
            // it is told by its page. So are two such trees where its root was a leaf, or where
            // its leaves share one depth and the two trees another (which are its own cannot be
            // told: its leaves are told by their page too).
            {"del:W2;wipe:W1;own:W1:289;byPage:W2", w1 + QLatin1Char(';') + w2},
            {"del:W2;page:W1;own:W1:289;byPage:W2", w1 + QLatin1Char(';') + w2},
            {"del:W2;middle:W1;own:W1:297;byPage:W2", QString(w1).replace(QStringLiteral("zeroblob(60)"), QStringLiteral("zeroblob(250)")) + QLatin1Char(';') + w2},
            {"del:W3;wipe:W1;own:W1:289;byPage:W3", w1 + QLatin1Char(';') + w3},
            {"del:W2;del:W4;page:W1;byPage:W2;byPage:W4", QString(w1).replace(QStringLiteral("i < 300"), QStringLiteral("i < 5")) + QLatin1Char(';') + w2 + QLatin1Char(';') + w4},
            {"del:W2;del:W4;wipe:W1;byPage:W2;byPage:W4;leaves:W1", w1 + QLatin1Char(';') + w2 + QLatin1Char(';') + w4},
            // The one leaf of such a table, as deep as the leaves its root scrambled in half no
            // longer names: more trees there than pointers lost, which are its own cannot be told,
            // and they are told by their page as its or a table's whose definition is lost.
            {"del:W2;page:W1;doubt:W1", w1 + QLatin1Char(';') + QString(w2).replace(QStringLiteral("i < 300"), QStringLiteral("i < 5"))},
            // Its root wiped and no index of it: the leaves of its shape no page leads to are taken
            // as its own on their shape alone, so is the one leaf of such a table whose row is gone
            // (as deep as its own): which are its own cannot be told, and it is named so.
            {"del:W2;wipe:W1;told:W1: recovered 0 rows read through its own tree;told:the repaired copy also holds under it 294 rows taken by their shape alone;"
             "told:Rows of W1 or a table whose definition is lost (which one could not be told)",
             w1 + QLatin1Char(';') + QString(w2).replace(QStringLiteral("i < 300"), QStringLiteral("i < 5"))},
            // (Its root scrambled in half, one of the leaves it no longer names zeroed besides: as
            // many trees as the pointers it lost, the one leaf of such a table among them, which
            // cannot be told from its own. Without an index of it, it is named so; with an index
            // holding every column of it, the leaf whose rows it holds no entry of is not its own.)
            {"del:W2;page:W1;zero:W1;told:Rows of W1 or a table whose definition is lost (which one could not be told)",
             w1 + QLatin1Char(';') + QString(w2).replace(QStringLiteral("i < 300"), QStringLiteral("i < 5"))},
            {"del:W2;page:W1;zero:W1;keeps:W1;byPage:W2",
             w1 + QStringLiteral(";create index W1V on W1 (V);") + QString(w2).replace(QStringLiteral("i < 300"), QStringLiteral("i < 5"))},
            // (An inner page under its root scrambled in half: no more trees as deep as its children
            // are taken than the pointers it lost, and here there are more; all are told by their
            // page, as its or a table's whose definition is lost.)
            {"del:W2;middle:W1;doubt:W1",
             QString(w1).replace(QStringLiteral("zeroblob(60)"), QStringLiteral("zeroblob(250)")) + QLatin1Char(';')
                 + QString(w2).replace(QStringLiteral("i < 300"), QStringLiteral("i < 5"))},
            // A leaf zeroed where its index lost the entries of some rows (its tree whole but for
            // that leaf): the leaves its root names are its own all the same, and the rows its
            // inner pages hold past that leaf are read from the tree's far end.
            {"part:W1V:K > 'WUK5';zero:W1;keeps:W1", w1 + QStringLiteral(";create index W1V on W1 (V)")},
            // Its root scrambled in half, or an inner page under it, where its index lost the
            // entries of every row of the leaves the root still names and of some leaves it no
            // longer names: those leaves, no more than the pointers the root lost, are its own all
            // the same (the rest of its leaves hold rows its index holds).
            {"part:W1V:K > 'WUK5';page:W1;own:W1:289", w1 + QStringLiteral(";create index W1V on W1 (V)")},
            {"part:W1V:K > 'WUK5';middle:W1;own:W1:297",
             QString(w1).replace(QStringLiteral("zeroblob(60)"), QStringLiteral("zeroblob(250)")) + QStringLiteral(";create index W1V on W1 (V)")},
            // Its root wiped (its depth and the pointers it held unknown) where its index lost those
            // entries: the leaves of its shape the index holds none of the rows of are told by their
            // page as its or a table's whose definition is lost, it is named as not knowing what it
            // held; so is the one leaf of such a table whose row is gone beside it.
            {"part:W1V:K > 'WUK5';wipe:W1;own:W1:246;told:rows of W1 or a table whose definition is lost (which one could not be told);"
             "told:how many it held could not be told, so some may be lost",
             w1 + QStringLiteral(";create index W1V on W1 (V)")},
            {"del:W2;wipe:W1;own:W1:300;told:rows of W1 or a table whose definition is lost (which one could not be told)",
             w1 + QStringLiteral(";create index W1V on W1 (V);") + QString(w2).replace(QStringLiteral("i < 300"), QStringLiteral("i < 5"))},
            {"wipe:W3;zero:W3;own:W3:250",
             QStringLiteral("create table W3 (K text primary key, V text, X integer) without rowid;"
                            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                            "insert into W3 select 'WTK' || i, 'WT ' || i || ' ' || hex(zeroblob(60)), i from n;create index W3V on W3 (V)")},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s", dany) << QString::fromLatin1(dany) << setup;
    }
    void addedTablesReadByTheirOwnKeys() { arbresDanyats(); }
    // Two tables without rowid of one shape damaged at once (roots wiped or scrambled in half), and
    // one beside such a table whose schema row is gone and whose root is wiped: every table keeps
    // its own rows only, or is named in doubt; the rows the other's unreadable root held are told
    // lost too.
    // Checked as every family of damaged schema rows (arbresDanyats).
    void tablesWithoutRowidDamagedTogether_data()
    {
        columnesArbres();
        const QString w1 = QStringLiteral("create table W1 (K text primary key, V text) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W1 select 'WUK' || i, 'WU ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString w2 = QString(w1).replace(QStringLiteral("W1"), QStringLiteral("W2")).replace(QStringLiteral("WU"), QStringLiteral("WD"));
        const std::pair<const char *, QString> casos[] = {
            {"wipe:W1;wipe:W2;leaves:W1;leaves:W2", w1 + QLatin1Char(';') + w2},
            // (The trees a scrambled root no longer names are told by their page with each table
            // they may be of: a root that lost children as deep as them, or one wiped.)
            {"page:W1;page:W2;doubt:W1;doubt:W2;untold:whose definition is lost", w1 + QLatin1Char(';') + w2},
            {"wipe:W1;page:W2;doubt:W1;doubt:W2;untold:whose definition is lost", w1 + QLatin1Char(';') + w2},
            {"del:W2;page:W1;wipe:W2;keeps:W1;leaves:W2", w1 + QStringLiteral(";create index W1V on W1 (V);") + w2},
            {"del:W2;wipe:W1;wipe:W2;told:Rows of W1 or a table whose definition is lost (which one could not be told)", w1 + QLatin1Char(';') + w2},
            // (The other's schema row without its text, both roots wiped: the leaves of both go to
            // the one whose text is whole, on their shape alone; the other is named as not made
            // again, its rows maybe there, never as rows not in the copy.)
            {"null:W2;wipe:W2;wipe:W1;told:its rows may be among those the repaired copy holds under W1", w1 + QLatin1Char(';') + w2},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s", dany) << QString::fromLatin1(dany) << setup;
    }
    void tablesWithoutRowidDamagedTogether() { arbresDanyats(); }
    // Two tables without rowid of one shape over three levels, their roots or the inner pages
    // under them scrambled in half at once: the trees each lost, as deep and as wide as the
    // other's, go to the table whose index holds their rows; none goes to the other table
    // untold. Tags: WU (W1), WD (W2).
    void threeLevelTablesScrambledTogether_data()
    {
        columnesArbres();
        const QString w1 = QStringLiteral("create table W1 (K text primary key, V text) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W1 select 'WUK' || i, 'WU ' || i || ' ' || hex(zeroblob(250)) from n");
        const QString w2 = QString(w1).replace(QStringLiteral("W1"), QStringLiteral("W2")).replace(QStringLiteral("WU"), QStringLiteral("WD"));
        const QString w3 = QString(w1).replace(QStringLiteral("W1"), QStringLiteral("W3")).replace(QStringLiteral("WU"), QStringLiteral("WT"));
        const QString ix = QStringLiteral(";create index W1V on W1 (V);create index W2V on W2 (V)");
        const QString r1 = QStringLiteral("create table R1 (K text, V text);"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000) "
                                          "insert into R1 select 'RUK' || i, 'RU ' || i || ' ' || hex(zeroblob(250)) from n");
        const QString r2 = QString(r1).replace(QStringLiteral("R1"), QStringLiteral("R2")).replace(QStringLiteral("RU"), QStringLiteral("RD"));
        const QString rx = QStringLiteral(";create index R1V on R1 (V);create index R2V on R2 (V)");
        const QString s = QStringLiteral(";");
        const std::pair<const char *, QString> casos[] = {
            {"page:W1;page:W2;doubt:W1;doubt:W2;untold:whose definition is lost", w1 + s + w2},
            {"middle:W1;middle:W2;doubt:W1;doubt:W2;untold:whose definition is lost", w1 + s + w2},
            {"page:W1;page:W2;own:W1:1;own:W2:1", w1 + s + w2 + ix},
            {"middle:W1;middle:W2;own:W1:1;own:W2:1", w1 + s + w2 + ix},
            // An inner page of W1 leading by its right-most pointer to W2's last leaf (the page it
            // led to left to no parent): W1 does not take W2's rows as its own; with their indexes,
            // each table keeps its own rows; without, both are named in doubt.
            {"right:W1:2>W2;doubt:W1;doubt:W2", w1 + s + w2},
            {"right:W1:2>W2;keeps:W1;keeps:W2", w1 + s + w2 + ix},
            {"right:W1>W2;doubt:W1;doubt:W2", w1 + s + w2},
            {"right:W1>W2;keeps:W1;keeps:W2", w1 + s + w2 + ix},
            {"middle:R1;middle:R2", r1 + s + r2},
            {"middle:R1;middle:R2;own:R1:1;own:R2:1", r1 + s + r2 + rx},
            {"page:R1;page:R2", r1 + s + r2},
            {"page:R1;page:R2;own:R1:1;own:R2:1", r1 + s + r2 + rx},
            // A tree of one kind (a table with rowid's, or one without's) led by its damaged inner
            // page to the other kind's last leaf: that tree cannot own it, and the leaf is read as
            // its own table's only; the page the pointer led to before comes back to its table,
            // with or without the tables' indexes.
            {"right:W1:2>R1;keeps:W1;keeps:R1", w1 + s + r1 + QStringLiteral(";create index W1V on W1 (V);create index R1V on R1 (V)")},
            {"right:R1:2>W1;keeps:W1;keeps:R1", w1 + s + r1 + QStringLiteral(";create index W1V on W1 (V);create index R1V on R1 (V)")},
            {"right:W1:2>R1;keeps:W1;keeps:R1", w1 + s + r1},
            {"right:R1:2>W1;keeps:W1", w1 + s + r1},
            // Two tables without rowid, only one of them indexed: a tree whose index holds none of
            // the leaf's rows, or whose keys at the pointer do not bound its keys (W1's keys all
            // sort after W2's), is not its owner, and the one left keeps it; where two are left
            // (W1's index holds its rows, W2's range its keys) neither tree reads it: it comes back
            // to W1 as a tree no page leads to, and the leaf W2 lost is told in doubt.
            {"right:W1:2>W2;keeps:W1;keeps:W2", w1 + s + w2 + QStringLiteral(";create index W1V on W1 (V)")},
            {"right:W1:2>W2;keeps:W1;keeps:W2", w1 + s + w2 + QStringLiteral(";create index W2V on W2 (V)")},
            {"right:W1>W2;keeps:W1;keeps:W2", w1 + s + w2 + QStringLiteral(";create index W1V on W1 (V)")},
            {"right:W2:2>W1;keeps:W1;doubt:W2", w1 + s + w2 + QStringLiteral(";create index W1V on W1 (V)")},
            {"right:W2:2>W1;keeps:W1;keeps:W2", w1 + s + w2 + QStringLiteral(";create index W2V on W2 (V)")},
            // The same pointer beside other damage: W2's index emptied; both indexes' schema rows
            // naming each other's tree; W2 holding W1's keys with values of its own (a key two
            // tables share tells neither's row); a third table's inner page leading to that leaf too.
            {"right:W1:2>W2;empty:W2V;keeps:W1", w1 + s + w2 + ix},
            {"W1V>W2V;W2V>W1V;right:W1:2>W2", w1 + s + w2 + ix},
            {"W1V>W2V;W2V>W1V;keeps:W1;keeps:W2", w1 + s + w2 + ix},
            {"R1V>R2V;R2V>R1V;keeps:R1;keeps:R2", r1 + s + r2 + rx},
            {"right:W1:2>W2;keeps:W1;keeps:W2", w1 + s + QString(w2).replace(QStringLiteral("'WDK'"), QStringLiteral("'WUK'")) + ix},
            {"right:W1:2>W2;right:W3:2>W2;keeps:W1;keeps:W2;keeps:W3", w1 + s + w2 + s + w3 + ix + QStringLiteral(";create index W3V on W3 (V)")},
            // Three such tables scrambled at once; the shared leaf beside another scrambled page.
            {"page:W1;page:W2;page:W3;doubt:W1;doubt:W2;doubt:W3", w1 + s + w2 + s + w3},
            {"page:W1;page:W2;page:W3;own:W1:1;own:W2:1;own:W3:1", w1 + s + w2 + s + w3 + ix + QStringLiteral(";create index W3V on W3 (V)")},
            {"right:W1:2>W2;middle:W2;own:W1:1;own:W2:1", w1 + s + w2 + ix},
            {"right:W1:2>W2;page:W1;own:W1:1;own:W2:1", w1 + s + w2 + ix},
        };
        int n = 0;
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%d %s", ++n, dany) << QString::fromLatin1(dany) << setup;
    }
    void threeLevelTablesScrambledTogether() { arbresDanyats(); }
    // A table without rowid whose tree is damaged beside other trees of its shape or of another
    // kind: every row the copy puts in a table that is not its own is told (the table is named
    // among the rows that could not be told apart), and no table loses rows it could keep.
    // Tags: WU (W1), WD (W2), WQ (W4), WT (W3), RA (a table with rowid).
    void treesBesideADamagedTableWithoutRowid_data()
    {
        columnesArbres();
        const auto w = [](const char *taula, const char *tag, int files, int farciment) {
            return QStringLiteral("create table %1 (K text primary key, V text) without rowid;"
                                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < %3) "
                                  "insert into %1 select '%2K' || i, '%2 ' || i || ' ' || hex(zeroblob(%4)) from n")
                .arg(QLatin1String(taula), QLatin1String(tag)).arg(files).arg(farciment);
        };
        const QString w3 = QStringLiteral("create table W3 (K text primary key, V text, X integer) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W3 select 'WTK' || i, 'WT ' || i || ' ' || hex(zeroblob(60)), i from n");
        const QString ra = QStringLiteral("create table RA (A text, B text);insert into RA values ('RA 1', 'RB 1'), ('RA 2', 'RB 2'), ('RA 3', 'RB 3');"
                                          "create index RAB on RA (A, B)");
        const QString rt = QStringLiteral("create table RT (K text, V text);insert into RT values ('RTK1', 'RT 1'), ('RTK2', 'RT 2'), ('RTK3', 'RT 3')");
        const QString s = QStringLiteral(";");
        const std::pair<const char *, QString> casos[] = {
            // Two wiped roots of one shape, no table whose row is gone.
            {"wipe:W1;wipe:W2;leaves:W1;leaves:W2", w("W1", "WU", 300, 60) + s + w("W2", "WD", 300, 60)},
            // Two wiped roots of one shape and the one leaf of a third whose row is gone.
            {"wipe:W1;wipe:W2;del:W4;leaves:W1;leaves:W2;byPage:W4", w("W1", "WU", 300, 60) + s + w("W2", "WD", 300, 60) + s + w("W4", "WQ", 5, 60)},
            // A root that was its one leaf, wiped, beside the one leaf of each of two tables whose
            // rows are gone; beside one such leaf.
            {"del:W2;del:W4;wipe:W1", w("W1", "WU", 5, 60) + s + w("W2", "WD", 5, 60) + s + w("W4", "WQ", 5, 60)},
            {"del:W2;wipe:W1;byPage:W2", w("W1", "WU", 5, 60) + s + w("W2", "WD", 5, 60)},
            // The one leaf of a table whose row is gone beside a wiped root, and two such leaves.
            {"del:W2;del:W4;wipe:W1;told:Rows of W1 or a table whose definition is lost (which one could not be told)", w("W1", "WU", 300, 60) + s + w("W2", "WD", 5, 60) + s + w("W4", "WQ", 5, 60)},
            // A table of two levels whose row is gone (root and three leaves) beside a wiped root.
            {"del:W2;wipe:W1;own:W1:289;byPage:W2", w("W1", "WU", 300, 60) + s + w("W2", "WD", 40, 60)},
            // An index of a table with rowid, of W3's shape (two texts, then the rowid), whose row
            // is gone, beside W3's wiped root; a table with rowid of W1's columns whose row is gone.
            {"del:RAB;wipe:W3", w3 + s + ra},
            {"del:RT;wipe:W1", w("W1", "WU", 300, 60) + s + rt},
            // The one leaf of a table whose row is gone, under keys W1 holds too: a page whose rows
            // it took (one of them under a key its lost root held) is not told besides as one whose
            // rows are not in the copy.
            {"del:W2;wipe:W1", w("W1", "WU", 300, 60) + s + QString(w("W2", "WD", 5, 60)).replace(QStringLiteral("'WDK'"), QStringLiteral("'WUK'"))},
            {"del:W2;wipe:W1;untold:5 rows of W1 or a table whose definition is lost", w("W1", "WU", 300, 60) + s + QString(w("W2", "WD", 5, 60)).replace(QStringLiteral("'WDK'"), QStringLiteral("'WUK'"))},
            // The rows of it under keys W1's leaves hold are told once, by its page, and those W1 took
            // are not; where W1 took none of them, the page is not named among those it took.
            {"del:W2;wipe:W1;told:4 rows of W1 or a table whose definition is lost (which one could not be told) are not in the repaired copy",
             w("W1", "WU", 300, 60) + s + QString(w("W2", "WD", 5, 60)).replace(QStringLiteral("'WDK'"), QStringLiteral("'WUK'"))},
            {"del:W2;wipe:W1;own:W1:289;told:5 rows of W1 or a table whose definition is lost (which one could not be told) are not in the repaired copy",
             w("W1", "WU", 300, 60) + s + QString(w("W2", "WD", 5, 60)).replace(QStringLiteral("'WDK' || i"), QStringLiteral("'WUK' || (i + 10)"))},
            // Its root scrambled in half beside such a leaf (told in doubt with it).
            {"del:W2;page:W1;doubt:W1", w("W1", "WU", 300, 60) + s + w("W2", "WD", 5, 60)},
            // The one leaf of an index whose row is gone, of W1's shape (a text, then the key of its
            // table), beside W1's wiped root: its table's row gone too, or its table whole.
            {"del:W2;del:W2V;wipe:W1", w("W1", "WU", 300, 60) + s + w("W2", "WD", 5, 60) + QStringLiteral(";create index W2V on W2 (V)")},
            {"del:W2V;wipe:W1;own:W1:289", w("W1", "WU", 300, 60) + s + w("W2", "WD", 5, 60) + QStringLiteral(";create index W2V on W2 (V)")},
            // Its root (over three levels) scrambled in half beside such a leaf, or two: the trees
            // its root lost (inner pages, as deep as its children) are its own whole, the rows of
            // their inner pages too, and none of those is told again by its page; the leaves,
            // less deep, are told by their page. An inner page damaged beside two such leaves: more
            // leaves than the pointers it lost, all told by their page in doubt with it.
            {"del:W2;page:W1;byPage:W2;own:W1:295", w("W1", "WU", 300, 250) + s + w("W2", "WD", 5, 60)},
            // Its root (over three levels) wiped: the trees under it, taken on their shape alone,
            // come back whole, the rows of their inner pages too.
            {"wipe:W1;own:W1:295;told:W1: recovered 0 rows read through its own tree;told:also holds under it 295 rows taken by their shape alone;told:Rows of W1 or a table whose definition is lost (which one could not be told)", w("W1", "WU", 300, 250)},
            {"del:W2;del:W4;page:W1;byPage:W2;byPage:W4;own:W1:295", w("W1", "WU", 300, 250) + s + w("W2", "WD", 5, 60) + s + w("W4", "WQ", 5, 60)},
            {"del:W2;del:W4;middle:W1;doubt:W1", w("W1", "WU", 300, 250) + s + w("W2", "WD", 5, 60) + s + w("W4", "WQ", 5, 60)},
        };
        int n = 0;
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%d %s", ++n, dany) << QString::fromLatin1(dany) << setup;
    }
    void treesBesideADamagedTableWithoutRowid() { arbresDanyats(); }
    // A page no tree, list nor row names any longer that reads as no page of a tree, where no tree
    // is left without a parent: the one page of a table whose row is gone, its only page wiped
    // (without rowid, or with). What it held is told lost, uncounted, whichever way the file is
    // copied, also beside a tree whose root page lost children. The wiped root of a table with rowid whose row is gone, its leaves all read and
    // told by their page, held none of its rows: it is not told.
    // Tags: WU (W1), WD (W2), RT, RG.
    void wipedPagesOfNoTree_data()
    {
        columnesArbres();
        const QString w1 = QStringLiteral("create table W1 (K text primary key, V text) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W1 select 'WUK' || i, 'WU ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString w2 = QStringLiteral("create table W2 (K text primary key, V text) without rowid;"
                                          "insert into W2 values ('WDK1', 'WD 1'), ('WDK2', 'WD 2'), ('WDK3', 'WD 3'), ('WDK4', 'WD 4'), ('WDK5', 'WD 5')");
        const QString rt = QStringLiteral("create table RT (K text, V text);insert into RT values ('RTK1', 'RT 1'), ('RTK2', 'RT 2'), ('RTK3', 'RT 3')");
        const QString rg = QStringLiteral("create table RG (K text, V text);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into RG select 'RGK' || i, 'RG ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString s = QStringLiteral(";");
        const std::pair<const char *, QString> casos[] = {
            {"del:W2;wipe:W2;told:it could not be read", w2},
            {"del:W2;wipe:W2;told:it could not be read", w1 + s + w2},
            {"del:W2;wipe:W2;compaction;told:it could not be read", w2},
            {"del:RT;wipe:RT;told:it could not be read", rt},
            {"del:RT;wipe:RT;compaction;told:it could not be read", w1 + s + rt},
            {"del:RG;wipe:RG;untold:it could not be read", rg},
            {"del:RG;wipe:RG;untold:it could not be read", w1 + s + rg},
            // Beside a tree the schema names whose root, scrambled in half, no longer names some
            // children (of a table without rowid, indexed or not; of one with rowid; of an index):
            // every child it lost is a tree no page leads to, so the page lost is not one of them.
            {"del:W2;wipe:W2;page:W1;own:W1:289;told:it could not be read", w1 + s + w2},
            {"del:RT;wipe:RT;page:W1;own:W1:289;told:it could not be read", w1 + s + rt},
            {"del:W2;wipe:W2;page:W1;keeps:W1;told:it could not be read", w1 + QStringLiteral(";create index W1V on W1 (V)") + s + w2},
            {"del:W2;wipe:W2;page:RG;told:it could not be read", rg + s + w2},
            {"del:RT;wipe:RT;page:RG;told:it could not be read", rg + s + rt},
            {"del:W2;wipe:W2;page:RGV;keeps:RG;told:it could not be read", rg + QStringLiteral(";create index RGV on RG (V)") + s + w2},
            {"del:RT;wipe:RT;page:RGV;keeps:RG;told:it could not be read", rg + QStringLiteral(";create index RGV on RG (V)") + s + rt},
            {"page:RG;zero:RG;untold:it could not be read", rg},
            // (A child its root still names, zeroed, is no child it lost.)
            {"del:W2;wipe:W2;zero:RG;told:it could not be read", rg + s + w2},
            {"del:W2;wipe:W2;zero:W1;told:it could not be read", w1 + s + w2},
            {"page:W1;zero:W1;untold:it could not be read", w1},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s%s", dany, setup.contains(QLatin1String("W1 ")) ? " beside W1" : "") << QString::fromLatin1(dany) << setup;
    }
    void wipedPagesOfNoTree() { arbresDanyats(); }
    // The pages of deleted tables wiped beside trees whose roots lost children, the recipes
    // together: two such pages beside one scrambled root, one beside two scrambled roots (a table
    // and its index, or two tables), one beside a scrambled index root only, one beside a scrambled
    // root and a zeroed leaf of it. Every row lost is told (by its table or by its page), none twice.
    // Tags: WU (W1), WD (W2), RT, RG.
    void wipedPagesBesideSeveralDamagedTrees_data()
    {
        columnesArbres();
        const QString w1 = QStringLiteral("create table W1 (K text primary key, V text) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W1 select 'WUK' || i, 'WU ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString w2 = QStringLiteral("create table W2 (K text primary key, V text) without rowid;"
                                          "insert into W2 values ('WDK1', 'WD 1'), ('WDK2', 'WD 2'), ('WDK3', 'WD 3'), ('WDK4', 'WD 4'), ('WDK5', 'WD 5')");
        const QString rt = QStringLiteral("create table RT (K text, V text);insert into RT values ('RTK1', 'RT 1'), ('RTK2', 'RT 2'), ('RTK3', 'RT 3')");
        const QString rg = QStringLiteral("create table RG (K text, V text);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into RG select 'RGK' || i, 'RG ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString rgv = QStringLiteral(";create index RGV on RG (V)");
        const QString w4 = QStringLiteral("create table W4 (K text primary key, V text) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 40) "
                                          "insert into W4 select 'WQK' || i, 'WQ ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString w5 = QStringLiteral("create table W5 (K text primary key, V text) without rowid;"
                                          "insert into W5 values ('WCK1', 'WC 1'), ('WCK2', 'WC 2'), ('WCK3', 'WC 3')");
        const QString w3 = QStringLiteral("create table W3 (K text primary key, V text) without rowid;"
                                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                          "insert into W3 select 'WTK' || i, 'WT ' || i || ' ' || hex(zeroblob(250)) from n");
        const QString s = QStringLiteral(";");
        const std::pair<const char *, QString> casos[] = {
            {"del:W2;wipe:W2;del:RT;wipe:RT;page:W1;own:W1:289;told:it could not be read", w1 + s + w2 + s + rt},
            {"del:W2;wipe:W2;del:RT;wipe:RT;page:RG;told:it could not be read", rg + s + w2 + s + rt},
            {"del:W2;wipe:W2;page:RG;page:RGV;told:it could not be read", rg + rgv + s + w2},
            {"del:RT;wipe:RT;page:RG;page:RGV;told:it could not be read", rg + rgv + s + rt},
            {"del:W2;wipe:W2;page:W1;page:RG;told:it could not be read", w1 + s + rg + s + w2},
            {"del:RT;wipe:RT;page:W1;page:RG;told:it could not be read", w1 + s + rg + s + rt},
            {"del:W2;wipe:W2;page:W1V;keeps:W1;told:it could not be read", w1 + QStringLiteral(";create index W1V on W1 (V)") + s + w2},
            {"del:RT;wipe:RT;page:RGV;keeps:RG;told:it could not be read", rg + rgv + s + rt},
            // (The zeroed leaf's rows are told with its table: the two pages are told together.)
            {"del:W2;wipe:W2;page:RG;zero:RG;told:they could not be read", rg + s + w2},
            {"del:W2;wipe:W2;page:W1;zero:W1;told:they could not be read", w1 + s + w2},
            {"del:RT;wipe:RT;del:W2;wipe:W2;page:RGV;keeps:RG;told:it could not be read", rg + rgv + s + w2 + s + rt},
            // A deleted table of two levels of W1's shape, its root wiped: its leaves, of the kind
            // and depth of the children W1's scrambled root lost (all told in doubt with W1).
            {"del:W4;wipe:W4;doubt:W1;page:W1", w1 + s + w4},
            {"del:W4;wipe:W4;doubt:W1;del:W2;wipe:W2;page:W1;told:it could not be read", w1 + s + w4 + s + w2},
            {"del:RG;wipe:RG;page:W1;own:W1:289;untold:it could not be read", w1 + s + rg},
            {"del:RG;wipe:RG;del:W2;wipe:W2;page:W1;own:W1:289;told:they could not be read;untold:it could not be read", w1 + s + rg + s + w2},
            {"del:RG;wipe:RG;del:W2;wipe:W2;told:they could not be read;untold:it could not be read", rg + s + w2},
            {"del:RG;wipe:RG;del:RT;wipe:RT;told:they could not be read;untold:it could not be read", rg + s + rt},
            {"del:RG;wipe:RG;del:RT;wipe:RT;page:W1;own:W1:289;told:they could not be read;untold:it could not be read", w1 + s + rg + s + rt},
            {"del:RG;wipe:RG;del:W2;wipe:W2;page:W1V;keeps:W1;told:they could not be read;untold:it could not be read", w1 + QStringLiteral(";create index W1V on W1 (V)") + s + rg + s + w2},
            // One deleted table wiped, another whose one page is whole.
            {"del:W2;wipe:W2;del:W5;doubt:W1;page:W1;told:it could not be read", w1 + s + w2 + s + w5},
            {"del:W2;wipe:W2;del:W5;byPage:W5;page:RG;told:it could not be read", rg + s + w2 + s + w5},
            // Beside a scrambled last leaf, some cells of a root, an inner page.
            {"del:W2;wipe:W2;leaf:W1;told:it could not be read", w1 + s + w2},
            {"del:W2;wipe:W2;cells:W1:2;told:it could not be read", w1 + s + w2},
            {"del:W2;wipe:W2;middle:W3;told:it could not be read", w3 + s + w2},
            {"del:W2;wipe:W2;page:W3;own:W3:295;told:it could not be read", w3 + s + w2},
        };
        int n = 0;
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%d %s", ++n, dany) << QString::fromLatin1(dany) << setup;
    }
    void wipedPagesBesideSeveralDamagedTrees() { arbresDanyats(); }
    // Tables without rowid of one leaf, of two levels and of three, of small rows, of rows of a
    // page or so and of rows longer than a page, each damaged by every recipe that fits it: every
    // table keeps its own rows only, or is named with the true count of what it lost (or as not
    // knowing it).
    void tablesWithoutRowidOfOtherSizes_data()
    {
        columnesArbres();
        struct Mida {
            const char *nom;
            int files;
            const char *valor;
            int nivells;
            int fulles;
            const char *extra = "";
        };
        const Mida mides[] = {
            {"one leaf", 5, "hex(zeroblob(60))", 1, 1},
            {"two levels", 300, "hex(zeroblob(60))", 2, 10},
            {"three levels", 300, "hex(zeroblob(250))", 3, 40},
            {"small rows, two levels", 1500, "''", 2, 10},
            {"rows of half a page", 60, "hex(zeroblob(900))", 2, 10},
            {"rows longer than a page", 40, "hex(zeroblob(3000))", 2, 5},
            {"two levels, indexed", 300, "hex(zeroblob(60))", 2, 10, ";create index W1V on W1 (V)"},
            {"three levels, indexed", 300, "hex(zeroblob(250))", 3, 40, ";create index W1V on W1 (V)"},
        };
        for (const Mida &m : mides) {
            const QString w1 = QStringLiteral("create table W1 (K text primary key, V text) without rowid;"
                                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                              "insert into W1 select 'WUK' || i, 'WU ' || i || ' ' || %2 from n")
                                   .arg(m.files).arg(QLatin1String(m.valor));
            const QString w2 = QStringLiteral(";create table W2 (K text primary key, V text) without rowid;"
                                              "insert into W2 values ('WDK1', 'WD 1'), ('WDK2', 'WD 2'), ('WDK3', 'WD 3')");
            // (What is told by its page: a tree whose row is gone, whole; the children of a root
            // wiped or scrambled in half whose row is gone, or that its root no longer names.)
            const QString hijos = m.nivells > 1 ? QStringLiteral(";children:W1") : QString();
            const QString perduts = m.nivells > 1 ? QStringLiteral(";lost:W1") : QString();
            const QString fullaW2 = m.nivells != 2 ? QStringLiteral(";byPage:W2") : QString();
            QStringList danys{QStringLiteral("wipe:W1"), QStringLiteral("page:W1"), QStringLiteral("del:W1;byPage:W1"),
                              QStringLiteral("del:W1;wipe:W1") + hijos, QStringLiteral("del:W1;page:W1") + perduts, QStringLiteral("cells:W1:2"),
                              QStringLiteral("del:W2;wipe:W1") + fullaW2, QStringLiteral("del:W2;wipe:W2;wipe:W1")};
            if (m.nivells > 1)
                danys << QStringLiteral("leaf:W1")
                      // (Over three levels, the trees its root lost are its own whole.)
                      // (Indexed, its index tells them its own; otherwise they and the other
                      // table's leaf are told in doubt with it.)
                      << (m.nivells > 2 ? QStringLiteral("del:W2;page:W1;own:W1:280;byPage:W2")
                          : *m.extra    ? QStringLiteral("del:W2;page:W1;keeps:W1;byPage:W2")
                                        : QStringLiteral("del:W2;page:W1;doubt:W1"));
            if (m.nivells > 2)
                danys << QStringLiteral("middle:W1") << QStringLiteral("del:W1;middle:W1;lost:W1:2");
            if (m.fulles >= 5)
                danys << QStringLiteral("zero:W1");
            // (Indexed, its index gives every row back: the leaf zeroed held none it lost.)
            if (m.fulles >= 5)
                danys << (*m.extra ? QStringLiteral("wipe:W1;zero:W1;keeps:W1") : QStringLiteral("wipe:W1;zero:W1"));
            for (const QString &d : std::as_const(danys))
                QTest::addRow("%s, %s", m.nom, qPrintable(d)) << d << w1 + QLatin1String(m.extra) + w2;
        }
    }
    void tablesWithoutRowidOfOtherSizes() { arbresDanyats(); }
    // Tables whose trees tie, nothing telling them apart: the repair gives the same copy and tells
    // the same whatever the order its hashes walk them in ("seeds"). Two added tables of Jutges'
    // shape whose indexes' pages are damaged (with their rows and Jutges' rotated too, or their
    // indexes emptied instead): the three are named together, in one order. Two pairs of tables
    // of the program's of one shape each, their indexes holding no entry and no value other tables
    // refer to in their rows: the trees are told by their pages, in the order of the pages. Two
    // added tables whose rows name the trees of two others whose rows are gone, their own indexes
    // telling their own trees: the two trees they leave are told by their pages, in that order.
    // Two trees of rows of two values, each named by two added tables of one column, and a table
    // of two columns that fits both, whose row names a tree of rows of one value, made before the
    // other table of two columns (whose row is gone) or after it: it takes neither (nothing tells
    // which is its own, and the one of the lower page is not its own for that), and is named in
    // doubt over both, whose rows are told by their page; so too where one of the two trees is
    // damaged, none of its rows readable (it may hold rows of any width), while such a tree alone
    // is the wider table's; so too where one narrower table only names the other tree (it fits
    // the tree the wider table's row names). So is such a table that the wider rows of the trees
    // two added tables of one column name both fit, whose row names the tree of the first of them
    // in the schema or of the second: it is swapped with neither. Two added tables of one column
    // whose rows name the trees of Grups and Vincles, whose indexes hold no entry: each pair is
    // named, in one order.
    // Three added tables rotated, the indexes of two emptied: the third's index tells its own
    // tree, and the two others, whose rows and indexes tell nothing of the two trees left, are each
    // made without rows and named in doubt over both (their own rows right and the others'
    // swapped, or the three rotated: one guess either way).
    void sameRepairWhateverTheHashOrder_data()
    {
        columnesArbres();
        const auto jutges = [](const char *nom, const char *tag) {
            return QStringLiteral("create table %1 (A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, H BOOLEAN NOT NULL DEFAULT 0);"
                                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) insert into %1 select '%2 ' || i, "
                                  "null, null, null, 0, '%2-' || i, null, 0 from n;create index %1A on %1 (A)")
                .arg(QLatin1String(nom), QLatin1String(tag));
        };
        const QString dues = jutges("Afegida", "AFEGIDA") + QLatin1Char(';') + jutges("Afegida2", "SEGONA");
        const auto text = [](const char *nom, const char *tag) {
            return QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                  "insert into %1 select '%2 ' || i from n;create index %1A on %1 (A);")
                .arg(QLatin1String(nom), QLatin1String(tag));
        };
        const char *tres = ";doubt:Afegida;doubt:Afegida2;doubt:Jutges;seeds";
        for (const char *s : {"page:AfegidaA;page:Afegida2A", "Afegida>Jutges;Jutges>Afegida2;Afegida2>Afegida;page:AfegidaA;page:Afegida2A",
                              "empty:AfegidaA;empty:Afegida2A;Afegida>Jutges;Jutges>Afegida"})
            QTest::addRow("two added of Jutges' shape, %s", s) << QString::fromLatin1(s) + QLatin1String(tres) << dues;
        QTest::newRow("Grups and Vincles, Concurs and PenEquip, their indexes emptied")
            << QStringLiteral("empty:Grups_Fila;empty:Vincles_Fila;empty:Concurs_Fila;empty:PenEquip_Fila;seeds")
            << QStringLiteral("update gim set Grup = null;update Rot set Grup = null;update Concurs set Categoria = 'Sense', Control = null");
        // (The wider table made before the other, or after it: the two trees' pages change places.)
        const QString empat = QStringLiteral("Una>Ampla;Dues>Ampla;Ampla>Una;Tres>Altra;Quatre>Altra;del:Altra;doubt:Ampla;own:Ampla:0;"
                                             "told:Rows of Ampla or a table whose definition is lost (which one could not be told): the trees "
                                             "on pages 71, 72 hold rows of its shape that fit it alike, and nothing tells which of them is its own;"
                                             "told:Page 71: %1 rows of Ampla or a table whose definition is lost (which one could not be told);"
                                             "told:Page 72: %1 rows of Ampla or a table whose definition is lost (which one could not be told);seeds");
        QString amples;
        for (const char *t : {"Una", "Dues", "Tres", "Quatre"})
            amples += QStringLiteral("create table %1 (A TEXT);insert into %1 values ('%1 1'), ('%1 2');").arg(QLatin1String(t));
        for (const char *t : {"Ampla", "Altra"})
            amples += QStringLiteral("create table %1 (A TEXT, B TEXT);insert into %1 values ('%1 1', 'B'), ('%1 2', 'B');").arg(QLatin1String(t));
        QTest::newRow("two trees of wider rows, each named by two narrower tables") << empat.arg(2) << amples.chopped(1);
        // (One of the two trees damaged, none of its rows readable: it may hold rows of any width,
        // and still ties with the other.)
        QTest::newRow("two trees of wider rows, each named by two narrower tables, the wider table's own damaged")
            << empat.arg(2) + QStringLiteral(";page:Ampla") << amples.chopped(1);
        QTest::newRow("two trees of wider rows, each named by two narrower tables, the other's damaged")
            << empat.arg(2) + QStringLiteral(";page:Altra") << amples.chopped(1);
        // (The other tree named by one narrower table only, which fits the tree the wider table's
        // row names: that those two rows were swapped is one guess; the first tree, whole or
        // damaged, ties with the other.)
        const QString deTres = QStringLiteral("Una>Ampla;Dues>Ampla;Ampla>Una;Tres>Altra;del:Altra;doubt:Ampla;own:Ampla:0;"
                                              "told:Rows of Ampla or a table whose definition is lost (which one could not be told): the trees "
                                              "on pages 70, 71 hold rows of its shape;seeds");
        const QString sensQuatre = QString(amples).remove(QStringLiteral("create table Quatre (A TEXT);insert into Quatre values ('Quatre 1'), ('Quatre 2');"));
        QTest::newRow("two trees of wider rows, one named by two narrower tables, the other by one") << deTres << sensQuatre.chopped(1);
        QTest::newRow("two trees of wider rows, one named by two narrower tables and damaged, the other by one")
            << deTres + QStringLiteral(";page:Ampla") << sensQuatre.chopped(1);
        // (Such a tree alone, two narrower tables naming it, the wider table's row naming the tree
        // of one of them: it is the wider table's, which is told what it could not read there.)
        QTest::newRow("a damaged tree of wider rows named by two narrower tables")
            << QStringLiteral("Una>Ampla;Dues>Ampla;Ampla>Una;page:Ampla;own:Ampla:0;told:Ampla: recovered 0 rows;seeds")
            << QStringLiteral("create table Una (A TEXT);insert into Una values ('Una 1'), ('Una 2');create table Dues (A TEXT);"
                              "insert into Dues values ('Dues 1'), ('Dues 2');create table Ampla (A TEXT, B TEXT);"
                              "insert into Ampla values ('Ampla 1', 'B'), ('Ampla 2', 'B')");
        // Tables of one column (A) then of two (A, B), made in that order, of six rows each.
        const auto sisFiles = [](const QStringList &estretes, const QStringList &amples) {
            QStringList sql;
            for (const QString &t : estretes)
                sql << QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                      "insert into %1 select '%1 ' || i from n").arg(t);
            for (const QString &t : amples)
                sql << QStringLiteral("create table %1 (A TEXT, B TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                      "insert into %1 select '%1 ' || i, 'B' || i from n").arg(t);
            return sql.join(QLatin1Char(';'));
        };
        QTest::newRow("two trees of wider rows, each named by two narrower tables, the other wider table made first")
            << empat.arg(6) << sisFiles({QStringLiteral("Una"), QStringLiteral("Dues"), QStringLiteral("Tres"), QStringLiteral("Quatre")},
                                        {QStringLiteral("Altra"), QStringLiteral("Ampla")});
        // Two tables of one column whose rows name the trees of two of two columns, one of which
        // (whose row is gone) is of no table then, and the other's row names the tree of one of
        // them, the first in the schema or the second: nothing tells which of the two it was swapped
        // with.
        const QString parella = QStringLiteral("del:Altra;doubt:Ampla;own:Ampla:0;own:Una:0;own:Dues:0;"
                                               "told:Rows of Ampla or a table whose definition is lost (which one could not be told): the trees "
                                               "on pages 69, 70 hold rows of its shape that fit it alike, and nothing tells which of them is its own;"
                                               "told:Page 69: 6 rows of Ampla or a table whose definition is lost (which one could not be told);"
                                               "told:Page 70: 6 rows of Ampla or a table whose definition is lost (which one could not be told);seeds");
        const QString unaIDues = sisFiles({QStringLiteral("Una"), QStringLiteral("Dues")}, {QStringLiteral("Altra"), QStringLiteral("Ampla")});
        QTest::newRow("two narrower tables naming trees of wider rows, the wider table's naming the second's tree")
            << QStringLiteral("Una>Altra;Dues>Ampla;Ampla>Dues;") + parella << unaIDues;
        QTest::newRow("two narrower tables naming trees of wider rows, the wider table's naming the first's tree")
            << QStringLiteral("Una>Ampla;Dues>Altra;Ampla>Una;") + parella << unaIDues;
        QTest::newRow("two added naming the trees of Grups and Vincles")
            << QStringLiteral("Afegida>Grups;Afegida2>Vincles;empty:Grups_Fila;empty:Vincles_Fila;doubt:Afegida;doubt:Grups;doubt:Afegida2;"
                              "doubt:Vincles;seeds")
            << QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2');"
                              "create table Afegida2 (A TEXT);insert into Afegida2 values ('SEGONA 1'), ('SEGONA 2')");
        QTest::newRow("three added rotated, two of their indexes emptied")
            << QStringLiteral("empty:AfegidaA;empty:Afegida2A;Afegida>Afegida2;Afegida2>Afegida3;Afegida3>Afegida;keeps:Afegida3;doubt:Afegida;"
                              "doubt:Afegida2;own:Afegida:0;own:Afegida2:0;"
                              "told:Rows of Afegida or Afegida2 (which one could not be told): the trees on pages 67, 69 hold rows of its shape;"
                              "told:Rows of Afegida2 or Afegida (which one could not be told): the trees on pages 67, 69 hold rows of its shape;"
                              "told:Page 67: 6 rows of Afegida or Afegida2 (which one could not be told);"
                              "told:Page 69: 6 rows of Afegida or Afegida2 (which one could not be told);untold:Page 67: 6 rows of Afegida2;"
                              "untold:Page 69: 6 rows of Afegida2;untold:it holds the rows of the tree its definition names;seeds")
            << (text("Afegida", "AFEGIDA") + text("Afegida2", "SEGONA") + text("Afegida3", "TERCERA")).chopped(1);
        QTest::newRow("two added naming the trees of two whose rows are gone")
            << QStringLiteral("Afegida>Afegida3;del:Afegida3;Afegida2>Afegida4;del:Afegida4;keeps:Afegida;keeps:Afegida2;seeds")
            << (text("Afegida", "AFEGIDA") + text("Afegida2", "SEGONA") + text("Afegida3", "TERCERA") + text("Afegida4", "QUARTA")).chopped(1);
    }
    void sameRepairWhateverTheHashOrder() { arbresDanyats(); }
    // Grups and Vincles, of one shape, of many pages each, their root pages scrambled whole: the
    // leaves of both are dozens of trees either table fits, which tie in many matchings alike. The
    // repair weighs them in one order whatever the hashes' seed: one copy, one loss told.
    void tiedTreesWeighedInOneOrder()
    {
        QString setup;
        for (const char *t : {"Grups (Grup) select 'GRUPS ", "Vincles (Vincle) select 'VINCLES "})
            setup += QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) insert into %1' || i || ' ' "
                                    "|| hex(zeroblob(100)) from n;")
                         .arg(QLatin1String(t));
        const QString path = copaOberta(QStringLiteral("ties"), 0, setup.chopped(1));
        QVERIFY(!path.isEmpty());
        const QHash<QString, qint64> arrel = arrels(path);
        for (const char *t : {"Grups", "Vincles"}) {
            QVERIFY(arrel.value(QLatin1String(t)) > 1);
            danyarPagina(path, arrel.value(QLatin1String(t)), true);
        }
        reparacioSenseLlavor(path);
    }

    // A table's root page scrambled whole beside tables of its shape: it is named with what it
    // lost, and a table of its shape that lost nothing is not put in doubt for it. A table added
    // by the user of a width none of the program's has (or of one of theirs), of a few rows or of
    // many pages: its rows are its own or told by their page, none given to another table.
    void wipedRootPages_data()
    {
        columnesArbres();
        const auto ampla = [](int columnes, int files) {
            QStringList cols, valors;
            for (int c = 0; c < columnes; ++c) {
                cols << QStringLiteral("C%1 TEXT").arg(c);
                valors << (c == 0 ? QStringLiteral("'AMPLA ' || i || ' ' || hex(zeroblob(40))") : QStringLiteral("'A%1-' || i").arg(c));
            }
            return QStringLiteral("create table Ampla (%1);with recursive n(i) as (select 1 union all select i + 1 from n where i < %2) "
                                  "insert into Ampla select %3 from n")
                .arg(cols.join(QStringLiteral(", ")))
                .arg(files)
                .arg(valors.join(QStringLiteral(", ")));
        };
        for (const int columnes : {24, 67})
            for (const int files : {6, 300})
                QTest::addRow("wipe:Ampla, %d columns, %d rows", columnes, files) << QStringLiteral("wipe:Ampla") << ampla(columnes, files);
        // Grups of many pages in a file without the indexes over its rows, its root page scrambled
        // whole: the tree the matching gives it instead is one of its leaves (the groups the
        // gymnasts refer to are there), how many it held cannot be told, and the others are told
        // by their page as its rows or of a table whose definition is lost; Vincles, whose own tree
        // holds none of those groups, is not in doubt. Beside an added table of its shape, and
        // beside a partial index of Grups' (of some of its rows, or of none).
        const QString grupsGran = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                                 "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        for (const char *extra : {"", ";create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2')", ";copy:Vincles",
                                  ";create index GrupsP on Grups (Grup) where Grup > 'GRUP 4'", ";create index GrupsP on Grups (Grup) where Grup = 'CAP GRUP'"})
            QTest::addRow("v20;wipe:Grups, many pages%s", extra) << QStringLiteral("v20;wipe:Grups;clear:Vincles") << grupsGran + QLatin1String(extra);
        // The same in a file with those indexes, of a few rows or of many pages.
        for (const char *extra : {"", ";create index GrupsP on Grups (Grup) where Grup > 'GRUP 4'"})
            for (const bool gran : {false, true})
                QTest::addRow("wipe:Grups%s%s", gran ? ", many pages" : "", extra)
                    << QStringLiteral("wipe:Grups;clear:Vincles") << (gran ? grupsGran : QStringLiteral("select 1")) + QLatin1String(extra);
    }
    void wipedRootPages() { arbresDanyats(); }

    // Three rows of one shape rotated (each naming the next one's tree), two of the program's and a
    // copy of one of them added by the user (with its indexes, named as the program's but for the
    // table, or none), both ways round: each keeps its own rows, or is named with the other table
    // its tree cannot be told from; none takes another's rows without a word. So too in a file of
    // the earlier layout (no index over the rows of the two, brought back after the first open),
    // beside Entrenador whose own index tells its tree, the copy without an index (PenEquip, given
    // the tree left over, is not told as holding the rows of the tree its row names; nor is it given
    // a tree whose rows hold a value in its column that stands for the rowid, which it would lose).
    void rotatedWithAnAddedTableOfTheirShape_data()
    {
        columnesArbres();
        const auto rotacions = [](const QString &x, const QString &y) {
            const QString z = QStringLiteral("Afegida");
            return QStringList{QStringLiteral("%1>%2;%2>%3;%3>%1").arg(x, y, z), QStringLiteral("%1>%3;%3>%2;%2>%1").arg(x, y, z)};
        };
        const std::pair<const char *, const char *> taules[] = {{"Grups", "Vincles"}, {"Entrenador", "PenEquip"}};
        for (const auto &[a, b] : taules)
            for (const char *de : {a, b})
                for (const bool indexada : {true, false})
                    for (const QString &rotacio : rotacions(QLatin1String(a), QLatin1String(b)))
                        QTest::addRow("%s, a copy of %s%s", qPrintable(rotacio), de, indexada ? "" : ", not indexed")
                            << rotacio << QStringLiteral("copy:%1%2").arg(QLatin1String(de), indexada ? QString() : QStringLiteral(";noindex:Afegida"));
        for (const char *de : {"Entrenador", "PenEquip"})
            for (const QString &rotacio : rotacions(QStringLiteral("Entrenador"), QStringLiteral("PenEquip")))
                QTest::addRow("%s, a copy of %s, not indexed, version 20", qPrintable(rotacio), de)
                    << QStringLiteral("v20;%1;untold:Rows of PenEquip or a table whose definition is lost").arg(rotacio)
                    << QStringLiteral("copy:%1;noindex:Afegida").arg(QLatin1String(de));
    }
    void rotatedWithAnAddedTableOfTheirShape() { arbresDanyats(); }

    // A table's line where its damage leaves in doubt what it held: an empty table whose tree an
    // indexed added table's row names (their rows naming each other's trees), or whose tree another
    // table's row names too, lost nothing and has no line; a table of many pages whose root page was
    // damaged (its tree named by its own row, by a row without its text, or by an added table's row
    // while its row names the added table's) that got every row back from the pages no parent leads
    // to says so, and that how many it held cannot be told, telling none of them by its page; one
    // that lost a page of rows besides says that some were lost.
    void lossesToldPerTable_data()
    {
        columnesArbres();
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("linia");  // the table's line, after its name ("" none)
        const QString afegida = QStringLiteral("create table Afegida (%1);with recursive n(i) as (select 1 union all select i + 1 from n "
                                               "where i < 6) insert into Afegida select %2 from n;create index AfegidaA on Afegida (A)");
        const QString deJutges = afegida.arg(QStringLiteral("A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, H BOOLEAN NOT NULL DEFAULT 0"),
                                             QStringLiteral("'AFEGIDA ' || i, null, null, null, 0, 'X-' || i, null, 0"));
        const QString deGrups = afegida.arg(QStringLiteral("A TEXT"), QStringLiteral("'AFEGIDA ' || i"));
        // Grups of 300 rows on many pages (its root holding only the pointers to them).
        const QString grups = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                             "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        const QString totes = QStringLiteral("recovered 300 rows; how many it held could not be told, so some may be lost");
        QTest::newRow("empty, swapped with an indexed added table")
            << QStringLiteral("Afegida>Jutges;Jutges>Afegida;keeps:Afegida") << deJutges + QStringLiteral(";delete from Jutges")
            << QStringLiteral("Jutges") << QString();
        QTest::newRow("empty, its tree named by another's row too")
            << QStringLiteral("Jutges>Conjunts;keeps:Jutges") << QStringLiteral("delete from Horari; delete from Grups; delete from Conjunts")
            << QStringLiteral("Conjunts") << QString();
        QTest::newRow("root damaged") << QStringLiteral("page:Grups;keeps:Grups") << grups << QStringLiteral("Grups") << totes;
        // Scrambled whole (no tree is read there): its leaves are found without it, and its whole
        // index counts what it held; it got every row back.
        QTest::newRow("root scrambled whole") << QStringLiteral("wipe:Grups;keeps:Grups") << grups << QStringLiteral("Grups") << QString();
        QTest::newRow("root damaged, its row without its text")
            << QStringLiteral("null:Grups;page:Grups;keeps:Grups") << grups << QStringLiteral("Grups")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with 300 rows recovered; how many it "
                              "held could not be told, so some may be lost");
        QTest::newRow("root damaged, swapped with an indexed added table")
            << QStringLiteral("Afegida>Grups;Grups>Afegida;page:Grups;keeps:Grups;keeps:Afegida") << deGrups + QLatin1Char(';') + grups
            << QStringLiteral("Grups") << totes;
        QTest::newRow("root damaged, a page of rows gone")
            << QStringLiteral("page:Grups;zero:Grups") << grups << QStringLiteral("Grups") << QStringLiteral("recovered 282 rows; some were lost");
        // Both roots damaged, the two tables' rows naming each other's trees: each index tells its
        // rows, and what came back is not weighed against the other's tree.
        QTest::newRow("root damaged, swapped with an indexed added table whose root is damaged too")
            << QStringLiteral("Afegida>Grups;Grups>Afegida;page:Afegida;page:Grups;keeps:Afegida;own:Afegida:300")
            << QStringLiteral("create table Afegida (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                              "insert into Afegida select 'AFEGIDA ' || i || ' ' || hex(zeroblob(100)) from n;create index AfegidaA on Afegida (A);")
                   + grups
            << QStringLiteral("Afegida") << totes;
        // Of one page, that page damaged: none of its rows could be read, and its whole index does
        // not tell what it held (with no row read, one that lost entries reads as whole as it);
        // beside a table of the user's named as it but for case too. (The row of no group that the
        // open makes after is none recovered.)
        QTest::newRow("one page, damaged") << QStringLiteral("page:Grups") << QString() << QStringLiteral("Grups") << QStringLiteral("recovered 0 rows; how many it held could not be told, so some may be lost");
        QTest::newRow("one page, damaged, a table of the user's named as it but for case")
            << QStringLiteral("page:Grups;name:Afegida>grups") << afegida.arg(QStringLiteral("Grup TEXT, A TEXT"), QStringLiteral("'AFEGIDA ' || i, 'B'"))
            << QStringLiteral("Grups") << QStringLiteral("recovered 0 rows; how many it held could not be told, so some may be lost");
        // gim's root page damaged beside a table of the user's named as it but for case (of its
        // columns and rows, or of others): what gim held is what its own whole indexes count.
        QTest::newRow("root damaged, a table of the user's of its columns named as it but for case")
            << QStringLiteral("page:gim;twin:Afegida>GIM") << QStringLiteral("copy:gim") << QStringLiteral("gim") << QStringLiteral("recovered 20 of 40 rows");
        QTest::newRow("root damaged, a table of the user's of other columns named as it but for case")
            << QStringLiteral("page:gim;twin:Afegida>GIM") << afegida.arg(QStringLiteral("A TEXT, B INTEGER"), QStringLiteral("'AFEGIDA ' || i, i"))
            << QStringLiteral("gim") << QStringLiteral("recovered 20 of 40 rows");
        // Its row gone and its root damaged: a leaf no parent leads to is not known to be all it
        // held; the others come back to it where its whole index holds their rows, and what it held
        // is what that index counts.
        QTest::newRow("root damaged, its row gone")
            << QStringLiteral("del:Grups;page:Grups") << grups << QStringLiteral("Grups")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with 300 of 300 rows recovered");
        QTest::newRow("root damaged, its row gone, a page of rows gone")
            << QStringLiteral("del:Grups;page:Grups;zero:Grups") << grups << QStringLiteral("Grups")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with 282 of 300 rows recovered");
        // So a table no other refers to, whose leaves nothing but its index tells apart; and two
        // tables of one shape, each with its whole index: each leaf (and the rows the damaged root
        // still leads to) goes to the table whose index holds its rows, each gets all it held.
        const QString vincles = QStringLiteral(";with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                               "insert into Vincles (Vincle) select 'VINCLES ' || i || ' ' || hex(zeroblob(100)) from n");
        QTest::newRow("root damaged, its row gone, a table no other refers to")
            << QStringLiteral("del:Vincles;page:Vincles") << grups + vincles << QStringLiteral("Vincles")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with 308 of 308 rows recovered");
        for (const char *taula : {"Grups", "Vincles"})
            QTest::addRow("roots damaged, the rows of two tables of one shape gone: %s", taula)
                << QStringLiteral("del:Grups;page:Grups;del:Vincles;page:Vincles") << grups + vincles << QString::fromLatin1(taula)
                << QStringLiteral("its definition was lost; it was made again as the program defines it, with %1 of %1 rows recovered")
                       .arg(qstrcmp(taula, "Grups") == 0 ? 300 : 308);
        QTest::newRow("root damaged, its row gone, beside a table of its shape whose root is damaged")
            << QStringLiteral("del:Grups;page:Grups;page:Vincles") << grups + vincles << QStringLiteral("Grups")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with 300 of 300 rows recovered");
    }
    // A table whose root is damaged, its row whole, beside another table of its shape whose row is
    // gone: where it keeps every row its whole index has an entry for, it lost none (no line).
    void countsToldBesideATableOfItsShape_data()
    {
        columnesArbres();
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("linia");  // the table's line, after its name ("" none)
        const auto gran = [](const char *nom, const char *rowid) {
            return QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                  "insert into %1 (rowid, A) select %2, '%1 ' || i || ' ' || hex(zeroblob(100)) from n;create index %1A on %1 (A)")
                .arg(QString::fromLatin1(nom), QString::fromLatin1(rowid));
        };
        QTest::newRow("another table of its shape lost its row")
            << QStringLiteral("del:Alfa;page:Beta") << gran("Alfa", "2 * i - 1") + QLatin1Char(';') + gran("Beta", "2 * i") << QStringLiteral("Beta")
            << QString();
    }
    void countsToldBesideATableOfItsShape() { liniaDeLaTaula(); }
    // The competition's settings (Dades: one row, no index) beside a table of the user's of its very
    // columns (its row under another rowid, with a title of its own), their schema rows damaged;
    // or the two rows naming each other's trees, the user's table of no rows, of one column, or
    // wider than Dades. Each keeps its own row, or the two are named together.
    void settingsBesideAddedTables_data()
    {
        columnesArbres();
        const QString copia = QStringLiteral("copy:Dades;update Afegida set Titol = 'AFEGIDA'");
        const QString igual = QStringLiteral("copy:Dades;update Afegida set rowid = (select rowid from Dades)");
        const std::pair<const char *, QString> casos[] = {
            {"del:Dades;keeps:Afegida", copia},
            {"garble:Dades;keeps:Afegida", copia},
            {"null:Dades;keeps:Afegida", copia},
            // Dades' row gone, the user's naming Dades' tree: nothing tells whose each tree is.
            {"Afegida>Dades;del:Dades;doubt:Dades;doubt:Afegida", copia},
            // Dades' row garbled or without its text, naming its own tree with the user's row.
            {"Afegida>Dades;garble:Dades;keeps:Afegida", copia},
            {"Afegida>Dades;null:Dades;keeps:Afegida", copia},
            {"first:Afegida;del:Dades;keeps:Afegida", copia},
            // Dades whole beside it, another table's row gone: each keeps its own.
            {"del:Vincles;keeps:Afegida", copia},
            {"del:Dades", igual},
            {"Afegida>Dades;del:Dades;doubt:Dades;doubt:Afegida", igual},
            // Swapped: the user's table of no rows, of one column or of Dades' columns; wider than
            // Dades, of its row or of none.
            {"Afegida>Dades;Dades>Afegida", QStringLiteral("create table Afegida (A TEXT)")},
            {"Afegida>Dades;Dades>Afegida", QStringLiteral("create table Afegida (A TEXT);layout:20")},
            {"Afegida>Dades;Dades>Afegida", QStringLiteral("copy:Dades;delete from Afegida")},
            {"Afegida>Dades;Dades>Afegida;keeps:Afegida", QStringLiteral("create table Afegida as select *, 'AFEGIDA' as Extra from Dades")},
            {"Afegida>Dades;Dades>Afegida", QStringLiteral("create table Afegida as select *, 'AFEGIDA' as Extra from Dades where 0")},
            {"Afegida>Dades;Dades>Afegida;keeps:Afegida", QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2')")},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s, %s", dany, qPrintable(setup.left(60))) << QString::fromLatin1(dany) << setup;
    }
    void settingsBesideAddedTables() { arbresDanyats(); }
    // A table whose root page was scrambled whole: of three levels (its root leading to interior
    // pages), indexed over every row or not; of one page, beside an added table of its shape whose
    // row is gone; of one page whose first cells were scrambled, or a row of which was given a key
    // past the next rows'. What it got back and what it held are told where they can be.
    void wipedRootsToldPerTable_data()
    {
        columnesArbres();
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("linia");  // the table's line, after its name ("" none)
        // Rows of some 3,600 bytes, one a leaf: some 600 leaves need more than one interior page.
        const auto alta = [](bool indexada) {
            return QStringLiteral("create table Alfa (A TEXT, B INTEGER);with recursive n(i) as (select 1 union all select i + 1 from n "
                                  "where i < 600) insert into Alfa select 'ALFA ' || i || ' ' || hex(zeroblob(1800)), i from n%1")
                .arg(indexada ? QStringLiteral(";create index AlfaB on Alfa (B)") : QString());
        };
        QTest::newRow("three levels, indexed") << QStringLiteral("wipe:Alfa;keeps:Alfa") << alta(true) << QStringLiteral("Alfa") << QString();
        QTest::newRow("three levels, indexed, a leaf of rows gone")
            << QStringLiteral("wipe:Alfa;zero:Alfa") << alta(true) << QStringLiteral("Alfa") << QStringLiteral("recovered 599 of 600 rows");
        // (Not indexed: its loose subtrees are told by their page, none given it; nothing tells how
        // many rows it held.)
        QTest::newRow("three levels, not indexed") << QStringLiteral("wipe:Alfa") << alta(false) << QStringLiteral("Alfa")
                                                   << QStringLiteral("recovered 0 rows; how many it held could not be told, so some may be lost");
        // A cell of its root scrambled (the page of an inner page it led to): the subtree left
        // loose comes back to it, by its whole index, or as rows of its one shape.
        QTest::newRow("three levels, indexed, a cell of its root") << QStringLiteral("cells:Alfa:1;keeps:Alfa") << alta(true) << QStringLiteral("Alfa") << QString();
        QTest::newRow("three levels, not indexed, a cell of its root")
            << QStringLiteral("cells:Alfa:1") << alta(false) << QStringLiteral("Alfa")
            << QStringLiteral("recovered 600 rows; how many it held could not be told, so some may be lost");
        // A table of one page whose first cells are scrambled (rows no longer in the order of their
        // keys there, so that the engine's search by rowid goes astray on the page): every row past
        // them is read, by its whole index, and none is told lost but those. (Its first row, which
        // the open makes again where it is lost, moved past them.)
        QTest::newRow("one page, three cells scrambled")
            << QStringLiteral("cells:Grups:3") << QStringLiteral("update Grups set rowid = 100 where rowid = 1") << QStringLiteral("Grups")
            << QStringLiteral("recovered 6 of 9 rows");
        // A row of one page under a key it never had, past the next rows' (the page's keys out of
        // order): the rows past it that the engine's search by rowid misses are read again from
        // the row before them and taken where the table's whole index holds them; that row, which
        // no index holds under its key, is not taken, nor is any such row of a table without one.
        QTest::newRow("one page, a row under another key") << QStringLiteral("key:Grups:2:120") << QString() << QStringLiteral("Grups")
                                                            << QStringLiteral("recovered 8 of 9 rows");
        QTest::newRow("one page, not indexed, a row under another key")
            << QStringLiteral("key:Afegida:2:120")
            << QStringLiteral("create table Afegida (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 9) "
                              "insert into Afegida select 'AFEGIDA ' || i from n")
            << QStringLiteral("Afegida") << QStringLiteral("recovered 7 of 9 rows");
        // Of one page, beside an added table of its shape whose row is gone: none of its rows read,
        // its index, whole or lacking some entries, does not tell what it held (nothing read shows
        // which); that table's rows, which its index refuses, are not told as its own.
        for (const char *index : {"", "part:Grups_Fila:rowid > 3;"})
            QTest::addRow("one page, beside an added table whose row is gone%s", *index ? ", its index lacking entries" : "")
                << QString::fromLatin1(index) + QStringLiteral("wipe:Grups;del:Beta")
                << QStringLiteral("create table Beta (A TEXT);insert into Beta values ('BETA 1'), ('BETA 2'), ('BETA 3')") << QStringLiteral("Grups")
                << QStringLiteral("recovered 0 rows; how many it held could not be told, so some may be lost");
        // A table whose one page is scrambled, none of its rows read: no index of it tells what it
        // held, as one that lost entries (some or all) reads as whole as a whole one. So too for an
        // empty table, of a whole index or none: nothing tells whether it held any.
        const auto vacua = [](bool buidada, bool indexada) {
            return QStringLiteral("create table Vac (A TEXT);%1%2")
                .arg(buidada ? QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) insert into Vac "
                                              "select 'VAC ' || i || hex(zeroblob(60)) from n;")
                             : QString(),
                     indexada ? QStringLiteral("create index VacA on Vac (A);") : QString())
                + (buidada ? QStringLiteral("delete from Vac") : QStringLiteral("select 1"));
        };
        const QString sensePrueba = QStringLiteral("recovered 0 rows; how many it held could not be told, so some may be lost");
        QTest::newRow("empty, indexed") << QStringLiteral("wipe:Vac") << vacua(false, true) << QStringLiteral("Vac") << sensePrueba;
        QTest::newRow("emptied of 300 rows, indexed") << QStringLiteral("wipe:Vac") << vacua(true, true) << QStringLiteral("Vac") << sensePrueba;
        QTest::newRow("emptied of 300 rows, not indexed") << QStringLiteral("wipe:Vac") << vacua(true, false) << QStringLiteral("Vac") << sensePrueba;
        // Six rows, its index emptied or lacking some entries: its count is not the index's.
        const QString sis = QStringLiteral("create table Vac (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                           "insert into Vac select 'VAC ' || i from n;create index VacA on Vac (A)");
        for (const char *index : {"empty:VacA", "part:VacA:rowid % 2 = 0", "part:VacA:rowid > 1"})
            QTest::addRow("six rows, %s", index) << QString::fromLatin1(index) + QStringLiteral(";wipe:Vac") << sis << QStringLiteral("Vac") << sensePrueba;
        // Swapped with a table of another count, both trees damaged so that no row of either is
        // read: the table whose root was wiped is told neither the other's count nor its own
        // index's (whole here, but nothing read shows it so).
        for (const char *taula : {"Grups", "Vincles"})
            QTest::addRow("swapped, both damaged, %s's root wiped", taula)
                << QStringLiteral("Grups>Vincles;Vincles>Grups;wipe:%1;page:%2").arg(QLatin1String(taula), QLatin1String(taula == QByteArray("Grups") ? "Vincles" : "Grups"))
                << QStringLiteral("insert into Grups (Grup) values ('GX 1'), ('GX 2')") << QString::fromLatin1(taula) << sensePrueba;
        const QString grups300 = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                                "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        QTest::newRow("300 rows, index lacking a third") << QStringLiteral("part:Grups_Fila:rowid <= 100;wipe:Grups") << grups300
                                                         << QStringLiteral("Grups")
                                                         << QStringLiteral("no tree of rows could be told to be its own; the repaired copy holds none of its rows; the rows "
                                                                           "of its shape on pages 78, 80, 83, 85, 87, 89, 91, 92, 94, 96, 98, 100 (told below) "
                                                                           "may be its own; the damaged file keeps them");
        // Its index emptied: that it held none is not told; it is named with its loose leaves,
        // whose rows nothing but their shape tells its own (one of a table whose row is gone reads
        // alike), told by their page.
        QTest::newRow("300 rows, index emptied") << QStringLiteral("empty:Grups_Fila;wipe:Grups") << grups300 << QStringLiteral("Grups")
                                                 << QStringLiteral("no tree of rows could be told to be its own; the repaired copy holds none of its rows; the rows "
                                                                   "of its shape on pages 69, 70, 71, 73, 75, 78, 80, 83, 85, 87, 89, 91, 92, 94, 96, 98, 100 "
                                                                   "(told below) may be its own; the damaged file keeps them");
    }
    void wipedRootsToldPerTable() { liniaDeLaTaula(); }
    void lossesToldPerTable()
    {
        liniaDeLaTaula();
        if (QTest::currentTestFailed())
            return;
        QStringList perPagina;
        for (const QString &l : contat.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Page ")))
                perPagina << l;
        QVERIFY2(perPagina.isEmpty(), qPrintable(contat));
    }

    // An added table whose index refuses the rows of the tree its row names, which go to the table
    // of the program's named with it, while its own tree is damaged and no row names it (that
    // table's row gone): what it held is not known, and its line says it lost them.
    void refusedTreeToldPerTable_data()
    {
        columnesArbres();
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("linia");
        QTest::newRow("its rows' tree damaged, Jutges' row gone")
            << QStringLiteral("Afegida>Jutges;del:Jutges;page:Afegida;doubt:Afegida;doubt:Jutges;own:Afegida:0")
            << QStringLiteral("create table Afegida (A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, H BOOLEAN NOT NULL DEFAULT 0);"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) insert into Afegida "
                              "select 'AFEGIDA ' || i, null, null, null, 0, 'X-' || i, null, 0 from n;create index AfegidaA on Afegida (A)")
            << QStringLiteral("Afegida") << QStringLiteral("recovered 0 rows; how many it held could not be told, so some may be lost");
    }
    void refusedTreeToldPerTable() { liniaDeLaTaula(); }

    // Rows whose table could not be told are told once, with the tables they may be of: a table of
    // no rows found that is named with another whose tree nothing tells from its own says that its
    // rows may be those the other holds, not that none was found; the leaves of two damaged trees of
    // tables of one shape come back to the table whose whole index holds their rows, or are told
    // as rows of one of those tables; those no such index holds (of a table of that shape whose
    // row is gone and whose root page is lost) as rows of a table that could not be told.
    void rowsInDoubtToldOnce_data()
    {
        columnesArbres();
        QTest::addColumn<QString>("taula");
        QTest::addColumn<QString>("linia");    // the table's line, after its name
        QTest::addColumn<QString>("pagines");  // what each line of rows told by their page says after its number ("" none)
        const QString jutges = QStringLiteral("create table Afegida (A TEXT, B TEXT, C TEXT, D TEXT, E INTEGER, F TEXT, G INTEGER, H BOOLEAN NOT NULL DEFAULT 0);"
                                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                              "insert into Afegida (rowid, A, F, H) select 100 + i, 'AFEGIDA ' || i, 'X-' || i, 0 from n;"
                                              "create index AfegidaA on Afegida (A)");
        const auto gran = [](const char *nom, const char *tag, bool indexada) {
            return QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                  "insert into %1 (rowid, A) select i, '%2 ' || i || ' ' || hex(zeroblob(100)) from n%3")
                .arg(QString::fromUtf8(nom), QString::fromUtf8(tag), indexada ? QStringLiteral(";create index %1A on %1 (A)").arg(QString::fromUtf8(nom)) : QString());
        };
        QTest::newRow("its row gone, the added table's naming its tree, whose own is damaged")
            << QStringLiteral("Afegida>Jutges;del:Jutges;page:Afegida;doubt:Afegida;doubt:Jutges") << jutges << QStringLiteral("Jutges")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with 6 of 6 rows recovered")
            << QStringLiteral("6 rows of a table that could not be told are lost");
        QTest::newRow("the same, the added table not indexed")
            << QStringLiteral("Afegida>Jutges;del:Jutges;page:Afegida;doubt:Afegida;doubt:Jutges")
            << jutges.left(jutges.lastIndexOf(QLatin1Char(';'))) << QStringLiteral("Jutges")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with no rows: its rows may be those "
                              "Afegida holds (whose they are could not be told)")
            << QStringLiteral("6 rows of a table that could not be told are lost");
        QTest::newRow("two trees of many pages swapped and damaged, indexed")
            << QStringLiteral("Àlbum>àlbum;àlbum>Àlbum;page:Àlbum;page:àlbum;clear:Àlbum;clear:àlbum;own:Àlbum:300;own:àlbum:300")
            << gran("Àlbum", "MAJÚSCULA", true) + QLatin1Char(';') + gran("àlbum", "MINÚSCULA", true) << QStringLiteral("Àlbum")
            << QStringLiteral("recovered 300 rows; how many it held could not be told, so some may be lost") << QString();
        QTest::newRow("two trees of many pages swapped and damaged, not indexed")
            << QStringLiteral("Àlbum>àlbum;àlbum>Àlbum;page:Àlbum;page:àlbum;doubt:Àlbum;doubt:àlbum")
            << gran("Àlbum", "MAJÚSCULA", false) + QLatin1Char(';') + gran("àlbum", "MINÚSCULA", false) << QStringLiteral("Àlbum")
            << QStringLiteral("recovered 12 rows; some were lost")
            << QStringLiteral("18 rows of Àlbum or àlbum (which one could not be told) are not in the repaired copy; the damaged file keeps them");
        QTest::newRow("three tables of one shape, their rows gone, their roots damaged")
            << QStringLiteral("del:Grups;page:Grups;del:Vincles;page:Vincles;del:Afegida;wipe:Afegida")
            << QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                              "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n;"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                              "insert into Vincles (Vincle) select 'VINCLES ' || i || ' ' || hex(zeroblob(100)) from n;"
                              "create table Afegida (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 288) "
                              "insert into Afegida (A) select 'AFEGIDA ' || i || ' ' || hex(zeroblob(100)) from n;create index AfegidaA on Afegida (A)")
            << QStringLiteral("Vincles")
            << QStringLiteral("its definition was lost; it was made again as the program defines it, with 308 of 308 rows recovered")
            << QStringLiteral("18 rows of a table that could not be told are lost");
    }
    void rowsInDoubtToldOnce()
    {
        QFETCH(QString, taula);
        QFETCH(QString, linia);
        QFETCH(QString, pagines);
        contat.clear();
        arbresDanyats();
        QVERIFY(!contat.isEmpty());
        QString seva;
        QStringList perPagina;
        static const QRegularExpression pagina(QStringLiteral("^Page \\d+: "));
        for (const QString &l : contat.split(QLatin1Char('\n'))) {
            if (l.startsWith(taula + QStringLiteral(": ")))
                seva = l.mid(taula.size() + 2);
            if (const QRegularExpressionMatch m = pagina.match(l); m.hasMatch() && l.mid(m.capturedLength()) != pagines)
                perPagina << l;
        }
        QCOMPARE(seva, linia);
        QVERIFY2(perPagina.isEmpty(), qPrintable(contat));
        QVERIFY2(pagines.isEmpty() || contat.contains(QStringLiteral(": ") + pagines), qPrintable(contat));
    }

    // A table of the program's whose schema row names another table's tree while its own page is
    // damaged, with two partial indexes of the user's, both holding no entry, whose conditions differ
    // only in the case of a text in quotes ('A' and 'a': two conditions to the engine, neither
    // taking a row, not a condition and its opposite covering every row): the table's rows lost are
    // told, not taken for none. With the table's own index's row gone too, those two indexes,
    // holding no entry and taking none of the other table's rows, tell nothing of that table's tree:
    // they do not give it to the table. Checked as every family of damaged schema rows (arbresDanyats).
    // A trigger's or a view's schema row owns no tree, whatever page a damaged one names: the
    // table whose tree it names keeps it (its own row gone, its tree damaged, or beside a tree
    // two tables' rows name), or is told as without that row.
    void triggerAndViewRowsOwnNoTree_data()
    {
        columnesArbres();
        const QString objectes = QStringLiteral(";create table Registre (Fet TEXT);create trigger Trg after insert on Registre begin select 1\u00a7 end;"
                                                "create view Vis as select * from Grups");
        const QString afegida = QStringLiteral("create table Afegida (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 6) "
                                               "insert into Afegida select 'AFEGIDA ' || i from n;create index AfegidaA on Afegida (A)");
        const QString grups300 = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                                "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        const std::pair<const char *, QString> casos[] = {
            {"Trg>Grups;del:Grups;keeps:Grups", QStringLiteral("select 1") + objectes},
            {"Vis>Grups;del:Grups;keeps:Grups", QStringLiteral("select 1") + objectes},
            {"Trg>Afegida;del:Afegida", afegida + objectes},
            {"Trg>Grups;page:Grups;keeps:Grups", grups300 + objectes},
            {"Vis>Grups;page:Grups;keeps:Grups", grups300 + objectes},
            {"Trg>Afegida;Grups>Afegida;del:AfegidaA;page:Grups;byPage:AfegidaA;keeps:Afegida", afegida + objectes},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s", dany) << QString::fromLatin1(dany) << setup;
    }
    void triggerAndViewRowsOwnNoTree() { arbresDanyats(); }

    // The same beside a table of the user's named as the program's whose row is gone but for case:
    // the repair tells what it tells without the trigger's or the view's row (never a success).
    void triggerAndViewRowsBesideATwinOwnNoTree_data()
    {
        QTest::addColumn<QString>("objecte");
        QTest::addColumn<QString>("arbre");  // the table whose tree its row names
        QTest::addColumn<QString>("dany");    // besides
        const QString fora = QStringLiteral("delete from sqlite_master where name = 'Grups'");
        QTest::newRow("trigger, Grups' row gone") << QStringLiteral("Trg") << QStringLiteral("Grups") << fora;
        QTest::newRow("view, Grups' row gone") << QStringLiteral("Vis") << QStringLiteral("Grups") << fora;
        QTest::newRow("trigger, the twin's tree") << QStringLiteral("Trg") << QStringLiteral("grups") << QString();
        QTest::newRow("trigger, the twin's tree, Grups' root damaged") << QStringLiteral("Trg") << QStringLiteral("grups") << QStringLiteral("page:Grups");
    }
    void triggerAndViewRowsBesideATwinOwnNoTree()
    {
        QFETCH(QString, objecte);
        QFETCH(QString, arbre);
        QFETCH(QString, dany);
        const QString setup = QStringLiteral("copy:Grups;update Afegida set Grup = 'TWINS ' || Grup;create table Registre (Fet TEXT);"
                                             "create trigger Trg after insert on Registre begin select 1\u00a7 end;create view Vis as select * from Grups");
        QStringList told;
        for (const bool nomena : {false, true}) {
            const QString path = copaOberta(QStringLiteral("swap"), 0, setup);
            QVERIFY(!path.isEmpty());
            if (dany.startsWith(QLatin1String("page:")))
                shelltest::damageTable(path, dany.mid(5));
            executar(path, QStringLiteral("update sqlite_master set name = replace(name, 'Afegida', 'grups'), tbl_name = 'grups', "
                                          "sql = replace(sql, 'Afegida', 'grups') where tbl_name = 'Afegida';")
                               + (nomena ? QStringLiteral("update sqlite_master set rootpage = (select rootpage from sqlite_master "
                                                          "where name = '%1') where name = '%2';").arg(arbre, objecte)
                                         : QString())
                               + (dany.startsWith(QLatin1String("page:")) ? QString() : dany));
            told << obrirReparat(path).replace(QFileInfo(path).absolutePath(), QStringLiteral("<dir>"));
            if (QTest::currentTestFailed())
                return;
            finestraNova();
        }
        QVERIFY2(told.at(1) == told.at(0), qPrintable(QStringLiteral("=== told with its row:\n%1\n=== without it:\n%2").arg(told.at(1), told.at(0))));
    }

    void partialIndexesReadAsTheEngineReadsThem_data()
    {
        columnesArbres();
        const QString indexos = QStringLiteral("create index GrupsA on Grups (Grup) where nullif('A', 'a') is null;"
                                               "create index GrupsB on Grups (Grup) where nullif('a', 'a') is not null");
        for (const char *dany : {"Grups>gim;page:Grups", "Grups>Vincles;page:Grups", "Grups>Rot;page:Grups", "Grups>gim_Licencia;page:Grups",
                                 "Grups>Vincles;del:Grups_Fila;page:Grups;byPage:Grups_Fila"})
            QTest::addRow("%s", dany) << QString::fromLatin1(dany) << indexos;
    }
    void partialIndexesReadAsTheEngineReadsThem() { arbresDanyats(); }


    // A table of the user's without rowid whose schema row names the tree of a table of the
    // program's whose own row is gone (a table with an index and one without): that table keeps its
    // rows (the added table could not hold them), the added table is named, the file is whole.
    void addedTableWithoutRowidOnAProgramTablesTree_data()
    {
        QTest::addColumn<QString>("taula");
        QTest::newRow("Grups") << QStringLiteral("Grups");
        QTest::newRow("Jutges") << QStringLiteral("Jutges");
    }
    void addedTableWithoutRowidOnAProgramTablesTree()
    {
        QFETCH(QString, taula);
        const QString path = copaOberta(QStringLiteral("senserowid"));
        QVERIFY(!path.isEmpty());
        executar(path, QStringLiteral("create table Afegida (A TEXT PRIMARY KEY, B INTEGER) without rowid;"
                                      "insert into Afegida values ('AFEGIDA 1', 1)"));
        const QString llegir = QStringLiteral("select rowid, * from [%1] order by rowid").arg(taula);
        const Files abans = store::Database::open(path).rows(llegir);
        QVERIFY(!abans.isEmpty());
        executar(path, QStringLiteral("update sqlite_master set rootpage = (select rootpage from sqlite_master where name = '%1') "
                                      "where name = 'Afegida';delete from sqlite_master where name = '%1'").arg(taula));
        const QString told = obrirReparat(path);
        if (QTest::currentTestFailed())
            return;
        store::Database db = store::Database::open(path);
        QCOMPARE(db.rows(llegir), abans);
        QVERIFY2(told.contains(QLatin1String("\nAfegida: ")), qPrintable(told));
        QVERIFY(db.integrityProblems().isEmpty());
    }

    // A table added to the file whose rows hold more values than its schema row's text gives it
    // columns (that text damaged, or its row naming the tree of a wider table of the user's whose
    // row is gone or names its tree), in a file repaired for another page's damage: no value of
    // those rows is dropped without a word. Checked as every family of damaged schema rows
    // (arbresDanyats).
    void rowsWiderThanTheirTable_data()
    {
        columnesArbres();
        const QString ampla = QStringLiteral("create table Ampla (A TEXT, B TEXT, C TEXT);with recursive n(i) as (select 1 union all select i + 1 "
                                             "from n where i < 6) insert into Ampla select 'AMPLA ' || i, 'B' || i, 'C' || i from n");
        const QString estreta = QStringLiteral(";create table Estreta (A TEXT);insert into Estreta values ('ESTRETA 1'), ('ESTRETA 2')");
        QTest::newRow("its text damaged") << QStringLiteral("narrow:Ampla;page:Concurs") << ampla;
        QTest::newRow("naming a wider table's tree, whose row is gone") << QStringLiteral("Estreta>Ampla;del:Ampla;page:Concurs") << ampla + estreta;
        // The two rows swapped: each table's rows fit the other's row only, each is read over its own.
        QTest::newRow("naming a wider table's tree, naming its own") << QStringLiteral("Estreta>Ampla;Ampla>Estreta;page:Concurs;keeps:Ampla;keeps:Estreta")
                                                                     << ampla + estreta;
        // Trees of more than one page, a root among the damage: what of them can be read tells
        // their rows' width. A tree wider than the tables whose rows name it goes to the one
        // table that fits it.
        const QString amplaGran = QStringLiteral("create table Ampla (A TEXT, B TEXT, C TEXT);with recursive n(i) as (select 1 union all select i + 1 "
                                                 "from n where i < 300) insert into Ampla select 'AMPLA ' || i || ' ' || hex(zeroblob(60)), 'B' || i, 'C' || i from n");
        const QString estretaGran = QStringLiteral(";create table Estreta (A TEXT);with recursive n(i) as (select 1 union all select i + 1 "
                                                   "from n where i < 300) insert into Estreta select 'ESTRETA ' || i || ' ' || hex(zeroblob(60)) from n");
        const QString estreta2 = QStringLiteral(";create table Estreta2 (A TEXT);insert into Estreta2 values ('TERCERA 1'), ('TERCERA 2')");
        QTest::newRow("its text damaged, its root too") << QStringLiteral("narrow:Ampla;page:Ampla") << amplaGran;
        QTest::newRow("naming a wider table's damaged tree, naming its own") << QStringLiteral("Estreta>Ampla;Ampla>Estreta;page:Ampla;keeps:Estreta")
                                                                             << amplaGran + estretaGran;
        QTest::newRow("two naming a wider table's tree, one of them its own") << QStringLiteral("Estreta>Ampla;Ampla>Estreta;Estreta2>Ampla;page:Concurs;keeps:Ampla")
                                                                              << amplaGran + estretaGran + estreta2;
        // A table of the user's wider than any of the program's beside Jutges (which has no index
        // to tell its rows), their rows naming each other's trees, or Jutges' naming the wide
        // one's: rows wider than Jutges' columns fit the wide table only, Jutges' rows are its own.
        QString moltAmpla = QStringLiteral("create table Ampla (");
        for (int c = 1; c <= 40; ++c)
            moltAmpla += QStringLiteral("c%1 TEXT%2").arg(c).arg(c < 40 ? QStringLiteral(", ") : QStringLiteral(")"));
        moltAmpla += QStringLiteral(";with recursive n(i) as (select 1 union all select i + 1 from n where i < 60) insert into Ampla (c1, c2, c40) "
                                    "select 'AMPLA ' || i, hex(zeroblob(50)), 'FI ' || i from n");
        QTest::newRow("a table of the program's naming it, it naming that one's")
            << QStringLiteral("Ampla>Jutges;Jutges>Ampla;keeps:Ampla;keeps:Jutges") << moltAmpla;
        QTest::newRow("a table of the program's naming it") << QStringLiteral("Jutges>Ampla;keeps:Ampla;keeps:Jutges") << moltAmpla;
        // (Indexed, one value changed in place, which its index holds as it was: that row is named.)
        QTest::newRow("a table of the program's naming it, it naming that one's, one value changed")
            << QStringLiteral("flip:Ampla:FI 7>FX 7;Ampla>Jutges;Jutges>Ampla;keeps:Ampla;keeps:Jutges;untold:could not be made again;"
                              "told:c40 = \"FX 7\" (the index held c40 = \"FI 7\")")
            << moltAmpla + QStringLiteral(";create index AmplaFi on Ampla (c40)");
        QTest::newRow("a table of the program's naming it, its own tree lost") << QStringLiteral("Jutges>Ampla;wipe:Jutges;keeps:Ampla") << moltAmpla;
    }
    void rowsWiderThanTheirTable() { arbresDanyats(); }

    // Trees of the index kind no schema row names: a table of the user's without rowid whose row
    // is gone (of rows, or empty), an index of the user's whose row is gone (on such a table or on
    // one with a rowid, the table's row gone too or not): each told by its page with what it holds,
    // as rows of a table or entries of an index whose definition is lost (the damaged file keeps
    // them). An index the copy makes again holds what such a tree holds, and nothing is told: one
    // of the program's whose row is gone (the file copied by compaction, as before), the leaves of
    // an index whose root page is damaged. An index of the program's whose row is gone while its
    // table's own page is damaged too (its rows lost): the copy's index does not hold the tree
    // whole, and it is told by its page with all its entries besides the rows told lost with the
    // table (nothing tells them from a table's).
    void indexKindTreesOfNoSchemaRow_data()
    {
        columnesArbres();
        const QString sis = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
        const QString arxiu = QStringLiteral("create table Arxiu (A TEXT PRIMARY KEY, B INTEGER) without rowid;") + sis.arg(6)
                              + QStringLiteral("insert into Arxiu select 'ARXIU ' || i, i from n");
        const QString arxiuB = QStringLiteral(";create index ArxiuB on Arxiu (B)");
        const QString afegida = QStringLiteral("create table Afegida (A TEXT);") + sis.arg(6)
                                + QStringLiteral("insert into Afegida select 'AFEGIDA ' || i from n;create index AfegidaA on Afegida (A)");
        // An index of many pages (its root page holds only the pointers to its leaves).
        const QString gran = QStringLiteral("create table Afegida (A TEXT);") + sis.arg(300)
                             + QStringLiteral("insert into Afegida select 'AFEGIDA ' || i || ' ' || hex(zeroblob(100)) from n;"
                                              "create index AfegidaA on Afegida (A)");
        const QString entradesDeGrups = QStringLiteral("create table W (A TEXT, B INTEGER, primary key (A, B)) without rowid;"
                                                       "insert into W select Grup, rowid from Grups");
        const QString entradesDEntrenador = QStringLiteral("create table W (A INTEGER, B INTEGER, primary key (A, B)) without rowid;"
                                                           "insert into W select Licencia, rowid from Entrenador where Licencia is not null");
        const std::pair<const char *, QString> casos[] = {
            {"del:Arxiu;byPage:Arxiu", arxiu},
            {"del:Arxiu", arxiu + QStringLiteral(";delete from Arxiu")},
            {"del:ArxiuB;byPage:ArxiuB;keeps:Arxiu", arxiu + arxiuB},
            {"del:Arxiu;del:ArxiuB;byPage:Arxiu;byPage:ArxiuB", arxiu + arxiuB},
            {"del:AfegidaA;byPage:AfegidaA;keeps:Afegida", afegida},
            // The user's copy of an index of the program's, whose row is gone: the program's holds
            // its entries, but over a tree of its own.
            {"del:GrupsCopia;byPage:GrupsCopia;keeps:Grups", QStringLiteral("create index GrupsCopia on Grups (Grup)")},
            {"page:AfegidaA;keeps:Afegida", gran},
            {"del:Grups_Fila;compaction", QString()},
            {"del:Entrenador_Licencia;compaction", QString()},
            {"del:Grups_Fila;del:Grups;keeps:Grups", QString()},
            {"del:Entrenador_Licencia;page:Entrenador;byPage:Entrenador_Licencia", QString()},
            {"del:Vincles_Fila;page:Vincles;byPage:Vincles_Fila", QString()},
            // A table of the user's without rowid holding the entries of an index of the program's
            // (Grups_Fila's but one: the open writes the name of the group of none in the user's
            // language after the setup), its row gone, and that index's row gone too or its root
            // page wiped: the index the copy makes again stands for one tree at most (its own, never
            // a whole one beside its wiped root), and the user's tree is told with all its rows.
            {"del:W;del:Grups_Fila;byPage:W", entradesDeGrups},
            {"del:W;del:Grups_Fila;del:Grups;byPage:W", entradesDeGrups},
            {"del:W;wipe:Grups_Fila;byPage:W", entradesDeGrups},
            {"del:W;del:Entrenador_Licencia;byPage:W", entradesDEntrenador},
            {"del:W;wipe:Entrenador_Licencia;byPage:W", entradesDEntrenador},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s%s", dany, setup.contains(QLatin1String("delete from")) ? ", it empty" : "") << QString::fromLatin1(dany) << setup;
        // A table of the user's without rowid holding a part of an index's entries, its row gone:
        // beside that index's root page damaged (a leaf: nothing hangs under it; wiped: one tree
        // alone is no set of its children), or beside that index's own tree whose row is gone too,
        // in a compacted file where the user's tree comes first. The user's tree is told with all
        // its rows, never taken for the index's.
        const QString compactat = QStringLiteral(";vacuum");
        const QString grups = QStringLiteral("create table W (A TEXT, B INTEGER, primary key (A, B)) without rowid;"
                                             "insert into W select Grup, rowid from Grups where instr(Grup, 'GRUP ') = 1");
        const QString grups2 = QStringLiteral(";create table W2 (A TEXT, B INTEGER, primary key (A, B)) without rowid;"
                                              "insert into W2 select Grup, rowid from Grups where instr(Grup, 'GRUP ') = 1");
        const QString entrenador = QStringLiteral("create table W (A INTEGER, B INTEGER, primary key (A, B)) without rowid;"
                                                  "insert into W select Licencia, rowid from Entrenador where Licencia is not null "
                                                  "and rowid > (select min(rowid) from Entrenador where Licencia is not null)");
        const QString gimnastes = QStringLiteral("create table W (A, B INTEGER, primary key (A, B)) without rowid;"
                                                 "insert into W select Licencia, rowid from gim where Licencia is not null "
                                                 "and rowid > (select min(rowid) from gim where Licencia is not null)");
        const QString meitat = gran + QStringLiteral(";create table W (A TEXT, B INTEGER, primary key (A, B)) without rowid;"
                                                     "insert into W select A, rowid from Afegida where rowid % 2 = 0");
        const std::pair<const char *, QString> parts[] = {
            {"del:W;page:Grups_Fila;byPage:W", grups},
            {"del:W;wipe:Grups_Fila;byPage:W", grups},
            {"del:W;del:W2;wipe:Grups_Fila;byPage:W;byPage:W2", grups + grups2},
            {"del:W;page:Entrenador_Licencia;byPage:W", entrenador},
            {"del:W;page:gim_Licencia;byPage:W", gimnastes},
            {"del:W;del:Grups_Fila;byPage:W", grups + compactat},
            {"del:W;del:Entrenador_Licencia;byPage:W", entrenador + compactat},
            {"del:W;del:gim_Licencia;byPage:W", gimnastes + compactat},
            {"del:W;page:AfegidaA;keeps:Afegida;byPage:W", meitat + compactat},
        };
        for (const auto &[dany, setup] : parts)
            QTest::addRow("%s, a part of the entries%s", dany, setup.endsWith(compactat) ? ", compacted" : "") << QString::fromLatin1(dany) << setup;
        // The same table holding all an index's entries in a compacted file, where the tables' trees
        // come before every index's, or added after the compaction (its tree after every other):
        // two trees hold those entries, and the one told by its page is the user's table's, not the
        // index's.
        QTest::newRow("del:W;del:Grups_Fila;byPage:W, compacted") << QStringLiteral("del:W;del:Grups_Fila;byPage:W") << entradesDeGrups + compactat;
        QTest::newRow("del:W;del:Entrenador_Licencia;byPage:W, compacted")
            << QStringLiteral("del:W;del:Entrenador_Licencia;byPage:W") << entradesDEntrenador + compactat;
        QTest::newRow("del:W;del:Entrenador_Licencia;byPage:W, added after a compaction")
            << QStringLiteral("del:W;del:Entrenador_Licencia;byPage:W") << compactat.mid(1) + QLatin1Char(';') + entradesDEntrenador;
    }
    void indexKindTreesOfNoSchemaRow() { arbresDanyats(); }

    // A table of the user's of many pages whose last leaf is scrambled, one of the rows read there
    // holding values the table never held: an index of the table in the file, read whole and
    // holding the entries of its other rows, lacks that row's entry (a partial index too, over the
    // rows its condition takes), so the row is not taken as the table's, nor counted as recovered.
    // An emptied index refuses no row, nor does a whole one refuse a row of the table's own (a page
    // of its rows zeroed); the program's tables, checked by their indexes the same way, keep every
    // row there is.
    void rowsTheirIndexesLack_data()
    {
        columnesArbres();
        const QString u1 = taulaU1();
        const std::pair<const char *, QString> casos[] = {
            {"leaf:U1", u1 + QStringLiteral("create index U1A on U1 (A)")},
            {"leaf:U1;own:U1:285", u1 + QStringLiteral("create index U1A on U1 (A) where B > 150")},
            {"leaf:U1;own:U1:285", u1 + QStringLiteral("create unique index U1B on U1 (B desc, A collate nocase)")},
            {"zero:U1;empty:U1A;own:U1:271", u1 + QStringLiteral("create index U1A on U1 (A)")},
            {"zero:U1;own:U1:271", u1 + QStringLiteral("create index U1A on U1 (A)")},
            {"zero:U1;part:U1B:rowid % 50 = 0;own:U1:271;told:U1: recovered 271 of 300 rows", u1 + QStringLiteral("create index U1B on U1 (B)")},
            {"leaf:gim;own:gim:26", QString()},
            {"leaf:Rot;own:Rot:152", QString()},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s, %s", dany, qPrintable(setup.section(QLatin1Char(';'), 2).left(60))) << QString::fromLatin1(dany) << setup;
        // Grups of 300 rows, its row gone and its root damaged, while its index, read whole, lacks
        // the entries of some of its rows: that index does not count what it held, and its leaves
        // whose rows it lacks every one of are told as its rows or of a table whose definition is
        // lost. Leaves whose rows it holds in part, even the fewer, go back to Grups.
        const QString grups = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                             "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        // Its row whole and its root damaged, while the index lacks the entries of a few rows: a
        // row of a leaf its root still leads to, that leaf read whole by itself, whose entry the
        // index lacks, is Grups' own.
        QTest::addRow("page:Grups;part:Grups_Fila:rowid %% 30 = 0;keeps:Grups, Grups of 300 rows")
            << QStringLiteral("page:Grups;part:Grups_Fila:rowid % 30 = 0;keeps:Grups") << grups;
        for (const char *dany : {"del:Grups;page:Grups;part:Grups_Fila:rowid % 3 = 0;keeps:Grups", "del:Grups;page:Grups;part:Grups_Fila:rowid > 250;doubt:Grups",
                                 "del:Grups;page:Grups;zero:Grups;part:Grups_Fila:rowid % 5 = 0;own:Grups:282",
                                 "del:Grups;page:Grups;part:Grups_Fila:rowid % 3 <> 0;keeps:Grups"})
            QTest::addRow("%s, Grups of 300 rows", dany) << QString::fromLatin1(dany) << grups;
        // Its row gone and its tree whole, the only tree of its shape no row names, while its index
        // lacks the entries of more rows than the engine's check tells (the last hundred, the
        // first 150, all but one past them): the index holds the others', so the tree is Grups'
        // and keeps every row.
        for (const char *dany : {"del:Grups;part:Grups_Fila:rowid > 200;keeps:Grups", "del:Grups;part:Grups_Fila:rowid > 100;keeps:Grups",
                                 "del:Grups;part:Grups_Fila:rowid <= 150;keeps:Grups", "del:Grups;part:Grups_Fila:rowid <> 290;keeps:Grups"})
            QTest::addRow("%s, Grups of 300 rows", dany) << QString::fromLatin1(dany) << grups;
    }
    void rowsTheirIndexesLack() { arbresDanyats(); }

    // Grups of 300 rows, its schema row gone, its index in the file having lost the entries of
    // some of its rows, or of most, or of more than the engine's check tells: the index, read
    // entry by entry where the check stops, still tells Grups' tree its own (it holds the others'
    // entries). So it does of each leaf of that tree whose damaged root page no longer leads to it,
    // of whose rows it holds some only: the leaf goes back to Grups, its root page scrambled or
    // wiped whole (no count is then given that the index, short of entries, would tell). Beside a
    // table of the user's of Grups' very columns too, named otherwise or as Grups but for case.
    void treeItsIndexTellsInPart_data()
    {
        columnesArbres();
        const QString grups = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                             "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        const QString bessona = QStringLiteral(";create table Bessona ([Grup] TEXT COLLATE JET);insert into Bessona values ('BESSONA 1'), ('BESSONA 2')");
        const char *casos[] = {
            "del:Grups;part:Grups_Fila:rowid % 7 = 0;keeps:Grups;clear:Grups",
            "del:Grups;part:Grups_Fila:rowid % 3 <> 0;keeps:Grups;clear:Grups",
            "del:Grups;part:Grups_Fila:rowid > 150;keeps:Grups;clear:Grups",
            "del:Grups;page:Grups;part:Grups_Fila:rowid % 7 = 0;keeps:Grups",
            "del:Grups;page:Grups;part:Grups_Fila:rowid % 3 <> 0;keeps:Grups",
            "del:Grups;page:Grups;part:Grups_Fila:rowid between 100 and 104;keeps:Grups",
            "del:Grups;wipe:Grups;part:Grups_Fila:rowid % 7 = 0;keeps:Grups",
            "del:Grups;wipe:Grups;part:Grups_Fila:rowid % 3 <> 0;keeps:Grups",
        };
        for (const char *dany : casos) {
            QTest::addRow("%s", dany) << QString::fromLatin1(dany) << grups;
            QTest::addRow("%s, a twin", dany) << QString::fromLatin1(dany) << grups + bessona;
            QTest::addRow("%s, a twin named grups", dany)
                << QString::fromLatin1(dany) + QStringLiteral(";twin:Afegida>grups") << grups + QString(bessona).replace(QStringLiteral("Bessona"), QStringLiteral("Afegida"));
        }
    }
    void treeItsIndexTellsInPart() { arbresDanyats(); }
    // Two tables of one shape of many pages, each indexed, their rows naming each other's trees,
    // both trees' root pages damaged, their rowids apart, in part the same, the same, or between
    // each other's (beside Grups too): the rows still read over the tree a row names go to the
    // table whose index holds them, and so do the pages no parent leads to any more, under the
    // rowids the rows that went left free. Each keeps all its rows.
    void swappedTreesPagesComeBack_data()
    {
        columnesArbres();
        const auto gran = [](const char *nom, const char *rowid) {
            return QStringLiteral("create table %1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                  "insert into %1 (rowid, A) select %2, '%1 ' || i || ' ' || hex(zeroblob(100)) from n;create index %1A on %1 (A)")
                .arg(QLatin1String(nom), QLatin1String(rowid));
        };
        const QString dany = QStringLiteral("Alfa>Beta;Beta>Alfa;page:Alfa;page:Beta;clear:Alfa;clear:Beta;keeps:Alfa;keeps:Beta");
        QTest::newRow("rowids apart") << dany << gran("Alfa", "i") + QLatin1Char(';') + gran("Beta", "i + 1000");
        QTest::newRow("rowids half the same") << dany << gran("Alfa", "i") + QLatin1Char(';') + gran("Beta", "i + 150");
        QTest::newRow("rowids the same") << dany << gran("Alfa", "i") + QLatin1Char(';') + gran("Beta", "i");
        QTest::newRow("rowids between each other's") << dany << gran("Alfa", "2 * i - 1") + QLatin1Char(';') + gran("Beta", "2 * i");
        QTest::newRow("beside Grups, rowids between each other's")
            << QStringLiteral("Alfa>Grups;Grups>Alfa;page:Alfa;page:Grups;clear:Alfa;clear:Grups;keeps:Alfa;keeps:Grups")
            << gran("Alfa", "2 * i + 1000") + QStringLiteral(";with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                                              "insert into Grups (rowid, Grup) select 2 * i + 1001, 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
    }
    void swappedTreesPagesComeBack() { arbresDanyats(); }
    // A pointer of an inner page of one table's tree leading to a leaf of another table's of its
    // shape (its root's or a page's below it; the first cells of its root scrambled too, or the
    // other table's root page damaged, so that only the pointer still leads to that leaf), the
    // page it led to left to no parent: the leaf is the table's whose index holds its rows, read
    // as that table's only, and the page no parent leads to comes back to its own. Of two tables
    // no index tells apart: they are named. The first cells of a root scrambled alone (their keys
    // past the next cells', so that a search by rowid misses the leaves those still lead to): the
    // rows of those leaves come back to the table whose indexes hold them.
    void pagesReachedFromAnotherTablesTree_data()
    {
        columnesArbres();
        const auto programa = [](int files, int mida) {
            QString out;
            for (const char *t : {"Grups (Grup) select 'GRUPS ", "Vincles (Vincle) select 'VINCLES "})
                out += QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %2) insert into %1' || i || ' ' "
                                      "|| hex(zeroblob(%3)) from n;")
                           .arg(QLatin1String(t))
                           .arg(files)
                           .arg(mida);
            return out.chopped(1);
        };
        const QString gv = programa(291, 100);
        // (Rows of some 3,600 bytes, one a leaf: trees of three levels.)
        const QString alts = programa(600, 1800);
        for (const char *dany : {"right:Grups>Vincles;keeps:Grups;keeps:Vincles", "right:Vincles>Grups;keeps:Grups;keeps:Vincles",
                                 "right:Grups>Vincles;cells:Grups:2;keeps:Vincles;own:Grups:265",
                                 "right:Vincles>Grups;cells:Vincles:2;keeps:Grups;own:Vincles:264",
                                 "right:Grups>Vincles;wipe:Vincles;keeps:Grups;keeps:Vincles", "right:Grups>Vincles;page:Vincles;keeps:Grups",
                                 "right:Vincles>Grups;wipe:Grups;keeps:Vincles;keeps:Grups", "cells:Grups:2;keeps:Grups",
                                 "cells:Vincles:2;keeps:Vincles", "cells:Grups:1;keeps:Grups"})
            QTest::addRow("%s", dany) << QString::fromLatin1(dany) << gv;
        for (const char *dany : {"right:Grups:2>Vincles;keeps:Grups;keeps:Vincles", "right:Vincles:2>Grups;keeps:Grups;keeps:Vincles"})
            QTest::addRow("%s, three levels", dany) << QString::fromLatin1(dany) << alts;
        const QString afegides = QStringLiteral("create table A1 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                                "insert into A1 select 'AU ' || i || ' ' || hex(zeroblob(100)) from n;"
                                                "create table A2 (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                                "insert into A2 select 'AD ' || i || ' ' || hex(zeroblob(100)) from n");
        QTest::newRow("right:A1>A2, added tables indexed") << QStringLiteral("right:A1>A2;keeps:A1;keeps:A2")
                                                            << afegides + QStringLiteral(";create index A1A on A1 (A);create index A2A on A2 (A)");
        QTest::newRow("right:A1>A2, added tables of no index") << QStringLiteral("right:A1>A2;doubt:A1;doubt:A2") << afegides;
        QTest::newRow("cells:A1:2, added tables indexed") << QStringLiteral("cells:A1:2;keeps:A1;keeps:A2")
                                                         << afegides + QStringLiteral(";create index A1A on A1 (A);create index A2A on A2 (A)");
    }
    void pagesReachedFromAnotherTablesTree() { arbresDanyats(); }

    // A table of the user's whose rows hold keys of their own, at the very ends of the keys a row
    // can have, or just inside them, copied row by row (another table's page damaged): every row is
    // copied, those at the ends too.
    void rowsAtTheEndsOfTheKeys_data()
    {
        columnesArbres();
        for (const char *clau : {"9223372036854775807", "-9223372036854775808", "9223372036854775806", "-9223372036854775807"})
            QTest::addRow("a row under key %s, another table's page damaged", clau)
                << QStringLiteral("page:Concurs;keeps:Extrems")
                << QStringLiteral("create table Extrems (A TEXT);insert into Extrems (rowid, A) values (%1, 'EXTREM 1'), (3, 'EXTREM 2'), (-7, 'EXTREM 3')").arg(QLatin1String(clau));
    }
    void rowsAtTheEndsOfTheKeys() { arbresDanyats(); }

    // A schema row naming another object: a table's row whose text defines another table (the
    // engine would make that table of it, over this row's tree) is a garbled definition of the
    // table its name names, never a second one of the other, which keeps its own rows; an index's
    // row naming a table's tree names no tree of its own: that index's own tree is not told as a
    // loss where the index the copy makes holds its entries, a table whose tree only such a
    // row names takes it back, and an added table whose own row names that tree too keeps it with
    // every row (the tree is not named twice).
    void schemaRowsNamingAnotherObject_data()
    {
        columnesArbres();
        const auto text = [](const char *de, const char *a) {
            return QStringLiteral("sql:update sqlite_master set sql = (select sql from sqlite_master where name = '%1') where name = '%2'")
                .arg(QLatin1String(de), QLatin1String(a));
        };
        QTest::newRow("Grups' text Vincles'") << text("Vincles", "Grups") + QStringLiteral(";keeps:Vincles") << QString();
        QTest::newRow("Grups' text Entrenador's") << text("Entrenador", "Grups") + QStringLiteral(";keeps:Entrenador") << QString();
        QTest::newRow("an added table's text Vincles'")
            << QStringLiteral("sql:update sqlite_master set sql = replace(sql, 'Afegida', 'Vincles') where name = 'Afegida';keeps:Vincles;"
                              "untold:recovered 0 rows")
            << QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2')");
        QTest::newRow("Grups_Fila>Vincles") << QStringLiteral("Grups_Fila>Vincles;keeps:Grups;keeps:Vincles") << QString();
        QTest::newRow("Grups_Fila>Vincles, another index lacking entries") << QStringLiteral("Grups_Fila>Vincles;part:gim_Licencia:Dorsal % 2 = 0") << QString();
        QTest::newRow("Grups_Fila>Grups") << QStringLiteral("Grups_Fila>Grups;keeps:Grups") << QString();
        QTest::newRow("Grups_Fila>Afegida")
            << QStringLiteral("Grups_Fila>Afegida;keeps:Afegida;keeps:Grups")
            << QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2')");
        QTest::newRow("Vincles>Vincles_Fila;Vincles_Fila>Vincles")
            << QStringLiteral("Vincles>Vincles_Fila;Vincles_Fila>Vincles;keeps:Vincles;untold:recovered 0 rows") << QString();
        // The table's tree that the index's row names is damaged: still no root of the index's, whose
        // own tree is not told lost (the copy's index holds its entries).
        QTest::newRow("Grups_Fila>Afegida, a leaf of Afegida's damaged")
            << QStringLiteral("Grups_Fila>Afegida;leaf:Afegida")
            << QStringLiteral("create table Afegida (A TEXT);with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                              "insert into Afegida select 'AFEGIDA ' || i || ' ' || hex(zeroblob(60)) from n;create index AfegidaA on Afegida (A)");
        QTest::newRow("Grups_Fila>Afegida, Afegida's one page damaged")
            << QStringLiteral("Grups_Fila>Afegida;page:Afegida") << QStringLiteral("create table Afegida (A TEXT);insert into Afegida values ('AFEGIDA 1'), ('AFEGIDA 2')");
        QTest::newRow("Grups_Fila>Vincles, a leaf of Vincles' damaged")
            << QStringLiteral("Grups_Fila>Vincles;leaf:Vincles")
            << QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 292) "
                              "insert into Vincles (Vincle) select 'VINCLES ' || i || ' ' || hex(zeroblob(100)) from n");
    }
    void schemaRowsNamingAnotherObject() { arbresDanyats(); }

    // A tree of many pages that cannot be read whole (a page zeroed, a leaf scrambled), of a
    // table whose schema row names no tree alone: another table's row names the same tree, or the
    // table's row is gone (and another's names its tree, or none does). Its rows that can be read,
    // every one of its shape, go back to it and its losses are told under it with their count, not
    // as rows of no table nor as a table none of whose rows could be read; the other table keeps
    // its own tree.
    void damagedTreesOfTablesNamingNoTreeAlone_data()
    {
        columnesArbres();
        const QString grups = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                             "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        const QString vincles = grups + QStringLiteral(";with recursive n(i) as (select 1 union all select i + 1 from n where i < 292) "
                                                       "insert into Vincles (Vincle) select 'VINCLES ' || i || ' ' || hex(zeroblob(100)) from n");
        const std::pair<const char *, QString> casos[] = {
            {"Vincles>Grups;zero:Grups;untold:recovered 0 rows;untold:could not be counted", grups},
            {"Vincles>Grups;leaf:Grups;untold:recovered 0 rows", grups},
            {"Vincles>Grups;zero:Vincles;untold:recovered 0 rows;untold:could not be counted", vincles},
            {"Grups>Vincles;del:Vincles;leaf:Vincles;untold:none of its rows were found", vincles},
            {"del:Grups;zero:Grups;untold:could not be counted", grups},
            {"del:Grups;leaf:Grups;untold:could not be counted", grups},
            {"del:Grups;del:Vincles;zero:Grups;untold:could not be counted", vincles},
        };
        for (const auto &[dany, setup] : casos)
            QTest::addRow("%s, %s", dany, setup == grups ? "Grups of 300 rows" : "Grups and Vincles of 300 rows") << QString::fromLatin1(dany) << setup;
    }
    void damagedTreesOfTablesNamingNoTreeAlone() { arbresDanyats(); }

    // A value changed in place (its bytes replaced by as many others, on a page that still reads
    // whole), in a table or in its index, the schema sound: the index holds another value under
    // that row's key than the table. Which one is right cannot be told: the repair keeps the row
    // as the table holds it and the losses question names it with the value its index held.
    // objecte: the table or index whose pages are changed; abans/despres: the bytes replaced;
    // taula, index: the table and the index the line names; fila: the row as the table holds it,
    // deLIndex: as the index held it; rotacio: schema rows of other tables made to name each
    // other's trees besides (the copy is then made row by row, not compacted).
    void valueChangedInPlaceToldWithItsIndex_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("objecte");
        QTest::addColumn<QString>("abans");
        QTest::addColumn<QString>("despres");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("deLIndex");
        QTest::addColumn<QString>("rotacio");
        const QString grups = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 291) "
                                             "insert into Grups (Grup) select 'GRUPS ' || i || ' ' || hex(zeroblob(100)) from n");
        QTest::newRow("Grups of 300 rows, a row changed") << grups << QStringLiteral("Grups") << QStringLiteral("GRUPS 15 ")
                                                          << QStringLiteral("GRUPX 15 ") << QStringLiteral("Grups_Fila")
                                                          << QStringLiteral("Grup = \"GRUPX 15 0") << QStringLiteral("Grup = \"GRUPS 15 0") << QString();
        QTest::newRow("Grups of 300 rows, its index's entry changed") << grups << QStringLiteral("Grups_Fila") << QStringLiteral("GRUPS 15 ")
                                                                      << QStringLiteral("GRUPX 15 ") << QStringLiteral("Grups_Fila")
                                                                      << QStringLiteral("Grup = \"GRUPS 15 0") << QStringLiteral("Grup = \"GRUPX 15 0") << QString();
        QTest::newRow("Vincles, a row changed") << QString() << QStringLiteral("Vincles") << QStringLiteral("VINCLE 3") << QStringLiteral("VINCLX 3")
                                                << QStringLiteral("Vincles_Fila") << QStringLiteral("Vincle = \"VINCLX 3\"") << QStringLiteral("Vincle = \"VINCLE 3\"")
                                                << QString();
        // The check numbers rows as its scan meets them: where rows were deleted before, or a
        // table gave keys of its own, that number is not the row's key.
        QTest::newRow("Grups of 300 rows, some deleted before, a row changed")
            << grups + QStringLiteral(";delete from Grups where rowid in (select rowid from Grups order by rowid limit 5)") << QStringLiteral("Grups")
            << QStringLiteral("GRUPS 15 ") << QStringLiteral("GRUPX 15 ") << QStringLiteral("Grups_Fila") << QStringLiteral("Grup = \"GRUPX 15 0")
            << QStringLiteral("Grup = \"GRUPS 15 0") << QString();
        QTest::newRow("an added table of keys 2, 4, 6, a row changed")
            << QStringLiteral("create table Claus (K integer primary key, V text);create index Claus_V on Claus (V);"
                              "insert into Claus values (2, 'VALOR A'), (4, 'VALOR B'), (6, 'VALOR C')")
            << QStringLiteral("Claus") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("Claus_V")
            << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("V = \"VALOR B\"") << QString();
        // A table without rowid (its rows found by their primary key), and a partial index whose
        // entry stays under a row its condition no longer takes.
        QTest::newRow("an added table without rowid, a row changed")
            << QStringLiteral("create table Arx (K text primary key, V text) without rowid;create index Arx_V on Arx (V);"
                              "insert into Arx values ('K2', 'VALOR A'), ('K4', 'VALOR B'), ('K6', 'VALOR C')")
            << QStringLiteral("Arx") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("Arx_V")
            << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("V = \"VALOR B\"") << QString();
        // Its key changed, in the row or in its entry: the entry stands under a key no row has, and
        // the row has none.
        for (const char *objecte : {"Arx", "Arx_V"})
            QTest::addRow("an added table without rowid, a key changed in %s", objecte)
                << QStringLiteral("create table Arx (K text primary key, V text) without rowid;create index Arx_V on Arx (V);"
                                  "insert into Arx values ('K2', 'VALOR A'), ('K4', 'VALOR B'), ('K6', 'VALOR C')")
                << QString::fromLatin1(objecte) << QStringLiteral("K4") << QStringLiteral("K5") << QStringLiteral("Arx_V")
                << QStringLiteral("K = \"%1\"").arg(QLatin1String(qstrcmp(objecte, "Arx") == 0 ? "K5" : "K4"))
                << QStringLiteral("K = \"%1\"").arg(QLatin1String(qstrcmp(objecte, "Arx") == 0 ? "K4" : "K5")) << QString();
        QTest::newRow("an added table's partial index, a row changed out of its condition")
            << QStringLiteral("create table Parc (V text);create index Parc_V on Parc (V) where V < 'VALOR C';"
                              "insert into Parc values ('VALOR A'), ('VALOR B'), ('VALOR C')")
            << QStringLiteral("Parc") << QStringLiteral("VALOR B") << QStringLiteral("VALOR Z") << QStringLiteral("Parc_V")
            << QStringLiteral("V = \"VALOR Z\"") << QStringLiteral("V = \"VALOR B\"") << QString();
        // A table of the user's with a column named as the rowid (its values all alike, or null):
        // its rows are found by another name of their rowid; with a column under each of its names,
        // by their values. (The swap of two other tables' rows has the file copied row by row.)
        QTest::newRow("an added table with a column named rowid, a row changed")
            << QStringLiteral("create table RC (rowid TEXT, V TEXT);create index RC_V on RC (V);"
                              "insert into RC values ('X', 'VALOR A'), ('X', 'VALOR B'), ('X', 'VALOR C')")
            << QStringLiteral("RC") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("RC_V")
            << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("V = \"VALOR B\"") << QString();
        QTest::newRow("an added table with a column named rowid left null, a row changed, two rows swapped")
            << QStringLiteral("create table RN (rowid TEXT, V TEXT);create index RN_V on RN (V);"
                              "insert into RN (V) values ('VALOR A'), ('VALOR B'), ('VALOR C')")
            << QStringLiteral("RN") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("RN_V")
            << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("V = \"VALOR B\"") << QStringLiteral("Entrenador>Concurs;Concurs>Entrenador");
        QTest::newRow("an added table with columns rowid, _rowid_ and oid, a row changed")
            << QStringLiteral("create table R3 (rowid TEXT, _rowid_ TEXT, oid TEXT, V TEXT);create index R3_V on R3 (V);"
                              "insert into R3 values ('a', 'b', 'c', 'VALOR A'), ('a', 'b', 'c', 'VALOR B'), ('a', 'b', 'c', 'VALOR C')")
            << QStringLiteral("R3") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("R3_V")
            << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("V = \"VALOR B\"") << QString();

        // An index over an expression: the row is named by the columns the expression reads, and by
        // the expression's value the index held (its entry changed: the index out of order too).
        const QString expressio = QStringLiteral("create table Expr (K integer primary key, V text);create index Expr_V on Expr (lower(V));"
                                                 "insert into Expr values (2, 'VALOR A'), (4, 'VALOR B'), (6, 'VALOR C')");
        for (const char *rotacio : {"", "Entrenador>Concurs;Concurs>PenEquip;PenEquip>Entrenador"}) {
            QTest::addRow("an added table's index over an expression, a row changed%s%s", *rotacio ? ", " : "", rotacio)
                << expressio << QStringLiteral("Expr") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("Expr_V")
                << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("lower(V) = \"valor b\"") << QString::fromLatin1(rotacio);
            QTest::addRow("an added table's index over an expression, its entry changed%s%s", *rotacio ? ", " : "", rotacio)
                << expressio << QStringLiteral("Expr_V") << QStringLiteral("valor b") << QStringLiteral("valor x") << QStringLiteral("Expr_V")
                << QStringLiteral("V = \"VALOR B\"") << QStringLiteral("lower(V) = \"valor x\"") << QString::fromLatin1(rotacio);
            QTest::addRow("an added table's index over a column and an expression, a row changed%s%s", *rotacio ? ", " : "", rotacio)
                << QStringLiteral("create table EC (K integer primary key, V text);create index EC_V on EC (V, lower(V));"
                                  "insert into EC values (2, 'VALOR A'), (4, 'VALOR B'), (6, 'VALOR C')")
                << QStringLiteral("EC") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("EC_V")
                << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("V = \"VALOR B\"") << QString::fromLatin1(rotacio);
        }
        // Past the hundredth line of the engine's check (the index lacking the entries of 150 other
        // rows): the row is named all the same.
        QTest::newRow("Grups of 300 rows, a row changed, its index lacking 150 other entries")
            << grups << QStringLiteral("Grups") << QStringLiteral("GRUPS 250 ") << QStringLiteral("GRUPX 250 ") << QStringLiteral("Grups_Fila")
            << QStringLiteral("Grup = \"GRUPX 250 0") << QStringLiteral("Grup = \"GRUPS 250 0") << QStringLiteral("part:Grups_Fila:rowid < 160");
        // The same beside three rows of other tables rotated (each naming the next one's tree): the
        // file is then copied row by row, and the row is named all the same.
        for (const char *rotacio : {"Entrenador>Concurs;Concurs>PenEquip;PenEquip>Entrenador", "Entrenador>PenEquip;PenEquip>Concurs;Concurs>Entrenador"}) {
            QTest::addRow("Grups of 300 rows, a row changed, %s", rotacio)
                << grups << QStringLiteral("Grups") << QStringLiteral("GRUPS 15 ") << QStringLiteral("GRUPX 15 ") << QStringLiteral("Grups_Fila")
                << QStringLiteral("Grup = \"GRUPX 15 0") << QStringLiteral("Grup = \"GRUPS 15 0") << QString::fromLatin1(rotacio);
            // (A table without rowid read so from its own tree, not through its index of every column.)
            QTest::addRow("an added table without rowid, a row changed, %s", rotacio)
                << QStringLiteral("create table Arx (K text primary key, V text) without rowid;create index Arx_V on Arx (V);"
                                  "insert into Arx values ('K2', 'VALOR A'), ('K4', 'VALOR B'), ('K6', 'VALOR C')")
                << QStringLiteral("Arx") << QStringLiteral("VALOR B") << QStringLiteral("VALOR X") << QStringLiteral("Arx_V")
                << QStringLiteral("V = \"VALOR X\"") << QStringLiteral("V = \"VALOR B\"") << QString::fromLatin1(rotacio);
            QTest::addRow("an added table without rowid, a key changed in Arx_V, %s", rotacio)
                << QStringLiteral("create table Arx (K text primary key, V text) without rowid;create index Arx_V on Arx (V);"
                                  "insert into Arx values ('K2', 'VALOR A'), ('K4', 'VALOR B'), ('K6', 'VALOR C')")
                << QStringLiteral("Arx_V") << QStringLiteral("K4") << QStringLiteral("K5") << QStringLiteral("Arx_V")
                << QStringLiteral("K = \"K4\"") << QStringLiteral("K = \"K5\"") << QString::fromLatin1(rotacio);
            QTest::addRow("Vincles, its index's entry changed, %s", rotacio)
                << QString() << QStringLiteral("Vincles_Fila") << QStringLiteral("VINCLE 3") << QStringLiteral("VINCLX 3") << QStringLiteral("Vincles_Fila")
                << QStringLiteral("Vincle = \"VINCLE 3\"") << QStringLiteral("Vincle = \"VINCLX 3\"") << QString::fromLatin1(rotacio);
        }
        // The table's own schema row naming another's tree (two swapped, or one naming the other's
        // only), or gone (the table made again as the program defines it): its rows are read over
        // their tree all the same, and the row is named against the table's own index.
        for (const char *rotacio : {"Grups>Vincles;Vincles>Grups", "Grups>Vincles", "del:Vincles"}) {
            QTest::addRow("Vincles, a row changed, %s", rotacio)
                << QString() << QStringLiteral("Vincles") << QStringLiteral("VINCLE 3") << QStringLiteral("VINCLX 3") << QStringLiteral("Vincles_Fila")
                << QStringLiteral("Vincle = \"VINCLX 3\"") << QStringLiteral("Vincle = \"VINCLE 3\"") << QString::fromLatin1(rotacio);
            QTest::addRow("Vincles, its index's entry changed, %s", rotacio)
                << QString() << QStringLiteral("Vincles_Fila") << QStringLiteral("VINCLE 3") << QStringLiteral("VINCLX 3") << QStringLiteral("Vincles_Fila")
                << QStringLiteral("Vincle = \"VINCLE 3\"") << QStringLiteral("Vincle = \"VINCLX 3\"") << QString::fromLatin1(rotacio);
        }
        QTest::newRow("Grups of 300 rows, a row changed, Grups>Vincles;Vincles>Grups")
            << grups << QStringLiteral("Grups") << QStringLiteral("GRUPS 15 ") << QStringLiteral("GRUPX 15 ") << QStringLiteral("Grups_Fila")
            << QStringLiteral("Grup = \"GRUPX 15 0") << QStringLiteral("Grup = \"GRUPS 15 0") << QStringLiteral("Grups>Vincles;Vincles>Grups");
    }
    void valueChangedInPlaceToldWithItsIndex()
    {
        QFETCH(QString, setup);
        QFETCH(QString, objecte);
        QFETCH(QString, abans);
        QFETCH(QString, despres);
        QFETCH(QString, index);
        QFETCH(QString, fila);
        QFETCH(QString, deLIndex);
        QFETCH(QString, rotacio);
        const QString path = copaOberta(QStringLiteral("canviat"), 0, setup);
        QVERIFY(!path.isEmpty());
        // (part:Index:condition takes the entries of the rows that meet it out of the index, before
        // the value is changed.)
        for (const QString &pas : rotacio.split(QLatin1Char(';')))
            if (pas.startsWith(QLatin1String("part:")))
                testsupport::treureEntradesIndex(path, pas.section(QLatin1Char(':'), 1, 1), pas.section(QLatin1Char(':'), 2));
        const QString taula = store::Database::open(path).scalar(QStringLiteral("select tbl_name from sqlite_master where name = ?"), {objecte}).toString();
        const Files pagines = filesCru(path, QStringLiteral("select pageno from dbstat where name = '%1'").arg(objecte));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const int mida = midaPagina(f);
            int fets = 0;
            for (const QVariantList &p : pagines) {
                f.seek((p.value(0).toLongLong() - 1) * mida);
                QByteArray b = f.read(mida);
                for (qsizetype x = b.indexOf(abans.toUtf8()); x >= 0; x = b.indexOf(abans.toUtf8(), x + 1), ++fets)
                    b.replace(x, despres.size(), despres.toUtf8());
                f.seek((p.value(0).toLongLong() - 1) * mida);
                f.write(b);
            }
            QCOMPARE(fets, 1);
        }
        bool rotada = false;
        if (!rotacio.isEmpty()) {
            const QHash<QString, qint64> arrel = arrels(path);
            QStringList sql;
            for (const QString &pas : rotacio.split(QLatin1Char(';')))
                if (pas.startsWith(QLatin1String("del:")))
                    sql << QStringLiteral("delete from sqlite_master where name = '%1'").arg(pas.mid(4));
                else if (!pas.startsWith(QLatin1String("part:")))
                    sql << QStringLiteral("update sqlite_master set rootpage = %1 where name = '%2'").arg(arrel.value(pas.section(QLatin1Char('>'), 1))).arg(pas.section(QLatin1Char('>'), 0, 0));
            rotada = !sql.isEmpty();
            if (rotada)
                executar(path, sql.join(QLatin1Char(';')));
        }
        const QString told = obrirReparat(path, rotada);
        if (QTest::currentTestFailed())
            return;
        const QStringList linies = told.split(QLatin1Char('\n')).filter(QStringLiteral("%1: its index %2 held other values for these rows").arg(taula, index));
        QVERIFY2(linies.size() == 1, qPrintable(told));
        QVERIFY2(linies.at(0).contains(fila) && linies.at(0).contains(QStringLiteral("(the index held ") + deLIndex), qPrintable(told));
        // Only that row is named, as the table holds it (its rows all kept).
        QCOMPARE(linies.at(0).count(QStringLiteral("(the index held ")), 1);
        // The table lost nothing else: no other line names it (but the one that tells it was made
        // again, where its schema row is gone).
        const QStringList seves = told.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^%1: ").arg(taula)));
        QVERIFY2(seves.size() == 1 + int(rotacio.contains(QStringLiteral("del:"))), qPrintable(told));
        for (const QString &l : seves)
            QVERIFY2(l == linies.at(0) || l.contains(QStringLiteral("made again")), qPrintable(told));
        store::Database db = store::Database::open(path);
        QVERIFY(db.integrityProblems().isEmpty());
        const QString valor = fila.section(QStringLiteral(" = "), 1).remove(QLatin1Char('"'));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from [%1] where instr([%2], ?) = 1").arg(taula, fila.section(QStringLiteral(" = "), 0, 0)), {valor})
                     .toInt(),
                 1);
    }

    // The same table, its last leaf scrambled, with an index that holds the entries of every row
    // read but some (more than the engine's check tells at once), of a few rows only, or whose own
    // tree is damaged (its right-most leaf scrambled): where the index cannot tell, no row read is
    // refused. Rows it lacks on pages read whole, of the table's types, are the table's own (the
    // index lost their entries as well): kept; those of the scrambled leaf, found once the check
    // told the others, are refused. seves: the rows of its own the table keeps; alienes: whether
    // rows not its own are refused; the count told is of the rows it holds.
    void rowsRefusedOnlyWhereTheirIndexTells_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("seves");
        QTest::addColumn<bool>("alienes");
        QTest::newRow("120 entries taken out") << QStringLiteral("many") << 285 << true;
        // One of those rows holds a number in its text column (a value its type would not have
        // stored so): scrambled bytes that read as a row, on a page read whole too.
        QTest::newRow("120 entries taken out, one row out of its types") << QStringLiteral("typed") << 284 << true;
        QTest::newRow("a few entries left") << QStringLiteral("few") << 285 << false;
        QTest::newRow("its tree damaged") << QStringLiteral("tree") << 285 << false;
    }
    void rowsRefusedOnlyWhereTheirIndexTells()
    {
        QFETCH(QString, index);
        QFETCH(int, seves);
        QFETCH(bool, alienes);
        const QString path = copaOberta(QStringLiteral("indexnodiu"), 0, taulaU1() + QStringLiteral("create index U1A on U1 (A)"));
        QVERIFY(!path.isEmpty());
        const QString llegir = QStringLiteral("select rowid, A, B from U1");
        if (index == QLatin1String("typed")) {
            // Written where A's type does not apply, its definition then given back.
            const QString taula = store::Database::open(path).scalar(QStringLiteral("select sql from sqlite_master where name = 'U1'")).toString();
            for (const QString &sql : {QStringLiteral("update sqlite_master set sql = 'create table U1 (A, B INTEGER)' where name = 'U1'"),
                                       QStringLiteral("update U1 set A = 150150 where B = 150"),
                                       QStringLiteral("update sqlite_master set sql = '%1' where name = 'U1'").arg(taula)}) {
                sqlite3 *h = nullptr;
                QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
                sqlite3_db_config(h, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
                const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
                sqlite3_close(h);
                QCOMPARE(rc, SQLITE_OK);
            }
            QCOMPARE(store::Database::open(path).scalar(QStringLiteral("select typeof(A) from U1 where B = 150")).toString(), QStringLiteral("integer"));
        }
        const Files abans = store::Database::open(path).rows(llegir);
        QCOMPARE(abans.size(), 300);
        if (index != QLatin1String("tree"))
            testsupport::treureEntradesIndex(path, QStringLiteral("U1A"),
                                             index == QLatin1String("few") ? QStringLiteral("B > 20") : QStringLiteral("B between 100 and 219"));
        const QHash<QString, qint64> arrel = arrels(path);
        danyarPagina(path, ultimaFulla(path, arrel.value(QStringLiteral("U1"))));
        if (index == QLatin1String("tree")) {
            // The index's right-most leaf, down from its root by each page's right-most child.
            qint64 fulla = arrel.value(QStringLiteral("U1A"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const int mida = midaPagina(f);
            for (QByteArray b; f.seek((fulla - 1) * mida) && (b = f.read(12)).size() == 12 && uchar(b.at(0)) == 0x02;)
                fulla = qint64(uchar(b.at(8))) << 24 | qint64(uchar(b.at(9))) << 16 | qint64(uchar(b.at(10))) << 8 | qint64(uchar(b.at(11)));
            f.close();
            danyarPagina(path, fulla);
        }
        const QString told = obrirReparat(path);
        if (QTest::currentTestFailed())
            return;
        const Files despres = store::Database::open(path).rows(llegir);
        const auto propies = std::count_if(despres.cbegin(), despres.cend(), [&](const QVariantList &r) { return abans.contains(r); });
        QVERIFY2(propies == seves, qPrintable(QStringLiteral("%1 of its rows kept\n").arg(propies) + told));
        if (alienes)
            QVERIFY2(despres.size() == propies, qPrintable(QStringLiteral("%1 rows kept, %2 of them its own\n").arg(despres.size()).arg(propies) + told));
        QVERIFY2(told.split(QLatin1Char('\n')).contains(QStringLiteral("U1: recovered %1 of 300 rows").arg(despres.size())), qPrintable(told));
    }

    // The list of the last keys given beside a table the user added of its shape (a name and a
    // whole number, naming tables of the file), each damaged: a new row of each table whose keys
    // are never given again takes a key above every one the clean file gave, or the losses
    // question names the table; the added table keeps its own rows only, or the losses question
    // tells them (by its name, or a page with their count); the file is whole. Where the list is
    // found, the added table's tree is found too: it keeps every row, and neither the list nor the
    // added table is told (also not as rows that could not be told apart).
    void keyListBesideATableOfItsShape_data()
    {
        QTest::addColumn<QString>("abans");   // on the sound file, before the keys it gives are read
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("pagina");  // the list's page scrambled as well
        QTest::addColumn<bool>("perduda");  // nothing tells which tree is the list
        QTest::newRow("both schema rows deleted, the list's page lost")
            << QString() << QStringLiteral("delete from sqlite_master where name in ('sqlite_sequence', 'Registre')") << true << true;
        QTest::newRow("both schema rows deleted, the list names a table whose row is gone")
            << QString() << QStringLiteral("delete from sqlite_master where name in ('sqlite_sequence', 'Registre', 'Llibre')") << false << true;
        QTest::newRow("the list's schema row names the added table's tree")
            << QString()
            << QStringLiteral("update sqlite_master set rootpage = (select rootpage from sqlite_master where name = 'Registre') "
                              "where name = 'sqlite_sequence'")
            << false << false;
        QTest::newRow("the added table's schema row names the list's tree")
            << QString()
            << QStringLiteral("update sqlite_master set rootpage = (select rootpage from sqlite_master where name = 'sqlite_sequence') "
                              "where name = 'Registre'")
            << false << false;
        QTest::newRow("the list's schema row deleted, its names in other case")
            << QStringLiteral("update sqlite_sequence set name = lower(name)")
            << QStringLiteral("delete from sqlite_master where name = 'sqlite_sequence'") << false << false;
        QTest::newRow("the list whole, a key changed by hand past it")
            << QStringLiteral("update Llibre set Id = 50 where Id = 6") << QStringLiteral("delete from sqlite_master where name = 'Grups'")
            << false << false;
    }
    void keyListBesideATableOfItsShape()
    {
        QFETCH(QString, abans);
        QFETCH(QString, damage);
        QFETCH(bool, pagina);
        QFETCH(bool, perduda);
        const QString path = copaOberta(QStringLiteral("clausforma"));
        QVERIFY(!path.isEmpty());
        executar(path, QStringLiteral("create table Llibre (Id integer primary key autoincrement, Text text);"
                                      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 9) "
                                      "insert into Llibre (Text) select 'LLIBRE ' || i from n;"
                                      "delete from Llibre where Id > 6;delete from PenEquip where IdAuto > 5;"
                                      "create table Registre (name text, seq integer);"
                                      "insert into Registre values ('PenEquip', 1), ('Llibre', 2), ('gim', 3)"));
        if (!abans.isEmpty())
            executar(path, abans);
        const QStringList autoincrementals{QStringLiteral("PenEquip"), QStringLiteral("Llibre")};
        // The key a new row of each takes in the clean file.
        QHash<QString, qint64> clean;
        Files registre;
        {
            store::Database db = store::Database::open(path);
            for (const QString &t : autoincrementals)
                clean.insert(t, db.scalar(QStringLiteral("select max(coalesce((select seq from sqlite_sequence where name = ?), 0), "
                                                         "(select max(rowid) from [%1])) + 1").arg(t), {t})
                                    .toLongLong());
            registre = db.rows(QStringLiteral("select * from Registre order by rowid"));
        }
        const qint64 arrel = arrels(path).value(QStringLiteral("sqlite_sequence"));
        executar(path, damage);
        if (pagina)
            danyarPagina(path, arrel);
        const QString told = obrirReparat(path);
        if (QTest::currentTestFailed())
            return;
        const QStringList linies = liniesAvisos();
        store::Database db = store::Database::open(path);
        QVERIFY2(db.integrityProblems().isEmpty(), qPrintable(told));
        {
            const store::Transaction prova(db);
            for (const QString &t : autoincrementals) {
                // A table whose schema row is gone is told by its page (the added table's cases).
                if (db.scalar(QStringLiteral("select count(*) from sqlite_master where name = ?"), {t}).toInt() == 0)
                    continue;
                db.execute(t == QLatin1String("Llibre") ? QStringLiteral("insert into Llibre (Text) values ('NOU')")
                                                        : QStringLiteral("insert into PenEquip (NumPen, Club, VarPen, Descripcio) "
                                                                         "values ('9', 'Club 1', '0,5', 'NOVA')"));
                const qint64 clau = db.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
                const bool nomenada = std::any_of(linies.cbegin(), linies.cend(), [&](const QString &l) {
                    return l.startsWith(t + QStringLiteral(": which numbers it had already given"));
                });
                QVERIFY2((clau >= clean.value(t) && !nomenada) || (perduda && nomenada),
                         qPrintable(QStringLiteral("%1: key %2, the clean file's %3\n").arg(t).arg(clau).arg(clean.value(t)) + told));
            }
        }
        // The added table keeps its own rows, or they are told.
        const bool hiEs = db.scalar(QStringLiteral("select count(*) from sqlite_master where name = 'Registre'")).toInt() > 0;
        const Files ara = hiEs ? db.rows(QStringLiteral("select * from Registre order by rowid")) : Files{};
        const bool dites = std::any_of(linies.cbegin(), linies.cend(), [&](const QString &l) {
            return l.startsWith(QLatin1String("Registre: ")) || (l.startsWith(QLatin1String("Page ")) && l.contains(QLatin1String(": 3 rows")));
        });
        QVERIFY2(ara == registre || (dites && std::all_of(ara.cbegin(), ara.cend(), [&](const QVariantList &r) { return registre.contains(r); })),
                 qPrintable(told));
        if (!perduda) {
            QVERIFY2(ara == registre, qPrintable(told));
            for (const QString &l : linies)
                QVERIFY2(!l.startsWith(QLatin1String("Registre: ")) && !l.startsWith(QLatin1String("Page "))
                             && !l.contains(QLatin1String("(which one could not be told)")),
                         qPrintable(told));
        }
    }
};

TORVEL_TEST_CLASS(TestRepairSwap)
#include "tst_repairswap.moc"
