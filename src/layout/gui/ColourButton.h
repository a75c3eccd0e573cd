#pragma once

#include <QPushButton>

namespace cashbook {

// A button showing a colour ($00BBGGRR); a click opens the colour dialog.
class ColourButton final : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourButton(int bgr, QWidget *parent = nullptr);

    int colour() const { return m_bgr; }
    void setColour(int bgr);

Q_SIGNALS:
    void colourChanged(int bgr);

private:
    void choose();

    int m_bgr = 0;
};

} // namespace cashbook
