// What the record cards' source files share: the boxes of each card and the date combo's empty
// value.
#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include "registry/fitxes.h"

namespace registry::ui::fitxes_detail {

// One box of a card: its number, column, label (one or two message codes; 135 loses its "&"),
// longest text, what Enter does at the end of a row ('D' date combo next, 'F' the last box, 'C'
// the federation combo next) and whether a typed apostrophe becomes the acute accent.
struct DefCaixa {
    int n;
    const char *columna;
    int codi1;
    int codi2;
    int maxim;
    char tag;
    bool apostrof;
};

inline const QVector<DefCaixa> &caixesDe(TipusFitxa t)
{
    static const QVector<DefCaixa> gim = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Nom", 135, 0, 0, 0, true},
        {2, "Cognom1", 521, 0, 0, 0, true},     {3, "LicenciaFed", 830, 0, 0, 0, true},
        {4, "DNI", 420, 0, 9, 'D', true},       {8, "fed", 268, 0, 0, 0, false},
        {10, "Direccio", 421, 0, 0, 0, false},  {11, "ciutat", 422, 0, 0, 0, false},
        {12, "codipostal", 423, 0, 0, 0, false}, {13, "Provincia", 424, 0, 0, 0, false},
        {14, "telefon", 425, 0, 0, 0, false},   {15, "email", 426, 0, 0, 0, false},
        {16, "web", 427, 0, 0, 'F', false},
    };
    static const QVector<DefCaixa> jut = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Nom", 135, 0, 0, 0, true},
        {2, "Cognom1", 521, 0, 0, 0, true},     {3, "LicenciaFed", 830, 0, 9, 0, true},
        {4, "Nif", 420, 0, 9, 'D', true},       {8, "fed", 0, 0, 0, 0, false},
        {9, "Direccio", 421, 0, 0, 0, false},   {10, "ciutat", 422, 0, 0, 0, false},
        {11, "codipostal", 423, 0, 0, 0, false}, {12, "Provincia", 424, 0, 0, 0, false},
        {13, "telefon1", 431, 425, 0, 0, false}, {14, "telefon2", 432, 425, 0, 0, false},
        {15, "Fax", 429, 0, 0, 0, false},       {16, "email", 426, 0, 0, 0, false},
        {17, "web", 427, 0, 0, 'F', false},
    };
    static const QVector<DefCaixa> ent = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Nom", 135, 0, 0, 0, true},
        {2, "Cognom1", 521, 0, 0, 0, true},     {3, "LicenciaFed", 830, 0, 0, 0, true},
        {4, "DNI", 420, 0, 9, 'D', true},       {8, "fed", 268, 0, 0, 0, false},
        {9, "Direccio", 421, 0, 0, 0, false},   {10, "ciutat", 422, 0, 0, 0, false},
        {11, "codipostal", 423, 0, 0, 0, false}, {12, "Provincia", 424, 0, 0, 0, false},
        {13, "telefon", 425, 0, 0, 0, false},   {14, "email", 426, 0, 0, 0, false},
        {15, "web", 427, 0, 0, 'F', false},
    };
    static const QVector<DefCaixa> club = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Club", 135, 0, 0, 0, true},
        {2, "LicenciaFed", 830, 0, 9, 0, true}, {3, "NIF", 428, 0, 9, 'C', true},
        {4, "Fed", 268, 0, 4, 0, false},        {5, "Ter", 430, 0, 0, 0, false},
        {6, "Direccio", 421, 0, 0, 0, false},   {7, "ciutat", 422, 0, 0, 0, false},
        {8, "codipostal", 423, 0, 0, 0, false}, {9, "Provincia", 424, 0, 0, 0, false},
        {10, "telefon1", 431, 425, 0, 0, false}, {11, "telefon2", 432, 425, 0, 0, false},
        {12, "Fax", 429, 0, 0, 0, false},       {13, "email", 426, 0, 0, 0, false},
        {14, "web", 427, 0, 0, 'F', false},
    };
    switch (t) {
    case TipusFitxa::Jutge: return jut;
    case TipusFitxa::Entrenador: return ent;
    case TipusFitxa::Club: return club;
    case TipusFitxa::Gimnasta: break;
    }
    return gim;
}

// The grey boxes: the federation abbreviations filled from the combos.
inline bool esGris(TipusFitxa t, int n)
{
    return t == TipusFitxa::Club ? (n == 4 || n == 5) : n == 8;
}

// The date combo's empty value: the day before its first date.
inline QDate dataBuida(TipusFitxa t)
{
    return t == TipusFitxa::Gimnasta ? QDate(1898, 12, 31) : QDate(99, 12, 31);
}

}  // namespace registry::ui::fitxes_detail
