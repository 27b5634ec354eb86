#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace common {

// One condition of a selection: an SQL fragment over gim with "?" placeholders and its values.
struct CondicioSeleccio {
    QString sql;
    QVariantList values;
};

// The selection over the participants: alternatives (joined by OR) of conditions (joined by AND),
// each with bound values. It renders SQL with placeholders; no code splits filter text.
class FiltreSeleccio {
public:
    FiltreSeleccio();
    // The base selection: every participant with a name ("Cognoms <> ''").
    static FiltreSeleccio base();

    QVector<QVector<CondicioSeleccio>> alternatives;

    // Adds a condition to every alternative (a condition with empty text is ignored).
    void addToEvery(const CondicioSeleccio &c);
    // A copy with the condition added to every alternative.
    FiltreSeleccio withCondition(const CondicioSeleccio &c) const;
    // True when the selection has no condition at all (it selects every row).
    bool isEmpty() const;
    // The WHERE text ("(a and b) or (c and d)") and its values in placeholder order.
    QString sql() const;
    QVariantList values() const;
    // The first category named by a "Categoria = ?" condition; "" when none.
    QString firstCategory() const;
    // Every category named by a "Categoria = ?" condition, in order, each once.
    QStringList categories() const;

    // The conditions the selection is built from. Column names are fixed; every name is a value.
    static CondicioSeleccio categoria(const QString &name);  // "Categoria = ?"
    static CondicioSeleccio club(const QString &name);       // "Club = ?"
    static CondicioSeleccio conjunts(bool groups);           // "Conjunt = true" / "Conjunt = false"
    static CondicioSeleccio ambNom();                        // "Cognoms <> ''"
    bool operator==(const FiltreSeleccio &o) const;
};

}  // namespace common
