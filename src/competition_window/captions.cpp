/*
 * Composes the texts of the competition window in one language: title, menus, toolbars, tabs, list
 * headings and tooltips. calcularCaptions() looks up numbered messages through common::Missatge(),
 * shapes some of them with the small helpers above it and returns the lot in one Captions value.
 * The helpers work only on their arguments, or in the title's case on one more message. Order
 * matters in two places: the network texts are measured before they are padded, and the accept
 * caption loses its ampersand before it is centred.
 */
#include "competition_window/captions.h"

#include "common/messages.h"

namespace competition_window {

// Drops only the first ampersand, wherever it stands: "A && B" becomes "A & B". A text without one
// comes back unchanged.
QString sensePrimerAmpersand(const QString &t)
{
    const int i = t.indexOf(QLatin1Char('&'));
    if (i < 0)
        return t;
    return t.left(i) + t.mid(i + 1);
}

// Cuts the first character without looking at it, so it suits only messages known to start with a
// character to be dropped; an empty text stays empty.
QString senseprimer(const QString &t)
{
    return t.mid(1);
}

// Pads both sides equally towards 18 characters. With an odd remainder the result is 17 or 19
// long, never 18: 5 characters leave 13, so 6 blanks a side give 17; 7 leave 11, where 5 is raised
// to 6 and gives 19. A text of 18 or more is left alone.
QString centrarBotoValidar(const QString &t)
{
    const int len = t.size();
    if (len >= 18)
        return t;
    const int diff = 18 - len;
    int n = diff / 2;
    if (diff % 2 != 0 && n % 2 != 0)
        ++n;  // x.5 goes to the even whole number
    const QString blanks(n, QLatin1Char(' '));
    return blanks + t + blanks;
}

// Pads on the right to width. A longer text is returned whole, not cut, and only ok tells the
// caller; ok may be null.
QString ajustarTextXarxa(const QString &text, int width, bool *ok)
{
    if (text.size() > width) {
        if (ok)
            *ok = false;
        return text;
    }
    if (ok)
        *ok = true;
    return text + QString(width - text.size(), QLatin1Char(' '));
}

// Takes just the first word of message 20, without a leading ampersand: "&Abc def" gives "Abc".
// The title is joined by concatenation, so a "%1" in a competition's name stays as typed.
QString titolFinestra(int idioma, const QString &titolCompeticio)
{
    QString m = common::Missatge(20, idioma);
    if (m.startsWith(QLatin1Char('&')))
        m = m.mid(1);
    const int blank = m.indexOf(QLatin1Char(' '));
    const QString word = blank < 0 ? m : m.left(blank);
    return QStringLiteral("Torvel RG - [") + word + QStringLiteral("] - [") + titolCompeticio + QStringLiteral("]");
}

Captions calcularCaptions(int idioma, const QString &titolCompeticio, const QString &fitxer, const QString &imprimir)
{
    // Binds the language once, so that the lookups below cannot mix languages.
    auto m = [idioma](int code) { return common::Missatge(code, idioma); };
    Captions c;
    c.titol = titolFinestra(idioma, titolCompeticio);

    // Apparatus toolbar: buttons 2-7.
    const int aparells[6] = {65, 831, 833, 68, 67, 66};
    for (int k = 0; k < 6; ++k)
        c.desk.apparatusToolTips[k + 2] = m(526) + QLatin1Char(' ') + m(143).toLower() + QStringLiteral(" : ") + m(aparells[k]);

    // Network toolbar: all captions padded to the longest text. The "Key" text is measured in its
    // Romance form in every language (the English form has the same length).
    QHash<QString, QString> xarxa;
    xarxa.insert(QStringLiteral("PC"), senseprimer(m(856)) + QStringLiteral(" : Off"));
    xarxa.insert(QStringLiteral("Op"), m(1063));
    xarxa.insert(QStringLiteral("Us"), m(1064));
    xarxa.insert(QStringLiteral("SW"), m(1065) + QStringLiteral(" : Off"));
    const QString keyRomance = QStringLiteral("Password ") + m(1065);
    xarxa.insert(QStringLiteral("Exp"), m(466) + QLatin1Char(' ') + m(1065));
    xarxa.insert(QStringLiteral("Imp"), m(783) + QLatin1Char(' ') + m(1065));
    xarxa.insert(QStringLiteral("Des"), m(1073) + QLatin1Char(' ') + m(1074));
    xarxa.insert(QStringLiteral("Kil"), m(603) + QLatin1Char(' ') + m(1065));
    // Starting from the "Key" length matters because that entry joins the hash only after the
    // loop. The width is then at least as long as each text, so the padding below never meets one
    // that is too long.
    int width = keyRomance.size();
    for (const QString &t : std::as_const(xarxa))
        width = std::max(width, int(t.size()));
    xarxa.insert(QStringLiteral("Key"), idioma == 3 ? m(1065) + QStringLiteral(" Password") : keyRomance);
    c.ampladaXarxa = width;
    // The hash has no fixed order, which is harmless here since each padded text is stored under
    // its own key.
    for (auto it = xarxa.cbegin(); it != xarxa.cend(); ++it)
        c.textsXarxa.insert(it.key(), ajustarTextXarxa(it.value(), width));

    // Menus.
    const QString importar = m(783);
    auto &mn = c.menus;
    mn.insert(QStringLiteral("MnuFitxer"), fitxer);
    mn.insert(QStringLiteral("MnuFitxerEntrena"), m(193));
    mn.insert(QStringLiteral("MnuFitxerJutges"), QStringLiteral("&") + m(194));
    mn.insert(QStringLiteral("MnuFitxerRotacio"), m(195));
    mn.insert(QStringLiteral("MnuFitxerGrups"), m(196));
    mn.insert(QStringLiteral("MnuFitxerPenal"), m(197));
    mn.insert(QStringLiteral("MnuFitxerVeri"), QStringLiteral("&") + m(825));
    mn.insert(QStringLiteral("MnuFitxerImprimir"), imprimir);
    // The ampersand goes after the first letter, making the second one the menu's access key:
    // "Import" becomes "I&mport".
    mn.insert(QStringLiteral("MnuFitxerImportar"), importar.left(1) + QStringLiteral("&") + importar.mid(1) + QLatin1Char(' ') + m(130));
    mn.insert(QStringLiteral("MnuFitxerSortir"), m(198));
    mn.insert(QStringLiteral("MnuEditar"), m(199));
    mn.insert(QStringLiteral("MnuEditarAfegir"), m(200));
    mn.insert(QStringLiteral("MnuEditarEditar"), QStringLiteral("&") + m(410) + QLatin1Char(' ') + m(143));
    mn.insert(QStringLiteral("MnuEditarEsborrar"), m(201));
    mn.insert(QStringLiteral("MnuEditarRenumerar"), m(202));
    mn.insert(QStringLiteral("MnuEditarNoEquip"), m(1038));
    mn.insert(QStringLiteral("MnuOpcions"), m(203));
    mn.insert(QStringLiteral("MnuOpcionsCol"), m(204));
    // Keys run from "MnuOpcionsOrdre(1)" to "MnuOpcionsOrdre(6)" with messages 205 to 210; the
    // maintenance toolbar takes the same six for its tooltips 16 to 21.
    for (int i = 1; i <= 6; ++i)
        mn.insert(QStringLiteral("MnuOpcionsOrdre(%1)").arg(i), m(204 + i));
    mn.insert(QStringLiteral("MnuOpcionsSeleccio"), m(211));
    mn.insert(QStringLiteral("MnuOpcionsNum"), m(214));
    mn.insert(QStringLiteral("MnuOpcionsMarcador"), m(866));
    mn.insert(QStringLiteral("MnuOpcionsOcultar"), m(22));
    mn.insert(QStringLiteral("MnuOpcionsRot"), QStringLiteral("&") + m(852) + QLatin1Char(' ') + m(376) + QLatin1Char(' ') + m(118));
    mn.insert(QStringLiteral("MnuOpcionsClas"), QStringLiteral("&") + m(69));
    mn.insert(QStringLiteral("MnuOpcionsTasques"), m(891));
    mn.insert(QStringLiteral("MnuOpcionsEditor"), m(938));
    mn.insert(QStringLiteral("MnuBloc"), m(215));
    mn.insert(QStringLiteral("MnuBlocAfegir"), m(216));
    mn.insert(QStringLiteral("MnuBlocVisual"), m(217));

    // Side panel tabs.
    c.tabs[0] = senseprimer(m(11));
    c.tabs[1] = m(935);
    c.tabs[2] = m(936);

    // Accept toolbar.
    c.desk.validateCaption = centrarBotoValidar(sensePrimerAmpersand(m(70)));
    const QString tecla = m(885);
    // Only the odd indices from 1 to 13 are filled; the braces show the shortcut, as the key word
    // followed by its symbol.
    c.desk.acceptToolTips[1] = m(431) + QLatin1Char(' ') + m(143);
    c.desk.acceptToolTips[3] = m(525) + QLatin1Char(' ') + m(143) + QStringLiteral(" {") + tecla + QStringLiteral(" * }");
    c.desk.acceptToolTips[5] = m(525) + QLatin1Char(' ') + m(753);
    c.desk.acceptToolTips[7] = senseprimer(m(849)) + QLatin1Char(' ') + m(511) + QStringLiteral(" {") + tecla + QStringLiteral(" + }");
    c.desk.acceptToolTips[9] = m(526) + QLatin1Char(' ') + m(753) + QStringLiteral(" {") + tecla + QStringLiteral(" / }");
    c.desk.acceptToolTips[11] = m(526) + QLatin1Char(' ') + m(143) + QStringLiteral(" {") + tecla + QStringLiteral(" - }");
    c.desk.acceptToolTips[13] = m(524) + QLatin1Char(' ') + m(143);

    // Marks strip labels.
    c.desk.lbTotal = m(125);
    c.desk.lbTemps = QStringLiteral("&") + m(976);

    // Participant list headings.
    const QString naixement = m(234);
    const QString mans = m(66);
    c.capcaleresLlista[0] = m(232);
    c.capcaleresLlista[1] = m(233);
    c.capcaleresLlista[2] = m(115);
    // Outside language 3 the heading is cut to 10 characters and a full stop added, even when the
    // text was shorter than that.
    c.capcaleresLlista[3] = idioma == 3 ? naixement : naixement.left(10) + QLatin1Char('.');
    c.capcaleresLlista[4] = m(117);
    c.capcaleresLlista[5] = m(235);
    c.capcaleresLlista[6] = m(65);
    c.capcaleresLlista[7] = m(832);
    c.capcaleresLlista[8] = m(833);
    c.capcaleresLlista[9] = m(68);
    c.capcaleresLlista[10] = m(67);
    if (idioma == 3) {
        c.capcaleresLlista[11] = mans;
    } else {
        // Shortens the first word to its initial, with no blank after the stop: "Abc def" becomes
        // "A.def". A single word leaves just "A.".
        const int blank = mans.indexOf(QLatin1Char(' '));
        c.capcaleresLlista[11] = mans.left(1) + QLatin1Char('.') + (blank < 0 ? QString() : mans.mid(blank + 1));
    }
    c.capcaleresLlista[12] = m(125);

    // Register of entered marks.
    const QString aparell = m(753);
    // The order is that of the register's columns, not the participant list's: here message 233
    // comes before 232. The last two headings are deliberately empty.
    c.desk.registerHeadings = {m(852),
                               QStringLiteral("Sub."),
                               QStringLiteral("Rot."),
                               m(103),
                               m(233),
                               m(232),
                               m(115),
                               m(117),
                               idioma == 3 ? aparell.left(5) + QStringLiteral(". :") : aparell + QLatin1Char(':'),
                               QString(),
                               QString()};

    // Drop-down lists.
    c.capcaleraSdCate = m(99);
    c.capcaleraSdClub = m(353);
    c.capcaleraSdGrup = m(305);

    // Maintenance toolbar.
    auto &t = c.tooltipsManten;
    // The index is the button's position, and the gaps (4, 10 to 12, 15 and so on) are left
    // untouched. Most texts repeat a menu entry's message, so a changed number usually has to
    // change in both places.
    t[1] = m(200);
    t[2] = m(410) + QLatin1Char(' ') + m(143).toLower();
    t[3] = m(201);
    t[5] = m(193);
    t[6] = m(194);
    t[7] = m(195);
    t[8] = m(196);
    t[9] = m(197);
    t[13] = m(211);
    t[14] = m(204);
    for (int i = 0; i < 6; ++i)
        t[16 + i] = m(205 + i);
    t[23] = m(216);
    t[24] = m(217);
    t[26] = imprimir;
    t[27] = m(891);
    t[29] = m(198);
    t[34] = m(873) + QStringLiteral(" Torvel");
    // The sort keys read as the list's columns: name, bib, category, team, group, total.
    const int ordre[7] = {0, 562, 696, 115, 117, 235, 125};
    for (int k = 1; k <= 6; ++k)
        c.textsOrdre[k] = m(ordre[k]);
    return c;
}

}  // namespace competition_window
