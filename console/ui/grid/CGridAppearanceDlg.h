#pragma once
// CGridAppearanceDlg: "Appearance" (IDD 522), the custom look of the
// console's grids: whether it is used, the font, fill background and grid
// lines, solid or banded background with its rows per band, extra row
// height and three colours, with a preview grid (control 1200) showing
// every change at once. The opener passes the values in and reads them
// back after OK (Values(), extra height 0-9 and rows per band 1-6); an
// extra height past the range opens as the nearest in it.
// "&Reset" loads the defaults of fresh program settings and the font
// Arial 13; the custom switch stays. UI thread only.

#include "console/ui/grid/GridServices.h"
#include "console/ui/grid/core/GridAppearance.h"

#include "console/ui/CBaseDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tw::ui {
class CColorStatic;
}

namespace tw::grid {

class CDerivedGridWnd;

class CGridAppearanceDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    enum : int {
        IDD = 522,
        IDC_CUSTOM = 1441,
        IDC_SELECT_FONT = 1033,
        IDC_FACE_NAME = 1435,
        IDC_BACKGROUND = 1437,
        IDC_GRID_LINE_COLOUR = 1436,
        IDC_TEXT = 1438,
        IDC_FILL_BACKGROUND = 1439,
        IDC_GRID_LINES = 1440,
        IDC_SOLID = 1045,
        IDC_ALT_BARS = 1046,
        IDC_ROWS_PER_BAR1 = 1047,
        IDC_ROWS_PER_BAR6 = 1052,
        IDC_EXTRA_HEIGHT = 1740,
        IDC_EXTRA_HEIGHT_SPIN = 1741,
        IDC_RESET = 1060,
        IDC_PREVIEW = 1200,
    };
    static constexpr int kPreviewRows = 20;
    static constexpr int kPreviewColumns = 2;

    CGridAppearanceDlg(QWidget* parent, const GridAppearance& values, const GridServices& services);
    ~CGridAppearanceDlg() override;

    // The values as edited, clamped to the dialog's ranges.
    GridAppearance Values() const;
    CDerivedGridWnd& Preview() const { return *m_preview; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void Build(const GridServices& services);
    // Controls to values, values to controls.
    void ReadControls();
    void WriteControls();
    void UpdateEnabling();
    void ApplyPreview();
    void OnChanged();
    void OnColour(std::uint32_t& colour);
    void OnFont();
    void OnReset();

    GridAppearance m_values;
    int m_rowsPerBandIndex = 0; // rows per band - 1
    QString m_extraHeightText;
    bool m_initialised = false;

    QCheckBox* m_custom;
    QPushButton* m_selectFont;
    ui::CColorStatic* m_faceName;
    QPushButton* m_background;
    QPushButton* m_gridLineColour;
    QPushButton* m_text;
    QCheckBox* m_fillBackground;
    QCheckBox* m_gridLines;
    QRadioButton* m_solid;
    QRadioButton* m_altBars;
    QRadioButton* m_rowsPerBar[6];
    QLineEdit* m_extraHeight;
    QScrollBar* m_spin;
    QPushButton* m_reset;
    QWidget* m_rowsPerBarGroup;
    QList<QWidget*> m_customControls;
    CDerivedGridWnd* m_preview = nullptr;
};

} // namespace tw::grid
