/*
 * Describes every command of the main window as data. Each menu item, toolbar control and grid
 * pop-up item is a CommandSpec built by one of three helpers and appended, in order, to a list
 * that is built once on first use. An item names its parent menu by id and carries a Command
 * value, a subsystem string and flag bits. Checkable items that share a group string form a set,
 * and in each group exactly one item starts with Checked. mainMenus lists the top-level menus, and
 * findCommand looks an item up by id through a hash made from the table on its first call.
 */
#include "window/CommandTable.h"

#include <QHash>

namespace cashbook {

namespace {

using namespace commandflag;

// Short name for the flag that puts a separator before an item; flags combine with the | operator.
constexpr unsigned Sep = SeparatorBefore;

// For menu items, menu is the id of the parent: either a top-level menu from mainMenus or a
// submenu item's own id, as with InportCsv below. kind is left as CommandSpec sets it unless the
// caller changes it afterwards.
CommandSpec menuItem(const QString &menu, const QString &id, const QString &caption, const QString &shortcut,
                     Command command, const QString &subsystem, unsigned flags = 0, const QString &group = {})
{
    CommandSpec c;
    c.id = id;
    c.place = CommandPlace::Menu;
    c.menu = menu;
    c.caption = caption;
    c.shortcut = shortcut;
    c.command = command;
    c.subsystem = subsystem;
    c.flags = flags;
    c.group = group;
    return c;
}

// For toolbar entries, caption is passed only for labels and TextButton items, and image names the
// button's picture. An empty command is used for controls that run nothing, such as the labels and
// gengouBox.
CommandSpec tool(CommandPlace place, const QString &id, CommandKind kind, const QString &hint, Command command,
                 const QString &subsystem, const QString &image = {}, unsigned flags = 0, const QString &group = {},
                 const QString &caption = {})
{
    CommandSpec c;
    c.id = id;
    c.place = place;
    c.kind = kind;
    c.hint = hint;
    c.command = command;
    c.subsystem = subsystem;
    c.image = image;
    c.flags = flags;
    c.group = group;
    c.caption = caption;
    return c;
}

// Pop-up items always get the editing subsystem and no menu; a caller can change the subsystem
// afterwards, as PopAddTekiyou does.
CommandSpec popupItem(const QString &id, const QString &caption, const QString &shortcut, Command command,
                      unsigned flags = 0)
{
    CommandSpec c;
    c.id = id;
    c.place = CommandPlace::Popup;
    c.caption = caption;
    c.shortcut = shortcut;
    c.command = command;
    c.subsystem = QStringLiteral("editing");
    c.flags = flags;
    return c;
}

// Called once, from commandTable; the order of the m calls below is the order of the table.
QList<CommandSpec> buildTable()
{
    // Short names for the top-level menu ids; they are the same strings as the ids listed in
    // mainMenus.
    const QString F = QStringLiteral("FileMenu"), E = QStringLiteral("EditMenu"), V = QStringLiteral("Show1"),
                  D = QStringLiteral("DataMenu"), R = QStringLiteral("UpdateMenu"), S = QStringLiteral("SettingMenu"),
                  N = QStringLiteral("DepositMenu"), L = QStringLiteral("mNetWork"), H = QStringLiteral("HelpMenu");
    // Group names for the checkable sets. The menu and toolbar copies of a set use different
    // names, so enterMove and enterMoveButtons, book and bookButtons, and inputMenu and
    // inputButtons are separate groups.
    const QString sortGroup = QStringLiteral("sortView"), sumGroup = QStringLiteral("summaryView"),
                  bookGroup = QStringLiteral("book"), enterGroup = QStringLiteral("enterMove"),
                  enterBtnGroup = QStringLiteral("enterMoveButtons"), bookBtnGroup = QStringLiteral("bookButtons"),
                  inputGroup = QStringLiteral("inputButtons"), inputMenuGroup = QStringLiteral("inputMenu");
    // radio marks a set member that starts unticked, and ticked marks the one member that starts
    // ticked.
    const unsigned radio = Checkable;
    const unsigned ticked = Checkable | Checked;

    QList<CommandSpec> t;
    auto m = [&t](const CommandSpec &c) { t.append(c); };
    using S_ = QString;
// Q shortens QStringLiteral inside this function and is undefined before the function returns.
#define Q(s) QStringLiteral(s)

    // ファイル
    m(menuItem(F, Q("FileNewItem"), Q("新規作成(&N)"), Q("Ctrl+N"), Command::NewLedger, Q("ledger")));
    m(menuItem(F, Q("FileOpenItem"), Q("開く(&O)..."), Q("Ctrl+O"), Command::OpenLedger, Q("ledger")));
    m(menuItem(F, Q("FileSaveItem"), Q("上書き保存(&S)"), Q("Ctrl+S"), Command::SaveLedger, Q("ledger")));
    m(menuItem(F, Q("FileSaveAsItem"), Q("名前を付けて保存(&A)..."), {}, Command::SaveLedgerAs, Q("ledger")));
    m(menuItem(F, Q("MediaSave"), Q("外部メディアに保存(&B)"), {}, Command::SaveToMedia, Q("ledger")));
    // Preview and print share Command::Print and differ only in id and caption; PrintBtn and
    // PrintPrvBtn do the same on the toolbar.
    m(menuItem(F, Q("PrintPrv"), Q("印刷プレビュー(&R)"), {}, Command::Print, Q("print"), Sep));
    m(menuItem(F, Q("Print1"), Q("印刷(&P)"), {}, Command::Print, Q("print")));
    m(menuItem(F, Q("InitPrinter2"), Q("プリンター設定"), {}, Command::PrinterSetup, Q("print")));
    m(menuItem(F, Q("DataBackupKiv"), Q("出納帳データのバックアップ（引越）"), {}, Command::BackupToMedia, Q("exchange"), Sep));
    m(menuItem(F, Q("DataRestorKiv"), Q("出納帳データの復元（引越）"), {}, Command::RestoreFromMedia, Q("exchange")));
    m(menuItem(F, Q("makeCsvFile"), Q("ＣＳＶファイル作成(エクスポート)"), {}, Command::ExportCsv, Q("exchange"), Sep));
    {
        // A submenu entry that runs no command; its id, InportCsv, is the menu string of the next
        // two items.
        CommandSpec sub = menuItem(F, Q("InportCsv"), Q("ＣＳＶファイル読込（インポート）"), {}, {}, Q("exchange"));
        sub.kind = CommandKind::Submenu;
        m(sub);
    }
    // New import and added import both run ImportCsv; only the id tells them apart.
    m(menuItem(Q("InportCsv"), Q("InportNewCsv"), Q("新規読込"), {}, Command::ImportCsv, Q("exchange")));
    m(menuItem(Q("InportCsv"), Q("InportAddCsv"), Q("追加読込"), {}, Command::ImportCsv, Q("exchange")));
    m(menuItem(F, Q("makeBugyou"), Q("勘定奉行汎用データ作成"), {}, Command::ExportBugyou, Q("exchange")));
    m(menuItem(F, Q("YayoiSiwake"), Q("弥生会計仕訳データ作成"), {}, Command::ExportYayoi, Q("exchange")));
    // Hidden items stay in the table and can still be found by id.
    m(menuItem(F, Q("VQKIV1"), Q("VQ ---> KIVへのデータ変換"), {}, Command::ConvertEarlierEdition, Q("exchange"), Hidden));
    m(menuItem(F, Q("DeleteCash"), Q("現金出納帳を削除(&D)"), {}, Command::DeleteLedger, Q("ledger"), Sep));
    // The deposit variant runs the same DeleteLedger command but is hidden.
    m(menuItem(F, Q("DeleteDepo"), Q("預金出納帳を削除"), {}, Command::DeleteLedger, Q("ledger"), Hidden));
    m(menuItem(F, Q("CommandDel"), Q("システムファイルの初期化"), {}, Command::ResetSystemSettings, Q("startup"), Sep));
    m(menuItem(F, Q("CommandIni"), Q("初期設定に戻す（現金）(&I)"), {}, Command::ResetCashSettings, Q("startup")));
    m(menuItem(F, Q("CellWidthInit"), Q("セル幅の初期化"), {}, Command::ResetCellWidths, Q("editing")));
    m(menuItem(F, Q("oldFileClear"), Q("ファイル履歴のクリア"), {}, Command::ClearFileHistory, Q("ledger")));
    m(menuItem(F, Q("BackupOpen"), Q("バックアップの読込(&B)"), {}, Command::OpenBackup, Q("ledger"), Sep));
    m(menuItem(F, Q("RestoreSettingCol"), Q("列設定ファイルの復元（預金）"), {}, Command::RestoreDepositColumnFile, Q("ledger")));
    // Four history slots, OldOpen1 to OldOpen4, are created hidden with empty captions; only the
    // first gets a separator.
    for (int i = 1; i <= 4; ++i)
        m(menuItem(F, Q("OldOpen") + S_::number(i), {}, {}, Command::OpenFromHistory, Q("ledger"), Hidden | (i == 1 ? Sep : 0u)));
    m(menuItem(F, Q("NotSaveExit"), Q("保存無し終了(&E)"), Q("Ctrl+Alt+E"), Command::ExitWithoutSaving, Q("ledger"), Sep));
    m(menuItem(F, Q("FileExitItem"), Q("終了(&X)"), {}, Command::Exit, Q("ledger")));

    // 編集
    m(menuItem(E, Q("Undo1"), Q("元に戻す(&U)"), Q("Ctrl+Z"), Command::Undo, Q("editing")));
    m(menuItem(E, Q("CutItem"), Q("切り取り(&T)"), Q("Ctrl+X"), Command::Cut, Q("editing"), Sep));
    m(menuItem(E, Q("CopyItem"), Q("コピー(&C)"), Q("Ctrl+C"), Command::Copy, Q("editing")));
    m(menuItem(E, Q("PasteItem"), Q("貼り付け(&P)"), Q("Ctrl+V"), Command::Paste, Q("editing")));
    m(menuItem(E, Q("InsertLine"), Q("行の挿入(&I)"), Q("Ctrl+I"), Command::InsertRow, Q("editing"), Sep));
    // Here Ctrl+A adds a row rather than selecting all.
    m(menuItem(E, Q("AddLine"), Q("行の追加(&A)"), Q("Ctrl+A"), Command::AddRow, Q("editing")));
    // Deleting a row runs the same Cut command as CutItem, with its own shortcut, Ctrl+D.
    m(menuItem(E, Q("DeleteLine"), Q("行の削除(&D)"), Q("Ctrl+D"), Command::Cut, Q("editing")));
    m(menuItem(E, Q("Shyoukei"), Q("小計行の挿入(&E)"), Q("Ctrl+E"), Command::InsertSubtotal, Q("editing")));
    m(menuItem(E, Q("ColCopy"), Q("列の連続複写(&W)"), Q("Ctrl+W"), Command::FillColumnDown, Q("editing")));
    m(menuItem(E, Q("InsertCol"), Q("列の挿入(&B)"), {}, Command::InsertColumn, Q("editing"), Sep));
    m(menuItem(E, Q("DeleteCol"), Q("列の削除(&K)"), {}, Command::DeleteColumn, Q("editing")));
    m(menuItem(E, Q("MoveCol"), Q("列の移動(&M)"), {}, Command::MoveColumn, Q("editing")));
    m(menuItem(E, Q("DeleteColString"), Q("列の文字消去"), {}, Command::ClearColumnText, Q("editing")));

    // 表示
    m(menuItem(V, Q("Cash1"), Q("現金出納帳"), {}, Command::ShowCashBook, Q("deposit"), ticked, bookGroup));
    // Cash1 and Deposit1 form the book group with the cash book ticked; the toolbar's CashButton
    // and DepositButton mirror them in bookButtons.
    m(menuItem(V, Q("Deposit1"), Q("預金出納帳"), {}, Command::ShowDepositBook, Q("deposit"), radio, bookGroup));
    m(menuItem(V, Q("Kamoku"), Q("科目リスト(&K)"), Q("Ctrl+K"), Command::ShowAccountList, Q("lists"), Sep));
    m(menuItem(V, Q("Tekiyou"), Q("摘要リスト(&T)"), Q("Ctrl+T"), Command::ShowDescriptionList, Q("lists")));
    // The customer list item runs the same command as the description list item.
    m(menuItem(V, Q("showClient"), Q("顧客リスト"), {}, Command::ShowDescriptionList, Q("lists")));
    m(menuItem(V, Q("ffJump"), Q("先頭行へジャンプ(&F)"), {}, Command::JumpToFirstRow, Q("editing"), Sep));
    m(menuItem(V, Q("eeJump"), Q("最終行へジャンプ(&B)"), {}, Command::JumpToLastRow, Q("editing")));
    m(menuItem(V, Q("ShowStart"), Q("初期画面に戻る(&U)"), Q("Ctrl+B"), Command::ShowStart, Q("editing")));
    m(menuItem(V, Q("makeSeireki"), Q("西暦符号を作り直す"), {}, Command::RebuildYearCodes, Q("editing"), Sep));
    // Ticked but in no group: the mark column toggle and the year-code column toggle each start
    // checked on their own.
    m(menuItem(V, Q("markShow"), Q("マークを表示する"), {}, Command::ToggleMarkColumn, Q("editing"), ticked));
    m(menuItem(V, Q("seirekiShow"), Q("西暦符号を表示する"), {}, Command::ToggleYearCodeColumn, Q("editing"), ticked));

    // データ
    m(menuItem(D, Q("Undo3"), Q("元に戻す(&R)"), {}, Command::Undo, Q("analysis"), ticked, sortGroup));
    // Each sort item joins sortGroup unticked, after the ticked Undo3 above.
    m(menuItem(D, Q("KamokuSort"), Q("科目別並べ替え(&K)"), Q("Ctrl+L"), Command::SortByAccount, Q("analysis"), radio, sortGroup));
    m(menuItem(D, Q("KamokuSortGY"), Q("連結・科目別並べ替え"), {}, Command::SortByAccountLinked, Q("analysis"), radio, sortGroup));
    m(menuItem(D, Q("hjKamokuSort"), Q("補助科目別並べ替え"), {}, Command::SortBySubAccount, Q("analysis"), radio, sortGroup));
    m(menuItem(D, Q("ymdSort"), Q("年月日順並べ替え(&T)"), Q("Ctrl+M"), Command::SortByDate, Q("analysis"), radio, sortGroup));
    m(menuItem(D, Q("ColumSort"), Q("列指定の並べ替え"), {}, Command::SortByColumn, Q("analysis"), radio, sortGroup));
    // Undo appears twice in the Data menu under different ids, each the ticked head of its own
    // set; Undo1 in the Edit menu is not checkable.
    m(menuItem(D, Q("Undo4"), Q("元に戻す(&U)"), {}, Command::Undo, Q("analysis"), ticked | Sep, sumGroup));
    m(menuItem(D, Q("KamokuSerch"), Q("科目別集計(&S)"), {}, Command::SummariseByAccount, Q("analysis"), radio, sumGroup));
    m(menuItem(D, Q("TekiyouSerch"), Q("摘要別集計(&Y)"), {}, Command::SummariseByDescription, Q("analysis"), radio, sumGroup));
    m(menuItem(D, Q("ClientSerch"), Q("顧客別集計"), {}, Command::SummariseByDescription, Q("analysis"), radio, sumGroup));
    m(menuItem(D, Q("ymdSerch"), Q("年月日別集計(&D)"), {}, Command::SummariseByDate, Q("analysis"), radio, sumGroup));
    // Search summary has Ctrl+F; the customer search below runs the same command without a
    // shortcut.
    m(menuItem(D, Q("TSerch"), Q("摘要検索集計(&P)"), Q("Ctrl+F"), Command::SearchSummary, Q("analysis"), radio, sumGroup));
    m(menuItem(D, Q("ClSerch"), Q("顧客検索集計"), {}, Command::SearchSummary, Q("analysis"), radio, sumGroup));
    m(menuItem(D, Q("kamokuAll"), Q("全科目集計表"), {}, Command::AllAccountSummary, Q("analysis"), radio, sumGroup));
    m(menuItem(D, Q("KamokuAllGY"), Q("連結・科目集計表"), {}, Command::AllAccountSummaryLinked, Q("analysis"), radio, sumGroup));
    // The matrix item, and later the column-delete item, carry no flags or group, so they are not
    // part of the summary set.
    m(menuItem(D, Q("kamokuMatrix"), Q("科目別マトリックス表"), {}, Command::AccountMatrix, Q("analysis")));
    m(menuItem(D, Q("ColumSerch"), Q("列指定の集計"), {}, Command::SummariseByColumn, Q("analysis"), radio, sumGroup));
    m(menuItem(D, Q("ColumDelete"), Q("列指定の削除"), {}, Command::DeleteByColumn, Q("analysis")));
    // The account and description search-and-replace items share one command; Ctrl+R runs
    // ReplaceAll.
    m(menuItem(D, Q("KamokuRep"), Q("科目の検索・置換(&C)"), {}, Command::SearchReplace, Q("analysis"), Sep));
    m(menuItem(D, Q("TekiyouRep"), Q("摘要の検索・置換(&R)"), Q("Ctrl+H"), Command::SearchReplace, Q("analysis")));
    m(menuItem(D, Q("AllReplace"), Q("全ての検索・置換(&A)"), Q("Ctrl+R"), Command::ReplaceAll, Q("analysis")));
    m(menuItem(D, Q("KamokuAuto"), Q("科目コード自動入力"), {}, Command::FillAccountCodes, Q("editing"), Sep));
    m(menuItem(D, Q("AddTekiyou"), Q("摘要リストへの追加登録"), {}, Command::AddToDescriptionList, Q("lists")));
    m(menuItem(D, Q("AddClient"), Q("顧客リストへの追加登録"), {}, Command::AddToDescriptionList, Q("lists")));
    m(menuItem(D, Q("MoneyCount"), Q("金種計算"), {}, Command::DenominationCount, Q("util"), Sep));

    // 更新
    m(menuItem(R, Q("MakeNewpage"), Q("次月の新ページを作成(&P)"), {}, Command::NextMonthPage, Q("editing")));
    // CarryForward is shared by the yearly, monthly and daily carry items, and PeriodTotals by the
    // monthly and daily totals; separators divide these items into pairs.
    m(menuItem(R, Q("nKurikosi"), Q("前年度繰越(&Y)"), {}, Command::CarryForward, Q("editing"), Sep));
    m(menuItem(R, Q("tukiGoukei"), Q("月の合計・累計(&M)"), {}, Command::PeriodTotals, Q("editing"), Sep));
    m(menuItem(R, Q("mTransfer"), Q("前月繰越(&N)"), {}, Command::CarryForward, Q("editing")));
    m(menuItem(R, Q("hiGoukei"), Q("日の合計・累計(&D)"), {}, Command::PeriodTotals, Q("editing"), Sep));
    m(menuItem(R, Q("dTransfer"), Q("前日繰越(&H)"), {}, Command::CarryForward, Q("editing")));

    // 設定
    m(menuItem(S, Q("MakeKamoku"), Q("科目リストの作成"), {}, Command::EditAccountList, Q("lists")));
    // The description list editor and the customer list editor share EditDescriptionList.
    m(menuItem(S, Q("MakeTekiyou"), Q("摘要リストの作成(&T)"), {}, Command::EditDescriptionList, Q("lists")));
    m(menuItem(S, Q("MakeClient"), Q("顧客リストの作成"), {}, Command::EditDescriptionList, Q("lists")));
    m(menuItem(S, Q("MakeKouzaName"), Q("預金口座名の作成(&Y)"), {}, Command::EditBankAccounts, Q("deposit")));
    m(menuItem(S, Q("CashLayout"), Q("印刷レイアウト(&L)"), {}, Command::PrintLayout, Q("layout"), Sep));
    m(menuItem(S, Q("IinitAll"), Q("詳細設定(&O)"), {}, Command::DetailedSettings, Q("settings")));
    m(menuItem(S, Q("ColumInit"), Q("列の設定(&C)"), {}, Command::ColumnSettings, Q("editing")));
    m(menuItem(S, Q("RowInit"), Q("行の設定(&L)"), {}, Command::RowSettings, Q("editing")));
    // The three Enter-move items run one command, EnterMove, on F7, F8 and F9. Moving right starts
    // ticked in enterMove, matching the toolbar buttons in enterMoveButtons.
    m(menuItem(S, Q("EnterRight"), Q("Enterで右移動"), Q("F7"), Command::EnterMove, Q("editing"), ticked | Sep, enterGroup));
    m(menuItem(S, Q("EnterDown"), Q("Enterで下移動"), Q("F8"), Command::EnterMove, Q("editing"), radio, enterGroup));
    m(menuItem(S, Q("EnterStop"), Q("Enterで移動しない"), Q("F9"), Command::EnterMove, Q("editing"), radio, enterGroup));
    // Checkable without Checked: the per-account cursor and the dividends items start unticked,
    // while full deposit dates starts ticked.
    m(menuItem(S, Q("kmkCurPos"), Q("科目別カーソル位置"), {}, Command::ToggleCursorPerAccount, Q("editing"), Checkable | Sep));
    m(menuItem(S, Q("fullYmd"), Q("年月日をフル使用（預金）"), {}, Command::ToggleFullDepositDates, Q("editing"), ticked));
    m(menuItem(S, Q("kubHaitou"), Q("株式配当金を管理する"), {}, Command::ToggleDividends, Q("editing"), Checkable));

    // 預金
    m(menuItem(N, Q("yRenewal"), Q("預金出納帳の更新(&N)"), {}, Command::RenewDepositBook, Q("deposit")));
    // Deposit and withdrawal both run TransferToDeposit, one on Ctrl+G and one on Ctrl+J; the
    // toolbar's MakeOutLineBtn and MakeInLineBtn do the same.
    m(menuItem(N, Q("makeOutLine"), Q("預金への預入(&G)"), Q("Ctrl+G"), Command::TransferToDeposit, Q("deposit"), Sep));
    m(menuItem(N, Q("makeInLine"), Q("預金からの払戻(&J)"), Q("Ctrl+J"), Command::TransferToDeposit, Q("deposit")));
    m(menuItem(N, Q("SelLineAdd"), Q("指定行を預金へ預入(&I)"), {}, Command::TransferSelectedRows, Q("deposit")));

    // データ共有
    m(menuItem(L, Q("InitNet"), Q("初期化"), {}, Command::InitialiseSharing, Q("network")));
    // In the sharing menu the finish item starts ticked and the start item does not; the toolbar's
    // InputButton and OutputButton repeat this in inputButtons.
    m(menuItem(L, Q("InputNet"), Q("入力開始"), Q("Ctrl+Alt+I"), Command::StartInput, Q("network"), radio | Sep, inputMenuGroup));
    m(menuItem(L, Q("OutputNet"), Q("入力完了"), Q("Ctrl+Alt+O"), Command::FinishInput, Q("network"), ticked, inputMenuGroup));
    m(menuItem(L, Q("InputCancel"), Q("入力取り消し"), Q("Ctrl+Alt+C"), Command::CancelInput, Q("network")));

    // ヘルプ
    m(menuItem(H, Q("HelpOn"), Q("目次とキーワード(&C)"), {}, Command::HelpContents, Q("util")));
    m(menuItem(H, Q("miniHelp"), Q("困った時の小さなヘルプ"), {}, Command::SmallHelp, Q("util")));
    m(menuItem(H, Q("Saport"), Q("ユーザーサポート"), {}, Command::UserSupport, Q("util"), Sep));
    m(menuItem(H, Q("Download"), Q("最新版のダウンロード"), {}, Command::Download, Q("util")));
    m(menuItem(H, Q("UnInstall"), Q("アンインストールについて"), {}, Command::UninstallInfo, Q("util")));
    m(menuItem(H, Q("Readmetxt1"), Q("Readme.txtを見る"), {}, Command::ShowReadme, Q("util")));
    m(menuItem(H, Q("HelpAboutItem"), Q("バージョン情報(&A)..."), {}, Command::About, Q("util"), Sep));

    // ToolBar1
    const CommandPlace T1 = CommandPlace::ToolBar1, T2 = CommandPlace::ToolBar2;
    const CommandKind B = CommandKind::Item;
    // For tool, the fourth argument is the hint text and the seventh the image name.
    m(tool(T1, Q("FileNewItemBtn"), B, Q("新規作成"), Command::NewLedger, Q("ledger"), Q("newDocument32")));
    m(tool(T1, Q("FileOpenItemBtn"), B, Q("ファイルを開く"), Command::OpenLedger, Q("ledger"), Q("folder_open_32")));
    // SaveAsBtn runs SaveLedger, the same command as FileSaveItem, not SaveLedgerAs.
    m(tool(T1, Q("SaveAsBtn"), B, Q("ファイルの上書き保存"), Command::SaveLedger, Q("ledger"), Q("save_32aero")));
    m(tool(T1, Q("PrintBtn"), B, Q("印刷"), Command::Print, Q("print"), Q("print_32"), Sep));
    m(tool(T1, Q("PrintPrvBtn"), B, Q("印刷プレビュー"), Command::Print, Q("print"), Q("print_preview_32")));
    m(tool(T1, Q("CashLayoutBtn"), B, Q("印刷レイアウト"), Command::PrintLayout, Q("layout"), Q("layout32")));
    m(tool(T1, Q("CutButton"), B, Q("切り取り"), Command::Cut, Q("editing"), Q("cut_clipboard_32"), Sep));
    m(tool(T1, Q("CopyButton"), B, Q("コピー"), Command::Copy, Q("editing"), Q("copy32")));
    m(tool(T1, Q("PasteButton"), B, Q("貼り付け"), Command::Paste, Q("editing"), Q("paste32")));
    m(tool(T1, Q("UndoButton"), B, Q("元に戻す"), Command::Undo, Q("editing"), Q("undo32")));
    m(tool(T1, Q("TopBtn"), B, Q("先頭行へジャンプ"), Command::JumpToFirstRow, Q("editing"), Q("gotop32"), Sep));
    m(tool(T1, Q("BottomButton"), B, Q("最終行へジャンプ"), Command::JumpToLastRow, Q("editing"), Q("goDown32")));
    m(tool(T1, Q("ShowStartButton"), B, Q("初期画面に戻る"), Command::ShowStart, Q("editing"), Q("initBack32")));
    m(tool(T1, Q("EnterRightBtn"), B, Q("Enterで右移動"), Command::EnterMove, Q("editing"), Q("enterRight32"),
           ticked | Sep, enterBtnGroup));
    m(tool(T1, Q("EnterDownBtn"), B, Q("Enterで下移動"), Command::EnterMove, Q("editing"), Q("enterDown32"), radio,
           enterBtnGroup));
    m(tool(T1, Q("EnterStopBtn"), B, Q("Enterで移動しない"), Command::EnterMove, Q("editing"), Q("enterStop32"), radio,
           enterBtnGroup));
    // Labels run no command; their caption holds the text they are created with, Page:1 and Max.
    m(tool(T1, Q("PageText"), CommandKind::Label, {}, {}, Q("ledger"), {}, Sep, {}, Q("Page:1")));
    m(tool(T1, Q("LineText"), CommandKind::Label, {}, {}, Q("ledger"), {}, 0, {}, Q("Max")));
    m(tool(T1, Q("CashButton"), B, Q("現金出納帳"), Command::ShowCashBook, Q("deposit"), Q("mony32b"), ticked | Sep, bookBtnGroup));
    m(tool(T1, Q("DepositButton"), B, Q("預金出納帳"), Command::ShowDepositBook, Q("deposit"), Q("deposi32c"), radio,
           bookBtnGroup));
    // The two combo boxes, for bank account name and deposit kind, each run their own select
    // command.
    m(tool(T1, Q("KouzaBox"), CommandKind::ComboBox, Q("預金口座名"), Command::SelectBankAccount, Q("deposit")));
    m(tool(T1, Q("DepositBox"), CommandKind::ComboBox, Q("預金種類"), Command::SelectDepositKind, Q("deposit")));
    m(tool(T1, Q("MakeOutLineBtn"), B, Q("行を自動作成して預金へ預け入れ"), Command::TransferToDeposit, Q("deposit"), Q("depoin32")));
    m(tool(T1, Q("MakeInLineBtn"), B, Q("行を自動作成して預金から払い戻し"), Command::TransferToDeposit, Q("deposit"),
           Q("depoout32")));
    m(tool(T1, Q("SelLineAddBtn"), B, Q("特定行を預金へ預け入れ"), Command::TransferSelectedRows, Q("deposit"), Q("depoin32s")));

    // ToolBar2
    m(tool(T2, Q("gengouBox"), CommandKind::ComboBox, Q("元号ボックス"), {}, Q("editing")));
    // gengouBox has no command, while yearBox and TitleEditBox run YearBoxEdited and
    // TitleBoxEdited.
    m(tool(T2, Q("yearBox"), CommandKind::EditBox, Q("年ボックス"), Command::YearBoxEdited, Q("editing")));
    // Panel11 is a label with no subsystem at all.
    m(tool(T2, Q("Panel11"), CommandKind::Label, {}, {}, {}, {}, 0, {}, Q("年")));
    m(tool(T2, Q("TitleEditBox"), CommandKind::EditBox, Q("タイトルボックス"), Command::TitleBoxEdited, Q("editing"), {}, Sep));
    m(tool(T2, Q("TitleChgBtn"), B, Q("タイトルボックスの内容を印刷タイトルとする"), Command::UseTitleBoxForPrint, Q("editing"),
           Q("title32")));
    m(tool(T2, Q("GridStyleBox"), CommandKind::ComboBox, Q("表のスタイル"), Command::SelectGridStyle, Q("editing"), {}, Sep));
    // The input and finish buttons are TextButton items with no image and a short caption, created
    // hidden and flagged SharingOnly.
    m(tool(T2, Q("InputButton"), B, Q("入力開始"), Command::StartInput, Q("network"), {},
           radio | TextButton | Hidden | SharingOnly | Sep, inputGroup, Q("入力")));
    m(tool(T2, Q("OutputButton"), B, Q("入力内容の保存・更新"), Command::FinishInput, Q("network"), {},
           ticked | TextButton | Hidden | SharingOnly, inputGroup, Q("完了")));
    m(tool(T2, Q("pcNameText"), CommandKind::Label, Q("コンピューター名"), {}, Q("network"), {}, Hidden | SharingOnly));
    m(tool(T2, Q("CancelButton"), B, Q("入力取り消し"), Command::CancelInput, Q("network"), Q("delete_x_32"),
           Hidden | SharingOnly));
    // The dividend tax button is also a hidden text button, flagged DividendOnly.
    m(tool(T2, Q("ZeiButton"), B, Q("配当金の税金を自動作成します。"), Command::DividendTax, Q("editing"), {},
           TextButton | Hidden | DividendOnly | Sep, {}, Q("配当税")));

    // The grid's pop-up menu: the first six run the Edit menu's routines.
    m(popupItem(Q("PopUndo"), Q("元に戻す(&U)"), {}, Command::Undo));
    m(popupItem(Q("PopCut"), Q("切り取り(&T)"), {}, Command::Cut, Sep));
    // PopCopy is the only pop-up item with a shortcut, and ShortcutShown marks its Ctrl+C for
    // display.
    m(popupItem(Q("PopCopy"), Q("コピー(&C)"), Q("Ctrl+C"), Command::Copy, ShortcutShown));
    m(popupItem(Q("PopPaste"), Q("貼り付け(&P)"), {}, Command::Paste));
    m(popupItem(Q("PopInsertLine"), Q("行の挿入"), {}, Command::InsertRow, Sep));
    m(popupItem(Q("PopAddLine"), Q("行の追加"), {}, Command::AddRow));
    {
        // Set after popupItem, which fixes the editing subsystem, so this item belongs to lists
        // like the Data menu's AddTekiyou.
        CommandSpec add = popupItem(Q("PopAddTekiyou"), Q("摘要リストへの追加登録"), {}, Command::AddToDescriptionList, Sep);
        add.subsystem = QStringLiteral("lists");
        m(add);
    }
#undef Q
    return t;
}

} // namespace

// Top-level menus in the order given; each entry is an id, a caption and two flags. The first flag
// is set on the view menu through the deposit menu, and the second only on mNetWork.
const QList<MenuSpec> &mainMenus()
{
    // Built on the first call and kept for the life of the program.
    static const QList<MenuSpec> menus = {
        {QStringLiteral("FileMenu"), QStringLiteral("ファイル(&F)"), false, false},
        {QStringLiteral("EditMenu"), QStringLiteral("編集(&E)"), false, false},
        {QStringLiteral("Show1"), QStringLiteral("表示(&V)"), true, false},
        {QStringLiteral("DataMenu"), QStringLiteral("データ(&D)"), true, false},
        {QStringLiteral("UpdateMenu"), QStringLiteral("更新(&R)"), true, false},
        {QStringLiteral("SettingMenu"), QStringLiteral("設定(&S)"), true, false},
        {QStringLiteral("DepositMenu"), QStringLiteral("預金(&N)"), true, false},
        {QStringLiteral("mNetWork"), QStringLiteral("データ共有"), false, true},
        {QStringLiteral("HelpMenu"), QStringLiteral("ヘルプ(&H)"), false, false},
    };
    return menus;
}

const QList<CommandSpec> &commandTable()
{
    // The table is built once, on the first call, and every later call returns the same list.
    static const QList<CommandSpec> table = buildTable();
    return table;
}

const CommandSpec *findCommand(const QString &id)
{
    // The id index is built on the first lookup; QHash::insert replaces an existing key, so if an
    // id were repeated the later entry would win.
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        const QList<CommandSpec> &t = commandTable();
        for (qsizetype i = 0; i < t.size(); ++i)
            h.insert(t[i].id, i);
        return h;
    }();
    const auto it = index.constFind(id);
    // The pointer refers into the static table, so it stays valid; an unknown id gives nullptr.
    return it == index.constEnd() ? nullptr : &commandTable()[*it];
}

} // namespace cashbook
