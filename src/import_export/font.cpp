/*
 * Opens a database file read-only as an import source and hands back whole tables in memory,
 * through one interface with a SQLite and an mdbtools implementation behind it. The factory at the
 * end picks the implementation from the file's content and gives the caller sole ownership. A read
 * first resolves the requested name against the catalogue, then fills a list of typed columns and
 * a list of rows in matching order, so a column's index also finds its value in a row. Failures
 * while listing or reading come back as empty results, whereas the competition check lets its
 * exceptions through to the caller.
 */
#include "import_export/font.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "store/database.h"
#include "store/storeerror.h"
#include "store/upgrade.h"

extern "C" {
#include <mdbtools.h>
}

namespace import_export {

int FilesFont::columna(const QString &nom) const
{
    // The first match wins, so of two columns whose names differ only in case the later one can't
    // be reached by name.
    for (int i = 0; i < camps.size(); ++i)
        if (camps[i].nom.compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant FilesFont::valor(int fila, const QString &nom) const
{
    return valor(fila, columna(nom));
}

QVariant FilesFont::valor(int fila, int c) const
{
    if (c < 0 || fila < 0 || fila >= files.size())
        return QVariant();
    // Callers tell "no such column" (invalid) from "empty value" (null), so an invalid value
    // stored under an existing column, or a row shorter than the column list, is turned into a
    // null string here.
    const QVariant v = files[fila].value(c);
    return v.isValid() ? v : QVariant(QMetaType(QMetaType::QString));
}

namespace {

// A table name that can be written between brackets without any escaping.
bool nomTaulaSegur(const QString &nom)
{
    if (nom.isEmpty() || nom.contains(u']') || nom.contains(u'[') || nom.contains(u'\0'))
        return false;
    for (const QChar ch : nom)
        if (ch.category() == QChar::Other_Control)
            return false;
    return true;
}

// Sorts a declared SQL type by its beginning, so "VARCHAR(50)" gives Text, "INTEGER" gives Enter
// and "DATETIME" gives Data. LONG and BIT must match whole: "LONGBINARY" falls through to Altre
// instead of passing for an integer.
TipusCamp tipusDeclarat(const QString &tipus)
{
    const QString t = tipus.toUpper();
    if (t.startsWith(QLatin1String("BOOL")) || t.startsWith(QLatin1String("YESNO")) || t == QLatin1String("BIT"))
        return TipusCamp::Boolea;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIME")))
        return TipusCamp::Data;
    if (t.startsWith(QLatin1String("INT")) || t == QLatin1String("LONG") || t == QLatin1String("BIGINT") ||
        t == QLatin1String("SMALLINT"))
        return TipusCamp::Enter;
    // A column declared without a type enters this branch too, but comes out as Altre.
    if (t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR")) ||
        t.startsWith(QLatin1String("NVARCHAR")) || t.isEmpty())
        return t.isEmpty() ? TipusCamp::Altre : TipusCamp::Text;
    return TipusCamp::Altre;
}

class FontSqlite : public FontImportacio {
public:
    explicit FontSqlite(store::Database &&db) : m_db(std::move(db)) {}

    QStringList taules() override
    {
        QStringList out;
        // A catalogue that can't be read gives an empty list; nomDeCataleg then finds no name and
        // llegir returns nullopt.
        try {
            for (const QString &t : m_db.tableNames())
                if (!t.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) && !t.startsWith(QLatin1String("sqlite_")))
                    out << t;
        } catch (const store::StoreError &) {
        }
        return out;
    }

    // Needs both tables, while comprovar acts on either: a file with only "gim" is not offered as
    // a competition but is still checked.
    bool esCompeticio() override
    {
        try {
            return m_db.hasTable(QStringLiteral("gim")) && m_db.hasTable(QStringLiteral("Dades"));
        } catch (const store::StoreError &) {
            return false;
        }
    }

    void comprovar() override
    {
        // A file holding either table of a competition is one, whole or damaged.
        if (!m_db.hasTable(QStringLiteral("gim")) && !m_db.hasTable(QStringLiteral("Dades")))
            return;
        store::comprovarFitxer(m_db, store::esConsulta(m_db));
    }

    std::optional<FilesFont> llegir(const QString &taula) override
    {
        // Only a name of the file's own catalogue, spelled as the catalogue spells it.
        const QString nom = nomDeCataleg(taula);
        if (nom.isEmpty() || !nomTaulaSegur(nom))
            return std::nullopt;
        FilesFont f;
        try {
            // These columns must keep the order in which SELECT * returns them, because valor()
            // uses an index into camps to read the row.
            for (const store::ColumnInfo &c : m_db.columns(nom))
                f.camps << CampFont{c.name, tipusDeclarat(c.type)};
            // A table name can't be a bound parameter, so it is written into the statement; the
            // bracket test above keeps it from ending the quoted name early.
            store::Query q = m_db.query(QStringLiteral("SELECT * FROM [") + nom + QStringLiteral("]"));
            while (q.next()) {
                QVariantList fila;
                for (int i = 0; i < q.columnCount(); ++i)
                    fila << q.value(i);
                f.files << fila;
            }
        } catch (const store::StoreError &) {
            // An error halfway drops the rows already read, so the caller gets the whole table or
            // nothing.
            return std::nullopt;
        }
        return f;
    }

private:
    store::Database m_db;
};

class FontAccess : public FontImportacio {
public:
    // Takes ownership of the handle, which the destructor closes. The date format must keep the
    // ISO day in its first ten characters, since llegir cuts and parses exactly those.
    explicit FontAccess(MdbHandle *mdb) : m_mdb(mdb) { mdb_set_date_fmt(m_mdb, "%Y-%m-%d %H:%M:%S"); }
    ~FontAccess() override { mdb_close(m_mdb); }

    QStringList taules() override
    {
        QStringList out;
        if (!mdb_read_catalog(m_mdb, MDB_TABLE))
            return out;
        for (unsigned i = 0; i < m_mdb->num_catalog; ++i) {
            auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (e->object_type != MDB_TABLE)
                continue;
            const QString nom = QString::fromUtf8(e->object_name);
            if (nom.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
                continue;
            out << nom;
        }
        return out;
    }

    bool esCompeticio() override
    {
        const QStringList t = taules();
        return t.contains(QStringLiteral("gim"), Qt::CaseInsensitive) && t.contains(QStringLiteral("Dades"), Qt::CaseInsensitive);
    }

    // No bracket test is needed here: the name goes to mdbtools as an argument and never into SQL.
    std::optional<FilesFont> llegir(const QString &taula) override
    {
        const QString nom = nomDeCataleg(taula);
        if (nom.isEmpty())
            return std::nullopt;
        // A named local, because mdbtools takes a writable char pointer that must stay valid
        // during the call.
        QByteArray n = nom.toUtf8();
        MdbTableDef *t = mdb_read_table_by_name(m_mdb, n.data(), MDB_TABLE);
        if (!t)
            return std::nullopt;
        FilesFont f;
        mdb_read_columns(t);
        mdb_rewind_table(t);
        const int ncols = int(t->num_cols);
        QList<QByteArray> buffers;
        // Sized before binding, because mdbtools keeps the address of each element and writes
        // there on every fetch; the vector must not grow afterwards.
        QVector<int> longituds(ncols, 0);
        for (int j = 0; j < ncols; ++j) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, j));
            TipusCamp tipus = TipusCamp::Altre;
            // Only the four-byte integer counts as Enter; a shorter integer column ends as Altre
            // and its values stay text.
            switch (col->col_type) {
            case MDB_BOOL: tipus = TipusCamp::Boolea; break;
            case MDB_LONGINT: tipus = TipusCamp::Enter; break;
            case MDB_DATETIME: tipus = TipusCamp::Data; break;
            case MDB_TEXT: tipus = TipusCamp::Text; break;
            default: break;
            }
            f.camps << CampFont{QString::fromUtf8(col->name), tipus};
            buffers << QByteArray(MDB_BIND_SIZE, '\0');
        }
        // Columns are bound by numbers starting at 1, hence j + 1. Neither list may change from
        // here until the last row is fetched.
        for (int j = 0; j < ncols; ++j)
            mdb_bind_column(t, j + 1, buffers[j].data(), &longituds[j]);
        while (mdb_fetch_row(t)) {
            QVariantList fila;
            for (int j = 0; j < ncols; ++j) {
                auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, j));
                const QString text = QString::fromUtf8(buffers[j].constData());
                if (f.camps[j].tipus == TipusCamp::Boolea) {
                    // A Yes/No column is bound as "1" or "0" and is never empty.
                    fila << QVariant(text.trimmed() == QLatin1String("1") ? -1 : 0);
                } else if (longituds[j] == 0 && col->col_type != MDB_BOOL) {
                    // Tested before the conversions: toLongLong() on an empty text gives 0, so a
                    // blank code would otherwise read as a real zero.
                    fila << QVariant(QMetaType(QMetaType::QString));
                } else if (f.camps[j].tipus == TipusCamp::Enter) {
                    fila << QVariant(text.toLongLong());
                } else if (f.camps[j].tipus == TipusCamp::Data) {
                    // Drops the time of day: "2012-04-09 00:00:00" becomes the date 2012-04-09. A
                    // text that doesn't parse is kept as it is.
                    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
                    fila << (d.isValid() ? QVariant(d) : QVariant(text));
                } else {
                    fila << QVariant(text);
                }
            }
            f.files << fila;
        }
        // Can be freed now because the names and values in f are Qt copies, not pointers into the
        // table definition.
        mdb_free_tabledef(t);
        return f;
    }

private:
    MdbHandle *m_mdb = nullptr;
};

}  // namespace

QString FontImportacio::nomDeCataleg(const QString &taula)
{
    QString nom;
    // The loop doesn't stop at a match, so the last equal name wins. Asking for "GIM" when the
    // catalogue lists "Gim" returns "Gim".
    for (const QString &t : taules())
        if (t.compare(taula, Qt::CaseInsensitive) == 0)
            nom = t;
    return nom;
}

std::unique_ptr<FontImportacio> FontImportacio::obrir(const QString &path, Error *error)
{
    // Reset first, so a caller that reuses its variable doesn't see the error of an earlier call.
    // The pointer may be null throughout.
    if (error)
        *error = Error::Cap;
    // A directory is also reported as NoExisteix, since only a regular file passes.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = Error::NoExisteix;
        return nullptr;
    }
    if (store::isSqliteFile(path)) {
        try {
            // When a SQLite file fails to open, the exception is swallowed and control reaches
            // NoEsPotObrir below; the Access reader isn't tried.
            return std::make_unique<FontSqlite>(store::Database::openReadOnly(path));
        } catch (const store::StoreError &) {
        }
    } else if (store::isAccessFile(path)) {
        if (MdbHandle *mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS))
            return std::make_unique<FontAccess>(mdb);
    }
    if (error)
        *error = Error::NoEsPotObrir;
    return nullptr;
}

}  // namespace import_export
