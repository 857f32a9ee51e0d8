#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

class QFile;
class QFileDevice;
class QSaveFile;

// Every file the program writes replaces the old one only once the new bytes
// are on the disk. QSaveFile alone is not enough: its write only fills a
// buffer, and in Qt 6.4 commit() puts the temporary file in place even when
// flushing that buffer fails (a full disk), leaving an empty file behind.
//
// Only a regular file is ever replaced. Anything else the path names (a FIFO,
// a device, the program's own standard output as /dev/stdout) is written
// straight into: renaming over it would put a plain file in its place, and
// whoever reads it would never get the bytes.
namespace SafeFile {

// Flushes the open file, syncs it to the disk and commits it; on any failure
// the temporary file is dropped and the old file stays as it was. Returns an
// empty text on success, else the reason.
QString commit(QSaveFile &file);

// The program's standard output, named as a path to write to.
inline constexpr char StandardOutput[] = "/dev/stdout";

// Writes the bytes to path as above; empty on success, else the reason.
QString write(const QString &path, const QByteArray &bytes);

// A file being written, for writers that make their bytes bit by bit (a
// hundred thousand boards, a PDF): a device to write into, open from begin()
// to commit() or cancel(). A failed write is told with the system's reason,
// also when the disk fills in the middle of a large write, and every later
// write fails at once.
class Writer : public QIODevice {
public:
    explicit Writer(const QString &path);
    ~Writer() override;   // cancels what was not committed

    // Opens the file for writing; empty on success, else the reason.
    QString begin();
    // Puts the bytes in place (see commit() above); empty on success, else
    // the reason, the first write's failure when there was one.
    QString commit();
    void cancel();
    // Why a write failed; empty while none has.
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool drain();

    QString m_path;
    QByteArray m_buffer;
    std::unique_ptr<QSaveFile> m_replacement;
    std::unique_ptr<QFile> m_inPlaceFile;
    QFileDevice *m_file = nullptr;
    QString m_failure;
};

// Whether the two paths name the same file, also through links: the same
// device and inode. False when either does not exist.
bool sameFile(const QString &first, const QString &second);

// Opens path for reading only when it is a regular file, without ever
// blocking: a FIFO or a device, also one put there between a look and the
// open, cannot hold the program.
struct Opened {
    enum class Problem { None, NotRegular, CannotOpen, CannotRead };
    Problem problem = Problem::None;
    QString error;   // the system's reason, for CannotOpen and CannotRead
    qint64 size = 0;
};
Opened openRegular(const QString &path, QFile &file);

}
