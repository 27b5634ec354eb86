#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

// Group apparatus per category. A group (ensemble) performs in an apparatus slot either with
// objects of that apparatus alone or combined with a second apparatus. Per category and slot X
// (suffix Cor ... Man) the competition's AparellsConjunts row holds DesX ("" the groups do not
// perform in the slot, "0" apparatus X alone, "1" ... "5" the second apparatus, the n-th of the
// other five in apparatus order), DesXI ("1" when the category's individuals perform X) and TotX
// (the object count: 10, 8 or 5). The registry's Categoria table carries the same columns.
namespace store {

class Database;

// Column names of slot n (1-6): "DesCor", "DesCorI", "TotCor" ... "DesMan", "DesManI", "TotMan".
QString desColumn(int n);
QString desIndividualColumn(int n);
QString totColumn(int n);

// Splits the object count of a combined exercise: objectesConjunt is the slot's count and
// segonAparellConjunt "2" when there is a second apparatus, else "". Without a second apparatus
// nothing changes; with one, the second apparatus gets "2" and the count left for the slot's
// apparatus is 10 -> "8", 8 -> "6", 5 -> "3" (compared by value); any other count stays as it is.
void repartirObjectes(QString &objectesConjunt, QString &segonAparellConjunt);

// The second apparatus of slot x for a DesX number 1-5: counting along rope, hoop, ball, clubs,
// ribbon, free hands and skipping x. 0 for any other number.
int segonAparell(int x, int des);

// An object count as stored (a Single) shown as text: 5 -> "5", 2.5 -> "2.5", Null -> "".
QString objectCountText(const QVariant &tot);

// One slot of a category as the windows show it.
struct GroupSlot {
    int apparatus = 0;          // x, 1-6
    bool performed = false;     // DesX is not empty
    bool individuals = false;   // DesXI is "1"
    QString objects;            // objects of apparatus x (after the split)
    int second = 0;             // the second apparatus (1-6), 0 when none
    QString secondObjects;      // "2" with a second apparatus, else ""
};

// Reads slot x from its stored DesX and TotX values. The numeric value of DesX decides: 0 (or an
// empty or non-numeric text) means apparatus x alone with TotX objects; 1-5 a combined exercise
// with the split count and 2 objects of the second apparatus. A number outside 0-5 names no second
// apparatus and is read as apparatus x alone.
GroupSlot groupSlot(int x, const QString &des, const QVariant &tot, const QString &desIndividual = QString());

// The six apparatus slots (index 0 = rope ... 5 = free hands) of a category as its row of
// AparellsConjunts holds them; empty when the category has no row. The category is compared as the
// file compares texts (without regard to case).
QVector<GroupSlot> groupSlotsOfCategory(Database &db, const QString &category);

// The competition's group apparatus descriptions, per apparatus (index 0 rope ... 5 free hands):
// the first non-empty DesCor ... DesMan of AparellsConjunts, and the category of the first row
// whose value differs from it ("" when every row agrees).
struct GroupApparatusDescriptions {
    std::array<QString, 6> descripcio;
    std::array<QString, 6> categoriaDiferent;
};
// Reads every row of AparellsConjunts. Throws StoreError.
GroupApparatusDescriptions LlegirAparellsConjunts(Database &db);

}  // namespace store
