#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace testsupport {

// Reads back a written workbook (an .xlsx is a zip of XML parts, read with `unzip -p`): the
// worksheet names in order, each cell's shown content ("=SUM(E7:E9)" for a formula), the column
// widths and the number format and boldness of a cell.
class LectorXlsx {
public:
    explicit LectorXlsx(const QString &path);
    bool valid() const { return m_valid; }
    QStringList fulls() const { return m_fulls; }
    QString activa() const { return m_activa; }
    // sheet from 1; cell "B5"
    QString cella(int full, const QString &ref) const;
    // The value stored with a formula (what a viewer that does not recalculate shows); "" when none.
    QString resultat(int full, const QString &ref) const;
    bool negreta(int full, const QString &ref) const;
    QString formatNumero(int full, const QString &ref) const;
    double amplada(int full, int col) const;  // -1 when not set
    // The rows of a column that hold something, as "row:value".
    QStringList columna(int full, const QString &lletra) const;

private:
    struct Cella {
        QString valor;
        QString resultat;
        int estil = 0;
    };
    QByteArray part(const QString &nom) const;
    QString m_path;
    bool m_valid = false;
    QStringList m_fulls;
    QString m_activa;
    QList<QHash<QString, Cella>> m_celles;
    QList<QHash<int, double>> m_amplades;
    QList<bool> m_estilNegreta;
    QList<QString> m_estilFormat;
};

}  // namespace testsupport
