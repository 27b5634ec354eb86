#pragma once

#include <QString>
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

    // Adds a condition to every alternative.
    void addToEvery(const CondicioSeleccio &c);
    // The WHERE text ("(a and b) or (c and d)") and its values in placeholder order.
    QString sql() const;
    QVariantList values() const;
    // The first category named by a "Categoria = ?" condition; "" when none.
    QString firstCategory() const;
    bool operator==(const FiltreSeleccio &o) const;
};

}  // namespace common
