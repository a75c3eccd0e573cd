/*
 * Runs the detailed-settings dialog for the open cash book and carries what it stores back into
 * the book and the ledger window. openSettings stops while a deposit book stays shown, builds a
 * layout first for a book without frames, checks the main frame, then fills a dialog context and
 * runs the dialog modally. OK and 確定 come back through store, which turns the column options into
 * insert and delete steps, stores the values into com() and the page record, and hands the
 * resulting change set to applyToWindow. The column steps go to the injected
 * SettingsColumnCommands when set, otherwise to BookColumnEdits, which edits the book's own column
 * lists.
 */
#include "print/gui/DetailedSettingsController.h"

#include "calendar/Era.h"
#include "editing/PeriodRows.h"
#include "ledger/Book.h"
#include "ledger/ColumnKeys.h"
#include "ledger/DateColumn.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "print/gui/DetailedSettingsDialog.h"
#include "print/gui/LayoutDesignerController.h"
#include "print/gui/PrinterSettings.h"
#include "settings/DpiScale.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace cashbook {

namespace {

// The column edits of the settings made on the book's own lists: each kept
// column carries its cells, formats and input-method switch by key.
class BookColumnEdits final : public SettingsColumnCommands
{
public:
    explicit BookColumnEdits(WindowServices &window) : m_window(window) {}

    // Refused at position 0, beyond the end, and when the lists already hold 33 entries. The width
    // is scaled by the session's display scale, the column is marked printed ("1"), and both
    // colour lists get white. Every insert runs apply, so the formats follow their keys after each
    // single step.
    bool insertColumnAt(int index, const QString &key, const QString &title, int width) override
    {
        ColumnLists lists = m_window.book().columnLists();
        if (index < 1 || index > lists.count() || lists.count() >= kMaxColumns)
            return false;
        lists.colList.insert(index, QString::number(scaledPixels(m_window.session().dpiScale, width)));
        lists.codeList.insert(index, key);
        lists.itemList.insert(index, title);
        lists.prtList.insert(index, QStringLiteral("1"));
        lists.colorList.insert(index, kColorWhite);
        lists.dumyList2.insert(index, kColorWhite);
        apply(lists);
        return true;
    }

    // Column 0 cannot be deleted. Each list is trimmed only where it is long enough to hold the
    // index, so a list shorter than the others is left alone.
    bool deleteColumnAt(int index) override
    {
        ColumnLists lists = m_window.book().columnLists();
        if (index < 1 || index >= lists.count())
            return false;
        for (QStringList *list : {&lists.colList, &lists.codeList, &lists.itemList, &lists.prtList, &lists.colorList,
                                  &lists.dumyList2}) {
            if (index < list->size())
                list->removeAt(index);
        }
        apply(lists);
        return true;
    }

private:
    // insertColumnAt refuses once the lists count this many entries, column 0 included.
    static constexpr int kMaxColumns = 33;

    // Moves each column's number formats and its Byte2Cell character to the column's new position
    // by key, then swaps the lists in. Example: old keys [k0, A, B, C] with B deleted give [k0, A,
    // C]; new column 2 has key C, found at old index 3, so it takes column 3's formats. A key that
    // is not found, or is found only at index 0, gets plain formats, 0 decimals and '0'.
    void apply(const ColumnLists &lists)
    {
        Book &book = m_window.book();
        // Read before replaceColumnsByKey swaps the lists; after that the old positions could no
        // longer be found.
        const QStringList oldKeys = book.columnLists().codeList;
        const GridColumnFormats old = book.formats();
        GridColumnFormats formats = old;
        QString byte2 = book.page().Byte2Cell;
        const QString oldByte2 = byte2;
        for (int c = 1; c < lists.count() && c < GridColumnFormats::kMaxColumns; ++c) {
            const int from = int(oldKeys.indexOf(lists.codeList.at(c)));
            const bool kept = from > 0;
            formats.setNumber(c, kept && old.isNumber(from));
            formats.setComma(c, kept && old.comma(from));
            formats.setMinus(c, kept && old.minus(from));
            formats.setShowZero(c, kept && old.showZero(from));
            formats.setDecimals(c, kept ? old.decimals(from) : 0);
            // Only positions the string already has are written; the string is not lengthened for
            // an added column.
            if (c < byte2.size())
                byte2[c] = kept && from < oldByte2.size() ? oldByte2.at(from) : u'0';
        }
        book.page().Byte2Cell = byte2;
        book.setFormats(formats);
        // Both calls take the width of the digit 0 in the grid's current font as their unit.
        book.replaceColumnsByKey(lists, m_window.grid()->fontMetrics().horizontalAdvance(u'0'));
        book.relayoutColumns(m_window.grid()->fontMetrics().horizontalAdvance(u'0'));
        book.setModified(true);
    }

    WindowServices &m_window;
};

PickerDate pickerDateOf(const QDate &day)
{
    return PickerDate{day.year(), day.month(), day.day()};
}

// The installed Japanese fonts, sorted, without the vertical-writing ones.
QStringList japaneseFonts()
{
    QStringList fonts;
    for (const QString &family : QFontDatabase::families(QFontDatabase::Japanese)) {
        if (!family.contains(u'@'))
            fonts << family;
    }
    fonts.sort();
    fonts.removeDuplicates();
    return fonts;
}

// Measures ten-character runs of digits, commas, lowercase letters and spaces in a 12-point font
// of that family, and leaves the pitch decision to fontPitchFromWidths.
FontPitch measuredPitch(const QString &name)
{
    QFont font(name);
    font.setPointSize(12);
    const QFontMetrics metrics(font);
    return fontPitchFromWidths(metrics.horizontalAdvance(QStringLiteral("1234567890")),
                               metrics.horizontalAdvance(QStringLiteral(",,,,,,,,,,")),
                               metrics.horizontalAdvance(QStringLiteral("abcdefghij")),
                               metrics.horizontalAdvance(QString(10, u' ')));
}

} // namespace

// The built-in column edits are always created, so applyColumnSteps has a target when no commands
// are set. The command binding ignores its text argument and opens the first page.
DetailedSettingsController::DetailedSettingsController(WindowServices &window, LayoutDesignerController &layout,
                                                       QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_layout(layout)
    , m_bookColumns(std::make_unique<BookColumnEdits>(window))
{
    window.commands().bind(Command::DetailedSettings, [this](const QString &) { openSettings(); });
}

DetailedSettingsController::~DetailedSettingsController() = default;

// Handed to both detailedSettingsFrom and storeDetailedSettings, so reading and writing use the
// same current year.
int DetailedSettingsController::thisYear() const
{
    return m_window.session().todayOrNow().year();
}

// When a deposit book is shown, the switch to the cash book is tried. The dialog opens only if the
// deposit book is no longer shown afterwards.
void DetailedSettingsController::openSettings(const QString &page)
{
    // The settings are made on the cash book.
    if (depositShown && depositShown()) {
        if (showCashBook)
            showCashBook();
        if (depositShown())
            return;
    }
    Book &book = m_window.book();
    // A book without a layout gets one first.
    if (book.frames().count == 0)
        m_layout.refitLayout(false, false);
    // refitLayout blocks in its own event loop until the designer closes, so the frames read here
    // are the ones it left. A main frame index outside the frame table stops with a warning, as
    // does a main frame font size of 4 or less.
    const int main = book.frames().mainFrame;
    if (main < 0 || main >= book.frames().count) {
        showMessageBox(settingsmsg::kNoLedgerFrame, MsgKind::Warning);
        return;
    }
    if (book.frames()[main].FontSize100 <= 4) {
        showMessageBox(settingsmsg::kBrokenFont, MsgKind::Warning);
        return;
    }

    SettingsDialogContext ctx;
    ctx.today = m_window.session().todayOrNow();
    ctx.dpiScale = m_window.session().dpiScale;
    // scaleChanged is optional; when it is unset, the scale counts as unchanged.
    ctx.scaleChanged = scaleChanged && scaleChanged();
    ctx.graphicSample = QFileInfo(com().PathName).fileName().startsWith(QStringLiteral("グラフィック"));
    ctx.printerPapers = printerPapers(book.page().usePrinter);
    ctx.fonts = japaneseFonts();
    ctx.pitchOf = measuredPitch;
    // Runs when the dialog asks, not now. It is true when any data row of the three amount columns
    // (wnk, wsk, wzk) holds a '.'; a column whose index is 0 or less is skipped.
    ctx.bookHasDecimals = [this] {
        const Book &b = m_window.book();
        const LedgerTable &t = b.table();
        for (const int col : {b.columns().wnk(), b.columns().wsk(), b.columns().wzk()}) {
            for (int r = 1; col > 0 && r < t.rowCount(); ++r) {
                if (t.cell(col, r).contains(u'.'))
                    return true;
            }
        }
        return false;
    };

    // The dialog starts from the values as stored now. storeSharing always reports success here,
    // so the sharing page's save never fails through it.
    DetailedSettingsDialog dialog(detailedSettingsFrom(com(), book.page(), thisYear()), ctx, m_window.dialogParent());
    dialog.store = [this](const DetailedSettingsValues &values) { return store(values); };
    dialog.storeSharing = [](const DetailedSettingsValues &values) {
        storeSharingSettings(values, com());
        return true;
    };
    dialog.showPage(page);
    // Emitted before exec, so a receiver can reach the dialog while it runs modally.
    Q_EMIT dialogOpened(&dialog);
    dialog.exec();
}

// Has no path that returns empty, so the dialog always takes the returned values and reloads its
// pages.
std::optional<DetailedSettingsValues> DetailedSettingsController::store(const DetailedSettingsValues &values)
{
    Book &book = m_window.book();
    // The steps compare the values stored before this call with the new ones. They must therefore
    // be worked out before storeDetailedSettings overwrites com() and the page record.
    const DetailedSettingsValues stored = detailedSettingsFrom(com(), book.page(), thisYear());
    applyColumnSteps(columnSteps(stored, values, book.columnLists().codeList));
    const DetailedSettingsChanges changes = storeDetailedSettings(values, com(), book.page(), thisYear());
    for (const QString &message : changes.messages)
        showMessageBox(message, MsgKind::Information);
    applyToWindow(changes);
    // Read back after storing, so the dialog shows what storing kept rather than what was typed.
    DetailedSettingsValues now = detailedSettingsFrom(com(), book.page(), thisYear());
    // The sharing page keeps what was typed until it is saved.
    now.sharing = values.sharing;
    now.networkDrive = values.networkDrive;
    now.administrator = values.administrator;
    now.dataPath = values.dataPath;
    return now;
}

void DetailedSettingsController::applyColumnSteps(const QList<ColumnStep> &steps)
{
    // Injected commands take precedence over the built-in edits. A refused insert or delete is
    // skipped silently and the next step still runs.
    SettingsColumnCommands &columns = m_columnCommands ? *m_columnCommands : *m_bookColumns;
    for (const ColumnStep &step : steps) {
        if (step.kind == ColumnStep::Kind::Insert)
            (void)columns.insertColumnAt(step.index, step.key, step.title, step.width);
        else
            (void)columns.deleteColumnAt(step.index);
    }
}

// Every frame takes the screen and print font names. Only the main frame takes the size and
// colour, and no frame does when mainFrame is out of range.
void DetailedSettingsController::applyFontToFrames()
{
    FrameTable &frames = m_window.book().frames();
    const ComSettings &c = com();
    for (int i = 0; i < frames.count; ++i) {
        frames[i].FontName = c.FoName;
        frames[i].FontPname = c.prtFoName;
    }
    if (frames.mainFrame >= 0 && frames.mainFrame < frames.count) {
        FrameRecord &main = frames[frames.mainFrame];
        main.FontSize100 = c.FoSize;
        main.dispFont = c.FoSize;
        main.FontColor = c.FoColor;
    }
}

// An empty font name, or a size of 0 or less, keeps the grid's current family or size. The columns
// are laid out again because the digit width they use changed with the font.
void DetailedSettingsController::applyGridFont()
{
    LedgerGrid *grid = m_window.grid();
    QFont font = grid->font();
    if (!com().FoName.isEmpty())
        font.setFamily(com().FoName);
    if (com().FoSize > 0)
        font.setPointSize(com().FoSize);
    grid->setFont(font);
    // "現金出納帳KIV全体を変更": the whole window takes the font, not only the ledger.
    if (com().comFlag(ComFlag::SettingsDialogMark) == u'1')
        m_window.dialogParent()->setFont(font);
    m_window.book().relayoutColumns(grid->fontMetrics().horizontalAdvance(u'0'));
}

// Rebuilds the date column's text for the page's date modes, then the year and era boxes, working
// from the ledger and today's date.
void DetailedSettingsController::switchDateCalendar()
{
    Book &book = m_window.book();
    const DateModes modes = DateModes::fromPageFlags(book.pageList());
    showDateColumn(book.table(), book.columns(), modes, EraSettings::fromCom(com()));
    LedgerGrid *grid = m_window.grid();
    const int dateCol = book.columns().wmd();
    if (!modes.era && dateCol > 0) {
        // Western dates need a wider date column.
        const int wide = scaledPixels(m_window.session().dpiScale, 91);
        // The column is only ever widened here. com().ymdWd keeps the larger of its old value and
        // the 91-pixels-at-100 % width.
        if (grid->columnWidthAt(dateCol) < wide)
            grid->setColumnWidthAt(dateCol, wide);
        com().ymdWd = std::max(com().ymdWd, wide);
    }
    QComboBox *yearBox = m_window.yearBox();
    QComboBox *eraBox = m_window.eraBox();
    const YearEraBoxes current{yearBox->currentText(), eraBoxFromText(eraBox->currentText())};
    const YearBoxView view = yearBoxForLedger(book.table(), book.columns(), modes, current, EraSettings::fromCom(com()),
                                              pickerDateOf(m_window.session().todayOrNow()));
    yearBox->setEditText(view.boxes.yearBox);
    if (QLineEdit *edit = yearBox->lineEdit())
        edit->setMaxLength(view.maxLength);
    // The era box keeps its current text when the view gives EraBox::Empty; its visibility is set
    // either way.
    if (view.boxes.eraBox != EraBox::Empty)
        eraBox->setCurrentText(eraBoxText(view.boxes.eraBox));
    eraBox->setVisible(view.eraBoxVisible);
    // Passes true when the page now uses era dates and false for Western dates.
    if (calendarSwitched)
        calendarSwitched(modes.era);
}

// Runs after storeDetailedSettings. The change set says which groups changed, and only those redo
// their part; frame fonts, input mode, row height, decimals, recalculation and repaint run every
// time.
void DetailedSettingsController::applyToWindow(const DetailedSettingsChanges &changes)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const PageFlags flags = book.pageFlags();
    applyFontToFrames();

    // Input mode and whole-cell selection follow page flags 3 and 4.
    grid->setInputMode(flags.is(PageFlag::StandardEditing, u'0') ? GridInputMode::OwnMode : GridInputMode::StandardMode);
    grid->setSelectsAllOnEntry(!flags.is(PageFlag::SelectAllOnEnter, u'0'));
    // The insert indicator is shown only in the grid's own input mode, which is chosen when page
    // flag 3 is '0'.
    m_window.insertIndicator()->setVisible(grid->inputMode() == GridInputMode::OwnMode);

    // The font goes first because the row height below may be taken from it: when the flag is not
    // '1', a font 16 pixels high gives rows of 22.
    if (changes.font)
        applyGridFont();
    // The row height: the stored one, or from the font.
    if (com().comFlag(ComFlag::RowHeightFromSettings) == u'1')
        grid->setRowHeight(scaledPixels(m_window.session().dpiScale, std::max(1, book.page().RowPixels)));
    else
        grid->setRowHeight(grid->fontMetrics().height() + 6);

    // The date column's title follows month-day dates.
    if (changes.monthDayOnly && book.columns().wmd() > 0) {
        ColumnLists lists = book.columnLists();
        const int dateCol = book.columns().wmd();
        if (dateCol < lists.itemList.size()) {
            lists.itemList[dateCol] = flags.isOn(PageFlag::MonthDayOnly) ? QStringLiteral("月日") : QStringLiteral("年月日");
            book.replaceColumnsByKey(lists, grid->fontMetrics().horizontalAdvance(u'0'));
            book.relayoutColumns(grid->fontMetrics().horizontalAdvance(u'0'));
        }
    }
    if (changes.eraDates || changes.monthDayOnly)
        switchDateCalendar();
    if (changes.closing)
        applyClosingPeriod(book.table(), book.columns(), book.pageFlag(PageFlag::Closing), book.undoHeldBack(),
                           book.calculationState());
    if (changes.autoCarryForward)
        clearCarryForwardAmounts(book.table(), book.columns());
    // Two places for the amounts with decimals, five for the quantity.
    GridColumnFormats formats = book.formats();
    // Every column's decimals are set here, replacing what the column edits carried over: 5 for
    // the quantity column, 2 for the three amount columns when the decimals flag is on, and 0 for
    // all others.
    const bool twoPlaces = flags.isOn(PageFlag::Decimals);
    for (int col = 1; col < book.table().columnCount(); ++col) {
        int places = 0;
        if (col == book.columns().col(key::wsr))
            places = 5;
        else if (twoPlaces && (col == book.columns().wnk() || col == book.columns().wsk() || col == book.columns().wzk()))
            places = 2;
        formats.setDecimals(col, places);
    }
    book.setFormats(formats);
    grid->setColumnFormats(book.formats());

    book.setModified(true);
    // Recalculation messages are shown one by one as warnings; a failure adds one error box after
    // them.
    const CalculationResult calculation = book.recalculate();
    for (const QString &message : calculation.messages)
        showMessageBox(message, MsgKind::Warning);
    if (calculation.failed)
        showMessageBox(calculation.failureMessage, MsgKind::Error);
    grid->viewport()->update();

    // refitLayout sets the LayoutRefit show flag back to '0' when it returns, so '2' has to be
    // written after it to keep the marker until the book is opened again.
    if (changes.layout && book.frames().count > 0) {
        // The layout is rebuilt for the new paper; printing waits for the
        // book to be opened again.
        m_layout.refitLayout(false, false);
        com().setShowFlag(ShowFlag::LayoutRefit, u'2');
        com().changed = true;
    }
    if (changes.eraYear)
        showMessageBox(settingsmsg::kEraYearChanged, MsgKind::Information);
    m_window.commands().refreshAvailability();
}

} // namespace cashbook
