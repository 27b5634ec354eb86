#pragma once

#include <QString>
#include <QStringList>

// The tables the program makes itself in a competition file on first use, which the templates
// lack: each one's definition as the program makes it now, in one place, so that the program that
// makes a table and a repair that makes it again from nothing (its schema row lost) agree.
namespace store {

// The names, in the order they are made again.
QStringList taulesPrograma();
// "Create table if not exists <table> (...)" as the program makes table now; "" for a name not in
// the list.
QString creacioTaulaPrograma(const QString &taula);
// Its indexes as the program makes them ("Create ... index if not exists ...").
QStringList indexosTaulaPrograma(const QString &taula);
// The program's tables as earlier versions made them where their shape has changed since ("Create
// table if not exists ..."), which a file may still hold until the program next uses the table: a
// repair that makes one again from nothing knows its rows by either shape.
QStringList creacionsAnteriorsPrograma();
// The fewest values a row of the table made by creacio (one of the texts above) may hold: an
// earlier version added the later columns to it in place, so that rows written before keep fewer
// values; 0 when every row holds one for each column.
int valorsMinimsPrograma(const QString &creacio);

}  // namespace store
