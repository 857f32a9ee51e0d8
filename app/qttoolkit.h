#pragma once

#include "toolkit.h"

// The toolkit operations as the running program performs them, with Qt's
// own message boxes, print dialog and desktop services.
class QtToolkit final : public Toolkit {
public:
    void messageBox(const QString &text) override;
    DialogButton messageDialog(const MessageDialogRequest &request) override;
    bool printDialog(QPrinter &printer, QWidget *parent) override;
    bool printPreview(QPrinter &printer, QWidget *parent, const PrintPreviewRequest &request) override;
    bool openUrl(const QUrl &url) override;
    void beep() override;
    QDateTime now() override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override;
    std::optional<int> askInteger(const QString &title, const QString &label, int value, int minimum,
                                  int maximum) override;
    void quit(int exitCode) override;
};
