#pragma once

#include "ledger/PageProperties.h"
#include "settings/CommonSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// Messages of the detailed settings ("詳細設定").
namespace settingsmsg {
inline const QString kStandardModeNoMinus =
    QStringLiteral("標準入力モードでは負数(マイナス)金額が使用できなくなります。");
inline const QString kNotOnForms = QStringLiteral("普通紙以外は使用できません。");
inline const QString kNotOnThisPaper = QStringLiteral(" この用紙では使用できません。");
inline const QString kEraNotStarted = QStringLiteral("新元号は始まっておりません。");
inline const QString kEightDigits = QStringLiteral("西暦の８桁（20190501）形式で入力して下さい。");
inline const QString kQuantityWithDecimals = QStringLiteral("「金額に小数点を使う」場合には使用できません。");
inline const QString kQuantityOnForms = QStringLiteral("数量計算を使用する場合、印刷用紙は普通紙をご利用下さい。");
inline const QString kDecimalsWithQuantity = QStringLiteral("「数量計算機能を使う」場合は使用できません。");
inline const QString kDecimalsGo = QStringLiteral("小数点以下の金額が消えます。");
inline const QString kFontSizeTwelve = QStringLiteral("でのフォントサイズは12ポイントになります。");
inline const QString kScaleChanged =
    QStringLiteral("Windowsのスケールが変更されため利用できません。\r文字サイズ変更は一旦終了してからやり直して下さい。");
inline const QString kGraphicSamplePaper =
    QStringLiteral("グラフィックサンプルでは用紙変更できません。別のサンプルを開いてお試し下さい。");
inline const QString kHisagoOnA4 = QStringLiteral(
    "「プリンター用紙一覧」がＡ４となっています。\rヒサゴ用紙を使う場合、ユーザー定義用紙への変更が必要です。詳細は「印刷用紙」でのヘルプをご覧下さい。");
inline const QString kYearlyPageSubtotal = QStringLiteral("年締めでは「ページ小計」を利用できません。");
inline const QString kEraYearChanged =
    QStringLiteral("和暦の現在年が変更されました。現金出納帳KIVを再起動して下さい。");
inline const QString kMirrorOff = QStringLiteral("《印刷１．．．偶数ページの余白を反転》のチェックをはずします。");
inline const QString kMonthDayOff = QStringLiteral("《基本設定．．．年月日は月日だけを使用》のチェックをはずします。");
inline const QString kFormsAtScaledDisplay =
    QStringLiteral("ＯＣＲ用紙の場合、ディスプレイ設定が100%以上では印刷できません。\r100%での印刷を心がけて下さい。");
inline const QString kChoosePrinterPaper = QStringLiteral("【プリンタ用紙一覧】から用紙を選んで下さい。");
inline const QString kNoLedgerFrame = QStringLiteral("idxが-1です。");
inline const QString kBrokenFont = QStringLiteral("フォントが異常です。");
} // namespace settingsmsg

// The names of the "用紙選択" list, in paper kind order.
QStringList paperChoiceNames();

// Every value the detailed settings edit, as its controls show them. Made
// from the settings and the open book's page record; nothing is written back
// until OK, so キャンセル leaves everything as it was.
struct DetailedSettingsValues
{
    // 画面と年号
    bool eraDates = true;        // page flag 1
    QString eraName;             // jpNengou
    QString eraYear;             // this year's era year, as typed
    QString newEraStart;         // jpToday, as typed
    int closing = 0;             // page flag 2: 0 yearly, 1 monthly, 2 daily
    bool selectAllOnEnter = false; // page flag 4
    bool standardEditing = false;  // page flag 3
    bool pickersUnused = false;    // ComList 3
    int linesPerPage = 10;         // pageRowMax
    bool autoRowHeight = true;     // ComList 25 '0'
    int rowHeight = 21;            // RowPixels

    // 画面と印刷: the optional columns and switches
    bool descriptionCode = false; // page flag 8 '0'
    bool subAccountCode = false;  // page flag 26
    bool subAccount = false;      // page flag 25
    bool clientName = false;      // page flag 27
    bool clientCode = false;      // page flag 28
    bool sectionCode = false;     // page flag 15
    bool sectionName = false;     // page flag 22
    bool taxIncluded = false;     // page flag 29
    bool autoCarryForward = true; // page flag 5 '0'
    bool monthDayOnly = false;    // page flag 16
    bool quantity = false;        // page flag 19
    bool decimals = false;        // page flag 9
    bool accountSummaryBalance = false;    // ComList 11
    bool allAccountSummaryBalance = false; // ComList 1
    bool chooseSaveFolder = false;         // ComList 14
    bool pointerToOk = true;               // ComList 19 '0'
    bool row1OutOfPeriodTotal = false;     // ComList 22

    // 印刷用紙
    int paperKind = 0;
    int orientation = 1; // 1 portrait, 2 landscape
    QString printerPaper;
    int printerPaperCode = 9;

    // 印刷１
    bool printNameOnly = false;   // page flag 6
    bool printRowNumbers = false; // page flag 11
    bool printMonthHeading = false;  // page flag 12
    bool printOverflowTotal = false; // page flag 13
    int lastPrintedRow = 0;          // page flag 14
    bool colourPrint = true;         // ComList 6 '0'
    bool previousPageRow = true;     // page flag 32 '0'
    bool mirrorMargins = false;      // page flag 34

    // 印刷２
    QString userCode, userName, sectCode, sectionNameText, depoCode, depoKind, hojyoCode;
    bool accountCodeAndTitle = false; // ComList 13

    // フォント
    QString displayFont;
    int displaySize = 12;
    int fontColour = 0;
    QString printFont;
    int formFontSize = 12; // foSizeJDL for papers 6 and 8, else foSize773
    bool wholeProgramFont = false; // ComList 24 '1'

    // バックアップ
    bool autoBackup = false;  // ComList 4
    int backupMethod = 1;     // ComList 5: 0 minutes, 1 seconds after the last operation
    QString backupInterval;   // bakTime, as typed

    // 転記名称
    bool depositUsesSettings = false; // ComList 8
    QString ynkKamoku, ynkTekiyou;
    bool withdrawalDescription = false; // ComList 7
    QString yskKamoku, yskTekiyou;

    // データ共有 (stored only by 変更内容を保存する)
    bool sharing = false;      // ComList 9
    bool networkDrive = false; // ComList 10 '1'
    QString administrator;     // svrCompName
    QString dataPath;          // LanPath

    // 税率
    QString taxRate; // shZei
    int taxRounding = 1; // szType
    QString incomeTax, residentTax; // kabuSzei, kabuJzei

    bool operator==(const DetailedSettingsValues &) const = default;
};

// The values as the dialog opens on them. `thisYear` is the Western year of today.
DetailedSettingsValues detailedSettingsFrom(const ComSettings &settings, const PageRecord &page, int thisYear);

// What OK changed that the window must redo.
struct DetailedSettingsChanges
{
    bool eraDates = false;      // the date column changes calendar
    bool eraYear = false;       // jpSeireki: the program must start again
    bool font = false;          // display font name or size
    bool layout = false;        // paper, orientation, title option, month option: the layout is refitted
    bool closing = false;
    bool autoCarryForward = false; // page flag 5: the TKR amounts are emptied
    bool recalculate = false;      // decimals or ComList 22
    bool monthDayOnly = false;
    QStringList messages;          // refusals, in order
};

// OK's first check: the Hisago forms on the printer's A4 paper. A message
// keeps the dialog open.
std::optional<QString> detailedSettingsBlocker(const DetailedSettingsValues &v);

// Stores every value into the settings and the page record (OK, 確定), with
// OK's rules: empty numbers count as 1, 20190501, 20 and 0; 「ページ小計」 is
// refused with yearly closing; the corporate paper switches page flags 15
// and 12 off. The settings are marked changed; the sharing values are not
// stored here.
DetailedSettingsChanges storeDetailedSettings(const DetailedSettingsValues &v, ComSettings &settings, PageRecord &page,
                                              int thisYear);

// 変更内容を保存する: the sharing page's values into the settings (sharing on
// switches the automatic backup off).
void storeSharingSettings(const DetailedSettingsValues &v, ComSettings &settings);

// The era box left with a name: 平成 shows this year's 平成 year; another
// name before the new era's first day is refused; otherwise the new era's
// year 0 is the year before its start.
struct EraNameCheck
{
    bool refused = false;
    QString eraYear;
    int jpSeireki = 0;
};
EraNameCheck checkEraName(const QString &name, int jpSeireki, int jpToday, int todayYmd);

// The new era's first day must be eight digits.
bool validNewEraStart(const QString &text);

// A font's pitch from the widths of "1234567890", ",,,,,,,,,,", "abcdefghij"
// and ten blanks.
enum class FontPitch { Fixed, FixedSpecialSpace, Proportional };
FontPitch fontPitchFromWidths(int digits, int commas, int letters, int spaces);

// The display font chosen: GB607 refuses a proportional one (ＭＳ ゴシック is
// taken). The print font then follows the display font.
struct FontChoice
{
    QString font;    // the font taken
    QString message; // why another was taken; empty when none
};
FontChoice checkDisplayFont(int paperKind, const QString &font, FontPitch pitch);

// The print font chosen, against the paper and the display font.
FontChoice checkPrintFont(int paperKind, const QString &displayFont, FontPitch displayPitch, const QString &printFont,
                          FontPitch printPitch);

// The table font size chosen: the Hisago forms take only 12.
std::optional<QString> checkFontSize(int paperKind, int size);

// What choosing a paper kind changes on the other pages, with the messages
// in order: the mirrored margins and month-day dates are switched off on the
// fixed-column papers, those papers warn at a scaled display, and the
// Hisago forms ask for the printer's paper.
struct PaperChoiceEffects
{
    bool mirrorMarginsOff = false;
    bool monthDayOff = false;
    QStringList messages;
};
PaperChoiceEffects paperChoiceEffects(int paperKind, const DetailedSettingsValues &v, qint64 dpiScale);

// The optional columns of 画面と印刷.
struct ColumnStep
{
    enum class Kind { Insert, Delete } kind = Kind::Insert;
    int index = 0; // grid column
    QString key;
    QString title;
    int width = 0; // pixels at 100 %
    bool operator==(const ColumnStep &) const = default;
};
// The inserts and deletes, in the order they run, that take the key list
// from the old values' columns to the new ones'. Each step's index is into
// the key list as the steps before it left it. A column already there is not
// inserted again; one already gone is not deleted.
QList<ColumnStep> columnSteps(const DetailedSettingsValues &before, const DetailedSettingsValues &after,
                              const QStringList &keys);

} // namespace cashbook
