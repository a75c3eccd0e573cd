/*
 * Checks the static command table and the main menu list as plain data, with no widgets built. The
 * tests require unique ids and menus that exist, and a routine, subsystem and caption or hint for
 * every control that runs something. They also require each key to be owned once and only by a
 * menu item, with displayed keys matching their owner. The full list of keyed commands with their
 * captions is pinned, along with one ticked member per exclusive group and the exact order of the
 * grid popup.
 */
#include "window/CommandTable.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace cashbook;

TEST(CommandTable, IdsAreUniqueAndMenusExist)
{
    // menus gathers the top menus plus every submenu entry, because items may sit inside a
    // submenu.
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
    // A second pass is needed so that a submenu listed after its own items is already known.
    for (const CommandSpec &c : commandTable()) {
        // An item placed anywhere other than a menu must leave its menu field empty.
        if (c.place == CommandPlace::Menu)
            EXPECT_TRUE(menus.contains(c.menu)) << qPrintable(c.id) << " in " << qPrintable(c.menu);
        else
            EXPECT_TRUE(c.menu.isEmpty()) << qPrintable(c.id);
    }
}

TEST(CommandTable, EveryControlThatRunsSomethingNamesItsRoutineAndWhereItIsDefined)
{
    for (const CommandSpec &c : commandTable()) {
        // Labels and submenus run nothing; gengouBox is exempt by its id.
        const bool passive = c.kind == CommandKind::Label || c.kind == CommandKind::Submenu
            || c.id == QLatin1String("gengouBox");
        if (passive)
            continue;
        EXPECT_NE(c.command, Command::None) << qPrintable(c.id);
        EXPECT_FALSE(c.subsystem.isEmpty()) << qPrintable(c.id);
        // Toolbar controls are judged by their hint and others by their caption; OldOpen history
        // items may start with no caption.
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
        // Keys are compared in lower case, so "Ctrl+n" and "Ctrl+N" count as the same key.
        EXPECT_FALSE(owner.contains(c.shortcut.toLower()))
            << qPrintable(c.shortcut) << " on " << qPrintable(c.id) << " and " << qPrintable(owner[c.shortcut.toLower()]->id);
        owner.insert(c.shortcut.toLower(), &c);
        // Only menu items may own a shortcut.
        EXPECT_EQ(c.place, CommandPlace::Menu) << qPrintable(c.id);
    }
    for (const CommandSpec &c : commandTable()) {
        // An item that only shows a key it doesn't own must run the same routine as the owner; an
        // unowned displayed key fails the ASSERT.
        if (!c.has(commandflag::ShortcutShown))
            continue;
        const CommandSpec *o = owner.value(c.shortcut.toLower());
        ASSERT_NE(o, nullptr) << qPrintable(c.id);
        EXPECT_EQ(o->command, c.command) << qPrintable(c.id);
    }
}

TEST(CommandTable, KeysCaptionsAndRoutinesOfTheKeyedCommands)
{
    struct Case { const char *id; const char16_t *caption; const char *key; Command command; };
    const Case cases[] = {
        {"FileNewItem", u"新規作成(&N)", "Ctrl+N", Command::NewLedger},
        {"FileOpenItem", u"開く(&O)...", "Ctrl+O", Command::OpenLedger},
        {"FileSaveItem", u"上書き保存(&S)", "Ctrl+S", Command::SaveLedger},
        {"NotSaveExit", u"保存無し終了(&E)", "Ctrl+Alt+E", Command::ExitWithoutSaving},
        {"Undo1", u"元に戻す(&U)", "Ctrl+Z", Command::Undo},
        {"CutItem", u"切り取り(&T)", "Ctrl+X", Command::Cut},
        {"CopyItem", u"コピー(&C)", "Ctrl+C", Command::Copy},
        {"PasteItem", u"貼り付け(&P)", "Ctrl+V", Command::Paste},
        {"InsertLine", u"行の挿入(&I)", "Ctrl+I", Command::InsertRow},
        {"AddLine", u"行の追加(&A)", "Ctrl+A", Command::AddRow},
        {"DeleteLine", u"行の削除(&D)", "Ctrl+D", Command::Cut},
        {"Shyoukei", u"小計行の挿入(&E)", "Ctrl+E", Command::InsertSubtotal},
        {"ColCopy", u"列の連続複写(&W)", "Ctrl+W", Command::FillColumnDown},
        {"Kamoku", u"科目リスト(&K)", "Ctrl+K", Command::ShowAccountList},
        {"Tekiyou", u"摘要リスト(&T)", "Ctrl+T", Command::ShowDescriptionList},
        {"ShowStart", u"初期画面に戻る(&U)", "Ctrl+B", Command::ShowStart},
        {"KamokuSort", u"科目別並べ替え(&K)", "Ctrl+L", Command::SortByAccount},
        {"ymdSort", u"年月日順並べ替え(&T)", "Ctrl+M", Command::SortByDate},
        {"TSerch", u"摘要検索集計(&P)", "Ctrl+F", Command::SearchSummary},
        {"TekiyouRep", u"摘要の検索・置換(&R)", "Ctrl+H", Command::SearchReplace},
        {"AllReplace", u"全ての検索・置換(&A)", "Ctrl+R", Command::ReplaceAll},
        {"EnterRight", u"Enterで右移動", "F7", Command::EnterMove},
        {"EnterDown", u"Enterで下移動", "F8", Command::EnterMove},
        {"EnterStop", u"Enterで移動しない", "F9", Command::EnterMove},
        {"makeOutLine", u"預金への預入(&G)", "Ctrl+G", Command::TransferToDeposit},
        {"makeInLine", u"預金からの払戻(&J)", "Ctrl+J", Command::TransferToDeposit},
        {"InputNet", u"入力開始", "Ctrl+Alt+I", Command::StartInput},
        {"OutputNet", u"入力完了", "Ctrl+Alt+O", Command::FinishInput},
        {"InputCancel", u"入力取り消し", "Ctrl+Alt+C", Command::CancelInput},
    };
    // Matching the count against the list makes the list complete, so a newly owned key fails here
    // until it is added below.
    int owned = 0;
    for (const CommandSpec &c : commandTable())
        owned += c.ownsShortcut() ? 1 : 0;
    EXPECT_EQ(owned, int(std::size(cases)));
    // Several keyed items share a routine: DeleteLine runs Cut, and the three Enter items all run
    // EnterMove.
    for (const Case &k : cases) {
        const CommandSpec *c = findCommand(QLatin1String(k.id));
        ASSERT_NE(c, nullptr) << k.id;
        EXPECT_EQ(c->caption, QString::fromUtf16(k.caption)) << k.id;
        EXPECT_EQ(c->shortcut, QLatin1String(k.key)) << k.id;
        EXPECT_EQ(c->command, k.command) << k.id;
    }
}

TEST(CommandTable, EachExclusiveGroupStartsWithExactlyOneTickedMember)
{
    QHash<QString, int> ticked;
    for (const CommandSpec &c : commandTable()) {
        if (c.group.isEmpty())
            continue;
        // Only checkable commands may join a group.
        EXPECT_TRUE(c.has(commandflag::Checkable)) << qPrintable(c.id);
        ticked[c.group] += c.has(commandflag::Checked) ? 1 : 0;
    }
    // This keeps the test from passing on a table with no groups at all.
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
    QList<std::pair<QString, Command>> popup;
    for (const CommandSpec &c : commandTable())
        if (c.place == CommandPlace::Popup)
            popup.append({c.caption, c.command});
    const QList<std::pair<QString, Command>> expected = {
        {QStringLiteral("元に戻す(&U)"), Command::Undo},        {QStringLiteral("切り取り(&T)"), Command::Cut},
        {QStringLiteral("コピー(&C)"), Command::Copy},          {QStringLiteral("貼り付け(&P)"), Command::Paste},
        {QStringLiteral("行の挿入"), Command::InsertRow},        {QStringLiteral("行の追加"), Command::AddRow},
        {QStringLiteral("摘要リストへの追加登録"), Command::AddToDescriptionList}};
    // The comparison is on the whole list in order, so reordering popup items also fails.
    EXPECT_EQ(popup, expected);
}
