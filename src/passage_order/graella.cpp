/*
 * Keeps the order of passage in memory as a Qt table model that a window shows and edits, and
 * works out which apparatus a competitor takes next. The rows in m_files, their bib numbers in
 * m_claus and the counts in m_perValor describe the same grid, so an edit that adds, replaces or
 * removes rows changes them together. Insertions and deletions work from the current row, wrap the
 * change in Qt's begin/end calls, then settle the new current row and signal canviat().
 * BuscarGimnasta stands outside the model and works only on the rows and keys handed to it.
 */
#include "passage_order/graella.h"

#include <algorithm>

#include <QBrush>
#include <QFont>

#include "common/apparatus.h"
#include "common/pictures.h"
#include "common/units.h"
#include "passage_order/subdivisions.h"
#include "store/jetfunctions.h"

namespace passage_order {

namespace {

// Back colours of the apparatus cells of rotations 1-6, and of a header (stored colour values).
constexpr qint64 ColorsRotacio[6] = {0xC0FFFF, 0xC0FFC0, 0xFFC0FF, 0x80C0FF, 0xFFC0C0, 0xE0E0E0};
constexpr qint64 ColorCapcalera = 0xC0C0C0;

// Two bibs are the same competitor when their numbers are equal ("010" is bib 10); texts that
// are not numbers compare as they stand.
bool mateixNum(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const int na = a.trimmed().toInt(&okA);
    const int nb = b.trimmed().toInt(&okB);
    if (okA && okB)
        return na == nb;
    return a == b;
}

}  // namespace

// The two fields come from different readings: valor from jetVal, numeric from toInt on the
// trimmed text. A text that toInt rejects keeps numeric false whatever value jetVal finds in it;
// an empty bib keeps both defaults.
ClauNum ClauNum::de(const QString &num)
{
    ClauNum c;
    if (num.isEmpty())
        return c;
    c.valor = static_cast<int>(store::jetVal(num));
    num.trimmed().toInt(&c.numeric);
    return c;
}

int FilaOrdre::numValor() const
{
    return static_cast<int>(store::jetVal(num));
}

int FilaOrdre::rotacioValor() const
{
    return static_cast<int>(store::jetVal(rotacio));
}

ModelOrdrePas::ModelOrdrePas(QObject *parent) : QAbstractTableModel(parent) {}

namespace {

// Adds delta to the count of rows holding this number. Keys of headers and of texts without a
// value are passed over, but a bib written "0" is numeric and does count. With two rows of bib 10
// the count is 2; removing both drops the entry, so comptarNum falls back to 0.
void comptar(QHash<int, int> &perValor, const ClauNum &k, int delta)
{
    if (k.valor == 0 && !k.numeric)
        return;
    int &n = perValor[k.valor];
    n += delta;
    if (n <= 0)
        perValor.remove(k.valor);
}

}  // namespace

int ModelOrdrePas::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_files.size();
}

int ModelOrdrePas::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : NumColumnes;
}

QVariant ModelOrdrePas::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.size())
        return QVariant();
    const FilaOrdre &f = m_files.at(index.row());
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        switch (col) {
        case ColOrdrePas: return f.ordrePas;
        case ColNum: return f.num;
        case ColNom: return f.nom;
        case ColClub: return f.club;
        case ColCategoria: return f.categoria;
        case ColGrup: return f.grup;
        case ColRotacio: return f.rotacio;
        case ColConjunt: return f.conjunt;
        // Only columns 6-11 get here, standing for apparatus 1-6, so a row with aparell 0 shows no
        // "X".
        default:
            return f.aparell == col - 5 ? QStringLiteral("X") : QString();
        }
    case Qt::TextAlignmentRole:
        if (col == ColOrdrePas)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (col >= ColCorda && col <= ColMans)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The empty bib alone decides, so a blank row just inserted is painted like a header too.
        if (!f.esCompetidor())
            return QBrush(common::units::vbColorToQColor(ColorCapcalera));
        if (col >= ColCorda && col <= ColMans) {
            const int r = f.rotacioValor();
            // The range test protects the index into ColorsRotacio; a row in rotation 0 or 7 keeps
            // the default background.
            if (r >= 1 && r <= 6)
                return QBrush(common::units::vbColorToQColor(ColorsRotacio[r - 1]));
        }
        return QVariant();
    case Qt::FontRole:
        if (!f.esCompetidor()) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ModelOrdrePas::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < ColCorda || section > ColMans)
        return role == Qt::DisplayRole && orientation == Qt::Horizontal ? QVariant(QString()) : QVariant();
    const int aparell = section - 5;
    // Read on the first request for an apparatus heading and kept from then on, hence the mutable
    // members. A missing picture stays a null image, which the roles below use as the sign to show
    // text instead.
    if (!m_imatgesLlegides) {
        // The apparatus pictures stand above their columns; the short name where one is missing.
        for (int x = 1; x <= 6; ++x) {
            const QImage image = common::Pictures::icon(common::Pictures::apparatusIconName(x));
            m_imatges[x - 1] = image.isNull() ? image : image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        m_imatgesLlegides = true;
    }
    const QImage &imatge = m_imatges[aparell - 1];
    switch (role) {
    case Qt::DisplayRole:
        return imatge.isNull() ? QVariant(common::apparatusSuffix(aparell)) : QVariant(QString());
    case Qt::DecorationRole:
        return imatge.isNull() ? QVariant() : QVariant(imatge);
    case Qt::ToolTipRole:
        // An exception must not escape into the Qt code that asks for the tip; a name that cannot
        // be had simply gives no tip.
        try {
            return common::apparatusName(aparell, m_idioma);
        } catch (const std::exception &) {
            return QVariant();
        }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

// Clamps the row into the grid (-1 when it is empty) and signals only when the number differs from
// m_actual. Edits that put other content under the same number therefore overwrite m_actual first.
void ModelOrdrePas::setFilaActual(int row)
{
    if (m_files.isEmpty())
        row = -1;
    else
        row = qBound(0, row, m_files.size() - 1);
    if (row == m_actual)
        return;
    m_actual = row;
    emit filaActualCanviada(row);
}

void ModelOrdrePas::emetreFila(int row)
{
    emit dataChanged(index(row, 0), index(row, NumColumnes - 1));
}

void ModelOrdrePas::buidar()
{
    beginResetModel();
    m_files.clear();
    m_claus.clear();
    m_perValor.clear();
    endResetModel();
    m_actual = -1;
    emit filaActualCanviada(-1);
}

void ModelOrdrePas::setFiles(const QVector<FilaOrdre> &files)
{
    beginResetModel();
    m_files = files;
    m_claus.clear();
    m_perValor.clear();
    m_claus.reserve(files.size());
    for (const FilaOrdre &f : files) {
        m_claus.append(ClauNum::de(f.num));
        comptar(m_perValor, m_claus.last(), 1);
    }
    endResetModel();
    // -2 is a value no row and no empty grid can have, so setFilaActual signals even when the
    // loaded list is empty and the current row becomes -1.
    m_actual = -2;
    setFilaActual(0);
}

int ModelOrdrePas::inserirFila()
{
    // Without a current row the new one goes to the end.
    const int at = m_files.isEmpty() ? 0 : (m_actual < 0 ? m_files.size() : m_actual + 1);
    beginInsertRows(QModelIndex(), at, at);
    m_files.insert(at, FilaOrdre());
    m_claus.insert(at, ClauNum::de(QString()));
    endInsertRows();
    // Forgetting the old position makes setFilaActual see a change and signal the inserted row.
    m_actual = -1;
    setFilaActual(at);
    emit canviat();
    return at;
}

void ModelOrdrePas::setFila(int row, const FilaOrdre &f)
{
    if (row < 0 || row >= m_files.size())
        return;
    m_files[row] = f;
    // The old key leaves the count before it is overwritten: changing bib 10 to 12 lowers the
    // count of 10 and raises that of 12. In the other order the old number would be lost.
    comptar(m_perValor, m_claus.at(row), -1);
    m_claus[row] = ClauNum::de(f.num);
    comptar(m_perValor, m_claus.at(row), 1);
    emetreFila(row);
    emit canviat();
}

// Matches rows by their stored keys and sends dataChanged just for those whose rotation text
// differs. Rotations 1, 3 left after a deletion become 1, 2, and only the second row is redrawn.
// Signalling canviat() is left to the caller.
void ModelOrdrePas::CambiarRotacio(int num)
{
    int rotacio = 0;
    for (int row = 0; row < m_files.size(); ++row) {
        if (m_claus.at(row).valor != num)
            continue;
        FilaOrdre &f = m_files[row];
        // Headers have the value 0 as well, so a call with 0 must not give them a rotation.
        if (f.esCompetidor()) {
            const QString nova = QString::number(++rotacio);
            if (f.rotacio != nova) {
                f.rotacio = nova;
                emetreFila(row);
            }
        }
    }
}

// Bibs are compared as exact text here, unlike in BuscarGimnasta: "010" does not find "10".
bool ModelOrdrePas::cercar(const QString &text)
{
    const int n = m_files.size();
    if (n == 0)
        return false;
    const int inici = m_actual < 0 ? -1 : m_actual;
    for (int k = 1; k <= n; ++k) {
        // With 5 rows and row 2 current, the order tried is 3, 4, 0, 1, 2. Without a current row,
        // inici is -1 and the search begins at row 0.
        const int row = ((inici + k) % n + n) % n;
        if (m_files.at(row).num == text) {
            // setFilaActual stays silent when the row does not change, so a match on the current
            // row is signalled by hand.
            if (row == m_actual)
                emit filaActualCanviada(row);
            setFilaActual(row);
            return true;
        }
    }
    return false;
}

int ModelOrdrePas::inserirCapcalera(int n)
{
    // The first-row case is tested before the last-row case, so in a grid of one row the header
    // goes above it.
    int at;
    if (m_files.isEmpty() || m_actual <= 0)
        at = 0;
    else if (m_actual >= m_files.size() - 1)
        at = m_files.size();
    else
        at = m_actual + 1;
    FilaOrdre f;
    f.nom = textCapcalera(n, m_idioma);
    beginInsertRows(QModelIndex(), at, at);
    m_files.insert(at, f);
    m_claus.insert(at, ClauNum::de(f.num));
    endInsertRows();
    m_actual = -1;
    setFilaActual(at);
    emit canviat();
    return at;
}

// Goes by the header text in the grid's language, not by the empty bib, so the answer can differ
// from that of esCompetidor().
bool ModelOrdrePas::actualEsCapcalera() const
{
    return m_actual >= 0 && m_actual < m_files.size() && esTextCapcalera(m_files.at(m_actual).nom, m_idioma);
}

bool ModelOrdrePas::capcaleraAmbElements() const
{
    return m_actual >= 0 && m_actual + 1 < m_files.size() && m_files.at(m_actual + 1).esCompetidor();
}

int ModelOrdrePas::subdivisioDeFila(int row) const
{
    if (row < 0 || row >= m_files.size())
        return 0;
    return subdivisioDeCapcalera(m_files.at(row).nom, m_idioma);
}

int ModelOrdrePas::esborrarCapcalera(bool ambElements)
{
    if (m_actual < 0)
        return 0;
    // Read before anything is deleted, since the header text is gone afterwards.
    const int sub = subdivisioDeFila(m_actual);
    if (!ambElements) {
        esborrarFila();
        return sub;
    }
    // fi ends one past the last row to remove: with the header at row 4, competitors at 5 and 6
    // and another header at 7, fi is 7 and rows 4-6 go.
    int fi = m_actual + 1;
    while (fi < m_files.size() && m_files.at(fi).esCompetidor())
        ++fi;
    const int primer = m_actual;
    beginRemoveRows(QModelIndex(), primer, fi - 1);
    m_files.remove(primer, fi - primer);
    // Must run before m_claus is cut, because it looks up the removed rows by their old positions.
    for (int i = primer; i < fi; ++i)
        comptar(m_perValor, m_claus.at(i), -1);
    m_claus.remove(primer, fi - primer);
    endRemoveRows();
    m_actual = -1;
    setFilaActual(qMin(primer, int(m_files.size()) - 1));
    emit canviat();
    return sub;
}

void ModelOrdrePas::esborrarFila()
{
    if (m_files.isEmpty() || m_actual < 0)
        return;
    const int row = m_actual;
    beginRemoveRows(QModelIndex(), row, row);
    m_files.removeAt(row);
    comptar(m_perValor, m_claus.at(row), -1);
    m_claus.removeAt(row);
    endRemoveRows();
    m_actual = -1;
    // The row that moved up into the gap becomes current, or the new last row when the last one
    // was deleted.
    setFilaActual(qMin(row, int(m_files.size()) - 1));
    emit canviat();
}

void ModelOrdrePas::esborrarCompetidor()
{
    if (m_actual < 0)
        return;
    // The bib is taken first; after esborrarFila the current row is a different one.
    const int num = m_files.at(m_actual).numValor();
    esborrarFila();
    CambiarRotacio(num);
}

bool ModelOrdrePas::canviarAparell(int row, int aparell, const AparellsCategoria &aparells)
{
    if (row < 0 || row >= m_files.size() || !m_files.at(row).esCompetidor() || aparell < 1 || aparell > 6)
        return false;
    emit canviat();
    // A category without a description refuses nothing. Whether the competitor already has this
    // apparatus on another row is not checked here.
    if (aparells && !(*aparells)[aparell - 1])
        return false;
    m_files[row].aparell = aparell;
    emetreFila(row);
    return true;
}

QVector<int> ModelOrdrePas::subdivisions() const
{
    QVector<int> result;
    result.reserve(m_files.size());
    int sub = 0;
    for (const FilaOrdre &f : m_files) {
        if (!f.esCompetidor()) {
            // A row without a bib whose text names no subdivision leaves the running number as it
            // was, so a blank row does not end a subdivision.
            const int n = subdivisioDeCapcalera(f.nom, m_idioma);
            if (n > 0)
                sub = n;
        }
        result.append(sub);
    }
    return result;
}

QVector<int> ModelOrdrePas::subdivisionsALaGraella() const
{
    QVector<int> result;
    for (const FilaOrdre &f : m_files) {
        if (f.esCompetidor())
            continue;
        const int n = subdivisioDeCapcalera(f.nom, m_idioma);
        if (n > 0 && !result.contains(n))
            result.append(n);
    }
    std::sort(result.begin(), result.end());
    return result;
}

// Follows the first unbroken run of n and stops where the subdivision changes: for 1, 1, 1, 2, 2
// and n = 1 the result is 2. A run may only start at a row without a bib, so competitors above the
// first header do not answer for n = 0.
int ModelOrdrePas::finalDeSubdivisio(int n) const
{
    const QVector<int> subs = subdivisions();
    int fila = -1;
    for (int r = 0; r < subs.size(); ++r) {
        if (subs.at(r) == n && (fila >= 0 || !m_files.at(r).esCompetidor()))
            fila = r;
        else if (fila >= 0)
            break;
    }
    return fila;
}

int BuscarGimnasta(const QVector<FilaOrdre> &files, int actual, const QString &txNum, const QString &categoria,
                   int combinacio, const AparellsCategoria &aparells, const QVector<ClauNum> *claus, bool senseFiles)
{
    // Scan: the row the competitor is added after, and what the competitor already has.
    int c = 0, b = 0, a = 0;
    bool present[7] = {};
    // c and b are the apparatus and rotation of the current row. They stay 0 unless that row is a
    // competitor of the same category and a combination is asked for.
    if (actual >= 0 && actual < files.size()) {
        const FilaOrdre &f = files.at(actual);
        if (f.esCompetidor() && combinacio != 0 && store::jetCompare(f.categoria, categoria) == 0) {
            c = f.aparell;
            b = f.rotacioValor();
        }
    }
    bool tok = false;
    const int tv = txNum.trimmed().toInt(&tok);
    for (int row = 0; row < (senseFiles ? 0 : int(files.size())); ++row) {
        const FilaOrdre &f = files.at(row);
        if (claus && row < claus->size()) {
            // The bib's number known beforehand: most rows are passed over without reading text.
            const ClauNum &k = claus->at(row);
            // The same rule as mateixNum: numbers when both bibs are numeric, otherwise the texts
            // as they stand.
            if (!f.esCompetidor() || (tok && k.numeric ? k.valor != tv : f.num != txNum))
                continue;
        } else if (!f.esCompetidor() || !mateixNum(f.num, txNum)) {
            continue;
        }
        if (f.aparell >= 1 && f.aparell <= 6)
            present[f.aparell] = true;
        // a ends as the competitor's highest rotation, so a + 1 is the rotation the new exercise
        // would get.
        a = qMax(a, f.rotacioValor());
    }

    // A category described nowhere performs every apparatus: the lowest one not present.
    if (!aparells) {
        for (int x = 1; x <= 6; ++x) {
            if (!present[x])
                return x;
        }
        return 0;
    }
    const auto fa = [&](int x) { return (*aparells)[x - 1]; };

    // The apparatus the try starts from.
    int g = 0;
    if (combinacio == 2) {
        int p = 0;
        // p counts the apparatus the category performs up to the current row's, or all of them
        // when c is 0.
        for (int x = 1; x <= (c == 0 ? 6 : c); ++x)
            p += fa(x) ? 1 : 0;
        g = c + 1;
        // Going on from the current row makes sense only if its rotation is the one the competitor
        // is about to start. The p == 2 case makes pairs alternate: if all apparatus are
        // performed, a newcomer placed after apparatus 1 in rotation 1 tries 2 first, while one
        // placed after apparatus 2 starts again from 1.
        if (b != a + 1 || c == 6 || (p == 2 && (a == 0 || a == 1)))
            g = 0;
    } else if (combinacio == 4) {
        // As by two, but without the return after a pair: a newcomer after apparatus 3 in rotation
        // 1 tries 4 first.
        g = c + 1;
        if (b != a + 1 || c == 6)
            g = 0;
    } else if (a > 0) {
        // Starts from the highest apparatus already held, which the loop below then steps past:
        // holding 1 and 4, the order tried is 5, 6, 2, 3.
        for (int x = 6; x >= 1; --x) {
            if (present[x]) {
                g = x;
                break;
            }
        }
    }

    // Six steps with wrap-around from 6 to 1 try each apparatus once; 0 means that all those
    // performed are already present.
    int x = g == 0 ? 1 : g;
    for (int k = 0; k < 6; ++k) {
        if (fa(x) && !present[x])
            return x;
        x = x % 6 + 1;
    }
    return 0;
}

}  // namespace passage_order
