#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

#include "registry/llistats.h"

namespace registry::ui {

class Form7;
class Territorial;

// Entry points through which the registry browser reaches the windows of other parts of the
// program. The program fills them; a command whose entry is empty stays disabled (its window is
// not in the program yet).
struct Hooks {
    // The record card of the list shown (gymnast, club, judge, coach), modal, in ModeFitxa mode
    // (0 modify the current row, 1 new, 2 delete the current row: loaded without being shown).
    std::function<void(Form7 &, int modeFitxa)> mostrarFitxa;
    // The inscription of the selected gymnasts, judges or coaches into the open competition.
    std::function<void(Form7 &)> mostrarInscripcio;
    // The apparatus window of a category, and the groups-of-categories window of a group.
    std::function<void(Form7 &, const QString &categoria)> mostrarAparells;
    std::function<void(Form7 &, const QString &grup)> mostrarGrups;
    // The second-level federations of a federation (by abbreviation).
    std::function<void(Form7 &, const QString &abre)> mostrarTerritorial;
    // The automatic category control and the substitution of values.
    std::function<void(Form7 &)> mostrarCanviAutomatic;
    std::function<void(Form7 &)> mostrarSubstitucio;
    // The print dialog over the list shown.
    std::function<void(Form7 &, const DescripcioLlistat &)> mostrarImpressio;
    // The print dialog over the second-level federations the federations window shows.
    std::function<void(Territorial &)> imprimirTerritorial;
    // Deletion of rows of a list edited in place (categories, federations, judge and coach
    // categories), carried through the registry; the rows are given by row id.
    std::function<void(Form7 &, const QList<qint64> &rowids)> esborrarFiles;
    // The organisation profile window.
    std::function<void()> mostrarMeuEquip;
    // Reads the open competition's group apparatus descriptions again.
    std::function<void()> llegirAparellsConjunts;
    // Closes the print engine's hidden picture window.
    std::function<void()> tancarImatgesImpressio;
    // The picture chooser for a record card (caller: 1 gymnast, 3 club, 4 judge, 7 coach); on OK
    // it hands over "no picture" or the bytes of the picture chosen.
    std::function<void(QWidget *parent, int caller,
                       std::function<void(bool senseImatge, const QByteArray &dades)> alAcceptar)>
        triarImatge;
};

Hooks &hooks();

// The entries of h that are empty, by name.
QStringList entradesBuides(const Hooks &h);

}  // namespace registry::ui
