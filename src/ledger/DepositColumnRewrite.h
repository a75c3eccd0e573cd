#pragma once

#include "ledger/ColumnMapping.h"
#include "util/FileIo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cashbook {

// All deposit books share one column layout, so a change of the deposit
// columns rewrites every account's book. The rewrite is all or nothing:
// every book is made and written to a temporary file beside it first; only
// when all were written do the temporary files replace the books. A failure
// before that leaves every book as it was; a failure while replacing puts
// the books already replaced back.

struct DepositRewriteBook
{
    QString path;
    // The book's new bytes when the caller has them already (the book on
    // screen, whose rows changed in the grid); otherwise the file is read and
    // its lines rearranged.
    std::optional<QByteArray> bytes;
};

// The file steps, replaceable so that a test can make one of them fail.
struct DepositRewriteIo
{
    // Writes the temporary file.
    std::function<std::optional<FileError>(const QString &path, const QByteArray &bytes)> writeTemporary;
    // Puts `from` in place of `to` (replacing it); false on failure.
    std::function<bool(const QString &from, const QString &to)> replace;
    // The default steps: a plain write and an atomic rename.
    static DepositRewriteIo standard();
};

struct [[nodiscard]] DepositRewriteResult
{
    bool ok = true;
    QString failedPath; // the book that failed
    QString message;    // for the message box, names that book
    int rewritten = 0;  // books replaced
};

// The lines of one book with its fields rearranged: the title line (line 0)
// gives a new column `titles[i]` (the new column's title), every other line
// an empty field; each line is cut or filled to `columnCount` fields. A line
// without fields ends the book, as reading does; it and what follows are
// dropped.
QStringList rearrangeDepositLines(const QStringList &lines, const ColumnMapping &mapping, const QStringList &titles,
                                  int columnCount);

// The temporary file beside a book.
QString depositRewriteTemporaryPath(const QString &path);

// Rewrites the books (a book whose file does not exist is skipped unless its
// bytes are given). `titles` are the new deposit column titles by column.
DepositRewriteResult rewriteDepositBooks(const QList<DepositRewriteBook> &books, const ColumnMapping &mapping,
                                         const QStringList &titles, int columnCount,
                                         const DepositRewriteIo &io = DepositRewriteIo::standard());

QString depositRewriteFailedMessage(const QString &path);

} // namespace cashbook
