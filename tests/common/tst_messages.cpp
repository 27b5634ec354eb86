// The message table compiled into the program: completeness, the texts other code relies on, and
// agreement with the shared list of quoted texts.
#include <QFile>
#include <QDirIterator>
#include <QHash>
#include <QtTest>

#include "support/testmain.h"
#include "common/ui/current.h"
#include "common/messages.h"
#include "common/state.h"

using common::Missatge;

namespace {

// The highest code the table may hold; codes 1 to BaseCodes are all defined, later ones as the
// table files add them.
constexpr int LastCode = 1641;
constexpr int BaseCodes = 1128;

// The codes the table files define.
QList<int> definedCodes()
{
    QList<int> codes;
    QDirIterator it(QStringLiteral(":/messages"), {QStringLiteral("*.tsv")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            bool ok = false;
            const int code = line.section(QLatin1Char('\t'), 0, 0).toInt(&ok);
            if (ok && !codes.contains(code))
                codes << code;
        }
    }
    return codes;
}

// Codes whose texts the stock-format language rewrite puts into SQL literals as they stand.
QList<int> codesUsedUnescaped()
{
    const char *const list =
        "0063 0064 0065 0066 0067 0068 0069 0093 0099 0109 0113 0117 0118 0119 0123 0125 0128 0130 0143 "
        "0144 0146 0186 0194 0219 0227 0232 0233 0234 0235 0268 0269 0270 0276 0278 0319 0332 0333 0353 "
        "0354 0376 0384 0419-0432 0474 0478 0479 0488 0511 0562 0588 0596 0608 0609 0612-0615 0658 0660 "
        "0661 0662 0664-0725 0732 0734 0735 0746 0747 0751-0754 0757 0764-0782 0830-0835 0841-0844 0955 "
        "0957 0958 0976-0979 0981 0997 1007 1014 1050";
    QList<int> codes;
    for (const QString &item : QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList range = item.split(QLatin1Char('-'));
        const int first = range.at(0).toInt();
        const int last = range.size() > 1 ? range.at(1).toInt() : first;
        for (int c = first; c <= last; ++c)
            codes << c;
    }
    return codes;
}

}  // namespace

class TstMessages : public QObject {
    Q_OBJECT

private slots:
    void init() { common::state::Idioma = 1; }

    void everyCodeInEveryLanguage()
    {
        const QList<int> codes = definedCodes();
        QCOMPARE(common::messageCount(), int(codes.size()));
        for (int code = 1; code <= BaseCodes; ++code)
            QVERIFY2(codes.contains(code), qPrintable(QString::number(code)));
        QStringList empty;
        for (int code : codes)
            for (int lang = 1; lang <= 4; ++lang)
                if (Missatge(code, lang).isEmpty())
                    empty << QStringLiteral("%1/%2").arg(code, 4, 10, QLatin1Char('0')).arg(lang);
        QVERIFY2(empty.isEmpty(), qPrintable(empty.join(QLatin1Char(' '))));
    }

    // Each code is defined by one line of one table file: a code given twice would show one of the
    // two texts depending on the order the files are read.
    void everyCodeDefinedOnce()
    {
        QHash<int, QString> seen;
        QStringList twice;
        QDirIterator it(QStringLiteral(":/messages"), {QStringLiteral("*.tsv")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
                bool ok = false;
                const int code = line.section(QLatin1Char('\t'), 0, 0).toInt(&ok);
                if (!ok)
                    continue;
                if (seen.contains(code))
                    twice << QStringLiteral("%1 (%2, %3)").arg(code).arg(seen.value(code), f.fileName());
                seen.insert(code, f.fileName());
            }
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QStringLiteral("; "))));
    }

    void knownTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("0050 ca") << 50 << 1 << QStringLiteral("Control Obrir Fitxer");
        QTest::newRow("0050 en") << 50 << 3 << QStringLiteral("Control to Open File");
        QTest::newRow("1094 es") << 1094 << 2 << QStringLiteral("La Competición puede estar dañada. ¿Quieres que Torvel intente repararla?");
        QTest::newRow("1094 en") << 1094 << 3 << QStringLiteral("The Competition may be damaged. Do you want Torvel to try to repair it?");
        QTest::newRow("1095 pt") << 1095 << 4 << QStringLiteral("Não");
        for (int code : {1002, 1003, 1005, 1006, 1039, 1040})
            for (int lang = 1; lang <= 4; ++lang)
                QTest::addRow("%04d/%d single blank", code, lang) << code << lang << QStringLiteral(" ");
    }
    void knownTexts()
    {
        QFETCH(int, code);
        QFETCH(int, language);
        QFETCH(QString, text);
        QCOMPARE(Missatge(code, language), text);
    }

    void currentLanguage()
    {
        common::state::Idioma = 3;
        QCOMPARE(Missatge(50), QStringLiteral("Control to Open File"));
        QVERIFY(!Missatge(1093).isEmpty());
        common::state::Idioma = 4;
        QVERIFY(!Missatge(1093).isEmpty());
    }

    void missingTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("language");
        QTest::newRow("code past the table") << LastCode + 1 << 1;
        QTest::newRow("code 0") << 0 << 1;
        QTest::newRow("negative code") << -5 << 2;
        QTest::newRow("language 0") << 50 << 0;
        QTest::newRow("language 5") << 50 << 5;
    }
    void missingTexts()
    {
        QFETCH(int, code);
        QFETCH(int, language);
        try {
            Missatge(code, language);
            QFAIL("a missing text was returned");
        } catch (const common::MissingText &e) {
            QCOMPARE(e.code(), code);
            QCOMPARE(e.language(), language);
        }
    }

    // Before a language is chosen every request fails and captions keep their design text.
    void noLanguageYet()
    {
        common::state::Idioma = 0;
        QVERIFY_THROWS_EXCEPTION(common::MissingText, Missatge(50));
        QCOMPARE(common::MissatgeOr(50, QStringLiteral("design")), QStringLiteral("design"));
        common::state::Idioma = 1;
        QCOMPARE(common::MissatgeOr(50, QStringLiteral("design")), QStringLiteral("Control Obrir Fitxer"));
        QCOMPARE(common::MissatgeOr(LastCode + 1, QStringLiteral("design")), QStringLiteral("design"));
    }

    // Texts whose shape other code relies on, in every language.
    void shapesInEveryLanguage()
    {
        for (int lang = 1; lang <= 4; ++lang) {
            QVERIFY2(Missatge(754, lang).contains(QLatin1Char(' ')), qPrintable(Missatge(754, lang)));
            QVERIFY2(Missatge(227, lang).endsWith(QLatin1String(" : ")), qPrintable(Missatge(227, lang)));
            QCOMPARE(Missatge(832, lang), Missatge(831, lang));
            QVERIFY(!Missatge(37, lang).isEmpty() && Missatge(37, lang).at(0) == QLatin1Char(' '));
        }
    }

    // The translations read as their language is written: no blank before a question mark, no
    // full stop after it, no run of blanks inside a text (a blank at either end joins it to the
    // text composed after or before it). The Catalan texts are kept as the program has always
    // worded them; composed questions and file filters end and read likewise.
    void translationsPunctuated()
    {
        QStringList bad;
        for (int code = 1; code <= LastCode; ++code)
            for (int lang = 2; lang <= 4; ++lang) {
                const QString t = common::MissatgeOBuit(code, lang);
                const QString inner = t.trimmed();
                if (t.contains(QLatin1String(" ?")) || t.contains(QLatin1String("?.")) || inner.contains(QLatin1String("  ")))
                    bad << QStringLiteral("%1/%2 \"%3\"").arg(code, 4, 10, QLatin1Char('0')).arg(lang).arg(t);
            }
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
        QCOMPARE(common::finalPregunta(1), QStringLiteral(" ?."));
        for (int lang = 2; lang <= 4; ++lang)
            QCOMPARE(common::finalPregunta(lang), QStringLiteral("?"));
        QCOMPARE(common::filtreFitxers(QStringLiteral("Torvel"), QStringLiteral("*.mdb")), QStringLiteral("Fitxers Torvel|*.mdb"));
        common::state::Idioma = 3;
        QCOMPARE(common::filtreFitxers(QStringLiteral("Torvel"), QStringLiteral("*.mdb")), QStringLiteral("Torvel files|*.mdb"));
        QCOMPARE(common::finalPregunta(), QStringLiteral("?"));
    }

    void noApostropheWhereUsedUnescaped()
    {
        const QList<int> codes = codesUsedUnescaped();
        QCOMPARE(codes.size(), 186);
        QStringList bad;
        for (int code : codes)
            for (int lang = 1; lang <= 4; ++lang)
                if (Missatge(code, lang).contains(QLatin1Char('\'')))
                    bad << QStringLiteral("%1/%2").arg(code, 4, 10, QLatin1Char('0')).arg(lang);
        QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char(' '))));
    }
};

TORVEL_TEST_CLASS(TstMessages)
#include "tst_messages.moc"
