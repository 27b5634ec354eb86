#pragma once

#include <QList>
#include <QMessageBox>
#include <QQueue>
#include <QString>
#include <memory>

class QWidget;

namespace common {

// What a window asks of the user through a message box or a file dialog. Every message box and
// file dialog of the program goes through Dialogs, so that a test can put a scripted backend in
// place and answer for the user.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;

    // Shows a message and returns the button chosen (the default button when the box is closed
    // without a choice).
    virtual QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                                   const QString &text, QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton) = 0;
    // The file chosen, or "" when the dialog is cancelled. filter uses the "Description|*.ext"
    // form of the program's dialogs or Qt's "Description (*.ext)" form.
    virtual QString getOpenFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter) = 0;
    virtual QString getSaveFileName(QWidget *parent, const QString &title, const QString &dir,
                                    const QString &filter) = 0;
    // A folder, or "" when cancelled.
    virtual QString getExistingDirectory(QWidget *parent, const QString &title, const QString &dir) = 0;
};

// The width a window needs for the window system to draw its caption whole: the caption in a title
// bar's font (bold and somewhat larger than the program's) beside the window's icon and the title
// bar's buttons; never more than the screen's width.
int ampleTitol(const QString &titol, const QWidget *finestra);

// The dialogs on screen: QMessageBox and QFileDialog. A message box is at least as wide as its
// caption needs.
class WidgetDialogBackend : public DialogBackend {
public:
    QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override;
    QString getOpenFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString getSaveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString getExistingDirectory(QWidget *parent, const QString &title, const QString &dir) override;
};

// Answers given in advance, for tests. Every question is recorded; a message box with no answer
// queued returns its default button (or its first button when it has none), a file dialog with
// no answer queued returns "" (cancelled).
class ScriptedDialogBackend : public DialogBackend {
public:
    enum class Kind { Message, OpenFile, SaveFile, Directory };
    struct Asked {
        Kind kind = Kind::Message;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;  // message text; "" for file dialogs
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString dir;
        QString filter;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;  // message boxes
        QString fileAnswer;                                           // file dialogs
    };

    QQueue<QMessageBox::StandardButton> buttonAnswers;
    QQueue<QString> fileAnswers;
    QList<Asked> asked;

    void answerButton(QMessageBox::StandardButton b) { buttonAnswers.enqueue(b); }
    void answerFile(const QString &path) { fileAnswers.enqueue(path); }
    // The message boxes asked, in order.
    QList<Asked> messages() const;
    // The last message box asked; an empty record when none.
    Asked lastMessage() const;
    void clear();

    QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton) override;
    QString getOpenFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString getSaveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override;
    QString getExistingDirectory(QWidget *parent, const QString &title, const QString &dir) override;

private:
    QString nextFile(Kind kind, const QString &title, const QString &dir, const QString &filter);
};

// The one entry point for message boxes and file dialogs.
class Dialogs {
public:
    // The backend in use (the widget backend unless another was installed).
    static DialogBackend &backend();
    // Installs a backend; nullptr puts the widget backend back. The caller keeps ownership and
    // must uninstall it before it is destroyed.
    static void setBackend(DialogBackend *backend);

    static QMessageBox::StandardButton message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                               const QString &text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QString openFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
    static QString saveFile(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
    static QString directory(QWidget *parent, const QString &title, const QString &dir);

    // "Description|*.a;*.b|Other|*.c" turned into Qt's "Description (*.a *.b);;Other (*.c)"; a
    // filter already in Qt's form is returned unchanged.
    static QString qtFilter(const QString &filter);
};

// Installs a scripted backend for the lifetime of the object (tests).
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs() { Dialogs::setBackend(&backend); }
    ~ScopedScriptedDialogs() { Dialogs::setBackend(nullptr); }
    ScopedScriptedDialogs(const ScopedScriptedDialogs &) = delete;
    ScopedScriptedDialogs &operator=(const ScopedScriptedDialogs &) = delete;
    ScriptedDialogBackend *operator->() { return &backend; }
    ScriptedDialogBackend backend;
};

}  // namespace common
