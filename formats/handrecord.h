// Hand records: sets of boards, each a deal with its number, dealer and
// vulnerability, as bridge programs exchange them in PBN files.
//
// A board keeps the text it was read from, in UTF-8, and nothing else: its
// tags are found in that text when they are asked for, by the one tag
// reader the file's reader uses too. Changing a tag rewrites only that tag,
// so every other tag, section (auction, play, tables) and commentary stays
// where it was, byte for byte, and a board nobody changed is written back
// exactly as it was read.
#pragma once

#include "boardconditions.h"
#include "pbn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace PbnFile {
class Reader;
}

// One board of a hand record.
class RecordBoard {
public:
    // A tag of the board, as found in its text.
    struct Tag {
        QString name;
        QString value;           // unescaped; "#" when it repeats the previous board's
        qsizetype start = 0;     // the '[', in utf8()
        qsizetype end = 0;       // just past the ']'
    };

    RecordBoard() = default;
    // A new board: the tags a PBN export writes, in the standard's order,
    // lines ended as given.
    static RecordBoard fresh(int number, const Deal &deal, const QString &newLine = QStringLiteral("\r\n"));
    // The same with the dealer and vulnerability given, not the cycle's.
    static RecordBoard fresh(int number, const Deal &deal, const BoardConditions &conditions,
                             const QString &newLine = QStringLiteral("\r\n"));
    // A board of the tags given, in their order, each on a line of its own,
    // then the text given (its lines ended already), then an empty line.
    static RecordBoard ofTags(const QList<std::pair<QString, QString>> &tags, const QString &after,
                              const QString &newLine);
    // A board as read: its text in UTF-8, its trailing blank line included.
    explicit RecordBoard(QByteArray utf8);

    // The board's text as it will be written, its trailing blank line
    // included.
    QString text() const { return QString::fromUtf8(m_text); }
    const QByteArray &utf8() const { return m_text; }
    // Every tag, in the order of the text. The tags are found in the text
    // whenever asked for: a board holds nothing but its text.
    QList<Tag> tags() const;
    bool edited() const { return m_edited; }

    // A tag's value as it applies to this board ("#" resolved); empty when
    // the board has no such tag.
    QString value(const QString &name) const;
    bool hasTag(const QString &name) const;
    // Sets a tag's value, adding the tag (before [Deal], else after the last
    // tag and its section) when missing. Only that tag's text changes.
    void setValue(const QString &name, const QString &value);
    // The lines of the section that follows a tag, as an auction or a table
    // does: each line after the tag's own up to the first that holds a tag,
    // commentary, a comment or nothing.
    QStringList sectionLines(const QString &name) const;
    // Sets a tag whose value is written as given, with no escaping, followed
    // by its section lines: in place of the tag and its section when the
    // board has them, else after the last tag and its section. Nothing else
    // changes.
    void setTagWithSection(const QString &name, const QString &writtenValue, const QStringList &lines);
    // Removes every tag of the name, each with its section and, when
    // nothing else is on it, its line: a second tag of the name left behind
    // would take the place of the one removed. Nothing when there is none.
    void removeTag(const QString &name);
    // Removes the one tag that starts at `start` (a Tag's start), with its
    // section, as removeTag does; nothing when no tag starts there.
    void removeTagAt(qsizetype start);
    // What "#" stands for in this board's tags: the previous board's values.
    void setInherited(const QString &name, const QString &value);

    // The number, 0 when the board has none or it is not a number.
    int number() const;
    // From the tags, else from the number by the standard cycle.
    int dealer() const;
    Deck::Vulnerability vulnerability() const;
    BoardConditions conditions() const { return {dealer(), vulnerability()}; }
    // The deal; cards of hands not given are 0. Nothing when the board has no
    // readable [Deal] tag.
    std::optional<Deal> deal() const;

    void setNumber(int number);
    void setDealer(int seat);
    void setVulnerability(Deck::Vulnerability vulnerability);
    void setDeal(const Deal &deal);
    // Makes sure the text ends in an empty line, so that a board can follow.
    void endWithEmptyLine(const QString &newLine);

    bool operator==(const RecordBoard &other) const { return m_text == other.m_text; }

private:
    friend class PbnFile::Reader;
    struct Place;
    std::optional<Place> find(const QString &name) const;
    QByteArray lineEnd() const;
    // Where the tag's section ends: past its last line's text, before that
    // line's end; the tag's own end when it has no section.
    qsizetype sectionEnd(const Place &tag) const;
    // Puts a tag (and its section) after the last tag and its section, on
    // lines of its own, where it changes how nothing else reads.
    void insertAfterTags(const QByteArray &block);
    // Takes a stretch out of a line, the line reading as it did otherwise.
    void cut(qsizetype start, qsizetype end);
    void removeOne(const Place &found);
    // Moves the directive lines that start the text to after the first line
    // that is not one (with its tag's section, or the rest of the commentary
    // it opens), so that the board still starts as a board.
    void keepDirectivesInside();
    void replaceText(qsizetype start, qsizetype end, const QByteArray &with);

    QByteArray m_text;
    QList<std::pair<QString, QString>> m_inherited;
    bool m_edited = false;
};
// A list of many boards grows by moving them as bytes.
Q_DECLARE_TYPEINFO(RecordBoard, Q_RELOCATABLE_TYPE);

// A whole hand record: the file's header lines, then its boards.
struct HandRecord {
    QString header;              // the "%" lines and blank lines before the first board
    QList<RecordBoard> boards;
    // How the file was stored, so that it is written back the same way.
    QByteArray encoding = "UTF-8";
    bool byteOrderMark = false;

    // A new, empty hand record with the export header.
    static HandRecord fresh();
    // The line end the file uses; CRLF, the export format's, when it has none.
    QString lineEnd() const;
    // Adds a board at the end, after an empty line.
    void append(const RecordBoard &board);
};
