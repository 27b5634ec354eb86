#pragma once

#include <QString>
#include <QVariant>

namespace store {
class Database;
}

// The apparatus of each category of a competition (table AparellsConjunts) as the apparatus tab of
// the classification options shows and edits it: one row per category, read (and created from the
// registry's category when missing) when the category is shown, one or two columns written at each
// click.
namespace ranking_windows {

// The stored columns of one category, index 0 rope ... 5 free hands.
struct FilaAparells {
    bool existeix = false;  // the row is there (found or added)
    QString des[6];         // DesCor ... DesMan: "" not performed, "0" alone, "1"-"5" the second apparatus
    QString desI[6];        // DesCorI ... DesManI: "1" when the individuals perform it
    QVariant tot[6];        // TotCor ... TotMan: the objects, no value until chosen
};

// The row of the category; a missing one is added, with the twelve Des columns of the registry's
// category of that name when general has one (the counts keep no value). general may be null.
// With crear false a missing row is only reported (existeix false). Throws store::StoreError.
FilaAparells carregarFilaAparells(store::Database &db, store::Database *general, const QString &categoria,
                                  bool crear = true);

// Writes the group apparatus k of the category: DesX, and TotX when tot is valid. False when the
// category has no row (nothing is written). Throws store::StoreError.
bool escriureConjunt(store::Database &db, const QString &categoria, int k, const QString &des,
                     const QVariant &tot = QVariant());
// Writes DesXI: "1" or "". False when the category has no row. Throws store::StoreError.
bool escriureIndividual(store::Database &db, const QString &categoria, int k, bool fet);

// What one group apparatus row of the tab shows for its stored values.
struct VistaConjunt {
    bool fet = false;        // the group performs it
    QString objectes;        // the count box ("5" when not performed)
    QString objectesAparell; // the objects of this apparatus after the split ("" when not performed)
    QString objectesSegon;   // "2" with a second apparatus, else ""
    int segon = 0;           // index in the second-apparatus list: 0 none, 1-5
};
VistaConjunt vistaConjunt(const QString &des, const QVariant &tot);

// The split shown for a count and a choice of second apparatus: the objects of this apparatus and
// "2" or "" for the second one (10 -> 8 and 2, 8 -> 6 and 2, 5 -> 3 and 2; other counts stay).
struct Repartiment {
    QString aparell;
    QString segon;
};
Repartiment repartir(const QString &objectes, bool ambSegon);

}  // namespace ranking_windows
