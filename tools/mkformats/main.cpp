// mkformats <schema.mdb> <output.mdb> <language> <description>...
// Builds a print-format file with the stock formats in one language (1 Catalan, 2 Spanish,
// 3 English, 4 Portuguese): copies the empty format file, adds every format of the descriptions
// with its texts taken from the message table, seals it (seal/seal.h) and moves it into place.
//
// A description is text, one statement a line ("#" at the start or after a blank begins a comment):
//
//   def NAME = recipe                 a named text recipe, used as @NAME in other recipes
//   block NAME ... end                lines kept under a name and inserted by "use NAME"
//   format <table> <id> nom={recipe} paper=V|H [default] [consulta=<n>]
//                                     begins a format of a page table (FormatCap, FormatPeu and
//                                     the Format<Kind> tables); the item lines follow
//   body <table> <id>                 begins the body elements of a format (Cos<Kind>)
//   <code> key=value ...              one item: code is its NomCamp (quoted when it holds blanks;
//                                     "settings" is the format's own row)
//
// Item keys: li ci lf cf (LiniaInicial, ColumnaInicial, LiniaFinal, ColumnaFinal), font, size,
// align (0 left, 1 right, 2 centred), bold, italic, under, wrap, fg bg fg2 bg2 (CFont1 CFons1
// CFont2 CFons2: a number or #rrggbb), shadow (Sombrejat), thick (GrosLinia), img (Imatge),
// tipus={recipe}, titol={recipe}, group (EsAgrupat), lines (TotalLinies). Recipes are those of
// printing::Recipe. The kind texts of the drawing items, the dates and the page number have
// defaults; a text item needs its titol, a data item its tipus (titol defaults to tipus).
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

#include "printing/recipe.h"
#include "seal/seal.h"
#include "store/database.h"

namespace {

// Carries a finished message from any depth of the parser to main(), which prints it and deletes
// the temporary file.
struct Failure {
    QString text;
};

// Being noreturn, it can end a function that must return a value, as in the catch block of
// Builder::text().
[[noreturn]] void fail(const QString &where, const QString &what)
{
    throw Failure{where + QStringLiteral(": ") + what};
}

// Splits an item line into words; {...} and "..." keep their blanks.
QStringList words(const QString &line, const QString &where)
{
    QStringList out;
    QString cur;
    int depth = 0;
    bool quoted = false;
    for (const QChar c : line) {
        // A quote counts only outside braces, so a recipe may hold quotes of its own, and braces
        // between quotes are not counted. The delimiters stay in the word: TEXT titol={a "b c"}
        // li=3 gives three words, the second being titol={a "b c"}. Callers strip the outer pair.
        if (c == QLatin1Char('"') && depth == 0) {
            quoted = !quoted;
            cur += c;
        } else if (quoted) {
            cur += c;
        } else if (c == QLatin1Char('{')) {
            ++depth;
            cur += c;
        } else if (c == QLatin1Char('}')) {
            --depth;
            cur += c;
        } else if (c.isSpace() && depth == 0) {
            if (!cur.isEmpty())
                out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // A word cannot run on to the next line, so whatever is still open here is an error.
    if (depth != 0 || quoted)
        fail(where, QStringLiteral("unbalanced braces or quotes"));
    if (!cur.isEmpty())
        out << cur;
    return out;
}

// Removes one outer pair only: {a{b}c} becomes a{b}c. A value without braces comes back as it is,
// so braces are needed only around values with blanks.
QString unbrace(const QString &v)
{
    if (v.startsWith(QLatin1Char('{')) && v.endsWith(QLatin1Char('}')))
        return v.mid(1, v.size() - 2);
    return v;
}

// Returns the colour as a number with red in the lowest byte, the reverse of the #rrggbb order.
// #FF8000 has r=255, g=128, b=0 and gives 255 + 256*128 + 0 = 33023. A plain decimal number is
// taken as already being in that form. A "#" value of another length reaches the decimal branch
// and fails there.
QVariant colour(const QString &v, const QString &where)
{
    if (v.startsWith(QLatin1Char('#')) && v.size() == 7) {
        bool ok = false;
        const uint rgb = v.mid(1).toUInt(&ok, 16);
        if (!ok)
            fail(where, QStringLiteral("bad colour %1").arg(v));
        const qint64 r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return r + 256 * g + 65536 * b;
    }
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok)
        fail(where, QStringLiteral("bad colour %1").arg(v));
    return n;
}

// Interpreter state for the descriptions. lines() reads the statements, beginFormat() sets the
// current table and format, and item() inserts one row for them. main() uses one Builder for all
// the files, so names, blocks and the current format carry over from one file to the next. It is
// filled by position in main(), so a field added or moved here must be matched there.
struct Builder {
    store::Database &db;
    int language;
    // Recipes are kept as source text and evaluated when an item or format uses them. A second def
    // of the same name replaces the first for the statements after it.
    QHash<QString, QString> names;
    QHash<QString, QStringList> blocks;
    QHash<QString, QStringList> columns;  // table -> its columns
    // The format being described.
    QString table;
    int id = 0;
    // True after "format", false after "body"; decides whether item() adds formatValues to the
    // row.
    bool page = false;
    QVariantMap formatValues;  // Nom, PosicioPaper, Predeterminat, EsConsulta
    int rows = 0;

    // Evaluates a recipe in the chosen language. Recipe errors know nothing of the description, so
    // they are turned into a Failure that carries the file and line.
    QString text(const QString &recipe, const QString &where)
    {
        try {
            return printing::Recipe(recipe).text(language, names);
        } catch (const printing::Recipe::Error &e) {
            fail(where, QString::fromStdString(e.what()));
        }
    }

    // Asks the database once for each table and then answers from the cache, since item() needs
    // the list for each row. The schema must therefore not change during the run.
    QStringList tableColumns(const QString &t)
    {
        auto it = columns.find(t);
        if (it == columns.end())
            it = columns.insert(t, db.columnNames(t));
        return *it;
    }

    // Makes a table and id current for the items that follow; it inserts nothing itself. A
    // format's name and paper reach the database only through its item rows. "body" needs just the
    // table and id, so it returns before the format keys are read.
    void beginFormat(const QStringList &w, const QString &where)
    {
        if (w.size() < 3)
            fail(where, QStringLiteral("format <table> <id> ..."));
        table = w.at(1);
        // toInt() gives 0 for text that is not a number, which the range check below then rejects.
        id = w.at(2).toInt();
        page = w.at(0) == QLatin1String("format");
        if (!db.hasTable(table))
            fail(where, QStringLiteral("no table %1").arg(table));
        if (id < 1 || id > 9)
            fail(where, QStringLiteral("stock formats are numbered 1 to 9"));
        if (!page)
            return;
        // Starts from fresh values so that "default" or "consulta" of the previous format does not
        // leak into this one.
        formatValues.clear();
        formatValues.insert(QStringLiteral("Predeterminat"), 0);
        formatValues.insert(QStringLiteral("EsConsulta"), 0);
        // A word without "=" is a key with an empty value, which is how "default" is written. It
        // is stored as -1, the number Access uses for True. The paper position is stored as text
        // in the output language, not as the letter given.
        for (int i = 3; i < w.size(); ++i) {
            const QString &word = w.at(i);
            const int eq = word.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? word : word.left(eq);
            const QString value = eq < 0 ? QString() : unbrace(word.mid(eq + 1));
            if (key == QLatin1String("nom"))
                formatValues.insert(QStringLiteral("Nom"), text(value, where));
            else if (key == QLatin1String("paper"))
                formatValues.insert(QStringLiteral("PosicioPaper"),
                                    text(value == QLatin1String("V") ? QStringLiteral("L0614") : QStringLiteral("L0615"), where));
            else if (key == QLatin1String("default"))
                formatValues.insert(QStringLiteral("Predeterminat"), -1);
            else if (key == QLatin1String("consulta"))
                formatValues.insert(QStringLiteral("EsConsulta"), value.toInt());
            else
                fail(where, QStringLiteral("unknown format key %1").arg(key));
        }
        // Both values are copied into each row of the format, so they must be known before the
        // first item.
        if (!formatValues.contains(QStringLiteral("Nom")) || !formatValues.contains(QStringLiteral("PosicioPaper")))
            fail(where, QStringLiteral("a format needs nom= and paper="));
    }

    // Builds one row in a map from column name to value: first the defaults, then the keys of the
    // line, then the texts. Only the entries whose column exists in the current table are
    // inserted.
    void item(const QStringList &w, const QString &where)
    {
        if (table.isEmpty())
            fail(where, QStringLiteral("item outside a format"));
        QString code = w.at(0);
        // words() leaves the quotes on, so "DATA ACTUAL" has to lose them here to match its entry
        // in kinds and to be stored plainly in NomCamp.
        if (code.startsWith(QLatin1Char('"')))
            code = code.mid(1, code.size() - 2);
        const bool settings = code == QLatin1String("settings");
        if (settings && !page)
            fail(where, QStringLiteral("settings belong to the page table"));
        QVariantMap v;
        v.insert(QStringLiteral("Id"), id);
        // Each row of a page table repeats the name, paper position and flags of its format; body
        // rows carry only the id.
        if (page)
            for (auto it = formatValues.cbegin(); it != formatValues.cend(); ++it)
                v.insert(it.key(), it.value());
        // These defaults must be set before the keys are read: insert() replaces an earlier value,
        // so size=12 on the line overrides the 10.
        v.insert(QStringLiteral("TipusLletre"), QStringLiteral("Arial"));
        v.insert(QStringLiteral("Temany"), 10);
        v.insert(QStringLiteral("Aliniacio"), 0);
        QString tipus, titol, img;
        for (int i = 1; i < w.size(); ++i) {
            const QString &word = w.at(i);
            // Only the first "=" separates key from value, so titol={a=b} gives the key titol and
            // the value a=b.
            const int eq = word.indexOf(QLatin1Char('='));
            const QString key = eq < 0 ? word : word.left(eq);
            const QString value = eq < 0 ? QString() : unbrace(word.mid(eq + 1));
            static const QHash<QString, QString> numeric = {
                {QStringLiteral("li"), QStringLiteral("LiniaInicial")},
                {QStringLiteral("ci"), QStringLiteral("ColumnaInicial")},
                {QStringLiteral("lf"), QStringLiteral("LiniaFinal")},
                {QStringLiteral("cf"), QStringLiteral("ColumnaFinal")},
                {QStringLiteral("size"), QStringLiteral("Temany")},
                {QStringLiteral("align"), QStringLiteral("Aliniacio")},
                {QStringLiteral("thick"), QStringLiteral("GrosLinia")},
                {QStringLiteral("lines"), QStringLiteral("TotalLinies")},
            };
            static const QHash<QString, QString> flags = {
                {QStringLiteral("bold"), QStringLiteral("Negreta")},
                {QStringLiteral("italic"), QStringLiteral("Cursiva")},
                {QStringLiteral("under"), QStringLiteral("Subrellat")},
                {QStringLiteral("wrap"), QStringLiteral("Multilinia")},
                {QStringLiteral("shadow"), QStringLiteral("Sombrejat")},
                {QStringLiteral("group"), QStringLiteral("EsAgrupat")},
            };
            static const QHash<QString, QString> colours = {
                {QStringLiteral("fg"), QStringLiteral("CFont1")},
                {QStringLiteral("bg"), QStringLiteral("CFons1")},
                {QStringLiteral("fg2"), QStringLiteral("CFont2")},
                {QStringLiteral("bg2"), QStringLiteral("CFons2")},
            };
            if (numeric.contains(key)) {
                bool ok = false;
                // Read as a double, so positions and sizes may have decimals, such as li=12.5.
                const double n = value.toDouble(&ok);
                if (!ok)
                    fail(where, QStringLiteral("%1 needs a number").arg(key));
                v.insert(numeric.value(key), n);
            } else if (flags.contains(key)) {
                // The presence of the key is what counts, and its value is not read. To leave a
                // flag unset, omit the key; its column then stays out of the INSERT and takes the
                // table's default.
                v.insert(flags.value(key), -1);
            } else if (colours.contains(key)) {
                v.insert(colours.value(key), colour(value, where));
            } else if (key == QLatin1String("font")) {
                // Blanks separate words, so a font name can be written with underscores:
                // font=Times_New_Roman is stored as "Times New Roman".
                v.insert(QStringLiteral("TipusLletre"), QString(value).replace(QLatin1Char('_'), QLatin1Char(' ')));
            } else if (key == QLatin1String("img")) {
                // Held back until the item's code is examined, because a picture item also uses it
                // as its Titol.
                img = value;
            } else if (key == QLatin1String("tipus")) {
                tipus = text(value, where);
            } else if (key == QLatin1String("titol")) {
                titol = text(value, where);
            } else {
                fail(where, QStringLiteral("unknown item key %1").arg(key));
            }
        }
        if (settings) {
            // The settings row is marked by this fixed Tipus and gets no NomCamp or Titol.
            v.insert(QStringLiteral("Tipus"), QStringLiteral("999999"));
        } else {
            // Default recipes for Tipus, by item code. The lookup is case-sensitive, so "LINIA"
            // finds its default while "linia" would have to give tipus= itself.
            static const QHash<QString, QString> kinds = {
                {QStringLiteral("TEXT"), QStringLiteral("Esc(L0663)")},
                {QStringLiteral("LINIA"), QStringLiteral("UCase(L0674)")},
                {QStringLiteral("REQUADRE"), QStringLiteral("UCase(L0675)")},
                {QStringLiteral("IMATGE"), QStringLiteral("UCase(L0109)")},
                {QStringLiteral("DATA ACTUAL"), QStringLiteral("L0680")},
                {QStringLiteral("HORA ACTUAL"), QStringLiteral("L0681")},
                {QStringLiteral("NumPagina"), QStringLiteral("L1050")},
                {QStringLiteral("$Flags"), QStringLiteral("L1007")},
            };
            // A tipus= on the line wins. The default is evaluated only when that is missing or
            // gave an empty text.
            if (tipus.isEmpty() && kinds.contains(code))
                tipus = text(kinds.value(code), where);
            if (tipus.isEmpty())
                fail(where, QStringLiteral("item %1 needs tipus=").arg(code));
            // The Titol depends on the kind of item. IMATGE takes the img= value even if titol=
            // was given, TEXT must bring its own, and any other item falls back to its Tipus. A
            // data item with only tipus={...} thus gets the same text in both columns.
            if (code == QLatin1String("IMATGE"))
                titol = img;
            else if (titol.isEmpty() && code == QLatin1String("TEXT"))
                fail(where, QStringLiteral("a text item needs titol="));
            else if (titol.isEmpty())
                titol = tipus;
            v.insert(QStringLiteral("Tipus"), tipus);
            v.insert(QStringLiteral("NomCamp"), code);
            v.insert(QStringLiteral("Titol"), titol);
            if (!img.isEmpty())
                v.insert(QStringLiteral("Imatge"), img);
        }
        // Page and body tables need not have the same columns. A value whose column is absent from
        // the current table is left out without an error, so one set of defaults and keys serves
        // them all. Names are compared without regard to case, as SQLite does.
        const QStringList cols = tableColumns(table);
        QStringList names;
        QVariantList values;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            bool found = false;
            for (const QString &c : cols)
                if (c.compare(it.key(), Qt::CaseInsensitive) == 0)
                    found = true;
            if (!found)
                continue;
            // names and values grow together, so the n-th "?" below always belongs to the n-th
            // column.
            names << QLatin1Char('[') + it.key() + QLatin1Char(']');
            values << it.value();
        }
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        // Identifiers cannot be bound as parameters, so the table and column names go into the
        // text in brackets; beginFormat() has already checked that the table exists. The values
        // themselves are bound. The arg() call with several strings replaces all the markers in
        // one pass, so a "%1" inside a name would not be expanded again.
        db.execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')),
                                                                          marks.join(QLatin1Char(','))),
                   values);
        ++rows;
    }

    // Runs a list of lines, either a whole file or the body of a block. Both work on the same
    // Builder state, so items in a block join the format current at the "use", and a def or format
    // inside it stays in force afterwards. file and firstLine serve only for messages.
    void lines(const QStringList &all, const QString &file, int firstLine)
    {
        for (int n = 0; n < all.size(); ++n) {
            const QString where = QStringLiteral("%1:%2").arg(file).arg(firstLine + n);
            // "#" begins a comment at the start of a line or after a blank ("#rrggbb" colours
            // follow "=").
            QString line = all.at(n);
            // The cut is made before the line is split, so braces and quotes do not protect a "#"
            // after a blank: titol={a #b} is shortened to titol={a and then fails as unbalanced.
            const int hash = line.indexOf(QRegularExpression(QStringLiteral("(^|\\s)#")));
            if (hash >= 0)
                line.truncate(hash);
            line = line.trimmed();
            if (line.isEmpty())
                continue;
            const QStringList w = words(line, where);
            const QString &head = w.at(0);
            if (head == QLatin1String("def")) {
                // The recipe is taken from the line itself, not from the words, so its inner
                // blanks survive unchanged. The word count expects blanks around the "=": "def A =
                // x" has the four words needed, "def A=x" only two.
                const int eq = line.indexOf(QLatin1Char('='));
                if (w.size() < 4 || eq < 0)
                    fail(where, QStringLiteral("def NAME = recipe"));
                names.insert(w.at(1), line.mid(eq + 1).trimmed());
            } else if (head == QLatin1String("block")) {
                if (w.size() != 2)
                    fail(where, QStringLiteral("block NAME"));
                QStringList kept;
                int m = n + 1;
                // The lines are stored raw, with their comments, and interpreted anew at each
                // "use", with the names and format in force there. "end" must stand alone on its
                // line, and the first one closes the block, so blocks cannot be defined inside one
                // another.
                for (; m < all.size() && all.at(m).trimmed() != QLatin1String("end"); ++m)
                    kept << all.at(m);
                if (m >= all.size())
                    fail(where, QStringLiteral("block without end"));
                blocks.insert(w.at(1), kept);
                n = m;
            } else if (head == QLatin1String("use")) {
                if (w.size() != 2 || !blocks.contains(w.at(1)))
                    fail(where, QStringLiteral("unknown block"));
                // Messages from inside a block count its lines from 1, starting after the "block"
                // line, and show the block's name after the file where it is used.
                lines(blocks.value(w.at(1)), file + QStringLiteral(" (block ") + w.at(1) + QLatin1Char(')'), 1);
            } else if (head == QLatin1String("format") || head == QLatin1String("body")) {
                beginFormat(w, where);
            } else {
                // Any other first word is taken as an item code, so codes without a default kind
                // need no list here.
                item(w, where);
            }
        }
    }
};

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: mkformats <schema.mdb> <output.mdb> <language> <description>...\n");
        return 2;
    }
    const QString output = args.at(2);
    const QString temp = output + QStringLiteral(".building");
    const int language = args.at(3).toInt();
    // QFile::copy() refuses to overwrite, so a leftover from an interrupted run has to go first.
    QFile::remove(temp);
    // A language that is not a number becomes 0 and is refused by the same range check.
    if (language < 1 || language > 4 || !QFile::copy(args.at(1), temp)) {
        std::fprintf(stderr, "mkformats: bad language or cannot copy %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // QFile::copy() also copies the permissions, so a read-only schema file would give a copy that
    // cannot be written.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFileDevice::WriteOwner);
    try {
        store::Database db = store::Database::open(temp);
        // All the descriptions share one transaction, committed only after the last file has been
        // read without error.
        db.beginTransaction();
        Builder b{db, language, {}, {}, {}, {}, 0, false, {}, 0};
        for (int i = 4; i < args.size(); ++i) {
            QFile f(args.at(i));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "mkformats: cannot read %s\n", qPrintable(args.at(i)));
                QFile::remove(temp);
                return 1;
            }
            b.lines(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')), args.at(i), 1);
        }
        db.commit();
        db.close();
    } catch (const Failure &e) {
        // db belongs to the try block and is already destroyed when a handler runs, before the
        // temporary file is removed.
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        QFile::remove(temp);
        return 1;
    } catch (const store::StoreError &e) {
        std::fprintf(stderr, "mkformats: %d %s\n", e.number(), qPrintable(e.description()));
        QFile::remove(temp);
        return 1;
    }
    // Sealing works on the file by its path, so it comes after commit() and close(), and before
    // the file gets its final name.
    if (!sealDatabase(temp)) {
        QFile::remove(temp);
        return 1;
    }
    // An existing output survives until the new file is complete and sealed. It must be removed at
    // this point because QFile::rename() does not replace files.
    QFile::remove(output);
    if (!QFile::rename(temp, output)) {
        std::fprintf(stderr, "mkformats: cannot move %s into place\n", qPrintable(output));
        return 1;
    }
    return 0;
}
