#pragma once

#include "util/Amount.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace cashbook {

struct ComSettings;

// Frame kinds (BmpKind).
namespace bmpkind {
inline constexpr int Picture = 1;
inline constexpr int Rectangle = 20;
inline constexpr int Circle = 30;
inline constexpr int RoundedRectangle = 40;
inline constexpr int Text = 50;
inline constexpr int Line = 60;
inline constexpr int VHLine = 70;
} // namespace bmpkind

// Frame roles (wakuKind).
namespace wakukind {
inline constexpr int Unknown = 0;
inline constexpr int MainTable = 1;
inline constexpr int Title = 2;
inline constexpr int PageNumber = 3;
inline constexpr int MonthLabel = 4;
inline constexpr int CorporateYearMonth = 5;
inline constexpr int CorporatePreviousSheet = 6;
inline constexpr int CorporateReceiptsCarried = 7;
inline constexpr int CorporatePaymentsCarried = 8;
inline constexpr int CorporateBalanceCarried = 9;
inline constexpr int User = 10;
} // namespace wakukind

// Label of a role in the settings dialog; "不明" for 0 and unknown values.
QString wakuKindLabel(int wakuKind);
// A created frame's role: anything outside 1..10 becomes a user frame.
int normalizedFrameKind(int wakuKind);

inline constexpr int kFramePointCount = 5;
inline constexpr int kPicwperCount = 100;
inline constexpr int kFreeBflagLength = 32;
inline const QString kInitFreeBflag = QString(31, QLatin1Char('0'));
// The text written for a frame without text.
inline const QString kEmptyTextMark = QStringLiteral("spaceX");
// Blocks written before this version carry no page fractions.
inline constexpr int kFirstVersionWithPageFractions = 298;

struct FramePoint
{
    int x = 0;
    int y = 0;
    bool operator==(const FramePoint &) const = default;
};

// The settings' font, which new frames and unreadable font lines take.
struct FrameFontDefaults
{
    QString FoName;
    QString prtFoName;
    int FoSize = 10;
    quint8 FoStyle = 0;
    int FoColor = 0;

    static FrameFontDefaults fromCom(const ComSettings &settings);
};

// One frame of a print layout. Member defaults are the read defaults; the
// designer's picture control is not part of the record.
struct FrameRecord
{
    int WakuVer = 0;
    int wkPointMax = kFramePointCount;
    int BmpKind = bmpkind::Text;
    int SubKind = 0;
    int Sub2Kind = 0;
    quint8 tParent = 1;
    int Width100 = 0;
    int Height100 = 980;
    quint32 ImgParColor = 0xFFFFFF;
    QString ImagePath;
    int SenW100 = 1;
    int GridSXct = 0, GridSYct = 0, GridEXct = 0, GridEYct = 0;
    Amount GridSXpace, GridSYpace, GridEXpace, GridEYpace;
    int GroupeMark = 0;
    int SelectChk = 0;
    int SenWidth = 1;
    int SenColor = 0;
    int BackColor = 0xFFFFFF;
    int SenStyle = 0;
    quint8 sParent = 0;
    int SmaruAngleH = 10;
    int SmaruAngleV = 10;
    int GrdColor = 0xFF0000;
    quint8 GrdButton = 2;
    int GrdEndColor = 0xFFFFFF;
    quint8 GradeType = 0;
    int curFontWidth = 0;
    int mFontWidth100 = 0;
    quint8 mReturnMark = 0;
    int curFontHeight = 0;
    int fontSpace = 10;
    int mFontHeight100 = 0;
    quint8 mWrapMode = 1;
    QString FontName;
    QString FontPname;
    int FontSize100 = 10;
    quint8 FontStyle = 0;
    int FontColor = 0;
    int dispFont = 10;
    int Level = 0; // lines: 1 horizontal, 2 vertical
    int midx = 0;
    int WrapCount = 0;
    quint8 MojiOrient = 0;
    double MojiPitch = 0; // a pitch in pixels, not money
    int LinePitch = 0;
    int MojiLmg = 0, MojiRmg = 0, MojiTmg = 0, MojiBmg = 0;
    int MojiXset = 0;
    int MojiYset = 0;
    quint8 BackGround = 0;
    int EditorColor = 0xFFFFFF;
    int WakuFix = 0;
    quint8 wakuKind = wakukind::Unknown;
    int EndLine = 0;
    int MLineMax = 0;
    int MLineMax2 = 0;
    Amount PicHper;
    int ShadowmmX = 0, ShadowmmY = 0;
    int ShadowColor = 0;
    quint8 ShadowTP = 0;
    int ShadowBarance = 0;
    int ShadowWidth = 0;
    quint8 FukuroMj = 0;
    int FukuroColor = 0;
    quint8 FukuroWidth = 0;
    quint8 wFukuroMj = 0;
    int wFukuroColor = 0;
    quint8 wFukuroWidth = 0;
    QString FreeBflag = kInitFreeBflag;
    quint8 mYmdAuto = 0;
    int interPitch = 0, exterPitch = 0;
    int ShadowEndColor = 0;
    int GrdMidColor = 0;
    quint8 useGradeMid = 0;
    int GrdMidErea = 0;
    quint8 oldParent = 0;
    std::array<Amount, kPicwperCount> picwper{};
    QString MojiStr;   // lines separated by CR LF
    QStringList StrRec; // the text lines, built on read
    std::array<FramePoint, kFramePointCount> wakuPoint{};
    // Point positions as fractions of the frame and of the page: geometry,
    // not money.
    std::array<double, kFramePointCount> wakuPPcX{}, wakuPPcY{};
    std::array<double, kFramePointCount> dpiChengeX{}, dpiChengeY{};

    QChar freeFlag(int position) const; // counted from 1; '0' past the end

    bool operator==(const FrameRecord &) const = default;
};

// initFrameRecord: a frame as the designer creates it. Group, selection,
// character width at 100 % and font space keep their values.
void initFrameRecord(FrameRecord &record, const FrameFontDefaults &font);

// Lines 0 to 85 of a frame block in stored order, with names.
struct FrameField
{
    QString name;
    QString value;
};
QList<FrameField> frameFields(const FrameRecord &record);
inline constexpr int kFrameFixedLines = 86;

// frameRecordLines: the text block of one frame. WakuVer becomes `version`,
// a text gets its closing CR LF, and the text is written with exactly the
// number of lines the reader will take (MLineMax grows to a longer text; a
// shorter text is padded with empty lines) so that the block reads back as
// written.
QStringList frameRecordLines(FrameRecord &record, int version);

struct FrameReadContext
{
    FrameFontDefaults font;
    // The working data root: sample pictures named in a block are looked
    // for in its ImageBox. Empty: picture paths are kept as stored.
    QString workingRoot;
};

struct [[nodiscard]] FrameReadResult
{
    bool damaged = false;
    int pointGroupsRead = 0; // of the defining points, before the block ended
};

// readFrameRecord: fills `record` from one block; on a damaged block the
// record is left as it was.
FrameReadResult readFrameRecord(FrameRecord &record, const QStringList &lines, const FrameReadContext &ctx);

QString frameDamagedMessage(int index);

// The frame table GazP: 257 records; the first `count` are in use. Slot 256
// is the designer's temporary slot and never a user frame.
inline constexpr int kFrameTableSize = 257;
inline constexpr int kTemporaryFrameSlot = 256;
// A frame may be created while fewer than this many exist.
inline constexpr int kMaxFrameCount = 255;
// The limit as the user is told it.
inline constexpr int kAnnouncedFrameLimit = 254;

struct FrameTable
{
    std::vector<FrameRecord> GazP = std::vector<FrameRecord>(kFrameTableSize);
    int count = 0;
    int mainFrame = -1; // index of the main table frame; −1 none

    FrameRecord &operator[](int index) { return GazP[size_t(index)]; }
    const FrameRecord &operator[](int index) const { return GazP[size_t(index)]; }

    bool canCreate() const { return count < kMaxFrameCount; }
    // A new frame at index `count`: initFrameRecord, then its kind and role
    // (a role outside 1..10 becomes 10). Refused at the limit with
    // frameLimitMessage().
    std::optional<int> createFrame(int bmpKind, int wakuKind, const FrameFontDefaults &font);

    bool operator==(const FrameTable &) const = default;
};

QString frameLimitMessage();

// defaultPageRecord's part for the frames: no frames in use.
void resetFrames(FrameTable &frames);

// --- Coordinates (designer pixels) ---

struct FrameBounds
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FrameBounds &) const = default;
};

// pointToImage: the bounds around the defining points, widened by the line
// width so that thick outlines stay inside.
FrameBounds pointToImage(const FrameRecord &record);
// imageToPoint: the points from the bounds and their fractions.
void imageToPoint(FrameRecord &record, const FrameBounds &bounds);
// The fractions from the points after a move or resize.
void pointToRatio(FrameRecord &record, const FrameBounds &bounds);

// User frames keep their place on the page through the page fractions.
// Returns the bounds of the frame on a page panel of the given size.
FrameBounds placeUserFrame(FrameRecord &record, int pageWidth, int pageHeight, bool newPoints);

// placeOnDesignGrid: the design-grid position of the bounds; nothing while either
// cell size is 0.
void placeOnDesignGrid(FrameRecord &record, const FrameBounds &bounds, int Gwct, int Ghct, int Lmrg, int Tmrg);
// The bounds rebuilt from the grid position at another zoom.
FrameBounds boundsFromGrid(const FrameRecord &record, int Gwct, int Ghct, int Lmrg, int Tmrg);

// Level of a vertical/horizontal line from its first two points: 1 when
// they share y, 2 when they share x, else the current level.
int lineLevel(const FrameRecord &record);

} // namespace cashbook
