/*
 * Translates between the detailed settings dialog and the stored settings. detailedSettingsFrom
 * reads the ComList and page flag strings and the record fields into one value struct, and
 * storeDetailedSettings writes that struct back, clamping numbers and comparing against copies
 * taken beforehand to report what the window must redo. The other functions are checks for single
 * controls (era name, fonts, font size, paper choice); each returns the value taken and any
 * message and changes no settings. columnSteps turns changed column switches into ordered grid
 * inserts and deletes.
 */
#include "print/DetailedSettings.h"

#include "print/PaperFonts.h"
#include "print/PrintPagination.h"

#include <algorithm>

namespace cashbook {

namespace {

bool on(const QString &flags, int position)
{
    // Only the character '1' counts as on; '0', '2' or any other character reads as off.
    return flagstring::at(flags, position) == u'1';
}

QChar bit(bool value)
{
    return value ? u'1' : u'0';
}

QChar digit(int value)
{
    // Clamped so the value fits one flag character: 12 is stored as '9' and -1 as '0'.
    return QChar(u'0' + std::clamp(value, 0, 9));
}

int digitOf(QChar c, int fallback)
{
    // A non-digit flag character, such as a blank, reads as `fallback`.
    return c.isDigit() ? c.digitValue() : fallback;
}

// A typed number; `fallback` when the text is none.
int numberOr(const QString &text, int fallback)
{
    bool ok = false;
    // Trimmed before parsing, so " 7 " gives 7; empty text or text such as "7a" gives `fallback`.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

const QString kMeiryo = QStringLiteral("メイリオ");

bool isMeiryo(const QString &font)
{
    // Matches by prefix in either script, so "Meiryo UI" counts too; the Latin name ignores case.
    return font.trimmed().startsWith(kMeiryo) || font.trimmed().startsWith(QLatin1String("Meiryo"), Qt::CaseInsensitive);
}

} // namespace

QStringList paperChoiceNames()
{
    QStringList names;
    for (int kind = 0; kind < kPaperKindCount; ++kind)
        names << paperKindName(kind);
    return names;
}

DetailedSettingsValues detailedSettingsFrom(const ComSettings &c, const PageRecord &page, int thisYear)
{
    const QString &p = page.pageList;
    const QString &cl = c.ComList;
    DetailedSettingsValues v;
    // Unlike on(), any character but '0' turns era dates on.
    v.eraDates = flagstring::at(p, 1) != u'0';
    v.eraName = c.jpNengou;
    // A derived value: with thisYear 2024 and jpSeireki 2018 the box shows 6, and storing
    // subtracts it back.
    v.eraYear = QString::number(thisYear - c.jpSeireki);
    v.newEraStart = QString::number(c.jpToday);
    v.closing = digitOf(flagstring::at(p, 2), 0);
    v.selectAllOnEnter = on(p, 4);
    v.standardEditing = on(p, 3);
    v.pickersUnused = on(cl, 3);
    v.linesPerPage = page.pageRowMax;
    // Several switches are stored inverted, '0' meaning on: ComList 25 here, and likewise page
    // flags 8, 5 and 32 and ComList 19 and 6 below.
    v.autoRowHeight = flagstring::at(cl, 25) == u'0';
    v.rowHeight = page.RowPixels;

    v.descriptionCode = flagstring::at(p, 8) == u'0';
    v.subAccountCode = on(p, 26);
    v.subAccount = on(p, 25);
    v.clientName = on(p, 27);
    // The client code only counts when the client name is shown, whatever flag 28 holds.
    v.clientCode = on(p, 28) && v.clientName;
    v.sectionCode = on(p, 15);
    v.sectionName = on(p, 22);
    v.taxIncluded = on(p, 29);
    v.autoCarryForward = flagstring::at(p, 5) == u'0';
    v.monthDayOnly = on(p, 16);
    v.quantity = on(p, 19);
    v.decimals = on(p, 9);
    v.accountSummaryBalance = on(cl, 11);
    v.allAccountSummaryBalance = on(cl, 1);
    v.chooseSaveFolder = on(cl, 14);
    v.pointerToOk = flagstring::at(cl, 19) == u'0';
    v.row1OutOfPeriodTotal = on(cl, 22);

    // A stored kind out of range is clamped to the first or last kind, so the list always has a
    // valid selection.
    v.paperKind = std::clamp(page.PaperKind, 0, kPaperKindCount - 1);
    v.orientation = page.PapOrnt == 2 ? 2 : 1;
    v.printerPaper = page.usePaper;
    v.printerPaperCode = page.PapSize;

    v.printNameOnly = on(p, 6);
    v.printRowNumbers = on(p, 11);
    v.printMonthHeading = on(p, 12);
    v.printOverflowTotal = on(p, 13);
    v.lastPrintedRow = digitOf(flagstring::at(p, 14), 0);
    v.colourPrint = flagstring::at(cl, 6) == u'0';
    v.previousPageRow = flagstring::at(p, 32) == u'0';
    v.mirrorMargins = on(p, 34);

    v.userCode = c.pUserCode;
    v.userName = c.pUserName;
    v.sectCode = c.pSectCode;
    v.sectionNameText = c.pSectionName;
    v.depoCode = c.nDepoCode;
    v.depoKind = c.nDepoKind;
    v.hojyoCode = c.nHojyoCode;
    v.accountCodeAndTitle = on(cl, 13);

    v.displayFont = c.FoName;
    v.displaySize = c.FoSize;
    v.fontColour = c.FoColor;
    v.printFont = c.prtFoName;
    // One box edits one of two stored sizes, picked by paper: JDL461 and JDL465 use foSizeJDL,
    // every other paper foSize773.
    v.formFontSize = (v.paperKind == printpaper::JDL461 || v.paperKind == printpaper::JDL465) ? c.foSizeJDL : c.foSize773;
    v.wholeProgramFont = on(cl, 24);

    v.autoBackup = on(cl, 4);
    v.backupMethod = flagstring::at(cl, 5) == u'0' ? 0 : 1;
    v.backupInterval = QString::number(c.bakTime);

    v.depositUsesSettings = on(cl, 8);
    v.ynkKamoku = c.ynkKamoku;
    v.ynkTekiyou = c.ynkTekiyou;
    v.withdrawalDescription = on(cl, 7);
    v.yskKamoku = c.yskKamoku;
    v.yskTekiyou = c.yskTekiyou;

    v.sharing = on(cl, 9);
    v.networkDrive = on(cl, 10);
    v.administrator = c.svrCompName;
    v.dataPath = c.LanPath;

    v.taxRate = QString::number(c.shZei);
    v.taxRounding = std::clamp(int(c.szType), 0, 2);
    v.incomeTax = c.kabuSzei.toPlainString();
    v.residentTax = c.kabuJzei.toPlainString();
    return v;
}

std::optional<QString> detailedSettingsBlocker(const DetailedSettingsValues &v)
{
    // The printer paper name is compared trimmed and ignoring case, so " a4" blocks as well.
    if (isHisagoPaper(v.paperKind) && v.printerPaper.trimmed().compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        return settingsmsg::kHisagoOnA4;
    return std::nullopt;
}

DetailedSettingsChanges storeDetailedSettings(const DetailedSettingsValues &v, ComSettings &c, PageRecord &page,
                                              int thisYear)
{
    DetailedSettingsChanges changes;
    // Copies taken before any change; the comparisons at the end report what changed against them.
    const PageRecord before = page;
    const ComSettings old = c;
    QString &p = page.pageList;
    // A short page flag string is padded with '0' to kPageListLength before any flag is set.
    if (p.size() < kPageListLength)
        p = p.leftJustified(kPageListLength, u'0');
    QString &cl = c.ComList;

    // 画面と年号
    flagstring::set(p, 1, bit(v.eraDates));
    // A blank era name keeps the stored one.
    c.jpNengou = v.eraName.trimmed().isEmpty() ? old.jpNengou : v.eraName.trimmed();
    // Example: thisYear 2024 and era year "6" store 2018; an empty box counts as year 1 and gives
    // 2023.
    c.jpSeireki = thisYear - numberOr(v.eraYear, 1);
    c.jpToday = numberOr(v.newEraStart, 20190501);
    flagstring::set(p, 2, digit(v.closing));
    flagstring::set(p, 4, bit(v.selectAllOnEnter));
    flagstring::set(p, 3, bit(v.standardEditing));
    flagstring::set(cl, 3, bit(v.pickersUnused));
    // A count or height not touched keeps its stored value (0: not set yet).
    if (v.linesPerPage != page.pageRowMax)
        page.pageRowMax = std::clamp(v.linesPerPage, 10, 100);
    flagstring::set(cl, 25, bit(!v.autoRowHeight));
    if (v.rowHeight != page.RowPixels)
        page.RowPixels = std::clamp(v.rowHeight, 10, 50);

    // 画面と印刷
    flagstring::set(p, 8, bit(!v.descriptionCode));
    flagstring::set(p, 26, bit(v.subAccountCode));
    flagstring::set(p, 25, bit(v.subAccount));
    flagstring::set(p, 27, bit(v.clientName));
    flagstring::set(p, 28, bit(v.clientName && v.clientCode));
    flagstring::set(p, 15, bit(v.sectionCode));
    flagstring::set(p, 22, bit(v.sectionName));
    flagstring::set(p, 29, bit(v.taxIncluded));
    flagstring::set(p, 5, bit(!v.autoCarryForward));
    flagstring::set(p, 16, bit(v.monthDayOnly));
    flagstring::set(p, 19, bit(v.quantity));
    flagstring::set(p, 9, bit(v.decimals));
    flagstring::set(cl, 11, bit(v.accountSummaryBalance));
    flagstring::set(cl, 1, bit(v.allAccountSummaryBalance));
    flagstring::set(cl, 14, bit(v.chooseSaveFolder));
    flagstring::set(cl, 19, bit(!v.pointerToOk));
    flagstring::set(cl, 22, bit(v.row1OutOfPeriodTotal));

    // 印刷用紙
    page.PaperKind = std::clamp(v.paperKind, 0, kPaperKindCount - 1);
    page.PapOrnt = v.orientation == 2 ? 2 : 1;
    page.usePaper = v.printerPaper;
    page.PapSize = v.printerPaperCode;

    // 印刷１
    flagstring::set(p, 6, bit(v.printNameOnly));
    flagstring::set(p, 11, bit(v.printRowNumbers));
    flagstring::set(p, 12, bit(v.printMonthHeading));
    flagstring::set(p, 13, bit(v.printOverflowTotal));
    // The test uses the new closing value, so choosing yearly closing and 「ページ小計」 in the same OK
    // is refused.
    if (v.lastPrintedRow == 1 && v.closing == 0)
        changes.messages << settingsmsg::kYearlyPageSubtotal; // the flag keeps its value
    else
        flagstring::set(p, 14, digit(v.lastPrintedRow));
    flagstring::set(cl, 6, bit(!v.colourPrint));
    flagstring::set(p, 32, bit(!v.previousPageRow));
    flagstring::set(p, 34, bit(v.mirrorMargins));

    // 印刷２
    c.pUserCode = v.userCode;
    c.pUserName = v.userName;
    c.pSectCode = v.sectCode;
    c.pSectionName = v.sectionNameText;
    c.nDepoCode = v.depoCode;
    c.nDepoKind = v.depoKind;
    c.nHojyoCode = v.hojyoCode;
    flagstring::set(cl, 13, bit(v.accountCodeAndTitle));

    // フォント
    if (!v.displayFont.trimmed().isEmpty())
        c.FoName = v.displayFont;
    c.FoSize = std::clamp(v.displaySize, 9, 14);
    c.FoColor = v.fontColour;
    if (!v.printFont.trimmed().isEmpty())
        c.prtFoName = v.printFont;
    if (v.paperKind == printpaper::JDL461 || v.paperKind == printpaper::JDL465)
        c.foSizeJDL = std::clamp(v.formFontSize, 9, 14);
    else
        c.foSize773 = std::clamp(v.formFontSize, 9, 14);
    flagstring::set(cl, 24, bit(v.wholeProgramFont));

    // バックアップ: the backup at every save is always on.
    flagstring::set(cl, 2, u'1');
    flagstring::set(cl, 4, bit(v.autoBackup));
    flagstring::set(cl, 5, bit(v.backupMethod == 1));
    // An empty box gives 20, which is then clamped. Minutes are clamped to 1..10800 and seconds to
    // 5..7200, so 3 seconds becomes 5.
    c.bakTime = numberOr(v.backupInterval, 20);
    c.bakTime = v.backupMethod == 0 ? std::clamp(c.bakTime, 1, 10800) : std::clamp(c.bakTime, 5, 7200);

    // 転記名称
    flagstring::set(cl, 8, bit(v.depositUsesSettings));
    c.ynkKamoku = v.ynkKamoku;
    c.ynkTekiyou = v.ynkTekiyou;
    flagstring::set(cl, 7, bit(v.withdrawalDescription));
    c.yskKamoku = v.yskKamoku;
    c.yskTekiyou = v.yskTekiyou;

    // 税率
    c.shZei = quint8(std::clamp(numberOr(v.taxRate, 0), 0, 255));
    c.szType = quint8(std::clamp(v.taxRounding, 0, 2));
    // Only the first six characters are parsed; text that does not parse leaves the stored rate as
    // it was.
    if (const auto rate = Amount::parse(v.incomeTax.left(6)))
        c.kabuSzei = *rate;
    if (const auto rate = Amount::parse(v.residentTax.left(6)))
        c.kabuJzei = *rate;

    // The corporate form prints neither the section code nor the month heading.
    if (page.PaperKind == printpaper::Corporate) {
        // Runs after every flag above, so it overrides the ticks. Its change of flag 12 also
        // counts toward the layout change below.
        flagstring::set(p, 15, u'0');
        flagstring::set(p, 12, u'0');
    }

    c.changed = true;

    // Each change compares the stored character before and after, so storing an unchanged value
    // reports nothing.
    const QString &bp = before.pageList;
    changes.eraDates = flagstring::at(bp, 1) != flagstring::at(p, 1);
    // The account matrix's period was typed in the other calendar.
    if (changes.eraDates)
        c.MatrixYmd1 = QStringLiteral("00.00.00");
    changes.eraYear = old.jpSeireki != c.jpSeireki;
    changes.font = old.FoName != c.FoName || old.FoSize != c.FoSize;
    // Layout also counts as changed whenever the LayoutRefit show flag is '1', even without a
    // paper or option change.
    changes.layout = before.PaperKind != page.PaperKind || before.PapOrnt != page.PapOrnt
        || flagstring::at(bp, 6) != flagstring::at(p, 6) || flagstring::at(bp, 12) != flagstring::at(p, 12)
        || c.showFlag(ShowFlag::LayoutRefit) == u'1';
    changes.closing = flagstring::at(bp, 2) != flagstring::at(p, 2);
    changes.autoCarryForward = flagstring::at(bp, 5) != flagstring::at(p, 5);
    changes.recalculate = flagstring::at(bp, 9) != flagstring::at(p, 9)
        || flagstring::at(old.ComList, 22) != flagstring::at(cl, 22);
    changes.monthDayOnly = flagstring::at(bp, 16) != flagstring::at(p, 16);
    return changes;
}

void storeSharingSettings(const DetailedSettingsValues &v, ComSettings &c)
{
    c.LanPath = v.dataPath;
    // Any other character than '0' makes the network drive check; the box shows '1' only.
    if (v.networkDrive)
        c.setComFlag(ComFlag::NetworkDriveCheck, u'1');
    else
        c.setComFlag(ComFlag::NetworkDriveCheck, u'0');
    c.svrCompName = v.administrator;
    c.setComFlag(ComFlag::NetworkSharing, bit(v.sharing));
    // Turning sharing on also clears the automatic backup flag; turning it off leaves that flag as
    // it is.
    if (v.sharing)
        c.setComFlag(ComFlag::AutoBackup, u'0');
    c.changed = true;
}

EraNameCheck checkEraName(const QString &name, int jpSeireki, int jpToday, int todayYmd)
{
    EraNameCheck check;
    // todayYmd is year, month and day as one number, so 20240615 gives 2024.
    const int thisYear = todayYmd / 10000;
    // For 平成 the stored offset is kept, and only the year is recomputed for display.
    if (name.trimmed() == QStringLiteral("平成")) {
        check.jpSeireki = jpSeireki;
        check.eraYear = QString::number(thisYear - jpSeireki);
        return check;
    }
    // Before the new era's first day the offset is kept and eraYear stays empty.
    if (todayYmd < jpToday) {
        check.refused = true;
        check.jpSeireki = jpSeireki;
        return check;
    }
    // Year 0 is the year before the start: jpToday 20190501 gives 2018, so in 2024 the box shows
    // 6.
    check.jpSeireki = jpToday / 10000 - 1;
    check.eraYear = QString::number(thisYear - check.jpSeireki);
    return check;
}

bool validNewEraStart(const QString &text)
{
    return text.size() == 8;
}

FontPitch fontPitchFromWidths(int digits, int commas, int letters, int spaces)
{
    // Digits, commas and letters must share one width. Blanks then decide: the same width is
    // Fixed, half of it (40 against 80) FixedSpecialSpace, anything else Proportional.
    if (digits != commas || digits != letters)
        return FontPitch::Proportional;
    if (spaces == digits)
        return FontPitch::Fixed;
    if (spaces * 2 == digits)
        return FontPitch::FixedSpecialSpace;
    return FontPitch::Proportional;
}

FontChoice checkDisplayFont(int paperKind, const QString &font, FontPitch pitch)
{
    // Only GB607 refuses a proportional font; kFixedGothicFont is taken in its place.
    if (paperKind == printpaper::GB607 && pitch == FontPitch::Proportional) {
        return {kFixedGothicFont, QStringLiteral("印刷用紙が「ヒサゴGB607」の場合、可変ピッチフォントは使用できません。\r"
                                                 "固定ピッチフォント（ＭＳゴシックやＭＳ明朝）を選んでください。")};
    }
    return {font, QString()};
}

FontChoice checkPrintFont(int paperKind, const QString &displayFont, FontPitch displayPitch, const QString &printFont,
                          FontPitch printPitch)
{
    // GB607 and OCR papers judge the print font by the paper alone, passing whether it is fixed
    // pitch. The display font plays no part there.
    if (paperKind == printpaper::GB607 || isOcrPaper(paperKind)) {
        const PaperFontCheck paper = checkPrintFontForPaper(paperKind, printFont, printPitch != FontPitch::Proportional);
        return {paper.font, paper.message};
    }
    const QString back = QStringLiteral("\r表示と同じフォントに変更します。");
    // Meiryo on only one side falls back to the display font; the message depends on which side
    // has it.
    if (isMeiryo(displayFont) != isMeiryo(printFont)) {
        return {displayFont, isMeiryo(displayFont) ? QStringLiteral("表示用フォントがメイリオの場合は、メイリオを選んでください。")
                                                   : QStringLiteral("印刷用フォントがメイリオの場合は、表示用もメイリオとなりまます。")};
    }
    // A pitch mismatch in either direction also falls back to the display font.
    if (displayPitch == FontPitch::Proportional && printPitch != FontPitch::Proportional)
        return {displayFont, QStringLiteral("表示用フォントが可変ピッチですから固定ピッチは指定きません。") + back};
    if (displayPitch != FontPitch::Proportional && printPitch == FontPitch::Proportional)
        return {displayFont, QStringLiteral("表示用フォントが固定ピッチですから可変ピッチは指定きません。") + back};
    // A display font with special-width blanks forces the print font to be exactly the display
    // font.
    if (displayPitch == FontPitch::FixedSpecialSpace && printFont != displayFont)
        return {displayFont, QStringLiteral("表示用フォントは固定ピッチですが空白文字が特殊です。表示と印刷を同じくします。")};
    return {printFont, QString()};
}

std::optional<QString> checkFontSize(int paperKind, int size)
{
    // The message names GB773 for that paper and GB607 for any other Hisago paper.
    if (isHisagoPaper(paperKind) && size != 12)
        return (paperKind == printpaper::GB773 ? QStringLiteral("GB773") : QStringLiteral("GB607")) + settingsmsg::kFontSizeTwelve;
    return std::nullopt;
}

PaperChoiceEffects paperChoiceEffects(int paperKind, const DetailedSettingsValues &v, qint64 dpiScale)
{
    PaperChoiceEffects effects;
    // Papers for which isLayoutPaper holds get no effects and no messages.
    if (isLayoutPaper(paperKind))
        return effects;
    // A switch is reported off only if it is on now. Messages follow a fixed order: mirror,
    // month-day, scaled display, printer paper.
    if (v.mirrorMargins) {
        effects.mirrorMarginsOff = true;
        effects.messages << settingsmsg::kMirrorOff;
    }
    if (v.monthDayOnly) {
        effects.monthDayOff = true;
        effects.messages << settingsmsg::kMonthDayOff;
    }
    // A dpiScale above 10000 adds the scaled-display warning.
    if (dpiScale > 10000)
        effects.messages << settingsmsg::kFormsAtScaledDisplay;
    if (isHisagoPaper(paperKind))
        effects.messages << settingsmsg::kChoosePrinterPaper;
    return effects;
}

namespace {

// One optional column: its key, title and width at 100 %, and where it goes.
struct OptionalColumn
{
    const char *key;
    const char16_t *title;
    int width;
    // Candidates in order: a key and whether the column goes at its place
    // (true) or after it (false).
    struct Anchor
    {
        const char *key;
        bool atPlace;
    };
    // Two slots; an unused slot has a null key and is skipped.
    Anchor anchors[2];
};

// Takes the first anchor whose key is found beyond column 0. "At place" returns that index, so the
// column goes before the anchor; "after" returns the next index. A key at index 0 counts as not
// found, giving -1.
int anchorIndex(const OptionalColumn &column, const QStringList &keys)
{
    for (const auto &anchor : column.anchors) {
        if (!anchor.key)
            continue;
        const int at = int(keys.indexOf(QString::fromLatin1(anchor.key)));
        if (at > 0)
            return anchor.atPlace ? at : at + 1;
    }
    return -1;
}

} // namespace

QList<ColumnStep> columnSteps(const DetailedSettingsValues &before, const DetailedSettingsValues &after,
                              const QStringList &keysIn)
{
    // Each entry gives its title, width in pixels at 100 % and anchors; the statics are built on
    // first use.
    static const OptionalColumn wtc{"wtc", u"Tｺｰﾄﾞ", 41, {{"wtn", true}, {nullptr, false}}};
    static const OptionalColumn wbc{"wbc", u"Bｺｰﾄﾞ", 41, {{"wbn", true}, {"wtn", false}}};
    static const OptionalColumn wbn{"wbn", u"部門名", 91, {{"wbc", false}, {"wtn", false}}};
    static const OptionalColumn wsz{"wsz", u"税込", 35, {{"wtn", false}, {nullptr, false}}};
    static const OptionalColumn skc{"skc", u"Sｺｰﾄﾞ", 41, {{"wkm", false}, {nullptr, false}}};
    static const OptionalColumn skm{"skm", u"補助科目", 91, {{"skc", false}, {"wkm", false}}};
    static const OptionalColumn wcn{"wcn", u"顧客名", 211, {{"wcc", false}, {"wkm", false}}};
    static const OptionalColumn wcc{"wcc", u"客ｺｰﾄﾞ", 47, {{"wcn", true}, {"wkm", false}}};
    static const OptionalColumn wsr{"wsr", u"数量", 60, {{"wnk", true}, {nullptr, false}}};
    static const OptionalColumn wte{"wte", u"定価", 98, {{"wsr", true}, {nullptr, false}}};

    // Works on a copy so that each step's index reflects the steps before it.
    QStringList keys = keysIn;
    QList<ColumnStep> steps;
    auto insert = [&](const OptionalColumn &column) {
        const QString key = QString::fromLatin1(column.key);
        // A column already present, or one with no anchor found, adds no step.
        if (keys.contains(key))
            return;
        const int at = anchorIndex(column, keys);
        if (at < 1)
            return;
        steps << ColumnStep{ColumnStep::Kind::Insert, at, key, QString::fromUtf16(column.title), column.width};
        keys.insert(at, key);
    };
    auto remove = [&](const char *keyText) {
        const QString key = QString::fromLatin1(keyText);
        const int at = int(keys.indexOf(key));
        // A key that is absent, or sits at column 0, adds no step.
        if (at < 1)
            return;
        steps << ColumnStep{ColumnStep::Kind::Delete, at, key, QString(), 0};
        keys.removeAt(at);
    };
    auto option = [&](bool was, bool now, std::initializer_list<const OptionalColumn *> columns) {
        // Nothing happens when the switch did not change.
        if (was == now)
            return;
        for (const OptionalColumn *column : columns) {
            if (now)
                insert(*column);
            else
                remove(column->key);
        }
    };

    // Order matters: wbc is handled before wbn, which can anchor after it, and skc before skm.
    option(before.descriptionCode, after.descriptionCode, {&wtc});
    option(before.sectionCode, after.sectionCode, {&wbc});
    option(before.sectionName, after.sectionName, {&wbn});
    option(before.taxIncluded, after.taxIncluded, {&wsz});
    option(before.subAccountCode, after.subAccountCode, {&skc});
    option(before.subAccount, after.subAccount, {&skm});
    // Unticking the client name takes the client code with it.
    if (before.clientName && !after.clientName) {
        // The code goes first, so its index is taken before the name's removal shifts it.
        remove("wcc");
        remove("wcn");
    } else {
        option(before.clientName, after.clientName, {&wcn});
        // wcc anchors at wcn's place, so inserting both puts the code just before the name. With
        // wkm at 5, wcn goes to 6, then wcc takes 6 and wcn moves to 7.
        option(before.clientName && before.clientCode, after.clientName && after.clientCode, {&wcc});
    }
    if (before.quantity != after.quantity) {
        if (after.quantity) {
            // wsr goes at wnk's place and wte at wsr's: with wnk at 3 this gives wte 3, wsr 4, wnk
            // 5. Removal runs in reverse order.
            insert(wsr);
            insert(wte);
        } else {
            remove("wte");
            remove("wsr");
        }
    }
    return steps;
}

} // namespace cashbook
