#pragma once

#include "toolkit.h"

#include <QList>
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <memory>

// Stands in for the person at the screen: records every toolkit call in
// order and answers dialogs as the test scripted. Nothing here blocks.
class RecordingToolkit final : public Toolkit {
public:
    QStringList calls;           // one line per call, in order
    QStringList messages;        // texts of the message boxes, in order
    QList<MessageDialogRequest> dialogs;
    QList<int> quitCodes;

    // Runs while a message box "is on screen", to look at the program then.
    std::function<void(const QString &)> onMessage;
    // Runs while any other dialog "is on screen", given the call's line: a
    // modal dialog runs the event loop, so the program goes on behind it.
    std::function<void(const QString &)> onDialog;
    // Answers for the next message dialogs and print dialogs, first first;
    // when they run out a dialog is cancelled.
    QList<DialogButton> dialogAnswers;
    QList<bool> printAnswers;
    // Answers for the next print previews: whether the user prints from
    // it. Printed, the pages go to printToFile as the preview draws them.
    QList<bool> previewAnswers;
    // While a preview "is on screen": its controls, and how many times they
    // had the pages drawn again.
    QWidget *previewControls = nullptr;
    int previewRedraws = 0;
    QStringList fileAnswers;     // paths the file dialogs answer; "" cancels
    QDateTime fixedNow = QDateTime(QDate(2026, 12, 12), QTime(14, 5));
    // Where an accepted print dialog sends a printer that has no file yet.
    QString printToFile;

    void clear()
    {
        calls.clear();
        messages.clear();
        dialogs.clear();
        quitCodes.clear();
        onMessage = nullptr;
        onDialog = nullptr;
        dialogAnswers.clear();
        printAnswers.clear();
        previewAnswers.clear();
        previewRedraws = 0;
        fileAnswers.clear();
        urlsOpen = true;
        integerAnswers.clear();
    }

    void messageBox(const QString &text) override
    {
        calls << QStringLiteral("messageBox: ") + text;
        messages << text;
        if (onMessage)
            onMessage(text);
    }
    DialogButton messageDialog(const MessageDialogRequest &request) override
    {
        called(QStringLiteral("messageDialog: ") + request.message);
        dialogs << request;
        return dialogAnswers.isEmpty() ? DialogButton::Cancel : dialogAnswers.takeFirst();
    }
    bool printDialog(QPrinter &printer, QWidget *) override
    {
        called(QStringLiteral("printDialog"));
        const bool accepted = printAnswers.isEmpty() ? false : printAnswers.takeFirst();
        // Like choosing "Print to File": a test never reaches a real printer.
        if (accepted && printer.outputFileName().isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToFile);
        }
        return accepted;
    }
    bool printPreview(QPrinter &printer, QWidget *, const PrintPreviewRequest &request) override
    {
        std::unique_ptr<QWidget> controls(request.controls ? request.controls(nullptr, [this] { ++previewRedraws; })
                                                           : nullptr);
        previewControls = controls.get();
        called(QStringLiteral("printPreview: ") + request.title);
        previewControls = nullptr;
        const bool printed = previewAnswers.isEmpty() ? false : previewAnswers.takeFirst();
        if (printed) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToFile);
            request.paint(printer);
        }
        return printed;
    }
    // Whether a browser or mail program takes the addresses.
    bool urlsOpen = true;
    bool openUrl(const QUrl &url) override
    {
        calls << QStringLiteral("openUrl: ") + url.toString();
        return urlsOpen;
    }
    void beep() override { calls << QStringLiteral("beep"); }
    QDateTime now() override
    {
        calls << QStringLiteral("now");
        return fixedNow;
    }
    QString openFileName(const QString &caption, const QString &, const QString &) override
    {
        called(QStringLiteral("openFileName: ") + caption);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QString saveFileName(const QString &caption, const QString &, const QString &) override
    {
        called(QStringLiteral("saveFileName: ") + caption);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    QList<int> integerAnswers;   // answers for askInteger; when they run out it is cancelled
    std::optional<int> askInteger(const QString &title, const QString &, int, int minimum, int maximum) override
    {
        called(QStringLiteral("askInteger: ") + title);
        if (integerAnswers.isEmpty())
            return std::nullopt;
        return qBound(minimum, integerAnswers.takeFirst(), maximum);
    }
    void quit(int exitCode) override
    {
        calls << QStringLiteral("quit: %1").arg(exitCode);
        quitCodes << exitCode;
    }

private:
    void called(const QString &line)
    {
        calls << line;
        if (onDialog)
            onDialog(line);
    }
};
