#include "qttoolkit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(MessageDialogRequest::Icon icon)
{
    switch (icon) {
    case MessageDialogRequest::Icon::Note: return QMessageBox::Information;
    case MessageDialogRequest::Icon::Caution: return QMessageBox::Warning;
    case MessageDialogRequest::Icon::Stop: return QMessageBox::Critical;
    case MessageDialogRequest::Icon::Question: return QMessageBox::Question;
    case MessageDialogRequest::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

}

void QtToolkit::messageBox(const QString &text)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    // Texts may come from outside (the update feed): never guess rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

DialogButton QtToolkit::messageDialog(const MessageDialogRequest &request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    // The explanation can come from the update feed: setTextFormat above
    // covers only the main text, so the smaller text's label is told too.
    if (auto *info = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        info->setTextFormat(Qt::PlainText);
        info->setOpenExternalLinks(false);
    }
    box.setIcon(boxIcon(request.icon));

    QPushButton *action = box.addButton(QMessageBox::Ok);
    if (!request.actionCaption.isEmpty())
        action->setText(request.actionCaption);
    QPushButton *alternate = nullptr;
    if (request.alternateVisible)
        alternate = box.addButton(request.alternateCaption, QMessageBox::ActionRole);
    QPushButton *cancel = nullptr;
    if (request.cancelVisible) {
        cancel = box.addButton(QMessageBox::Cancel);
        if (!request.cancelCaption.isEmpty())
            cancel->setText(request.cancelCaption);
    }
    box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();

    const QAbstractButton *pressed = box.clickedButton();
    if (alternate && pressed == alternate)
        return DialogButton::Alternate;
    if (pressed == action)
        return DialogButton::Action;
    return DialogButton::Cancel;
}

bool QtToolkit::printDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // Print Help always prints the whole text; a page range would be ignored.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

bool QtToolkit::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void QtToolkit::beep()
{
    QApplication::beep();
}

QDateTime QtToolkit::now()
{
    return QDateTime::currentDateTime();
}

QString QtToolkit::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString QtToolkit::saveFileName(const QString &caption, const QString &suggested, const QString &filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
}

std::optional<int> QtToolkit::askInteger(const QString &title, const QString &label, int value, int minimum,
                                         int maximum)
{
    bool ok = false;
    const int answer = QInputDialog::getInt(QApplication::activeWindow(), title, label, value, minimum, maximum, 1, &ok);
    return ok ? std::optional<int>(answer) : std::nullopt;
}

void QtToolkit::quit(int exitCode)
{
    QCoreApplication::exit(exitCode);
}
