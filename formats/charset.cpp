#include "charset.h"

#include <QRegularExpression>

namespace Charset {

namespace {

// The declaration is looked for in the first few "%" lines only.
constexpr qsizetype DeclarationBytes = 4096;

// How many bytes at the end of the text belong to a character that is not
// complete yet: a lead byte whose continuation bytes have not all come.
qsizetype incompleteTail(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const auto c = uchar(bytes.at(n - back));
        if ((c & 0xC0) == 0x80)
            continue;   // a continuation byte: look further back
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

// The length of the encoding's code unit.
qsizetype unitBytes(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE:
        return 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE:
        return 4;
    default:
        return 1;
    }
}

// Whether every whole four-byte unit of the bytes is a character: Qt's
// decoder takes a unit above U+10FFFF for another character without a
// word, and the file would be written back otherwise than it came. The
// bytes of a unit cut at the end are kept for the next piece.
bool utf32UnitsValid(QByteArray &carry, QByteArrayView piece, bool bigEndian)
{
    carry.append(piece);
    const qsizetype whole = carry.size() / 4 * 4;
    bool valid = true;
    for (qsizetype i = 0; i < whole && valid; i += 4) {
        const auto byte = [&](int k) { return quint32(uchar(carry.at(i + (bigEndian ? 3 - k : k)))); };
        const quint32 unit = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        valid = unit <= 0x10FFFF && !(unit >= 0xD800 && unit <= 0xDFFF);
    }
    carry.remove(0, whole);
    return valid;
}

void appendLatin1AsUtf8(QByteArray &out, QByteArrayView bytes)
{
    for (const char c : bytes) {
        const auto u = uchar(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
}

}

Encoding choose(QByteArrayView head)
{
    Encoding encoding;
    if (const auto bom = QStringConverter::encodingForData(head)) {
        // The decoder drops the mark; UTF-8's is left out by hand.
        encoding.kind = *bom == QStringConverter::Utf8 ? Encoding::Kind::Utf8 : Encoding::Kind::Other;
        encoding.other = *bom;
        encoding.name = QStringConverter::nameForEncoding(*bom);
        encoding.byteOrderMark = *bom == QStringConverter::Utf8 ? 3
            : (*bom == QStringConverter::Utf32LE || *bom == QStringConverter::Utf32BE) ? 4
                                                                                          : 2;
        return encoding;
    }
    static const QRegularExpression charset(QStringLiteral(R"(^%.*charset\s*=\s*"?([A-Za-z0-9_.:-]+))"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(head.first(qMin(head.size(), DeclarationBytes))));
    if (!match.hasMatch())
        return encoding;
    const std::optional<QStringConverter::Encoding> declared =
        QStringConverter::encodingForName(match.captured(1).toLatin1().constData());
    if (!declared || *declared == QStringConverter::Utf8)
        return encoding;
    encoding.kind = *declared == QStringConverter::Latin1 ? Encoding::Kind::Latin1 : Encoding::Kind::Other;
    encoding.other = *declared;
    encoding.name = QStringConverter::nameForEncoding(*declared);
    return encoding;
}

std::optional<Encoding> fallback(const Encoding &failed)
{
    if (failed.kind == Encoding::Kind::Latin1)
        return std::nullopt;
    if (failed.kind == Encoding::Kind::Other)
        return failed.byteOrderMark > 0 ? std::nullopt : std::optional<Encoding>(Encoding());
    Encoding latin1;
    latin1.kind = Encoding::Kind::Latin1;
    latin1.other = QStringConverter::Latin1;
    latin1.name = "ISO-8859-1";
    return latin1;
}

ToUtf8::ToUtf8(const Encoding &encoding)
    : m_encoding(encoding)
    // The mark is skipped above, by count; a second one is text, and is
    // kept so that the file is written back as it came.
    , m_decoder(encoding.other, QStringConverter::Flag::ConvertInitialBom)
    , m_skip(encoding.byteOrderMark)
{
}

QByteArray ToUtf8::convert(QByteArrayView piece, bool last)
{
    if (m_failed && m_encoding.kind == Encoding::Kind::Utf8)
        return {};
    if (m_skip > 0) {
        const qsizetype skipped = qMin(m_skip, piece.size());
        piece = piece.sliced(skipped);
        m_skip -= skipped;
    }
    QByteArray out;
    switch (m_encoding.kind) {
    case Encoding::Kind::Utf8: {
        QByteArray bytes = std::exchange(m_carry, QByteArray());
        bytes.append(piece);
        const qsizetype tail = last ? 0 : incompleteTail(bytes);
        if (tail > 0) {
            m_carry = bytes.right(tail);
            bytes.chop(tail);
        }
        if (!bytes.isValidUtf8()) {
            m_failed = true;
            return {};
        }
        return bytes;
    }
    case Encoding::Kind::Latin1:
        out.reserve(piece.size() + piece.size() / 8);
        appendLatin1AsUtf8(out, piece);
        return out;
    case Encoding::Kind::Other: {
        if (unitBytes(m_encoding.other) == 4) {
            const bool bigEndian = m_encoding.other == QStringConverter::Utf32BE;
            m_failed = !utf32UnitsValid(m_carry, piece, bigEndian) || m_failed;
        }
        QString text = std::exchange(m_high, QString()) + m_decoder.decode(piece);
        m_bytes += piece.size();
        // A pair of surrogates may come in two pieces.
        if (!last && !text.isEmpty() && text.back().isHighSurrogate()) {
            m_high = text.back();
            text.chop(1);
        }
        // A surrogate without its pair has no UTF-8.
        m_failed = m_failed || !QStringView(text).isValidUtf16();
        // The decoder keeps a character cut at the end for the next piece,
        // and says nothing when there is none.
        m_failed = m_failed || m_decoder.hasError() || (last && m_bytes % unitBytes(m_encoding.other) != 0);
        return text.toUtf8();
    }
    }
    return out;
}

QString fromUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder(utf8);
}

QString decoded(const QByteArray &bytes)
{
    for (std::optional<Encoding> encoding = choose(bytes); encoding; encoding = fallback(*encoding)) {
        ToUtf8 toUtf8(*encoding);
        const QByteArray utf8 = toUtf8.convert(bytes, true);
        if (!toUtf8.failed() || !fallback(*encoding))
            return QString::fromUtf8(utf8);
    }
    return QString::fromLatin1(bytes);
}

}
