#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "competition_window/desk.h"

// The texts of the competition window in one language, built from the message table.
namespace competition_window {

// t without its first "&" (the character after it stays); t itself when it holds none.
QString sensePrimerAmpersand(const QString &t);
// t without its first character.
QString senseprimer(const QString &t);
// n blanks on each side of t so that the result is about 18 characters wide: n is half of
// (18 - length), halves going to the even number; no blanks when t is 18 characters or more.
QString centrarBotoValidar(const QString &t);
// The network toolbar's caption padded with blanks to width characters; when text is longer
// than width it cannot be padded and ok is false.
QString ajustarTextXarxa(const QString &text, int width, bool *ok = nullptr);

// The window caption: "Torvel RG - [" + first word of message 0020 + "] - [" + title + "]".
QString titolFinestra(int idioma, const QString &titolCompeticio);

struct Captions {
    QString titol;                         // window caption
    QHash<QString, QString> menus;         // menu item name -> caption
    QString tabs[3];                       // side panel tabs 0-2
    QString capcaleresLlista[13];          // SgGim columns 0-12
    QString capcaleraSdCate, capcaleraSdClub, capcaleraSdGrup;
    QString tooltipsManten[35];            // TbManten places 1-34 (index = place)
    QString textsOrdre[7];                 // captions of the sort keys 1-6 (TbManten places 16-21)
    QHash<QString, QString> textsXarxa;    // TbXarxa key -> caption, padded to ampladaXarxa
    int ampladaXarxa = 0;
    DeskCaptions desk;
};

// Every caption of the window in the language idioma (1-4). fitxer and imprimir are the main
// window's File menu and print item captions. Throws common::MissingText for a language that
// does not exist.
Captions calcularCaptions(int idioma, const QString &titolCompeticio, const QString &fitxer,
                          const QString &imprimir);

}  // namespace competition_window
