// The benchmarks' toolkit: answers every message at once, so that the
// figures are the program's, not a person's.
#pragma once

#include "toolkit.h"

#include <QDateTime>

// Every dialog answers at once with a refusal or with nothing: Cancel, no printing, no integer,
// empty file names; only openUrl reports success, and quit does nothing, so a benchmark keeps
// running.
class SilentToolkit final : public Toolkit {
public:
    void messageBox(const QString &) override {}
    DialogButton messageDialog(const MessageDialogRequest &) override { return DialogButton::Cancel; }
    bool printDialog(QPrinter &, QWidget *) override { return false; }
    bool printPreview(QPrinter &, QWidget *, const PrintPreviewRequest &) override { return false; }
    bool openUrl(const QUrl &) override { return true; }
    std::optional<int> askInteger(const QString &, const QString &, int, int, int) override { return std::nullopt; }
    void beep() override {}
    // Only the clock stays real, so anything that stamps or measures time sees the true time.
    QDateTime now() override { return QDateTime::currentDateTime(); }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void quit(int) override {}
};
