#pragma once
// CPingPropertiesDlg: "Ping Properties" (template 628), the ping options of
// a ping display: the number of echoes (1 to 20), the data size of one echo
// (0 to 2048 bytes, at most 5 characters), the time-out per echo (100 to
// 10000 ms, at most 5 characters), each an edit with up-down arrows, and
// whether to highlight a target without replies. OK reads each number as
// ParseInteger does and checks them in that order; the first outside its
// range shows "Invalid Value" (the label's text, a blank line and "The
// value must be between <lower> and <upper>.") and the dialog stays open.
// The caller stores the values after OK. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <cstdint>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QScrollBar;

namespace tw {
class MessageBoxPresenter;
}

namespace tw::tools {

class CPingPropertiesDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    enum {
        IDD = 628,
        IDC_DATA_SIZE = 1563,
        IDC_TIMEOUT = 1565,
        IDC_TIMEOUT_SPIN = 1566,
        IDC_ECHO_COUNT = 1567,
        IDC_ECHO_COUNT_SPIN = 1568,
        IDC_ECHO_COUNT_LABEL = 1569,
        IDC_DATA_SIZE_LABEL = 1570,
        IDC_TIMEOUT_LABEL = 1571,
        IDC_DATA_SIZE_SPIN = 1572,
        IDC_HIGHLIGHT = 1573,
    };

    // `boxes` shows the range messages and must outlive the dialog.
    CPingPropertiesDlg(QWidget* parent, MessageBoxPresenter& boxes, std::uint32_t echoCount, std::uint32_t dataSize,
        std::uint32_t timeoutMs, bool highlight);

    // The values after OK.
    std::uint32_t GetEchoCount() const { return m_echoCount; }
    std::uint32_t GetDataSize() const { return m_dataSize; }
    std::uint32_t GetTimeout() const { return m_timeoutMs; }
    bool GetHighlight() const { return m_highlight; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct NumberField {
        QLineEdit* edit;
        QScrollBar* spin;
        QString label;
        int lower;
        int upper;
    };

    NumberField AddNumberField(QGridLayout* grid, int labelId, const QString& label, int editId, int spinId, int lower,
        int upper, std::uint32_t value, int maxLength);
    // The field's value, or nothing after the range message.
    std::optional<std::uint32_t> CheckedValue(const NumberField& field);

    MessageBoxPresenter& m_boxes;
    QList<NumberField> m_fields;
    QCheckBox* m_highlightCheck;
    std::uint32_t m_echoCount;
    std::uint32_t m_dataSize;
    std::uint32_t m_timeoutMs;
    bool m_highlight;
};

} // namespace tw::tools
