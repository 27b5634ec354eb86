#pragma once

#include <QString>
#include <QVariantList>

#include "store/database.h"

// A small competition for the display's tests: its Rot rows are replaced by the rows given, one
// participant per bib, in the order of passage stated.
namespace displaytest {

struct Fila {
    int num, aparell, control, ordrepas, subdivisio, rotacio;
    const char *categoria = "Categoria 1";
    bool conjunt = false;
};

inline void posarFiles(store::Database &db, std::initializer_list<Fila> files)
{
    db.execute(QStringLiteral("Delete from Rot"));
    for (const Fila &f : files)
        db.execute(QStringLiteral("Insert into Rot (Num, Aparell, Control, OrdrePas, Subdivisio, Rotacio, Nom, Club, "
                                  "Categoria, Conjunt) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {f.num, f.aparell, f.control, f.ordrepas, f.subdivisio, f.rotacio,
                    QStringLiteral("Gimnasta %1").arg(f.num), QStringLiteral("Club %1").arg(f.num),
                    QString::fromUtf8(f.categoria), f.conjunt});
}

// Inserts a row of the score layout "(Torvel)" into table Notes of a display resources file;
// a null QVariant stays Null.
inline void filaNotes(store::Database &db, const QString &objecte, const QVariantList &v)
{
    // Left, Top, Tamany, Llarg, Bold, Italic, Under, Transparent, Font, Visible, CFons, CFont
    QVariantList params{QStringLiteral("(Torvel)"), objecte};
    params << v;
    db.execute(QStringLiteral("Insert into Notes (NomRecurs, NomObjecte, [Left], [Top], Tamany, Llarg, Bold, Italic, "
                              "Under, Transparent, Font, Visible, CFons, CFont) values "
                              "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               params);
}

// A text row of the layout: position, font size, visibility.
inline QVariantList text(int left, int top, int mida, bool visible = true)
{
    return {left, top, mida, QVariant(), 0, 0, 0, -1, QStringLiteral("Arial"), visible ? -1 : 0, 0, 16777215};
}

}  // namespace displaytest
