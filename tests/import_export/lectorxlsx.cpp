/*
 * Reads a whole .xlsx into memory in the constructor, after which the accessors only look up what
 * was stored. Sheet names come first because their count drives the worksheet loop; shared strings
 * precede the worksheets because cells refer to them by index, and styles fill two parallel lists
 * that a cell's style number indexes. Sheets are numbered from 1 by callers and from 0 in the
 * lists, and lookups that find nothing return defaults.
 */
#include "lectorxlsx.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace testsupport {

QByteArray LectorXlsx::part(const QString &nom) const
{
    // The exit code is not examined: a part absent from the archive, or an unzip that cannot
    // start, comes back as an empty array.
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), m_path, nom});
    p.waitForFinished(20000);
    return p.readAllStandardOutput();
}

LectorXlsx::LectorXlsx(const QString &path) : m_path(path)
{
    const QByteArray wb = part(QStringLiteral("xl/workbook.xml"));
    // Returning here leaves m_valid false and every list empty.
    if (wb.isEmpty())
        return;
    int activaIdx = 0;
    {
        QXmlStreamReader x(wb);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("sheet"))
                m_fulls << x.attributes().value(QLatin1String("name")).toString();
            if (x.isStartElement() && x.name() == QLatin1String("workbookView"))
                activaIdx = x.attributes().value(QLatin1String("activeTab")).toInt();
        }
    }
    // The activeTab attribute counts from 0; when it is absent toInt gives 0, which selects the
    // first sheet.
    m_activa = m_fulls.value(activaIdx);
    QStringList compartides;
    {
        QXmlStreamReader x(part(QStringLiteral("xl/sharedStrings.xml")));
        QString actual;
        bool dins = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                dins = true;
                actual.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && dins) {
                // Rich text splits one string into several t runs, so they are joined until the
                // closing si; one entry per si keeps the list positions equal to the indexes used
                // by cells.
                actual += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                compartides << actual;
                dins = false;
            }
        }
    }
    {
        // Styles: the number formats by id, the fonts (bold or not) and the cell formats.
        QXmlStreamReader x(part(QStringLiteral("xl/styles.xml")));
        QHash<int, QString> formats;
        QList<bool> fonts;
        // Font and xf elements also occur in other sections of the styles part, such as
        // cellStyleXfs. Counting those would shift the positions that fontId and the cells' s
        // attribute refer to.
        bool enFonts = false, enXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const auto n = x.name();
                if (n == QLatin1String("numFmt"))
                    formats.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   x.attributes().value(QLatin1String("formatCode")).toString());
                else if (n == QLatin1String("fonts"))
                    enFonts = true;
                else if (n == QLatin1String("font") && enFonts)
                    fonts << false;
                else if (n == QLatin1String("b") && enFonts && !fonts.isEmpty())
                    fonts.last() = true;
                else if (n == QLatin1String("cellXfs"))
                    enXfs = true;
                else if (n == QLatin1String("xf") && enXfs) {
                    const int font = x.attributes().value(QLatin1String("fontId")).toInt();
                    const int fmt = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    m_estilNegreta << fonts.value(font);
                    // A declared format gives its code, format 0 gives an empty string, and an id
                    // without a declaration gives the number itself, so 14 becomes "14".
                    m_estilFormat << formats.value(fmt, fmt == 0 ? QString() : QString::number(fmt));
                }
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("fonts"))
                    enFonts = false;
                if (x.name() == QLatin1String("cellXfs"))
                    enXfs = false;
            }
        }
    }
    for (int i = 0; i < m_fulls.size(); ++i) {
        QHash<QString, Cella> celles;
        QHash<int, double> amplades;
        // Relies on worksheet parts being numbered in the order of the names in the workbook; the
        // relationships part is not consulted.
        QXmlStreamReader x(part(QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1)));
        QString ref, tipus;
        Cella c;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("col")) {
                const int a = x.attributes().value(QLatin1String("min")).toInt();
                const int b = x.attributes().value(QLatin1String("max")).toInt();
                // One col element can cover a range: min 3 and max 5 store the same width for
                // columns 3, 4 and 5.
                for (int k = a; k <= b; ++k)
                    amplades.insert(k, x.attributes().value(QLatin1String("width")).toDouble());
            } else if (x.name() == QLatin1String("c")) {
                ref = x.attributes().value(QLatin1String("r")).toString();
                tipus = x.attributes().value(QLatin1String("t")).toString();
                c = Cella();
                c.estil = x.attributes().value(QLatin1String("s")).toInt();
                // Stored before any value is seen, so that a cell with formatting but no content
                // still answers for its style.
                celles.insert(ref, c);
            } else if (x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                // Within a cell the f element precedes v, so content already starting with "="
                // means this v is the formula's result and must not overwrite the formula.
                if (celles[ref].valor.startsWith(QLatin1Char('='))) {
                    celles[ref].resultat = v;  // a formula's stored result
                    continue;
                }
                // Type "s" makes the value an index into the shared strings; other types keep the
                // text as written, such as 9.5.
                celles[ref].valor = tipus == QLatin1String("s") ? compartides.value(v.toInt()) : v;
            } else if (x.name() == QLatin1String("f")) {
                celles[ref].valor = QLatin1Char('=') + x.readElementText().toUpper();
            }
        }
        m_celles << celles;
        m_amplades << amplades;
    }
    m_valid = true;
}

QString LectorXlsx::cella(int full, const QString &ref) const
{
    return m_celles.value(full - 1).value(ref).valor;
}

QString LectorXlsx::resultat(int full, const QString &ref) const
{
    return m_celles.value(full - 1).value(ref).resultat;
}

bool LectorXlsx::negreta(int full, const QString &ref) const
{
    // A cell that was not stored has style 0, so the answer is then that of the first cell format.
    return m_estilNegreta.value(m_celles.value(full - 1).value(ref).estil);
}

QString LectorXlsx::formatNumero(int full, const QString &ref) const
{
    return m_estilFormat.value(m_celles.value(full - 1).value(ref).estil);
}

double LectorXlsx::amplada(int full, int col) const
{
    return m_amplades.value(full - 1).value(col, -1);
}

QStringList LectorXlsx::columna(int full, const QString &lletra) const
{
    QList<QPair<int, QString>> files;
    // Letters and digits are captured apart and the letters compared whole, so asking for column A
    // does not pick up AB12.
    const QRegularExpression re(QStringLiteral("^([A-Z]+)(\\d+)$"));
    const auto &celles = m_celles.value(full - 1);
    for (auto it = celles.cbegin(); it != celles.cend(); ++it) {
        const auto m = re.match(it.key());
        if (m.hasMatch() && m.captured(1) == lletra && !it.value().valor.isEmpty())
            files << qMakePair(m.captured(2).toInt(), it.value().valor);
    }
    // A hash has no useful order, and row numbers are sorted as integers so that row 9 comes
    // before row 10.
    std::sort(files.begin(), files.end());
    QStringList out;
    for (const auto &f : files)
        out << QStringLiteral("%1:%2").arg(f.first).arg(f.second);
    return out;
}

}  // namespace testsupport
