/*
 * Drives the settings reset command of a started main window through a message box responder. The
 * test writes a settings file with a changed bakTime and pUserName, then starts the window on it.
 * It answers the reset's confirmation first with Cancel and then with OK, and checks both the
 * in-memory settings and the lines written back to disk.
 */
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerFileController.h"
#include "startup/gui/StartupController.h"
#include "window/gui/MainCommands.h"
#include "util/FileIo.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "support/TestStartup.h"

using namespace cashbook;

namespace {

// Thin wrapper so the test body reads as a start from the given folders; it adds nothing to the
// shared helper's input.
StartupInput inputFor(const QString &programDir, const QString &root)
{
    return test::startupInput(programDir, root);
}

} // namespace

// The system reset writes the default settings but keeps the named values,
// and ends the program with its message; Cancel changes nothing.
TEST(MainWindowSettings, SystemResetKeepsNamedValuesAndCloses)
{
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings c = ComSettings::defaults(ctx);
    c.pUserName = QStringLiteral("株式会社サンプル");
    c.bakTime = 77;
    c.setShowFlag(ShowFlag::PrintTested, u'1');
    ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

    QStringList messages;
    int answer = msgresult::Cancel;
    // Any dialog with more than one button gets the current value of answer, and any single-button
    // message gets OK; every label is collected so the closing message can be checked afterwards.
    setMessageBoxResponder([&](MessageDialog &d) {
        messages.append(d.messageLayout().labelText);
        return d.messageLayout().buttons.size() > 1 ? answer : msgresult::OK;
    });
    com() = ComSettings();
    MainWindow w(inputFor(program.path(), root));
    w.show();
    QAction *reset = w.commandSurface()->action(QStringLiteral("CommandDel"));
    ASSERT_TRUE(reset->isEnabled());

    // The first trigger meets answer still set to Cancel: the window must stay open and bakTime
    // keep the 77 written above.
    reset->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(com().bakTime, 77);

    answer = msgresult::OK;
    reset->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages.last(), QStringLiteral("システムファイルを初期化しました。一旦、終了します。"));
    // The settings file is read back as CP932 lines, and the two checked entries sit at fixed line
    // indexes.
    const QStringList lines = readCp932Lines(QDir(root).filePath(QStringLiteral("ZodeVod.ini")))->lines;
    EXPECT_EQ(lines.at(30), QStringLiteral("20"));                // bakTime back to its default
    EXPECT_EQ(lines.at(34), QStringLiteral("株式会社サンプル")); // pUserName kept
    setMessageBoxResponder(nullptr);
}
