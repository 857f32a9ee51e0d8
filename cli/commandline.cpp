#include "commandline.h"

#include "commandsupport.h"
#include "tetrahand_version.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace CommandLine {

namespace {

struct Command {
    const char *name;
    const char *summary;   // none for another spelling, which the usage leaves out
    std::function<int(const QStringList &arguments)> run;
    // Painting needs fonts, which come with the GUI application.
    bool paints = false;
};

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {"deal", "Deals random boards, or boards that satisfy a script, and writes them as PBN.", dealCommand},
        {"filter", "Keeps the boards of a hand record that satisfy a script.", filterCommand},
        {"analyze", "Adds double-dummy tables and par to the boards of a hand record.",
         [](const QStringList &arguments) { return analyzeCommand(arguments, QStringLiteral("analyze")); }},
        // The window's menu says "Analyse All".
        {"analyse", nullptr, [](const QStringList &arguments) { return analyzeCommand(arguments, QStringLiteral("analyse")); }},
        {"convert", "Converts a hand record between PBN and LIN.", convertCommand},
        {"auction", "Gives a board its auction, checked call by call, with its contract and declarer.",
         auctionCommand},
        {"rotate", "Turns the boards of a hand record so that a seat, or each declarer, sits South.", rotateCommand},
        {"leads", "Prints the tricks the defence takes on each opening lead.", leadsCommand},
        {"play", "Prints the double-dummy value of each card at a point of the play, or reviews a play.",
         playCommand},
        {"simulate", "Deals hands to a script and tells how often contracts make, or which lead pays best.",
         simulateCommand},
        {"merge-results", "Adds up the reports of the parts of a simulation.", mergeResultsCommand},
        {"print", "Prints a hand record to a PDF.", printCommand, true},
        {"image", "Draws one board as a PNG or SVG image.", imageCommand, true},
        {"show", "Writes one board as a text diagram.", showCommand},
    };
    return list;
}

QString usage()
{
    QString text = QStringLiteral(
        "Usage: tetrahand [FILE.pbn|FILE.lin...]\n"
        "       tetrahand COMMAND [OPTIONS]\n"
        "\n"
        "Without a command, starts the program, with each file open as a hand record.\n"
        "\n"
        "Commands (tetrahand COMMAND --help tells more):\n");
    // The summaries in one column, after the longest name.
    int width = 0;
    for (const Command &command : commands()) {
        if (command.summary)
            width = std::max(width, int(qstrlen(command.name)));
    }
    for (const Command &command : commands()) {
        if (command.summary)
            text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(command.name), -width).arg(QString::fromLatin1(command.summary));
    }
    text += QStringLiteral(
        "\n"
        "Options:\n"
        "  -h, --help     Shows this help and ends.\n"
        "  -v, --version  Shows the version and ends.\n");
    return text;
}

const Command *findCommand(const char *word)
{
    for (const Command &command : commands()) {
        if (qstrcmp(command.name, word) == 0)
            return &command;
    }
    return nullptr;
}

// Qt's start-up looks for the session's runtime folder, which the offscreen
// platform never uses; outside a login session (cron, ssh, a container) it
// would warn on every command.
QtMessageHandler &passedOn()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void withoutRuntimeFolderWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (passedOn())
        passedOn()(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

bool isTopOption(const char *word)
{
    for (const char *option : {"-h", "--help", "-v", "--version"}) {
        if (qstrcmp(word, option) == 0)
            return true;
    }
    return false;
}

}

bool isCommand(int argc, char **argv)
{
    if (argc < 2)
        return false;
    const char *first = argv[1];
    if (findCommand(first) || isTopOption(first))
        return true;
    // Any other option, or a word that is neither a command nor a file,
    // is a wrong command line: told here, without a window.
    if (first[0] == '-')
        return true;
    return !QFile::exists(QString::fromLocal8Bit(first)) && !QString::fromLocal8Bit(first).contains(u'.');
}

int run(int argc, char **argv)
{
    // A command that paints draws on the offscreen platform: no display is
    // needed, and none the user has is touched.
    const Command *painting = argc > 1 ? findCommand(argv[1]) : nullptr;
    std::unique_ptr<QCoreApplication> application;
    if (painting && painting->paints) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        passedOn() = qInstallMessageHandler(withoutRuntimeFolderWarning);
        application = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(passedOn());
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tetrahand"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(AppVersion::ShortText));
    const QStringList words = QCoreApplication::arguments();
    const QString first = words.value(1);
    if (first == QLatin1String("-h") || first == QLatin1String("--help"))
        return printTo(stdout, usage()) ? Success : Failure;
    if (first == QLatin1String("-v") || first == QLatin1String("--version"))
        return printTo(stdout, QStringLiteral("tetrahand %1\n").arg(QString::fromLatin1(AppVersion::ShortText))) ? Success : Failure;
    if (const Command *command = findCommand(argv[1]))
        return command->run(words.mid(2));
    printError(first.startsWith(u'-') ? QStringLiteral("unknown option '%1'.").arg(quoted(first))
                                      : QStringLiteral("unknown command '%1'.").arg(quoted(first)));
    printTo(stderr, usage());
    return Usage;
}

}
