#include "layout/FrameRecords.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/SampleLayouts.h"
#include "settings/CommonSettings.h"
#include "support/TestStartup.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

// A ledger saved at another display scale: its print layout is refitted
// before the user is told, and the refit flag is back at '0'.
TEST(LedgerDpiRefit, ALedgerFromAnotherScaleHasItsLayoutRefitted)
{
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    const QString path = root + QStringLiteral("/CashBox/見本.gsp");
    {
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("見本");
        book.board.pxpInch = 96;
        addSampleLayout(book.frames, book.title, 794, 1123, SampleLayoutStyle::Graphic);
        // A layout of an older file: the standard frames out of their places.
        std::swap(book.frames[0], book.frames[book.frames.count - 1]);
        std::swap(book.frames[1], book.frames[book.frames.count - 2]);
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    }
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings settings = ComSettings::defaults(ctx);
    settings.PathName = path;
    settings.setShowFlag(ShowFlag::PrintTested, u'1');
    ASSERT_EQ(SettingsFile(root).write(settings), SettingsFile::WriteOutcome::Written);

    QStringList messages;
    setMessageBoxResponder([&](MessageDialog &d) {
        messages << d.labelText();
        return msgresult::OK;
    });
    com() = ComSettings();
    StartupInput input = test::startupInput(program.path(), root);
    input.sysDpi = 120;
    MainWindow w(input);
    w.show();
    Book &book = *w.findChild<Book *>();
    ASSERT_NE(book.frames()[1].wakuKind, wakukind::Title); // the older file's order
    const QString scaleMessage = QStringLiteral("Windowsのフォントスケール(DPI)が変更されています。\r"
                                                "現金出納帳を最小幅に調整しましたのでセル間隔や印刷レイアウトをご確認ください。");
    QTRY_VERIFY_WITH_TIMEOUT(messages.contains(scaleMessage), 10000);
    // The standard frames were placed anew, first in the table.
    EXPECT_EQ(book.frames()[0].wakuKind, wakukind::MainTable);
    EXPECT_EQ(book.frames()[1].wakuKind, wakukind::Title);
    EXPECT_EQ(book.frames()[2].wakuKind, wakukind::PageNumber);
    EXPECT_EQ(com().showFlag(ShowFlag::LayoutRefit), u'0');
    EXPECT_EQ(messages.count(scaleMessage), 1);
    w.close();
    setMessageBoxResponder(nullptr);
}
