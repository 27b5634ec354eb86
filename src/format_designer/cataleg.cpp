/*
 * Builds the numbered list of fields that can go into a report format and picks the ones to offer
 * for the part being edited. construir fills m_entrades from the context given to the constructor,
 * and the other methods only read that list. An entry is addressed by its group and its number
 * within the group. oferta asks for entries by literal numbers, so the order of the add calls in
 * construir and the ranges in oferta must change together. codiPerTitol leads from a title back to
 * its code, and agrupatPerDefecte tests a title's code against two fixed lists.
 */
#include "format_designer/cataleg.h"

#include <algorithm>
#include <QHash>
#include <QSet>
#include <functional>

#include "common/messages.h"

namespace format_designer {

namespace {

// Codes that agrupatPerDefecte accepts when the format is FormatEquips. They are compared whole
// and with case, so a code renamed in construir must be renamed here too, or its entry stops being
// reported as grouped.
const char *const Agrupats_Equips[] = {
    "[1ApaAgr", "[2ApaAgr", "[3ApaAgr", "[4ApaAgr", "Cognoms", "Dataneix", "$Any", "Licencia", "Categoria", "Dorsal",
    "Grup", "Masses", "Cinta", "Mans", "Corda", "Aro", "Pilota", "Total", "EquipMas", "EquipCin", "EquipMan",
    "EquipCor", "EquipAro", "EquipPil", "EquipTot", "RanMas", "RanCin", "RanMan", "RanCor", "RanAro", "RanPil",
    "RanTot", "@Sal", "@Par", "@Bar", "@Ter", "@Cab", "@Ane", "$Diferencial", "NumCom", "PuntMas", "PuntCin",
    "PuntMan", "PuntCor", "PuntAro", "PuntPil", "PuntTot", "PuntEquipMas", "PuntEquipCin", "PuntEquipMan",
    "PuntEquipCor", "PuntEquipAro", "PuntEquipPil", "PuntEquipTot"};
// The same kind of list for FormatJutgesses. It holds Salt rather than Masses because group 22
// gives its fourth mark the code Salt; the D mark and the percentage keep DMasses and PerMasses.
const char *const Agrupats_Jutgesses[] = {
    "Competicio", "Concurs", "Corda", "Aro", "Pilota", "Salt", "Cinta", "Mans", "Total", "RanCor", "RanAro",
    "RanPil", "RanMas", "RanCin", "RanMan", "RanTot", "PuntCor", "PuntAro", "PuntPil", "PuntMas", "PuntCin",
    "PuntMan", "PuntTot", "DCorda", "DAro", "DPilota", "DMasses", "DCinta", "DMans", "DTotal", "PerCorda", "PerAro",
    "PerPilota", "PerMasses", "PerCinta", "PerMans", "PerTotal"};

}  // namespace

// m_context must be set before construir runs, since the language, the modes and the table names
// are read from it. Titles are worked out at this point, so a later change in the context does not
// reach the entries already stored.
Cataleg::Cataleg(const ContextCataleg &context) : m_context(context)
{
    construir();
}

// Appends groups 1 to 29 in order, opening each group once, which keeps the pair of group and
// number unique. Nothing clears m_entrades first, so a second call on the same object would append
// the whole catalogue again.
void Cataleg::construir()
{
    const ContextCataleg &c = m_context;
    const auto m = [&](int code) { return common::MissatgeOr(code, c.idioma, QString()); };
    const auto U = [&](int code) { return m(code).toUpper(); };
    const auto L = [&](int code) { return m(code).toLower(); };
    const auto sp = [](const QString &a, const QString &b) { return a + QLatin1Char(' ') + b; };
    const bool consulta = c.modeConsulta == 1;
    const bool tab2 = c.tabImpressio == 2;
    // Prefix made of message 725 in brackets and a space, used for the body of a team format and
    // for the judges' format of a query. Elsewhere it is empty, so P + m(232) is then simply
    // m(232). Within group 22 it is what tells the titles of the second run of marks from those of
    // the first, which carry the same codes.
    const QString P = ((c.tabEditor == 2 && c.tipusFormat == QLatin1String("FormatEquips")) ||
                       (c.tipusFormat == QLatin1String("FormatJutgesses") && consulta))
                          ? QStringLiteral("(") + m(725) + QStringLiteral(") ")
                          : QString();
    // Suffix that only FormatEquips gets; group 28 puts it after the mark's name in the combined
    // titles.
    const QString S = c.tipusFormat == QLatin1String("FormatEquips") ? QStringLiteral(" ") + m(726) : QString();

    int grup = 0, n = 0;
    // Adds the next entry of the current group; its title only when built.
    const auto add = [&](bool built, const QString &codi, const QString &titol) {
        // The number advances and the code is stored even when built is false; only the title is
        // left empty. That keeps positions independent of the context: Federacio is entry 3 of
        // group 2 whether or not Categoriajut and Categoriaentrena before it were built. Insert a
        // new entry at the end of its group, or renumber the ranges in oferta.
        m_entrades << EntradaCataleg{grup, ++n, built ? titol : QString(), codi};
    };
    const auto group = [&](int g) {
        // Restarting at 0 makes the first add of the group number 1, the base that oferta counts
        // from.
        grup = g;
        n = 0;
    };
    const QString S_ = QStringLiteral(" ");
    // Message numbers in the order of apparatus 1 to 6, read by index in groups 17 and 22. Other
    // groups keep their own arrays because their codes stand in another order, or because they
    // take 832 instead of 831 for the hoop, so the arrays are not interchangeable.
    const int apa6[6] = {65, 831, 833, 68, 67, 66};  // Corda, Cèrcol, Pilota, Maces, Cinta, Mans Lliures

    // 1: page and drawing items.
    group(1);
    add(true, QStringLiteral("NumPagina"), m(1050));
    add(true, QStringLiteral("TEXT"), m(663));
    // One code with three possible titles: the second word is message 146 for a registry list, 64
    // for a query and 63 otherwise.
    add(true, QStringLiteral("IMATGE COMPE"), U(109) + S_ + U(tab2 ? 146 : consulta ? 64 : 63));
    add(true, QStringLiteral("LINIA"), U(674));
    add(true, QStringLiteral("REQUADRE"), U(675));
    add(true, QStringLiteral("IMATGE"), U(109));
    add(true, QStringLiteral("$Flags"), m(1007));
    add(true, QStringLiteral("$FlagsTer"), sp(m(1007), m(430)));

    // Outside the registry tab the list type becomes -1, which matches none of the tests below, so
    // the registry groups stay without titles. Zero could not serve for this, because it is the
    // type of the gymnast list.
    const int llista = tab2 ? c.tipusLlistatGeneral : -1;
    // 2: single registry fields.
    group(2);
    add(llista == 5, QStringLiteral("Categoriajut"), sp(m(93), m(194)));
    add(llista == 7, QStringLiteral("Categoriaentrena"), sp(m(93), m(270)));
    add(llista == 4, QStringLiteral("Federacio"), m(268));
    add(llista == 4, QStringLiteral("abre"), sp(m(269), m(268)));
    add(llista == 2, QStringLiteral("Categoria"), sp(m(93), m(143)));
    // 3: D marks of a gymnast category.
    group(3);
    {
        const bool b = c.taulaEditada == QLatin1String("CosGeneralCateGim");
        const char *codes[6] = {"DCorda", "DAro", "DPilota", "DMasses", "DCinta", "DMans"};
        const int x[6] = {65, 832, 833, 68, 67, 66};
        for (int i = 0; i < 6; ++i)
            add(b, QLatin1String(codes[i]), sp(m(955), m(x[i])));
    }
    // 4: coaches of the registry.
    group(4);
    {
        const bool b = llista == 6;
        const QList<QPair<const char *, QString>> e = {
            {"Entrenador", m(781)}, {"Licencia", m(419)},   {"LicenciaFed", m(830)}, {"DNI", m(420)},
            {"DataNeix", m(234)},   {"Categoria", m(93)},   {"Club", m(117)},        {"Fed", m(268)},
            {"Direccio", m(421)},   {"Ciutat", m(422)},     {"CodiPostal", m(423)},  {"Provincia", m(424)},
            {"Telefon", m(425)},    {"Email", m(426)},      {"Web", m(427)}};
        for (const auto &p : e)
            add(b, QLatin1String(p.first), p.second);
    }
    // 5: judges of the registry.
    group(5);
    {
        const bool b = llista == 3;
        const QList<QPair<const char *, QString>> e = {
            {"Jutges", m(779)},      {"Licencia", m(419)},  {"LicenciaFed", m(830)},          {"Nif", m(420)},
            {"DataNeix", m(234)},    {"Categoria", m(93)},  {"Federacio", m(268)},            {"Fed", sp(m(269), m(430))},
            {"Direccio", m(421)},    {"Ciutat", m(422)},    {"CodiPostal", m(423)},           {"Provincia", m(424)},
            {"Telefon1", sp(m(431), m(425))}, {"Telefon2", sp(m(432), m(425))}, {"Fax", m(429)}, {"Email", m(426)},
            {"Web", m(427)}};
        for (const auto &p : e)
            add(b, QLatin1String(p.first), p.second);
    }
    // 6: clubs of the registry.
    group(6);
    {
        const bool b = llista == 1;
        const QList<QPair<const char *, QString>> e = {
            {"Club", sp(m(562), m(117))}, {"Licencia", m(419)},  {"LicenciaFed", m(830)}, {"Nif", m(428)},
            {"Federacio", m(268)},        {"Fed", sp(m(269), m(268))}, {"Territorial", m(430)},
            {"Ter", sp(m(269), m(430))},  {"Direccio", m(421)},  {"Ciutat", m(422)},      {"CodiPostal", m(423)},
            {"Provincia", m(424)},        {"Telefon1", sp(m(431), m(425))}, {"Telefon2", sp(m(432), m(425))},
            {"Fax", m(429)},              {"Email", m(426)},     {"Web", m(427)}};
        for (const auto &p : e)
            add(b, QLatin1String(p.first), p.second);
    }
    // 7: gymnasts of the registry.
    group(7);
    {
        const bool b = llista == 0;
        const QList<QPair<const char *, QString>> e = {
            {"Gimnasta", m(769)}, {"Licencia", m(419)}, {"LicenciaFed", m(830)}, {"DNI", m(420)},
            {"DataNeix", m(234)}, {"Categoria", sp(m(332), m(93))}, {"Categoria2", sp(m(333), m(93))},
            {"Club", m(117)},     {"Fed", m(268)},      {"Direccio", m(421)},    {"Ciutat", m(422)},
            {"CodiPostal", m(423)}, {"Provincia", m(424)}, {"Telefon", m(425)},   {"Email", m(426)},
            {"Web", m(427)}};
        for (const auto &p : e)
            add(b, QLatin1String(p.first), p.second);
    }
    // 8: photograph or logo of the registry record.
    group(8);
    {
        // Zero means that the list type has no picture. Types 0, 1, 3 and 6 have one, and they go
        // with the four registry bodies for which oferta asks for entry 1 of this group.
        int code = 0;
        switch (llista) {
        case 0: code = 777; break;
        case 1: code = 778; break;
        case 3: code = 780; break;
        case 6: code = 782; break;
        default: break;
        }
        add(code != 0, QStringLiteral("$FOTOGRAFIA"), code ? m(code) : QString());
    }
    // 9: page items of a registry list, with the organisation profile.
    group(9);
    {
        add(tab2, QStringLiteral("$LlistatGeneralTitol"), U(773) + QStringLiteral(" ..."));
        add(tab2, QStringLiteral("$LlistatGeneralOrdre"), m(774));
        add(tab2, QStringLiteral("$LlistatGeneralSelec"), m(775));
        add(tab2, QStringLiteral("$LlistatGeneralSelecNum"), m(776));
        // The organisation's own fields share message texts with the registry record, such as 419
        // for the licence. This prefix keeps the titles apart, so that a lookup by title can tell
        // the two kinds of entry from each other.
        const QString eq = QStringLiteral("[") + m(146) + QStringLiteral("] : ");
        const QList<QPair<const char *, QString>> e = {
            {"Club", m(562)},        {"Licencia", m(419)},  {"Fed", m(268)},    {"Nif", m(428)},
            {"Direccio", m(421)},    {"Ciutat", m(422)},    {"CodiPostal", m(423)},
            {"1Telefon", sp(m(431), m(425))}, {"2Telefon", sp(m(432), m(425))}, {"Fax", m(429)},
            {"Email", m(426)},       {"Web", m(427)}};
        for (const auto &p : e)
            add(tab2, QLatin1String(p.first), eq + p.second);
    }
    const bool noTab2 = !tab2;
    // 10: page items of a competition or query report.
    group(10);
    {
        add(noTab2, QStringLiteral("SUBDIVISIO"), m(676));
        add(noTab2, QStringLiteral("Lloc"), m(683));
        // This entry and DATA ACTUAL are built in the registry tab too, because oferta offers
        // numbers 3 and 5 of this group there; the remaining entries of the group belong to
        // competition and query reports.
        add(true, QStringLiteral("HORA ACTUAL"), m(681));
        add(noTab2, QStringLiteral("Data"), m(682));
        add(true, QStringLiteral("DATA ACTUAL"), m(680));
        add(noTab2, QStringLiteral("Concurs"), consulta ? m(679) : m(678));
        add(noTab2, QStringLiteral("Titol"), consulta ? sp(m(562), m(64)) : m(63));
        // The title is message 227 without its last three characters: a text of 10 characters
        // keeps 7. The lower bound of 0 matters for a text shorter than three, since QString::left
        // with a negative length would return the whole string instead of an empty one.
        add(noTab2, QStringLiteral("$nBaixes"), U(227).left(std::max<qsizetype>(0, U(227).size() - 3)));
        // The codes are the plain digits 1 to 6 and the titles are messages 684 to 689. They take
        // numbers 9 to 14 of the group, after the eight entries above.
        for (int i = 0; i < 6; ++i)
            add(noTab2, QString::number(i + 1), m(684 + i));
        add(noTab2, QStringLiteral("ORDRE"), m(690));
        add(noTab2, QStringLiteral("VALOR"), m(691));
        add(noTab2 && consulta, QStringLiteral("ConsultaCompeticio"), m(692));
        add(noTab2 && consulta, QStringLiteral("ConsultaLloc"), m(693));
        add(noTab2 && consulta, QStringLiteral("ConsultaDate"), m(694));
    }
    // 11: pictures of apparatus 1 to 4.
    group(11);
    for (int i = 1; i <= 4; ++i)
        add(true, QStringLiteral("[%1ApaCat").arg(i),
            U(109) + QStringLiteral("  ") + QString::number(i) + QStringLiteral("  ") + U(753));
    // 12: page items of the order-of-passage lists.
    group(12);
    add(noTab2, QStringLiteral("$Subdivisio"), m(319) + QStringLiteral(" - ") + m(753));
    add(noTab2, QStringLiteral("$HCompeticio"), sp(m(757), m(319)));
    // 13: body of the order of passage.
    group(13);
    {
        const bool b = noTab2 && c.taulaEditada == QLatin1String("CosLlistatPas");
        add(b, QStringLiteral("OrdrePas"), m(754));
        add(b, QStringLiteral("$Timing"), QStringLiteral("Timing"));
        add(b, QStringLiteral("Num"), m(696));
        // The option changes the code but not the title, so the same line of the offer can lead to
        // Nom or to Cognoms depending on the context.
        add(b, c.opCom6 ? QStringLiteral("Nom") : QStringLiteral("Cognoms"), m(232));
        add(b, QStringLiteral("Categoria"), m(93));
        add(b, QStringLiteral("Club"), m(117));
        const char *apa[6] = {"&1/Corda", "&2/Aro", "&3/Pilota", "&4/Masses", "&5/Cinta", "&6/Mans"};
        const int x[6] = {65, 831, 833, 68, 67, 66};
        for (int i = 0; i < 6; ++i)
            add(b, QLatin1String(apa[i]), sp(m(753), m(x[i])));
        for (int i = 1; i <= 4; ++i)
            add(b, QStringLiteral("[%1/Apa").arg(i),
                QStringLiteral(" %1 - ").arg(i) + m(753) + QStringLiteral(" - ") + m(93));
    }
    // 14: team penalties; 15: groups; 16: judges of the competition.
    group(14);
    add(noTab2, QStringLiteral("NumPen"), m(742));
    add(noTab2, QStringLiteral("Club"), m(743));
    add(noTab2, QStringLiteral("VarPen"), m(744));
    add(noTab2, QStringLiteral("Descripcio"), m(745));
    group(15);
    add(noTab2, QStringLiteral("Grup"), m(235));
    group(16);
    add(noTab2, QStringLiteral("Nom"), m(144));
    add(noTab2, QStringLiteral("Aparell"), m(753));
    add(noTab2, QStringLiteral("NumJut"), m(747));
    add(noTab2, QStringLiteral("Club"), m(117));
    add(noTab2, QStringLiteral("Fed"), m(268));
    // 17: the judges of each apparatus.
    group(17);
    {
        const char *labels[12] = {" D-1-1 ", " D-1-2 ", " D-2-1 ", " D-2-2 ", " A-1 ", " A-2 ",
                                  " A-3 ",   " A-4 ",   " E-1 ",   " E-2 ",   " E-3 ", " E-4 "};
        const int parts[3] = {562, 117, 268};
        const char *partCodes[3] = {"Nom", "Club", "Fed"};
        // Numbers run by apparatus, then judge, then part: n = 36 * (a - 1) + 3 * (j - 1) + p,
        // which gives 216 entries. oferta relies on this nesting to leave out one kind of judge.
        for (int a = 1; a <= 6; ++a)
            for (int j = 1; j <= 12; ++j)
                for (int p = 1; p <= 3; ++p) {
                    // Judges 1 to 4 get D, 5 to 8 get A and 9 to 12 get E, and the number restarts
                    // at 1 for each letter. With a = 2, j = 6 and p = 3 the code is $2A-2Fed, the
                    // label is A-2 and the entry is number 54.
                    const QChar letter = j <= 4 ? QLatin1Char('D') : j <= 8 ? QLatin1Char('A') : QLatin1Char('E');
                    const QString codi = QStringLiteral("$") + QString::number(a) + letter + QLatin1Char('-') +
                                         QString::number((j - 1) % 4 + 1) + QLatin1String(partCodes[p - 1]);
                    // The label counts D judges in pairs while the code counts them from 1 to 4,
                    // so j = 3 shows D-2-1 but has the code ending in D-3 before the part name.
                    const QString titol = QStringLiteral("[") + U(apa6[a - 1]) + QStringLiteral("] : ") +
                                          QLatin1String(labels[j - 1]) + m(parts[p - 1]) + S_;
                    add(noTab2, codi, titol);
                }
    }
    // 18: coaches of the competition.
    group(18);
    add(noTab2, QStringLiteral("Entrenador"), m(145));
    add(noTab2, QStringLiteral("Licencia"), m(419));
    // The two trailing spaces here and on the next entry make the titles differ from the plain
    // messages 117 and 268 in group 16. That group comes earlier, so without the spaces
    // codiPerTitol would return Club and Fed instead of Equip and Federacio.
    add(noTab2, QStringLiteral("Equip"), m(117) + QStringLiteral("  "));
    add(noTab2, QStringLiteral("Federacio"), m(268) + QStringLiteral("  "));
    add(noTab2, QStringLiteral("Fed"), sp(m(269), m(268)));
    // 19: judges' marks of the apparatus slots.
    group(19);
    {
        const QList<QPair<QString, const char *>> rows = {
            {QStringLiteral(" - D1"), "D1"},         {QStringLiteral(" - D2"), "D2"},
            {QStringLiteral(" - D3"), "D3"},         {QStringLiteral(" - D4"), "D4"},
            {QStringLiteral(" - TOTAL-D"), "TOTALD"}, {QStringLiteral(" - E1"), "E1"},
            {QStringLiteral(" - E2"), "E2"},         {QStringLiteral(" - E3"), "E3"},
            {QStringLiteral(" - E4"), "E4"},         {QStringLiteral(" - E5"), "E5"},
            {QStringLiteral(" - E6"), "E6"},         {QStringLiteral(" - TOTAL-A"), "TOTALA"},
            {QStringLiteral(" - TOTAL-E"), "TOTALE"}, {QStringLiteral(" - PL"), "PanalL"},
            {QStringLiteral(" - PT"), "PanalT"},     {QStringLiteral(" - PO"), "PanalO"},
            {QStringLiteral(" - TOTAL-P"), "PANAL"}, {QStringLiteral(" - TOTAL"), "TOTAL"},
            {QStringLiteral(" - ") + m(186), "Ran"}, {QStringLiteral(" - ") + m(976), "TEMPS"}};
        // Each slot takes twenty consecutive numbers, one per row above. Slot 3 starts at 41, so
        // its D2 mark is entry 42 with the code $3/D2. A row added or removed changes the step of
        // 20 that oferta uses.
        for (int s = 1; s <= 4; ++s)
            for (const auto &r : rows)
                add(noTab2, QStringLiteral("$%1/").arg(s) + QLatin1String(r.second),
                    QStringLiteral(" %1 - ").arg(s) + m(753) + r.first);
    }
    // 20: team report fields.
    group(20);
    {
        // Each code joins two fields, the team's mark and its points, and stays the same in both
        // modes. Only the title changes: a query names both values, while a competition shows just
        // the mark's message.
        const char *combi[6] = {"@EquipMas@PuntEquipMas", "@EquipCin@PuntEquipCin", "@EquipMan@PuntEquipMan",
                                "@EquipCor@PuntEquipCor", "@EquipAro@PuntEquipAro", "@EquipPil@PuntEquipPil"};
        const int nota[6] = {714, 715, 716, 717, 841, 842};
        const int punts[6] = {718, 719, 720, 721, 843, 844};
        for (int i = 0; i < 6; ++i)
            add(noTab2, QLatin1String(combi[i]),
                consulta ? sp(m(703), m(nota[i])) + QStringLiteral("; ") + m(punts[i]) : m(nota[i]));
        add(noTab2, QStringLiteral("Clasmillor"), m(723));
        const char *eq[7] = {"EquipMas", "EquipCin", "EquipMan", "EquipCor", "EquipAro", "EquipPil", "EquipTot"};
        const int eqm[7] = {698, 699, 700, 701, 834, 835, 702};
        for (int i = 0; i < 7; ++i)
            add(noTab2, QLatin1String(eq[i]), P + sp(m(eqm[i]), m(726)));
        add(noTab2, QStringLiteral("PenEquip"), m(128));
        add(noTab2, QStringLiteral("$Diferencial Equip"), sp(m(704), m(724)));
        // The six apparatus and the total fill numbers 17 to 23, in the same clubs, ribbon, free
        // hands, rope, hoop, ball order as the marks at 8 to 14. The overall points entry that
        // follows is number 24.
        const char *pe[7] = {"PuntEquipMas", "PuntEquipCin", "PuntEquipMan", "PuntEquipCor",
                             "PuntEquipAro", "PuntEquipPil", "PuntEquipTot"};
        const int pem[7] = {727, 728, 729, 730, 845, 846, 731};
        for (int i = 0; i < 7; ++i)
            add(noTab2 && consulta, QLatin1String(pe[i]), P + m(pem[i]));
        add(noTab2 && consulta, QStringLiteral("PuntEquipTotal"), m(722));
    }
    // 21: apparatus ranking fields.
    group(21);
    {
        add(noTab2, QStringLiteral("IMATGES APARELLS"), U(708));
        add(noTab2, QStringLiteral("NOTES APARELLS"), m(710));
        const QString cc = m(703) + S_ + m(511);
        // These seven suffixes become entries 3 to 9, and the penalty after them is number 10,
        // which closes the range that oferta offers for a competition.
        for (const char *suffix : {"D", "DB", "DA", "A", "E", "EA", "ET"})
            add(noTab2, QStringLiteral("[Nota") + QLatin1String(suffix), cc + S_ + QLatin1String(suffix));
        add(noTab2, QStringLiteral("[Penal"), sp(m(703), m(474)));
        add(noTab2 && consulta, QStringLiteral("NUM NOTES"), sp(m(703), m(712)));
        add(noTab2 && consulta, QStringLiteral("PUNTS APARELLS"), m(711));
    }
    // 22: the judges' marks report of a query file.
    group(22);
    {
        // All three conditions must hold, so outside a query's judges' format these 54 entries
        // have empty titles. The body offer for CosJutgesses asks for them only in query mode.
        const bool b = noTab2 && consulta && c.tipusFormat == QLatin1String("FormatJutgesses");
        add(b, QStringLiteral("Cognoms"), m(232));
        add(b, QStringLiteral("Dataneix"), m(234));
        add(b, QStringLiteral("$Any"), m(695));
        add(b, QStringLiteral("Licencia"), m(419));
        add(b, QStringLiteral("categoria"), m(93));
        add(b, QStringLiteral("Club"), m(117));
        add(b, QStringLiteral("Fed"), m(268));
        add(b, QStringLiteral("NumCom"), m(697));
        add(b, QStringLiteral("$Classificacio"), sp(m(69), L(64)));
        // The list is kept so that it can be added twice with the same codes: first plain, then
        // with the prefix P as entries 34 to 54, after the three single entries 31 to 33.
        QList<QPair<QString, QString>> tail;  // entries 10 to 30: code, title
        const char *notes[7] = {"Corda", "Aro", "Pilota", "Salt", "Cinta", "Mans", "Total"};
        const int notem[7] = {701, 834, 835, 698, 699, 700, 702};
        for (int i = 0; i < 7; ++i)
            tail << qMakePair(QString::fromLatin1(notes[i]), m(notem[i]));
        const char *rans[6] = {"RanCor", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan"};
        for (int i = 0; i < 6; ++i)
            tail << qMakePair(QString::fromLatin1(rans[i]), sp(m(186), m(apa6[i])));
        tail << qMakePair(QStringLiteral("RanTot"), sp(sp(m(186), m(596)), m(63)));
        const char *punts[6] = {"PuntCor", "PuntAro", "PuntPil", "PuntMas", "PuntCin", "PuntMan"};
        for (int i = 0; i < 6; ++i)
            tail << qMakePair(QString::fromLatin1(punts[i]), sp(m(123), m(apa6[i])));
        tail << qMakePair(QStringLiteral("PuntTot"), sp(sp(m(125), m(123)), m(113)));
        for (const auto &t : tail)
            add(b, t.first, t.second);
        add(b, QStringLiteral("$Diferencial"), m(704));
        add(b, QStringLiteral("Competicio"), P + m(63));
        add(b, QStringLiteral("Concurs"), P + m(478));
        for (const auto &t : tail)
            add(b, t.first, P + t.second);
    }
    // 23: D marks of a query.
    group(23);
    {
        const bool b = noTab2 && consulta;
        const char *dc[7] = {"DCorda", "DAro", "DPilota", "DMasses", "DCinta", "DMans", "DTotal"};
        const char *pc[7] = {"PerCorda", "PerAro", "PerPilota", "PerMasses", "PerCinta", "PerMans", "PerTotal"};
        const int x[7] = {65, 832, 833, 68, 67, 66, 125};
        // Two passes of fourteen entries give numbers 1 to 28: seven D marks and seven
        // percentages, first plain and then with P. Entry 22 is therefore PerCorda with the
        // prefix. The individual body takes only the first pass, the judges' body both.
        for (int pre = 0; pre < 2; ++pre) {
            const QString p = pre ? P : QString();
            for (int i = 0; i < 7; ++i)
                add(b, QLatin1String(dc[i]), p + sp(m(955), m(x[i])));
            for (int i = 0; i < 7; ++i)
                add(b, QLatin1String(pc[i]), p + QStringLiteral("% ") + sp(m(955), m(x[i])));
        }
    }
    // 24: combined D marks of a query.
    group(24);
    add(noTab2 && consulta, QStringLiteral("NOTES D APARELLS"), m(957));
    add(noTab2 && consulta, QStringLiteral("% NOTES D APARELLS"), m(958));
    // 25: participant fields.
    group(25);
    add(noTab2, QStringLiteral("Cognoms"), P + m(232));
    add(noTab2, QStringLiteral("Dataneix"), P + m(234));
    add(noTab2, QStringLiteral("$Any"), P + m(695));
    add(noTab2, QStringLiteral("Licencia"), P + m(419));
    add(noTab2, QStringLiteral("Categoria"), P + m(93));
    add(noTab2, QStringLiteral("Club"), m(117));
    add(noTab2, QStringLiteral("Fed"), m(268));
    add(noTab2, QStringLiteral("Dorsal"), P + m(696));
    add(noTab2, QStringLiteral("$NoEquip"), m(736) + QStringLiteral(" (") + m(737) + QStringLiteral("/...)"));
    add(noTab2, QStringLiteral("Grup"), P + m(235) + S_ + L(63));
    add(noTab2, QStringLiteral("$Classificacio"), sp(m(69), L(consulta ? 64 : 63)));
    // 26: team apparatus slots.
    group(26);
    // The bare code [1Apa is also the beginning of [1ApaAgr and of the group 27 codes such as
    // [1ApaD. Codes must be compared whole, never by their beginning.
    for (int s = 1; s <= 4; ++s)
        add(noTab2, QStringLiteral("[%1Apa").arg(s),
            QStringLiteral(" %1 - ").arg(s) + m(753) + QStringLiteral(" - ") + sp(m(511), m(117)));
    for (int s = 1; s <= 4; ++s)
        add(noTab2, QStringLiteral("[%1ApaAgr").arg(s), P + m(511) + QStringLiteral(" %1 ").arg(s) + m(753));
    // 27: marks of the apparatus slots.
    group(27);
    {
        const QList<QPair<QString, char>> rows = {
            {m(511) + QStringLiteral(" D"), 'D'},  {m(511) + QStringLiteral(" A"), 'A'},
            {m(511) + QStringLiteral(" E"), 'E'},  {m(474), 'P'},
            {m(119), 'R'},                         {m(125), 'T'},
            {m(511) + QStringLiteral(" DB"), 'B'}, {m(511) + QStringLiteral(" DA"), 'V'},
            {m(511) + QStringLiteral(" EA"), 'A'}, {m(511) + QStringLiteral(" ET"), 'C'}};
        // Ten entries per slot, so row r of slot s is number 10 * (s - 1) + r. oferta counts its
        // slots from 0 and uses 10 * s + r for the same entry.
        for (int s = 1; s <= 4; ++s)
            for (const auto &r : rows)
                add(noTab2, QStringLiteral("[%1Apa").arg(s) + QLatin1Char(r.second),
                    QStringLiteral(" %1 - ").arg(s) + m(753) + QStringLiteral(" - ") + r.first);
    }
    // 28: marks, places and combined fields.
    group(28);
    {
        // Masses is entered twice with the same title and code. The individual competition body
        // offers number 1 and the other bodies that use marks offer number 2. Dropping either one
        // would shift the numbers of everything after it in this group.
        add(noTab2, QStringLiteral("Masses"), P + m(698));
        add(noTab2, QStringLiteral("Masses"), P + m(698));
        add(noTab2, QStringLiteral("Cinta"), P + m(699));
        add(noTab2, QStringLiteral("Mans"), P + m(700));
        add(noTab2, QStringLiteral("Corda"), P + m(701));
        add(noTab2, QStringLiteral("Aro"), P + m(834));
        add(noTab2, QStringLiteral("Pilota"), P + m(835));
        add(noTab2, QStringLiteral("Total"), P + m(702));
        const char *rans[6] = {"RanMas", "RanCin", "RanMan", "RanCor", "RanAro", "RanPil"};
        // Aligned by index with rans above and with combi and nota below, all four running clubs,
        // ribbon, free hands, rope, hoop, ball. Reordering one of them alone would pair a code
        // with another apparatus's title.
        const int ranApa[6] = {68, 67, 66, 65, 831, 833};
        for (int i = 0; i < 6; ++i)
            add(noTab2, QLatin1String(rans[i]), P + sp(m(186), m(ranApa[i])));
        add(noTab2, QStringLiteral("RanTot"), P + sp(sp(m(186), m(596)), m(63)));
        // The three letters do not name the apparatus; the position does. @Sal is at index 0 and
        // takes message 698, the one used for Masses, while @Ter is at index 3 and takes 701, the
        // one used for Corda.
        const char *combi[6] = {"@Sal", "@Par", "@Bar", "@Ter", "@Cab", "@Ane"};
        const int nota[6] = {698, 699, 700, 701, 834, 835};
        for (int i = 0; i < 6; ++i) {
            // The title names the mark and the place, and a query adds the points as a third part.
            // The code does not change with the mode.
            QString t = P + sp(m(703), m(nota[i])) + S + QStringLiteral("; ") + sp(m(186), m(ranApa[i]));
            if (consulta)
                t += QStringLiteral("; ") + sp(m(123), m(ranApa[i]));
            add(noTab2, QLatin1String(combi[i]), t);
        }
        add(noTab2, QStringLiteral("$Diferencial"), P + m(704));
    }
    // 29: points of a query.
    group(29);
    {
        const bool b = noTab2 && consulta;
        add(b, QStringLiteral("NumCom"), P + m(697));
        const char *pc[6] = {"PuntMas", "PuntCin", "PuntMan", "PuntCor", "PuntAro", "PuntPil"};
        const int x[6] = {68, 67, 66, 65, 831, 833};
        for (int i = 0; i < 6; ++i)
            add(b, QLatin1String(pc[i]), P + sp(m(123), m(x[i])));
        add(b, QStringLiteral("PuntTot"), P + sp(sp(m(125), m(123)), m(113)));
    }
}

// Finds the title by group and number with a linear search. The result is empty both for a number
// that does not exist, such as 2 in group 15, and for an entry this context did not build.
QString Cataleg::titol(int g, int n) const
{
    for (const EntradaCataleg &e : m_entrades)
        if (e.grup == g && e.n == n)
            return e.titol;
    return QString();
}

// Returns the code of the first entry with exactly this title, in the order construir added them.
// When two groups share a title, the lower group decides the code.
QString Cataleg::codiPerTitol(const QString &text) const
{
    // Entries that were not built hold an empty title, so without this test an empty text would
    // match the first of them and return its code.
    if (text.isEmpty())
        return QString();
    for (const EntradaCataleg &e : m_entrades)
        if (e.titol == text)
            return e.codi;
    return QString();
}

// Looks only in group 1, where no code is repeated. In the other groups a code such as Club occurs
// many times with different titles, so a search by code alone would not be definite.
QString Cataleg::titolCodi(const QString &codi) const
{
    for (const EntradaCataleg &e : m_entrades)
        if (e.grup == 1 && e.codi == codi)
            return e.titol;
    return QString();
}

// Returns titles in the order they are to be offered, which is the order of the add and range
// calls and not the order of the catalogue. An entry that was not built still goes in, as an empty
// string, so the conditions here should agree with those in construir.
QStringList Cataleg::oferta(const ContextOferta &o) const
{
    const ContextCataleg &c = m_context;
    QStringList out;
    QSet<int> listed;
    const auto add = [&](int g, int n) {
        // The key is unique while a group has fewer than 1000 entries; the largest has 216, whose
        // last key is 17216. A repeated request is dropped, so a title keeps the place where it
        // was first asked for.
        const int key = g * 1000 + n;
        if (listed.contains(key))
            return;
        listed.insert(key);
        out << titol(g, n);
    };
    const auto range = [&](int g, int a, int b) {
        for (int n = a; n <= b; ++n)
            add(g, n);
    };
    const bool consulta = c.modeConsulta == 1;
    // The drawing and text lines come first; the competition picture only among page items.
    add(1, 2);
    if (c.tabEditor == 0)
        add(1, 3);
    range(1, 4, 6);

    // Part 1 gets the title plus, for a query, the three Consulta fields (17 to 19), or for a
    // competition the date and the place (4 and 2). It returns before the table and the tab are
    // looked at.
    if (o.partFormat == 1) {
        if (consulta) {
            add(10, 7);
            range(10, 17, 19);
        } else {
            add(10, 7);
            add(10, 4);
            add(10, 2);
        }
        return out;
    }
    if (o.partFormat == 2) {
        add(1, 1);
        return out;
    }
    // Only part 0 goes on to the offers that depend on the table; any other value ends with the
    // drawing and text lines alone.
    if (o.partFormat != 0)
        return out;

    const QString &t = c.taulaEditada;
    if (c.tabEditor == 0) {
        // With the page items the edited table is compared with Format names, while the body
        // branches further down compare it with Cos names.
        if (t == QLatin1String("FormatAparells") || t == QLatin1String("FormatLlistatPaper"))
            add(21, 1);
        if (c.tabImpressio == 2) {
            add(9, 1);
            add(10, 5);
            add(10, 3);
            // The order and selection titles are offered only for list types 0, 1, 3 and 6. The
            // range after it covers the selection count and the twelve fields of the organisation.
            const int l = c.tipusLlistatGeneral;
            if (l == 0 || l == 1 || l == 3 || l == 6)
                range(9, 2, 3);
            range(9, 4, 16);
            return out;
        }
        if (consulta) {
            for (int n : {7, 6, 5, 3})
                add(10, n);
            range(10, 9, 14);
            add(10, 15);
            if (!o.opClas1)
                add(10, 16);
            range(10, 17, 19);
            return out;
        }
        if (c.tipusFormat == QLatin1String("FormatLlistatPas"))
            range(11, 1, 4);
        add(10, 7);
        if (t != QLatin1String("FormatJutgesses") && o.ranquingsVisible)
            add(10, 1);
        for (int n : {6, 5, 4, 3, 2})
            add(10, n);
        if (o.opCom8 || o.opCom0)
            add(10, 8);
        if (o.ranquingsVisible) {
            range(10, 9, 14);
            // opClas3 is tested first and gives ORDRE; with neither option set the entry is VALOR.
            // With opClas1 alone neither of the two is offered.
            if (o.opClas3)
                add(10, 15);
            else if (!o.opClas1)
                add(10, 16);
            // An order-of-passage format may have asked for these four pictures already. The
            // listed set then keeps them in their earlier place instead of showing them twice.
            if (!o.opClas1 && !o.opClas3)
                range(11, 1, 4);
            return out;
        }
        if (c.tipusFormat == QLatin1String("FormatLlistatPas") || c.tipusFormat == QLatin1String("FormatLlistatPaper"))
            range(12, 1, 2);
        range(10, 9, 14);
        return out;
    }
    if (c.tabEditor != 2)
        return out;

    // The tables named here are offered without the $Flags entry. The names must match the edited
    // table exactly.
    static const QStringList senseBanderes = {
        QStringLiteral("CosGeneralCateGim"), QStringLiteral("CosGeneralCateJut"), QStringLiteral("CosGeneralCateEnt"),
        QStringLiteral("CosLlistatGrup"),    QStringLiteral("CosLlistatPenal"),   QStringLiteral("CosLlistatTiming")};
    if (!senseBanderes.contains(t))
        add(1, 7);
    const auto is = [&](const char *name) { return t == QLatin1String(name); };
    // The per-apparatus entries in the order rope, hoop, ball, clubs, ribbon, free hands.
    const auto marks = [&](int masses) {
        // Group 28 stores clubs, ribbon and free hands before rope, hoop and ball, so the offer is
        // put together from two ranges with the chosen Masses entry between them. masses must be 1
        // or 2; number 8 is the total.
        range(28, 5, 7);
        add(28, masses);
        range(28, 3, 4);
        add(28, 8);
    };
    const auto places = [&] {
        // The places follow the same swap: 12 to 14 are rope, hoop and ball, 9 to 11 are clubs,
        // ribbon and free hands, and 15 is the overall place.
        range(28, 12, 14);
        range(28, 9, 11);
        add(28, 15);
    };
    const auto combined = [&] {
        range(28, 19, 21);
        range(28, 16, 18);
    };
    const auto points = [&] {
        // Group 29 has NumCom as its first entry, so the points start at 2 and the total is 8. The
        // caller adds NumCom itself where it wants it.
        range(29, 5, 7);
        range(29, 2, 4);
        add(29, 8);
    };
    if (is("CosGeneralGim")) {
        add(8, 1);
        range(7, 1, 16);
    } else if (is("CosGeneralEquip")) {
        add(1, 8);
        add(8, 1);
        range(6, 1, 17);
    } else if (is("CosGeneralJutges")) {
        add(8, 1);
        range(5, 1, 17);
    } else if (is("CosGeneralEntrena")) {
        add(8, 1);
        range(4, 1, 15);
    } else if (is("CosGeneralCateGim")) {
        add(2, 5);
        range(3, 1, 6);
    } else if (is("CosGeneralFed")) {
        range(2, 3, 4);
    } else if (is("CosGeneralCateJut")) {
        add(2, 1);
    } else if (is("CosGeneralCateEnt")) {
        add(2, 2);
    } else if (is("CosLlistatPas")) {
        range(13, 1, 16);
    } else if (is("CosLlistatPenal")) {
        range(14, 1, 4);
    } else if (is("CosLlistatGrup")) {
        add(15, 1);
    } else if (is("CosLlistatJut")) {
        range(16, 1, 5);
        // Every judge but the four artistry judges of each apparatus.
        for (int a = 0; a < 6; ++a) {
            // Within each block of 36 the numbers 13 to 24 are the A judges. For a = 1 the two
            // ranges give 37 to 48 and 61 to 72, leaving out 49 to 60.
            range(17, 36 * a + 1, 36 * a + 12);
            range(17, 36 * a + 25, 36 * a + 36);
        }
    } else if (is("CosLlistatEntrena")) {
        range(18, 1, 5);
    } else if (is("CosLlistatGim") || is("CosLlistatBaixes")) {
        range(25, 1, 8);
        add(25, 10);
        add(25, 9);
    } else if (is("CosLlistatEquip")) {
        range(25, 6, 7);
    } else if (is("CosLlistatPaper")) {
        for (int n : {8, 1, 5, 6})
            add(25, n);
    } else if (is("CosIndividual")) {
        if (!consulta) {
            range(25, 1, 8);
            range(25, 10, 11);
            // The row order puts the partial marks beside their main mark: D, DB, DA, A, E, EA,
            // ET, then penalty, place and total. For s = 1 and r = 7 this is entry 17, the DB mark
            // of the second slot.
            for (int s = 0; s < 4; ++s)
                for (int r : {1, 7, 8, 2, 3, 9, 10, 4, 5, 6})
                    add(27, 10 * s + r);
            marks(1);
            places();
            combined();
            add(28, 22);
        } else {
            range(25, 1, 6);
            add(25, 11);
            add(29, 1);
            marks(2);
            places();
            points();
            combined();
            add(28, 22);
            range(23, 1, 14);
        }
    } else if (is("CosAparells")) {
        if (!consulta) {
            range(25, 1, 8);
            range(25, 10, 11);
            range(21, 2, 10);
        } else {
            range(25, 1, 6);
            add(25, 11);
            add(21, 11);
            add(21, 2);
            add(21, 12);
        }
        add(28, 15);
        add(28, 22);
        if (consulta)
            range(24, 1, 2);
    } else if (is("CosEquips")) {
        add(25, 11);
        range(25, 6, 7);
        // Both modes list the team's own fields first and those of the participant after them.
        // Club and Fed are already in the offer from the line above, which is why the participant
        // ranges stop at 5.
        if (!consulta) {
            range(26, 1, 4);
            range(20, 4, 6);
            range(20, 1, 3);
            add(20, 15);
            add(20, 7);
            add(20, 16);
            range(25, 1, 5);
            add(25, 8);
            add(25, 10);
            range(26, 5, 8);
            marks(2);
            range(20, 11, 13);
            range(20, 8, 10);
            places();
            combined();
            add(20, 14);
            add(28, 22);
        } else {
            range(20, 4, 6);
            range(20, 1, 3);
            add(20, 7);
            add(20, 24);
            add(20, 16);
            range(25, 1, 5);
            add(29, 1);
            marks(2);
            range(20, 11, 13);
            range(20, 8, 10);
            add(20, 14);
            places();
            points();
            range(20, 20, 22);
            range(20, 17, 19);
            add(20, 23);
            combined();
            add(28, 22);
        }
    } else if (is("CosJutgesses")) {
        // A competition offers, slot by slot, the apparatus picture followed by its twenty judges'
        // marks. A query has no slots and takes groups 22 and 23 whole, both the plain and the
        // prefixed runs.
        if (!consulta) {
            range(25, 1, 8);
            add(25, 10);
            for (int s = 1; s <= 4; ++s) {
                add(11, s);
                range(19, 20 * (s - 1) + 1, 20 * s);
            }
            add(28, 8);
            add(28, 22);
        } else {
            range(22, 1, 54);
            range(23, 1, 28);
        }
    }
    return out;
}

// Tells whether the entry with this title belongs to the grouped codes of the current format. It
// applies only to the body tab; a format other than FormatEquips or FormatJutgesses leaves the set
// empty, so the answer is false.
bool Cataleg::agrupatPerDefecte(const QString &text) const
{
    const ContextCataleg &c = m_context;
    if (c.tabEditor != 2 || text.isEmpty())
        return false;
    QSet<QString> codes;
    if (c.tipusFormat == QLatin1String("FormatEquips"))
        for (const char *s : Agrupats_Equips)
            codes.insert(QLatin1String(s));
    else if (c.tipusFormat == QLatin1String("FormatJutgesses"))
        for (const char *s : Agrupats_Jutgesses)
            codes.insert(QLatin1String(s));
    // Title and code are tested together, so the search goes on past an entry whose title matches
    // but whose code is not in the set. codiPerTitol, in contrast, stops at the first matching
    // title.
    for (const EntradaCataleg &e : m_entrades)
        if (e.titol == text && codes.contains(e.codi))
            return true;
    return false;
}

}  // namespace format_designer
