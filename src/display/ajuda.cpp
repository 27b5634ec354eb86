/*
 * Builds the key help as strings in numbered slots, with one set of lines for the score layer and
 * another for the ranking pages. textosAjuda fills the slots from message codes, and
 * ordreColumnaDreta refers to the same slot numbers, so moving a line means changing both.
 */
#include "ajuda.h"

#include "common/messages.h"
#include "display/recursos.h"

namespace display {

TextosAjuda textosAjuda(int idioma, bool capaNotes)
{
    const auto m = [idioma](int codi) { return common::MissatgeOBuit(codi, idioma); };
    const auto net = [&m](int codi) { return senseAccelerador(m(codi)); };
    const auto dos = [&m](int a, int b) { return m(a) + QLatin1Char(' ') + m(b); };
    // Language 3 reverses some word pairs: the minus key reads message 525 then 143 there, but 143
    // then 525 elsewhere.
    const bool angles = idioma == 3;
    TextosAjuda t;
    t.titol = m(872).toUpper();
    t.subtitol = m(capaNotes ? 585 : 875) + QStringLiteral(" :");
    // Every slot starts as an empty string, so those a branch skips, such as 20 and 21 on the
    // score layer, can still be read by number.
    t.linies.resize(25);
    QVector<QString> &l = t.linies;
    l[0] = QStringLiteral("2 Esc : ") + m(605);
    l[1] = QStringLiteral("F1 : ") + m(871);
    l[2] = QStringLiteral("F2 : ") + m(585);
    const int vistes[8] = {16, 17, 15, 836, 837, 12, 13, 14};
    for (int i = 0; i < 8; ++i)
        l[3 + i] = QStringLiteral("F%1 : ").arg(3 + i) + net(vistes[i]);
    l[11] = QStringLiteral("F11 : ") + m(889);
    l[12] = QStringLiteral("F12 : ") + net(22);
    l[13] = QStringLiteral("º : ") + m(113) + QStringLiteral(" / ") + m(981);
    if (capaNotes) {
        l[14] = QStringLiteral("- : ") + (angles ? dos(525, 143) : dos(143, 525));
        l[15] = QStringLiteral("+ : ") + dos(526, 143);
        l[16] = QStringLiteral("/ : ") + dos(526, 753);
        l[17] = QStringLiteral("1...9 : ") + (angles ? dos(143, 696) : dos(696, 143));
        l[18] = QStringLiteral("Intro : ") + (angles ? dos(143, 696) + QLatin1Char(' ') + m(873)
                                                     : m(873) + QLatin1Char(' ') + dos(696, 143));
        l[19] = QStringLiteral("A...Z : ") + m(874);
    } else {
        l[14] = m(881) + QStringLiteral(" : ") + dos(332, 93);
        l[15] = m(596) + QStringLiteral(" : ") + dos(876, 93);
        l[16] = QStringLiteral("Re Pàg : ") + m(877);
        l[17] = QStringLiteral("Av Pàg : ") + m(878);
        l[18] = QStringLiteral(">< : ") + dos(879, 93);
        l[19] = QStringLiteral("Control F3...F8 : ") + m(878) + QStringLiteral(" (") + m(880) + QLatin1Char(')');
        l[20] = QStringLiteral("Alt : Raduvi");
        l[21] = QStringLiteral("A...Z : ") + m(874);
    }
    l[22] = m(890);
    l[24] = QStringLiteral("Control + T : Training Time");
    return t;
}

QVector<int> ordreColumnaDreta()
{
    // Slot 24 is shown between 19 and 20. The -1 has to be tested for before an entry is used as
    // an index.
    return {13, 14, 15, 16, 17, 18, 19, 24, 20, 21, -1, 22};
}

}  // namespace display
