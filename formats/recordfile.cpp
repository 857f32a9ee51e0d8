#include "recordfile.h"

#include "lin.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace RecordFile {

namespace {

// Only the start of a file is looked at to tell its kind.
constexpr qsizetype SniffBytes = 64 * 1024;

}

ReadResult parseAll(const QByteArray &bytes, const QString &path);

namespace {

}

bool hasLinExtension(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("lin"), Qt::CaseInsensitive) == 0;
}

Format formatOf(const QByteArray &bytes, const QString &path)
{
    const QByteArray start = bytes.left(SniffBytes);
    // A PBN tag opens a line: "[Name "; LIN pairs are a short key and a pipe.
    static const QRegularExpression tag(QStringLiteral("(^|\\n)\\s*\\[[A-Za-z][A-Za-z0-9_]*\\s+\""));
    static const QRegularExpression pair(QStringLiteral("(^|[\\n|])\\s*(md|pn|sv|ah|mb|pc|qx|rh|st|vg|rs|pg|nt)\\|"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = QString::fromLatin1(start);
    const qsizetype tagAt = text.indexOf(tag);
    const qsizetype pairAt = text.indexOf(pair);
    if (tagAt >= 0 && (pairAt < 0 || tagAt < pairAt))
        return Format::Pbn;
    if (pairAt >= 0)
        return Format::Lin;
    return hasLinExtension(path) ? Format::Lin : Format::Pbn;
}

namespace {

void applyOptions(HandRecord &record, const ReadOptions &options)
{
    if (!options.keep && options.limit < 0)
        return;
    QList<RecordBoard> kept;
    for (const RecordBoard &board : std::as_const(record.boards)) {
        if (options.limit >= 0 && kept.size() >= options.limit)
            break;
        if (!options.keep || options.keep(board))
            kept << board;
    }
    record.boards = kept;
}

}

ReadResult parse(const QByteArray &bytes, const QString &path, const ReadOptions &options)
{
    ReadResult result = parseAll(bytes, path);
    applyOptions(result.record, options);
    return result;
}

ReadResult parseAll(const QByteArray &bytes, const QString &path)
{
    ReadResult result;
    result.format = formatOf(bytes, path);
    if (result.format == Format::Pbn) {
        PbnFile::ReadResult pbn = PbnFile::parse(bytes);
        result.record = std::move(pbn.record);
        result.problems = std::move(pbn.problems);
        result.error = pbn.error;
        return result;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    Lin::ReadResult lin = Lin::readLin(text);
    result.record = std::move(lin.record);
    result.problems = std::move(lin.problems);
    if (!lin.ok()) {
        result.error = path.isEmpty() ? lin.error
                                      : QStringLiteral("The file \"%1\" holds no deal in LIN form (no \"md|\").")
                                            .arg(QDir::toNativeSeparators(path));
    }
    return result;
}

ReadResult read(const QString &path, const ReadOptions &options)
{
    QByteArray bytes;
    ReadResult result;
    result.error = PbnFile::readBytes(path, bytes);
    if (!result.ok())
        return result;
    return parse(bytes, path, options);
}

}
