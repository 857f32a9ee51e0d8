#include "qttoolkit.h"

#include "startup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace {

QIcon dialogIcon(MessageDialogRequest::Icon icon, const QStyle *style)
{
    switch (icon) {
    case MessageDialogRequest::Icon::Note: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case MessageDialogRequest::Icon::Caution: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case MessageDialogRequest::Icon::Stop: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MessageDialogRequest::Icon::Question: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MessageDialogRequest::Icon::None: break;
    }
    return {};
}

QLabel *plainLabel(const QString &text)
{
    auto *label = new QLabel(text);
    // Texts may come from outside (the update feed): never guess rich text.
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}

void QtToolkit::messageBox(const QString &text)
{
    QMessageBox box(QApplication::activeWindow());
    // The program's name, not the application's display name: setting one
    // would add it to the title bar of every window.
    box.setWindowTitle(QString::fromLatin1(Startup::ProgramName));
    // Texts may come from outside (the update feed): never guess rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

DialogButton QtToolkit::messageDialog(const MessageDialogRequest &request)
{
    // A message box sizes itself to its whole text and cannot scroll, so a
    // long explanation (release notes from the update feed) would push the
    // buttons off the screen. Here the explanation scrolls and the dialog
    // never grows beyond the screen.
    QWidget *parent = QApplication::activeWindow();
    QDialog dialog(parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(request.title);
    dialog.setSizeGripEnabled(true);

    QStyle *style = dialog.style();
    const QIcon icon = dialogIcon(request.icon, style);
    auto *iconLabel = new QLabel;
    if (!icon.isNull()) {
        const int extent = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
        iconLabel->setPixmap(icon.pixmap(extent, extent));
    }
    QLabel *message = plainLabel(request.message);
    QLabel *explanation = plainLabel(request.explanation);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(explanation);
    scroll->setVisible(!request.explanation.isEmpty());

    auto *buttons = new QDialogButtonBox;
    QPushButton *action = buttons->addButton(QDialogButtonBox::Ok);
    if (!request.actionCaption.isEmpty())
        action->setText(request.actionCaption);
    QPushButton *alternate = nullptr;
    if (request.alternateVisible)
        alternate = buttons->addButton(request.alternateCaption, QDialogButtonBox::ActionRole);
    QPushButton *cancel = nullptr;
    if (request.cancelVisible) {
        cancel = buttons->addButton(QDialogButtonBox::Cancel);
        if (!request.cancelCaption.isEmpty())
            cancel->setText(request.cancelCaption);
    }
    action->setDefault(true);
    const QAbstractButton *pressed = nullptr;
    QObject::connect(buttons, &QDialogButtonBox::clicked, &dialog, [&](QAbstractButton *button) {
        pressed = button;
        dialog.accept();
    });

    auto *layout = new QGridLayout(&dialog);
    layout->addWidget(iconLabel, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(message, 0, 1);
    layout->addWidget(scroll, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);

    // Text as wide as a message box's; the explanation gets the height it
    // needs up to half the screen, and scrolls beyond that.
    const QRect screen = (parent ? parent->screen() : dialog.screen())->availableGeometry();
    const int textWidth = qMin(dialog.fontMetrics().averageCharWidth() * 60, screen.width() / 2);
    message->setMinimumWidth(textWidth);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    scroll->setMinimumWidth(textWidth + scrollBar);
    scroll->setMinimumHeight(qMin(explanation->heightForWidth(textWidth), screen.height() / 2));
    // What the window frame adds is not known before it is shown; a title
    // bar's worth is left for it.
    const int frame = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog) + 8;
    dialog.setMaximumSize(screen.width() - frame, screen.height() - frame);

    dialog.exec();

    if (alternate && pressed == alternate)
        return DialogButton::Alternate;
    if (pressed == action)
        return DialogButton::Action;
    // Cancel, Escape or the close box.
    return DialogButton::Cancel;
}

bool QtToolkit::printDialog(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    // Print Help always prints the whole text; a page range would be ignored.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

bool QtToolkit::printPreview(QPrinter &printer, QWidget *parent, const PrintPreviewRequest &request)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(request.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&request](QPrinter *pages) { request.paint(*pages); });
    auto *preview = dialog.findChild<QPrintPreviewWidget *>();
    if (request.controls && preview) {
        QWidget *controls = request.controls(&dialog, [preview] { preview->updatePreview(); });
        // The dialog keeps its tool bar and pages in a main window of its
        // own: the controls go in a panel at its side, else under the pages.
        if (auto *inside = dialog.findChild<QMainWindow *>()) {
            auto *panel = new QDockWidget(QStringLiteral("Layout"), inside);
            panel->setObjectName(QStringLiteral("PrintPreviewLayout"));
            panel->setFeatures(QDockWidget::NoDockWidgetFeatures);
            panel->setWidget(controls);
            inside->addDockWidget(Qt::RightDockWidgetArea, panel);
        } else if (dialog.layout()) {
            dialog.layout()->addWidget(controls);
        }
    }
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
