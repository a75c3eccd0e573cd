/*
 * Reads and writes the cash ledger file, a chain of length-prefixed CP932 blocks: page properties
 * as lines, then the grid rows as comma text, then one block per frame. readGspBytes takes the
 * blocks in that order into a GspBook. It tidies the rows and builds missing year codes, then
 * settles the main frame's fonts and which list files to reload. Any damage goes through fail,
 * which drops the book and every result but the messages. gspBytes rebuilds the same blocks from
 * the book and adjusts the book itself on the way (view flag, DPI, version, trimmed title cells);
 * writeGspFile then writes them atomically.
 */
#include "ledger/GspFile.h"

#include "calendar/DateEntry.h"
#include "ledger/DateColumn.h"
#include "ledger/ColumnCatalogue.h"
#include "ledger/ColumnKeys.h"
#include "util/CommaText.h"
#include "util/NumberText.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <limits>

namespace cashbook {

namespace {

constexpr int kFirstBoardLine = 11;
constexpr int kFirstFormatLine = kFirstBoardLine + kBoardLineCount; // 65
// Five groups of n lines follow the board: number, comma and minus switches, decimals, and
// show-zero switches.
constexpr int kFormatGroups = 5;

QString fileNameOf(const QString &path)
{
    // A path with neither separator gives -1 here, and mid(0) returns it whole.
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

// trimBlanks on a cell of the table, written back only when it changes.
void trimCell(LedgerTable &t, int col, int row)
{
    const QString &text = t.cell(col, row);
    // Writes only when the first or last character is a blank or control character, so unchanged
    // cells keep their shared text.
    if (!text.isEmpty() && (text.front().unicode() <= u' ' || text.back().unicode() <= u' '))
        t.setCell(col, row, trimBlanks(text));
}

// A stored year code is kept when it reads as a number from 1900 on, as
// QString::toLongLong reads it; plain digits are read without it.
bool isKeptYearCode(const QString &code)
{
    // Up to 18 digits cannot overflow qlonglong, so plain digits are summed directly: "1990" is
    // kept and "0123", read as 123, is not. Longer text goes to toLongLong, which fails on
    // overflow.
    if (code.size() <= 18) {
        qlonglong value = 0;
        bool digits = !code.isEmpty();
        for (QChar c : code) {
            if (c.unicode() < u'0' || c.unicode() > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return value >= 1900;
    }
    bool isNumber = false;
    const qlonglong value = code.toLongLong(&isNumber);
    return isNumber && value >= 1900;
}

QString trimRightBlanks(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= u' ')
        --e;
    return s.left(e);
}

enum class BlockStatus { Ok, End, Damaged };

// The container: a 4-byte little-endian signed length, then that many bytes.
class BlockReader final
{
public:
    explicit BlockReader(const QByteArray &bytes) : m_bytes(bytes) {}

    // `out` views the reader's bytes.
    BlockStatus next(QByteArrayView &out)
    {
        // One to three trailing bytes count as the end, not as damage.
        if (m_bytes.size() - m_pos < 4)
            return BlockStatus::End;
        const auto *p = reinterpret_cast<const unsigned char *>(m_bytes.constData() + m_pos);
        // Little-endian: the bytes 05 01 00 00 give 261.
        const qint32 n = qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        m_pos += 4;
        // Compared in 64 bits; a negative length or one past the remaining bytes is damage.
        if (n < 0 || qint64(n) > qint64(m_bytes.size() - m_pos))
            return BlockStatus::Damaged;
        // The view points into the reader's array, so that array must outlive both the reader and
        // every block it hands out.
        out = QByteArrayView(m_bytes).sliced(m_pos, n);
        m_pos += n;
        return BlockStatus::Ok;
    }

private:
    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

std::optional<QStringList> blockLines(QByteArrayView block)
{
    const DecodedText decoded = decodeCp932(block);
    if (!decoded.ok)
        return std::nullopt;
    return splitLines(decoded.text);
}

// The lines of the row block as splitLines counts them in its text: a LF
// ends a line, and what follows the last LF is one more.
qsizetype lineCount(QByteArrayView block)
{
    const char *p = block.data();
    const char *const end = p + block.size();
    qsizetype n = 0;
    // "a\nb" gives 2, "a\n" gives 1, and an empty block gives 0, so a final CR LF adds no row.
    while (const void *lf = std::memchr(p, '\n', size_t(end - p))) {
        ++n;
        p = static_cast<const char *>(lf) + 1;
    }
    return p < end ? n + 1 : n;
}

// The rows of the row block into the table, one line each, decoded a piece
// at a time; items beyond the columns are dropped, and a cell equal to the
// one above it shares its text. False when a byte sequence is not valid in
// the code page.
bool readRows(LedgerTable &t, QByteArrayView block)
{
    const int n = t.columnCount();
    Cp932PieceDecoder pieces(block);
    QStringView piece;
    QStringList above;
    int r = 0;
    while (pieces.next(piece)) {
        qsizetype start = 0;
        // Rows past the count taken from lineCount are not read.
        while (start < piece.size() && r < t.rowCount()) {
            qsizetype end = piece.indexOf(u'\n', start);
            if (end < 0)
                end = piece.size();
            QStringView line = piece.sliced(start, end - start);
            start = end + 1;
            // Lines end in CR LF; only the LF splits, so the CR is dropped here.
            if (line.endsWith(u'\r'))
                line.chop(1);
            QStringList cells;
            cells.reserve(n);
            CommaTextReader items(line);
            QStringView item;
            // Items past the last column are not read at all.
            while (cells.size() < n && items.next(item)) {
                const qsizetype c = cells.size();
                if (item.isEmpty())
                    cells.append(QString());
                else if (c < above.size() && above.at(c) == item)
                    cells.append(above.at(c));
                else
                    cells.append(item.toString());
            }
            cells.resize(n);
            above = cells;
            t.setRow(r++, std::move(cells));
        }
    }
    // Decoding errors are known only once every piece has been consumed.
    return pieces.ok();
}

// One block as stored, appended to `out`: the length, then the text in the
// code page. False, with `out` as it was, when a character has no place in
// the code page or the block would be too long.
bool appendBlock(QByteArray &out, const QString &text)
{
    const std::optional<QByteArray> bytes = encodeCp932(text);
    // The length must fit a signed 32-bit field, with room for the four length bytes. Both checks
    // come before any append, so out is untouched on failure.
    if (!bytes || bytes->size() > std::numeric_limits<qint32>::max() - 4)
        return false;
    const quint32 n = quint32(bytes->size());
    out.reserve(out.size() + 4 + bytes->size());
    // Little-endian, as BlockReader reads it.
    out.append(char(n & 0xFF));
    out.append(char((n >> 8) & 0xFF));
    out.append(char((n >> 16) & 0xFF));
    out.append(char((n >> 24) & 0xFF));
    out.append(*bytes);
    return true;
}

// A block of lines; false when a line would break into two.
bool appendBlock(QByteArray &out, const QStringList &lines)
{
    for (const QString &line : lines) {
        // Only LF is checked, since that is what splits lines on reading.
        if (line.contains(u'\n'))
            return false;
    }
    return appendBlock(out, joinLinesCrLf(lines));
}

QString normalizedPath(const QString &path)
{
    QString p = path;
    // cleanPath folds ".." and repeated slashes, so "root\CashCode\..\x" falls outside the folder
    // before the text test.
    p.replace(u'\\', u'/');
    return QDir::cleanPath(p);
}

} // namespace

int programVersionNumber()
{
    QString v = QStringLiteral(CASHBOOK_VERSION_TEXT);
    const qsizetype dot = v.indexOf(u'.');
    const int major = v.left(dot).toInt();
    // "3.5" gives minor "50" and version 350, and "3.12" gives 312. With no dot, left(-1) returns
    // the whole text, so "3" gives 300.
    const int minor = dot < 0 ? 0 : v.mid(dot + 1).left(2).leftJustified(2, u'0').toInt();
    return major * 100 + minor;
}

QString gspCannotOpenMessage(const QString &path)
{
    return path + QStringLiteral("が開けません。ファイル読込を中止します。");
}

QString gspHeiseiQuestion(const QString &fileName)
{
    return QStringLiteral("今、開こうとしている出納帳（") + fileName
        + QStringLiteral("）には「平成」のデータが入っていますか？");
}

bool isInsideCodeFolder(const QString &path, const QString &workingRoot)
{
    if (path.isEmpty() || workingRoot.isEmpty())
        return false;
    const QString candidate = normalizedPath(path);
    const QString folder = normalizedPath(workingRoot + QStringLiteral("/CashCode"));
    if (!QDir::isAbsolutePath(candidate) || !QDir::isAbsolutePath(folder))
        return false;
    auto inside = [](const QString &p, const QString &dir) {
        // Case-insensitive, and the folder itself does not count as inside it.
        return p.startsWith(dir + u'/', Qt::CaseInsensitive) && p.size() > dir.size() + 1;
    };
    if (!inside(candidate, folder))
        return false;
    // A link inside the folder must not lead out of it.
    const QFileInfo info(candidate);
    // A path that does not exist yet passes on the text test alone; an existing one must also
    // resolve inside the folder's resolved path.
    if (info.exists()) {
        const QString real = info.canonicalFilePath();
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || realFolder.isEmpty() || !inside(real, realFolder))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- book

ColumnLists GspBook::columnLists() const
{
    ColumnLists lists;
    const int n = int(keys.size());
    // Missing entries in the width, print or color lists come out empty; titles come from row 0.
    auto item = [](const QStringList &list, int i) { return i < list.size() ? list.at(i) : QString(); };
    for (int i = 0; i < n; ++i) {
        lists.colList.append(item(widths, i));
        lists.codeList.append(keys.at(i));
        lists.itemList.append(table.cell(i, 0));
        lists.prtList.append(item(printSwitches, i));
        lists.colorList.append(item(colors, i));
        lists.dumyList2.append(item(colors2, i));
    }
    return lists;
}

void GspBook::setColumns(const ColumnLists &lists)
{
    keys = lists.codeList;
    widths = lists.colList;
    printSwitches = lists.prtList;
    colors = lists.colorList;
    colors2 = lists.dumyList2;
    table.setColumnCount(int(keys.size()));
    // Row 0 holds the titles, so at least one row is made before they are set.
    if (table.rowCount() == 0)
        table.setRowCount(1);
    for (int c = 0; c < keys.size(); ++c)
        table.setCell(c, 0, c < lists.itemList.size() ? lists.itemList.at(c) : QString());
}

int GspBook::appendRow(const QHash<QString, QString> &cellsByKey)
{
    const int row = table.rowCount();
    table.setRowCount(row + 1);
    const ColumnMap map(keys);
    for (auto it = cellsByKey.cbegin(); it != cellsByKey.cend(); ++it) {
        const int c = map.col(it.key());
        // Keys with no column in the book are ignored.
        if (c >= 0)
            table.setCell(c, row, it.value());
    }
    return row;
}

GspBook newLedger(const NewLedgerOptions &o)
{
    GspBook book;
    // Version 350 gives "350kiv".
    book.versionText = QString::number(programVersionNumber()) + QStringLiteral("kiv");
    book.title = o.title;
    book.board = defaultPageRecord(o.sysDpi, o.saveYear);
    book.board.noteCode = o.noteCode;
    book.board.setPageFlag(PageFlag::EraDates, o.westernDates ? u'0' : u'1');
    resetFrames(book.frames);
    book.table.setRowCount(1);
    book.setColumns(defaultCashColumns(o.dpiScale, o.westernDates));
    // Runs after setColumns, since the default switches depend on the keys just set.
    setDefaultNumberSwitches(book.formats, ColumnIndex::fromKeys(book.keys));
    return book;
}

// ---------------------------------------------------------------- reading

GspReadResult readGspFile(const QString &path, const GspReadContext &ctx)
{
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes) {
        GspReadResult r;
        r.eraBox = ctx.eraBox;
        r.messages.append({MsgKind::Error, gspCannotOpenMessage(path)});
        return r;
    }
    return readGspBytes(*bytes, path, ctx);
}

GspReadResult readGspBytes(const QByteArray &bytes, const QString &path, const GspReadContext &ctx)
{
    GspReadResult result;
    result.eraBox = ctx.eraBox;
    // Returns a copy of result with every output cleared and the error set. The specific message,
    // if any, comes before the general one, and earlier warnings are kept.
    auto fail = [&](std::optional<GspMessage> specific) {
        if (specific)
            result.messages.append(*specific);
        result.messages.append({MsgKind::Error, kGspReadFailedMessage});
        result.readError = true;
        result.book.reset();
        result.modified = false;
        result.reloadAccountList.reset();
        result.reloadDescriptionList.reset();
        result.windowFont.reset();
        result.eraBox = ctx.eraBox;
        return result;
    };
    const GspMessage brokenPage{MsgKind::Error, kGspBrokenPageMessage};

    BlockReader reader(bytes);
    QByteArrayView block;
    GspBook book;

    // Page property block.
    if (reader.next(block) != BlockStatus::Ok)
        return fail(brokenPage);
    const std::optional<QStringList> pageLines = blockLines(block);
    if (!pageLines || pageLines->size() < kFirstBoardLine)
        return fail(brokenPage);
    const QStringList &page = *pageLines;
    book.versionText = page.at(0);
    book.title = page.at(1);
    const QString accountPath = page.at(2);
    const QString descriptionPath = page.at(3);
    book.keys = fromCommaText(page.at(6));
    const int n = int(book.keys.size());
    // Column formats are held for a fixed number of columns.
    if (n > kMaxLedgerColumns)
        return fail(brokenPage);
    // With 20 columns the page needs 65 + 5 × 20 = 165 lines.
    if (page.size() < kFirstFormatLine + kFormatGroups * n)
        return fail(brokenPage);
    // A frame count that is not a number reads as 0.
    const int frameCount = intOr(page.at(4), 0);
    if (frameCount < 0 || frameCount > kMaxFrameCount)
        return fail(brokenPage);
    book.widths = fromCommaText(page.at(7));
    book.printSwitches = fromCommaText(page.at(8));
    book.colors = fromCommaText(page.at(9));
    book.colors2 = fromCommaText(page.at(10));
    // Color lists of the wrong length are replaced by white for every column; widths and print
    // switches are kept as read.
    if (book.colors.size() != n)
        book.colors = QStringList(n, kColorWhite);
    if (book.colors2.size() != n)
        book.colors2 = QStringList(n, kColorWhite);

    const BoardReadResult board = readBoardLines(page.mid(kFirstBoardLine, kBoardLineCount), {ctx.sysDpi, ctx.now});
    book.board = board.board;
    if (board.paperKindInvalid)
        result.messages.append({MsgKind::Warning, kPaperKindInvalidMessage});

    const CodeToColResult keysChecked = mapColumnKeys(book.keys, path);
    if (keysChecked.readError) {
        std::optional<GspMessage> m;
        if (keysChecked.message)
            m = GspMessage{keysChecked.message->kind, keysChecked.message->text};
        return fail(m);
    }

    auto formatLine = [&](int group, int col) { return intOr(page.at(kFirstFormatLine + group * n + col), 0); };
    for (int c = 0; c < n; ++c) {
        // Number and comma switches count as on when they hold the column's index or 1; minus and
        // show-zero switches count as on when nonzero.
        book.formats.setNumber(c, indexSwitchIsOn(formatLine(0, c), c));
        book.formats.setComma(c, indexSwitchIsOn(formatLine(1, c), c));
        book.formats.setMinus(c, flagSwitchIsOn(formatLine(2, c)));
        book.formats.setDecimals(c, formatLine(3, c));
        book.formats.setShowZero(c, flagSwitchIsOn(formatLine(4, c)));
    }

    // Row block.
    if (reader.next(block) != BlockStatus::Ok)
        return fail(std::nullopt);
    const qsizetype rowCount = lineCount(block);
    if (rowCount == 0)
        return fail(std::nullopt);
    LedgerTable &t = book.table;
    t.setColumnCount(n);
    // The table is sized from the LF count before any row is read.
    t.setRowCount(int(std::min<qsizetype>(rowCount, std::numeric_limits<int>::max())));
    if (!readRows(t, block))
        return fail(std::nullopt);

    const ColumnMap map(book.keys);
    const int cDate = map.wmd(), cCode = map.wym(), cMark = map.wmk();
    const DateModes modes = DateModes::fromPageFlags(book.board.pageList);
    QString entryYear = ctx.yearBox;
    // The entry year comes from ctx.yearBox, or else from the year saved in the board unless that
    // is "0".
    if (entryYear.isEmpty() && book.board.saveFyear != QLatin1String("0"))
        entryYear = book.board.saveFyear;
    // The era choice from ctx is used only while the deposit view is shown; otherwise it starts
    // empty and may be chosen below.
    EraBox eraBox = ctx.depositShown ? ctx.eraBox : EraBox::Empty;
    bool yearCodeNotice = false;
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < n; ++c) {
            // Blank cells are stored as a single space and are emptied here.
            if (t.cell(c, r) == QLatin1String(" "))
                t.setCell(c, r, QString());
        }
        trimCell(t, cDate, r);
        trimCell(t, cCode, r);
        // A "*" mark is emptied.
        if (t.cell(cMark, r) == QLatin1String("*"))
            t.setCell(cMark, r, QString());
        if (r == 0)
            continue;
        const QString date = cDate >= 0 ? t.cell(cDate, r) : QString();
        // A row without a date gets no year code, and it does not become lastDatedRow.
        if (date.isEmpty()) {
            t.setCell(cCode, r, QString());
            continue;
        }
        result.lastDatedRow = r;
        if (cCode < 0)
            continue;
        const QString code = t.cell(cCode, r);
        if (code.isEmpty()) {
            // Asked at most once, on row 1 with an era-mode date, no code and no era chosen: Reiwa
            // by default, Heisei if the question is answered yes.
            if (r == 1 && modes.era && eraBox == EraBox::Empty) {
                eraBox = EraBox::Reiwa;
                if (ctx.askHeisei && ctx.askHeisei(gspHeiseiQuestion(fileNameOf(path))))
                    eraBox = EraBox::Heisei;
            }
            const std::optional<QString> made = buildYearCode(date, entryYear, modes, eraBox, ctx.era);
            // A row whose year cannot be known cannot be placed in the
            // ledger: the read fails, the settings stay as they are.
            if (!made)
                return fail(GspMessage{MsgKind::Error, kYearCodeFailedMessage});
            t.setCell(cCode, r, *made);
            result.modified = true;
            // A five-character date, such as "04.01", adds an information notice after the read.
            yearCodeNotice = yearCodeNotice || date.size() == 5;
            continue;
        }
        // Codes from 1900 on are left as stored.
        if (isKeptYearCode(code))
            continue;
        const std::optional<QString> made = buildYearCode(date, entryYear, modes, eraBox, ctx.era);
        // Unlike a missing code, a replacement that fails only warns; the read still succeeds,
        // with rows from here on unchanged.
        if (!made) {
            // The rows from here on stay as stored.
            result.messages.append({MsgKind::Warning, kYearCodeFailedMessage});
            break;
        }
        t.setCell(cCode, r, *made);
        result.modified = true;
        yearCodeNotice = yearCodeNotice || date.size() == 5;
    }
    result.eraBox = eraBox;

    // Frame blocks: missing trailing frames are no error.
    FrameReadContext frameCtx{ctx.font, ctx.workingRoot};
    int loaded = 0;
    for (int k = 0; k < frameCount; ++k) {
        const BlockStatus status = reader.next(block);
        // Frames fewer than the frame count are accepted, and count becomes the number actually
        // read.
        if (status == BlockStatus::End)
            break;
        const GspMessage damaged{MsgKind::Error, frameDamagedMessage(k)};
        if (status == BlockStatus::Damaged)
            return fail(damaged);
        const std::optional<QStringList> lines = blockLines(block);
        if (!lines)
            return fail(damaged);
        if (readFrameRecord(book.frames[k], *lines, frameCtx).damaged)
            return fail(damaged);
        // When several frames are main tables, the last one read becomes the main frame.
        if (book.frames[k].wakuKind == wakukind::MainTable)
            book.frames.mainFrame = k;
        loaded = k + 1;
    }
    book.frames.count = loaded;

    // Fonts of the main table frame.
    if (ctx.fonts) {
        const FrameFontDefaults &f = ctx.font;
        FrameRecord *main = book.frames.mainFrame >= 0 ? &book.frames[book.frames.mainFrame] : nullptr;
        if (main && !main->FontName.isEmpty()) {
            // A stored size of 0 takes the default size.
            if (main->FontSize100 == 0)
                main->FontSize100 = f.FoSize;
            // A file saved at another DPI takes the window font name and the default size.
            if (book.board.pxpInch != ctx.sysDpi) {
                main->FontName = ctx.fonts->windowFontName;
                main->FontSize100 = f.FoSize;
            }
            // If the main frame's font is not installed, every frame's display and print font
            // become the system font.
            if (ctx.fonts->isInstalled && !ctx.fonts->isInstalled(main->FontName)) {
                for (int k = 0; k < book.frames.count; ++k) {
                    book.frames[k].FontName = ctx.fonts->systemFont;
                    book.frames[k].FontPname = ctx.fonts->systemFont;
                }
            }
            result.windowFont = DisplayFont{main->FontName, main->FontSize100, main->FontStyle, main->FontColor};
        } else {
            // With no main frame, or one with no font name, the defaults are shown and, if there
            // is a main frame, written into it.
            result.windowFont = DisplayFont{f.FoName, f.FoSize, f.FoStyle, f.FoColor};
            if (main) {
                main->FontName = f.FoName;
                main->FontSize100 = f.FoSize;
                main->FontStyle = f.FoStyle;
                main->FontColor = f.FoColor;
                main->FontPname = f.prtFoName;
                main->dispFont = f.FoSize;
            }
        }
    }

    // List files: only those in the data root's own list folder are followed.
    book.accountListPath = accountPath;
    book.descriptionListPath = descriptionPath;
    // The paths are kept in the book either way. Only a non-empty path that differs, ignoring
    // case, from the current list name and lies in CashCode is reloaded.
    if (!accountPath.isEmpty() && accountPath.compare(ctx.kamokuName, Qt::CaseInsensitive) != 0
        && isInsideCodeFolder(accountPath, ctx.workingRoot))
        result.reloadAccountList = accountPath;
    if (!descriptionPath.isEmpty() && descriptionPath.compare(ctx.tekiyouName, Qt::CaseInsensitive) != 0
        && isInsideCodeFolder(descriptionPath, ctx.workingRoot))
        result.reloadDescriptionList = descriptionPath;

    // The notice comes after any warnings already added.
    if (yearCodeNotice)
        result.messages.append({MsgKind::Information, kGspYearCodeNotice});
    result.book = std::move(book);
    return result;
}

// ---------------------------------------------------------------- writing

std::optional<QByteArray> gspBytes(GspBook &book, const GspWriteContext &ctx, QList<GspMessage> &messages)
{
    // A short flag string is replaced first so the view's flag survives.
    if (book.board.pageList.size() < kPageListLength)
        book.board.pageList = kNewPageList;
    // Ledger leaves the DataKind flag as it is; the summary views set it to 1, 2 or 3.
    switch (ctx.view) {
    case SavedView::Ledger: break;
    case SavedView::AccountSummary: book.board.setPageFlag(PageFlag::DataKind, u'1'); break;
    case SavedView::AllAccountSummary: book.board.setPageFlag(PageFlag::DataKind, u'2'); break;
    case SavedView::OtherSummary: book.board.setPageFlag(PageFlag::DataKind, u'3'); break;
    }

    // Page property block.
    const int n = int(book.keys.size());
    // The same limits that readGspBytes enforces, checked before the book is changed further.
    if (n > kMaxLedgerColumns || book.frames.count < 0 || book.frames.count > kMaxFrameCount) {
        messages.append({MsgKind::Error, kGspSavePageMessage});
        return std::nullopt;
    }
    // Saved at this DPI, so a later read on the same display keeps the main frame's font.
    book.board.pxpInch = ctx.sysDpi;
    if (book.board.Byte2Cell.size() < kByte2CellLength)
        book.board.Byte2Cell = kNewByte2Cell;
    book.versionText = QString::number(ctx.version) + QStringLiteral("kiv");
    // Same order as readGspBytes expects. The row count line is written, but reading counts LFs
    // instead.
    QStringList page = {
        book.versionText,
        book.title,
        book.accountListPath,
        book.descriptionListPath,
        QString::number(book.frames.count),
        QString::number(book.table.rowCount()),
        toCommaText(book.keys),
        toCommaText(book.widths),
        toCommaText(book.printSwitches),
        toCommaText(book.colors),
        toCommaText(book.colors2),
    };
    for (const BoardField &f : boardFields(book.board))
        page.append(f.value);
    // The switches are stored as the grid keeps them: the column's index when on.
    for (int c = 0; c < n; ++c)
        page.append(QString::number(storedColumnSwitch(book.formats.isNumber(c), c)));
    for (int c = 0; c < n; ++c)
        page.append(QString::number(storedColumnSwitch(book.formats.comma(c), c)));
    for (int c = 0; c < n; ++c)
        page.append(QString::number(storedColumnSwitch(book.formats.minus(c), c)));
    for (int c = 0; c < n; ++c)
        page.append(QString::number(book.formats.decimals(c)));
    for (int c = 0; c < n; ++c)
        page.append(QString::number(storedColumnSwitch(book.formats.showZero(c), c)));
    QByteArray out;
    if (!appendBlock(out, page)) {
        messages.append({MsgKind::Error, kGspSavePageMessage});
        return std::nullopt;
    }

    // Row block.
    LedgerTable &t = book.table;
    const ColumnMap map(book.keys);
    const int titleCols[] = {map.wkm(), map.skm()};
    qsizetype rowsSize = 0;
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c = 0; c < t.columnCount(); ++c)
            rowsSize += t.cell(c, r).size() + 3; // the comma and perhaps two quotes
        rowsSize += 2;
    }
    QString rows;
    rows.reserve(rowsSize);
    bool lineBreak = false; // a line break inside a cell would break its row in two
    for (int r = 0; r < t.rowCount(); ++r) {
        for (int c : titleCols) {
            if (c < 0)
                continue;
            QString cell = t.cell(c, r);
            cell.replace(QStringLiteral("　"), QStringLiteral("  "));
            cell = trimRightBlanks(cell);
            if (cell != t.cell(c, r))
                t.setCell(c, r, cell);
        }
        const qsizetype lineStart = rows.size();
        appendCommaText(rows, t.row(r));
        // Only the text just appended for this row is searched.
        lineBreak = lineBreak || QStringView(rows).sliced(lineStart).contains(u'\n');
        rows += QLatin1String("\r\n");
    }
    // Either failure stops the save before any byte is written.
    if (lineBreak || !appendBlock(out, rows)) {
        messages.append({MsgKind::Error, kGspSaveRowsMessage});
        return std::nullopt;
    }

    for (int k = 0; k < book.frames.count; ++k) {
        if (!appendBlock(out, frameRecordLines(book.frames[k], ctx.version))) {
            messages.append({MsgKind::Error, kGspSaveFramesMessage});
            return std::nullopt;
        }
    }
    return out;
}

GspWriteResult writeGspFile(const QString &path, GspBook &book, const GspWriteContext &ctx)
{
    GspWriteResult result;
    const std::optional<QByteArray> bytes = gspBytes(book, ctx, result.messages);
    if (!bytes) {
        result.failed = true;
        return result;
    }
    // Nothing is written unless every block was built.
    result.error = writeFileAtomically(path, *bytes);
    if (result.error) {
        result.failed = true;
        result.messages.append({MsgKind::Error, kGspSavePageMessage});
    }
    return result;
}

} // namespace cashbook
