#pragma once

#include <QString>

// The texts the public display shows beside the marks: the final and partial marks as the score
// screen writes them, and the subdivision, rotation and category captions.
namespace display {

// The final mark: "0" stays "0"; a mark written with a leading zero ("09.850") loses it; at most
// six characters.
QString textNotaFinal(const QString &total);
// A partial mark (difficulty, artistry, execution): "0" stays "0"; six characters are kept whole;
// any other text keeps its first five.
QString textNotaParcial(const QString &nota);
// The penalty as the display shows it: "0.300" is "-0.300".
QString textPenal(const QString &penal);

// The subdivision and rotation captions of the exercise shown. A caption whose text must stay as
// it was has its "canvia" flag false.
struct Rotuls {
    QString sub;
    QString rot;
    bool canviaSub = true;
    bool canviaRot = true;
};
// subdivisio and rotacio of the exercise shown; quedenExercicis: some exercise of the competition
// is not accepted yet; idioma 1-4.
Rotuls rotulsRotacio(int subdivisio, int rotacio, bool quedenExercicis, int idioma);

// The category caption for the text chosen in the display's category box: empty for the entry that
// stands for every category ("(Totes)" in the language in use).
QString rotulCategoria(const QString &triada, int idioma);

}  // namespace display
