// The characters of a hand-record file, whatever its encoding, as UTF-8:
// the form every reader of bridge files here works on. A byte order mark
// tells UTF-8, UTF-16 and UTF-32; else a charset declared in a "%" line
// near the start; else the file is UTF-8 when its bytes are valid UTF-8,
// and ISO-8859-1 otherwise, which reads any bytes and writes them back
// unchanged. A declared UTF-8 that the bytes break is read the same way as
// no declaration: the file stays byte for byte what it was.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <optional>

namespace Charset {

struct Encoding {
    enum class Kind { Utf8, Latin1, Other };
    Kind kind = Kind::Utf8;
    QStringConverter::Encoding other = QStringConverter::Utf8;   // for Kind::Other
    QByteArray name = "UTF-8";      // as the hand record keeps it
    qsizetype byteOrderMark = 0;    // its length in bytes, 0 when none
};

// The encoding the start of a file tells.
Encoding choose(QByteArrayView head);
// What to read the file as when the encoding chosen turns out wrong: a
// declared encoding gives way to reading as if nothing were declared, UTF-8
// to ISO-8859-1. Nothing when there is no other way: a file whose byte
// order mark says UTF-16 or UTF-32 is read on, what cannot be read replaced.
std::optional<Encoding> fallback(const Encoding &failed);

// UTF-8 as text, a zero-width no-break space at its start kept: by then
// the file's own mark has been taken off, and what is left is text.
QString fromUtf8(QByteArrayView utf8);

// The text of bytes in memory, read as a file of them would be.
QString decoded(const QByteArray &bytes);

// Turns a file's bytes, given in pieces of any size, into UTF-8.
class ToUtf8 {
public:
    explicit ToUtf8(const Encoding &encoding);
    // The UTF-8 of the next piece; a character cut at its end comes with
    // the next piece, or as a failure when this is the last.
    QByteArray convert(QByteArrayView piece, bool last);
    // Whether a byte was met that the encoding cannot read. UTF-8 converts
    // nothing more from then on; the others go on, what they cannot read
    // replaced.
    bool failed() const { return m_failed; }

private:
    Encoding m_encoding;
    QStringDecoder m_decoder;
    QByteArray m_carry;
    qsizetype m_skip = 0;
    qint64 m_bytes = 0;
    QString m_high;   // a high surrogate waiting for its pair
    bool m_failed = false;
};

}
