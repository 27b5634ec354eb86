#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace import_export {

// The kinds of column the import's boxes accept: a four-byte integer (the code), a text, a date
// and a Yes/No value.
enum class TipusCamp { Altre, Enter, Text, Data, Boolea };

struct CampFont {
    QString nom;
    TipusCamp tipus = TipusCamp::Altre;
};

// The rows of a source table, read whole; values found by column name without regard to case.
struct FilesFont {
    QList<CampFont> camps;
    QList<QVariantList> files;

    int columna(const QString &nom) const;
    bool te(const QString &nom) const { return columna(nom) >= 0; }
    // The value of a column in a row; an invalid QVariant when the column is missing (a value
    // that cannot be read), a null one for an empty value.
    QVariant valor(int fila, const QString &nom) const;
    // The same by column index (from columna()).
    QVariant valor(int fila, int columna) const;
};

// A database file the import reads entries from: one of the program's own files (SQLite) or a
// file of the original desktop engine (read through mdbtools). Nothing of the file becomes SQL
// text: a table is read only when its name is one the file's own catalogue lists and can be named
// safely; values are read by column name in memory.
class FontImportacio {
public:
    enum class Error { Cap, NoExisteix, NoEsPotObrir };
    static std::unique_ptr<FontImportacio> obrir(const QString &path, Error *error = nullptr);
    virtual ~FontImportacio() = default;

    // The file's own tables in catalogue order (system tables left out).
    virtual QStringList taules() = 0;
    // A competition or query file of the program: its participants table is offered alone.
    virtual bool esCompeticio() = 0;
    // A competition or query file of the program is read only when it passes the check the open
    // makes (store::comprovarFitxer): throws what that check throws (store::FitxerDanyat for a
    // damaged file, store::VersioPosterior for one of a newer version, store::StoreError when
    // the engine finds damage). Reads nothing of the rows; other files pass.
    virtual void comprovar() {}
    // The table's columns and rows; nullopt when the table cannot be read ("the table is wrong").
    virtual std::optional<FilesFont> llegir(const QString &taula) = 0;

protected:
    // A table name as the file's catalogue spells it (the last name equal to it without regard to
    // case); "" when the file has no such table.
    QString nomDeCataleg(const QString &taula);
};

}  // namespace import_export
