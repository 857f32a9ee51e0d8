/*
 * Converts one hand record between PBN and LIN. It checks the command line, requires IN and OUT
 * each to end in .pbn or .lin (standard input as IN is exempt), and refuses an OUT that is also
 * IN. It then reads the record and writes it in the format OUT's extension picks. A damaged record
 * is still written whole, as far as it could be read, and the command then ends with Failure.
 */
#include "commandsupport.h"

#include "recordfile.h"

#include <QCommandLineParser>

namespace CommandLine {

// tetrahand convert IN -o OUT, each .pbn or .lin
int convertCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Converts a hand record between PBN and LIN, as the files' "
                                                    "extensions (.pbn, .lin) say. A PBN file written as PBN comes out "
                                                    "as the Hand Record window saves it."));
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The hand record to read, .pbn or .lin; - for standard input."));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("The file to write, .pbn or .lin."), QStringLiteral("OUT"));
    parser.addOption(output);
    if (const auto status = parse(parser, QStringLiteral("convert"), arguments))
        return *status;
    auto wrong = [&parser](const QString &what) { return usageError(parser, QStringLiteral("convert"), what); };
    const QStringList files = parser.positionalArguments();
    // Exactly one IN; none or several is a usage error.
    if (files.size() != 1)
        return wrong(QStringLiteral("convert reads one file."));
    const QString in = files.first();
    const QString out = parser.value(output);
    if (out.isEmpty())
        return wrong(QStringLiteral("convert needs the file to write: -o OUT.pbn or -o OUT.lin."));
    // Both paths are checked before anything is read, so a wrong extension on OUT costs no
    // reading.
    for (const QString &path : {in, out}) {
        // What standard input holds is told by its content.
        if (path == in && isStandardInput(in))
            continue;
        // A wrong extension on either file is a usage error, named by the file's shown path.
        if (!isPbnPath(path) && !RecordFile::hasLinExtension(path))
            return wrong(QStringLiteral("%1 is neither a .pbn nor a .lin file.").arg(shownPath(path)));
    }

    if (const auto refused = refuseOutputOverInput(parser, QStringLiteral("convert"), {in}, out))
        return *refused;
    const std::optional<CommandRecord> read = readRecord(in);
    if (!read)
        return Failure;
    // writeRecord has already told why the write failed.
    if (writeRecord(out, read->record) != Success)
        return Failure;
    // Failure when the record had problems, even though OUT was written.
    return read->status();
}

}
