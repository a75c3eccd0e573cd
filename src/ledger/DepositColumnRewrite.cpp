/*
 * Rewrites every deposit book to a new column layout in three passes. First all new contents are
 * built in memory: decode code page 932, rearrange the fields, encode again. Then they are written
 * to ".colnew" files, and finally those files are renamed over the books. The file steps come from
 * DepositRewriteIo, so the passes run the same way with the standard steps or with replaced ones.
 * Each failure goes through the fail lambda, which records the book and its message.
 */
#include "ledger/DepositColumnRewrite.h"

#include "util/CommaText.h"
#include "util/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace cashbook {

DepositRewriteIo DepositRewriteIo::standard()
{
    DepositRewriteIo io;
    io.writeTemporary = [](const QString &path, const QByteArray &bytes) -> std::optional<FileError> {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return FileError{FileError::Kind::CannotOpen, path, f.errorString()};
        // On a short write or a failed flush the partial file is removed, so a failed step leaves
        // no temporary behind.
        if (f.write(bytes) != bytes.size() || !f.flush()) {
            f.close();
            QFile::remove(path);
            return FileError{FileError::Kind::CannotWrite, path, f.errorString()};
        }
        f.close();
        return std::nullopt;
    };
    // rename() replaces the target in one step on the platforms this runs on.
    io.replace = [](const QString &from, const QString &to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    return io;
}

QString depositRewriteTemporaryPath(const QString &path)
{
    return path + QStringLiteral(".colnew");
}

QString depositRewriteFailedMessage(const QString &path)
{
    return QStringLiteral("預金出納帳（") + QFileInfo(path).fileName() +
           QStringLiteral("）の列を変更できませんでした。\r預金出納帳はどれも変更されていません。");
}

QStringList rearrangeDepositLines(const QStringList &lines, const ColumnMapping &mapping, const QStringList &titles,
                                  int columnCount)
{
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringList fields = splitCsvLine(lines.at(i), CsvQuotes::Doubled);
        // An empty field list stops the loop; this line and every later one are dropped.
        if (fields.isEmpty())
            break;
        QStringList moved = rearrangeFields(fields, mapping);
        // Only the title line fills columns with no source (sources[c] < 0) from titles; other
        // lines keep what rearrangeFields gives them.
        if (i == 0) {
            for (int c = 0; c < mapping.newCount(); ++c)
                if (mapping.sources.at(c) < 0)
                    moved[c] = titles.value(c);
        }
        // Pads with empty fields or cuts to columnCount; a negative count gives an empty line.
        moved.resize(qMax(0, columnCount));
        out.append(joinCsvLine(moved, CsvQuotes::Doubled));
    }
    return out;
}

DepositRewriteResult rewriteDepositBooks(const QList<DepositRewriteBook> &books, const ColumnMapping &mapping,
                                         const QStringList &titles, int columnCount, const DepositRewriteIo &io)
{
    DepositRewriteResult result;
    // Returns a copy of result, so rewritten keeps the count it reached before the failure.
    auto fail = [&result](const QString &path) {
        result.ok = false;
        result.failedPath = path;
        result.message = depositRewriteFailedMessage(path);
        return result;
    };

    // 1. Every book's new bytes, in memory; the old bytes are kept to put a
    // book back.
    struct Planned
    {
        QString path;
        QByteArray oldBytes;
        QByteArray newBytes;
        bool existed = false;
    };
    QList<Planned> plan;
    for (const DepositRewriteBook &book : books) {
        Planned p;
        p.path = book.path;
        p.existed = QFileInfo::exists(book.path);
        // The old bytes are read even when new bytes are given, so that a replaced book can be put
        // back.
        if (p.existed) {
            const std::optional<QByteArray> old = readWholeFile(book.path);
            if (!old)
                return fail(book.path);
            p.oldBytes = *old;
        }
        // Given bytes are used as they are, even for a book whose file does not exist yet. Such a
        // book is deleted again if a later rename fails.
        if (book.bytes) {
            p.newBytes = *book.bytes;
        } else {
            if (!p.existed)
                continue; // no book for this account
            const DecodedText text = decodeCp932(p.oldBytes);
            if (!text.ok)
                return fail(book.path);
            const QStringList lines = rearrangeDepositLines(splitLines(text.text), mapping, titles, columnCount);
            const std::optional<QByteArray> bytes = encodeCp932(joinLinesCrLf(lines));
            if (!bytes)
                return fail(book.path);
            p.newBytes = *bytes;
        }
        plan.append(p);
    }

    // 2. Every temporary file; one failure removes those written.
    for (qsizetype i = 0; i < plan.size(); ++i) {
        // A returned error means the write failed. Temporaries 0..i are removed, including the one
        // that failed.
        if (io.writeTemporary(depositRewriteTemporaryPath(plan[i].path), plan[i].newBytes)) {
            for (qsizetype j = 0; j <= i; ++j)
                QFile::remove(depositRewriteTemporaryPath(plan[j].path));
            return fail(plan[i].path);
        }
    }

    // 3. The renames; a failure puts the books already replaced back.
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (!io.replace(depositRewriteTemporaryPath(plan[i].path), plan[i].path)) {
            // The books before i were already replaced: existing ones get their old bytes back and
            // new ones are deleted. The result of writeFileAtomically is not checked.
            for (qsizetype j = 0; j < i; ++j) {
                if (plan[j].existed)
                    (void)writeFileAtomically(plan[j].path, plan[j].oldBytes);
                else
                    QFile::remove(plan[j].path);
            }
            // The temporaries from i on are removed, including the one whose rename failed.
            for (qsizetype j = i; j < plan.size(); ++j)
                QFile::remove(depositRewriteTemporaryPath(plan[j].path));
            return fail(plan[i].path);
        }
        ++result.rewritten;
    }
    return result;
}

} // namespace cashbook
