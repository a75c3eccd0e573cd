#pragma once

#include "print/OcrHeader.h"
#include "print/gui/PrintWindows.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace cashbook {

class LayoutDesigner;
class LayoutDesignerController;
class WindowServices;

inline const QString kPrinterChangedMessage =
    QStringLiteral("プリンターが変更されています。印刷プリンターが間違っていないか確認して下さい。");
inline const QString kPrinterSetupHereMessage = QStringLiteral(
    "ここでは設定できません。\r《設定．．．印刷レイアウト．．．ファイル．．．プリンター設定》をご利用ください。\rOKボタンで《印刷レイアウト》を開きます。");
inline const QString kYearBoxEmptyWarning =
    QStringLiteral("【警告】年ボックスが空白です。印刷不良となる場合がありますのでご注意下さい。");
inline const QString kFirstRowUndatedWarning =
    QStringLiteral("【警告】１行目の年月日が空白です。印刷不良となる場合がありますのでご注意下さい。");
inline const QString kMonthDayOnFormsMessage =
    QStringLiteral("ヒサゴ用紙とＯＣＲ用紙では年月日が必要です。\r《基本設定．．．年月日は月日だけを使用》のチェックをはずして下さい。");
inline const QString kFormsAtScaledDisplayMessage =
    QStringLiteral("ＯＣＲ用紙の場合、ディスプレイ設定が100%以上では印刷できません。\r100%での印刷を心がけて下さい。");
inline const QString kDisplayScaleChangedMessage = QStringLiteral(
    "Windowsのスケール（DPI）が変更されため利用できません。\r印刷を使うには一旦終了してやり直して下さい。");
inline const QString kPaperChangedMessage = QStringLiteral("印刷用紙が変更されたので今回は印刷できません。");
inline const QString kFirstPrintQuestion = QStringLiteral("●質問します。・・・正常に印刷されましたか？");

// The ledger print: 印刷 and 印刷プレビュー from the menus, the tool buttons
// and the layout designer, the print dialog, the preview window, the printer
// set-up entry and the question after the first print. Opens the designer
// through its own LayoutDesignerController.
class PrintController final : public QObject
{
    Q_OBJECT
public:
    PrintController(WindowServices &window, QObject *parent = nullptr);

    void startPreview();
    // Shows the print dialog for pages from..to (0: all) and prints.
    void startPrint(int fromPage = 0, int toPage = 0);
    PrintPreviewWindow *previewWindow() const { return m_preview; }
    LayoutDesignerController *designerController() const { return m_designer; }
    // Closes the designer the print command opened: 500 ms after the job (or
    // the preview) ended, 100 ms after a cancelled print dialog.
    QTimer *closeTimer() const { return m_closeTimer; }

    // The printers offered besides "PDF" (the system's by default).
    std::function<QStringList()> printerNames;
    std::function<QString()> defaultPrinterName;
    // The display scale now (dpiScale form); the session's scale is the one at start.
    std::function<qint64()> currentDpiScale;
    // The account the OCR forms' header names for the book on screen (the
    // cash account of the account list, or the shown deposit account).
    std::function<OcrAccount()> ocrAccount;

    // "プリンター設定" of the designer: the system's printer dialog on the
    // book's printer and paper; the chosen printer is stored with the book.
    void setUpPrinter();

private:
    // 印刷 and 印刷プレビュー of the menus and tool buttons: through the designer, which closes after the job.
    void runFromCommand(bool preview);
    void jobEnded(int closeDelay);
    // The display scale and the paper kind must be those the layout was made
    // for; false stops (a changed paper opens the designer to look at it).
    bool checkStartAllowed();
    // The checks before a job; false stops it.
    bool checkBeforePrint();
    std::shared_ptr<LedgerPrintJob> buildJob(int firstPageNumber);
    void printToPaper(const LedgerPrintJob &job, const PrintRequest &request);
    void printToPdf(const LedgerPrintJob &job, const PrintRequest &request);
    void askFirstPrintQuestion();
    void bindDesigner(LayoutDesigner &designer);

    WindowServices &m_window;
    LayoutDesignerController *m_designer = nullptr;
    QPointer<PrintPreviewWindow> m_preview;
    int m_openedPaperKind = 0; // the paper kind of the book as it was opened
    QTimer *m_closeTimer = nullptr;
    bool m_designerForPrint = false; // the print command opened the designer
    bool m_dialogCancelled = false;  // the last print dialog was cancelled
};

} // namespace cashbook
