/*
 * Lets the user pick one $00BBGGRR colour from a grid of swatches, three channel spin boxes, a
 * hexadecimal value or the system colour dialog. Every route ends in setColour, which masks the
 * value, marks the dialog touched and calls showColour to refresh all editors and the sample
 * together. m_showing is raised while showColour writes the spin boxes, so their change signals do
 * not feed back into setColour. colour() hands back the constructor's value unchanged unless some
 * route set a colour.
 */
#include "layout/gui/ColourPaletteDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cashbook {

namespace {

QColor toColor(int bgr)
{
    // Red sits in the low byte and blue in the third; the top byte is dropped.
    const quint32 v = quint32(bgr);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int toBgr(const QColor &c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

} // namespace

// --- Swatches ---

PaletteGrid::PaletteGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paletteGrid"));
    setFixedSize(sizeHint());
}

QSize PaletteGrid::sizeHint() const
{
    // Each cell's outline reaches one pixel past the cell, so one is added to show the last right
    // and bottom edges.
    return QSize(kColumns * kCell + 1, kRows * kCell + 1);
}

int PaletteGrid::colourAt(int row, int column)
{
    // Out-of-range cells clamp to the nearest edge swatch.
    row = std::clamp(row, 0, kRows - 1);
    column = std::clamp(column, 0, kColumns - 1);
    if (row == kRows - 1) {
        // Greys from white to black.
        const int v = 255 - column * 255 / (kColumns - 1);
        // With 12 columns, column 0 is 255 (white), column 6 is 116 and column 11 is 0.
        return toBgr(QColor(v, v, v));
    }
    // Each hue from light to dark.
    const int hue = column * 360 / kColumns;
    // Hue steps 30 degrees per column; lightness runs from 230 at row 0 down to 30 at row 7, the
    // last colour row.
    const int lightness = 230 - row * 200 / (kRows - 2);
    return toBgr(QColor::fromHsl(hue, 255, std::clamp(lightness, 0, 255)));
}

void PaletteGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const QRect cell(c * kCell, r * kCell, kCell, kCell);
            painter.fillRect(cell, toColor(colourAt(r, c)));
            painter.setPen(Qt::gray);
            painter.drawRect(cell);
        }
    }
}

void PaletteGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    const int c = p.x() / kCell, r = p.y() / kCell;
    if (c >= 0 && c < kColumns && r >= 0 && r < kRows)
        Q_EMIT picked(colourAt(r, c));
}

// --- Dialog ---

ColourPaletteDialog::ColourPaletteDialog(int bgr, QWidget *parent)
    : QDialog(parent)
    , m_original(bgr)
    , m_bgr(bgr)
{
    setWindowTitle(QStringLiteral("カラーパレット"));
    setObjectName(QStringLiteral("ColorPaletDlg"));
    auto *grid = new PaletteGrid;
    // A click on a swatch goes straight to setColour.
    connect(grid, &PaletteGrid::picked, this, &ColourPaletteDialog::setColour);

    auto spin = [this](const QString &name) {
        auto *box = new QSpinBox;
        box->setObjectName(name);
        box->setRange(0, 255);
        connect(box, &QSpinBox::valueChanged, this, [this] {
            // Without this check, showColour setting red would fire here with the old green and
            // blue and overwrite the colour half-updated.
            if (!m_showing)
                setColour(m_red->value() | (m_green->value() << 8) | (m_blue->value() << 16));
        });
        return box;
    };
    m_red = spin(QStringLiteral("red"));
    m_green = spin(QStringLiteral("green"));
    m_blue = spin(QStringLiteral("blue"));
    m_value = new QLineEdit;
    m_value->setObjectName(QStringLiteral("colourValue"));
    connect(m_value, &QLineEdit::editingFinished, this, [this] {
        QString text = m_value->text().trimmed();
        // The "$" the box shows is accepted but not needed.
        if (text.startsWith(QLatin1Char('$')))
            text.remove(0, 1);
        bool ok = false;
        const uint v = text.toUInt(&ok, 16);
        // Non-hex text or a value above 0xFFFFFF is not taken.
        if (ok && v <= 0xFFFFFF)
            setColour(int(v));
        else
            showColour(); // an unreadable value shows the colour it had
    });
    m_sample = new QWidget;
    m_sample->setObjectName(QStringLiteral("sample"));
    m_sample->setFixedSize(48, 32);
    m_sample->setAutoFillBackground(true);
    auto *make = new QPushButton(QStringLiteral("色の作成"));
    make->setObjectName(QStringLiteral("makeColour"));
    connect(make, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(toColor(m_bgr & 0xFFFFFF), this, QStringLiteral("色の作成"));
        if (chosen.isValid())
            setColour(toBgr(chosen));
    });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("R"), m_red);
    form->addRow(QStringLiteral("G"), m_green);
    form->addRow(QStringLiteral("B"), m_blue);
    form->addRow(QStringLiteral("色の値"), m_value);
    form->addRow(m_sample, make);
    auto *row = new QHBoxLayout;
    row->addWidget(grid);
    row->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    showColour();
}

int ColourPaletteDialog::colour() const
{
    if (!m_touched)
        return m_original;
    // A chosen 0xFFFFFF comes back as kDesignerWhite (0xFFFFF7); any other colour loses its top
    // byte.
    return (m_bgr & 0xFFFFFF) == 0xFFFFFF ? kDesignerWhite : (m_bgr & 0xFFFFFF);
}

void ColourPaletteDialog::setColour(int bgr)
{
    // Masking here means every route stores only the three colour bytes.
    m_bgr = bgr & 0xFFFFFF;
    m_touched = true;
    showColour();
}

void ColourPaletteDialog::showColour()
{
    m_showing = true;
    const QColor c = toColor(m_bgr & 0xFFFFFF);
    m_red->setValue(c.red());
    m_green->setValue(c.green());
    m_blue->setValue(c.blue());
    // Six upper-case hex digits, so red 0x0000FF shows as "$0000FF".
    m_value->setText(QStringLiteral("$%1").arg(m_bgr & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
    QPalette palette = m_sample->palette();
    // Shown through the Window role, which autoFillBackground paints.
    palette.setColor(QPalette::Window, c);
    m_sample->setPalette(palette);
    m_showing = false;
}

} // namespace cashbook
