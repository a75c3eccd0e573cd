/*
 * Implements lock, which takes, releases or reports the input lock on a root for one book tag on
 * behalf of a named computer. Options are removed first, and exactly two positional arguments must
 * remain: the operation and the tag. Usage and argument errors carry exit status 2. A lock held by
 * another computer gives status 3, and success gives 0.
 */
#include "cli/CliCommand.h"

#include "network/InputLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace cashbook::cli {

namespace {

// How often a waiting take looks at the lock file again.
constexpr int kPollMs = 20;

// Exit status of a take that another computer's entry refuses, and of a
// status that finds one.
constexpr int kHeldByOther = 3;

int runLock(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString root = takeOption(args, QStringLiteral("--root"));
    const QString computer = takeOption(args, QStringLiteral("--computer"));
    const QString waitText = takeOption(args, QStringLiteral("--wait"));
    if (root.isEmpty())
        throw CliError{QStringLiteral("--root DIR is required")};
    if (!QFileInfo(root).isDir())
        throw CliError{QStringLiteral("no such folder: %1").arg(root)};
    if (args.size() != 2)
        throw CliError{QStringLiteral("usage: lock --root DIR --computer NAME take|release|status GENKIN|YOKIN [--wait SECONDS]"), 2};
    const QString operation = args.at(0);
    const auto tag = bookTagFromText(args.at(1));
    if (!tag)
        throw CliError{QStringLiteral("unknown book tag: %1 (GENKIN or YOKIN)").arg(args.at(1)), 2};
    double waitSeconds = 0;
    if (!waitText.isEmpty()) {
        bool ok = false;
        waitSeconds = waitText.toDouble(&ok);
        if (!ok || waitSeconds < 0)
            throw CliError{QStringLiteral("--wait takes a number of seconds: %1").arg(waitText), 2};
    }
    // The lock is built before the computer name is checked, and a blank or whitespace-only name
    // is refused before any operation runs.
    const InputLock lock(QDir(root).absolutePath(), computer);
    if (computer.trimmed().isEmpty())
        throw CliError{noComputerNameMessage().replace(QLatin1Char('\r'), QLatin1Char(' '))};

    if (operation == QLatin1String("take")) {
        // With no --wait the deadline is zero, so a held lock is tried once and reported at once.
        // With --wait 1.5 the command retries for 1500 ms, about every 20 ms.
        QDeadlineTimer deadline(qint64(waitSeconds * 1000));
        for (;;) {
            const TakeOutcome outcome = lock.take(*tag);
            if (outcome.kind == TakeOutcome::Kind::Taken) {
                printLine(QStringLiteral("taken %1").arg(lockEntryLine(computer, *tag)));
                return 0;
            }
            // A failure other than another holder ends the command at once, without waiting.
            if (outcome.kind == TakeOutcome::Kind::Failed)
                throw CliError{outcome.message};
            if (deadline.hasExpired()) {
                printLine(QStringLiteral("held %1").arg(outcome.holder));
                return kHeldByOther;
            }
            QThread::msleep(kPollMs);
        }
    }
    if (operation == QLatin1String("release")) {
        const Result released = lock.release(*tag);
        if (released.failed())
            throw CliError{released.message()};
        printLine(QStringLiteral("released %1").arg(lockEntryLine(computer, *tag)));
        return 0;
    }
    if (operation == QLatin1String("status")) {
        QString message;
        const auto st = lock.status(*tag, &message);
        // When the status cannot be read, the error names the lock file.
        if (!st)
            throw CliError{message + QLatin1Char(' ') + QDir::toNativeSeparators(lock.filePath())};
        if (st->heldByOther()) {
            printLine(QStringLiteral("held %1").arg(st->otherHolder));
            return kHeldByOther;
        }
        // When no other computer holds the lock, the result is own if this computer's entry is
        // present and free otherwise.
        printLine(st->ownEntry ? QStringLiteral("own") : QStringLiteral("free"));
        return 0;
    }
    // Any other operation word ends up here.
    throw CliError{QStringLiteral("unknown lock operation: %1 (take, release or status)").arg(operation), 2};
}

const bool registered = registerCommand(
    {QStringLiteral("lock"),
     QStringLiteral("lock --root DIR --computer NAME take|release|status GENKIN|YOKIN [--wait SECONDS]"), &runLock});

} // namespace

} // namespace cashbook::cli
