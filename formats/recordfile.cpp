#include "recordfile.h"

#include "charset.h"
#include "lin.h"
#include "safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>

namespace RecordFile {

namespace {

constexpr qint64 MiB = 1024 * 1024;
// Only the start of a file is looked at to tell its kind.
constexpr qsizetype SniffBytes = 64 * 1024;
// A file is read in pieces of this size: memory stays small whatever the
// length of its lines.
constexpr qsizetype PieceBytes = 64 * 1024;
// A file without tags is taken as a bare deal value only when it is short.
constexpr qint64 MaxBareDealBytes = 4096;

// The bytes to read, a piece at a time, from the start again when asked.
class Source {
public:
    virtual ~Source() = default;
    // The next piece; empty at the end or on a failure.
    virtual QByteArrayView next() = 0;
    virtual bool rewind() = 0;
    // How many bytes there are to read, as far as known beforehand.
    virtual qint64 size() const = 0;
    QString error;
};

class BytesSource : public Source {
public:
    explicit BytesSource(const QByteArray &bytes)
        : m_bytes(bytes)
    {
    }
    QByteArrayView next() override
    {
        const QByteArrayView piece = QByteArrayView(m_bytes).sliced(m_at, qMin(PieceBytes, m_bytes.size() - m_at));
        m_at += piece.size();
        return piece;
    }
    bool rewind() override
    {
        m_at = 0;
        return true;
    }
    qint64 size() const override { return m_bytes.size(); }

private:
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
};

class FileSource : public Source {
public:
    FileSource(QFile &file, const QString &shown)
        : m_file(file)
        , m_shown(shown)
        , m_piece(PieceBytes, Qt::Uninitialized)
    {
    }
    QByteArrayView next() override
    {
        // A file that grows while it is read stops at the limit all the same.
        if (m_total > PbnFile::MaxFileBytes)
            return {};
        const qint64 got = m_file.read(m_piece.data(), m_piece.size());
        if (got < 0) {
            error = QStringLiteral("The file \"%1\" could not be read: %2").arg(m_shown, m_file.errorString());
            return {};
        }
        m_total += got;
        return QByteArrayView(m_piece.constData(), got);
    }
    bool rewind() override
    {
        m_total = 0;
        if (m_file.seek(0))
            return true;
        error = QStringLiteral("The file \"%1\" could not be read: %2").arg(m_shown, m_file.errorString());
        return false;
    }
    qint64 size() const override { return m_file.size(); }

private:
    QFile &m_file;
    QString m_shown;
    QByteArray m_piece;
    qint64 m_total = 0;
};

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

ReadResult failed(ReadResult::Failure failure, const QString &error)
{
    ReadResult result;
    result.failure = failure;
    result.error = error;
    return result;
}

// Reads the source once in the encoding given, the boards going where the
// options say. False when the encoding turned out wrong and there is
// another to try.
bool readAs(Source &source, Format format, const Charset::Encoding &encoding, const ReadOptions &options,
            ReadResult &result)
{
    HandRecord &record = result.record;
    if (format == Format::Lin) {
        record = HandRecord::fresh();
    } else {
        record.encoding = encoding.name;
        record.byteOrderMark = encoding.byteOrderMark > 0;
    }
    const auto reachedLimit = [&] { return options.limit >= 0 && record.boards.size() >= options.limit; };
    const auto take = [&](RecordBoard &&board) {
        if (reachedLimit())
            return false;
        ++result.boardsRead;
        if (!options.keep || options.keep(board))
            record.boards << std::move(board);
        return !reachedLimit();
    };
    std::optional<PbnFile::Reader> pbn;
    std::optional<Lin::Reader> lin;
    if (format == Format::Pbn)
        pbn.emplace(record, result.problems, take);
    else
        lin.emplace(result.problems, take);
    const auto feed = [&](QByteArrayView utf8) { return pbn ? pbn->feed(utf8) : lin->feed(utf8); };

    // A list that doubles as it grows holds up to twice the room its boards
    // need, and for a moment the old room too: a whole record makes room
    // once, for as many boards as its first pieces promise.
    const bool wholeRecord = !options.keep && options.limit < 0;
    bool madeRoom = false;
    qint64 fed = 0;
    const auto makeRoom = [&] {
        constexpr qsizetype EnoughToTell = 64;
        if (madeRoom || !wholeRecord || record.boards.size() < EnoughToTell)
            return;
        madeRoom = true;
        const qint64 expected = record.boards.size() * qMax(source.size(), fed) / fed;
        record.boards.reserve(expected + expected / 32 + EnoughToTell);
    };

    Charset::ToUtf8 toUtf8(encoding);
    const bool canFallBack = Charset::fallback(encoding).has_value();
    bool reading = true;
    for (QByteArrayView piece = source.next(); reading && !piece.isEmpty(); piece = source.next()) {
        const QByteArray utf8 = toUtf8.convert(piece, false);
        if (toUtf8.failed() && canFallBack)
            return false;
        reading = feed(utf8);
        fed += piece.size();
        makeRoom();
    }
    if (reading) {
        const QByteArray rest = toUtf8.convert({}, true);
        if (toUtf8.failed() && canFallBack)
            return false;
        feed(rest);
    }
    if (!source.error.isEmpty()) {
        result = failed(ReadResult::Failure::Unreadable, source.error);
        return true;
    }
    if (pbn)
        pbn->finish();
    else
        lin->finish();
    // The first pieces may promise more boards than the file holds.
    if (madeRoom && record.boards.capacity() > record.boards.size() + record.boards.size() / 8)
        record.boards.squeeze();
    if (toUtf8.failed()) {
        result.problems.prepend(PbnFile::Problem{
            1, QStringLiteral("The file is not all %1: what could not be read is shown as \"\uFFFD\".")
                   .arg(QString::fromLatin1(encoding.name))});
    }
    if (lin && !lin->sawDeal()) {
        result = failed(ReadResult::Failure::NoLinDeal,
                        QStringLiteral("There is no deal in LIN form (\"md|\") in the text."));
    }
    return true;
}

ReadResult run(Source &source, const QString &path, const ReadOptions &options, std::optional<Format> forced)
{
    const QByteArray head = source.next().toByteArray();
    if (!source.error.isEmpty())
        return failed(ReadResult::Failure::Unreadable, source.error);
    const Format format = forced ? *forced : formatOf(head, path);
    std::optional<Charset::Encoding> encoding = Charset::choose(head);
    ReadResult result;
    for (;;) {
        result = ReadResult();
        if (!source.rewind())
            return failed(ReadResult::Failure::Unreadable, source.error);
        // A keep that counts starts from nothing again.
        const ReadOptions attempt = options;
        if (readAs(source, format, *encoding, attempt, result))
            break;
        encoding = Charset::fallback(*encoding);
    }
    result.format = format;
    if (result.failure == ReadResult::Failure::NoLinDeal && !path.isEmpty()) {
        result.error = QStringLiteral("The file \"%1\" holds no deal in LIN form (no \"md|\").").arg(shownPath(path));
    }
    return result;
}

}

bool hasLinExtension(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("lin"), Qt::CaseInsensitive) == 0;
}

Format formatOf(const QByteArray &bytes, const QString &path)
{
    const QByteArrayView start = QByteArrayView(bytes).first(qMin(bytes.size(), SniffBytes));
    const Charset::Encoding encoding = Charset::choose(start);
    const QString text = encoding.kind == Charset::Encoding::Kind::Other
        ? QStringDecoder(encoding.other).decode(start)
        : QString::fromLatin1(start);
    // A PBN tag opens a line: "[Name "; LIN pairs are a short key and a pipe.
    static const QRegularExpression tag(QStringLiteral("(^|\\n)\\s*\\[[A-Za-z][A-Za-z0-9_]*\\s+\""));
    static const QRegularExpression pair(QStringLiteral("(^|[\\n|])\\s*(md|pn|sv|ah|mb|pc|qx|rh|st|vg|rs|pg|nt)\\|"),
                                         QRegularExpression::CaseInsensitiveOption);
    const qsizetype tagAt = text.indexOf(tag);
    const qsizetype pairAt = text.indexOf(pair);
    if (tagAt >= 0 && (pairAt < 0 || tagAt < pairAt))
        return Format::Pbn;
    if (pairAt >= 0)
        return Format::Lin;
    return hasLinExtension(path) ? Format::Lin : Format::Pbn;
}

ReadResult parse(const QByteArray &bytes, const QString &path, const ReadOptions &options)
{
    BytesSource source(bytes);
    return run(source, path, options, std::nullopt);
}

ReadResult parseAs(Format format, const QByteArray &bytes, const ReadOptions &options)
{
    BytesSource source(bytes);
    return run(source, QString(), options, format);
}

namespace {

// Opens the file for reading: only a regular file no larger than the limit.
// Nothing when it is open, else why not.
std::optional<ReadResult> open(const QString &path, QFile &file)
{
    using Failure = ReadResult::Failure;
    const QString shown = shownPath(path);
    const auto tooLarge = [&](qint64 size) {
        const qint64 mib = qMax((size + MiB / 2) / MiB, PbnFile::MaxFileBytes / MiB + 1);
        return failed(Failure::TooLarge, QStringLiteral("The file \"%1\" is too large to read deals from: it has %2 MB; "
                                                        "at most %3 MB are read.")
                                             .arg(shown, QString::number(mib),
                                                  QString::number(PbnFile::MaxFileBytes / MiB)));
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return failed(Failure::Missing, QStringLiteral("The file \"%1\" does not exist.").arg(shown));
    if (info.isFile() && info.size() > PbnFile::MaxFileBytes)
        return tooLarge(info.size());
    const SafeFile::Opened opened = SafeFile::openRegular(path, file);
    switch (opened.problem) {
    case SafeFile::Opened::Problem::None:
        break;
    case SafeFile::Opened::Problem::NotRegular:
        return failed(Failure::NotAFile,
                      QStringLiteral("The file \"%1\" is not a file of deals: it is not a regular file.").arg(shown));
    case SafeFile::Opened::Problem::CannotOpen:
        return failed(Failure::Unreadable,
                      QStringLiteral("The file \"%1\" could not be opened: %2").arg(shown, opened.error));
    case SafeFile::Opened::Problem::CannotRead:
        return failed(Failure::Unreadable,
                      QStringLiteral("The file \"%1\" could not be read: %2").arg(shown, opened.error));
    }
    if (opened.size > PbnFile::MaxFileBytes)
        return tooLarge(opened.size);
    return std::nullopt;
}

}

ReadResult read(const QString &path, const ReadOptions &options)
{
    QFile file;
    if (std::optional<ReadResult> refused = open(path, file))
        return std::move(*refused);
    FileSource source(file, shownPath(path));
    return run(source, path, options, std::nullopt);
}

namespace {

// Keeps the first board that has a deal, and nothing else.
ReadOptions firstWithDeal()
{
    ReadOptions options;
    options.keep = [kept = false](const RecordBoard &board) mutable {
        if (kept || !board.hasTag(QStringLiteral("Deal")))
            return false;
        return kept = true;
    };
    return options;
}

// The deal of what was read. `text` is what a bare deal value is read from
// when no board has a deal; `noDeal` what is said when the text is too long
// to be one.
FirstDeal firstDealOf(const ReadResult &read, const std::function<QString()> &text, const QString &noDeal)
{
    FirstDeal found;
    found.boards = read.boardsRead;
    if (!read.record.boards.isEmpty()) {
        const RecordBoard &board = read.record.boards.first();
        found.parsed = Pbn::parseDealValue(board.value(QStringLiteral("Deal")), false);
        found.conditions = board.conditions();
        return found;
    }
    if (!noDeal.isEmpty())
        found.parsed.error = noDeal;
    else
        found.parsed = Pbn::parseDeal(text());
    return found;
}

}

FirstDeal firstDeal(const QString &path)
{
    QFile file;
    std::optional<ReadResult> read = open(path, file);
    if (read) {
        FirstDeal found;
        // The file dialog offers files that are there: one gone by the time
        // it is opened could not be opened.
        found.parsed.error = read->failure == ReadResult::Failure::Missing
            ? QStringLiteral("The file \"%1\" could not be opened: %2")
                  .arg(shownPath(path), QString::fromLocal8Bit(std::strerror(ENOENT)))
            : read->error;
        return found;
    }
    // A short file may be a bare deal value: it is read whole, and read
    // once all the same.
    const bool whole = file.size() <= MaxBareDealBytes;
    QByteArray bytes;
    if (whole) {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            FirstDeal found;
            found.parsed.error =
                QStringLiteral("The file \"%1\" could not be read: %2").arg(shownPath(path), file.errorString());
            return found;
        }
        BytesSource source(bytes);
        read = run(source, path, firstWithDeal(), std::nullopt);
    } else {
        FileSource source(file, shownPath(path));
        read = run(source, path, firstWithDeal(), std::nullopt);
    }
    if (!read->ok() && read->failure != ReadResult::Failure::NoLinDeal) {
        FirstDeal found;
        found.parsed.error = read->error;
        return found;
    }
    const QString noDeal = whole ? QString() : QStringLiteral("The file \"%1\" has no [Deal] tag.").arg(shownPath(path));
    return firstDealOf(*read, [&] { return Charset::decoded(bytes); }, noDeal);
}

FirstDeal firstDealOfText(const QString &text)
{
    const ReadResult read = parse(text.toUtf8(), QString(), firstWithDeal());
    return firstDealOf(read, [&] { return text; }, QString());
}

}
