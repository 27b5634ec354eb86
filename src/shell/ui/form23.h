// Form23, picture chooser with preview.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <functional>

#include "shell/ui/prefedir.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace shell {

// The windows that open the picture chooser, with the number each is known by.
enum class CallerImatge {
    Cap = 0,            // any other window: OK only closes the chooser
    FitxesGim = 1,      // gymnast card
    MeuEquip = 2,       // organisation profile
    FitxesClub = 3,     // club card
    FitxesJut = 4,      // judge card
    FormatPartida = 5,  // print-format designer
    Form15 = 6,         // competition details
    FitxesEnt = 7,      // coach card
};

// What the chooser hands to its caller when the user accepts.
struct ImatgeTriada {
    CallerImatge caller = CallerImatge::Cap;
    // "Sense Imatge" was checked: the caller's picture is cleared.
    bool senseImatge = false;
    // The file chosen (full path), "" without a picture or when no file was selected.
    QString cami;
    // The file's bytes, as the picture columns store them, and the picture read from them; both
    // empty when the file could not be read (the caller then keeps its picture).
    QByteArray dades;
    QImage imatge;
    // Registry cards: the card goes into edit mode (also when the file could not be read).
    bool modeEdicio = false;
    // Print-format designer: the texts of LbImatge (the path relative to the program folder, with
    // "\" between folders, or the full path outside it; the none text without a picture) and of
    // LbImatge1 (the file name, "" without a picture). The designer then moves its focus on.
    bool etiquetes = false;
    QString LbImatge;
    QString LbImatge1;

    enum class Efecte { Treure, Posar, Deixar };
    // What the caller does with its picture: clear it, put the picture read, or leave it.
    Efecte efecte() const
    {
        if (senseImatge)
            return Efecte::Treure;
        return imatge.isNull() ? Efecte::Deixar : Efecte::Posar;
    }
};

// The picture chooser Form23: a place (Drive1), its folders (Dir1), the picture files of the
// folder (File1) with a preview (Image1), and "Sense Imatge" (ChGrafic). The caller says who it
// is; OK hands it an ImatgeTriada through alAcceptar (never called for an unknown caller) and
// closes the chooser; Cancel closes it and leaves the caller unchanged.
class Form23 : public QDialog {
    Q_OBJECT

public:
    // The files the list shows: the classic picture kinds, and PNG and SVG.
    static QString patroFitxers() { return QStringLiteral("*.bmp;*.ico;*.jpg;*.gif;*.dib;*.jpeg;*.png;*.svg"); }

    Form23(CallerImatge caller, std::function<void(const ImatgeTriada &)> alAcceptar, QWidget *parent = nullptr);

    CallerImatge caller() const { return m_caller; }
    // The caption for a caller kind in the current language ("" for an unknown caller, whose
    // chooser keeps its design caption).
    static QString titol(CallerImatge caller);
    // The LbImatge text of the designer for a file in a folder: the file name alone in the program
    // folder, "sub\folder\file" below it, the full path elsewhere.
    static QString camiRelatiu(const QString &carpeta, const QString &fitxer);

    // The folder shown; false when it could not be shown.
    bool setCarpeta(const QString &carpeta);
    QString carpeta() const;
    // The files listed, in order.
    QStringList fitxers() const;
    // Selects a file of the list as a click does ("" clears the selection).
    void clicFitxer(const QString &nom);
    QString fitxerSeleccionat() const;
    // The chosen place (as the place list does), with the question when it cannot be read.
    void triarDrive(int index);

    // OK and Cancel.
    void acceptar();

    QComboBox *Drive1() const { return m_carpetes.drive; }
    LlistaCarpetes *Dir1() const { return m_carpetes.dir; }
    QListWidget *File1() const { return m_file; }
    QLabel *Image1() const { return m_image; }
    QCheckBox *ChGrafic() const { return m_chGrafic; }
    QPushButton *BtAcord() const { return m_btAcord; }
    QPushButton *BtAnular() const { return m_btAnular; }

private:
    void Strings();
    void omplirFitxers();
    void mostrarPrevisualitzacio(const QString &path);
    void carpetaInicial();
    void seleccionarDrive(const QString &path);

    CallerImatge m_caller;
    std::function<void(const ImatgeTriada &)> m_alAcceptar;
    ControlsCarpeta m_carpetes;
    QListWidget *m_file = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_lbFit = nullptr;
    QCheckBox *m_chGrafic = nullptr;
    QPushButton *m_btAcord = nullptr;
    QPushButton *m_btAnular = nullptr;
};

}  // namespace shell
