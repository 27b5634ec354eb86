// Every statement of src/ that updates or deletes a row by its row id (rowid, or IdAuto, the row id
// of the tables that have it) must be listed in docs/writes-by-id.md, under its file and function,
// with where the id was read and why no other record can take it before the write. A new write by
// row id outside that table fails here, and so does a row of the table the code no longer has.
//
// What counts as such a write, in a C++ statement (comments and preprocessor lines left out):
// a string literal that starts an UPDATE, DELETE FROM, INSERT OR REPLACE or REPLACE INTO, where any
// literal of the statement names rowid, _rowid_, oid or IdAuto (or its code the name no column of
// a table takes of those three, aliesRowid), or that updates or deletes gim rows
// where their Dorsal (gim's row id) is compared, or phone routes where their Id (theirs) is; a call of store::escriureCanvis
// whose condition names one of them or is no literal; a recordset's positional edit() or
// deleteRecord().
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

#include "support/testmain.h"

namespace {

// Scans the C++ sources under src/ for writes by row id and holds the result against the table in
// docs/writes-by-id.md. The scanner cuts a text into statements at semicolons and braces, keeps a
// stack of the open blocks to name the function around a write, and returns one entry per write
// found. The test class first tries it on small texts, then compares the real sources with the
// table in both directions, by function name and by count. A last check reads the table again and
// looks up the tests its rows name in the sources under tests/.
struct Escriptura {
    int linia = 0;
    QString funcio;  // the function it is in (its last name), or the constant it initialises
};

// The name a block's header gives: a function's (its header has balanced parentheses and is at no
// function level), or a variable's it initialises; "" otherwise.
struct Nivell {
    // At most one open level has this set, the outermost function body; blocks and lambdas inside
    // it leave it false.
    bool funcio = false;
    QString nom;
};

// Takes the first name that stands right before a parenthesis and drops its qualifiers: "void
// Classe::escriu(Db &db, int a)" gives "escriu". It would take "if (" for a function too, so
// nivellDe uses the answer only outside functions.
QString nomDeFuncio(const QString &capcalera)
{
    static const QRegularExpression re(QStringLiteral("([A-Za-z_~][\\w:~]*)\\s*\\("));
    const auto m = re.match(capcalera);
    if (!m.hasMatch())
        return {};
    const QString nom = m.captured(1);
    return nom.mid(nom.lastIndexOf(QLatin1Char(':')) + 1);
}

// Gives the first name followed by a single equals sign, with or without [] between them. The
// lookahead refuses ==, so a comparison does not pass for an initialisation.
QString nomDeVariable(const QString &codi)
{
    static const QRegularExpression re(QStringLiteral("([A-Za-z_]\\w*)\\s*(\\[\\s*\\])?\\s*=(?!=)"));
    const auto m = re.match(codi);
    return m.hasMatch() ? m.captured(1) : QString();
}

Nivell nivellDe(const QString &capcalera, bool dinsFuncio)
{
    // These blocks get a nameless level: they hold functions but are none themselves, and a write
    // directly inside one is named by the variable it initialises.
    static const QRegularExpression tipus(QStringLiteral("^\\s*(namespace|class|struct|union|enum|extern)\\b"));
    Nivell n;
    if (tipus.match(capcalera).hasMatch())
        return n;
    // A lambda passed as an argument leaves the call's parenthesis open at its brace, as in "f(a,
    // [&] {", so the counts differ and it is not taken for a function.
    const bool equilibrada = capcalera.count(QLatin1Char('(')) == capcalera.count(QLatin1Char(')'));
    // A variable initialised before any parenthesis (a function's default arguments are not one).
    const qsizetype parentesi = capcalera.indexOf(QLatin1Char('('));
    // Cutting at the first parenthesis leaves "void f" of "void f(int a = 0)", so the default
    // argument does not turn the function into a variable named a.
    const QString variable = nomDeVariable(parentesi < 0 ? capcalera : capcalera.left(parentesi));
    // Once inside a function no further level becomes one, which keeps "if (x) {" and "while (y)
    // {" from being recorded as functions called if and while.
    if (!dinsFuncio && equilibrada && variable.isEmpty() && !nomDeFuncio(capcalera).isEmpty()) {
        n.funcio = true;
        n.nom = nomDeFuncio(capcalera);
    } else {
        n.nom = variable;
    }
    return n;
}

// The writes by row id of one C++ source text.
QList<Escriptura> escanejarText(const QString &t)
{
    // Anchored to the start of the literal, so a statement is counted at the literal that opens it
    // and not at its continuation lines.
    static const QRegularExpression sql(
        QStringLiteral("^\\s*(update|delete\\s+from|insert\\s+or\\s+replace|replace\\s+into)\\s"),
        QRegularExpression::CaseInsensitiveOption);
    // The word boundaries keep "rowids" out. An underscore is a word character, so rowid does not
    // match inside _rowid_, which therefore needs its own alternative.
    static const QRegularExpression perId(QStringLiteral("\\b(rowid|_rowid_|oid|idauto)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Matched against the code and not the literals, because here the column name comes from a
    // call and the SQL text holds only a placeholder.
    static const QRegularExpression perAlies(QStringLiteral("\\baliesRowid\\s*\\("));
    // Tables whose row id has a name of its own (an INTEGER PRIMARY KEY column): gim's is its bib,
    // the phone routes' their Id. A write on one of them by that column is one by row id.
    struct Alias {
        QRegularExpression taula;
        QRegularExpression columna;
    };
    // The column must come after "where" and be followed by = or in. So "set Dorsal = ? where Id =
    // ?" on RutesMobils counts for its Id, while "where Dorsal is null" on gim does not count.
    const auto alias = [](const char *taula, const char *columna) {
        return Alias{QRegularExpression(QStringLiteral("^\\s*(update|delete\\s+from)\\s+\\[?%1\\]?\\s").arg(QLatin1String(taula)),
                                        QRegularExpression::CaseInsensitiveOption),
                     QRegularExpression(QStringLiteral("\\bwhere\\b.*\\b%1\\]?\\s*(=|in\\b)").arg(QLatin1String(columna)),
                                        QRegularExpression::CaseInsensitiveOption)};
    };
    static const QList<Alias> alies{alias("gim", "dorsal"), alias("RutesMobils", "id")};
    static const QRegularExpression canvis(QStringLiteral("\\bescriureCanvis\\s*\\("));
    // Tested on the code just before the name: when the return type Escriptura stands there, it is
    // the function's declaration and not a call.
    static const QRegularExpression declaracio(QStringLiteral("Escriptura\\s*$"));
    // The parentheses must be empty: an edit that takes arguments is not the positional one.
    static const QRegularExpression posicional(QStringLiteral("(\\.|->)\\s*(edit|deleteRecord)\\s*\\(\\s*\\)"));

    QList<Escriptura> out;
    // One level per open brace, initialiser lists included, so that each closing brace removes the
    // level its own opening brace added.
    QList<Nivell> pila;
    // The current statement without comments and with each literal reduced to an empty pair of
    // quotes; the texts of the strings go to literals, and their lines to liniesLiterals at the
    // same index.
    QString codi;
    QStringList literals;
    QList<int> liniesLiterals;
    int linia = 1, liniaPeca = 1;

    const auto funcioActual = [&]() {
        // The function wins over named levels inside it, so a write in a lambda "auto g = [&] {"
        // is reported under the enclosing function and not under g.
        for (const Nivell &n : std::as_const(pila))
            if (n.funcio)
                return n.nom;
        // Outside functions the innermost named level counts, such as a constant with a braced
        // initialiser; failing that, the variable the current statement initialises.
        for (auto it = pila.crbegin(); it != pila.crend(); ++it)
            if (!it->nom.isEmpty())
                return it->nom;
        return nomDeVariable(codi);
    };
    const auto liniaDe = [&](qsizetype posicio) {
        // liniaPeca is the line where the previous statement ended, and the newlines read since
        // then are kept in codi, so counting those before the match gives its line.
        return liniaPeca + int(QStringView(codi).left(posicio).count(QLatin1Char('\n')));
    };
    // One statement (or block header) ends: its writes by row id.
    const auto analitzar = [&]() {
        // The row id may stand in another literal than the verb, as in "Delete from " + t + "
        // where [IdAuto]= ?;", so the names are looked for in all the literals of the statement
        // together.
        const QString tots = literals.join(QLatin1Char(' '));
        const bool id = perId.match(tots).hasMatch() || perAlies.match(codi).hasMatch();
        QList<int> linies;
        for (int i = 0; i < literals.size(); ++i) {
            bool perAlias = false;
            // The table must be named in the literal that starts the write, but the where clause
            // may come in a later one, hence the joined text for the column.
            for (const Alias &a : alies)
                perAlias = perAlias || (a.taula.match(literals.at(i)).hasMatch() && a.columna.match(tots).hasMatch());
            // Both conditions share one test, so a literal that meets both is still counted once.
            if ((id && sql.match(literals.at(i)).hasMatch()) || perAlias)
                linies << liniesLiterals.at(i);
        }
        for (auto it = canvis.globalMatch(codi); it.hasNext();) {
            const auto m = it.next();
            // No question mark in the literals means the condition is not written here, as with
            // Fila.mid(7), and the call is counted because its columns cannot be seen. "Clau is ?"
            // has one and names no row id, so it is left out.
            if (!declaracio.match(codi.left(m.capturedStart())).hasMatch() && (id || !tots.contains(QLatin1Char('?'))))
                linies << liniaDe(m.capturedStart());
        }
        for (auto it = posicional.globalMatch(codi); it.hasNext();)
            linies << liniaDe(it.next().capturedStart());
        if (!linies.isEmpty()) {
            // Read before the caller changes the stack or clears codi, since the name may come
            // from either.
            const QString f = funcioActual();
            for (int l : std::as_const(linies))
                out << Escriptura{l, f};
        }
    };
    // Must follow analitzar, which still needs the statement's text, its literals and its starting
    // line.
    const auto nova = [&]() {
        codi.clear();
        literals.clear();
        liniesLiterals.clear();
        liniaPeca = linia;
    };

    const qsizetype n = t.size();
    // True while only white space has been read on the line; a # counts as the start of a
    // preprocessor line only then.
    bool iniciDeLinia = true;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = t.at(i);
        const QChar seg = i + 1 < n ? t.at(i + 1) : QChar();
        if (c == QLatin1Char('\n')) {
            ++linia;
            codi += c;
            iniciDeLinia = true;
            continue;
        }
        if (iniciDeLinia && c == QLatin1Char('#')) {
            // A preprocessor line, with its continuations.
            while (i < n && !(t.at(i) == QLatin1Char('\n') && t.at(i - 1) != QLatin1Char('\\'))) {
                if (t.at(i) == QLatin1Char('\n'))
                    ++linia;
                ++i;
            }
            // Steps back so that the loop's own increment lands on the newline, which the branch
            // above then counts. The // comment below does the same.
            --i;
            continue;
        }
        if (!c.isSpace())
            iniciDeLinia = false;
        if (c == QLatin1Char('/') && seg == QLatin1Char('/')) {
            while (i < n && t.at(i) != QLatin1Char('\n'))
                ++i;
            --i;
            continue;
        }
        if (c == QLatin1Char('/') && seg == QLatin1Char('*')) {
            i += 2;
            while (i + 1 < n && !(t.at(i) == QLatin1Char('*') && t.at(i + 1) == QLatin1Char('/'))) {
                if (t.at(i) == QLatin1Char('\n')) {
                    ++linia;
                    // The newlines of a block comment stay in codi, because liniaDe counts them
                    // there.
                    codi += QLatin1Char('\n');
                }
                ++i;
            }
            ++i;
            continue;
        }
        // In 1'000 the quote would otherwise open a character literal and swallow the code up to
        // the next quote.
        if (c == QLatin1Char('\'') && i > 0 && t.at(i - 1).isDigit())
            continue;  // a digit separator
        // Character literals are read like strings, so that ';' or '{' in quotes does not end a
        // statement, but only strings are kept as possible SQL.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // The R must stand alone: when a letter, digit or underscore precedes it, it is the
            // end of a longer name and the string is an ordinary one.
            const bool cru = c == QLatin1Char('"') && i > 0 && t.at(i - 1) == QLatin1Char('R')
                             && (i < 2 || !(t.at(i - 2).isLetterOrNumber() || t.at(i - 2) == QLatin1Char('_')));
            QString text;
            // The line of the opening quote, kept because a raw string can move linia on before
            // the literal is stored.
            const int inici = linia;
            if (cru) {
                const qsizetype obre = t.indexOf(QLatin1Char('('), i);
                // The closing mark repeats the delimiter: R"x(a)x" ends at )x" and not at the
                // first parenthesis. Backslashes mean nothing in a raw string, so no escapes are
                // undone here.
                const QString fi = QLatin1Char(')') + t.mid(i + 1, obre - i - 1) + QLatin1Char('"');
                const qsizetype tanca = t.indexOf(fi, obre);
                text = t.mid(obre + 1, tanca - obre - 1);
                linia += int(text.count(QLatin1Char('\n')));
                i = tanca + fi.size() - 1;
            } else {
                for (++i; i < n && t.at(i) != c; ++i) {
                    // The character after a backslash is taken as it is, so \" does not end the
                    // literal.
                    if (t.at(i) == QLatin1Char('\\') && i + 1 < n)
                        text += t.at(++i);
                    else
                        text += t.at(i);
                }
            }
            if (c == QLatin1Char('"')) {
                literals << text;
                liniesLiterals << inici;
            }
            // The empty quotes show that a literal stood here, while parentheses or call names in
            // its text cannot upset the parenthesis count or the code patterns.
            codi += QLatin1String("\"\"");
            continue;
        }
        // A braced argument list also ends a piece: "execute(sql, {1, 2});" is analysed at the {,
        // with the SQL already read, then again at the } and at the semicolon, where nothing is
        // left to find.
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            // Comes before the stack changes: what precedes a { belongs to the level outside it,
            // and what precedes a } to the level being closed.
            analitzar();
            if (c == QLatin1Char('{')) {
                bool dinsFuncio = false;
                for (const Nivell &nv : std::as_const(pila))
                    dinsFuncio = dinsFuncio || nv.funcio;
                // At this point codi holds just the text since the last semicolon or brace, which
                // is the header of the block being opened.
                pila << nivellDe(codi, dinsFuncio);
            } else if (c == QLatin1Char('}') && !pila.isEmpty()) {
                pila.removeLast();
            }
            nova();
            continue;
        }
        codi += c;
    }
    // Text after the last semicolon or brace has had no end mark, so it is analysed here.
    analitzar();
    return out;
}

}  // namespace

class TstWritesById : public QObject {
    Q_OBJECT

    // file (relative to the source dir) -> its writes by row id
    static QMap<QString, QList<Escriptura>> escanejar(const QString &arrel)
    {
        QMap<QString, QList<Escriptura>> trobats;
        QDirIterator it(arrel + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cami = it.next();
            QFile f(cami);
            // A source that cannot be opened is passed over without an error.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QList<Escriptura> e = escanejarText(QString::fromUtf8(f.readAll()));
            // Files without such writes get no entry, and the check for outdated table rows relies
            // on that.
            if (!e.isEmpty())
                trobats.insert(QDir(arrel).relativeFilePath(cami), e);
        }
        return trobats;
    }

    // The default value, no names and 0 writes, also stands for a file the table does not list, so
    // its writes are then reported as missing.
    struct Fila {
        QSet<QString> funcions;  // last names
        int escriptures = 0;
    };
    // file -> the functions the table names for it and the count of writes it gives
    static QMap<QString, Fila> taula(const QString &arrel)
    {
        QFile f(arrel + QStringLiteral("/docs/writes-by-id.md"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Reads the first four cells: the path in backquotes, the functions, a cell that is
        // skipped, and the count. Lines of another shape, such as the heading and its rule, do not
        // match.
        static const QRegularExpression fila(
            QStringLiteral("^\\|\\s*`(src/[^`]+\\.(?:cpp|h))`\\s*\\|([^|]*)\\|[^|]*\\|\\s*(\\d+)\\s*\\|"));
        static const QRegularExpression nom(QStringLiteral("`([^`]+)`"));
        QMap<QString, Fila> llista;
        for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const auto m = fila.match(l);
            if (!m.hasMatch())
                continue;
            Fila &r = llista[m.captured(1)];
            // A file may have several rows, and their counts add up: rows of 2 and 1 expect 3
            // writes in the source.
            r.escriptures += m.captured(3).toInt();
            for (auto it = nom.globalMatch(m.captured(2)); it.hasNext();) {
                const QString n = it.next().captured(1);
                // Cut to the last name as in nomDeFuncio, because the two are compared as plain
                // strings: `Classe::escriu` in the table matches escriu in the code.
                r.funcions.insert(n.mid(n.lastIndexOf(QLatin1Char(':')) + 1));
            }
        }
        return llista;
    }

private slots:
    // The scan itself, on small texts: what it must count and what it must leave.
    void theScanFindsWritesById_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("funcions");
        // Puts the body in a qualified method inside a namespace, so that each case also tries the
        // block stack and the cutting of the name. A %1 within the body survives, since arg() does
        // not look again at the text it inserts.
        const auto f = [](const char *cos) {
            return QStringLiteral("namespace x {\n\nvoid Classe::escriu(Db &db, int a)\n{\n%1\n}\n\n}  // namespace x\n")
                .arg(QString::fromUtf8(cos));
        };
        const QStringList una{QStringLiteral("escriu")};
        QTest::newRow("update by rowid") << f("    db.execute(QStringLiteral(\"update T set a = ? where rowid = ?\"), {1, 2});") << una;
        QTest::newRow("delete by IdAuto, split literal")
            << f("    db.execute(QStringLiteral(\"Delete from \") + t + QStringLiteral(\" where [IdAuto]= ?;\"), {id});") << una;
        QTest::newRow("over several lines, in a lambda")
            << f("    auto g = [&] {\n        db.execute(QStringLiteral(\"UPDATE %1 SET a = ? \"\n"
                 "                                  \"WHERE rowid = ?\").arg(t), {a});\n    };")
            << una;
        QTest::newRow("delete by the rowid's name no column takes")
            << f("    db.execute(QStringLiteral(\"delete from %1 where %2 = ?\").arg(t, aliesRowid(columnes)), {id});") << una;
        QTest::newRow("sql in a variable") << f("    const QString s = QStringLiteral(\"delete from T where oid = ?\");\n    db.execute(s);")
                                           << una;
        QTest::newRow("insert or replace") << f("    db.execute(QStringLiteral(\"insert or replace into T (rowid, a) values (?, ?)\"));")
                                           << una;
        QTest::newRow("saved changes by rowid")
            << f("    store::escriureCanvis(db, QStringLiteral(\"T\"), QStringLiteral(\"rowid = ? and a = ?\"), {id, a}, c);") << una;
        QTest::newRow("saved changes by a condition held elsewhere")
            << f("    store::escriureCanvis(db, QStringLiteral(\"T\"), Fila.mid(7), {}, c);") << una;
        QTest::newRow("saved changes by a key") << f("    store::escriureCanvis(db, QStringLiteral(\"T\"), QStringLiteral(\"Clau is ?\"), {k}, c);")
                                                << QStringList();
        QTest::newRow("recordset's positional write") << f("    rs.edit();\n    rs.setValue(QStringLiteral(\"a\"), 1);\n    rs.update();")
                                                      << una;
        QTest::newRow("two writes") << f("    db.execute(QStringLiteral(\"update T set a = 1 where rowid = ?\"), {i});\n"
                                         "    db.execute(QStringLiteral(\"delete from T where rowid = ?\"), {j});")
                                    << QStringList{QStringLiteral("escriu"), QStringLiteral("escriu")};
        QTest::newRow("a constant at namespace level")
            << QStringLiteral("namespace {\nconst QString Esborra = QStringLiteral(\"delete from T where rowid = ?\");\n}\n")
            << QStringList{QStringLiteral("Esborra")};
        QTest::newRow("gim by bib") << f("    db.execute(QStringLiteral(\"update [gim] set Total = ? \"\n"
                                          "                              \"where Dorsal = ?\"), {t, d});")
                                    << una;
        QTest::newRow("gim by her key") << f("    db.execute(QStringLiteral(\"update gim set Total = ? where IdGim = ?\"), {t, k});")
                                        << QStringList();
        QTest::newRow("a phone route by its Id") << f("    db.execute(QStringLiteral(\"Update RutesMobils set Dorsal = ? where Id = ?\"), {d, i});")
                                                 << una;
        QTest::newRow("phone routes by their key") << f("    db.execute(QStringLiteral(\"Delete from RutesMobils where IdGim = ?\"), {k});")
                                                   << QStringList();
        QTest::newRow("gim rows without a bib") << f("    db.execute(QStringLiteral(\"delete from gim where Dorsal is null\"));")
                                                << QStringList();
        QTest::newRow("select by rowid") << f("    db.rows(QStringLiteral(\"select a from T where rowid = ?\"), {i});") << QStringList();
        QTest::newRow("update by a key") << f("    db.execute(QStringLiteral(\"update T set a = ? where Clau = ?\"), {a, k});")
                                         << QStringList();
        QTest::newRow("in a comment") << f("    // db.execute(\"update T set a = ? where rowid = ?\");\n"
                                           "    /* delete from T where rowid = ? */ int a = 1'000;")
                                      << QStringList();
        QTest::newRow("a word holding rowid") << f("    db.execute(QStringLiteral(\"update T set a = ? where rowids = ?\"));")
                                              << QStringList();
        QTest::newRow("the declaration of escriureCanvis")
            << QStringLiteral("Escriptura escriureCanvis(Database &db, const QString &taula, const QString &on);\n") << QStringList();
    }
    void theScanFindsWritesById()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, funcions);
        QStringList trobades;
        for (const Escriptura &e : escanejarText(text))
            trobades << e.funcio;
        // Comparing the lists checks the number of writes as well as their names and order; the
        // line numbers are not tested.
        QCOMPARE(trobades, funcions);
    }

    void everyWriteByRowIdIsListed()
    {
        const QString arrel = QStringLiteral(TORVEL_SOURCE_DIR);
        const auto trobats = escanejar(arrel);
        const auto llista = taula(arrel);
        // With both sides empty the comparison below would find nothing to report and pass, so
        // each side must hold something first.
        QVERIFY2(!llista.isEmpty(), "docs/writes-by-id.md is missing or lists no file");
        QVERIFY2(!trobats.isEmpty(), "the scan found no write by row id at all: is the pattern still right?");
        // TORVEL_WRITESBYID_LIST=1 lists every write found, to bring the table up to date.
        if (qEnvironmentVariableIsSet("TORVEL_WRITESBYID_LIST"))
            for (auto it = trobats.cbegin(); it != trobats.cend(); ++it)
                for (const Escriptura &e : it.value())
                    qInfo("%s:%d %s", qPrintable(it.key()), e.linia, qPrintable(e.funcio));
        QStringList errors;
        for (auto it = trobats.cbegin(); it != trobats.cend(); ++it) {
            const Fila fila = llista.value(it.key());
            QStringList linies;
            for (const Escriptura &e : it.value()) {
                linies << QString::number(e.linia);
                // The name check alone would miss a second write added to a function already
                // listed. The count below catches it: 3 found against 2 in the table.
                if (!fila.funcions.contains(e.funcio))
                    errors << QStringLiteral("%1:%2: a write by row id in %3, which the table does not name for this file")
                                  .arg(it.key())
                                  .arg(e.linia)
                                  .arg(e.funcio.isEmpty() ? QStringLiteral("(no function)") : e.funcio);
            }
            if (it.value().size() != fila.escriptures)
                errors << QStringLiteral("%1 has %2 writes by row id (lines %3), the table gives %4")
                              .arg(it.key())
                              .arg(it.value().size())
                              .arg(linies.join(QLatin1Char(',')))
                              .arg(fila.escriptures);
        }
        // The other direction: the loop above goes over files with writes and cannot notice a
        // table row whose file has none left.
        for (auto it = llista.cbegin(); it != llista.cend(); ++it)
            if (!trobats.contains(it.key()))
                errors << QStringLiteral("%1 is in the table but has no write by row id now").arg(it.key());
        for (const QString &e : std::as_const(errors))
            qWarning("%s", qPrintable(e));
        QVERIFY2(errors.isEmpty(),
                 qPrintable(QStringLiteral("docs/writes-by-id.md and src/ disagree (a new write by row id is listed there "
                                           "with where its id is read and why no other record can take it, or finds its "
                                           "row by a key never given again; a row gone from the code leaves the "
                                           "table):\n")
                            + errors.join(QLatin1Char('\n'))));
    }

    // A reason "tx" or "shown" is proven by a test that stands another computer between the reading
    // and the write: each such row names its tests (tst_file::function, which must exist under
    // tests/), or stands in the list of reasons no test proves yet.
    void everyReasonNamesItsTest()
    {
        const QString arrel = QStringLiteral(TORVEL_SOURCE_DIR);
        QFile f(arrel + QStringLiteral("/docs/writes-by-id.md"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList linies = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Reads the same table to its end: after the path and three skipped cells come the tests,
        // captured as 2, and the reason, captured as 3.
        static const QRegularExpression fila(
            QStringLiteral("^\\|\\s*`(src/[^`]+)`\\s*\\|[^|]*\\|[^|]*\\|[^|]*\\|([^|]*)\\|([^|]*)\\|\\s*$"));
        static const QRegularExpression prova(QStringLiteral("`(tst_\\w+)::(\\w+)`"));
        static const QRegularExpression motiu(QStringLiteral("\\b(tx|shown)\\b"));
        static const QRegularExpression pendent(QStringLiteral("^- `(src/[^`]+)`"));
        QSet<QString> pendents;
        bool dinsPendents = false;
        for (const QString &l : linies) {
            // Any second-level heading opens or closes the pending list; a "### " line does not
            // start with "## " and leaves it as it is.
            if (l.startsWith(QLatin1String("## ")))
                dinsPendents = l.startsWith(QLatin1String("## Reasons no test proves yet"));
            const auto m = pendent.match(l);
            // The exemption goes by file: once a path is listed here, none of its rows has to name
            // a test.
            if (dinsPendents && m.hasMatch())
                pendents.insert(m.captured(1));
        }
        QHash<QString, QString> fonts;  // tst_file -> its text
        for (QDirIterator it(arrel + QStringLiteral("/tests"), {QStringLiteral("tst_*.cpp")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile t(it.next());
            // A test source that cannot be read is not stored, and tests named from it are then
            // reported as not held.
            if (t.open(QIODevice::ReadOnly))
                fonts.insert(QFileInfo(t.fileName()).completeBaseName(), QString::fromUtf8(t.readAll()));
        }
        QStringList errors;
        int provats = 0;
        for (const QString &l : linies) {
            const auto m = fila.match(l);
            if (!m.hasMatch())
                continue;
            bool nomena = false;
            for (auto it = prova.globalMatch(m.captured(2)); it.hasNext();) {
                const auto p = it.next();
                // Set even if the test turns out not to exist, so that a wrong name gives that one
                // error and not also the one for naming no test.
                nomena = true;
                // The name must be followed directly by empty parentheses, so colours_data() does
                // not pass for colours().
                const QRegularExpression funcio(QStringLiteral("\\bvoid\\s+") + p.captured(2) + QStringLiteral("\\s*\\(\\s*\\)"));
                if (!fonts.value(p.captured(1)).contains(funcio))
                    errors << QStringLiteral("%1 names %2::%3, which tests/ does not hold").arg(m.captured(1), p.captured(1), p.captured(2));
            }
            // The names were checked before this point, so a row with another reason still fails
            // if it names a test that does not exist.
            if (!motiu.match(m.captured(3)).hasMatch())
                continue;
            if (nomena)
                ++provats;
            else if (!pendents.contains(m.captured(1)))
                errors << QStringLiteral("%1 gives a reason (%2) and names no test that proves it").arg(m.captured(1), m.captured(3).trimmed());
        }
        // If the table's layout changed and the pattern matched no row, errors would stay empty
        // and the test would pass without checking anything.
        QVERIFY2(provats > 0, "no row of the table names its test: is the pattern still right?");
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    }
};

TORVEL_TEST_CLASS(TstWritesById)
#include "tst_writesbyid.moc"
