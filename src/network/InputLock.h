#pragma once

#include "util/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// The two kinds of book that are locked separately: the cash book, and all
// deposit books together.
enum class BookTag { Cash, Deposit };

// "GENKIN" / "YOKIN", as the lock file stores them.
QString bookTagText(BookTag tag);
std::optional<BookTag> bookTagFromText(const QString &text);

// The lock file in the shared folder. Other installations read and write it
// too, so its name and line form stay as they are: one entry a line,
// computer name + "%&" + tag, in the code page, lines ended by CR LF.
inline constexpr char kLockFileName[] = "Wratxcnv.dll";
QString lockFilePath(const QString &sharedFolder);

// One line of the lock file.
struct LockEntry
{
    QString computer; // the text before the last "%&", trimmed
    QString tag;      // the text after it, trimmed
};

// A line without "%&" is no entry.
std::optional<LockEntry> parseLockEntry(const QString &line);
QString lockEntryLine(const QString &computer, BookTag tag);

// Whole-entry comparison: the line is `computer`'s entry for `tag` (the name
// compared whole, trimmed and ignoring case; the tag exactly).
bool isEntryOf(const QString &line, const QString &computer, BookTag tag);
// The line is an entry for `tag` of a computer other than `computer`.
bool isEntryOfOther(const QString &line, const QString &computer, BookTag tag);

// The refusal when this computer has no name: its entries could not be told
// from anyone's.
QString noComputerNameMessage();

// What the lock file says about one tag, as seen from one computer.
struct LockStatus
{
    bool ownEntry = false;
    QString otherHolder; // the first entry of another computer for the tag; empty when none
    bool heldByOther() const { return !otherHolder.isEmpty(); }
};

struct TakeOutcome
{
    enum class Kind { Taken, HeldByOther, Failed };
    Kind kind = Kind::Failed;
    QString holder;  // HeldByOther: the entry that holds the lock
    QString message; // Failed: what the user is told
};

// The input lock of one computer on one shared folder. Every change of the
// file is a read-modify-write under an exclusive lock of a side file and is
// written through a temporary file and a rename, so two computers taking the
// lock at the same moment never both get it and no entry is lost. A file
// that cannot be read fails closed: nothing is taken, and the caller gets a
// message.
class InputLock final
{
public:
    InputLock(QString sharedFolder, QString computerName);

    QString filePath() const;

    // Reads the file: nullopt and `message` on a read error (a missing file
    // is an empty one).
    std::optional<LockStatus> status(BookTag tag, QString *message = nullptr) const;
    // Adds the own entry unless another computer holds the tag; an own entry
    // already there is kept as it is. The entry is read back before the take
    // counts.
    TakeOutcome take(BookTag tag) const;
    // Removes the own entries for the tag (whole-entry comparison).
    Result release(BookTag tag) const;

    // 初期化: deletes the lock file, clearing every computer's entries.
    enum class ClearOutcome { Cleared, AlreadyClear, Failed };
    ClearOutcome clear() const;
    static QString clearMessage(ClearOutcome outcome);

private:
    QString m_folder;
    QString m_computer;
};

} // namespace cashbook
