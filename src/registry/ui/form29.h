// Form29, members of a group of categories.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace store {
class Database;
}

namespace registry::ui {

class Form7;

// The members of a group of categories (Form29): a check list of the categories, the members
// first and ticked. D'acord writes the ticks changed here (a group left without members stops being
// a group; a member another computer added or removed meanwhile stays as it is); Anul.la leaves
// them, and a group made just now is undone.
class Form29 : public QDialog {
    Q_OBJECT

public:
    Form29(const QString &grup, QWidget *parent = nullptr);
    ~Form29() override;

    QListWidget *LsImSeleccio = nullptr;
    QLabel *LbSeleccio = nullptr;
    QPushButton *BtImSortir = nullptr;
    QPushButton *BtImAnular = nullptr;

    void BtImSortir_Click();
    // True once the members are written.
    bool desat() const { return m_desat; }

protected:
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_grup;
    QStringList m_carregats;  // the members as loaded
    std::unique_ptr<store::Database> m_db;
    bool m_nou = false;
    bool m_desat = false;
};

// Opens the members of the group named grup, the browser's current row.
void mostrarForm29(Form7 &navegador, const QString &grup);

}  // namespace registry::ui
