#include "window/CommandTable.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace cashbook;

TEST(CommandTable, IdsAreUniqueAndMenusExist)
{
    QSet<QString> ids;
    QSet<QString> menus;
    for (const MenuSpec &m : mainMenus())
        menus.insert(m.id);
    for (const CommandSpec &c : commandTable()) {
        EXPECT_FALSE(ids.contains(c.id)) << qPrintable(c.id);
        ids.insert(c.id);
        if (c.kind == CommandKind::Submenu)
            menus.insert(c.id);
    }
    for (const CommandSpec &c : commandTable()) {
        if (c.place == CommandPlace::Menu)
            EXPECT_TRUE(menus.contains(c.menu)) << qPrintable(c.id) << " in " << qPrintable(c.menu);
        else
            EXPECT_TRUE(c.menu.isEmpty()) << qPrintable(c.id);
    }
}

TEST(CommandTable, EveryControlThatRunsSomethingNamesItsRoutineAndWhereItIsDefined)
{
    for (const CommandSpec &c : commandTable()) {
        const bool passive = c.kind == CommandKind::Label || c.kind == CommandKind::Submenu
            || c.id == QLatin1String("gengouBox");
        if (passive)
            continue;
        EXPECT_FALSE(c.handler.isEmpty()) << qPrintable(c.id);
        EXPECT_FALSE(c.subsystem.isEmpty()) << qPrintable(c.id);
        if (c.place == CommandPlace::ToolBar1 || c.place == CommandPlace::ToolBar2)
            EXPECT_FALSE(c.hint.isEmpty()) << qPrintable(c.id);
        else
            EXPECT_FALSE(c.caption.isEmpty() && !c.id.startsWith(QLatin1String("OldOpen"))) << qPrintable(c.id);
    }
}

TEST(CommandTable, NoKeyIsOwnedTwiceAndShownKeysBelongToTheSameRoutine)
{
    QHash<QString, const CommandSpec *> owner;
    for (const CommandSpec &c : commandTable()) {
        if (!c.ownsShortcut())
            continue;
        EXPECT_FALSE(owner.contains(c.shortcut.toLower()))
            << qPrintable(c.shortcut) << " on " << qPrintable(c.id) << " and " << qPrintable(owner[c.shortcut.toLower()]->id);
        owner.insert(c.shortcut.toLower(), &c);
        EXPECT_EQ(c.place, CommandPlace::Menu) << qPrintable(c.id);
    }
    for (const CommandSpec &c : commandTable()) {
        if (!c.has(commandflag::ShortcutShown))
            continue;
        const CommandSpec *o = owner.value(c.shortcut.toLower());
        ASSERT_NE(o, nullptr) << qPrintable(c.id);
        EXPECT_EQ(o->handler, c.handler) << qPrintable(c.id);
    }
}

TEST(CommandTable, KeysCaptionsAndRoutinesOfTheKeyedCommands)
{
    struct Case { const char *id; const char16_t *caption; const char *key; const char *handler; };
    const Case cases[] = {
        {"FileNewItem", u"新規作成(&N)", "Ctrl+N", "FileNew1Execute"},
        {"FileOpenItem", u"開く(&O)...", "Ctrl+O", "FileOpen1Execute"},
        {"FileSaveItem", u"上書き保存(&S)", "Ctrl+S", "FileSave1Execute"},
        {"NotSaveExit", u"保存無し終了(&E)", "Ctrl+Alt+E", "NotSaveExitClick"},
        {"Undo1", u"元に戻す(&U)", "Ctrl+Z", "EditUndo1Execute"},
        {"CutItem", u"切り取り(&T)", "Ctrl+X", "EditCut1Execute"},
        {"CopyItem", u"コピー(&C)", "Ctrl+C", "EditCopy1Execute"},
        {"PasteItem", u"貼り付け(&P)", "Ctrl+V", "EditPaste1Execute"},
        {"InsertLine", u"行の挿入(&I)", "Ctrl+I", "InsertLineClick"},
        {"AddLine", u"行の追加(&A)", "Ctrl+A", "AddLineClick"},
        {"DeleteLine", u"行の削除(&D)", "Ctrl+D", "EditCut1Execute"},
        {"Shyoukei", u"小計行の挿入(&E)", "Ctrl+E", "ShyoukeiClick"},
        {"ColCopy", u"列の連続複写(&W)", "Ctrl+W", "ColCopyClick"},
        {"Kamoku", u"科目リスト(&K)", "Ctrl+K", "KamokuClick"},
        {"Tekiyou", u"摘要リスト(&T)", "Ctrl+T", "TekiyouClick"},
        {"ShowStart", u"初期画面に戻る(&U)", "Ctrl+B", "ShowStartClick"},
        {"KamokuSort", u"科目別並べ替え(&K)", "Ctrl+L", "KamokuSortClick"},
        {"ymdSort", u"年月日順並べ替え(&T)", "Ctrl+M", "ymdSortClick"},
        {"TSerch", u"摘要検索集計(&P)", "Ctrl+F", "TSerchClick"},
        {"TekiyouRep", u"摘要の検索・置換(&R)", "Ctrl+H", "TekiyouRepClick"},
        {"AllReplace", u"全ての検索・置換(&A)", "Ctrl+R", "AllReplaceClick"},
        {"EnterRight", u"Enterで右移動", "F7", "EnterRightClick"},
        {"EnterDown", u"Enterで下移動", "F8", "EnterRightClick"},
        {"EnterStop", u"Enterで移動しない", "F9", "EnterRightClick"},
        {"makeOutLine", u"預金への預入(&G)", "Ctrl+G", "makeOutLineClick"},
        {"makeInLine", u"預金からの払戻(&J)", "Ctrl+J", "makeOutLineClick"},
        {"InputNet", u"入力開始", "Ctrl+Alt+I", "InputButtonClick"},
        {"OutputNet", u"入力完了", "Ctrl+Alt+O", "OutputButtonClick"},
        {"InputCancel", u"入力取り消し", "Ctrl+Alt+C", "CancelButtonClick"},
    };
    int owned = 0;
    for (const CommandSpec &c : commandTable())
        owned += c.ownsShortcut() ? 1 : 0;
    EXPECT_EQ(owned, int(std::size(cases)));
    for (const Case &k : cases) {
        const CommandSpec *c = findCommand(QLatin1String(k.id));
        ASSERT_NE(c, nullptr) << k.id;
        EXPECT_EQ(c->caption, QString::fromUtf16(k.caption)) << k.id;
        EXPECT_EQ(c->shortcut, QLatin1String(k.key)) << k.id;
        EXPECT_EQ(c->handler, QLatin1String(k.handler)) << k.id;
    }
}

TEST(CommandTable, EachExclusiveGroupStartsWithExactlyOneTickedMember)
{
    QHash<QString, int> ticked;
    for (const CommandSpec &c : commandTable()) {
        if (c.group.isEmpty())
            continue;
        EXPECT_TRUE(c.has(commandflag::Checkable)) << qPrintable(c.id);
        ticked[c.group] += c.has(commandflag::Checked) ? 1 : 0;
    }
    EXPECT_FALSE(ticked.isEmpty());
    for (auto it = ticked.cbegin(); it != ticked.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << qPrintable(it.key());
    // The starting choices.
    for (const char *id : {"Cash1", "Undo3", "Undo4", "EnterRight", "EnterRightBtn", "CashButton", "OutputNet",
                           "OutputButton", "markShow", "seirekiShow"})
        EXPECT_TRUE(findCommand(QLatin1String(id))->has(commandflag::Checked)) << id;
}

TEST(CommandTable, PopupRunsTheEditMenuRoutines)
{
    QStringList popup;
    for (const CommandSpec &c : commandTable())
        if (c.place == CommandPlace::Popup)
            popup << c.caption + u'|' + c.handler;
    EXPECT_EQ(popup, (QStringList{
                         QStringLiteral("元に戻す(&U)|EditUndo1Execute"), QStringLiteral("切り取り(&T)|EditCut1Execute"),
                         QStringLiteral("コピー(&C)|EditCopy1Execute"), QStringLiteral("貼り付け(&P)|EditPaste1Execute"),
                         QStringLiteral("行の挿入|InsertLineClick"), QStringLiteral("行の追加|AddLineClick"),
                         QStringLiteral("摘要リストへの追加登録|AddTekiyouClick")}));
}
