/*
 * Builds the built-in layouts as plain rows in memory, without touching a database. Small helpers
 * fill a picture, text or line row; the score screen is first listed in its 4:3 form, and the two
 * wider shapes then move rows by index. The order of the rows matters: the save routines in
 * taules.cpp pair grid rows with stored rows by position, so inserting or reordering a row here
 * would put its values on another object.
 */
#include "perdefecte.h"

namespace display_editor {

namespace {

// Equals 0xFFFFFF, 255 in each of the three colour bytes, so the byte order makes no difference.
constexpr qint64 Blanc = 16777215;

// A picture row: position and size, no font nor colours.
Fila imatge(const char *nom, int left, int top, int alcada, int amplada, bool visible = true)
{
    // The height comes before the width in the parameters and goes into tamany, the width into
    // llarg: the "Go" row, called with 2860 and 11340, is 2860 high and 11340 wide.
    Fila f;
    f.nomObjecte = QString::fromLatin1(nom);
    f.left = left;
    f.top = top;
    f.tamany = alcada;
    f.llarg = amplada;
    f.transparent = false;
    f.visible = visible;
    return f;
}

// A text row drawn without a box.
Fila text(const char *nom, int left, int top, int mida, bool bold, bool visible, qint64 cfont,
          const char *font = "Arial Narrow")
{
    // llarg is not set here; a caller that needs one sets it afterwards, as is done for "Compe".
    Fila f;
    f.nomObjecte = QString::fromLatin1(nom);
    f.left = left;
    f.top = top;
    f.tamany = mida;
    f.bold = bold;
    f.transparent = true;
    f.font = QString::fromLatin1(font);
    f.visible = visible;
    f.cfons = FonsBlauFosc;
    f.cfont = cfont;
    return f;
}

Fila linia(int top)
{
    Fila f;
    f.nomObjecte = QStringLiteral("Linia");
    f.left = 0;
    f.top = top;
    f.tamany = 0;
    f.transparent = false;
    f.visible = true;
    f.cfons = FonsBlauFosc;
    f.cfont = Blanc;
    return f;
}

// Replaces llarg on every call, so a picture row must be given its width again or it loses it.
// Text and line rows leave the argument out and end with an empty llarg.
void moure(Fila &f, int left, int top, int tamany, const QVariant &llarg = QVariant())
{
    f.left = left;
    f.top = top;
    f.tamany = tamany;
    f.llarg = llarg;
}

}  // namespace

QVector<Fila> perDefecteNotes(int forma)
{
    if (forma < 0 || forma > 2)
        return {};
    // The index in this list is the row number used by the moves below and by desarNotes, which
    // takes rows 0, 3, 4, 7 and 18 as the pictures.
    QVector<Fila> v = {
        imatge("Aparell", 360, 240, 1875, 1875),
        text("Nom", 3060, 270, 72, false, true, Blanc),
        text("Equip", 5000, 1890, 72, false, true, Blanc),
        imatge("Banderes", 3060, 2100, 1200, 1800),
        imatge("AparellC", 360, 240, 1600, 1600),
        text("NomC", 3060, 2000, 72, false, true, Blanc),
        text("EquipC", 8000, 240, 72, false, false, Blanc),
        imatge("BanderesC", 700, 2200, 1200, 1800),
        linia(3690),
        text("NP", 4000, 8500, 92, true, true, 13619151),
        text("D1", 3000, 4000, 72, true, false, 9408399),
        text("D2", 3000, 6000, 72, true, false, 9408399),
        text("NotaA", 8200, 8500, 92, true, true, 4227072),
        text("Elem", 12350, 8500, 92, true, true, 16744576),
        text("Penal", 16000, 8500, 92, true, true, 2955488),
        text("NF", 13000, 3500, 220, true, true, 8454143),
        text("Ranq", 16000, 6000, 72, true, true, 8454143),
        text("Nsalt", 4000, 9180, 72, false, false, Blanc),
        imatge("Go", 500, 4200, 2860, 11340),
        text("Time1", 13000, 4000, 140, false, true, Blanc),
        text("Time2", 13500, 7920, 140, false, true, Blanc),
    };
    if (forma == FormaQuatreTercos)
        return v;
    const bool deu = forma == FormaSetzeDecims;
    // 16:10 places nearly everything anew; rows 4, 6 and 18 to 20 keep their 4:3 values.
    if (deu) {
        moure(v[0], 360, 500, 2000, 2000);
        moure(v[1], 3060, 270, 90);
        moure(v[2], 5500, 2100, 90);
        moure(v[3], 3060, 2400, 1400, 2100);
        moure(v[5], 3200, 2000, 90);
        moure(v[7], 700, 2300, 1400, 2100);
        moure(v[8], 0, 4200, 0);
        moure(v[9], 6000, 4000, 110);
        moure(v[10], 2800, 6000, 80);
        moure(v[11], 6000, 6000, 80);
        moure(v[12], 6000, 7200, 110);
        moure(v[13], 6000, 9000, 110);
        moure(v[14], 6000, 10800, 110);
        moure(v[15], 23000, 3500, 320);
        moure(v[16], 22500, 10500, 92);
        moure(v[17], 14000, 10800, 92);
        v[12].cfont = 3579969;
    } else {
        // 16:9 moves only rows 9 to 17, so the heading rows 0 to 8 stay as in 4:3.
        moure(v[9], 5500, 3500, 92);
        moure(v[10], 2800, 5200, 72);
        moure(v[11], 5500, 5200, 72);
        moure(v[12], 5500, 6700, 92);
        moure(v[13], 5500, 8600, 92);
        moure(v[14], 5500, 10500, 92);
        moure(v[15], 22000, 3500, 320);
        moure(v[16], 21800, 10300, 92);
        moure(v[17], 14000, 10500, 92);
    }
    // Rows 10, 11 and 17 are listed as hidden for 4:3 and are shown in both wider shapes.
    v[10].visible = v[11].visible = true;
    v[17].visible = true;
    v[17].italic = true;
    return v;
}

QVector<Fila> perDefecteLlistatsSuperior()
{
    Fila compe = text("Compe", 100, 2650, 2520, true, true, 65535, "Verdana");
    compe.llarg = 36;
    compe.italic = true;
    // desarLlistats stores its own free text argument as the name of row 6, so the name given here
    // is not what a save writes.
    QVector<Fila> v = {
        imatge("Aparell", 100, 240, 1875, 1875),
        text("Sub", 10000, 1100, 24, false, true, Blanc),
        text("Rot", 10000, 1700, 24, false, true, Blanc),
        text("Cate", 10000, 50, 48, false, true, Blanc),
        linia(2400),
        compe,
        text("", 2640, 1100, 48, false, false, Blanc),
    };
    return v;
}

GraellaLlistat perDefecteLlistat(int forma)
{
    GraellaLlistat g;
    g.left = 100;
    g.top = 2650;
    g.mida = 48;
    g.bold = false;
    g.font = QStringLiteral("Arial Narrow");
    g.cfont = Blanc;
    // The default branch serves 4:3 and also any shape outside 0-2, unlike perDefecteNotes, which
    // returns no rows for those.
    switch (forma) {
    case FormaSetzeNovens: g.alcada = 9000; g.amplada = 18900; g.files = 7; break;
    case FormaSetzeDecims: g.alcada = 11000; g.amplada = 20000; g.files = 8; break;
    default: g.alcada = 9000; g.amplada = 15000; g.files = 7; break;
    }
    g.fed = true;
    g.banderaAlcada = 1000;
    g.banderaAmplada = 1700;
    g.banderes = true;
    return g;
}

QStringList perDefectePercentatges(int forma, bool equips)
{
    // The entries follow the order of filesPercentatge and each set adds up to 100, for example 13
    // + 48 + 20 + 19 for 16:9. The team view has three columns and ignores the shape.
    if (equips)
        return {QStringLiteral("15"), QStringLiteral("65"), QStringLiteral("20")};
    switch (forma) {
    case FormaSetzeNovens: return {QStringLiteral("13"), QStringLiteral("48"), QStringLiteral("20"), QStringLiteral("19")};
    case FormaSetzeDecims: return {QStringLiteral("12"), QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("18")};
    default: return {QStringLiteral("15"), QStringLiteral("40"), QStringLiteral("24"), QStringLiteral("21")};
    }
}

QVector<Fila> perDefecteCrono()
{
    // Only the colours are set. When desarCrono saves this row, a left, top or tamany that is
    // empty keeps its stored number.
    Fila lliure;
    lliure.cfons = FonsBlauFosc;
    lliure.cfont = Blanc;
    return {imatge("Aparell", 360, 240, 1875, 1875), text("Crono", 3900, 1000, 550, false, true, Blanc, "Arial"),
            linia(2400), lliure};
}

}  // namespace display_editor
