// The display's engine: mark texts and captions, the command words, the key tables, the walk
// through the order of passage, what the score screen shows for an exercise, the stored layout
// pass and the second-monitor test.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "display/banderes.h"
#include "display/disseny.h"
#include "display/llocs.h"
#include "display/exercici.h"
#include "store/storeerror.h"
#include "display/monitor.h"
#include "display/dissenyllistats.h"
#include "display/pagina.h"
#include "display/paginacio.h"
#include "display/sortida.h"
#include "display/ordres.h"
#include "display/recorregut.h"
#include "display/sondeig.h"
#include "display/tecles.h"
#include "display/textos.h"
#include "displayfixture.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "support/testmain.h"

using namespace display;
using displaytest::Fila;

// The commandWords and characters tables carry the layer as a column, and Qt Test keeps column
// values by metatype. The declaration specialises a template, so it stands at global scope, with
// the full name, before the first addColumn<display::Capa>.
Q_DECLARE_METATYPE(display::Capa)

namespace {

// Flattens a list of steps into one line of text, so that a table row can state a whole sequence
// and a single QCOMPARE checks both its content and its order. A key step with caracter set and
// tecla 43 becomes "char43"; without caracter it becomes "key" and the number. No steps give an
// empty text, which is what the rows without actions expect.
QString passosText(const QVector<Pas> &passos)
{
    // Indexed by the numeric value of Accio, so the names must stand in the order of the
    // enumerators. A new enumerator needs its name at the same position here: one put in the
    // middle would shift the names after it, and one past the sixteenth would be read outside the
    // array. The entry for Tecla just holds its place, since key steps are written with their
    // number.
    static const char *noms[] = {"Tecla", "MostrarExercici", "PrimerInici", "RanquingInicial", "RegleCategoria",
                                 "Negre", "Go", "GoExercici", "Stop", "RecursTriat", "ObrirEditor",
                                 "ReobrirRecursos", "RefrescarVista", "Miniatura", "SeguirExercici",
                                 "FocusCompeticio"};
    QStringList out;
    for (const Pas &p : passos)
        out << (p.accio == Accio::Tecla ? QStringLiteral("%1%2").arg(p.caracter ? "char" : "key").arg(p.tecla)
                                        : QString::fromLatin1(noms[int(p.accio)]));
    return out.join(QLatin1Char(' '));
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and calls each _data slot before its
// test. The tests share one competition file and one data folder, and what a test writes there
// stays for the next ones. For that reason a test first replaces or clears the rows and columns it
// is going to assert on; a new test must do the same and not count on the fixture's first state.
class TstDisplay : public QObject {
    Q_OBJECT

private:
    // Made once in initTestCase and kept until the test object goes, because the paths handed out
    // by it are used in all the tests that open a file.
    std::unique_ptr<testsupport::TestEnv> env;
    // The shared competition file. Tests open their own connection to it; those that damage an
    // index work on a copy, so the shared file keeps its indexes whole.
    QString path;

private slots:
    // Builds the shared file once for the whole run, not before each test, so there is no reset
    // between tests.
    void initTestCase()
    {
        // Has to come first: the path on the next line is asked of it.
        env = std::make_unique<testsupport::TestEnv>();
        path = env->path(QStringLiteral("Display.mdb"));
        testsupport::FixtureSpec dades;
        dades.individuals = 4;
        dades.groups = 2;
        dades.categories = 1;
        // The marks the tests assert on are written by the tests themselves, so each expected text
        // can be read next to the stored value it comes from.
        dades.withMarks = false;
        dades.apostrophes = false;
        testsupport::buildCompetition(path, dades);
    }

    void markTexts_data()
    {
        // Chooses the function under test, so the three kinds of mark share one table. The stored
        // and shown columns are texts because the marks are kept as text and the point of the test
        // is their exact characters.
        QTest::addColumn<int>("kind");   // 0 final, 1 partial, 2 penalty
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("final leading zero") << 0 << "09.850" << "9.850";
        QTest::newRow("final ten or more") << 0 << "12.350" << "12.350";
        QTest::newRow("final zero") << 0 << "0" << "0";
        // Cut, not rounded: six characters of "12.34567" are "12.345", where rounding to three
        // decimals would give "12.346".
        QTest::newRow("final long") << 0 << "12.34567" << "12.345";
        QTest::newRow("partial below ten") << 1 << "4.500" << "4.500";
        QTest::newRow("partial ten or more") << 1 << "10.200" << "10.200";
        // A partial mark of seven characters is cut to five: "12.3456" gives "12.34". The six
        // characters of "10.200" in the row above stay whole, so the cut depends on the length of
        // the text, not on the value being ten or more.
        QTest::newRow("partial seven characters") << 1 << "12.3456" << "12.34";
        QTest::newRow("partial zero") << 1 << "0" << "0";
        QTest::newRow("penalty") << 2 << "0.300" << "-0.300";
        QTest::newRow("penalty zero") << 2 << "0" << "0";
        // Both spellings of zero must give a bare "0". Putting the minus sign before whatever is
        // stored would show "-0.00" here.
        QTest::newRow("penalty zero with decimals") << 2 << "0.00" << "0";
    }
    void markTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // Kind 2 has no test of its own: a value other than 0 or 1 lands on the penalty function,
        // so a fourth kind would need its own branch here.
        const QString text = kind == 0 ? textNotaFinal(stored) : kind == 1 ? textNotaParcial(stored) : textPenal(stored);
        QCOMPARE(text, shown);
    }

    void rotationCaptions_data()
    {
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("rot");
        // Whether exercises are left to judge. When it is false the two captions together announce
        // the final ranking, whatever the subdivision and rotation say.
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("lbSub");
        QTest::addColumn<QString>("lbRot");   // "(kept)" when the caption keeps its text
        QTest::newRow("subdivision and rotation") << 2 << 3 << true << 1 << QString::fromUtf8("2ª SUBDIVISIÓ")
                                                  << QString::fromUtf8("3ª ROTACIÓ");
        // With subdivision 0 the upper label is free, so the rotation is written out over both
        // labels: the ordinal word above, the word for rotation below. With a subdivision, as in
        // the row before, each label carries its own number.
        QTest::newRow("no subdivision") << 0 << 3 << true << 1 << "TERCERA" << QString::fromUtf8("ROTACIÓ");
        QTest::newRow("no subdivision, English") << 0 << 9 << true << 3 << "NINTH" << "ROTATION";
        // The ordinal words reach nine, as the row before shows with "NINTH". Rotation 12 has
        // none, so the upper label becomes empty while the lower one is still written.
        QTest::newRow("rotation beyond nine") << 0 << 12 << true << 1 << "" << QString::fromUtf8("ROTACIÓ");
        // Rotation 0 does not mean an empty caption: the result says that the lower label is not
        // to be touched, and whatever it showed before stays.
        QTest::newRow("rotation 0 keeps the caption") << 2 << 0 << true << 1 << QString::fromUtf8("2ª SUBDIVISIÓ")
                                                      << "(kept)";
        QTest::newRow("all accepted") << 2 << 3 << false << 1 << QString::fromUtf8("CLASSIFICACIÓ") << "FINAL";
        // English puts the words the other way round, "FINAL" above and "CLASSIFICATION" below, so
        // the texts belong to the label positions and cannot be translated one by one. Subdivision
        // 0 and rotation 1 have no effect here either.
        QTest::newRow("all accepted, English") << 0 << 1 << false << 3 << "FINAL" << "CLASSIFICATION";
    }
    void rotationCaptions()
    {
        QFETCH(int, sub);
        QFETCH(int, rot);
        QFETCH(bool, left);
        QFETCH(int, language);
        QFETCH(QString, lbSub);
        QFETCH(QString, lbRot);
        const Rotuls r = rotulsRotacio(sub, rot, left, language);
        // The upper caption is replaced in all the rows of the table, also when its new text is
        // empty; just the lower one can be left alone.
        QVERIFY(r.canviaSub);
        QCOMPARE(r.sub, lbSub);
        // The marker keeps "leave the label as it is" apart from "write an empty text". Comparing
        // r.rot alone would let one pass for the other.
        QCOMPARE(r.canviaRot ? r.rot : QStringLiteral("(kept)"), lbRot);
    }

    void categoryCaption()
    {
        // The entry for all categories is recognised by its text in the language given, "(Totes)"
        // for language 1 and "(All)" for language 3, and leaves the caption empty. A real category
        // passes through unchanged.
        QCOMPARE(rotulCategoria(QStringLiteral("(Totes)"), 1), QString());
        QCOMPARE(rotulCategoria(QStringLiteral("(All)"), 3), QString());
        QCOMPARE(rotulCategoria(QStringLiteral("Juvenil"), 1), QStringLiteral("Juvenil"));
    }

    // Each word with the display's state: the actions in order (keys it posts to itself) and the
    // Tag it leaves.
    void commandWords_data()
    {
        QTest::addColumn<QString>("word");
        // Goes in as the display's first-activation flag and comes back as primeraActivacio,
        // checked in the firstAfter column. The caller has to keep the returned value, or the
        // first start would run again.
        QTest::addColumn<bool>("first");
        QTest::addColumn<display::Capa>("layer");
        QTest::addColumn<bool>("deskReady");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("tagAfter");
        QTest::addColumn<bool>("firstAfter");
        // Built from the constant, in the same form passosText writes, so the rows do not repeat
        // the key's number.
        const QString f2 = QStringLiteral("key%1").arg(vk::F2);
        QTest::newRow("first start, desk ready") << "" << true << Capa::Cap << true << f2 + " PrimerInici" << ""
                                                 << false;
        // With no exercise to show, the first start goes on to the initial ranking and posts F3
        // after F2. The word "0" stays in the Tag here, whereas the same word in the row "0 on the
        // ranking layer" is cleared.
        QTest::newRow("first start, no exercise yet")
            << "0" << true << Capa::Cap << false
            << f2 + QStringLiteral(" PrimerInici RanquingInicial RegleCategoria key%1 Miniatura").arg(vk::F3) << "0"
            << false;
        QTest::newRow("score shown") << "" << false << Capa::Notes << true << f2 + " MostrarExercici" << ""
                                     << false;
        // An explicit "0" leaves the ranking for the score by way of F2. The empty word on the
        // same layer, two rows below, posts no F2: it follows the exercise and refreshes the
        // miniature instead. The two words are therefore not interchangeable on this layer.
        QTest::newRow("0 on the ranking layer") << "0" << false << Capa::Llistats << true
                                                << f2 + " MostrarExercici" << "" << false;
        QTest::newRow("empty on the countdown") << "" << false << Capa::Crono << true << f2 + " MostrarExercici"
                                                << "" << false;
        QTest::newRow("empty on the ranking layer")
            << "" << false << Capa::Llistats << true << "SeguirExercici MostrarExercici Miniatura FocusCompeticio"
            << "" << false;
        // A ranking word neither counts as the first start nor uses it up: first stays true, so
        // the start sequence is still to come with a later empty word. The word is turned into the
        // function key one higher, "2" into F3 and, below, "9" into F10.
        QTest::newRow("ranking word before the first start")
            << "2" << true << Capa::Cap << true << QStringLiteral("RegleCategoria key%1").arg(vk::F3) << "" << true;
        QTest::newRow("last ranking view") << "9" << false << Capa::Notes << true
                                           << QStringLiteral("RegleCategoria key%1").arg(vk::F10) << "" << false;
        // Character 20 is the ASCII control code of Ctrl+T, and the characters table maps that key
        // to the countdown on any layer it tries. The word thus takes the same way as the
        // keyboard.
        QTest::newRow("Time") << "Time" << false << Capa::Notes << true << "char20" << "" << false;
        QTest::newRow("Black") << "Black" << false << Capa::Notes << true << "Negre" << "" << false;
        QTest::newRow("Go") << "Go" << false << Capa::Notes << true << "Go" << "" << false;
        QTest::newRow("GoExercici") << "GoExercici" << false << Capa::Notes << true << "GoExercici" << "" << false;
        QTest::newRow("Stop") << "Stop" << false << Capa::Notes << true << "Stop" << "" << false;
        // The word has to stay in the Tag: filtreSegonMonitor lets F11 through just while it finds
        // "10" there, and clears it then. Clearing the Tag here would make the second monitor drop
        // the key this very word posts.
        QTest::newRow("media keeps its word") << "10" << false << Capa::Notes << true
                                              << QStringLiteral("key%1").arg(vk::F11) << "10" << false;
        QTest::newRow("+ on the score") << "+" << false << Capa::Notes << true << "char43" << "" << false;
        // The same sign means something else on each layer: a step in the order of passage on the
        // score, a page on the ranking, nothing on the countdown. Hence the score gets the
        // character and the ranking gets the page key.
        QTest::newRow("- on the ranking") << "-" << false << Capa::Llistats << true
                                          << QStringLiteral("key%1").arg(vk::RePag) << "" << false;
        QTest::newRow("+ on the countdown") << "+" << false << Capa::Crono << true << "" << "" << false;
        QTest::newRow("Cate") << "Cate" << false << Capa::Llistats << true << "RegleCategoria" << "" << false;
        // No step, yet the Tag is cleared: the word is known and taken. An unknown word, as in the
        // last two rows, is left in the Tag untouched.
        QTest::newRow("VincOpcions") << "VincOpcions" << false << Capa::Notes << true << "" << "" << false;
        QTest::newRow("VincOpcionsLlistat") << "VincOpcionsLlistat" << false << Capa::Llistats << true
                                            << "RefrescarVista Miniatura ObrirEditor" << "" << false;
        // Does the same refresh as VincOpcionsLlistat but without opening the editor, the one step
        // in which the two words differ.
        QTest::newRow("VincOpcionsLlistat2") << "VincOpcionsLlistat2" << false << Capa::Llistats << true
                                             << "RefrescarVista Miniatura" << "" << false;
        QTest::newRow("VincOpcionsAnular") << "VincOpcionsAnular" << false << Capa::Notes << true
                                           << "ReobrirRecursos" << "" << false;
        QTest::newRow("EndExercici is no word") << "EndExercici" << false << Capa::Notes << true << ""
                                                << "EndExercici" << false;
        QTest::newRow("unknown word") << "11" << false << Capa::Notes << true << "" << "11" << false;
    }
    void commandWords()
    {
        QFETCH(QString, word);
        QFETCH(bool, first);
        QFETCH(display::Capa, layer);
        QFETCH(bool, deskReady);
        QFETCH(QString, actions);
        QFETCH(QString, tagAfter);
        QFETCH(bool, firstAfter);
        // The command comes back as a list of steps and a new state instead of being carried out,
        // which is why the order can be checked here without a window.
        const ResultatOrdre r = executarOrdre(word, {first, layer, deskReady});
        QCOMPARE(passosText(r.passos), actions);
        QCOMPARE(r.tag, tagAfter);
        QCOMPARE(r.primeraActivacio, firstAfter);
    }

    // Two questions asked about a word before it is carried out: whether the stored layout is read
    // again and whether paging starts. Paging goes with the words that lead to a ranking, "Cate"
    // and "9"; "10" posts F11 and "0" shows the score, so neither starts it.
    void layoutReloadAndPaging()
    {
        QVERIFY(recarregaDisseny(QStringLiteral("2"), true));
        QVERIFY(recarregaDisseny(QStringLiteral("VincOpcionsLlistat2"), false));
        QVERIFY(!recarregaDisseny(QStringLiteral(""), false));
        QVERIFY(!recarregaDisseny(QStringLiteral("VincOpcionsAnular"), false));
        QVERIFY(iniciaPaginacio(QStringLiteral("Cate")));
        QVERIFY(iniciaPaginacio(QStringLiteral("9")));
        QVERIFY(!iniciaPaginacio(QStringLiteral("10")));
        QVERIFY(!iniciaPaginacio(QStringLiteral("0")));
    }

    // The second-monitor filter lets only the page keys and the function keys but F1 and F11 pass;
    // F11 passes once while the word "10" is in the Tag.
    void secondMonitorFilter()
    {
        // Passed by reference, because the filter both reads the word and uses it up. It starts
        // empty, so the F11 in the second loop is stopped.
        QString tag;
        for (int k : {vk::RePag, vk::AvPag, vk::F2, vk::F3, vk::F10, vk::F12})
            QCOMPARE(filtreSegonMonitor(k, tag), k);
        // A result of 0 means that the key is dropped. The list takes one or more of each kind:
        // control keys, a letter, a digit of the main row, 97 for the keypad's 1, and End and
        // Home, which are dropped although Page Up and Page Down pass.
        for (int k : {vk::Esc, vk::Intro, vk::F1, vk::F11, vk::Control, int('A'), int('5'), 97, vk::Fi, vk::Inici})
            QCOMPARE(filtreSegonMonitor(k, tag), 0);
        tag = QStringLiteral("10");
        QCOMPARE(filtreSegonMonitor(vk::F11, tag), vk::F11);
        QCOMPARE(tag, QString());
        QCOMPARE(filtreSegonMonitor(vk::F11, tag), 0);
    }

    void terminalFilter()
    {
        // Indexed by apparatus number from 1 to 6, true for hidden. The braces set all to false;
        // without them the flags not assigned below could hold anything.
        Ocults ocults{};
        ocults[1] = true;   // rope hidden
        // Apparatus 1 goes with F5 and apparatus 2 with F6, so hiding the rope stops F5 and leaves
        // F6 alone. F10 belongs to no hidden apparatus and passes.
        QCOMPARE(filtreTerminal(vk::F5, true, ocults), 0);
        QCOMPARE(filtreTerminal(vk::F6, true, ocults), vk::F6);
        QCOMPARE(filtreTerminal(vk::F10, true, ocults), vk::F10);
        // With the second argument false the keys F3 and F4 are dropped even though no flag hides
        // them, while F2, the score, still passes. The flags and this argument are two separate
        // conditions.
        QCOMPARE(filtreTerminal(vk::F3, false, ocults), 0);
        QCOMPARE(filtreTerminal(vk::F4, false, ocults), 0);
        QCOMPARE(filtreTerminal(vk::F3, true, ocults), vk::F3);
        QCOMPARE(filtreTerminal(vk::F2, false, ocults), vk::F2);
    }

    void keyCodes()
    {
        // The second argument says that the key comes from the keypad. Qt gives both keys the same
        // Key_1, so without it the keypad's 1 (97) could not be told from the main row's (49, the
        // code of '1').
        QCOMPARE(codiTecla(Qt::Key_1, true), 97);
        QCOMPARE(codiTecla(Qt::Key_Plus, true), 107);
        QCOMPARE(codiTecla(Qt::Key_1, false), int('1'));
        QCOMPARE(codiTecla(Qt::Key_A, false), int('A'));
        QCOMPARE(codiTecla(Qt::Key_F11, false), vk::F11);
        QCOMPARE(codiTecla(Qt::Key_PageDown, false), vk::AvPag);
        // Tells which layer a released function key belongs to: F2 the score, F10 the ranking. F11
        // belongs to none of the two and gives Cap.
        QCOMPARE(teclaAlliberada(vk::F2), TeclaAlliberada::Notes);
        QCOMPARE(teclaAlliberada(vk::F10), TeclaAlliberada::Ranquing);
        QCOMPARE(teclaAlliberada(vk::F11), TeclaAlliberada::Cap);
    }

    void characters_data()
    {
        // Typed characters and the codes of released keys arrive in the same integer, so one
        // number can stand for both. 97 is the letter 'a' and also the keypad's 1; several rows
        // below exist because of such pairs.
        QTest::addColumn<int>("c");
        QTest::addColumn<display::Capa>("layer");
        QTest::addColumn<bool>("allCategories");
        QTest::addColumn<int>("action");
        // Filled when the action is Recurs and empty in the other rows. It is always the capital,
        // whichever way the key was typed.
        QTest::addColumn<QString>("letter");
        QTest::newRow("digit on the score") << int('7') << Capa::Notes << false << int(Caracter::Digit) << "";
        QTest::newRow("digit on the ranking") << int('7') << Capa::Llistats << false << int(Caracter::Consumit) << "";
        QTest::newRow("Enter on the ranking") << int(vk::Intro) << Capa::Llistats << false << int(Caracter::Mostrar)
                                              << "";
        // Enter acts on the ranking but is swallowed on the countdown. Consumit means that the key
        // is taken and nothing happens, not that it is passed on.
        QTest::newRow("Enter on the countdown") << int(vk::Intro) << Capa::Crono << false
                                                << int(Caracter::Consumit) << "";
        QTest::newRow("+ on the score") << int('+') << Capa::Notes << false << int(Caracter::Seguent) << "";
        QTest::newRow("- on the ranking") << int('-') << Capa::Llistats << false << int(Caracter::Consumit) << "";
        QTest::newRow("/ on the score") << int('/') << Capa::Notes << false << int(Caracter::SeguentAparell) << "";
        QTest::newRow("PgDn released") << int(vk::AvPag) << Capa::Llistats << false << int(Caracter::PaginaSeguent)
                                       << "";
        // The exclamation mark has code 33, which Windows also gives to Page Up. On the score
        // layer there is no page to turn, so the code does nothing there.
        QTest::newRow("! on the score") << int('!') << Capa::Notes << false << int(Caracter::Consumit) << "";
        QTest::newRow("Home released") << int(vk::Inici) << Capa::Llistats << false
                                       << int(Caracter::PrimeraCategoria) << "";
        QTest::newRow("< with a category") << int('<') << Capa::Llistats << false
                                           << int(Caracter::CommutarCategoria) << "";
        // Toggling the category needs one to go back to, so on the entry for all categories the
        // sign is swallowed.
        QTest::newRow("< on (Totes)") << int('<') << Capa::Llistats << true << int(Caracter::Consumit) << "";
        // Tried on the video layer, where neither a score nor a ranking is on view, to show that
        // the countdown key does not depend on the layer.
        QTest::newRow("Ctrl+T anywhere") << int(vk::CtrlT) << Capa::Video << false << int(Caracter::Crono) << "";
        QTest::newRow("letter") << int('T') << Capa::Crono << false << int(Caracter::Recurs) << "T";
        QTest::newRow("lower-case letter") << int('e') << Capa::Crono << false << int(Caracter::Recurs) << "E";
        // A lower-case 't' is code 116, which is F5 among the Windows virtual keys, so it must not
        // pick resource T. The 'p' below is the same case with 112 and F1. The letter 'e' has code
        // 101, no function key, and still gives "E".
        QTest::newRow("lower-case t is none") << int('t') << Capa::Crono << false << int(Caracter::Consumit) << "";
        // A released keypad 1 is indistinguishable from a typed 'a' (both 97) and therefore picks
        // resource A. In the same way the keypad's plus sign, 107, is 'k' and picks K.
        QTest::newRow("keypad 1 released") << 97 << Capa::Notes << false << int(Caracter::Recurs) << "A";
        QTest::newRow("keypad + released") << 107 << Capa::Notes << false << int(Caracter::Recurs) << "K";
        QTest::newRow("p is no resource") << int('p') << Capa::Notes << false << int(Caracter::Consumit) << "";
        // 170 is the feminine ordinal sign in Latin-1, found on Spanish keyboards. It switches
        // between individuals and groups and is tried on the countdown layer.
        QTest::newRow("ordinal") << 170 << Capa::Crono << false << int(Caracter::CommutarConjunts) << "";
        QTest::newRow("F2 released") << int(vk::F2) << Capa::Notes << false << int(Caracter::Consumit) << "";
    }
    void characters()
    {
        QFETCH(int, c);
        QFETCH(display::Capa, layer);
        QFETCH(bool, allCategories);
        QFETCH(int, action);
        QFETCH(QString, letter);
        const AccioCaracter a = accioCaracter(c, layer, allCategories);
        QCOMPARE(int(a.accio), action);
        // A null QChar turned into a QString gives a text of one null character, not an empty one,
        // so rows without a letter would fail without this test.
        QCOMPARE(a.lletra.isNull() ? QString() : QString(a.lletra), letter);
    }

    void countdownDigits()
    {
        // The last digit goes to segon, so a single digit sits in the units place: "5" leaves
        // primer empty and sets unDigit. Someone drawing the digits can tell by that flag that
        // there is one to place, not a blank and a digit.
        DigitsCrono d = digitsCrono(QStringLiteral("30"));
        QCOMPARE(d.primer, QStringLiteral("3"));
        QCOMPARE(d.segon, QStringLiteral("0"));
        QVERIFY(!d.unDigit);
        d = digitsCrono(QStringLiteral("5"));
        QCOMPARE(d.primer, QString());
        QCOMPARE(d.segon, QStringLiteral("5"));
        QVERIFY(d.unDigit);
    }

    // "+" and "-" walk the whole order of passage over the apparatus the workstation shows, and stop
    // at both ends.
    void walkThroughTheOrderOfPassage()
    {
        store::Database db = store::Database::open(path);
        // The fields are bib, apparatus, control, order, subdivision and rotation. Order 1 is
        // accepted and the other five are not; bibs 10 and 11 appear on several apparatus, so the
        // walk must move by order and not by bib.
        displaytest::posarFiles(db, {{10, 1, 1, 1, 1, 1}, {10, 2, 0, 2, 1, 1}, {11, 1, 0, 3, 1, 1},
                                     {11, 2, 0, 4, 1, 1}, {11, 3, 0, 5, 1, 2}, {12, 3, 0, 6, 1, 2}});
        Ocults cap{};
        // Writes the stop reached as "bib/order", so that the row found and the end of the walk
        // can be compared in the same way.
        auto pas = [&](int ordre, bool endavant, const Ocults &o) {
            const auto p = pasOrdre(db, ordre, endavant, o);
            return p ? QStringLiteral("%1/%2").arg(p->num).arg(p->ordrepas) : QStringLiteral("none");
        };
        QCOMPARE(pas(3, true, cap), QStringLiteral("11/4"));
        QCOMPARE(pas(3, false, cap), QStringLiteral("10/2"));
        QCOMPARE(pas(6, true, cap), QStringLiteral("none"));
        // Stepping back from the first row gives nothing, just as stepping forward from the sixth
        // does above. The walk does not go round.
        QCOMPARE(pas(1, false, cap), QStringLiteral("none"));
        // With the hoop hidden the orders 2 and 4 drop out and 1, 3, 5 and 6 are left. A step
        // forward from 3 therefore gives 5, and a step back from 5 gives 3.
        Ocults senseAro{};
        senseAro[2] = true;
        QCOMPARE(pas(1, true, senseAro), QStringLiteral("11/3"));
        QCOMPARE(pas(3, true, senseAro), QStringLiteral("11/5"));
        QCOMPARE(pas(5, false, senseAro), QStringLiteral("11/3"));
        // An order of passage of a hidden apparatus is not in the walk: it moves from the first row.
        QCOMPARE(pas(4, true, senseAro), QStringLiteral("11/3"));
        // With all six apparatus hidden there is no row to move to, and the search has to end with
        // nothing instead of going on looking.
        Ocults tots{};
        for (int a = 1; a <= 6; ++a)
            tots[a] = true;
        QCOMPARE(pas(3, true, tots), QStringLiteral("none"));

        QVERIFY(quedenExercicis(db, 1));
        // No row has subdivision 0, so a true result shows that 0 asks about the whole competition
        // and not about a subdivision of that number.
        QVERIFY(quedenExercicis(db, 0));
        // Accepts what was left. The exercises count as finished by their Control field, not by
        // having a mark: these rows were given none.
        db.execute(QStringLiteral("Update Rot set Control = 1"));
        QVERIFY(!quedenExercicis(db, 1));
    }

    // Keeping a terminal on its own apparatus, and the row chosen for a bib.
    void accessAndRowChoice()
    {
        // Builds rows in memory, all of bib 125, because the choice works on a list already read
        // and needs no file.
        auto fila = [](int aparell, int control, int ordre) {
            FilaRot f;
            f.num = 125;
            f.aparell = aparell;
            f.control = control;
            f.ordrepas = ordre;
            return f;
        };
        // A terminal that shows apparatus 3 alone. The entries not listed stay false, that is,
        // shown.
        Ocults nomesPilota{};
        for (int a : {1, 2, 4, 5, 6})
            nomesPilota[a] = true;
        QVector<FilaRot> files{fila(1, 0, 1), fila(3, 1, 2), fila(5, 0, 3)};
        // Passed by reference. The function returns the index of the row to show and reports
        // through mode, which becomes 4 when it gives up, so the caller must look at both.
        int mode = 1;
        // The ball is accepted and the rest is hidden: the walk stops on the ball met a second time.
        QCOMPARE(mirarAcces(files, 0, mode, nomesPilota), 1);
        QCOMPARE(mode, 1);
        // With the ball not yet accepted the answer is the same row, this time because it is shown
        // and still to be judged.
        files[1].control = 0;
        QCOMPARE(mirarAcces(files, 0, mode, nomesPilota), 1);
        // "/" (mode 2) stops on the next shown apparatus whatever its state.
        files[1].control = 1;
        mode = 2;
        // The search starts at index 2, the hidden ribbon, goes round the end to index 0, the
        // hidden rope, and stops at index 1. The ball is accepted again here, and mode 2 does not
        // mind.
        QCOMPARE(mirarAcces(files, 2, mode, nomesPilota), 1);
        // Nothing shown: gives up after 16 rows.
        Ocults tots{};
        for (int a = 1; a <= 6; ++a)
            tots[a] = true;
        mode = 1;
        // The returned index is left out on purpose of the check: with nothing to show, what
        // counts is mode 4.
        mirarAcces(files, 0, mode, tots);
        QCOMPARE(mode, 4);
        // No apparatus hidden: the first row, accepted or not.
        mode = 1;
        QCOMPARE(mirarAcces(files, 0, mode, Ocults{}), 0);

        QVector<FilaRot> bib125{fila(2, 0, 7), fila(5, 0, 9)};
        Triatge t;
        // The request is a text and is used up by the search: apparatus "5" is found at index 1
        // and the field comes back empty. Were it kept, the next bib would be opened on that
        // apparatus too.
        t.aparellDemanat = QStringLiteral("5");
        QCOMPARE(triarFila(bib125, t), 1);
        QCOMPARE(t.aparellDemanat, QString());
        Triatge cap;
        // With no request at all the first row of the bib is taken.
        QCOMPARE(triarFila(bib125, cap), 0);
        Triatge perOrdre;
        perOrdre.ordrePasDemanat = QStringLiteral("9");
        QCOMPARE(triarFila(bib125, perOrdre), 1);
        // Order 8 is not among the rows of this bib (7 and 9), so the choice falls back to the
        // first one. The request is cleared even though it found nothing.
        perOrdre.ordrePasDemanat = QStringLiteral("8");
        QCOMPARE(triarFila(bib125, perOrdre), 0);
        QCOMPARE(perOrdre.ordrePasDemanat, QString());
        Triatge pendent;
        pendent.aparellPendent = 10;   // apparatus 5 left by the polling
        QCOMPARE(triarFila(bib125, pendent), 1);
        // A text that is not wholly a number gives 0 and not the digits it begins with, so "12a"
        // does not open bib 12. Leading zeros do no harm: "0125" is 125.
        QCOMPARE(dorsalDeText(QStringLiteral("12a")), 0);
        QCOMPARE(dorsalDeText(QStringLiteral("0125")), 125);
    }

    // A bib's exercises as the display reads them are all the table holds under it, also when the
    // order's index lost one or all of them after the file was opened: the display shows what the
    // desk shows, or tells nothing of hers (the damaged file), never another exercise as hers alone.
    void bibExercisesOverAnIndexThatLostThem_data()
    {
        QTest::addColumn<QString>("perdudes");  // the order index's entries lost, empty: sound
        QTest::newRow("sound") << "";
        // The text is an SQL condition on the rows of Rot whose index entries are taken out. The
        // rows themselves stay in the table.
        QTest::newRow("lost the first") << "Num = 10 and Aparell = 1";
        QTest::newRow("lost the second") << "Num = 10 and Aparell = 3";
        QTest::newRow("lost both") << "Num = 10";
    }
    void bibExercisesOverAnIndexThatLostThem()
    {
        QFETCH(QString, perdudes);
        // The damage is done to a copy, so that the shared file stays whole for the tests that
        // follow.
        const QString copia = env->path(QStringLiteral("DisplayIndex.mdb"));
        // QFile::copy refuses to overwrite, and this test runs once for each row of its table, so
        // the copy of the previous row has to go first.
        QFile::remove(copia);
        QVERIFY(QFile::copy(path, copia));
        // QFile::copy carries the permissions of the source over to the copy. Owner write is added
        // so that the rows can be replaced even if the source was read-only.
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
        {
            // This connection lives in a block of its own, so it is gone before the index is
            // changed in the file.
            store::Database db = store::Database::open(copia);
            displaytest::posarFiles(db, {{10, 1, 1, 1, 1, 1}, {10, 3, 0, 2, 1, 1}, {11, 1, 0, 3, 1, 1}});
        }
        if (!perdudes.isEmpty())
            testsupport::treureEntradesIndex(copia, QStringLiteral("sqlite_autoindex_Rot_1"), perdudes);
        store::Database db = store::Database::open(copia);
        QString aparells;
        bool danyat = false;
        try {
            // Joins the apparatus numbers in the order read: the sound table gives "13" for bib 10
            // on apparatus 1 and 3. Bib 11 is there so that a read by the wrong bib would show.
            for (const FilaRot &f : llegirFilesDorsal(db, 10))
                aparells += QString::number(f.aparell);
        } catch (const store::StoreError &e) {
            // Only the error number for a damaged file counts as a fair answer. Another store
            // error leaves danyat false, and the check below fails.
            danyat = e.number() == store::jet::Damaged;
        }
        // There are two good outcomes: both exercises, or the damage reported with nothing read. A
        // lone "1" or "3", or an empty list without an error, would pass a part off as the whole.
        QVERIFY2(aparells == QStringLiteral("13") || (danyat && aparells.isEmpty()),
                 qPrintable(QStringLiteral("read as hers: '%1'").arg(aparells)));
        // The category of the exercise on the board, read by bib and apparatus.
        QCOMPARE(categoriaExercici(db, 10, 3), QStringLiteral("Categoria 1"));
    }

    // The walk along the order, the end of the competition and the poll's queue and its ticks read
    // the order as the table holds it: an index of the order or of the subdivisions that lost
    // entries after the file was opened never makes them pass over an exercise nor end early.
    void orderReadOverAnIndexThatLostEntries_data()
    {
        QTest::addColumn<QString>("index");  // the index that lost entries, empty: sound
        QTest::addColumn<QString>("perdudes");
        QTest::newRow("sound") << "" << "";
        // Takes out the entries of orders 3 and 4, in the middle of the walk. A search through
        // this index would jump from 2 to 5.
        QTest::newRow("order index lost bib 11") << "Rot_OrdrePas" << "Num = 11";
        // Takes out the entries of the four exercises still to be judged. A count through this
        // index would find none and declare the competition finished.
        QTest::newRow("subdivision index lost the exercises to judge") << "Rot_Subdivisio_Control" << "Control = 0";
    }
    void orderReadOverAnIndexThatLostEntries()
    {
        QFETCH(QString, index);
        QFETCH(QString, perdudes);
        const QString copia = env->path(QStringLiteral("DisplayOrdre.mdb"));
        QFile::remove(copia);
        QVERIFY(QFile::copy(path, copia));
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::WriteOwner);
        {
            store::Database db = store::Database::open(copia);
            displaytest::posarFiles(db, {{10, 1, 1, 1, 1, 1}, {10, 2, 0, 2, 1, 1}, {11, 1, 0, 3, 1, 1}, {11, 2, 0, 4, 1, 1},
                                         {12, 3, 0, 5, 1, 2}});
        }
        if (!index.isEmpty())
            testsupport::treureEntradesIndex(copia, index, perdudes);
        store::Database db = store::Database::open(copia);
        QStringList passos;
        // Each step starts from the order the previous one gave, so one row passed over would be
        // missing from the list, and a walk that ended early would leave it short. The starting
        // row, order 1, is not listed.
        for (std::optional<Parada> p = pasOrdre(db, 1, true, Ocults{}); p; p = pasOrdre(db, p->ordrepas, true, Ocults{}))
            passos << QStringLiteral("%1/%2").arg(p->num).arg(p->ordrepas);
        QCOMPARE(passos, (QStringList{"10/2", "11/3", "11/4", "12/5"}));
        QVERIFY(quedenExercicis(db, 0));
        QVERIFY(quedenExercicis(db, 1));
        // Stands for the file's time stamp, which the poll asks for through the function it is
        // given. The lambda holds it by reference, so the test decides when the file seems to have
        // changed, without waiting for the clock.
        QString hora = QStringLiteral("t0");
        Sondeig s([&](const QString &) { return hora; });
        s.crear(copia);
        // The queue holds the exercises not yet accepted, as pairs of bib and apparatus in the
        // order of passage. Bib 10 on apparatus 1 is accepted from the start and so is not in it.
        QCOMPARE(s.cua(), (QVector<ExerciciPendent>{{10, 2}, {11, 1}, {11, 2}, {12, 3}}));
        // Bib 11's first exercise accepted elsewhere (the row found by the table itself).
        if (index != QLatin1String("Rot_Subdivisio_Control")) {
            db.execute(QStringLiteral("update Rot not indexed set Control = 1 where Num = 11 and Aparell = 1"));
            // The new stamp tells the poll that the file has changed; the change in the table is
            // already made at this point. The tick then hands over the exercise accepted in the
            // meantime, bib 11 on apparatus 1.
            hora = QStringLiteral("t1");
            const std::optional<ExerciciPendent> e = s.tick(copia);
            QVERIFY(e);
            QCOMPARE(*e, (ExerciciPendent{11, 1}));
        }
    }

    // What the score layer shows: final and partial marks, penalty without difficulty, the rank
    // once there is a final mark, groups with their object counts.
    void scoreScreenData()
    {
        store::Database db = store::Database::open(path);
        // One accepted exercise with a full set of marks and one of the same bib with just a
        // penalty, so the same function can be seen filling the screen and leaving it nearly
        // blank.
        displaytest::posarFiles(db, {{10, 1, 1, 1, 1, 1}, {10, 3, 0, 2, 1, 1}});
        db.execute(QStringLiteral("Update Rot set TOTAL = '09.850', TOTALD = '4.500', TOTALD1 = '2.000', TOTALA = "
                                  "'10.200', TOTALE = '12.3456', PANAL = '0.300', TEMPS = '1:30' where Num = 10 and "
                                  "Aparell = 1"));
        db.execute(QStringLiteral("Update Rot set PANAL = '0.600' where Num = 10 and Aparell = 3"));
        // The ranks are in gim, one column for each apparatus: 2 on the rope and 1 on the ball.
        // The ball's rank is there so that the second half can show it being held back for want of
        // a final mark.
        db.execute(QStringLiteral("Update gim set RanCor = '2', RanPil = '1' where Dorsal = 10"));
        QVector<FilaRot> files = llegirFilesDorsal(db, 10);
        QCOMPARE(files.size(), 2);
        DadesNotes d = omplirNotes(db, files[0]);
        QCOMPARE(d.rotulNom, QStringLiteral("10  Gimnasta 10"));
        QCOMPARE(d.punts, (Valor{true, QStringLiteral("9.850")}));
        QVERIFY(d.puntuat);
        QCOMPARE(d.dificultat, (Valor{true, QStringLiteral("4.500")}));
        QCOMPARE(d.d1, (Valor{true, QStringLiteral("2.000")}));
        // D2 is null in the table, yet its Valor is set, with an empty text: the difficulty is on
        // show, so this label is written blank. Valor{}, as in the second half, means that the
        // label gets no value at all.
        QCOMPARE(d.d2, (Valor{true, QString()}));
        QCOMPARE(d.artistic, (Valor{true, QStringLiteral("10.200")}));
        // The same cut as for partial marks in markTexts: the seven characters of "12.3456" come
        // out as five.
        QCOMPARE(d.execucio, (Valor{true, QStringLiteral("12.34")}));
        QCOMPARE(d.penal, (Valor{true, QStringLiteral("-0.300")}));
        QCOMPARE(d.temps, (Valor{true, QStringLiteral("1:30")}));
        QCOMPARE(d.rang, (Valor{true, QStringLiteral("(2)")}));
        QVERIFY(!d.presentacio.conjunt);
        // No difficulty yet: only the penalty; a stored rank without a final mark is not shown.
        d = omplirNotes(db, files[1]);
        QCOMPARE(d.punts, Valor{});
        QVERIFY(!d.puntuat);
        QCOMPARE(d.dificultat, Valor{});
        QCOMPARE(d.temps, Valor{});
        // The penalty is the one mark that does not wait for the difficulty: '0.600' is shown with
        // its minus sign while the other values stay unset.
        QCOMPARE(d.penal, (Valor{true, QStringLiteral("-0.600")}));
        QCOMPARE(d.rang, Valor{});

        // Groups of category C on the ball.
        displaytest::posarFiles(db, {{20, 3, 0, 1, 1, 1, "C", true}});
        // value(0) gives a default row if none was read, where an index would go out of range. The
        // check on conjunt would then fail in a readable way.
        FilaRot grup = llegirFilesDorsal(db, 20).value(0);
        QVERIFY(grup.conjunt);
        d = omplirNotes(db, grup);
        QVERIFY(!d.presentacio.conjunt);   // no row for the category: an individual's pictures
        db.execute(QStringLiteral("Insert into AparellsConjunts (Categoria, DesPil, TotPil) values ('C', '1', 10)"));
        d = omplirNotes(db, grup);
        QVERIFY(d.presentacio.conjunt);
        QCOMPARE(d.presentacio.aparell, 3);
        QCOMPARE(d.presentacio.aparell2, 1);
        // Ten objects are shown as two pictures, eight of the main apparatus and two of the second
        // one.
        QCOMPARE(d.presentacio.compte, QStringLiteral("objects-8"));
        QCOMPARE(d.presentacio.compte2, QStringLiteral("objects-2"));
        db.execute(QStringLiteral("Update AparellsConjunts set DesPil = '0', TotPil = 5 where Categoria = 'C'"));
        d = omplirNotes(db, grup);
        // With DesPil '0' there is no second apparatus, and the five objects go into a single
        // picture. This shows too that the row is read again at each call and not remembered from
        // the one before.
        QCOMPARE(d.presentacio.aparell2, 0);
        QCOMPARE(d.presentacio.compte, QStringLiteral("objects-5"));
        db.execute(QStringLiteral("Update AparellsConjunts set TotPil = 7 where Categoria = 'C'"));
        QCOMPARE(omplirNotes(db, grup).presentacio.compte, QString());   // keeps the picture shown
        QCOMPARE(categoriaExercici(db, 20, 3), QStringLiteral("C"));
    }

    // Flags beside the program folder: Flags/<code>.bmp, then Flags/Country/<code>.bmp; a code
    // that is not a plain name finds none.
    void flags()
    {
        store::Database db = store::Database::open(path);
        QDir(common::Paths::dataRoot()).mkpath(QStringLiteral("Flags/Country"));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(common::Paths::dataRoot() + QStringLiteral("/Flags/Country/XYZ.bmp")));
        db.execute(QStringLiteral("Update gim set Fed = 'XYZ' where Dorsal = 10"));
        // Canonical paths are compared, so that separators and links in the data folder's path
        // make no difference. A flag not found would give an empty path, which cannot equal that
        // of the image just saved.
        QCOMPARE(QFileInfo(fitxerBandera(db, 10)).canonicalFilePath(),
                 QFileInfo(common::Paths::dataRoot() + QStringLiteral("/Flags/Country/XYZ.bmp")).canonicalFilePath());
        // Saves a second image under the same code one folder up. The next lookup must prefer it,
        // so the earlier answer may not be kept from one call to the next.
        QVERIFY(img.save(common::Paths::dataRoot() + QStringLiteral("/Flags/XYZ.bmp")));
        QCOMPARE(QFileInfo(fitxerBandera(db, 10)).canonicalFilePath(),
                 QFileInfo(common::Paths::dataRoot() + QStringLiteral("/Flags/XYZ.bmp")).canonicalFilePath());
        // Put after "Flags/", this code would lead to the image saved just above. The empty answer
        // thus comes from the form of the code and not from a file that is missing.
        db.execute(QStringLiteral("Update gim set Fed = '../Flags/XYZ' where Dorsal = 10"));
        QCOMPARE(fitxerBandera(db, 10), QString());
        db.execute(QStringLiteral("Update gim set Fed = NULL where Dorsal = 10"));
        QCOMPARE(fitxerBandera(db, 10), QString());
    }

    // The stored layout: value labels keep their Left as the right edge, "Linia" with Llarg 0 spans
    // the layer, free rows are texts then the background, and a row that cannot be applied ends
    // the pass keeping the rows before it.
    void layoutPass()
    {
        // Works on a copy of the program's resources file, because the test empties the Notes
        // table.
        const QString rscreen = env->path(QStringLiteral("RScreen-layout.mdb"));
        QVERIFY(QFile::copy(common::Paths::programFile(QStringLiteral("RScreen.mdb")), rscreen));
        QDir(common::Paths::dataRoot()).mkpath(QStringLiteral("Flags/Wallpaper"));
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::blue);
        QVERIFY(img.save(common::Paths::dataRoot() + QStringLiteral("/Flags/Wallpaper/Wallpaper_1.jpg")));
        {
            // The rows are written in a block of their own, and the layout is then read through a
            // new connection.
            store::Database db = store::Database::open(rscreen);
            db.execute(QStringLiteral("Delete from Notes"));
            using displaytest::filaNotes;
            filaNotes(db, QStringLiteral("NP"), displaytest::text(9000, 3000, 24, false));
            // The values follow the column list in filaNotes: Tamany and Llarg are 0, CFons is 255
            // and CFont 65535. The 0 in Llarg is what sets llargBuit.
            filaNotes(db, QStringLiteral("Linia"), {300, 2800, 0, 0, 0, 0, 0, -1, QStringLiteral("Arial"), -1, 255, 65535});
            // The rows that are no known object are counted as they come: "Hola" 1, no name 2,
            // "Adeu" 3, no name 4, and the fifth is the background. "Nom" is a known object and
            // takes no number, which is why "Adeu" gets 3. "Sobrant", the sixth, ends up neither
            // among the texts nor as the background.
            filaNotes(db, QStringLiteral("Hola"), displaytest::text(600, 9000, 18));
            filaNotes(db, QString(), displaytest::text(0, 0, 10));
            filaNotes(db, QStringLiteral("Nom"), displaytest::text(700, 800, 30));
            filaNotes(db, QStringLiteral("Adeu"), displaytest::text(600, 9600, 18));
            filaNotes(db, QString(), displaytest::text(0, 0, 10));
            filaNotes(db, QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg"), displaytest::text(0, 0, 10));
            filaNotes(db, QStringLiteral("Sobrant"), displaytest::text(0, 0, 10));
            QVariantList sensefons = displaytest::text(700, 800, 30);
            // Position 10 of the list made by displaytest::text is CFons. A null there makes the
            // row impossible to apply, so the pass ends at "NomC".
            sensefons[10] = QVariant();
            filaNotes(db, QStringLiteral("NomC"), sensefons);
            // A sound row placed after the one that fails. Its absence from the result proves that
            // the pass ended there and did not just skip a row.
            filaNotes(db, QStringLiteral("NF"), displaytest::text(18000, 7000, 60));
            // Belongs to another layout in the same table. It must not be taken for the "NF" of
            // the layout read, nor count among the rows applied.
            db.execute(QStringLiteral("Insert into Notes (NomRecurs, NomObjecte, [Left]) values ('Altre', 'NF', 1)"));
        }
        store::Database db = store::Database::open(rscreen);
        DissenyNotes d = llegirDissenyNotes(db);
        QVERIFY(d.teFiles);
        QVERIFY(d.aturat);
        // NP, Linia, Hola, a nameless row, Nom, Adeu, another nameless row, the wallpaper and
        // Sobrant. Rows that leave no text behind are counted too.
        QCOMPARE(d.filesAplicades, 9);
        QVERIFY(d.valors.contains(QStringLiteral("NP")));
        QCOMPARE(d.valors[QStringLiteral("NP")].left, 9000);
        QVERIFY(!d.valors[QStringLiteral("NP")].visible);
        QVERIFY(!d.valors.contains(QStringLiteral("NF")));
        QVERIFY(d.linia && d.linia->llargBuit);
        QCOMPARE(d.linia->cfons, 255);
        QVERIFY(d.registres.contains(QStringLiteral("Nom")));
        QCOMPARE(d.registres[QStringLiteral("Nom")].left, 700);
        QVERIFY(!d.registres.contains(QStringLiteral("NomC")));
        QCOMPARE(d.textos.size(), 2);
        QCOMPARE(d.textos[0].index, 1);
        QCOMPARE(d.textos[0].text, QStringLiteral("Hola"));
        QCOMPARE(d.textos[1].index, 3);
        QCOMPARE(d.textos[1].text, QStringLiteral("Adeu"));
        // The row stores the path with backslashes, and the result has forward slashes.
        QVERIFY(d.fons.endsWith(QStringLiteral("Flags/Wallpaper/Wallpaper_1.jpg")));

        // A position beyond the 16-bit records ends the pass at that row.
        db.execute(QStringLiteral("Delete from Notes"));
        // The value out of range is Llarg: 40000 is above 32767, the largest signed 16-bit number.
        displaytest::filaNotes(db, QStringLiteral("Aparell"), {600, 4000, 2000, 40000, 0, 0, 0, -1, QStringLiteral("Arial"),
                                                               -1, 0, 0});
        // Sound, but after the failing row, so it must not be applied: the count stays at 0 and no
        // value label is filled.
        displaytest::filaNotes(db, QStringLiteral("NP"), displaytest::text(9000, 3000, 24));
        d = llegirDissenyNotes(db);
        QVERIFY(d.aturat);
        QCOMPARE(d.filesAplicades, 0);
        QVERIFY(d.valors.isEmpty());
        // No rows of the layout: nothing.
        db.execute(QStringLiteral("Delete from Notes"));
        d = llegirDissenyNotes(db);
        // teFiles false with aturat false means that there is no layout stored. A pass cut short
        // at its first row, as just above, has aturat true, so the caller can tell the two apart.
        QVERIFY(!d.teFiles);
        QVERIFY(!d.aturat);
    }

    // Place texts and the podium cut: " 1.-" on the row that starts a place; ties show their place
    // once on a normal page and on every row of a podium page; the podium keeps places 1 to 3.
    void placesAndPodium_data()
    {
        QTest::addColumn<QStringList>("marks");     // "" null
        QTest::addColumn<QStringList>("ranks");
        QTest::addColumn<bool>("tieBreak");
        QTest::addColumn<QStringList>("normal");
        QTest::addColumn<int>("podiumRows");
        QTest::addColumn<QStringList>("podium");
        // The loop in the test reads a rank for each mark, so both lists must be equally long. mid
        // takes as many blanks from here as the row has marks.
        const QStringList cap{"", "", "", "", ""};
        // Two share second place, so the next one is fourth, not third. The podium column still
        // has four texts because textosRang labels all the rows it gets; it is tallPodi that says
        // to keep three.
        QTest::newRow("tie for second") << QStringList{"20.000", "19.500", "19.500", "18.000"} << cap.mid(0, 4) << false
                                        << QStringList{" 1.-", " 2.-", "", " 4.-"} << 3
                                        << QStringList{" 1.-", " 2.-", " 2.-", " 4.-"};
        QTest::newRow("tie broken by rank") << QStringList{"20.000", "19.500", "19.500", "18.000"}
                                            << QStringList{"1", "2", "3", "4"} << true
                                            << QStringList{" 1.-", " 2.-", " 3.-", " 4.-"} << 3
                                            << QStringList{" 1.-", " 2.-", " 3.-", " 4.-"};
        QTest::newRow("equal ranks share") << QStringList{"20.000", "19.500", "19.500"} << QStringList{"1", "2", "2"}
                                           << true << QStringList{" 1.-", " 2.-", ""} << 3
                                           << QStringList{" 1.-", " 2.-", " 2.-"};
        // The cut goes by place and not by number of rows: four in first place all stay, and the
        // next one, in fifth place, is out.
        QTest::newRow("four equal at the top") << QStringList{"20.000", "20.000", "20.000", "20.000", "18.000"} << cap
                                               << false << QStringList{" 1.-", "", "", "", " 5.-"} << 4
                                               << QStringList{" 1.-", " 1.-", " 1.-", " 1.-", " 5.-"};
        // Places end at the first missing mark. The 17.000 after it gets none, and the podium has
        // two rows.
        QTest::newRow("two marked") << QStringList{"20.000", "19.000", "", "17.000"} << cap.mid(0, 4) << false
                                    << QStringList{" 1.-", " 2.-", "", ""} << 2 << QStringList{" 1.-", " 2.-", "", ""};
        // A blank stored as text counts as no mark. Since it stands first, the 19.000 after it
        // gets no place and the podium is empty.
        QTest::newRow("blank mark") << QStringList{" ", "19.000"} << cap.mid(0, 2) << false << QStringList{"", ""} << 0
                                    << QStringList{"", ""};
    }
    void placesAndPodium()
    {
        QFETCH(QStringList, marks);
        QFETCH(QStringList, ranks);
        QFETCH(bool, tieBreak);
        QFETCH(QStringList, normal);
        QFETCH(int, podiumRows);
        QFETCH(QStringList, podium);
        QVector<FilaLloc> files;
        // An empty text in the table becomes a null, but the " " of the last row stays a text, so
        // both ways of having no mark are tried.
        for (int i = 0; i < marks.size(); ++i)
            files << FilaLloc{marks[i].isEmpty() ? QVariant() : QVariant(marks[i]),
                              ranks[i].isEmpty() ? QVariant() : QVariant(ranks[i])};
        QCOMPARE(textosRang(files, tieBreak, false), normal);
        QCOMPARE(tallPodi(files, tieBreak), podiumRows);
        QCOMPARE(textosRang(files, tieBreak, true), podium);
    }

    // The flag cache: made at the layout's size, reused while the size holds, made again when it
    // changes; a flag only in Flags/Country is found; a code that is no plain name has none.
    void flagCache()
    {
        const QString arrel = common::Paths::dataRoot();
        QDir(arrel).mkpath(QStringLiteral("Flags/Country"));
        QImage img(30, 20, QImage::Format_RGB32);
        img.fill(Qt::green);
        // Saved in lower case and in the Country folder only, so the first request has to find it
        // there and store it under the capital name ABC.bmp in Flags/System.
        QVERIFY(img.save(arrel + QStringLiteral("/Flags/Country/abc.bmp")));
        Bandera b = banderaEnCau(QStringLiteral("abc"), QSize(24, 16));
        QVERIFY(b.regenerada);
        QVERIFY(b.fitxer.endsWith(QStringLiteral("Flags/System/ABC.bmp")));
        QCOMPARE(QImage(b.fitxer).size(), QSize(24, 16));
        // Asks for the same code in capitals. It must find the image already made, which shows
        // that there is one cache entry whatever the case of the code.
        b = banderaEnCau(QStringLiteral("ABC"), QSize(24, 16));
        QVERIFY(!b.regenerada);
        QVERIFY(b.fitxer.endsWith(QStringLiteral("Flags/System/ABC.bmp")));
        b = banderaEnCau(QStringLiteral("abc"), QSize(36, 24));
        QVERIFY(b.regenerada);
        QCOMPARE(QImage(b.fitxer).size(), QSize(36, 24));
        QCOMPARE(banderaEnCau(QStringLiteral("NONE"), QSize(24, 16)).fitxer, QString());
        // Leads to the existing abc.bmp if followed as a path, so the empty result shows that the
        // code itself is turned down.
        QCOMPARE(banderaEnCau(QStringLiteral("../Country/abc"), QSize(24, 16)).fitxer, QString());

        store::Database db = store::Database::open(path);
        // Clears the codes left by earlier tests and by the fixture, so that the map below holds
        // just the two set here.
        db.execute(QStringLiteral("Update gim set Fed = ''"));
        QVERIFY(crearBanderes(db, QSize(24, 16)).isEmpty());
        db.execute(QStringLiteral("Update gim set Fed = 'abc' where Dorsal = 10"));
        db.execute(QStringLiteral("Update gim set Fed = 'QQQ' where Dorsal = 11"));
        const QMap<QString, Bandera> totes = crearBanderes(db, QSize(36, 24));
        QCOMPARE(totes.keys(), (QStringList{"ABC", "QQQ"}));
        // The size asked for is the one the cached image was last made at, 36 by 24, so it is
        // reused. A code without an image still gets its entry in the map, with an empty file
        // name.
        QVERIFY(!totes[QStringLiteral("ABC")].regenerada);
        QCOMPARE(totes[QStringLiteral("QQQ")].fitxer, QString());
    }

    // Pages of 10 over 25 rows: two full pages, then the last page aligned full, then the end.
    void pageSteps()
    {
        // The arguments are the first row on view, the rows in the list, the rows on a page and
        // whether the last page is already on view. From row 0, a whole page of 10 follows at row
        // 10.
        PasPagina p = pasPagina(0, 25, 10, false);
        QCOMPARE(int(p.tipus), int(PasPagina::Endavant));
        QCOMPARE(p.primeraFila, 10);
        // The next page would start at row 20 and hold five rows. It starts at 25 - 10 = 15
        // instead, so it is full and repeats rows 15 to 19.
        p = pasPagina(10, 25, 10, false);
        QCOMPARE(int(p.tipus), int(PasPagina::Darrera));
        QCOMPARE(p.primeraFila, 15);
        QCOMPARE(int(pasPagina(15, 25, 10, true).tipus), int(PasPagina::FiDeLlista));
        // A list that fits on one page ends at once; an exact multiple ends after its last page.
        QCOMPARE(int(pasPagina(0, 10, 10, false).tipus), int(PasPagina::FiDeLlista));
        // 20 - 10 = 10 is the row already on view: the step does not move the list but marks the
        // page as the last. The caller has to pass that back as true, as in the next check, to
        // reach the end.
        p = pasPagina(10, 20, 10, false);
        QCOMPARE(int(p.tipus), int(PasPagina::Darrera));
        QCOMPARE(p.primeraFila, 10);
        QCOMPARE(int(pasPagina(10, 20, 10, true).tipus), int(PasPagina::FiDeLlista));
    }

    // The next category with marks for the view: A has none, B and C have; from B it is C, then
    // B again; "(Totes)" is never chosen; teams and apparatus read their own columns.
    void nextCategoryWithMarks()
    {
        store::Database db = store::Database::open(path);
        // Clears the columns of the three views tried here, so that the marks found are those
        // written below.
        db.execute(QStringLiteral("Update gim set Total = NULL, ClasMillor = NULL, Pilota = NULL"));
        db.execute(QStringLiteral("Update gim set Categoria = 'A' where Dorsal = 10"));
        db.execute(QStringLiteral("Update gim set Categoria = 'B', Total = '12.000' where Dorsal = 11"));
        db.execute(QStringLiteral("Update gim set Categoria = 'C', Total = '11.000', Pilota = '9.000' where Dorsal = 12"));
        const QStringList entrades{QStringLiteral("(Totes)"), QStringLiteral("A"), QStringLiteral("B"),
                                   QStringLiteral("C")};
        QCOMPARE(seguentCategoria(db, entrades, 2, 1), 3);
        // From C, the last entry, the search goes round: it passes over "(Totes)" and A, which has
        // no marks, and stops at B.
        QCOMPARE(seguentCategoria(db, entrades, 3, 1), 2);
        // The starting category is tried last and may be the answer itself: with ball marks just
        // in C, starting from C gives C again.
        QCOMPARE(seguentCategoria(db, entrades, 3, 5), 3);   // ball: only C, tried last
        QCOMPARE(seguentCategoria(db, entrades, 2, 2), -1);  // no team marks anywhere
        // Written with a decimal comma, as team values may be stored. Bib 10 is in category A,
        // which now counts for the team view although it still has none for the total.
        db.execute(QStringLiteral("Update gim set ClasMillor = '30,000' where Dorsal = 10"));
        QCOMPARE(seguentCategoria(db, entrades, 2, 2), 1);
        QCOMPARE(seguentCategoria(db, {QStringLiteral("(Totes)")}, 0, 1), -1);
    }

    // The marks of a ranking page lose their leading zeros; a value of 0 is "0".
    void listMarkTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero total") << "000.000" << "0";
        QTest::newRow("one digit") << "009.800" << "9.800";
        QTest::newRow("two digits") << "015.300" << "15.300";
        QTest::newRow("three digits") << "123.456" << "123.456";
        QTest::newRow("blank first") << " 09.500" << "9.500";
        QTest::newRow("apparatus") << "08.700" << "8.700";
        QTest::newRow("apparatus ten") << "10.250" << "10.250";
        // Team values may be stored with a comma and are shown with a point, like the other marks.
        QTest::newRow("team value") << "030,500" << "30.500";
        QTest::newRow("zero team value") << "000,000" << "0";
    }
    void listMarkTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(textNotaLlistat(stored), shown);
    }

    // The list height: cut at the layer's bottom, grown to whole rows, and fewer rows when the font
    // forces rows that would leave the layer. The grid here takes rows of at least `minim` twips.
    void gridSizing_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        // The least row height the simulated grid accepts, standing for what the font needs.
        QTest::addColumn<int>("minim");
        QTest::addColumn<int>("expHeight");
        QTest::addColumn<int>("expRows");
        // Ten rows of 600 twips take 6000, and the extra one, 600 x 10 - 6000 + 1 = 1, makes the
        // list 6001 high.
        QTest::newRow("fits, one twip more") << 2000 << 6000 << 10 << 300 << 6001 << 10;
        QTest::newRow("whole rows") << 2000 << 6005 << 10 << 300 << 6005 << 10;   // 600 x 10 - 6005 + 1 < 1
        // From 6000 the layer leaves 10800 - 6000 = 4800 twips. That makes rows of 480, and the
        // one extra twip gives 4801.
        QTest::newRow("cut at the bottom") << 6000 << 8000 << 10 << 300 << 4801 << 10;
        // 3000 / 10 asks for rows of 300 but the grid takes 400, so ten rows need 4000. There is
        // room below, so the list grows and keeps its ten rows.
        QTest::newRow("taller rows, room below") << 2000 << 3000 << 10 << 400 << 4014 << 10;
        // Ten rows of 600 would end at 12000, below the layer's 10800. The 4800 twips left hold
        // eight rows, so two are given up.
        QTest::newRow("taller rows, no room") << 6000 << 4000 << 10 << 600 << 4800 << 8;
    }
    void gridSizing()
    {
        QFETCH(int, top);
        QFETCH(int, height);
        QFETCH(int, rows);
        QFETCH(int, minim);
        QFETCH(int, expHeight);
        QFETCH(int, expRows);
        // The callback stands for the real grid: it gets the row height wanted and returns the one
        // taken, which may be larger. The sizing must go on with the returned value.
        const MidaGraella m = mesurarGraella(top, height, rows, 10800, [minim](int d) { return qMax(d, minim); });
        QCOMPARE(m.files, expRows);
        QCOMPARE(m.alcada, expHeight);
        // Whatever the case, the last row is not cut off: the rows fit in the list's height or at
        // least end within the layer.
        QVERIFY(m.files * m.alcadaFila <= m.alcada || m.files * m.alcadaFila + top <= 10800);
    }

    // The stored ranking layout: every object read; a null where a number is needed stops the read.
    void rankingLayout()
    {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("RScreen.mdb")));
        db.execute(QStringLiteral("Delete from Llistats"));
        // Writes a row of the ranking table. Its columns are those of Notes without Transparent,
        // so the lists made by displaytest::text do not fit here.
        const auto fila = [&](const QString &nom, const QVariantList &v) {
            QVariantList p{QStringLiteral("(Torvel)"), nom};
            p << v;
            db.execute(QStringLiteral("Insert into Llistats (NomRecurs, NomObjecte, [Left], [Top], Tamany, Llarg, Bold, "
                                      "Italic, Under, Font, Visible, CFons, CFont) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       p);
        };
        fila(QStringLiteral("Llistat"), {600, 2500, 20, 0, -1, 0, 0, QVariant(), -1, 0, 65535});
        // For this object the columns do not mean what they say: Left, 7000, is read as the list's
        // height and Tamany, 12, as its number of rows.
        fila(QStringLiteral("Llistat2"), {7000, 17000, 12, 0, 0, 0, 0, QVariant(), -1, 0, 0});
        // Another object with its own reading: Top gives the flag's width and Left its height, so
        // 300 and 450 become a QSize of 450 by 300.
        fila(QStringLiteral("Flags"), {300, 450, 0, 0, 0, 0, 0, QVariant(), -1, 0, 0});
        // For the objects with a percent sign, Left is a column's share of the width, here 45.
        fila(QStringLiteral("%NomI"), {45, 0, 0, 0, 0, 0, 0, QVariant(), -1, 0, 0});
        fila(QStringLiteral("Benvinguts"), {100, 100, 20, 0, 0, 0, 0, QStringLiteral("Arial"), -1, 0, 255});
        fila(QStringLiteral("Ara"), {200, 100, 20, 0, 0, 0, 0, QStringLiteral("Arial"), -1, 0, 255});
        fila(QStringLiteral("Fed"), {0, 0, 0, 0, 0, 0, 0, QVariant(), 0, 0, 0});
        // Left is null where a number is needed, so the read ends here. The "%RanI" row after it
        // is sound and is there to show that it is not reached.
        fila(QStringLiteral("%TotI"), {QVariant(), 0, 0, 0, 0, 0, 0, QVariant(), -1, 0, 0});
        fila(QStringLiteral("%RanI"), {10, 0, 0, 0, 0, 0, 0, QVariant(), -1, 0, 0});
        const DissenyLlistats d = llegirDissenyLlistats(db);
        QVERIFY(d.aturat);
        QCOMPARE(d.llistat->top, 2500);
        QCOMPARE(d.llistat->font, QStringLiteral("Arial"));   // null font
        QCOMPARE(d.llistat->cfont, 65535);
        QCOMPARE(d.llistat2->files, 12);
        QCOMPARE(d.llistat2->alcada, 7000);
        QCOMPARE(*d.bandera, QSize(450, 300));
        QVERIFY(*d.mostrarBanderes);
        QCOMPARE(d.lliure->text, QStringLiteral("Ara"));      // the last free label wins
        QVERIFY(!*d.mostrarFed);
        QCOMPARE(d.percentatges.value(QStringLiteral("%NomI")), 45);
        QVERIFY(!d.percentatges.contains(QStringLiteral("%RanI")));   // after the row that stopped the read
        db.execute(QStringLiteral("Delete from Llistats"));
    }

    // A category's ranking page lists every participant the table holds in it: the category index
    // losing one's entry after the file was opened leaves nobody out of the page.
    void rankingPageOverAnIndexThatLostOne_data()
    {
        QTest::addColumn<bool>("perdut");
        QTest::newRow("sound") << false;
        QTest::newRow("category index lost one") << true;
    }
    void rankingPageOverAnIndexThatLostOne()
    {
        QFETCH(bool, perdut);
        const QString fitxer = env->path(QStringLiteral("PaginaIndex.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 8;
        spec.categories = 2;
        testsupport::buildCompetition(fitxer, spec);
        const QString cat = testsupport::fixtureCategory(0, spec);
        // "not indexed" makes SQLite search the table itself, so the expected bibs do not depend
        // on the index the test is about to damage.
        const auto dorsals = [&](store::Database &db) {
            QList<int> d;
            for (const QVariantList &r : db.rows(QStringLiteral("select Dorsal from gim not indexed where Categoria = ? and Conjunt = false "
                                                                "and Total is not null order by Dorsal"),
                                                 {cat}))
                d << r.value(0).toInt();
            return d;
        };
        QList<int> esperats;
        {
            store::Database db = store::Database::open(fitxer);
            // Read before the damage, through a connection that ends with the block.
            esperats = dorsals(db);
            // With a single participant, losing one would leave an empty page, and the case of one
            // missing among others would not be tried.
            QVERIFY(esperats.size() > 1);
        }
        if (perdut)
            testsupport::treureEntradesIndex(fitxer, QStringLiteral("gim_Categoria"), QStringLiteral("Dorsal = %1").arg(esperats.first()));
        store::Database db = store::Database::open(fitxer);
        OpcionsPagina o;
        o.categoria = cat;
        QList<int> mostrats;
        for (const FilaPagina &f : construirPagina(db, o).files)
            mostrats << f.dorsal;
        // The page comes in ranking order and the expected bibs in numerical order. Sorted, the
        // comparison is about who is on the page and not about their places.
        std::sort(mostrats.begin(), mostrats.end());
        QCOMPARE(mostrats, esperats);
    }

    // The ranking pages of a marked competition: order, place texts and colours; the podium; the
    // team page computed without writing the file; category names with apostrophes; groups.
    void rankingPages()
    {
        const QString fitxer = env->path(QStringLiteral("Pagines.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 24;
        spec.groups = 4;
        spec.categories = 2;
        spec.clubs = 3;
        testsupport::buildCompetition(fitxer, spec);
        store::Database db = store::Database::open(fitxer);
        const QString cat = testsupport::fixtureCategory(0, spec);   // "Aleví d'Or"
        OpcionsPagina o;
        o.categoria = cat;
        o.idioma = 1;
        o.mostrarFed = false;
        // The view is not set, and the page is that of the total marks, as the comparison with the
        // Total column shows. The same options object serves the whole test, so each part must put
        // back what it changed.
        Pagina p = construirPagina(db, o);
        const int individus = db.scalar(QStringLiteral("Select Count(*) from gim where Categoria = ? and Conjunt = false "
                                                       "and Total is not null"), {cat}).toInt();
        // The tie below needs the first four rows of this page.
        QVERIFY(individus > 3);
        QCOMPARE(p.files.size(), individus);
        // The marks are compared as numbers: once their leading zeros are gone, "9.850" would sort
        // after "10.200" as text.
        for (int i = 1; i < p.files.size(); ++i)
            QVERIFY(p.files[i - 1].nota.toDouble() >= p.files[i].nota.toDouble());
        QCOMPARE(p.files[0].lloc, QStringLiteral(" 1.-"));
        QCOMPARE(p.files[0].color, 1);
        QCOMPARE(p.files[0].categoria, cat);
        QVERIFY(p.files[0].equip.startsWith(QStringLiteral("Club")) || p.files[0].equip == QStringLiteral("L'Hospitalet"));

        // A tie for second with no tie-break: the place once on a normal page, on every row of the podium.
        const int d1 = p.files[1].dorsal, d2 = p.files[2].dorsal, d3 = p.files[3].dorsal;
        // The stored marks keep three digits before the point, which the page drops when it shows
        // "98.000". The four values put 99 first, two at 98 in second place and 97 fourth.
        db.execute(QStringLiteral("Update gim set Total = '099.000' where Dorsal = ?"), {p.files[0].dorsal});
        db.execute(QStringLiteral("Update gim set Total = '098.000' where Dorsal = ? or Dorsal = ?"), {d1, d2});
        db.execute(QStringLiteral("Update gim set Total = '097.000' where Dorsal = ?"), {d3});
        p = construirPagina(db, o);
        QCOMPARE(p.files[1].lloc, QStringLiteral(" 2.-"));
        QCOMPARE(p.files[2].lloc, QString());
        // The row that shares a place has neither the place text nor its colour on a normal page.
        // On the podium below, the same row has both.
        QCOMPARE(p.files[2].color, 0);
        QCOMPARE(p.files[3].lloc, QStringLiteral(" 4.-"));
        QCOMPARE(p.files[1].nota, QStringLiteral("98.000"));
        o.podi = true;
        p = construirPagina(db, o);
        QCOMPARE(p.files.size(), 3);
        QCOMPARE(p.files[2].lloc, QStringLiteral(" 2.-"));
        QCOMPARE(p.files[2].color, 2);
        // Put back because the following parts count whole pages, which the podium would cut.
        o.podi = false;

        // The federation code instead of the club names the flag.
        o.mostrarFed = true;
        p = construirPagina(db, o);
        QCOMPARE(p.files[0].equip, QStringLiteral("FED"));
        QCOMPARE(p.files[0].bandera, QStringLiteral("FED"));

        // Groups and an apparatus view.
        o.conjunts = true;
        p = construirPagina(db, o);
        QCOMPARE(p.files.size(), db.scalar(QStringLiteral("Select Count(*) from gim where Categoria = ? and Conjunt = true "
                                                          "and Total is not null"), {cat}).toInt());
        o.conjunts = false;
        o.vista = 3;
        p = construirPagina(db, o);
        // View 3 is the rope, so the page is made of those with a mark in Corda, whether or not
        // they have a total.
        QCOMPARE(p.files.size(), db.scalar(QStringLiteral("Select Count(*) from gim where Categoria = ? and Conjunt = false "
                                                          "and Corda is not null"), {cat}).toInt());
        QVERIFY(!p.files[0].nota.startsWith(QLatin1Char('0')));

        // Every category together.
        o.vista = VistaTotal;
        // Takes the text for all categories from the messages in language 1, the same as the
        // options, and falls back to "(Totes)". The page knows this entry by its text.
        o.categoria = common::MissatgeOr(9, 1, QStringLiteral("(Totes)"));
        QCOMPARE(construirPagina(db, o).files.size(),
                 db.scalar(QStringLiteral("Select Count(*) from gim where Conjunt = false and Total is not null")).toInt());

        // Teams: one row per club, from the scores computed in memory; the file keeps its values.
        db.execute(QStringLiteral("Update gim set ClasMillor = NULL, RanEquip = NULL, EquipTotal = NULL"));
        o.vista = VistaEquips;
        o.categoria = cat;
        o.equips.numNt = 2;
        p = construirPagina(db, o);
        QCOMPARE(p.files.size(), 3);
        QCOMPARE(p.files[0].lloc, QStringLiteral(" 1.-"));
        QVERIFY(p.files[0].nota.toDouble() >= p.files[1].nota.toDouble());
        QVERIFY(p.files[0].nota.toDouble() > 0);
        QCOMPARE(p.files[0].bandera, QStringLiteral("FED"));
        QCOMPARE(db.scalar(QStringLiteral("Select Count(*) from gim where ClasMillor is not null or RanEquip is not null")).toInt(), 0);
        // A club left out of the teams is not listed.
        db.execute(QStringLiteral("Update gim set NoEquip = true where Club = ?"), {testsupport::fixtureClub(0, spec)});
        p = construirPagina(db, o);
        QCOMPARE(p.files.size(), 2);
        for (const FilaPagina &f : p.files)
            QVERIFY(f.nom != testsupport::fixtureClub(0, spec));
        o.podi = true;
        // A podium with fewer than three teams has as many rows as there are teams; it is not
        // filled up.
        QCOMPARE(construirPagina(db, o).files.size(), 2);
    }

    // Start lists: the rows of one apparatus, subdivision and rotation in the order of passage, with
    // each participant's federation; the captions; the pictures of a group rotation.
    void startLists()
    {
        store::Database db = store::Database::open(path);
        // Given out of order and with strays: bib 12 is in another rotation and bib 13 on another
        // apparatus. Apparatus 1, subdivision 1, rotation 2 must give 10, 11 and 14, by order of
        // passage.
        displaytest::posarFiles(db, {{11, 1, 0, 2, 1, 2}, {10, 1, 0, 1, 1, 2}, {12, 1, 0, 3, 1, 3}, {13, 2, 0, 4, 1, 2},
                                     {14, 1, 0, 5, 1, 2, "Categoria 1", true}});
        db.execute(QStringLiteral("Update gim set Fed = 'ESP' where Dorsal = 10"));
        db.execute(QStringLiteral("Update gim set Fed = NULL where Dorsal = 11"));
        const QVector<FilaSortida> l = llistaSortida(db, 1, 1, 2);
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0].num, 10);
        QCOMPARE(l[0].fed, QStringLiteral("ESP"));
        QCOMPARE(l[1].num, 11);
        // A participant without a federation stays on the list with an empty code.
        QCOMPARE(l[1].fed, QString());
        QCOMPARE(l[2].num, 14);
        QCOMPARE(l[0].club, QStringLiteral("Club 10"));
        // Takes the number an entry begins with. An entry without one gives 0, the value the
        // captions below use for no subdivision.
        QCOMPARE(numeroDeLEntrada(QString::fromUtf8("2 Subdivisió")), 2);
        QCOMPARE(numeroDeLEntrada(QStringLiteral("Subdivisio")), 0);
        QCOMPARE(rotulsSortida(0, 2, 1).sub, common::MissatgeOr(333, 1, QString()).toUpper());
        QCOMPARE(rotulsSortida(0, 2, 1).rot, common::MissatgeOr(265, 1, QString()).mid(2));
        // As with rotulsRotacio, the ordinal words end at nine: rotation 10 leaves the upper
        // caption empty.
        QCOMPARE(rotulsSortida(0, 10, 1).sub, QString());
        QCOMPARE(rotulsSortida(2, 3, 1).sub, QStringLiteral("2") + common::MissatgeOr(260, 1, QString()));
        // Individuals compete: one picture; only a group: the routine of its category.
        QVERIFY(!imatgesSortida(db, 1, 1, 2).conjunt);
        displaytest::posarFiles(db, {{14, 1, 0, 5, 1, 4, "Categoria 1", true}});
        // Removes rows other tests may have left in this table, so that the category has one
        // routine.
        db.execute(QStringLiteral("Delete from AparellsConjunts"));
        db.execute(QStringLiteral("Insert into AparellsConjunts (Categoria, DesCor, TotCor) values ('Categoria 1', '1', 10)"));
        const Presentacio g = imatgesSortida(db, 1, 1, 4);
        QVERIFY(g.conjunt);
        // For the rope, apparatus 1, a DesCor of '1' gives 2 as second apparatus. In
        // scoreScreenData the same '1' on the ball gave 1, so the stored digit is not simply an
        // apparatus number.
        QCOMPARE(g.aparell2, 2);
        QCOMPARE(g.compte, QStringLiteral("objects-8"));
        QCOMPARE(g.compte2, QStringLiteral("objects-2"));
        // Group pictures need both the group ranking and a routine stored for the category. The
        // next two checks take away one condition each.
        QVERIFY(imatgesRanquingAparell(db, 1, true, QStringLiteral("Categoria 1")).conjunt);
        QVERIFY(!imatgesRanquingAparell(db, 1, false, QStringLiteral("Categoria 1")).conjunt);
        QVERIFY(!imatgesRanquingAparell(db, 1, true, QStringLiteral("L'Altra")).conjunt);
    }

    void secondMonitor()
    {
        QVERIFY(esSegonMonitor(1280, 0, 96));
        QVERIFY(!esSegonMonitor(0, 0, 96));
        QVERIFY(!esSegonMonitor(-1280, 0, 96));
        // At 96 dots per inch a pixel is 1440 / 96 = 15 twips. 6 pixels are 90 and 7 are 105, so
        // the limit lies between them and a window a few pixels off the edge is not taken for one
        // on another monitor.
        QVERIFY(!esSegonMonitor(6, 0, 96));   // 90 twips
        QVERIFY(esSegonMonitor(7, 0, 96));    // 105 twips
        const QList<QRect> pantalles{QRect(0, 0, 1280, 720), QRect(1280, 0, 1920, 1080)};
        // The answer is an index into the list of screens, and -1 means that there is no second
        // monitor, so the caller must check it before using it as an index.
        QCOMPARE(pantallaSegona(pantalles, 0, QRect(0, 0, 1280, 700), 96), 1);
        QCOMPARE(pantallaSegona({QRect(0, 0, 1280, 720)}, 0, QRect(0, 0, 1280, 700), 96), -1);
        // A screen left of the primary one is no second monitor.
        QCOMPARE(pantallaSegona({QRect(0, 0, 1280, 720), QRect(-1280, 0, 1280, 720)}, 0, QRect(0, 0, 100, 100), 96), -1);
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included here, under this
// file's own name. Renaming the file means changing that include too.
TORVEL_TEST_CLASS(TstDisplay)
#include "tst_display.moc"
