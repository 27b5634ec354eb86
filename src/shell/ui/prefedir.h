// PrefeDir, folder chooser.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QStringList>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace common {
class EtiquetaCami;
}

namespace shell {

// The places a folder can be chosen from: the file system's root, the user's home folder and the
// mounted volumes, each once, in that order. They stand where the drive lists of the choosers
// stood; "drive" in the choosers' names means one of these.
QStringList ubicacions();
// The entry of llista that holds path: the longest one that is path itself or one of its parent
// folders; -1 when none does.
int ubicacioDe(const QStringList &llista, const QString &path);
// A path made absolute and clean ("" stays "").
QString camiNet(const QString &path);
// The folder itself when it exists, else its nearest existing parent; "" when none exists.
QString carpetaExistent(const QString &path);

// The folder list of the choosers: the subfolders of the current folder, with ".." to go up while
// the current folder is below its place's root. A double click (or Enter) on an entry opens it.
class LlistaCarpetes : public QListWidget {
    Q_OBJECT

public:
    explicit LlistaCarpetes(QWidget *parent = nullptr);

    // The root the list may not go above.
    void setArrel(const QString &arrel);
    QString arrel() const { return m_arrel; }
    // Shows a folder; false when it is not a readable folder (the list then stays as it was).
    bool setCarpeta(const QString &carpeta);
    QString carpeta() const { return m_carpeta; }
    // Opens the entry at row (".." goes up).
    void obrirFila(int row);

signals:
    void carpetaCanviada(const QString &carpeta);

private:
    void omplir();
    QString m_arrel;
    QString m_carpeta;
};

// The folder controls of the choosers, one under the other: the folder caption (LbCar), the folder
// shown (LbCarpeta), the folder list (Dir1), the place caption (LbUni) and the place list (Drive1).
struct ControlsCarpeta {
    QLabel *lbCar = nullptr;
    common::EtiquetaCami *lbCarpeta = nullptr;
    LlistaCarpetes *dir = nullptr;
    QLabel *lbUni = nullptr;
    QComboBox *drive = nullptr;

    // Creates them on parent, in the column given.
    void crear(QWidget *parent, QVBoxLayout *columna);
    // The captions in the current language.
    void Strings();
    // Fills the place list (ubicacions()).
    void omplirUbicacions();
    // The places of the list.
    QStringList ubicacionsLlista() const;
};

// The folder chooser PrefeDir: a place (Drive1) and its folders (Dir1). The caller sets the
// place and the folder, shows it modal, and reads BtCancelar's enabled state (disabled when the
// user accepted) and the folder.
class PrefeDir : public QDialog {
    Q_OBJECT

public:
    explicit PrefeDir(QWidget *parent = nullptr);

    void Strings();

    // Selects the place that holds path (the place of the program folder when none does).
    void setDrive(const QString &path);
    // Shows a folder of the selected place; a folder that does not exist gives its nearest
    // existing parent folder. Returns false when nothing of it could be shown.
    bool setCarpeta(const QString &carpeta);
    QString carpeta() const;
    // True once the user accepted (BtCancelar is then disabled).
    bool acceptat() const;

    QComboBox *Drive1() const { return m_carpetes.drive; }
    LlistaCarpetes *Dir1() const { return m_carpetes.dir; }
    QPushButton *BtContinuar() const { return m_btContinuar; }
    QPushButton *BtCancelar() const { return m_btCancelar; }

    // The user chose the place at index (also what the place list does).
    void triarDrive(int index);

private:
    void carpetaCanviada(const QString &carpeta);
    void seleccionarDrive(int index);

    ControlsCarpeta m_carpetes;
    QPushButton *m_btContinuar = nullptr;
    QPushButton *m_btCancelar = nullptr;
    // The folder shown last on each place, by its index in the place list.
    QVector<QString> m_recordades;
    int m_driveActual = -1;
};

}  // namespace shell
