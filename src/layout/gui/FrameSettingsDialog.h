#pragma once

#include "layout/FrameRecords.h"
#include "layout/LayoutEditing.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace cashbook {

// "枠の設定": the pages for lines, shape colour and roundness, text
// settings, text input, special characters and frame information. It reads
// the current frame and, on OK, writes its values into each selected frame.
class FrameSettingsDialog final : public QDialog
{
    Q_OBJECT
public:
    FrameSettingsDialog(const FrameRecord &current, int currentIndex, int frameCount, const DesignPage &page,
                        QWidget *parent = nullptr);

    QTabWidget *tabs() const { return m_tabs; }
    void showPage(const QString &caption);

    // The pages' values written into a frame; the text pages only into text
    // frames, the text only when it was edited.
    void applyTo(FrameRecord &record) const;
    // The information page, for the current frame only.
    int requestedIndex() const;
    std::optional<FrameBounds> requestedBounds() const;

    // "表の縦横線" on the line page: editable for the main table frame only.
    void setTableRules(const TableRules &rules, bool editable);
    TableRules tableRules() const;
    // The kind and role chosen on the information page, for the current frame
    // only; `rolesTaken` are the standard roles other frames already hold.
    void setRolesTaken(const QList<int> &rolesTaken);
    void applyInfoTo(FrameRecord &record) const;

    // The gradation settings were asked for or removed.
    bool gradationRemoved() const { return m_gradationRemoved; }
    // OK came from "グラデーション化": the gradation dialog opens next.
    bool gradationRequested() const { return m_gradationRequested; }

    void accept() override;

private:
    QWidget *linePage();
    QWidget *shapePage();
    QWidget *textSettingsPage();
    QWidget *textInputPage();
    QWidget *specialPage();
    QWidget *infoPage();
    QPushButton *colourButton(const QString &name, int bgr);

    const FrameRecord m_current;
    const int m_currentIndex;
    const int m_frameCount;
    const DesignPage m_page;
    bool m_gradationRemoved = false;
    bool m_gradationRequested = false;

    QTabWidget *m_tabs = nullptr;
    bool m_lineChosen = false; // a line style or width was picked on 線
    QComboBox *m_lineStyle = nullptr;
    QPushButton *m_lineColour = nullptr;
    QSpinBox *m_lineWidth = nullptr;
    QCheckBox *m_tableParent = nullptr;
    QLineEdit *m_roundH = nullptr;
    QLineEdit *m_roundV = nullptr;
    QCheckBox *m_roundLinked = nullptr;
    QPushButton *m_backColour = nullptr;
    QCheckBox *m_transparent = nullptr;
    QRadioButton *m_horizontal = nullptr;
    QRadioButton *m_vertical = nullptr;
    QSpinBox *m_marginLeft = nullptr, *m_marginTop = nullptr, *m_marginRight = nullptr, *m_marginBottom = nullptr;
    QSpinBox *m_linePitch = nullptr, *m_charPitch = nullptr;
    QComboBox *m_xAlign = nullptr, *m_yAlign = nullptr;
    QCheckBox *m_returnMark = nullptr, *m_wrapMode = nullptr, *m_ymdAuto = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPushButton *m_fontColour = nullptr;
    QComboBox *m_shadowKind = nullptr;
    QSpinBox *m_shadowX = nullptr, *m_shadowY = nullptr;
    QPushButton *m_shadowColour = nullptr, *m_shadowEndColour = nullptr;
    QSpinBox *m_shadowBalance = nullptr, *m_shadowWidth = nullptr;
    QComboBox *m_charGradation = nullptr;
    QCheckBox *m_outlined = nullptr, *m_doubleOutlined = nullptr;
    QPushButton *m_outlineColour = nullptr, *m_doubleOutlineColour = nullptr;
    QSpinBox *m_outlineWidth = nullptr, *m_doubleOutlineWidth = nullptr;
    QPushButton *m_ruleColour = nullptr;
    QSpinBox *m_ruleWidth = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_role = nullptr;
    QSpinBox *m_index = nullptr;
    QSpinBox *m_left = nullptr, *m_top = nullptr, *m_width = nullptr, *m_height = nullptr;
};

// The colour a colour button holds ($00BBGGRR).
int buttonColour(const QPushButton *button);

} // namespace cashbook
