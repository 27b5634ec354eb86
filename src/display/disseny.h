#pragma once

#include <QMap>
#include <QString>
#include <QVector>
#include <optional>

namespace store {
class Database;
}

// The stored layout of the score screen (table Notes of RScreen.mdb, layout "(Torvel)"), read row
// by row into what the window applies: positions and sizes in twips, font sizes in points,
// colours as stored colour values.
namespace display {

struct Estil {
    int left = 0, top = 0, tamany = 0, llarg = 0;
    bool llargBuit = true;   // Llarg null, empty or 0
    bool bold = false, italic = false, under = false;
    QString font;
    qint64 cfons = 0, cfont = 0;
    bool opac = false;       // Transparent false: the background is painted
    bool visible = false;
};

struct TextLliure {
    int index = 0;           // 1-4: LbPredeN, LbPredeN2, LbPredeN3, LbPredeN4
    QString text;
    Estil estil;
};

struct DissenyNotes {
    // Records applied when an exercise is shown: "Aparell", "AparellC", "Nom", "NomC", "Equip",
    // "EquipC", "Banderes", "BanderesC".
    QMap<QString, Estil> registres;
    // Value labels ("NP", "D1", "D2", "Penal", "NotaA", "Elem", "NF", "Ranq", "Nsalt"): Left is
    // the label's right edge; visible is the flag the score screen honours.
    QMap<QString, Estil> valors;
    std::optional<Estil> linia, go, time1, time2;
    QVector<TextLliure> textos;
    QString fons;            // the background picture file found, "" none
    QString nomFons;         // the background row as stored ("(none)": no picture)
    int filesAplicades = 0;
    bool aturat = false;     // a row could not be applied: the rows after it were not read
    bool teFiles = false;
};

// The keys of the rows; any other NomObjecte is a free row (four texts, then the background).
bool esClauNotes(const QString &nomObjecte);
bool esEtiquetaValor(const QString &nomObjecte);

// Reads the layout from the display resources file. Throws StoreError when the table cannot be
// read; a row that cannot be applied ends the pass (aturat) keeping the rows before it.
DissenyNotes llegirDissenyNotes(store::Database &rscreen);

}  // namespace display
