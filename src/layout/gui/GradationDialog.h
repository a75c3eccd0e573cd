#pragma once

#include "layout/FrameRecords.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSlider;

namespace cashbook {

class ColourButton;

// "グラデーション": the gradation of one frame, previewed on the frame at
// every change; Cancel puts back what the frame had when the dialog opened.
class GradationDialog final : public QDialog
{
    Q_OBJECT
public:
    GradationDialog(FrameRecord &record, std::function<void()> preview, QWidget *parent = nullptr);

    void reject() override;

private:
    void write();

    FrameRecord &m_record;
    const FrameRecord m_opened;
    std::function<void()> m_preview;
    ColourButton *m_start = nullptr;
    ColourButton *m_middle = nullptr;
    ColourButton *m_end = nullptr;
    QCheckBox *m_useMiddle = nullptr;
    QRadioButton *m_direction[4] = {};
    QComboBox *m_type = nullptr;
    QSlider *m_area = nullptr;
};

// "全枠移動ダイアログ": every step of the two steppers moves all frames by a
// pixel at once.
class MoveAllDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit MoveAllDialog(std::function<void(int dx, int dy)> moveTo, QWidget *parent = nullptr);
};

} // namespace cashbook
