// The competition details window.
#include "shell/ui/form15.h"
#include "store/jetsql.h"
#include "common/ui/tecles.h"
#include "common/ui/textnet.h"
#include "common/ui/current.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui/dialogs.h"
#include "common/state.h"
#include "shell/ui/form23.h"
#include "shell/openfile.h"
#include "store/canvis.h"
#include "store/database.h"
#include "shell/ui/text.h"

namespace shell {

namespace st = common::state;

namespace {

// The main window's details command for the open file: competition or query.
QString captionMenu()
{
    // Text 134 names the command for a query file, text 21 for a competition.
    return text(st::ModeConsulta == 1 ? 134 : 21);
}

// Picks the row of Dades with the lowest rowid, so that loading, saving and re-reading the title
// work on the same row. The first seven characters are " where "; acceptar cuts them with mid(7)
// to get the bare condition, so that prefix must keep its length.
const QString FilaDades = QStringLiteral(" where rowid = (select min(rowid) from Dades)");

}  // namespace

// Builds the controls, sets their captions, connects them and then loads the row. The captions
// come before the logo button's key is chosen, because that choice looks at the keys the other
// controls already use.
Form15::Form15(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    root->addLayout(top);
    auto *g = new QGridLayout;
    top->addLayout(g, 1);
    m_lbTitol = new QLabel(this);
    m_lbPave = new QLabel(this);
    m_lbDate = new QLabel(this);
    m_txTitol = new QLineEdit(this);
    m_txPave = new QLineEdit(this);
    m_txDate = new QLineEdit(this);
    int row = 0;
    // Each label takes a grid row with its box in the row below: title in rows 0 and 1, place in 2
    // and 3, dates in 4 and 5.
    for (auto [label, box] : {std::pair{m_lbTitol, m_txTitol}, std::pair{m_lbPave, m_txPave}, std::pair{m_lbDate, m_txDate}}) {
        box->setMaxLength(255);
        box->setMinimumWidth(360);
        label->setBuddy(box);
        g->addWidget(label, row++, 0);
        g->addWidget(box, row++, 0);
    }
    auto *foto = new QVBoxLayout;
    top->addLayout(foto);
    m_pnFoto = new QFrame(this);
    m_pnFoto->setFrameShape(QFrame::Panel);
    m_pnFoto->setFrameShadow(QFrame::Sunken);
    auto *pl = new QVBoxLayout(m_pnFoto);
    pl->setContentsMargins(2, 2, 2, 2);
    m_imFoto = new QLabel(m_pnFoto);
    m_imFoto->setFixedSize(96, 96);
    m_imFoto->setScaledContents(true);
    pl->addWidget(m_imFoto);
    foto->addWidget(m_pnFoto);
    m_btFoto = new QPushButton(this);
    foto->addWidget(m_btFoto);
    foto->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btSortir = new QPushButton(this);
    m_btAnular = new QPushButton(this);
    m_btSortir->setDefault(true);
    buttons->addWidget(m_btSortir);
    buttons->addWidget(m_btAnular);
    root->addLayout(buttons);

    // Captions.
    const QString menu = captionMenu();
    // The window title is the menu text without its first character, and the title label adds the
    // menu text from its first blank on. A menu text "&Ab cd" would give the window title "Ab cd"
    // and a label ending in " cd"; without a blank nothing is added.
    setWindowTitle(menu.mid(1));
    const int blank = menu.indexOf(QLatin1Char(' '));
    m_lbTitol->setText(text(135) + (blank >= 0 ? menu.mid(blank) : QString()));
    m_lbPave->setText(text(137));
    m_lbDate->setText(text(138));
    m_btSortir->setText(text(70));
    m_btAnular->setText(text(71));
    // The logo button takes a key that the labels and the other buttons leave free.
    QSet<QChar> preses = common::teclesFinestra(this, {m_btFoto});
    m_btFoto->setText(common::ambTeclaLliure(text(136), preses));

    // A query file has a title only.
    if (st::ModeConsulta == 1) {
        // carregar also drops the columns of these two boxes for a query file, so they are neither
        // filled nor stored.
        for (QWidget *w : {static_cast<QWidget *>(m_txPave), static_cast<QWidget *>(m_txDate),
                           static_cast<QWidget *>(m_lbPave), static_cast<QWidget *>(m_lbDate)})
            w->setEnabled(false);
        // A disabled box is given the window's own background colour, so that it does not look
        // like a field to fill in.
        for (QLineEdit *box : {m_txPave, m_txDate}) {
            QPalette p = box->palette();
            p.setColor(QPalette::Base, palette().color(QPalette::Window));
            box->setPalette(p);
        }
    }

    // A typed apostrophe is kept as the acute accent, as every title of the program.
    connect(m_txTitol, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!t.contains(QLatin1Char('\'')))
            return;
        const int cursor = m_txTitol->cursorPosition();
        // One character replaces another, so the text keeps its length and the saved cursor
        // position stays valid. It has to be put back because setText moves the cursor to the end.
        // setText does not emit textEdited, so this handler does not call itself.
        m_txTitol->setText(QString(t).replace(QLatin1Char('\''), QChar(0x00B4)));
        m_txTitol->setCursorPosition(cursor);
    });
    connect(m_btSortir, &QPushButton::clicked, this, [this] { acceptar(); });
    connect(m_btAnular, &QPushButton::clicked, this, &Form15::anular);
    connect(m_btFoto, &QPushButton::clicked, this, &Form15::triarLogo);

    // Loading uses setText, which does not emit textEdited, so a stored title that holds an
    // apostrophe shows as it is until the user edits it.
    carregar();

    adjustSize();
    resize(sizeHint());  // its layout's size; the user may resize it
    // Centres the window across the screen and leaves a third of the spare height above it: a
    // window 400 high on an area of 1000 starts 200 below the top.
    if (const QScreen *s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 3);
    }
}

// Fills the boxes from the Dades row and remembers the loaded values for acceptar to compare with.
// m_teFitxer becomes true only at the end, once a row has been read; with no open file, no usable
// column, no row or an error it stays false and acceptar stores nothing.
void Form15::carregar()
{
    m_teFitxer = false;
    if (st::NomBaseDades.isEmpty())
        return;
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        const QStringList present = db.columnNames(QStringLiteral("Dades"));
        // m_columnes receives these spellings whatever case the file uses, so the exact
        // comparisons here and in acceptar hold. A column the file lacks is left out, and neither
        // read nor written.
        static const char *const Columnes[] = {"Titol", "Lloc", "Data", "1LogoNom"};
        m_columnes.clear();
        for (const char *c : Columnes)
            for (const QString &p : present)
                if (p.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
                    m_columnes << QLatin1String(c);
        // Place and dates belong to a competition file.
        if (st::ModeConsulta == 1) {
            m_columnes.removeAll(QStringLiteral("Lloc"));
            m_columnes.removeAll(QStringLiteral("Data"));
        }
        if (m_columnes.isEmpty())
            return;
        // Names are quoted because 1LogoNom starts with a digit, which SQL does not accept in a
        // bare name.
        QStringList quoted;
        for (const QString &c : m_columnes)
            quoted << store::quoteName(c);
        const QList<QVariantList> rows =
            db.rows(QStringLiteral("select ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" from Dades") + FilaDades);
        if (rows.isEmpty())
            return;
        const QVariantList &r = rows.first();
        // m_carregats is filled in the order of m_columnes; acceptar pairs the two by index, so
        // each column must add exactly one value.
        m_carregats.clear();
        for (int i = 0; i < m_columnes.size(); ++i) {
            const QString &c = m_columnes[i];
            if (c == QLatin1String("Titol"))
                m_txTitol->setText(r[i].toString());
            else if (c == QLatin1String("Lloc"))
                m_txPave->setText(r[i].toString());
            else if (c == QLatin1String("Data"))
                m_txDate->setText(r[i].toString());
            else if (c == QLatin1String("1LogoNom"))
                mostrarLogo(m_logo = r[i].toByteArray());
            // Texts are remembered trimmed because acceptar trims the boxes before comparing.
            // Otherwise a stored title with a blank at its end would count as edited without being
            // touched.
            m_carregats << (c == QLatin1String("1LogoNom") ? QVariant(m_logo) : QVariant(r[i].toString().trimmed()));
        }
        m_teFitxer = true;
    } catch (const std::exception &) {
        m_teFitxer = false;
    }
}

// Empty bytes, or bytes Qt cannot decode, leave the picture blank. m_logo is not changed here, so
// a logo that cannot be shown still stays in the file unless the user picks another or removes it.
void Form15::mostrarLogo(const QByteArray &bytes)
{
    QPixmap pm;
    if (!bytes.isEmpty() && pm.loadFromData(bytes))
        m_imFoto->setPixmap(pm);
    else
        m_imFoto->clear();
}

bool Form15::acceptar()
{
    // The texts are stored as they show, trimmed.
    common::retallarTextos({m_txTitol, m_txPave, m_txDate});
    // Tested after trimming, so a title made of blanks counts as empty too.
    if (m_txTitol->text().isEmpty()) {
        m_txTitol->setFocus();
        return false;
    }
    if (m_teFitxer) {
        // Only the fields changed here since they were loaded are written: a field left alone keeps
        // what another computer may have stored meanwhile.
        QVariantList ara;
        // Builds the current values in the order of m_columnes, to be compared one by one with
        // m_carregats. An untouched logo repeats its loaded value and so does not count as edited;
        // a removed one becomes a null byte array.
        for (qsizetype i = 0; i < m_columnes.size(); ++i) {
            const QString &c = m_columnes.at(i);
            if (c == QLatin1String("Titol"))
                ara << m_txTitol->text();
            else if (c == QLatin1String("Lloc"))
                ara << m_txPave->text();
            else if (c == QLatin1String("Data"))
                ara << m_txDate->text();
            else if (m_logoCanviat)
                ara << (m_logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(m_logo));
            else
                ara << m_carregats.value(i);
        }
        try {
            store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
            const store::Escriptura e = store::escriureCanvis(db, QStringLiteral("Dades"), FilaDades.mid(7), {},
                                                              store::campsEditats(m_columnes, m_carregats, ara));
            // With no row to write to, the window stays open with the edits still in its boxes.
            if (e == store::Escriptura::SenseRegistre) {
                common::Dialogs::message(this, QMessageBox::Warning, windowTitle(), text(1330));
                return false;
            }
            // The title is read back from the file instead of taken from the box: when it was not
            // edited here, another computer may have stored a different one, and that one becomes
            // the program-wide title.
            if (m_columnes.contains(QStringLiteral("Titol")))
                st::TitolCompeticio =
                    db.scalar(QStringLiteral("select Titol from Dades") + FilaDades).toString();
        } catch (const store::StoreError &e) {
            // Nothing was stored: the window stays open so that the edits are not lost.
            common::Dialogs::message(this, QMessageBox::Critical, windowTitle(),
                                     QString::number(e.number()) + QStringLiteral(": ") + common::causaError(e));
            return false;
        }
    }
    // Also reached when no row was loaded: the window then closes as on OK, but the result is
    // false because nothing was stored.
    accept();
    return m_teFitxer;
}

// Calls the base class by name. The overridden reject() leads here, so a plain reject() would call
// itself without end.
void Form15::anular()
{
    QDialog::reject();
}

// Qt calls this for the Escape key too, so Escape and the Cancel button take the same path.
void Form15::reject()
{
    anular();
}

// The chooser hands its picture to logoTriat through the callback before exec returns, so its
// result code is not needed here.
void Form15::triarLogo()
{
    Form23 chooser(CallerImatge::Form15, [this](const ImatgeTriada &i) { logoTriat(i); }, this);
    chooser.exec();
}

// Changes only the window's copy of the logo and its preview. m_logoCanviat makes acceptar write
// it; Cancel therefore leaves the stored logo alone.
void Form15::logoTriat(const ImatgeTriada &imatge)
{
    switch (imatge.efecte()) {
    case ImatgeTriada::Efecte::Treure:
        m_logo.clear();
        m_logoCanviat = true;
        m_imFoto->clear();
        break;
    case ImatgeTriada::Efecte::Posar:
        m_logo = imatge.dades;
        m_logoCanviat = true;
        m_imFoto->setPixmap(QPixmap::fromImage(imatge.imatge));
        break;
    // The logo stays as it was, and an earlier choice made in this window is kept with its flag.
    case ImatgeTriada::Efecte::Deixar:
        break;
    }
}

void Form15::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends this event both when the window gains and when it loses activation, hence the
    // second test. Coming back from another window, the logo chooser included, puts the focus on
    // the title again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_txTitol->setFocus();
}

void Form15::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_txTitol->setFocus();
}

}  // namespace shell
