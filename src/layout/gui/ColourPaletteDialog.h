#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;

namespace cashbook {

// White as the designer draws and stores it: pure white is the see-through
// colour of the frame pictures, so a white fill is kept just off white.
inline constexpr int kDesignerWhite = 0xFFFFF7;

// The swatches of the palette: colour gradations by hue, and greys.
class PaletteGrid final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 12, kRows = 9, kCell = 16;
    explicit PaletteGrid(QWidget *parent = nullptr);
    // $00BBGGRR of a swatch.
    static int colourAt(int row, int column);
    QSize sizeHint() const override;

Q_SIGNALS:
    void picked(int bgr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// "カラーパレット": one colour from the swatches, from R, G and B values
// (0–255), from its value ($BBGGRR) or from "色の作成" (the system colour
// dialog). OK gives the chosen colour, a chosen white as kDesignerWhite;
// a colour left untouched comes back exactly as it was given.
class ColourPaletteDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit ColourPaletteDialog(int bgr, QWidget *parent = nullptr);

    int colour() const;
    void setColour(int bgr);

private:
    void showColour();

    const int m_original;
    int m_bgr = 0;
    bool m_touched = false;
    bool m_showing = false;
    QSpinBox *m_red = nullptr, *m_green = nullptr, *m_blue = nullptr;
    QLineEdit *m_value = nullptr;
    QWidget *m_sample = nullptr;
};

} // namespace cashbook
