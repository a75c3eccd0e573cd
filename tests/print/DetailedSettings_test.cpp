/*
 * Tests the detailed-settings logic apart from any dialog. detailedSettingsFrom reads a
 * ComSettings and a PageRecord into a DetailedSettingsValues, which a test edits.
 * storeDetailedSettings then writes it back and returns a DetailedSettingsChanges naming the areas
 * that changed, along with any messages. Options live as single characters at fixed positions in
 * page.pageList and c.ComList, so most checks compare one character or a whole flag string. Free
 * functions are checked on their own: era-name rules, font pitch and font choice per paper kind,
 * paper-choice side effects, the dialog blocker and column insert/delete steps. Sharing is stored
 * by a separate call.
 */
#include "print/DetailedSettings.h"

#include <QList>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Builds settings from a fixed root and display font, so every test starts from the same defaults
// whatever machine runs it.
ComSettings defaultSettings()
{
    SettingsContext ctx;
    ctx.root = QStringLiteral("C:/data");
    ctx.windowFontName = QStringLiteral("ＭＳ ゴシック");
    ctx.windowFontSize = 12;
    return ComSettings::defaults(ctx);
}

} // namespace

TEST(DetailedSettings, NothingChangedStoresTheSameFlagsBack)
{
    ComSettings c = defaultSettings();
    PageRecord page;
    page.pageRowMax = 30;
    const ComSettings before = c;
    const PageRecord pageBefore = page;
    // 2026 is the current year the dialog's era year is worked out against, as in the next test,
    // where 2026 − 2018 gives 8.
    const DetailedSettingsValues v = detailedSettingsFrom(c, page, 2026);
    const DetailedSettingsChanges changes = storeDetailedSettings(v, c, page, 2026);
    EXPECT_EQ(page, pageBefore);
    // ComList 2 (backup at every save) is always stored as on; the default has it on already.
    EXPECT_EQ(c.ComList, before.ComList);
    // The default era base survives the round trip, and c.changed is set even though no flag or
    // page field differs.
    EXPECT_EQ(c.jpSeireki, 2018);
    EXPECT_TRUE(c.changed);
    // A round trip with no edits must report no area for the caller to redraw, relayout or
    // recalculate.
    EXPECT_FALSE(changes.eraDates || changes.font || changes.layout || changes.closing || changes.recalculate);
    EXPECT_TRUE(changes.messages.isEmpty());
}

TEST(DetailedSettings, EachControlWritesItsFlag)
{
    // One value changed at a time; the page flag or ComList position and the
    // character it must hold afterwards (new ledger flags
    // "110000010000020000001000000000000000", default ComList
    // "010010000C0000000000201000000").
    struct Case
    {
        const char *name;
        // Edits exactly one field of the values read from the defaults.
        std::function<void(DetailedSettingsValues &)> change;
        bool page; // page flag or ComList
        int position;
        QChar expected;
    };
    // Several controls store the inverse of their tick. For example, autoCarryForward false stores
    // '1' at page position 5, and colourPrint false stores '1' at ComList position 6. These flags
    // therefore record the negative option.
    const QList<Case> cases = {
        {"western", [](auto &v) { v.eraDates = false; }, true, 1, u'0'},
        {"yearly", [](auto &v) { v.closing = 0; }, true, 2, u'0'},
        {"daily", [](auto &v) { v.closing = 2; }, true, 2, u'2'},
        {"standard mode", [](auto &v) { v.standardEditing = true; }, true, 3, u'1'},
        {"select all", [](auto &v) { v.selectAllOnEnter = true; }, true, 4, u'1'},
        {"no auto carry", [](auto &v) { v.autoCarryForward = false; }, true, 5, u'1'},
        {"name only", [](auto &v) { v.printNameOnly = true; }, true, 6, u'1'},
        {"description code", [](auto &v) { v.descriptionCode = true; }, true, 8, u'0'},
        {"decimals", [](auto &v) { v.decimals = true; }, true, 9, u'1'},
        {"row numbers", [](auto &v) { v.printRowNumbers = true; }, true, 11, u'1'},
        {"month heading", [](auto &v) { v.printMonthHeading = true; }, true, 12, u'1'},
        {"overflow", [](auto &v) { v.printOverflowTotal = true; }, true, 13, u'1'},
        {"data row last", [](auto &v) { v.lastPrintedRow = 0; }, true, 14, u'0'},
        {"section code", [](auto &v) { v.sectionCode = true; }, true, 15, u'1'},
        {"month-day", [](auto &v) { v.monthDayOnly = true; }, true, 16, u'1'},
        {"quantity", [](auto &v) { v.quantity = true; }, true, 19, u'1'},
        {"section", [](auto &v) { v.sectionName = true; }, true, 22, u'1'},
        {"sub-account", [](auto &v) { v.subAccount = true; }, true, 25, u'1'},
        {"sub code", [](auto &v) { v.subAccountCode = true; }, true, 26, u'1'},
        {"client", [](auto &v) { v.clientName = true; }, true, 27, u'1'},
        {"tax", [](auto &v) { v.taxIncluded = true; }, true, 29, u'1'},
        {"no previous page row", [](auto &v) { v.previousPageRow = false; }, true, 32, u'1'},
        {"mirror", [](auto &v) { v.mirrorMargins = true; }, true, 34, u'1'},
        {"all balance", [](auto &v) { v.allAccountSummaryBalance = true; }, false, 1, u'1'},
        {"lists unused", [](auto &v) { v.pickersUnused = true; }, false, 3, u'1'},
        {"auto backup", [](auto &v) { v.autoBackup = true; }, false, 4, u'1'},
        {"backup every minutes", [](auto &v) { v.backupMethod = 0; }, false, 5, u'0'},
        {"no colour", [](auto &v) { v.colourPrint = false; }, false, 6, u'1'},
        {"withdrawal", [](auto &v) { v.withdrawalDescription = true; }, false, 7, u'1'},
        {"deposit", [](auto &v) { v.depositUsesSettings = true; }, false, 8, u'1'},
        {"account balance", [](auto &v) { v.accountSummaryBalance = true; }, false, 11, u'1'},
        {"codes", [](auto &v) { v.accountCodeAndTitle = true; }, false, 13, u'1'},
        {"save folder", [](auto &v) { v.chooseSaveFolder = true; }, false, 14, u'1'},
        {"pointer", [](auto &v) { v.pointerToOk = false; }, false, 19, u'1'},
        {"row 1 out", [](auto &v) { v.row1OutOfPeriodTotal = true; }, false, 22, u'1'},
        {"whole program font", [](auto &v) { v.wholeProgramFont = true; }, false, 24, u'1'},
        {"fixed row height", [](auto &v) { v.autoRowHeight = false; }, false, 25, u'1'},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from fresh defaults and an empty PageRecord, so one case's change
        // cannot leak into the next.
        ComSettings c = defaultSettings();
        PageRecord page;
        DetailedSettingsValues v = detailedSettingsFrom(c, page, 2026);
        k.change(v);
        (void)storeDetailedSettings(v, c, page, 2026);
        // A reference into page or c, both of which live until the end of this iteration.
        const QString &flags = k.page ? page.pageList : c.ComList;
        EXPECT_EQ(flagstring::at(flags, k.position), k.expected);
        // Nothing else moved.
        QString expectedFlags = k.page ? kNewPageList : QString::fromLatin1(kDefaultComList);
        flagstring::set(expectedFlags, k.position, k.expected);
        EXPECT_EQ(flags, expectedFlags);
    }
}

TEST(DetailedSettings, OkRulesOnNumbersAndPapers)
{
    ComSettings c = defaultSettings();
    PageRecord page;
    // The dialog shows the era year as text, the current year minus jpSeireki.
    DetailedSettingsValues v = detailedSettingsFrom(c, page, 2026);
    EXPECT_EQ(v.eraYear, QStringLiteral("8")); // 2026 − 2018
    v.eraYear = QString();      // counts as 1
    // Non-numeric text in the new era start and backup interval is not stored as given; the checks
    // below expect jpToday 20190501 and bakTime 20.
    v.newEraStart = QStringLiteral("x");
    v.backupInterval = QStringLiteral("abc");
    v.taxRate = QString();
    v.incomeTax = QStringLiteral("20.42");
    v.residentTax = QStringLiteral("5");
    v.paperKind = 3; // corporate: no section code, no month heading
    v.sectionCode = true;
    v.printMonthHeading = true;
    v.closing = 0;        // a new ledger closes monthly
    v.lastPrintedRow = 1; // page subtotal with yearly closing is refused
    const DetailedSettingsChanges changes = storeDetailedSettings(v, c, page, 2026);
    // An empty era year counts as 1, so jpSeireki becomes 2026 − 1 = 2025.
    EXPECT_EQ(c.jpSeireki, 2025);
    EXPECT_EQ(c.jpToday, 20190501);
    EXPECT_EQ(c.bakTime, 20);
    EXPECT_EQ(c.shZei, 0);
    // 20.42 is held as raw 204200, four decimal places, while the whole number 5 is built with
    // fromUnits.
    EXPECT_EQ(c.kabuSzei, Amount::fromRaw(204200));
    EXPECT_EQ(c.kabuJzei, Amount::fromUnits(5));
    EXPECT_EQ(page.PaperKind, 3);
    EXPECT_EQ(page.pageFlag(PageFlag::SectionCode), u'0');
    EXPECT_EQ(page.pageFlag(PageFlag::PrintMonthHeading), u'0');
    EXPECT_EQ(page.pageFlag(PageFlag::LastPrintedRow), u'2'); // kept
    // The refusal of page subtotals under yearly closing is the only message, and it comes back to
    // the caller in changes.messages.
    EXPECT_EQ(changes.messages, QStringList{QStringLiteral("年締めでは「ページ小計」を利用できません。")});
    EXPECT_TRUE(changes.layout);
    EXPECT_TRUE(changes.eraYear);

    // Monthly closing takes the page subtotal.
    v.closing = 1;
    // Stored again over the already-updated c and page, with only the closing changed to monthly.
    const DetailedSettingsChanges monthly = storeDetailedSettings(v, c, page, 2026);
    EXPECT_TRUE(monthly.messages.isEmpty());
    EXPECT_EQ(page.pageFlag(PageFlag::LastPrintedRow), u'1');
    // closing is reported because the stored closing flag moves from '0' to '1' on this call.
    EXPECT_TRUE(monthly.closing);
}

TEST(DetailedSettings, LinesAndRowHeightNotTouchedKeepTheirValues)
{
    ComSettings c = defaultSettings();
    PageRecord page; // rows per page 0: not set yet
    page.RowPixels = 24;
    DetailedSettingsValues v = detailedSettingsFrom(c, page, 2026);
    (void)storeDetailedSettings(v, c, page, 2026);
    // Values the dialog did not touch store back as read: 0 rows stays 0 and 24 pixels stays 24,
    // with no default filled in.
    EXPECT_EQ(page.pageRowMax, 0);
    EXPECT_EQ(page.RowPixels, 24);
    v.linesPerPage = 31;
    v.rowHeight = 60; // above the box's range
    (void)storeDetailedSettings(v, c, page, 2026);
    EXPECT_EQ(page.pageRowMax, 31);
    // The requested 60 ends as 50, so the stored row height is held at the box's upper limit.
    EXPECT_EQ(page.RowPixels, 50);
}

TEST(DetailedSettings, TheHisagoFormsOnA4KeepTheDialogOpen)
{
    DetailedSettingsValues v;
    v.printerPaper = QStringLiteral("A4");
    // With A4 printer paper, only kinds 4 and 5 return a blocker; every other kind from 0 to 8
    // passes.
    for (int kind = 0; kind < 9; ++kind) {
        v.paperKind = kind;
        EXPECT_EQ(detailedSettingsBlocker(v).has_value(), kind == 4 || kind == 5) << kind;
    }
    v.paperKind = 4;
    // Once the printer paper names the form itself, kind 4 no longer blocks.
    v.printerPaper = QStringLiteral("GB773");
    EXPECT_FALSE(detailedSettingsBlocker(v));
}

TEST(DetailedSettings, SharingIsStoredOnlyOnItsOwn)
{
    ComSettings c = defaultSettings();
    PageRecord page;
    DetailedSettingsValues v = detailedSettingsFrom(c, page, 2026);
    EXPECT_FALSE(v.networkDrive); // 'C' shows unticked
    v.sharing = true;
    v.administrator = QStringLiteral("PC-01");
    v.dataPath = QStringLiteral("\\\\server\\cash");
    v.autoBackup = true;
    (void)storeDetailedSettings(v, c, page, 2026);
    // storeDetailedSettings leaves the sharing flag and the administrator name alone, even though
    // v asks for changes to them.
    EXPECT_EQ(c.comFlag(ComFlag::NetworkSharing), u'0');
    EXPECT_NE(c.svrCompName, QStringLiteral("PC-01"));
    // storeSharingSettings writes sharing, administrator and path. It also stores AutoBackup as
    // '0' even though v.autoBackup is true.
    storeSharingSettings(v, c);
    EXPECT_EQ(c.comFlag(ComFlag::NetworkSharing), u'1');
    EXPECT_EQ(c.comFlag(ComFlag::AutoBackup), u'0'); // sharing switches it off
    EXPECT_EQ(c.comFlag(ComFlag::NetworkDriveCheck), u'0');
    EXPECT_EQ(c.svrCompName, QStringLiteral("PC-01"));
    EXPECT_EQ(c.LanPath, QStringLiteral("\\\\server\\cash"));
}

TEST(DetailedSettings, EraNameAndNewEraStart)
{
    // 平成 shows this year minus jpSeireki; a new era before its first day is refused.
    EraNameCheck heisei = checkEraName(QStringLiteral("平成"), 2018, 20190501, 20260520);
    // The arguments are the era name, jpSeireki, the new era's first day and today; for the first
    // name, 2026 − 2018 gives era year 8.
    EXPECT_FALSE(heisei.refused);
    EXPECT_EQ(heisei.eraYear, QStringLiteral("8"));
    // A new era whose first day, 20300101, falls after today, 20260520, is refused.
    EraNameCheck early = checkEraName(QStringLiteral("新元号"), 2018, 20300101, 20260520);
    EXPECT_TRUE(early.refused);
    // For a new era that has already started, the check returns its own jpSeireki, 2018, replacing
    // the 1988 passed in, and the era year follows from it.
    EraNameCheck started = checkEraName(QStringLiteral("令和"), 1988, 20190501, 20260520);
    EXPECT_FALSE(started.refused);
    EXPECT_EQ(started.jpSeireki, 2018);
    EXPECT_EQ(started.eraYear, QStringLiteral("8"));
    EXPECT_TRUE(validNewEraStart(QStringLiteral("20190501")));
    // Seven digits are refused; the accepted example has all eight digits of yyyymmdd.
    EXPECT_FALSE(validNewEraStart(QStringLiteral("2019050")));
}

TEST(DetailedSettings, FontPitchAndFontRules)
{
    // The four widths decide the pitch: all equal gives Fixed, only the last one differing gives
    // FixedSpecialSpace, and mixed widths give Proportional.
    EXPECT_EQ(fontPitchFromWidths(80, 80, 80, 80), FontPitch::Fixed);
    EXPECT_EQ(fontPitchFromWidths(80, 80, 80, 40), FontPitch::FixedSpecialSpace);
    EXPECT_EQ(fontPitchFromWidths(80, 30, 70, 30), FontPitch::Proportional);

    // Suffix added to the two pitch-mismatch messages; its leading \r breaks the line inside the
    // box text.
    const QString back = QStringLiteral("\r表示と同じフォントに変更します。");
    struct Case
    {
        int paper;
        QString display;
        FontPitch displayPitch;
        QString print;
        FontPitch printPitch;
        QString font, message;
    };
    const QString gothic = QStringLiteral("ＭＳ ゴシック"), pgothic = QStringLiteral("ＭＳ Ｐゴシック"),
                  meiryo = QStringLiteral("メイリオ"), mincho = QStringLiteral("ＭＳ 明朝");
    // Each case gives the paper kind, the display font and pitch, and the requested print font and
    // pitch, then the font the check settles on and its message. An empty message means no box.
    // Kind 7 replaces even a matching fixed-pitch pair with a proportional font.
    const QList<Case> cases = {
        {0, gothic, FontPitch::Fixed, mincho, FontPitch::Fixed, mincho, QString()},
        {0, gothic, FontPitch::Fixed, pgothic, FontPitch::Proportional, gothic,
         QStringLiteral("表示用フォントが固定ピッチですから可変ピッチは指定きません。") + back},
        {1, pgothic, FontPitch::Proportional, gothic, FontPitch::Fixed, pgothic,
         QStringLiteral("表示用フォントが可変ピッチですから固定ピッチは指定きません。") + back},
        {0, meiryo, FontPitch::Proportional, pgothic, FontPitch::Proportional, meiryo,
         QStringLiteral("表示用フォントがメイリオの場合は、メイリオを選んでください。")},
        {2, pgothic, FontPitch::Proportional, meiryo, FontPitch::Proportional, pgothic,
         QStringLiteral("印刷用フォントがメイリオの場合は、表示用もメイリオとなりまます。")},
        {0, gothic, FontPitch::FixedSpecialSpace, mincho, FontPitch::Fixed, gothic,
         QStringLiteral("表示用フォントは固定ピッチですが空白文字が特殊です。表示と印刷を同じくします。")},
        {5, gothic, FontPitch::Fixed, pgothic, FontPitch::Proportional, gothic,
         QStringLiteral("印刷用紙が「ヒサゴGB607」の場合、可変ピッチフォントは使用できません。\rとりあえず固定ピッチフォント（ＭＳ ゴシック）に変更します。")},
        {7, gothic, FontPitch::Fixed, gothic, FontPitch::Fixed, pgothic,
         QStringLiteral("印刷用紙が「JDL577」の場合、ＭＳ ＰゴシックとＭＳ Ｐ明朝が使用できます。\rとりあえずＭＳ Ｐゴシックに変更します。")},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(qPrintable(k.print));
        const FontChoice choice = checkPrintFont(k.paper, k.display, k.displayPitch, k.print, k.printPitch);
        EXPECT_EQ(choice.font, k.font);
        EXPECT_EQ(choice.message, k.message);
    }
    // The display-font check applies the kind 5 fixed-pitch rule with its own wording, while kind
    // 4 accepts a proportional display font silently.
    const FontChoice gb607 = checkDisplayFont(5, pgothic, FontPitch::Proportional);
    EXPECT_EQ(gb607.font, gothic);
    EXPECT_EQ(gb607.message, QStringLiteral("印刷用紙が「ヒサゴGB607」の場合、可変ピッチフォントは使用できません。\r"
                                            "固定ピッチフォント（ＭＳゴシックやＭＳ明朝）を選んでください。"));
    EXPECT_EQ(checkDisplayFont(4, pgothic, FontPitch::Proportional).message, QString());
    // Kinds 4 and 5 want 12 points and name the form in their message; 12 on kind 5, or any size
    // on kind 0, gives no message.
    EXPECT_EQ(checkFontSize(4, 10), QStringLiteral("GB773でのフォントサイズは12ポイントになります。"));
    EXPECT_EQ(checkFontSize(5, 11), QStringLiteral("GB607でのフォントサイズは12ポイントになります。"));
    EXPECT_FALSE(checkFontSize(5, 12));
    EXPECT_FALSE(checkFontSize(0, 10));
}

TEST(DetailedSettings, APreprintedFormSwitchesOffWhatItCannotPrint)
{
    DetailedSettingsValues v;
    v.mirrorMargins = true;
    v.monthDayOnly = true;
    // Kind 1 switches neither option off and raises no message.
    const PaperChoiceEffects plain = paperChoiceEffects(1, v, 12500);
    EXPECT_FALSE(plain.mirrorMarginsOff || plain.monthDayOff);
    EXPECT_TRUE(plain.messages.isEmpty());
    // Kind 4 switches both options off, with one message for each in that order, then asks for a
    // printer paper.
    const PaperChoiceEffects hisago = paperChoiceEffects(4, v, 10000);
    EXPECT_TRUE(hisago.mirrorMarginsOff && hisago.monthDayOff);
    EXPECT_EQ(hisago.messages, (QStringList{QStringLiteral("《印刷１．．．偶数ページの余白を反転》のチェックをはずします。"),
                                            QStringLiteral("《基本設定．．．年月日は月日だけを使用》のチェックをはずします。"),
                                            QStringLiteral("【プリンタ用紙一覧】から用紙を選んで下さい。")}));
    // For kind 6 with no options set, the only message is the display-scaling warning.
    const PaperChoiceEffects ocr = paperChoiceEffects(6, DetailedSettingsValues{}, 12500);
    EXPECT_EQ(ocr.messages, QStringList{QStringLiteral(
                                "ＯＣＲ用紙の場合、ディスプレイ設定が100%以上では印刷できません。\r100%での印刷を心がけて下さい。")});
}

TEST(DetailedSettings, ColumnOptionsInsertAndDeleteAtTheirPlaces)
{
    // Column keys of the ledger before the change; each step's index is a position in the key list
    // the case passes.
    const QStringList keys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
    using K = ColumnStep::Kind;
    struct Case
    {
        const char *name;
        QStringList keys;
        std::function<void(DetailedSettingsValues &)> before, after;
        QList<ColumnStep> steps;
    };
    const auto none = [](DetailedSettingsValues &) {};
    // Each case gives the keys, the values before and after, and the expected steps: kind, index,
    // key, heading and width. Two inserts at index 4 leave the second in front of the first, so
    // wcn then wcc gives wcc before wcn. The delete case removes both at 4 because the first
    // removal shifts the next key left.
    const QList<Case> cases = {
        {"description code at the description's place", keys, none, [](auto &v) { v.descriptionCode = true; },
         {{K::Insert, 4, "wtc", "Tｺｰﾄﾞ", 41}}},
        {"section code after the description", keys, none, [](auto &v) { v.sectionCode = true; },
         {{K::Insert, 5, "wbc", "Bｺｰﾄﾞ", 41}}},
        {"section name after its code", keys, none,
         [](auto &v) {
             v.sectionCode = true;
             v.sectionName = true;
         },
         {{K::Insert, 5, "wbc", "Bｺｰﾄﾞ", 41}, {K::Insert, 6, "wbn", "部門名", 91}}},
        {"sub-account after an existing code", {"wno", "wmd", "wkc", "wkm", "skc", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"},
         [](auto &v) { v.subAccountCode = true; },
         [](auto &v) {
             v.subAccountCode = true;
             v.subAccount = true;
         },
         {{K::Insert, 5, "skm", "補助科目", 91}}},
        {"client name and code", keys, none,
         [](auto &v) {
             v.clientName = true;
             v.clientCode = true;
         },
         {{K::Insert, 4, "wcn", "顧客名", 211}, {K::Insert, 4, "wcc", "客ｺｰﾄﾞ", 47}}},
        {"unticking the client name removes both", {"wno", "wmd", "wkc", "wkm", "wcc", "wcn", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"},
         [](auto &v) {
             v.clientName = true;
             v.clientCode = true;
         },
         [](auto &v) { v.clientName = false; },
         {{K::Delete, 4, "wcc", {}, 0}, {K::Delete, 4, "wcn", {}, 0}}},
        {"quantity: wsr at the receipts, wte before it", keys, none, [](auto &v) { v.quantity = true; },
         {{K::Insert, 5, "wsr", "数量", 60}, {K::Insert, 5, "wte", "定価", 98}}},
        {"quantity off", {"wno", "wmd", "wkc", "wkm", "wtn", "wte", "wsr", "wnk", "wsk", "wzk", "wmk", "wym"},
         [](auto &v) { v.quantity = true; }, [](auto &v) { v.quantity = false; }, {{K::Delete, 5, "wte", {}, 0}, {K::Delete, 5, "wsr", {}, 0}}},
        {"tax after the description", keys, none, [](auto &v) { v.taxIncluded = true; }, {{K::Insert, 5, "wsz", "税込", 35}}},
        {"a column already there is not inserted again", {"wno", "wmd", "wkc", "wkm", "wtc", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"},
         none, [](auto &v) { v.descriptionCode = true; }, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        DetailedSettingsValues before, after;
        k.before(before);
        after = before;
        k.after(after);
        // columnSteps compares the two value sets against the current keys, which is why a column
        // already present yields no step.
        EXPECT_EQ(columnSteps(before, after, k.keys), k.steps);
    }
}
