#include "store/textosnets.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include "common/textnet.h"
#include "store/database.h"
#include "store/jetsql.h"

namespace store {

namespace {

struct TextosTaula {
    const char *taula;
    QStringList columnes;
};

// The texts typed into the program's boxes, lists and cells, by table.
const QList<TextosTaula> &textosTeclejats()
{
    static const QList<TextosTaula> t{
        {"gim", {"Cognoms", "Categoria", "Club", "Fed", "Institucio", "Grup"}},
        {"Rot", {"Nom", "Categoria", "Club", "Institucio", "Grup"}},
        {"Baixes", {"Cognoms", "Categoria", "Club", "Fed", "Institucio", "Grup"}},
        {"Conjunts", {"Conjunt", "Nom", "Categoria"}},
        {"AparellsConjunts", {"Categoria"}},
        {"Concurs", {"Categoria"}},
        {"Entrenador", {"Entrenador", "Equip"}},
        {"Jutges", {"Nom", "Club"}},
        {"Grups", {"Grup"}},
        {"PenEquip", {"Club"}},
    };
    return t;
}

struct Canvi {
    QString sql;
    QVariantList params;
};

}  // namespace

int netejarTextosDesats(Database &db)
{
    // First read: a file whose texts are all in their form is left untouched.
    QList<Canvi> canvis;
    for (const TextosTaula &t : textosTeclejats()) {
        const QString taula = QString::fromLatin1(t.taula);
        QStringList columnes;
        for (const QString &c : t.columnes)
            if (db.hasColumn(taula, c))
                columnes << c;
        if (columnes.isEmpty())
            continue;
        QStringList cites;
        for (const QString &c : columnes)
            cites << quoteName(c);
        const QList<QVariantList> files =
            db.rows(QStringLiteral("SELECT rowid, %1 FROM %2").arg(cites.join(QStringLiteral(", ")), quoteName(taula)));
        for (const QVariantList &f : files) {
            QStringList sets;
            QVariantList params;
            for (int i = 0; i < columnes.size(); ++i) {
                const QVariant v = f.value(i + 1);
                if (v.isNull() || v.typeId() != QMetaType::QString)
                    continue;
                const QString net = common::textNet(v.toString());
                // A text of blanks alone stays as it is: no save makes one, and none is met by it.
                if (net == v.toString() || net.isEmpty())
                    continue;
                sets << cites.at(i) + QStringLiteral(" = ?");
                params << net;
            }
            if (sets.isEmpty())
                continue;
            params << f.value(0);
            // A value a unique index holds already for another row (a category's apparatus) is
            // not taken: that row keeps its text.
            canvis << Canvi{QStringLiteral("UPDATE OR IGNORE %1 SET %2 WHERE rowid = ?").arg(quoteName(taula), sets.join(QStringLiteral(", "))),
                            params};
        }
    }
    if (canvis.isEmpty() || !db.escripturaPermesa())
        return 0;
    Transaction tx(db);
    int fets = 0;
    for (const Canvi &c : canvis)
        fets += db.execute(c.sql, c.params) > 0 ? 1 : 0;
    tx.commit();
    return fets;
}

}  // namespace store
