#pragma once
// CExportFormat: the "Export" dialog (template 867) of every window that
// shows rows. It turns its one source into lines in one of the export
// layouts (ExportLayouts.h), shows them in an editable preview, and then
// shows them in a desktop application ("&Display", through the "Display
// As" list of OpenCommandTable), mails them as an attachment ("&E-Mail")
// or saves them to a chosen file ("&Save"). It stays open after each of
// the three; only Cancel closes it. The three use the preview as the user
// left it, not the source.
//
// Sources: a grid or a report list (an item model with its selection
// model: whole selected rows; the header's alignment role aligns each
// column), a multi-line edit, a tree view (its items as they show, three
// blanks per level, collapsed branches left out), text lines, or column
// arrays. Grids, lists and column arrays are offered all five layouts,
// the others the two single-column ones. A source with selected rows shows
// the range buttons "&All" and "Sele&cted"; a grid starts at "Selected", a
// list at "All".
//
// Settings: "CExportFormat::m_nFormat" (the layout, shown modulo the number
// offered) and "CExportFormat::m_strSelection" (the application last used
// for Display) are read when the dialog is made and written only by
// Display, once the file is written and an application chosen; the layout
// not after EnableSelectionOptions. The sources must outlive the dialog;
// UI thread only.

#include "console/html/ui/ExportServices.h"

#include "console/html/ExportLayouts.h"
#include "console/ui/CBaseJockDialog.h"

#include <QPointer>

class QAbstractItemModel;
class QButtonGroup;
class QComboBox;
class QItemSelectionModel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTreeView;

namespace tw::ui {
class CColorEdit;
class CColorStatic;
}

namespace tw::html {

class CExportFormat final : public ui::CBaseJockDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 867;
    enum ControlId : int {
        IDC_APPLICATIONS = 1000,
        IDC_FORMAT = 1001,
        IDC_SEPARATOR = 1024,
        IDC_DISPLAY_AS = 1134,
        IDC_ALL = 1135,
        IDC_PREVIEW = 1167,
        IDC_SAVE = 1193,
        IDC_SELECTED = 1347,
        IDC_EMAIL = 1351,
    };
    enum Range : int { kAll = 0, kSelected = 1 };
    static constexpr const char* kFormatKey = "CExportFormat::m_nFormat";
    static constexpr const char* kSelectionKey = "CExportFormat::m_strSelection";

    // A grid: no title.
    CExportFormat(QWidget* parent, const QAbstractItemModel& grid, QItemSelectionModel* selection,
        const ExportServices& services);
    CExportFormat(QWidget* parent, const QPlainTextEdit& edit, const QString& title, const ExportServices& services);
    CExportFormat(QWidget* parent, const QTreeView& tree, const QString& title, const ExportServices& services);
    // A report list.
    CExportFormat(QWidget* parent, const QAbstractItemModel& list, QItemSelectionModel* selection, const QString& title,
        const ExportServices& services);
    // Text lines, copied.
    CExportFormat(QWidget* parent, const QStringList& lines, const QString& title, const ExportServices& services);
    // Column arrays, copied: one header and alignment code (0 left, 1
    // right, 2 centre) per column, the cells row after row.
    CExportFormat(QWidget* parent, const QStringList& headers, const QStringList& cells,
        const QList<unsigned>& alignments, const QString& title, const ExportServices& services);

    // Before the dialog shows: "Single-column, no border", and the user's
    // choice of layout is not stored.
    void EnableSelectionOptions();
    // The log window's export: the dialog on the tree with the title and
    // its selection options enabled, run modally.
    static void RunWithSelectionOptions(
        QWidget* parent, const QTreeView& tree, const QString& title, const ExportServices& services);

    // The three actions ("&Display" is also the application list's
    // double-click and the dialog's accept).
    void OpenResult();
    void MailResult();
    void SaveResult();

    int Format() const { return m_nFormat; }
    int RangeChoice() const { return m_range; }
    bool HasSelection() const { return m_hasSelection; }
    // The lines the preview was last built from.
    const QStringList& OutputLines() const { return m_output; }
    QPlainTextEdit& Preview() const;

    void accept() override { OpenResult(); }

protected:
    void OnInitDialog() override;

private:
    enum class Source { Grid, List, Edit, Tree, Columns, Lines };

    CExportFormat(QWidget* parent, Source source, const QString& title, const ExportServices& services);
    void Init();
    int OfferedLayouts() const;
    void BuildPreview();
    void FillApplications();
    QString FrameTitle() const;

    ExportServices m_services;
    Source m_source;
    QString m_title;
    const QAbstractItemModel* m_model = nullptr;
    QPointer<QItemSelectionModel> m_selection;
    const QPlainTextEdit* m_edit = nullptr;
    const QTreeView* m_tree = nullptr;
    QStringList m_lines;
    QStringList m_headers;
    QStringList m_cells;
    QList<unsigned> m_alignments;

    int m_nFormat = 0;
    QString m_strSelection;
    int m_range = kAll;
    bool m_hasSelection = false;
    bool m_formatFixed = false;
    QStringList m_output;

    QComboBox* m_formats;
    QListWidget* m_applications;
    ui::CColorEdit* m_preview;
    ui::CColorStatic* m_displayAs;
    QRadioButton* m_all;
    QRadioButton* m_selected;
    QButtonGroup* m_rangeGroup;
};

} // namespace tw::html
